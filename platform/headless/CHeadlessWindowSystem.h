#pragma once
// The window system of tests and the command line: nothing is shown, every
// window is a state in the layer with a backing surface whose pixels a test
// reads back. Input is synthesised through the same routing a toolkit
// binding uses (platform/InputRouting.h), in client coordinates of the
// window the pointer is over; posted messages wait until Pump.
//
// Surfaces: made by the factory given at construction, else by the default
// factory a raster binding registers when its library is loaded (the Qt
// binding registers its QImage context); with neither, windows keep their
// whole state but no pixels.
//
// Modal loops run the scripted steps queued with QueueModalStep, one after
// another, pumping posted messages after each; a dialog still open when the
// steps run out is ended with IDCANCEL, so a test never hangs.
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "platform/DefaultSurface.h"
#include "platform/IWindowSystem.h"

class CHeadlessWindowSystem : public IWindowSystem {
public:
    // Without a factory the system paints on the default surface
    // (platform/DefaultSurface.h).
    explicit CHeadlessWindowSystem(SurfaceFactory factory = {});

    std::unique_ptr<CDC> CreateSurface(CSize size) override;
    void WindowInvalidated(CWnd& wnd) override;
    void SurfaceChanged(CWnd& wnd, const CRect& client) override;
    void CursorClipChanged(const CRect* screen) override;
    void RunModalLoop(CWnd& dialog, const bool& ended) override;

    // Delivers posted messages and paints invalid windows.
    int Pump();

    // Synthesised input at a client point of wnd; the button state is kept
    // here so that MK_LBUTTON / MK_RBUTTON follow presses and releases.
    // extraFlags adds MK_SHIFT / MK_CONTROL.
    void MouseMove(CWnd& wnd, CPoint client, UINT extraFlags = 0);
    void LButtonDown(CWnd& wnd, CPoint client, UINT extraFlags = 0);
    void LButtonUp(CWnd& wnd, CPoint client, UINT extraFlags = 0);
    void LButtonDblClk(CWnd& wnd, CPoint client, UINT extraFlags = 0);
    void RButtonDown(CWnd& wnd, CPoint client, UINT extraFlags = 0);
    void RButtonUp(CWnd& wnd, CPoint client, UINT extraFlags = 0);
    void Wheel(CWnd& wnd, CPoint client, short delta, UINT extraFlags = 0);
    // Key down, WM_CHAR for a key that types a character (space, digit or
    // letter, without Ctrl or Alt held), key up, to the focus window.
    void KeyPress(UINT vk, UINT extraFlags = 0);
    void KeyDown(UINT vk);
    void KeyUp(UINT vk);

    // A step run inside the next modal loop, with the dialog.
    void QueueModalStep(std::function<void(CWnd& dialog)> step);

    // What the layer told the binding.
    int PaintRequests() const { return m_paintRequests; }
    int SurfaceUpdates() const { return m_surfaceUpdates; }
    // The size of every surface made, in the order they were made.
    const std::vector<CSize>& SurfacesMade() const { return m_surfacesMade; }
    const std::vector<CRect>& ClipHistory() const { return m_clips; }
    int ModalLoopsRun() const { return m_modalLoops; }

    // Used by windows while no other system is installed.
    static CHeadlessWindowSystem& Default();

private:
    void Mouse(CWnd& wnd, UINT message, CPoint client, UINT flags, short delta = 0);
    void Button(CWnd& wnd, UINT message, UINT button, bool down, CPoint client, UINT extraFlags);

    SurfaceFactory m_factory;
    UINT m_buttons = 0;
    int m_paintRequests = 0;
    int m_surfaceUpdates = 0;
    int m_modalLoops = 0;
    std::vector<CSize> m_surfacesMade;
    std::vector<CRect> m_clips;  // every confinement set; an empty rectangle when it ended
    std::deque<std::function<void(CWnd&)>> m_modalSteps;
};

// Installs a headless window system for a scope and restores the one before.
class CScopedWindowSystem {
public:
    explicit CScopedWindowSystem(IWindowSystem& system)
        : m_previous(IWindowSystem::Install(&system)) {}
    ~CScopedWindowSystem() { IWindowSystem::Install(m_previous); }
    CScopedWindowSystem(const CScopedWindowSystem&) = delete;
    CScopedWindowSystem& operator=(const CScopedWindowSystem&) = delete;

private:
    IWindowSystem* m_previous;
};
