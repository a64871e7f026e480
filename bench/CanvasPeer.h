#pragma once
// The canvas benchmarks' peer, QGraphicsView, in the forms a fair comparison
// needs: a view that keeps its last frame (as the designer keeps its tiles
// zoomed out), the window system's own repaint of what a change left dirty
// (as the designer's window paints its invalid region), and the scene's items
// of a set of nodes moved the way the designer moves them (pictures and
// captions, the lines between them whole, the lines leaving them drawn again
// with the moved end).
#include <QCoreApplication>
#include <QEvent>
#include <QGraphicsView>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>

#include <set>
#include <vector>

#include "CanvasScene.h"

namespace wfbench {

// A QGraphicsView whose viewport keeps the frame it drew last: while
// nothing is dropped, a repaint copies the kept pixels. Drop() forgets them.
class KeptGraphicsView : public QGraphicsView {
public:
    using QGraphicsView::QGraphicsView;
    void Drop() { m_kept = QPixmap(); }

protected:
    void paintEvent(QPaintEvent* event) override {
        if (m_kept.size() != viewport()->size()) {
            m_kept = QPixmap(viewport()->size());
            QPainter into(&m_kept);
            render(&into, QRectF(m_kept.rect()), viewport()->rect());
        }
        QPainter(viewport()).drawPixmap(event->rect(), m_kept, event->rect());
    }
    void scrollContentsBy(int dx, int dy) override {
        Drop();
        QGraphicsView::scrollContentsBy(dx, dy);
    }

private:
    QPixmap m_kept;
};

// Counts the paints a widget receives.
class PaintCount : public QObject {
public:
    explicit PaintCount(QWidget* widget) : m_widget(widget) { widget->installEventFilter(this); }
    ~PaintCount() override { m_widget->removeEventFilter(this); }
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }

private:
    QWidget* m_widget;
};

// Lets the event loop deliver what a change asked for (the scene's queued
// update, then the window's repaint of its dirty region) until the widget
// was painted; false when no paint came.
inline bool RepaintPending(PaintCount& count) {
    const int before = count.paints;
    for (int i = 0; i < 16 && count.paints == before; ++i) QCoreApplication::processEvents();
    return count.paints != before;
}

// The scene's items of a set of nodes, to be moved together.
class SceneMove {
public:
    SceneMove(SceneItems& items, const std::set<const CDrawObject*>& nodes) {
        for (const CDrawObject* node : nodes) {
            const auto it = items.nodes.find(node);
            if (it == items.nodes.end()) continue;
            m_whole.push_back(it->second.picture);
            m_whole.push_back(it->second.caption);
        }
        for (SceneLine& line : items.lines) {
            const bool start = nodes.count(line.start) != 0, end = nodes.count(line.end) != 0;
            if (start && end) {
                m_whole.push_back(line.path);
                m_whole.push_back(line.caption);
            } else if (start || end) {
                m_ends.push_back({&line, start, end});
            }
        }
    }
    // Moves everything by d scene units.
    void By(QPointF d) {
        for (QGraphicsItem* item : m_whole) item->moveBy(d.x(), d.y());
        for (End& e : m_ends) {
            if (e.start) e.line->route.front() += d;
            if (e.end) e.line->route.back() += d;
            e.line->path->setPath(RoutePath(e.line->route));
        }
    }
    std::size_t Items() const { return m_whole.size() + m_ends.size(); }

private:
    struct End {
        SceneLine* line;
        bool start, end;
    };
    std::vector<QGraphicsItem*> m_whole;
    std::vector<End> m_ends;
};

}  // namespace wfbench
