// The edit view a host embeds, on the headless binding: the built-in items,
// command names, the frame and canvas it makes, read-only and resizing,
// adapter ownership, open and save with their error reporting through the
// host's error services (and the real log file), and the host's mails.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "adapters/CWfDataAdapter.h"
#include "designer/CWfDesignerView.h"
#include "editor/CDefaultErrorServices.h"
#include "editor/CRecordingErrorServices.h"
#include "editor/CSaveFailureReport.h"
#include "editor/CWfEditView.h"
#include "editor/IQmPostMail.h"
#include "foundation/CErrorInfoReporter.h"
#include "foundation/ErrorCodes.h"
#include "model/CDrawProcess.h"
#include "platform/CFrameWnd.h"
#include "platform/CHeadlessMessageBox.h"
#include "platform/headless/CHeadlessServices.h"
#include "platform/headless/CHeadlessWindowSystem.h"
#include "support/RouteFixture.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// Republishes inherited members with using declarations so the tests can read them directly, and
// records what the selection hook is given.
class CProbeEditView : public CWfEditView {
public:
    CProbeEditView() = default;
    using CWfEditView::m_itemLine;
    using CWfEditView::m_itemNode;
    using CWfEditView::m_itemStepNode;
    using CWfEditView::m_pFrameWnd;
    std::vector<std::vector<std::u16string>> selections;

protected:
    // Appends one entry per call, even for an empty selection, so a test can check how often the
    // hook ran as well as what it got. The identifiers are copied out at once, because the element
    // pointers may not outlive the call.
    void ExecAfterSelectionObjs(const std::list<CDrawObject*>& selected) override {
        std::vector<std::u16string> ids;
        for (CDrawObject* e : selected) ids.push_back(e->GetID());
        selections.push_back(ids);
    }
};

// An adapter that answers a fixed code and counts its own deletion.
class CFixedAdapter : public CWfDataAdapter {
public:
    // A null counter means the deletion is not counted. A counter that is passed must outlive the
    // adapter, since the destructor writes through it.
    CFixedAdapter(LONG code, int* deleted = nullptr) : m_code(code), m_deleted(deleted) {}
    ~CFixedAdapter() override {
        if (m_deleted) ++*m_deleted;
    }
    // All four operations answer the same code and leave the JSON object as it was, so the
    // constructor argument alone decides whether a save succeeds or fails.
    LONG ValidateWF(CJsonObject&) override { return m_code; }
    LONG SaveWF(CJsonObject&) override { return m_code; }
    LONG LoadWFFromFile(const std::u16string&, CJsonObject&) override { return m_code; }
    LONG LoadWFFromString(const std::u16string&, CJsonObject&) override { return m_code; }

private:
    LONG m_code;
    int* m_deleted;
};

// Carries the two parameters a mail can have. The object is only pointed to, not owned, so the
// caller keeps it alive for as long as the mail is used.
class CMail : public IQmPostMail {
public:
    CMail(std::intptr_t integer, void* object) : m_integer(integer), m_object(object) {}
    std::intptr_t GetIntegerParameter() const override { return m_integer; }
    void* GetObjectParameter() const override { return m_object; }

private:
    std::intptr_t m_integer;
    void* m_object;
};

// Receives what the canvas sends its parent.
class CHostWindow : public CWnd {
public:
    std::vector<std::string> documents;
    // The message carries a pointer to the document in lParam. It is turned into text inside the
    // handler, so nothing here depends on the object once the sender goes on.
    LRESULT OnReady(WPARAM, LPARAM lParam) {
        documents.push_back(reinterpret_cast<const CJsonObject*>(lParam)->ToJsonUtf8());
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CHostWindow, CWnd)
ON_MESSAGE(CWfDesignerView::kRouteReadyMessage, OnReady)
END_MESSAGE_MAP()

class EditView : public testing::Test {
protected:
    // The order of these members matters: scope refers to system, boxBefore installs the address
    // of box, and the two windows come last, when the headless system and services are already set
    // up. Destruction runs the other way round.
    wftest::TempDir dir;
    CHeadlessWindowSystem system;
    CScopedWindowSystem scope{system};
    CScopedHeadlessServices services;
    CHeadlessMessageBox box{true};
    // Install returns the box that was in place before, which TearDown puts back.
    IMessageBox* boxBefore = IMessageBox::Install(&box);
    CHostWindow host;
    // A plain pointer on purpose: the view deletes itself when its window is destroyed, so a smart
    // pointer here would delete it twice.
    CProbeEditView* view = new CProbeEditView;

