// The designer's context menus on the headless binding: menus built from
// the menu configuration, items enabled by their procedures, the chosen
// command posted to the view and run, and what reading a bad configuration
// drops and logs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "designer/CWfDesignerView.h"
#include "foundation/CErrorInfoReporter.h"
#include "foundation/ErrorCodes.h"
#include "model/CDrawLine.h"
#include "model/CDrawProcess.h"
#include "model/CDrawWorkNode.h"
#include "platform/CMenu.h"
#include "platform/CString.h"
#include "platform/headless/CHeadlessServices.h"
#include "platform/headless/CHeadlessWindowSystem.h"
#include "platform/qt/QtSurface.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// Republishes protected members through using-declarations, so a test can set the selection or the
// next identifier directly and compare the command tables with the menu configuration.
class CMenuProbeView : public CWfDesignerView {
public:
    using CWfDesignerView::m_cmdItems;
    using CWfDesignerView::m_cmdNames;
    using CWfDesignerView::m_menuConfig;
    using CWfDesignerView::m_nNextCmdID;
    using CWfDesignerView::m_selection;

    // Counts before handing over to the view's own drawing. Tests compare the count before and
    // after a command to learn whether it caused a redraw.
    void OnDraw(CDC* dc) override {
        ++paints;
        CWfDesignerView::OnDraw(dc);
    }
    int paints = 0;
};

// One shown entry: its caption, identifier and whether it can be chosen.
struct Shown {
    // UTF-8, converted from the menu's UTF-16 text, so expected captions can be written as plain
    // string literals.
    std::string caption;
    UINT id;
    bool enabled;
    bool operator==(const Shown&) const = default;
};

// Lets a failed comparison print entries as readable text. It stands in the same namespace as
// Shown, where argument-dependent lookup from googletest finds it.
std::ostream& operator<<(std::ostream& os, const Shown& s) {
    return os << "{" << s.caption << ", " << s.id << ", " << (s.enabled ? "enabled" : "grayed")
              << "}";
}

// Reduces the menu service's items to what the tests compare, keeping their order.
std::vector<Shown> Entries(const std::vector<MenuItem>& items) {
    std::vector<Shown> out;
    for (const MenuItem& i : items) {
        // Separators are tested first and take one fixed form, so comparisons do not depend on the
        // text or identifier a separator item carries. For other items either flag, grayed or
        // disabled, means the entry cannot be chosen.
        if (i.flags & MF_SEPARATOR) out.push_back({"-", 0, false});
        else
            out.push_back({platform::ToUtf8(i.text), i.id, !(i.flags & (MF_GRAYED | MF_DISABLED))});
    }
    return out;
}

// Builds one menu entry as JSON text. The arguments are spliced in without escaping, so they must
// not hold quotes or backslashes. An empty update leaves the "Update" member out instead of
// writing an empty one: Item("A", "a", "Grant") gives
// {"Type":"Item","ID":"A","Caption":"a","Command":"Grant"}.
std::string Item(const std::string& id, const std::string& caption, const std::string& command,
                 const std::string& update = "") {
    return R"({"Type":"Item","ID":")" + id + R"(","Caption":")" + caption + R"(","Command":")" +
           command + "\"" + (update.empty() ? "" : R"(,"Update":")" + update + "\"") + "}";
}

// A menu file of one kind holding the items.
std::string MenuFile(int kind, std::initializer_list<std::string> items) {
    std::string file = "{\"" + std::to_string(kind) + "\":[";
    // The text ends in '[' only before the first item, since an item ends in '}'; later items
    // therefore get a comma in front. Two items X and Y of kind 2 give {"2":[X,Y]}.
    for (const std::string& item : items) file += (file.back() == '[' ? "" : ",") + item;
    return file + "]}";
}

// The value of one procedure table member: the library to load and the procedure in it. The caller
// supplies the member's key, which is the name that menu items refer to.
std::string Entry(const std::string& body, const std::string& procedure) {
    return R"({"BodyName":")" + body + R"(","ProcedureName":")" + procedure + R"("})";
}

