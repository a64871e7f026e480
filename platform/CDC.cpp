#include "platform/CDC.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/SafeInt.h"
#include "platform/WideDiv.h"

namespace {

// a / b rounded to the nearest integer, halves away from zero, clamped to
// the 32-bit range. Products of 32-bit coordinates and extents need 64 bits
// and more, hence the wide intermediate: 128 bits where 64 may not hold
// them, 64 where they do (a far cheaper division).
template <class Wide>
std::int32_t RoundDiv(Wide a, Wide b) {
    if (b < 0) {
        a = -a;
        b = -b;
    }
    Wide q = a / b;
    const Wide r = a % b;
    if (2 * (r < 0 ? -r : r) >= b) q += (a < 0 ? -1 : 1);
    constexpr Wide lo = std::numeric_limits<std::int32_t>::min();
    constexpr Wide hi = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp(q, lo, hi));
}

std::int32_t Map(std::int32_t v, std::int32_t fromOrg, std::int32_t fromExt, std::int32_t toOrg,
                 std::int32_t toExt) {
    using platform::Clamp32;
    const std::int64_t offset = static_cast<std::int64_t>(v) - fromOrg;
    // Memory contexts and plain windows map one to one.
    if (fromExt == toExt) return Clamp32(std::int64_t{Clamp32(offset)} + toOrg);
    // The offset takes up to 33 bits and the extent 32: their product fits
    // in 64 bits while the offset stays within 2^31.
    constexpr std::int64_t kNarrow = std::int64_t{1} << 31;
    const std::int32_t scaled =
        offset >= -kNarrow && offset <= kNarrow
            ? RoundDiv<std::int64_t>(offset * toExt, fromExt)
            : RoundDiv<__int128>(static_cast<__int128>(offset) * toExt, fromExt);
    return Clamp32(std::int64_t{scaled} + toOrg);
}

// Scales a length by |num / den|; a non-zero length stays at least 1.
std::int32_t ScaleLength(std::int32_t v, std::int32_t num, std::int32_t den) {
    if (v == 0) return 0;
    const std::int32_t s =
        RoundDiv<__int128>(static_cast<__int128>(v) * std::abs(static_cast<std::int64_t>(num)),
                           std::abs(static_cast<std::int64_t>(den)));
    if (s == 0) return v < 0 ? -1 : 1;
    return s;
}

}  // namespace

int CDC::SetBkMode(int mode) {
    const int old = m_state.bkMode;
    if (mode == TRANSPARENT || mode == OPAQUE) m_state.bkMode = mode;
    return old;
}

COLORREF CDC::SetBkColor(COLORREF color) {
    const COLORREF old = m_state.bkColor;
    m_state.bkColor = color & 0x00FFFFFFu;
    return old;
}

COLORREF CDC::SetTextColor(COLORREF color) {
    const COLORREF old = m_state.textColor;
    m_state.textColor = color & 0x00FFFFFFu;
    return old;
}

int CDC::SetROP2(int rop) {
    const int old = m_state.rop2;
    if (rop >= 1 && rop <= 16) m_state.rop2 = rop;
    return old;
}

CPen CDC::SelectPen(const CPen& pen) {
    CPen old = m_state.pen;
    m_state.pen = pen;
    return old;
}

CFont CDC::SelectFont(const CFont& font) {
    CFont old = m_state.font;
    m_state.font = font;
    return old;
}

int CDC::SetMapMode(int mode) {
    const int old = m_state.mapMode;
    if (mode == MM_TEXT) {
        m_state.mapMode = MM_TEXT;
        m_state.windowExt = {1, 1};
        m_state.viewportExt = {1, 1};
    } else if (mode == MM_ANISOTROPIC) {
        m_state.mapMode = MM_ANISOTROPIC;
    } else {
        return 0;
    }
    return old;
}

CSize CDC::SetWindowExt(CSize ext) {
    const CSize old = GetWindowExt();
    if (m_state.mapMode == MM_ANISOTROPIC && ext.cx != 0 && ext.cy != 0) m_state.windowExt = ext;
    return old;
}

CSize CDC::GetWindowExt() const { return m_state.windowExt; }

