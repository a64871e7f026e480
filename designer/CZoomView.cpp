/*
 * Shows a canvas of logical units in a scrolling window at a variable scale. SetZoomSizes records
 * the logical size and the device size at scale 1, and each change of scale derives m_totalDev
 * from that recorded size, updates the bars and then calls NotifyZoom. OnPrepareDC turns the sizes
 * and scroll position into the device mapping, and the point conversions go through it, so their
 * results hold only for the current scale and scroll position. Anchors are therefore kept as
 * logical points, taken before the scale changes and scrolled to after the bars are updated. The
 * mouse handlers collect a box or a click in logical units and pass it to the zoom methods.
 */
#include "designer/CZoomView.h"

#include <cstdlib>

#include "designer/ZoomCursors.h"
#include "designer/ZoomMath.h"
#include "platform/CCursor.h"
#include "platform/CDC.h"
#include "platform/CWindowDC.h"
#include "platform/WindowMessages.h"

namespace zoom_math = wfdesigner::zoom_math;
namespace zoom_cursors = wfdesigner::zoom_cursors;

IMPLEMENT_DYNCREATE(CZoomView, CScrollView)

namespace {

HCURSOR MakeCursor(const CCursorImage& image) {
    return CreateCursorFromImage(image.picture, image.hotSpot);
}

// A size converted to device units on a fresh screen context in the mode,
// with a negative height made positive.
CSize ToDevice(int mapMode, CSize size) {
    CClientDC screen(nullptr);
    screen.SetMapMode(mapMode);
    CPoint p(size.cx, size.cy);
    screen.LPtoDP(&p);
    // Mapping modes whose y axis points up, such as MM_LOMETRIC, turn a positive height into a
    // negative one.
    return CSize(p.x, std::abs(p.y));
}

}  // namespace

CZoomView::CZoomView()
    : m_hCursorRect(MakeCursor(zoom_cursors::ZoomRect())),
      m_hCursorZoomIn(MakeCursor(zoom_cursors::ZoomIn())),
      m_hCursorZoomOut(MakeCursor(zoom_cursors::ZoomOut())) {}

CZoomView::~CZoomView() {
    // The view owns these three cursors, and a handle may be null. The arrow that ModeCursor loads
    // is a standard cursor and isn't destroyed here.
    for (HCURSOR cursor : {m_hCursorRect, m_hCursorZoomIn, m_hCursorZoomOut})
        if (cursor) DestroyCursor(cursor);
}

// The zoom view has no content of its own; a derived view draws it.
void CZoomView::OnDraw(CDC*) {}

// A hook for derived views; the zoom view itself needs no word of a change.
void CZoomView::NotifyZoom() {}

void CZoomView::OnPrepareDC(CDC* dc, CPrintInfo* info) {
    if (!dc) return;
    // The mode goes first, because Windows ignores extents set in a fixed mode. The two extents
    // then form the scale: 1000 logical units over 1500 device units put unit 500 at pixel 750,
    // before the origin is added.
    dc->SetMapMode(m_nMapMode);
    dc->SetWindowExt(m_totalLog);
    CPoint origin;
    if (!dc->IsPrinting()) {
        dc->SetViewportExt(m_totalDev);
        const CPoint pos = GetDeviceScrollPosition();
        origin = CPoint(-pos.x, -pos.y);
        if (m_bCenter) {
            CRect client;
            GetClientRect(&client);
            // Only an axis with room to spare is centred: a 600 pixel canvas in an 800 pixel
            // client starts at 100. The other axis keeps its scrolled origin.
            if (m_totalDev.cx < client.Width()) origin.x = (client.Width() - m_totalDev.cx) / 2;
            if (m_totalDev.cy < client.Height()) origin.y = (client.Height() - m_totalDev.cy) / 2;
        }
    } else {
        // The canvas keeps its proportions on the page and sits at its
        // bottom or right edge.
        CSize page(dc->GetDeviceCaps(HORZRES), dc->GetDeviceCaps(VERTRES));
        PersistRatio(m_totalLog, page, origin);
        dc->SetViewportExt(page);
    }
    dc->SetViewportOrg(origin);
    // The call goes to CView and skips CScrollView, whose MFC version sets a mapping of its own
    // over the one just made.
    CView::OnPrepareDC(dc, info);
}

