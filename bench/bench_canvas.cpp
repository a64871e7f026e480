// One whole frame of the designer's canvas in a 1920 x 1080 window, at
// scales 1 and 0.25, at the canvas origin and scrolled to its far corner,
// for routes of 1,000, 10,000 and 100,000 elements; beside it, the anchor:
// Qt's QGraphicsView drawing a QGraphicsScene of the same items (picture,
// caption, polyline with arrow head) into an image of the same size. The
// ratio designer / QGraphicsView of each case is printed at the end
// (target: at most 1; at most 8 ms a frame at 10,000 elements; the same
// time within 10 % at the origin and at the far corner).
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
#include <QScrollBar>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CanvasRoute.h"
#include "CanvasFrame.h"
#include "model/ElementKind.h"
#include "designer/CWfCanvasPainter.h"
#include "platform/qt/CQtDC.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1080;

// The grid is about as tall as it is wide.
int ColumnsFor(int elements) {
    const double nodes = (elements + 1) / 2.0;
    return std::max(4, static_cast<int>(std::ceil(std::sqrt(nodes * 110.0 / 150.0))));
}

QString ToQ(const std::u16string& s) { return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size())); }

QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

// The same items as a scene: each node's picture and caption, each line's
// route with its open arrow head and its caption, as the canvas draws them.
void BuildScene(CDrawProcess& process, QGraphicsScene& scene, CSize total) {
    scene.setSceneRect(0, 0, total.cx, total.cy);
    QFont font(QString::fromLatin1(CQtDC::FallbackFace()));
    font.setPixelSize(13);
    std::map<const CBitmapData*, QPixmap> pixmaps;
    for (CDrawObject* element : process.GetAllElements()) {
        if (auto* node = AsWorkNode(element)) {
            const CBitmap& bitmap = node->GetBitmap();
            if (bitmap.IsEmpty()) continue;
            auto [it, added] = pixmaps.try_emplace(bitmap.GetData().get());
            if (added) {
                const QImage image(reinterpret_cast<const uchar*>(bitmap.GetBits()), bitmap.GetWidth(),
                                   bitmap.GetHeight(), bitmap.GetWidth() * 4, QImage::Format_ARGB32);
                it->second = QPixmap::fromImage(image.copy());
            }
            auto* picture = scene.addPixmap(it->second);
            picture->setPos(node->GetLocation().x, node->GetLocation().y);
            auto* caption = scene.addSimpleText(ToQ(node->GetName()), font);
            const CRect r = node->GetRect();
            const qreal w = caption->boundingRect().width();
            caption->setPos(r.CenterPoint().x - w / 2, node->GetTextPosition() ? r.bottom : r.top - 20);
        } else if (auto* line = AsLine(element)) {
            const CPointList& route = *line->GetListPoint();
            if (route.size() < 2) continue;
            QPainterPath path(QPointF(route[0].x, route[0].y));
            for (std::size_t i = 1; i < route.size(); ++i) path.lineTo(route[i].x, route[i].y);
            const QPointF tip(route.back().x, route.back().y);
            const QPointF prev(route[route.size() - 2].x, route[route.size() - 2].y);
            const double a = std::atan2(tip.y() - prev.y(), tip.x() - prev.x());
            for (double side : {0.3, -0.3}) {
                path.moveTo(tip);
                path.lineTo(tip.x() - 10 * std::cos(a + side), tip.y() - 10 * std::sin(a + side));
            }
            QPen pen(ToQColor(static_cast<COLORREF>(line->GetLineColor())), 0);
            pen.setCosmetic(true);
            scene.addPath(path, pen);
            const CPoint& mid = route[route.size() / 2];
            scene.addSimpleText(ToQ(line->GetName()), font)->setPos(mid.x, mid.y - 6);
        }
    }
}

struct Case {
    std::unique_ptr<wfbench::CanvasFrame> frame;
    std::unique_ptr<QGraphicsScene> scene;
};

// One route per size, built once for both benchmarks.
Case& RouteOf(int elements) {
    static std::map<int, Case> cases;
    Case& c = cases[elements];
    if (!c.frame) {
        c.frame = std::make_unique<wfbench::CanvasFrame>(CSize(kWidth, kHeight));
        wfbench::BuildCanvasRoute(c.frame->Process(), elements, ColumnsFor(elements));
        c.frame->Settle();
        c.scene = std::make_unique<QGraphicsScene>();
        BuildScene(c.frame->Process(), *c.scene, c.frame->Total());
    }
    return c;
}

float ScaleOf(const benchmark::State& state) { return static_cast<float>(state.range(1)) / 100.0f; }

void BM_DesignerFrame(benchmark::State& state) {
    Case& c = RouteOf(static_cast<int>(state.range(0)));
    c.frame->Place(ScaleOf(state), state.range(2) != 0);
    if (c.frame->Client() != CSize(kWidth, kHeight)) state.SkipWithError("the client is not 1920 x 1080");
    c.frame->Paint();  // the first frame measures every element
    for (auto _ : state) c.frame->Paint();
}

void BM_GraphicsViewFrame(benchmark::State& state) {
    Case& c = RouteOf(static_cast<int>(state.range(0)));
    QGraphicsView view(c.scene.get());
    view.setFrameShape(QFrame::NoFrame);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setRenderHints(QPainter::RenderHints());
    view.setBackgroundBrush(Qt::white);
    view.setFixedSize(kWidth, kHeight);
    view.setTransformationAnchor(QGraphicsView::NoAnchor);
    const qreal s = ScaleOf(state);
    view.setTransform(QTransform::fromScale(s, s));
    view.show();
    if (state.range(2)) {
        view.horizontalScrollBar()->setValue(view.horizontalScrollBar()->maximum());
        view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
    } else {
        view.horizontalScrollBar()->setValue(view.horizontalScrollBar()->minimum());
        view.verticalScrollBar()->setValue(view.verticalScrollBar()->minimum());
    }
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        view.viewport()->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}

void Cases(benchmark::internal::Benchmark* b) {
    for (int elements : {1000, 10000, 100000})
        for (int scale : {100, 25})
            for (int corner : {0, 1}) b->Args({elements, scale, corner});
    b->ArgNames({"elements", "scale%", "far"})->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_DesignerFrame)->Apply(Cases);
BENCHMARK(BM_GraphicsViewFrame)->Apply(Cases);

// Console output, then each case's ratio to its anchor.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration) m_times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        const std::string ours = "BM_DesignerFrame/";
        for (const auto& [name, time] : m_times) {
            if (name.rfind(ours, 0) != 0) continue;
            const std::string args = name.substr(ours.size());
            const auto anchor = m_times.find("BM_GraphicsViewFrame/" + args);
            if (anchor == m_times.end() || anchor->second <= 0) continue;
            std::printf("%-40s designer %8.3f ms  QGraphicsView %8.3f ms  ratio %.2f\n", args.c_str(), time,
                        anchor->second, time / anchor->second);
        }
    }

private:
    std::map<std::string, double> m_times;
};

}  // namespace

int main(int argc, char** argv) {
    setenv("WFDESIGNER_CONFIG_ROOT", WF_SOURCE_DIR "/config", 0);
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int qtArgc = 1;
    static char name[] = "bench_canvas";
    static char* qtArgv[] = {name, nullptr};
    new QApplication(qtArgc, qtArgv);  // lives to the end of the process, as the contexts' fonts do
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