CSize CDC::SetViewportExt(CSize ext) {
    const CSize old = GetViewportExt();
    if (m_state.mapMode == MM_ANISOTROPIC && ext.cx != 0 && ext.cy != 0) m_state.viewportExt = ext;
    return old;
}

CSize CDC::GetViewportExt() const { return m_state.viewportExt; }

CPoint CDC::SetWindowOrg(CPoint org) {
    const CPoint old = m_state.windowOrg;
    m_state.windowOrg = org;
    return old;
}

CPoint CDC::SetViewportOrg(CPoint org) {
    const CPoint old = m_state.viewportOrg;
    m_state.viewportOrg = org;
    return old;
}

void CDC::LPtoDP(CPoint* points, int count) const {
    const State& s = m_state;
    for (int i = 0; i < count; ++i) {
        points[i].x =
            Map(points[i].x, s.windowOrg.x, s.windowExt.cx, s.viewportOrg.x, s.viewportExt.cx);
        points[i].y =
            Map(points[i].y, s.windowOrg.y, s.windowExt.cy, s.viewportOrg.y, s.viewportExt.cy);
    }
}

void CDC::DPtoLP(CPoint* points, int count) const {
    const State& s = m_state;
    for (int i = 0; i < count; ++i) {
        points[i].x =
            Map(points[i].x, s.viewportOrg.x, s.viewportExt.cx, s.windowOrg.x, s.windowExt.cx);
        points[i].y =
            Map(points[i].y, s.viewportOrg.y, s.viewportExt.cy, s.windowOrg.y, s.windowExt.cy);
    }
}

void CDC::LPtoDP(CRect& rect) const {
    CPoint corners[2] = {rect.TopLeft(), rect.BottomRight()};
    LPtoDP(corners, 2);
    rect = CRect(corners[0].x, corners[0].y, corners[1].x, corners[1].y);
}

void CDC::DPtoLP(CRect& rect) const {
    CPoint corners[2] = {rect.TopLeft(), rect.BottomRight()};
    DPtoLP(corners, 2);
    rect = CRect(corners[0].x, corners[0].y, corners[1].x, corners[1].y);
}

namespace {

// The unit of the target space under the centre of unit v of the source
// space: floor((v + 1/2 - fromOrg) * toExt / fromExt) + toOrg, clamped.
std::int32_t CentreMap(std::int64_t v, std::int64_t fromOrg, std::int64_t fromExt,
                       std::int64_t toOrg, std::int64_t toExt) {
    __int128 num = (static_cast<__int128>(2) * v + 1 - 2 * static_cast<__int128>(fromOrg)) * toExt;
    __int128 den = static_cast<__int128>(2) * fromExt;
    if (den < 0) {
        num = -num;
        den = -den;
    }
    __int128 q = num / den;
    if ((num % den) != 0 && num < 0) --q;
    constexpr __int128 lo = std::numeric_limits<std::int32_t>::min();
    constexpr __int128 hi = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp<__int128>(q + toOrg, lo, hi));
}

}  // namespace

CPoint CDC::PixelCentreToLP(CPoint device) const {
    const State& s = m_state;
    return {CentreMap(device.x, s.viewportOrg.x, s.viewportExt.cx, s.windowOrg.x, s.windowExt.cx),
            CentreMap(device.y, s.viewportOrg.y, s.viewportExt.cy, s.windowOrg.y, s.windowExt.cy)};
}

CPoint CDC::UnitCentreToDP(CPoint logical) const {
    const State& s = m_state;
    return {CentreMap(logical.x, s.windowOrg.x, s.windowExt.cx, s.viewportOrg.x, s.viewportExt.cx),
            CentreMap(logical.y, s.windowOrg.y, s.windowExt.cy, s.viewportOrg.y, s.viewportExt.cy)};
}

int CDC::SaveDC() {
    m_saved.push_back(m_state);
    return static_cast<int>(m_saved.size());
}

bool CDC::RestoreDC(int level) {
    const long long size = static_cast<long long>(m_saved.size());
    const long long index = level < 0 ? size + level : static_cast<long long>(level) - 1;
    if (level == 0 || index < 0 || index >= size) return false;
    m_state = m_saved[static_cast<std::size_t>(index)];
    m_saved.resize(static_cast<std::size_t>(index));
    return true;
}

