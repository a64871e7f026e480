// The designer's selection set: hit testing in container order, the
// selected flags kept in step with the list, and the notification of the
// owner window.
#include <algorithm>

#include "designer/CWfDesignerView.h"
#include "model/CDrawProcess.h"

CDrawObject* CWfDesignerView::SelectObj(CPoint logical) const {
    if (!m_pProcess) return nullptr;
    for (CDrawObject* element : m_pProcess->GetAllElements())
        if (element->IsSelected(logical)) return element;
    return nullptr;
}

void CWfDesignerView::UnselectAll() {
    for (CDrawObject* element : m_selection) element->SetCurSelected(0);
}

void CWfDesignerView::ClearSelection() {
    UnselectAll();
    m_selection.clear();
}

int CWfDesignerView::IsInSelection(const CDrawObject* element) const {
    return std::find(m_selection.begin(), m_selection.end(), element) != m_selection.end() ? 1 : 0;
}

void CWfDesignerView::AddToSelection(CDrawObject* element) {
    if (!element || IsInSelection(element)) return;
    element->SetCurSelected(1);
    m_selection.push_front(element);
}

void CWfDesignerView::RemoveFromSelection(CDrawObject* element) {
    const auto it = std::find(m_selection.begin(), m_selection.end(), element);
    if (it == m_selection.end()) return;
    element->SetCurSelected(0);
    m_selection.erase(it);
}

void CWfDesignerView::SetFocusOne(CDrawObject* element) {
    ClearSelection();
    AddToSelection(element);
}

void CWfDesignerView::SelectionChanged(const std::list<CDrawObject*>& selected) {
    const HWND self = GetSafeHwnd();
    if (m_hOwnerWnd && IsWindow(m_hOwnerWnd)) {
        // The owner may not keep the pointer: the list lives for the call.
        const std::list<CDrawObject*> copy(selected);
        if (CWnd* owner = FromHandle(m_hOwnerWnd))
            owner->SendMessage(WM_WF_SELECTION_CHANGED, reinterpret_cast<WPARAM>(this),
                               reinterpret_cast<LPARAM>(&copy));
    }
    // An owner that destroyed the view in its handler broke the contract;
    // the view is then not touched again here.
    if (self && IsWindow(self)) SetFocus();
}
