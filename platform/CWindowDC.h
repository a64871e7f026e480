#pragma once
// Device contexts over a window's backing surface. Each has its own drawing
// state (a fresh CDC state, MM_TEXT at the client origin) and hands every
// pixel operation to the surface the window holds at that moment, so a
// context outlives a resize or the window itself safely: without a surface
// it draws nothing and reads CLR_INVALID.
//
// CClientDC draws outside painting (rubber boxes in not-xor mode);
// CPaintDC is made by OnPaint: it takes the invalid region (m_ps.rcPaint),
// sends WM_ERASEBKGND first when the region asked for erasing, and leaves
// the window valid. CClientDC(nullptr) is a screen context: it has no
// pixels but maps and measures like any other, and makes memory contexts.
#include "platform/CDC.h"

class CWnd;

class CSurfaceDC : public CDC {
public:
    ~CSurfaceDC() override;

    std::unique_ptr<CDC> CreateCompatibleDC(CSize size) const override;
    CSize GetSurfaceSize() const override;
    CDC* GetRasterSurface() override { return Target(); }
    HWND GetWindowHandle() const { return m_hwnd; }

protected:
    explicit CSurfaceDC(CWnd* wnd);
    CDC* Target() const;

    void DevicePolyline(const CPoint* points, int count, const DevicePen& pen, int rop2, int bkMode,
                        COLORREF bkColor) override;
    void DeviceFill(const CRect& rect, COLORREF color) override;
    void DeviceText(CPoint p, const CString& text, const LOGFONTW& font, COLORREF color,
                    const CRect* clip) override;
    CSize DeviceTextExtent(const CString& text, const LOGFONTW& font) const override;
    void DeviceBitmap(const CRect& dest, const CBitmap& bitmap) override;
    bool DeviceBlt(const CRect& dest, CDC& src, const CRect& srcRect, DWORD rop) override;
    COLORREF DevicePixel(CPoint p) const override;
    std::uint32_t* DeviceBits(std::ptrdiff_t& stride) override;

    HWND m_hwnd = nullptr;
    // Pixels were written: the window counts it once for this context.
    void Wrote();

    bool m_drawn = false;  // pixels changed: the binding is told at the end
    bool m_wrote = false;  // the window has counted this context's writes
};

class CClientDC : public CSurfaceDC {
public:
    explicit CClientDC(CWnd* wnd) : CSurfaceDC(wnd) {}
};

struct PAINTSTRUCT {
    bool fErase = false;  // the background was erased (WM_ERASEBKGND sent)
    CRect rcPaint;        // the invalid region taken by this paint
};

class CPaintDC : public CSurfaceDC {
public:
    explicit CPaintDC(CWnd* wnd);
    PAINTSTRUCT m_ps;
};
