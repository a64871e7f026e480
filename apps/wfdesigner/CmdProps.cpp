// wfdesigner props ROUTE --element ID [--set CAPTION=VALUE ...] [-o OUT]:
// the property page of one element of a route, as the desktop program's
// property grid shows it, edited by row caption and saved.
//
// The route's members and records are kept as they are except for the
// element's own record, which is replaced by the record after the page's
// Save; the document is written atomically to OUT, or back to ROUTE when
// edits are given without -o.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "CatalogueFolder.h"
#include "Command.h"
#include "FailureText.h"
#include "PrintableText.h"
#include "PropertyEdit.h"
#include "editor/CWFItemPropertyForWorkLine.h"
#include "editor/CWFItemPropertyForWorkNode.h"
#include "foundation/CVantorException.h"
#include "foundation/ErrorCodes.h"
#include "foundation/JsonDeepCopy.h"
#include "foundation/JsonMemberAccess.h"
#include "items/CWFStationItemHelper.h"
#include "model/CDrawLine.h"
#include "model/CDrawWorkNode.h"
#include "platform/CString.h"

namespace {

namespace fs = std::filesystem;
using platform::FromUtf8;
using platform::ToUtf8;
using wfcli::PrintableText;

constexpr const char* kFooter =
    "Rows are printed as an indented tree: each group, then its rows as\n"
    "\"caption: value\", with the row's options in [ ] and its description after #.\n"
    "--set takes the row's caption (or GROUP/CAPTION where captions repeat) and a\n"
    "value in the form the row shows: any text for plain rows (options never limit\n"
    "it), a decimal number for numeric rows, \"#RRGGBB\" for colours, a style name\n"
    "or number for line styles, and\n"
    "\"face, height, weight[, italic][, underline][, strikeout]\" for fonts.\n"
    "The element's item is the catalogue's item of its \"station_id\" (from\n"
    "ProductLine/WFStationItem.json under --catalogue-dir, default the current\n"
    "folder); without one, the built-in operation, work step or line item.\n";

// The command line as given. An empty out means the route's own path, and an empty catalogueDir
// the current folder; with neither edits nor out the command just shows the page.
struct PropsOptions {
    std::string route;
    std::string element;
    std::vector<std::string> edits;
    std::string out;
    std::string catalogueDir;
};

// Where a record of the route stands, and which kind of element it is.
struct Located {
    // Points into the route's document and owns nothing, so it is valid only while that document
    // lives and its arrays are not resized.
    GenericValue2* record = nullptr;
    bool line = false;
};

// An error of this command itself, with a result code and a text that names the element, row or
// value concerned. It is caught apart from CVantorException, but both end in Report.
class Failure {
public:
    Failure(HRESULT code, std::string detail) : m_code(code), m_detail(std::move(detail)) {}
    HRESULT Code() const { return m_code; }
    const std::string& Detail() const { return m_detail; }

private:
    HRESULT m_code;
    std::string m_detail;
};

// The reference leads into the document itself, not to a copy, which is what later lets RunProps
// replace a record in place. An absent member or one that is not an array raises an exception.
GenericValue2& RequireArray(const CJsonObject& route, const std::u16string& key) {
    GenericValue2& v = wfjson::RequireMember(route, key);
    if (!v.IsArray()) wfjson::RaiseNotArray(key);
    return v;
}

bool HasId(const GenericValue2& record, const std::string& id) {
    if (!record.IsObject()) return false;
    const auto it = record.FindMember("id");
    // Compared with the stored length, so an id with an embedded null character is not cut short.
    // An id stored as a number does not match: 7 is not "7".
    return it != record.MemberEnd() && it->value.IsString() &&
           std::string_view(it->value.GetString(), it->value.GetStringLength()) == id;
}

// The element with the "id" among the nodes (top level and one level of
// "Next", as the loader reads them) and the lines.
Located Locate(const CJsonObject& route, const std::string& id) {
    // Every match is collected instead of stopping at the first, because an edit must not land on
    // one of several elements by chance. A node and a line that both have the id "7" give two
    // entries and the ambiguous failure.
    std::vector<Located> found;
    GenericValue2& nodes = RequireArray(route, u"WorkNodes");
    GenericValue2& lines = RequireArray(route, u"WorkLines");
    for (GenericValue2& node : nodes.GetArray()) {
        if (HasId(node, id)) found.push_back({&node, false});
        // HasId copes with entries that are not objects, but FindMember below needs an object.
        if (!node.IsObject()) continue;
        const auto next = node.FindMember("Next");
        if (next == node.MemberEnd() || !next->value.IsArray()) continue;
        for (GenericValue2& step : next->value.GetArray())
            if (HasId(step, id)) found.push_back({&step, false});
    }
    for (GenericValue2& line : lines.GetArray())
        if (HasId(line, id)) found.push_back({&line, true});
    if (found.empty())
        throw Failure(wf::kWfElementNotFound, "no element of the route has the id " + id);
    if (found.size() > 1) {
        throw Failure(wf::kWfElementAmbiguous,
                      std::to_string(found.size()) + " elements of the route have the id " + id);
    }
    return found.front();
}

// The element's item: its station's from the catalogue, else a built-in one.
std::unique_ptr<CWFItemObject> ItemFor(const CDrawObject& element, bool line,
                                       const std::string& catalogueDir, std::string& source) {
    const std::u16string station = element.GetRefStationID();
    if (!station.empty()) {
        // The catalogue hands out views of its own document; the page gets a
        // copy that outlives it.
        std::unique_ptr<CWFItemObject> item;
        const wfcli::CatalogueRead read =
            wfcli::WithCatalogue(catalogueDir, "using the built-in item", [&](auto& catalogue) {
                const std::unique_ptr<CWFItemObject> view(catalogue.GetObjectConfigByID(station));
                if (!view) return;
                item = std::make_unique<CWFItemObject>();
                item->CreateFromValue(*view->GetValue());
            });
        if (read.failure != S_OK) throw Failure(read.failure, read.detail);
        if (item) {
            source = "station " + ToUtf8(station);
            return item;
        }
        if (read.used)
            std::fprintf(stderr,
                         "wfdesigner: station %s is not in the catalogue; using the built-in item\n",
                         ToUtf8(station).c_str());
    }
    auto item = std::make_unique<CWFItemObject>();
    if (line) {
        wfitems::FillLineItem(*item);
        source = "built-in line";
    } else if (element.GetObjectType() == 1) {
        wfitems::FillStepItem(*item);
        source = "built-in work step";
    } else {
        wfitems::FillOperationItem(*item);
        source = "built-in operation";
    }
    return item;
}

void ApplyEdit(CPropertyList& page, const std::string& edit) {
    const wfcli::EditResult result = wfcli::ApplyPropertyEdit(page, edit);
    if (result.code != S_OK) throw Failure(result.code, result.detail);
}

// Every text comes from the document or the item: printed escaped, so that
// a line break cannot forge a row and no escape sequence reaches the terminal.
void PrintRows(const CPropertyList& page) {
    const auto print = [](const CPropertyRow& row, int depth, const auto& self) -> void {
        std::string line(static_cast<size_t>(depth) * 2, ' ');
        line += PrintableText(row.GetName());
        if (!row.IsGroup()) line += ": " + PrintableText(row.FormatValue());
        if (!row.GetOptions().empty()) {
            line += "  [";
            for (size_t i = 0; i < row.GetOptions().size(); ++i)
                line += (i ? " | " : "") + PrintableText(row.GetOptions()[i]);
            line += "]";
        }
        if (!row.GetDescription().empty()) line += "  # " + PrintableText(row.GetDescription());
        std::printf("%s\n", line.c_str());
        for (int i = 0; i < row.GetSubItemsCount(); ++i) self(*row.GetSubItem(i), depth + 1, self);
    };
    for (int i = 0; i < page.GetPropertyCount(); ++i) print(*page.GetProperty(i), 0, print);
}

int RunProps(const PropsOptions& options) {
    // Paths are fixed before the catalogue folder is entered.
    const std::string routePath = fs::absolute(options.route).string();
    const bool write = !options.edits.empty() || !options.out.empty();
    const std::string outPath =
        options.out.empty() ? routePath : fs::absolute(options.out).string();

    CJsonObject route;
    route.CreateFromFile(FromUtf8(routePath));
    const Located located = Locate(route, options.element);

    // The element edits a copy of its record, so that a failure part way
    // leaves the route's document untouched.
    CJsonStoragePtr storage = CJsonObject::CreateStorage();
    GenericValue2& copy = CJsonObject::NewValue(*storage);
    copy = wfjson::DeepCopy(*located.record, CJsonObject::AllocatorOf(*storage));
    std::unique_ptr<CDrawObject> element;
    if (located.line) element = std::make_unique<CDrawLine>(JsonTake{storage, copy});
    else element = std::make_unique<CDrawWorkNode>(JsonTake{storage, copy});

    std::string source;
    std::unique_ptr<CWFItemObject> item =
        ItemFor(*element, located.line, options.catalogueDir, source);
    std::unique_ptr<CWFItemPropertyBase> page;
    if (located.line) page = std::make_unique<CWFItemPropertyForWorkLine>(*element, *item);
    else page = std::make_unique<CWFItemPropertyForWorkNode>(*element, *item);
    page->CreateFrom();
    for (const std::string& edit : options.edits) ApplyEdit(*page, edit);

    std::printf("%s %s (item: %s)\n", located.line ? "line" : "node",
                PrintableText(FromUtf8(options.element)).c_str(), PrintableText(FromUtf8(source)).c_str());
    PrintRows(*page);
    if (!write) return 0;

    page->Save();
    *located.record = wfjson::DeepCopy(*element->GetValue(), route.GetAllocator());
    route.SaveToFile(FromUtf8(outPath));
    std::printf("saved %s to %s\n", PrintableText(FromUtf8(options.element)).c_str(),
                PrintableText(FromUtf8(options.out.empty() ? options.route : options.out)).c_str());
    return 0;
}

// The detail names rows, values and identifiers, which may hold any text.
void Report(HRESULT code, const std::string& raw) {
    const std::string detail = PrintableText(FromUtf8(raw));
    wfcli::ReportFailure(code, detail);
    // The error file's text is general; the detail says which member or row.
    if (!detail.empty() && wfcli::FailureMessage(code, detail) != detail) {
        std::fprintf(stderr, "wfdesigner: %s\n", detail.c_str());
    }
}

const wfcli::CommandRegistrar kRegistrar(45, [](CLI::App& app) {
    auto* cmd = app.add_subcommand(
        "props", "Show an element's property page; edit its rows and save the route");
    cmd->footer(kFooter);
    // The options are filled during parsing, after this function has returned, and read in the
    // callback, which shares their ownership.
    auto options = std::make_shared<PropsOptions>();
    cmd->add_option("ROUTE", options->route,
                    "Route document (JSON with \"WorkNodes\" and \"WorkLines\")")
        ->required();
    cmd->add_option("--element", options->element, "The \"id\" of the node or line")
        ->required()
        ->type_name("ID");
    cmd->add_option("--set", options->edits, "Edit a row by caption (repeatable), then save")
        ->type_name("CAPTION=VALUE");
    cmd->add_option("-o,--output", options->out,
                    "Write the route here (default: back to ROUTE when edited)")
        ->type_name("OUT.json");
    cmd->add_option("--catalogue-dir", options->catalogueDir,
                    "Folder that holds ProductLine/WFStationItem.json")
        ->type_name("DIR");
    // The exit code is set from the result when RunProps returns; both kinds of coded failure are
    // reported here with their detail.
    cmd->callback([options] {
        try {
            wfcli::SetExitCode(RunProps(*options));
        } catch (const Failure& f) {
            Report(f.Code(), f.Detail());
        } catch (const CVantorException& e) {
            Report(e.GetCode(), ToUtf8(e.GetMessage()));
        }
    });
});

}  // namespace
