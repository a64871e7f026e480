// Every edit of the route through the designer's one door, on the headless
// binding: each edit path in each view mode changes the route or leaves it
// exactly as it was; the descriptions take every kind of edit back and do it
// again to the exact documents; and deleting draws nothing freed.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "adapters/C3DWfDataAdapter.h"
#include "designer/CWfCanvasPainter.h"
#include "designer/CWfDesignerView.h"
#include "editor/CWFItemPropertyForWorkLine.h"
#include "editor/CWFItemPropertyForWorkNode.h"
#include "editor/CWfEditView.h"
#include "editor/IQmPostMail.h"
#include "model/ElementKind.h"
#include "platform/CString.h"
#include "foundation/ErrorCodes.h"
#include "items/CWFItemObject.h"
#include "model/CDrawProcess.h"
#include "platform/CMenu.h"
#include "platform/KeyState.h"
#include "platform/headless/CHeadlessInlineEdit.h"
#include "platform/headless/CHeadlessServices.h"
#include "platform/headless/CHeadlessWindowSystem.h"
#include "platform/qt/QtSurface.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// Three operations in a chain; "L21" turns at (650, 230).
//   "12" (600, 300) .. (700, 360)    "11" (300, 200) .. (400, 260)
//   "10" ( 50,  40) .. (150, 100)
const char16_t kRoute[] =
    uR"({"WorkNodes":[
 {"id":"12","name":"C","element_type":0,"__objecttype__":0,"SerialNo":3,"Location":[600,300],"RectShape":[600,300,360,700]},
 {"id":"11","name":"B","element_type":0,"__objecttype__":0,"SerialNo":2,"Location":[300,200],"RectShape":[300,200,260,400]},
 {"id":"10","name":"A","element_type":0,"__objecttype__":0,"SerialNo":1,"Location":[50,40],"RectShape":[50,40,100,150]}],
 "WorkLines":[{"id":"L20","element_type":1,"StartID":"10","EndID":"11"},
              {"id":"L21","element_type":1,"StartID":"11","EndID":"12","DrawLineType":1,
               "ListPoint":[400,230,650,230,650,300]}]})";
const char16_t kOther[] =
    uR"({"WorkNodes":[{"id":"1","name":"X","element_type":0,"__objecttype__":0,"Location":[10,10],"RectShape":[10,10,50,50]}],"WorkLines":[]})";

// The command of the bundled node menu that marks a node inspected.
constexpr UINT kMarkInspected = CWfDesignerView::kFirstCommandID + 2;

// The route of the text replaces the view's, as opening it would.
LONG LoadInto(CWfDesignerView& view, const std::u16string& text) {
    return view.ReplaceRoute([&text](CDrawProcess& trial) {
        CJsonObject unused;
        return C3DWfDataAdapter(&trial).LoadWFFromString(text, unused);
    });
}

class EditDoor : public testing::Test {
protected:
    EditDoor() : m_cwd(m_dir.Path()) {
        fs::create_directories(m_dir / "ProductLine");
        for (const char* file : {"WFStationBody.json", "WFStationItem.json", "WFContextMenu.json"})
            fs::copy_file(wftest::SourceDir() / "config/ProductLine" / file,
                          m_dir / "ProductLine" / file);
        view = new CWfDesignerView;
        EXPECT_TRUE(view->Create(nullptr, nullptr, WS_VISIBLE, CRect(0, 0, 800, 600), nullptr, 0));
        view->SetZoomSizes({1400, 1000});
        system.Pump();
        EXPECT_EQ(Load(kRoute), 0);
        view->SetEditObserver([this](const CWfEditChange& c) { told.push_back(c); });
    }
    ~EditDoor() override {
        if (CWnd::IsWindow(view->GetSafeHwnd())) view->DestroyWindow();
    }

