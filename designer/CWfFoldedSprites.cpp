#include "designer/CWfFoldedSprites.h"

#include <algorithm>

#include "platform/WideDiv.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

using platform::FloorDiv;
using platform::Int128;

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kColour = 0x00FFFFFFu;
constexpr std::uint32_t kConstant = 0xFF000000u;  // the top byte of a kept ink colour

// The owner word of a frame pixel: the frame's stamp, the placed sprite
// (its position + 1, or kManySprites) and the block's index in its sprite.
constexpr int kStampShift = 48, kSpriteShift = 24;
constexpr std::uint64_t kSpriteBits = 0xFFFFFFu, kIndexBits = 0xFFFFFFu;
constexpr std::uint64_t kManySprites = kSpriteBits;
constexpr std::uint64_t kStamps = 1u << 16;

}  // namespace

// A run of n units of one row (a scale-1 row, or a row of blocks), the
// first at x; its values start at index at.
struct CWfFoldedRun {
    std::int32_t y, x, n;
    std::uint32_t at;
};

struct CWfFoldedSprites::Record {
    const void* owner = nullptr;
    std::uint64_t stamp = 0;  // 0: the slot is free
    std::uint64_t used = 0;   // the last frame that placed it
    bool inked = false;       // the ink was made
    bool drawable = false;    // drawing it alone did not raise
    CRect box;
    // The ink at scale 1: runs by row, then column; the colour over white,
    // its top byte kConstant where the colour is the same over black and 0
    // where it depends on the ground.
    std::vector<CWfFoldedRun> ink;
    std::vector<std::uint32_t> colours;
    // The sprite for the mapping of generation: runs of inked blocks, each
    // block's darkest ink and the units of the block it inks.
    std::uint64_t generation = 0;
    std::vector<CWfFoldedRun> blocks;
    std::vector<std::uint32_t> folded;
    std::vector<std::uint64_t> masks;
    std::size_t bytes = 0;

    std::size_t Size() const {
        return sizeof(Record) + (ink.capacity() + blocks.capacity()) * sizeof(CWfFoldedRun) +
               (colours.capacity() + folded.capacity()) * sizeof(std::uint32_t) +
               masks.capacity() * sizeof(std::uint64_t);
    }
    void DropSprite() {
        blocks = {};
        folded = {};
        masks = {};
        generation = 0;
    }
    // The kept colour of the unit, false when the element leaves it alone.
    bool InkAt(std::int32_t x, std::int32_t y, std::uint32_t& colour) const {
        auto it = std::lower_bound(ink.begin(), ink.end(), std::pair{y, x},
                                   [](const CWfFoldedRun& r, const std::pair<int, int>& p) {
                                       return r.y < p.first ||
                                              (r.y == p.first && r.x + r.n <= p.second);
                                   });
        if (it == ink.end() || it->y != y || it->x > x) return false;
        colour = colours[it->at + static_cast<std::uint32_t>(x - it->x)];
        return true;
    }
};

std::int64_t CWfFoldedSprites::Axis::BlockOf(std::int64_t unit) const {
    return static_cast<std::int64_t>(
        FloorDiv((Int128{2} * (unit - org) + 1) * viewport, Int128{2} * window));
}

std::int64_t CWfFoldedSprites::Axis::FirstUnit(std::int64_t block) const {
    return org + static_cast<std::int64_t>(
                     -FloorDiv(-(Int128{2} * window * block - viewport), Int128{2} * viewport));
}

CWfFoldedSprites::CWfFoldedSprites() = default;
CWfFoldedSprites::~CWfFoldedSprites() = default;

void CWfFoldedSprites::Clear() {
    m_tiles.clear();
    m_records.clear();
    m_free.clear();
    m_bytes = 0;
}

void CWfFoldedSprites::Account(Record& record, bool add) {
    if (add) {
        record.bytes = record.Size();
        m_bytes += record.bytes;
    } else {
        m_bytes -= record.bytes;
        record.bytes = 0;
    }
}

bool CWfFoldedSprites::SetMapping(const CDC& dc) {
    const CSize window = dc.GetWindowExt(), viewport = dc.GetViewportExt();
    if (viewport.cx <= 0 || viewport.cy <= 0 || window.cx <= viewport.cx ||
        window.cy <= viewport.cy)
        return false;
    const Axis x{dc.GetWindowOrg().x, window.cx, viewport.cx};
    const Axis y{dc.GetWindowOrg().y, window.cy, viewport.cy};
    if (x.Run() * y.Run() > kMaxBlockUnits) return false;
    if (!(x == m_x && y == m_y)) {
        m_x = x;
        m_y = y;
        ++m_generation;
        m_tiles.clear();
        for (auto& record : m_records) {
            if (!record || record->generation == 0) continue;
            Account(*record, false);
            record->DropSprite();
            Account(*record, true);
        }
    }
    return true;
}

