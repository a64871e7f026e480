#pragma once
// The arithmetic of the designer's gestures as pure functions over the
// value types, in logical units: where a line being dragged leaves a node,
// the selection rectangle a band spans, and the canvas bounds a move must
// keep to.
#include "platform/Geometry.h"

namespace wfdesigner::gesture_math {

// The point where the ray from the centre of r towards p leaves r. Quotients
// are computed in double precision and truncated toward zero.
CPoint BoundaryPoint(const CRect& r, CPoint p);

// The band between two corners, normalised; empty (all zero) when a corner
// is (0,0), the "not set" mark, or the corners share an x or a y.
CRect BandRect(CPoint a, CPoint b);

// True when the two rectangles share at least one point (a non-empty
// intersection; an empty rectangle meets nothing).
bool Intersects(const CRect& a, const CRect& b);

// A node's rectangle on the canvas: left, top >= 0 and right, bottom at
// most the extent.
bool InsideExtent(const CRect& r, CPoint extent);

// A route point of a line moved with a group keeps 2 units off every edge:
// 2 <= x < extent.x - 2 and 2 <= y < extent.y - 2.
bool InsideShrunkExtent(CPoint p, CPoint extent);

}  // namespace wfdesigner::gesture_math
