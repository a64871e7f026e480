#include "editor/CWFItemPropertyDialog.h"

#include "designer/CWfDesignerView.h"
#include "foundation/CErrorInfoReporter.h"
#include "foundation/CVantorException.h"
#include "platform/WindowMessages.h"

namespace {

// Control styles of the template.
constexpr DWORD kDefaultPushButton = 0x00000001;
constexpr DWORD kBlackFrame = 0x00000007;

// The dialog is there for any host from the moment the library is loaded.
const bool g_registered = RegisterDialogTemplate(CWFItemPropertyDialog::MakeTemplate());

}  // namespace

DialogTemplate CWFItemPropertyDialog::MakeTemplate() {
    DialogTemplate t;
    t.id = IDD_WFITEM_PROPERTY;
    t.caption = u"属性编辑";
    t.style = DS_SETFONT | DS_FIXEDSYS | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
    t.size = CSize(280, 271);
    t.fontFace = u"MS Shell Dlg";
    t.fontPoints = 8;
    // Rectangles are left, top, right, bottom in dialog units.
    t.controls.push_back({u"BUTTON", u"确定", IDOK, WS_VISIBLE | WS_TABSTOP | kDefaultPushButton,
                          CRect(88, 250, 138, 264)});
    t.controls.push_back(
        {u"BUTTON", u"取消", IDCANCEL, WS_VISIBLE | WS_TABSTOP, CRect(142, 250, 192, 264)});
    t.controls.push_back(
        {u"STATIC", u"", IDC_WFITEM_PROPERTY_GRID, kBlackFrame, CRect(7, 9, 275, 245)});
    return t;
}

CWFItemPropertyDialog::CWFItemPropertyDialog(CWFItemPropertyBase& page, CWnd* parent)
    : CDialog(IDD_WFITEM_PROPERTY, parent), m_pPage(&page) {
    (void)g_registered;
}

CRect CWFItemPropertyDialog::GetGridRect() const {
    // A child can be looked up only once the window exists; before that the placeholder is null
    // and the empty rectangle is returned.
    const CWnd* placeholder = GetSafeHwnd() ? GetDlgItem(IDC_WFITEM_PROPERTY_GRID) : nullptr;
    return placeholder ? placeholder->GetWindowRectInParent() : CRect();
}

void CWFItemPropertyDialog::OnOK() {
    // Over a designer the save is one of its edits (refused unless it is
    // editing, and painted anew); elsewhere the page saves itself.
    if (auto* designer = dynamic_cast<CWfDesignerView*>(GetParent())) {
        m_saveResult = designer->SavePage(*m_pPage);
    } else {
        try {
            m_pPage->Save();
            m_saveResult = 0;
        } catch (const CVantorException& e) {
            m_saveResult = e.GetCode();
        }
    }
    if (m_saveResult < 0) {
        CErrorInfoReporter::GetInstance()->ReportError(m_saveResult);
        return;
    }
    m_saveResult = 0;
    CDialog::OnOK();
}
