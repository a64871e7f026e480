#pragma once
// A context that draws nothing and records the bounding box, in device
// pixels, of everything drawn on it: strokes (with their width), fills,
// text cells, pictures and copies. Text is measured with the fonts of
// another context, so the box of a caption is the one it has there. The
// surface reaches as far as coordinates go, so nothing on the positive side
// of the origin is left out.
#include <cstdint>

#include "platform/CDC.h"

class CBoundsDC : public CDC {
public:
    explicit CBoundsDC(CDC& metrics) : m_metrics(metrics) {}

    // The box since construction or the last Reset; empty when nothing
    // was drawn.
    const CRect& GetBounds() const { return m_bounds; }
    bool HasBounds() const { return m_any; }
    void Reset() {
        m_bounds = CRect();
        m_any = false;
    }

    std::unique_ptr<CDC> CreateCompatibleDC(CSize) const override { return nullptr; }
    CSize GetSurfaceSize() const override { return {INT32_MAX, INT32_MAX}; }

protected:
    void DevicePolyline(const CPoint* points, int count, const DevicePen& pen, int, int,
                        COLORREF) override;
    void DeviceFill(const CRect& rect, COLORREF) override { Add(rect); }
    void DeviceText(CPoint p, const CString& text, const LOGFONTW& font, COLORREF,
                    const CRect* clip) override;
    CSize DeviceTextExtent(const CString& text, const LOGFONTW& font) const override;
    void DeviceBitmap(const CRect& dest, const CBitmap&) override { Add(dest); }
    bool DeviceBlt(const CRect& dest, CDC&, const CRect&, DWORD) override {
        Add(dest);
        return true;
    }
    COLORREF DevicePixel(CPoint) const override { return CLR_INVALID; }

private:
    void Add(const CRect& r);

    CDC& m_metrics;
    CRect m_bounds;
    bool m_any = false;
};
