#pragma once
// The centre of wfstudio: the edit view embedded through the Qt binding,
// with the designer canvas it makes. The edit view is a child of a layer
// window (CCanvasOwnerWnd) whose widget is placed inside this widget, so the
// designer's notices to its owner and parent reach the host and the layer's
// geometry follows this widget's size. Everything the main window asks of
// the canvas goes through here: the edit view's commands by name, the
// designer's exported operations through View().
#include <QWidget>

#include <functional>
#include <list>
#include <memory>
#include <string>

#include "platform/Geometry.h"

class CCanvasDrop;
class CCanvasOwnerWnd;
class CDrawObject;
class CCanvasPan;
class COrderBadges;
class CJsonObject;
class CQtBinding;
class CWfDesignerView;
class CWfEditView;

class CCanvasHost : public QWidget {
    Q_OBJECT
public:
    CCanvasHost(CQtBinding& binding, QWidget* parent = nullptr);
    ~CCanvasHost() override;

    CWfDesignerView* View() const { return m_view; }
    CWfEditView* EditView() const { return m_editView; }
    // Runs one of the edit view's commands ("cmd_wfedit_save", ...).
    void Command(const std::u16string& name);
    // The widget that shows the view's client area (the scroll area's viewport).
    QWidget* Viewport() const { return m_viewport; }
    COrderBadges* Badges() const { return m_badges; }

    // The whole canvas painted again (after its elements changed outside a gesture).
    void Redraw();
    // At 1:1 from the canvas origin, as a route is first shown. (Fitting a
    // large route would copy the canvas below 1:1, where one-pixel lines
    // can drop out of the scaled copy.)
    void ShowFromOrigin();

    std::function<void()> onSelectionChanged;
    // The edit view's save produced this document (valid during the call).
    std::function<void(const CJsonObject&)> onRouteReady;
    // The pointer's logical position over the canvas.
    std::function<void(CPoint)> onPointerMoved;
    // After a wheel turn or a bar moved: the scale or the visible part changed.
    std::function<void()> onViewChanged;
    // An arrow key on the canvas (dx, dy in units); true when it moved the
    // selection, so the key does not scroll.
    std::function<bool(int dx, int dy)> onArrow;
    // A right click on the canvas while editing, with no item to place or
    // draw: the element under the pointer (or the group it is part of) is
    // selected, and the host shows its menu at the global point.
    std::function<void(QPoint global)> onEditMenu;
    // Escape, a right press or a palette entry dropped on the canvas left
    // the designer without an active item.
    std::function<void()> onItemDropped;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // After the event that may have reset the designer's active item.
    void CheckItemDroppedLater();

    CQtBinding& m_binding;
    CCanvasOwnerWnd* m_owner = nullptr;
    CWfEditView* m_editView = nullptr;
    CWfDesignerView* m_view = nullptr;
    QWidget* m_viewport = nullptr;
    COrderBadges* m_badges = nullptr;
    std::unique_ptr<CCanvasPan> m_pan;
    std::unique_ptr<CCanvasDrop> m_drop;
    // At the right press, before the designer empties it: the selection,
    // and whether the release shows the editing menu.
    std::list<CDrawObject*> m_menuSelection;
    bool m_menuArmed = false;
    void ArmEditMenu();
    void ShowEditMenu(QPoint client, QPoint global);
};