// A current folder of its own whose ProductLine/ holds the files the view
// reads when it is made, a log folder of its own, headless services with
// scripted menu choices and a headless window system with pixels.
class ContextMenus : public testing::Test {
protected:
    // m_cwd is initialised from m_dir, so m_dir has to stay declared before it; members are
    // initialised in declaration order, whatever this list says.
    ContextMenus() : m_cwd(m_dir.Path()) {
        // fs::copy_file does not create missing folders, so ProductLine has to exist before
        // UseBundledConfig copies into it.
        fs::create_directories(m_dir / "ProductLine");
        // The value is copied into a string at once, because the later setenv may invalidate the
        // pointer getenv returned. An unset variable leaves m_oldLog without a value, which
        // differs from one set to empty text.
        if (const char* old = std::getenv("WFDESIGNER_LOG_DIR")) m_oldLog = old;
        ::setenv("WFDESIGNER_LOG_DIR", (m_dir / "log").c_str(), 1);
    }
    // Puts the variable back as it was, removing it if it had not been set, so later tests in the
    // same process see the original environment. This body runs before the members are destroyed,
    // so the view still exists at this point.
    ~ContextMenus() override {
        if (m_oldLog) ::setenv("WFDESIGNER_LOG_DIR", m_oldLog->c_str(), 1);
        else ::unsetenv("WFDESIGNER_LOG_DIR");
    }

