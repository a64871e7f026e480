// The designer's keyboard: Ctrl+D and Ctrl+E align the selection in a row
// or a column, Delete deletes it while editing, Ctrl held is remembered for
// a sticky line mode, and Escape drops the active item.
#include "designer/CWfDesignerView.h"
#include "platform/KeyState.h"

namespace {

bool IsDown(int vk) { return GetKeyState(vk) < 0; }

}  // namespace

void CWfDesignerView::OnKeyDown(UINT vk, UINT repeat, UINT flags) {
    if (IsDown('D') && IsDown(VK_CONTROL)) Align(0);
    else if (IsDown('E') && IsDown(VK_CONTROL)) Align(1);
    if (vk == VK_CONTROL) m_gesture.m_bCtrlDown = 1;
    else if (vk == VK_DELETE && m_eViewMode == WFVM_EDIT && !m_selection.empty()) OnDeleteObj();
    CZoomView::OnKeyDown(vk, repeat, flags);
}

void CWfDesignerView::OnKeyUp(UINT vk, UINT repeat, UINT flags) {
    if (vk == VK_CONTROL) m_gesture.m_bCtrlDown = 0;
    CZoomView::OnKeyUp(vk, repeat, flags);
}

bool CWfDesignerView::PreTranslateMessage(MSG* msg) {
    if (msg && msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) {
        ReseeActiveItem();
        return true;
    }
    return CZoomView::PreTranslateMessage(msg);
}
