#pragma once
// The routes the canvas benchmarks draw and drag: one per size, built once
// per program, each in a 1920 x 1080 designer window and, for the anchor,
// as a QGraphicsScene of the same items.
#include <QGraphicsScene>

#include <map>
#include <memory>

#include "CanvasFrame.h"
#include "CanvasRoute.h"
#include "CanvasScene.h"

namespace wfbench {

constexpr int kClientWidth = 1920, kClientHeight = 1080;

struct CanvasCase {
    std::unique_ptr<CanvasFrame> frame;
    std::unique_ptr<QGraphicsScene> scene;
};

inline CanvasCase& CanvasCaseOf(int elements) {
    static std::map<int, CanvasCase> cases;
    CanvasCase& c = cases[elements];
    if (!c.frame) {
        c.frame = std::make_unique<CanvasFrame>(CSize(kClientWidth, kClientHeight));
        BuildCanvasRoute(c.frame->Process(), elements, ColumnsFor(elements));
        c.frame->Settle();
        c.scene = std::make_unique<QGraphicsScene>();
        BuildScene(c.frame->Process(), *c.scene, c.frame->Total());
    }
    return c;
}

}  // namespace wfbench
