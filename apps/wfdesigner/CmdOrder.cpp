// wfdesigner order ROUTE: the order in which a product line passes the work
// nodes of a route document, one node a line: "id" TAB "name".
#include <cstdio>
#include <memory>

#include "Command.h"
#include "FailureText.h"
#include "PrintableText.h"
#include "adapters/CWFProductLineFileParser.h"
#include "foundation/CVantorException.h"
#include "foundation/ErrorCodes.h"
#include "platform/AutoClean.h"
#include "platform/CString.h"

namespace {

void PrintOrder(const std::string& path) {
    CWFProductLineFileParser parser;
    std::list<CDrawWorkNode*> order;
    // Bound to the still empty list, so the nodes appended later are covered on each return path.
    // Being declared after order, the guard is destroyed before the list it refers to.
    CListAutoClean<CDrawWorkNode> guard(order);
    LONG hr = wf::kOk;
    try {
        parser.CreateFromFile(platform::FromUtf8(path));
        // Taking the records suits this command, as the document is not read again. The nodes
        // share the parser's storage and keep it alive themselves.
        hr = parser.GetSerialWorkNodesTaking(order);
    } catch (const CVantorException& e) {
        wfcli::ReportFailure(e.GetCode(), e.what(), path);
        return;
    }
    // Printing starts after the whole order is known, so a route that fails prints no partial
    // list.
    if (hr != wf::kOk) {
        wfcli::ReportFailure(hr);
        return;
    }
    for (const CDrawWorkNode* node : order) {
        std::printf("%s\t%s\n", wfcli::PrintableText(node->GetID()).c_str(),
                    wfcli::PrintableText(node->GetName()).c_str());
    }
    // Set on the success path alone, after the last node; both failure paths return earlier
    // through ReportFailure.
    wfcli::SetExitCode(0);
}

const wfcli::CommandRegistrar kRegistrar(30, [](CLI::App& app) {
    auto* cmd = app.add_subcommand(
        "order", "Print the product-line order of a route's work nodes (id TAB name)");
    auto path = std::make_shared<std::string>();
    wfcli::AddRouteArgument(*cmd, *path);
    cmd->callback([path] { PrintOrder(*path); });
});

}  // namespace
