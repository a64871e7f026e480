// The toolkit-free window layer on the headless binding: dispatch tables,
// handles and destruction, geometry, painting through the backing surface,
// input routing (capture, cursor, confinement, focus, pre-translation) and
// scroll views.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/CCursor.h"
#include "platform/CScrollView.h"
#include "platform/CWindowDC.h"
#include "platform/CWnd.h"
#include "platform/headless/CHeadlessWindowSystem.h"
#include "platform/qt/QtSurface.h"

namespace {

// Holds the window system that each test runs on, with MakeQtSurface supplying the surfaces.
// Googletest builds a new fixture for each test, so handles, focus, capture and counters don't
// carry over from one test to the next.
class WindowLayer : public ::testing::Test {
protected:
    CHeadlessWindowSystem m_system{&MakeQtSurface};
    // Keeps a reference to m_system, so it must stay declared after it: members are built in this
    // order and destroyed in reverse.
    CScopedWindowSystem m_scope{m_system};
};

// Records every message it gets and paints a red square at (2,2)-(6,6).
class CProbeWnd : public CWnd {
public:
    std::vector<UINT> messages;
    std::vector<CPoint> points;
    int paints = 0;
    CRect lastPaint;
    bool erased = false;
    // When set, PreTranslateMessage takes Escape key presses, and no other message.
    bool eatEscape = false;

