#include "designer/CReturnEdit.h"

#include "platform/KeyState.h"

IMPLEMENT_DYNCREATE(CReturnEdit, CEdit)

bool CReturnEdit::PreTranslateMessage(MSG* msg) {
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN && GetKeyState(VK_CONTROL) >= 0) {
        // The focus change commits and may destroy this box with its
        // dialog: nothing of this object is touched afterwards.
        if (CWnd* parent = GetParent()) parent->SetFocus();
        return true;
    }
    return CEdit::PreTranslateMessage(msg);
}
