// wfdesigner run PROCEDURE ROUTE [--element ID] [--config-dir DIR]: runs a
// procedure of the procedure table on one element of a route document (or
// on none) and prints the result code and the arguments object:
//   line 1  the result code, 0x%08x
//   line 2  the arguments object (JSON)
//   line 3  the element's record, when the procedure changed it (JSON)
// The table "ProductLine/WFStationBody.json" and whatever the procedure
// reads (the catalogue "ProductLine/WFStationItem.json") are found relative
// to DIR, the current folder by default.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "Command.h"
#include "FailureText.h"
#include "adapters/CWFCustomProcedureExecutor.h"
#include "foundation/CVantorException.h"
#include "foundation/ErrorCodes.h"
#include "model/CDrawLine.h"
#include "model/CDrawWorkNode.h"
#include "platform/CString.h"

namespace {

constexpr const char* kRunHelp =
    "The procedure table ProductLine/WFStationBody.json is read from the current folder (or\n"
    "DIR): its entry for PROCEDURE names a plug-in library (\"BodyName\") and a function in it\n"
    "(\"ProcedureName\"). That library is loaded into this process and the function is run with\n"
    "the tool's own rights, so run this command only in a folder whose table you trust.\n"
    "A bare library name is looked for in WFDESIGNER_PLUGIN_DIR (default: the folder of\n"
    "libwfdesigner.so), then on the system loader's search path.\n"
    "A plug-in runs without isolation or time limit: if it crashes, the tool dies with it (no\n"
    "result is printed; the exit status is that of the signal); if it hangs, the tool waits\n"
    "until it is stopped. An exception the function lets escape gives 0x80004005.\n";

struct RunOptions {
    std::string procedure;
    std::string route;
    std::string element;
    std::string configDir;
};

bool HasId(const GenericValue2& entry, const std::string& id) {
    if (!entry.IsObject()) return false;
    auto it = entry.FindMember("id");
    return it != entry.MemberEnd() && it->value.IsString() &&
           std::string_view(it->value.GetString(), it->value.GetStringLength()) == id;
}

// The first entry with that "id": the nodes in document order with each
// operation's nested steps ("Next") right after it, then the lines. The
// walk keeps its own stack, so nesting depth costs no recursion.
std::unique_ptr<CGeneralObject> FindElement(const CJsonObject& doc, const std::string& id) {
    std::vector<GenericValue2*> pending;
    auto pushArray = [&pending](GenericValue2* array) {
        if (!array || !array->IsArray()) return;
        for (auto it = array->End(); it != array->Begin();) pending.push_back(--it);
    };
    pushArray(doc.FindMemberValue("WorkNodes"));
    while (!pending.empty()) {
        GenericValue2* entry = pending.back();
        pending.pop_back();
        if (HasId(*entry, id)) return std::make_unique<CDrawWorkNode>(doc.Share(), entry);
        if (entry->IsObject()) {
            auto next = entry->FindMember("Next");
            if (next != entry->MemberEnd()) pushArray(&next->value);
        }
    }
    if (GenericValue2* lines = doc.FindMemberValue("WorkLines"); lines && lines->IsArray()) {
        for (auto& entry : lines->GetArray()) {
            if (HasId(entry, id)) return std::make_unique<CDrawLine>(doc.Share(), &entry);
        }
    }
    return nullptr;
}

void RunProcedure(const RunOptions& options) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // The route is named relative to where the tool was started.
    const fs::path route = fs::absolute(options.route, ec);
    if (!options.configDir.empty()) {
        fs::current_path(options.configDir, ec);
        if (ec) {
            std::fprintf(stderr, "cannot change into %s: %s\n", options.configDir.c_str(),
                         ec.message().c_str());
            wfcli::SetExitCode(1);
            return;
        }
    }

    CJsonObject doc;
    std::unique_ptr<CGeneralObject> element;
    try {
        doc.CreateFromFile(platform::FromUtf8(route.string()));
        if (!options.element.empty()) {
            element = FindElement(doc, options.element);
            if (!element) {
                wfcli::ReportFailure(wf::kWfElementNotFound,
                                     "no element with id " + options.element);
                return;
            }
        }
    } catch (const CVantorException& e) {
        wfcli::ReportFailure(e.GetCode(), e.what(), options.route);
        return;
    }

    CWFCustomProcedureExecutor executor;
    executor.CreateFromFile();
    CJsonObject args;
    const std::string before = element ? element->ToJsonUtf8() : std::string();
    const LONG hr = executor.Execute(platform::FromUtf8(options.procedure), element.get(), args);
    std::printf("0x%08x\n%s\n", static_cast<unsigned>(hr), args.ToJsonUtf8().c_str());
    if (element) {
        if (const std::string after = element->ToJsonUtf8(); after != before)
            std::printf("%s\n", after.c_str());
    }
    if (!executor.GetLastLoadError().empty())
        std::fprintf(stderr, "%s\n", executor.GetLastLoadError().c_str());
    if (hr == wf::kNothingDone)
        std::fprintf(stderr, "no procedure is configured for %s\n", options.procedure.c_str());
    wfcli::SetExitCode(hr == wf::kOk ? 0 : 1);
}

const wfcli::CommandRegistrar kRegistrar(60, [](CLI::App& app) {
    auto* cmd = app.add_subcommand(
        "run", "Run a plug-in procedure of the procedure table on a route element");
    auto options = std::make_shared<RunOptions>();
    cmd->add_option("PROCEDURE", options->procedure,
                    "Procedure name (a key of ProductLine/WFStationBody.json)")
        ->required();
    wfcli::AddRouteArgument(*cmd, options->route);
    cmd->add_option("--element", options->element,
                    "The \"id\" of the node or line to run the procedure on");
    cmd->add_option("--config-dir", options->configDir,
                    "Folder holding ProductLine/ (procedure table, station catalogue); default: "
                    "the current folder")
        ->type_name("DIR");
    cmd->footer(kRunHelp);
    cmd->callback([options] { RunProcedure(*options); });
});

}  // namespace
