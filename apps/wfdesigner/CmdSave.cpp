// `wfdesigner save ROUTE OUT`: validate a route and write the ordered
// document (operations in serial order, their steps in "Next") to OUT. OUT
// is written atomically and only when the route is valid; with --draft the
// route is written as it stands (DraftSave.h).
#include "Command.h"
#include "DraftSave.h"
#include "RouteCommands.h"
#include "foundation/CVantorException.h"
#include "platform/CString.h"

namespace {

wfcli::CommandRegistrar g_save(21, [](CLI::App& app) {
    auto options = std::make_shared<wfcli::RouteOptions>();
    CLI::App* cmd =
        app.add_subcommand("save", "Validate a route and write the ordered document to OUT");
    wfcli::AddRouteOptions(*cmd, *options);
    cmd->add_option("OUT", options->out, "File the saved document is written to")->required();
    cmd->add_flag("--draft", options->draft,
                  "Write the route as it stands, valid or not, marked a draft");
    cmd->callback([options] {
        if (options->draft) return wfcli::SaveDraft(*options);
        CJsonObject saved;
        HRESULT code = wfcli::LoadAndSaveRoute(*options, saved);
        const std::string* failedFile = &options->route;
        std::string detail;
        if (code == 0) {
            try {
                saved.SaveToFile(platform::FromUtf8(options->out));
            } catch (const CVantorException& e) {
                code = e.GetCode();
                failedFile = &options->out;
                detail = e.what();
            }
        }
        wfcli::ReportRoute(*options, code, saved, *failedFile, detail);
    });
});

}  // namespace
