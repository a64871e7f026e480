/*
 * Reads a descriptor's allowed values, empty when absent, and its row count, where 0 or -3 gives
 * 1.
 */
#include "items/CWFItemProperty.h"

std::vector<std::u16string> CWFItemProperty::GetValueList() const {
    if (!IsExist(u"enum_values")) return {};
    return GetStringArrayValue(u"enum_values");
}

LONG CWFItemProperty::GetRowCount() const {
    const LONG n = GetPropertyLongValue(u"row_count").second;
    return n < 1 ? 1 : n;
}
