#pragma once
// A dialog window made from a registered template (platform/DialogTemplate.h).
//
// Modal: DoModal creates the window over its owner (disabled meanwhile),
// sends WM_INITDIALOG, shows it and runs the binding's modal loop until
// EndDialog; then destroys the window and returns the EndDialog result.
// Modeless: Create makes and (when the template says WS_VISIBLE) shows the
// window and returns; OnOK and OnCancel destroy it, and a dialog made with
// new deletes itself after its window is gone (PostNcDestroy), unless
// m_bAutoDelete is cleared. A modal dialog never deletes itself.
//
// The controls of the template become child windows with their
// identifiers, texts and styles (GetDlgItem finds them). A control that
// DoDataExchange binds to an object of the dialog (DDX_Control) is created
// as that object; the others are made and owned by the dialog, "EDIT"
// controls as edit boxes (CEdit).
//
// Dialog keys: Escape pressed in the dialog or any of its controls is the
// IDCANCEL command, unless a control's own PreTranslateMessage took it.
#include <memory>
#include <utility>
#include <vector>

#include "platform/CWnd.h"
#include "platform/DialogTemplate.h"
#include "platform/IMessageBox.h"  // IDOK, IDCANCEL

// The bindings DoDataExchange makes before the controls are created.
class CDataExchange {
public:
    std::vector<std::pair<UINT, CWnd*>> m_controls;
};
// Creates the template's control id as control (which the caller keeps).
void DDX_Control(CDataExchange* dx, UINT id, CWnd& control);

class CDialog : public CWnd {
    DECLARE_DYNCREATE(CDialog)

public:
    CDialog() = default;
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    ~CDialog() override;

    UINT m_nIDTemplate = 0;
    CWnd* m_pParentWnd = nullptr;
    bool m_bAutoDelete = true;  // modeless dialogs only

    // -1 when the template is not registered or the window cannot be made.
    virtual INT_PTR DoModal();
    using CWnd::Create;
    bool Create(UINT templateId, CWnd* parent = nullptr);
    // Modal: ends the loop with result. Modeless: hides the dialog.
    void EndDialog(int result);
    bool IsModal() const { return m_modal; }

    // True: the layer gives the focus to the first control.
    virtual bool OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool PreTranslateMessage(MSG* msg) override;
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnClose() override;
    void PostNcDestroy() override;

protected:
    virtual void DoDataExchange(CDataExchange* /*dx*/) {}

private:
    bool CreateFromTemplate(CWnd* owner);

    bool m_modal = false;
    bool m_ended = false;
    int m_result = -1;
    std::vector<std::unique_ptr<CWnd>> m_controls;
};
