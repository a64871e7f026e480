// Composing frames from folded sprites: the mapping's blocks, the kept
// sprites and their budget, the tiles of a frame and the blocks where
// several sprites meet.
#include "designer/CWfFoldedSprites.h"

#include <algorithm>

#include "designer/CWfFoldedRecord.h"
#include "platform/WideDiv.h"

using platform::FloorDiv;
using platform::Int128;
using namespace wfdesigner::folded;

namespace {

// The owner word of a frame pixel: the frame's stamp, the placed sprite
// (its position + 1, or kManySprites) and the block's index in its sprite.
constexpr int kStampShift = 48, kSpriteShift = 24;
// For stamp 7, the third sprite placed and block index 5, the word is 7 << 48 | 3 << 24 | 5.
constexpr std::uint64_t kSpriteBits = 0xFFFFFFu, kIndexBits = 0xFFFFFFu;
constexpr std::uint64_t kManySprites = kSpriteBits;
constexpr std::uint64_t kStamps = 1u << 16;

}  // namespace

// Maps the unit's centre, hence the doubled terms, and rounds down, also left of the origin. With
// window 5, viewport 2 and origin 0, units 0 and 1 fall in block 0, units 2 to 4 in block 1, and
// unit 5 starts block 2.
std::int64_t CWfFoldedSprites::Axis::BlockOf(std::int64_t unit) const {
    return static_cast<std::int64_t>(
        FloorDiv((Int128{2} * (unit - org) + 1) * viewport, Int128{2} * window));
}

// The inverse of BlockOf: the double negation turns the floor into a ceiling, giving the lowest
// unit whose centre lies in the block. With window 5 and viewport 2, block 1 gives ceil(8 / 4) = 2
// and block 2 gives ceil(18 / 4) = 5.
std::int64_t CWfFoldedSprites::Axis::FirstUnit(std::int64_t block) const {
    return org + static_cast<std::int64_t>(
                     -FloorDiv(-(Int128{2} * window * block - viewport), Int128{2} * viewport));
}

CWfFoldedSprites::CWfFoldedSprites() = default;
CWfFoldedSprites::~CWfFoldedSprites() = default;

// Slot numbers the callers still hold need no reset: Find checks the range and the stamp before it
// uses one.
void CWfFoldedSprites::Clear() {
    m_tiles.clear();
    m_records.clear();
    m_free.clear();
    m_bytes = 0;
}

// Keeps m_bytes equal to the sum of the records' counted sizes. Every change to a record's vectors
// stands between a call with false and one with true; the size counted last is remembered, since
// Size() already differs once the vectors have changed.
void CWfFoldedSprites::Account(Record& record, bool add) {
    if (add) {
        record.bytes = record.Size();
        m_bytes += record.bytes;
    } else {
        m_bytes -= record.bytes;
        record.bytes = 0;
    }
}

// Returns false, with the former mapping left in force, unless both axes shrink and a block has
// few enough units for its mask, which holds one bit per unit in a 64-bit word.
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
        // Tiles and folded blocks belong to one mapping and go with it. The ink is kept at scale
        // 1, so it stays valid and Compose can fold it again without drawing the element.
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

// Advances the frame number that marks tiles and records as used; EndFrame goes by it when it
// chooses what to drop.
void CWfFoldedSprites::BeginFrame() {
    ++m_frame;
    m_composed = m_made = m_sharedBlocks = m_tilesComposed = 0;
    m_tilesSeen = 0;
}

// Both coordinates pass through 32 unsigned bits so that a negative ty doesn't spill its sign into
// the upper half. Tile (-1, 2) becomes 0xFFFFFFFF00000002, and Invalidate casts the halves back to
// signed.
std::uint64_t CWfFoldedSprites::TileKey(std::int64_t tx, std::int64_t ty) {
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(tx)) << 32 |
           static_cast<std::uint32_t>(ty);
}

// Misses count as seen too, so m_tilesSeen measures what the frame shows and not what was kept. On
// nullptr the tile has to be composed: BeginTile, Compose for its elements, then EndTile.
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
    // Raising the stamp makes all owner words of the previous tile stale without clearing them.
    // When the stamp no longer fits its 16 bits the words are zeroed and counting restarts at 1,
    // so that a zero word never looks owned.
    if (m_owner.size() != m_tile.words.size() || ++m_ownerStamp == kStamps) {
        m_owner.assign(m_tile.words.size(), 0);
        m_ownerStamp = 1;
    }
    ++m_tilesComposed;
}

