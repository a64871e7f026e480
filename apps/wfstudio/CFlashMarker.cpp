/*
 * Blinks a rounded orange frame over the viewport by showing and hiding the whole widget on a
 * timer. Flash fixes the frame in pixels and starts the count of phases, which each timeout lowers
 * until the marker hides for good.
 */
#include "CFlashMarker.h"

#include <QPainter>

#include "designer/CWfDesignerView.h"

namespace {

constexpr int kMargin = 6;
constexpr int kPen = 4;

}  // namespace

CFlashMarker::CFlashMarker(QWidget* viewport) : QWidget(viewport) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    hide();
    m_timer.setInterval(kPhaseMs);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (--m_phasesLeft <= 0) {
            m_timer.stop();
            hide();
            return;
        }
        // From 6 phases, the count 5 hides, 4 shows, 3 hides, 2 shows, 1 hides, and 0 stops the
        // timer.
        setVisible(m_phasesLeft % 2 == 0);
    });
}

void CFlashMarker::Flash(CWfDesignerView& view, const CRect& logical) {
    CPoint corners[2] = {CPoint(logical.left, logical.top), CPoint(logical.right, logical.bottom)};
    view.ViewLPtoDP(corners, 2);
    m_frame = QRect(QPoint(corners[0].x, corners[0].y), QPoint(corners[1].x, corners[1].y))
                  .normalized()
                  .adjusted(-kMargin, -kMargin, kMargin, kMargin);
    if (QWidget* viewport = parentWidget()) resize(viewport->size());
    // Shown, hidden, shown ... ending hidden: two phases a blink.
    m_phasesLeft = 2 * kBlinks;
    show();
    raise();
    update();
    // Starting a running timer restarts it, so a second Flash gets a full first phase.
    m_timer.start();
}

void CFlashMarker::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(255, 140, 0), kPen));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(m_frame, 6, 6);
}