    // The host has to exist first, since the view is created as its child and the canvas later
    // sends its messages there.
    void SetUp() override {
        ASSERT_TRUE(host.Create(nullptr, nullptr, WS_VISIBLE, CRect(0, 0, 900, 700), nullptr, 0));
        ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 640, 480),
                                 &host, 99));
    }
    void TearDown() override {
        // Destroying the host takes the child view with it. The old message box goes back only
        // afterwards, so anything shown during destruction still lands in box, and the global
        // pointer is reset before box itself dies.
        if (CWnd::IsWindow(host.GetSafeHwnd())) host.DestroyWindow();  // the view deletes itself
        IMessageBox::Install(boxBefore);
    }
    // Dereferences the canvas pointer, which is null until the initial update, so a test calls
    // Ready() first.
    CWfDesignerView& Canvas() { return *view->GetDesignView(); }
    // Runs the initial update that makes the canvas. A failed ASSERT inside a helper leaves only
    // the helper, not the test that called it.
    void Ready() {
        view->OnInitialUpdate();
        ASSERT_NE(view->GetDesignView(), nullptr);
    }
    // Writes a route file into the test's temporary directory and returns its path. A second call
    // with the same name replaces the first file.
    fs::path Route(const std::string& nodes, const std::string& lines,
                   const std::string& name = "route.json") {
        wftest::WriteFile(dir / name, wftest::RouteText(nodes, lines));
        return dir / name;
    }
    std::vector<std::u16string> Ids() {
        std::vector<std::u16string> ids;
        for (CDrawObject* e : Canvas().GetProcess()->GetAllElements()) ids.push_back(e->GetID());
        return ids;
    }
};

TEST_F(EditView, TheBuiltInItemsAreExactlyTheThreePaletteItems) {
    struct Case {
        const CWFItemObject* item;
        LONG elementType, objectType;
        const char16_t* text;
        const char16_t* image;
        const char16_t* extraKey;
    };
    // The node and the step node share element type 0 and are told apart by object type 0 or 1;
    // the line has element type 1 and object type 2, no text and no image.
    const Case cases[] = {
        {&view->m_itemNode, 0, 0, u"工序", u"node_l.bmp", u"TextPosition"},
        {&view->m_itemStepNode, 0, 1, u"工步", u"step_l.bmp", u"TextPosition"},
        {&view->m_itemLine, 1, 2, u"", nullptr, u"LineWidth"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::ToUtf8(c.text));
        std::list<std::u16string> keys;
        c.item->GetAllKey(keys);
        // Four keys are common to all rows: element_type, __objecttype__, default_text and the
        // extra key. An image makes the fifth, so the line stops at four.
        EXPECT_EQ(keys.size(), c.image ? 5u : 4u);
        EXPECT_EQ(c.item->GetLongValue(u"element_type"), c.elementType);
        EXPECT_EQ(c.item->GetLongValue(u"__objecttype__"), c.objectType);
        EXPECT_EQ(c.item->GetStringValue(u"default_text"), c.text);
        if (c.image) {
            EXPECT_EQ(c.item->GetStringValue(u"image"), c.image);
        }
        EXPECT_EQ(c.item->GetLongValue(c.extraKey), 1);
    }
    // Nothing else exists before the initial update.
    EXPECT_EQ(view->GetDesignView(), nullptr);
    EXPECT_EQ(view->GetAdaptor(), nullptr);
    EXPECT_EQ(view->m_pFrameWnd, nullptr);
    EXPECT_EQ(view->GetDlgCtrlID(), IDD_WFEDIT_FORM);
    // With neither canvas nor adapter the command has to return quietly, without even a message
    // box.
    view->ExecCommand(u"cmd_wfedit_save");  // nothing to run it on yet
    EXPECT_TRUE(box.GetShown().empty());
}