    void WriteProductLine(const std::string& file, const std::string& content) {
        wftest::WriteFile(m_dir / "ProductLine" / file, content);
    }
    // The test procedures under their own names, plus extra table members.
    void WriteTestTable(const std::string& extra = "") {
        // The table starts as "{" with size 1, so the first entry gets no comma and the following
        // five do.
        std::string table = "{";
        for (const char* p : {"Grant", "Deny", "Silent", "Fail", "Finish", "Unfinished"})
            table +=
                std::string(table.size() > 1 ? "," : "") + "\"" + p + "\":" + Entry(kModule, p);
        // The extra text goes right behind the last entry, so it has to bring its own leading
        // comma, as in ,"NoBody":{...}.
        WriteProductLine("WFStationBody.json", table + extra + "}");
    }
    // Copies the real configuration from the source tree. fs::copy_file without options fails if
    // the target exists, so this is called once per test and not after WriteTestTable or
    // WriteProductLine has written one of these files.
    void UseBundledConfig() {
        for (const char* file : {"WFStationBody.json", "WFStationItem.json", "WFContextMenu.json"})
            fs::copy_file(wftest::SourceDir() / "config/ProductLine" / file,
                          m_dir / "ProductLine" / file);
    }
    // Makes the view (which reads the files) in browse mode, as a window.
    CMenuProbeView& MakeView() {
        // On a repeated call the new view is constructed before the assignment destroys the old
        // one. References and nodes obtained from the earlier view are invalid afterwards.
        m_view = std::make_unique<CMenuProbeView>();
        // The unique_ptr owns the view, so the view must not also delete itself when its window
        // goes away.
        m_view->m_bAutoDelete = false;
        // Menus are shown in browse mode only; in edit or locked mode ShowContextMenu returns 0
        // and asks nothing.
        m_view->SetMode(CWfDesignerView::WFVM_BROWSE);
        // An EXPECT rather than an ASSERT, since ASSERT macros return without a value and cannot
        // be used in a function that returns a reference.
        EXPECT_TRUE(
            m_view->Create(nullptr, nullptr, WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
        // Delivers what creating the window queued, so those messages are not mistaken later for
        // the effect of a command.
        system.Pump();
        return *m_view;
    }
    // Needs MakeView first, as the node goes into the view's process, which keeps it; the returned
    // pointer is for the test's use and must not be deleted. The name and rectangle are the same
    // for each node, so tests tell nodes apart by identifier.
    CDrawWorkNode* AddNode(const std::u16string& id, const std::u16string& station,
                           LONG objectType = 0) {
        auto* node = new CDrawWorkNode();
        node->SetID(id);
        node->SetName(u"镗孔");
        node->SetElementType(0);
        node->SetObjectType(objectType);
        node->SetRefStationID(station);
        node->SetRect(CRect(10, 10, 50, 50));
        m_view->GetProcess()->AddElement(node);
        return node;
    }
    // Replaces the selection directly, without mouse input. A null element leaves it empty, which
    // is how the tests reach the canvas menu.
    void Select(CDrawObject* element) {
        m_view->m_selection.clear();
        if (element) m_view->m_selection.push_back(element);
    }
    // Shows the menu of the kind, answering with the enabled entry of that
    // caption (none: dismissed), delivers the posted command and returns
    // what was shown.
    std::vector<Shown> Show(int kind, const std::string& choose = "") {
        // The answer must be queued before the menu is opened, because ShowContextMenu returns
        // with the choice already made.
        if (choose.empty()) services.menu.QueueChoice(0);
        else services.menu.QueueCaption(platform::FromUtf8(choose));
        // Remembered so that a call which shows no menu can be told apart. Without the comparison,
        // back() below would return the entries of an earlier menu, or read an empty list.
        const std::size_t askedBefore = services.menu.GetAsked().size();
        m_view->ShowContextMenu(kind, CPoint(100, 80));
        // The chosen command is posted, not run inside ShowContextMenu. Without this pump the
        // caller would still see the previous command's result, node values and paint count.
        system.Pump();
        if (services.menu.GetAsked().size() != askedBefore + 1) return {};
        EXPECT_EQ(m_view->GetLastMenuKind(), kind);
        return Entries(services.menu.GetAsked().back().items);
    }
    std::string Log() const {
        std::string all;
        // With an error code the iterator becomes an end iterator when the log folder does not
        // exist, so the result is empty text instead of an exception. The files come in no fixed
        // order, which is why tests search for fragments.
        std::error_code ec;
        for (const auto& file : fs::directory_iterator(m_dir / "log", ec))
            all += wftest::ReadFile(file.path());
        return all;
    }

    const std::string kModule = WF_MENU_PROCEDURES_FILE;
    wftest::TempDir m_dir;
    wftest::ScopedCwd m_cwd;
    std::optional<std::string> m_oldLog;
    CScopedHeadlessServices services;
    CHeadlessWindowSystem system{&MakeQtSurface};
    CScopedWindowSystem scope{system};
    // Declared last and so destroyed first, while the window system and the services it uses are
    // still installed.
    std::unique_ptr<CMenuProbeView> m_view;
};

constexpr UINT kFirst = CWfDesignerView::kFirstCommandID;

}  // namespace

// ---- the bundled configuration and route tools --------------------------

TEST_F(ContextMenus, BundledNodeMenuGraysTheStationCheckWhereItDoesNotApply) {
    UseBundledConfig();
    MakeView();
    CDrawWorkNode* withStation = AddNode(u"5", u"ST-MC-01");
    CDrawWorkNode* without = AddNode(u"8", u"");

    Select(withStation);
    // The separator uses up no identifier: the entry after it has kFirst + 2, directly following
    // the kFirst + 1 before it.
    const std::vector<Shown> expected = {{"查看记录", kFirst, true},
                                         {"检查工位", kFirst + 1, true},
                                         {"-", 0, false},
                                         {"标记为已检验", kFirst + 2, true},
                                         {"统计工步", kFirst + 3, true}};
    EXPECT_EQ(Show(0), expected);
    Select(without);
    // The identifier is the same as in the first showing; only the enabled state follows the new
    // selection.
    EXPECT_EQ(Show(0)[1], (Shown{"检查工位", kFirst + 1, false}));
}

TEST_F(ContextMenus, BundledCommandsRunOnTheSelectedElementAndMarkingRedraws) {
    UseBundledConfig();
    CMenuProbeView& view = MakeView();
    CDrawWorkNode* node = AddNode(u"5", u"ST-MC-01");
    Select(node);

    int paints = view.paints;
    const unsigned revision = view.GetEditRevision();
    std::vector<CWfEditChange> told;
    // Set after the node was added, so the list holds only changes reported from here on.
    view.SetEditObserver([&](const CWfEditChange& c) { told.push_back(c); });
    Show(0, "查看记录");
    EXPECT_EQ(view.GetEditRevision(), revision) << "a command that changes nothing is no edit";
    EXPECT_EQ(view.GetLastCommandResult(), wf::kOk);
    // The node's identifier 5 in the message shows that the command worked on the selected
    // element.
    EXPECT_NE(view.GetLastCommandAnswer().GetStringValue(u"message").find(u"工作节点[5]"),
              std::u16string::npos);
    EXPECT_TRUE(view.GetLastCommandAnswer().IsExist(u"record"));
    EXPECT_EQ(view.paints, paints) << "a command without \"__finished__\" does not redraw";

    Show(0, "标记为已检验");
    EXPECT_TRUE(node->GetPropertyBoolValue(u"inspected").second);
    EXPECT_EQ(view.GetEditRevision(), revision + 1);
    // Checked after both commands, so the single entry also proves that viewing the record
    // reported nothing.
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].kind, CWfDesignerView::EditKind::Command);
    EXPECT_EQ(told[0].name, u"标记为已检验") << "named after the menu item";
    ASSERT_EQ(told[0].after.size(), 1u);
    EXPECT_NE(told[0].after[0].text.find("inspected"), std::string::npos);
    EXPECT_GT(view.paints, paints);
    // Once inspected, the item no longer applies.
    EXPECT_EQ(Show(0)[3], (Shown{"标记为已检验", kFirst + 2, false}));
}

