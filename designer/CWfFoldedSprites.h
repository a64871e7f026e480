#pragma once
// What each element looks like once a shrinking mapping has folded it, kept
// from frame to frame so that a zoomed-out frame is composed from a few
// device pixels per element instead of drawing every element at scale 1.
//
// A shrinking copy gives each device pixel the darkest value of each
// channel over the scale-1 units whose centres it holds (its block). An
// element is drawn once, alone, into a scratch context over white and once
// over black: a unit that keeps both grounds is one the element leaves
// alone; the others are its ink, kept at scale 1 with their colour over
// white and whether that colour depends on what lies under it. Folding the
// ink onto the blocks of the mapping gives the element's sprite: per block
// the darkest ink and which units of the block it inks.
//
// Where no unit of a block is inked by two elements, the frame's pixel is
// the darkest of the sprites meeting the block (units nobody inks are
// white, and white changes no minimum). Blocks where inks meet are composed
// unit by unit from the kept ink in container order; what that cannot tell
// (ink that depends on its ground over another element's ink) is handed
// back for the caller to draw as before. The composed blocks are kept in
// tiles, so that a frame that changes nothing copies them.
//
// The ink depends on the element alone and survives a change of mapping;
// the sprites are folded again when the mapping's blocks change. Scrolling
// moves the viewport origin only, which moves every block by whole device
// pixels: the sprites are kept in blocks without that origin.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/CDC.h"
#include "platform/Geometry.h"

class CWfFoldedSprites {
public:
    // Draws the element on the given context; false when it raised.
    using Draw = std::function<bool(CDC&)>;

    // One axis of the mapping: unit u falls in block
    // floor((u - org + 1/2) * viewport / window), before the viewport origin.
    struct Axis {
        std::int64_t org = 0, window = 1, viewport = 1;
        bool operator==(const Axis&) const = default;
        std::int64_t BlockOf(std::int64_t unit) const;
        // The first unit of a block: the smallest unit whose block is not
        // before it.
        std::int64_t FirstUnit(std::int64_t block) const;
        // The most units one block holds.
        std::int64_t Run() const { return (window + viewport - 1) / viewport; }
    };

    CWfFoldedSprites();
    ~CWfFoldedSprites();
    CWfFoldedSprites(const CWfFoldedSprites&) = delete;
    CWfFoldedSprites& operator=(const CWfFoldedSprites&) = delete;

    // Takes dc's mapping; false when it does not shrink both axes into
    // blocks of at most kMaxBlockUnits units, which the sprites do not serve.
    bool SetMapping(const CDC& dc);
    const Axis& X() const { return m_x; }
    const Axis& Y() const { return m_y; }

    // Tiles of kTile x kTile blocks composed from the sprites, kept for the
    // mapping until something drawn over them changes. A tile is found by
    // its column and row (tile tx holds blocks tx * kTile onwards, before
    // the viewport origin).
    static constexpr std::int64_t kTile = 128;
    struct Tile {
        std::vector<std::uint32_t> words;  // kTile rows of kTile blocks
        // Blocks the sprites could not settle, in logical units: they are
        // drawn as before on every frame that shows them.
        std::vector<CRect> undecided;
        std::uint64_t used = 0;
    };
    const Tile* FindTile(std::int64_t tx, std::int64_t ty);
    // Starts composing a tile: white, nothing placed.
    void BeginTile(std::int64_t tx, std::int64_t ty);
    // Composes the element whose state is stamp (the caller changes the
    // stamp whenever what the element draws may have changed) into the
    // tile begun: its sprite is made when it is missing, drawing through
    // draw on contexts made by like; parts, when not empty, hold all the
    // element draws within box. slot is the caller's hint where the
    // element's sprite is kept; owner tells the element's older states from
    // other elements. False when the element cannot be composed (it raised
    // while drawing, or the memory budget is spent): the caller draws it as
    // before, and the tile is not kept.
    // base, when not 0, names an older state of the element whose drawing
    // this one is, moved by shift: its ink is moved along instead of the
    // element being drawn again.
    bool Compose(std::uint32_t& slot, const void* owner, std::uint64_t stamp, const CRect& box,
                 const std::vector<CRect>& parts, CDC& like, const Draw& draw,
                 std::uint64_t base = 0, CPoint shift = CPoint());
    // Settles the blocks where inks meet and keeps the tile (unless an
    // element could not be composed into it).
    const Tile& EndTile();
    // Tiles that hold any block of the logical box are composed again.
    void Invalidate(const CRect& box);
    void DropTiles();
    // Ends a frame: what was not seen for longest goes when the kept memory
    // is over its budget.
    void EndFrame();