TEST_F(EditView, OnlyTheExactCommandNamesChooseAnItem) {
    Ready();
    struct Case {
        const char16_t* command;
        LONG elementType;  // of the active item afterwards
        LONG objectType;
        int lineMode;
    };
    // The last four rows differ from a real name by a trailing space, by case, by a leading space,
    // or by being empty. Each must leave the state as the reset below made it: no active element
    // and line mode off.
    const Case cases[] = {
        {u"cmd_wfedit_node", 0, 0, 0},
        {u"cmd_wfedit_step_node", 0, 1, 0},
        {u"cmd_wfedit_line", 1, 2, 1},
        {u"cmd_wfedit_node ", CWfDesignerView::kNoElement, 0, 0},
        {u"CMD_WFEDIT_NODE", CWfDesignerView::kNoElement, 0, 0},
        {u" cmd_wfedit_line", CWfDesignerView::kNoElement, 0, 0},
        {u"", CWfDesignerView::kNoElement, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::ToUtf8(c.command));
        // Both resets are needed in each round. The line row leaves an active item and line mode 1
        // behind, which the row after it would otherwise report as its own result.
        Canvas().ReseeActiveItem();
        Canvas().ClearAllFlags();
        view->ExecCommand(c.command);
        EXPECT_EQ(Canvas().GetActiveItem().GetLongValue(u"element_type"), c.elementType);
        EXPECT_EQ(Canvas().GetActiveItem().GetLongValue(u"__objecttype__"), c.objectType);
        EXPECT_EQ(Canvas().IsDrawLineMode(), c.lineMode);
    }
}

TEST_F(EditView, TheInitialUpdateBuildsFrameCanvasAndAdapterOnce) {
    // Counts deletions across the whole test: 1 when the second adapter replaces the first, 2 when
    // the initial update replaces the second, 3 when the last one is cleared with null.
    int deleted = 0;
    view->SetAdaptor(new CFixedAdapter(0, &deleted));
    view->SetAdaptor(new CFixedAdapter(0, &deleted));
    EXPECT_EQ(deleted, 1) << "replacing deletes the adapter held";
    view->SetMessageOwnerWnd(host.GetSafeHwnd());  // no canvas yet: no effect
    Ready();
    EXPECT_EQ(deleted, 2) << "the initial update puts the default adapter in its place";
    CWfDesignerView* canvas = view->GetDesignView();
    EXPECT_EQ(canvas->GetDlgCtrlID(), kWfEditCanvasId);
    EXPECT_EQ(canvas->GetParent(), view->m_pFrameWnd);
    EXPECT_EQ(canvas->GetMessageParentWnd(), host.GetSafeHwnd());
    // Still null, because the owner set before the initial update was not kept for the canvas. The
    // same call made further down, with the canvas in place, does reach it.
    EXPECT_EQ(canvas->GetMessageOwnerWnd(), nullptr);
    CWfDataAdapter* adapter = view->GetAdaptor();
    ASSERT_NE(adapter, nullptr);
    // The adapter and canvas pointers are compared with those of the first update, so a rebuild
    // would show even if the new objects were configured alike.
    view->OnInitialUpdate();
    EXPECT_EQ(view->GetAdaptor(), adapter) << "a second update changes nothing";
    EXPECT_EQ(view->GetDesignView(), canvas);
    view->SetMessageOwnerWnd(host.GetSafeHwnd());
    EXPECT_EQ(canvas->GetMessageOwnerWnd(), host.GetSafeHwnd());

    // This replaces the default adapter, which does not touch the counter. Passing null then
    // deletes the counted one, taking the count from 2 to 3.
    view->SetAdaptor(new CFixedAdapter(0, &deleted));
    view->SetAdaptor(nullptr);
    EXPECT_EQ(deleted, 3);
    view->ExecCommand(u"cmd_wfedit_save");  // without an adapter: a logged failure, no crash
}