    LRESULT WindowProc(UINT message, WPARAM w, LPARAM l) override {
        // These two accompany mouse input and would clutter the lists that tests compare whole.
        // They are still passed on to CWnd. Recording comes before dispatch, so the list keeps
        // arrival order even when a handler sends further messages.
        if (message != WM_SETCURSOR && message != WM_MOUSEACTIVATE) messages.push_back(message);
        return CWnd::WindowProc(message, w, l);
    }
    void OnPaint() override {
        // Must come before the reads of m_ps: constructing the paint context takes the invalid
        // region and fills in rcPaint and fErase.
        CPaintDC dc(this);
        ++paints;
        lastPaint = dc.m_ps.rcPaint;
        erased = dc.m_ps.fErase;
        dc.FillSolidRect(CRect(2, 2, 6, 6), RGB(255, 0, 0));
    }
    // Presses, releases and moves share one vector, in client coordinates. Tests clear it just
    // before the step whose points they count.
    void OnLButtonDown(UINT, CPoint p) override { points.push_back(p); }
    void OnLButtonUp(UINT, CPoint p) override { points.push_back(p); }
    void OnMouseMove(UINT, CPoint p) override { points.push_back(p); }
    bool PreTranslateMessage(MSG* msg) override {
        // Returning true means the message is taken and goes no further. It isn't dispatched, so
        // it doesn't show up in messages either.
        return eatEscape && msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE;
    }
};

// Dispatch tables: a base and a derived class with messages, commands and
// ranges.
class CBaseTarget : public CWnd {
public:
    std::vector<std::string> log;
    void OnOpen() { log.push_back("base open"); }
    void OnSave() { log.push_back("base save"); }
    void OnRange(UINT id) { log.push_back("base range " + std::to_string(id)); }
    // The 7 must come back as the result of SendMessage. The log prints w as unsigned and l as
    // signed, so a lost sign in l would show.
    LRESULT OnUser(WPARAM w, LPARAM l) {
        log.push_back("base user " + std::to_string(w) + "," + std::to_string(l));
        return 7;
    }
    void OnUpdateSave(CCmdUI* ui) { ui->Enable(false); }
    DECLARE_MESSAGE_MAP()
};

// Command 101 has two entries here, a command handler and an update handler. They are told apart
// by the notification code, not by the id alone.
BEGIN_MESSAGE_MAP(CBaseTarget, CWnd)
ON_COMMAND(100, OnOpen)
ON_COMMAND(101, OnSave)
ON_COMMAND_RANGE(30000, 30200, OnRange)
ON_MESSAGE(WM_USER + 1, OnUser)
ON_UPDATE_COMMAND_UI(101, OnUpdateSave)
END_MESSAGE_MAP()

class CDerivedTarget : public CBaseTarget {
public:
    void OnSaveHere() { log.push_back("derived save"); }
    void OnOne(UINT id) { log.push_back("derived one " + std::to_string(id)); }
    DECLARE_MESSAGE_MAP()
};

// Names CBaseTarget as the next table to search. Both entries overlap base entries: 101 exactly,
// and 30005 inside the base range 30000 to 30200.
BEGIN_MESSAGE_MAP(CDerivedTarget, CBaseTarget)
ON_COMMAND(101, OnSaveHere)
ON_COMMAND_RANGE(30005, 30005, OnOne)
END_MESSAGE_MAP()

TEST_F(WindowLayer, DispatchTableSearchesOwnClassThenBases) {
    CDerivedTarget t;
    ASSERT_TRUE(t.Create(nullptr, u"t", 0, CRect(0, 0, 10, 10), nullptr, 0));
    struct Case {
        UINT id;
        const char* entry;
    };
    const Case cases[] = {
        {100, "base open"},            // only in the base
        {101, "derived save"},         // derived overrides the base
        {30005, "derived one 30005"},  // derived single-id range before the base range
        {30000, "base range 30000"},   // range bounds are inclusive
        {30200, "base range 30200"},
    };
    for (const Case& c : cases) {
        t.log.clear();
        t.SendMessage(WM_COMMAND, c.id, 0);
        // Exactly one entry means that the search stops at the first match; the base handler for
        // 101 or 30005 must not run as well.
        ASSERT_EQ(t.log.size(), 1u) << c.id;
        EXPECT_EQ(t.log[0], c.entry) << c.id;
    }
    t.log.clear();
    // One past either end of the range, and no other entry matches, so nothing may be logged.
    t.SendMessage(WM_COMMAND, 30201, 0);
    t.SendMessage(WM_COMMAND, 29999, 0);
    EXPECT_TRUE(t.log.empty());
    EXPECT_EQ(t.SendMessage(WM_USER + 1, 3, -4), 7);
    EXPECT_EQ(t.log.back(), "base user 3,-4");

    CCmdUI ui;
    ui.m_nID = 101;
    // The derived table has a command entry for 101 but no update entry, so the search must pass
    // over it and reach OnUpdateSave in the base.
    EXPECT_TRUE(t.OnCmdMsg(101, CN_UPDATE_COMMAND_UI, &ui));
    EXPECT_FALSE(ui.m_bEnabled);
    // Command 100 can be carried out but has no update entry. OnCmdMsg then reports false and
    // leaves the item enabled, as it was constructed.
    CCmdUI other;
    EXPECT_FALSE(t.OnCmdMsg(100, CN_UPDATE_COMMAND_UI, &other));
    EXPECT_TRUE(other.m_bEnabled);
}

// A view on the heap that notes its deletion.
class CCountedView : public CView {
public:
    // The flag belongs to the caller and must outlive the view, since the destructor writes to it.
    explicit CCountedView(bool* deleted) : m_deleted(deleted) {}
    ~CCountedView() override { *m_deleted = true; }

private:
    bool* m_deleted;
};

TEST_F(WindowLayer, DestroyedWindowsStayInvalidAndTheirMessagesAreDropped) {
    CProbeWnd parent;
    ASSERT_TRUE(parent.Create(nullptr, u"p", WS_VISIBLE, CRect(0, 0, 100, 100), nullptr, 0));
    bool viewDeleted = false;
    auto* view = new CCountedView(&viewDeleted);
    ASSERT_TRUE(
        view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), &parent, 16));
    // Taken while the view exists. Destroying the parent deletes the view, so after that the
    // pointer dangles and the handle is what can still be asked about.
    const HWND viewHandle = view->GetSafeHwnd();
    EXPECT_EQ(parent.GetDlgItem(16), view);

    // Posted to the child, which is destroyed with its parent before the pump.
    EXPECT_TRUE(view->PostMessage(WM_USER + 5));
    EXPECT_TRUE(parent.PostMessage(WM_USER + 6));
    const HWND parentHandle = parent.GetSafeHwnd();
    ASSERT_TRUE(parent.DestroyWindow());
    EXPECT_TRUE(viewDeleted) << "a view frees itself when its window goes";
    EXPECT_FALSE(CWnd::IsWindow(viewHandle));
    EXPECT_FALSE(CWnd::IsWindow(parentHandle));
    EXPECT_EQ(CWnd::FromHandle(viewHandle), nullptr);
    parent.messages.clear();
    EXPECT_EQ(m_system.Pump(), 2);  // both taken from the queue, neither delivered
    EXPECT_TRUE(parent.messages.empty());

    // The C++ object is still alive on the stack, but its window is gone. Sends give 0, posts and
    // a second destroy give false, and the calls without a result do nothing.
    EXPECT_EQ(parent.SendMessage(WM_USER + 7), 0);
    EXPECT_FALSE(parent.PostMessage(WM_USER + 8));
    EXPECT_FALSE(parent.DestroyWindow());
    parent.Invalidate();
    parent.MoveWindow(0, 0, 10, 10);
    EXPECT_TRUE(parent.messages.empty());

    // A new window never gets an old handle back.
    CWnd again;
    ASSERT_TRUE(again.Create(nullptr, nullptr, 0, CRect(0, 0, 5, 5), nullptr, 0));
    EXPECT_NE(again.GetSafeHwnd(), parentHandle);
    EXPECT_NE(again.GetSafeHwnd(), viewHandle);
}

