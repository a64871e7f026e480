#pragma once
// A view whose content is larger than its window, scrolled with the two
// scroll bars. The state is protected so that derived views (the zoom view)
// set and read it directly:
//   m_nMapMode   MM_TEXT or MM_ANISOTROPIC; 0 until SetScrollSizes
//   m_totalLog   content size in logical units
//   m_totalDev   content size in device pixels (drives the bars)
//   m_pageDev    page step, m_lineDev line step, device pixels per axis
//   m_bCenter    content smaller than the client is centred
// A bar is shown exactly when the content is larger than the client along
// its axis (one bar's room taken into account for the other); then its
// range is 0 .. total - 1, its page the visible client size, so its limit is
// total - visible. Scrolling repaints the whole client.
//
// The wheel: each notch of WHEEL_DELTA (120) scrolls 3 line steps, at most
// one page, vertically when the vertical bar is shown, else horizontally.
#include "platform/CView.h"

class CScrollView : public CView {
    DECLARE_DYNCREATE(CScrollView)

public:
    CScrollView() = default;

    static constexpr int kWheelLines = 3;

    // Sets the content size; page 0 becomes a tenth of the total, line 0 a
    // tenth of the page. MM_ANISOTROPIC starts with 1:1 extents, so the
    // device size equals the logical size until a derived view changes it.
    void SetScrollSizes(int mapMode, CSize total, CSize page = CSize(), CSize line = CSize());
    CSize GetTotalSize() const { return m_totalLog; }

    // Recomputes which bars show, their ranges, pages and positions, from
    // m_totalDev and the client size.
    void UpdateBars();
    CPoint GetDeviceScrollPosition() const;
    // The scroll position in logical units (device × total log / total dev).
    CPoint GetScrollPosition() const;
    void ScrollToPosition(CPoint logical);
    // Clamped to 0 .. limit per axis; 0 on an axis without a bar.
    void ScrollToDevicePosition(CPoint device);
    // Scrolls so the device point (whole-content coordinates) is at the
    // client centre, within the limits.
    void CenterOnPoint(CPoint devicePoint);
    // client: the client size as it would be without scroll bars;
    // scrollBarSizes: the room a vertical (cx) and horizontal (cy) bar take.
    // False when the client cannot hold the bars.
    bool GetTrueClientSize(CSize& client, CSize& scrollBarSizes);

    // Sets the mapping: mode, window extent m_totalLog and viewport extent
    // m_totalDev (anisotropic), viewport origin at minus the scroll
    // position, or centred where the content is smaller (m_bCenter). A
    // printing context is not scrolled.
    void OnPrepareDC(CDC* dc, CPrintInfo* info = nullptr) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnHScroll(UINT code, UINT pos, CScrollBar* bar) override;
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar) override;
    bool OnMouseWheel(UINT flags, short delta, CPoint screenPoint) override;
    void OnMouseHWheel(UINT flags, short delta, CPoint screenPoint) override;

    // scrollCode: low byte the horizontal SB_* code, high byte the vertical
    // one, 0xFF for none. SB_THUMBTRACK and SB_THUMBPOSITION read the 32-bit
    // track position of the bar. Returns whether the position changed.
    virtual bool OnScroll(UINT scrollCode, UINT pos, bool doScroll = true);
    virtual bool OnScrollBy(CSize sizeScroll, bool doScroll = true);

protected:
    int m_nMapMode = 0;
    CSize m_totalLog;
    CSize m_totalDev;
    CSize m_pageDev;
    CSize m_lineDev;
    bool m_bCenter = false;
    bool m_bInsideUpdate = false;
    bool m_bUpdateAgain = false;  // asked for again while the bars were being set

private:
    // New position along one axis for a scroll code, before clamping.
    int ScrollTarget(int bar, UINT code, int current, int page, int line) const;
    CPoint ClampScrollPosition(CPoint device) const;
    void UpdateBarsOnce();
};
