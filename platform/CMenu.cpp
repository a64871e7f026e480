/*
 * Holds the items of all menus in one table keyed by handle number, so a CMenu itself carries
 * nothing but its handle. Operations on items take the table's lock and look the handle up, and a
 * destroyed handle is simply not found. Sub-menus are separate table entries that their parent's
 * items refer to by handle; destruction and lookup by command follow those references downwards.
 */
#include "platform/CMenu.h"

#include <cstdint>
#include <map>
#include <mutex>

#include "platform/CWnd.h"
#include "platform/IContextMenu.h"
#include "platform/WindowMessages.h"

namespace {

// All bits set, because 0 is a valid answer: it is the state of a plain enabled item and the id of
// a separator.
constexpr UINT kNoItem = static_cast<UINT>(-1);

// The mutex is recursive because DestroyTree calls itself with the lock held. Numbering starts at
// 1, which keeps 0 for the null handle.
struct MenuTable {
    std::recursive_mutex mutex;
    std::map<std::uintptr_t, std::vector<MenuItem>> menus;
    std::uintptr_t next = 1;  // handles are never reused
};

MenuTable& Table() {
    static MenuTable table;
    return table;
}

std::uintptr_t Number(HMENU m) { return reinterpret_cast<std::uintptr_t>(m); }

HMENU NewMenu() {
    MenuTable& t = Table();
    std::lock_guard<std::recursive_mutex> lock(t.mutex);
    const std::uintptr_t n = t.next++;
    // Indexing inserts an empty item list; without that entry IsMenu would not know the new
    // handle.
    t.menus[n];
    return reinterpret_cast<HMENU>(n);
}

void DestroyTree(HMENU menu) {
    MenuTable& t = Table();
    std::lock_guard<std::recursive_mutex> lock(t.mutex);
    const auto it = t.menus.find(Number(menu));
    if (it == t.menus.end()) return;
    // The items are moved out and the entry erased before descending, so a sub-menu listed twice,
    // or one leading back to this menu, finds its entry gone and the recursion ends.
    const std::vector<MenuItem> items = std::move(it->second);
    t.menus.erase(it);
    for (const MenuItem& item : items) {
        if (item.popup) DestroyTree(item.popup);
    }
}

// The item by command id (searching sub-menus too) or by position.
MenuItem* FindItem(HMENU menu, UINT item, UINT flags) {
    // The caller must hold the table's lock, and keep it while using the result: the pointer goes
    // into the item vector, which an append can reallocate.
    MenuTable& t = Table();
    const auto it = t.menus.find(Number(menu));
    if (it == t.menus.end()) return nullptr;
    auto& items = it->second;
    if (flags & MF_BYPOSITION) return item < items.size() ? &items[item] : nullptr;
    // Depth first, in item order: with the items 5, a sub-menu holding 7, and a later 7, command 7
    // finds the one in the sub-menu. Separators and sub-menu items keep id 0 and are skipped, so
    // command 0 does not match them.
    for (MenuItem& i : items) {
        if (!(i.flags & (MF_SEPARATOR | MF_POPUP)) && i.id == item) return &i;
        if (i.popup) {
            if (MenuItem* found = FindItem(i.popup, item, flags)) return found;
        }
    }
    return nullptr;
}

}  // namespace

bool IsMenu(HMENU menu) {
    MenuTable& t = Table();
    std::lock_guard<std::recursive_mutex> lock(t.mutex);
    return t.menus.count(Number(menu)) != 0;
}

// Hands out a copy made under the lock, so the caller can read it while the menu changes. With
// null items it only tells whether the handle is live.
bool GetMenuItems(HMENU menu, std::vector<MenuItem>* items) {
    MenuTable& t = Table();
    std::lock_guard<std::recursive_mutex> lock(t.mutex);
    const auto it = t.menus.find(Number(menu));
    if (it == t.menus.end()) return false;
    if (items) *items = it->second;
    return true;
}

CMenu::~CMenu() { DestroyMenu(); }

bool CMenu::CreateMenu() {
    if (m_hMenu) return false;
    m_hMenu = NewMenu();
    return true;
}

bool CMenu::CreatePopupMenu() { return CreateMenu(); }

bool CMenu::DestroyMenu() {
    if (!m_hMenu) return false;
    DestroyTree(m_hMenu);
    m_hMenu = nullptr;
    return true;
}