// A child style needs a parent with a live window: neither null nor a CWnd whose window was
// destroyed will do. A refused creation leaves the object without a handle and usable, so the same
// object then succeeds as a top-level window.
TEST_F(WindowLayer, CreationIsRefusedWithoutALiveParent) {
    CWnd dead;
    ASSERT_TRUE(dead.Create(nullptr, nullptr, 0, CRect(0, 0, 5, 5), nullptr, 0));
    dead.DestroyWindow();
    CWnd child;
    EXPECT_FALSE(child.Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 5, 5), nullptr, 1));
    EXPECT_FALSE(child.Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 5, 5), &dead, 1));
    EXPECT_EQ(child.GetSafeHwnd(), nullptr);
    ASSERT_TRUE(child.Create(nullptr, nullptr, 0, CRect(0, 0, 5, 5), nullptr, 1));
    EXPECT_FALSE(child.Create(nullptr, nullptr, 0, CRect(0, 0, 5, 5), nullptr, 1))
        << "created twice";
}

TEST_F(WindowLayer, ClientAreaLeavesOutFrameCaptionAndBarsAndNeverGoesNegative) {
    struct Case {
        DWORD style;
        CRect window;
        CSize client;
    };
    // The client is the window less its frame, caption and bars, each side stopping at zero. In
    // the 10 by 10 caption case the two frame edges take 6 of the width and leave 4, while the
    // height would fall below zero and becomes 0.
    const Case cases[] = {
        {0, {10, 20, 110, 70}, {100, 50}},
        {WS_CAPTION,
         {0, 0, 100, 100},
         {100 - 2 * SM_CXFRAME_PIXELS, 100 - 2 * SM_CXFRAME_PIXELS - SM_CYCAPTION_PIXELS}},
        {WS_VSCROLL | WS_HSCROLL,
         {0, 0, 100, 100},
         {100 - SM_CXVSCROLL_PIXELS, 100 - SM_CYHSCROLL_PIXELS}},
        {WS_CAPTION, {0, 0, 10, 10}, {4, 0}},
        {0, {0, 0, -30, -5}, {0, 0}},  // a negative size is an empty window
        {0, {0, 0, 0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        CProbeWnd w;
        ASSERT_TRUE(w.Create(nullptr, nullptr, c.style | WS_VISIBLE, c.window, nullptr, 0));
        CRect client;
        w.GetClientRect(&client);
        EXPECT_EQ(client.Size(), c.client) << c.style;
        // An empty client has no pixels; painting and drawing still work.
        EXPECT_EQ(w.GetBackingSurface() == nullptr, c.client.cx == 0 || c.client.cy == 0);
        w.UpdateWindow();
        CClientDC dc(&w);
        dc.FillSolidRect(CRect(0, 0, 3, 3), RGB(0, 0, 255));
        if (!w.GetBackingSurface()) {
            EXPECT_EQ(w.GetClientPixel(CPoint(0, 0)), CLR_INVALID);
        }
    }
    CProbeWnd w;
    ASSERT_TRUE(w.Create(nullptr, nullptr, 0, CRect(0, 0, 50, 50), nullptr, 0));
    w.messages.clear();
    w.MoveWindow(0, 0, -10, 40);
    CRect client;
    w.GetClientRect(&client);
    EXPECT_EQ(client.Size(), CSize(0, 40));
    // Growing the height while the width collapses to 0 is one change of size, so it is reported
    // once.
    EXPECT_EQ(std::count(w.messages.begin(), w.messages.end(), WM_SIZE), 1);
}

TEST_F(WindowLayer, ScreenCoordinatesAddEveryParentsClientOrigin) {
    CWnd top, middle, inner;
    ASSERT_TRUE(top.Create(nullptr, nullptr, WS_CAPTION, CRect(100, 50, 600, 450), nullptr, 0));
    ASSERT_TRUE(middle.Create(nullptr, nullptr, WS_CHILD, CRect(10, 20, 300, 300), &top, 1));
    ASSERT_TRUE(inner.Create(nullptr, nullptr, WS_CHILD, CRect(5, 6, 50, 60), &middle, 2));
    CPoint p(1, 2);
    inner.ClientToScreen(&p);
    // Only the top window has a caption, so only it adds a frame and caption offset. The two
    // children are frameless, and their client origin is their window corner: x adds 100, the
    // frame, 10, 5 and the point's own 1.
    const CPoint expected(100 + SM_CXFRAME_PIXELS + 10 + 5 + 1,
                          50 + SM_CXFRAME_PIXELS + SM_CYCAPTION_PIXELS + 20 + 6 + 2);
    EXPECT_EQ(p, expected);
    inner.ScreenToClient(&p);
    EXPECT_EQ(p, CPoint(1, 2));
    CRect r;
    inner.GetWindowRect(&r);
    // The inner window has no frame, so its corner is the converted point less the (1, 2) that the
    // point started with.
    EXPECT_EQ(r.TopLeft(), CPoint(expected.x - 1, expected.y - 2));
}

// Scrolling moves the pixels and what is still invalid with them, and asks
// only for the strip they uncover; with nothing to move it asks for all.
TEST_F(WindowLayer, ScrollWindowMovesThePixelsAndTheInvalidRegion) {
    CProbeWnd w;
    ASSERT_TRUE(w.Create(nullptr, nullptr, WS_VISIBLE, CRect(0, 0, 40, 30), nullptr, 0));
    // Paints the red square and empties the invalid region, so that what is invalid later comes
    // from the steps below.
    m_system.Pump();
    ASSERT_EQ(w.GetClientPixel(CPoint(2, 2)), RGB(255, 0, 0));
    const CRect pending(10, 10, 14, 12);
    w.InvalidateRect(&pending, false);
    // Moves right by 3 and up by 2. That uncovers a full-height strip at the left and a full-width
    // strip at the bottom, whose bounding rectangle is already the whole client.
    w.ScrollWindow(3, -2);
    // The square (2,2)-(6,6) is now at (5,0)-(9,4).
    EXPECT_EQ(w.GetClientPixel(CPoint(5, 0)), RGB(255, 0, 0));
    EXPECT_EQ(w.GetClientPixel(CPoint(8, 3)), RGB(255, 0, 0));
    // The square's right edge is now at x = 9, which is outside it, so this pixel is the white
    // that moved along with the square.
    EXPECT_EQ(w.GetClientPixel(CPoint(9, 3)), RGB(255, 255, 255));
    CRect invalid;
    ASSERT_TRUE(w.GetUpdateRect(&invalid));
    // The pending part moved to (13,8)-(17,10), joined to the strips at the
    // left (x < 3) and at the bottom (y >= 28).
    EXPECT_EQ(invalid, CRect(0, 0, 40, 30));
    m_system.Pump();
    w.InvalidateRect(&pending, false);
    // Without a sideways move the pending part can be seen: (10,10)-(14,12) goes to
    // (10,8)-(14,10), and joined with the bottom strip from y = 28 it gives (0,8)-(40,30).
    w.ScrollWindow(0, -2);
    ASSERT_TRUE(w.GetUpdateRect(&invalid));
    EXPECT_EQ(invalid, CRect(0, 8, 40, 30)) << "moved up with the pixels";
    m_system.Pump();

    w.ScrollWindow(-5, 0);
    ASSERT_TRUE(w.GetUpdateRect(&invalid));
    EXPECT_EQ(invalid, CRect(35, 0, 40, 30)) << "only the strip uncovered";
    m_system.Pump();
    EXPECT_EQ(w.lastPaint, CRect(35, 0, 40, 30));

    // The distance equals the client height, so no row of pixels survives the move.
    w.ScrollWindow(0, 30);  // nothing of the client stays: all of it is asked for
    ASSERT_TRUE(w.GetUpdateRect(&invalid));
    EXPECT_EQ(invalid, CRect(0, 0, 40, 30));
}

TEST_F(WindowLayer, PaintingTakesTheInvalidRegionOnceAndShowsPixels) {
    CProbeWnd w;
    ASSERT_TRUE(w.Create(nullptr, nullptr, WS_VISIBLE, CRect(0, 0, 40, 30), nullptr, 0));
    m_system.Pump();
    EXPECT_EQ(w.paints, 1);
    EXPECT_EQ(w.lastPaint, CRect(0, 0, 40, 30));
    EXPECT_TRUE(w.erased);
    EXPECT_EQ(w.GetClientPixel(CPoint(2, 2)), RGB(255, 0, 0));
    EXPECT_EQ(w.GetClientPixel(CPoint(6, 6)), RGB(255, 255, 255));
    // Column 40 is one past the last of the 40 columns, so there is no pixel to report.
    EXPECT_EQ(w.GetClientPixel(CPoint(40, 0)), CLR_INVALID);

    m_system.Pump();
    EXPECT_EQ(w.paints, 1) << "nothing invalid, nothing painted";

    const CRect a(5, 5, 10, 10), b(20, 1, 25, 8);
    w.InvalidateRect(&a, false);
    w.InvalidateRect(&b, false);
    w.UpdateWindow();  // paints at once, without the pump
    EXPECT_EQ(w.paints, 2);
    // The two pending rectangles are painted together as their bounding box: left and bottom come
    // from a, top and right from b.
    EXPECT_EQ(w.lastPaint, CRect(5, 1, 25, 10));
    // Both were invalidated without asking for erasure, so the paint isn't told to erase.
    EXPECT_FALSE(w.erased);

    const CRect outside(100, 100, 120, 120);
    w.InvalidateRect(&outside);
    w.UpdateWindow();
    EXPECT_EQ(w.paints, 2) << "a region outside the client is nothing";

    w.ShowWindow(SW_HIDE);
    w.ShowWindow(SW_SHOW);
    m_system.Pump();
    EXPECT_EQ(w.paints, 3) << "showing again repaints";
}

TEST_F(WindowLayer, ClientContextNotXorDrawnTwiceRestoresThePixels) {
    CProbeWnd w;
    ASSERT_TRUE(w.Create(nullptr, nullptr, WS_VISIBLE, CRect(0, 0, 40, 30), nullptr, 0));
    m_system.Pump();
    std::vector<COLORREF> before;
    // Row 4 crosses the red square at x = 2 to 5 and is white elsewhere, so restoring is checked
    // on two colours. LineTo leaves out its end point, so the line covers x = 0 to 11, the columns
    // sampled here.
    for (int x = 0; x < 12; ++x) before.push_back(w.GetClientPixel(CPoint(x, 4)));
    const int updates = m_system.SurfaceUpdates();
    for (int pass = 0; pass < 2; ++pass) {
        // Declared inside the loop so that each pass ends its context, which is what the count of
        // two surface updates relies on.
        CClientDC dc(&w);
        // Not-xor with the default black pen inverts each pixel: white turns black on the first
        // pass, and the second inversion brings the old colour back.
        dc.SetROP2(R2_NOTXORPEN);
        dc.MoveTo(0, 4);
        dc.LineTo(12, 4);
        if (pass == 0) {
            EXPECT_EQ(w.GetClientPixel(CPoint(8, 4)), RGB(0, 0, 0));
        }
    }
    for (int x = 0; x < 12; ++x) EXPECT_EQ(w.GetClientPixel(CPoint(x, 4)), before[x]) << x;
    EXPECT_EQ(m_system.SurfaceUpdates(), updates + 2)
        << "each context shows its pixels when it ends";
    EXPECT_EQ(w.paints, 1) << "drawing outside painting repaints nothing";
}

TEST_F(WindowLayer, MouseInputFollowsCaptureAndSetsTheCursorFirst) {
    CProbeWnd top, a, b;
    ASSERT_TRUE(top.Create(nullptr, nullptr, WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
    ASSERT_TRUE(a.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), &top, 1));
    ASSERT_TRUE(
        b.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(150, 0, 250, 100), &top, 2));
    const HCURSOR cross = LoadStandardCursor(IDC_CROSS);
    // Set for a alone, so moving on to b must change the cursor to the arrow instead of leaving
    // the cross.
    a.SetClassCursor(cross);
    CWnd::SetCursor(nullptr);

    m_system.MouseMove(a, CPoint(10, 10));
    EXPECT_EQ(CWnd::GetCursor(), cross) << "WM_SETCURSOR over the client shows the class cursor";
    m_system.MouseMove(b, CPoint(10, 10));
    EXPECT_EQ(CWnd::GetCursor(), LoadStandardCursor(IDC_ARROW));

    a.SetCapture();
    a.points.clear();
    b.points.clear();
    // Both are children of top: (10,10) in b is (160,10) in top, and a starts at top's origin. The
    // point lies outside a, which is 100 wide, and must be reported unclamped.
    m_system.MouseMove(b, CPoint(10, 10));  // over b, but a has the mouse
    ASSERT_EQ(a.points.size(), 1u);
    EXPECT_EQ(a.points[0], CPoint(160, 10)) << "in a's client coordinates";
    EXPECT_TRUE(b.points.empty());
    EXPECT_EQ(CWnd::GetCapture(), &a);
    CWnd::ReleaseCapture();
    m_system.MouseMove(b, CPoint(10, 10));
    EXPECT_EQ(b.points.size(), 1u);

    // A captured window that goes away leaves no capture behind.
    b.SetCapture();
    b.DestroyWindow();
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    // A move after the captured window is gone must find its target afresh.
    m_system.MouseMove(a, CPoint(1, 1));
}

TEST_F(WindowLayer, ConfinementClampsThePointerUntilTheLastButtonComesUp) {
    CProbeWnd w;
    ASSERT_TRUE(w.Create(nullptr, nullptr, WS_VISIBLE, CRect(100, 100, 200, 200), nullptr, 0));
    // The button goes down before the pointer is confined, because it is the release of the last
    // held button that ends the confinement.
    m_system.LButtonDown(w, CPoint(50, 50));
    CRect screen;
    w.GetClientRect(&screen);
    w.ClientToScreen(&screen);
    CWnd::ClipCursor(&screen);
    w.SetCapture();
    w.points.clear();
    // Client (500,-40) is screen (600,60). Clamped to the rectangle (100,100)-(200,200), it
    // becomes (199,100), which is (99,0) in the client.
    m_system.MouseMove(w, CPoint(500, -40));
    ASSERT_EQ(w.points.size(), 1u);
    EXPECT_EQ(w.points[0], CPoint(99, 0)) << "right and bottom edges are outside";
    m_system.RButtonDown(w, CPoint(10, 10));
    m_system.LButtonUp(w, CPoint(10, 10));
    EXPECT_TRUE(CWnd::GetClipCursor(nullptr)) << "the right button is still down";
    m_system.RButtonUp(w, CPoint(10, 10));
    EXPECT_FALSE(CWnd::GetClipCursor(nullptr));
    CWnd::ReleaseCapture();
    // Beyond the window's right edge on purpose: with the confinement ended, the pointer lands on
    // screen (250,120) instead of being clamped to x = 199.
    m_system.MouseMove(w, CPoint(150, 20));
    CPoint pos;
    CWnd::GetCursorPos(&pos);
    EXPECT_EQ(pos, CPoint(250, 120));
    // One entry for setting the rectangle and one for lifting it, the latter recorded as a null
    // rectangle.
    ASSERT_EQ(m_system.ClipHistory().size(), 2u);
    EXPECT_EQ(m_system.ClipHistory()[0], CRect(100, 100, 200, 200));
    EXPECT_TRUE(m_system.ClipHistory()[1].IsRectNull());
}

TEST_F(WindowLayer, KeysGoToTheFocusWindowThroughPreTranslation) {
    CProbeWnd top;
    ASSERT_TRUE(top.Create(nullptr, nullptr, WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
    auto* view = new CView;
    ASSERT_TRUE(
        view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), &top, 1));
    CProbeWnd other;
    ASSERT_TRUE(other.Create(nullptr, nullptr, WS_VISIBLE, CRect(0, 0, 10, 10), nullptr, 0));
    // Gives the focus to a window outside the view's parent chain, so that the press has a loser
    // whose messages can be checked.
    other.SetFocus();
    other.messages.clear();
    m_system.LButtonDown(*view, CPoint(5, 5));
    m_system.LButtonUp(*view, CPoint(5, 5));
    EXPECT_EQ(CWnd::GetFocus(), view) << "a press gives a view the focus";
    EXPECT_EQ(other.messages, std::vector<UINT>{WM_KILLFOCUS});

    top.messages.clear();
    top.eatEscape = true;
    // The view has the focus, but its parent sees the key before dispatch. Neither key reaches the
    // parent's own WindowProc: Escape is stopped there, and Delete goes to the view.
    m_system.KeyDown(VK_ESCAPE);  // taken by the parent's pre-translation
    m_system.KeyDown(VK_DELETE);  // not taken: the view gets it, the parent does not
    EXPECT_TRUE(top.messages.empty());

    top.eatEscape = false;
    other.SetFocus();
    other.messages.clear();
    m_system.KeyPress('A');
    // A press of a letter yields the character message between key down and key up.
    EXPECT_EQ(other.messages, (std::vector<UINT>{WM_KEYDOWN, WM_CHAR, WM_KEYUP}));
    other.DestroyWindow();
    EXPECT_EQ(CWnd::GetFocus(), nullptr);
    m_system.KeyPress('B');  // nobody has the focus: dropped
}

// Destroys itself when it loses the focus, as an in-place editor does.
class CGoneOnFocusLoss : public CWnd {
public:
    void OnKillFocus(CWnd* newWnd) override {
        CWnd::OnKillFocus(newWnd);
        // Must stay the last statement: destroying the window ends in PostNcDestroy, which deletes
        // this object, so no member may be touched afterwards.
        DestroyWindow();
    }
    // Instances must therefore come from new and must not be deleted by their creator.
    void PostNcDestroy() override { delete this; }
};

// The window gaining the focus remembers who lost it.
class CFocusProbe : public CWnd {
public:
    std::vector<HWND> losers;
    void OnSetFocus(CWnd* oldWnd) override {
        // Stores the handle and not the pointer, as the losing window may be deleted later; null
        // stands for no previous window.
        losers.push_back(oldWnd ? oldWnd->GetSafeHwnd() : nullptr);
    }
};

TEST_F(WindowLayer, AWindowThatGoesWhenItLosesTheFocusLeavesNoDanglingPointers) {
    auto* editor = new CGoneOnFocusLoss;
    ASSERT_TRUE(editor->Create(nullptr, nullptr, WS_VISIBLE, CRect(0, 0, 50, 20), nullptr, 0));
    editor->SetFocus();
    const HWND gone = editor->GetSafeHwnd();
    CFocusProbe next;
    ASSERT_TRUE(next.Create(nullptr, nullptr, WS_VISIBLE, CRect(0, 0, 50, 20), nullptr, 0));
    // The editor deletes itself while this call is under way. The call normally returns the window
    // that had the focus, so here it must notice the loss and give null, to the caller as well as
    // to OnSetFocus.
    EXPECT_EQ(next.SetFocus(), nullptr) << "the window before is gone";
    EXPECT_FALSE(CWnd::IsWindow(gone));
    EXPECT_EQ(CWnd::GetFocus(), &next);
    EXPECT_EQ(next.losers, std::vector<HWND>{nullptr});
}

class CScrollProbe : public CScrollView {
public:
    // The probe is a member of the fixture, not allocated with new, so it must not delete itself
    // when its window goes.
    CScrollProbe() { m_bAutoDelete = false; }
    using CScrollView::m_bCenter;
    using CScrollView::m_lineDev;
    using CScrollView::m_pageDev;
    using CScrollView::m_totalDev;
    using CScrollView::m_totalLog;
};

// Adds a scroll view of 317 by 217, which leaves 300 by 200 once both 17-pixel bars show. m_view
// is destroyed before the window system in the base class.
class ScrollViewTest : public WindowLayer {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_view.Create(nullptr, nullptr, WS_VISIBLE, CRect(0, 0, 317, 217), nullptr, 0));
    }
    CScrollProbe m_view;
};

