#pragma once
// A window of the layer: handle, parent and children, child identifier,
// styles, geometry, an invalid region painted through a backing surface,
// scroll bars, and the messages that reach it. Everything here is toolkit-
// free; a binding (IWindowSystem) shows the state and feeds input in.
//
// Messages: SendMessage runs WindowProc at once; PostMessage queues and the
// loop (CWnd::PumpWaitingMessages, or the binding's event loop) delivers.
// WindowProc first looks the message up in the class's dispatch table
// (CCmdTarget), then gives the standard messages to the virtual On*
// handlers below; a handler that does not take a message calls Default().
// WM_COMMAND goes to OnCommand, which routes the identifier through the
// same table (ON_COMMAND, ON_COMMAND_RANGE).
//
// Coordinates: a child's (WS_CHILD) window rectangle is in its parent's
// client coordinates; a top-level window's, and a popup's whose parent is
// its owner, in screen coordinates. Destroying a window destroys the
// windows it owns as well as its children. The non-client
// area is a frame for WS_CAPTION/WS_BORDER/WS_DLGFRAME windows (the SM_*
// metrics of WindowMessages.h) and the scroll bars that WS_HSCROLL and
// WS_VSCROLL show; the client rectangle is what is left, never negative.
//
// Window handles are numbers that are never reused: once a window is
// destroyed, IsWindow of its handle is false for good and messages to it
// are dropped.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/CCmdTarget.h"
#include "platform/CString.h"
#include "platform/Geometry.h"
#include "platform/Types.h"
#include "platform/WindowMessages.h"

class CDC;
class CScrollBar;  // scroll bar controls are not windows of their own here; always null

struct CREATESTRUCT {
    DWORD dwExStyle = 0;
    const char16_t* lpszClass = nullptr;
    const char16_t* lpszName = nullptr;
    DWORD style = 0;
    int x = 0, y = 0, cx = 0, cy = 0;
    HWND hwndParent = nullptr;
    UINT id = 0;
};

struct SCROLLINFO {
    UINT fMask = SIF_ALL;
    int nMin = 0;
    int nMax = 0;
    UINT nPage = 0;
    int nPos = 0;
    int nTrackPos = 0;
};

struct MINMAXINFO {
    CPoint ptMaxSize;
    CPoint ptMaxPosition;
    CPoint ptMinTrackSize;
    CPoint ptMaxTrackSize;
};

class CWnd : public CCmdTarget {
    DECLARE_DYNCREATE(CWnd)

public:
    CWnd();
    // Destroys the window if it still exists.
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND m_hWnd = nullptr;
    HWND GetSafeHwnd() const { return m_hWnd; }
    static bool IsWindow(HWND hwnd);
    // The window object of a live handle, or null.
    static CWnd* FromHandle(HWND hwnd);

    // Creates the window: fails when it exists already, when a child has no
    // live parent, or when PreCreateWindow or OnCreate refuse. Sizes below
    // zero become zero. Sends WM_CREATE, WM_SIZE, then shows it when
    // WS_VISIBLE is set.
    virtual bool Create(const char16_t* className, const char16_t* windowName, DWORD style,
                        const CRect& rect, CWnd* parent, UINT id, DWORD exStyle = 0);
    // Destroys the children first, then the window: WM_DESTROY, capture and
    // focus dropped, WM_NCDESTROY, then PostNcDestroy. False when there is
    // no window.
    virtual bool DestroyWindow();
    virtual bool PreCreateWindow(CREATESTRUCT& cs);
    // Last call after destruction; views and modeless dialogs delete
    // themselves here.
    virtual void PostNcDestroy() {}

    CWnd* GetParent() const;
    CWnd* SetParent(CWnd* parent);
    // Children in creation order.
    const std::vector<CWnd*>& GetChildren() const { return m_children; }
    UINT GetDlgCtrlID() const { return m_id; }
    UINT SetDlgCtrlID(UINT id);
    // The first child with that identifier, or null.
    CWnd* GetDlgItem(UINT id) const;

    DWORD GetStyle() const { return m_style; }
    DWORD GetExStyle() const { return m_exStyle; }
    bool ModifyStyle(DWORD remove, DWORD add, UINT swpFlags = 0);
    bool ModifyStyleEx(DWORD remove, DWORD add, UINT swpFlags = 0);

    void SetWindowText(const CString& text);
    CString GetWindowText() const { return m_text; }

