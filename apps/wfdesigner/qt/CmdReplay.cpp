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
#include <memory>
#include <string>

#include "Command.h"
#include "FailureText.h"
#include "PrintableText.h"
#include "replay/CDesignerScriptPlayer.h"
#include "replay/CEditScriptVerbs.h"
#include "platform/AtomicFile.h"
#include "foundation/CJsonObject.h"
#include "foundation/ErrorCodes.h"
#include "platform/CString.h"
#include "platform/headless/CHeadlessWindowSystem.h"
#include "platform/qt/CQtDC.h"
#include "platform/qt/QtPdfPage.h"
#include "platform/qt/QtSurface.h"

namespace {

struct ReplayOptions {
    std::string route;
    std::string script;
    std::string report;
    std::string png;
    std::string configDir;
};

// A refused script: what is wrong, after the code when it has one; exit 2.
int RefuseScript(const std::string& path, HRESULT code, const std::string& why) {
    if (code != 0) {
        std::fprintf(stderr, "%s: 0x%08x %s\n", wfcli::PrintableText(platform::FromUtf8(path)).c_str(),
                     static_cast<unsigned>(code), wfcli::FailureMessage(code, why).c_str());
    } else {
        std::fprintf(stderr, "%s: %s\n", wfcli::PrintableText(platform::FromUtf8(path)).c_str(),
                     why.c_str());
    }
    return 2;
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
    CJsonObject script;
    std::string error;
    HRESULT refused = S_OK;
    if (!CDesignerScriptPlayer::ReadScriptFile(platform::FromUtf8(options.script), script, &error,
                                               &refused))
        return RefuseScript(given.script, refused, error);
    CQtDC::EnsureGuiApplication();
    CHeadlessWindowSystem system(&MakeQtSurface);
    CScopedWindowSystem scope(system);
    CDesignerScriptPlayer player(system);
    // The headless printer writes PDF files with the toolkit's writer.
    player.SetPdfWriter(&WritePdfPage);
    // Commands of the edit view a host embeds, on the same canvas.
    const CEditScriptVerbs editVerbs(player);
    const LONG code = player.LoadRouteFile(platform::FromUtf8(options.route));
    if (FAILED(code)) {
        wfcli::ReportFailure(code, {}, options.route);
        return 1;
    }
    if (!player.Play(script, &error, &refused)) return RefuseScript(given.script, refused, error);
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
