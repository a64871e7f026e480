// The drawing's own box for a host's fit and pictures: the box the
// elements cover plus a margin (the canvas extent of the scroll range
// stays as it is), the view fitted to it, and that box, or the selection's,
// painted onto a printing context.
#include <algorithm>

#include "designer/CWfCanvasPainter.h"
#include "designer/CWfDesignerView.h"
#include "model/CDrawLine.h"
#include "model/CDrawProcess.h"
#include "model/ElementKind.h"
#include "platform/CDC.h"

namespace zoom_math = wfdesigner::zoom_math;

bool CWfDesignerView::InPicture(const CDrawObject* element, bool selectionOnly) const {
    if (!selectionOnly || IsInSelection(element)) return true;
    // A line between two selected nodes belongs to their picture.
    const CDrawLine* line = AsLine(element);
    return line && IsInSelection(line->GetStartObj()) && IsInSelection(line->GetEndObj());
}

CRect CWfDesignerView::GetDrawingBounds(bool selectionOnly) const {
    CRect box;
    bool any = false;
    const auto add = [&](const CRect& r) {
        if (!any) box = r;
        box = CRect(std::min(box.left, r.left), std::min(box.top, r.top),
                    std::max(box.right, r.right), std::max(box.bottom, r.bottom));
        any = true;
    };
    if (!m_pProcess) return box;
    for (CDrawObject* element : m_pProcess->GetAllElements()) {
        if (!InPicture(element, selectionOnly)) continue;
        if (CDrawLine* line = AsLine(element)) {
            for (const CPoint& p : *line->GetListPoint()) add(CRect(p.x, p.y, p.x, p.y));
        } else {
            add(element->GetRect());
        }
    }
    if (!any) return CRect();
    // The margin holds the captions beside the pictures; nothing lies left
    // of or above the canvas's origin.
    box.InflateRect(kDrawingMargin, kDrawingMargin);
    box.left = std::max(box.left, 0);
    box.top = std::max(box.top, 0);
    return box;
}

void CWfDesignerView::ZoomToDrawing() {
    CRect box = GetDrawingBounds(false);
    if (box.IsRectEmpty()) {
        DoZoomFull(CPoint());
        return;
    }
    CRect client;
    GetClientRect(&client);
    const float fits = std::min(static_cast<float>(client.right + 1) / static_cast<float>(box.Width()),
                                static_cast<float>(client.bottom + 1) / static_cast<float>(box.Height()));
    if (fits > 0 && fits < zoom_math::kMinScale) {
        // The zoom steps stop at a quarter, fitting does not (the whole
        // canvas fits at any scale too): a drawing too large for a quarter
        // is still shown whole. The box lies inside the canvas, so this is
        // never below the scale that fits the whole canvas.
        m_fZoomScale = fits;
        m_totalDev = zoom_math::ScaleSize(m_sizeOrigTotalDev, fits);
        CalcBars();
        CenterOnLogicalPoint(box.CenterPoint());
        NotifyZoom();
    } else {
        // As a rectangle zoom, carried out at the largest scale too.
        const ZoomMode_ mode = m_eZoomMode;
        m_eZoomMode = ZM_RECT;
        DoZoomIn(box);
        m_eZoomMode = mode;
    }
    RecordScrollPosition();
    Invalidate(false);
}

void CWfDesignerView::PrintArea(CDC* dc, const CRect& area, bool selectionOnly) {
    if (!dc || !m_pProcess || area.IsRectEmpty()) return;
    // The area fills the page with its proportions kept, as a printed
    // canvas does.
    CSize page(dc->GetDeviceCaps(HORZRES), dc->GetDeviceCaps(VERTRES));
    CPoint origin;
    PersistRatio(area.Size(), page, origin);
    dc->SetMapMode(MM_ANISOTROPIC);
    dc->SetWindowOrg(area.TopLeft());
    dc->SetWindowExt(area.Size());
    dc->SetViewportOrg(origin);
    dc->SetViewportExt(page);
    CWfCanvasPainter::PaintElements(
        *dc, *m_pProcess, CSize(area.right, area.bottom), m_totalLog,
        [&](const CDrawObject* element) { return InPicture(element, selectionOnly); });
}