CPoint CDC::MoveTo(CPoint p) {
    const CPoint old = m_state.position;
    m_state.position = p;
    return old;
}

bool CDC::LineTo(CPoint p) {
    const CPoint segment[2] = {m_state.position, p};
    m_state.position = p;
    return Polyline(segment, 2);
}

CDC::DevicePen CDC::MakeDevicePen() const {
    const CPen& pen = m_state.pen;
    DevicePen dp;
    dp.color = pen.GetColor();
    dp.width = pen.GetWidth() <= 0 ? 1
                                   : std::max(1, ScaleLength(pen.GetWidth(), m_state.viewportExt.cx,
                                                             m_state.windowExt.cx));
    const int style = pen.GetStyle() & 0x0F;
    // Styled pens exist only one unit wide; wider ones draw solid.
    dp.style =
        (style >= PS_DASH && style <= PS_DASHDOTDOT && pen.GetWidth() <= 1) ? style : PS_SOLID;
    return dp;
}

bool CDC::Polyline(const CPoint* points, int count) {
    if (!points || count < 2) return false;
    if ((m_state.pen.GetStyle() & 0x0F) == PS_NULL || m_state.rop2 == R2_NOP) return true;
    std::vector<CPoint> device(points, points + count);
    LPtoDP(device.data(), count);
    const DevicePen pen = MakeDevicePen();
    if (!RasterPolyline(device.data(), count, pen))
        DevicePolyline(device.data(), count, pen, m_state.rop2, m_state.bkMode, m_state.bkColor);
    return true;
}

void CDC::FillSolidRect(const CRect& rect, COLORREF color) {
    CRect device = rect;
    LPtoDP(device);
    device.NormalizeRect();
    if (device.IsRectEmpty()) return;
    if (!RasterFill(device, color & 0x00FFFFFFu)) DeviceFill(device, color & 0x00FFFFFFu);
}

LOGFONTW CDC::DeviceFont() const {
    LOGFONTW lf = m_state.font.GetLogFont();
    lf.lfHeight = ScaleLength(lf.lfHeight, m_state.viewportExt.cy, m_state.windowExt.cy);
    lf.lfWidth = ScaleLength(lf.lfWidth, m_state.viewportExt.cx, m_state.windowExt.cx);
    return lf;
}

CSize CDC::ToLogicalLength(CSize device) const {
    const State& s = m_state;
    return {std::abs(RoundDiv<__int128>(static_cast<__int128>(device.cx) * s.windowExt.cx,
                                        s.viewportExt.cx)),
            std::abs(RoundDiv<__int128>(static_cast<__int128>(device.cy) * s.windowExt.cy,
                                        s.viewportExt.cy))};
}

void CDC::DrawTextLine(CPoint p, const CString& text, CSize extent, const LOGFONTW& font,
                       const CRect* clip) {
    CRect cell(p, extent);
    if (clip) {
        cell.left = std::max(cell.left, clip->left);
        cell.top = std::max(cell.top, clip->top);
        cell.right = std::min(cell.right, clip->right);
        cell.bottom = std::min(cell.bottom, clip->bottom);
    }
    // Text wholly outside the surface (most captions of a large route when
    // only the visible part is painted) is not shaped at all.
    const CSize surface = GetSurfaceSize();
    if (cell.IsRectEmpty() || cell.right <= 0 || cell.bottom <= 0 || cell.left >= surface.cx ||
        cell.top >= surface.cy)
        return;
    if (m_state.bkMode == OPAQUE) DeviceFill(cell, m_state.bkColor);
    DeviceText(p, text, font, m_state.textColor, clip);
}

bool CDC::TextOut(int x, int y, const CString& text) {
    if (text.empty()) return true;
    CPoint p(x, y);
    LPtoDP(&p);
    const LOGFONTW font = DeviceFont();
    DrawTextLine(p, text, DeviceTextExtent(text, font), font, nullptr);
    return true;
}