TEST_F(EditView, ReadonlyBeforeAndAfterTheInitialUpdate) {
    struct Case {
        bool before;
        int afterCall;  // -1: none; else SetReadonly(afterCall != 0) after the update
        CWfDesignerView::WFViewMode mode;
    };
    // The moment of the call decides the mode: read-only set before the update gives LOCKED, set
    // afterwards it gives BROWSE. Clearing it afterwards returns even a locked view to EDIT.
    const Case cases[] = {
        {false, -1, CWfDesignerView::WFVM_EDIT},
        {true, -1, CWfDesignerView::WFVM_LOCKED},
        {false, 1, CWfDesignerView::WFVM_BROWSE},
        {true, 0, CWfDesignerView::WFVM_EDIT},
    };
    for (const Case& c : cases) {
        // Each row needs a view of its own, because only the first initial update of a view builds
        // its canvas. DestroyWindow at the end of the round also frees the view, so fresh must not
        // be used after it.
        auto* fresh = new CProbeEditView;
        ASSERT_TRUE(fresh->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300),
                                  &host, 0));
        fresh->SetReadonly(c.before);
        fresh->OnInitialUpdate();
        if (c.afterCall >= 0) fresh->SetReadonly(c.afterCall != 0);
        EXPECT_EQ(fresh->GetDesignView()->GetMode(), c.mode) << c.before << " then " << c.afterCall;
        fresh->DestroyWindow();
    }
}

TEST_F(EditView, ResizingKeepsTheCanvasTenNarrowerThanTheFrame) {
    Ready();
    struct Case {
        int width, height;
        CSize canvas;
    };
    // The canvas takes the frame's full height and its width less ten, never below zero: 300 gives
    // 290, 640 gives 630, and 5 gives 0 rather than -5.
    const Case cases[] = {{300, 200, {290, 200}}, {640, 480, {630, 480}}, {5, 40, {0, 40}}};
    for (const Case& c : cases) {
        view->MoveWindow(0, 0, c.width, c.height);
        CRect frame, canvas;
        view->m_pFrameWnd->GetClientRect(&frame);
        // A window rectangle is in screen coordinates and the frame's is a client rectangle, so
        // only the sizes are compared, not the positions.
        view->GetDesignView()->GetWindowRect(&canvas);
        EXPECT_EQ(frame.Size(), CSize(c.width, c.height));
        EXPECT_EQ(canvas.Size(), c.canvas) << c.width;
    }
}

TEST_F(EditView, CancelledOpensChangeNothingAndAChosenFileLoads) {
    Ready();
    CWfDesignerView& canvas = Canvas();
    // One element serves as the witness: it must still be there after both cancelled opens, and
    // must be gone once a file has really been loaded.
    canvas.GetProcess()->AddElement(new CDrawWorkNode());
    services.files.QueueCancel();
    view->ExecCommand(u"cmd_wfedit_open");
    view->ExecCommand(u"cmd_wfedit_open");  // nothing queued: cancelled too
    EXPECT_EQ(canvas.GetProcess()->GetAllElements().size(), 1u);
    ASSERT_EQ(services.files.GetAsked().size(), 2u);
    const FileDialogRequest& asked = services.files.GetAsked()[0];
    EXPECT_TRUE(asked.open);
    EXPECT_EQ(asked.fileName, u"");
    EXPECT_EQ(asked.owner, nullptr);
    // Masks out the two flags that matter, so other flags may be set without failing the test.
    EXPECT_EQ(asked.flags & (OFN_HIDEREADONLY | OFN_FILEMUSTEXIST),
              OFN_HIDEREADONLY | OFN_FILEMUSTEXIST);
    const auto filter = ParseFileFilter(asked.filter);
    ASSERT_EQ(filter.size(), 1u);
    EXPECT_EQ(filter[0].first, u"json(*.json)");
    EXPECT_EQ(filter[0].second, u"*.json");

    // A route chosen: loaded, the selection let go, serial numbering past it.
    canvas.SetFocusOne(canvas.GetProcess()->GetAllElements().front());
    services.files.QueuePath(platform::FromUtf8(Route("O7 O12", "7>12").string()));
    view->ExecCommand(u"cmd_wfedit_open");
    // Two nodes and the line between them; the element from before is replaced, not added to. The
    // highest node number is 12, so the next serial is 13.
    EXPECT_EQ(canvas.GetProcess()->GetAllElements().size(), 3u);
    EXPECT_TRUE(canvas.GetSelection().empty());
    EXPECT_EQ(canvas.GetNextSerial(), 13);
    EXPECT_TRUE(box.GetShown().empty());
}

