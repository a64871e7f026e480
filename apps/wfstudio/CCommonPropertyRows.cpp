/*
 * Finds the rows that all pages share by giving each row a text key, and keeps an editable clone
 * of each. ForEachKeyed walks a page and makes the keys; Build indexes the second and later pages
 * by key, then walks the first page against those indexes. The value revision stored with each
 * clone is what Distribute and HasEdits compare to tell an edit. Pages are reached through plain
 * row pointers, so their rows must stay in place until the next Build.
 */
#include "CCommonPropertyRows.h"

#include <string>
#include <unordered_map>

#include "platform/CColorPropertyRow.h"
#include "platform/CFontPropertyRow.h"
#include "platform/CLineStylePropertyRow.h"

namespace {

constexpr const char16_t* kBasicGroup = u"基本属性";
constexpr const char16_t* kNameRow = u"名称";
// A control character not expected in captions, so that "ab" with "c" and "a" with "bc" give
// different keys.
constexpr char16_t kSeparator = u'\x1f';

// Where a row stands in its page, by names rather than by index: the group's
// name and how many groups of that name came before it, the row's caption and
// kind, and how many such rows came before it in the group.
using Key = std::u16string;
using KeyedRows = std::unordered_map<Key, CPropertyRow*>;

std::u16string Count(int n) {
    std::u16string text;
    const std::string digits = std::to_string(n);
    text.assign(digits.begin(), digits.end());
    return text;
}

// Doubling leaves the lowest bit for the numeric flag, so no two combinations share a tag: kind 3
// gives 6 as text and 7 as a number.
std::u16string KindTag(const CPropertyRow& row) {
    const auto kind = static_cast<int>(row.GetKind());
    return Count(kind * 2 + (row.IsNumeric() ? 1 : 0));
}

// Calls visit(key, row) for every value row of the page the way Build
// matches them, the element's own name left out.
template <class Visit>
void ForEachKeyed(const CPropertyList& page, Visit&& visit) {
    std::unordered_map<std::u16string, int> groupsSeen;
    for (int g = 0; g < page.GetPropertyCount(); ++g) {
        CPropertyRow* group = page.GetProperty(g);
        const std::u16string groupName = group->IsGroup() ? group->GetName() : std::u16string();
        // The second group named "Line" gets the prefix Line, 1, and its first "Width" row with
        // tag 0 the key Line, 1, Width, 0, 0, each part set off by the separator. The counters
        // keep repeated captions apart, so keys are unique within a page.
        const Key groupKey = groupName + kSeparator + Count(groupsSeen[groupName]++) + kSeparator;
        // A row outside any group counts as an unnamed group, so its place is part of its key: the
        // second such row matches only the second one of another page, and only with the same
        // caption and kind.
        if (!group->IsGroup()) {
            visit(groupKey + group->GetName() + kSeparator + KindTag(*group), group, nullptr);
            continue;
        }
        std::unordered_map<std::u16string, int> rowsSeen;
        for (int r = 0; r < group->GetSubItemsCount(); ++r) {
            CPropertyRow* row = group->GetSubItem(r);
            // A nested group is passed over together with its rows; only one level is compared.
            if (row->IsGroup()) continue;
            if (groupName == kBasicGroup && row->GetName() == kNameRow) continue;
            const std::u16string rowKey = row->GetName() + kSeparator + KindTag(*row);
            visit(groupKey + rowKey + kSeparator + Count(rowsSeen[rowKey]++), row, group);
        }
    }
}

bool SameFont(const LOGFONTW& a, const LOGFONTW& b) {
    if (a.lfHeight != b.lfHeight || a.lfWidth != b.lfWidth || a.lfEscapement != b.lfEscapement ||
        a.lfOrientation != b.lfOrientation || a.lfWeight != b.lfWeight ||
        a.lfItalic != b.lfItalic || a.lfUnderline != b.lfUnderline ||
        a.lfStrikeOut != b.lfStrikeOut || a.lfCharSet != b.lfCharSet ||
        a.lfOutPrecision != b.lfOutPrecision || a.lfClipPrecision != b.lfClipPrecision ||
        a.lfQuality != b.lfQuality || a.lfPitchAndFamily != b.lfPitchAndFamily)
        return false;
    // Reads each name up to its terminating zero, so characters left behind it in the fixed array
    // do not make equal fonts differ.
    return std::u16string_view(a.lfFaceName) == std::u16string_view(b.lfFaceName);
}

}  // namespace

// The class of a decides what is compared. When a is a font, colour or line style row and b is not
// of that class, the answer is false rather than a comparison of their texts.
bool CCommonPropertyRows::SameValue(const CPropertyRow& a, const CPropertyRow& b) {
    if (const auto* fa = dynamic_cast<const CFontPropertyRow*>(&a)) {
        const auto* fb = dynamic_cast<const CFontPropertyRow*>(&b);
        return fb && SameFont(fa->GetLogFont(), fb->GetLogFont());
    }
    if (const auto* ca = dynamic_cast<const CColorPropertyRow*>(&a)) {
        const auto* cb = dynamic_cast<const CColorPropertyRow*>(&b);
        return cb && ca->GetColor() == cb->GetColor();
    }
    if (const auto* sa = dynamic_cast<const CLineStylePropertyRow*>(&a)) {
        const auto* sb = dynamic_cast<const CLineStylePropertyRow*>(&b);
        return sb && sa->GetStyle() == sb->GetStyle();
    }
    return a.GetValue() == b.GetValue();
}

