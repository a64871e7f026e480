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
// identifiers, texts and styles (GetDlgItem finds them); the dialog owns
// them.
#include <memory>
#include <vector>

#include "platform/CWnd.h"
#include "platform/DialogTemplate.h"
#include "platform/IMessageBox.h"  // IDOK, IDCANCEL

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
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnClose() override;
    void PostNcDestroy() override;

private:
    bool CreateFromTemplate(CWnd* owner);

    bool m_modal = false;
    bool m_ended = false;
    int m_result = -1;
    std::vector<std::unique_ptr<CWnd>> m_controls;
};
