// The designer's canvas in a 1920 x 1080 window beside its peer, Qt's
// QGraphicsView showing a QGraphicsScene of the same items (picture,
// caption, polyline with arrow head), for routes of 1,000, 10,000 and
// 100,000 elements. Each designer case has a peer case doing the same work,
// and the ratio designer / peer of each is printed at the end (target: at
// most 1):
//  - repeated frame: a repaint of a window that nothing changed. The
//    designer keeps its composed tiles zoomed out, so the peer keeps its
//    frame too (KeptGraphicsView copies the pixels it drew last); a peer
//    that draws every item again is also printed ("full redraw").
//  - cold frame: what either side keeps for painting is dropped first: the
//    designer forgets every element (measurements, folded sprites, tiles),
//    the peer its kept frame and Qt's pixmap cache. The peer's scene index
//    is the scene's structure and stays: built again on every frame (index
//    switched off and on) it made the peer's cold frame 102-125 ms at
//    100,000 elements and left the scene slow for every later case.
//  - the peer keeps Qt's default BSP index, on which a moved item's step
//    costs more the larger the scene is.
//  - zoom change: 0.25 and 0.30 in turn (the peer: setTransform).
//  - pan: 40 device pixels to the right. Both windows paint only what the
//    scroll left invalid; the peer's viewport scrolls its kept pixels and
//    draws the strip.
//  - drag step: one node dragged 4 device pixels to and fro through the
//    designer's mouse path; the peer (MinimalViewportUpdate) moves the
//    node's picture and caption and draws its lines again, and repaints the
//    old and new rectangles only.
//  - group drag: 1,000 selected nodes dragged at scale 0.25, the same way.
// The designer's changed cases (pan, drags) let its window paint its invalid
// region; the peer's let the event loop deliver the scene's update and the
// viewport's repaint. Frames are painted at the origin, and the repeated
// frame also at the route's far corner, where the window shows as much of it
// as at the origin; the counters say how many element drawings, blank
// pieces, sprites and tiles a frame took.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFont>
#include <QGraphicsPathItem>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsView>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <QScrollBar>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "CanvasCase.h"
#include "CanvasPeer.h"
#include "QtBenchMain.h"
#include "RunTimesReporter.h"
#include "designer/CWfCanvasPainter.h"
#include "model/ElementKind.h"
#include "platform/qt/CQtDC.h"

