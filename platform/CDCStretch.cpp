// Stretched and shrunk copies between contexts, written straight into the
// surface's pixels.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/CDC.h"
#include "platform/WideDiv.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#include <immintrin.h>
#endif

using platform::FloorDiv;
using platform::Int128;

namespace {

// For every device index of one axis of the destination in [lo, lo +
// size), the first source device index of its run and the run's length (0
// where the pixel shows nothing of the source).
struct Runs {
    int lo = 0;
    std::vector<int> first, length;
    // Runs of four in a row from each index on: where a copy at a quarter
    // folds several device pixels at once.
    std::vector<int> quads;
    bool single = true;    // every run is one pixel long
    bool gathers = false;  // the axis shrinks: each source pixel goes to one device pixel

    int First(int i) const { return first[static_cast<std::size_t>(i - lo)]; }
    int Length(int i) const { return length[static_cast<std::size_t>(i - lo)]; }
    const int* Lengths(int i) const { return length.data() + (i - lo); }
    int Quads(int i) const { return quads[static_cast<std::size_t>(i - lo)]; }
};

// The runs of one axis: device indices [lo, hi) of this surface, its
// viewport origin and extent vo, ve and window origin and extent wo, we; the
// logical destination [low, low + length) and source [srcLow, srcLow +
// srcLength); srcShift takes source logical units to source device
// indices, of which there are srcSize.
void AxisRuns(Runs& runs, int lo, int hi, std::int64_t vo, std::int64_t ve, std::int64_t wo,
              std::int64_t we, std::int64_t low, std::int64_t length, std::int64_t srcLow,
              std::int64_t srcLength, std::int64_t srcShift, int srcSize) {
    const auto size = static_cast<std::size_t>(std::max(0, hi - lo));
    runs.lo = lo;
    runs.single = true;
    runs.gathers = false;
    runs.first.assign(size, 0);
    runs.length.assign(size, 0);
    runs.quads.assign(size, 0);
    if (Int128{ve} * length >= Int128{we} * srcLength) {
        const Int128 den = Int128{2} * ve;
        for (int i = lo; i < hi; ++i) {
            const Int128 num =
                (Int128{2} * i + 1 - Int128{2} * vo) * we + Int128{2} * (wo - low) * ve;
            if (num < 0 || num >= den * length) continue;
            const Int128 at = FloorDiv(num * srcLength, den * length) + srcLow + srcShift;
            if (at < 0 || at >= srcSize) continue;
            runs.first[static_cast<std::size_t>(i - lo)] = static_cast<int>(at);
            runs.length[static_cast<std::size_t>(i - lo)] = 1;
        }
        return;
    }
    runs.gathers = true;
    // Source unit k (0 .. srcLength - 1) has its centre at dest logical
    // low + (k + 1/2) length / srcLength, which this mapping puts at
    // device ((that - wo) ve / we) + vo.
    const std::int64_t base = srcLow + srcShift;
    const std::int64_t kFrom = std::max<std::int64_t>(0, -base);
    const std::int64_t kTo = std::min<std::int64_t>(srcLength, srcSize - base);
    // One division for the first unit; each further unit adds step to
    // the numerator, less than one denominator because the axis shrinks.
    if (kFrom >= kTo) return;
    const Int128 den = Int128{2} * srcLength * we;
    const Int128 step = Int128{2} * length * ve;
    const Int128 num = (Int128{2} * (low - wo) * srcLength + (Int128{2} * kFrom + 1) * length) * ve;
    Int128 at = FloorDiv(num, den) + vo;
    Int128 rest = num - (at - vo) * den;  // 0 <= rest < den
    for (std::int64_t k = kFrom; k < kTo; ++k) {
        if (at >= hi) break;
        if (at >= lo) {
            const auto i = static_cast<std::size_t>(at - lo);
            if (runs.length[i] == 0) runs.first[i] = static_cast<int>(base + k);
            if (++runs.length[i] > 1) runs.single = false;
        }
        rest += step;
        if (rest >= den) {
            rest -= den;
            ++at;
        }
    }
    for (std::size_t i = size; i-- > 0;)
        if (runs.length[i] == 4) runs.quads[i] = 1 + (i + 1 < size ? runs.quads[i + 1] : 0);
}

// The darkest of each channel over n pixels.
std::uint32_t Darkest(const std::uint32_t* p, int n) {
#if defined(__SSE2__)
    __m128i v = _mm_set1_epi32(static_cast<int>(p[0]));
    int k = 1;
    for (; k + 4 <= n; k += 4)
        v = _mm_min_epu8(v, _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k)));
    for (; k < n; ++k) v = _mm_min_epu8(v, _mm_set1_epi32(static_cast<int>(p[k])));
    v = _mm_min_epu8(v, _mm_srli_si128(v, 8));
    v = _mm_min_epu8(v, _mm_srli_si128(v, 4));
    return static_cast<std::uint32_t>(_mm_cvtsi128_si32(v));
