#pragma once
// One extended-property descriptor of an item: where the value lives in the
// element ("MasterObject"), its caption, value type and allowed values.
#include <string>
#include <vector>

#include "foundation/CJsonObject.h"

class CWFItemProperty : public CJsonObject {
public:
    CWFItemProperty() = default;
    CWFItemProperty(GenericDocument2* document, GenericValue2* value)
        : CJsonObject(document, value) {}
    ~CWFItemProperty() override = default;

    std::u16string GetPropertyName() const {
        return GetPropertyStringValue(u"property_name").second;
    }
    std::u16string GetPropertyDisplayName() const {
        return GetPropertyStringValue(u"property_display_name").second;
    }
    // "字符串" makes a text value; anything else a numeric (double) value.
    std::u16string GetType() const { return GetPropertyStringValue(u"type").second; }
    std::u16string GetPropertyDescription() const {
        return GetPropertyStringValue(u"property_description").second;
    }
    std::vector<std::u16string> GetValueList() const;
    // "row_count", at least 1.
    LONG GetRowCount() const;
};