    LONG Load(const char16_t* text) { return LoadInto(*view, text); }
    CDrawObject* Find(const char16_t* id) const { return view->GetProcess()->FindObjByID(id); }
    // Every record in container order, as saving writes them.
    std::string Document() const {
        std::string text;
        for (CDrawObject* e : view->GetProcess()->GetAllElements()) {
            e->PrevSave();
            text += e->ToJsonUtf8() + "\n";
        }
        return text;
    }
    // Painting advances the line routes a step a frame; settled, the
    // routes are the same however often the route is painted afterwards.
    void Paint() {
        view->Invalidate(true);
        system.Pump();
        CWfCanvasPainter::SettleRoutes(*view->GetProcess());
    }
    void Drag(CPoint from, CPoint to) {
        system.LButtonDown(*view, from);
        system.MouseMove(*view, from + CPoint((to.x - from.x) / 2, (to.y - from.y) / 2));
        system.MouseMove(*view, to);
        system.LButtonUp(*view, to);
    }
    void Select(const std::vector<const char16_t*>& ids) {
        view->ClearSelection();
        for (const char16_t* id : ids) view->AddToSelection(Find(id));
    }

    // The edit paths, each from the fixture's route.
    struct Path {
        const char* name;
        std::function<void(EditDoor&)> run;
        bool everyMode;  // allowed whatever the mode
    };
    static std::vector<Path> Paths();

    wftest::TempDir m_dir;
    wftest::ScopedCwd m_cwd;
    CScopedHeadlessServices services;
    CScopedInlineEdit names;
    CHeadlessWindowSystem system{&MakeQtSurface};
    CScopedWindowSystem scope{system};
    CWfDesignerView* view = nullptr;  // deletes itself with its window
    std::vector<CWfEditChange> told;
    CWFItemObject operation, line;
};

std::vector<EditDoor::Path> EditDoor::Paths() {
    return {
        {"place",
         [](EditDoor& t) {
             wfitems::FillOperationItem(t.operation);
             t.view->SetActiveItem(&t.operation);
             t.system.LButtonDown(*t.view, {500, 500});
             t.system.LButtonUp(*t.view, {500, 500});
             t.view->ReseeActiveItem();
         },
         false},
        {"connect",
         [](EditDoor& t) {
             wfitems::FillLineItem(t.line);
             t.view->SetActiveItem(&t.line);
             t.Drag({100, 70}, {650, 330});
             t.view->OnCancelSelected();
             t.view->ReseeActiveItem();
         },
         false},
        {"move", [](EditDoor& t) { t.Drag({320, 210}, {340, 240}); }, false},
        {"group move",
         [](EditDoor& t) {
             t.Select({u"10", u"11"});
             t.Drag({100, 70}, {120, 90});
         },
         false},
        {"bend",
         [](EditDoor& t) {
             // The inner corner of the line's route as painting left it.
             auto* l21 = static_cast<CDrawLine*>(t.Find(u"L21"));
             ASSERT_GE(l21->GetListPoint()->size(), 3u);
             // Pressed just off the corner, inside the route's hit margin.
             const CPoint corner = (*l21->GetListPoint())[1] + CPoint(-2, 2);
             t.Select({u"L21"});
             t.Drag(corner, corner + CPoint(40, -30));
         },
         false},
        {"align",
         [](EditDoor& t) {
             t.Select({u"10", u"11"});
             t.view->Align(0);
         },
         false},
        {"align key",
         [](EditDoor& t) {
             t.Select({u"10", u"11"});
             t.view->SetFocus();
             t.system.KeyDown(VK_CONTROL);
             t.system.KeyPress('E');
             t.system.KeyUp(VK_CONTROL);
         },
         false},
        {"delete key",
         [](EditDoor& t) {
             t.Select({u"12"});  // with its line L21
             t.view->SetFocus();
             t.system.KeyPress(VK_DELETE);
         },
         false},
        {"delete",
         [](EditDoor& t) {
             t.Select({u"L20"});
             t.view->OnDeleteObj();
         },
         false},
        {"cut",
         [](EditDoor& t) {
             t.Select({u"11"});
             t.view->OnEditCut();
         },
         false},
        {"paste",
         [](EditDoor& t) {
             t.Select({u"10", u"11"});
             t.view->OnEditCopy();
             t.view->SendMessage(WM_COMMAND, ID_EDIT_PASTE, 0);
         },
         false},
        {"name box",
         [](EditDoor& t) {
             t.names.edits.QueueAnswer({u"钻孔", CHeadlessInlineEdit::End::Return});
             t.view->OnShowPropDlg(0, reinterpret_cast<LPARAM>(t.Find(u"10")));
             t.system.Pump();
         },
         false},
        {"property page",
         [](EditDoor& t) {
             wfitems::FillOperationItem(t.operation);
             CWFItemPropertyForWorkNode page(*t.Find(u"10"), t.operation);
             page.CreateFrom();
             page.GetProperty(0)->GetSubItem(0)->SetValue(u"车外圆");
             const LONG code = t.view->SavePage(page);
             EXPECT_TRUE(code == 0 || code == wf::kEditRefused) << code;
         },
         false},
        {"menu procedure",
         [](EditDoor& t) {
             CMenu* menu = nullptr;
             t.view->CreateMenu(0, menu);
             delete menu;
             t.Select({u"10"});
             t.view->OnCommandUi(kMarkInspected);
         },
         true},
        {"replace", [](EditDoor& t) { EXPECT_EQ(t.Load(kOther), 0); }, true},
    };
}

}  // namespace

