#pragma once
// Splits the logical area a window shows into the pieces that are drawn one
// at a time off-screen and copied through the window's mapping. Every piece
// fits a surface (no side over CDC::kMaxSurfaceSide), and where the copy
// shrinks an axis a piece ends only where the next unit falls on another
// device pixel, so that each device pixel takes all of its units from one
// piece. Zoomed out on both axes the pieces are square tiles small enough
// to stay in the processor's cache between drawing and folding; otherwise
// they are runs of whole rows of about the client's pixel count.
#include <cstdint>
#include <vector>

#include "platform/CDC.h"
#include "platform/Geometry.h"

class CWfPieceLayout {
public:
    // dc carries the window's mapping; client is the shown size in device
    // pixels; area the logical area to cover (not empty).
    void Plan(const CDC& dc, CSize client, const CRect& area);

    // The largest piece: the size of the surface the pieces are drawn on.
    CSize PieceSize() const { return m_size; }
    // Edges of the pieces: the columns' left edges then the area's right,
    // and the rows' top edges then the area's bottom. Piece (i, j) spans
    // Columns()[i] .. Columns()[i + 1] and Rows()[j] .. Rows()[j + 1].
    const std::vector<std::int32_t>& Columns() const { return m_columns; }
    const std::vector<std::int32_t>& Rows() const { return m_rows; }
    bool ShrinksRows() const { return m_shrinksRows; }
    bool ShrinksBoth() const { return m_shrinksRows && m_shrinksColumns; }

    // Side of the tiles of a copy that shrinks both axes, in logical units.
    static constexpr std::int32_t kTileSide = 512;
    // Pixels of a piece of a copy that shrinks the rows.
    static constexpr std::int64_t kFoldedPiecePixels = std::int64_t{kTileSide} * kTileSide;

private:
    std::vector<std::int32_t> m_columns, m_rows;
    CSize m_size;
    bool m_shrinksRows = false;
    bool m_shrinksColumns = false;
};
