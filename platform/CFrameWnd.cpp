/*
 * Keeps one view fitted to the frame and offers it commands and the focus first. Sizing, command
 * routing and focus all ask GetActiveView for the view, and the frame falls back to its base class
 * when there is none.
 */
#include "platform/CFrameWnd.h"

#include "platform/CView.h"

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

bool CFrameWnd::Create(const char16_t* className, const char16_t* title, DWORD style,
                       const CRect& rect, CWnd* parent, const char16_t* /*menuName*/,
                       DWORD exStyle) {
    return CWnd::Create(className, title, style, rect, parent, 0, exStyle);
}

CView* CFrameWnd::GetActiveView() const {
    // The view is kept as a handle and looked up at each call; when that gives no window, the
    // first pane is used.
    CWnd* wnd = FromHandle(m_activeView);
    if (!wnd) wnd = GetDlgItem(AFX_IDW_PANE_FIRST);
    return wnd && wnd->IsKindOf(RUNTIME_CLASS(CView)) ? static_cast<CView*>(wnd) : nullptr;
}

void CFrameWnd::SetActiveView(CView* view) { m_activeView = view ? view->GetSafeHwnd() : nullptr; }

void CFrameWnd::RecalcLayout() {
    CView* view = GetActiveView();
    // The rectangle is in this frame's client coordinates, so a view with another parent must not
    // be moved by it.
    if (!view || view->GetParent() != this) return;
    CRect client;
    GetClientRect(&client);
    view->MoveWindow(client, true);
}

bool CFrameWnd::OnCmdMsg(UINT id, int code, void* extra) {
    CView* view = GetActiveView();
    if (view && view->OnCmdMsg(id, code, extra)) return true;
    return CWnd::OnCmdMsg(id, code, extra);
}

void CFrameWnd::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    RecalcLayout();
}

void CFrameWnd::OnSetFocus(CWnd* oldWnd) {
    if (CView* view = GetActiveView()) {
        view->SetFocus();
        return;
    }
    CWnd::OnSetFocus(oldWnd);
}

void CFrameWnd::PostNcDestroy() {
    // Nothing may touch the frame after this.
    if (m_bAutoDelete) delete this;
}