TEST_F(EditDoor, EveryEditPathChangesTheRouteWhileEditingAndIsRefusedOtherwise) {
    const CWfDesignerView::WFViewMode modes[] = {CWfDesignerView::WFVM_EDIT,
                                                 CWfDesignerView::WFVM_LOCKED,
                                                 CWfDesignerView::WFVM_BROWSE};
    for (const Path& path : Paths()) {
        for (CWfDesignerView::WFViewMode mode : modes) {
            SCOPED_TRACE(std::string(path.name) + " in mode " + std::to_string(mode));
            view->SetMode(CWfDesignerView::WFVM_EDIT);
            ASSERT_EQ(Load(kRoute), 0);
            Paint();
            view->SetMode(mode);
            told.clear();
            const std::string before = Document();
            const unsigned revision = view->GetEditRevision();
            path.run(*this);
            system.Pump();
            Paint();
            const bool changes = mode == CWfDesignerView::WFVM_EDIT || path.everyMode;
            if (changes) {
                EXPECT_NE(Document(), before);
                ASSERT_EQ(told.size(), 1u) << "one description";
                EXPECT_EQ(view->GetEditRevision(), revision + 1);
                EXPECT_FALSE(told[0].gestureGoing);
            } else {
                EXPECT_EQ(Document(), before) << "refused: the route as it was";
                EXPECT_TRUE(told.empty());
                EXPECT_EQ(view->GetEditRevision(), revision);
            }
        }
    }
}