void CZoomView::SetZoomSizes(const CSize& total, const CSize& page, const CSize& line) {
    m_nMapMode = MM_ANISOTROPIC;
    m_totalLog = total;
    m_sizeOrigTotalDev = ToDevice(m_nMapMode, total);
    m_totalDev = zoom_math::ScaleSize(m_sizeOrigTotalDev, m_fZoomScale);
    // Despite their names these two hold the logical steps as given; CalcBars converts them on
    // each call.
    m_sizeOrigPageDev = page;
    m_sizeOrigLineDev = line;
    CalcBars();
    NotifyZoom();
}

void CZoomView::CalcBars() {
    // The steps start again from the sizes given, so a default worked out for one scale isn't
    // carried over to the next. m_totalDev must already be up to date here.
    m_pageDev = ToDevice(m_nMapMode, m_sizeOrigPageDev);
    m_lineDev = ToDevice(m_nMapMode, m_sizeOrigLineDev);
    zoom_math::BarSteps(m_totalDev, m_pageDev, m_lineDev);
    // Without a window only the sizes are worked out.
    if (GetSafeHwnd()) {
        UpdateBars();
        Invalidate(true);
    }
}

int CZoomView::DoZoomIn(CRect& rect) {
    if (m_fZoomScale == zoom_math::kMaxScale && m_eZoomMode != ZM_RECT) return 0;
    CRect box = rect;
    // A drag up or to the left gives an inverted rectangle. The copy is put in order and the
    // caller's rectangle stays as it was.
    NormalizeRect(box);
    CPoint centre = box.CenterPoint();
    CPoint corners[2] = {box.TopLeft(), box.BottomRight()};
    ViewLPtoDP(corners, 2);
    // The size is judged in pixels, so the same hand movement counts the same at any scale. A
    // small box is taken as a click and becomes one step around its centre.
    if (zoom_math::IsSmallBox(CRect(corners[0].x, corners[0].y, corners[1].x, corners[1].y)))
        return DoZoomIn(&centre, zoom_math::kStepFactor);
    CRect client;
    GetClientRect(&client);
    m_fZoomScale = zoom_math::BoxScale(client, box);
    m_totalDev = zoom_math::ScaleSize(m_sizeOrigTotalDev, m_fZoomScale);
    CalcBars();
    CenterOnLogicalPoint(centre);
    NotifyZoom();
    return 1;
}

int CZoomView::DoZoomIn(CPoint* point, float factor) {
    return ZoomStep(point, factor, zoom_math::Direction::In);
}

int CZoomView::DoZoomOut(CPoint* point, float factor) {
    return ZoomStep(point, factor, zoom_math::Direction::Out);
}

int CZoomView::ZoomStep(CPoint* point, float factor, zoom_math::Direction direction) {
    if (zoom_math::StepRefused(m_fZoomScale, direction)) return 0;
    // Read before the scale changes, since the centre is found through the current mapping.
    const CPoint anchor = point ? *point : GetLogicalCenterPoint();
    m_fZoomScale = zoom_math::StepScale(m_fZoomScale, factor, direction);
    // Scaling starts from the size at scale 1, not from the last result: 1000 becomes 1250 at
    // 1.25, and the next step takes 1000 times 1.5625. Rounding therefore doesn't build up over
    // many steps.
    m_totalDev = zoom_math::ScaleSize(m_sizeOrigTotalDev, m_fZoomScale);
    CalcBars();
    if (m_bCenter) CenterOnLogicalPoint(anchor);
    else AdjustByClickedPos(anchor);
    // A step in asks for one more repaint, without erasing, once the view
    // has scrolled to the anchor; a step out leaves it to CalcBars.
    if (direction == zoom_math::Direction::In && GetSafeHwnd()) Invalidate(false);
    NotifyZoom();
    return 1;
}

int CZoomView::DoZoomFull(CPoint) {
    CSize client, bars;
    // The fit needs the client area as it is without scroll bars; the size of the bars is asked
    // for only because the call returns both.
    GetTrueClientSize(client, bars);
    // A window or canvas without area has no scale that fits; the view
    // keeps the one it has rather than a zero or not-a-number scale.
    zoom_math::Fit fit;
    if (zoom_math::FitToClient(m_totalLog, client, m_sizeOrigTotalDev, fit)) {
        m_totalDev = fit.totalDev;
        m_fZoomScale = fit.scale;
    }
    if (GetSafeHwnd()) {
        UpdateBars();
        Invalidate(true);
    }
    NotifyZoom();
    return 1;
}