    void Clear();
    // Bytes kept for ink and sprites, and what the last frame did.
    std::size_t Bytes() const {
        return m_bytes + m_tiles.size() * static_cast<std::size_t>(kTile * kTile) * 4;
    }
    int LastComposed() const { return m_composed; }
    int LastMade() const { return m_made; }
    int LastShared() const { return m_sharedBlocks; }
    int LastTilesComposed() const { return m_tilesComposed; }
    std::size_t TileCount() const { return m_tiles.size(); }
    // Starts counting a frame.
    void BeginFrame();
    // The counts of the last frame made 0: a frame that kept the window's
    // pixels composed nothing.
    void ClearCounts() { m_composed = m_made = m_sharedBlocks = m_tilesComposed = 0; }

    static constexpr std::int64_t kMaxBlockUnits = 64;
    // Side of the scratch contexts; larger elements are drawn in tiles.
    static constexpr std::int32_t kScratchSide = 512;
    static constexpr std::size_t kBudget = std::size_t{48} << 20;
    // Bytes of ink and sprites past which no new sprite is made (the
    // elements are then drawn as before) and the oldest ones go.
    void SetBudget(std::size_t bytes) { m_budget = bytes; }
    // Tiles kept at least, and at most this many times those of a frame.
    static constexpr std::size_t kMinTiles = 256;

private:
    struct Record;
    struct Shared {
        std::uint32_t at;    // block index in the tile
        std::uint32_t id;    // position of the sprite in the frame
        std::uint64_t mask;  // units of the block the sprite inks
        bool operator<(const Shared& o) const { return at != o.at ? at < o.at : id < o.id; }
    };

    Record* Find(std::uint32_t& slot, std::uint64_t stamp);
    // The element's record of state base moved by shift to be the one of
    // stamp (box), its ink with it; null when there is none to move.
    Record* Moved(std::uint32_t slot, const void* owner, std::uint64_t base, CPoint shift,
                  std::uint64_t stamp, const CRect& box);
    // Whether units low .. high - 1 moved by shift fall each into the block
    // a fixed number of blocks (blocks) on from the one they were in.
    static bool BlocksMove(const Axis& axis, std::int64_t low, std::int64_t high,
                           std::int64_t shift, std::int64_t& blocks);
    // The two scratch contexts, made at the first ink; false when they
    // cannot be made.
    bool MakeScratch(CDC& like);
    bool MakeInk(Record& record, CDC& like, const std::vector<CRect>& parts, const Draw& draw);
    // The pixels of the scratch contexts drawn over white and over black.
    struct ScratchPixels {
        const std::uint32_t* white = nullptr;
        std::ptrdiff_t whiteStride = 0;
        const std::uint32_t* black = nullptr;
        std::ptrdiff_t blackStride = 0;
    };
    // Draws the element over both grounds within one scratch-sized tile of
    // its box, where its parts are; false when the drawing raised.
    bool DrawOnGrounds(const CRect& tile, const std::vector<CRect>& within, const Draw& draw);
    // Reads the tile's ink, row by row over the spans its parts cover.
    static void ReadTile(Record& record, const CRect& tile, const std::vector<CRect>& within,
                         const ScratchPixels& pixels);
    // Appends the ink of row y, units from .. to, from the row's words
    // over white and over black (indexed by unit).
    static void ScanRow(const std::uint32_t* white, const std::uint32_t* black, std::int32_t y,
                        std::int32_t from, std::int32_t to, Record& record);
    void Fold(Record& record);
    // The inked blocks [low, high] of one row of blocks (block row y,
    // columns from left) appended to the sprite.
    static void EmitBlocks(Record& record, std::int64_t y, std::int64_t left, std::int32_t low,
                           std::int32_t high, std::vector<std::uint32_t>& values,
                           std::vector<std::uint64_t>& masks);
    void Place(const Record& record, std::uint32_t id);
    // The block at index at of the tile, settled from the ink of the
    // sprites of group; false when it cannot be.
    bool ComposeBlock(const Shared* group, std::size_t count);
    // The logical units of the block at index at of the tile being composed.
    CRect UnitsOfBlock(std::uint32_t at) const;
    static std::uint64_t TileKey(std::int64_t tx, std::int64_t ty);
    void Account(Record& record, bool add);

    Axis m_x, m_y;
    std::uint64_t m_generation = 1;  // changes with the blocks of the mapping
    std::vector<std::unique_ptr<Record>> m_records;
    std::vector<std::uint32_t> m_free;
    std::size_t m_bytes = 0;
    std::size_t m_budget = kBudget;
    std::uint64_t m_frame = 0;
    std::unique_ptr<CDC> m_overWhite, m_overBlack;
    std::unordered_map<std::uint64_t, Tile> m_tiles;

    // The tile being composed: its key and first block, which sprite first
    // inked each block, the sprites placed and the blocks they share.
    std::uint64_t m_tileKey = 0;
    Tile m_tile;
    std::int64_t m_left = 0, m_top = 0;
    bool m_keep = true;
    std::vector<std::uint64_t> m_owner;
    std::uint64_t m_ownerStamp = 0;
    std::vector<const Record*> m_placed;
    std::vector<Shared> m_shared;
    std::size_t m_tilesSeen = 0;
    int m_composed = 0, m_made = 0, m_sharedBlocks = 0, m_tilesComposed = 0;
};
