#include "designer/CWfDesignerView.h"

#include <algorithm>
#include <filesystem>

#include "designer/DesignerCursors.h"
#include "designer/ZoomMath.h"
#include "model/CDrawProcess.h"
#include "model/ElementKind.h"
#include "platform/CCursor.h"
#include "platform/CDC.h"
#include "platform/CString.h"
#include "platform/CWindowDC.h"
#include "platform/WindowMessages.h"

namespace zoom_math = wfdesigner::zoom_math;
namespace cursors = wfdesigner::cursors;

IMPLEMENT_DYNCREATE(CWfDesignerView, CZoomView)

CPoint g_ptLastPos;

namespace {

// The cursor pictures are registered before the first view loads them.
UINT Registered(UINT id) {
    cursors::Register();
    return id;
}

}  // namespace

CWfDesignerView::CWfDesignerView()
    : m_hCursorNode(LoadCursorResource(Registered(cursors::kNode))),
      m_hCursorNodeAlt(LoadCursorResource(cursors::kNodeAlt)),
      m_hCursorLine(LoadCursorResource(cursors::kLine)),
      m_pProcess(new CDrawProcess) {
    m_nScrollPosX = 0;
    m_nScrollPosY = 0;
    // A view is made wherever the host runs; it reads the catalogue there
    // but does not create one as a side effect of being made.
    std::error_code ec;
    if (std::filesystem::exists(platform::ToUtf8(CWFStationItemHelper::FilePath()), ec))
        m_stationCatalogue.CreateFromFile();
    m_activeItem.CreateFrom(u"{}");
    m_activeItem.SetLongValue(u"element_type", kNoElement);
    LoadContextMenus();
}

CWfDesignerView::~CWfDesignerView() {
    m_painter.ForgetAll();
    delete m_pProcess;
}

// Nothing is erased: painting fills the whole visible area itself, white
// under the elements.
bool CWfDesignerView::OnEraseBkgnd(CDC*) { return true; }

bool CWfDesignerView::OnScroll(UINT scrollCode, UINT pos, bool doScroll) {
    const CPoint edge = PictureEdge();
    const CPoint before = GetDeviceScrollPosition();
    const bool scrolled = CZoomView::OnScroll(scrollCode, pos, doScroll);
    m_nScrollPosX = GetScrollPos(SB_HORZ);
    m_nScrollPosY = GetScrollPos(SB_VERT);
    // The scroll view moved the kept pixels and asked for the strip they
    // uncovered.
    if (scrolled && doScroll) InvalidateUnpainted(edge, before);
    return scrolled;
}

CPoint CWfDesignerView::PictureEdge() {
    // The picture ends at the visible corner, each quotient truncated:
    // the client may show a few pixels past it, which no paint draws.
    const CPoint corner = VisibleCorner();
    CClientDC dc(this);
    OnPrepareDC(&dc);
    CPoint near = corner;
    dc.LPtoDP(&near);
    // The first pixel whose centre shows a unit at or past the corner,
    // found next to where the corner maps.
    CPoint edge(near.x + 3, near.y + 3);
    for (int x = near.x + 2; x >= near.x - 3; --x)
        if (dc.PixelCentreToLP(CPoint(x, 0)).x >= corner.x) edge.x = x;
    for (int y = near.y + 2; y >= near.y - 3; --y)
        if (dc.PixelCentreToLP(CPoint(0, y)).y >= corner.y) edge.y = y;
    return edge;
}

void CWfDesignerView::InvalidateUnpainted(CPoint edge, CPoint before) {
    // Pixels past the picture's end before the scroll were not painted
    // then; where the scroll moved them into the picture they are painted
    // now. The invalid region is one rectangle: a band apart from the
    // strip waits for the strip to be painted first.
    CRect client;
    GetClientRect(&client);
    const CPoint moved = before - GetDeviceScrollPosition();
    const CPoint now = PictureEdge();
    // Only the part that lands inside the picture as it is now: past its
    // end nothing is painted anyway.
    const CRect bands[2] = {
        edge.x < client.right ? CRect(std::max(0, edge.x + moved.x), 0,
                                      std::min<int>(client.right, now.x), client.bottom)
                              : CRect(),
        edge.y < client.bottom ? CRect(0, std::max(0, edge.y + moved.y), client.right,
                                       std::min<int>(client.bottom, now.y))
                               : CRect()};
    for (const CRect& band : bands) {
        if (band.IsRectEmpty()) continue;
        CRect invalid;
        if (GetUpdateRect(&invalid)) {
            // Joined to the strip only when the two make about one
            // rectangle; else the strip is painted first.
            const auto area = [](const CRect& r) { return std::int64_t{r.Width()} * r.Height(); };
            const CRect joined(std::min(invalid.left, band.left), std::min(invalid.top, band.top),
                               std::max(invalid.right, band.right),
                               std::max(invalid.bottom, band.bottom));
            if (area(joined) > area(invalid) + area(band)) UpdateWindow();
        }
        InvalidateRect(&band, false);
    }
}

