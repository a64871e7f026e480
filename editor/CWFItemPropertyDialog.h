#pragma once
// Dialog 21002 ("属性编辑"), for a host that shows a property page in a
// dialog: "确定" and "取消" under an invisible frame (control 20016) that
// marks where the host puts its grid window. The template is registered
// with the library's resources when the library is loaded.
//
// The host builds the page (CreateFrom) before showing the dialog. "确定"
// saves the page and closes the dialog; when Save raises a coded failure,
// its message is shown through the error reporter and the dialog stays
// open, the element unchanged.
#include "designer/CWFItemPropertyBase.h"
#include "platform/CDialog.h"
#include "platform/DialogTemplate.h"

constexpr UINT IDD_WFITEM_PROPERTY = 21002;
constexpr UINT IDC_WFITEM_PROPERTY_GRID = 20016;

class CWFItemPropertyDialog : public CDialog {
public:
    // The page must outlive the dialog.
    explicit CWFItemPropertyDialog(CWFItemPropertyBase& page, CWnd* parent = nullptr);

    // Where the grid goes: the placeholder's rectangle in the dialog's
    // client coordinates, in pixels; empty while the dialog has no window.
    CRect GetGridRect() const;
    // The code of the last failed Save, 0 when none failed.
    HRESULT GetSaveResult() const { return m_saveResult; }

    void OnOK() override;

    static DialogTemplate MakeTemplate();

private:
    CWFItemPropertyBase* m_pPage;
    HRESULT m_saveResult = 0;
};
