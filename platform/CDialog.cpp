/*
 * Builds dialogs from templates and runs them modally or modelessly. DoModal and Create both go
 * through CreateFromTemplate, which makes the window, lets DoDataExchange bind control objects to
 * ids, creates the children and then sends WM_INITDIALOG. A modal dialog stays in the window
 * system's loop until EndDialog sets m_ended, and DoModal then destroys the window. A modeless one
 * is destroyed by OnOK or OnCancel, after which PostNcDestroy may delete the object.
 */
#include "platform/CDialog.h"

#include "platform/CEdit.h"
#include "platform/IMessageBox.h"
#include "platform/IWindowSystem.h"

IMPLEMENT_DYNCREATE(CDialog, CWnd)

namespace {

// Re-enables the owner of a modal dialog when the loop ends, also by an
// exception.
class OwnerDisabled {
public:
    // Keeps the handle, not the pointer, so the destructor can look the owner up again in case its
    // window went away during the loop. An owner that was already disabled stays so afterwards.
    explicit OwnerDisabled(CWnd* owner) : m_owner(owner ? owner->GetSafeHwnd() : nullptr) {
        if (CWnd* w = CWnd::FromHandle(m_owner)) m_wasDisabled = w->EnableWindow(false);
    }
    ~OwnerDisabled() {
        if (CWnd* w = CWnd::FromHandle(m_owner); w && !m_wasDisabled) w->EnableWindow(true);
    }
    OwnerDisabled(const OwnerDisabled&) = delete;
    OwnerDisabled& operator=(const OwnerDisabled&) = delete;

private:
    HWND m_owner;
    bool m_wasDisabled = false;
};

}  // namespace

// Only records the pair; the control's window is made when CreateFromTemplate reaches the same id
// in the template.
void DDX_Control(CDataExchange* dx, UINT id, CWnd& control) {
    if (dx) dx->m_controls.emplace_back(id, &control);
}

CDialog::CDialog(UINT templateId, CWnd* parent) : m_nIDTemplate(templateId), m_pParentWnd(parent) {}

CDialog::~CDialog() {
    // The controls are children: they go with the window, before the
    // objects. Only this class's PostNcDestroy can run here: no deletion.
    m_bAutoDelete = false;
    if (GetSafeHwnd()) DestroyWindow();
}

bool CDialog::CreateFromTemplate(CWnd* owner) {
    DialogTemplate t;
    if (!FindDialogTemplate(m_nIDTemplate, &t)) return false;
    if (owner && !IsWindow(owner->GetSafeHwnd())) owner = nullptr;
    CPoint origin = DialogUnitsToPixels(t.position);
    if (owner) owner->ClientToScreen(&origin);
    // Created hidden whatever the template says, so it appears only once its controls exist and
    // WM_INITDIALOG has been handled.
    const DWORD style = t.style & ~(WS_VISIBLE | WS_CHILD);
    const CSize size = CalcWindowSize(style, DialogUnitsToPixels(t.size));
    if (!CWnd::Create(nullptr, t.caption.c_str(), style, CRect(origin, size), owner, 0, t.exStyle))
        return false;
    CDataExchange dx;
    DoDataExchange(&dx);
    for (const DialogControl& c : t.controls) {
        CWnd* bound = nullptr;
        for (const auto& [id, wnd] : dx.m_controls) {
            // The search runs on after a match, so the last binding of an id wins.
            if (id == c.id) bound = wnd;
        }
        std::unique_ptr<CWnd> owned;
        if (!bound) {
            owned = c.className == u"EDIT" ? std::make_unique<CEdit>() : std::make_unique<CWnd>();
            bound = owned.get();
        }
        if (bound->CWnd::Create(c.className.c_str(), c.text.c_str(), c.style | WS_CHILD,
                                DialogUnitsToPixels(c.rect), this, c.id)) {
            // Only controls made here are owned; bound ones belong to whoever declared them. A
            // control that fails to create is skipped without failing the dialog.
            if (owned) m_controls.push_back(std::move(owned));
        }
    }
    // Copied first because the WM_INITDIALOG handler may destroy the window, and a modeless object
    // with it; the check below then needs no member.
    const HWND self = GetSafeHwnd();
    const bool focusFirst = SendMessage(WM_INITDIALOG) != 0;
    if (!IsWindow(self)) return false;
    // The first control of the template, bound or owned; an edit box
    // focused so shows its whole text selected, so typing replaces it.
    if (focusFirst && !GetChildren().empty()) {
        CWnd* first = GetChildren().front();
        first->SetFocus();
        if (dynamic_cast<CEdit*>(first) && IsWindow(self)) first->SendMessage(EM_SETSEL, 0, -1);
    }
    if (!m_modal && (t.style & WS_VISIBLE)) ShowWindow(SW_SHOW);
    return true;
}

INT_PTR CDialog::DoModal() {
    if (GetSafeHwnd()) return -1;
    m_modal = true;
    m_ended = false;
    m_result = -1;
    INT_PTR result = -1;
    {
        OwnerDisabled disabled(m_pParentWnd);
        if (CreateFromTemplate(m_pParentWnd)) {
            // EndDialog during WM_INITDIALOG skips the loop: the dialog never shows, but its
            // result still counts.
            if (!m_ended) {
                ShowWindow(SW_SHOW);
                IWindowSystem::Current().RunModalLoop(*this, m_ended);
            }
            result = m_result;
        }
        // m_modal is still true here, so PostNcDestroy does not delete the object and the members
        // used below remain valid.
        if (GetSafeHwnd()) DestroyWindow();
    }
    m_controls.clear();
    m_modal = false;
    return result;
}

bool CDialog::Create(UINT templateId, CWnd* parent) {
    if (GetSafeHwnd()) return false;
    m_nIDTemplate = templateId;
    m_pParentWnd = parent;
    m_modal = false;
    return CreateFromTemplate(parent);
}

void CDialog::EndDialog(int result) {
    m_result = result;
    if (m_modal) {
        m_ended = true;
    } else {
        ShowWindow(SW_HIDE);
    }
}

bool CDialog::OnInitDialog() { return true; }

void CDialog::OnOK() {
    if (m_modal) {
        EndDialog(IDOK);
    } else {
        DestroyWindow();
    }
}

void CDialog::OnCancel() {
    if (m_modal) {
        EndDialog(IDCANCEL);
    } else {
        DestroyWindow();
    }
}

LRESULT CDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // A message map entry for WM_INITDIALOG takes precedence over OnInitDialog.
    if (message == WM_INITDIALOG && !FindMessageEntry(message)) return OnInitDialog() ? 1 : 0;
    return CWnd::WindowProc(message, wParam, lParam);
}

bool CDialog::PreTranslateMessage(MSG* msg) {
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) {
        // May end and delete the dialog: nothing of it is touched afterwards.
        SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0);
        return true;
    }
    return CWnd::PreTranslateMessage(msg);
}

bool CDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (CWnd::OnCommand(wParam, lParam)) return true;
    // Codes 0 and 1 pass; EN_CHANGE (0x0300) from a control with id IDOK, say, must not close the
    // dialog.
    if (HIWORD(wParam) > 1) return false;  // a control's notification
    switch (LOWORD(wParam)) {
    case IDOK: OnOK(); return true;
    case IDCANCEL: OnCancel(); return true;
    default: return false;
    }
}

void CDialog::OnClose() { OnCancel(); }

void CDialog::PostNcDestroy() {
    m_controls.clear();
    // Must stay last, since no member may be touched after it.
    if (!m_modal && m_bAutoDelete) delete this;
}