TEST_F(ContextMenus, BundledLineAndCanvasMenus) {
    UseBundledConfig();
    CMenuProbeView& view = MakeView();
    CDrawWorkNode* a = AddNode(u"1", u"ST-MC-01");
    CDrawWorkNode* b = AddNode(u"2", u"ST-MC-02");
    auto* line = new CDrawLine();
    line->SetID(u"3");
    line->SetStartObj(a);
    line->SetEndObj(b);
    // As a loaded line's record holds them.
    line->SetElementType(1);
    line->SetStringValue(u"StartID", u"1");
    line->SetStringValue(u"EndID", u"2");
    view.GetProcess()->AddElement(line);

    Select(line);
    EXPECT_EQ(Show(1, "查看两端"),
              (std::vector<Shown>{{"查看记录", kFirst, true}, {"查看两端", kFirst + 1, true}}));
    EXPECT_EQ(view.GetLastCommandAnswer().GetStringValue(u"EndID"), u"2");

    Select(nullptr);
    // The identifier is kFirst + 2 although this is the menu's only entry: the line menu shown
    // before already took kFirst and kFirst + 1, and the numbering runs across the view's menus.
    EXPECT_EQ(Show(2, "检查工位目录"), (std::vector<Shown>{{"检查工位目录", kFirst + 2, true}}));
    EXPECT_TRUE(view.GetLastCommandAnswer().GetPropertyBoolValue(u"__result__").second);
    EXPECT_EQ(view.GetLastCommandAnswer().GetLongValue(u"count"), 8);
}

// ---- identifiers, enabling and running, with the test procedures --------

TEST_F(ContextMenus, OneNameSharesOneIdentifierAcrossMenusAndKeepsTheFirstItem) {
    WriteTestTable();
    // The file lists the line menu before the node menu, while the test shows the node menu first.
    // This separates the order in the file from the order in which identifiers are handed out.
    WriteProductLine("WFContextMenu.json", "{\"1\":[" + Item("Same", "as line", "Grant") +
                                               "],\"0\":[" + Item("Other", "other", "Grant") + "," +
                                               Item("Same", "as node", "Finish", "Deny") + "]}");
    CMenuProbeView& view = MakeView();
    CDrawWorkNode* node = AddNode(u"1", u"");
    Select(node);

    // The node menu is built first and hands out the identifiers.
    EXPECT_EQ(Show(0),
              (std::vector<Shown>{{"other", kFirst, true}, {"as node", kFirst + 1, false}}));
    EXPECT_EQ(Show(1), (std::vector<Shown>{{"as line", kFirst + 1, false}}))
        << "the line menu's item is enabled by the item stored first";
    // The configuration owns the items and the command table only points at them, so the table
    // entry must be the very object at index 1 of kind 0, not an equal copy.
    EXPECT_EQ(view.m_cmdItems.at(kFirst + 1), view.m_menuConfig.at(0)[1].get());
    int id = 0;
    EXPECT_TRUE(view.GetExistCommandID(u"Same", id));
    EXPECT_EQ(id, static_cast<int>(kFirst + 1));
    EXPECT_FALSE(view.GetExistCommandID(u"same", id)) << "names compare exactly";
}

