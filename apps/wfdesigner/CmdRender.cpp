// wfdesigner render ROUTE -o OUT.png [--select ID ...]: the route as the
// canvas shows it at scale 1, written as a PNG picture.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Command.h"
#include "FailureText.h"
#include "adapters/C3DWfDataAdapter.h"
#include "designer/CWfCanvasPainter.h"
#include "foundation/CJsonObject.h"
#include "foundation/ErrorCodes.h"
#include "model/CDrawProcess.h"
#include "platform/CString.h"
#include "platform/qt/CQtDC.h"

// Qt's font lookup leaves a few bytes of fontconfig's own state allocated at
// exit; leak checking in sanitizer builds of the tool ignores them.
extern "C" __attribute__((used)) const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

struct RenderOptions {
    std::string route;
    std::string output;
    std::vector<std::string> select;
};

int RenderRoute(const RenderOptions& options) {
    CQtDC::EnsureGuiApplication();
    CDrawProcess process;
    C3DWfDataAdapter adapter(&process);
    CJsonObject unused;
    const LONG code = adapter.LoadWFFromFile(platform::FromUtf8(options.route), unused);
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

    // Repaints of the canvas settle orthogonal lines; the picture shows them
    // settled. Its size is the canvas extent of the drawing.
    CWfCanvasPainter::SettleRoutes(process);
    const CQtDC probe(CSize(1, 1));
    const CSize extent = CWfCanvasPainter::MeasureExtent(probe, process, CSize(0, 0));
    CQtDC dc(extent);
    if (!dc.IsValid()) {
        std::fprintf(stderr, "the drawing is too large to render (%d x %d)\n", extent.cx, extent.cy);
        return 1;
    }
    CWfCanvasPainter::PaintElements(dc, process, extent, CSize(0, 0));
    std::string error;
    if (const wf::WriteStatus written = dc.SavePng(options.output, &error); written != wf::WriteStatus::kWritten) {
        wfcli::ReportFailure(written == wf::WriteStatus::kNotRegularFile ? wf::kJsonFileNotRegular : wf::kJsonFileWrite,
                             error);
        return 1;
    }
    std::printf("%s: %d x %d, %zu elements\n", options.output.c_str(), extent.cx, extent.cy,
                process.GetAllElements().size());
    return 0;
}

const wfcli::CommandRegistrar kRegistrar(50, [](CLI::App& app) {
    auto* cmd = app.add_subcommand("render", "Render a route document to a PNG picture as the canvas shows it");
    auto options = std::make_shared<RenderOptions>();
    wfcli::AddRouteArgument(*cmd, options->route);
    cmd->add_option("-o,--output", options->output, "PNG file to write")->required();
    cmd->add_option("--select", options->select, "Show the element with this id as selected (repeatable)");
    cmd->callback([options] { wfcli::SetExitCode(RenderRoute(*options)); });
});

}  // namespace