void CWfFoldedSprites::BeginFrame() {
    ++m_frame;
    m_composed = m_made = m_sharedBlocks = m_tilesComposed = 0;
    m_tilesSeen = 0;
}

std::uint64_t CWfFoldedSprites::TileKey(std::int64_t tx, std::int64_t ty) {
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(tx)) << 32 |
           static_cast<std::uint32_t>(ty);
}

const CWfFoldedSprites::Tile* CWfFoldedSprites::FindTile(std::int64_t tx, std::int64_t ty) {
    ++m_tilesSeen;
    auto it = m_tiles.find(TileKey(tx, ty));
    if (it == m_tiles.end()) return nullptr;
    it->second.used = m_frame;
    return &it->second;
}

void CWfFoldedSprites::BeginTile(std::int64_t tx, std::int64_t ty) {
    m_tileKey = TileKey(tx, ty);
    m_left = tx * kTile;
    m_top = ty * kTile;
    m_keep = true;
    m_tile.words.assign(static_cast<std::size_t>(kTile * kTile), kWhite);
    m_tile.undecided.clear();
    m_tile.used = m_frame;
    m_placed.clear();
    m_shared.clear();
    if (m_owner.size() != m_tile.words.size() || ++m_ownerStamp == kStamps) {
        m_owner.assign(m_tile.words.size(), 0);
        m_ownerStamp = 1;
    }
    ++m_tilesComposed;
}

void CWfFoldedSprites::Invalidate(const CRect& box) {
    if (box.IsRectEmpty() || m_tiles.empty()) return;
    auto tile = [](std::int64_t block) { return FloorDiv(block, kTile); };
    const std::int64_t left = static_cast<std::int64_t>(tile(m_x.BlockOf(box.left)));
    const std::int64_t right = static_cast<std::int64_t>(tile(m_x.BlockOf(box.right - 1)));
    const std::int64_t top = static_cast<std::int64_t>(tile(m_y.BlockOf(box.top)));
    const std::int64_t bottom = static_cast<std::int64_t>(tile(m_y.BlockOf(box.bottom - 1)));
    if ((right - left + 1) * (bottom - top + 1) > static_cast<std::int64_t>(m_tiles.size())) {
        for (auto it = m_tiles.begin(); it != m_tiles.end();) {
            const auto tx = static_cast<std::int32_t>(it->first >> 32);
            const auto ty = static_cast<std::int32_t>(it->first);
            if (tx >= left && tx <= right && ty >= top && ty <= bottom) it = m_tiles.erase(it);
            else ++it;
        }
        return;
    }
    for (std::int64_t ty = top; ty <= bottom; ++ty)
        for (std::int64_t tx = left; tx <= right; ++tx) m_tiles.erase(TileKey(tx, ty));
}

void CWfFoldedSprites::DropTiles() { m_tiles.clear(); }

CWfFoldedSprites::Record* CWfFoldedSprites::Find(std::uint32_t& slot, std::uint64_t stamp) {
    if (slot < m_records.size() && m_records[slot] && m_records[slot]->stamp == stamp)
        return m_records[slot].get();
    return nullptr;
}

bool CWfFoldedSprites::Compose(std::uint32_t& slot, const void* owner, std::uint64_t stamp,
                               const CRect& box, const std::vector<CRect>& parts, CDC& like,
                               const Draw& draw) {
    if (box.IsRectEmpty()) return true;
    Record* record = Find(slot, stamp);
    if (!record) {
        if (m_bytes > m_budget) {
            m_keep = false;
            return false;
        }
        // An older state of the same element gives its slot up.
        if (slot < m_records.size() && m_records[slot] && m_records[slot]->owner == owner) {
            Account(*m_records[slot], false);
            *m_records[slot] = Record{};
        } else if (!m_free.empty()) {
            slot = m_free.back();
            m_free.pop_back();
            m_records[slot] = std::make_unique<Record>();
        } else {
            slot = static_cast<std::uint32_t>(m_records.size());
            m_records.push_back(std::make_unique<Record>());
        }
        record = m_records[slot].get();
        record->owner = owner;
        record->stamp = stamp;
        record->box = box;
        Account(*record, true);
    }
    record->used = m_frame;
    if (!record->inked) {
        if (m_bytes > m_budget) {
            m_keep = false;
            return false;
        }
        Account(*record, false);
        MakeInk(*record, like, parts, draw);
        Account(*record, true);
        ++m_made;
    }
    if (!record->drawable) {
        m_keep = false;
        return false;
    }
    if (record->generation != m_generation) {
        Account(*record, false);
        Fold(*record);
        Account(*record, true);
    }
    Place(*record, static_cast<std::uint32_t>(m_placed.size()));
    m_placed.push_back(record);
    ++m_composed;
    return true;
}