TEST_F(EditDoor, TheDescriptionsTakeEveryKindBackAndDoItAgainToTheExactDocuments) {
    Paint();  // what painting writes into the records is there from the start
    std::vector<std::string> docs{Document()};
    for (const Path& path : Paths()) {
        if (std::string(path.name) == "replace") continue;
        SCOPED_TRACE(path.name);
        const std::size_t count = told.size();
        path.run(*this);
        system.Pump();
        Paint();
        ASSERT_EQ(told.size(), count + 1) << "one edit";
        docs.push_back(Document());
        // Painting routes a bent line from its ends again (a released corner
        // does not stay yet), so only the description shows the bend.
        if (std::string(path.name) != "bend") {
            ASSERT_NE(docs.back(), docs[docs.size() - 2]);
        }
    }
    ASSERT_EQ(told.size(), docs.size() - 1);
    // Records compared as the steps leave them (a line made again from its
    // record may settle along another route than the one it had, when
    // painted; the studio's tests paint between the steps).
    for (std::size_t i = told.size(); i > 0; --i) {
        ASSERT_TRUE(view->ApplyChange(told[i - 1], true)) << "undo " << i;
        ASSERT_EQ(Document(), docs[i - 1]) << "undo to " << i - 1;
    }
    // Done again, each step leaves what it describes: its added elements
    // and its changed ones with their records after, at their places.
    for (std::size_t i = 0; i < told.size(); ++i) {
        ASSERT_TRUE(view->ApplyChange(told[i], false)) << "redo " << i;
        std::vector<std::string> records;
        for (CDrawObject* e : view->GetProcess()->GetAllElements()) {
            e->PrevSave();
            records.push_back(e->ToJsonUtf8());
        }
        for (const auto* list : {&told[i].added, &told[i].after})
            for (const CWfEditChange::Record& r : *list) {
                ASSERT_LT(r.at, records.size());
                EXPECT_EQ(records[r.at], r.text) << "redo " << i << " at " << r.at;
            }
        for (const CWfEditChange::Record& r : told[i].removed) EXPECT_EQ(Find(r.id.c_str()), nullptr);
        Paint();
    }
    EXPECT_EQ(view->GetProcess()->GetAllElements().size(), 3u)
        << "the route of the last step: 10, the node placed and the node pasted";
    // A description of another route is refused, the route kept.
    const std::string now = Document();
    ASSERT_EQ(Load(kOther), 0);
    EXPECT_FALSE(view->ApplyChange(told.front(), true));
    EXPECT_FALSE(view->ApplyChange(told.back(), true));
    EXPECT_NE(Document(), now);
}

TEST_F(EditDoor, DeletingNodesLinesAndBothLeavesPaintingNothingFreed) {
    // Run under the sanitizer build, where a freed element read by the
    // painter's next frame (its look-ahead over the entries among them)
    // aborts the test. The sample route has entries enough to look ahead.
    const std::u16string sample =
        platform::FromUtf8(wftest::ReadFile(wftest::SourceDir() / "examples/sample-route.json"));
    // A line, a node (with its lines), and a line with a node it does not touch.
    const auto pick = [this](bool line, int nth) {
        for (CDrawObject* e : view->GetProcess()->GetAllElements())
            if ((AsLine(e) != nullptr) == line && nth-- == 0) return e;
        return static_cast<CDrawObject*>(nullptr);
    };
    const std::vector<std::vector<std::pair<bool, int>>> selections = {
        {{true, 0}}, {{false, 0}}, {{true, 3}, {false, 9}}, {{false, 2}, {true, 12}, {false, 5}}};
    for (const auto& chosen : selections) {
        ASSERT_EQ(LoadInto(*view, sample), 0);
        view->ScrollToDevice({0, 0});
        Paint();
        const std::size_t before = view->GetProcess()->GetAllElements().size();
        view->ClearSelection();
        std::vector<std::u16string> ids;
        for (auto [line, nth] : chosen) {
            CDrawObject* e = pick(line, nth);
            ASSERT_NE(e, nullptr);
            ids.push_back(e->GetID());
            view->AddToSelection(e);
        }
        view->SetFocus();
        system.KeyPress(VK_DELETE);
        Paint();
        EXPECT_LT(view->GetProcess()->GetAllElements().size(), before);
        EXPECT_TRUE(view->GetSelection().empty());
        for (const std::u16string& id : ids) EXPECT_EQ(Find(id.c_str()), nullptr);
    }
}

namespace {

class CHostedEditView : public CWfEditView {};

class CMail : public IQmPostMail {
public:
    explicit CMail(void* object) : m_object(object) {}
    std::intptr_t GetIntegerParameter() const override { return 0; }
    void* GetObjectParameter() const override { return m_object; }

private:
    void* m_object;
};

// The route's records as a document a fresh view loads.
std::u16string RouteOf(CDrawProcess& process) {
    std::string nodes, lines;
    for (CDrawObject* e : process.GetAllElements()) {
        e->PrevSave();
        std::string& into = AsLine(e) ? lines : nodes;
        into += (into.empty() ? "" : ",") + e->ToJsonUtf8();
    }
    return platform::FromUtf8("{\"WorkNodes\":[" + nodes + "],\"WorkLines\":[" + lines + "]}");
}

}  // namespace

