#pragma once
// The pictures of the zoom view's three mouse modes, drawn in code: a
// magnifier with a plus (zoom in), one with a minus (zoom out), and a cross
// hair over a small frame (zoom to a rectangle). 32 x 32 pixels, opaque
// black and white on a transparent ground.
#include "platform/CBitmap.h"
#include "platform/Geometry.h"

struct CCursorImage {
    CBitmap picture;
    CPoint hotSpot;  // the pixel that points
};

namespace wfdesigner::zoom_cursors {

constexpr int kSize = 32;

CCursorImage ZoomIn();
CCursorImage ZoomOut();
CCursorImage ZoomRect();

}  // namespace wfdesigner::zoom_cursors
