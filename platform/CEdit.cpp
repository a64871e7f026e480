/*
 * Gives an edit box its keyboard editing, selection, one-step undo and painting. The window text
 * is the content, so positions are stored unclamped and fitted to the current text when read. Keys
 * and characters work out a new text on a local copy and hand it to Edit, which alone checks for
 * read-only, records the undo state, stores the text and notifies the parent. Since the parent may
 * destroy the box during a notification, notifying comes last on each path.
 */
#include "platform/CEdit.h"

#include "platform/CDC.h"
#include "platform/CWindowDC.h"
#include "platform/KeyState.h"

IMPLEMENT_DYNCREATE(CEdit, CWnd)

namespace {

constexpr COLORREF kEditBackground = 0x00FFFFFF;
constexpr COLORREF kReadOnlyBackground = 0x00F0F0F0;
// Blue is the high byte: blue F7, green D9, red B3.
constexpr COLORREF kSelectionBackground = 0x00F7D9B3;  // light blue, as BGR

}  // namespace

bool CEdit::SetReadOnly(bool readOnly) {
    return SendMessage(EM_SETREADONLY, readOnly ? 1 : 0) != 0;
}

LRESULT CEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The built-in handling applies only when FindMessageEntry finds no entry for the message;
    // otherwise the base class gets it.
    if (message == EM_SETREADONLY && !FindMessageEntry(message)) {
        if (!GetSafeHwnd()) return 0;
        ModifyStyle(wParam ? 0 : ES_READONLY, wParam ? ES_READONLY : 0);
        Invalidate();
        return 1;
    }
    if (message == EM_SETSEL && !FindMessageEntry(message)) {
        SetSel(static_cast<int>(wParam), static_cast<int>(lParam));
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

void CEdit::SetSel(int start, int end) {
    const std::size_t length = GetWindowText().size();
    const auto at = [length](int i) {
        // Negative or too large positions both become the text's end: with "hello", SetSel(0, -1)
        // stores anchor 0 and caret 5.
        return i < 0 || static_cast<std::size_t>(i) > length ? length : static_cast<std::size_t>(i);
    };
    m_nAnchor = at(start);
    m_nCaret = at(end);
    Invalidate();
}

void CEdit::GetSel(std::size_t* start, std::size_t* end) const {
    const std::size_t caret = GetCaret();
    // kAtEnd exceeds any text length, so an unset anchor reads as the caret and the range comes
    // out empty. An anchor left behind by a shortened text does the same.
    const std::size_t anchor = m_nAnchor > GetWindowText().size() ? caret : m_nAnchor;
    *start = anchor < caret ? anchor : caret;
    *end = anchor < caret ? caret : anchor;
}

// Works on the caller's copy, not the window text; without a selection both arguments stay
// unchanged.
bool CEdit::EraseSelection(CString& text, std::size_t& caret) const {
    std::size_t start = 0, end = 0;
    GetSel(&start, &end);
    if (start == end) return false;
    text.erase(start, end - start);
    caret = start;
    return true;
}

std::size_t CEdit::GetCaret() const {
    const std::size_t length = GetWindowText().size();
    // The stored value is not overwritten, so a caret still at kAtEnd follows the end as the text
    // grows.
    return m_nCaret > length ? length : m_nCaret;
}

void CEdit::Edit(const CString& text, std::size_t caret) {
    const CString before = GetWindowText();
    // Returning before the undo state is written keeps the last undo step when nothing changes.
    if (IsReadOnly() || text == before) return;
    m_strUndo = before;
    // Must be read before SetWindowText, because GetCaret clamps to the current text.
    m_nUndoCaret = GetCaret();
    m_bCanUndo = true;
    SetWindowText(text);
    m_nCaret = caret;
    m_nAnchor = kAtEnd;
    Invalidate();
    // Must stay the last statement, and callers must not touch members after Edit returns.
    NotifyParent(EN_CHANGE);
}

void CEdit::Undo() {
    if (!m_bCanUndo) return;
    // The copy is needed: Edit takes a reference and overwrites m_strUndo before it uses the new
    // text.
    const CString text = m_strUndo;
    Edit(text, m_nUndoCaret);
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
    const std::size_t caret = GetCaret();
    CString rest = text;
    std::size_t at = caret;
    const bool selected = EraseSelection(rest, at);
    // A caret key drops the selection (a Ctrl+Z keeps it for the undo).
    if (vk == VK_LEFT || vk == VK_RIGHT || vk == VK_HOME || vk == VK_END) m_nAnchor = kAtEnd;
    switch (vk) {
    case VK_BACK:
        // With a selection both delete keys remove just that. Without one, Backspace in "abcd" at
        // caret 2 erases index 1, giving "acd" and caret 1.
        if (selected) Edit(rest, at);
        else if (caret > 0) Edit(CString(text).erase(caret - 1, 1), caret - 1);
        return;
    case VK_DELETE:
        if (selected) Edit(rest, at);
        else if (caret < text.size()) Edit(CString(text).erase(caret, 1), caret);
        return;
    case VK_LEFT:
        if (caret > 0) m_nCaret = caret - 1;
        Invalidate();
        return;
    case VK_RIGHT:
        m_nCaret = caret < text.size() ? caret + 1 : caret;
        Invalidate();
        return;
    case VK_HOME:
        m_nCaret = 0;
        Invalidate();
        return;
    case VK_END:
        m_nCaret = text.size();
        Invalidate();
        return;
    case 'Z':
        // A negative state means Ctrl is down; a plain Z goes on to the base class.
        if (GetKeyState(VK_CONTROL) < 0) {
            Undo();
            return;
        }
        break;
    case VK_RETURN:
        if (GetStyle() & ES_MULTILINE) {
            // Inserts into rest, where the selection is already gone, so the break replaces it.
            Edit(rest.insert(at, kEditLineBreak),
                 at + std::char_traits<char16_t>::length(kEditLineBreak));
        }
        return;
    default: break;
    }
    CWnd::OnKeyDown(vk, repeat, flags);
}

void CEdit::OnChar(UINT ch, UINT repeat, UINT flags) {
    // Control characters arrive as keys (OnKeyDown) and are not text.
    if (ch < 0x20 || ch == 0x7F || ch > 0xFFFF) {
        CWnd::OnChar(ch, repeat, flags);
        return;
    }
    // A repeat of 0 counts as one. Typing x with repeat 2 over "bc" in "abcd" leaves "ad" with
    // caret 1, then gives "axxd" with caret 3.
    const std::size_t count = repeat ? repeat : 1;
    CString text = GetWindowText();
    std::size_t caret = GetCaret();
    EraseSelection(text, caret);
    Edit(text.insert(caret, count, static_cast<char16_t>(ch)), caret + count);
}

void CEdit::OnSetFocus(CWnd* oldWnd) {
    CWnd::OnSetFocus(oldWnd);
    Invalidate();  // the caret shows
}

void CEdit::OnKillFocus(CWnd* newWnd) {
    CWnd::OnKillFocus(newWnd);
    Invalidate();
    // Comes last, after the base class and the repaint request, because the box may be gone when
    // it returns.
    NotifyParent(EN_KILLFOCUS);
}

void CEdit::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(client, IsReadOnly() ? kReadOnlyBackground : kEditBackground);
    // Keeps the text's background from covering the selection band.
    dc.SetBkMode(TRANSPARENT);
    const CRect text(client.left + kTextMargin, client.top + kTextMargin,
                     client.right - kTextMargin, client.bottom - kTextMargin);
    const CString content = GetWindowText();
    std::size_t selStart = 0, selEnd = 0;
    GetSel(&selStart, &selEnd);
    // The selection's band behind its text, on one line.
    if (selStart < selEnd && content.find(u'\n') == CString::npos) {
        // The band's edges are the widths of the text before the selection's start and before its
        // end.
        const int x0 = text.left + dc.GetTextExtent(content.substr(0, selStart)).cx;
        const int x1 = text.left + dc.GetTextExtent(content.substr(0, selEnd)).cx;
        dc.FillSolidRect(CRect(x0, text.top, x1, text.top + dc.GetTextExtent(u"|").cy),
                         kSelectionBackground);
    }
    dc.DrawText(content, text, DT_LEFT);
    // The caret, a one-pixel bar before the character it stands at, while
    // the box has the keyboard. A multi-line box shows its text only.
    if (GetFocus() == this && !(GetStyle() & ES_MULTILINE)) {
        const int x = text.left + dc.GetTextExtent(content.substr(0, GetCaret())).cx;
        // Measured on a fixed character, so an empty box still shows a caret of full height.
        const int height = dc.GetTextExtent(u"|").cy;
        dc.MoveTo(x, text.top);
        dc.LineTo(x, text.top + height);
    }
}
