/*
 * Holds the process-wide choice of message box and the fallback that records messages and answers
 * at once. Current reads an atomic pointer and turns to Default when it is null. The mutex guards
 * the list of shown messages.
 */
#include "platform/CHeadlessMessageBox.h"

#include <atomic>
#include <cstdio>

#include "platform/CString.h"

namespace {

std::atomic<IMessageBox*> g_installed{nullptr};

}  // namespace

IMessageBox& IMessageBox::Current() {
    IMessageBox* box = g_installed.load();
    return box ? *box : CHeadlessMessageBox::Default();
}

// Returns the box installed before, so a caller can put it back; null brings the default back. The
// pointer is not owned, so a box must outlive its installation.
IMessageBox* IMessageBox::Install(IMessageBox* box) { return g_installed.exchange(box); }

CHeadlessMessageBox& CHeadlessMessageBox::Default() {
    static CHeadlessMessageBox box;
    return box;
}

int CHeadlessMessageBox::ShowMessage(const std::u16string& text, const std::u16string& caption,
                                     UINT type) {
    {
        // The lock ends before the message is written, so slow output does not block other threads
        // at the list.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_shown.push_back({text, caption, type});
    }
    if (!m_quiet) {
        const std::string line = caption.empty()
                                     ? platform::ToUtf8(text)
                                     : platform::ToUtf8(caption) + ": " + platform::ToUtf8(text);
        std::fprintf(stderr, "%s\n", line.c_str());
    }
    // The first button of every button set: OK or Yes.
    return (type & 0xF) == MB_YESNO ? IDYES : IDOK;
}

std::vector<CHeadlessMessageBox::Shown> CHeadlessMessageBox::GetShown() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_shown;
}

void CHeadlessMessageBox::Clear() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_shown.clear();
}
