// wfdesigner render ROUTE -o OUT.png [--select ID ...] [--scale S]
// [--size WxH] [--scroll X,Y]: what a designer window of that client size
// shows of the route at that scale and scroll position, painted by the
// designer view on the headless window system and written as a PNG
// picture. By default the window is as large as the drawing at that scale.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Command.h"
#include "FailureText.h"
#include "adapters/C3DWfDataAdapter.h"
#include "designer/CWfCanvasPainter.h"
#include "designer/CWfDesignerView.h"
#include "designer/ZoomMath.h"
#include "foundation/CJsonObject.h"
#include "foundation/ErrorCodes.h"
#include "model/CDrawProcess.h"
#include "platform/AtomicFile.h"
#include "platform/CString.h"
#include "platform/headless/CHeadlessWindowSystem.h"
#include "platform/qt/CQtDC.h"
#include "platform/qt/QtSurface.h"

namespace zoom_math = wfdesigner::zoom_math;

namespace {

struct RenderOptions {
    std::string route;
    std::string output;
    std::vector<std::string> select;
    float scale = 1.0f;
    std::string size;
    std::string scroll;
};

// "AxB" with a separator sep, both numbers in lo .. hi; nothing on any other text.
std::optional<CSize> ParsePair(const std::string& text, char sep, long lo, long hi) {
    const std::size_t at = text.find(sep);
    if (at == std::string::npos || at == 0 || at + 1 == text.size()) return std::nullopt;
    long v[2];
    const std::string parts[2] = {text.substr(0, at), text.substr(at + 1)};
    for (int i = 0; i < 2; ++i) {
        if (parts[i].find_first_not_of("0123456789") != std::string::npos || parts[i].size() > 9)
            return std::nullopt;
        v[i] = std::stol(parts[i]);
        if (v[i] < lo || v[i] > hi) return std::nullopt;
    }
    return CSize(static_cast<int>(v[0]), static_cast<int>(v[1]));
}

// The window's client size and scroll position asked for; 0, or 2 with the
// reason on standard error.
int ParseGeometry(const RenderOptions& options, std::optional<CSize>* size,
                  std::optional<CSize>* scroll) {
    if (!options.size.empty() &&
        !(*size = ParsePair(options.size, 'x', 1, CDC::kMaxSurfaceSide))) {
        std::fprintf(stderr, "--size takes WxH, each 1 to %d\n", CDC::kMaxSurfaceSide);
        return 2;
    }
    if (!options.scroll.empty() && !(*scroll = ParsePair(options.scroll, ',', 0, 2147483647))) {
        std::fprintf(stderr, "--scroll takes X,Y, each 0 or more\n");
        return 2;
    }
    return 0;
}

// Loads the route into the view's container and selects the elements asked
// for; 0, or 1 once the failure is reported.
int LoadAndSelect(CWfDesignerView& view, const RenderOptions& options) {
    CDrawProcess& process = *view.GetProcess();
    LONG code = 0;
    {
        C3DWfDataAdapter adapter(&process);
        CJsonObject unused;
        code = adapter.LoadWFFromFile(platform::FromUtf8(options.route), unused);
    }
    if (FAILED(code)) {
        wfcli::ReportFailure(code, {}, options.route);
        return 1;
    }
    for (const std::string& id : options.select) {
        CDrawObject* element = process.FindObjByID(platform::FromUtf8(id));
        if (!element) {
            std::fprintf(stderr, "no element with id %s\n", id.c_str());
            return 1;
        }
        element->SetCurSelected(1);
    }
    return 0;
}

// The client size of the picture: the one asked for, else the extent of the
// drawing at the scale shown (as the view scales its canvas); nothing when it
// is past what a surface holds.
std::optional<CSize> ClientSize(const std::optional<CSize>& size, CSize extent, float scale) {
    CSize client = size ? *size : zoom_math::ScaleSize(extent, scale);
    client.cx = std::max(client.cx, 1);  // a drawing smaller than a pixel still gives one
    client.cy = std::max(client.cy, 1);
    if (client.cx > CDC::kMaxSurfaceSide || client.cy > CDC::kMaxSurfaceSide ||
        static_cast<long long>(client.cx) * client.cy > CDC::kMaxSurfacePixels) {
        std::fprintf(stderr, "the picture is too large to render (%d x %d)\n", client.cx,
                     client.cy);
        return std::nullopt;
    }
    return client;
}

// Creates the window at the client size, zooms and scrolls it as asked, and
// lets it paint.
void ShowInWindow(CWfDesignerView& view, CHeadlessWindowSystem& system, CSize client,
                  CSize extent, float scale, const std::optional<CSize>& scroll) {
    view.Create(nullptr, nullptr, WS_VISIBLE, CRect(CPoint(0, 0), client), nullptr, 0);
    view.SetZoomSizes(extent);
    view.ZoomFromOriginal(scale);
    view.SetClientSize(client);
    // Zooming scrolled round its anchor; the window shows the position asked
    // for, the canvas origin by default.
    view.ScrollToDevice(scroll ? CPoint(scroll->cx, scroll->cy) : CPoint(0, 0));
    view.Invalidate(true);
    system.Pump();
}

// Writes what the window shows to the output and destroys the window (the
// view and its container go with it); 0 with the summary line, or 1 once
// the failure is reported.
int WritePicture(CWfDesignerView* view, const RenderOptions& options, CSize client,
                 bool describeView) {
    const auto* surface = dynamic_cast<const CQtDC*>(view->GetBackingSurface());
    std::string error;
    const wf::WriteStatus written =
        surface ? surface->SavePng(options.output, &error) : wf::WriteStatus::kFailed;
    const CPoint at(view->GetScrollPos(SB_HORZ), view->GetScrollPos(SB_VERT));
    const float scale = view->GetZoomScale();
    const std::size_t elements = view->GetProcess()->GetAllElements().size();
    view->DestroyWindow();
    if (written != wf::WriteStatus::kWritten) {
        wfcli::ReportFailure(written == wf::WriteStatus::kNotRegularFile ? wf::kJsonFileNotRegular
                                                                         : wf::kJsonFileWrite,
                             error, options.output);
        return 1;
    }
    if (describeView || scale != 1.0f)
        std::printf("%s: %d x %d at scale %g scrolled to %d,%d, %zu elements\n",
                    options.output.c_str(), client.cx, client.cy, static_cast<double>(scale), at.x,
                    at.y, elements);
    else
        std::printf("%s: %d x %d, %zu elements\n", options.output.c_str(), client.cx, client.cy,
                    elements);
    return 0;
}

int RenderRoute(const RenderOptions& options) {
    CQtDC::EnsureGuiApplication();
    std::optional<CSize> size, scroll;
    if (const int status = ParseGeometry(options, &size, &scroll)) return status;

    CHeadlessWindowSystem system(&MakeQtSurface);
    CScopedWindowSystem scope(system);
    auto* view = new CWfDesignerView;  // deletes itself with its window
    if (const int status = LoadAndSelect(*view, options)) {
        delete view;
        return status;
    }
    // Repaints of the canvas settle orthogonal lines; the picture shows them
    // settled. The canvas is the extent of the drawing.
    CDrawProcess& process = *view->GetProcess();
    CWfCanvasPainter::SettleRoutes(process);
    const CQtDC probe(CSize(1, 1));
    const CSize extent = CWfCanvasPainter::MeasureExtent(probe, process, CSize(0, 0));
    const std::optional<CSize> client = ClientSize(size, extent, options.scale);
    if (!client) {
        delete view;
        return 1;
    }
    ShowInWindow(*view, system, *client, extent, options.scale, scroll);
    return WritePicture(view, options, *client, size || scroll);
}

const wfcli::CommandRegistrar kRegistrar(50, [](CLI::App& app) {
    auto* cmd = app.add_subcommand(
        "render", "Render what a designer window shows of a route to a PNG picture");
    auto options = std::make_shared<RenderOptions>();
    wfcli::AddRouteArgument(*cmd, options->route);
    cmd->add_option("-o,--output", options->output, "PNG file to write")->required();
    cmd->add_option("--select", options->select,
                    "Show the element with this id as selected (repeatable)");
    cmd->add_option("--scale", options->scale, "Zoom scale, 0.25 to 5 (default 1)")
        ->check(CLI::Range(zoom_math::kMinScale, zoom_math::kMaxScale));
    cmd->add_option("--size", options->size,
                    "Client size of the window, WxH (default: the whole drawing)");
    cmd->add_option("--scroll", options->scroll,
                    "Scroll position in device pixels, X,Y (default 0,0)");
    cmd->callback([options] { wfcli::SetExitCode(RenderRoute(*options)); });
});

}  // namespace
