#include "CFocusFrame.h"

#include <QPainter>

#include "designer/CWfDesignerView.h"
#include "model/CDrawObject.h"

CFocusFrame::CFocusFrame(CWfDesignerView& view, QWidget* viewport)
    : QWidget(viewport), m_view(view) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    resize(viewport->size());
    show();
}

void CFocusFrame::Follow(const std::u16string& id) {
    m_id = id;
    raise();
    update();
}

QRect CFocusFrame::Frame() const {
    const CDrawObject* e = m_view.GetFocusOne();
    // The identifier, not a pointer, is kept: the element may be gone.
    if (!e || m_id.empty() || e->GetID() != m_id || !parentWidget()->hasFocus()) return {};
    const CRect r = e->GetRect();
    CPoint corners[2] = {CPoint(r.left, r.top), CPoint(r.right, r.bottom)};
    m_view.ViewLPtoDP(corners, 2);
    return QRect(QPoint(corners[0].x, corners[0].y), QPoint(corners[1].x, corners[1].y))
        .normalized()
        .adjusted(-kMargin, -kMargin, kMargin, kMargin);
}

void CFocusFrame::paintEvent(QPaintEvent*) {
    const QRect frame = Frame();
    if (frame.isEmpty()) return;
    QPainter p(this);
    QPen pen(QColor(20, 20, 20), 1, Qt::DotLine);
    p.setPen(pen);
    p.drawRect(frame);
    // A second, light line beside the dark one, so the frame shows on any picture.
    pen.setColor(QColor(255, 255, 255));
    pen.setDashOffset(1);
    p.setPen(pen);
    p.drawRect(frame.adjusted(-1, -1, 1, 1));
}
