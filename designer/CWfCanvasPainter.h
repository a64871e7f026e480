#pragma once
// Paints a process container the way the canvas does at scale 1: a white
// background, every element drawing itself in container order (later ones
// over earlier ones), and the extent of the drawing measured from what the
// elements report (GetSize) plus the canvas margin.
#include <functional>

#include "platform/CDC.h"
#include "platform/Geometry.h"

class CDrawObject;
class CDrawProcess;

class CWfCanvasPainter {
public:
    // Added right of and below the drawing when the canvas extent is measured.
    static constexpr int kCanvasMargin = 200;

    // Fills (0,0)-(area) white and lets every element draw itself into dc
    // (logical units, no offset). Returns the extent:
    // (max(largest width + margin, total.cx), max(largest height + margin, total.cy)).
    // An element whose record cannot be read (a coded error while drawing)
    // is left out and the others are still painted.
    // keep, when given, picks the elements drawn and measured.
    static CSize PaintElements(CDC& dc, CDrawProcess& process, CSize area, CSize total,
                               const std::function<bool(const CDrawObject*)>& keep = {});

    // Paints the logical area (0,0)-(visible) into an off-screen context
    // compatible with dc, lets overlay draw over the elements (the
    // designer's rubber lines and selection band), and copies the picture to
    // dc at logical (0,0) with SRCCOPY, so dc's mapping scales and scrolls
    // it. False, with nothing drawn, when the off-screen context cannot be
    // made. extent receives the measured extent.
    static bool Paint(CDC& dc, CDrawProcess& process, CSize visible, CSize total, CSize& extent,
                      const std::function<void(CDC&)>& overlay = {});

    // The extent the drawing would have, from painting into a one-pixel
    // context like dc.
    static CSize MeasureExtent(const CDC& like, CDrawProcess& process, CSize total);

    // Re-routes every line until no route changes any more (at most
    // maxPasses times), as that many repaints of the canvas would: an
    // orthogonal line needs up to three to settle, one between nodes as
    // large as the coordinate range about 33 (each pass halves how far its
    // corner is from where it settles). Returns the passes made.
    static int SettleRoutes(CDrawProcess& process, int maxPasses = 64);
};
