/*
 * Plays a scripted answer into each in-place edit box as it is shown. EditShown records the box,
 * takes the answer at the front of the queue, replaces the text and then ends the edit with routed
 * keys or a move of the focus. Handlers run by these steps may destroy the box, so a handle saved
 * beforehand decides whether it can still be used.
 */
#include "platform/headless/CHeadlessInlineEdit.h"

#include "platform/CEdit.h"
#include "platform/InputRouting.h"
#include "platform/ServiceSlot.h"

namespace {

CServiceSlot<IInlineEdit> g_inlineEdit;

// A key pressed and released on the box, the release only while it lives.
void PressKey(HWND box, UINT vk) {
    // Handling the key down may destroy the box, so it is looked up again by handle instead of
    // keeping a pointer across the call.
    platform::RouteKey(CWnd::FromHandle(box), WM_KEYDOWN, vk);
    if (CWnd* wnd = CWnd::FromHandle(box)) platform::RouteKey(wnd, WM_KEYUP, vk);
}

}  // namespace

IInlineEdit& IInlineEdit::Current() { return g_inlineEdit.Get(CHeadlessInlineEdit::Default()); }
IInlineEdit* IInlineEdit::Install(IInlineEdit* service) { return g_inlineEdit.Install(service); }

CHeadlessInlineEdit& CHeadlessInlineEdit::Default() {
    static CHeadlessInlineEdit service;
    return service;
}

void CHeadlessInlineEdit::Clear() {
    m_answers.clear();
    m_asked.clear();
}

// Matches exactly, case included, and writes *end only on a match. End::None has no name here.
bool CHeadlessInlineEdit::ParseEnd(const std::string& name, End* end) {
    static const struct {
        const char* name;
        End end;
    } names[] = {{"Return", End::Return},
                 {"ctrl+Return", End::CtrlReturn},
                 {"focusout", End::FocusOut},
                 {"Escape", End::Escape}};
    for (const auto& n : names) {
        if (name == n.name) {
            *end = n.end;
            return true;
        }
    }
    return false;
}

void CHeadlessInlineEdit::EditShown(CWnd& box) {
    CRect screen;
    box.GetWindowRect(&screen);
    auto* edit = dynamic_cast<CEdit*>(&box);
    const bool readOnly = edit ? edit->IsReadOnly() : (box.GetStyle() & ES_READONLY) != 0;
    // Recorded before the queue is checked, so unanswered boxes are listed too, with their text
    // before any replacement.
    m_asked.push_back({box.GetSafeHwnd(), box.GetWindowText(), readOnly, screen});
    if (m_answers.empty()) return;
    // Copied and popped before it is played, so a box shown meanwhile takes the next answer, not
    // this one again.
    const Answer answer = m_answers.front();
    m_answers.pop_front();

    const HWND hwnd = box.GetSafeHwnd();
    if (edit) edit->ReplaceText(answer.text);
    if (!CWnd::IsWindow(hwnd)) return;
    switch (answer.end) {
    case End::Return: PressKey(hwnd, VK_RETURN); break;
    case End::CtrlReturn:
        platform::RouteKey(&box, WM_KEYDOWN, VK_CONTROL);
        PressKey(hwnd, VK_RETURN);
        // Ctrl comes up wherever the focus is by then.
        platform::RouteKey(CWnd::FromHandle(hwnd), WM_KEYUP, VK_CONTROL);
        break;
    case End::FocusOut: {
        CWnd* dialog = box.GetParent();
        CWnd* owner = dialog ? dialog->GetParent() : nullptr;
        if (owner && CWnd::IsWindow(owner->GetSafeHwnd())) {
            owner->SetFocus();
        } else if (dialog) {
            dialog->SetFocus();
        }
        break;
    }
    case End::Escape: PressKey(hwnd, VK_ESCAPE); break;
    case End::None: break;
    }
}
