/*
 * Holds the values of property rows and links rows into a tree that a list can own. A new value
 * passes through SetValue to NotifyValueChanged, which climbs to the top-level row to find the
 * list and report to it. AddSubItem brackets its change with BeginChange and EndChange on that
 * same list. Rows outside a list work the same way, only without reports.
 */
#include "platform/CPropertyRow.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/CPropertyList.h"
#include "platform/CString.h"

namespace platform {

// The text " +2.5 " gives 2.5 and "1e3" gives 1000, while "+-2" and "3 mm" fail. out is written
// only on success, so the caller's value survives a failure.
bool ParseDecimal(const std::u16string& text, double& out) {
    const std::string utf8 = ToUtf8(text);
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    const char* first = utf8.data();
    const char* last = first + utf8.size();
    while (first < last && isSpace(*first)) ++first;
    while (last > first && isSpace(last[-1])) --last;
    // from_chars takes no plus sign, so one is stepped over; it must not stand before another sign.
    if (first < last && *first == '+') {
        ++first;
        if (first < last && (*first == '-' || *first == '+')) return false;
    }
    if (first == last) return false;
    double value = 0;
    const auto [end, ec] = std::from_chars(first, last, value, std::chars_format::general);
    // from_chars stops at the first character it cannot use, so end must reach last. It also reads
    // "inf" and "nan", which the finite test turns away.
    if (ec != std::errc() || end != last || !std::isfinite(value)) return false;
    out = value;
    return true;
}

std::u16string FormatDouble(double value) {
    // The shortest form of a double needs at most 24 characters, so to_chars has room enough.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return FromUtf8(std::string_view(buffer, static_cast<size_t>(result.ptr - buffer)));
}

}  // namespace platform

CPropertyRow::CPropertyRow(Kind kind, const std::u16string& name, const std::u16string& description,
                           void* data)
    : m_kind(kind), m_name(name), m_description(description), m_data(data) {}

CPropertyRow::CPropertyRow(const std::u16string& groupName)
    : CPropertyRow(Kind::Group, groupName, {}, nullptr) {}

CPropertyRow::CPropertyRow(const std::u16string& name, Value value,
                           const std::u16string& description, void* data)
    : CPropertyRow(Kind::Plain, name, description, data) {
    m_numeric = std::holds_alternative<double>(value);
    m_value = std::move(value);
}

CPropertyRow::~CPropertyRow() = default;

void CPropertyRow::SetValue(Value value) {
    // Font, colour and line-style rows keep their values in their own members.
    if (m_kind != Kind::Plain) return;
    m_value = std::move(value);
    NotifyValueChanged();
}

std::u16string CPropertyRow::GetValueText() const {
    if (const auto* text = std::get_if<std::u16string>(&m_value)) return *text;
    if (const auto* number = std::get_if<double>(&m_value)) return platform::FormatDouble(*number);
    return {};
}

void CPropertyRow::AddOption(const std::u16string& option, bool unique) {
    if (unique && std::find(m_options.begin(), m_options.end(), option) != m_options.end()) return;
    m_options.push_back(option);
}

bool CPropertyRow::AddSubItem(CPropertyRow* row) {
    // A row that already belongs to a group or a list is left where it is.
    if (!row || row->m_pParent || row->m_pList || row == this) return false;
    // Ownership starts only after the checks above, so a row refused there is not deleted.
    std::unique_ptr<CPropertyRow> owned(row);
    if (!IsGroup()) return false;
    CPropertyList* list = GetList();
    // The observer hears of the change while the old rows are still in place.
    if (list) list->BeginChange();
    row->m_pParent = this;
    m_subItems.push_back(std::move(owned));
    if (list) list->EndChange();
    return true;
}

CPropertyRow* CPropertyRow::GetSubItem(int index) const {
    if (index < 0 || index >= GetSubItemsCount()) return nullptr;
    return m_subItems[static_cast<size_t>(index)].get();
}

int CPropertyRow::GetIndexInParent() const {
    if (m_pParent) {
        for (int i = 0; i < m_pParent->GetSubItemsCount(); ++i)
            if (m_pParent->GetSubItem(i) == this) return i;
    } else if (m_pList) {
        for (int i = 0; i < m_pList->GetPropertyCount(); ++i)
            if (m_pList->GetProperty(i) == this) return i;
    }
    return -1;
}

CPropertyList* CPropertyRow::GetList() const {
    const CPropertyRow* top = this;
    while (top->m_pParent) top = top->m_pParent;
    return top->m_pList;
}

std::u16string CPropertyRow::FormatValue() const { return GetValueText(); }

// A numeric row given "abc" holds that text, and a later "7" is stored as the number 7 again,
// because m_numeric does not change.
bool CPropertyRow::SetValueFromText(const std::u16string& text) {
    if (IsGroup()) return false;
    double number = 0;
    if (m_numeric && platform::ParseDecimal(text, number)) {
        SetValue(number);
    } else {
        SetValue(text);
    }
    return true;
}

void CPropertyRow::NotifyValueChanged() {
    // The row is brought up to date before the list is told, so an observer that asks it sees the
    // new revision and no mixed state.
    m_mixed = false;
    ++m_valueRevision;
    if (CPropertyList* list = GetList()) list->ValueChanged(this);
}
