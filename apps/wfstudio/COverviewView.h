#pragma once
// The overview's widget: the whole canvas small (COverviewPicture) with the
// part the canvas window shows as a rectangle. A press or a drag of the
// left button centres the canvas on the point under the pointer.
//
// It follows the canvas after each of its paints (scrolls, zooms, resizes
// and edits all end in one): the rectangle is placed again and, when the
// route was edited, the picture draws again what the edit changed. Edits
// are told by the window as the designer describes them.
#include <QTimer>
#include <QWidget>

#include "COverviewPicture.h"
#include "platform/Geometry.h"

class CCanvasHost;
class CWfEditChange;

class COverviewView : public QWidget {
    Q_OBJECT
public:
    COverviewView(CCanvasHost& canvas, QWidget* parent = nullptr);

    // The route was edited (undo: the change taken back).
    void Edited(const CWfEditChange& change, bool undo = false);
    // The route changed in ways no description tells: drawn anew after
    // the canvas's next paint.
    void DrawAnew() { m_picture.Reset(); }
    // Follows the canvas now: the picture fitted and brought up to date,
    // the rectangle placed; what changed is repainted.
    void Sync();
    // The part of the canvas the window shows, in this widget's pixels.
    QRect ViewportRect() const { return m_viewport; }
    const COverviewPicture& Picture() const { return m_picture; }
    // The picture and the rectangle, as a paint of the widget draws them.
    void PaintOn(QPainter& p, const QRect& area) const;

    QSize sizeHint() const override { return QSize(240, 180); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void MoveViewTo(QPointF at);
    // The visible logical rectangle of the canvas in widget pixels.
    QRect ShownRect() const;

    CCanvasHost& m_canvas;
    COverviewPicture m_picture;
    QRect m_viewport;
    bool m_dragging = false;
    // Runs Sync once the canvas's paint is over.
    QTimer m_afterPaint;
};
