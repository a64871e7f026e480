// Making an element's folded sprite: its ink at scale 1, read from two
// drawings of it (over white and over black), then folded into the blocks
// of the mapping.
#include <algorithm>

#include "designer/CWfFoldedRecord.h"
#include "designer/CWfFoldedSprites.h"
#include "platform/WideDiv.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

using platform::FloorDiv;
using platform::Int128;
using namespace wfdesigner::folded;

namespace {

// The part of p inside the tile (empty when they do not meet).
CRect Clipped(const CRect& p, const CRect& tile) {
    return CRect(std::max(p.left, tile.left), std::max(p.top, tile.top),
                 std::min(p.right, tile.right), std::min(p.bottom, tile.bottom));
}

// A unit's block, relative to the first unit's, and its place in the block,
// along one axis.
struct UnitPlace {
    std::int32_t block, offset, rest;  // rest: units from this one to the block's end
};

// The places of the units [low, high) on the axis; returns the block of
// the first. One division for the first unit; each further unit adds less
// than one block to the numerator, as the axis shrinks.
std::int64_t PlaceUnits(const CWfFoldedSprites::Axis& axis, std::int32_t low, std::int32_t high,
                        std::vector<UnitPlace>& out) {
    out.clear();
    const Int128 den = Int128{2} * axis.window, step = Int128{2} * axis.viewport;
    const Int128 num = (Int128{2} * (low - axis.org) + 1) * axis.viewport;
    const std::int64_t first = static_cast<std::int64_t>(FloorDiv(num, den));
    Int128 rest = num - Int128{first} * den;
    std::int32_t block = 0;
    std::int64_t start = axis.FirstUnit(first);
    for (std::int64_t u = low; u < high; ++u) {
        out.push_back({block, static_cast<std::int32_t>(u - start), 0});
        rest += step;
        if (rest >= den) {
            rest -= den;
            ++block;
            start = u + 1;
        }
    }
    for (std::size_t i = out.size(); i-- > 0;)
        out[i].rest =
            i + 1 < out.size() && out[i + 1].block == out[i].block ? out[i + 1].rest + 1 : 1;
    return first;
}

// Folds one scale-1 run into the blocks of its row of blocks, block by
// block: each takes the darkest of the run's colours in it, and the mask
// of the units the run inks there.
void FoldRun(const CWfFoldedRun& r, const UnitPlace& row, std::int32_t boxLeft, std::int64_t run,
             const std::vector<UnitPlace>& columns, const std::vector<std::uint32_t>& colours,
             std::vector<std::uint32_t>& values, std::vector<std::uint64_t>& masks) {
    for (std::int32_t k = 0; k < r.n;) {
        const UnitPlace column = columns[static_cast<std::size_t>(r.x + k - boxLeft)];
        const std::int32_t count = std::min(column.rest, r.n - k);
        const auto at = static_cast<std::size_t>(column.block);
        std::uint32_t v = values[at];
        for (std::int32_t j = 0; j < count; ++j)
            v = CDC::DarkerOfEach(v, colours[r.at + k + j] | kConstant);
        values[at] = v;
        masks[at] |= ((std::uint64_t{1} << count) - 1) << (row.offset * run + column.offset);
        k += count;
    }
}

}  // namespace

void CWfFoldedSprites::ScanRow(const std::uint32_t* white, const std::uint32_t* black,
                               std::int32_t y, std::int32_t from, std::int32_t to, Record& record) {
    auto inked = [&](std::int32_t x) {
        return (white[x] & kColour) != kColour || (black[x] & kColour) != 0;
    };
    for (std::int32_t x = from; x < to;) {
#if defined(__SSE2__)
        // Four units left alone at a time: white over white, black over black.
        const __m128i ones = _mm_set1_epi32(static_cast<int>(kColour));
        while (x + 4 <= to) {
            const __m128i w =
                _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(white + x)), ones);
            const __m128i b =
                _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(black + x)), ones);
            const __m128i alone =
                _mm_and_si128(_mm_cmpeq_epi32(w, ones), _mm_cmpeq_epi32(b, _mm_setzero_si128()));
            if (_mm_movemask_epi8(alone) != 0xFFFF) break;
            x += 4;
        }
