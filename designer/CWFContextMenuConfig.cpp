/*
 * Reads the context menus from a JSON object whose members "0", "1" and "2" each hold an array of
 * item descriptions, and fills a map from menu kind to a list of items. CreateFromFile and
 * CreateFrom differ only in their source: both clear the old menus and problems, parse, and pass
 * the object to Read, which asks Accept about each entry. A faulty member or entry is skipped and
 * the rest kept. Note records each problem in m_problems and in the log, and that list decides
 * what Read returns.
 */
#include "designer/CWFContextMenuConfig.h"

#include <filesystem>
#include <string_view>

#include "foundation/CErrorInfoReporter.h"
#include "foundation/CLog.h"
#include "foundation/CVantorException.h"
#include "foundation/ErrorCodes.h"
#include "platform/CString.h"

namespace {

// A relative path, so it is looked up from the working directory of the process.
constexpr char16_t kMenuPath[] = u"ProductLine/WFContextMenu.json";
constexpr int kLogLevelWarning = 30000;

std::u16string Number(std::size_t n) { return platform::FromUtf8(std::to_string(n)); }

std::u16string Text(const GenericValue2& name) {
    return platform::FromUtf8(std::string(name.GetString(), name.GetStringLength()));
}

// The kind a member name stands for: exactly "0", "1" or "2".
int KindOf(std::string_view name) {
    // The length is tested first, so an empty name never has its first character read, and "01" or
    // "10" is no kind. For "2" the difference of the characters gives 2.
    if (name.size() != 1 || name[0] < '0' || name[0] > '2') return -1;
    return name[0] - '0';
}

}  // namespace

const char16_t* CWFContextMenuConfig::FilePath() { return kMenuPath; }

// More than a log line: a single note is enough to make Read return something other than kOk.
void CWFContextMenuConfig::Note(HRESULT code, const std::u16string& where,
                                const std::u16string& what) {
    m_problems.push_back({code, where, what});
    CLog::Print(__FILE__, __LINE__, __func__, u"contextmenu", kLogLevelWarning,
                std::u16string(kMenuPath) + u": " + where + u": " + what + u" (" +
                    CErrorInfoReporter::CodeKey(code) + u")");
}

LONG CWFContextMenuConfig::CreateFromFile(MenuMap& menus) {
    menus.clear();
    m_problems.clear();
    std::error_code ec;
    // Having no file is a normal case and gives kOk with no menus. With ec passed, exists does not
    // throw; it returns false on an error, which is then treated like a missing file.
    if (!std::filesystem::exists(platform::ToUtf8(kMenuPath), ec)) return wf::kOk;
    CJsonObject root;
    try {
        root.CreateFromFile(kMenuPath);
    } catch (const CVantorException& e) {
        Note(e.GetCode(), u"the file", u"cannot be read, no context menus: " + e.GetMessage());
        return e.GetCode();
    }
    return Read(root, menus);
}

LONG CWFContextMenuConfig::CreateFrom(const std::u16string& text, MenuMap& menus) {
    menus.clear();
    m_problems.clear();
    CJsonObject root;
    try {
        root.CreateFrom(text);
    } catch (const CVantorException& e) {
        Note(e.GetCode(), u"the text", u"cannot be read, no context menus: " + e.GetMessage());
        return e.GetCode();
    }
    return Read(root, menus);
}

LONG CWFContextMenuConfig::Read(const CJsonObject& root, MenuMap& menus) {
    const GenericValue2* value = root.GetValue();
    for (auto member = value->MemberBegin(); member != value->MemberEnd(); ++member) {
        const std::string_view name(member->name.GetString(), member->name.GetStringLength());
        const std::u16string where = u"kind \"" + Text(member->name) + u"\"";
        const int kind = KindOf(name);
        if (kind < 0) {
            Note(wf::kMenuBadKind, where, u"not a menu kind (0 node, 1 line, 2 canvas), skipped");
            continue;
        }
        // A JSON object can hold the same name twice. Only a list that was taken counts here: if
        // the first "1" was not an array, it left nothing in the map and a second "1" is still
        // read.
        if (menus.count(kind)) {
            Note(wf::kMenuBadKind, where, u"given again, the first list is kept");
            continue;
        }
        if (!member->value.IsArray()) {
            Note(wf::kJsonMemberWrongType, where, u"not an array of item descriptions, no menu");
            continue;
        }
        // Creates the kind's list even when the array is empty or all its entries are refused, so
        // such a kind is in the map with no items.
        ItemList& items = menus[kind];
        std::size_t position = 0;
        for (const GenericValue2& entry : member->value.GetArray()) {
            // Counts refused entries too, so the number in a note is the position in the file's
            // array, from 0: if entry 0 is refused, the first item kept is entry 1.
            const std::u16string at = where + u", entry " + Number(position++);
            if (!Accept(entry, at)) continue;
            auto item = std::make_unique<CJsonObject>();
            item->CreateFromValue(entry);
            items.push_back(std::move(item));
        }
    }
    // With any problem noted the result is kNothingDone, yet menus may well hold the items that
    // were accepted.
    return m_problems.empty() ? wf::kOk : wf::kNothingDone;
}

bool CWFContextMenuConfig::Accept(const GenericValue2& entry, const std::u16string& where) {
    if (!entry.IsObject()) {
        Note(wf::kJsonMemberWrongType, where, u"not an object, skipped");
        return false;
    }
    // A member that must be a text: absent or of another type drops the entry.
    auto text = [&](const char* key, bool required, std::string_view* out) {
        const auto it = entry.FindMember(key);
        // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on a
        // literal prefixed to a temporary string.
        std::u16string member(1, u'"');
        member += platform::FromUtf8(key);
        member += u'"';
        // An absent optional member passes without a note. One that is present must be a string,
        // whether required or not.
        if (it == entry.MemberEnd()) {
            if (required) Note(wf::kJsonMemberAbsent, where, u"no " + member + u", skipped");
            return !required;
        }
        if (!it->value.IsString()) {
            Note(wf::kJsonMemberWrongType, where, member + u" is not a text, skipped");
            return false;
        }
        if (out) *out = std::string_view(it->value.GetString(), it->value.GetStringLength());
        return true;
    };
    std::string_view type;
    if (!text("Type", true, &type)) return false;
    // Entries of another type are taken with "Type" alone checked. For an item the tests below
    // stop at the first failure, so a refused entry leaves one note.
    if (type != "Item") return true;
    // An empty "ID" is a name like any other (the items holding it share one
    // identifier), and an empty "Command" names no procedure: the item is
    // shown enabled and choosing it does nothing.
    return text("ID", true, nullptr) && text("Caption", true, nullptr) &&
           text("Command", true, nullptr) && text("Update", false, nullptr);
}
