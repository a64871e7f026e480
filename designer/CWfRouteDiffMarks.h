#pragma once
// How the differences between two versions of a route show over the new
// one: added elements framed (a node) or traced (a line) in green, changed
// and re-connected ones in amber, a moved node with a faint dashed outline
// of its old place, and removed elements as red ghosts where they were
// (a pale box with the node's name, a dashed red route). The marks are
// plain shapes in logical units, so that the command line draws them
// through a CDC over a painted route and the desktop program over its
// canvas with the same colours.
#include <string>
#include <vector>

#include "adapters/CWfRouteDiff.h"
#include "platform/CDC.h"
#include "platform/Geometry.h"

class CDrawProcess;

class CWfRouteDiffMarks {
public:
    static constexpr COLORREF kAdded = RGB(0, 170, 60);
    static constexpr COLORREF kChanged = RGB(240, 160, 0);
    static constexpr COLORREF kRemoved = RGB(220, 30, 30);
    static constexpr COLORREF kGhostFill = RGB(255, 224, 224);
    static constexpr COLORREF kOldPlace = RGB(150, 175, 215);
    // How far a node's frame stands off its rectangle, and its pen width.
    static constexpr int kFrameGap = 4;
    static constexpr int kFrameWidth = 3;

    struct Mark {
        enum Shape { kFrame, kGhost, kRoute } shape = kFrame;
        COLORREF colour = 0;
        int width = 1;
        bool dashed = false;
        CRect rect;                  // frame and ghost
        std::vector<CPoint> points;  // route
        std::u16string caption;      // ghost: the removed node's name
        std::string id;              // the element the mark is about
    };

    // The marks, the ghosts first (under the others); the routes' lines are
    // taken as they stand (settle them first for a picture).
    static std::vector<Mark> Build(const CWfRouteDiff& diff, const CDrawProcess& oldRoute,
                                   const CDrawProcess& newRoute);
    // The box the marks reach (ghosts and old places may lie outside the
    // new route's drawing); empty without marks.
    static CRect Bounds(const std::vector<Mark>& marks);
    // Draws the marks into dc in logical units.
    static void Draw(CDC& dc, const std::vector<Mark>& marks);
};
