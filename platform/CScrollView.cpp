/*
 * Scrolls a view over content larger than its window and keeps the two bars in step with the
 * content and client sizes. SetScrollSizes stores the sizes, and UpdateBars derives the bars from
 * them, again on each resize. Bar messages and wheel turns become a device offset that OnScrollBy
 * clamps and passes to ScrollToDevicePosition, which moves the pixels. The bars themselves hold
 * the current position, in device pixels. OnPrepareDC turns it into the viewport origin, so
 * drawing code can work in content coordinates.
 */
#include "platform/CScrollView.h"

#include <algorithm>
#include <cstdlib>

#include "platform/CDC.h"

IMPLEMENT_DYNCREATE(CScrollView, CView)

namespace {

// The product is formed in 64 bits, so large sizes do not overflow before the division. An empty
// extent (den 0) leaves the value unscaled.
std::int32_t ScaleAxis(std::int32_t v, std::int32_t num, std::int32_t den) {
    if (den == 0) return v;
    return static_cast<std::int32_t>(static_cast<long long>(v) * num / den);
}

}  // namespace

void CScrollView::SetScrollSizes(int mapMode, CSize total, CSize page, CSize line) {
    // Any mode other than MM_ANISOTROPIC becomes MM_TEXT, so m_nMapMode is no longer 0 and OnSize
    // starts to update the bars.
    m_nMapMode = mapMode == MM_ANISOTROPIC ? MM_ANISOTROPIC : MM_TEXT;
    m_totalLog = CSize(std::max(0, total.cx), std::max(0, total.cy));
    m_totalDev = m_totalLog;
    // Defaults chain down per axis: a total of 1000 gives a page of 100, and that a line of 10.
    m_pageDev =
        CSize(page.cx ? page.cx : m_totalDev.cx / 10, page.cy ? page.cy : m_totalDev.cy / 10);
    m_lineDev = CSize(line.cx ? line.cx : m_pageDev.cx / 10, line.cy ? line.cy : m_pageDev.cy / 10);
    if (GetSafeHwnd()) {
        UpdateBars();
        Invalidate(true);
    }
}

bool CScrollView::GetTrueClientSize(CSize& client, CSize& scrollBarSizes) {
    CRect rc;
    GetClientRect(&rc);
    client = rc.Size();
    scrollBarSizes = CSize(SM_CXVSCROLL_PIXELS, SM_CYHSCROLL_PIXELS);
    // The client rectangle leaves out bars that are showing, so their room is added back. The
    // decision about bars then does not depend on which ones show now.
    if (GetStyle() & WS_VSCROLL) client.cx += SM_CXVSCROLL_PIXELS;
    if (GetStyle() & WS_HSCROLL) client.cy += SM_CYHSCROLL_PIXELS;
    return client.cx > scrollBarSizes.cx && client.cy > scrollBarSizes.cy;
}

void CScrollView::UpdateBars() {
    if (!GetSafeHwnd()) return;
    // Showing or hiding a bar resizes the client, and a view may change its
    // sizes on that resize (a zoom view grows its canvas): such a nested
    // request is run once the bars are set, so that the bars always fit the
    // last sizes.
    if (m_bInsideUpdate) {
        m_bUpdateAgain = true;
        return;
    }
    // The limit of three rounds ends the loop even if the sizes change again on every resize.
    for (int round = 0; round < 3; ++round) {
        m_bUpdateAgain = false;
        UpdateBarsOnce();
        if (!m_bUpdateAgain || !GetSafeHwnd()) break;
    }
}

void CScrollView::UpdateBarsOnce() {
    m_bInsideUpdate = true;
    CSize client, bars;
    const bool room = GetTrueClientSize(client, bars);
    bool needH = room && m_totalDev.cx > client.cx;
    bool needV = room && m_totalDev.cy > client.cy;
    // One bar takes room from the other axis and may make it needed too.
    if (room && needH && !needV) needV = m_totalDev.cy > client.cy - bars.cy;
    // For example, with bars 16 wide, a 300 x 200 client and 295 x 250 content: 250 > 200 needs
    // the vertical bar, which leaves 284 across, and 295 > 284 then needs the horizontal one too.
    if (room && needV && !needH) needH = m_totalDev.cx > client.cx - bars.cx;
    const CSize visible(std::max(0, client.cx - (needV ? bars.cx : 0)),
                        std::max(0, client.cy - (needH ? bars.cy : 0)));
    // Read before the bars are touched, since showing, hiding or re-ranging them can change the
    // position.
    const CPoint before = GetDeviceScrollPosition();

    ShowScrollBar(SB_HORZ, needH);
    ShowScrollBar(SB_VERT, needV);
    SCROLLINFO h;
    h.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    h.nMin = 0;
    // The range is inclusive: content of 1000 with 300 visible gives nMax 999 and page 300, so the
    // last position is 700.
    h.nMax = needH ? m_totalDev.cx - 1 : 0;
    h.nPage = needH ? static_cast<UINT>(visible.cx) : 0;
    h.nPos = needH ? before.x : 0;
    SetScrollInfo(SB_HORZ, h, true);
    SCROLLINFO v = h;
    v.nMax = needV ? m_totalDev.cy - 1 : 0;
    v.nPage = needV ? static_cast<UINT>(visible.cy) : 0;
    v.nPos = needV ? before.y : 0;
    SetScrollInfo(SB_VERT, v, true);
    m_bInsideUpdate = false;
    // A changed position shifts all the content, so the whole client is painted again.
    if (GetDeviceScrollPosition() != before) Invalidate(true);
}

