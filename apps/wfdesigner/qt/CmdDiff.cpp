// wfdesigner diff OLD NEW [--json] [--png OUT] [--catalogue-dir DIR]: what
// changed from one version of a route to another, element by element (see
// adapters/CWfRouteDiff.h): one line per difference and a summary line, or
// one JSON object. Exit 0 when the routes are the same, 1 when they
// differ, 2 when a route cannot be read or compared (the code and its
// message printed as `check` prints them). --png draws the new route with
// the differences marked (designer/CWfRouteDiffMarks.h).
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "Command.h"
#include "FailureText.h"
#include "adapters/C3DWfDataAdapter.h"
#include "adapters/CWfRouteDiff.h"
#include "adapters/CWfRouteDiffReport.h"
#include "designer/CWfCanvasPainter.h"
#include "designer/CWfRouteDiffMarks.h"
#include "foundation/CJsonObject.h"
#include "foundation/CVantorException.h"
#include "foundation/ErrorCodes.h"
#include "items/CWFStationItemHelper.h"
#include "model/CDrawProcess.h"
#include "platform/AtomicFile.h"
#include "platform/AutoClean.h"
#include "platform/CString.h"
#include "platform/qt/CQtDC.h"

namespace {

namespace fs = std::filesystem;
using platform::FromUtf8;
using platform::ToUtf8;

// Exit status of a route that cannot be read or compared, or a picture
// that cannot be written: not to be taken for "the routes differ".
constexpr int kBadInput = 2;

struct DiffOptions {
    std::string oldRoute, newRoute, png, catalogueDir;
    bool json = false;
};

// A failure as `check` prints it (a line, or one JSON object), exit 2.
int Refuse(const DiffOptions& options, HRESULT code, const std::string& file,
           const std::string& detail = {}) {
    if (options.json) {
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
        w.StartObject();
        w.Key("code");
        char hex[16];
        std::snprintf(hex, sizeof hex, "0x%08x", static_cast<unsigned>(code));
        w.String(hex);
        w.Key("message");
        w.String(wfcli::FailureMessage(code, detail).c_str());
        w.Key("file");
        w.String(file.c_str());
        w.EndObject();
        std::cout << buffer.GetString() << "\n";
    } else {
        std::cout << std::flush;
        wfcli::ReportFailure(code, detail, file);
    }
    return kBadInput;
}

// The captions of the catalogue's stations, for naming a changed station;
// none when the folder has no catalogue or it cannot be read.
CWfRouteDiffReport::Captions StationCaptions(const std::string& dir) {
    CWfRouteDiffReport::Captions captions;
    std::error_code ec;
    const fs::path folder = dir.empty() ? fs::path(".") : fs::path(dir);
    if (!fs::is_regular_file(folder / ToUtf8(CWFStationItemHelper::FilePath()), ec))
        return captions;
    // The catalogue's file name is relative to the current folder.
    const fs::path previous = fs::current_path(ec);
    fs::current_path(folder, ec);
    if (ec) return captions;
    {
        CWFStationItemHelper catalogue;
        catalogue.CreateFromFile();
        if (catalogue.GetLastResult() == S_OK) {
            std::list<CJsonObject*> stations = catalogue.GetAllStations();
            CListAutoClean<CJsonObject> owned(stations);
            for (CJsonObject* s : stations)
                captions[ToUtf8(s->GetStringValue(u"ID"))] = ToUtf8(s->GetStringValue(u"Caption"));
        }
    }
    fs::current_path(previous, ec);
    return captions;
}

// The new route drawn as the canvas paints it, with the marks over it; 0,
// or the exit status of the failure reported.
int WritePicture(const DiffOptions& options, const CWfRouteDiff& diff, CDrawProcess& oldRoute) {
    CQtDC::EnsureGuiApplication();
    CDrawProcess route;
    {
        C3DWfDataAdapter adapter(&route);
        CJsonObject unused;
        // Read once already: a failure now is the file changing meanwhile.
        if (const LONG code = adapter.LoadWFFromFile(FromUtf8(options.newRoute), unused); code != 0)
            return Refuse(options, code, options.newRoute);
    }
    CWfCanvasPainter::SettleRoutes(route);
    const std::vector<CWfRouteDiffMarks::Mark> marks =
        CWfRouteDiffMarks::Build(diff, oldRoute, route);
    const CQtDC probe(CSize(1, 1));
    CSize size = CWfCanvasPainter::MeasureExtent(probe, route, CSize(0, 0));
    const CRect reach = CWfRouteDiffMarks::Bounds(marks);
    size.cx = std::max(size.cx, CPoint::Add(reach.right, CWfCanvasPainter::kCanvasMargin));
    size.cy = std::max(size.cy, CPoint::Add(reach.bottom, CWfCanvasPainter::kCanvasMargin));
    if (size.cx > CDC::kMaxSurfaceSide || size.cy > CDC::kMaxSurfaceSide ||
        static_cast<long long>(size.cx) * size.cy > CDC::kMaxSurfacePixels) {
        std::fprintf(stderr, "the picture is too large to draw (%d x %d)\n", size.cx, size.cy);
        return kBadInput;
    }
    CQtDC dc(size);
    CWfCanvasPainter::PaintElements(dc, route, size, size);
    CWfRouteDiffMarks::Draw(dc, marks);
    std::string error;
    const wf::WriteStatus written = dc.SavePng(options.png, &error);
    if (written != wf::WriteStatus::kWritten)
        return Refuse(options,
                      written == wf::WriteStatus::kNotRegularFile ? wf::kJsonFileNotRegular
                                                                  : wf::kJsonFileWrite,
                      options.png, error);
    std::fprintf(stderr, "%s: %d x %d, %zu marks\n", options.png.c_str(), size.cx, size.cy,
                 marks.size());
    return 0;
}

int Diff(const DiffOptions& options) {
    CDrawProcess oldRoute, newRoute;
    if (const long code = CWfRouteDiff::LoadRoute(FromUtf8(options.oldRoute), oldRoute))
        return Refuse(options, code, options.oldRoute);
    if (const long code = CWfRouteDiff::LoadRoute(FromUtf8(options.newRoute), newRoute))
        return Refuse(options, code, options.newRoute);
    // The picture shows where removed lines ran as a canvas would draw them.
    if (!options.png.empty()) CWfCanvasPainter::SettleRoutes(oldRoute);
    CWfRouteDiff diff;
    try {
        diff = CWfRouteDiff::Compare(oldRoute, newRoute);
    } catch (const CVantorException& e) {
        return Refuse(options, e.GetCode(), {}, ToUtf8(e.GetMessage()));
    }
    const CWfRouteDiffReport::Captions captions = StationCaptions(options.catalogueDir);
    std::cout << (options.json ? CWfRouteDiffReport::Json(diff, captions)
                               : CWfRouteDiffReport::Text(diff, captions));
    if (!options.png.empty())
        if (const int status = WritePicture(options, diff, oldRoute)) return status;
    return diff.Same() ? 0 : 1;
}

const wfcli::CommandRegistrar kRegistrar(55, [](CLI::App& app) {
    auto* cmd = app.add_subcommand(
        "diff", "Compare two versions of a route element by element (exit 0 same, 1 differ)");
    auto options = std::make_shared<DiffOptions>();
    cmd->add_option("OLD", options->oldRoute, "The earlier version of the route")->required();
    cmd->add_option("NEW", options->newRoute, "The later version of the route")->required();
    cmd->add_flag("--json", options->json, "Print the differences as one JSON object");
    cmd->add_option("--png", options->png,
                    "Also draw the new route with the differences marked into this PNG file");
    cmd->add_option("--catalogue-dir", options->catalogueDir,
                    "Folder holding ProductLine/WFStationItem.json, for station captions "
                    "(default the current folder)");
    cmd->callback([options] { wfcli::SetExitCode(Diff(*options)); });
});

}  // namespace
