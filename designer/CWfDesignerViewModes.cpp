// The designer's modes: the active palette item, line and node mode, and
// clearing the interaction flags with the cursor that goes with it.

#include "designer/CWfDesignerView.h"
#include "model/CDrawProcess.h"
#include "model/ElementKind.h"
#include "platform/CCursor.h"

// Follows the active palette item, not the mode flags.
HCURSOR CWfDesignerView::ClientCursor() const {
    switch (m_activeItem.GetLongValue(u"element_type")) {
    case 0: return m_activeItem.GetObjectTypeForView() == 0 ? m_hCursorNode : m_hCursorNodeAlt;
    case 1: return m_hCursorLine;
    default: return LoadStandardCursor(IDC_ARROW);
    }
}

void CWfDesignerView::ResetCursor() { SetCursor(ClientCursor()); }

// A null item only drops the active one. A line item switches to line mode at once; a node item
// needs no mode, because OnLButtonDown places nodes by the item's element_type.
void CWfDesignerView::SetActiveItem(const CWFItemObject* item) {
    ReseeActiveItem();
    if (item) {
        m_activeItem.CreateFromValue(*item->GetValue());
        if (m_activeItem.GetLongValue(u"element_type") == 1) OnDrawLine();
    }
    ResetCursor();
}

// Empties the selection as well, but leaves the mode flags alone; callers that want to end a mode
// do so themselves.
void CWfDesignerView::ReseeActiveItem() {
    m_activeItem.CreateFrom(u"{}");
    // Set explicitly because 0 stands for a node, which the next press would place.
    m_activeItem.SetLongValue(u"element_type", kNoElement);
    ClearSelection();
    ResetCursor();
}

void CWfDesignerView::ClearAllFlags() {
    // A sticky line mode that survives shows the line cursor; when every
    // mode ends, the class cursor stays as it is.
    if (m_gesture.Clear()) SetClassCursor(m_hCursorLine);
}

void CWfDesignerView::ZoomModeOff() {
    if (GetZoomMode() != ZM_OFF) SetZoomMode(ZM_OFF);
}

void CWfDesignerView::OnDrawLine() {
    DesignerGesture& g = m_gesture;
    // 1. A group move ends with its selection.
    if (g.m_bMultiMove) {
        for (CDrawObject* element : m_selection) {
            if (CDrawLine* line = AsLine(element)) line->GetListMovePoint()->clear();
            element->SetCurSelected(0);
        }
        m_selection.clear();
        g.m_bMultiMove = 0;
        RedrawWindow();
    }
    // 2. Ctrl held makes the line mode sticky.
    if (g.m_bCtrlDown) g.m_bStickyLine = 1;
    // 3. Every other gesture ends; line mode is on.
    ClearAllFlags();
    g.m_bDrawLineMode = 1;
    // 4. No zoom mode while drawing.
    ZoomModeOff();
    // 5. The line cursor for the window class.
    SetClassCursor(m_hCursorLine);
}

void CWfDesignerView::EndGroupMove() {
    if (!m_gesture.m_bMultiMove) return;
    m_gesture.m_bMultiMove = 0;
    RedrawWindow();
}

void CWfDesignerView::LeaveStickyLineOrClear() {
    if (m_gesture.m_bStickyLine) {
        m_gesture.m_bStickyLine = 0;
        m_gesture.m_bDrawLineMode = 0;
    } else {
        EndGroupMove();
        ClearAllFlags();
    }
}

void CWfDesignerView::OnDrawWorknode() {
    LeaveStickyLineOrClear();
    m_gesture.m_bPlaceNodeMode = 1;
    ZoomModeOff();
    SetClassCursor(m_hCursorNode);
}

// The selection stays, and so does a sticky line mode unless node mode is on.
void CWfDesignerView::OnCancelSelected() {
    ClearAllFlags();
    ZoomModeOff();
}

void CWfDesignerView::Clean() { LeaveStickyLineOrClear(); }