CPoint CScrollView::GetDeviceScrollPosition() const {
    return {GetScrollPos(SB_HORZ), GetScrollPos(SB_VERT)};
}

// With a logical width of 1000 shown on 2000 device pixels, device position 500 is logical 250.
// ScrollToPosition applies the inverse scale.
CPoint CScrollView::GetScrollPosition() const {
    const CPoint dev = GetDeviceScrollPosition();
    if (m_nMapMode != MM_ANISOTROPIC) return dev;
    return {ScaleAxis(dev.x, m_totalLog.cx, m_totalDev.cx),
            ScaleAxis(dev.y, m_totalLog.cy, m_totalDev.cy)};
}

void CScrollView::ScrollToPosition(CPoint logical) {
    if (m_nMapMode == MM_ANISOTROPIC) {
        logical = CPoint(ScaleAxis(logical.x, m_totalDev.cx, m_totalLog.cx),
                         ScaleAxis(logical.y, m_totalDev.cy, m_totalLog.cy));
    }
    ScrollToDevicePosition(logical);
}

// OnScrollBy and ScrollToDevicePosition both clamp here, so the move one reports is the move the
// other makes.
CPoint CScrollView::ClampScrollPosition(CPoint p) const {
    const DWORD style = GetStyle();
    p.x = (style & WS_HSCROLL) ? std::clamp(p.x, 0, GetScrollLimit(SB_HORZ)) : 0;
    p.y = (style & WS_VSCROLL) ? std::clamp(p.y, 0, GetScrollLimit(SB_VERT)) : 0;
    return p;
}

void CScrollView::ScrollToDevicePosition(CPoint device) {
    const CPoint before = GetDeviceScrollPosition();
    const CPoint p = ClampScrollPosition(device);
    if (p == before) return;
    // The invalid region is one rectangle: a part still waiting is painted
    // at the position it was asked for before the pixels move, so that it
    // and the strip uncovered do not join into the whole window.
    CRect waiting, client;
    GetClientRect(&client);
    // When the whole client is waiting already, painting early would save nothing, so it is left
    // to the normal repaint.
    if (!m_bCenter && GetUpdateRect(&waiting) && waiting != client) UpdateWindow();
    // Both positions are set before the pixels move, so the uncovered strip is painted with the
    // new origin. Going from 100 to 140 down moves the pixels by -40.
    SetScrollPos(SB_HORZ, p.x);
    SetScrollPos(SB_VERT, p.y);
    // The content moves against the scroll position: the pixels kept move
    // with it and only what they uncover is painted. A centred view may
    // not move at all on an axis, and is painted again whole.
    if (m_bCenter) Invalidate(true);
    else ScrollWindow(before.x - p.x, before.y - p.y);
}

// With a client 300 wide, content point 500 asks for position 350, which puts the point at 150 in
// the client.
void CScrollView::CenterOnPoint(CPoint devicePoint) {
    CRect rc;
    GetClientRect(&rc);
    ScrollToDevicePosition(CPoint(devicePoint.x - rc.Width() / 2, devicePoint.y - rc.Height() / 2));
}

void CScrollView::OnPrepareDC(CDC* dc, CPrintInfo* info) {
    if (!dc) return;
    dc->SetMapMode(m_nMapMode == MM_ANISOTROPIC ? MM_ANISOTROPIC : MM_TEXT);
    if (m_nMapMode == MM_ANISOTROPIC) {
        // The ratio of the two extents is the zoom: m_totalLog units are drawn across m_totalDev
        // pixels.
        dc->SetWindowExt(m_totalLog);
        dc->SetViewportExt(m_totalDev);
    }
    CPoint origin;
    if (!dc->IsPrinting()) {
        const CPoint pos = GetDeviceScrollPosition();
        origin = CPoint(-pos.x, -pos.y);
        if (m_bCenter) {
            CRect rc;
            GetClientRect(&rc);
            // Each axis is centred on its own: content 200 wide in a client of 500 starts at 150,
            // while a taller-than-client height keeps its scrolled origin.
            if (m_totalDev.cx < rc.Width()) origin.x = (rc.Width() - m_totalDev.cx) / 2;
            if (m_totalDev.cy < rc.Height()) origin.y = (rc.Height() - m_totalDev.cy) / 2;
        }
    }
    dc->SetViewportOrg(origin);
    CView::OnPrepareDC(dc, info);
}

