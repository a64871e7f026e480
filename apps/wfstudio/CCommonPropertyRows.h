#pragma once
// The rows that several property pages have in common, as one list that a
// grid shows for a multiple selection. A row is common when every page has
// a row of the same caption and kind (a number row and a text row are two
// kinds) in a group of the same name; it shows the pages' value when they
// all agree and is mixed (shown blank) when they differ. The basic group's
// "名称" is never common: a name tells one element from the others.
//
// Distribute copies each row the planner edited into the matching row of
// every page, so that saving the pages edits all elements alike; a row left
// alone keeps each page's own value. Plain C++: no toolkit.
#include <cstddef>
#include <vector>

#include "platform/CPropertyList.h"

class CCommonPropertyRows : public CPropertyList {
public:
    // Rebuilds the rows from the pages, each filled already. The pages must
    // outlive the rows (Distribute writes into them); fewer than two pages
    // give no rows.
    void Build(const std::vector<CPropertyList*>& pages);
    // Copies the edited rows into the pages and returns how many rows that
    // were; afterwards the rows count as unedited again.
    int Distribute();
    // Whether a row was edited since Build or the last Distribute.
    bool HasEdits() const;
    // The common value rows, groups not counted.
    std::size_t CommonCount() const { return m_common.size(); }

    // Whether two rows hold the same value (the same kind assumed).
    static bool SameValue(const CPropertyRow& a, const CPropertyRow& b);
    // A new row of a's kind, caption, description, options and value; no data.
    static CPropertyRow* CloneRow(const CPropertyRow& a);
    // Sets to's value to from's (the same kind assumed).
    static void CopyValue(const CPropertyRow& from, CPropertyRow& to);

private:
    struct Common {
        CPropertyRow* row;  // owned by this list
        unsigned revision;  // the row's value revision when last in step with the pages
        std::vector<CPropertyRow*> matches;  // the row of each page, in page order
    };
    std::vector<Common> m_common;
};
