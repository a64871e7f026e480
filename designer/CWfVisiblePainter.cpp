#include "designer/CWfVisiblePainter.h"

#include <algorithm>
#include <unordered_map>

#include "designer/CWfCanvasPainter.h"
#include "foundation/CVantorException.h"
#include "model/CDrawProcess.h"
#include "model/ElementKind.h"
#include "platform/CBoundsDC.h"
#include "platform/SafeInt.h"

using platform::Clamp32;

namespace {

constexpr std::size_t kAhead = 16;
// Parts of an element's drawing kept beside its box.
constexpr std::size_t kMaxParts = 64;
// Changed boxes past which the tiles of folded sprites are dropped whole.
constexpr std::size_t kMaxChangedBoxes = 4096;

// a moved by (dx, dy), within the coordinate range.
CRect Moved(const CRect& a, std::int64_t dx, std::int64_t dy) {
    return CRect(Clamp32(a.left + dx), Clamp32(a.top + dy), Clamp32(a.right + dx),
                 Clamp32(a.bottom + dy));
}

// The part of a inside b; false when there is none.
bool Overlap(const CRect& a, const CRect& b, CRect& out) {
    out = CRect(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom));
    return out.left < out.right && out.top < out.bottom;
}

}  // namespace

void CWfVisiblePainter::Grow(CRect& into, const CRect& r) {
    if (r.IsRectEmpty()) return;
    if (into.IsRectEmpty()) {
        into = r;
        return;
    }
    into = CRect(std::min(into.left, r.left), std::min(into.top, r.top),
                 std::max(into.right, r.right), std::max(into.bottom, r.bottom));
}

bool CWfVisiblePainter::Meets(const CRect& a, const CRect& b) {
    return !a.IsRectEmpty() && a.left < b.right && b.left < a.right && a.top < b.bottom &&
           b.top < a.bottom;
}

CWfVisiblePainter::CWfVisiblePainter() = default;
CWfVisiblePainter::~CWfVisiblePainter() = default;

void CWfVisiblePainter::Prefetch(const Entry& entry, int stage) {
    // A forgotten entry holds no element: nothing to bring in, and no
    // address to offset.
    if (!entry.element) return;
    if (stage == 0) {
        __builtin_prefetch(entry.element);
        __builtin_prefetch(reinterpret_cast<const char*>(entry.element) + 64);
        __builtin_prefetch(reinterpret_cast<const char*>(entry.element) + 128);
        __builtin_prefetch(entry.route.data());
    } else if (entry.line) {
        __builtin_prefetch(entry.line->GetStartObj());
        __builtin_prefetch(reinterpret_cast<const char*>(entry.line->GetStartObj()) + 64);
        __builtin_prefetch(entry.line->GetEndObj());
        __builtin_prefetch(reinterpret_cast<const char*>(entry.line->GetEndObj()) + 64);
        __builtin_prefetch(entry.line->GetListPoint()->data());
    }
}

void CWfVisiblePainter::Forget(const CDrawObject* element) {
    // The index holds every entry of the last paint; an element added since
    // has no entry to forget.
    const auto it = element ? m_index.find(element) : m_index.end();
    if (it == m_index.end()) return;
    Entry& entry = m_entries[it->second];
    // The element may be freed next: the entry keeps no pointer to it, so
    // no later walk (prefetching a line's ends among them) reads it, and
    // the next paint finds the container changed and aligns again.
    entry.element = nullptr;
    entry.node = nullptr;
    entry.line = nullptr;
    entry.valid = false;
    m_index.erase(it);
    m_linksChanged = true;
    m_stale = true;
}

void CWfVisiblePainter::Forget(const std::vector<const CDrawObject*>& elements) {
    for (const CDrawObject* element : elements) Forget(element);
}

void CWfVisiblePainter::Refresh(const CDrawObject* element) {
    const auto it = element ? m_index.find(element) : m_index.end();
    if (it == m_index.end()) return;
    m_entries[it->second].valid = false;
    m_stale = true;
}

void CWfVisiblePainter::ForgetAll() {
    m_entries.clear();
    m_sizes.clear();
    m_maxStale = true;
    m_shown.known = false;
    m_unsettled.clear();
    m_grid.Clear();
    m_index.clear();
    m_linesOf.clear();
    m_sprites.Clear();
    m_stale = true;
}

