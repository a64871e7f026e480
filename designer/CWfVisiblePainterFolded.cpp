// Zoomed-out frames composed from the elements' folded sprites.
#include <algorithm>

#include "designer/CWfVisiblePainter.h"
#include "platform/CBoundsDC.h"
#include "platform/WideDiv.h"

namespace {

// The index of the piece edge at or before v: edges[i] <= v < edges[i + 1].
std::size_t PieceOf(const std::vector<std::int32_t>& edges, std::int32_t v) {
    const auto it = std::upper_bound(edges.begin(), edges.end(), v);
    // upper_bound finds the first edge past v, so the one before it starts the piece. With edges
    // 0, 100, 200, v = 100 gives 1. A v before the first edge is held at 0, and v = 200 gives 2,
    // the index of the closing edge and not of a piece, which is why DrawExact also tests j + 1
    // and c + 1 against the list sizes.
    return static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, it - edges.begin() - 1));
}

constexpr std::int64_t kTile = CWfFoldedSprites::kTile;

// The tile of a block, counted from the canvas origin (negative before it).
std::int64_t TileOf(std::int64_t block) {
    // Rounding goes down, not toward zero: block -1 belongs to tile -1. Plain division would put
    // it in tile 0 together with block 0.
    return static_cast<std::int64_t>(platform::FloorDiv(block, kTile));
}

}  // namespace

// PaintFolded and ComposeTile must both decide by this test: an entry refused here is left out of
// the tiles and is drawn by DrawExact instead. If the two differed, an element could be missing
// from the frame or be drawn by both.
bool CWfVisiblePainter::Keeps(const Entry& entry) {
    return !entry.failed && (entry.node || (entry.line && entry.settled));
}

// False means that no pixel was written and m_changedBoxes is still full, so the caller can paint
// the frame another way. Otherwise the tiles are copied first, the rectangles they can't answer
// for are gathered in m_exact, and DrawExact paints those last.
bool CWfVisiblePainter::PaintFolded(CDC& dc, CSize client, const CRect& area,
                                    const Overlay& overlay) {
    if (!m_layout.ShrinksBoth() || !m_sprites.SetMapping(dc)) return false;
    std::ptrdiff_t stride = 0;
    std::uint32_t* const words = dc.PixelWords(stride);
    if (!words) return false;
    m_sprites.BeginFrame();
    // This has to come before CopyTiles, which copies a tile it finds as it stands and would show
    // the old pixels of a changed element.
    for (const CRect& box : m_changedBoxes) m_sprites.Invalidate(box);
    m_changedBoxes.clear();

    m_exact.clear();
    const Blocks blocks = BlocksShown(dc, client, area);
    // CopyTiles and NoteAreaEdges both work from the last block, right - 1 and bottom - 1, so they
    // need at least one block on each axis.
    if (blocks.left < blocks.right && blocks.top < blocks.bottom) {
        CopyTiles(blocks, words, stride);
        NoteAreaEdges(blocks, area);
    }
    // Only what stays as it is from paint to paint is kept: nodes and
    // settled lines. A line still being routed is drawn as before.
    for (std::uint32_t i : m_visible)
        if (!Keeps(m_entries[i])) NoteExact(m_entries[i]);
    const CRect overlayBox = NoteOverlay(overlay);
    m_lastFolded = true;
    m_lastComposed = m_sprites.LastComposed();
    m_lastMade = m_sprites.LastMade();
    // Drawn after the tiles are in place, since CopyTiles writes whole runs of blocks and would
    // cover these pixels.
    if (!m_exact.empty()) DrawExact(dc, area, overlay, overlayBox);
    m_sprites.EndFrame();
    return true;
}

// A block is one device pixel, so its index plus the viewport origin is its place on the surface.
// With four units to a block, an area of units 0 to 10 and origin 3, the left is 3 and the right
// is BlockOf(9) + 1 + 3 = 6, so pixels 3, 4 and 5 are shown. The clamps to client and surface keep
// CopyTiles inside the pixel memory; the result can be empty or inverted, which the caller tests.
CWfVisiblePainter::Blocks CWfVisiblePainter::BlocksShown(CDC& dc, CSize client,
                                                         const CRect& area) const {
    const CWfFoldedSprites::Axis& ax = m_sprites.X();
    const CWfFoldedSprites::Axis& ay = m_sprites.Y();
    const CPoint origin = dc.GetViewportOrg();
    const CSize surface = dc.GetSurfaceSize();
    Blocks b;
    b.origin = origin;
    b.left = std::max<std::int64_t>(0, ax.BlockOf(area.left) + origin.x);
    b.top = std::max<std::int64_t>(0, ay.BlockOf(area.top) + origin.y);
    b.right = std::min<std::int64_t>(std::min(client.cx, surface.cx),
                                     ax.BlockOf(area.right - 1) + 1 + origin.x);
    b.bottom = std::min<std::int64_t>(std::min(client.cy, surface.cy),
                                      ay.BlockOf(area.bottom - 1) + 1 + origin.y);
    return b;
}

