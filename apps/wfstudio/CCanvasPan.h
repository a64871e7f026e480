#pragma once
// Panning the canvas by hand: a drag with the middle button, or with the
// left button while Space is held, scrolls the view with the pointer. The
// events it takes never reach the designer, so a pan selects, moves and
// places nothing.
#include <QPointF>

class QEvent;
class CWfDesignerView;

class CCanvasPan {
public:
    explicit CCanvasPan(CWfDesignerView& view) : m_view(view) {}

    // An event of the canvas's viewport: true when the pan took it. moved
    // is set when the visible part changed.
    bool Filter(QEvent* event, bool* moved);
    bool IsPanning() const { return m_panning; }

private:
    CWfDesignerView& m_view;
    bool m_space = false;
    bool m_panning = false;
    QPointF m_last;
};
