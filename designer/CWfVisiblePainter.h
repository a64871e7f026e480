#pragma once
// Paints what a window shows of the canvas. The picture is the one of
// CWfCanvasPainter::Paint (the elements drawn at scale 1 from the canvas
// origin to the visible corner, then copied through the window's mapping),
// but only the logical part under the client area is drawn, in pieces of at
// most the client area's pixel count, and only the elements whose drawn
// box meets a piece draw there.
//
// The canvas extent still counts every element as drawing would: each
// element's box and drawn size are kept from the last time it drew, and an
// element is drawn again (on a context that only measures) when its
// geometry, selection or route has changed since, or when its route had
// not settled.
// The kept boxes are indexed by a grid, so a frame looks only at the
// elements near the visible area, at the lines whose route had not
// settled, and at the elements the model says changed since the last paint
// (with the lines of a changed node). When the model cannot say (a
// container changed, or too many changes) the frame goes through every
// element. Properties that change what an element draws without
// changing its geometry (name, font, pen) are not watched: whoever edits
// them calls Forget for that element.
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "designer/CWfBoxGrid.h"
#include "designer/CWfFoldedSprites.h"
#include "designer/CWfPieceLayout.h"
#include "model/CDrawLine.h"
#include "platform/CDC.h"
#include "platform/Geometry.h"

class CBoundsDC;
class CDrawObject;
class CDrawProcess;

class CWfVisiblePainter {
public:
    using Overlay = std::function<void(CDC&)>;

    CWfVisiblePainter();
    ~CWfVisiblePainter();
    CWfVisiblePainter(const CWfVisiblePainter&) = delete;
    CWfVisiblePainter& operator=(const CWfVisiblePainter&) = delete;

    // dc carries the window's mapping and shows client (device pixels);
    // corner is the visible logical corner, which bounds the picture as in
    // CWfCanvasPainter::Paint. overlay draws over the elements of each piece
    // in logical units. extent receives the measured canvas extent. False,
    // with nothing drawn, when no memory context can be made.
    bool Paint(CDC& dc, CDrawProcess& process, CSize client, CPoint corner, CSize total,
               CSize& extent, const Overlay& overlay = {});

    // Paints the window itself, as Paint does, but only the client pixels
    // of clip (device pixels of the client): they become what a whole
    // paint would show there, and no other pixel of dc changes. What the
    // window shows afterwards is remembered for Damage. Other contexts (a
    // picture, a printed page) go through Paint, after which Damage cannot
    // tell what the window shows until the window is painted whole again.
    bool PaintWindow(CDC& dc, CDrawProcess& process, CSize client, CPoint corner, CSize total,
                     CSize& extent, const Overlay& overlay, const CRect& clip);
    // Whether the window still shows what a paint now would draw, so that a
    // paint asked for can keep the window's pixels: the last window paint
    // had this mapping, client and corner, no element changed, was
    // forgotten or refreshed since, no route is still settling, and the
    // overlay covers the same box. The caller answers for the pixels
    // themselves (nothing else wrote them since) and for the overlay
    // drawing the same strokes. A kept frame is counted and leaves the
    // last paint's counters at 0.
    bool KeepsFrame(CDC& dc, const CDrawProcess& process, CSize client, CPoint corner,
                    const Overlay& overlay);
    // Paints whose window kept its pixels, since the painter was made.
    std::uint64_t KeptFrames() const { return m_keptFrames; }

    // The device pixels of the window that the next paint would draw
    // otherwise than the window shows them: the old and new boxes of every
    // element that changed since (a moved node's lines, arrowheads,
    // captions and selection marks among them) and of the overlay. dc is
    // the window's context prepared with its mapping. The elements are
    // measured aside: each is drawn on a context that only measures and
    // left as it was (its route, its drawn size), so painting still
    // advances routes as before. False when that cannot be told (no window paint yet, another
    // mapping or client, a container changed, too many changes, elements
    // forgotten or refreshed): the whole window is due.
    bool Damage(CDC& dc, CDrawProcess& process, CSize client, CPoint corner, const Overlay& overlay,
                CRect& device);

