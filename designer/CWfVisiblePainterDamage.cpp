// Partial paints of the window: what changed since the window was painted,
// and a paint of only some of its pixels.
#include <algorithm>
#include <optional>

#include "designer/CWfVisiblePainter.h"
#include "foundation/CVantorException.h"
#include "model/CDrawProcess.h"
#include "platform/CBoundsDC.h"
#include "platform/SafeInt.h"

using platform::Clamp32;

namespace {

// Changed elements past which the whole window is painted again.
constexpr std::size_t kMaxDamaged = 512;

}  // namespace

CWfVisiblePainter::Shown CWfVisiblePainter::MappingOf(const CDC& dc, CSize client, CPoint corner) {
    Shown s;
    s.known = true;
    s.mapMode = dc.GetMapMode();
    s.windowOrg = dc.GetWindowOrg();
    s.viewportOrg = dc.GetViewportOrg();
    s.windowExt = dc.GetWindowExt();
    s.viewportExt = dc.GetViewportExt();
    s.client = client;
    s.corner = corner;
    return s;
}

CRect CWfVisiblePainter::OverlayBounds(const Overlay& overlay, CDC& metrics) {
    if (!overlay) return CRect();
    CBoundsDC bounds(metrics);
    overlay(bounds);
    if (!bounds.HasBounds()) return CRect();
    CRect box = bounds.GetBounds();
    box.InflateRect(2, 2);
    return box;
}

bool CWfVisiblePainter::PaintWindow(CDC& dc, CDrawProcess& process, CSize client, CPoint corner,
                                    CSize total, CSize& extent, const Overlay& overlay,
                                    const CRect& clip) {
    const CRect whole(CPoint(0, 0), client);
    const CRect part(std::max(clip.left, 0), std::max(clip.top, 0), std::min(clip.right, client.cx),
                     std::min(clip.bottom, client.cy));
    bool painted = false;
    std::unique_ptr<CDC> scratch;
    if (part != whole && !part.IsRectEmpty() && !dc.IsPrinting())
        scratch = dc.CreateCompatibleDC(part.Size());
    if (scratch) {
        // The part is painted as a window of its size would be whose
        // viewport origin is moved by the part's corner: a pixel depends
        // only on where it is, so the scratch's pixels are the window's.
        scratch->SetMapMode(dc.GetMapMode());
        if (dc.GetMapMode() == MM_ANISOTROPIC) {
            scratch->SetWindowExt(dc.GetWindowExt());
            scratch->SetViewportExt(dc.GetViewportExt());
        }
        scratch->SetWindowOrg(dc.GetWindowOrg());
        scratch->SetViewportOrg(dc.GetViewportOrg() - part.TopLeft());
        painted = PaintOn(*scratch, process, part.Size(), corner, total, extent, overlay);
        if (painted) {
            scratch->SetMapMode(MM_TEXT);
            scratch->SetWindowOrg(CPoint(0, 0));
            scratch->SetViewportOrg(CPoint(0, 0));
            const int level = dc.SaveDC();
            dc.SetMapMode(MM_TEXT);
            dc.SetWindowOrg(CPoint(0, 0));
            dc.SetViewportOrg(CPoint(0, 0));
            dc.BitBlt(part.left, part.top, part.Width(), part.Height(), *scratch, 0, 0, SRCCOPY);
            dc.RestoreDC(level);
        }
    } else {
        painted = PaintOn(dc, process, client, corner, total, extent, overlay);
    }
    if (!painted || dc.IsPrinting()) {
        m_shown.known = false;
        return painted;
    }
    m_shown = MappingOf(dc, client, corner);
    m_shown.overlay = OverlayBounds(overlay, dc);
    return true;
}

