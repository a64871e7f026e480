#pragma once
// The headless in-place edit service: each box that is shown takes the next
// scripted answer. The text replaces the box's content as typing would (a
// read-only box keeps its own); then the end is played through the input
// routing, so that the box and its dialog see what they would see from a
// keyboard:
//   Return      Return pressed and released
//   CtrlReturn  Return pressed and released while Ctrl is held
//   FocusOut    the focus moves to the window that owns the box's dialog
//               (the dialog itself when it has no owner)
//   Escape      Escape pressed and released
//   None        nothing: the box stays open, as if the user had paused
// Without a scripted answer a box stays open with its text. What each box
// showed is recorded.
#include <deque>
#include <string>
#include <vector>

#include "platform/CString.h"
#include "platform/Geometry.h"
#include "platform/IInlineEdit.h"
#include "platform/Types.h"

class CHeadlessInlineEdit : public IInlineEdit {
public:
    enum class End { Return, CtrlReturn, FocusOut, Escape, None };
    struct Answer {
        CString text;
        End end = End::Return;
    };
    struct Asked {
        HWND box = nullptr;
        CString text;  // the content when the box was shown
        bool readOnly = false;
        CRect screen;  // the box's window rectangle on the screen
    };

    void QueueAnswer(const Answer& answer) { m_answers.push_back(answer); }
    void EditShown(CWnd& box) override;
    const std::vector<Asked>& GetAsked() const { return m_asked; }
    void Clear();

    static CHeadlessInlineEdit& Default();
    // "Return", "ctrl+Return", "focusout", "Escape" (the names a script
    // uses); false for any other name.
    static bool ParseEnd(const std::string& name, End* end);

private:
    std::deque<Answer> m_answers;
    std::vector<Asked> m_asked;
};

// Installs a headless in-place edit service for a scope.
class CScopedInlineEdit {
public:
    CScopedInlineEdit() : m_before(IInlineEdit::Install(&edits)) {}
    ~CScopedInlineEdit() { IInlineEdit::Install(m_before); }
    CScopedInlineEdit(const CScopedInlineEdit&) = delete;
    CScopedInlineEdit& operator=(const CScopedInlineEdit&) = delete;

    CHeadlessInlineEdit edits;

private:
    IInlineEdit* m_before;
};