namespace {

constexpr int kWidth = wfbench::kClientWidth, kHeight = wfbench::kClientHeight;
using Case = wfbench::CanvasCase;

Case& RouteOf(int elements) { return wfbench::CanvasCaseOf(elements); }

float ScaleOf(const benchmark::State& state) { return static_cast<float>(state.range(1)) / 100.0f; }

void BM_DesignerFrame(benchmark::State& state) {
    Case& c = RouteOf(static_cast<int>(state.range(0)));
    c.frame->Place(ScaleOf(state), state.range(2) != 0);
    if (c.frame->Client() != CSize(kWidth, kHeight))
        state.SkipWithError("the client is not 1920 x 1080");
    c.frame->Paint();  // the first frame measures every element
    for (auto _ : state) c.frame->Paint();
    // What the frame drew: elements drawn into pieces (an element over
    // several pieces counts once for each) and pieces filled white without
    // drawing.
    const CWfVisiblePainter& painter = c.frame->View().GetPainter();
    state.counters["drawn"] = painter.LastDrawn();
    state.counters["blank"] = painter.LastBlankPieces();
    // Zoomed out: elements composed from their folded sprites, sprites
    // made by the frame, and the memory the sprites keep (MB).
    state.counters["sprites"] = painter.LastComposed();
    state.counters["made"] = painter.LastSpritesMade();
    state.counters["shared"] = painter.LastShared();
    state.counters["tiles"] = painter.LastTilesComposed();
    state.counters["spriteMB"] = static_cast<double>(painter.SpriteBytes()) / (1 << 20);
}

// The first frame after the painter dropped all it keeps (as after loading
// a route): every element is measured again and, zoomed out, every shown
// element's folded sprite is made and every shown tile composed.
void BM_DesignerColdFrame(benchmark::State& state) {
    Case& c = RouteOf(static_cast<int>(state.range(0)));
    c.frame->Place(ScaleOf(state), state.range(2) != 0);
    c.frame->Paint();
    const CDrawProcess::ElementList& all = c.frame->View().GetProcess()->GetAllElements();
    const std::vector<CDrawObject*> elements(all.begin(), all.end());
    for (auto _ : state) {
        c.frame->View().ForgetElements(elements);
        c.frame->Paint();
    }
    const CWfVisiblePainter& painter = c.frame->View().GetPainter();
    state.counters["made"] = painter.LastSpritesMade();
    state.counters["tiles"] = painter.LastTilesComposed();
    state.counters["spriteMB"] = static_cast<double>(painter.SpriteBytes()) / (1 << 20);
}

// A frame after the zoom changed (0.25 and 0.3 in turn): the elements'
// ink is kept, their sprites are folded again for the new blocks and the
// shown tiles composed again.
void BM_DesignerZoomChangeFrame(benchmark::State& state) {
    Case& c = RouteOf(static_cast<int>(state.range(0)));
    c.frame->Place(ScaleOf(state), false);
    c.frame->Paint();
    bool other = false;
    for (auto _ : state) {
        other = !other;
        c.frame->Place(other ? ScaleOf(state) + 0.05f : ScaleOf(state), false);
        c.frame->Paint();
    }
}

// The view moved 40 device pixels to the right, as when a planner pans, and
// the window painted what the move left invalid: it shows a strip it did not
// show before, whose elements (and, zoomed out, tiles) are drawn or composed
// for the first time on the first pass along the route.
void BM_DesignerPanFrame(benchmark::State& state) {
    Case& c = RouteOf(static_cast<int>(state.range(0)));
    c.frame->Place(ScaleOf(state), false);
    c.frame->Paint();
    const int before = c.frame->System().PaintRequests();
    for (auto _ : state) {
        c.frame->PanRight(40);
        c.frame->Update();
    }
    if (c.frame->System().PaintRequests() == before) state.SkipWithError("a pan was not painted");
    const CWfVisiblePainter& painter = c.frame->View().GetPainter();
    state.counters["drawn"] = painter.LastDrawn();
    state.counters["made"] = painter.LastSpritesMade();
    state.counters["tiles"] = painter.LastTilesComposed();
}

// The designer's drags through its own mouse path: press on the first
// selected node (the grid's first node covers (40, 40) .. (88, 88)), move
// 40 x 20 device pixels away, then each step moves the mouse 4 device pixels
// to and fro and lets the window paint what the move left invalid. At the
// end the mouse goes back to the press point, so the nodes are where they
// were, and the selection is cleared.
constexpr int kDragStep = 4;
constexpr CPoint kDragAway{40, 20};

void DesignerDrag(benchmark::State& state, Case& c, CWfDesignerView::Gesture gesture) {
    CHeadlessWindowSystem& system = c.frame->System();
    CScopedWindowSystem scope(system);
    CWfDesignerView& view = c.frame->View();
    const float s = ScaleOf(state);
    const CPoint press(static_cast<int>(64 * s), static_cast<int>(64 * s));
    const CPoint away(press.x + kDragAway.x, press.y + kDragAway.y);
    system.Pump();
    system.LButtonDown(view, press);
    system.MouseMove(view, away);
    system.Pump();
    if (view.CurrentGesture() != gesture) state.SkipWithError("the press did not start the drag");
    const int before = system.PaintRequests();
    int step = 0;
    for (auto _ : state) {
        system.MouseMove(view, CPoint(away.x + ((++step & 1) ? kDragStep : 0), away.y));
        system.Pump();
    }
    if (step && system.PaintRequests() == before) state.SkipWithError("no repaint was asked for");
    system.MouseMove(view, press);
    system.LButtonUp(view, press);
    view.ClearSelection();
    system.Pump();
}

void BM_DesignerDragStep(benchmark::State& state) {
    Case& c = RouteOf(static_cast<int>(state.range(0)));
    c.frame->Place(ScaleOf(state), false);
    c.frame->Paint();
    DesignerDrag(state, c, CWfDesignerView::Gesture::NodeMove);
}

// The route's first n nodes, in grid order.
std::vector<CDrawObject*> FirstNodes(Case& c, int n) {
    std::vector<CDrawObject*> nodes;
    for (CDrawObject* e : c.frame->Process().GetAllElements())
        if (AsWorkNode(e) && static_cast<int>(nodes.size()) < n) nodes.push_back(e);
    return nodes;
}

constexpr int kGroupNodes = 1000;

void BM_DesignerGroupDragStep(benchmark::State& state) {
    Case& c = RouteOf(static_cast<int>(state.range(0)));
    c.frame->Place(ScaleOf(state), false);
    {
        CScopedWindowSystem scope(c.frame->System());
        for (CDrawObject* node : FirstNodes(c, kGroupNodes)) c.frame->View().AddToSelection(node);
    }
    c.frame->Paint();
    DesignerDrag(state, c, CWfDesignerView::Gesture::GroupMove);
}

// The peer's view of the case's scene, set up as the designer's window.
template <class View>
void PlaceAnchor(View& view, qreal scale, bool farCorner) {
    wfbench::SetUpAnchorView(view, scale);
    if (farCorner) {
        // The route's far corner, as the designer's frame scrolls to.
        const int margin = static_cast<int>(CWfCanvasPainter::kCanvasMargin * scale);
        view.horizontalScrollBar()->setValue(view.horizontalScrollBar()->maximum() - margin);
        view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum() - margin);
    }
}