    // What is kept of the element is dropped, in time independent of the
    // route's size; the painter keeps no pointer to it afterwards, so it
    // may be freed. Call it before an element leaves the container.
    void Forget(const CDrawObject* element);
    void Forget(const std::vector<const CDrawObject*>& elements);
    // The element stays but draws differently (name, font, pen, routing):
    // it is measured and drawn again at the next paint.
    void Refresh(const CDrawObject* element);
    // Everything kept is dropped at once (the whole route is replaced).
    void ForgetAll();

    // Paints run since the painter was made.
    std::uint64_t Paints() const { return m_paints; }
    // Elements drawn into pieces, and elements measured, by the last paint.
    int LastDrawn() const { return m_lastDrawn; }
    int LastMeasured() const { return m_lastMeasured; }
    // Pieces of the last paint filled white without being drawn.
    int LastBlankPieces() const { return m_lastBlank; }
    // Zoomed out: whether the last paint was composed from folded sprites,
    // the elements it composed into tiles, the sprites it made, and the
    // bytes the sprites and tiles keep.
    bool LastFolded() const { return m_lastFolded; }
    int LastComposed() const { return m_lastComposed; }
    int LastSpritesMade() const { return m_lastMade; }
    int LastShared() const { return m_sprites.LastShared(); }
    int LastTilesComposed() const { return m_sprites.LastTilesComposed(); }
    std::size_t SpriteBytes() const { return m_sprites.Bytes(); }
    void SetSpriteBudget(std::size_t bytes) { m_sprites.SetBudget(bytes); }

    // What the last paint kept of one element, for a reader that shows the
    // drawing another way (a small overview): the box of what it drew and,
    // for a line, the route it drew. Valid during the visit only.
    struct Kept {
        const CDrawObject* element;
        CRect box;
        const CPointList* route;  // null for a node
        std::uint64_t stamp;      // changes whenever the painter records it anew
    };
    // Every element kept, in container order; an element that raised while
    // drawing has an empty box.
    void VisitKept(const std::function<void(const Kept&)>& visit) const;

private:
    // The mapping and bounds of the picture the window shows.
    struct Shown {
        bool known = false;
        int mapMode = 0;
        CPoint windowOrg, viewportOrg;
        CSize windowExt, viewportExt, client;
        CPoint corner;
        CRect overlay;  // logical box of the overlay drawn (empty: none)
        bool operator==(const Shown&) const = default;
    };
    static Shown MappingOf(const CDC& dc, CSize client, CPoint corner);
    // The overlay's bounds in logical units, measured on a context that
    // only measures.
    static CRect OverlayBounds(const Overlay& overlay, CDC& metrics);
    // The last paint's counters made 0, as a paint starts them.
    void ClearLastCounts();
    // Paint's work on dc, whichever context it is.
    bool PaintOn(CDC& dc, CDrawProcess& process, CSize client, CPoint corner, CSize total,
                 CSize& extent, const Overlay& overlay);

    struct Entry {
        CDrawObject* element = nullptr;
        CDrawWorkNode* node = nullptr;  // the element as what it is
        CDrawLine* line = nullptr;
        bool valid = false;
        bool failed = false;                       // raised while drawing: no box, no size
        bool settled = false;                      // the last route update left the route as it was
        CRect box;                                 // logical box of what it drew (empty: nothing)
        CRect indexed;                             // the box as the grid holds it
        std::vector<CRect> parts;                  // what it drew within the box; empty: all of it
        const CDrawWorkNode* startNode = nullptr;  // a line's ends as m_linesOf holds them
        const CDrawWorkNode* endNode = nullptr;
        CRect rect, startRect, endRect;
        CPoint location, startDrag, endDrag;
        const void* picture = nullptr;
        int selected = 0;
        CPointList route;         // route after the last drawing
        CPointList before;        // route before the first drawing of this paint
        std::uint64_t frame = 0;  // paint that last drew or measured it
        std::uint64_t shown = 0;  // paint whose visible set holds it
        std::uint64_t stamp = 0;  // changes whenever the state above is recorded
        std::uint32_t slot = UINT32_MAX;  // where its folded sprite is kept
        // Since the state of stamp inkBase (0: none) the element only moved
        // by inkShift, drawing the same units: its kept ink is moved along.
        std::uint64_t inkBase = 0;
        CPoint inkShift;
    };

