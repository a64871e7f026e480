/*
 * Answers menus, file dialogs and clipboard calls from memory, so code that uses them runs without
 * a user. A menu or file request is logged first and then takes the answer at the front of its
 * queue; an empty queue means dismissed or cancelled. Clipboard format numbers live apart from the
 * clipboard's contents, in one table for the whole process, so emptying a clipboard does not
 * change them.
 */
#include "platform/headless/CHeadlessServices.h"

#include <mutex>

#include "platform/CWnd.h"
#include "platform/ServiceSlot.h"

namespace {

CServiceSlot<IContextMenu> g_menu;
CServiceSlot<IFileDialog> g_files;
CServiceSlot<IClipboard> g_clipboard;

// Names are only ever appended, so an index, and the number derived from it, stays good for the
// life of the process.
struct FormatNames {
    std::mutex mutex;
    std::vector<CString> names;  // index i has number 0xC000 + i
};

FormatNames& Names() {
    static FormatNames names;
    return names;
}

constexpr UINT kFirstFormat = 0xC000;

// Whether id is an enabled command somewhere in the menu.
bool IsChoosable(HMENU menu, UINT id, int depth = 0) {
    std::vector<MenuItem> items;
    // The depth limit ends the walk if a popup contains itself. The top menu has depth 0, so
    // popups down to depth 32 are searched and deeper ones count as no match.
    if (depth > 32 || !GetMenuItems(menu, &items)) return false;
    for (const MenuItem& i : items) {
        if (i.popup) {
            // A grayed or disabled popup rules out everything beneath it, since a user could not
            // open it.
            if (!(i.flags & (MF_GRAYED | MF_DISABLED)) && IsChoosable(i.popup, id, depth + 1))
                return true;
        } else if (!(i.flags & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED)) && i.id == id) {
            return true;
        }
    }
    return false;
}

// The first enabled command of that caption in the menu, 0 when none.
UINT FindCaption(HMENU menu, const CString& caption, int depth = 0) {
    std::vector<MenuItem> items;
    if (depth > 32 || !GetMenuItems(menu, &items)) return 0;
    for (const MenuItem& i : items) {
        // Skipping comes before the popup test, so captions under a grayed popup are not found
        // either.
        if (i.flags & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED)) continue;
        if (i.popup) {
            // The search goes depth first in menu order: a match inside an earlier popup wins over
            // a later item of the outer menu.
            if (const UINT id = FindCaption(i.popup, caption, depth + 1)) return id;
        } else if (i.text == caption && i.id != 0) {
            return i.id;
        }
    }
    return 0;
}

}  // namespace

UINT RegisterClipboardFormat(const CString& name) {
    // 0 reports failure and cannot be mistaken for a format, as the numbers given out start at
    // 0xC000.
    if (name.empty()) return 0;
    FormatNames& n = Names();
    // The lock spans both the search and the append; otherwise two threads registering the same
    // name could add it twice.
    std::lock_guard<std::mutex> lock(n.mutex);
    for (size_t i = 0; i < n.names.size(); ++i) {
        if (n.names[i] == name) return kFirstFormat + static_cast<UINT>(i);
    }
    n.names.push_back(name);
    // The third distinct name sits at index 2 and gets 0xC002; registering it again returns that
    // number from the loop above.
    return kFirstFormat + static_cast<UINT>(n.names.size() - 1);
}

CString GetClipboardFormatName(UINT format) {
    FormatNames& n = Names();
    std::lock_guard<std::mutex> lock(n.mutex);
    // With two names registered, 0xC001 is found, while 0xC002 and anything below 0xC000 give an
    // empty string.
    if (format < kFirstFormat || format - kFirstFormat >= n.names.size()) return CString();
    return n.names[format - kFirstFormat];
}

IContextMenu& IContextMenu::Current() { return g_menu.Get(CHeadlessContextMenu::Default()); }
IContextMenu* IContextMenu::Install(IContextMenu* service) { return g_menu.Install(service); }
IFileDialog& IFileDialog::Current() { return g_files.Get(CHeadlessFileDialog::Default()); }
IFileDialog* IFileDialog::Install(IFileDialog* service) { return g_files.Install(service); }
IClipboard& IClipboard::Current() { return g_clipboard.Get(CHeadlessClipboard::Default()); }
IClipboard* IClipboard::Install(IClipboard* service) { return g_clipboard.Install(service); }

CHeadlessContextMenu& CHeadlessContextMenu::Default() {
    static CHeadlessContextMenu service;
    return service;
}

UINT CHeadlessContextMenu::TrackPopupMenu(HMENU menu, UINT flags, CPoint screen, CWnd* owner) {
    Asked asked;
    GetMenuItems(menu, &asked.items);
    asked.flags = flags;
    asked.screen = screen;
    asked.owner = owner ? owner->GetSafeHwnd() : nullptr;
    m_asked.push_back(std::move(asked));
    if (m_choices.empty()) return 0;
    const Choice choice = m_choices.front();
    m_choices.pop_front();
    // A caption takes precedence over an id. Either must match an enabled item, or the result is
    // 0, the same as a dismissed menu.
    const UINT chosen = choice.caption ? FindCaption(menu, *choice.caption)
                        : choice.id != 0 && IsChoosable(menu, choice.id) ? choice.id
                                                                         : 0;
    m_asked.back().chosen = chosen;
    return chosen;
}

void CHeadlessContextMenu::Clear() {
    m_choices.clear();
    m_asked.clear();
}

CHeadlessFileDialog& CHeadlessFileDialog::Default() {
    static CHeadlessFileDialog service;
    return service;
}

// On false *path is left as it was. A null path still uses up an answer.
bool CHeadlessFileDialog::AskFile(const FileDialogRequest& request, CString* path) {
    m_asked.push_back(request);
    if (m_answers.empty()) return false;
    const std::optional<CString> answer = m_answers.front();
    m_answers.pop_front();
    if (!answer) return false;
    if (path) *path = *answer;
    return true;
}

void CHeadlessFileDialog::Clear() {
    m_answers.clear();
    m_asked.clear();
}

CHeadlessClipboard& CHeadlessClipboard::Default() {
    static CHeadlessClipboard service;
    return service;
}

bool CHeadlessClipboard::SetData(const CString& format, const std::string& bytes) {
    if (format.empty()) return false;
    m_formats[format] = bytes;
    return true;
}

// A null bytes turns this into a test for the format's presence.
bool CHeadlessClipboard::GetData(const CString& format, std::string* bytes) const {
    const auto it = m_formats.find(format);
    if (it == m_formats.end()) return false;
    if (bytes) *bytes = it->second;
    return true;
}

std::vector<CString> CHeadlessClipboard::GetFormats() const {
    std::vector<CString> formats;
    // The map is ordered by name, so the formats come out sorted, not in the order they were set.
    for (const auto& [name, bytes] : m_formats) formats.push_back(name);
    return formats;
}

// The three services are declared before the saved pointers, so they are fully built by the time
// these initialisers install them.
CScopedHeadlessServices::CScopedHeadlessServices()
    : m_menuBefore(IContextMenu::Install(&menu)),
      m_filesBefore(IFileDialog::Install(&files)),
      m_clipboardBefore(IClipboard::Install(&clipboard)) {}

// The body runs before the members are destroyed, so the slots stop referring to them in time.
// Nested scopes must end in reverse order for the right services to come back.
CScopedHeadlessServices::~CScopedHeadlessServices() {
    IContextMenu::Install(m_menuBefore);
    IFileDialog::Install(m_filesBefore);
    IClipboard::Install(m_clipboardBefore);
}