void CWfDesignerView::ZoomFromOriginal(float scale) {
    // The scale one step from 1:1 reaches, by the step's own arithmetic, but
    // without the step's synchronous repaint at the position it passes
    // through: the host sizes and scrolls the window, then it paints once.
    using zoom_math::Direction;
    if (scale > 1.0f) m_fZoomScale = zoom_math::StepScale(1.0f, scale, Direction::In);
    else if (scale < 1.0f) m_fZoomScale = zoom_math::StepScale(1.0f, 1.0f / scale, Direction::Out);
    else m_fZoomScale = 1.0f;
    m_totalDev = zoom_math::ScaleSize(m_sizeOrigTotalDev, m_fZoomScale);
    CalcBars();
    // Round the canvas origin: centred when the canvas is smaller than the
    // client, else scrolled to it.
    if (m_bCenter) {
        CenterOnLogicalPoint(CPoint(0, 0));
    } else {
        SetScrollPos(SB_HORZ, 0, true);
        SetScrollPos(SB_VERT, 0, true);
        m_nScrollPosX = m_nScrollPosY = 0;
    }
    NotifyZoom();
}

void CWfDesignerView::ScrollToDevice(CPoint position) {
    const int bars[2] = {SB_HORZ, SB_VERT};
    const UINT messages[2] = {WM_HSCROLL, WM_VSCROLL};
    const int target[2] = {position.x, position.y};
    for (int i = 0; i < 2; ++i) {
        SCROLLINFO info;
        info.fMask = SIF_TRACKPOS;
        info.nTrackPos = target[i];
        SetScrollInfo(bars[i], info, false);
        SendMessage(messages[i], SB_THUMBPOSITION);
    }
}

void CWfDesignerView::SetClientSize(CSize client) {
    // Showing or hiding a bar changes the client again; two rounds settle it.
    for (int i = 0; i < 3; ++i) {
        CRect inner, outer;
        GetClientRect(&inner);
        if (inner.Size() == client) return;
        GetWindowRect(&outer);
        MoveWindow(CRect(0, 0, outer.Width() + client.cx - inner.Width(),
                         outer.Height() + client.cy - inner.Height()));
    }
}

CDrawObject* CWfDesignerView::GetFocusOne() const {
    return m_selection.size() == 1 ? m_selection.front() : nullptr;
}

void CWfDesignerView::DrawGestures(CDC& dc) {
    const DesignerGesture& g = m_gesture;
    const int oldRop = dc.SetROP2(R2_WHITE);
    const CPen first =
        dc.SelectPen(CPen(g.m_nRubberPenStyle, g.m_nRubberPenWidth, g.m_crRubberPen));
    if (g.m_bLineDrag && g.m_bLButtonDown) {
        dc.MoveTo(g.m_ptRubberStart);
        dc.LineTo(g.m_ptRubberEnd);
        if (CDrawLine* line = AsLine(GetFocusOne())) {
            if (CDrawWorkNode* start = line->GetStartObj()) start->Draw(&dc);
            if (CDrawWorkNode* end = line->GetEndObj()) end->Draw(&dc);
        }
    } else if (g.m_bLinePointDrag && g.m_bLButtonDown) {
        const CPoint path[3] = {g.m_ptRubberStart, g_ptLastPos, g.m_ptRubberEnd};
        dc.Polyline(path, 3);
    }
    dc.SetROP2(oldRop);

    if (g.m_bRubberBand && g.m_bLButtonDown) {
        // The band is black, solid and one pixel wide whatever the rubber pen.
        dc.SelectPen(CPen());
        dc.MoveTo(g.m_ptBandStart);
        dc.LineTo(g.m_ptBandStart.x, g.m_ptBandEnd.y);
        dc.LineTo(g.m_ptBandEnd);
        dc.LineTo(g.m_ptBandEnd.x, g.m_ptBandStart.y);
        dc.LineTo(g.m_ptBandStart);
    } else {
        dc.MoveTo(g.m_ptRubberStart);
        if (g.m_ptRubberMid.x != 0 && g.m_ptRubberMid.y != 0) dc.LineTo(g.m_ptRubberMid);
        dc.LineTo(g.m_ptRubberEnd);
    }
    dc.SelectPen(first);
}

CWfDesignerView::GestureKey CWfDesignerView::KeyOfGestures() const {
    const DesignerGesture& g = m_gesture;
    const bool line = g.m_bLineDrag && g.m_bLButtonDown;
    return {g.m_bLineDrag,
            g.m_bLinePointDrag,
            g.m_bRubberBand,
            g.m_bLButtonDown,
            g.m_nRubberPenStyle,
            g.m_nRubberPenWidth,
            static_cast<std::intptr_t>(g.m_crRubberPen),
            g.m_ptRubberStart.x,
            g.m_ptRubberStart.y,
            g.m_ptRubberMid.x,
            g.m_ptRubberMid.y,
            g.m_ptRubberEnd.x,
            g.m_ptRubberEnd.y,
            g.m_ptBandStart.x,
            g.m_ptBandStart.y,
            g.m_ptBandEnd.x,
            g.m_ptBandEnd.y,
            g_ptLastPos.x * 65536 + g_ptLastPos.y,
            line ? reinterpret_cast<std::intptr_t>(GetFocusOne()) : 0};
}

