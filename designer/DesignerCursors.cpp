#include "designer/DesignerCursors.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>

#include "platform/CCursor.h"

namespace cursors = wfdesigner::cursors;

namespace {

constexpr int kSide = 32;
constexpr std::uint32_t kInk = 0xFF000000u;
constexpr std::uint32_t kHalo = 0xFFFFFFFFu;

// A picture drawn as strokes: each stroke is laid down white and one pixel
// wider first, then black, so the cursor reads on dark and light canvas.
class CStrokePicture {
public:
    CStrokePicture() : m_data(std::make_shared<CBitmapData>()) {
        m_data->width = kSide;
        m_data->height = kSide;
        m_data->pixels.assign(static_cast<std::size_t>(kSide * kSide), 0u);
    }
    // A straight stroke from a to b, both ends included.
    void Stroke(CPoint a, CPoint b) {
        Walk(a, b, [this](int x, int y) { Halo(x, y); });
        Walk(a, b, [this](int x, int y) { Ink(x, y); });
    }
    // The outline of the rectangle l..r, t..b (inclusive), filled white.
    void Frame(int l, int t, int r, int b) {
        for (int y = t; y <= b; ++y)
            for (int x = l; x <= r; ++x) Put(x, y, kHalo);
        Stroke({l, t}, {r, t});
        Stroke({r, t}, {r, b});
        Stroke({r, b}, {l, b});
        Stroke({l, b}, {l, t});
    }
    CBitmap Take() { return CBitmap(std::move(m_data)); }

private:
    template <typename Plot>
    static void Walk(CPoint a, CPoint b, Plot plot) {
        const int dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
        const int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
        int err = dx + dy;
        for (CPoint p = a;;) {
            plot(p.x, p.y);
            if (p == b) break;
            const int e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                p.x += sx;
            }
            if (e2 <= dx) {
                err += dx;
                p.y += sy;
            }
        }
    }
    void Put(int x, int y, std::uint32_t c) {
        if (x < 0 || y < 0 || x >= kSide || y >= kSide) return;
        m_data->pixels[static_cast<std::size_t>(y * kSide + x)] = c;
    }
    void Ink(int x, int y) { Put(x, y, kInk); }
    void Halo(int x, int y) {
        for (int oy = -1; oy <= 1; ++oy)
            for (int ox = -1; ox <= 1; ++ox)
                if (At(x + ox, y + oy) != kInk) Put(x + ox, y + oy, kHalo);
    }
    std::uint32_t At(int x, int y) const {
        if (x < 0 || y < 0 || x >= kSide || y >= kSide) return 0;
        return m_data->pixels[static_cast<std::size_t>(y * kSide + x)];
    }

    std::shared_ptr<CBitmapData> m_data;
};

// An arrow from the node up to the hot spot, with its two barbs.
void NodeArrow(CStrokePicture& picture) {
    const CPoint tip = cursors::kNodeHotSpot;
    picture.Stroke({14, 19}, tip);
    picture.Stroke(tip, {tip.x - 7, tip.y});
    picture.Stroke(tip, {tip.x, tip.y + 7});
}

}  // namespace

namespace wfdesigner::cursors {

CBitmap NodePicture() {
    CStrokePicture picture;
    picture.Frame(2, 18, 16, 28);
    NodeArrow(picture);
    return picture.Take();
}

CBitmap NodeAltPicture() {
    // A work step: the node box with a second box stacked behind it.
    CStrokePicture picture;
    picture.Frame(5, 15, 19, 25);
    picture.Frame(2, 18, 16, 28);
    picture.Stroke({5, 23}, {13, 23});
    NodeArrow(picture);
    return picture.Take();
}

CBitmap LinePicture() {
    // A cross on the hot spot, and a short line with an arrow head running
    // off to the lower right.
    CStrokePicture picture;
    const CPoint c = kLineHotSpot;
    picture.Stroke({c.x - 4, c.y}, {c.x + 4, c.y});
    picture.Stroke({c.x, c.y - 4}, {c.x, c.y + 4});
    picture.Stroke({12, 12}, {28, 28});
    picture.Stroke({28, 28}, {21, 28});
    picture.Stroke({28, 28}, {28, 21});
    return picture.Take();
}

void Register() {
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterCursorResource(kNode, NodePicture(), kNodeHotSpot);
        RegisterCursorResource(kNodeAlt, NodeAltPicture(), kNodeHotSpot);
        RegisterCursorResource(kLine, LinePicture(), kLineHotSpot);
    });
}

}  // namespace wfdesigner::cursors