bool CWfVisiblePainter::IsCurrent(const Entry& entry, CDrawObject* element) const {
    if (!entry.valid || entry.element != element || entry.selected != element->GetCurSelected())
        return false;
    if (entry.node) {
        return entry.rect == entry.node->GetRect() && entry.location == entry.node->GetLocation() &&
               entry.picture == entry.node->GetBitmap().GetData().get();
    }
    if (entry.line) {
        CDrawLine* line = entry.line;
        return entry.settled && entry.startRect == line->GetStartRect() &&
               entry.endRect == line->GetEndRect() && entry.startDrag == line->GetStartDrag() &&
               entry.endDrag == line->GetEndDrag() && entry.route == *line->GetListPoint();
    }
    return false;  // an element of another kind is measured on every paint
}

void CWfVisiblePainter::Record(Entry& entry, CDrawObject* element) {
    entry.valid = true;
    entry.stamp = ++m_stamps;
    entry.selected = element->GetCurSelected();
    if (entry.node) {
        entry.rect = entry.node->GetRect();
        entry.location = entry.node->GetLocation();
        entry.picture = entry.node->GetBitmap().GetData().get();
    } else if (entry.line) {
        CDrawLine* line = entry.line;
        entry.startRect = line->GetStartRect();
        entry.endRect = line->GetEndRect();
        entry.startDrag = line->GetStartDrag();
        entry.endDrag = line->GetEndDrag();
        entry.route = *line->GetListPoint();
        entry.settled = entry.route == entry.before;
    }
}

bool CWfVisiblePainter::DrawOnce(Entry& entry, CDrawObject* element, CDC& dc) {
    if (entry.line) {
        if (entry.frame != m_frame) entry.before = *entry.line->GetListPoint();
        else *entry.line->GetListPoint() = entry.before;
    }
    entry.frame = m_frame;
    // An element that fails half-way may leave its pen or font selected:
    // the context goes back to the state from before it.
    const int level = dc.SaveDC();
    try {
        element->Draw(&dc);
    } catch (const CVantorException&) {
        dc.RestoreDC(level);
        return false;
    }
    dc.RestoreDC(level);
    return true;
}

void CWfVisiblePainter::Measure(Entry& entry, CDrawObject* element, CDC& like) {
    // What a kept entry drew, and what it draws now, is composed again.
    if (entry.stamp != 0 && Keeps(entry)) m_changedBoxes.push_back(entry.box);
    // What the entry was, for telling a move from a change (the copy
    // reuses the storage of the one before).
    const bool had = entry.valid && !entry.failed && entry.stamp != 0;
    if (had) m_was = entry;
    const std::uint64_t stampWas = entry.stamp;
    CBoundsDC bounds(like);
    m_parts.clear();
    bounds.KeepParts(&m_parts);
    entry.failed = !DrawOnce(entry, element, bounds);
    entry.box = bounds.HasBounds() && !entry.failed ? bounds.GetBounds() : CRect();
    // The parts are kept where they cover much less than the box (a long
    // slanted line), and only a few of them.
    std::int64_t area = 0;
    for (const CRect& part : m_parts) area += std::int64_t{part.Width()} * part.Height();
    const bool sparse = !entry.box.IsRectEmpty() && m_parts.size() <= kMaxParts &&
                        2 * area < std::int64_t{entry.box.Width()} * entry.box.Height();
    if (sparse) entry.parts.assign(m_parts.begin(), m_parts.end());
    else entry.parts.clear();
    Record(entry, element);
    CPoint d;
    if (had && !entry.failed && OnlyMoved(m_was, entry, d)) {
        // A settled route moved whole with both its ends is where routing
        // leaves it (were it not, the next paint finds it changed).
        if (entry.line && m_was.settled) entry.settled = true;
        if (entry.inkBase == 0) {
            entry.inkBase = stampWas;
            entry.inkShift = CPoint(0, 0);
        }
        entry.inkShift += d;
    } else {
        entry.inkBase = 0;
    }
    if (Keeps(entry)) m_changedBoxes.push_back(entry.box);
    ++m_lastMeasured;
}

