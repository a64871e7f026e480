#include "CCanvasHost.h"

#include <algorithm>

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QTimer>

#include "CCanvasDrop.h"
#include "CCanvasOwnerWnd.h"
#include "CCanvasPan.h"
#include "COrderBadges.h"
#include "designer/CWfDesignerView.h"
#include "editor/CWfEditView.h"
#include "platform/WindowMessages.h"
#include "platform/qt/CQtServices.h"

namespace {

constexpr int kStartWidth = 800;
constexpr int kStartHeight = 600;

}  // namespace

CCanvasHost::CCanvasHost(CQtBinding& binding, QWidget* parent)
    : QWidget(parent), m_binding(binding) {
    // The owner is a top-level layer window without a frame at the layer's
    // screen origin, so its client origin is (0, 0) and widget positions
    // are client positions. Its widget is moved in here before it shows.
    m_owner = new CCanvasOwnerWnd;
    m_owner->onSelectionChanged = [this] {
        if (onSelectionChanged) onSelectionChanged();
    };
    m_owner->onRouteReady = [this](const CJsonObject& document) {
        if (onRouteReady) onRouteReady(document);
    };
    m_owner->Create(nullptr, u"wfstudio canvas", 0, CRect(0, 0, kStartWidth, kStartHeight), nullptr,
                    0);
    QWidget* ownerWidget = m_binding.Windows().GetWidget(m_owner->GetSafeHwnd());
    ownerWidget->setParent(this);
    m_owner->ShowWindow(SW_SHOW);

    // The edit view makes the canvas and its adapter at its initial update;
    // the designer's parent (route documents) is then the owner, and the
    // owner is made the designer's owner too (selection notices).
    m_editView = static_cast<CWfEditView*>(RUNTIME_CLASS(CWfEditView)->CreateObject());
    m_editView->Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, kStartWidth, kStartHeight),
                       m_owner, 1);
    m_editView->OnInitialUpdate();
    m_editView->SetMessageOwnerWnd(m_owner->GetSafeHwnd());
    m_view = m_editView->GetDesignView();
    m_view->OnInitialUpdate();
    // The studio's planner expects a desktop editor's modifiers, zoom box
    // and zoom display; every change of scale is shown at once.
    m_view->SetEditorGestures(true);
    m_view->SetZoomObserver([this] {
        if (onViewChanged) onViewChanged();
    });
    m_viewport = m_binding.Windows().GetClientWidget(m_view->GetSafeHwnd());
    m_pan = std::make_unique<CCanvasPan>(*m_view);
    m_drop = std::make_unique<CCanvasDrop>(*m_view, *m_viewport, [this] {
        Redraw();
        if (onItemDropped) onItemDropped();
    });
    m_badges = new COrderBadges(*m_view, m_viewport);
    m_badges->resize(m_viewport->size());
    // The filter uses the pan, the drop and the badges from its first event on.
    m_viewport->installEventFilter(this);
    if (QWidget* area = m_binding.Windows().GetWidget(m_view->GetSafeHwnd()))
        area->installEventFilter(this);
    setMinimumSize(200, 150);
}

CCanvasHost::~CCanvasHost() {
    m_viewport->removeEventFilter(this);
    delete m_badges;
    m_badges = nullptr;
    // The views delete themselves once their windows are gone (the canvas
    // goes with the edit view); the owner does not.
    m_editView->DestroyWindow();
    m_owner->DestroyWindow();
    delete m_owner;
}

void CCanvasHost::Command(const std::u16string& name) { m_editView->ExecCommand(name); }

void CCanvasHost::Redraw() {
    m_view->Invalidate(false);
    m_view->UpdateWindow();
    m_badges->update();
    if (onViewChanged) onViewChanged();
}

void CCanvasHost::ShowFromOrigin() {
    CPoint origin(0, 0);
    m_view->DoZoomOri(&origin);
    m_view->ScrollToDevice(CPoint(0, 0));
    Redraw();
}

void CCanvasHost::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const CRect all(0, 0, event->size().width(), event->size().height());
    m_owner->MoveWindow(all);
    m_editView->MoveWindow(all);
}

void CCanvasHost::ArmEditMenu() {
    // A right click that ends placing, drawing or a zoom mode only ends it.
    m_menuArmed = m_view->GetMode() == CWfDesignerView::WFVM_EDIT && !m_view->IsDrawLineMode() &&
                  m_view->GetZoomMode() == CZoomView::ZM_OFF &&
                  m_view->GetActiveItem().GetLongValue(u"element_type") ==
                      CWfDesignerView::kNoElement;
    m_menuSelection = m_view->GetSelection();
}

void CCanvasHost::ShowEditMenu(QPoint client, QPoint global) {
    m_menuArmed = false;
    CPoint p(client.x(), client.y());
    m_view->ViewDPtoLP(&p);
    CDrawObject* hit = m_view->SelectObj(p);
    const bool inGroup = hit && m_menuSelection.size() > 1 &&
                         std::find(m_menuSelection.begin(), m_menuSelection.end(), hit) !=
                             m_menuSelection.end();
    // The designer emptied the selection at the press; the menu is about
    // the group under the pointer, or the element, or the canvas.
    if (inGroup) {
        for (auto it = m_menuSelection.rbegin(); it != m_menuSelection.rend(); ++it)
            m_view->AddToSelection(*it);
    } else if (hit) {
        m_view->SetFocusOne(hit);
    }
    m_view->SelectionChanged(m_view->GetSelection());
    Redraw();
    if (onEditMenu) onEditMenu(global);
}

void CCanvasHost::CheckItemDroppedLater() {
    QTimer::singleShot(0, this, [this] {
        if (onItemDropped &&
            m_view->GetActiveItem().GetLongValue(u"element_type") == CWfDesignerView::kNoElement)
            onItemDropped();
    });
}

bool CCanvasHost::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_viewport) {
        if (m_drop->Filter(event)) return true;
        bool moved = false;
        if (m_pan->Filter(event, &moved)) {
            if (moved) Redraw();
            return true;
        }
        switch (event->type()) {
        case QEvent::Resize: m_badges->resize(m_viewport->size()); break;
        case QEvent::MouseMove:
            if (onPointerMoved) {
                const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
                CPoint p(at.x(), at.y());
                m_view->ViewDPtoLP(&p);
                onPointerMoved(p);
            }
            break;
        case QEvent::Wheel:
            if (onViewChanged) onViewChanged();
            break;
        case QEvent::KeyPress: {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Escape) CheckItemDroppedLater();
            const int step = (key->modifiers() & Qt::ShiftModifier) ? 10 : 1;
            int dx = 0, dy = 0;
            switch (key->key()) {
            case Qt::Key_Left: dx = -step; break;
            case Qt::Key_Right: dx = step; break;
            case Qt::Key_Up: dy = -step; break;
            case Qt::Key_Down: dy = step; break;
            default: break;
            }
            if ((dx || dy) && onArrow && onArrow(dx, dy)) return true;
            break;
        }
        case QEvent::MouseButtonPress:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
                ArmEditMenu();
                CheckItemDroppedLater();
            }
            break;
        case QEvent::MouseButtonRelease: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::RightButton && m_menuArmed)
                ShowEditMenu(mouse->position().toPoint(), mouse->globalPosition().toPoint());
            break;
        }
        default: break;
        }
    } else if (event->type() == QEvent::Wheel && onViewChanged) {
        onViewChanged();
    }
    return QWidget::eventFilter(watched, event);
}
