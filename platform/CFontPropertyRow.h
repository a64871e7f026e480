#pragma once
// A row holding a font description, with the flags the font dialog opens
// with and the text colour it offers (kDefaultColor: the dialog's own).
#include "platform/CPropertyRow.h"
#include "platform/LogFont.h"
#include "platform/Types.h"

// Font dialog flags: list the screen fonts; offer effects (underline,
// strike-out, colour).
constexpr DWORD CF_SCREENFONTS = 0x00000001;
constexpr DWORD CF_EFFECTS = 0x00000100;

class CFontPropertyRow : public CPropertyRow {
public:
    static constexpr COLORREF kDefaultColor = 0xFFFFFFFFu;

    CFontPropertyRow(const std::u16string& name, const LOGFONTW& font,
                     DWORD dialogFlags = CF_SCREENFONTS | CF_EFFECTS,
                     const std::u16string& description = {}, void* data = nullptr,
                     COLORREF color = kDefaultColor);

    const LOGFONTW& GetLogFont() const { return m_font; }
    void SetLogFont(const LOGFONTW& font);
    DWORD GetDialogFlags() const { return m_flags; }
    COLORREF GetColor() const { return m_color; }

    // "face, height, weight" and then any of "italic", "underline",
    // "strikeout"; the height in logical units as stored (negative: the
    // character height).
    std::u16string FormatValue() const override;
    // Reads that form. The face is required; height and weight keep their
    // values when left out. Refused: a height beyond what a font can be
    // made with, a weight outside 0..1000, an unknown word.
    bool SetValueFromText(const std::u16string& text) override;

private:
    LOGFONTW m_font;
    DWORD m_flags;
    COLORREF m_color;
};
