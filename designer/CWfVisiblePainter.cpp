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

bool Meets(const CRect& a, const CRect& b) {
    return !a.IsRectEmpty() && a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

}  // namespace

CWfVisiblePainter::CWfVisiblePainter() = default;
CWfVisiblePainter::~CWfVisiblePainter() = default;

void CWfVisiblePainter::Forget(const CDrawObject* element) {
    for (Entry& entry : m_entries)
        if (entry.element == element) entry.valid = false;
}

void CWfVisiblePainter::ForgetAll() { m_entries.clear(); }

bool CWfVisiblePainter::IsCurrent(const Entry& entry, CDrawObject* element) const {
    if (!entry.valid || entry.element != element || entry.selected != element->GetCurSelected()) return false;
    if (entry.node) {
        return entry.rect == entry.node->GetRect() && entry.location == entry.node->GetLocation() &&
               entry.picture == entry.node->GetBitmap().GetData().get();
    }
    if (entry.line) {
        CDrawLine* line = entry.line;
        return entry.settled && entry.startRect == line->GetStartRect() && entry.endRect == line->GetEndRect() &&
               entry.startDrag == line->GetStartDrag() && entry.endDrag == line->GetEndDrag() &&
               entry.route == *line->GetListPoint();
    }
    return false;  // an element of another kind is measured on every paint
}

void CWfVisiblePainter::Record(Entry& entry, CDrawObject* element) {
    entry.valid = true;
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
    CBoundsDC bounds(like);
    entry.failed = !DrawOnce(entry, element, bounds);
    entry.box = bounds.HasBounds() && !entry.failed ? bounds.GetBounds() : CRect();
    Record(entry, element);
    ++m_lastMeasured;
}