void CWfVisiblePainter::CopyTiles(const Blocks& b, std::uint32_t* words, std::ptrdiff_t stride) {
    const CPoint o = b.origin;
    for (std::int64_t ty = TileOf(b.top - o.y); ty <= TileOf(b.bottom - 1 - o.y); ++ty)
        for (std::int64_t tx = TileOf(b.left - o.x); tx <= TileOf(b.right - 1 - o.x); ++tx) {
            const CWfFoldedSprites::Tile* tile = m_sprites.FindTile(tx, ty);
            if (!tile) tile = &ComposeTile(tx, ty);
            // The tile's blocks that the window shows.
            const std::int64_t x0 = std::max(b.left, tx * kTile + o.x);
            // Tile edges are turned into window pixels and cut to the blocks shown. If a tile were
            // 10 blocks wide, with origin 15 and left 0, the first tile would be -2, covering
            // pixels -5 to 5; x0 is 0, x1 is 5, and the source column is 0 - 15 + 20 = 5.
            const std::int64_t x1 = std::min(b.right, (tx + 1) * kTile + o.x);
            const std::int64_t y0 = std::max(b.top, ty * kTile + o.y);
            const std::int64_t y1 = std::min(b.bottom, (ty + 1) * kTile + o.y);
            for (std::int64_t y = y0; y < y1; ++y)
                std::copy_n(
                    tile->words.data() + (y - o.y - ty * kTile) * kTile + (x0 - o.x - tx * kTile),
                    x1 - x0, words + y * stride + x0);
            // The undecided rectangles stay with the tile, so one that is reused hands them on
            // again in every frame that shows it.
            m_exact.insert(m_exact.end(), tile->undecided.begin(), tile->undecided.end());
        }
}

const CWfFoldedSprites::Tile& CWfVisiblePainter::ComposeTile(std::int64_t tx, std::int64_t ty) {
    // The elements kept that meet the tile's units, in container order.
    const CWfFoldedSprites::Axis& ax = m_sprites.X();
    const CWfFoldedSprites::Axis& ay = m_sprites.Y();
    // The right and bottom edges are the first units of the next tiles, so neighbouring spans
    // leave no gap and share no unit.
    const CRect span(static_cast<int>(ax.FirstUnit(tx * kTile)),
                     static_cast<int>(ay.FirstUnit(ty * kTile)),
                     static_cast<int>(ax.FirstUnit((tx + 1) * kTile)),
                     static_cast<int>(ay.FirstUnit((ty + 1) * kTile)));
    m_band.clear();
    m_grid.Query(span, m_band);
    m_sprites.BeginTile(tx, ty);
    for (std::uint32_t i : m_band) {
        Entry& entry = m_entries[i];
        if (!Keeps(entry) || !Meets(entry.box, span)) continue;
        // The callback draws the element into the scratch context Compose supplies. When Compose
        // returns false the entry goes to m_exact and is painted directly over its parts or box.
        if (!m_sprites.Compose(
                entry.slot, entry.element, entry.stamp, entry.box, entry.parts, *m_memory,
                [&](CDC& scratch) { return DrawOnce(entry, entry.element, scratch); },
                entry.inkBase, entry.inkShift))
            NoteExact(entry);
        else entry.inkBase = 0;  // the sprite kept is the one of this state
    }
    return m_sprites.EndTile();
}

void CWfVisiblePainter::NoteAreaEdges(const Blocks& b, const CRect& area) {
    // The last column and row of blocks hold units past the area's edge
    // when the area ends inside a block, and the first ones units before
    // it: those blocks take the area's units only, drawn as before.
    const CWfFoldedSprites::Axis& ax = m_sprites.X();
    const CWfFoldedSprites::Axis& ay = m_sprites.Y();
    // The bounds in b are window pixels; taking the origin off gives the block indexes that
    // FirstUnit expects.
    const std::int64_t lastX = b.right - 1 - b.origin.x, lastY = b.bottom - 1 - b.origin.y;
    const std::int64_t firstX = b.left - b.origin.x, firstY = b.top - b.origin.y;
    // With four units to a block and an area from 2 to 10, the last block is 2 and ends at 12, so
    // units 8 to 10 are noted; the first block starts at 0, so units 2 to 4 are noted below. An
    // area that begins and ends on block edges adds nothing.
    if (ax.FirstUnit(lastX + 1) > area.right)
        m_exact.emplace_back(static_cast<int>(ax.FirstUnit(lastX)), area.top, area.right,
                             area.bottom);
    if (ay.FirstUnit(lastY + 1) > area.bottom)
        m_exact.emplace_back(area.left, static_cast<int>(ay.FirstUnit(lastY)), area.right,
                             area.bottom);
    if (ax.FirstUnit(firstX) < area.left)
        m_exact.emplace_back(area.left, area.top, static_cast<int>(ax.FirstUnit(firstX + 1)),
                             area.bottom);
    if (ay.FirstUnit(firstY) < area.top)
        m_exact.emplace_back(area.left, area.top, area.right,
                             static_cast<int>(ay.FirstUnit(firstY + 1)));
}

