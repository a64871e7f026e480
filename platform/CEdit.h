#pragma once
// An edit box: the window text is its content, edited at a caret as in a
// line edit. Typed characters (WM_CHAR) are inserted at the caret; Left,
// Right, Home and End move it; Backspace and Delete remove the character
// before or after it; Ctrl+Z undoes the last edit (and a second Ctrl+Z
// undoes the undo); in a multi-line box (ES_MULTILINE) Return inserts a
// line break. Other keys change nothing. A read-only box (ES_READONLY, or
// SetReadOnly) shows its text and moves its caret but takes no change.
// Whenever its content changes it tells its parent EN_CHANGE, and when it
// loses the keyboard focus EN_KILLFOCUS, both as WM_COMMAND with the
// control's identifier in the low word of wParam, the code in the high
// word and the control's handle in lParam.
//
// The caret is an index into the text in UTF-16 code units; it stands at
// the end until a key moves it, and a text set from outside (SetWindowText)
// puts it at the end again when it no longer fits. A selection (EM_SETSEL,
// as a dialog gives the edit box it focuses first) runs from an anchor to
// the caret: typing replaces it, Backspace and Delete remove it, a caret
// key drops it.
#include <cstddef>

#include "platform/CWnd.h"

constexpr DWORD ES_MULTILINE = 0x0004;
constexpr DWORD ES_AUTOHSCROLL = 0x0080;
constexpr DWORD ES_READONLY = 0x0800;
constexpr DWORD ES_WANTRETURN = 0x1000;

constexpr UINT EN_CHANGE = 0x0300;
constexpr UINT EN_KILLFOCUS = 0x0200;
constexpr UINT EM_SETREADONLY = 0x00CF;
// wParam the start, lParam the end (-1: the end of the text).
constexpr UINT EM_SETSEL = 0x00B1;

// The line break a multi-line box inserts.
constexpr char16_t kEditLineBreak[] = u"\n";

class CEdit : public CWnd {
    DECLARE_DYNCREATE(CEdit)

public:
    CEdit() = default;

    // Pixels between the box's edge and its text.
    static constexpr int kTextMargin = 2;

    // Sends EM_SETREADONLY, as a caller of a real box would.
    bool SetReadOnly(bool readOnly = true);
    bool IsReadOnly() const { return (GetStyle() & ES_READONLY) != 0; }
    // The content replaced as typing would replace it: not in a read-only
    // box, and with EN_CHANGE to the parent when it changed. The caret goes
    // to the end.
    void ReplaceText(const CString& text) { Edit(text, text.size()); }
    // Where the next character goes, 0 .. the length of the text.
    std::size_t GetCaret() const;
    // Selects start .. end (the caret at end; end -1 means the text's end).
    void SetSel(int start, int end);
    // The selected range, start <= end; equal when nothing is selected.
    void GetSel(std::size_t* start, std::size_t* end) const;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnKeyDown(UINT vk, UINT repeat, UINT flags) override;
    void OnChar(UINT ch, UINT repeat, UINT flags) override;
    void OnSetFocus(CWnd* oldWnd) override;
    void OnKillFocus(CWnd* newWnd) override;
    void OnPaint() override;

private:
    // Replaces the text, puts the caret at caret and notifies the parent,
    // unless the box is read-only or the text is the same; the text before
    // becomes what Ctrl+Z brings back.
    void Edit(const CString& text, std::size_t caret);
    void Undo();
    void NotifyParent(UINT code);
    // Removes the selected text, if any, leaving the caret where it began;
    // true when there was a selection.
    bool EraseSelection(CString& text, std::size_t& caret) const;

    static constexpr std::size_t kAtEnd = static_cast<std::size_t>(-1);
    std::size_t m_nCaret = kAtEnd;
    std::size_t m_nAnchor = kAtEnd;  // kAtEnd: no selection
    bool m_bCanUndo = false;
    CString m_strUndo;
    std::size_t m_nUndoCaret = 0;
};
