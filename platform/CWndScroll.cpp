// The window's two scroll bars: range, page and position.
#include "platform/CWnd.h"

#include <algorithm>

// Holds range, page, position and track position for each bar, and keeps both positions between
// the minimum and the limit from GetScrollLimit. Changes to range or page go through
// SetScrollInfo, which fits the other values to them again. Any bar other than SB_HORZ and SB_VERT
// is turned away before it can index m_bars.
int CWnd::GetScrollPos(int bar) const {
    return (bar == SB_HORZ || bar == SB_VERT) ? m_bars[bar].nPos : 0;
}

// The largest position still shows a full page: range 0 to 99 with page 10 gives 99 - 9 = 90. The
// result is never below nMin, which std::clamp in the setters depends on.
int CWnd::GetScrollLimit(int bar) const {
    if (bar != SB_HORZ && bar != SB_VERT) return 0;
    const SCROLLINFO& s = m_bars[bar];
    const long long page = s.nPage > 0 ? static_cast<long long>(s.nPage) - 1 : 0;
    return static_cast<int>(std::max<long long>(s.nMin, s.nMax - page));
}

// Returns the position before the call. Notify runs only when the clamped position really differs,
// unlike in SetScrollInfo.
int CWnd::SetScrollPos(int bar, int pos, bool redraw) {
    if (bar != SB_HORZ && bar != SB_VERT) return 0;
    SCROLLINFO& s = m_bars[bar];
    const int old = s.nPos;
    s.nPos = std::clamp(pos, s.nMin, GetScrollLimit(bar));
    if (redraw && s.nPos != old) Notify();
    return old;
}

void CWnd::GetScrollRange(int bar, int* minPos, int* maxPos) const {
    const bool ok = bar == SB_HORZ || bar == SB_VERT;
    if (minPos) *minPos = ok ? m_bars[bar].nMin : 0;
    if (maxPos) *maxPos = ok ? m_bars[bar].nMax : 0;
}

void CWnd::SetScrollRange(int bar, int minPos, int maxPos, bool redraw) {
    SCROLLINFO info;
    // With just this mask bit, page and positions are not replaced, but SetScrollInfo still trims
    // them to the new range.
    info.fMask = SIF_RANGE;
    info.nMin = minPos;
    info.nMax = maxPos;
    SetScrollInfo(bar, info, redraw);
}

bool CWnd::GetScrollInfo(int bar, SCROLLINFO* info, UINT mask) const {
    if ((bar != SB_HORZ && bar != SB_VERT) || !info) return false;
    const SCROLLINFO& s = m_bars[bar];
    info->fMask = mask;
    // Only the fields named in mask are written; the rest of the caller's structure keeps its
    // values.
    if (mask & SIF_RANGE) {
        info->nMin = s.nMin;
        info->nMax = s.nMax;
    }
    if (mask & SIF_PAGE) info->nPage = s.nPage;
    if (mask & SIF_POS) info->nPos = s.nPos;
    if (mask & SIF_TRACKPOS) info->nTrackPos = s.nTrackPos;
    return true;
}

// The order matters: range first, then page, then positions, as each is limited by the ones
// before. With page 10 and position 90, shrinking 0 to 99 down to 0 to 49 lowers the limit to 40
// and moves the position there.
bool CWnd::SetScrollInfo(int bar, const SCROLLINFO& info, bool redraw) {
    if (bar != SB_HORZ && bar != SB_VERT) return false;
    SCROLLINFO& s = m_bars[bar];
    if (info.fMask & SIF_RANGE) {
        s.nMin = info.nMin;
        // A reversed range shrinks to the single value nMin, so the span below is at least 1.
        s.nMax = std::max(info.nMin, info.nMax);
    }
    if (info.fMask & SIF_PAGE) s.nPage = info.nPage;
    // A page never exceeds the range it pages through.
    const long long span = static_cast<long long>(s.nMax) - s.nMin + 1;
    if (static_cast<long long>(s.nPage) > span) s.nPage = static_cast<UINT>(span);
    if (info.fMask & SIF_POS) s.nPos = info.nPos;
    if (info.fMask & SIF_TRACKPOS) s.nTrackPos = info.nTrackPos;
    s.nPos = std::clamp(s.nPos, s.nMin, GetScrollLimit(bar));
    s.nTrackPos = std::clamp(s.nTrackPos, s.nMin, GetScrollLimit(bar));
    if (redraw) Notify();
    return true;
}

// A bar is shown or hidden through its style bit, and its range and position stay as they are.
void CWnd::ShowScrollBar(int bar, bool show) {
    DWORD bits = 0;
    if (bar == SB_HORZ || bar == SB_BOTH) bits |= WS_HSCROLL;
    if (bar == SB_VERT || bar == SB_BOTH) bits |= WS_VSCROLL;
    ModifyStyle(show ? 0 : bits, show ? bits : 0);
}
