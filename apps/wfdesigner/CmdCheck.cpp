// `wfdesigner check ROUTE`: validate a route document as saving would.
#include "Command.h"
#include "RouteCommands.h"

namespace {

wfcli::CommandRegistrar g_check(20, [](CLI::App& app) {
    auto options = std::make_shared<wfcli::RouteOptions>();
    CLI::App* cmd =
        app.add_subcommand("check", "Validate a route: prints ok, or the code and its message");
    wfcli::AddRouteOptions(*cmd, *options);
    cmd->callback([options] {
        CJsonObject saved;
        // Only the summary needs the ordered document.
        const HRESULT code = wfcli::LoadAndSaveRoute(*options, saved, options->summary);
        wfcli::ReportRoute(*options, code, saved, options->route);
    });
});

}  // namespace
