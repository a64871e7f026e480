#include "designer/ZoomCursors.h"

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace zoom_cursors = wfdesigner::zoom_cursors;

namespace {

constexpr std::uint32_t kClear = 0x00000000u;
constexpr std::uint32_t kBlack = 0xFF000000u;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

// The lens is centred on the hot spot, so the magnified point is the one
// the lens shows.
constexpr int kLensX = 12, kLensY = 12, kLensRadius = 9;

class CCanvas {
public:
    CCanvas() : m_data(std::make_shared<CBitmapData>()) {
        m_data->width = zoom_cursors::kSize;
        m_data->height = zoom_cursors::kSize;
        m_data->pixels.assign(static_cast<std::size_t>(zoom_cursors::kSize) * zoom_cursors::kSize,
                              kClear);
    }
    void Set(int x, int y, std::uint32_t c) {
        if (x >= 0 && y >= 0 && x < zoom_cursors::kSize && y < zoom_cursors::kSize)
            m_data->pixels[static_cast<std::size_t>(y) * zoom_cursors::kSize + x] = c;
    }
    void Fill(int l, int t, int r, int b, std::uint32_t c) {
        for (int y = t; y < b; ++y)
            for (int x = l; x < r; ++x) Set(x, y, c);
    }
    CBitmap Take() { return CBitmap(std::move(m_data)); }

private:
    std::shared_ptr<CBitmapData> m_data;
};

// A white lens with a two-pixel black rim and a black handle to the lower
// right; sign draws the plus or minus inside.
CCursorImage Magnifier(bool plus) {
    CCanvas c;
    for (int y = 0; y < zoom_cursors::kSize; ++y)
        for (int x = 0; x < zoom_cursors::kSize; ++x) {
            const int dx = x - kLensX, dy = y - kLensY;
            const int d2 = dx * dx + dy * dy;
            if (d2 <= kLensRadius * kLensRadius)
                c.Set(x, y, d2 >= (kLensRadius - 2) * (kLensRadius - 2) ? kBlack : kWhite);
        }
    for (int i = 0; i < 10; ++i) {
        const int x = kLensX + 7 + i, y = kLensY + 7 + i;
        c.Fill(x - 1, y - 1, x + 2, y + 2, kBlack);
    }
    c.Fill(kLensX - 4, kLensY - 1, kLensX + 5, kLensY + 1, kBlack);
    if (plus) c.Fill(kLensX - 1, kLensY - 4, kLensX + 1, kLensY + 5, kBlack);
    return {c.Take(), CPoint(kLensX, kLensY)};
}

}  // namespace

namespace wfdesigner::zoom_cursors {

CCursorImage ZoomIn() { return Magnifier(true); }

CCursorImage ZoomOut() { return Magnifier(false); }

CCursorImage ZoomRect() {
    CCanvas c;
    constexpr int kCentre = 15;
    // A white-edged black cross hair, open round a dot on the pointed
    // pixel, over a dotted frame in the lower right.
    for (int i = 0; i < kSize - 1; ++i) {
        if (std::abs(i - kCentre) < 3) continue;
        c.Fill(i, kCentre - 1, i + 1, kCentre + 2, kWhite);
        c.Fill(kCentre - 1, i, kCentre + 2, i + 1, kWhite);
    }
    for (int i = 0; i < kSize - 1; ++i) {
        if (std::abs(i - kCentre) < 3) continue;
        c.Set(i, kCentre, kBlack);
        c.Set(kCentre, i, kBlack);
    }
    c.Set(kCentre, kCentre, kBlack);
    for (int i = 19; i <= 29; i += 2) {
        c.Set(i, 19, kBlack);
        c.Set(i, 29, kBlack);
        c.Set(19, i, kBlack);
        c.Set(29, i, kBlack);
    }
    return {c.Take(), CPoint(kCentre, kCentre)};
}

}  // namespace wfdesigner::zoom_cursors