#endif
        if (x >= to) break;
        if (!inked(x)) {
            ++x;
            continue;
        }
        const std::int32_t start = x;
        const auto at = static_cast<std::uint32_t>(record.colours.size());
        for (; x < to && inked(x); ++x)
            record.colours.push_back(
                (white[x] & kColour) |
                ((white[x] & kColour) == (black[x] & kColour) ? kConstant : 0));
        record.ink.push_back({y, start, x - start, at});
    }
}

bool CWfFoldedSprites::MakeScratch(CDC& like) {
    if (m_overWhite) return true;
    m_overWhite = like.CreateCompatibleDC(CSize(kScratchSide, kScratchSide));
    m_overBlack = like.CreateCompatibleDC(CSize(kScratchSide, kScratchSide));
    if (m_overWhite && m_overBlack) return true;
    m_overWhite.reset();
    m_overBlack.reset();
    return false;
}

bool CWfFoldedSprites::MakeInk(Record& record, CDC& like, const std::vector<CRect>& parts,
                               const Draw& draw) {
    record.inked = true;
    record.drawable = false;
    if (!MakeScratch(like)) return false;
    ScratchPixels pixels;
    pixels.white = m_overWhite->PixelWords(pixels.whiteStride);
    pixels.black = m_overBlack->PixelWords(pixels.blackStride);
    if (!pixels.white || !pixels.black) return false;
    // A large element is drawn once per tile of its box that its parts
    // meet; the scratch contexts clip the rest. Only the parts are made
    // white and black, and read: the element draws nowhere else.
    const CRect& box = record.box;
    const std::vector<CRect> whole{box};
    const std::vector<CRect>& within = parts.empty() ? whole : parts;
    bool tiled = false;
    for (std::int64_t top = box.top; top < box.bottom; top += kScratchSide)
        for (std::int64_t left = box.left; left < box.right; left += kScratchSide) {
            const CRect tile(
                static_cast<int>(left), static_cast<int>(top),
                static_cast<int>(std::min<std::int64_t>(left + kScratchSide, box.right)),
                static_cast<int>(std::min<std::int64_t>(top + kScratchSide, box.bottom)));
            const bool met = std::any_of(within.begin(), within.end(), [&](const CRect& p) {
                return !Clipped(p, tile).IsRectEmpty();
            });
            if (!met) continue;
            if (tile.left != box.left) tiled = true;
            if (!DrawOnGrounds(tile, within, draw)) return false;
            ReadTile(record, tile, within, pixels);
        }
    if (tiled)
        std::sort(record.ink.begin(), record.ink.end(),
                  [](const CWfFoldedRun& a, const CWfFoldedRun& b) {
                      return a.y != b.y ? a.y < b.y : a.x < b.x;
                  });
    record.ink.shrink_to_fit();
    record.colours.shrink_to_fit();
    record.drawable = true;
    return true;
}

bool CWfFoldedSprites::DrawOnGrounds(const CRect& tile, const std::vector<CRect>& within,
                                     const Draw& draw) {
    for (CDC* scratch : {m_overWhite.get(), m_overBlack.get()}) {
        scratch->SetWindowOrg(tile.TopLeft());
        const COLORREF ground = scratch == m_overWhite.get() ? RGB(255, 255, 255) : RGB(0, 0, 0);
        for (const CRect& p : within) {
            const CRect c = Clipped(p, tile);
            if (!c.IsRectEmpty()) scratch->FillSolidRect(c, ground);
        }
        if (!draw(*scratch)) return false;
    }
    return true;
}

