/*
 * Scrolls the view by pointer drags, using three pieces of state: whether Space is held, whether a
 * pan is running and where the pointer was last. The host offers viewport events here before its
 * own handling and redraws when moved comes back true.
 */
#include "CCanvasPan.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include "designer/CWfDesignerView.h"

bool CCanvasPan::Filter(QEvent* event, bool* moved) {
    *moved = false;
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Space) return false;
        // A held key can send repeated presses and releases; they are swallowed but not counted,
        // so Space stays held until it is really let go.
        if (!key->isAutoRepeat()) m_space = event->type() == QEvent::KeyPress;
        return true;
    }
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const bool middle = mouse->button() == Qt::MiddleButton;
        if (!middle && !(m_space && mouse->button() == Qt::LeftButton)) return false;
        m_panning = true;
        m_last = mouse->globalPosition();
        return true;
    }
    case QEvent::MouseMove: {
        if (!m_panning) return false;
        const QPointF at = static_cast<QMouseEvent*>(event)->globalPosition();
        // A pointer going from x 300 to 310 gives 10, which takes a scroll position of 50 to 40.
        const QPoint d = (at - m_last).toPoint();
        m_last = at;
        // The canvas follows the pointer: the scroll position moves against it.
        m_view.ScrollToDevice(m_view.GetDeviceScrollPosition() - CPoint(d.x(), d.y()));
        *moved = true;
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (!m_panning) return false;
        // On a release, buttons() no longer holds the button let go, so the pan ends once neither
        // is down.
        if (static_cast<QMouseEvent*>(event)->buttons() & (Qt::MiddleButton | Qt::LeftButton))
            return true;  // the other button is still down
        m_panning = false;
        return true;
    default: return false;
    }
}