bool CWfVisiblePainter::OnlyMoved(const Entry& was, const Entry& now, CPoint& d) {
    if (was.selected != now.selected || was.node != now.node || was.line != now.line ||
        was.box.Size() != now.box.Size() || now.box.IsRectEmpty())
        return false;
    d = now.box.TopLeft() - was.box.TopLeft();
    auto movedRect = [&](const CRect& a, const CRect& b) {
        return CRect(a.left + d.x, a.top + d.y, a.right + d.x, a.bottom + d.y) == b;
    };
    // A drag point of (0, 0) is none and stays none.
    auto movedDrag = [&](CPoint a, CPoint b) {
        return (a == CPoint(0, 0) && b == a) || a + d == b;
    };
    if (now.node)
        return was.picture == now.picture && movedRect(was.rect, now.rect) &&
               was.location + d == now.location;
    if (!now.line || was.route.size() != now.route.size() ||
        !movedRect(was.startRect, now.startRect) || !movedRect(was.endRect, now.endRect) ||
        !movedDrag(was.startDrag, now.startDrag) || !movedDrag(was.endDrag, now.endDrag))
        return false;
    for (std::size_t i = 0; i < now.route.size(); ++i)
        if (was.route[i] + d != now.route[i]) return false;
    return true;
}

void CWfVisiblePainter::Index(std::uint32_t i) {
    Entry& entry = m_entries[i];
    if (entry.indexed != entry.box) {
        m_grid.Remove(i, entry.indexed);
        m_grid.Add(i, entry.box);
        entry.indexed = entry.box;
    }
    const CSize size = entry.failed ? CSize(0, 0) : entry.element->GetSize();
    const CSize was = m_sizes[i];
    m_sizes[i] = size;
    // The maxima follow a size that grows; one that shrank from a maximum
    // has them counted again.
    if ((was.cx == m_maxSize.cx && size.cx < was.cx) ||
        (was.cy == m_maxSize.cy && size.cy < was.cy))
        m_maxStale = true;
    m_maxSize.cx = std::max(m_maxSize.cx, size.cx);
    m_maxSize.cy = std::max(m_maxSize.cy, size.cy);
}

void CWfVisiblePainter::Classify(Entry& entry, CDrawObject* element) {
    entry.element = element;
    entry.node = AsWorkNode(element);
    entry.line = entry.node ? nullptr : AsLine(element);
}

void CWfVisiblePainter::CheckAll(const CDrawProcess& process, CDC& metrics) {
    // Entries follow the container; when it changed, the kept ones are
    // found again by element and the grid is made anew. The common case,
    // an unchanged container, is checked in the same pass that measures,
    // so a frame walks the container's list once.
    if (m_sizes.size() != m_entries.size()) {
        m_sizes.assign(m_entries.size(), CSize(0, 0));
        m_maxStale = true;
    }
    const std::size_t kept = m_entries.size();
    bool moved = false;
    while (!CheckInOrder(process, kept, moved, metrics)) {
        Realign(process);
        moved = true;
    }
    if (moved) {
        // The order elements are drawn in may have changed.
        m_sprites.DropTiles();
        m_grid.Clear();
        for (std::uint32_t i = 0; i < m_entries.size(); ++i) {
            m_entries[i].indexed = CRect();
            Index(i);
        }
    }
    if (moved || m_linksChanged || m_index.size() > m_entries.size() || m_index.size() < kept) {
        BuildLinks();
    } else {
        // Only appended entries are new: their links are added to the rest.
        for (std::uint32_t i = static_cast<std::uint32_t>(m_index.size()); i < m_entries.size();
             ++i)
            Link(i);
    }
}

void CWfVisiblePainter::Realign(const CDrawProcess& process) {
    const CDrawProcess::ElementList& elements = process.GetAllElements();
    // The links' index already maps each element of the last paint to its
    // entry (a forgotten one is out of it); an entry it misses, or one whose
    // place it no longer names, starts afresh.
    std::vector<Entry> entries(elements.size());
    std::size_t i = 0;
    for (CDrawObject* element : elements) {
        Entry& entry = entries[i++];
        const auto it = m_index.find(element);
        if (it != m_index.end() && it->second < m_entries.size() &&
            m_entries[it->second].element == element)
            entry = std::move(m_entries[it->second]);
        else
            entry = Entry{};
        Classify(entry, element);
    }
    m_entries = std::move(entries);
    m_sizes.assign(m_entries.size(), CSize(0, 0));
    m_maxStale = true;
}