// Takes a box in logical units and drops the kept tiles it touches under the current mapping.
// Right and bottom are exclusive, hence the - 1 for the last unit inside.
void CWfFoldedSprites::Invalidate(const CRect& box) {
    if (box.IsRectEmpty() || m_tiles.empty()) return;
    auto tile = [](std::int64_t block) { return FloorDiv(block, kTile); };
    const std::int64_t left = static_cast<std::int64_t>(tile(m_x.BlockOf(box.left)));
    const std::int64_t right = static_cast<std::int64_t>(tile(m_x.BlockOf(box.right - 1)));
    const std::int64_t top = static_cast<std::int64_t>(tile(m_y.BlockOf(box.top)));
    const std::int64_t bottom = static_cast<std::int64_t>(tile(m_y.BlockOf(box.bottom - 1)));
    // Walks whichever is smaller: for a box over 10000 tile places with 40 tiles kept, testing the
    // 40 is cheaper than 10000 lookups.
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

// A slot may have been freed or given to another element since the caller stored it, so the stamp
// decides whether the record still fits.
CWfFoldedSprites::Record* CWfFoldedSprites::Find(std::uint32_t& slot, std::uint64_t stamp) {
    if (slot < m_records.size() && m_records[slot] && m_records[slot]->stamp == stamp)
        return m_records[slot].get();
    return nullptr;
}

// Reuses the record of the state before a pure move, sparing a new drawing. The owner, the base
// stamp and the shifted box must all match; a base of 0 means no earlier state is offered.
CWfFoldedSprites::Record* CWfFoldedSprites::Moved(std::uint32_t slot, const void* owner,
                                                  std::uint64_t base, CPoint shift,
                                                  std::uint64_t stamp, const CRect& box) {
    if (base == 0 || slot >= m_records.size() || !m_records[slot]) return nullptr;
    Record& record = *m_records[slot];
    CRect moved = record.box;
    moved.OffsetRect(shift);
    if (record.owner != owner || record.stamp != base || !record.inked || !record.drawable ||
        moved != box)
        return nullptr;
    Account(record, false);
    // One shift for all runs keeps them sorted by row and column, which the binary search in InkAt
    // depends on.
    for (CWfFoldedRun& run : record.ink) {
        run.x += shift.x;
        run.y += shift.y;
    }
    // Where the move takes every unit of the box to the block the same
    // number of blocks on, the sprite moves too; else it is folded again.
    std::int64_t kx = 0, ky = 0;
    if (record.generation == m_generation &&
        BlocksMove(m_x, record.box.left, record.box.right, shift.x, kx) &&
        BlocksMove(m_y, record.box.top, record.box.bottom, shift.y, ky)) {
        for (CWfFoldedRun& run : record.blocks) {
            run.x = static_cast<std::int32_t>(run.x + kx);
            run.y = static_cast<std::int32_t>(run.y + ky);
        }
    } else {
        record.DropSprite();
    }
    record.box = box;
    record.stamp = stamp;
    Account(record, true);
    return &record;
}

// Tells whether a shift carries the units in [low, high) onto blocks of the same shape, and by how
// many blocks. With window 5 and viewport 2, a shift of 5 moves by 2 blocks, but a shift of 2
// fails: it would take a block of two units to one of three.
bool CWfFoldedSprites::BlocksMove(const Axis& axis, std::int64_t low, std::int64_t high,
                                  std::int64_t shift, std::int64_t& blocks) {
    // Blocks of a whole number of units each: a move by whole blocks keeps
    // every unit's place, any other move none.
    if (axis.window % axis.viewport == 0) {
        // With 4 units to a block, a shift of 8 or -8 gives 2 or -2 blocks, and a shift of 6 is
        // refused.
        const std::int64_t units = axis.window / axis.viewport;
        blocks = shift / units;
        return shift % units == 0;
    }
    const std::int64_t first = axis.BlockOf(low), last = axis.BlockOf(high - 1);
    blocks = axis.BlockOf(low + shift) - first;
    if (axis.BlockOf(high - 1 + shift) != last + blocks) return false;
    // Each edge of the blocks the span meets moves by the shift exactly, so
    // that a unit keeps its place in its block (the masks tell units by it).
    for (std::int64_t b = first; b <= last + 1; ++b)
        if (axis.FirstUnit(b + blocks) != axis.FirstUnit(b) + shift) return false;
    return true;
}

// Adds one element to the tile begun last, taking its record as it is, moved, or newly made. The
// calls must follow container order, because the position in m_placed later decides which ink lies
// on top. False means that nothing was placed and that the tile will not be kept; slot may change
// either way.
bool CWfFoldedSprites::Compose(std::uint32_t& slot, const void* owner, std::uint64_t stamp,
                               const CRect& box, const std::vector<CRect>& parts, CDC& like,
                               const Draw& draw, std::uint64_t base, CPoint shift) {
    if (box.IsRectEmpty()) return true;
    Record* record = Find(slot, stamp);
    if (!record) record = Moved(slot, owner, base, shift, stamp, box);
    if (!record) {
        // The budget is tested before growing, not after, so one record may pass it; from then on
        // new sprites are refused until EndFrame has made room.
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
    // Reached for new ink, after a change of mapping, and after a move that didn't fit the blocks.
    if (record->generation != m_generation) {
        Account(*record, false);
        Fold(*record);
        Account(*record, true);
    }
    // The id is the position the record takes in m_placed on the next line; Place looks up only
    // sprites placed earlier there.
    Place(*record, static_cast<std::uint32_t>(m_placed.size()));
    m_placed.push_back(record);
    ++m_composed;
    return true;
}

// Merges the sprite's blocks into the tile by keeping the darker value, and notes in m_shared the
// blocks that more than one sprite inks, for EndTile to settle.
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
            // Counted from the unclipped start of the run: with x0 = -2, n = 5 and r.at = 10,
            // columns 0 to 2 read the values 12 to 14.
            const std::uint32_t index = r.at + static_cast<std::uint32_t>(x - x0);
            const auto at = static_cast<std::uint32_t>(y * kTile + x);
            std::uint64_t& owner = m_owner[at];
            if ((owner >> kStampShift) != m_ownerStamp) {
                owner = mine | index;
            } else {
                const std::uint64_t first = (owner >> kSpriteShift) & kSpriteBits;
                // The second sprite to arrive also enters the first one, whose mask is found
                // through the owner word. The word then says many, so a third sprite enters only
                // itself.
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

// Settles the shared blocks and hands out the tile. The loop needs the entries of a block side by
// side after the sort, and ComposeBlock needs them in placing order.
const CWfFoldedSprites::Tile& CWfFoldedSprites::EndTile() {
    std::sort(m_shared.begin(), m_shared.end());
    for (std::size_t g = 0; g < m_shared.size();) {
        std::size_t h = g + 1;
        while (h < m_shared.size() && m_shared[h].at == m_shared[g].at) ++h;
        // Sprites that ink different units of a block left their darkest
        // there already.
        bool meet = false;
        // Masks 0011 and 1100 have no unit in common, so the darker value stands. Masks 0011 and
        // 0110 share a unit where later ink may cover darker ink, and the block has to be composed
        // unit by unit.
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
    // A tile lacking an element is returned but not stored, so the next FindTile doesn't take it
    // for complete. This reference holds only until the next BeginTile.
    if (!m_keep) return m_tile;
    Tile& kept = m_tiles[m_tileKey];
    std::swap(kept, m_tile);
    return kept;
}

// Turns an index in the tile into the logical units of its block; the first unit of the next block
// serves as the exclusive right or bottom edge.
CRect CWfFoldedSprites::UnitsOfBlock(std::uint32_t at) const {
    const std::int64_t bx = m_left + at % kTile, by = m_top + at / kTile;
    return CRect(static_cast<int>(m_x.FirstUnit(bx)), static_cast<int>(m_y.FirstUnit(by)),
                 static_cast<int>(m_x.FirstUnit(bx + 1)), static_cast<int>(m_y.FirstUnit(by + 1)));
}

// Recomputes one block from the kept ink and replaces the value Place left. On false that value
// stays and EndTile lists the block's units as undecided.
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
            // Bits run by row with the longest block's width as stride: at a run of 4, the unit
            // one row down and two across is bit 6.
            const std::uint64_t bit = std::uint64_t{1} << ((v - top) * run + (u - left));
            std::uint32_t unit = kWhite;
            for (std::size_t k = 0; k < count; ++k) {
                if ((group[k].mask & bit) == 0) continue;
                std::uint32_t colour = 0;
                if (!m_placed[group[k].id]->InkAt(static_cast<std::int32_t>(u),
                                                  static_cast<std::int32_t>(v), colour))
                    continue;
                // Ink without the constant mark was recorded over white, so it can't be used on a
                // unit that an earlier sprite has coloured.
                if ((colour & kConstant) != kConstant && unit != kWhite) return false;
                unit = colour | kConstant;
            }
            darkest = CDC::DarkerOfEach(darkest, unit);
        }
    m_tile.words[group->at] = darkest;
    return true;
}

// Trims tiles and sprites once the frame's tiles are done. Records used in this frame survive even
// when they alone exceed the budget.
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
        // Stopping below the budget, at about 75 of 100, leaves room for new sprites, so that
        // eviction need not run again at once.
        if (m_bytes <= m_budget / 4 * 3) break;
        Account(*m_records[i], false);
        m_records[i].reset();
        m_free.push_back(i);
    }
}