TEST_F(ScrollViewTest, BarsShowOnlyWhereTheContentIsLarger) {
    struct Case {
        CSize total;
        bool h, v;
        CSize client;
    };
    // The window is 317 × 217: 300 × 200 with both bars.
    const Case cases[] = {
        {{317, 217}, false, false, {317, 217}},  // fits exactly
        {{1000, 100}, true, false, {317, 200}},  // horizontal only
        {{100, 1000}, false, true, {300, 217}},  // vertical only
        {{1000, 210}, true, true, {300, 200}},   // the horizontal bar makes the vertical one needed
        {{1000, 800}, true, true, {300, 200}},
    };
    for (const Case& c : cases) {
        m_view.SetScrollSizes(MM_TEXT, c.total);
        EXPECT_EQ((m_view.GetStyle() & WS_HSCROLL) != 0, c.h) << c.total.cx << "x" << c.total.cy;
        EXPECT_EQ((m_view.GetStyle() & WS_VSCROLL) != 0, c.v) << c.total.cx << "x" << c.total.cy;
        CRect client;
        m_view.GetClientRect(&client);
        EXPECT_EQ(client.Size(), c.client);
        CSize trueClient, bars;
        EXPECT_TRUE(m_view.GetTrueClientSize(trueClient, bars));
        // The true client is the size without bars, so it stays the same whichever bars are
        // showing.
        EXPECT_EQ(trueClient, CSize(317, 217));
        EXPECT_EQ(bars, CSize(SM_CXVSCROLL_PIXELS, SM_CYHSCROLL_PIXELS));
        if (c.h) {
            // The limit depends on the client that the other bar leaves: content 1000 wide scrolls
            // by 683 in a 317 client and by 700 in a 300 one.
            EXPECT_EQ(m_view.GetScrollLimit(SB_HORZ), c.total.cx - c.client.cx);
        }
        if (c.v) {
            EXPECT_EQ(m_view.GetScrollLimit(SB_VERT), c.total.cy - c.client.cy);
        }
    }
    // These follow from the last case, 1000 by 800: a page is a tenth of the content and a line a
    // tenth of a page.
    EXPECT_EQ(m_view.m_pageDev, CSize(100, 80));
    EXPECT_EQ(m_view.m_lineDev, CSize(10, 8));
}

