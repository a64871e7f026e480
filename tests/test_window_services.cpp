// Dialogs from templates (modal loop, modeless self-deletion, dialog
// units), frames, menus and the headless services: context menu, file
// dialog, clipboard; the cursor registry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/CCursor.h"
#include "platform/CDialog.h"
#include "platform/CFileDialog.h"
#include "platform/CFrameWnd.h"
#include "platform/CMenu.h"
#include "platform/CView.h"
#include "platform/headless/CHeadlessServices.h"
#include "platform/headless/CHeadlessWindowSystem.h"
#include "platform/qt/QtSurface.h"
#include "support/TestSupport.h"

namespace {

// Ties the template registered in SetUp to the dialogs that are created from it by number.
constexpr UINT kTestDialog = 29001;
constexpr UINT kEditId = 1001;

class Services : public ::testing::Test {
protected:
    // Describes the dialog in dialog units, not pixels. The tests below expect the converted
    // values: a client of 300 × 130 and an edit control at (15,16)-(285,39).
    void SetUp() override {
        DialogTemplate t;
        t.id = kTestDialog;
        t.caption = u"名称";
        t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
        t.position = CPoint(8, 16);
        t.size = CSize(200, 80);
        t.controls.push_back(
            {u"EDIT", u"", kEditId, WS_VISIBLE | WS_TABSTOP, CRect(10, 10, 190, 24)});
        t.controls.push_back({u"BUTTON", u"确定", IDOK, WS_VISIBLE, CRect(140, 60, 190, 74)});
        ASSERT_TRUE(RegisterDialogTemplate(t));
    }

