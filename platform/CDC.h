#pragma once
// Device context: the drawing surface of the platform layer. This base class
// keeps the whole drawing state (pen, font, colours, modes, mapping, saved
// states) and turns every call in logical units into device pixels; a
// binding (platform/qt/CQtDC) only rasterises in device pixels.
//
// Pixel rules: strokes are aliased and leave out the last pixel of every
// segment; filled rectangles cover left..right-1 and top..bottom-1 after
// mapping; text is placed by the top-left corner of its character cell.
//
// Fills, one-pixel strokes and stretched copies are rasterised here, from the
// integer device coordinates alone, whenever the binding gives direct access
// to its pixels (DeviceBits): a pixel then depends only on where it is, never on
// the size or offset of the surface, so painting a part of a drawing into a
// small surface gives exactly the pixels of the same part of a large one.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/CBitmap.h"
#include "platform/CFont.h"
#include "platform/CPen.h"
#include "platform/CString.h"
#include "platform/Geometry.h"
#include "platform/Types.h"

// Background modes: how text cells and the gaps of styled pens are filled.
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

// Raster operations of pen strokes (fills, text and bitmaps ignore them).
constexpr int R2_BLACK = 1;
constexpr int R2_NOT = 6;
constexpr int R2_XORPEN = 7;
constexpr int R2_NOTXORPEN = 10;
constexpr int R2_NOP = 11;
constexpr int R2_COPYPEN = 13;
constexpr int R2_WHITE = 16;

// Raster operations of copies between contexts.
constexpr DWORD SRCCOPY = 0x00CC0020;
constexpr DWORD SRCPAINT = 0x00EE0086;   // source OR destination
constexpr DWORD SRCAND = 0x008800C6;     // source AND destination
constexpr DWORD SRCINVERT = 0x00660046;  // source XOR destination

// Mapping modes.
constexpr int MM_TEXT = 1;
constexpr int MM_ANISOTROPIC = 8;

// Text-in-rectangle formats.
constexpr UINT DT_LEFT = 0x0000;
constexpr UINT DT_CENTER = 0x0001;
constexpr UINT DT_RIGHT = 0x0002;
constexpr UINT DT_VCENTER = 0x0004;  // with DT_SINGLELINE only
constexpr UINT DT_BOTTOM = 0x0008;   // with DT_SINGLELINE only
constexpr UINT DT_SINGLELINE = 0x0020;
constexpr UINT DT_NOCLIP = 0x0100;

constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

// Device capabilities of GetDeviceCaps.
constexpr int HORZRES = 8;      // surface width in pixels
constexpr int VERTRES = 10;     // surface height in pixels
constexpr int LOGPIXELSX = 88;  // pixels per inch
constexpr int LOGPIXELSY = 90;

class CDC {
public:
    CDC() = default;
    virtual ~CDC() = default;
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    // Drawing state. Each setter returns the previous value.
    int SetBkMode(int mode);
    int GetBkMode() const { return m_state.bkMode; }
    COLORREF SetBkColor(COLORREF color);
    COLORREF GetBkColor() const { return m_state.bkColor; }
    COLORREF SetTextColor(COLORREF color);
    COLORREF GetTextColor() const { return m_state.textColor; }
    int SetROP2(int rop);
    int GetROP2() const { return m_state.rop2; }
    CPen SelectPen(const CPen& pen);
    const CPen& GetCurrentPen() const { return m_state.pen; }
    CFont SelectFont(const CFont& font);
    const CFont& GetCurrentFont() const { return m_state.font; }

    // Mapping of logical units to device pixels:
    // device = (logical - window origin) * viewport extent / window extent
    //          + viewport origin, rounded to the nearest pixel.
    // In MM_TEXT the extents are 1:1 and cannot be set.
    int SetMapMode(int mode);
    int GetMapMode() const { return m_state.mapMode; }
    CSize SetWindowExt(CSize ext);  // a zero extent is refused
    CSize GetWindowExt() const;
    CSize SetViewportExt(CSize ext);  // a zero extent is refused
    CSize GetViewportExt() const;
    CPoint SetWindowOrg(CPoint org);
    CPoint GetWindowOrg() const { return m_state.windowOrg; }
    CPoint SetViewportOrg(CPoint org);
    CPoint GetViewportOrg() const { return m_state.viewportOrg; }
    void LPtoDP(CPoint* points, int count = 1) const;
    void DPtoLP(CPoint* points, int count = 1) const;
    void LPtoDP(CRect& rect) const;
    void DPtoLP(CRect& rect) const;
    // The logical unit under the centre of a device pixel (the mapping
    // taken back exactly and rounded down): the source pixel a stretched
    // copy shows there.
    CPoint PixelCentreToLP(CPoint device) const;
    // The device pixel under the centre of a logical unit: the pixel a
    // shrinking copy folds that unit into.
    CPoint UnitCentreToDP(CPoint logical) const;