void CWfFoldedSprites::ScanRow(const std::uint32_t* white, const std::uint32_t* black,
                               std::int32_t y, std::int32_t from, std::int32_t to,
                               Record& record) {
    auto inked = [&](std::int32_t x) {
        return (white[x] & kColour) != kColour || (black[x] & kColour) != 0;
    };
    for (std::int32_t x = from; x < to;) {
#if defined(__SSE2__)
        // Four units left alone at a time: white over white, black over black.
        const __m128i ones = _mm_set1_epi32(static_cast<int>(kColour));
        while (x + 4 <= to) {
            const __m128i w = _mm_and_si128(
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(white + x)), ones);
            const __m128i b = _mm_and_si128(
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(black + x)), ones);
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
            record.colours.push_back((white[x] & kColour) |
                                     ((white[x] & kColour) == (black[x] & kColour) ? kConstant : 0));
        record.ink.push_back({y, start, x - start, at});
    }
}

bool CWfFoldedSprites::MakeInk(Record& record, CDC& like, const std::vector<CRect>& parts,
                               const Draw& draw) {
    record.inked = true;
    record.drawable = false;
    if (!m_overWhite) {
        m_overWhite = like.CreateCompatibleDC(CSize(kScratchSide, kScratchSide));
        m_overBlack = like.CreateCompatibleDC(CSize(kScratchSide, kScratchSide));
        if (!m_overWhite || !m_overBlack) {
            m_overWhite.reset();
            m_overBlack.reset();
            return false;
        }
    }
    std::ptrdiff_t whiteStride = 0, blackStride = 0;
    const std::uint32_t* white = m_overWhite->PixelWords(whiteStride);
    const std::uint32_t* black = m_overBlack->PixelWords(blackStride);
    if (!white || !black) return false;
    // A large element is drawn once per tile of its box that its parts
    // meet; the scratch contexts clip the rest. Only the parts are made
    // white and black, and read: the element draws nowhere else.
    const CRect& box = record.box;
    const std::vector<CRect> whole{box};
    const std::vector<CRect>& within = parts.empty() ? whole : parts;
    static thread_local std::vector<std::pair<std::int32_t, std::int32_t>> spans;
    bool tiled = false;
    for (std::int64_t top = box.top; top < box.bottom; top += kScratchSide)
        for (std::int64_t left = box.left; left < box.right; left += kScratchSide) {
            const CRect tile(static_cast<int>(left), static_cast<int>(top),
                             static_cast<int>(std::min<std::int64_t>(left + kScratchSide, box.right)),
                             static_cast<int>(std::min<std::int64_t>(top + kScratchSide, box.bottom)));
            auto clipped = [&](const CRect& p) {
                return CRect(std::max(p.left, tile.left), std::max(p.top, tile.top),
                             std::min(p.right, tile.right), std::min(p.bottom, tile.bottom));
            };
            const bool met = std::any_of(within.begin(), within.end(), [&](const CRect& p) {
                const CRect c = clipped(p);
                return c.left < c.right && c.top < c.bottom;
            });
            if (!met) continue;
            if (tile.left != box.left) tiled = true;
            for (CDC* scratch : {m_overWhite.get(), m_overBlack.get()}) {
                scratch->SetWindowOrg(tile.TopLeft());
                const COLORREF ground =
                    scratch == m_overWhite.get() ? RGB(255, 255, 255) : RGB(0, 0, 0);
                for (const CRect& p : within) {
                    const CRect c = clipped(p);
                    if (c.left < c.right && c.top < c.bottom) scratch->FillSolidRect(c, ground);
                }
                if (!draw(*scratch)) return false;
            }
            // A unit that kept both grounds is left alone; the others are
            // ink. Each row is read once over the spans its parts cover.
            for (int y = tile.top; y < tile.bottom; ++y) {
                spans.clear();
                for (const CRect& p : within) {
                    const CRect c = clipped(p);
                    if (c.top <= y && y < c.bottom && c.left < c.right)
                        spans.emplace_back(c.left, c.right);
                }
                if (spans.empty()) continue;
                std::sort(spans.begin(), spans.end());
                const std::uint32_t* w = white + (y - tile.top) * whiteStride - tile.left;
                const std::uint32_t* b = black + (y - tile.top) * blackStride - tile.left;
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

void CWfFoldedSprites::Fold(Record& record) {
    record.DropSprite();
    record.generation = m_generation;
    const CRect& box = record.box;
    if (record.ink.empty()) return;
    // Each unit's block, relative to the first, and its place in the block,
    // along each axis.
    struct UnitPlace {
        std::int32_t block, offset, rest;  // rest: units from this one to the block's end
    };
    static thread_local std::vector<UnitPlace> columns, rows;
    // One division for the first unit; each further unit adds less than
    // one block to the numerator, as the axis shrinks.
    auto places = [](const Axis& axis, std::int32_t low, std::int32_t high,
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
            out[i].rest = i + 1 < out.size() && out[i + 1].block == out[i].block
                              ? out[i + 1].rest + 1
                              : 1;
        return first;
    };
    const std::int64_t left = places(m_x, box.left, box.right, columns);
    const std::int64_t top = places(m_y, box.top, box.bottom, rows);
    const std::int32_t width = columns.back().block + 1;
    const std::int64_t run = m_x.Run();
    // One row of blocks at a time: the ink's runs are in row order, so the
    // runs of one row of blocks follow each other.
    static thread_local std::vector<std::uint32_t> values;
    static thread_local std::vector<std::uint64_t> masks;
    values.assign(static_cast<std::size_t>(width), kWhite);
    masks.assign(values.size(), 0);
    for (std::size_t i = 0; i < record.ink.size();) {
        const std::int32_t blockRow = rows[static_cast<std::size_t>(record.ink[i].y - box.top)].block;
        std::int32_t low = width, high = -1;
        for (; i < record.ink.size(); ++i) {
            const CWfFoldedRun& r = record.ink[i];
            const UnitPlace row = rows[static_cast<std::size_t>(r.y - box.top)];
            if (row.block != blockRow) break;
            // The units of the run block by block.
            for (std::int32_t k = 0; k < r.n;) {
                const UnitPlace column = columns[static_cast<std::size_t>(r.x + k - box.left)];
                const std::int32_t count = std::min(column.rest, r.n - k);
                const auto at = static_cast<std::size_t>(column.block);
                std::uint32_t v = values[at];
                for (std::int32_t j = 0; j < count; ++j)
                    v = CDC::DarkerOfEach(v, record.colours[r.at + k + j] | kConstant);
                values[at] = v;
                masks[at] |= ((std::uint64_t{1} << count) - 1) << (row.offset * run + column.offset);
                k += count;
            }
            low = std::min(low, columns[static_cast<std::size_t>(r.x - box.left)].block);
            high = std::max(high, columns[static_cast<std::size_t>(r.x + r.n - 1 - box.left)].block);
        }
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
            record.blocks.push_back({static_cast<std::int32_t>(top + blockRow),
                                     static_cast<std::int32_t>(left + start), x - start, at});
        }
    }
    record.blocks.shrink_to_fit();
    record.folded.shrink_to_fit();
    record.masks.shrink_to_fit();
}

void CWfFoldedSprites::Place(const Record& record, std::uint32_t id) {
    const std::uint64_t stamp = m_ownerStamp << kStampShift;
    const std::uint64_t mine = stamp | (std::uint64_t{id} + 1) << kSpriteShift;
    const std::uint64_t many = stamp | kManySprites << kSpriteShift;
    for (const CWfFoldedRun& r : record.blocks) {
        const std::int64_t y = std::int64_t{r.y} - m_top;
        if (y < 0 || y >= kTile) continue;
        const std::int64_t x0 = std::int64_t{r.x} - m_left;
        const std::int64_t from = std::max<std::int64_t>(x0, 0);
        const std::int64_t to = std::min<std::int64_t>(x0 + r.n, kTile);
        for (std::int64_t x = from; x < to; ++x) {
            const std::uint32_t index = r.at + static_cast<std::uint32_t>(x - x0);
            const auto at = static_cast<std::uint32_t>(y * kTile + x);
            std::uint64_t& owner = m_owner[at];
            if ((owner >> kStampShift) != m_ownerStamp) {
                owner = mine | index;
            } else {
                const std::uint64_t first = (owner >> kSpriteShift) & kSpriteBits;
                if (first != kManySprites) {
                    const auto other = static_cast<std::uint32_t>(first - 1);
                    m_shared.push_back({at, other, m_placed[other]->masks[owner & kIndexBits]});
                    owner = many;
                }
                m_shared.push_back({at, id, record.masks[index]});
            }
            m_tile.words[at] = CDC::DarkerOfEach(m_tile.words[at], record.folded[index]);
        }
    }
}

const CWfFoldedSprites::Tile& CWfFoldedSprites::EndTile() {
    std::sort(m_shared.begin(), m_shared.end());
    for (std::size_t g = 0; g < m_shared.size();) {
        std::size_t h = g + 1;
        while (h < m_shared.size() && m_shared[h].at == m_shared[g].at) ++h;
        // Sprites that ink different units of a block left their darkest
        // there already.
        bool meet = false;
        std::uint64_t seen = 0;
        for (std::size_t k = g; k < h && !meet; ++k) {
            meet = (seen & m_shared[k].mask) != 0;
            seen |= m_shared[k].mask;
        }
        if (meet) {
            ++m_sharedBlocks;
            if (!ComposeBlock(&m_shared[g], h - g))
                m_tile.undecided.push_back(UnitsOfBlock(m_shared[g].at));
        }
        g = h;
    }
    if (!m_keep) return m_tile;
    Tile& kept = m_tiles[m_tileKey];
    std::swap(kept, m_tile);
    return kept;
}

CRect CWfFoldedSprites::UnitsOfBlock(std::uint32_t at) const {
    const std::int64_t bx = m_left + at % kTile, by = m_top + at / kTile;
    return CRect(static_cast<int>(m_x.FirstUnit(bx)), static_cast<int>(m_y.FirstUnit(by)),
                 static_cast<int>(m_x.FirstUnit(bx + 1)), static_cast<int>(m_y.FirstUnit(by + 1)));
}

bool CWfFoldedSprites::ComposeBlock(const Shared* group, std::size_t count) {
    const CRect units = UnitsOfBlock(group->at);
    const std::int64_t left = units.left, right = units.right;
    const std::int64_t top = units.top, bottom = units.bottom;
    // Each unit as the elements leave it in container order, starting
    // from white; ink that depends on its ground is known over white only.
    // The masks tell which sprites ink each unit; the kept ink is looked
    // up only there.
    const std::int64_t run = m_x.Run();
    std::uint32_t darkest = kWhite;
    for (std::int64_t v = top; v < bottom; ++v)
        for (std::int64_t u = left; u < right; ++u) {
            const std::uint64_t bit = std::uint64_t{1} << ((v - top) * run + (u - left));
            std::uint32_t unit = kWhite;
            for (std::size_t k = 0; k < count; ++k) {
                if ((group[k].mask & bit) == 0) continue;
                std::uint32_t colour = 0;
                if (!m_placed[group[k].id]->InkAt(static_cast<std::int32_t>(u),
                                                  static_cast<std::int32_t>(v), colour))
                    continue;
                if ((colour & kConstant) != kConstant && unit != kWhite) return false;
                unit = colour | kConstant;
            }
            darkest = CDC::DarkerOfEach(darkest, unit);
        }
    m_tile.words[group->at] = darkest;
    return true;
}

void CWfFoldedSprites::EndFrame() {
    // Tiles beyond what a few frames show go, those seen longest ago first.
    const std::size_t keep = std::max(kMinTiles, 2 * m_tilesSeen);
    if (m_tiles.size() > keep) {
        std::vector<std::pair<std::uint64_t, std::uint64_t>> byUse;
        for (const auto& [key, tile] : m_tiles) byUse.emplace_back(tile.used, key);
        std::sort(byUse.begin(), byUse.end());
        for (std::size_t i = 0; i + keep < byUse.size(); ++i) m_tiles.erase(byUse[i].second);
    }
    if (m_bytes <= m_budget) return;
    // The sprites seen longest ago go first, down to three quarters of the
    // budget; those of this frame stay.
    std::vector<std::uint32_t> order;
    for (std::uint32_t i = 0; i < m_records.size(); ++i)
        if (m_records[i] && m_records[i]->used != m_frame) order.push_back(i);
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        return m_records[a]->used < m_records[b]->used;
    });
    for (std::uint32_t i : order) {
        if (m_bytes <= m_budget / 4 * 3) break;
        Account(*m_records[i], false);
        m_records[i].reset();
        m_free.push_back(i);
    }
}