int CZoomView::DoZoomOri(CPoint* point) {
    const CPoint anchor = point ? *point : GetLogicalCenterPoint();
    m_totalDev = m_sizeOrigTotalDev;
    m_fZoomScale = 1.0f;
    CalcBars();
    CenterOnLogicalPoint(anchor);
    NotifyZoom();
    return 1;
}

HCURSOR CZoomView::ModeCursor() const {
    switch (m_eZoomMode) {
    case ZM_IN: return m_hCursorZoomIn;
    case ZM_OUT: return m_hCursorZoomOut;
    case ZM_RECT: return m_hCursorRect;
    default: return LoadStandardCursor(IDC_ARROW);
    }
}

void CZoomView::SetZoomMode(ZoomMode_ mode) {
    if (mode == m_eZoomMode) return;
    m_eZoomMode = mode;
    // Set at once, as Windows asks for a cursor only when the mouse moves.
    SetCursor(ModeCursor());
}

void CZoomView::CenterOnLogicalPoint(CPoint p) {
    ViewLPtoDP(&p);
    // CenterOnPoint takes a position on the whole canvas, not in the window, so the scroll
    // position is added: client pixel 150 with the view scrolled by 200 is 350.
    ClientToDevice(p);
    CenterOnPoint(p);
    m_nScrollPosX = GetScrollPos(SB_HORZ);
    m_nScrollPosY = GetScrollPos(SB_VERT);
}

// To bring logical 400 at scale 1.25 under a press at pixel 120, the scroll position has to be 500
// - 120 = 380. The limits are those of the new scale only if CalcBars has run first, and
// m_ptClickDev is set only by OnLButtonDown.
void CZoomView::AdjustByClickedPos(CPoint p) {
    const DWORD style = GetStyle();
    const int x = zoom_math::AdjustAxis(m_fZoomScale, m_ptClickDev.x, p.x,
                                        (style & WS_HSCROLL) != 0, GetScrollLimit(SB_HORZ));
    const int y = zoom_math::AdjustAxis(m_fZoomScale, m_ptClickDev.y, p.y,
                                        (style & WS_VSCROLL) != 0, GetScrollLimit(SB_VERT));
    SetScrollPos(SB_HORZ, x, true);
    SetScrollPos(SB_VERT, y, true);
    m_nScrollPosX = x;
    m_nScrollPosY = y;
    if (GetSafeHwnd()) UpdateWindow();
}

CPoint CZoomView::GetLogicalCenterPoint() {
    CRect client;
    GetClientRect(&client);
    CPoint centre((client.right - client.left) / 2, (client.bottom - client.top) / 2);
    ViewDPtoLP(&centre);
    return centre;
}

void CZoomView::PersistRatio(const CSize& orig, CSize& dest, CPoint& remainder) {
    zoom_math::PersistRatio(orig, dest, remainder);
}

// OnPrepareDC is virtual, so a derived view's mapping is used here and in ViewLPtoDP as well.
void CZoomView::ViewDPtoLP(CPoint* points, int count) {
    CClientDC dc(this);
    OnPrepareDC(&dc);
    dc.DPtoLP(points, count);
}

void CZoomView::ViewLPtoDP(CPoint* points, int count) {
    CClientDC dc(this);
    OnPrepareDC(&dc);
    dc.LPtoDP(points, count);
}

void CZoomView::ClientToDevice(CPoint& point) { point += GetDeviceScrollPosition(); }

void CZoomView::NormalizeRect(CRect& rect) { rect.NormalizeRect(); }

void CZoomView::DrawBox(CDC& dc, CRect& rect, int xorMode) {
    const int level = dc.SaveDC();
    if (xorMode) dc.SetROP2(R2_NOTXORPEN);
    dc.SelectPen(CPen(xorMode ? PS_DASH : PS_SOLID, 0, RGB(0, 0, 0)));
    // LineTo leaves out its end pixel and the next side begins there, so each corner is inverted
    // once. A corner drawn twice in one pass would cancel itself.
    dc.MoveTo(rect.left, rect.top);
    dc.LineTo(rect.right, rect.top);
    dc.LineTo(rect.right, rect.bottom);
    dc.LineTo(rect.left, rect.bottom);
    dc.LineTo(rect.left, rect.top);
    dc.RestoreDC(level);
}

