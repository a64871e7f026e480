// Painting and loading costs of the canvas.
//  - BM_PaintCanvas: one repaint of the visible area of a 1920 x 1080 window
//    at scale 1 (off-screen picture from the canvas origin, every element
//    drawn, copy to the window) for routes of 1,000 and 10,000 elements.
//  - BM_RenderRoute: what `wfdesigner render` paints of a route of 1,000,
//    10,000 or 100,000 elements at scales 0.25, 1 and 2.5: its window made
//    at the picture's size (the whole drawing at that scale where it holds
//    at most kWholePixels, else kWindow at the canvas origin), zoomed,
//    scrolled and painted, with nothing kept from an earlier render (a new
//    view each time, the route adopted into it untimed). Beside it,
//    BM_QPainterRoute: a plain QPainter program drawing the same route
//    into a white image of the same size (target: at most 1.1 times).
//  - BM_LoadRoute: loading a route of 100,000 nodes whose records name
//    pictures, against the same route without pictures (the anchor); the
//    target is at most 1.5 times the anchor. The ratios are printed at the
//    end.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CanvasRoute.h"
#include "CanvasScene.h"
#include "RenderPeer.h"
#include "RunTimesReporter.h"
#include "adapters/C3DWfDataAdapter.h"
#include "designer/CWfCanvasPainter.h"
#include "designer/CWfDesignerView.h"
#include "designer/ZoomMath.h"
#include "foundation/CJsonObject.h"
#include "model/CDrawLine.h"
#include "model/CDrawProcess.h"
#include "model/CDrawWorkNode.h"
#include "platform/CImageCache.h"
#include "platform/WindowMessages.h"
#include "platform/headless/CHeadlessWindowSystem.h"
#include "platform/qt/CQtDC.h"
#include "platform/qt/QtSurface.h"

