#pragma once
// The service that shows a popup menu at a screen point and waits for the
// choice. The program installs its toolkit's; the headless one answers from
// a queue of scripted choices.
#include "platform/Geometry.h"
#include "platform/Types.h"

class CWnd;

class IContextMenu {
public:
    virtual ~IContextMenu() = default;
    // The identifier of the chosen command, 0 when the menu was dismissed.
    // Grayed, disabled and separator items cannot be chosen.
    virtual UINT TrackPopupMenu(HMENU menu, UINT flags, CPoint screen, CWnd* owner) = 0;

    static IContextMenu& Current();
    // Installs service (not owned); returns the one before, null for the
    // headless default; null reinstalls the default.
    static IContextMenu* Install(IContextMenu* service);
};
