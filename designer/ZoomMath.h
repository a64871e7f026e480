#pragma once
// The arithmetic of the zoom view as pure functions: scales, device sizes,
// scroll steps, fitting and the scroll position that keeps a point under
// the mouse. Scales are 32-bit floats (device units per logical unit);
// every float result becomes an integer by truncation toward zero, with a
// value outside the 32-bit range clamped and a non-number taken as 0.
#include "platform/Geometry.h"

namespace wfdesigner::zoom_math {

constexpr float kMinScale = 0.25f;
constexpr float kMaxScale = 5.0f;
// Factor of one zoom step of the mouse handlers.
constexpr float kStepFactor = 1.25f;
// A zoom box smaller than this (device units, larger side) zooms one step.
constexpr int kMinZoomBox = 10;
// Room added right of and below the window when the canvas grows with it.
constexpr int kCanvasMargin = 200;

// size × scale per axis, the product formed in float.
CSize ScaleSize(CSize size, float scale);

// Page and line steps of the scroll bars: a zero page step on an axis is a
// tenth of the total device size, a zero line step a tenth of the page step.
void BarSteps(CSize totalDev, CSize& page, CSize& line);

enum class Direction { In, Out };
// One zoom step around a point: in multiplies by factor and stops at the
// largest scale; out divides by it and stops at the smallest. No bound on
// the other side.
float StepScale(float scale, float factor, Direction direction);
// Zooming out is refused at exactly the smallest scale; zooming in by a
// factor never is.
bool StepRefused(float scale, Direction direction);

// The scale at which the logical box fills the client rectangle (origin
// 0,0): the smaller of (right + 1) / box width and (bottom + 1) / box
// height, an empty axis leaving the other to decide, clamped to the range.
float BoxScale(const CRect& client, const CRect& logicalBox);
// Whether a box of that device size zooms one step instead of fitting.
bool IsSmallBox(const CRect& deviceBox);

// Fitting the whole canvas into a client area: the device size keeps the
// canvas's aspect ratio inside the client size, and the scale follows from
// its width. A client or canvas without area gives no scale (false), and
// the view keeps the one it has.
struct Fit {
    CSize totalDev;
    float scale = 1.0f;
};
bool FitToClient(CSize totalLog, CSize client, CSize origTotalDev, Fit& fit);

// The scroll position on one axis that keeps logical coordinate p under
// the client coordinate click at that scale: scale × p − click, formed as
// the float expression the view has always used. A coordinate of 0 gives
// not-a-number, which counts as negative. Negative results, and any axis
// without a scroll bar, give 0; larger ones stop at the limit.
int AdjustAxis(float scale, int click, int p, bool hasBar, int limit);

// Shrinks dest to the aspect ratio of orig and tells in remainder what was
// taken off (x or y); with equal ratios neither is written.
void PersistRatio(CSize orig, CSize& dest, CPoint& remainder);

// The logical corner right-bottom of what a client area of that size shows
// at that scale and scroll position: each quotient (float) truncated on
// its own, then added.
CPoint VisibleCorner(CSize client, float scale, CPoint scroll);

// The canvas after the client area took that size: at least client + margin
// on each axis, never smaller than it was.
CSize GrowForClient(CSize total, int clientWidth, int clientHeight);

}  // namespace wfdesigner::zoom_math
