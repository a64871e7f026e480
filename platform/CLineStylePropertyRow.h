#pragma once
// A row holding a pen style number (the PS_* styles of CPen.h that draw a
// line: solid, dash, dot, dash-dot, dash-dot-dot). A stored number outside
// them is kept as it is, so saving an untouched row changes nothing.
#include <vector>

#include "platform/CPropertyRow.h"

class CLineStylePropertyRow : public CPropertyRow {
public:
    CLineStylePropertyRow(const std::u16string& name, int style,
                          const std::u16string& description = {}, void* data = nullptr);

    int GetStyle() const { return m_style; }
    void SetStyle(int style);

    // The styles offered, in style-number order, and their names.
    static const std::vector<int>& Styles();
    // Empty for a number that is not one of Styles().
    static std::u16string StyleName(int style);

    // The style's name, or its number when it has none.
    std::u16string FormatValue() const override;
    // A style's name or number from Styles().
    bool SetValueFromText(const std::u16string& text) override;

private:
    int m_style;
};
