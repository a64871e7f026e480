#pragma once
// Pen and font descriptions selected into a device context. Both are plain
// values: selecting one returns the previously selected value, so a drawing
// routine selects its pen, draws and selects the old value back.
#include "platform/LogFont.h"
#include "platform/Types.h"

constexpr int PS_SOLID = 0;
constexpr int PS_DASH = 1;  // long dashes
constexpr int PS_DOT = 2;
constexpr int PS_DASHDOT = 3;
constexpr int PS_DASHDOTDOT = 4;
constexpr int PS_NULL = 5;         // draws nothing
constexpr int PS_INSIDEFRAME = 6;  // drawn as solid

class CPen {
public:
    CPen() = default;
    CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }

    // Any style and width are accepted: an unknown style draws solid and a
    // width below one draws one device pixel wide.
    bool CreatePen(int style, int width, COLORREF color) {
        m_style = style;
        m_width = width;
        m_color = color & 0x00FFFFFFu;
        return true;
    }

    int GetStyle() const { return m_style; }
    int GetWidth() const { return m_width; }
    COLORREF GetColor() const { return m_color; }
    bool operator==(const CPen&) const = default;

private:
    int m_style = PS_SOLID;
    int m_width = 0;
    COLORREF m_color = 0;  // the stock pen: black, solid, one pixel
};
