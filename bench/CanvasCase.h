#pragma once
// The routes the canvas benchmarks draw and drag: one per size, built once
// per program, each in a 1920 x 1080 designer window and, for the anchor,
// as a QGraphicsScene of the same items.
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPainter>
#include <QScrollBar>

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
    SceneItems items;  // the scene's items of each element
};

inline CanvasCase& CanvasCaseOf(int elements) {
    // Left to the end of the process: taking the scenes apart
    // (QGraphicsScene::clear) took a third to a half of a short run.
    static auto& cases = *new std::map<int, CanvasCase>;
    CanvasCase& c = cases[elements];
    if (!c.frame) {
        c.frame = std::make_unique<CanvasFrame>(CSize(kClientWidth, kClientHeight));
        BuildCanvasRoute(c.frame->Process(), elements, ColumnsFor(elements));
        c.frame->Settle();
        c.scene = std::make_unique<QGraphicsScene>();
        BuildScene(c.frame->Process(), *c.scene, c.frame->Total(), &c.items);
    }
    return c;
}

// The anchor's view of a scene as the benchmarks paint it: the window's
// size without frame or bars, no smoothing, white, scaled by `scale` and
// scrolled to the scene's top left.
inline void SetUpAnchorView(QGraphicsView& view, qreal scale = 1.0) {
    view.setFrameShape(QFrame::NoFrame);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setRenderHints(QPainter::RenderHints());
    view.setBackgroundBrush(Qt::white);
    view.setFixedSize(kClientWidth, kClientHeight);
    view.setTransformationAnchor(QGraphicsView::NoAnchor);
    view.setTransform(QTransform::fromScale(scale, scale));
    view.show();
    view.horizontalScrollBar()->setValue(view.horizontalScrollBar()->minimum());
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->minimum());
}

}  // namespace wfbench