bool CWfVisiblePainter::CheckInOrder(const CDrawProcess& process, std::size_t kept, bool moved,
                                     CDC& metrics) {
    m_unsettled.clear();
    std::size_t i = 0;
    for (CDrawObject* element : process.GetAllElements()) {
        // Elements appended after the kept ones (a paste, a placed node)
        // get entries of their own: no new alignment of all.
        if (i == m_entries.size() && !moved && i >= kept) {
            Classify(m_entries.emplace_back(), element);
            m_sizes.emplace_back(0, 0);
        }
        if (i == m_entries.size() || m_entries[i].element != element) return false;
        // Checking an element waits mostly on memory: the element, a line's
        // end nodes and its route are asked for a few entries ahead.
        if (i + kAhead < m_entries.size()) Prefetch(m_entries[i + kAhead], 0);
        if (i + kAhead / 2 < m_entries.size()) Prefetch(m_entries[i + kAhead / 2], 1);
        Entry& entry = m_entries[i];
        if (!IsCurrent(entry, element)) Measure(entry, element, metrics);
        if (!moved) Index(static_cast<std::uint32_t>(i));
        // An appended entry is linked later, with the others' links kept.
        if (entry.line && i < kept &&
            (entry.line->GetStartObj() != entry.startNode ||
             entry.line->GetEndObj() != entry.endNode))
            m_linksChanged = true;
        if (!entry.node && !(entry.line && entry.settled))
            m_unsettled.push_back(static_cast<std::uint32_t>(i));
        ++i;
    }
    return i == m_entries.size();
}

void CWfVisiblePainter::BuildLinks() {
    // The maps keep their nodes: each element's place is set again and each
    // node's lines listed again, instead of a map node allocated anew for
    // every element of the route after any change of the container.
    for (auto& [node, lines] : m_linesOf) lines.clear();
    m_index.reserve(m_entries.size());
    for (std::uint32_t i = 0; i < m_entries.size(); ++i) Link(i);
    // What no entry names any more goes: an element left without being
    // forgotten, a node whose lines all went.
    std::erase_if(m_index, [this](const auto& kv) {
        return kv.second >= m_entries.size() || m_entries[kv.second].element != kv.first;
    });
    std::erase_if(m_linesOf, [](const auto& kv) { return kv.second.empty(); });
    m_linksChanged = false;
}

void CWfVisiblePainter::Link(std::uint32_t i) {
    Entry& entry = m_entries[i];
    m_index.insert_or_assign(entry.element, i);
    if (!entry.line) return;
    entry.startNode = entry.line->GetStartObj();
    entry.endNode = entry.line->GetEndObj();
    if (entry.startNode) m_linesOf[entry.startNode].push_back(i);
    if (entry.endNode && entry.endNode != entry.startNode) m_linesOf[entry.endNode].push_back(i);
}

bool CWfVisiblePainter::ChangedSince(std::vector<std::uint32_t>& changed) const {
    const std::uint64_t now = wfmodel::DrawChanges();
    if (m_linksChanged || now - m_seenChanges > wfmodel::kChangeLog) return false;
    for (std::uint64_t change = m_seenChanges; change != now; ++change) {
        const CDrawObject* element = wfmodel::ChangedElement(change);
        auto it = element ? m_index.find(element) : m_index.end();
        if (it == m_index.end()) return false;  // a container, or an element this one does not hold
        const Entry& entry = m_entries[it->second];
        if (entry.line && (entry.line->GetStartObj() != entry.startNode ||
                           entry.line->GetEndObj() != entry.endNode))
            return false;
        changed.push_back(it->second);
        if (auto lines = m_linesOf.find(element); lines != m_linesOf.end())
            changed.insert(changed.end(), lines->second.begin(), lines->second.end());
    }
    std::sort(changed.begin(), changed.end());
    changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
    return true;
}

bool CWfVisiblePainter::CheckChanged(CDC& metrics) {
    std::vector<std::uint32_t> changed;
    if (!ChangedSince(changed)) return false;
    for (std::uint32_t i : changed) {
        Entry& entry = m_entries[i];
        if (!IsCurrent(entry, entry.element)) Measure(entry, entry.element, metrics);
        Index(i);
        if (!entry.node && !(entry.line && entry.settled)) m_unsettled.push_back(i);
    }
    if (!changed.empty()) {
        std::sort(m_unsettled.begin(), m_unsettled.end());
        m_unsettled.erase(std::unique(m_unsettled.begin(), m_unsettled.end()), m_unsettled.end());
    }
    CheckUnsettled(metrics);
    return true;
}

