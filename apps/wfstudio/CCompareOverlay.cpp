#include "CCompareOverlay.h"

#include <QEvent>
#include <QPainter>
#include <QPolygon>

#include <algorithm>

#include "designer/CWfDesignerView.h"

namespace {

// How far outside the viewport a ghost's caption may still reach into it.
constexpr int kCaptionReach = 200;

QColor ColourOf(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

}  // namespace

CCompareOverlay::CCompareOverlay(CWfDesignerView& view, QWidget* viewport)
    : QWidget(viewport), m_view(view) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    // Follows the viewport's size. It covers the whole viewport, so every
    // repaint of the canvas (a scroll, a zoom) repaints the marks over it.
    viewport->installEventFilter(this);
    resize(viewport->size());
    hide();
}

void CCompareOverlay::SetMarks(std::vector<CWfRouteDiffMarks::Mark> marks) {
    m_marks = std::move(marks);
    setVisible(!m_marks.empty());
    raise();
    update();
}

bool CCompareOverlay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parent() && event->type() == QEvent::Resize) resize(parentWidget()->size());
    return QWidget::eventFilter(watched, event);
}

QPoint CCompareOverlay::ToViewport(CPoint logical) const {
    m_view.ViewLPtoDP(&logical);
    return QPoint(logical.x, logical.y);
}

void CCompareOverlay::paintEvent(QPaintEvent*) {
    QPainter p(this);
    using Mark = CWfRouteDiffMarks::Mark;
    const double scale = m_view.GetZoomScale();
    for (const Mark& m : m_marks) {
        QPen pen(ColourOf(m.colour));
        pen.setWidthF(std::max(1.0, m.width * scale));
        pen.setStyle(m.dashed ? Qt::DashLine : Qt::SolidLine);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        if (m.shape == Mark::kRoute) {
            QPolygon route;
            for (CPoint point : m.points) route << ToViewport(point);
            p.drawPolyline(route);
            continue;
        }
        // The rectangle's right and bottom are exclusive; QRect's inclusive.
        const QPoint far = ToViewport(CPoint(CPoint::Sub(m.rect.right, 1), CPoint::Sub(m.rect.bottom, 1)));
        const QRect box = QRect(ToViewport(CPoint(m.rect.left, m.rect.top)), far).normalized();
        if (m.shape == Mark::kGhost) p.fillRect(box, ColourOf(CWfRouteDiffMarks::kGhostFill));
        p.drawRect(box);
        // A caption far outside the viewport is not placed (its box would
        // pass the ends of the pixel range).
        if (m.shape == Mark::kGhost && !m.caption.empty() &&
            box.intersects(rect().adjusted(-kCaptionReach, -kCaptionReach, kCaptionReach,
                                           kCaptionReach))) {
            const QRect below(box.left() - 40, box.bottom() + 3, box.width() + 80,
                              p.fontMetrics().height());
            p.drawText(below, Qt::AlignHCenter | Qt::AlignTop,
                       QString::fromStdU16String(m.caption));
        }
    }
}