void CWfFoldedSprites::ReadTile(Record& record, const CRect& tile, const std::vector<CRect>& within,
                                const ScratchPixels& pixels) {
    // A unit that kept both grounds is left alone; the others are ink.
    // Each row is read once over the spans its parts cover.
    static thread_local std::vector<std::pair<std::int32_t, std::int32_t>> spans;
    for (int y = tile.top; y < tile.bottom; ++y) {
        spans.clear();
        for (const CRect& p : within) {
            const CRect c = Clipped(p, tile);
            if (c.top <= y && y < c.bottom && c.left < c.right) spans.emplace_back(c.left, c.right);
        }
        if (spans.empty()) continue;
        std::sort(spans.begin(), spans.end());
        const std::uint32_t* w = pixels.white + (y - tile.top) * pixels.whiteStride - tile.left;
        const std::uint32_t* b = pixels.black + (y - tile.top) * pixels.blackStride - tile.left;
        std::int32_t from = spans[0].first, to = spans[0].second;
        for (std::size_t k = 1; k <= spans.size(); ++k) {
            if (k < spans.size() && spans[k].first <= to) {
                to = std::max(to, spans[k].second);
                continue;
            }
            ScanRow(w, b, y, from, to, record);
            if (k < spans.size()) {
                from = spans[k].first;
                to = spans[k].second;
            }
        }
    }
}

void CWfFoldedSprites::Fold(Record& record) {
    record.DropSprite();
    record.generation = m_generation;
    const CRect& box = record.box;
    if (record.ink.empty()) return;
    static thread_local std::vector<UnitPlace> columns, rows;
    const std::int64_t left = PlaceUnits(m_x, box.left, box.right, columns);
    const std::int64_t top = PlaceUnits(m_y, box.top, box.bottom, rows);
    const std::int32_t width = columns.back().block + 1;
    const std::int64_t run = m_x.Run();
    // One row of blocks at a time: the ink's runs are in row order, so the
    // runs of one row of blocks follow each other.
    static thread_local std::vector<std::uint32_t> values;
    static thread_local std::vector<std::uint64_t> masks;
    values.assign(static_cast<std::size_t>(width), kWhite);
    masks.assign(values.size(), 0);
    for (std::size_t i = 0; i < record.ink.size();) {
        const std::int32_t blockRow =
            rows[static_cast<std::size_t>(record.ink[i].y - box.top)].block;
        std::int32_t low = width, high = -1;
        for (; i < record.ink.size(); ++i) {
            const CWfFoldedRun& r = record.ink[i];
            const UnitPlace row = rows[static_cast<std::size_t>(r.y - box.top)];
            if (row.block != blockRow) break;
            FoldRun(r, row, box.left, run, columns, record.colours, values, masks);
            low = std::min(low, columns[static_cast<std::size_t>(r.x - box.left)].block);
            high =
                std::max(high, columns[static_cast<std::size_t>(r.x + r.n - 1 - box.left)].block);
        }
        EmitBlocks(record, top + blockRow, left, low, high, values, masks);
    }
    record.blocks.shrink_to_fit();
    record.folded.shrink_to_fit();
    record.masks.shrink_to_fit();
}

void CWfFoldedSprites::EmitBlocks(Record& record, std::int64_t y, std::int64_t left,
                                  std::int32_t low, std::int32_t high,
                                  std::vector<std::uint32_t>& values,
                                  std::vector<std::uint64_t>& masks) {
    // Each run of inked blocks of the row becomes one run of the sprite;
    // the row's values and masks are left white and empty for the next.
    for (std::int32_t x = low; x <= high;) {
        if (masks[x] == 0) {
            ++x;
            continue;
        }
        const std::int32_t start = x;
        const auto at = static_cast<std::uint32_t>(record.folded.size());
        for (; x <= high && masks[x] != 0; ++x) {
            record.folded.push_back(values[x]);
            record.masks.push_back(masks[x]);
            values[x] = kWhite;
            masks[x] = 0;
        }
        record.blocks.push_back(
            {static_cast<std::int32_t>(y), static_cast<std::int32_t>(left + start), x - start, at});
    }
}