#else
    std::uint32_t r = p[0];
    for (int k = 1; k < n; ++k) r = CDC::DarkerOfEach(r, p[k]);
    return r;
#endif
}

// out[x] := the darkest of each channel over rows[x], rows[x + stride], ...
// (n rows), for x in [0, width).
void FoldRows(const std::uint32_t* rows, std::ptrdiff_t stride, int n, int width,
              std::uint32_t* out) {
    int x = 0;
#if defined(__SSE2__)
    // Row by row, each read from start to end, which the processor fetches
    // ahead best; eight pixels a step.
    auto load = [](const std::uint32_t* p) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    };
    auto store = [](std::uint32_t* p, __m128i v) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
    };
    const int wide = width / 8 * 8;
    for (; x < wide; x += 8) {
        store(out + x, _mm_min_epu8(load(rows + x), load(rows + stride + x)));
        store(out + x + 4, _mm_min_epu8(load(rows + x + 4), load(rows + stride + x + 4)));
    }
    for (int r = 2; r < n; ++r) {
        const std::uint32_t* row = rows + r * stride;
        for (int k = 0; k < wide; k += 8) {
            store(out + k, _mm_min_epu8(load(out + k), load(row + k)));
            store(out + k + 4, _mm_min_epu8(load(out + k + 4), load(row + k + 4)));
        }
    }
#endif
    for (; x < width; ++x) {
        std::uint32_t v = rows[x];
        for (int r = 1; r < n; ++r) v = CDC::DarkerOfEach(v, rows[r * stride + x]);
        out[x] = v;
    }
}

// Device pixels of a copy at a quarter, count of them (a multiple of four)
// from 4 count source pixels in a row of each of n rows (stride apart):
// each the darkest of each channel over its four columns and the n rows.
#if defined(__SSE2__)
void FoldQuarterRunSse2(const std::uint32_t* in, std::ptrdiff_t stride, int n, int count,
                        std::uint32_t* out) {
    for (int i = 0; i < count; i += 4) {
        const std::uint32_t* p = in + 4 * i;
        __m128i q[4];
        for (int k = 0; k < 4; ++k) {
            q[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 4 * k));
            for (int r = 1; r < n; ++r)
                q[k] = _mm_min_epu8(
                    q[k],
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + r * stride + 4 * k)));
        }
        // [a0 b0 a1 b1] against [a2 b2 a3 b3], then the halves of the
        // result against each other: lane k ends as the minimum of the k-th
        // four.
        const __m128i ab =
            _mm_min_epu8(_mm_unpacklo_epi32(q[0], q[1]), _mm_unpackhi_epi32(q[0], q[1]));
        const __m128i cd =
            _mm_min_epu8(_mm_unpacklo_epi32(q[2], q[3]), _mm_unpackhi_epi32(q[2], q[3]));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                         _mm_min_epu8(_mm_unpacklo_epi64(ab, cd), _mm_unpackhi_epi64(ab, cd)));
    }
}