void CWfVisiblePainter::NoteExact(const Entry& entry) {
    if (entry.parts.empty()) m_exact.push_back(entry.box);
    else m_exact.insert(m_exact.end(), entry.parts.begin(), entry.parts.end());
}

CRect CWfVisiblePainter::NoteOverlay(const Overlay& overlay) {
    // The overlay is drawn as pieces are, over each part it inks (or its
    // whole box), grown by 2 units on every side.
    const CRect overlayBox = OverlayBox(overlay, &m_parts);
    if (overlayBox.IsRectEmpty()) return overlayBox;
    if (m_parts.empty()) m_exact.push_back(overlayBox);
    // Each part is a copy, so the growth doesn't reach m_parts.
    for (CRect part : m_parts) {
        part.InflateRect(2, 2);
        m_exact.push_back(part);
    }
    return overlayBox;
}

// Overlapping rectangles are first merged into one box for each layout piece, so a piece is
// painted at most once however many rectangles meet it. The box can cover more than was asked: 10
// to 20 and 70 to 80 in one piece become 10 to 80.
void CWfVisiblePainter::DrawExact(CDC& dc, const CRect& area, const Overlay& overlay,
                                  const CRect& overlayBox) {
    const std::vector<std::int32_t>& columns = m_layout.Columns();
    const std::vector<std::int32_t>& rows = m_layout.Rows();
    // The lists hold edges, one more than there are pieces, so neither may be empty or the
    // subtraction would wrap.
    const std::size_t across = columns.size() - 1;
    // The part of each piece the rectangles meet.
    m_exactPieces.assign(across * (rows.size() - 1), CRect());
    for (const CRect& r : m_exact) {
        const CRect in(std::max(r.left, area.left), std::max(r.top, area.top),
                       std::min(r.right, area.right), std::min(r.bottom, area.bottom));
        if (in.left >= in.right || in.top >= in.bottom) continue;
        // The walk starts at the piece holding the top edge and stops at the first piece that
        // begins at or past the bottom. With rows 0, 100, 200, a rectangle from 150 to 200 visits
        // piece 1 only.
        for (std::size_t j = PieceOf(rows, in.top); j + 1 < rows.size() && rows[j] < in.bottom; ++j)
            for (std::size_t c = PieceOf(columns, in.left);
                 c + 1 < columns.size() && columns[c] < in.right; ++c) {
                const CRect part(std::max(in.left, columns[c]), std::max(in.top, rows[j]),
                                 std::min(in.right, columns[c + 1]),
                                 std::min(in.bottom, rows[j + 1]));
                CRect& box = m_exactPieces[j * across + c];
                box =
                    box.IsRectEmpty()
                        ? part
                        : CRect(std::min(box.left, part.left), std::min(box.top, part.top),
                                std::max(box.right, part.right), std::max(box.bottom, part.bottom));
            }
    }
    const CWfFoldedSprites::Axis& x = m_sprites.X();
    const CWfFoldedSprites::Axis& y = m_sprites.Y();
    for (std::size_t j = 0; j + 1 < rows.size(); ++j)
        for (std::size_t c = 0; c < across; ++c) {
            // With four units to a block, a box from 5 to 9 widens to 4 to 12: BlockOf(5) is 1 and
            // starts at 4, BlockOf(8) is 2 and ends at 12.
            const CRect& box = m_exactPieces[j * across + c];
            if (box.IsRectEmpty()) continue;
            // Whole blocks, so that each device pixel the part writes takes
            // all of its units; the pieces end between blocks already.
            const CRect part(
                static_cast<int>(
                    std::max<std::int64_t>(columns[c], x.FirstUnit(x.BlockOf(box.left)))),
                static_cast<int>(std::max<std::int64_t>(rows[j], y.FirstUnit(y.BlockOf(box.top)))),
                static_cast<int>(std::min<std::int64_t>(columns[c + 1],
                                                        x.FirstUnit(x.BlockOf(box.right - 1) + 1))),
                static_cast<int>(std::min<std::int64_t>(
                    rows[j + 1], y.FirstUnit(y.BlockOf(box.bottom - 1) + 1))));
            CollectMeeting(part);
            // The memory context's window origin follows the part, so that the part's top left
            // unit falls on its viewport origin.
            m_memory->SetWindowOrg(part.TopLeft());
            PaintInked(dc, part, overlay, overlayBox);
        }
}
