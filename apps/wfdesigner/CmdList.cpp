// wfdesigner list ROUTE: the elements of a route document, one line each.
#include <cstdio>
#include <iostream>
#include <memory>

#include "Command.h"
#include "PrintableText.h"
#include "foundation/CVantorException.h"
#include "foundation/JsonMemberAccess.h"
#include "model/CDrawLine.h"
#include "model/CDrawWorkNode.h"
#include "platform/CString.h"

namespace {

using wfcli::PrintableText;

const char* KindOf(const CDrawWorkNode& node) {
    switch (node.GetObjectType()) {
    case 0: return "operation";
    case 1: return "step";
    default: return "node";
    }
}

void PrintNode(const CDrawWorkNode& node, const char* indent) {
    const CRect r = node.GetRect();
    // The kind is padded to nine characters, the length of "operation", so the id columns line up.
    // The temporaries behind c_str() live until printf returns.
    std::printf("%s%-9s id=%s name=%s rect=(%d,%d,%d,%d)\n", indent, KindOf(node),
                PrintableText(node.GetID()).c_str(), PrintableText(node.GetName()).c_str(), r.left,
                r.top, r.right, r.bottom);
}

// Each record is a copy of its document entry, read back into memory the way
// the loader reads it.
template <class T>
std::unique_ptr<T> Record(const CJsonObject& entry) {
    // The value is loaded first because CreateFromObject then reads the members from it. The
    // caller owns the record, and the uses below let it go after one printed line.
    auto record = std::make_unique<T>();
    record->CreateFromValue(*entry.GetValue());
    record->CreateFromObject();
    return record;
}

// Prints while it reads, so a failure part way leaves the lines already printed standing, followed
// by the code and message on standard output and the result 1.
int ListRoute(const std::string& path) {
    CJsonObject doc;
    try {
        doc.CreateFromFile(platform::FromUtf8(path));
        auto nodes = GetObjectArrayValue<CJsonObject>(doc, u"WorkNodes");
        // The guard is bound to the list before the records are read, so it is in place if one of
        // them raises an exception.
        CListAutoClean<CJsonObject> nodesGuard(nodes);
        auto lines = GetObjectArrayValue<CJsonObject>(doc, u"WorkLines");
        CListAutoClean<CJsonObject> linesGuard(lines);
        for (CJsonObject* entry : nodes) {
            PrintNode(*Record<CDrawWorkNode>(*entry), "");
            // Steps are read one level deep: a "Next" inside a step is not followed. They print
            // indented below their node.
            auto [found, steps] = GetPropertyObjectArrayValue<CJsonObject>(*entry, u"Next");
            CListAutoClean<CJsonObject> stepsGuard(steps);
            for (CJsonObject* step : steps) PrintNode(*Record<CDrawWorkNode>(*step), "  ");
        }
        for (CJsonObject* entry : lines) {
            auto line = Record<CDrawLine>(*entry);
            std::printf(
                "%-9s id=%s name=%s %s -> %s\n", "line", PrintableText(line->GetID()).c_str(),
                PrintableText(line->GetName()).c_str(), PrintableText(line->GetStartID()).c_str(),
                PrintableText(line->GetEndID()).c_str());
        }
    } catch (const CVantorException& e) {
        std::printf("0x%08x %s\n", static_cast<unsigned>(e.GetCode()), e.what());
        return 1;
    }
    return 0;
}

const wfcli::CommandRegistrar kRegistrar(10, [](CLI::App& app) {
    auto* cmd = app.add_subcommand("list", "List the elements of a route document, one line each");
    // The parser fills this string after the registrar has returned, so the callback holds a share
    // in it to keep it alive until the command runs.
    auto path = std::make_shared<std::string>();
    wfcli::AddRouteArgument(*cmd, *path);
    cmd->callback([path] { wfcli::SetExitCode(ListRoute(*path)); });
});

}  // namespace