TEST_F(ContextMenus, AnItemIsEnabledByItsProcedureAndWhenTheProcedureCannotAnswer) {
    WriteTestTable(",\"NoBody\":" + Entry("", "Grant") +
                   ",\"Gone\":" + Entry("libnot-there.so", "Grant"));
    struct Case {
        const char* update;
        bool enabled;
    };
    const Case cases[] = {
        {"Grant", true},   {"Deny", false}, {"Silent", false},  // ran without a "__result__"
        {"Fail", true},                                         // failed, whatever it answered
        {"Missing", true},                                      // no entry in the procedure table
        {"NoBody", true},                                       // an entry without a library
        {"Gone", true},                                         // a library that cannot be loaded
    };
    std::string items;
    // Identifier, caption and update procedure share one name, so shown[i] belongs to cases[i].
    // The command is Grant throughout, which makes "runs" count chosen items.
    for (const Case& c : cases)
        items +=
            std::string(items.empty() ? "" : ",") + Item(c.update, c.update, "Grant", c.update);
    WriteProductLine("WFContextMenu.json", "{\"0\":[" + items + "]}");
    MakeView();
    CDrawWorkNode* node = AddNode(u"1", u"");
    Select(node);

    const std::vector<Shown> shown = Show(0);
    // The loop below indexes cases by the position shown, so a wrong size has to stop the test
    // here.
    ASSERT_EQ(shown.size(), std::size(cases));
    for (std::size_t i = 0; i < shown.size(); ++i)
        EXPECT_EQ(shown[i].enabled, cases[i].enabled) << cases[i].update;
    // The procedure is asked with its own name and the view mode.
    EXPECT_EQ(node->GetStringValue(u"asked_text"), u"Fail");
    // Text and mode were left by the last update procedure that could run. That is Fail, as the
    // three cases behind it in the menu reach no procedure.
    EXPECT_EQ(node->GetLongValue(u"asked_mode"), CWfDesignerView::WFVM_BROWSE);

    // Grant has by now also been asked as an update procedure, so a count of 0 shows that such
    // questions do not count as runs.
    Show(0, "Deny");
    EXPECT_EQ(node->GetLongValue(u"runs"), 0) << "a grayed item cannot be chosen";
    Show(0, "Fail");
    EXPECT_EQ(node->GetLongValue(u"runs"), 1) << "an item whose procedure failed runs its command";
}

TEST_F(ContextMenus, OnlySeparatorInItsOwnLetterCaseDrawsASeparator) {
    WriteTestTable();
    WriteProductLine(
        "WFContextMenu.json",
        "{\"2\":[" + Item("A", "a", "Grant") +
            R"(,{"Type":"separator"},{"Type":"SEPARATOR"},{"Type":"Separator"},)" +
            R"({"Type":"item","ID":"B","Caption":"b","Command":"Grant"},{"Type":""},)" +
            Item("C", "c", "Grant") + "]}");
    MakeView();
    // Of seven entries three remain. The dropped "item" entry B takes no identifier, so c gets
    // kFirst + 1.
    EXPECT_EQ(Show(2),
              (std::vector<Shown>{{"a", kFirst, true}, {"-", 0, false}, {"c", kFirst + 1, true}}));
}

