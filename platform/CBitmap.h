#pragma once
// A picture as a 32-bit pixel buffer (0xAARRGGBB, not premultiplied). The
// pixels are immutable and shared: copies of a bitmap refer to one buffer.
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/Types.h"

struct CBitmapData {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // row-major, width * height

    // The picture with one colour made fully transparent, built on first
    // use and kept with the buffer (see CBitmap::WithTransparentColor).
    mutable std::mutex derivedMutex;
    mutable std::shared_ptr<const CBitmapData> keyed;
    mutable COLORREF keyedColor = 0;
};

class CBitmap {
public:
    CBitmap() = default;
    explicit CBitmap(std::shared_ptr<const CBitmapData> data) : m_data(std::move(data)) {}

    bool IsEmpty() const { return !m_data || m_data->width <= 0 || m_data->height <= 0; }
    int GetWidth() const { return m_data ? m_data->width : 0; }
    int GetHeight() const { return m_data ? m_data->height : 0; }
    const std::uint32_t* GetBits() const { return m_data ? m_data->pixels.data() : nullptr; }
    const std::shared_ptr<const CBitmapData>& GetData() const { return m_data; }

    void Attach(std::shared_ptr<const CBitmapData> data) { m_data = std::move(data); }
    void DeleteObject() { m_data.reset(); }

    // The same picture where every pixel whose colour (0x00BBGGRR, alpha
    // not compared) equals key has alpha 0; other pixels are unchanged.
    // Computed once per buffer and colour, then shared.
    CBitmap WithTransparentColor(COLORREF key) const;

private:
    std::shared_ptr<const CBitmapData> m_data;
};