void CWfVisiblePainter::CheckUnsettled(CDC& metrics) {
    std::size_t kept = 0;
    for (std::uint32_t i : m_unsettled) {
        Entry& entry = m_entries[i];
        if (!IsCurrent(entry, entry.element)) Measure(entry, entry.element, metrics);
        Index(i);
        if (!entry.node && !(entry.line && entry.settled)) m_unsettled[kept++] = i;
    }
    m_unsettled.resize(kept);
}

bool CWfVisiblePainter::Paint(CDC& dc, CDrawProcess& process, CSize client, CPoint corner,
                              CSize total, CSize& extent, const Overlay& overlay) {
    // What this paint measures is not what the window shows.
    m_shown.known = false;
    return PaintOn(dc, process, client, corner, total, extent, overlay);
}

bool CWfVisiblePainter::PaintOn(CDC& dc, CDrawProcess& process, CSize client, CPoint corner,
                                CSize total, CSize& extent, const Overlay& overlay) {
    ++m_frame;
    ++m_paints;
    ClearLastCounts();
    if (client.cx <= 0 || client.cy <= 0 || corner.x <= 0 || corner.y <= 0) return false;
    const CRect area = AreaShown(dc, client, corner);

    // At one device unit per logical unit on a surface of the client's
    // size the window is drawn on directly: the picture would cover it
    // whole and the copy would move every pixel by the scroll position
    // only. Otherwise the area is drawn in pieces, each within the sides a
    // surface may have.
    const bool direct = dc.GetWindowExt() == dc.GetViewportExt() && dc.GetSurfaceSize() == client;
    if (!direct && !PlanPieces(dc, client, area)) return false;
    CDC& metrics = direct ? dc : *m_memory;
    if (!direct) m_memory->SetWindowOrg(CPoint(0, 0));

    const CDrawProcess::ElementList& elements = process.GetAllElements();
    if (m_stale || m_process != &process || elements.size() != m_entries.size() ||
        !CheckChanged(metrics))
        CheckAll(process, metrics);
    m_process = &process;
    m_stale = false;
    // Whatever the painting below changes is its own doing: routes it
    // advances are checked again as unsettled ones.
    struct Seen {
        std::uint64_t& seen;
        ~Seen() { seen = wfmodel::DrawChanges(); }
    } seen{m_seenChanges};

    CollectVisible(area);
    extent = MeasuredExtent(total);
    // Tiles of folded sprites know what changed only from the boxes
    // collected for them; a paint that does not compose from them drops
    // them, and so does a long list.
    if (area.IsRectEmpty() || direct || m_changedBoxes.size() > kMaxChangedBoxes) {
        if (!m_changedBoxes.empty()) m_sprites.DropTiles();
        m_changedBoxes.clear();
    }
    if (area.IsRectEmpty()) return true;

    if (direct) {
        PaintDirect(dc, area, overlay);
        return true;
    }
    if (!PaintFolded(dc, client, area, overlay)) {
        PaintPieces(dc, client, area, overlay);
        if (!m_changedBoxes.empty()) m_sprites.DropTiles();
        m_changedBoxes.clear();
    }
    return true;
}

CRect CWfVisiblePainter::AreaShown(CDC& dc, CSize client, CPoint corner) {
    // The logical area under the client area, a unit wider on each side
    // than the rounded corners say, within the picture's bounds.
    CPoint from(0, 0), to(client.cx, client.cy);
    dc.DPtoLP(&from);
    dc.DPtoLP(&to);
    return CRect(std::max(0, Clamp32(std::int64_t{from.x} - 1)),
                 std::max(0, Clamp32(std::int64_t{from.y} - 1)),
                 std::min(corner.x, Clamp32(std::int64_t{to.x} + 2)),
                 std::min(corner.y, Clamp32(std::int64_t{to.y} + 2)));
}

bool CWfVisiblePainter::PlanPieces(CDC& dc, CSize client, const CRect& area) {
    m_layout.Plan(dc, client, area.IsRectEmpty() ? CRect(0, 0, 1, 1) : area);
    if (m_memory && m_memorySize == m_layout.PieceSize()) return true;
    // A memory context of another size starts white all over.
    m_memory.reset();
    m_memory = dc.CreateCompatibleDC(m_layout.PieceSize());
    m_memorySize = m_layout.PieceSize();
    m_dirty.clear();
    m_dirtyAll = false;
    return m_memory != nullptr;
}