    // The order matters: the scope needs a constructed system, and at the end of a test the
    // services and the scope go before the system they were set up over.
    CHeadlessWindowSystem m_system{&MakeQtSurface};
    CScopedWindowSystem m_scope{m_system};
    CScopedHeadlessServices m_services;
};

TEST(DialogUnits, ConvertWithTheDialogFontsBaseUnits) {
    struct Case {
        CSize units;
        CSize pixels;
    };
    // Horizontal units are scaled by 6/4 and vertical ones by 13/8. For the negative case −3 × 1.5
    // = −4.5 moves away from zero to −5, while −5 × 1.625 = −8.125 simply rounds to −8.
    const Case cases[] = {
        {{598, 356}, {897, 579}},                        // 356 × 13 / 8 = 578.5 rounds up
        {{4, 8}, {6, 13}},                               // one character cell
        {{1, 1}, {2, 2}},                                // 1.5 and 1.625 round to 2
        {{0, 0}, {0, 0}},         {{-3, -5}, {-5, -8}},  // halves away from zero
    };
    for (const Case& c : cases)
        EXPECT_EQ(DialogUnitsToPixels(c.units), c.pixels) << c.units.cx << "," << c.units.cy;
    // A rectangle is converted edge by edge: 10 gives 15 across but 16.25, so 16, down; 190 gives
    // 285 and 24 gives 39.
    EXPECT_EQ(DialogUnitsToPixels(CRect(10, 10, 190, 24)), CRect(15, 16, 285, 39));
}

class CProbeDialog : public CDialog {
public:
    explicit CProbeDialog(CWnd* owner = nullptr) : CDialog(kTestDialog, owner) {}
    int inits = 0;
    bool endInInit = false;
    bool OnInitDialog() override {
        ++inits;
        // 77 is neither IDOK nor IDCANCEL, so a DoModal that returns it can only have taken it
        // from this call.
        if (endInInit) EndDialog(77);
        return true;
    }
};

TEST_F(Services, ModalDialogRunsItsLoopOverADisabledOwner) {
    CWnd owner;
    ASSERT_TRUE(owner.Create(nullptr, nullptr, WS_VISIBLE, CRect(100, 50, 900, 650), nullptr, 0));
    CProbeDialog dlg(&owner);
    bool checked = false;
    // The step runs inside DoModal, while the dialog is open. A failed ASSERT in the lambda leaves
    // only the lambda, so checked is set first to prove that the step ran at all.
    m_system.QueueModalStep([&](CWnd& d) {
        checked = true;
        EXPECT_EQ(&d, &dlg);
        EXPECT_FALSE(owner.IsWindowEnabled());
        EXPECT_TRUE(d.IsWindowVisible());
        EXPECT_EQ(d.GetWindowText(), u"名称");
        CRect client;
        d.GetClientRect(&client);
        EXPECT_EQ(client.Size(), CSize(300, 130));  // 200 × 80 dialog units
        CRect window;
        d.GetWindowRect(&window);
        // The owner has no frame, so its client origin is (100,50). The template position adds 8 ×
        // 6/4 = 12 and 16 × 13/8 = 26.
        EXPECT_EQ(window.TopLeft(), CPoint(100 + 12, 50 + 26))
            << "at (8,16) units from the owner's client origin";
        CWnd* edit = d.GetDlgItem(kEditId);
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(CWnd::GetFocus(), edit) << "the first control gets the focus";
        EXPECT_EQ(edit->GetWindowRectInParent(), CRect(15, 16, 285, 39));
        // Pressing OK, as the button would.
        d.PostMessage(WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(checked);
    EXPECT_EQ(dlg.inits, 1);
    // Only the window is gone. The dialog object is still usable, and the calls below run it
    // again.
    EXPECT_EQ(dlg.GetSafeHwnd(), nullptr) << "the window is gone after the loop";
    EXPECT_TRUE(owner.IsWindowEnabled());

    // Without a scripted step the loop cancels instead of hanging.
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // Ended during initialisation: no loop runs.
    const int loops = m_system.ModalLoopsRun();
    dlg.endInInit = true;
    EXPECT_EQ(dlg.DoModal(), 77);
    EXPECT_EQ(m_system.ModalLoopsRun(), loops);

    // No template has this id, so DoModal reports −1 rather than the result of a dialog.
    CDialog missing(4242);
    EXPECT_EQ(missing.DoModal(), -1);
}

class CNotingDialog : public CDialog {
public:
    explicit CNotingDialog(bool* deleted) : m_deleted(deleted) {}
    ~CNotingDialog() override { *m_deleted = true; }

private:
    bool* m_deleted;
};

TEST_F(Services, ModelessDialogDeletesItselfWhenClosed) {
    CWnd owner;
    ASSERT_TRUE(owner.Create(nullptr, nullptr, WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
    bool deleted = false;
    auto* dlg = new CNotingDialog(&deleted);
    ASSERT_TRUE(dlg->Create(kTestDialog, &owner));
    EXPECT_FALSE(dlg->IsModal());
    EXPECT_TRUE(owner.IsWindowEnabled());
    // Saved before the close, because dlg points to freed memory once SendMessage returns.
    const HWND handle = dlg->GetSafeHwnd();
    dlg->SendMessage(WM_CLOSE);  // OnClose → OnCancel → DestroyWindow → delete
    EXPECT_TRUE(deleted);
    EXPECT_FALSE(CWnd::IsWindow(handle));

    // One on the stack stays; destroying its owner destroys it too.
    CDialog kept;
    // Must be set before the window is destroyed, since deleting an object on the stack would be
    // invalid. The fixture's other dialogs of this kind come from new and keep the default.
    kept.m_bAutoDelete = false;
    ASSERT_TRUE(kept.Create(kTestDialog, &owner));
    owner.DestroyWindow();
    EXPECT_EQ(kept.GetSafeHwnd(), nullptr);
}

// A frame with one view; the view takes command 500, the frame 501.
class CPaneView : public CView {
public:
    CPaneView() { m_bAutoDelete = false; }
    int commands = 0;
    void OnMine() { ++commands; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CPaneView, CView)
ON_COMMAND(500, OnMine)
END_MESSAGE_MAP()

class CTestFrame : public CFrameWnd {
public:
    CTestFrame() { m_bAutoDelete = false; }
    int commands = 0;
    void OnOwn() { ++commands; }
    DECLARE_MESSAGE_MAP()
};
// Command 500 is handled here as well as in the view. If the frame did not ask the view first, its
// own counter would reach 2 in the test.
BEGIN_MESSAGE_MAP(CTestFrame, CFrameWnd)
ON_COMMAND(500, OnOwn)
ON_COMMAND(501, OnOwn)
END_MESSAGE_MAP()

TEST_F(Services, FrameKeepsItsViewFillingTheClientAndRoutesCommandsToItFirst) {
    CWnd host;
    ASSERT_TRUE(host.Create(nullptr, nullptr, WS_VISIBLE, CRect(0, 0, 640, 480), nullptr, 0));
    CTestFrame frame;
    ASSERT_TRUE(
        frame.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 640, 480), &host));
    CPaneView view;
    // AFX_IDW_PANE_FIRST marks this child as the frame's main view. Its initial 10 × 10 size does
    // not last: the next move of the frame stretches it over the client.
    ASSERT_TRUE(view.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &frame,
                            AFX_IDW_PANE_FIRST));
    frame.MoveWindow(0, 0, 300, 200);
    EXPECT_EQ(view.GetWindowRectInParent(), CRect(0, 0, 300, 200));
    frame.SendMessage(WM_COMMAND, 500);
    frame.SendMessage(WM_COMMAND, 501);
    EXPECT_EQ(view.commands, 1);
    EXPECT_EQ(frame.commands, 1);
    // The frame does not keep the focus for itself but hands it to its view, so that keys reach
    // the content.
    frame.SetFocus();
    EXPECT_EQ(CWnd::GetFocus(), &view);
}

class CMenuOwner : public CWnd {
public:
    std::vector<UINT> chosen;
    void OnChoice(UINT id) { chosen.push_back(id); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CMenuOwner, CWnd)
ON_COMMAND_RANGE(30000, 30200, OnChoice)
END_MESSAGE_MAP()

TEST_F(Services, PopupMenusReturnOrPostTheChosenCommand) {
    CMenuOwner owner;
    ASSERT_TRUE(owner.Create(nullptr, nullptr, WS_VISIBLE, CRect(0, 0, 200, 200), nullptr, 0));
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    EXPECT_FALSE(menu.CreateMenu()) << "already holds a menu";
    ASSERT_TRUE(menu.AppendMenu(MF_STRING, 30000, u"复制"));
    ASSERT_TRUE(menu.AppendMenu(MF_SEPARATOR));
    ASSERT_TRUE(menu.AppendMenu(MF_STRING | MF_GRAYED, 30001, u"粘贴"));
    CMenu sub;
    ASSERT_TRUE(sub.CreatePopupMenu());
    ASSERT_TRUE(sub.AppendMenu(MF_STRING, 30002, u"对齐"));
    // Detach makes sub give up the handle, so its destructor leaves the menu alone. After the
    // append, the handle belongs to the parent menu and is destroyed with it, as the end of this
    // test checks.
    const HMENU subHandle = sub.Detach();
    ASSERT_TRUE(menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(subHandle), u"布局"));
    EXPECT_EQ(menu.GetMenuItemCount(), 4);
    EXPECT_EQ(menu.GetMenuItemID(1), 0u);
    EXPECT_EQ(menu.GetMenuState(30001, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);
    // Command 30002 exists only in the sub-menu, so a lookup by command has to search nested menus
    // too.
    EXPECT_EQ(menu.GetMenuString(30002, MF_BYCOMMAND), u"对齐");

    struct Case {
        UINT scripted;
        int expected;
    };
    const Case cases[] = {
        {30000, 30000}, {30001, 0},  // grayed cannot be chosen
        {30002, 30002},              // from the sub-menu
        {0, 0},                      // dismissed
        {31000, 0},                  // not in the menu
    };
    for (const Case& c : cases) {
        // Each tracking call uses up one queued choice, so a choice is queued anew for every case.
        m_services.menu.QueueChoice(c.scripted);
        EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 40, 50, &owner), c.expected) << c.scripted;
    }
    EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 1, 2, &owner), 0) << "no script: dismissed";
    const auto& asked = m_services.menu.GetAsked();
    // Five cases plus the call without a script: a menu that is dismissed at once is recorded as
    // well.
    ASSERT_EQ(asked.size(), 6u);
    EXPECT_EQ(asked[0].screen, CPoint(40, 50));
    EXPECT_EQ(asked[0].owner, owner.GetSafeHwnd());
    ASSERT_EQ(asked[0].items.size(), 4u);
    EXPECT_EQ(asked[0].items[1].flags, MF_SEPARATOR);

    // Without TPM_RETURNCMD the choice is posted to the owner.
    menu.EnableMenuItem(30001, MF_ENABLED);
    m_services.menu.QueueChoice(30001);
    // In this mode the result means success and is not the command id. The command waits in the
    // queue, so the owner has seen nothing until the pump runs.
    EXPECT_EQ(menu.TrackPopupMenu(TPM_LEFTALIGN, 0, 0, &owner), 1);
    EXPECT_TRUE(owner.chosen.empty());
    m_system.Pump();
    EXPECT_EQ(owner.chosen, std::vector<UINT>{30001});

    // Copied first, because the menu object lets go of its handle when it is destroyed.
    const HMENU handle = menu.GetSafeHmenu();
    menu.DestroyMenu();
    EXPECT_FALSE(IsMenu(handle));
    EXPECT_FALSE(IsMenu(subHandle)) << "sub-menus go with their menu";
    EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 0, 0, &owner), 0);
}

