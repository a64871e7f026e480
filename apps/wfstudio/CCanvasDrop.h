#pragma once
// Palette entries dropped on the canvas: the viewport takes drag data of the
// palette's own type while the designer is editing, and a drop places the
// item's node centred on the drop point (client to logical through the zoom
// and the scroll position), through the designer's door as one step. Data
// of another kind, a drop outside the viewport, or a designer that is not
// editing (browse, read-only) is refused: the pointer shows it, and nothing
// is placed.
#include <functional>

class QEvent;
class QWidget;
class CWfDesignerView;

class CCanvasDrop {
public:
    // placed: after a drop placed a node.
    CCanvasDrop(CWfDesignerView& view, QWidget& viewport, std::function<void()> placed);

    // The viewport's drag enter, move, leave and drop; true when taken.
    bool Filter(QEvent* event);

private:
    bool Editing() const;

    CWfDesignerView& m_view;
    QWidget& m_viewport;
    std::function<void()> m_placed;
};