    // into becomes the box of into and r (an empty one adds nothing).
    static void Grow(CRect& into, const CRect& r);
    // a is not empty and shares a unit with b.
    static bool Meets(const CRect& a, const CRect& b);
    bool IsCurrent(const Entry& entry, CDrawObject* element) const;
    // Asks for the memory IsCurrent reads: the element and its own route
    // (stage 0), then what a line points to (stage 1, once the line is in).
    static void Prefetch(const Entry& entry, int stage);
    void Record(Entry& entry, CDrawObject* element);
    // Draws the element on dc as painting does: the coded errors of a
    // broken record leave it out. A line drawn again in the same paint
    // starts from the route it had before the first drawing, so each paint
    // advances a route once.
    bool DrawOnce(Entry& entry, CDrawObject* element, CDC& dc);
    void Measure(Entry& entry, CDrawObject* element, CDC& like);
    // Whether the entry as recorded now is the one recorded before (was)
    // moved by d, drawing the same units moved; d receives the move.
    static bool OnlyMoved(const Entry& was, const Entry& now, CPoint& d);
    // The box the element would draw now, on bounds, the element left as
    // it was; empty when it raises.
    static CRect MeasureAside(const Entry& entry, CBoundsDC& bounds);
    // Brings the grid and the kept size of entry i up to date.
    void Index(std::uint32_t i);
    // Walks every element: measures those that changed, finds the container
    // again when it changed, and collects the unsettled ones.
    void CheckAll(const CDrawProcess& process, CDC& metrics);
    // One walk of the container in entry order, measuring and indexing;
    // false as soon as an element is not where its entry is. Elements
    // appended after the kept entries get entries of their own.
    bool CheckInOrder(const CDrawProcess& process, std::size_t kept, bool moved, CDC& metrics);
    // Entries made anew in container order, each kept one moved along.
    void Realign(const CDrawProcess& process);
    static void Classify(Entry& entry, CDrawObject* element);
    // Measures only the unsettled entries and the ones that changed since
    // the last paint; false, with nothing done, when the model's change
    // log cannot tell which changed.
    bool CheckChanged(CDC& metrics);
    // Appends the entries the model's change log names since the last
    // paint, with the lines of a changed node, sorted and once each;
    // false when the log cannot tell.
    bool ChangedSince(std::vector<std::uint32_t>& changed) const;
    void CheckUnsettled(CDC& metrics);
    // Finds entries by element, and a node's lines; Link adds entry i.
    void BuildLinks();
    void Link(std::uint32_t i);
    // The logical area the client shows, within the picture's corner.
    static CRect AreaShown(CDC& dc, CSize client, CPoint corner);
    // Lays out the pieces and makes the memory context their size; false
    // when none can be made.
    bool PlanPieces(CDC& dc, CSize client, const CRect& area);
    // m_visible := the entries whose box meets the area, in container order.
    void CollectVisible(const CRect& area);
    // m_band := the visible entries whose box meets r, in container order,
    // asked of the grid rather than scanned from every visible entry.
    void CollectMeeting(const CRect& r);
    CSize MeasuredExtent(CSize total);
    // Draws the visible elements and the overlay on dc itself.
    void PaintDirect(CDC& dc, const CRect& area, const Overlay& overlay);
    // Draws the visible elements of area piece by piece into the memory
    // context and copies each piece to dc.
    void PaintPieces(CDC& dc, CSize client, const CRect& area, const Overlay& overlay);
    // m_sampled := the logical rows the copy shows, in order.
    void SampleRows(CDC& dc, CSize client, const CRect& area);
    // The overlay's bounds on the memory context grown by 2 units (empty
    // without a drawing overlay); parts, when given, receives its parts.
    CRect OverlayBox(const Overlay& overlay, std::vector<CRect>* parts);
    // Zoomed out on both axes: no element of the band and nothing of the
    // overlay meets the piece, and its device pixels are filled white.
    bool IsBlank(const CRect& piece, const CRect& overlayBox) const;
    void FillBlank(CDC& dc, const CRect& piece);
    // One piece of a copy that does not shrink both axes: the sampled rows
    // [firstRow, endRow) made white, the elements and overlay drawn, the
    // piece copied.
    void PaintSampled(CDC& dc, const CRect& piece, std::size_t firstRow, std::size_t endRow,
                      const Overlay& overlay);
    // One piece of a copy that shrinks both axes: the memory context made
    // white where the last piece drew, the piece's elements and overlay
    // drawn, and the copy told where they inked.
    void PaintInked(CDC& dc, const CRect& piece, const Overlay& overlay, const CRect& overlayBox);
    // A copy that shrinks both axes composed from the elements' folded
    // sprites; what they cannot give (elements not kept, the overlay,
    // blocks where inks meet in ways the kept ink cannot tell) is drawn
    // piece by piece as PaintInked does. False, with nothing drawn, when
    // the mapping or the window does not allow it.
    bool PaintFolded(CDC& dc, CSize client, const CRect& area, const Overlay& overlay);
    // The device pixels of the area's blocks within the client, and the
    // viewport origin the blocks are counted from.
    struct Blocks {
        std::int64_t left = 0, top = 0, right = 0, bottom = 0;
        CPoint origin;
    };
    Blocks BlocksShown(CDC& dc, CSize client, const CRect& area) const;
    // Copies the tiles under the blocks to the window's pixels, composing
    // those not kept; what a tile could not decide goes to m_exact.
    void CopyTiles(const Blocks& blocks, std::uint32_t* words, std::ptrdiff_t stride);
    const CWfFoldedSprites::Tile& ComposeTile(std::int64_t tx, std::int64_t ty);
    // What goes to m_exact: the area's units in blocks it shares with the
    // units beside it, an entry drawn as pieces are, and the overlay (whose
    // box, grown, is returned; empty without one).
    void NoteAreaEdges(const Blocks& blocks, const CRect& area);
    void NoteExact(const Entry& entry);
    CRect NoteOverlay(const Overlay& overlay);
    // The entry is drawn from its folded sprite: a node, or a line whose
    // route has settled, that drew without raising.
    static bool Keeps(const Entry& entry);
    // Draws the parts of the pieces that m_exact meets, each part grown to
    // whole blocks of the mapping.
    void DrawExact(CDC& dc, const CRect& area, const Overlay& overlay, const CRect& overlayBox);