// From here on the destructor destroys the menu, so no other CMenu should still hold the same
// handle.
bool CMenu::Attach(HMENU menu) {
    if (m_hMenu || !IsMenu(menu)) return false;
    m_hMenu = menu;
    return true;
}

// The menu stays in the table; whoever receives the handle must attach it, append it to a parent
// or destroy it.
HMENU CMenu::Detach() {
    const HMENU m = m_hMenu;
    m_hMenu = nullptr;
    return m;
}

bool CMenu::AppendMenu(UINT flags, UINT_PTR idOrPopup, const CString& text) {
    MenuTable& t = Table();
    std::lock_guard<std::recursive_mutex> lock(t.mutex);
    const auto it = t.menus.find(Number(m_hMenu));
    if (it == t.menus.end()) return false;
    MenuItem item;
    item.flags = flags;
    if (flags & MF_SEPARATOR) {
        // Other flags, the id and the text are dropped for a separator.
        item.flags = MF_SEPARATOR;
    } else if (flags & MF_POPUP) {
        const auto popup = reinterpret_cast<HMENU>(idOrPopup);
        // The sub-menu must be live and not this menu. If another CMenu still holds its handle,
        // that object must be detached, or its destructor will destroy the sub-menu under this
        // one.
        if (!t.menus.count(Number(popup)) || popup == m_hMenu) return false;
        item.popup = popup;
        item.text = text;
    } else {
        item.id = static_cast<UINT>(idOrPopup);
        item.text = text;
    }
    it->second.push_back(std::move(item));
    return true;
}

// An empty menu gives 0, a missing or destroyed one -1.
int CMenu::GetMenuItemCount() const {
    std::vector<MenuItem> items;
    return GetMenuItems(m_hMenu, &items) ? static_cast<int>(items.size()) : -1;
}

UINT CMenu::GetMenuItemID(int position) const {
    std::vector<MenuItem> items;
    if (!GetMenuItems(m_hMenu, &items) || position < 0 ||
        position >= static_cast<int>(items.size()))
        return kNoItem;
    const MenuItem& i = items[static_cast<size_t>(position)];
    return i.popup ? kNoItem : i.id;
}

UINT CMenu::GetMenuState(UINT item, UINT flags) const {
    std::lock_guard<std::recursive_mutex> lock(Table().mutex);
    const MenuItem* i = FindItem(m_hMenu, item, flags);
    return i ? i->flags : kNoItem;
}

CString CMenu::GetMenuString(UINT item, UINT flags) const {
    std::lock_guard<std::recursive_mutex> lock(Table().mutex);
    const MenuItem* i = FindItem(m_hMenu, item, flags);
    return i ? i->text : CString();
}

UINT CMenu::EnableMenuItem(UINT item, UINT enable) {
    std::lock_guard<std::recursive_mutex> lock(Table().mutex);
    MenuItem* i = FindItem(m_hMenu, item, enable & MF_BYPOSITION);
    if (!i) return kNoItem;
    const UINT old = i->flags & (MF_GRAYED | MF_DISABLED);
    // Only the two enable bits are replaced: a checked, grayed item (0x0009) given MF_ENABLED
    // becomes 0x0008, and the call returns the old 0x0001.
    i->flags = (i->flags & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
    return old;
}

UINT CMenu::CheckMenuItem(UINT item, UINT check) {
    std::lock_guard<std::recursive_mutex> lock(Table().mutex);
    MenuItem* i = FindItem(m_hMenu, item, check & MF_BYPOSITION);
    if (!i) return kNoItem;
    const UINT old = i->flags & MF_CHECKED;
    i->flags = (i->flags & ~MF_CHECKED) | (check & MF_CHECKED);
    return old;
}

int CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, const CRect*) {
    if (!IsMenu(m_hMenu)) return 0;
    // The table's lock is not held during this call, so menus remain usable from other threads
    // meanwhile.
    const UINT chosen = IContextMenu::Current().TrackPopupMenu(m_hMenu, flags, CPoint(x, y), owner);
    if (flags & TPM_RETURNCMD) return static_cast<int>(chosen);
    // A result of 0 means nothing was chosen, so an item with command id 0 can never be reported.
    if (chosen && owner && !(flags & TPM_NONOTIFY)) owner->PostMessage(WM_COMMAND, chosen, 0);
    return chosen != 0;
}