    // Client rectangle: origin (0,0), the client size.
    void GetClientRect(CRect* rect) const;
    // Window rectangle in screen coordinates.
    void GetWindowRect(CRect* rect) const;
    // Window rectangle as MoveWindow takes it: the parent's client
    // coordinates for a child, else screen coordinates.
    CRect GetWindowRectInParent() const { return m_rcWindow; }
    // The client area inside the window rectangle (window coordinates).
    CRect GetClientRectInWindow() const;
    void MoveWindow(int x, int y, int width, int height, bool repaint = true);
    void MoveWindow(const CRect& rect, bool repaint = true);
    // insertAfter is accepted for the familiar signature; the layer keeps
    // no z-order beyond creation order.
    bool SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags);
    // SW_HIDE hides, any other command shows. Returns whether the window
    // was visible before.
    bool ShowWindow(int cmd);
    bool IsWindowVisible() const;
    // A disabled window (WS_DISABLED), or one inside a disabled parent,
    // gets no mouse or key input; a modal dialog disables its owner.
    bool EnableWindow(bool enable = true);
    bool IsWindowEnabled() const;
    // The window size that gives a window of that style the client size.
    static CSize CalcWindowSize(DWORD style, CSize client);

    // Shows a message box through the installed service (IMessageBox).
    int MessageBox(const CString& text, const CString& caption = CString(), UINT type = 0);

    // The invalid region is kept as one bounding rectangle of the client.
    void Invalidate(bool erase = true);
    void InvalidateRect(const CRect* rect, bool erase = true);
    void ValidateRect(const CRect* rect);
    bool GetUpdateRect(CRect* rect) const;
    // Moves the client's pixels by (dx, dy) device pixels in place and
    // invalidates what they uncover (with erasing); the invalid region moves
    // with them. Without pixels to move the whole client is invalidated.
    void ScrollWindow(int dx, int dy);
    // Paints now when something is invalid.
    void UpdateWindow();
    void RedrawWindow() {
        Invalidate(true);
        UpdateWindow();
    }

    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // Queued for the loop; false when the window does not exist.
    bool PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // Delivers the queued messages (through PreTranslateMessage), then
    // paints every window with an invalid region. Messages posted while it
    // runs are delivered in the same call. Returns the number delivered.
    static int PumpWaitingMessages();
    // Delivers one queued message; false when the queue is empty.
    static bool PumpMessage();
    // Runs PreTranslateMessage from the target up through its parents, and
    // sends the message unless one of them took it. Input and posted
    // messages come through here.
    static void DispatchMessage(MSG& msg);

    CWnd* SetCapture();
    static bool ReleaseCapture();
    static CWnd* GetCapture();
    CWnd* SetFocus();
    static CWnd* GetFocus();

    void ClientToScreen(CPoint* point) const;
    void ClientToScreen(CRect* rect) const;
    void ScreenToClient(CPoint* point) const;
    void ScreenToClient(CRect* rect) const;
    // The pointer in screen coordinates, as the last input left it.
    static bool GetCursorPos(CPoint* point);
    static bool SetCursorPos(int x, int y);
    // Confines the pointer to a screen rectangle; null ends it. Confinement
    // also ends when the last mouse button comes up.
    static bool ClipCursor(const CRect* screenRect);
    static bool GetClipCursor(CRect* screenRect);
    // The cursor shown now; returns the one before.
    static HCURSOR SetCursor(HCURSOR cursor);
    static HCURSOR GetCursor();
    // The cursor the default WM_SETCURSOR handling shows over this window's
    // client area (null: the arrow). Kept per window.
    HCURSOR SetClassCursor(HCURSOR cursor);
    HCURSOR GetClassCursor() const { return m_classCursor; }

    // Scroll bars (SB_HORZ, SB_VERT). Positions are kept within
    // nMin .. GetScrollLimit.
    int GetScrollPos(int bar) const;
    int SetScrollPos(int bar, int pos, bool redraw = true);
    int GetScrollLimit(int bar) const;
    void GetScrollRange(int bar, int* minPos, int* maxPos) const;
    void SetScrollRange(int bar, int minPos, int maxPos, bool redraw = true);
    bool GetScrollInfo(int bar, SCROLLINFO* info, UINT mask = SIF_ALL) const;
    bool SetScrollInfo(int bar, const SCROLLINFO& info, bool redraw = true);
    // Shows or hides a bar by setting WS_HSCROLL / WS_VSCROLL.
    void ShowScrollBar(int bar, bool show = true);

    // The backing surface that holds the client pixels; null while the
    // client area is empty or when the binding gives no pixels. After the
    // client changed size it is made again on first use (a paint, a window
    // context, a read of pixels), so a client that resizes several times
    // while its scroll bars settle makes one surface, at the settled size.
    CDC* GetBackingSurface() const;
    // Counts the times the backing surface's pixels were written other
    // than by the last paint: a surface made anew, pixels moved by a
    // scroll, and each context that wrote into them (once per context).
    // A painter that remembers the count after its paint knows the window
    // still shows what it drew while the count stays.
    std::uint64_t SurfaceWrites() const { return m_surfaceWrites; }
    void NoteSurfaceWritten() { ++m_surfaceWrites; }
    // Pixel of the client area, CLR_INVALID outside it or without pixels.
    COLORREF GetClientPixel(CPoint client) const;

    // Message handling.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The default handling of the message being handled now (0 outside one).
    LRESULT Default();
    // True when the message was handled and must not be dispatched.
    virtual bool PreTranslateMessage(MSG* msg);
    virtual bool OnCommand(WPARAM wParam, LPARAM lParam);

    virtual int OnCreate(CREATESTRUCT* cs);
    virtual void OnDestroy();
    virtual void OnNcDestroy();
    virtual void OnClose();
    virtual void OnPaint();
    virtual bool OnEraseBkgnd(CDC* dc);
    virtual void OnSize(UINT type, int cx, int cy);
    virtual void OnGetMinMaxInfo(MINMAXINFO* info);
    virtual void OnShowWindow(bool show, UINT status);
    virtual void OnLButtonDown(UINT flags, CPoint point);
    virtual void OnLButtonUp(UINT flags, CPoint point);
    virtual void OnLButtonDblClk(UINT flags, CPoint point);
    virtual void OnRButtonDown(UINT flags, CPoint point);
    virtual void OnRButtonUp(UINT flags, CPoint point);
    virtual void OnMouseMove(UINT flags, CPoint point);
    // screenPoint: the pointer in screen coordinates.
    virtual bool OnMouseWheel(UINT flags, short delta, CPoint screenPoint);
    virtual void OnMouseHWheel(UINT flags, short delta, CPoint screenPoint);
    virtual bool OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    virtual int OnMouseActivate(CWnd* topLevel, UINT hitTest, UINT message);
    virtual void OnKeyDown(UINT vk, UINT repeat, UINT flags);
    virtual void OnKeyUp(UINT vk, UINT repeat, UINT flags);
    virtual void OnChar(UINT ch, UINT repeat, UINT flags);
    virtual void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    virtual void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    virtual void OnSetFocus(CWnd* oldWnd);
    virtual void OnKillFocus(CWnd* newWnd);
    virtual void OnContextMenu(CWnd* wnd, CPoint screenPoint);
    virtual void OnCancelMode();