void CWfVisiblePainter::CollectVisible(const CRect& area) {
    m_visible.clear();
    m_grid.Query(area, m_visible);
    std::erase_if(m_visible, [&](std::uint32_t i) { return !Meets(m_entries[i].box, area); });
    for (std::uint32_t i : m_visible) m_entries[i].shown = m_frame;
}

void CWfVisiblePainter::CollectMeeting(const CRect& r) {
    m_band.clear();
    m_grid.Query(r, m_band);
    // The grid answers in container order; only what this paint shows stays.
    std::erase_if(m_band, [&](std::uint32_t i) {
        return m_entries[i].shown != m_frame || !Meets(m_entries[i].box, r);
    });
}

CSize CWfVisiblePainter::MeasuredExtent(CSize total) {
    // The largest drawn size with the margin, never below the canvas.
    if (m_maxStale) {
        m_maxSize = CSize(0, 0);
        for (const CSize& size : m_sizes) {
            m_maxSize.cx = std::max(m_maxSize.cx, size.cx);
            m_maxSize.cy = std::max(m_maxSize.cy, size.cy);
        }
        m_maxStale = false;
    }
    const std::int32_t maxX = m_maxSize.cx, maxY = m_maxSize.cy;
    return CSize(std::max(Clamp32(std::int64_t{maxX} + CWfCanvasPainter::kCanvasMargin), total.cx),
                 std::max(Clamp32(std::int64_t{maxY} + CWfCanvasPainter::kCanvasMargin), total.cy));
}

void CWfVisiblePainter::PaintDirect(CDC& dc, const CRect& area, const Overlay& overlay) {
    const int level = dc.SaveDC();
    dc.FillSolidRect(area, RGB(255, 255, 255));
    for (std::uint32_t i : m_visible) DrawOnce(m_entries[i], m_entries[i].element, dc);
    m_lastDrawn = static_cast<int>(m_visible.size());
    if (overlay) overlay(dc);
    dc.RestoreDC(level);
}

void CWfVisiblePainter::PaintPieces(CDC& dc, CSize client, const CRect& area,
                                    const Overlay& overlay) {
    SampleRows(dc, client, area);
    // Zoomed out on both axes, a piece that no element and nothing of the
    // overlay meets folds to white: its device pixels are filled white at
    // once instead of drawing and folding a white piece. They are the
    // pixels under the centres of its units, and no other piece has units
    // on its device pixels.
    const bool shrinksBoth = m_layout.ShrinksBoth();
    const CRect overlayBox = shrinksBoth ? OverlayBox(overlay, nullptr) : CRect();
    const std::vector<std::int32_t>& columns = m_layout.Columns();
    const std::vector<std::int32_t>& rows = m_layout.Rows();
    std::size_t next = 0;
    for (std::size_t j = 0; j + 1 < rows.size(); ++j) {
        const CRect band(area.left, rows[j], area.right, rows[j + 1]);
        // The elements of the band, then of each piece of it.
        CollectMeeting(band);
        const std::size_t bandFirst = next;
        while (next < m_sampled.size() && m_sampled[next] < band.bottom) ++next;
        for (std::size_t c = 0; c + 1 < columns.size(); ++c) {
            const CRect piece(columns[c], band.top, columns[c + 1], band.bottom);
            if (shrinksBoth && IsBlank(piece, overlayBox)) {
                FillBlank(dc, piece);
                continue;
            }
            m_memory->SetWindowOrg(piece.TopLeft());
            if (shrinksBoth) PaintInked(dc, piece, overlay, overlayBox);
            else PaintSampled(dc, piece, bandFirst, next, overlay);
        }
    }
}

void CWfVisiblePainter::SampleRows(CDC& dc, CSize client, const CRect& area) {
    // A copy that enlarges the rows shows only the rows it samples, and
    // only those need their white ground; a copy at its own size or one that
    // shrinks the rows shows every row.
    const bool samples = !m_layout.ShrinksRows() && dc.GetWindowExt() != dc.GetViewportExt();
    m_sampled.clear();
    for (std::int32_t y = 0; y < (samples ? client.cy : area.Height()); ++y) {
        const std::int32_t row = samples ? dc.PixelCentreToLP(CPoint(0, y)).y : area.top + y;
        if (row >= area.top && row < area.bottom && (m_sampled.empty() || m_sampled.back() != row))
            m_sampled.push_back(row);
    }
}