    std::vector<Entry> m_entries;            // in container order
    std::vector<CSize> m_sizes;              // drawn size of each entry, 0 when it failed
    std::vector<std::uint32_t> m_unsettled;  // entries measured again on every paint
    CWfBoxGrid m_grid;
    std::unordered_map<const CDrawObject*, std::uint32_t> m_index;
    std::unordered_map<const CDrawObject*, std::vector<std::uint32_t>> m_linesOf;
    bool m_linksChanged = true;
    const CDrawProcess* m_process = nullptr;  // container of the last paint
    std::uint64_t m_seenChanges = 0;          // the model's change count after the last paint
    bool m_stale = true;                      // entries were forgotten since
    std::unique_ptr<CDC> m_memory;
    CSize m_memorySize;
    CWfPieceLayout m_layout;
    // Kept from paint to paint so that a frame allocates nothing: the
    // entries meeting the visible area, those meeting one row of pieces,
    // and the logical rows the copy shows.
    std::vector<std::uint32_t> m_visible, m_band;
    std::vector<std::int32_t> m_sampled;
    // Zoomed out, the memory context is white but where the last piece
    // drew (m_dirty, its device pixels; m_dirtyAll: anywhere), and only
    // there is it made white again; m_ink is what the piece being drawn
    // inks, in logical units, and m_parts what Measure collects.
    std::vector<CRect> m_dirty, m_ink, m_parts;
    CWfFoldedSprites m_sprites;
    std::uint64_t m_stamps = 0;
    // Zoomed out, the logical rectangles drawn as pieces are, and the part
    // of each piece they meet.
    std::vector<CRect> m_exact, m_exactPieces;
    // Boxes of kept entries measured since the last folded paint, as they
    // were and as they are: the tiles under them are composed again.
    std::vector<CRect> m_changedBoxes;
    bool m_dirtyAll = false;
    std::uint64_t m_frame = 0;
    std::uint64_t m_paints = 0;
    std::uint64_t m_keptFrames = 0;
    std::vector<std::uint32_t> m_damaged;  // entries Damage looks at
    Entry m_was;                           // what Measure changes of an entry, before
    Shown m_shown;
    // Kept overall maxima of the drawn sizes, and whether a size that
    // reached one of them went down since (then they are counted again).
    CSize m_maxSize;
    bool m_maxStale = true;
    int m_lastDrawn = 0;
    int m_lastMeasured = 0;
    int m_lastBlank = 0;
    bool m_lastFolded = false;
    int m_lastComposed = 0;
    int m_lastMade = 0;
};
