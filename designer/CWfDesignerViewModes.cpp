// The designer's modes: the active palette item, line and node mode, and
// the interaction flags and the gesture they describe.

#include "designer/CWfDesignerView.h"
#include "model/CDrawProcess.h"
#include "model/ElementKind.h"
#include "platform/CCursor.h"

CWfDesignerView::Gesture CWfDesignerView::CurrentGesture() const {
    // The press cases set at most one of these groups (a band press and a
    // node press clear the others first), so one order serves the move and
    // the release handlers alike.
    if (m_bDrawLineMode && m_bNodePressed) return Gesture::LineRubber;
    if (m_bLineDrag) return Gesture::LineDragPreview;
    if (m_bLinePointDrag) return Gesture::LinePoint;
    if (m_bNodeMoveArmed && !m_bMultiMove) return Gesture::NodeMove;
    if (m_bRubberBand) return Gesture::Band;
    if (m_bMultiMove) return Gesture::GroupMove;
    return Gesture::Idle;
}

HCURSOR CWfDesignerView::ClientCursor() const {
    switch (m_activeItem.GetLongValue(u"element_type")) {
    case 0: return m_activeItem.GetObjectTypeForView() == 0 ? m_hCursorNode : m_hCursorNodeAlt;
    case 1: return m_hCursorLine;
    default: return LoadStandardCursor(IDC_ARROW);
    }
}

void CWfDesignerView::ResetCursor() { SetCursor(ClientCursor()); }

void CWfDesignerView::SetActiveItem(const CWFItemObject* item) {
    ReseeActiveItem();
    if (item) {
        m_activeItem.CreateFromValue(*item->GetValue());
        if (m_activeItem.GetLongValue(u"element_type") == 1) OnDrawLine();
    }
    ResetCursor();
}

void CWfDesignerView::ReseeActiveItem() {
    m_activeItem.CreateFrom(u"{}");
    m_activeItem.SetLongValue(u"element_type", kNoElement);
    ClearSelection();
    ResetCursor();
}

void CWfDesignerView::ClearAllFlags() {
    m_bRubberBand = 0;
    m_bMultiMove = 0;
    m_bCtrlDown = 0;
    m_bLButtonDown = 0;
    m_bLineDrag = 0;
    m_bNodePressed = 0;
    m_bLinePointDrag = 0;
    m_bNodeMoveArmed = 0;
    // 1. A sticky line mode survives, unless node mode is on.
    if (m_bStickyLine && !m_bPlaceNodeMode) {
        m_bDrawLineMode = 1;
        SetClassCursor(m_hCursorLine);
        return;
    }
    // 2. Otherwise every mode ends; the class cursor stays as it is.
    m_bPlaceNodeMode = 0;
    m_bDrawLineMode = 0;
}

void CWfDesignerView::ZoomModeOff() {
    if (GetZoomMode() != ZM_OFF) SetZoomMode(ZM_OFF);
}

void CWfDesignerView::OnDrawLine() {
    if (m_bMultiMove) {
        for (CDrawObject* element : m_selection) {
            if (CDrawLine* line = AsLine(element)) line->GetListMovePoint()->clear();
            element->SetCurSelected(0);
        }
        m_selection.clear();
        m_bMultiMove = 0;
        RedrawWindow();
    }
    if (m_bCtrlDown) m_bStickyLine = 1;
    ClearAllFlags();
    m_bDrawLineMode = 1;
    ZoomModeOff();
    SetClassCursor(m_hCursorLine);
}

void CWfDesignerView::EndGroupMove() {
    if (!m_bMultiMove) return;
    m_bMultiMove = 0;
    RedrawWindow();
}

void CWfDesignerView::LeaveStickyLineOrClear() {
    if (m_bStickyLine) {
        m_bStickyLine = 0;
        m_bDrawLineMode = 0;
    } else {
        EndGroupMove();
        ClearAllFlags();
    }
}

void CWfDesignerView::OnDrawWorknode() {
    LeaveStickyLineOrClear();
    m_bPlaceNodeMode = 1;
    ZoomModeOff();
    SetClassCursor(m_hCursorNode);
}

void CWfDesignerView::OnCancelSelected() {
    ClearAllFlags();
    ZoomModeOff();
}

void CWfDesignerView::Clean() { LeaveStickyLineOrClear(); }
