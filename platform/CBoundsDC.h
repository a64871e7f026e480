#pragma once
// A context that draws nothing and records the bounding box, in device
// pixels, of everything drawn on it: strokes (with their width), fills,
// text cells, pictures and copies. Text is measured with the fonts of
// another context, so the box of a caption is the one it has there. The
// surface reaches as far as coordinates go, so nothing on the positive side
// of the origin is left out. It can also keep the parts of the box, one
// rectangle per fill, text cell and picture and a few per stroke segment,
// which together cover less than the box where a drawing is sparse (a long
// slanted line, a line with a caption far from its bend).
#include <cstdint>
#include <vector>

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
        if (m_parts) m_parts->clear();
    }
    // Appends the parts of what is drawn from now on to parts (null: none
    // are kept).
    void KeepParts(std::vector<CRect>* parts) { m_parts = parts; }

    // A stroke segment is kept in parts of at most this many pixels along
    // its longer axis.
    static constexpr std::int64_t kPartLength = 32;
    static constexpr std::int64_t kMaxSegmentParts = 64;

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
    std::vector<CRect>* m_parts = nullptr;
};
