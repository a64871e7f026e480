// The designer's own route file, the nodes in serial order for the host,
// and the messages it exchanges with its owner, its parent and the name
// editor, on the headless binding.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "designer/CWfDesignerView.h"
#include "designer/CWFObjectNameEditDlg.h"
#include "foundation/CErrorInfoReporter.h"
#include "foundation/CVantorException.h"
#include "foundation/ErrorCodes.h"
#include "foundation/JsonMemberAccess.h"
#include "items/CWFItemObject.h"
#include "model/CDrawProcess.h"
#include "model/ElementKind.h"
#include "platform/CHeadlessMessageBox.h"
#include "platform/headless/CHeadlessWindowSystem.h"
#include "support/RouteFixture.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// Records what the designer sends: selection changes (with whether the
// first element carried the name editor's mark) and ready documents.
class CRecordingHost : public CWnd {
public:
    // A selection notice fills ids and renamed and leaves document empty; a ready notice fills
    // document and leaves ids empty.
    struct Notice {
        UINT message;
        std::vector<std::u16string> ids;
        bool renamed = false;
        std::string document;
    };
    std::vector<Notice> notices;

    // lParam points at the sender's list, so the identifiers are copied out while the message is
    // being handled and the notice keeps no element pointer.
    LRESULT OnSelection(WPARAM, LPARAM lParam) {
        Notice n{WM_WF_SELECTION_CHANGED, {}, false, {}};
        for (CDrawObject* e : *reinterpret_cast<const std::list<CDrawObject*>*>(lParam)) {
            n.ids.push_back(e->GetID());
            if (n.ids.size() == 1)
                n.renamed = e->GetPropertyBoolValue(u"__updateeditview__").second;
        }
        notices.push_back(n);
        return 0;
    }
    LRESULT OnReady(WPARAM, LPARAM lParam) {
        notices.push_back({CWfDesignerView::kRouteReadyMessage,
                           {},
                           false,
                           reinterpret_cast<const CJsonObject*>(lParam)->ToJsonUtf8()});
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CRecordingHost, CWnd)
ON_MESSAGE(WM_WF_SELECTION_CHANGED, OnSelection)
ON_MESSAGE(CWfDesignerView::kRouteReadyMessage, OnReady)
END_MESSAGE_MAP()

class CProbeDesigner : public CWfDesignerView {
public:
    using CWfDesignerView::m_nNextSerial;
};

// Members are destroyed in reverse order: the designer and its host go first, then the scope, then
// the window system they were created under.
class DesignerDocuments : public testing::Test {
protected:
    wftest::TempDir dir;
    CHeadlessWindowSystem system;
    CScopedWindowSystem scope{system};
    CRecordingHost host;
    CProbeDesigner view;

    void SetUp() override {
        ASSERT_TRUE(host.Create(nullptr, nullptr, WS_VISIBLE, CRect(0, 0, 800, 600), nullptr, 0));
        // The designer is a member of the fixture, not a heap object, so it must not delete itself
        // when its window goes.
        view.m_bAutoDelete = false;
        ASSERT_TRUE(
            view.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 400), &host, 7));
        // This sets the message owner alone. The message parent stays unset, which the
        // ready-document test relies on, although the host is also the designer's parent window.
        view.SetMessageOwnerWnd(host.GetSafeHwnd());
    }
    // Goes through a real file and returns the load's own code. Calls that keep the default name
    // overwrite the same file.
    LONG Load(const std::string& text, const std::string& name = "route.json") {
        wftest::WriteFile(dir / name, text);
        return view.CreateFromFile(platform::FromUtf8((dir / name).string()));
    }
    std::vector<std::u16string> Ids() const {
        std::vector<std::u16string> ids;
        for (CDrawObject* e : view.GetCurProcess()->GetAllElements()) ids.push_back(e->GetID());
        return ids;
    }
};

