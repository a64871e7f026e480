/*
 * Turns sizes, boxes and clicks into zoom scales and scroll positions, without keeping state.
 * Divisions that may meet a zero go through Ratio, whose infinity or non-number the callers then
 * sort out by comparison. Float results pass through Trunc32, and sums that could overflow are
 * formed in 64 bits and clamped. BarSteps, FitToClient and PersistRatio write their results into
 * the caller's arguments.
 */
#include "designer/ZoomMath.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/SafeInt.h"

using platform::Clamp32;
using platform::Trunc32;

namespace wfdesigner::zoom_math {

namespace {

// a / b in float where b may be 0: a ratio with an empty denominator is
// infinite (or not a number for 0 / 0), as the float division gives it,
// without relying on a trapping-free division by zero.
float Ratio(float a, float b) {
    if (b != 0.0f) return a / b;
    if (a == 0.0f) return std::numeric_limits<float>::quiet_NaN();
    return a > 0.0f ? std::numeric_limits<float>::infinity()
                    : -std::numeric_limits<float>::infinity();
}

}  // namespace

CSize ScaleSize(CSize size, float scale) {
    return {Trunc32(static_cast<float>(size.cx) * scale),
            Trunc32(static_cast<float>(size.cy) * scale)};
}

void BarSteps(CSize totalDev, CSize& page, CSize& line) {
    // Pages come first because the line steps derive from them: a total of 1000 gives 100, then
    // 10. Nonzero steps are kept.
    if (page.cx == 0) page.cx = totalDev.cx / 10;
    if (page.cy == 0) page.cy = totalDev.cy / 10;
    if (line.cx == 0) line.cx = page.cx / 10;
    if (line.cy == 0) line.cy = page.cy / 10;
}

float StepScale(float scale, float factor, Direction direction) {
    if (direction == Direction::In) return std::min(scale * factor, kMaxScale);
    return std::max(scale / factor, kMinScale);
}

bool StepRefused(float scale, Direction direction) {
    // Exact equality works because StepScale returns kMinScale itself when it hits the bound.
    return direction == Direction::Out && scale == kMinScale;
}

float BoxScale(const CRect& client, const CRect& box) {
    const float sx = Ratio(static_cast<float>(client.right + 1), static_cast<float>(box.Width()));
    const float sy = Ratio(static_cast<float>(client.bottom + 1), static_cast<float>(box.Height()));
    // std::min would keep a non-number of the first axis; the comparison
    // picks the other one then, as a zero extent must not decide.
    float scale = sy < sx || std::isnan(sx) ? sy : sx;
    // Both axes were 0 / 0. This must precede the clamp, which would let a non-number through.
    if (std::isnan(scale)) scale = kMaxScale;
    return std::clamp(scale, kMinScale, kMaxScale);
}

bool IsSmallBox(const CRect& deviceBox) {
    // The box may be dragged in any direction, hence the absolute value.
    const std::int64_t w = std::llabs(std::int64_t{deviceBox.right} - deviceBox.left);
    const std::int64_t h = std::llabs(std::int64_t{deviceBox.bottom} - deviceBox.top);
    return std::max(w, h) < kMinZoomBox;
}

bool FitToClient(CSize totalLog, CSize client, CSize origTotalDev, Fit& fit) {
    if (client.cx <= 0 || client.cy <= 0 || totalLog.cx <= 0 || totalLog.cy <= 0 ||
        origTotalDev.cx <= 0)
        return false;
    const float rL = static_cast<float>(totalLog.cx) / static_cast<float>(totalLog.cy);
    const float rC = static_cast<float>(client.cx) / static_cast<float>(client.cy);
    CSize dev = client;
    // Canvas 2000 x 1000 in client 500 x 500: 2 > 1, so the height becomes 500 / 2 = 250.
    if (rL > rC) dev.cy = Trunc32(static_cast<float>(client.cx) / rL);
    else if (rC > rL) dev.cx = Trunc32(static_cast<float>(client.cy) * rL);
    const float scale = static_cast<float>(dev.cx) / static_cast<float>(origTotalDev.cx);
    // A very narrow canvas can truncate to width 0; fit then stays untouched. Unlike BoxScale, the
    // result is not clamped to the zoom range.
    if (!(scale > 0.0f) || !std::isfinite(scale)) return false;
    fit.totalDev = dev;
    fit.scale = scale;
    return true;
}

int AdjustAxis(float scale, int click, int p, bool hasBar, int limit) {
    const float quotient = Ratio(static_cast<float>(click), static_cast<float>(p));
    // Scale 2, click 100 and p 300 give (2 - 0.333) × 300, about 500.
    const double v =
        (static_cast<double>(scale) - static_cast<double>(quotient)) * static_cast<double>(p);
    if (!hasBar || std::isnan(v) || v < 0.0) return 0;
    return std::min(Trunc32(v), limit);
}

void PersistRatio(CSize orig, CSize& dest, CPoint& remainder) {
    const float r1 = Ratio(static_cast<float>(orig.cx), static_cast<float>(orig.cy));
    const float r2 = Ratio(static_cast<float>(dest.cx), static_cast<float>(dest.cy));
    if (r1 > r2) {
        const std::int32_t h = Trunc32(Ratio(static_cast<float>(dest.cx), r1));
        // The remainder needs the old height, so it is taken before dest.cy changes. Ratio 2 with
        // dest 300 x 300 leaves 150 and remainder (0,150).
        remainder = CPoint(0, Clamp32(std::int64_t{dest.cy} - h));
        dest.cy = h;
    } else if (r2 > r1) {
        const std::int32_t w = Trunc32(static_cast<float>(dest.cy) * r1);
        remainder = CPoint(Clamp32(std::int64_t{dest.cx} - w), 0);
        dest.cx = w;
    }
}

CPoint VisibleCorner(CSize client, float scale, CPoint scroll) {
    auto part = [scale](std::int32_t v) {
        // Truncating each part matters: 101 and 101 at scale 2 give 50 + 50 = 100, not 101.
        return std::int64_t{Trunc32(Ratio(static_cast<float>(v), scale))};
    };
    return {Clamp32(part(client.cx) + part(scroll.x)), Clamp32(part(client.cy) + part(scroll.y))};
}

CSize GrowForClient(CSize total, int clientWidth, int clientHeight) {
    // A total of 1000 grows to 1100 for a client of 900 but stays for 700.
    return {std::max(total.cx, Clamp32(std::int64_t{clientWidth} + kCanvasMargin)),
            std::max(total.cy, Clamp32(std::int64_t{clientHeight} + kCanvasMargin))};
}

}  // namespace wfdesigner::zoom_math
