/*
 * Forwards device-level drawing to whatever backing surface the window holds at the time of the
 * call, looked up by handle each time instead of through a stored pointer. Calls that write pixels
 * go through Wrote, which marks the context as drawn and raises the window's write count once;
 * calls that only read leave both alone. The destructor then reports the whole client to the
 * window system if anything was marked. CPaintDC adds a step before drawing: it takes the invalid
 * region and has the background erased.
 */
#include "platform/CWindowDC.h"

#include "platform/CWnd.h"
#include "platform/IWindowSystem.h"

CSurfaceDC::CSurfaceDC(CWnd* wnd) : m_hwnd(wnd ? wnd->GetSafeHwnd() : nullptr) {}

CSurfaceDC::~CSurfaceDC() {
    if (!m_drawn) return;
    // The lookup gives null once the window is destroyed, so a context that outlives its window
    // reports nothing.
    if (CWnd* wnd = CWnd::FromHandle(m_hwnd)) {
        CRect client;
        wnd->GetClientRect(&client);
        IWindowSystem::Current().SurfaceChanged(*wnd, client);
    }
}

// The two flags are separate because CPaintDC sets m_drawn on its own: a paint that draws nothing
// is still shown, yet adds nothing to the write count.
void CSurfaceDC::Wrote() {
    m_drawn = true;
    if (m_wrote) return;
    m_wrote = true;
    if (CWnd* wnd = CWnd::FromHandle(m_hwnd)) wnd->NoteSurfaceWritten();
}

CDC* CSurfaceDC::Target() const {
    CWnd* wnd = CWnd::FromHandle(m_hwnd);
    return wnd ? wnd->GetBackingSurface() : nullptr;
}

std::unique_ptr<CDC> CSurfaceDC::CreateCompatibleDC(CSize size) const {
    if (CDC* t = Target()) return t->CreateCompatibleDC(size);
    return IWindowSystem::Current().CreateSurface(size);
}

CSize CSurfaceDC::GetSurfaceSize() const {
    CDC* t = Target();
    return t ? t->GetSurfaceSize() : CSize();
}

void CSurfaceDC::DevicePolyline(const CPoint* points, int count, const DevicePen& pen, int rop2,
                                int bkMode, COLORREF bkColor) {
    if (CDC* t = Target()) {
        t->DevicePolyline(points, count, pen, rop2, bkMode, bkColor);
        Wrote();
    }
}

void CSurfaceDC::DeviceFill(const CRect& rect, COLORREF color) {
    if (CDC* t = Target()) {
        t->DeviceFill(rect, color);
        Wrote();
    }
}

void CSurfaceDC::DeviceText(CPoint p, const CString& text, const LOGFONTW& font, COLORREF color,
                            const CRect* clip) {
    if (CDC* t = Target()) {
        t->DeviceText(p, text, font, color, clip);
        Wrote();
    }
}

CSize CSurfaceDC::DeviceTextExtent(const CString& text, const LOGFONTW& font) const {
    if (CDC* t = Target()) return t->DeviceTextExtent(text, font);
    // A screen context measures on a scratch surface of the binding.
    const std::unique_ptr<CDC> scratch = IWindowSystem::Current().CreateSurface(CSize(1, 1));
    return scratch ? scratch->DeviceTextExtent(text, font) : CSize();
}

void CSurfaceDC::DeviceBitmap(const CRect& dest, const CBitmap& bitmap) {
    if (CDC* t = Target()) {
        t->DeviceBitmap(dest, bitmap);
        Wrote();
    }
}

bool CSurfaceDC::DeviceBlt(const CRect& dest, CDC& src, const CRect& srcRect, DWORD rop) {
    CDC* t = Target();
    if (!t) return false;
    // Counted before the copy, so the write is noted whatever DeviceBlt returns.
    Wrote();
    return t->DeviceBlt(dest, src, srcRect, rop);
}

COLORREF CSurfaceDC::DevicePixel(CPoint p) const {
    CDC* t = Target();
    return t ? t->DevicePixel(p) : CLR_INVALID;
}

std::uint32_t* CSurfaceDC::DeviceBits(std::ptrdiff_t& stride) {
    // Cleared first, so a caller that gets null also sees a stride of 0.
    stride = 0;
    CDC* t = Target();
    if (!t) return nullptr;
    // The caller writes through the pointer it gets.
    std::uint32_t* bits = t->DeviceBits(stride);
    if (bits) Wrote();
    return bits;
}

CPaintDC::CPaintDC(CWnd* wnd) : CSurfaceDC(wnd) {
    if (!wnd || !wnd->GetSafeHwnd()) return;
    bool erase = false;
    m_ps.rcPaint = wnd->BeginPaintRegion(&erase);
    m_ps.fErase = erase;
    // The cast to CDC* comes first so that the integer carries the address of the CDC part, the
    // type OnEraseBkgnd takes.
    if (erase) wnd->SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(static_cast<CDC*>(this)));
    // Painting shows the region even when nothing was drawn into it.
    if (!m_ps.rcPaint.IsRectEmpty()) m_drawn = true;
}