TEST_F(Services, FileDialogAnswersFromTheScriptAndChecksTheFileExists) {
    using Pairs = std::vector<std::pair<CString, CString>>;
    EXPECT_EQ(ParseFileFilter(u"json(*.json)|*.json||"), (Pairs{{u"json(*.json)", u"*.json"}}));
    // Labels and patterns alternate between the bars. A semicolon list stays one pattern string,
    // and a label without a pattern, as in the last example, gives no pair.
    EXPECT_EQ(ParseFileFilter(u"A|*.a;*.b|B|*.c||"), (Pairs{{u"A", u"*.a;*.b"}, {u"B", u"*.c"}}));
    EXPECT_EQ(ParseFileFilter(u""), Pairs{});
    EXPECT_EQ(ParseFileFilter(u"dangling|"), Pairs{});

    wftest::TempDir dir;
    const auto file = dir / "route.json";
    wftest::WriteFile(file, "{}");
    const CString existing = platform::FromUtf8(file.string());
    const CString missing = platform::FromUtf8((dir / "none.json").string());

    // Answers are used in the order they are queued. Three are queued for four DoModal calls, so
    // the last call finds none and cancels.
    m_services.files.QueuePath(existing);
    m_services.files.QueuePath(missing);
    m_services.files.QueueCancel();
    CFileDialog dlg(true, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                    u"json(*.json)|*.json||");
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.GetPathName(), existing);
    EXPECT_EQ(dlg.GetFileName(), u"route.json");
    EXPECT_EQ(dlg.DoModal(), IDCANCEL) << "a file that must exist and does not";
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL) << "nothing scripted";
    // All four calls are recorded, including those that ended in a cancel.
    ASSERT_EQ(m_services.files.GetAsked().size(), 4u);
    EXPECT_TRUE(m_services.files.GetAsked()[0].open);
    EXPECT_EQ(m_services.files.GetAsked()[0].filter, u"json(*.json)|*.json||");
    EXPECT_EQ(m_services.files.GetAsked()[0].flags, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST);
}

