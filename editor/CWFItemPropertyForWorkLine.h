#pragma once
// The property page of a work line: the basic rows, then colour, pen style,
// width and routing (rows 3 to 6 of the basic group), then the extended
// groups.
#include <string>

#include "designer/CWFItemPropertyBase.h"
#include "platform/Types.h"

class CWFItemPropertyForWorkLine : public CWFItemPropertyBase {
public:
    CWFItemPropertyForWorkLine(CGeneralObject& object, CWFItemObject& item)
        : CWFItemPropertyBase(object, item) {}

    // An empty element leaves the rows as they were.
    void CreateFrom() override;
    // "LineColor", "LineType", "LineWidth" (the leading integer of the
    // width text, unbounded) and "DrawLineType" (1 and 2 for the two
    // turning texts, 0 for any other), in that order.
    void Save() override;

    // Optional white space and sign, then decimal digits; 0 when there are
    // no digits. Values beyond 32 bits saturate.
    static LONG LeadingInteger(const std::u16string& text);
};