TEST_F(EditView, BadFilesOpenedShowTheirMessage) {
    Ready();
    fs::create_directory(dir / "folder.json");
    wftest::WriteFile(dir / "text.json", "not JSON at all");
    wftest::WriteFile(dir / "types.json", R"({"WorkNodes":[{"id":"1"}],"WorkLines":{}})");
    struct Case {
        const char* name;
        LONG code;
    };
    const Case cases[] = {
        {"text.json", wf::kJsonParseError},
        {"types.json", wf::kJsonMemberWrongType},
        {"folder.json",
         wf::kJsonFileOpen},  // the dialog lets a folder through only when the check is off
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each row, so that the count of exactly one message below belongs to this
        // file alone.
        box.Clear();
        services.files.QueuePath(platform::FromUtf8((dir / c.name).string()));
        view->ExecCommand(u"cmd_wfedit_open");
        EXPECT_TRUE(Canvas().GetProcess()->GetAllElements().empty());
        if (std::string(c.name) == "folder.json") {
            EXPECT_TRUE(box.GetShown().empty()) << "a folder is no file: the dialog cancels";
            continue;
        }
        ASSERT_EQ(box.GetShown().size(), 1u);
        // The expected text is asked of the reporter instead of being spelled out, so the test
        // checks which code was reported and not the wording.
        EXPECT_EQ(box.GetShown()[0].text,
                  CErrorInfoReporter::GetInstance()->GetErrorMessage(c.code));
    }
}

TEST_F(EditView, ASavedRouteGoesToTheHost) {
    Ready();
    // Loads straight into the canvas without the file dialog. The save then runs through the
    // default adapter, and the canvas sends the resulting document to its parent, where OnReady
    // stores it.
    ASSERT_EQ(Canvas().CreateFromFile(platform::FromUtf8(Route("O1 O2", "1>2").string())), wf::kOk);
    view->ExecCommand(u"cmd_wfedit_save");
    ASSERT_EQ(host.documents.size(), 1u);
    EXPECT_EQ(wftest::SavedOrder(host.documents[0]), "1 2");
}