bool CWfVisiblePainter::KeepsFrame(CDC& dc, const CDrawProcess& process, CSize client,
                                   CPoint corner, const Overlay& overlay) {
    // Any change the model counted since the last paint, even one that
    // draws the same, has the window painted: telling them apart would
    // measure what the paint measures.
    if (!m_shown.known || m_stale || m_process != &process ||
        process.GetAllElements().size() != m_entries.size() || m_linksChanged ||
        !m_unsettled.empty() || wfmodel::DrawChanges() != m_seenChanges)
        return false;
    Shown now = MappingOf(dc, client, corner);
    now.overlay = OverlayBounds(overlay, dc);
    if (now != m_shown) return false;
    ++m_keptFrames;
    ClearLastCounts();
    m_sprites.ClearCounts();
    return true;
}

void CWfVisiblePainter::ClearLastCounts() {
    m_lastDrawn = 0;
    m_lastMeasured = 0;
    m_lastBlank = 0;
    m_lastFolded = false;
    m_lastComposed = 0;
    m_lastMade = 0;
}

CRect CWfVisiblePainter::MeasureAside(const Entry& entry, CBoundsDC& bounds) {
    CDrawObject* element = entry.element;
    const CSize size = element->GetSize();
    std::optional<CDrawLine::DrawnState> state;
    if (entry.line) state = entry.line->GetDrawnState();
    bounds.Reset();
    const int level = bounds.SaveDC();
    bool drawn = true;
    try {
        element->Draw(&bounds);
    } catch (const CVantorException&) {
        drawn = false;
    }
    bounds.RestoreDC(level);
    if (state) entry.line->SetDrawnState(*state);
    element->RestoreSize(size);
    return drawn && bounds.HasBounds() ? bounds.GetBounds() : CRect();
}

bool CWfVisiblePainter::Damage(CDC& dc, CDrawProcess& process, CSize client, CPoint corner,
                               const Overlay& overlay, CRect& device) {
    device = CRect();
    Shown now = MappingOf(dc, client, corner);
    now.overlay = m_shown.overlay;
    if (!m_shown.known || now != m_shown || m_stale || m_process != &process ||
        process.GetAllElements().size() != m_entries.size() || m_linksChanged)
        return false;
    // The elements changed since the last paint (with the lines of a
    // changed node) and the routes still settling; nothing is recorded, so
    // the paint finds and measures the same ones.
    m_damaged.clear();
    if (!ChangedSince(m_damaged)) return false;
    m_damaged.insert(m_damaged.end(), m_unsettled.begin(), m_unsettled.end());
    std::sort(m_damaged.begin(), m_damaged.end());
    m_damaged.erase(std::unique(m_damaged.begin(), m_damaged.end()), m_damaged.end());
    // The boxes of that many elements cover about the window; measuring
    // them aside would only double what the paint measures.
    if (m_damaged.size() > kMaxDamaged) return false;

    CRect logical;
    CBoundsDC bounds(dc);
    for (std::uint32_t i : m_damaged) {
        const Entry& entry = m_entries[i];
        if (IsCurrent(entry, entry.element)) continue;
        Grow(logical, entry.box);
        Grow(logical, MeasureAside(entry, bounds));
    }
    const CRect overlayNow = OverlayBounds(overlay, dc);
    if (overlayNow != m_shown.overlay) {
        Grow(logical, m_shown.overlay);
        Grow(logical, overlayNow);
    }
    if (logical.IsRectEmpty()) return true;
    // A unit more on each side in logical units and two pixels in device
    // pixels: every pixel that shows a unit of the box, whatever the
    // rounding of the mapping.
    CPoint from(Clamp32(std::int64_t{logical.left} - 1), Clamp32(std::int64_t{logical.top} - 1));
    CPoint to(Clamp32(std::int64_t{logical.right} + 1), Clamp32(std::int64_t{logical.bottom} + 1));
    dc.LPtoDP(&from);
    dc.LPtoDP(&to);
    device = CRect(std::max(0, Clamp32(std::int64_t{from.x} - 2)),
                   std::max(0, Clamp32(std::int64_t{from.y} - 2)),
                   std::min(client.cx, Clamp32(std::int64_t{to.x} + 2)),
                   std::min(client.cy, Clamp32(std::int64_t{to.y} + 2)));
    if (device.IsRectEmpty()) device = CRect();
    return true;
}
