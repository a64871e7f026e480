// wfdesigner stations: list the station catalogue by group.
// wfdesigner station add|update|remove FILE: edit it.
//
// The catalogue is "ProductLine/WFStationItem.json" under the current folder,
// or under --catalogue-dir.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "Command.h"
#include "PrintableText.h"
#include "foundation/CVantorException.h"
#include "foundation/ErrorCodes.h"
#include "foundation/JsonMemberAccess.h"
#include "items/CWFStationItemHelper.h"
#include "platform/AutoClean.h"
#include "platform/CString.h"

namespace {

using platform::FromUtf8;
using platform::ToUtf8;

// Shown as the footer of the station command's help. It states the rules that EditStation applies
// to known and unknown IDs, so a change to one needs the same change in the other.
constexpr const char* kStationFileHelp =
    "FILE is a JSON object with two members:\n"
    "  \"station\"  the palette entry: \"ID\" (required), \"LineType\" (its group), and any\n"
    "             members of the host's palette such as \"Caption\", \"Image\", \"Tooltip\";\n"
    "  \"item\"     the item record of the station (\"element_type\", \"__objecttype__\",\n"
    "             \"default_text\", \"image\", \"TextPosition\", \"properties\", ...).\n"
    "remove needs only {\"station\": {\"ID\": \"...\"}}.\n"
    "add refuses an \"ID\" the catalogue already has; update and remove refuse an unknown one.\n"
    "Every change is written to ProductLine/WFStationItem.json at once; processes editing one\n"
    "catalogue take turns through the lock file ProductLine/WFStationItem.json.lock beside it.\n";

// Shared by both commands, since each of them passes its folder through EnterCatalogueDir.
constexpr const char* kCatalogueDirHelp =
    "Folder that holds ProductLine/WFStationItem.json (default: the current folder), "
    "e.g. the bundled config/; a missing catalogue file is created there, empty";

// Returns 1 so that a caller can report and leave in one statement. The cast to unsigned prints a
// negative code as plain hexadecimal digits, such as 0x80004005.
int Fail(HRESULT code, const std::u16string& message) {
    std::fprintf(stderr, "wfdesigner: error 0x%08x: %s\n", static_cast<unsigned>(code),
                 ToUtf8(message).c_str());
    return 1;
}

int Fail(const CVantorException& e) { return Fail(e.GetCode(), e.GetMessage()); }

// Changes into the catalogue folder; false (with a message) when that fails.
bool EnterCatalogueDir(const std::string& dir) {
    // An empty dir means the option was left out, and the current folder stays as it is.
    if (dir.empty()) return true;
    std::error_code ec;
    // This moves the whole process, so every relative path used afterwards starts from the new
    // folder. The error_code overload turns a failure into the message below instead of an
    // exception.
    std::filesystem::current_path(dir, ec);
    if (ec) {
        std::fprintf(stderr, "wfdesigner: cannot change into the catalogue folder %s: %s\n",
                     dir.c_str(), ec.message().c_str());
        return false;
    }
    return true;
}

// Loads the catalogue; a load failure is reported rather than shown as an empty catalogue.
bool LoadCatalogue(CWFStationItemHelper& catalogue) {
    // The outcome of the load is not returned by this call but has to be asked for with
    // GetLastResult right after it.
    catalogue.CreateFromFile();
    if (catalogue.GetLastResult() == S_OK) return true;
    // The exit status from Fail is dropped here because callers turn the false below into their
    // own return of 1.
    Fail(catalogue.GetLastResult(), catalogue.GetLastMessage());
    return false;
}

// The text, escaped for printing, padded with spaces to a width of columns,
// counting wide (CJK) characters as two columns, so that the captions line
// up in a terminal.
std::string Padded(const std::u16string& text, size_t columns) {
    // Escaping comes first, so that the width is counted on the characters that are really
    // printed.
    const std::u16string shown = wfcli::EscapedText(text);
    size_t width = 0;
    // Each half of a surrogate pair counts one column, so a character outside the basic plane adds
    // up to two. Two CJK characters in a field of 10 give width 4 and get 6 spaces.
    for (char16_t c : shown) width += (c >= 0x1100 && !(c >= 0xD800 && c <= 0xDFFF)) ? 2 : 1;
    std::string out = ToUtf8(shown);
    // A text that is already wide enough is kept whole, not cut. The test also keeps the unsigned
    // subtraction from wrapping round to a huge count.
    if (width < columns) out.append(columns - width, ' ');
    return out;
}

std::u16string FirstNonEmpty(const std::u16string& a, const std::u16string& b) {
    return a.empty() ? b : a;
}

// groupGiven is passed apart from group because an empty group name is a real key, printed as "(no
// group)". An empty string alone could not tell that choice from a missing option.
int ListStations(const std::string& dir, const std::string& group, bool groupGiven) {
    if (!EnterCatalogueDir(dir)) return 1;
    CWFStationItemHelper catalogue;
    if (!LoadCatalogue(catalogue)) return 1;

    auto groups = catalogue.GetAllGroupStations();
    // One pass over the items; a look-up per station would scan them each time.
    const auto items = catalogue.GetAllObjectConfigs();
    size_t shown = 0;
    size_t groupsShown = 0;
    for (auto& [name, stations] : groups) {
        // Set up before the filter, so that the list of a group that is skipped is covered as
        // well.
        CListAutoClean<CJsonObject> guard(stations);
        if (groupGiven && name != FromUtf8(group)) continue;
        ++groupsShown;
        std::printf("%s\n", name.empty() ? "(no group)" : wfcli::PrintableText(name).c_str());
        for (const CJsonObject* station : stations) {
            const std::u16string id = station->GetStringValue(u"ID");
            const auto found = items.find(id);
            // Borrowed from the items map, which outlives the loop. It is null for a station
            // without an item record, and the caption and picture then come from the station alone
            // or stay empty.
            const CWFItemObject* item = found != items.end() ? found->second.get() : nullptr;
            const std::u16string caption = FirstNonEmpty(station->GetStringValue(u"Caption"),
                                                         item ? item->GetDefaultText() : u"");
            const std::u16string picture =
                FirstNonEmpty(station->GetStringValue(u"Image"), item ? item->GetImage() : u"");
            std::printf("  %s %s %s\n", Padded(id, 10).c_str(), Padded(caption, 16).c_str(),
                        wfcli::PrintableText(picture).c_str());
            ++shown;
        }
    }
    // groupsShown counts matching names, not stations, so a group that exists but holds no station
    // still succeeds. Without a group filter an empty catalogue is no error either and gives "0
    // station(s) in 0 group(s)".
    if (groupGiven && groupsShown == 0) {
        std::fprintf(stderr, "wfdesigner: the catalogue has no group %s\n", group.c_str());
        return 1;
    }
    std::printf("%zu station(s) in %zu group(s)\n", shown, groupsShown);
    return 0;
}

// Compares the IDs exactly, including case. The guard covers the early return as well as the full
// scan.
bool CatalogueHas(CWFStationItemHelper& catalogue, const std::u16string& id) {
    auto stations = catalogue.GetAllStations();
    CListAutoClean<CJsonObject> guard(stations);
    for (const CJsonObject* s : stations) {
        if (s->GetStringValue(u"ID") == id) return true;
    }
    return false;
}

int EditStation(const std::string& action, const std::string& file, const std::string& dir) {
    // FILE is read first: a relative FILE names a file of the folder the user is in.
    CJsonObject request;
    // Both objects stay owned here until the function returns; the catalogue calls below are
    // handed plain pointers to them.
    std::unique_ptr<CJsonObject> station;
    std::unique_ptr<CJsonObject> item;
    try {
        request.CreateFromFile(FromUtf8(file));
        station.reset(GetObjectValue<CJsonObject>(request, u"station"));
        // For remove the item stays null, so the file may leave that member out.
        if (action != "remove") item.reset(GetObjectValue<CJsonObject>(request, u"item"));
    } catch (const CVantorException& e) {
        return Fail(e);
    }
    const auto id = station->GetPropertyStringValue(u"ID");
    // An ID that is present but empty is refused like a missing one, before the folder is changed
    // or the catalogue loaded.
    if (!id.first || id.second.empty()) {
        return Fail(wf::kStationNoID, u"the station in " + FromUtf8(file) + u" has no \"ID\" text");
    }

    if (!EnterCatalogueDir(dir)) return 1;
    CWFStationItemHelper catalogue;
    if (!LoadCatalogue(catalogue)) return 1;

    // The check and the edit in one turn of the catalogue's lock: another
    // process adding the same "ID" meanwhile is seen here.
    const CWFStationItemHelper::CEditLock lock(catalogue);
    const bool known = CatalogueHas(catalogue, id.second);
    if (action == "add" && known) {
        return Fail(wf::kStationExists, u"station " + id.second + u" is already in the catalogue");
    }
    if (action != "add" && !known) {
        return Fail(wf::kStationUnknown, u"station " + id.second + u" is not in the catalogue");
    }

    // The option check on ACTION lets through just three words, so the last branch can only mean
    // remove. A fourth action would need its own branch here and in the message below.
    if (action == "add") catalogue.AddStation(station.get(), item.get());
    else if (action == "update") catalogue.UpdateStation(station.get(), item.get());
    else catalogue.RemoveStation(station.get());
    // The edit calls report through GetLastResult as the load does, so success may be printed only
    // after this test.
    if (catalogue.GetLastResult() != S_OK)
        return Fail(catalogue.GetLastResult(), catalogue.GetLastMessage());

    // Each format takes the ID and then the catalogue path; printf below passes both in that order
    // whichever is chosen.
    const char* done = action == "add"      ? "added station %s to %s\n"
                       : action == "update" ? "updated station %s in %s\n"
                                            : "removed station %s from %s\n";
    std::printf(done, wfcli::PrintableText(id.second).c_str(),
                ToUtf8(CWFStationItemHelper::FilePath()).c_str());
    return 0;
}

struct ListOptions {
    std::string dir;
    std::string group;
};

struct EditOptions {
    std::string action;
    std::string file;
    std::string dir;
};

const wfcli::CommandRegistrar kListRegistrar(40, [](CLI::App& app) {
    auto* cmd = app.add_subcommand("stations",
                                   "List the station catalogue: each group, then its stations "
                                   "(ID, caption, picture)");
    // CLI11 keeps references to these fields and fills them during parsing, after this lambda has
    // returned. The shared pointer captured by the callback keeps them alive until then.
    auto options = std::make_shared<ListOptions>();
    auto* group =
        cmd->add_option("--group", options->group, "Only the stations whose \"LineType\" is NAME")
            ->type_name("NAME");
    cmd->add_option("--catalogue-dir", options->dir, kCatalogueDirHelp)->type_name("DIR");
    // The option itself is captured to count its uses, which is known only once parsing is done.
    cmd->callback([options, group] {
        wfcli::SetExitCode(ListStations(options->dir, options->group, group->count() > 0));
    });
});

const wfcli::CommandRegistrar kEditRegistrar(41, [](CLI::App& app) {
    auto* cmd = app.add_subcommand("station", "Add, update or remove a station of the catalogue");
    cmd->footer(kStationFileHelp);
    auto options = std::make_shared<EditOptions>();
    // Any other word is rejected during parsing, before the callback runs; EditStation relies on
    // that and does not check again.
    cmd->add_option("ACTION", options->action, "Add, update or remove")
        ->required()
        ->check(CLI::IsMember({"add", "update", "remove"}));
    cmd->add_option("FILE", options->file, "JSON file with the station and its item (see below)")
        ->required();
    cmd->add_option("--catalogue-dir", options->dir, kCatalogueDirHelp)->type_name("DIR");
    cmd->callback([options] {
        wfcli::SetExitCode(EditStation(options->action, options->file, options->dir));
    });
});

}  // namespace
