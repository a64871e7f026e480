#pragma once
// The messages the designer exchanges with its host windows, all in the
// application's range above WM_USER. The numbers are fixed: hosts and the
// context-menu configuration refer to them by value.
#include "platform/WindowMessages.h"

// To the owner window after a rename in the name editor: wParam 0, lParam
// the CDrawObject* renamed (message 1225).
constexpr UINT WM_WF_NAME_EDITED = WM_USER + 201;

// To the owner window when the selection changed: wParam the view, lParam a
// const std::list<CDrawObject*>* of the newly selected elements, valid only
// during the call.
constexpr UINT WM_WF_SELECTION_CHANGED = WM_USER + 927;

// To the parent window when a saved route document is ready: wParam the
// view, lParam a const CJsonObject* valid only during the call.
constexpr UINT WM_WF_ROUTE_READY = WM_USER + 928;