int CDC::DrawText(const CString& text, const CRect& rect, UINT format) {
    if (text.empty()) return 0;
    CRect box = rect;
    LPtoDP(box);
    box.NormalizeRect();
    const LOGFONTW font = DeviceFont();

    std::vector<CString> lines;
    if (format & DT_SINGLELINE) {
        lines.push_back(text);
    } else {
        std::size_t start = 0;
        while (true) {
            const std::size_t nl = text.find(u'\n', start);
            CString line = text.substr(start, nl == CString::npos ? CString::npos : nl - start);
            if (!line.empty() && line.back() == u'\r') line.pop_back();
            lines.push_back(std::move(line));
            if (nl == CString::npos) break;
            start = nl + 1;
        }
    }

    const CRect* clip = (format & DT_NOCLIP) ? nullptr : &box;
    // Positions are worked out in 64 bits: a box at the edge of the
    // coordinate range puts its lines past it, where they are clamped.
    const std::int64_t lineHeight = DeviceTextExtent(u" ", font).cy;
    std::int64_t y = box.top;
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER) y = box.top + (box.Height() - lineHeight) / 2;
        else if (format & DT_BOTTOM) y = box.bottom - lineHeight;
    }
    for (const CString& line : lines) {
        const CSize extent =
            line.empty() ? CSize(0, platform::Clamp32(lineHeight)) : DeviceTextExtent(line, font);
        std::int64_t x = box.left;
        if (format & DT_CENTER) x = box.left + (std::int64_t{box.Width()} - extent.cx) / 2;
        else if (format & DT_RIGHT) x = std::int64_t{box.right} - extent.cx;
        if (!line.empty())
            DrawTextLine({platform::Clamp32(x), platform::Clamp32(y)}, line, extent, font, clip);
        y += lineHeight;
    }
    return ToLogicalLength(
               {0, platform::Clamp32(lineHeight * static_cast<std::int64_t>(lines.size()))})
        .cy;
}

CSize CDC::GetTextExtent(const CString& text) const {
    const LOGFONTW font = DeviceFont();
    CSize ext = DeviceTextExtent(text.empty() ? CString(u" ") : text, font);
    if (text.empty()) ext.cx = 0;
    return ToLogicalLength(ext);
}

bool CDC::DrawBitmap(CPoint topLeft, const CBitmap& bitmap) {
    if (bitmap.IsEmpty()) return false;
    CRect dest(topLeft, CSize(bitmap.GetWidth(), bitmap.GetHeight()));
    LPtoDP(dest);
    dest.NormalizeRect();
    if (dest.IsRectEmpty()) return false;
    DeviceBitmap(dest, bitmap);
    return true;
}

bool CDC::BitBlt(int x, int y, int width, int height, CDC& src, int xSrc, int ySrc, DWORD rop) {
    return StretchBlt(x, y, width, height, src, xSrc, ySrc, width, height, rop);
}

bool CDC::StretchBlt(int x, int y, int width, int height, CDC& src, int xSrc, int ySrc,
                     int srcWidth, int srcHeight, DWORD rop) {
    return Copy(CRect(x, y, x + width, y + height),
                CRect(xSrc, ySrc, xSrc + srcWidth, ySrc + srcHeight), src, rop, nullptr);
}

bool CDC::BitBltInked(int x, int y, int width, int height, CDC& src, int xSrc, int ySrc,
                      const Ink& ink) {
    return Copy(CRect(x, y, x + width, y + height), CRect(xSrc, ySrc, xSrc + width, ySrc + height),
                src, SRCCOPY, &ink);
}

bool CDC::Copy(const CRect& logicalDest, const CRect& logicalFrom, CDC& src, DWORD rop,
               const Ink* ink) {
    if (rop != SRCCOPY && rop != SRCAND && rop != SRCPAINT && rop != SRCINVERT) return false;
    CRect dest = logicalDest;
    LPtoDP(dest);
    CRect from = logicalFrom;
    src.LPtoDP(from);
    dest.NormalizeRect();
    from.NormalizeRect();
    if (from.IsRectEmpty()) return false;
    // A copy at its own size goes to the binding as it is; a stretched one
    // is sampled here, so that its pixels do not depend on the rectangles.
    // A stretched copy goes by the centres of pixels and units, not by its
    // rounded corners: a narrow strip at the end of a shrinking copy may
    // round to no pixel and still be the part of one that its units fold
    // into.
    if ((dest.Size() != from.Size() || GetWindowExt() != GetViewportExt()) &&
        RasterStretch(logicalDest, src, logicalFrom, rop, ink))
        return true;
    if (dest.IsRectEmpty()) return false;
    return DeviceBlt(dest, src, from, rop);
}