TEST_F(DesignerDocuments, SaveRefusesRoutesWithoutStartOrWithALooseNodeAndWritesNothingThen) {
    struct Case {
        const char* nodes;
        const char* lines;
        LONG code;
    };
    const Case cases[] = {
        {"", "", wf::kWfNoStartNode},  // an empty canvas
        {"O1 O2 O3", "1>2 2>3", wf::kOk},
        {"O1 O2 O3 O4", "1>2 2>3", wf::kWfIsolatedNode},  // N4 without lines
        {"O1 O2 O3", "1>2 2>3 3>1", wf::kWfNoStartNode},  // the loop closed
    };
    // The number gives each row its own output file, so a file saved by an earlier row cannot
    // satisfy or upset the existence check.
    int n = 0;
    for (const Case& c : cases) {
        // Every row must load, the empty and the closed route included: the refusal under test
        // comes from saving alone.
        ASSERT_EQ(Load(wftest::RouteText(c.nodes, c.lines)), wf::kOk) << c.nodes;
        const fs::path out = dir / ("saved" + std::to_string(++n) + ".json");
        EXPECT_EQ(view.SaveToFile(platform::FromUtf8(out.string())), c.code)
            << c.nodes << " / " << c.lines;
        EXPECT_EQ(fs::exists(out), c.code == wf::kOk) << c.nodes;
        if (c.code != wf::kOk) continue;
        // What was saved loads back to the same elements, in container order.
        const std::vector<std::u16string> before = Ids();
        ASSERT_EQ(view.CreateFromFile(platform::FromUtf8(out.string())), wf::kOk);
        EXPECT_EQ(Ids(), before);
    }
}

TEST_F(DesignerDocuments, LoadDropsLinesToUnknownNodesAndKeepsNodesWhenLinesAreMissing) {
    EXPECT_EQ(Load(wftest::RouteText("O1 O2", "1>2 2>9")), wf::kOk);
    EXPECT_EQ(Ids(), (std::vector<std::u16string>{u"1", u"2", u"L1"}));

    // A second load that fails half-way replaces nothing, the selection
    // and the serial included; one that loads replaces everything.
    view.SetFocusOne(view.GetCurProcess()->GetAllElements().front());
    const int serial = view.GetNextSerial();
    EXPECT_EQ(Load(R"({"WorkNodes":[{"id":"5"},{"id":"6"}]})"), wf::kJsonMemberAbsent);
    EXPECT_EQ(Ids(), (std::vector<std::u16string>{u"1", u"2", u"L1"}));
    EXPECT_EQ(view.GetSelection().size(), 1u);
    EXPECT_EQ(view.GetNextSerial(), serial);
    EXPECT_EQ(Load(R"({"WorkNodes":[{"id":"5"},{"id":"6"}],"WorkLines":[]})"), wf::kOk);
    EXPECT_EQ(Ids(), (std::vector<std::u16string>{u"5", u"6"}));
    EXPECT_TRUE(view.GetSelection().empty());
}

TEST_F(DesignerDocuments, NextSerialFollowsTheLargestLeadingInteger) {
    struct Case {
        const char* nodes;
        int before;
        int next;
    };
    // The result is the larger of the serial before and the largest identifier, plus 1: 7 and 12
    // give 13 from 2, but 41 from 40. "abc" has no leading integer and adds nothing, "+3x" counts
    // as 3, and 99999999999 does not fit an int, so the serial stops at 2147483647.
    const Case cases[] = {
        {"O7 O12 Oabc", 2, 13},
        {"O7 O12 Oabc", 40, 41},          // a larger serial already reached
        {"O-5 O+3x", 0, 4},               // sign and trailing text
        {"O99999999999", 0, 2147483647},  // saturated, never wrapped
    };
    for (const Case& c : cases) {
        view.m_nNextSerial = c.before;
        wftest::WriteFile(dir / "ids.json", wftest::RouteText(c.nodes, ""));
        // Loading computes it once from the serial before the load.
        ASSERT_EQ(view.CreateFromFile(platform::FromUtf8((dir / "ids.json").string())), wf::kOk);
        EXPECT_EQ(view.m_nNextSerial, c.next) << c.nodes << " from " << c.before;
    }
}