TEST_F(ContextMenus, TheCanvasIsRedrawnOnlyWhenARunCommandAnswersFinished) {
    WriteTestTable();
    struct Case {
        const char* command;
        bool redrawn;
        int runs;
    };
    const Case cases[] = {{"Finish", true, 1},
                          {"Unfinished", false, 1},
                          {"Grant", false, 1},
                          {"Fail", false, 1},
                          {"Missing", false, 0}};
    std::string items;
    // Grant as the update procedure keeps each item enabled, so a count of 0 for Missing comes
    // from its command having no table entry and not from a grayed item.
    for (const Case& c : cases)
        items +=
            std::string(items.empty() ? "" : ",") + Item(c.command, c.command, c.command, "Grant");
    WriteProductLine("WFContextMenu.json", "{\"0\":[" + items + "]}");
    CMenuProbeView& view = MakeView();

    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // A new node for each case, so "runs" starts from zero and the expected counts do not add
        // up across cases.
        CDrawWorkNode* node = AddNode(platform::FromUtf8(c.command), u"");
        Select(node);
        const int paints = view.paints;
        Show(0, c.command);
        EXPECT_EQ(view.paints > paints, c.redrawn);
        EXPECT_EQ(node->GetLongValue(u"runs"), c.runs);
    }
}

TEST_F(ContextMenus, MenusShowOnlyInBrowseModeAndAKindWithoutAMenuGivesNone) {
    WriteTestTable();
    WriteProductLine("WFContextMenu.json", "{\"2\":[" + Item("A", "a", "Grant") + "]}");
    CMenuProbeView& view = MakeView();
    for (auto mode : {CWfDesignerView::WFVM_EDIT, CWfDesignerView::WFVM_LOCKED}) {
        view.SetMode(mode);
        EXPECT_EQ(view.ShowContextMenu(2, CPoint(5, 5)), 0u);
    }
    EXPECT_TRUE(services.menu.GetAsked().empty());

    view.SetMode(CWfDesignerView::WFVM_BROWSE);
    // A deliberately invalid non-null value that is not dereferenced. It proves that CreateMenu
    // itself sets the pointer to null when the kind has no menu.
    CMenu* menu = reinterpret_cast<CMenu*>(1);
    EXPECT_EQ(view.CreateMenu(0, menu), wf::kNothingDone);
    EXPECT_EQ(menu, nullptr);
    EXPECT_EQ(view.ShowContextMenu(0, CPoint(5, 5)), 0u);
    EXPECT_TRUE(services.menu.GetAsked().empty());

    services.menu.QueueChoice(kFirst);
    // The return value is the chosen identifier. Nothing is pumped here, so the test covers the
    // choice and not the command posted for it.
    EXPECT_EQ(view.ShowContextMenu(2, CPoint(5, 5)), kFirst);
    ASSERT_EQ(services.menu.GetAsked().size(), 1u);
    EXPECT_EQ(services.menu.GetAsked()[0].screen, CPoint(5, 5));
    EXPECT_EQ(services.menu.GetAsked()[0].owner, view.GetSafeHwnd());
}

TEST_F(ContextMenus, UpdateRequestsForHandedOutIdentifiersAnswerFromTheProcedure) {
    WriteTestTable();
    WriteProductLine("WFContextMenu.json", "{\"2\":[" + Item("A", "a", "Grant", "Deny") + "," +
                                               Item("B", "b", "Grant") + "]}");
    CMenuProbeView& view = MakeView();
    // Identifiers are handed out when a menu is built, so the menu has to be shown once before its
    // updates can be answered.
    Show(2);
    struct Case {
        UINT id;
        bool taken, enabled;
    };
    // Two names were handed out, so kFirst + 2 is unknown: the request is not taken and the
    // enabled state stays true.
    for (const Case& c :
         {Case{kFirst, true, false}, Case{kFirst + 1, true, true}, Case{kFirst + 2, false, true}}) {
        CCmdUI ui;
        ui.m_nID = c.id;
        EXPECT_EQ(view.OnCmdMsg(c.id, CN_UPDATE_COMMAND_UI, &ui), c.taken) << c.id;
        EXPECT_EQ(ui.m_bEnabled, c.enabled) << c.id;
    }
}

// ---- bad input ----------------------------------------------------------

