#pragma once
// A row holding a colour, 0x00BBGGRR.
#include "platform/CPropertyRow.h"
#include "platform/Types.h"

class CColorPropertyRow : public CPropertyRow {
public:
    CColorPropertyRow(const std::u16string& name, COLORREF color,
                      const std::u16string& description = {}, void* data = nullptr);

    COLORREF GetColor() const { return m_color; }
    // The top byte is not part of a colour and is dropped.
    void SetColor(COLORREF color);

    // "#RRGGBB", red first as colours are usually written.
    std::u16string FormatValue() const override;
    // "#RRGGBB" (hex digits in either case) only.
    bool SetValueFromText(const std::u16string& text) override;

private:
    COLORREF m_color;
};