#if defined(__x86_64__) && defined(__GNUC__)
#define WF_FOLD_AVX2 1
// Eight device pixels a step where the processor has the wider registers;
// the rest as above.
__attribute__((target("avx2"))) void FoldQuarterRunAvx2(const std::uint32_t* in,
                                                        std::ptrdiff_t stride, int n, int count,
                                                        std::uint32_t* out) {
    // Each 128-bit half folds as above the quarters it holds: the low half
    // gives device pixels 0, 2, 4, 6 and the high half 1, 3, 5, 7, which
    // the last step puts in order.
    const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const std::uint32_t* p = in + 4 * i;
        __m256i q[4];
        for (int k = 0; k < 4; ++k) {
            q[k] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 8 * k));
            for (int r = 1; r < n; ++r)
                q[k] = _mm256_min_epu8(
                    q[k],
                    _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + r * stride + 8 * k)));
        }
        const __m256i ab =
            _mm256_min_epu8(_mm256_unpacklo_epi32(q[0], q[1]), _mm256_unpackhi_epi32(q[0], q[1]));
        const __m256i cd =
            _mm256_min_epu8(_mm256_unpacklo_epi32(q[2], q[3]), _mm256_unpackhi_epi32(q[2], q[3]));
        const __m256i folded =
            _mm256_min_epu8(_mm256_unpacklo_epi64(ab, cd), _mm256_unpackhi_epi64(ab, cd));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i),
                            _mm256_permutevar8x32_epi32(folded, order));
    }
    if (i < count) FoldQuarterRunSse2(in + 4 * i, stride, n, count - i, out + i);
}
#endif

void FoldQuarterRun(const std::uint32_t* in, std::ptrdiff_t stride, int n, int count,
                    std::uint32_t* out) {
#if defined(WF_FOLD_AVX2)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2) {
        FoldQuarterRunAvx2(in, stride, n, count, out);
        return;
    }
#endif
    FoldQuarterRunSse2(in, stride, n, count, out);
}
#endif

// Marks, in mask (rows of lastCol - firstCol + 1 bytes for the device rows
// firstRow .. lastRow), the device pixels whose runs hold a source pixel
// of one of ink's rectangles; shift takes source logical units to source
// device pixels. Both axes gather, so the runs are in order and without
// gaps.
void MarkInk(const CDC::Ink& ink, const Runs& cols, int firstCol, int lastCol, const Runs& rows,
             int firstRow, int lastRow, std::int64_t shiftX, std::int64_t shiftY,
             std::vector<std::uint8_t>& mask) {
    const int width = lastCol - firstCol + 1;
    mask.assign(static_cast<std::size_t>(width) * (lastRow - firstRow + 1), 0);
    // The device index of each source pixel the runs cover, per axis.
    static thread_local std::vector<int> colOf, rowOf;
    auto invert = [](const Runs& runs, int first, int last, std::vector<int>& of, int& low) {
        while (first <= last && runs.Length(first) == 0) ++first;
        while (last >= first && runs.Length(last) == 0) --last;
        of.clear();
        low = first <= last ? runs.First(first) : 0;
        for (int i = first; i <= last; ++i) of.insert(of.end(), runs.Length(i), i);
    };
    int colLow = 0, rowLow = 0;
    invert(cols, firstCol, lastCol, colOf, colLow);
    invert(rows, firstRow, lastRow, rowOf, rowLow);
    const std::int64_t colHigh = colLow + static_cast<std::int64_t>(colOf.size());
    const std::int64_t rowHigh = rowLow + static_cast<std::int64_t>(rowOf.size());
    for (const CRect& r : *ink.rects) {
        const std::int64_t l = std::max<std::int64_t>(r.left + shiftX, colLow);
        const std::int64_t rr = std::min<std::int64_t>(r.right + shiftX, colHigh);
        const std::int64_t t = std::max<std::int64_t>(r.top + shiftY, rowLow);
        const std::int64_t b = std::min<std::int64_t>(r.bottom + shiftY, rowHigh);
        if (l >= rr || t >= b) continue;
        const int x0 = colOf[static_cast<std::size_t>(l - colLow)] - firstCol;
        const int x1 = colOf[static_cast<std::size_t>(rr - 1 - colLow)] - firstCol;
        const int y0 = rowOf[static_cast<std::size_t>(t - rowLow)] - firstRow;
        const int y1 = rowOf[static_cast<std::size_t>(b - 1 - rowLow)] - firstRow;
        for (int y = y0; y <= y1; ++y)
            std::fill_n(mask.begin() + static_cast<std::ptrdiff_t>(y) * width + x0, x1 - x0 + 1, 1);
    }
}