TEST_F(ScrollViewTest, ScrollingClampsToTheLimits) {
    m_view.SetScrollSizes(MM_TEXT, CSize(1000, 800));  // limits 700 × 600
    // Half the 300 by 200 client is taken off the point: (500,400) gives (350,300). The next point
    // gives -140 and 890, which are clamped to 0 and 600.
    m_view.CenterOnPoint(CPoint(500, 400));
    EXPECT_EQ(m_view.GetDeviceScrollPosition(), CPoint(350, 300));
    m_view.CenterOnPoint(CPoint(10, 990));
    EXPECT_EQ(m_view.GetDeviceScrollPosition(), CPoint(0, 600));

    struct Case {
        UINT message;
        UINT code;
        CPoint expected;
    };
    // Each step starts where the one before ended, so the order matters. The horizontal steps use
    // the vertical names of the codes, whose values are the same for both directions.
    const Case steps[] = {
        {WM_VSCROLL, SB_LINEUP, {0, 592}},  // line 8
        {WM_VSCROLL, SB_PAGEUP, {0, 512}},  // page 80
        {WM_HSCROLL, SB_LINEDOWN, {10, 512}},
        {WM_HSCROLL, SB_PAGEDOWN, {110, 512}},
        {WM_HSCROLL, SB_BOTTOM, {700, 512}},
        {WM_HSCROLL, SB_LINEDOWN, {700, 512}},  // at the limit
        {WM_VSCROLL, SB_TOP, {700, 0}},
        {WM_VSCROLL, SB_LINEUP, {700, 0}},
    };
    for (const Case& s : steps) {
        m_view.SendMessage(s.message, MAKEWPARAM(static_cast<int>(s.code), 0), 0);
        EXPECT_EQ(m_view.GetDeviceScrollPosition(), s.expected) << s.message << " " << s.code;
    }
    // Dragging the thumb reads the 32-bit track position.
    SCROLLINFO track;
    track.fMask = SIF_TRACKPOS;
    track.nTrackPos = 450;
    m_view.SetScrollInfo(SB_VERT, track, false);
    // The high word, where a 16-bit position would travel, is 0, so arriving at 450 shows that the
    // position was read from the scroll info.
    m_view.SendMessage(WM_VSCROLL, MAKEWPARAM(static_cast<int>(SB_THUMBTRACK), 0), 0);
    EXPECT_EQ(m_view.GetDeviceScrollPosition(), CPoint(700, 450));

    // Each wheel notch scrolls three lines (24), at most a page (80).
    m_view.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 0);
    EXPECT_EQ(m_view.GetScrollPos(SB_VERT), 474);
    m_view.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 10 * WHEEL_DELTA), 0);
    EXPECT_EQ(m_view.GetScrollPos(SB_VERT), 394);

    // Growing the window past the content hides the bars and scrolls home.
    m_view.MoveWindow(0, 0, 1200, 900);
    EXPECT_EQ(m_view.GetStyle() & (WS_HSCROLL | WS_VSCROLL), 0u);
    EXPECT_EQ(m_view.GetDeviceScrollPosition(), CPoint(0, 0));
    m_view.ScrollToDevicePosition(CPoint(50, 50));
    EXPECT_EQ(m_view.GetDeviceScrollPosition(), CPoint(0, 0)) << "no bar, no scrolling";
}