void CScrollView::OnSize(UINT type, int cx, int cy) {
    CView::OnSize(type, cx, cy);
    if (m_nMapMode != 0) UpdateBars();
}

// The result may lie outside the range, as with a line up at position 0; OnScrollBy clamps it.
int CScrollView::ScrollTarget(int bar, UINT code, int current, int page, int line) const {
    switch (code) {
    case SB_LINEUP: return current - line;
    case SB_LINEDOWN: return current + line;
    case SB_PAGEUP: return current - page;
    case SB_PAGEDOWN: return current + page;
    case SB_TOP: return 0;
    case SB_BOTTOM: return GetScrollLimit(bar);
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
        SCROLLINFO info;
        GetScrollInfo(bar, &info, SIF_TRACKPOS);
        return info.nTrackPos;
    }
    // Other codes, such as SB_ENDSCROLL, leave the position alone.
    default: return current;
    }
}

bool CScrollView::OnScroll(UINT scrollCode, UINT /*pos*/, bool doScroll) {
    const CPoint cur = GetDeviceScrollPosition();
    CPoint target = cur;
    const UINT hCode = scrollCode & 0xFF;
    const UINT vCode = (scrollCode >> 8) & 0xFF;
    if (hCode != 0xFF) target.x = ScrollTarget(SB_HORZ, hCode, cur.x, m_pageDev.cx, m_lineDev.cx);
    if (vCode != 0xFF) target.y = ScrollTarget(SB_VERT, vCode, cur.y, m_pageDev.cy, m_lineDev.cy);
    // The target is handed on as an offset, so an override of OnScrollBy sees bar scrolling as
    // well as the wheel.
    return OnScrollBy(CSize(target.x - cur.x, target.y - cur.y), doScroll);
}

// With doScroll false nothing moves; the result only tells whether the offset would change the
// position.
bool CScrollView::OnScrollBy(CSize sizeScroll, bool doScroll) {
    const CPoint cur = GetDeviceScrollPosition();
    const CPoint p = ClampScrollPosition(CPoint(cur.x + sizeScroll.cx, cur.y + sizeScroll.cy));
    if (p == cur) return false;
    if (doScroll) ScrollToDevicePosition(p);
    return true;
}

void CScrollView::OnHScroll(UINT code, UINT pos, CScrollBar*) {
    // The other axis gets 0xFF, which OnScroll skips. A vertical SB_LINEDOWN (1) is packed as
    // 0x01FF.
    OnScroll(0xFF00u | (code & 0xFF), pos, true);
}

void CScrollView::OnVScroll(UINT code, UINT pos, CScrollBar*) {
    OnScroll(((code & 0xFF) << 8) | 0xFFu, pos, true);
}

bool CScrollView::OnMouseWheel(UINT flags, short delta, CPoint screenPoint) {
    const DWORD style = GetStyle();
    const bool vertical = (style & WS_VSCROLL) != 0;
    if (!vertical && !(style & WS_HSCROLL)) return CView::OnMouseWheel(flags, delta, screenPoint);
    const int line = vertical ? m_lineDev.cy : m_lineDev.cx;
    const int page = vertical ? m_pageDev.cy : m_pageDev.cx;
    // A notch away from the user scrolls up (or left).
    int amount =
        static_cast<int>(-static_cast<long long>(delta) * kWheelLines * line / WHEEL_DELTA);
    // With a line step of 10, a delta of -120 gives 30 pixels down and -60 gives 15. A page of 20
    // would cut the 30 to 20.
    amount = std::clamp(amount, -page, page);
    return OnScrollBy(vertical ? CSize(0, amount) : CSize(amount, 0), true);
}

// Uses the sum of OnMouseWheel without the minus sign: a delta of 120 with a line step of 10 moves
// 30 pixels right, at most one page.
void CScrollView::OnMouseHWheel(UINT flags, short delta, CPoint screenPoint) {
    if (!(GetStyle() & WS_HSCROLL)) {
        CView::OnMouseHWheel(flags, delta, screenPoint);
        return;
    }
    // A tilt to the right scrolls right.
    int amount =
        static_cast<int>(static_cast<long long>(delta) * kWheelLines * m_lineDev.cx / WHEEL_DELTA);
    amount = std::clamp(amount, -m_pageDev.cx, m_pageDev.cx);
    OnScrollBy(CSize(amount, 0), true);
}