// Two operations the mouse can reach: "A" (50, 40) .. (150, 100) and
// "B" (300, 200) .. (400, 260), with the identifiers given.
std::string TwoNodes(const std::string& a, const std::string& b) {
    return R"({"WorkNodes":[{"id":")" + a +
           R"(","__objecttype__":0,"SerialNo":1,"Location":[50,40],"RectShape":[50,40,100,150]},)"
           R"({"id":")" +
           b +
           R"(","__objecttype__":0,"SerialNo":12,"Location":[300,200],"RectShape":[300,200,260,400]}],)"
           R"("WorkLines":[]})";
}

// Placing and connecting as the planner does, with the built-in items.
class DesignerPlacing : public DesignerDocuments {
protected:
    CHeadlessMessageBox box{true};
    IMessageBox* boxBefore = IMessageBox::Install(&box);
    ~DesignerPlacing() override { IMessageBox::Install(boxBefore); }

    CDrawObject* Last() const { return view.GetCurProcess()->GetAllElements().back(); }
    void Place(void (*fill)(CWFItemObject&), CPoint at) {
        CWFItemObject item;
        fill(item);
        view.SetActiveItem(&item);
        system.LButtonDown(view, at);
        system.LButtonUp(view, at);
    }
    void ConnectAToB() {
        CWFItemObject item;
        wfitems::FillLineItem(item);
        view.SetActiveItem(&item);
        system.LButtonDown(view, {100, 70});
        system.MouseMove(view, {200, 150});
        system.LButtonUp(view, {350, 230});
    }
};

// The designer's load numbers new nodes after the loaded ones of each kind,
// as the adapter's load does, so no two operations share a "SerialNo".
TEST_F(DesignerPlacing, NodesPlacedAfterALoadAreNumberedAfterTheLoadedOnes) {
    ASSERT_EQ(Load(TwoNodes("1", "2")), wf::kOk);
    Place(wfitems::FillOperationItem, {500, 350});
    EXPECT_EQ(Last()->GetLongValue(u"SerialNo"), 13);
    EXPECT_EQ(Last()->GetName(), u"工序13");
    Place(wfitems::FillStepItem, {500, 100});
    EXPECT_EQ(Last()->GetLongValue(u"SerialNo"), 1) << "no step was loaded";
}

// Identifiers are never handed out twice: at the top of the 32-bit range
// the serial is spent and placing is refused with its code, and a serial
// set below the route's identifiers moves past them.
TEST_F(DesignerPlacing, AnIdentifierInUseIsNeverHandedOutAndASpentSerialRefuses) {
    const std::u16string spent =
        CErrorInfoReporter::GetInstance()->GetErrorMessage(wf::kWfSerialSpent);
    ASSERT_TRUE(CErrorInfoReporter::GetInstance()->HasEntry(wf::kWfSerialSpent));
    struct Case {
        const char* a;
        const char* b;
        int setSerial;                       // 0: as the load leaves it
        std::vector<std::u16string> placed;  // node, line, node: the new identifiers
    };
    const Case cases[] = {
        {"1", "2147483647", 0, {}},
        {"1", "2147483645", 0, {u"2147483646", u"2147483647"}},
        {"5", "9", 5, {u"10", u"11", u"12"}},
        {"5", "2147483647", 5, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " " + c.b);
        view.SetNextSerial(2);  // a load never lowers the serial
        ASSERT_EQ(Load(TwoNodes(c.a, c.b)), wf::kOk);
        if (c.setSerial) view.SetNextSerial(c.setSerial);
        box.Clear();
        const std::vector<std::u16string> before = Ids();
        Place(wfitems::FillOperationItem, {500, 350});
        ConnectAToB();
        Place(wfitems::FillOperationItem, {500, 80});
        std::vector<std::u16string> expected = before;
        expected.insert(expected.end(), c.placed.begin(), c.placed.end());
        EXPECT_EQ(Ids(), expected);
        const size_t refusals = 3 - c.placed.size();
        ASSERT_EQ(box.GetShown().size(), refusals);
        for (const auto& shown : box.GetShown()) EXPECT_EQ(shown.text, spent);
    }
}