// The caller owns the new row; Build hands it to a group or to the list.
CPropertyRow* CCommonPropertyRows::CloneRow(const CPropertyRow& a) {
    const std::u16string& name = a.GetName();
    const std::u16string& description = a.GetDescription();
    if (const auto* font = dynamic_cast<const CFontPropertyRow*>(&a))
        return new CFontPropertyRow(name, font->GetLogFont(), font->GetDialogFlags(), description,
                                    nullptr, font->GetColor());
    if (const auto* color = dynamic_cast<const CColorPropertyRow*>(&a))
        return new CColorPropertyRow(name, color->GetColor(), description);
    if (const auto* style = dynamic_cast<const CLineStylePropertyRow*>(&a))
        return new CLineStylePropertyRow(name, style->GetStyle(), description);
    auto* plain = new CPropertyRow(name, a.GetValue(), description);
    for (const std::u16string& option : a.GetOptions()) plain->AddOption(option, false);
    return plain;
}

// A font, colour or line style is written only to a row of the same class; any other target is
// left unchanged.
void CCommonPropertyRows::CopyValue(const CPropertyRow& from, CPropertyRow& to) {
    if (const auto* font = dynamic_cast<const CFontPropertyRow*>(&from)) {
        if (auto* target = dynamic_cast<CFontPropertyRow*>(&to)) target->SetLogFont(font->GetLogFont());
    } else if (const auto* color = dynamic_cast<const CColorPropertyRow*>(&from)) {
        if (auto* target = dynamic_cast<CColorPropertyRow*>(&to)) target->SetColor(color->GetColor());
    } else if (const auto* style = dynamic_cast<const CLineStylePropertyRow*>(&from)) {
        if (auto* target = dynamic_cast<CLineStylePropertyRow*>(&to)) target->SetStyle(style->GetStyle());
    } else {
        to.SetValue(from.GetValue());
    }
}

void CCommonPropertyRows::Build(const std::vector<CPropertyList*>& pages) {
    RemoveAll();
    m_common.clear();
    // Comes after the clearing, so going from several selected elements to one also empties the
    // list.
    if (pages.size() < 2) return;
    // Indexed like pages; entry 0 stays empty because the first page is walked directly.
    std::vector<KeyedRows> keyed(pages.size());
    for (std::size_t p = 1; p < pages.size(); ++p)
        ForEachKeyed(*pages[p], [&](const Key& key, CPropertyRow* row, CPropertyRow*) {
            keyed[p].emplace(key, row);
        });

    // The first page's order, groups and all; a group without a common row is left out.
    CPropertyRow* group = nullptr;
    const CPropertyRow* groupOf = nullptr;
    // Hands a finished group to the list. With no group open, the delete gets a null pointer and
    // does nothing.
    const auto flushGroup = [&] {
        if (group && group->GetSubItemsCount() > 0) AddProperty(group, false, false);
        else delete group;
        group = nullptr;
    };
    ForEachKeyed(*pages[0], [&](const Key& key, CPropertyRow* first, CPropertyRow* firstGroup) {
        Common common{nullptr, 0, {first}};
        bool mixed = false;
        for (std::size_t p = 1; p < pages.size(); ++p) {
            const auto it = keyed[p].find(key);
            // Leaves before anything is allocated, so a row that one page lacks creates neither a
            // clone nor a group.
            if (it == keyed[p].end()) return;
            common.matches.push_back(it->second);
            // One differing page is enough: widths 1, 1 and 2 make the row mixed, whichever page
            // holds the 2.
            mixed = mixed || !SameValue(*first, *it->second);
        }
        // Groups are opened at their first common row. A top-level row has a null group, which
        // closes the open one and keeps the page's order.
        if (firstGroup != groupOf) {
            flushGroup();
            groupOf = firstGroup;
            if (firstGroup) group = new CPropertyRow(firstGroup->GetName());
        }
        common.row = CloneRow(*first);
        common.row->SetMixed(mixed);
        // Read after the clone is filled and marked, so that setting it up is not taken for an
        // edit.
        common.revision = common.row->GetValueRevision();
        if (group) group->AddSubItem(common.row);
        else AddProperty(common.row, false, false);
        m_common.push_back(std::move(common));
    });
    // The last group has no later row to close it.
    flushGroup();
}

int CCommonPropertyRows::Distribute() {
    int copied = 0;
    for (Common& common : m_common) {
        if (common.row->GetValueRevision() == common.revision) continue;
        // The first page is among the matches. If a mixed row over 1, 1 and 2 is set to 5, all
        // three pages get 5.
        for (CPropertyRow* match : common.matches) CopyValue(*common.row, *match);
        // Without this a second call would copy the same rows again, over values the pages may
        // have received since.
        common.revision = common.row->GetValueRevision();
        ++copied;
    }
    return copied;
}

// Uses the same test as Distribute, so it is true exactly when Distribute would return more than
// 0.
bool CCommonPropertyRows::HasEdits() const {
    for (const Common& common : m_common)
        if (common.row->GetValueRevision() != common.revision) return true;
    return false;
}
