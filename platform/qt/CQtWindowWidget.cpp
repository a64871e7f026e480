/*
 * Carries scrolling both ways between a layer window and a Qt scroll area. SyncScrollBars copies
 * the window's styles and scroll state onto the bars; a user's action on a bar goes back through
 * OnBarAction as a scroll message, and the bar then takes whatever position the window ended up
 * with. Viewport events and the area's own resize are sorted separately, because
 * QAbstractScrollArea handles both in its own way.
 */
#include "platform/qt/CQtWindowWidget.h"

#include <QScrollBar>

#include "platform/WindowMessages.h"
#include "platform/qt/CQtScrollBarStyle.h"

CQtScrollWidget::CQtScrollWidget(HWND hwnd, QWidget* parent)
    : CQtWindowHost<QAbstractScrollArea>(hwnd, parent) {
    // A frame would take pixels from the viewport, and the widget is sized as exactly client area
    // plus bars.
    setFrameShape(QFrame::NoFrame);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // The host's constructor turns tracking on for the area only; without this, moves with no
    // button held would not arrive.
    viewport()->setMouseTracking(true);
    horizontalScrollBar()->setStyle(CQtScrollBarStyle::Instance());
    verticalScrollBar()->setStyle(CQtScrollBarStyle::Instance());
    connect(horizontalScrollBar(), &QScrollBar::actionTriggered, this,
            [this](int a) { OnBarAction(true, a); });
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this,
            [this](int a) { OnBarAction(false, a); });
}

bool CQtScrollWidget::viewportEvent(QEvent* e) {
    // Paint and input of the viewport reach the handlers of the host; the
    // area's own wheel scrolling is not used.
    switch (e->type()) {
    case QEvent::Paint:
        wfqtwin::PaintSurface(Handle(), viewport(), static_cast<QPaintEvent*>(e));
        return true;
    case QEvent::Wheel: wheelEvent(static_cast<QWheelEvent*>(e)); return true;
    // The area would take the viewport's resize for its own.
    case QEvent::Resize: return false;
    default: return CQtWindowHost<QAbstractScrollArea>::viewportEvent(e);
    }
}

bool CQtScrollWidget::event(QEvent* e) {
    const bool handled = CQtWindowHost<QAbstractScrollArea>::event(e);
    // The size is that of the whole area, bars included, as OnResized expects when it subtracts
    // them.
    if (e->type() == QEvent::Resize) OnResized(static_cast<QResizeEvent*>(e)->size());
    return handled;
}

void CQtScrollWidget::SyncScrollBars(const CWnd& wnd) {
    const DWORD style = wnd.GetStyle();
    const struct {
        QScrollBar* bar;
        int which;
        DWORD bit;
    } bars[] = {{horizontalScrollBar(), SB_HORZ, WS_HSCROLL},
                {verticalScrollBar(), SB_VERT, WS_VSCROLL}};
    for (const auto& b : bars) {
        const bool shown = (style & b.bit) != 0;
        if (b.which == SB_HORZ) {
            setHorizontalScrollBarPolicy(shown ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        } else {
            setVerticalScrollBarPolicy(shown ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        }
        SCROLLINFO info;
        wnd.GetScrollInfo(b.which, &info, SIF_ALL);
        // Mirroring the layer's state must not look like a change made through the bar.
        const QSignalBlocker block(b.bar);
        // The range goes first because setValue clamps to it: position 50 against an old range of
        // 0 to 20 would end at 20.
        b.bar->setRange(info.nMin, wnd.GetScrollLimit(b.which));
        b.bar->setPageStep(static_cast<int>(info.nPage));
        b.bar->setValue(info.nPos);
    }
}

void CQtScrollWidget::OnBarAction(bool horizontal, int action) {
    CWnd* wnd = CWnd::FromHandle(Handle());
    if (!wnd) return;
    QScrollBar* bar = horizontal ? horizontalScrollBar() : verticalScrollBar();
    UINT code = SB_ENDSCROLL;
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: code = SB_LINEDOWN; break;
    case QAbstractSlider::SliderSingleStepSub: code = SB_LINEUP; break;
    case QAbstractSlider::SliderPageStepAdd: code = SB_PAGEDOWN; break;
    case QAbstractSlider::SliderPageStepSub: code = SB_PAGEUP; break;
    case QAbstractSlider::SliderToMinimum: code = SB_TOP; break;
    case QAbstractSlider::SliderToMaximum: code = SB_BOTTOM; break;
    case QAbstractSlider::SliderMove: code = SB_THUMBTRACK; break;
    default: return;
    }
    const int which = horizontal ? SB_HORZ : SB_VERT;
    // The message carries 0 as its position, so the dragged one is stored beforehand for the
    // handler to read as nTrackPos.
    if (code == SB_THUMBTRACK) {
        SCROLLINFO track;
        track.fMask = SIF_TRACKPOS;
        track.nTrackPos = bar->sliderPosition();
        wnd->SetScrollInfo(which, track, false);
    }
    // The handler may destroy the window and Detach clears Handle(), so a copy is kept to look the
    // window up again. If a drag from 40 to 57 is refused, the slider returns to 40.
    const HWND hwnd = Handle();
    wnd->SendMessage(horizontal ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(static_cast<int>(code), 0),
                     0);
    // The position is the layer's: whatever the slider moved to is put back.
    if (CWnd* still = CWnd::FromHandle(hwnd)) bar->setSliderPosition(still->GetScrollPos(which));
}
