/*
 * Finds boxes near an area without testing each one. Add files an index under the cells its box
 * covers, or in m_large if there are too many, and Query gathers the indexes from the cells of the
 * area. The boxes themselves are not kept, so Remove must be given the same box as Add, and a
 * result shares a cell with the area, or is large, but need not touch it.
 */
#include "designer/CWfBoxGrid.h"

#include <algorithm>

namespace {

// A box over more cells than this goes to the list of large boxes, so that
// one long line does not fill a whole row of buckets.
constexpr std::int64_t kMaxCells = 64;

std::int64_t CellOf(std::int64_t v) {
    // Rounds toward minus infinity, so negative coordinates get cells of their own.
    return v >= 0 ? v / CWfBoxGrid::kCell : -((-v + CWfBoxGrid::kCell - 1) / CWfBoxGrid::kCell);
}

}  // namespace

CWfBoxGrid::Span CWfBoxGrid::Cells(const CRect& box) {
    // Right and bottom are exclusive, so a box that ends on a cell border stays out of the next
    // cell. Widening before the subtraction avoids overflow.
    return {CellOf(box.left), CellOf(box.top), CellOf(std::int64_t{box.right} - 1),
            CellOf(std::int64_t{box.bottom} - 1)};
}

bool CWfBoxGrid::Large(const Span& span) {
    return (span.right - span.left + 1) * (span.bottom - span.top + 1) > kMaxCells;
}

std::uint64_t CWfBoxGrid::Key(std::int64_t x, std::int64_t y) {
    // The casts to 32 bits keep the sign bits of a negative y out of the half that holds x.
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32) |
           static_cast<std::uint32_t>(y);
}

void CWfBoxGrid::Erase(std::vector<std::uint32_t>& bucket, std::uint32_t index) {
    // Overwrites the found index with the last one, which avoids shifting but changes the order;
    // Query sorts anyway.
    auto it = std::find(bucket.begin(), bucket.end(), index);
    if (it == bucket.end()) return;
    *it = bucket.back();
    bucket.pop_back();
}

void CWfBoxGrid::Clear() {
    m_buckets.clear();
    m_large.clear();
}

void CWfBoxGrid::Add(std::uint32_t index, const CRect& box) {
    if (box.IsRectEmpty()) return;
    const Span span = Cells(box);
    if (Large(span)) {
        m_large.push_back(index);
        return;
    }
    for (std::int64_t y = span.top; y <= span.bottom; ++y)
        for (std::int64_t x = span.left; x <= span.right; ++x)
            m_buckets[Key(x, y)].push_back(index);
}

void CWfBoxGrid::Remove(std::uint32_t index, const CRect& box) {
    if (box.IsRectEmpty()) return;
    const Span span = Cells(box);
    if (Large(span)) {
        Erase(m_large, index);
        return;
    }
    for (std::int64_t y = span.top; y <= span.bottom; ++y)
        for (std::int64_t x = span.left; x <= span.right; ++x) {
            auto it = m_buckets.find(Key(x, y));
            if (it == m_buckets.end()) continue;
            Erase(it->second, index);
            // Dropping empty buckets keeps m_buckets.size() equal to the number of occupied cells,
            // which Query compares against.
            if (it->second.empty()) m_buckets.erase(it);
        }
}

void CWfBoxGrid::Query(const CRect& area, std::vector<std::uint32_t>& out) const {
    const std::size_t first = out.size();
    // Large boxes are reported whatever the area, even for an empty one.
    out.insert(out.end(), m_large.begin(), m_large.end());
    if (!area.IsRectEmpty()) {
        const Span span = Cells(area);
        const std::int64_t cells = (span.right - span.left + 1) * (span.bottom - span.top + 1);
        if (cells > static_cast<std::int64_t>(m_buckets.size())) {
            // An area over more cells than there are buckets: the buckets
            // are walked instead.
            for (const auto& [key, bucket] : m_buckets) {
                // Going through int32 restores the sign that Key packed away.
                const std::int64_t x = static_cast<std::int32_t>(key >> 32),
                                   y = static_cast<std::int32_t>(key);
                if (x >= span.left && x <= span.right && y >= span.top && y <= span.bottom)
                    out.insert(out.end(), bucket.begin(), bucket.end());
            }
        } else {
            for (std::int64_t y = span.top; y <= span.bottom; ++y)
                for (std::int64_t x = span.left; x <= span.right; ++x)
                    if (auto it = m_buckets.find(Key(x, y)); it != m_buckets.end())
                        out.insert(out.end(), it->second.begin(), it->second.end());
        }
    }
    // A box over several cells was gathered several times; sorting puts the repeats side by side
    // for unique. What out held before the call stays untouched.
    std::sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end());
    out.erase(std::unique(out.begin() + static_cast<std::ptrdiff_t>(first), out.end()), out.end());
}
