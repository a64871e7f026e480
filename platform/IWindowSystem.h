#pragma once
// What the window layer asks of a binding. The layer keeps the whole state of
// every window (geometry, styles, invalid region, scroll bars, capture, focus,
// cursor) and tells the binding what changed; a binding only shows that state
// and turns its toolkit's input into the layer's messages (platform/
// InputRouting.h). The headless binding (platform/headless/) keeps nothing
// on screen; the Qt binding (platform/qt/) gives each window a widget.
//
// All calls happen on the thread that runs the windows.
#include <memory>

#include "platform/Geometry.h"
#include "platform/Types.h"

class CDC;
class CWnd;

class IWindowSystem {
public:
    virtual ~IWindowSystem() = default;

    // A surface for a client area of that size, filled white; null when the
    // size is empty or too large. A window keeps its pixels in one.
    virtual std::unique_ptr<CDC> CreateSurface(CSize size) = 0;

    virtual void WindowCreated(CWnd& /*wnd*/) {}
    // Before the window's state is dropped; its handle is still valid.
    virtual void WindowDestroyed(CWnd& /*wnd*/) {}
    // Geometry, style, visibility, text, parent or scroll bars changed.
    virtual void WindowChanged(CWnd& /*wnd*/) {}
    // The invalid region grew: a paint is due (the layer paints when the
    // loop runs out of posted messages, or at UpdateWindow).
    virtual void WindowInvalidated(CWnd& /*wnd*/) {}
    // Pixels of the backing surface changed inside that client rectangle.
    virtual void SurfaceChanged(CWnd& /*wnd*/, const CRect& /*client*/) {}
    virtual void CaptureChanged(CWnd* /*capture*/) {}
    virtual void CursorChanged(HCURSOR /*cursor*/) {}
    virtual void FocusChanged(CWnd* /*focus*/) {}
    // Pointer confinement in screen coordinates; null when it ends.
    virtual void CursorClipChanged(const CRect* /*screen*/) {}
    // A message was posted: the loop should pump soon.
    virtual void MessagePosted() {}
    // Runs a modal loop until *ended becomes true; called by CDialog::DoModal.
    virtual void RunModalLoop(CWnd& dialog, const bool& ended) = 0;

    // The binding in use; the headless one until another is installed.
    static IWindowSystem& Current();
    // Installs system (not owned) and returns the one installed before
    // (null for the default headless one); null reinstalls the default.
    static IWindowSystem* Install(IWindowSystem* system);
};