TEST_F(ContextMenus, DroppedEntriesAreCodedAndLoggedAndTheRestIsShown) {
    WriteTestTable();
    WriteProductLine("WFContextMenu.json", R"({
        "0": [5, {"Type": 1}, {"ID": "x"}, {"Type":"Item","Caption":"c","Command":"Grant"},
              {"Type":"Item","ID":"x","Command":"Grant"}, {"Type":"Item","ID":"x","Caption":"c"},
              {"Type":"Item","ID":["x"],"Caption":"c","Command":"Grant"},
              {"Type":"Item","ID":"x","Caption":{},"Command":"Grant"},
              {"Type":"Item","ID":"x","Caption":"c","Command":"Grant","Update":false},
              {"Type":"Item","ID":"ok","Caption":"kept","Command":"Grant"}],
        "1": {"Type":"Item"},
        "7": [], "-1": [], "01": [], "node": [],
        "2": "menu",
        "0": [{"Type":"Item","ID":"again","Caption":"again","Command":"Grant"}]
    })");
    CMenuProbeView& view = MakeView();

    std::vector<HRESULT> codes;
    for (const auto& p : view.GetMenuProblems()) codes.push_back(p.code);
    const HRESULT wrong = wf::kJsonMemberWrongType, absent = wf::kJsonMemberAbsent,
                  kind = wf::kMenuBadKind;
    // One code per problem in file order. In the first "0" the number 5 and the numeric "Type" are
    // of wrong type, four entries lack a member, and three hold a member of wrong type; the object
    // under "1" makes the tenth. "7", "-1", "01" and "node" are bad kinds, "menu" is no array, and
    // the repeated "0" counts as a bad kind.
    EXPECT_EQ(codes,
              (std::vector<HRESULT>{wrong, wrong, absent, absent, absent, absent, wrong, wrong,
                                    wrong, wrong, kind, kind, kind, kind, wrong, kind}));
    EXPECT_NE(Log().find("0x85080001"), std::string::npos);
    // Entries are counted from 0, so entry 2 is the third one, {"ID": "x"}.
    EXPECT_NE(Log().find("kind \"0\", entry 2: no \"Type\""), std::string::npos) << Log();

    Select(AddNode(u"1", u""));
    // Only the first "0" supplies items; "again" from the repeated one is missing. The nine
    // dropped entries took no identifiers, so the kept one has kFirst.
    EXPECT_EQ(Show(0, "kept"), (std::vector<Shown>{{"kept", kFirst, true}}));
    EXPECT_EQ(view.GetLastCommandResult(), wf::kOk);
    CMenu* menu = nullptr;
    EXPECT_EQ(view.CreateMenu(1, menu), wf::kNothingDone);
    EXPECT_EQ(view.CreateMenu(2, menu), wf::kNothingDone);
}

// An empty "ID" is a name the items holding it share, an empty "Command"
// names no procedure: both are shown enabled, and choosing the second runs
// nothing.
TEST_F(ContextMenus, EmptyNamesAndCommandsAreShownEnabledAndRunNothing) {
    WriteTestTable();
    WriteProductLine("WFContextMenu.json",
                     MenuFile(0, {Item("", "no name", "Grant"), Item("", "no name again", "Deny"),
                                  Item("none", "no command", "")}));
    CMenuProbeView& view = MakeView();
    // Empty text is accepted as a value; it is an absent member that counts as a problem.
    EXPECT_TRUE(view.GetMenuProblems().empty());
    CDrawWorkNode* node = AddNode(u"1", u"");
    Select(node);

    // The two items with an empty "ID" share kFirst, so the third entry gets kFirst + 1.
    EXPECT_EQ(Show(0, "no command"), (std::vector<Shown>{{"no name", kFirst, true},
                                                         {"no name again", kFirst, true},
                                                         {"no command", kFirst + 1, true}}));
    EXPECT_EQ(node->GetLongValue(u"runs"), 0);
    Show(0, "no name");
    EXPECT_EQ(node->GetLongValue(u"runs"), 1) << "the first item of the name runs";
}

