#pragma once
// Input from a binding into the window layer. A binding translates its
// toolkit's event into one call here; the rules of the layer (capture,
// cursor confinement, WM_SETCURSOR before mouse messages, activation and
// focus on a press, PreTranslateMessage) are applied here once for every
// binding. Input is delivered at once (sent, not posted).
#include "platform/Geometry.h"
#include "platform/Types.h"

class CWnd;

namespace platform {

// A mouse message (WM_MOUSEMOVE, WM_LBUTTONDOWN .. WM_RBUTTONDBLCLK,
// WM_MOUSEWHEEL, WM_MOUSEHWHEEL) at a screen point. under: the innermost
// window under the pointer (null: none of ours). keyFlags: MK_* as they are
// after the event. The point is first clamped to the cursor confinement;
// the message goes to the capture window when there is one, else to under.
// Wheel messages carry the screen point, the others the target's client
// point. Confinement ends when a button-up leaves no button down.
void RouteMouse(CWnd* under, UINT message, CPoint screen, UINT keyFlags, short wheelDelta = 0);

// WM_KEYDOWN, WM_KEYUP or WM_CHAR to target (null: the focus window).
void RouteKey(CWnd* target, UINT message, UINT key, UINT repeat = 1, UINT flags = 0);

// The user resized a top-level window: the size is clamped to the minimum
// tracking size its WM_GETMINMAXINFO reports, then applied.
void RouteTrackSize(CWnd& wnd, CSize windowSize);

// The minimum tracking size a window reports (0,0 when it sets none).
CSize GetMinTrackSize(CWnd& wnd);

}  // namespace platform
