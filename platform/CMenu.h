#pragma once
// Menus: plain menus and popups made of string items, separators and
// sub-menus; items may be grayed or checked. A CMenu owns its handle and
// destroys it (and its sub-menus) with itself unless it is detached.
// TrackPopupMenu shows a menu through the installed context-menu service
// (IContextMenu): with TPM_RETURNCMD it returns the chosen identifier or 0;
// without, it posts the choice to the owner as WM_COMMAND and returns
// whether something was chosen.
#include <vector>

#include "platform/CObject.h"
#include "platform/CString.h"
#include "platform/Geometry.h"
#include "platform/Types.h"

class CWnd;

constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_POPUP = 0x0010;
constexpr UINT MF_BYPOSITION = 0x0400;
constexpr UINT MF_SEPARATOR = 0x0800;

constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_RIGHTBUTTON = 0x0002;
constexpr UINT TPM_RIGHTALIGN = 0x0008;
constexpr UINT TPM_NONOTIFY = 0x0080;
constexpr UINT TPM_RETURNCMD = 0x0100;

struct MenuItem {
    UINT flags = MF_STRING;  // MF_SEPARATOR, MF_POPUP, MF_GRAYED, MF_DISABLED, MF_CHECKED
    UINT id = 0;             // 0 for separators and sub-menus
    CString text;
    HMENU popup = nullptr;  // the sub-menu of an MF_POPUP item
};

// The items of a live menu handle; false for a destroyed or unknown one.
bool GetMenuItems(HMENU menu, std::vector<MenuItem>* items);
bool IsMenu(HMENU menu);

class CMenu : public CObject {
public:
    CMenu() = default;
    ~CMenu() override;
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    HMENU m_hMenu = nullptr;
    HMENU GetSafeHmenu() const { return m_hMenu; }

    // False when the object holds a menu already.
    bool CreateMenu();
    bool CreatePopupMenu();
    bool DestroyMenu();
    bool Attach(HMENU menu);
    HMENU Detach();

    // flags: MF_STRING (idOrPopup the command id), MF_SEPARATOR, or
    // MF_POPUP (idOrPopup the sub-menu's HMENU, which this menu then owns),
    // with MF_GRAYED / MF_DISABLED / MF_CHECKED.
    bool AppendMenu(UINT flags, UINT_PTR idOrPopup = 0, const CString& text = CString());
    int GetMenuItemCount() const;
    // Command id at a position; 0 for a separator, -1 (as UINT) for a sub-menu or a bad position.
    UINT GetMenuItemID(int position) const;
    // The MF_* state of an item (by command or MF_BYPOSITION); -1 (as UINT) when there is none.
    UINT GetMenuState(UINT item, UINT flags) const;
    CString GetMenuString(UINT item, UINT flags) const;
    // Returns the previous MF_GRAYED | MF_DISABLED state, -1 (as UINT) when there is no such item.
    UINT EnableMenuItem(UINT item, UINT enable);
    UINT CheckMenuItem(UINT item, UINT check);

    int TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, const CRect* rect = nullptr);
};
