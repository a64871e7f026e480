// The gestures a desktop host turns on beside the designer's own (see
// SetEditorGestures): Ctrl+click and Shift+click on the selection, select
// all, a group that stays selected after it was moved, the zoom box and
// the zoom-out click handed to the zoom view, a palette item dropped on
// the canvas, and a host hook after every change of scale. With them off the press, move and release are the
// designer's alone.
#include "designer/CWfDesignerView.h"
#include "model/CDrawProcess.h"
#include "model/ElementKind.h"

int CWfDesignerView::ZoomOutStep(CPoint* point, float factor) {
    if (GetZoomScale() < wfdesigner::zoom_math::kMinScale) return 0;
    return DoZoomOut(point, factor);
}

void CWfDesignerView::NotifyZoom() {
    if (m_zoomObserver) m_zoomObserver();
}

void CWfDesignerView::SelectAll() {
    if (!m_pProcess) return;
    ClearSelection();
    // Each element once, added as AddToSelection adds it: without asking
    // the list for each, which would take the square of the route's size.
    for (CDrawObject* element : m_pProcess->GetAllElements()) {
        element->SetCurSelected(1);
        m_selection.push_front(element);
    }
    Invalidate(false);
    SelectionChanged(m_selection);
}

bool CWfDesignerView::DropItemAt(const CWFItemObject& item, CPoint logical) {
    if (!m_pProcess || !EditAllowed(EditKind::Place) || !item.IsExist(u"element_type") ||
        item.GetLongValue(u"element_type") != 0)
        return false;
    // A drop is a gesture of its own: the edit of the last one is complete.
    EndEdit();
    ++m_nGesture;
    const unsigned before = m_nEditRevision;
    m_activeItem.CreateFromValue(*item.GetValue());
    PlaceNodeAt(logical);
    // Dropped, not armed: the next click on the canvas places nothing.
    m_activeItem.CreateFrom(u"{}");
    m_activeItem.SetLongValue(u"element_type", kNoElement);
    ResetCursor();
    Invalidate(false);
    return m_nEditRevision != before;
}

bool CWfDesignerView::ModifierPress(UINT flags, CPoint logical) {
    if (!m_bEditorGestures || !(flags & (MK_CONTROL | MK_SHIFT)) || !m_pProcess) return false;
    CDrawObject* hit = SelectObj(logical);
    // Over empty canvas the band starts as without a key.
    if (!hit) return false;
    if ((flags & MK_CONTROL) && IsInSelection(hit)) {
        RemoveFromSelection(hit);
    } else {
        AddToSelection(hit);
    }
    // Pressed on a member of a group, the drag that may follow moves it.
    if (IsInSelection(hit) && m_selection.size() > 1 && m_eViewMode == WFVM_EDIT)
        m_gesture.m_bMultiMove = 1;
    Invalidate(false);
    SelectionChanged(m_selection);
    return true;
}

bool CWfDesignerView::ZoomPress(UINT flags, CPoint client) {
    if (!m_bEditorGestures) return false;
    switch (GetZoomMode()) {
    case ZM_IN: CZoomView::OnLButtonDown(flags, client); return true;
    case ZM_OUT:
        // The release zooms out round this point and keeps it under the pointer.
        m_ptClickDev = client;
        return true;
    default: return false;
    }
}

bool CWfDesignerView::ZoomMove(UINT flags, CPoint client) {
    if (!m_bEditorGestures || !m_bZoomDragging) return false;
    CZoomView::OnMouseMove(flags, client);
    return true;
}

bool CWfDesignerView::ZoomRelease(UINT flags, CPoint client) {
    if (!m_bEditorGestures) return false;
    if (!m_bZoomDragging && GetZoomMode() != ZM_OUT) return false;
    if (GetZoomMode() == ZM_OUT) m_ptClickDev = client;
    CZoomView::OnLButtonUp(flags, client);
    RecordScrollPosition();
    Invalidate(false);
    return true;
}
