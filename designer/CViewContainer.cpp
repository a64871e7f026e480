/*
 * Runs a modal dialog around content chosen beforehand with SetEmbedView. OnInitDialog creates the
 * view's window or, if no view is set, adopts the given window. m_ownsView covers the time from
 * making a view out of its class until its window exists, and m_viewEmbedded the time from then
 * until OnDestroy; together they decide who frees the view.
 */
#include "designer/CViewContainer.h"

#include "platform/CObject.h"
#include "platform/CScrollView.h"
#include "platform/CView.h"

namespace {

// Template 21000, part of the library: a fixed-size popup with caption and
// system menu, 598 × 356 dialog units, no controls.
const bool g_templateRegistered = [] {
    // Runs once while the program's globals are initialised, so that the template is registered
    // before a dialog asks for it by IDD.
    DialogTemplate t;
    t.id = CViewContainer::IDD;
    t.caption = u"产线管理";
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_FIXEDSYS | DS_SETFONT;
    t.position = CPoint(0, 0);
    t.size = CSize(598, 356);
    t.fontFace = u"MS Shell Dlg";
    t.fontPoints = 8;
    return RegisterDialogTemplate(t);
}();

}  // namespace

CViewContainer::CViewContainer(CWnd* parent) : CDialog(IDD, parent) {}

CViewContainer::~CViewContainer() { DropOwnedView(); }

// Deletes only a view made here that has no window yet; a caller's view is just forgotten. Both
// view setters call this first, so replacing a view does not leak the earlier one.
void CViewContainer::DropOwnedView() {
    if (m_ownsView) delete m_pEmbedView;
    m_ownsView = false;
    m_pEmbedView = nullptr;
}

void CViewContainer::SetEmbedView(const CRuntimeClass* viewClass) {
    DropOwnedView();
    CObject* object = viewClass ? viewClass->CreateObject() : nullptr;
    // The class may make any CObject, so the type is checked before the static_cast below.
    if (object && !object->IsKindOf(RUNTIME_CLASS(CView))) {
        delete object;
        object = nullptr;
    }
    m_pEmbedView = static_cast<CView*>(object);
    m_ownsView = m_pEmbedView != nullptr;
}

void CViewContainer::SetEmbedView(CView* view) {
    DropOwnedView();
    m_pEmbedView = view;
}

void CViewContainer::SetEmbedView(CWnd* wnd) { m_pEmbedWnd = wnd; }

void CViewContainer::SetCaption(const CString& caption) { m_strCaption = caption; }

INT_PTR CViewContainer::DoModal() {
    // Dialog templates are registered process-wide, so there is no resource
    // module to switch to while the dialog runs.
    return CDialog::DoModal();
}

bool CViewContainer::OnInitDialog() {
    if (m_pEmbedView) {
        CRect client;
        GetClientRect(&client);
        if (!m_pEmbedView->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, client, this,
                                  kEmbedViewId)) {
            MessageBox(u"创建窗口失败！", CString(), MB_OK);
            return false;
        }
        // From here the view belongs to its window.
        m_ownsView = false;
        m_viewEmbedded = true;
        m_pEmbedView->ModifyStyleEx(0, WS_EX_CONTROLPARENT);
        // No frame does this for a view in a dialog. It comes before GetTotalSize because scroll
        // views usually set their size in it.
        m_pEmbedView->OnInitialUpdate();
        if (m_pEmbedView->IsKindOf(RUNTIME_CLASS(CScrollView))) {
            const CSize total = static_cast<CScrollView*>(m_pEmbedView)->GetTotalSize();
            CRect window;
            GetWindowRect(&window);
            // Adds the frame to the content size. A 606 × 390 window with a 598 × 356 client area
            // and 900 × 700 content becomes 908 × 734.
            m_sizeMinTrack = CSize(window.Width() + total.cx - client.Width(),
                                   window.Height() + total.cy - client.Height());
            MoveWindow(window.left, window.top, m_sizeMinTrack.cx, m_sizeMinTrack.cy, true);
            ShowWindow(SW_SHOWNORMAL);
        }
    } else if (m_pEmbedWnd && IsWindow(m_pEmbedWnd->GetSafeHwnd())) {
        m_pEmbedWnd->ModifyStyleEx(0, WS_EX_CONTROLPARENT);
        // MoveWindow takes coordinates relative to the parent, so the parent is changed first.
        m_pEmbedWnd->SetParent(this);
        CRect client;
        GetClientRect(&client);
        m_pEmbedWnd->MoveWindow(client, true);
        m_pEmbedWnd->ShowWindow(SW_SHOW);
    }
    SetWindowText(m_strCaption);
    return true;
}

void CViewContainer::OnSize(UINT type, int cx, int cy) {
    CDialog::OnSize(type, cx, cy);
    // Null until the view's window exists, so earlier size messages pass by. An adopted window
    // follows only if its own identifier is 16.
    if (CWnd* child = GetDlgItem(kEmbedViewId))
        child->SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOCOPYBITS);
}

void CViewContainer::OnGetMinMaxInfo(MINMAXINFO* info) {
    info->ptMinTrackSize = CPoint(m_sizeMinTrack.cx, m_sizeMinTrack.cy);
    CDialog::OnGetMinMaxInfo(info);
}

void CViewContainer::OnDestroy() {
    // The embedded view frees itself with its window; forget it.
    if (m_viewEmbedded) {
        m_pEmbedView = nullptr;
        m_viewEmbedded = false;
    }
    CDialog::OnDestroy();
}