void Put(DWORD rop, std::uint32_t& out, std::uint32_t v) {
    switch (rop) {
    case SRCAND: out = v & out; break;
    case SRCPAINT: out = v | out; break;
    case SRCINVERT: out = 0xFF000000u | ((v ^ out) & 0x00FFFFFFu); break;
    default: out = v; break;
    }
}

// One row of the destination from n rows of source pixels (stride apart;
// n is 1 where the run of rows was folded already), in, whose first word
// holds source column base: the columns [firstCol, lastCol].
void FoldColumns(const Runs& cols, int firstCol, int lastCol, const std::uint32_t* in, int base,
                 std::ptrdiff_t stride, int n, DWORD rop, std::uint32_t* out) {
    for (int x = firstCol; x <= lastCol;) {
        const int* length = cols.Lengths(x);
        const std::uint32_t* at = in + (cols.First(x) - base);
#if defined(__SSE2__)
        // Runs of four next to each other (a shrinking axis gives runs in
        // order, without gaps) fold four or eight at a time.
        const int quads = std::min(cols.Quads(x), lastCol - x + 1) / 4 * 4;
        if (rop == SRCCOPY && quads > 0) {
            FoldQuarterRun(at, stride, n, quads, out + x);
            x += quads;
            continue;
        }
#endif
        if (length[0] != 0) {
            std::uint32_t v = Darkest(at, length[0]);
            for (int r = 1; r < n; ++r) v = CDC::DarkerOfEach(v, Darkest(at + r * stride, length[0]));
            Put(rop, out[x], v);
        }
        ++x;
    }
}

}  // namespace

