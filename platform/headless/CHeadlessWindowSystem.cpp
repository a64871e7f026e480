/*
 * Counts or records what the window layer reports instead of showing it, and plays the user by
 * sending mouse and key input through the routing shared by all bindings. Mouse calls take client
 * points and meet in one helper, with the pressed buttons remembered between calls. A modal loop
 * runs queued steps, pumping posted messages after each one, and cancels the dialog when none is
 * left.
 */
#include "platform/headless/CHeadlessWindowSystem.h"

#include "platform/CDC.h"
#include "platform/CWnd.h"
#include "platform/DefaultSurface.h"
#include "platform/IMessageBox.h"
#include "platform/InputRouting.h"
#include "platform/KeyState.h"
#include "platform/ServiceSlot.h"

namespace {

CServiceSlot<IWindowSystem> g_installed;

}  // namespace

IWindowSystem& IWindowSystem::Current() {
    return g_installed.Get(CHeadlessWindowSystem::Default());
}

IWindowSystem* IWindowSystem::Install(IWindowSystem* system) { return g_installed.Install(system); }

CHeadlessWindowSystem& CHeadlessWindowSystem::Default() {
    static CHeadlessWindowSystem system;
    return system;
}

CHeadlessWindowSystem::CHeadlessWindowSystem(SurfaceFactory factory)
    : m_factory(std::move(factory)) {}

std::unique_ptr<CDC> CHeadlessWindowSystem::CreateSurface(CSize size) {
    if (size.cx <= 0 || size.cy <= 0) return nullptr;
    m_surfacesMade.push_back(size);
    if (m_factory) return m_factory(size);
    return MakeDefaultSurface(size);
}

void CHeadlessWindowSystem::WindowInvalidated(CWnd&) { ++m_paintRequests; }

void CHeadlessWindowSystem::SurfaceChanged(CWnd&, const CRect&) { ++m_surfaceUpdates; }

void CHeadlessWindowSystem::CursorClipChanged(const CRect* screen) {
    // A default rectangle in the list marks the end of confinement.
    m_clips.push_back(screen ? *screen : CRect());
}

void CHeadlessWindowSystem::RunModalLoop(CWnd& dialog, const bool& ended) {
    ++m_modalLoops;
    // Kept as a handle because a pumped message or a step may destroy the dialog, which is then
    // used only after IsWindow confirms it.
    const HWND hwnd = dialog.GetSafeHwnd();
    Pump();
    while (!ended && CWnd::IsWindow(hwnd) && !m_modalSteps.empty()) {
        // Taken off the queue before it runs, so a step that opens a nested modal loop is not run
        // again there.
        auto step = std::move(m_modalSteps.front());
        m_modalSteps.pop_front();
        step(dialog);
        Pump();
    }
    // With the script used up, one cancel command is sent, as no further input would come.
    if (!ended && CWnd::IsWindow(hwnd)) dialog.SendMessage(WM_COMMAND, IDCANCEL, 0);
}

void CHeadlessWindowSystem::QueueModalStep(std::function<void(CWnd&)> step) {
    m_modalSteps.push_back(std::move(step));
}

int CHeadlessWindowSystem::Pump() { return CWnd::PumpWaitingMessages(); }

void CHeadlessWindowSystem::Mouse(CWnd& wnd, UINT message, CPoint client, UINT flags, short delta) {
    CPoint screen = client;
    wnd.ClientToScreen(&screen);
    platform::RouteMouse(&wnd, message, screen, flags, delta);
}

void CHeadlessWindowSystem::MouseMove(CWnd& wnd, CPoint p, UINT extra) {
    Mouse(wnd, WM_MOUSEMOVE, p, m_buttons | extra);
}

void CHeadlessWindowSystem::Button(CWnd& wnd, UINT message, UINT button, bool down, CPoint p,
                                   UINT extra) {
    // Updated before routing because the flags must describe the state after the event: with left
    // and right down (3), releasing the left leaves 2. extra joins this message only and is not
    // remembered.
    m_buttons = down ? (m_buttons | button) : (m_buttons & ~button);
    Mouse(wnd, message, p, m_buttons | extra);
}

void CHeadlessWindowSystem::LButtonDown(CWnd& w, CPoint p, UINT extra) {
    Button(w, WM_LBUTTONDOWN, MK_LBUTTON, true, p, extra);
}
void CHeadlessWindowSystem::LButtonUp(CWnd& w, CPoint p, UINT extra) {
    Button(w, WM_LBUTTONUP, MK_LBUTTON, false, p, extra);
}
void CHeadlessWindowSystem::LButtonDblClk(CWnd& w, CPoint p, UINT extra) {
    // Counts as a press, so MK_LBUTTON stays set in later messages until LButtonUp.
    Button(w, WM_LBUTTONDBLCLK, MK_LBUTTON, true, p, extra);
}
void CHeadlessWindowSystem::RButtonDown(CWnd& w, CPoint p, UINT extra) {
    Button(w, WM_RBUTTONDOWN, MK_RBUTTON, true, p, extra);
}
void CHeadlessWindowSystem::RButtonUp(CWnd& w, CPoint p, UINT extra) {
    Button(w, WM_RBUTTONUP, MK_RBUTTON, false, p, extra);
}

void CHeadlessWindowSystem::Wheel(CWnd& wnd, CPoint p, short delta, UINT extra) {
    Mouse(wnd, WM_MOUSEWHEEL, p, m_buttons | extra, delta);
}

void CHeadlessWindowSystem::KeyDown(UINT vk) { platform::RouteKey(nullptr, WM_KEYDOWN, vk); }

void CHeadlessWindowSystem::KeyUp(UINT vk) { platform::RouteKey(nullptr, WM_KEYUP, vk); }

// Each message goes to the window focused at that moment, so a key-down that moves the focus sends
// the rest elsewhere.
void CHeadlessWindowSystem::KeyPress(UINT vk, UINT) {
    KeyDown(vk);
    // Only the keys that stand for a character type one: the space bar,
    // digits and letters (as their upper-case codes), and none of them
    // while Ctrl or Alt makes the key a command. Left, Delete, Home and
    // the like share codes with '%', '.', '$' but type nothing.
    const bool typing = vk == VK_SPACE || (vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z');
    // A held key reads as negative: after KeyDown(VK_CONTROL), pressing 'D' sends no WM_CHAR.
    if (typing && GetKeyState(VK_CONTROL) >= 0 && GetKeyState(VK_MENU) >= 0)
        platform::RouteKey(nullptr, WM_CHAR, vk);
    KeyUp(vk);
}