COLORREF CDC::GetPixel(CPoint p) const {
    LPtoDP(&p);
    return DevicePixel(p);
}

namespace {

using platform::FloorDiv;
using platform::Int128;

// COLORREF (0x00BBGGRR) as a surface word (0xFFRRGGBB).
std::uint32_t SurfaceWord(COLORREF c) {
    return 0xFF000000u | (static_cast<std::uint32_t>(GetRValue(c)) << 16) |
           (static_cast<std::uint32_t>(GetGValue(c)) << 8) | GetBValue(c);
}

// The pen raster operations R2_BLACK .. R2_WHITE on the colour bits; the
// alpha byte of the surface stays opaque.
std::uint32_t ApplyRop2(int rop2, std::uint32_t pen, std::uint32_t dst) {
    std::uint32_t r = 0;
    switch (rop2) {
    case R2_BLACK: r = 0; break;
    case 2: r = ~(pen | dst); break;
    case 3: r = ~pen & dst; break;
    case 4: r = ~pen; break;
    case 5: r = pen & ~dst; break;
    case R2_NOT: r = ~dst; break;
    case R2_XORPEN: r = pen ^ dst; break;
    case 8: r = ~(pen & dst); break;
    case 9: r = pen & dst; break;
    case R2_NOTXORPEN: r = ~(pen ^ dst); break;
    case R2_NOP: r = dst; break;
    case 12: r = ~pen | dst; break;
    case 14: r = pen | ~dst; break;
    case 15: r = pen | dst; break;
    case R2_WHITE: r = 0xFFFFFFu; break;
    default: r = pen; break;  // R2_COPYPEN
    }
    return 0xFF000000u | (r & 0x00FFFFFFu);
}

// On and off runs, in pixels, of the one-pixel styled pens.
struct DashRuns {
    int runs[6];
    int count;
};
DashRuns DashOf(int style) {
    switch (style) {
    case PS_DASH: return {{18, 6}, 2};
    case PS_DOT: return {{3, 3}, 2};
    case PS_DASHDOT: return {{9, 6, 3, 6}, 4};
    case PS_DASHDOTDOT: return {{9, 3, 3, 3, 3, 3}, 6};
    default: return {{1}, 0};
    }
}

}  // namespace

bool CDC::RasterFill(const CRect& device, COLORREF color) {
    const CSize surface = GetSurfaceSize();
    std::ptrdiff_t stride = 0;
    std::uint32_t* const bits = surface.cx > 0 && surface.cy > 0 ? DeviceBits(stride) : nullptr;
    if (!bits) return false;
    const int left = std::max(0, device.left), right = std::min(surface.cx, device.right);
    const int top = std::max(0, device.top), bottom = std::min(surface.cy, device.bottom);
    // Plain stores keep the filled pixels in the cache, where the drawing
    // and the copy that follow a fill of a piece read them again.
    const std::uint32_t word = SurfaceWord(color);
    for (int y = top; y < bottom && left < right; ++y)
        std::fill(bits + y * stride + left, bits + y * stride + right, word);
    return true;
}