TEST_F(DesignerDocuments, BadFilesGiveTheirCodeAndLeaveTheRouteAsItWas) {
    fs::create_directory(dir / "folder.json");
    { std::ofstream big(dir / "big.json"); }
    fs::resize_file(dir / "big.json", static_cast<std::uintmax_t>(wf::kMaxJsonFileSize) + 1);
    wftest::WriteFile(dir / "text.json", "this is not JSON");
    wftest::WriteFile(dir / "types.json", R"({"WorkNodes":{"id":"1"},"WorkLines":[]})");
    wftest::WriteFile(dir / "elements.json", R"({"WorkNodes":[{"id":"1"},7],"WorkLines":[]})");
    wftest::WriteFile(dir / "lines.json", R"({"WorkNodes":[{"id":"1"}],"WorkLines":"1>2"})");
    struct Case {
        const char* name;
        LONG code;
        size_t elementsLeft;
    };
    // A file that does not load leaves the route that was there whole.
    const Case cases[] = {
        {"text.json", wf::kJsonParseError, 3},
        {"folder.json", wf::kJsonFileOpen, 3},
        {"big.json", wf::kJsonFileTooLarge, 3},
        {"types.json", wf::kJsonMemberWrongType, 3},
        {"elements.json", wf::kJsonMemberWrongType, 3},
        {"lines.json", wf::kJsonMemberWrongType, 3},
        {"missing.json", wf::kJsonFileOpen, 3},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Load(wftest::RouteText("O1 O2", "1>2"), "good.json"), wf::kOk);
        EXPECT_EQ(view.CreateFromFile(platform::FromUtf8((dir / c.name).string())), c.code)
            << c.name;
        EXPECT_EQ(view.GetCurProcess()->GetAllElements().size(), c.elementsLeft) << c.name;
    }
}