    // Saves the whole drawing state; returns its level (1 for the first).
    int SaveDC();
    // level > 0 restores that saved state, level < 0 the one |level| back;
    // the restored state and all later ones are removed. False when there
    // is no such state.
    bool RestoreDC(int level);

    // Pen strokes.
    CPoint MoveTo(CPoint p);
    CPoint MoveTo(int x, int y) { return MoveTo(CPoint(x, y)); }
    CPoint GetCurrentPosition() const { return m_state.position; }
    bool LineTo(CPoint p);
    bool LineTo(int x, int y) { return LineTo(CPoint(x, y)); }
    bool Polyline(const CPoint* points, int count);

    void FillSolidRect(const CRect& rect, COLORREF color);

    // Text in the selected font and text colour; in OPAQUE mode the text
    // cells are first filled with the background colour.
    bool TextOut(int x, int y, const CString& text);
    // Lines are separated by '\n' (each formatted on its own) unless
    // DT_SINGLELINE; clipped to the rectangle unless DT_NOCLIP. Returns the
    // height of the text drawn.
    int DrawText(const CString& text, const CRect& rect, UINT format);
    CSize GetTextExtent(const CString& text) const;

    // Draws the picture at its own size (stretched only by the mapping),
    // blending pixels by their alpha: alpha 0 leaves the surface unchanged.
    bool DrawBitmap(CPoint topLeft, const CBitmap& bitmap);
    // Copies from another context of the same binding. BitBlt stretches when
    // the two mappings give different device sizes; StretchBlt takes an
    // explicit source size. An enlarged axis shows the source pixel under
    // each pixel's centre; on a shrunk axis each pixel shows the darkest
    // value of each channel over the source pixels whose centres it holds,
    // so thin dark strokes on white survive zooming out. Raster operations: SRCCOPY, SRCAND,
    // SRCPAINT, SRCINVERT; others fail.
    bool BitBlt(int x, int y, int width, int height, CDC& src, int xSrc, int ySrc, DWORD rop);
    bool StretchBlt(int x, int y, int width, int height, CDC& src, int xSrc, int ySrc, int srcWidth,
                    int srcHeight, DWORD rop);
    // The source's ink for BitBltInked: outside rects (logical units of the
    // source) the source holds ground only.
    struct Ink {
        const std::vector<CRect>* rects = nullptr;
        std::uint32_t ground = 0xFFFFFFFFu;  // as a surface word, 0xFFRRGGBB
    };
    // BitBlt with SRCCOPY from a source whose pixels outside ink's
    // rectangles are ink's ground: the picture is the one BitBlt gives, but a
    // shrinking copy reads only the source pixels under the ink and writes
    // the ground where a device pixel takes none of them.
    bool BitBltInked(int x, int y, int width, int height, CDC& src, int xSrc, int ySrc,
                     const Ink& ink);

    // The pixels of the surface this context draws on, as DeviceBits gives
    // them (0xFFRRGGBB words, stride words a row), for composing pictures
    // word by word; null when the binding has no such access.
    std::uint32_t* PixelWords(std::ptrdiff_t& stride) { return DeviceBits(stride); }

    // The darker of each channel of two surface words: how a shrinking copy
    // folds the units of one device pixel.
    static std::uint32_t DarkerOfEach(std::uint32_t a, std::uint32_t b) {
#if defined(__SSE2__)
        return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_min_epu8(
            _mm_cvtsi32_si128(static_cast<int>(a)), _mm_cvtsi32_si128(static_cast<int>(b)))));
#else
        std::uint32_t m = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            const std::uint32_t x = (a >> shift) & 0xFFu, y = (b >> shift) & 0xFFu;
            m |= (x < y ? x : y) << shift;
        }
        return m;
