#pragma once
// The designer's three resource cursors, drawn in code and registered with
// the window layer under their resource numbers: placing a work node
// (21016), placing a node of another object type (21017), drawing a line
// (21015). 32 x 32 pixels, black on white outline over a transparent
// ground. The node cursors point with their upper right tip (30, 3) so the
// node they carry hangs below and left of the pointer; the line cursor
// points with a cross at (5, 5).
#include "platform/CBitmap.h"
#include "platform/Geometry.h"
#include "platform/Types.h"

namespace wfdesigner::cursors {

constexpr UINT kLine = 21015;
constexpr UINT kNode = 21016;
constexpr UINT kNodeAlt = 21017;

constexpr CPoint kNodeHotSpot{30, 3};
constexpr CPoint kLineHotSpot{5, 5};

CBitmap NodePicture();
CBitmap NodeAltPicture();
CBitmap LinePicture();

// Registers the three cursors once; later calls do nothing.
void Register();

}  // namespace wfdesigner::cursors