// The peer's repeated frames: QGraphicsView draws every item again for each
// frame, KeptGraphicsView draws the first and copies it for the rest.
template <class View>
void AnchorFrames(benchmark::State& state) {
    Case& c = RouteOf(static_cast<int>(state.range(0)));
    View view(c.scene.get());
    PlaceAnchor(view, ScaleOf(state), state.range(2) != 0);
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    view.viewport()->render(&image);
    for (auto _ : state) {
        view.viewport()->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
void BM_GraphicsViewFrame(benchmark::State& state) { AnchorFrames<QGraphicsView>(state); }
void BM_GraphicsViewKeptFrame(benchmark::State& state) {
    AnchorFrames<wfbench::KeptGraphicsView>(state);
}

// The peer with nothing kept: its frame dropped and Qt's pixmap cache
// emptied. The scene's index stays, as the scene's own structure.
void BM_GraphicsViewColdFrame(benchmark::State& state) {
    Case& c = RouteOf(static_cast<int>(state.range(0)));
    wfbench::KeptGraphicsView view(c.scene.get());
    PlaceAnchor(view, ScaleOf(state), state.range(2) != 0);
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        view.Drop();
        QPixmapCache::clear();
        view.viewport()->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}

void BM_GraphicsViewZoomChangeFrame(benchmark::State& state) {
    Case& c = RouteOf(static_cast<int>(state.range(0)));
    QGraphicsView view(c.scene.get());
    const qreal s = ScaleOf(state);
    PlaceAnchor(view, s, false);
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    bool other = false;
    for (auto _ : state) {
        other = !other;
        const qreal now = other ? s + 0.05 : s;
        view.setTransform(QTransform::fromScale(now, now));
        view.viewport()->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}

// The peer's scroll bar moved 40 pixels (back to the left end past its
// limit) and the viewport's repaint delivered: the viewport scrolls its
// pixels and paints the strip.
void BM_GraphicsViewPanFrame(benchmark::State& state) {
    Case& c = RouteOf(static_cast<int>(state.range(0)));
    QGraphicsView view(c.scene.get());
    PlaceAnchor(view, ScaleOf(state), false);
    wfbench::PaintCount count(view.viewport());
    wfbench::RepaintPending(count);
    QScrollBar* bar = view.horizontalScrollBar();
    bool painted = true;
    for (auto _ : state) {
        const int x = bar->value() + 40 > bar->maximum() ? 0 : bar->value() + 40;
        bar->setValue(x);
        painted = wfbench::RepaintPending(count) && painted;
    }
    if (!painted) state.SkipWithError("a pan was not painted");
}

// The peer's drags: the nodes' items moved as the designer's mouse moves
// them, the viewport's minimal update delivered after each step.
void GraphicsViewDrag(benchmark::State& state, Case& c, int nodes) {
    QGraphicsView view(c.scene.get());
    const qreal s = ScaleOf(state);
    PlaceAnchor(view, s, false);
    view.setViewportUpdateMode(QGraphicsView::MinimalViewportUpdate);
    const std::vector<CDrawObject*> first = FirstNodes(c, nodes);
    wfbench::SceneMove move(c.items, std::set<const CDrawObject*>(first.begin(), first.end()));
    wfbench::PaintCount count(view.viewport());
    wfbench::RepaintPending(count);
    const QPointF away(kDragAway.x / s, kDragAway.y / s), step(kDragStep / s, 0);
    move.By(away);
    wfbench::RepaintPending(count);
    int n = 0;
    bool painted = true;
    for (auto _ : state) {
        move.By((++n & 1) ? step : -step);
        painted = wfbench::RepaintPending(count) && painted;
    }
    if (n & 1) move.By(-step);
    move.By(-away);
    wfbench::RepaintPending(count);
    if (!painted) state.SkipWithError("a step was not painted");
    state.counters["items"] = static_cast<double>(move.Items());
}

void BM_GraphicsViewDragStep(benchmark::State& state) {
    GraphicsViewDrag(state, RouteOf(static_cast<int>(state.range(0))), 1);
}

void BM_GraphicsViewGroupDragStep(benchmark::State& state) {
    GraphicsViewDrag(state, RouteOf(static_cast<int>(state.range(0))), kGroupNodes);
}

void Cases(benchmark::internal::Benchmark* b) {
    for (int elements : {1000, 10000, 100000})
        for (int scale : {100, 25})
            for (int corner : {0, 1}) b->Args({elements, scale, corner});
    b->ArgNames({"elements", "scale%", "far"})->Unit(benchmark::kMillisecond);
}

// Sizes and scales at the origin.
void AtOrigin(benchmark::internal::Benchmark* b, std::vector<int64_t> sizes,
              std::vector<int64_t> scales) {
    b->ArgsProduct({std::move(sizes), std::move(scales), {0}})
        ->ArgNames({"elements", "scale%", "far"})
        ->Unit(benchmark::kMillisecond);
}
void Everything(benchmark::internal::Benchmark* b) {
    AtOrigin(b, {1000, 10000, 100000}, {100, 25});
}
void Zoomed(benchmark::internal::Benchmark* b) { AtOrigin(b, {1000, 10000, 100000}, {25}); }
void Groups(benchmark::internal::Benchmark* b) { AtOrigin(b, {10000, 100000}, {25}); }
// Where the window can scroll: zoomed out, the route of 1,000 elements fits.
void Pans(benchmark::internal::Benchmark* b) {
    AtOrigin(b, {10000, 100000}, {100, 25});
    b->Args({1000, 100, 0});
}

BENCHMARK(BM_DesignerFrame)->Apply(Cases);
BENCHMARK(BM_GraphicsViewKeptFrame)->Apply(Cases);
BENCHMARK(BM_GraphicsViewFrame)->Apply(Cases);
BENCHMARK(BM_DesignerColdFrame)->Apply(Everything);
BENCHMARK(BM_GraphicsViewColdFrame)->Apply(Everything);
BENCHMARK(BM_DesignerZoomChangeFrame)->Apply(Zoomed);
BENCHMARK(BM_GraphicsViewZoomChangeFrame)->Apply(Zoomed);
BENCHMARK(BM_DesignerPanFrame)->Apply(Pans);
BENCHMARK(BM_GraphicsViewPanFrame)->Apply(Pans);
BENCHMARK(BM_DesignerDragStep)->Apply(Everything);
BENCHMARK(BM_GraphicsViewDragStep)->Apply(Everything);
BENCHMARK(BM_DesignerGroupDragStep)->Apply(Groups);
BENCHMARK(BM_GraphicsViewGroupDragStep)->Apply(Groups);

// The ratio lines, and the repeated frame against a peer drawing every
// item again.
class CanvasReporter : public CAnchorRatioReporter {
public:
    using CAnchorRatioReporter::CAnchorRatioReporter;
    void Finalize() override {
        CAnchorRatioReporter::Finalize();
        for (const auto& [name, time] : m_times) {
            const std::string ours = "BM_DesignerFrame/";
            if (name.rfind(ours, 0) != 0) continue;
            const std::string args = name.substr(ours.size());
            const double full = TimeOf("BM_GraphicsViewFrame/" + args);
            if (full > 0)
                std::printf("%-26s %-32s ours %8.3f ms  full redraw %8.3f ms  ratio %.2f\n",
                            ours.c_str(), args.c_str(), time, full, time / full);
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    CanvasReporter reporter({{"BM_DesignerFrame/", "BM_GraphicsViewKeptFrame/"},
                             {"BM_DesignerColdFrame/", "BM_GraphicsViewColdFrame/"},
                             {"BM_DesignerZoomChangeFrame/", "BM_GraphicsViewZoomChangeFrame/"},
                             {"BM_DesignerPanFrame/", "BM_GraphicsViewPanFrame/"},
                             {"BM_DesignerDragStep/", "BM_GraphicsViewDragStep/"},
                             {"BM_DesignerGroupDragStep/", "BM_GraphicsViewGroupDragStep/"}},
                            "QGraphicsView");
    return RunQtBenchmarks(argc, argv, reporter);
}