CPoint CWfDesignerView::VisibleCorner() {
    CRect client;
    GetClientRect(&client);
    return zoom_math::VisibleCorner(client.Size(), m_fZoomScale,
                                    CPoint(m_nScrollPosX, m_nScrollPosY));
}

void CWfDesignerView::RevalidateShown() {
    if (!GetSafeHwnd() || !m_pProcess) return;
    CRect client, device;
    GetClientRect(&client);
    CClientDC dc(this);
    OnPrepareDC(&dc);
    if (!m_painter.Damage(
            dc, *m_pProcess, client.Size(), VisibleCorner(),
            [this](CDC& memory) { DrawGestures(memory); }, device))
        return;
    ValidateRect(nullptr);
    if (!device.IsRectEmpty()) InvalidateRect(&device, false);
}

void CWfDesignerView::InvalidateDrawn() {
    if (!GetSafeHwnd()) return;
    CRect client, device;
    GetClientRect(&client);
    CClientDC dc(this);
    OnPrepareDC(&dc);
    if (!m_pProcess || !m_painter.Damage(
                           dc, *m_pProcess, client.Size(), VisibleCorner(),
                           [this](CDC& memory) { DrawGestures(memory); }, device)) {
        Invalidate(false);
        return;
    }
    if (!device.IsRectEmpty()) InvalidateRect(&device, false);
}

void CWfDesignerView::WhitenPastCorner(CDC& dc, CSize client, CPoint corner) {
    // The corner's two quotients are truncated each on its own, so the
    // picture can end a unit or two short of the client's edge; nothing is
    // erased, and the device pixels past it would keep what an earlier
    // paint left there. They are painted white.
    CPoint edge = corner;
    dc.LPtoDP(&edge);
    if (edge.x >= client.cx && edge.y >= client.cy) return;
    const int level = dc.SaveDC();
    dc.SetMapMode(MM_TEXT);
    dc.SetWindowOrg(CPoint(0, 0));
    dc.SetViewportOrg(CPoint(0, 0));
    const COLORREF white = RGB(255, 255, 255);
    if (edge.x < client.cx) dc.FillSolidRect(CRect(std::max(0, edge.x), 0, client.cx, client.cy), white);
    if (edge.y < client.cy) dc.FillSolidRect(CRect(0, std::max(0, edge.y), client.cx, client.cy), white);
    dc.RestoreDC(level);
}

void CWfDesignerView::OnDraw(CDC* dc) {
    if (!m_pProcess || !dc) return;
    CRect client;
    GetClientRect(&client);
    const CPoint corner = VisibleCorner();
    // A printed page shows what the context's whole surface maps to.
    const CSize shown = dc->IsPrinting() ? dc->GetSurfaceSize() : client.Size();
    CSize extent;
    const auto overlay = [this](CDC& memory) { DrawGestures(memory); };
    // The window's own paint draws the part it was asked for; any other
    // context gets the whole picture.
    auto* paint = dynamic_cast<CPaintDC*>(dc);
    const bool window = paint && !dc->IsPrinting() && paint->GetWindowHandle() == GetSafeHwnd();
    const CRect clip = window && !paint->m_ps.rcPaint.IsRectEmpty() ? paint->m_ps.rcPaint : client;
    // A window whose pixels nothing wrote since its last paint, showing a
    // canvas that did not change, keeps them: they are what painting would
    // draw.
    if (window && SurfaceWrites() == m_keptWrites && KeyOfGestures() == m_keptGestures &&
        m_painter.KeepsFrame(*dc, *m_pProcess, shown, corner, overlay))
        return;
    if (!(window ? m_painter.PaintWindow(*dc, *m_pProcess, shown, corner, m_totalLog, extent,
                                         overlay, clip)
                 : m_painter.Paint(*dc, *m_pProcess, shown, corner, m_totalLog, extent, overlay)))
        return;
    if (!dc->IsPrinting()) WhitenPastCorner(*dc, client.Size(), corner);
    // This paint's own writes are counted by now (once for its context).
    if (window) {
        m_keptWrites = SurfaceWrites();
        m_keptGestures = KeyOfGestures();
    }
    m_ptDrawExtent = CPoint(extent.cx, extent.cy);
    // The extent is never smaller than the canvas: the canvas only grows,
    // and the new size shows from the next paint.
    if (extent != m_totalLog) SetZoomSizes(extent);
}