TEST_F(EditView, SaveFailuresFollowTheHostsErrorServices) {
    const LONG save = static_cast<LONG>(0x88000001u);
    const LONG other = static_cast<LONG>(0x85040001u);
    // What the view reports by itself when the recorded errors do not fit the failure: the failing
    // code, a fixed position and attribute 0.
    const CHostError single{save, u"WfDesignerView:2184", 0};
    using Errors = std::vector<CHostError>;
    struct Case {
        const char* what;
        LONG code;
        // An empty optional means that no error record exists at all, which is treated differently
        // from a record that exists but holds no errors.
        CRecordedErrors recorded;
        bool contextFails, listAvailable;
        // What the displays showed: the items of a single report, or the
        // recorded errors handed over.
        std::vector<Errors> items;
        // Runs parallel to items, with one entry in each per display. A display gets either items
        // or a handed-over record, so an expected {{}} means one display without items of its own,
        // while {} means no display at all.
        std::vector<CRecordedErrors> handedOver;
    };
    // A record is handed over whole when its last error carries the failing code. In "other last
    // code" the failing code comes first but 0x85040001 comes last, so the single report is shown
    // instead. An empty record, or one whose list cannot be read, is handed over as it is. Without
    // a context, or for a silent code, nothing is shown.
    const Case cases[] = {
        {"nothing recorded", save, std::nullopt, false, true, {{single}}, {std::nullopt}},
        {"same last code",
         save,
         Errors{{other, u"a", 1}, {save, u"b", 2}},
         false,
         true,
         {{}},
         {Errors{{other, u"a", 1}, {save, u"b", 2}}}},
        {"other last code",
         save,
         Errors{{save, u"a", 1}, {other, u"b", 2}},
         false,
         true,
         {{single}},
         {std::nullopt}},
        {"empty record", save, Errors{}, false, true, {{}}, {Errors{}}},
        {"no list", save, Errors{{other, u"b", 2}}, false, false, {{}}, {Errors{{other, u"b", 2}}}},
        {"no context", save, std::nullopt, true, true, {}, {}},
        {"silent 0x83250001", static_cast<LONG>(0x83250001u), std::nullopt, false, true, {}, {}},
        {"silent 0x83080132", static_cast<LONG>(0x83080132u), std::nullopt, false, true, {}, {}},
        {"silent 0x83070101", static_cast<LONG>(0x83070101u), std::nullopt, false, true, {}, {}},
    };
    Ready();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Hides the fixture's host window inside the loop. After the loop, host means the window
        // again, and that is the one whose documents are checked.
        CRecordingErrorServices host;
        host.toRecord = c.recorded;
        host.contextAvailable = !c.contextFails;
        host.listAvailable = c.listAvailable;
        host.collectionInSecondGetter = true;
        IErrorServices* before = IErrorServices::Install(&host);
        view->SetAdaptor(new CFixedAdapter(c.code));
        view->ExecCommand(u"cmd_wfedit_save");
        // Put back before the first assertion. The services object is local to this round, and a
        // failing ASSERT leaves the test at once, which would otherwise keep a dangling pointer
        // installed.
        IErrorServices::Install(before);

        // An ASSERT and not an EXPECT, since the loop below uses the same index on the expected
        // vectors.
        ASSERT_EQ(host.shown.size(), c.items.size());
        for (size_t i = 0; i < host.shown.size(); ++i) {
            const auto& shown = host.shown[i];
            ASSERT_EQ(shown.items.size(), c.items[i].size());
            for (size_t k = 0; k < shown.items.size(); ++k) {
                EXPECT_EQ(shown.items[k].code, c.items[i][k].code);
                EXPECT_EQ(shown.items[k].position, c.items[i][k].position);
                EXPECT_EQ(shown.items[k].attribute, c.items[i][k].attribute);
            }
            // The style is checked only where the view supplied the items itself.
            if (!shown.items.empty()) {
                EXPECT_EQ(shown.style, wfedit::kSaveFailureStyle);
            }
            // Both sides must agree on having a record before either optional is dereferenced
            // below.
            ASSERT_EQ(shown.recorded.has_value(), c.handedOver[i].has_value());
            if (shown.recorded) {
                EXPECT_EQ(shown.recorded->size(), c.handedOver[i]->size());
            }
        }
        const bool silent = CWfEditView::IsSilentSaveFailure(c.code);
        // The condition groups as (silent || contextFails) ? 0 : 1. A context is cleared exactly
        // once when a failure was displayed, and not at all when none was obtained or the code is
        // silent.
        EXPECT_EQ(host.contextsCleared, silent || c.contextFails ? 0 : 1);
    }
    EXPECT_TRUE(host.documents.empty()) << "no failed save reaches the host";
}

TEST_F(EditView, WithoutAHostTheLibrarysDisplayShowsCodeMessageAndPosition) {
    Ready();
    // No error services are installed by this test, so the report ends up in the message box as
    // the code in hexadecimal, the reporter's message and the position in parentheses.
    view->SetAdaptor(new CFixedAdapter(static_cast<LONG>(0x88000001u)));
    view->ExecCommand(u"cmd_wfedit_save");
    ASSERT_EQ(box.GetShown().size(), 1u);
    const std::u16string expected =
        u"0x88000001 " +
        CErrorInfoReporter::GetInstance()->GetErrorMessage(static_cast<LONG>(0x88000001u)) +
        u" (WfDesignerView:2184)";
    EXPECT_EQ(box.GetShown()[0].text, expected);
}

