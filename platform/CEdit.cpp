/*
 * Turns key messages into changes of the window text and paints that text. Typing, Backspace,
 * Return and ReplaceText all pass through Edit, which checks the read-only style, stores the text
 * and sends EN_CHANGE. The read-only state is a window style bit, switched by a message that
 * WindowProc answers.
 */
#include "platform/CEdit.h"

#include "platform/CDC.h"
#include "platform/CWindowDC.h"

IMPLEMENT_DYNCREATE(CEdit, CWnd)

namespace {

constexpr COLORREF kEditBackground = 0x00FFFFFF;
constexpr COLORREF kReadOnlyBackground = 0x00F0F0F0;
constexpr int kTextMargin = 2;

}  // namespace

bool CEdit::SetReadOnly(bool readOnly) {
    return SendMessage(EM_SETREADONLY, readOnly ? 1 : 0) != 0;
}

LRESULT CEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Where FindMessageEntry finds an entry for the message, this built-in answer is skipped and
    // the base class gets it.
    if (message == EM_SETREADONLY && !FindMessageEntry(message)) {
        if (!GetSafeHwnd()) return 0;
        ModifyStyle(wParam ? 0 : ES_READONLY, wParam ? ES_READONLY : 0);
        Invalidate();
        return 1;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

void CEdit::Edit(const CString& text) {
    if (IsReadOnly() || text == GetWindowText()) return;
    SetWindowText(text);
    Invalidate();
    // Must stay the last step, and callers return right after Edit, since the parent may destroy
    // the box inside this call.
    NotifyParent(EN_CHANGE);
}

void CEdit::NotifyParent(UINT code) {
    CWnd* parent = GetParent();
    if (!parent) return;
    // The parent may destroy this box while it handles the notification
    // (an in-place editor ends when its box loses the focus): nothing of
    // this object is touched afterwards.
    parent->SendMessage(WM_COMMAND,
                        MAKEWPARAM(static_cast<int>(GetDlgCtrlID()), static_cast<int>(code)),
                        reinterpret_cast<LPARAM>(GetSafeHwnd()));
}

void CEdit::OnKeyDown(UINT vk, UINT repeat, UINT flags) {
    const CString text = GetWindowText();
    switch (vk) {
    case VK_BACK:
        if (!text.empty()) Edit(text.substr(0, text.size() - 1));
        return;
    case VK_RETURN:
        // In a single-line box Return is dropped here and does not reach the base class.
        if (GetStyle() & ES_MULTILINE) Edit(text + kEditLineBreak);
        return;
    default: CWnd::OnKeyDown(vk, repeat, flags);
    }
}

void CEdit::OnChar(UINT ch, UINT repeat, UINT flags) {
    // Control characters arrive as keys (OnKeyDown) and are not text.
    if (ch < 0x20 || ch == 0x7F || ch > 0xFFFF) {
        // A code above 0xFFFF ends here too, as it would not fit the one char16_t appended below.
        CWnd::OnChar(ch, repeat, flags);
        return;
    }
    CString text = GetWindowText();
    // A repeat count of 0 still types one character; a count of 3 appends three but makes one
    // Edit, so one EN_CHANGE.
    for (UINT i = 0; i < (repeat ? repeat : 1); ++i) text.push_back(static_cast<char16_t>(ch));
    Edit(text);
}

void CEdit::OnKillFocus(CWnd* newWnd) {
    // The base class goes first because the box may be gone once the parent has been told.
    CWnd::OnKillFocus(newWnd);
    NotifyParent(EN_KILLFOCUS);
}

void CEdit::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(client, IsReadOnly() ? kReadOnlyBackground : kEditBackground);
    dc.SetBkMode(TRANSPARENT);
    const CRect text(client.left + kTextMargin, client.top + kTextMargin,
                     client.right - kTextMargin, client.bottom - kTextMargin);
    dc.DrawText(GetWindowText(), text, DT_LEFT);
}
