// wfdesigner replay ROUTE SCRIPT [-o REPORT.json] [--png OUT.png]
// [--config-dir DIR]: loads the route into a designer view on the headless
// window system, plays the event script on it and writes what the designer
// holds afterwards (to standard output without -o), and with --png the
// client area as the window shows it at the end. A malformed script is
// refused before anything plays or is written (exit 2).
//
// The view reads its context menus and the procedure table from
// "ProductLine/" of the current folder, or of --config-dir; the paths given
// are taken relative to where the tool was started.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

#include "Command.h"
#include "FailureText.h"
#include "designer/CDesignerScriptPlayer.h"
#include "editor/CEditScriptVerbs.h"
#include "foundation/AtomicFile.h"
#include "foundation/ErrorCodes.h"
#include "platform/CString.h"
#include "platform/headless/CHeadlessWindowSystem.h"
#include "platform/qt/CQtDC.h"
#include "platform/qt/QtSurface.h"

namespace {

struct ReplayOptions {
    std::string route;
    std::string script;
    std::string report;
    std::string png;
    std::string configDir;
};

bool ReadText(const std::string& path, std::string* text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream out;
    out << in.rdbuf();
    *text = out.str();
    return !in.bad();
}

int Replay(const ReplayOptions& given) {
    namespace fs = std::filesystem;
    ReplayOptions options = given;
    if (!options.configDir.empty()) {
        std::error_code ec;
        for (std::string* path : {&options.route, &options.script, &options.report, &options.png}) {
            if (!path->empty()) *path = fs::absolute(*path, ec).string();
        }
        fs::current_path(options.configDir, ec);
        if (ec) {
            std::fprintf(stderr, "cannot change into %s: %s\n", options.configDir.c_str(),
                         ec.message().c_str());
            return 1;
        }
    }
    std::string script;
    if (!ReadText(options.script, &script)) {
        std::fprintf(stderr, "%s: the script cannot be read\n", options.script.c_str());
        return 2;
    }
    CQtDC::EnsureGuiApplication();
    CHeadlessWindowSystem system(&MakeQtSurface);
    CScopedWindowSystem scope(system);
    CDesignerScriptPlayer player(system);
    // Commands of the edit view a host embeds, on the same canvas.
    const CEditScriptVerbs editVerbs(player);
    const LONG code = player.LoadRouteFile(platform::FromUtf8(options.route));
    if (FAILED(code)) {
        wfcli::ReportFailure(code, {}, options.route);
        return 1;
    }
    std::string error;
    if (!player.Play(script, &error)) {
        std::fprintf(stderr, "%s: %s\n", options.script.c_str(), error.c_str());
        return 2;
    }
    const std::string report = editVerbs.Report(player.Report()) + "\n";
    if (options.report.empty()) {
        std::fwrite(report.data(), 1, report.size(), stdout);
    } else if (!wf::WriteFileAtomically(options.report, report, &error)) {
        wfcli::ReportFailure(wf::kJsonFileWrite, error, options.report);
        return 1;
    }
    if (!options.png.empty()) {
        const auto* surface = dynamic_cast<const CQtDC*>(player.Surface());
        const wf::WriteStatus written =
            surface ? surface->SavePng(options.png, &error) : wf::WriteStatus::kFailed;
        if (written != wf::WriteStatus::kWritten) {
            wfcli::ReportFailure(written == wf::WriteStatus::kNotRegularFile
                                     ? wf::kJsonFileNotRegular
                                     : wf::kJsonFileWrite,
                                 error, options.png);
            return 1;
        }
    }
    return 0;
}

const wfcli::CommandRegistrar kRegistrar(55, [](CLI::App& app) {
    auto* cmd = app.add_subcommand(
        "replay", "Play an event script on a designer view of a route and report the result");
    auto options = std::make_shared<ReplayOptions>();
    wfcli::AddRouteArgument(*cmd, options->route);
    cmd->add_option("SCRIPT", options->script, "Event script (JSON)")->required();
    cmd->add_option("-o,--output", options->report,
                    "Report file to write (default: standard output)");
    cmd->add_option("--png", options->png, "PNG file of the client area at the end");
    cmd->add_option(
        "--config-dir", options->configDir,
        "Folder holding ProductLine/ (context menus, procedure table, station catalogue); "
        "default: the current folder");
    cmd->callback([options] { wfcli::SetExitCode(Replay(*options)); });
});

}  // namespace