TEST_F(Services, ClipboardKeepsNamedFormats) {
    const UINT a = RegisterClipboardFormat(u"WORKFLOWOBJ");
    EXPECT_GE(a, 0xC000u);
    EXPECT_EQ(RegisterClipboardFormat(u"WORKFLOWOBJ"), a);
    EXPECT_NE(RegisterClipboardFormat(u"OTHER"), a);
    EXPECT_EQ(GetClipboardFormatName(a), u"WORKFLOWOBJ");
    EXPECT_EQ(RegisterClipboardFormat(u""), 0u);
    EXPECT_EQ(GetClipboardFormatName(12), u"");

    IClipboard& clip = IClipboard::Current();
    EXPECT_EQ(&clip, &m_services.clipboard);
    // The length is given explicitly because the data contains a zero byte. Reading back three
    // bytes shows that the clipboard does not stop at it.
    std::string bytes("a\0b", 3);
    EXPECT_TRUE(clip.SetData(u"WORKFLOWOBJ", bytes));
    EXPECT_TRUE(clip.SetData(u"OTHER", "x"));
    // A format needs a name. The refused entry is not stored, which is why two formats are counted
    // below.
    EXPECT_FALSE(clip.SetData(u"", "x"));
    std::string read;
    ASSERT_TRUE(clip.GetData(u"WORKFLOWOBJ", &read));
    EXPECT_EQ(read, bytes);
    EXPECT_EQ(clip.GetFormats().size(), 2u);
    clip.Empty();
    EXPECT_FALSE(clip.HasFormat(u"WORKFLOWOBJ"));
    EXPECT_FALSE(clip.GetData(u"OTHER", &read));
}