CRect CWfVisiblePainter::OverlayBox(const Overlay& overlay, std::vector<CRect>* parts) {
    if (!overlay) return CRect();
    CBoundsDC bounds(*m_memory);
    if (parts) {
        parts->clear();
        bounds.KeepParts(parts);
    }
    overlay(bounds);
    if (!bounds.HasBounds()) return CRect();
    CRect box = bounds.GetBounds();
    box.InflateRect(2, 2);
    return box;
}

bool CWfVisiblePainter::IsBlank(const CRect& piece, const CRect& overlayBox) const {
    if (Meets(overlayBox, piece)) return false;
    for (std::uint32_t i : m_band)
        if (Meets(m_entries[i].box, piece)) return false;
    return true;
}

void CWfVisiblePainter::FillBlank(CDC& dc, const CRect& piece) {
    const CPoint first = dc.UnitCentreToDP(piece.TopLeft());
    const CPoint last = dc.UnitCentreToDP(CPoint(piece.right - 1, piece.bottom - 1));
    const int level = dc.SaveDC();
    dc.SetMapMode(MM_TEXT);
    dc.SetWindowOrg(CPoint(0, 0));
    dc.SetViewportOrg(CPoint(0, 0));
    dc.FillSolidRect(CRect(first.x, first.y, last.x + 1, last.y + 1), RGB(255, 255, 255));
    dc.RestoreDC(level);
    ++m_lastBlank;
}

void CWfVisiblePainter::PaintSampled(CDC& dc, const CRect& piece, std::size_t firstRow,
                                     std::size_t endRow, const Overlay& overlay) {
    CDC& memory = *m_memory;
    // White ground under each run of consecutive sampled rows.
    for (std::size_t s = firstRow; s < endRow;) {
        std::size_t end = s + 1;
        while (end < endRow && m_sampled[end] == m_sampled[end - 1] + 1) ++end;
        memory.FillSolidRect(CRect(piece.left, m_sampled[s], piece.right, m_sampled[end - 1] + 1),
                             RGB(255, 255, 255));
        s = end;
    }
    for (std::uint32_t i : m_band) {
        Entry& entry = m_entries[i];
        if (!Meets(entry.box, piece)) continue;
        DrawOnce(entry, entry.element, memory);
        ++m_lastDrawn;
    }
    if (overlay) overlay(memory);
    dc.BitBlt(piece.left, piece.top, piece.Width(), piece.Height(), memory, piece.left, piece.top,
              SRCCOPY);
    m_dirtyAll = true;
}

void CWfVisiblePainter::PaintInked(CDC& dc, const CRect& piece, const Overlay& overlay,
                                   const CRect& overlayBox) {
    CDC& memory = *m_memory;
    const CRect surface(CPoint(0, 0), m_memorySize);
    // White again where the last piece drew, in this piece's units.
    if (m_dirtyAll) m_dirty.assign(1, surface);
    for (const CRect& r : m_dirty)
        memory.FillSolidRect(Moved(r, piece.left, piece.top), RGB(255, 255, 255));
    m_dirty.clear();
    m_dirtyAll = false;
    m_ink.clear();
    bool everywhere = false;  // an element raised half-way: where it drew is not known
    auto inks = [&](const CRect& r) {
        CRect on;
        if (Overlap(r, piece, on)) m_ink.push_back(on);
        if (Overlap(Moved(r, -std::int64_t{piece.left}, -std::int64_t{piece.top}), surface, on))
            m_dirty.push_back(on);
    };
    for (std::uint32_t i : m_band) {
        Entry& entry = m_entries[i];
        if (!Meets(entry.box, piece)) continue;
        if (!DrawOnce(entry, entry.element, memory)) everywhere = true;
        ++m_lastDrawn;
        if (entry.parts.empty()) inks(entry.box);
        for (const CRect& part : entry.parts) inks(part);
    }
    if (overlay) {
        overlay(memory);
        if (!overlayBox.IsRectEmpty()) inks(overlayBox);
    }
    if (everywhere) {
        m_dirtyAll = true;
        dc.BitBlt(piece.left, piece.top, piece.Width(), piece.Height(), memory, piece.left,
                  piece.top, SRCCOPY);
        return;
    }
    dc.BitBltInked(piece.left, piece.top, piece.Width(), piece.Height(), memory, piece.left,
                   piece.top, CDC::Ink{&m_ink, 0xFFFFFFFFu});
}
