#pragma once
// The property page of a work node: the basic rows, where the caption is
// drawn ("字体位置", row 3 of the basic group), then the extended groups.
#include "designer/CWFItemPropertyBase.h"

class CWFItemPropertyForWorkNode : public CWFItemPropertyBase {
public:
    CWFItemPropertyForWorkNode(CGeneralObject& object, CWFItemObject& item)
        : CWFItemPropertyBase(object, item) {}

    // An empty element leaves the rows as they were.
    void CreateFrom() override;
    // "TextPosition" is 0 for "工位上方" and 1 for any other text.
    void Save() override;
};