protected:
    // The backing surface's owner gives it to paint contexts.
    friend class CPaintDC;
    friend class CClientDC;
    // Clears the invalid region and returns it with the erase flag.
    CRect BeginPaintRegion(bool* erase);

private:
    void SetWindowGeometry(const CRect& rect, bool repaint);
    // Recomputes the client size from the window rectangle and the style; a
    // new size gets a new backing surface, a full invalidation and, with
    // sendSize, WM_SIZE.
    void UpdateClientSize(bool sendSize);
    // Ends the window; notifyObject false skips the object's own handlers
    // (destructor, refused creation).
    void Teardown(bool notifyObject);
    static CRect NonClientInsets(DWORD style);
    // Client origin in screen coordinates.
    CPoint ClientOrigin() const;
    void Notify();

    UINT m_id = 0;
    DWORD m_style = 0;
    DWORD m_exStyle = 0;
    CString m_text;
    CWnd* m_parent = nullptr;
    std::vector<CWnd*> m_children;
    CRect m_rcWindow;
    CSize m_client;
    CRect m_rcInvalid;  // empty when nothing is invalid
    bool m_erasePending = false;
    HCURSOR m_classCursor = nullptr;
    SCROLLINFO m_bars[2];
    mutable std::unique_ptr<CDC> m_surface;
    mutable bool m_surfaceDue = false;  // the client changed; the next use sizes the surface
    mutable std::uint64_t m_surfaceWrites = 0;
};