CBitmap SolidPicture(int w, int h) {
    auto data = std::make_shared<CBitmapData>();
    data->width = w;
    data->height = h;
    // The buffer has to hold width × height pixels. Casting before the multiplication keeps the
    // product from overflowing int.
    data->pixels.assign(static_cast<size_t>(w) * h, 0xFF000000u);
    return CBitmap(data);
}

TEST(Cursors, ResourceCursorsKeepTheirPictureAndHotSpot) {
    const CBitmap picture = SolidPicture(32, 32);
    EXPECT_TRUE(RegisterCursorResource(21015, picture, CPoint(5, 5)));
    const HCURSOR line = LoadCursorResource(21015);
    ASSERT_NE(line, nullptr);
    CursorImage image;
    ASSERT_TRUE(GetCursorImage(line, &image));
    EXPECT_EQ(image.hotSpot, CPoint(5, 5));
    EXPECT_EQ(image.image.GetWidth(), 32);
    // 0 means that this is not a system cursor. The standard cross further down returns its own id
    // instead.
    EXPECT_EQ(GetSystemCursorId(line), 0u);

    // For a picture 32 pixels wide the valid hot spot columns are 0 to 31, so 32 is the first one
    // refused.
    EXPECT_FALSE(RegisterCursorResource(21016, picture, CPoint(32, 3)))
        << "hot spot outside the picture";
    EXPECT_FALSE(RegisterCursorResource(21016, CBitmap(), CPoint(0, 0)));
    // The id already belongs to a standard cursor, so a resource may not take it over.
    EXPECT_FALSE(RegisterCursorResource(IDC_CROSS, picture, CPoint(0, 0)));
    EXPECT_EQ(LoadCursorResource(21999), nullptr);

    EXPECT_EQ(GetSystemCursorId(LoadStandardCursor(IDC_CROSS)), IDC_CROSS);
    EXPECT_EQ(LoadStandardCursor(12345), nullptr);
    EXPECT_FALSE(GetCursorImage(LoadStandardCursor(IDC_ARROW), nullptr));

    const HCURSOR made = CreateCursorFromImage(picture, CPoint(0, 0));
    ASSERT_NE(made, nullptr);
    // A cursor made from an image belongs to its creator and can be destroyed. Its handle then no
    // longer yields an image.
    EXPECT_TRUE(DestroyCursor(made));
    EXPECT_FALSE(GetCursorImage(made, nullptr));
    EXPECT_FALSE(DestroyCursor(line)) << "resource cursors are shared";
}

}  // namespace