namespace {

constexpr int kColumns = 30;
using wfbench::kPictures;

void BuildRoute(CDrawProcess& process, int elements) {
    wfbench::BuildCanvasRoute(process, elements, kColumns);
}

void BM_PaintCanvas(benchmark::State& state) {
    CDrawProcess process;
    BuildRoute(process, static_cast<int>(state.range(0)));
    CQtDC window({1920, 1080});
    window.SetMapMode(MM_ANISOTROPIC);
    CSize extent;
    for (auto _ : state) {
        CWfCanvasPainter::Paint(window, process, {1920, 1080}, {2120, 1280}, extent);
        benchmark::DoNotOptimize(extent);
    }
    state.counters["elements"] = static_cast<double>(process.GetAllElements().size());
    state.SetItemsProcessed(
        static_cast<int64_t>(state.iterations() * process.GetAllElements().size()));
}
BENCHMARK(BM_PaintCanvas)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// A route as the render command has it after loading: settled, measured,
// held in a container of its own between renders.
struct RenderCase {
    CDrawProcess route;
    CSize extent;
    std::unique_ptr<wfbench::RenderPeer> peer;
};

RenderCase& RenderCaseOf(int elements) {
    static std::map<int, RenderCase> cases;
    RenderCase& c = cases[elements];
    if (!c.peer) {
        wfbench::BuildCanvasRoute(c.route, elements, wfbench::ColumnsFor(elements));
        CWfCanvasPainter::SettleRoutes(c.route);
        const CQtDC probe(CSize(1, 1));
        c.extent = CWfCanvasPainter::MeasureExtent(probe, c.route, CSize(0, 0));
        c.peer = std::make_unique<wfbench::RenderPeer>(c.route);
    }
    return c;
}

// The picture render makes at a scale: the whole drawing, or a window of a
// large screen's size where the whole would pass kWholePixels.
constexpr long long kWholePixels = 1LL << 26;
constexpr CSize kWindow{3840, 2160};

CSize PictureOf(const RenderCase& c, float scale) {
    const CSize whole = wfdesigner::zoom_math::ScaleSize(c.extent, scale);
    return static_cast<long long>(whole.cx) * whole.cy <= kWholePixels ? whole : kWindow;
}

float RenderScale(const benchmark::State& state) {
    return static_cast<float>(state.range(1)) / 100.0f;
}

void BM_RenderRoute(benchmark::State& state) {
    RenderCase& c = RenderCaseOf(static_cast<int>(state.range(0)));
    const float scale = RenderScale(state);
    const CSize client = PictureOf(c, scale);
    CHeadlessWindowSystem system(&MakeQtSurface);
    CScopedWindowSystem scope(system);
    const int surfacesBefore = system.SurfaceUpdates();
    for (auto _ : state) {
        state.PauseTiming();
        auto view = std::make_unique<CWfDesignerView>();
        view->m_bAutoDelete = false;
        view->GetProcess()->Adopt(c.route);
        state.ResumeTiming();
        // As the render command shows its window.
        view->Create(nullptr, nullptr, WS_VISIBLE, CRect(CPoint(0, 0), client), nullptr, 0);
        view->SetZoomSizes(c.extent);
        view->ZoomFromOriginal(scale);
        view->SetClientSize(client);
        view->ScrollToDevice(CPoint(0, 0));
        view->Invalidate(true);
        system.Pump();
        benchmark::DoNotOptimize(view->GetBackingSurface());
        state.PauseTiming();
        c.route.Adopt(*view->GetProcess());
        view->DestroyWindow();
        view.reset();
        state.ResumeTiming();
    }
    state.counters["Mpx"] = static_cast<double>(client.cx) * client.cy / 1e6;
    // The surface changes the window told the window system, a render.
    state.counters["surfaces"] =
        static_cast<double>(system.SurfaceUpdates() - surfacesBefore) / state.iterations();
}

void BM_QPainterRoute(benchmark::State& state) {
    RenderCase& c = RenderCaseOf(static_cast<int>(state.range(0)));
    const float scale = RenderScale(state);
    const CSize client = PictureOf(c, scale);
    for (auto _ : state) {
        QImage image(client.cx, client.cy, QImage::Format_RGB32);
        c.peer->Draw(image, scale, QPointF(0, 0));
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["Mpx"] = static_cast<double>(client.cx) * client.cy / 1e6;
}

void RenderCases(benchmark::internal::Benchmark* b) {
    b->ArgsProduct({{1000, 10000, 100000}, {25, 100, 250}})
        ->ArgNames({"elements", "scale%"})
        ->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_RenderRoute)->Apply(RenderCases);
BENCHMARK(BM_QPainterRoute)->Apply(RenderCases);

// The route document of n nodes, each naming a picture or none.
std::string RouteDocument(int nodes, bool pictures) {
    std::string text = "{\"WorkNodes\":[";
    for (int i = 0; i < nodes; ++i) {
        if (i) text += ',';
        const int x = (i % 100) * 150, y = (i / 100) * 110;
        text += "{\"id\":\"" + std::to_string(i + 1) + "\",\"name\":\"工序" +
                std::to_string(i + 1) +
                "\",\"element_type\":0,\"__objecttype__\":0,\"image\":{\"image\":\"" +
                (pictures ? platform::ToUtf8(kPictures[i % 10]) : std::string()) +
                "\"},\"Location\":[" + std::to_string(x) + "," + std::to_string(y) +
                "],\"RectShape\":[" + std::to_string(x) + "," + std::to_string(y) + "," +
                std::to_string(y + 48) + "," + std::to_string(x + 48) + "],\"Size\":[0,0]}";
    }
    text += "],\"WorkLines\":[]}";
    return text;
}

std::string WriteRoute(bool pictures) {
    const std::string path =
        std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") +
        (pictures ? "/wf-bench-route-pictures.json" : "/wf-bench-route-plain.json");
    std::ofstream(path, std::ios::binary) << RouteDocument(100000, pictures);
    return path;
}

void LoadRoute(benchmark::State& state, bool pictures) {
    const std::string path = WriteRoute(pictures);
    CDrawProcess process;
    C3DWfDataAdapter adapter(&process);
    for (auto _ : state) {
        state.PauseTiming();
        process.RemoveAllElement();
        CImageCache::Instance().Clear();  // every load decodes its pictures again
        state.ResumeTiming();
        CJsonObject unused;
        const LONG code = adapter.LoadWFFromFile(platform::FromUtf8(path), unused);
        if (code != 0) state.SkipWithError("the route did not load");
    }
    state.counters["nodes"] = static_cast<double>(process.GetAllElements().size());
    std::remove(path.c_str());
}
void BM_LoadRoute_WithoutPictures(benchmark::State& state) { LoadRoute(state, false); }
void BM_LoadRoute_WithPictures(benchmark::State& state) { LoadRoute(state, true); }
BENCHMARK(BM_LoadRoute_WithoutPictures)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_LoadRoute_WithPictures)->Unit(benchmark::kMillisecond)->Iterations(5);

// Console output plus the ratio of the two loads.
class RatioReporter : public CAnchorRatioReporter {
public:
    RatioReporter()
        : CAnchorRatioReporter({{"BM_RenderRoute/", "BM_QPainterRoute/"}}, "QPainter") {}
    void Finalize() override {
        CAnchorRatioReporter::Finalize();
        const double plain = TimeOf("BM_LoadRoute_WithoutPictures/iterations:5");
        const double pictures = TimeOf("BM_LoadRoute_WithPictures/iterations:5");
        if (plain > 0 && pictures >= 0)
            std::printf("load with pictures / without: %.2f (target at most 1.50)\n",
                        pictures / plain);
    }
};

}  // namespace

int main(int argc, char** argv) {
    setenv("WFDESIGNER_CONFIG_ROOT", WF_SOURCE_DIR "/config", 0);
    CQtDC::EnsureGuiApplication();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