// A host saves a node's and a line's page itself and sends the
// property-changed mail: at every scale the window then shows what a fresh
// view of the edited route shows, name, caption place, pen and route.
TEST_F(EditDoor, PagesSavedAndMailedShowAsAFreshViewOfTheEditedRoute) {
    CWnd host;
    ASSERT_TRUE(host.Create(nullptr, nullptr, WS_VISIBLE, CRect(0, 0, 900, 700), nullptr, 0));
    auto* edit = new CHostedEditView;  // deletes itself with its window
    ASSERT_TRUE(
        edit->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 640, 480), &host, 7));
    edit->OnInitialUpdate();
    CWfDesignerView& canvas = *edit->GetDesignView();
    canvas.SetZoomSizes({1400, 1000});
    for (float scale : {0.5f, 0.8f, 2.0f}) {
        SCOPED_TRACE(testing::Message() << "scale " << scale);
        ASSERT_EQ(LoadInto(canvas, kRoute), 0);
        canvas.ZoomFromOriginal(scale);
        for (int i = 0; i < 3; ++i) {
            canvas.Invalidate(true);
            system.Pump();
        }
        CDrawObject* node = canvas.GetProcess()->FindObjByID(u"10");
        CDrawObject* link = canvas.GetProcess()->FindObjByID(u"L20");
        wfitems::FillOperationItem(operation);
        wfitems::FillLineItem(line);
        {
            CWFItemPropertyForWorkNode page(*node, operation);
            page.CreateFrom();
            page.GetProperty(0)->GetSubItem(0)->SetValue(u"一个长得多的工序名");
            page.GetProperty(0)->GetSubItem(3)->SetValue(u"工位上方");
            page.Save();
        }
        {
            CWFItemPropertyForWorkLine page(*link, line);
            page.CreateFrom();
            page.GetProperty(0)->GetSubItem(0)->SetValue(u"连线甲");
            page.GetProperty(0)->GetSubItem(5)->SetValue(u"5");
            page.GetProperty(0)->GetSubItem(6)->SetValue(u"从上垂直拐弯");
            page.Save();
        }
        CMail nodeMail(node), lineMail(link);
        EXPECT_EQ(edit->OnPropertyChanged(&nodeMail), 0);
        EXPECT_EQ(edit->OnPropertyChanged(&lineMail), 0);
        for (int i = 0; i < 4; ++i) {
            canvas.Invalidate(true);
            system.Pump();
        }

        CWfDesignerView fresh;
        fresh.m_bAutoDelete = false;
        ASSERT_TRUE(fresh.Create(nullptr, nullptr, WS_VISIBLE, CRect(0, 0, 640, 480), nullptr, 0));
        fresh.SetZoomSizes({1400, 1000});
        const std::u16string edited = RouteOf(*canvas.GetProcess());
        ASSERT_EQ(LoadInto(fresh, edited), 0);
        fresh.ZoomFromOriginal(scale);
        for (int i = 0; i < 4; ++i) {
            fresh.Invalidate(true);
            system.Pump();
        }
        CRect client;
        canvas.GetClientRect(&client);
        int differ = 0, ink = 0;
        for (int y = 0; y < client.Height(); ++y)
            for (int x = 0; x < client.Width(); ++x) {
                const COLORREF a = canvas.GetClientPixel(CPoint(x, y));
                differ += a != fresh.GetClientPixel(CPoint(x, y));
                ink += (a & 0xFFFFFF) != 0xFFFFFF;
            }
        EXPECT_EQ(differ, 0);
        EXPECT_GT(ink, 100) << "the window shows the route";
        fresh.DestroyWindow();
    }
    host.DestroyWindow();
}
