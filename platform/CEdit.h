#pragma once
// An edit box: the window text is its content. Typed characters (WM_CHAR)
// are appended at the end, Backspace removes the last character, and in a
// multi-line box (ES_MULTILINE) Return inserts a line break. A read-only
// box (ES_READONLY, or SetReadOnly) shows its text and takes no change.
// Whenever its content changes it tells its parent EN_CHANGE, and when it
// loses the keyboard focus EN_KILLFOCUS, both as WM_COMMAND with the
// control's identifier in the low word of wParam, the code in the high
// word and the control's handle in lParam.
//
// The box keeps no caret position: names and short texts are typed at the
// end, which is all the library's in-place editors need.
#include "platform/CWnd.h"

constexpr DWORD ES_MULTILINE = 0x0004;
constexpr DWORD ES_AUTOHSCROLL = 0x0080;
constexpr DWORD ES_READONLY = 0x0800;
constexpr DWORD ES_WANTRETURN = 0x1000;

constexpr UINT EN_CHANGE = 0x0300;
constexpr UINT EN_KILLFOCUS = 0x0200;
constexpr UINT EM_SETREADONLY = 0x00CF;

// The line break a multi-line box inserts.
constexpr char16_t kEditLineBreak[] = u"\n";

class CEdit : public CWnd {
    DECLARE_DYNCREATE(CEdit)

public:
    CEdit() = default;

    // Sends EM_SETREADONLY, as a caller of a real box would.
    bool SetReadOnly(bool readOnly = true);
    bool IsReadOnly() const { return (GetStyle() & ES_READONLY) != 0; }
    // The content replaced as typing would replace it: not in a read-only
    // box, and with EN_CHANGE to the parent when it changed.
    void ReplaceText(const CString& text) { Edit(text); }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnKeyDown(UINT vk, UINT repeat, UINT flags) override;
    void OnChar(UINT ch, UINT repeat, UINT flags) override;
    void OnKillFocus(CWnd* newWnd) override;
    void OnPaint() override;

private:
    // Replaces the text and notifies the parent, unless the box is read-only.
    void Edit(const CString& text);
    void NotifyParent(UINT code);
};
