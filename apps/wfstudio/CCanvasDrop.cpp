/*
 * Answers drag events on the viewport and turns an accepted drop into a node. Filter reports the
 * drag events it handles as taken even when it refuses the data, and leaves other events to the
 * caller. Enter and move only set the answer shown to the user; the drop tests mode and data
 * afresh before placing anything.
 */
#include "CCanvasDrop.h"

#include <QDropEvent>
#include <QWidget>

#include "PaletteMime.h"
#include "designer/CWfDesignerView.h"
#include "items/CWFItemObject.h"

CCanvasDrop::CCanvasDrop(CWfDesignerView& view, QWidget& viewport, std::function<void()> placed)
    : m_view(view), m_viewport(viewport), m_placed(std::move(placed)) {
    m_viewport.setAcceptDrops(true);
}

bool CCanvasDrop::Editing() const { return m_view.GetMode() == CWfDesignerView::WFVM_EDIT; }

bool CCanvasDrop::Filter(QEvent* event) {
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // Qt derives the enter and move events from QDropEvent, so one cast serves both.
        auto* drag = static_cast<QDropEvent*>(event);
        CWFItemObject item;
        // A copy: the palette keeps its entry whatever the source offers.
        if (Editing() && palette_mime::Unpack(drag->mimeData(), item) &&
            (drag->possibleActions() & Qt::CopyAction)) {
            drag->setDropAction(Qt::CopyAction);
            drag->accept();
        } else {
            drag->ignore();
        }
        return true;
    }
    case QEvent::DragLeave: return true;
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        // The position is fractional and is rounded: (10.6, 4.2) becomes (11, 4).
        const QPoint at = drop->position().toPoint();
        CWFItemObject item;
        if (!Editing() || !m_viewport.rect().contains(at) ||
            !palette_mime::Unpack(drop->mimeData(), item)) {
            drop->ignore();
            return true;
        }
        CPoint logical(at.x(), at.y());
        m_view.ViewDPtoLP(&logical);
        if (!m_view.DropItemAt(item, logical)) {
            drop->ignore();
            return true;
        }
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        // Calling an empty std::function would throw, hence the test.
        if (m_placed) m_placed();
        return true;
    }
    default: return false;
    }
}