// The write is made to fail in a child process whose file size limit is
// smaller than the document (root may write anywhere, so permissions
// cannot make the folder unwritable for every runner).
TEST_F(DesignerDocuments, AFailedWriteIsCodedAndLeavesTheOldFileWhole) {
    ASSERT_EQ(Load(wftest::RouteText("O1 O2 O3", "1>2 2>3")), wf::kOk);
    const fs::path target = dir / "old.json";
    wftest::WriteFile(target, "OLD");
    // The limit is set in a forked copy because it would otherwise hold for every later write of
    // the test process.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // By default SIGXFSZ ends the process. When it is ignored, a write past the limit fails
        // with an error instead, which SaveToFile can turn into its code.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{16, 16};
        setrlimit(RLIMIT_FSIZE, &limit);
        // _exit leaves without returning into the test framework, so the child neither runs
        // further tests nor cleans up the folder the parent still uses. Status 0 means the
        // expected code came back.
        _exit(view.SaveToFile(platform::FromUtf8(target.string())) == wf::kJsonFileWrite ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(wftest::ReadFile(target), "OLD");

    // A folder that does not exist, and one taken by a file.
    wftest::WriteFile(dir / "file", "x");
    EXPECT_EQ(view.SaveToFile(platform::FromUtf8((dir / "none" / "x.json").string())),
              wf::kJsonFileWrite);
    EXPECT_EQ(view.SaveToFile(platform::FromUtf8((dir / "file" / "x.json").string())),
              wf::kJsonFileWrite);
    EXPECT_EQ(view.SaveToFile(platform::FromUtf8(dir.Path().string())), wf::kJsonFileNotRegular);
}

TEST_F(DesignerDocuments, SerialNodesTakeTheHostsObjectsOnlyWhenTheCountsMatch) {
    // Operations 1 -> 2 -> 3 with the step 4 leading into 2: the serial order
    // puts the step before its operation.
    ASSERT_EQ(Load(wftest::RouteText("O3 O1 S4 O2", "1>2 2>3 4>2")), wf::kOk);
    std::list<CDrawWorkNode*> serial;
    view.GetSerialNodes(serial);
    std::vector<std::u16string> order;
    for (CDrawWorkNode* node : serial) order.push_back(node->GetID());
    ASSERT_EQ(order, (std::vector<std::u16string>{u"1", u"4", u"2", u"3"}));

    // This vector keeps the objects alive and frees them; the list below holds plain pointers in
    // the same order, with stations 100 to 103.
    std::vector<std::unique_ptr<CJsonObject>> owned;
    std::list<CJsonObject*> objects;
    for (int i = 0; i < 4; ++i) {
        owned.push_back(std::make_unique<CJsonObject>());
        owned.back()->SetLongValue(u"station", 100 + i);
        objects.push_back(owned.back().get());
    }
    std::list<CJsonObject*> three(objects.begin(), std::prev(objects.end()));
    // Three objects meet four nodes. The call is refused as a whole, so not even the first three
    // nodes may carry the member afterwards.
    EXPECT_EQ(view.AttachSerialObjects(three, u"host"), wf::kGenericFailure);
    for (CDrawWorkNode* node : serial) EXPECT_FALSE(node->IsExist(u"host"));

    ASSERT_EQ(view.AttachSerialObjects(objects, u"host"), wf::kOk);
    int i = 0;
    for (CDrawWorkNode* node : serial) {
        // The unique_ptr frees the object that GetObjectValue hands out. Pairing goes by position:
        // node 1 gets 100, node 4 gets 101, node 2 gets 102 and node 3 gets 103.
        std::unique_ptr<CJsonObject> attached(GetObjectValue(*node, u"host"));
        EXPECT_EQ(attached->GetLongValue(u"station"), 100 + i++) << platform::ToUtf8(node->GetID());
    }
    // The copies are the nodes' own.
    owned.front()->SetLongValue(u"station", 0);
    // The source object now says 0; a node that shared it would show 0 as well.
    std::unique_ptr<CJsonObject> first(GetObjectValue(*serial.front(), u"host"));
    EXPECT_EQ(first->GetLongValue(u"station"), 100);

    // Operations are the nodes of element type 0, in container order.
    std::vector<std::u16string> operations;
    for (CDrawObject* e : view.GetAllOperations()) operations.push_back(e->GetID());
    // The order is that of the route text, O3 O1 S4 O2, and the step 4 is listed among the
    // operations.
    EXPECT_EQ(operations, (std::vector<std::u16string>{u"3", u"1", u"4", u"2"}));
}

TEST_F(DesignerDocuments, TheNameEditorsMessageTellsTheOwnerOnceWithTheTemporaryMark) {
    ASSERT_EQ(Load(wftest::RouteText("O1 O2", "1>2")), wf::kOk);
    CDrawObject* node = view.GetCurProcess()->GetAllElements().front();
    EXPECT_EQ(view.SendMessage(WM_WF_NAME_EDITED, 0, 0), 0);
    EXPECT_TRUE(host.notices.empty());

    EXPECT_EQ(view.SendMessage(WM_WF_NAME_EDITED, 0, reinterpret_cast<LPARAM>(node)), 0);
    ASSERT_EQ(host.notices.size(), 1u);
    EXPECT_EQ(host.notices[0].message, WM_WF_SELECTION_CHANGED);
    EXPECT_EQ(host.notices[0].ids, std::vector<std::u16string>{u"1"});
    // The mark is there while the owner handles the message and gone once SendMessage returns, so
    // a host that wants it must read it in its handler.
    EXPECT_TRUE(host.notices[0].renamed);
    EXPECT_FALSE(node->IsExist(u"__updateeditview__"));
    EXPECT_EQ(CWnd::GetFocus(), &view);
}

TEST_F(DesignerDocuments, AReadyDocumentGoesToTheParentWindowOnly) {
    CJsonObject document;
    document.CreateFromUtf8(wftest::RouteText("O1", ""));
    view.SendCreateItemMessage(document);
    EXPECT_TRUE(host.notices.empty());  // no parent window set

    view.SetMessageParentWnd(host.GetSafeHwnd());
    view.SendCreateItemMessage(document);
    ASSERT_EQ(host.notices.size(), 1u);
    // The number is written out so that a changed kRouteReadyMessage fails here; a comparison with
    // the constant would not notice.
    EXPECT_EQ(host.notices[0].message, 1952u);
    EXPECT_EQ(host.notices[0].document, document.ToJsonUtf8());

    CJsonObject bad;
    bad.CreateFromUtf8(R"({"WorkNodes":[]})");
    // WorkLines is missing from this document. The exception comes before anything is sent, so the
    // count below stays at 1.
    EXPECT_THROW(view.SendCreateItemMessage(bad), CVantorException);
    EXPECT_EQ(host.notices.size(), 1u);
}

}  // namespace