bool CWfVisiblePainter::Paint(CDC& dc, CDrawProcess& process, CSize client, CPoint corner, CSize total,
                              CSize& extent, const Overlay& overlay) {
    ++m_frame;
    m_lastDrawn = 0;
    m_lastMeasured = 0;
    if (client.cx <= 0 || client.cy <= 0 || corner.x <= 0 || corner.y <= 0) return false;

    // The logical area under the client area, a unit wider on each side
    // than the rounded corners say, within the picture's bounds.
    CPoint from(0, 0), to(client.cx, client.cy);
    dc.DPtoLP(&from);
    dc.DPtoLP(&to);
    const CRect area(std::max(0, Clamp32(std::int64_t{from.x} - 1)), std::max(0, Clamp32(std::int64_t{from.y} - 1)),
                     std::min(corner.x, Clamp32(std::int64_t{to.x} + 2)),
                     std::min(corner.y, Clamp32(std::int64_t{to.y} + 2)));

    // At one device unit per logical unit on a surface of the client's
    // size the window is drawn on directly: the picture would cover it
    // whole and the copy would move every pixel by the scroll position
    // only. Otherwise pieces are whole rows of the area, as many as fit the
    // pixel count of the client area (at least one row).
    const bool direct = dc.GetWindowExt() == dc.GetViewportExt() && dc.GetSurfaceSize() == client;
    const std::int64_t width = std::max(1, area.Width());
    const std::int64_t budget = std::max<std::int64_t>(std::int64_t{client.cx} * client.cy, width);
    const std::int32_t rows = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(budget / width, 1, std::max(1, area.Height())));
    const CSize memorySize(static_cast<std::int32_t>(width), rows);
    if (!direct && (!m_memory || m_memorySize != memorySize)) {
        m_memory.reset();
        m_memory = dc.CreateCompatibleDC(memorySize);
        m_memorySize = memorySize;
        if (!m_memory) return false;
    }
    CDC& metrics = direct ? dc : *m_memory;
    if (!direct) m_memory->SetWindowOrg(CPoint(0, 0));

    // Entries follow the container; when it changed, the kept ones are
    // found again by element.
    const CDrawProcess::ElementList& elements = process.GetAllElements();
    bool aligned = m_entries.size() == elements.size();
    if (aligned) {
        std::size_t i = 0;
        for (const CDrawObject* element : elements)
            if (m_entries[i++].element != element) {
                aligned = false;
                break;
            }
    }
    if (!aligned) {
        std::unordered_map<const CDrawObject*, std::size_t> old;
        old.reserve(m_entries.size());
        for (std::size_t i = 0; i < m_entries.size(); ++i) old.emplace(m_entries[i].element, i);
        std::vector<Entry> entries(elements.size());
        std::size_t i = 0;
        for (CDrawObject* element : elements) {
            Entry& entry = entries[i++];
            if (auto it = old.find(element); it != old.end()) entry = std::move(m_entries[it->second]);
            else entry = Entry{};
            entry.element = element;
            entry.node = AsWorkNode(element);
            entry.line = entry.node ? nullptr : AsLine(element);
        }
        m_entries = std::move(entries);
    }

    std::int32_t maxX = 0, maxY = 0;
    std::vector<std::size_t> visible;
    {
        std::size_t i = 0;
        for (CDrawObject* element : elements) {
            Entry& entry = m_entries[i];
            if (!IsCurrent(entry, element)) Measure(entry, element, metrics);
            if (!entry.failed) {
                maxX = std::max(maxX, element->GetSize().cx);
                maxY = std::max(maxY, element->GetSize().cy);
            }
            if (Meets(entry.box, area)) visible.push_back(i);
            ++i;
        }
    }
    extent = CSize(std::max(Clamp32(std::int64_t{maxX} + CWfCanvasPainter::kCanvasMargin), total.cx),
                   std::max(Clamp32(std::int64_t{maxY} + CWfCanvasPainter::kCanvasMargin), total.cy));
    if (area.IsRectEmpty()) return true;

    std::vector<CDrawObject*> byIndex;
    byIndex.reserve(visible.size());
    {
        std::size_t i = 0, v = 0;
        for (CDrawObject* element : elements) {
            if (v < visible.size() && visible[v] == i) {
                byIndex.push_back(element);
                ++v;
            }
            ++i;
        }
    }

    if (direct) {
        const int level = dc.SaveDC();
        dc.FillSolidRect(area, RGB(255, 255, 255));
        for (std::size_t v = 0; v < visible.size(); ++v) DrawOnce(m_entries[visible[v]], byIndex[v], dc);
        m_lastDrawn = static_cast<int>(visible.size());
        if (overlay) overlay(dc);
        dc.RestoreDC(level);
        return true;
    }

    // A stretched copy shows only the rows it samples, and only those need
    // their white ground; a copy at its own size shows every row.
    const bool stretched = dc.GetWindowExt() != dc.GetViewportExt();
    std::vector<std::int32_t> sampled;
    sampled.reserve(static_cast<std::size_t>(stretched ? client.cy : area.Height()));
    for (std::int32_t y = 0; y < (stretched ? client.cy : area.Height()); ++y) {
        const std::int32_t row = stretched ? dc.PixelCentreToLP(CPoint(0, y)).y : area.top + y;
        if (row >= area.top && row < area.bottom && (sampled.empty() || sampled.back() != row)) sampled.push_back(row);
    }
    CDC& memory = *m_memory;
    std::size_t next = 0;
    for (std::int32_t top = area.top; top < area.bottom; top += rows) {
        const CRect piece(area.left, top, area.right, std::min(area.bottom, Clamp32(std::int64_t{top} + rows)));
        memory.SetWindowOrg(piece.TopLeft());
        while (next < sampled.size() && sampled[next] < piece.bottom) {
            std::size_t end = next + 1;
            while (end < sampled.size() && sampled[end] == sampled[end - 1] + 1 && sampled[end] < piece.bottom) ++end;
            memory.FillSolidRect(CRect(piece.left, sampled[next], piece.right, sampled[end - 1] + 1), RGB(255, 255, 255));
            next = end;
        }
        for (std::size_t v = 0; v < visible.size(); ++v) {
            Entry& entry = m_entries[visible[v]];
            if (!Meets(entry.box, piece)) continue;
            DrawOnce(entry, byIndex[v], memory);
            ++m_lastDrawn;
        }
        if (overlay) overlay(memory);
        dc.BitBlt(piece.left, piece.top, piece.Width(), piece.Height(), memory, piece.left, piece.top, SRCCOPY);
    }
    return true;
}