TEST_F(ScrollViewTest, PreparedContextMapsContentToTheScrolledClient) {
    m_view.SetScrollSizes(MM_ANISOTROPIC, CSize(1000, 800));
    // A derived (zoom) view doubles the device size.
    m_view.m_totalDev = CSize(2000, 1600);
    // Needed after writing m_totalDev directly, so that bars and limits follow the new device size
    // before the view is scrolled.
    m_view.UpdateBars();
    m_view.ScrollToDevicePosition(CPoint(400, 200));
    EXPECT_EQ(m_view.GetScrollPosition(), CPoint(200, 100));
    CClientDC dc(&m_view);
    m_view.OnPrepareDC(&dc);
    // Doubled to (600,300) and then shifted by the scroll position (400,200), this lands on
    // (200,100).
    CPoint p(300, 150);
    dc.LPtoDP(&p);
    EXPECT_EQ(p, CPoint(200, 100));

    m_view.ScrollToPosition(CPoint(50, 25));
    EXPECT_EQ(m_view.GetDeviceScrollPosition(), CPoint(100, 50));

    // Small content is centred when asked.
    m_view.m_totalDev = CSize(100, 60);
    m_view.m_bCenter = true;
    m_view.UpdateBars();
    CClientDC centred(&m_view);
    m_view.OnPrepareDC(&centred);
    EXPECT_EQ(centred.GetViewportOrg(), CPoint((317 - 100) / 2, (217 - 60) / 2));

    // A printing context is not scrolled.
    m_view.m_bCenter = false;
    m_view.m_totalDev = CSize(2000, 1600);
    m_view.UpdateBars();
    m_view.ScrollToDevicePosition(CPoint(400, 200));
    CClientDC printer(&m_view);
    // Set by hand so that a client context stands in for a printer. The view is scrolled to
    // (400,200) at this point, so an origin of (0,0) shows that the scroll offset was left out.
    printer.m_bPrinting = true;
    m_view.OnPrepareDC(&printer);
    EXPECT_EQ(printer.GetViewportOrg(), CPoint(0, 0));
    EXPECT_EQ(printer.GetDeviceCaps(HORZRES), 300);
    EXPECT_EQ(printer.GetDeviceCaps(VERTRES), 200);
}

TEST_F(WindowLayer, ViewsAreCreatedByClassName) {
    const CRuntimeClass* cls = CRuntimeClass::FromName("CScrollView");
    ASSERT_NE(cls, nullptr);
    CObject* obj = cls->CreateObject();
    ASSERT_NE(obj, nullptr);
    EXPECT_TRUE(obj->IsKindOf(RUNTIME_CLASS(CView)));
    // The view was never given a window, so it doesn't free itself and the test has to.
    delete obj;
    // An unregistered name gives null both when looking up the class and when creating an object
    // directly.
    EXPECT_EQ(CRuntimeClass::FromName("CNoSuchView"), nullptr);
    EXPECT_EQ(CRuntimeClass::CreateObject("CNoSuchView"), nullptr);
}

}  // namespace