bool CDC::RasterStretch(const CRect& dest, CDC& src, const CRect& from, DWORD rop, const Ink* ink) {
    // Each device pixel of this surface shows a run of source pixels on each
    // axis. Where the copy enlarges an axis (or keeps its size) the run is
    // the one source pixel under the pixel's centre: the centre is taken
    // back through this context's mapping to a logical point inside dest,
    // which is placed at the same proportion inside from. Where it shrinks
    // an axis, every source pixel goes to the device pixel under its own
    // centre, and a device pixel shows the darkest value of each colour
    // channel over its runs: a one-pixel line on white stays visible when
    // zoomed out, where one sample per pixel would drop whole rows and
    // columns. The source is a plain context (one unit per pixel).
    const State& d = m_state;
    const State& s = src.m_state;
    if (src.GetRasterSurface() == GetRasterSurface() || dest.IsRectEmpty() || from.IsRectEmpty())
        return false;
    if (d.windowExt.cx <= 0 || d.windowExt.cy <= 0 || d.viewportExt.cx <= 0 ||
        d.viewportExt.cy <= 0)
        return false;
    if (s.windowExt != CSize(1, 1) || s.viewportExt != CSize(1, 1)) return false;
    const CSize surface = GetSurfaceSize();
    const CSize srcSurface = src.GetSurfaceSize();
    if (surface.cx <= 0 || surface.cy <= 0 || srcSurface.cx <= 0 || srcSurface.cy <= 0)
        return false;
    std::ptrdiff_t stride = 0, srcStride = 0;
    std::uint32_t* const bits = DeviceBits(stride);
    std::uint32_t* const srcBits = src.DeviceBits(srcStride);
    if (!bits || !srcBits) return false;

    // Only the device pixels near dest can show anything of it: a pixel's
    // centre or a unit's centre lies within half a pixel of dest's mapped
    // edges. A copy in pieces so works on each piece's pixels only.
    CRect near = dest;
    LPtoDP(near);
    near.NormalizeRect();
    auto within = [](std::int64_t v, int size) {
        return static_cast<int>(std::clamp<std::int64_t>(v, 0, size));
    };
    // Kept from copy to copy: a paint copies many pieces.
    static thread_local Runs cols, rows;
    static thread_local std::vector<std::uint32_t> folded;
    AxisRuns(cols, within(std::int64_t{near.left} - 2, surface.cx),
             within(std::int64_t{near.right} + 2, surface.cx), d.viewportOrg.x, d.viewportExt.cx,
             d.windowOrg.x, d.windowExt.cx, dest.left, dest.Width(), from.left, from.Width(),
             std::int64_t{s.viewportOrg.x} - s.windowOrg.x, srcSurface.cx);
    AxisRuns(rows, within(std::int64_t{near.top} - 2, surface.cy),
             within(std::int64_t{near.bottom} + 2, surface.cy), d.viewportOrg.y, d.viewportExt.cy,
             d.windowOrg.y, d.windowExt.cy, dest.top, dest.Height(), from.top, from.Height(),
             std::int64_t{s.viewportOrg.y} - s.windowOrg.y, srcSurface.cy);
    const int colsEnd = cols.lo + static_cast<int>(cols.length.size());
    const int rowsEnd = rows.lo + static_cast<int>(rows.length.size());
    int firstCol = cols.lo, lastCol = colsEnd - 1;
    while (firstCol <= lastCol && cols.Length(firstCol) == 0) ++firstCol;
    while (lastCol >= firstCol && cols.Length(lastCol) == 0) --lastCol;
    if (firstCol > lastCol) return true;

    // Device pixels that take any source pixel under the ink; the others
    // show the ground without the source being read. Only where both axes
    // gather does each source pixel have one device pixel to mark.
    const bool inked = ink && cols.gathers && rows.gathers;
    const int maskWidth = lastCol - firstCol + 1;
    static thread_local std::vector<std::uint8_t> mask;
    if (inked)
        MarkInk(*ink, cols, firstCol, lastCol, rows, rows.lo, rowsEnd - 1,
                std::int64_t{s.viewportOrg.x} - s.windowOrg.x,
                std::int64_t{s.viewportOrg.y} - s.windowOrg.y, mask);

    // Device columns a .. b of row y, folding the source pixels of their runs.
    auto copy = [&](int y, int a, int b) {
        const int runLength = rows.Length(y);
        const int sy = rows.First(y);
        std::uint32_t* out = bits + y * stride;
        const std::uint32_t* in = srcBits + sy * srcStride;
        if (runLength == 1 && cols.single) {
            for (int x = a; x <= b; ++x)
                if (cols.Length(x) != 0) Put(rop, out[x], in[cols.First(x)]);
            return;
        }
        while (a <= b && cols.Length(a) == 0) ++a;
        while (b >= a && cols.Length(b) == 0) --b;
        if (a > b) return;
        if (runLength == 4) {
            // A quarter's rows fold in place with its columns.
            FoldColumns(cols, a, b, in, 0, srcStride, runLength, rop, out);
            return;
        }
        int base = 0;  // the source column in[0] holds
        if (runLength > 1) {
            // Source columns the runs cover, folded over the run of rows.
            const int srcFirst = cols.First(a);
            const int srcEnd = cols.First(b) + cols.Length(b);
            folded.resize(static_cast<std::size_t>(srcEnd - srcFirst));
            FoldRows(in + srcFirst, srcStride, runLength, srcEnd - srcFirst, folded.data());
            in = folded.data();
            base = srcFirst;
        }
        FoldColumns(cols, a, b, in, base, 0, 1, rop, out);
    };
    for (int y = rows.lo; y < rowsEnd; ++y) {
        if (rows.Length(y) == 0) continue;
        if (!inked) {
            copy(y, firstCol, lastCol);
            continue;
        }
        const std::uint8_t* m = mask.data() + static_cast<std::size_t>(y - rows.lo) * maskWidth;
        std::uint32_t* out = bits + y * stride;
        for (int x = firstCol; x <= lastCol;) {
            const std::uint8_t on = m[x - firstCol];
            int end = x + 1;
            while (end <= lastCol && m[end - firstCol] == on) ++end;
            if (on) copy(y, x, end - 1);
            else std::fill(out + x, out + end, ink->ground);
            x = end;
        }
    }
    return true;
}