TEST_F(ContextMenus, AFileThatCannotBeReadMeansNoMenusAndIsLoggedWithItsCode) {
    WriteTestTable();
    struct Case {
        const char* content;
        HRESULT code;
    };
    // Null content means that no file is written. A missing file is no problem to report, hence
    // kOk, while the two unreadable ones each leave exactly one.
    const Case cases[] = {
        {"{\"0\": [", wf::kJsonParseError}, {"[1, 2]", wf::kJsonNotObject}, {nullptr, wf::kOk}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content ? c.content : "no file");
        fs::remove(m_dir / "ProductLine" / "WFContextMenu.json");
        if (c.content) WriteProductLine("WFContextMenu.json", c.content);
        // The file is read when a view is made, so each case needs a new view.
        CMenuProbeView& view = MakeView();
        EXPECT_TRUE(view.m_menuConfig.empty());
        if (c.code == wf::kOk) {
            EXPECT_TRUE(view.GetMenuProblems().empty());
        } else {
            ASSERT_EQ(view.GetMenuProblems().size(), 1u);
            EXPECT_EQ(view.GetMenuProblems()[0].code, c.code);
            // The log keeps growing over the cases, but the two codes differ, so a match cannot
            // stem from the earlier case.
            EXPECT_NE(Log().find(platform::ToUtf8(CErrorInfoReporter::CodeKey(c.code))),
                      std::string::npos);
        }
        EXPECT_EQ(Show(2), std::vector<Shown>{});
    }
}

TEST_F(ContextMenus, ThreeHundredCommandsAllShownAndEveryOneRuns) {
    WriteTestTable();
    constexpr int kCommands = 300;
    std::string items, table;
    for (int i = 0; i < kCommands; ++i) {
        std::string name = "C";
        name += std::to_string(i);
        items += std::string(i ? "," : "") + Item(name, name, name);
        // Appended piece by piece: GCC 12 misreads the chained operator+ here
        // as an overlapping copy (-Wrestrict).
        table += ",\"";
        table += name;
        table += "\":";
        table += Entry(kModule, "Grant");
    }
    // Writes the table again, now with the 300 further entries. The collected text starts with a
    // comma, as WriteTestTable expects of its extra members.
    WriteTestTable(table);
    WriteProductLine("WFContextMenu.json", "{\"0\":[" + items + "]}");
    CMenuProbeView& view = MakeView();
    CDrawWorkNode* node = AddNode(u"1", u"");
    Select(node);

    const std::vector<Shown> shown = Show(0);
    ASSERT_EQ(shown.size(), static_cast<std::size_t>(kCommands));
    for (int i = 0; i < kCommands; ++i) {
        EXPECT_EQ(shown[i].id, kFirst + i);
        EXPECT_TRUE(shown[i].enabled);
        // Posted straight to the view without opening a menu each time. The 300 commands wait in
        // the queue until the single pump after the loop.
        view.PostMessage(WM_COMMAND, shown[i].id, 0);
    }
    system.Pump();
    // Each command is Grant, which raises "runs" by one, so 300 means that no command was lost or
    // run twice.
    EXPECT_EQ(node->GetLongValue(u"runs"), kCommands) << "beyond 30200 too";
}

TEST_F(ContextMenus, NamesBeyondTheLastIdentifierAreNotShownAndLogged) {
    WriteTestTable();
    WriteProductLine(
        "WFContextMenu.json",
        MenuFile(2, {Item("A", "a", "Grant"), Item("B", "b", "Grant"), Item("C", "c", "Grant")}));
    CMenuProbeView& view = MakeView();
    // Set before the first menu is built, leaving a single identifier to hand out: "A" receives
    // it, while "B" and "C" get none and are left out.
    view.m_nNextCmdID = CWfDesignerView::kLastCommandID;
    const UINT last = CWfDesignerView::kLastCommandID;
    EXPECT_EQ(Show(2), (std::vector<Shown>{{"a", last, true}}));
    EXPECT_NE(Log().find("0x85080002"), std::string::npos);
    // Identifiers of the framework's own commands are not the view's.
    EXPECT_FALSE(view.OnCmdMsg(last + 1, CN_COMMAND, nullptr));
    // The last identifier itself belongs to the range; the one above it does not.
    EXPECT_TRUE(view.OnCmdMsg(last, CN_COMMAND, nullptr));
}
