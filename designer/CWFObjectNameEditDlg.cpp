#include "designer/CWFObjectNameEditDlg.h"

#include <algorithm>

#include "designer/CWfDesignerView.h"
#include "model/CDrawProcess.h"
#include "platform/CWindowDC.h"
#include "platform/IInlineEdit.h"

IMPLEMENT_DYNCREATE(CWFObjectNameEditDlg, CDialog)

BEGIN_MESSAGE_MAP(CWFObjectNameEditDlg, CDialog)
ON_EN_KILLFOCUS(IDC_WFOBJECT_NAME_EDIT, OnKillFocusEdit)
END_MESSAGE_MAP()

namespace {

const bool g_registered = RegisterDialogTemplate(CWFObjectNameEditDlg::MakeTemplate());

}  // namespace

DialogTemplate CWFObjectNameEditDlg::MakeTemplate() {
    DialogTemplate t;
    t.id = IDD_WFOBJECT_NAME_EDIT;
    // No caption and no border: the editor sits over the element it names.
    t.style = WS_POPUP | WS_SYSMENU | DS_SETFONT | DS_FIXEDSYS;
    t.size = CSize(267, 37);
    t.fontFace = u"MS Shell Dlg";
    t.fontPoints = 8;
    // Left, top, right, bottom in dialog units: at (7, 7), 253 × 23.
    t.controls.push_back({u"EDIT", u"", IDC_WFOBJECT_NAME_EDIT,
                          WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_MULTILINE | ES_AUTOHSCROLL,
                          CRect(7, 7, 260, 30)});
    return t;
}

CWFObjectNameEditDlg::CWFObjectNameEditDlg(CPoint* position, CDrawObject* object, CWnd* parent,
                                           bool readonly)
    : CDialog(IDD_WFOBJECT_NAME_EDIT, parent),
      m_pPosition(position),
      m_bReadonly(readonly ? 1 : 0),
      m_pObject(object),
      m_hOwner(parent ? parent->GetSafeHwnd() : nullptr) {
    (void)g_registered;
}

bool CWFObjectNameEditDlg::Open(CDrawObject* object, CWnd* designer, CPoint screen, bool readonly,
                                std::optional<int> boxRight) {
    auto* dialog = new CWFObjectNameEditDlg(&screen, object, designer, readonly);
    dialog->m_nBoxRight = boxRight;
    if (!dialog->Create(IDD_WFOBJECT_NAME_EDIT, designer)) {
        // A window that was never made does not delete its object.
        delete dialog;
        return false;
    }
    dialog->m_pPosition = nullptr;
    dialog->ShowWindow(SW_SHOW);
    IInlineEdit::Current().EditShown(dialog->m_edit);
    return true;
}

void CWFObjectNameEditDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_WFOBJECT_NAME_EDIT, m_edit);
}

bool CWFObjectNameEditDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_edit.SetWindowText(m_pObject ? m_pObject->GetName() : CString());
    m_edit.SetReadOnly(m_bReadonly != 0);
    if (m_pPosition) {
        CRect window;
        GetWindowRect(&window);
        MoveWindow(m_pPosition->x, m_pPosition->y, window.Width(), window.Height());
        Invalidate();
    }
    if (m_nBoxRight) FitToBox(*m_nBoxRight);
    return true;
}

void CWFObjectNameEditDlg::FitToBox(int boxRight) {
    CRect box;
    m_edit.GetWindowRect(&box);
    // Room for the name and four wide characters inside the border and margin.
    CClientDC dc(&m_edit);
    const int border = CalcWindowSize(WS_BORDER, CSize()).cx;
    const int needed = dc.GetTextExtent(m_edit.GetWindowText() + u"MMMM").cx + border +
                       2 * CEdit::kTextMargin;
    box.right = std::max(std::min(box.right, boxRight), std::min(box.right, box.left + needed));
    MoveWindow(box.left, box.top, box.Width(), box.Height());
    m_edit.MoveWindow(0, 0, box.Width(), box.Height());
    Invalidate();
}

bool CWFObjectNameEditDlg::ObjectStillThere() const {
    if (!m_pObject) return false;
    // A designer that loaded another route meanwhile freed the element.
    const auto* designer = dynamic_cast<const CWfDesignerView*>(CWnd::FromHandle(m_hOwner));
    return !designer || (designer->GetProcess() && designer->GetProcess()->Contains(m_pObject));
}

void CWFObjectNameEditDlg::OnKillFocusEdit() {
    const CString text = m_edit.GetWindowText();
    const HWND owner = m_hOwner;
    CDrawObject* object = ObjectStillThere() ? m_pObject : nullptr;
    const bool changed = object && text != object->GetName();
    if (changed) {
        object->SetName(text);
        EndDialog(IDOK);
    } else {
        EndDialog(IDCANCEL);
    }
    // The owner hears of the rename while the editor still stands, as a
    // sent message does; the window goes afterwards, and the editor with it.
    const HWND self = GetSafeHwnd();
    if (changed) {
        if (CWnd* wnd = CWnd::FromHandle(owner))
            wnd->SendMessage(WM_WF_NAME_EDITED, 0, reinterpret_cast<LPARAM>(object));
    }
    if (CWnd* wnd = CWnd::FromHandle(self)) wnd->DestroyWindow();
}
