#pragma once
// The in-place name editor: a borderless pop-up at the mouse cursor with
// one edit box showing an element's name. When the box loses the keyboard
// focus (Return, a click elsewhere, any other focus change) the text is
// committed: a text that differs from the name in any character, letter
// case included, becomes the element's name and the owner window gets
// message 1225 (wParam 0, lParam the element) once; an unchanged text ends
// the editor with nothing sent. Either way the window is destroyed and the
// editor deletes itself. Escape closes it through the dialog's own key
// handling without committing. A read-only editor shows the name and
// cannot change it. An element that the designer's canvas no longer holds
// when the edit ends (another route was loaded) is left alone.
#include <optional>

#include "designer/CReturnEdit.h"
#include "designer/DesignerMessages.h"
#include "platform/CDialog.h"

class CDrawObject;

constexpr UINT IDD_WFOBJECT_NAME_EDIT = 21004;
constexpr UINT IDC_WFOBJECT_NAME_EDIT = 21003;

class CWFObjectNameEditDlg : public CDialog {
    DECLARE_DYNCREATE(CWFObjectNameEditDlg)

public:
    CWFObjectNameEditDlg() = default;
    // position: where the top-left corner goes, in screen coordinates (read
    // only while the window is made). parent: the designer view, which is
    // also the owner of the message.
    CWFObjectNameEditDlg(CPoint* position, CDrawObject* object, CWnd* parent, bool readonly);

    // Makes an editor with new, creates its window from the template, shows
    // it and hands its box to the in-place edit service. The editor may be
    // gone when this returns (a scripted answer ends it at once); the
    // result only tells whether the window was made. With boxRight (a
    // screen x) the window is its box alone, where the template would put
    // the box, and the box ends at boxRight if it would reach further, yet
    // keeps room for the name and a few characters more.
    static bool Open(CDrawObject* object, CWnd* designer, CPoint screen, bool readonly,
                     std::optional<int> boxRight = std::nullopt);

    static DialogTemplate MakeTemplate();

    bool OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    // The commit, run when the box reports EN_KILLFOCUS.
    void OnKillFocusEdit();
    // False once the owner's canvas no longer holds the element.
    bool ObjectStillThere() const;
    // The window made the size of its box (see Open).
    void FitToBox(int boxRight);

    CPoint* m_pPosition = nullptr;
    int m_bReadonly = 1;
    CDrawObject* m_pObject = nullptr;
    CReturnEdit m_edit;
    HWND m_hOwner = nullptr;
    std::optional<int> m_nBoxRight;

    DECLARE_MESSAGE_MAP()
};