#endif
    }

    // Colour of the pixel at a logical point, CLR_INVALID outside the surface.
    COLORREF GetPixel(CPoint p) const;

    // A memory context of the same binding over a new surface of size
    // pixels, filled white, in the default state; null when the size is
    // empty or too large to allocate.
    virtual std::unique_ptr<CDC> CreateCompatibleDC(CSize size) const = 0;
    // Size of the surface in device pixels.
    virtual CSize GetSurfaceSize() const = 0;
    // HORZRES and VERTRES: the surface size; LOGPIXELSX/Y: 96 (the layer's
    // one resolution); anything else 0.
    int GetDeviceCaps(int index) const;
    // The context that holds the pixels: itself, or the surface a window's
    // paint or client context draws on (null when there is none). Copies
    // between contexts read their source through it.
    virtual CDC* GetRasterSurface() { return this; }

    // A context that draws for a printer or print preview.
    bool m_bPrinting = false;
    bool IsPrinting() const { return m_bPrinting; }

    // Largest surface a binding allocates (pixels per side, pixels overall).
    static constexpr int kMaxSurfaceSide = 32767;
    static constexpr long long kMaxSurfacePixels = 1LL << 28;

protected:
    // Window contexts hand rasterisation on to the window's backing surface.
    friend class CSurfaceDC;

    // A pen in device pixels: width >= 1, style already reduced to one of
    // PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT.
    struct DevicePen {
        int style = PS_SOLID;
        int width = 1;
        COLORREF color = 0;
    };

    // Rasterisation in device pixels, implemented by the binding.
    virtual void DevicePolyline(const CPoint* points, int count, const DevicePen& pen, int rop2,
                                int bkMode, COLORREF bkColor) = 0;
    virtual void DeviceFill(const CRect& rect, COLORREF color) = 0;
    // Glyphs only, the top-left of the character cell at p, clipped to clip
    // when it is given.
    virtual void DeviceText(CPoint p, const CString& text, const LOGFONTW& font, COLORREF color,
                            const CRect* clip) = 0;
    // Advance width and cell height of the text in device pixels.
    virtual CSize DeviceTextExtent(const CString& text, const LOGFONTW& font) const = 0;
    virtual void DeviceBitmap(const CRect& dest, const CBitmap& bitmap) = 0;
    virtual bool DeviceBlt(const CRect& dest, CDC& src, const CRect& srcRect, DWORD rop) = 0;
    virtual COLORREF DevicePixel(CPoint p) const = 0;
    // The surface's pixels as 32-bit words 0xFFRRGGBB, written in place:
    // row 0, with stride words from one row to the next. Null when the
    // binding has no such access; its own DevicePolyline and DeviceBlt
    // draw then.
    virtual std::uint32_t* DeviceBits(std::ptrdiff_t& stride) {
        stride = 0;
        return nullptr;
    }

private:
    struct State {
        int bkMode = OPAQUE;
        COLORREF bkColor = RGB(255, 255, 255);
        COLORREF textColor = RGB(0, 0, 0);
        int rop2 = R2_COPYPEN;
        CPen pen;
        CFont font;
        int mapMode = MM_TEXT;
        CPoint windowOrg;
        CSize windowExt{1, 1};
        CPoint viewportOrg;
        CSize viewportExt{1, 1};
        CPoint position;
    };

    DevicePen MakeDevicePen() const;
    // The copies of BitBlt, StretchBlt and BitBltInked (ink null for the
    // first two), in logical rectangles of this context and the source.
    bool Copy(const CRect& logicalDest, const CRect& logicalFrom, CDC& src, DWORD rop,
              const Ink* ink);
    // Fills, one-pixel strokes and stretched copies written through
    // DeviceBits; false when the binding has no row access.
    bool RasterFill(const CRect& device, COLORREF color);
    bool RasterPolyline(const CPoint* points, int count, const DevicePen& pen);
    bool RasterStretch(const CRect& dest, CDC& src, const CRect& from, DWORD rop,
                       const Ink* ink = nullptr);
    LOGFONTW DeviceFont() const;
    // Device to logical lengths along each axis (for text extents).
    CSize ToLogicalLength(CSize device) const;
    void DrawTextLine(CPoint deviceTopLeft, const CString& text, CSize deviceExtent,
                      const LOGFONTW& font, const CRect* clip);

    State m_state;
    std::vector<State> m_saved;
};