bool CDC::RasterPolyline(const CPoint* points, int count, const DevicePen& pen) {
    if (pen.width != 1) return false;
    const CSize surface = GetSurfaceSize();
    std::ptrdiff_t stride = 0;
    std::uint32_t* const bits = surface.cx > 0 && surface.cy > 0 ? DeviceBits(stride) : nullptr;
    if (!bits) return false;
    const std::uint32_t ink = SurfaceWord(pen.color);
    const std::uint32_t gap = SurfaceWord(m_state.bkColor);
    const int rop2 = m_state.rop2;
    const DashRuns dash = DashOf(pen.style);
    const bool paintGaps = dash.count > 0 && m_state.bkMode == OPAQUE;
    // The common stroke, solid and copied, sets the pen's word.
    const bool plain = dash.count == 0 && rop2 == R2_COPYPEN;
    long long patternLength = 0;
    for (int i = 0; i < dash.count; ++i) patternLength += dash.runs[i];

    // The pattern runs on along the whole polyline, one unit per pixel step.
    long long travelled = 0;
    auto isOn = [&](long long step) {
        if (dash.count == 0) return true;
        long long at = step % patternLength;
        for (int i = 0; i < dash.count; ++i) {
            if (at < dash.runs[i]) return i % 2 == 0;
            at -= dash.runs[i];
        }
        return true;
    };

    for (int s = 0; s + 1 < count; ++s) {
        const std::int64_t x0 = points[s].x, y0 = points[s].y;
        const std::int64_t dx = std::int64_t{points[s + 1].x} - x0,
                           dy = std::int64_t{points[s + 1].y} - y0;
        const std::int64_t n = std::max(std::llabs(dx), std::llabs(dy));
        // A segment wholly beside the surface (most of a long route when a
        // small piece of the canvas is drawn) only moves the pattern on.
        const std::int64_t x1 = x0 + dx, y1 = y0 + dy;
        if (n == 0 || std::max(x0, x1) < 0 || std::max(y0, y1) < 0 ||
            std::min(x0, x1) >= surface.cx || std::min(y0, y1) >= surface.cy) {
            travelled += n;
            continue;
        }
        // Step i lies at (x0 + round(i dx / n), y0 + round(i dy / n)); the
        // last point (i = n) is left out. Only the steps whose major
        // coordinate falls on the surface are visited.
        const bool xMajor = std::llabs(dx) >= std::llabs(dy);
        const std::int64_t major0 = xMajor ? x0 : y0;
        const std::int64_t dir = (xMajor ? dx : dy) > 0 ? 1 : -1;
        const std::int64_t limit = xMajor ? surface.cx : surface.cy;
        std::int64_t first = 0, last = n - 1;
        if (dir > 0) {
            first = std::max<std::int64_t>(first, -major0);
            last = std::min<std::int64_t>(last, limit - 1 - major0);
        } else {
            first = std::max<std::int64_t>(first, major0 - (limit - 1));
            last = std::min<std::int64_t>(last, major0);
        }
        if (first <= last) {
            // round(i d / n) = floor((2 i d + n) / 2n), carried from step to
            // step as quotient and remainder (|d| <= n, so the quotient moves
            // by at most one a step).
            const std::int64_t den = 2 * n;
            auto start = [&](std::int64_t d, std::int64_t& q, std::int64_t& r) {
                const Int128 num = Int128{2} * first * d + n;
                const Int128 fq = FloorDiv(num, den);
                q = static_cast<std::int64_t>(fq);
                r = static_cast<std::int64_t>(num - fq * den);
            };
            std::int64_t qx = 0, rx = 0, qy = 0, ry = 0;
            start(dx, qx, rx);
            start(dy, qy, ry);
            for (std::int64_t i = first; i <= last; ++i) {
                const std::int64_t x = x0 + qx, y = y0 + qy;
                if (x >= 0 && y >= 0 && x < surface.cx && y < surface.cy) {
                    std::uint32_t& px = bits[y * stride + x];
                    if (plain) {
                        px = ink;
                    } else if (const bool on = isOn(travelled + i); on || paintGaps) {
                        px = ApplyRop2(rop2, on ? ink : gap, px);
                    }
                }
                rx += 2 * dx;
                ry += 2 * dy;
                if (rx >= den) {
                    rx -= den;
                    ++qx;
                } else if (rx < 0) {
                    rx += den;
                    --qx;
                }
                if (ry >= den) {
                    ry -= den;
                    ++qy;
                } else if (ry < 0) {
                    ry += den;
                    --qy;
                }
            }
        }
        travelled += n;
    }
    return true;
}

int CDC::GetDeviceCaps(int index) const {
    switch (index) {
    case HORZRES: return GetSurfaceSize().cx;
    case VERTRES: return GetSurfaceSize().cy;
    case LOGPIXELSX:
    case LOGPIXELSY: return 96;
    default: return 0;
    }
}
