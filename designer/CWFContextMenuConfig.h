#pragma once
// The context-menu configuration: "ProductLine/WFContextMenu.json" (relative
// to the current folder, beside the procedure table and the station
// catalogue), an object keyed by menu kind ("0" a work node is selected, "1"
// a line, "2" nothing), each member an array of item descriptions:
//
//   {"Type": "Item", "ID": name, "Caption": text, "Command": procedure,
//    "Update": procedure (optional)}    a command
//   {"Type": "Separator"}               a separator
//
// Reading keeps what the designer can show and drops the rest, each drop
// logged with its code: a kind that is not 0, 1 or 2 or that is given twice
// (kMenuBadKind), a kind whose value is not an array, an entry that is not
// an object or whose members have the wrong type (kJsonMemberWrongType), an
// entry without "Type" or a command without "ID", "Caption" or "Command"
// (kJsonMemberAbsent). Entries of any other "Type" are kept: the menu skips
// them. So is a command whose "ID" or "Command" is empty: it is shown
// enabled and runs nothing. A missing file means no menus; one that cannot be read is logged
// with its code and means no menus too.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/CJsonObject.h"
#include "platform/Types.h"

class CWFContextMenuConfig {
public:
    using ItemList = std::vector<std::unique_ptr<CJsonObject>>;
    using MenuMap = std::map<int, ItemList>;

    // One entry that was dropped, or the file's read error.
    struct Problem {
        HRESULT code;
        std::u16string where;  // "kind 0, entry 3", or the file
        std::u16string what;
    };

    static const char16_t* FilePath();

    // Reads the file into menus, replacing what they held. 0 also for a
    // missing file (menus empty); the read error of a file that cannot be
    // read (menus empty); 1 when some entries were dropped.
    LONG CreateFromFile(MenuMap& menus);
    // The same for JSON text, for hosts that keep the menus elsewhere.
    LONG CreateFrom(const std::u16string& text, MenuMap& menus);

    const std::vector<Problem>& GetProblems() const { return m_problems; }

private:
    LONG Read(const CJsonObject& root, MenuMap& menus);
    // Checks one entry; false (and a problem noted) when it is dropped.
    bool Accept(const GenericValue2& entry, const std::u16string& where);
    void Note(HRESULT code, const std::u16string& where, const std::u16string& what);

    std::vector<Problem> m_problems;
};