void CZoomView::DrawLine(CDC& dc, const int& x1, const int& y1, const int& x2, const int& y2,
                         int xorMode) {
    const int level = dc.SaveDC();
    if (xorMode) dc.SetROP2(R2_NOTXORPEN);
    dc.SelectPen(CPen(xorMode ? PS_DASH : PS_SOLID, 0, RGB(0, 0, 0)));
    dc.MoveTo(x1, y1);
    dc.LineTo(x2, y2);
    dc.RestoreDC(level);
}

void CZoomView::OnLButtonDown(UINT flags, CPoint point) {
    CScrollView::OnLButtonDown(flags, point);
    if (m_eZoomMode == ZM_IN) {
        m_bZoomDragging = 1;
        // Capture brings the button release here even when the mouse has left the window.
        SetCapture();
        m_ptClickDev = point;
        CPoint p = point;
        ViewDPtoLP(&p);
        m_rcZoomBox = CRect(p.x, p.y, p.x, p.y);
        SetCursor(LoadStandardCursor(IDC_CROSS));
    } else if (m_eZoomMode == ZM_OUT) {
        m_ptClickDev = point;
    }
}

void CZoomView::OnMouseMove(UINT flags, CPoint point) {
    CScrollView::OnMouseMove(flags, point);
    if (!m_bZoomDragging) return;
    CClientDC dc(this);
    OnPrepareDC(&dc);
    if (m_eZoomMode == ZM_IN) {
        // The old outline is drawn again to remove it before the corner moves. On the first move
        // the box has no size, and such a box draws no pixels.
        DrawBox(dc, m_rcZoomBox);
        CPoint p = point;
        ViewDPtoLP(&p);
        m_rcZoomBox.right = p.x;
        m_rcZoomBox.bottom = p.y;
        DrawBox(dc, m_rcZoomBox);
    }
}

void CZoomView::OnLButtonUp(UINT flags, CPoint point) {
    CScrollView::OnLButtonUp(flags, point);
    if (m_eZoomMode == ZM_IN && m_bZoomDragging) {
        m_bZoomDragging = 0;
        ReleaseCapture();
        SetCursor(m_hCursorRect);
        {
            CClientDC dc(this);
            OnPrepareDC(&dc);
            // The outline must go before the zoom, while the mapping it was drawn with still
            // holds. The inner block also releases the context before DoZoomIn repaints.
            DrawBox(dc, m_rcZoomBox);
        }
        DoZoomIn(m_rcZoomBox);
    } else if (m_eZoomMode == ZM_OUT) {
        CPoint p = point;
        ViewDPtoLP(&p);
        DoZoomOut(&p, zoom_math::kStepFactor);
    }
}

void CZoomView::OnRButtonDown(UINT flags, CPoint point) {
    CScrollView::OnRButtonDown(flags, point);
    // During a drag the right button only cancels the box and leaves the mode on; outside a drag
    // it ends the mode.
    if (m_bZoomDragging) {
        m_bZoomDragging = 0;
        ReleaseCapture();
        if (m_eZoomMode == ZM_IN) {
            CClientDC dc(this);
            OnPrepareDC(&dc);
            DrawBox(dc, m_rcZoomBox);
        }
    } else {
        m_eZoomMode = ZM_OFF;
    }
}

bool CZoomView::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
    if (hitTest != HTCLIENT) return CScrollView::OnSetCursor(wnd, hitTest, message);
    SetCursor(ModeCursor());
    return true;
}

void CZoomView::OnSize(UINT type, int cx, int cy) {
    CScrollView::OnSize(type, cx, cy);
    const CSize grown = zoom_math::GrowForClient(m_totalLog, cx, cy);
    // Updating the bars can resize the client area and lead back here; the equal size then ends
    // the round.
    if (grown == m_totalLog) return;
    // The page and line sizes are left at their zero defaults, so both steps go back to tenths.
    SetZoomSizes(grown);
}
