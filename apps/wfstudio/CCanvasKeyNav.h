#pragma once
// The keyboard along the route, with the canvas focused: Tab and
// Shift+Tab select the next and previous work node in product-line order
// (CRouteNavigator), Alt+Right and Alt+Left follow the selected node's
// lines to a successor and a predecessor, Alt+Down and Alt+Up go among
// the siblings of a join or a fork. Tab never takes the keyboard away
// from the canvas. The node reached is selected as a click selects it
// (the properties follow), scrolled into view when it is not shown whole,
// and framed (CFocusFrame).
//
// For screen readers the canvas has an accessible interface whose child is
// the selected element, named by its kind, name, serial and station; each
// change of the selection is told to them as a change of focus.
#include <QObject>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "CRouteSearchIndex.h"

class QWidget;
class CCanvasHost;
class CDrawObject;
class CDrawWorkNode;
class CFocusFrame;
class CRouteNavigator;
class CWfDesignerView;

class CCanvasKeyNav : public QObject {
    Q_OBJECT
public:
    // captions: the catalogue's captions of stations, asked for by names.
    CCanvasKeyNav(CCanvasHost& canvas, std::function<CRouteSearchIndex::Captions()> captions,
                  QObject* parent = nullptr);
    ~CCanvasKeyNav() override;

    CWfDesignerView& View() const;
    QWidget* Viewport() const;
    CFocusFrame* Frame() const { return m_frame; }
    // The element the keyboard is on: the designer's one selected element.
    CDrawObject* Current() const;
    // "工序 粗铣底面，序号 2，工位 加工中心工位"; a line by its ends.
    QString NameOf(const CDrawObject& element) const;
    // The selection changed (by any means): the frame and the screen
    // readers are told.
    void SelectionChanged();
    // The route changed (an edit, its undo or redo, another route): the
    // order kept for the keys is read again at the next key.
    void RouteChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Key(int key, Qt::KeyboardModifiers modifiers);
    // Selects the node, keeps it in view and frames it; false for none.
    bool Go(CDrawWorkNode* node);

    CCanvasHost& m_canvas;
    std::function<CRouteSearchIndex::Captions()> m_captions;
    CFocusFrame* m_frame = nullptr;
    // The order and the lines of the route as the last key found them
    // (ordering a large route takes longer than a frame), with the number
    // of elements then, in case a change went unreported.
    std::unique_ptr<CRouteNavigator> m_route;
    std::size_t m_routeElements = 0;
    // The last step along a line, so that going back along it returns to
    // the node it came from rather than to the first of a join's lines.
    std::u16string m_cameFrom, m_cameTo;
};