TEST_F(EditView, EveryFailedSaveWritesTheLogEntry) {
    const fs::path logs = dir / "logs";
    // Set before the first save so that the entries go to this test's own directory, and unset
    // after the last one so that later tests do not write there.
    setenv("WFDESIGNER_LOG_DIR", logs.c_str(), 1);
    Ready();
    // The first code is one of the silent ones and the second is not. Being silent only suppresses
    // the display, so both must leave an entry in the log.
    for (const LONG code : {static_cast<LONG>(0x83250001u), static_cast<LONG>(0x88000002u)}) {
        view->SetAdaptor(new CFixedAdapter(code));
        view->ExecCommand(u"cmd_wfedit_save");
    }
    view->SetAdaptor(new CFixedAdapter(wf::kOk));
    view->ExecCommand(u"cmd_wfedit_save");  // success: no entry
    unsetenv("WFDESIGNER_LOG_DIR");

    std::string text;
    // Joins every file in the directory, so the test does not depend on how the log file is named.
    for (const auto& entry : fs::directory_iterator(logs)) text += wftest::ReadFile(entry.path());
    const std::string record =
        " [40000] errormsg CWfEditView::ExecCommand (WfDesignerView:2185): m_pAdaptor->SaveWF\n";
    size_t count = 0;
    // Resumes one character past each hit, so every occurrence is counted once.
    for (size_t at = text.find(record); at != std::string::npos; at = text.find(record, at + 1))
        ++count;
    EXPECT_EQ(count, 2u) << text;
    EXPECT_EQ(box.GetShown().size(), 1u) << "only the code that is not silent is shown";
}

TEST_F(EditView, MailsLocateNodesAndRepaintTheCanvas) {
    Ready();
    // Makes the edit view the owner of its own canvas, so selection changes come back to it and
    // run the hook that CProbeEditView records.
    view->SetMessageOwnerWnd(view->GetSafeHwnd());
    ASSERT_EQ(
        Canvas().CreateFromFile(platform::FromUtf8(Route("O12 O-1 O3", "12>-1 -1>3").string())),
        wf::kOk);
    struct Case {
        std::intptr_t integer;
        std::u16string selected;
    };
    // Only the low 32 bits of the mail's integer count, read as signed: 0xFFFFFFFF finds node -1
    // and 0x100000003 finds node 3. No node is called 77, so that mail leaves the selection empty.
    const Case cases[] = {{12, u"12"},
                          {static_cast<std::intptr_t>(0xFFFFFFFFu), u"-1"},
                          {static_cast<std::intptr_t>(0x100000003ull), u"3"},
                          {77, u""}};
    for (const Case& c : cases) {
        // Emptied for each row, because the comparison below expects exactly one hook call with
        // exactly one identifier.
        view->selections.clear();
        CMail mail(c.integer, nullptr);
        EXPECT_EQ(view->OnGroupTreeChanged(&mail), 0);
        if (c.selected.empty()) {
            EXPECT_TRUE(Canvas().GetSelection().empty());
            continue;
        }
        ASSERT_EQ(Canvas().GetSelection().size(), 1u) << c.integer;
        EXPECT_EQ(Canvas().GetSelection().front()->GetID(), c.selected);
        // The canvas told its owner, the edit view, which ran its hook.
        EXPECT_EQ(view->selections, std::vector<std::vector<std::u16string>>{{c.selected}});
    }

    // Works off the paints still pending from loading and selecting, so that an update rectangle
    // found below could only come from the mails.
    system.Pump();
    CRect dirty;
    CMail none(0, nullptr);
    // A mail without an object is turned down with 1 and invalidates nothing. One with an object
    // returns 0 and repaints before returning, which shows as a higher paint count and no update
    // rectangle left over.
    EXPECT_EQ(view->OnPropertyChanged(&none), 1);
    EXPECT_FALSE(Canvas().GetUpdateRect(&dirty));
    const int paintsBefore = system.PaintRequests();
    int object = 0;
    CMail some(0, &object);
    EXPECT_EQ(view->OnPropertyChanged(&some), 0);
    EXPECT_FALSE(Canvas().GetUpdateRect(&dirty)) << "painted at once";
    EXPECT_GT(system.PaintRequests(), paintsBefore);

    // Delete removes the selection.
    Canvas().LocateNodeByID(u"3");
    view->ExecCommand(u"cmd_wfedit_del");
    // Deleting node 3 also removes the line that led to it from -1, so only the line between 12
    // and -1 remains.
    EXPECT_EQ(Ids(), (std::vector<std::u16string>{u"12", u"-1", u"L1"}));
}

}  // namespace
