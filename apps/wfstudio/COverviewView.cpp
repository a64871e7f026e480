/*
 * Keeps a small picture of the canvas in step with it and turns presses on that picture into
 * scrolling. A paint of the canvas viewport starts m_afterPaint, whose timeout runs Sync; Sync
 * brings the picture up to date, places the visible rectangle and asks for as little repainting as
 * the change needs. Edited only notes places in the picture, which a later Sync draws. Mouse input
 * runs the other way: MoveViewTo turns widget pixels into a logical point, centres the canvas
 * there and syncs at once. m_viewport is the rectangle last placed and the one PaintOn draws.
 */
#include "COverviewView.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

#include "CCanvasHost.h"
#include "designer/CWfDesignerView.h"
#include "designer/CWfEditChange.h"

namespace {

// Sorted ascending whatever the order of the records, duplicates kept: records at 7, 2 and 5 give
// 2, 5, 7.
std::vector<std::size_t> Places(const std::vector<CWfEditChange::Record>& records) {
    std::vector<std::size_t> places;
    places.reserve(records.size());
    for (const CWfEditChange::Record& r : records) places.push_back(r.at);
    std::sort(places.begin(), places.end());
    return places;
}

}  // namespace

COverviewView::COverviewView(CCanvasHost& canvas, QWidget* parent)
    : QWidget(parent), m_canvas(canvas) {
    // Qt then clears nothing before a paint, so PaintOn has to fill the whole area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(80, 60);
    setCursor(Qt::PointingHandCursor);
    m_afterPaint.setSingleShot(true);
    // An interval of zero fires when control is back in the event loop, after the paint that
    // started the timer.
    m_afterPaint.setInterval(0);
    connect(&m_afterPaint, &QTimer::timeout, this, [this] { Sync(); });
    if (QWidget* viewport = m_canvas.Viewport()) viewport->installEventFilter(this);
}

void COverviewView::Edited(const CWfEditChange& change, bool undo) {
    if (change.kind == CWfEditChange::Kind::Replace) {
        m_picture.Reset();
        return;
    }
    // Taken back, what the edit added goes and what it removed comes back.
    if (undo) m_picture.NoteEdit(Places(change.added), Places(change.removed));
    else m_picture.NoteEdit(Places(change.removed), Places(change.added));
}

QRect COverviewView::ShownRect() const {
    CWfDesignerView* view = m_canvas.View();
    if (!view || !view->GetSafeHwnd()) return QRect();
    CRect client;
    view->GetClientRect(&client);
    CPoint corners[2] = {client.TopLeft(), client.BottomRight()};
    // The corners are converted in place, from device to logical units; ToRoom then takes them on
    // to widget pixels.
    view->ViewDPtoLP(corners, 2);
    const QPointF a = m_picture.ToRoom(corners[0]), b = m_picture.ToRoom(corners[1]);
    return QRectF(a, b).toAlignedRect().normalized();
}

void COverviewView::Sync() {
    CWfDesignerView* view = m_canvas.View();
    if (!view) return;
    bool repaint = m_picture.Fit(view->GetTotalSize(), size(), devicePixelRatioF());
    // The |= evaluates its right side even when Fit already asked for a repaint; with || the
    // update would be skipped.
    repaint |= m_picture.Update(view->GetPainter());
    const QRect shown = ShownRect();
    if (repaint) {
        m_viewport = shown;
        update();
        return;
    }
    if (shown == m_viewport) return;
    // Only the rectangle moved: the pixels of its old and new outline.
    const QRect was = m_viewport.adjusted(-1, -1, 1, 1);
    m_viewport = shown;
    update(QRegion(was) + QRegion(shown.adjusted(-1, -1, 1, 1)));
}

void COverviewView::PaintOn(QPainter& p, const QRect& area) const {
    p.fillRect(area, palette().window());
    // The picture whole: it is small, and its ratio is the screen's.
    p.drawImage(QPointF(m_picture.Offset()), m_picture.Image());
    if (!m_viewport.isEmpty()) {
        p.setPen(QPen(QColor(0xD0, 0x30, 0x30), 0));
        p.setBrush(Qt::NoBrush);
        // A one-pixel outline covers one pixel more than the rectangle's size: for a viewport 40
        // wide a rectangle of 39 is drawn, which fills exactly 40.
        p.drawRect(m_viewport.adjusted(0, 0, -1, -1));
    }
}

void COverviewView::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    PaintOn(p, event->rect());
}

void COverviewView::MoveViewTo(QPointF at) {
    CWfDesignerView* view = m_canvas.View();
    // Without a positive scale, pixels cannot be turned back into logical units.
    if (!view || !view->GetSafeHwnd() || m_picture.Scale() <= 0) return;
    view->CenterOnLogicalPoint(m_picture.ToLogical(at));
    m_canvas.Redraw();
    Sync();
}

void COverviewView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    m_dragging = true;
    MoveViewTo(event->position());
}

void COverviewView::mouseMoveEvent(QMouseEvent* event) {
    // The button is tested besides the flag, so a release that never reached this widget does not
    // leave the drag running.
    if (m_dragging && (event->buttons() & Qt::LeftButton)) MoveViewTo(event->position());
}

void COverviewView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) m_dragging = false;
}

void COverviewView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Sync();
}

bool COverviewView::eventFilter(QObject* watched, QEvent* event) {
    // Every scroll, zoom and edit of the canvas ends in a paint of it; the
    // painter's kept boxes are current once that paint is over.
    if (event->type() == QEvent::Paint && !m_afterPaint.isActive()) m_afterPaint.start();
    // The event is only watched: the base answers false, and the viewport still gets its paint.
    return QWidget::eventFilter(watched, event);
}
