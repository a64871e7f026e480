#pragma once
// State the window layer shares between all windows: the handle table, the
// posted-message queue, capture, focus, the cursor and its confinement, and
// the messages being handled now. Internal to platform/; the windows run on
// one thread, so nothing here is locked.
#include <cstdint>
#include <deque>
#include <unordered_map>
#include <vector>

#include "platform/Geometry.h"
#include "platform/Types.h"
#include "platform/WindowMessages.h"

class CWnd;

namespace wnd_detail {

struct WindowState {
    std::unordered_map<std::uintptr_t, CWnd*> handles;
    std::uintptr_t nextHandle = 1;
    std::deque<MSG> queue;
    CWnd* capture = nullptr;
    CWnd* focus = nullptr;
    HCURSOR cursor = nullptr;
    CPoint cursorPos;
    bool clipping = false;
    CRect clip;
    // The messages being handled, innermost last, for CWnd::Default.
    struct Current {
        CWnd* wnd;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    std::vector<Current> current;
};

WindowState& State();

}  // namespace wnd_detail
