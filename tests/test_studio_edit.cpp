// Editing in wfstudio on the offscreen platform with real Qt events: a
// route built from the palette by mouse, saved and opened again; the undo
// history over edits of every kind; undo while typing a name.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>
#include <QUndoStack>

#include <set>

#include "CCanvasHost.h"
#include "CPaletteDock.h"
#include "CPropertiesDock.h"
#include "CStudioActions.h"
#include "CStudioHistory.h"
#include "CStudioStatusBar.h"
#include "designer/CWfDesignerView.h"
#include "designer/CWFItemPropertyBase.h"
#include "model/CDrawLine.h"
#include "model/CDrawProcess.h"
#include "model/ElementKind.h"
#include "platform/CEdit.h"
#include "platform/CMenu.h"
#include "platform/CString.h"
#include "platform/qt/CQtPropertyListWidget.h"
#include "platform/qt/CQtServices.h"
#include "support/RouteFixture.h"
#include "support/StudioFixture.h"
#include "support/StudioInput.h"

namespace fs = std::filesystem;
using wftest::ReadFile;
using wftest::kSample;
using wftest::Q;
using wftest::StudioFixture;
using namespace wftest::input;

namespace {


// Each element as "id name type rect" or "id start>end".
std::set<std::string> Summary(CStudioWindow& w) {
    // A set, so the order of the elements does not count. The work step is placed last but saved
    // inside the first operation's brackets, so a reopened route may list its elements in another
    // order.
    std::set<std::string> out;
    for (CDrawObject* e : w.Canvas()->View()->GetProcess()->GetAllElements()) {
        const CRect r = e->GetRect();
        // A line is described by its ends and not by its rectangle. Both ends must be attached,
        // since they are used without a check.
        if (CDrawLine* l = AsLine(e))
            out.insert(platform::ToUtf8(e->GetID() + u" " + l->GetStartObj()->GetID() + u">" +
                                        l->GetEndObj()->GetID()));
        else
            out.insert(platform::ToUtf8(e->GetID() + u" " + e->GetName()) + " " +
                       std::to_string(e->GetObjectType()) + " " + std::to_string(r.left) + "," +
                       std::to_string(r.top) + "," + std::to_string(r.right) + "," +
                       std::to_string(r.bottom));
    }
    return out;
}

// From the palette by mouse: two operations and a work step, the step
// connected into the first operation and the first to the second. Each
// gesture's document is added to docs when given. Returns the nodes.
std::vector<CDrawObject*> BuildRoute(CStudioWindow& w, std::vector<std::string>* docs = nullptr) {
    QWidget* viewport = Viewport(w);
    const auto done = [&] {
        if (docs) docs->push_back(w.RouteDocument());
    };
    ChoosePalette(w, "工序");
    Click(viewport, {120, 120});
    done();
    Click(viewport, {420, 120});
    done();
    ChoosePalette(w, "工步");
    Click(viewport, {120, 330});
    done();
    const std::vector<CDrawObject*> nodes = Nodes(w);
    if (nodes.size() != 3) return nodes;
    ChoosePalette(w, "连线");
    Drag(viewport, DeviceCentre(w, nodes[2]), DeviceCentre(w, nodes[0]));
    done();
    Drag(viewport, DeviceCentre(w, nodes[0]), DeviceCentre(w, nodes[1]));
    done();
    return nodes;
}

}  // namespace

TEST(StudioEdit, ARouteBuiltWithThePaletteByMouseIsSavedAndOpensAgainTheSame) {
    StudioFixture f;
    CStudioWindow& w = f.Open();
    const std::vector<CDrawObject*> nodes = BuildRoute(w);
    ASSERT_EQ(nodes.size(), 3u);
    EXPECT_EQ(nodes[0]->GetObjectType(), 0);
    EXPECT_EQ(nodes[2]->GetObjectType(), 1) << "the third is a work step";
    std::vector<std::pair<std::u16string, std::u16string>> lines;
    for (CDrawObject* e : w.Canvas()->View()->GetProcess()->GetAllElements())
        if (CDrawLine* l = AsLine(e))
            lines.emplace_back(l->GetStartObj()->GetID(), l->GetEndObj()->GetID());
    ASSERT_EQ(lines.size(), 2u);
    // Lines are listed in the order they were drawn, each as start and end, so a line drawn
    // backwards fails here.
    EXPECT_EQ(lines[0], std::make_pair(nodes[2]->GetID(), nodes[0]->GetID()));
    EXPECT_EQ(lines[1], std::make_pair(nodes[0]->GetID(), nodes[1]->GetID()));
    // One history step per gesture: choosing from the palette adds none.
    EXPECT_EQ(w.History()->Stack().count(), 5) << "three places and two connections";
    EXPECT_TRUE(w.IsModified());

    // Ctrl+S asks for a file (the route has none) and writes the edit view's document.
    const fs::path out = f / "first.json";
    // The answer to the file question has to be waiting before the key is pressed, since the
    // question comes up while the key is handled.
    f.paths.push_back(Q(out));
    w.activateWindow();
    // Qt gives a window's shortcuts only to the active window, so the key press would be lost
    // before activation.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
    StudioFixture::Settle();
    ASSERT_TRUE(fs::exists(out));
    EXPECT_FALSE(w.IsModified());
    const auto id = [&](int i) { return platform::ToUtf8(nodes[static_cast<size_t>(i)]->GetID()); };
    // The step leading into an operation stands in that operation's brackets: if the nodes were a,
    // b and c in the order placed, the file's order is "a[c] b".
    EXPECT_EQ(wftest::SavedOrder(ReadFile(out)), id(0) + "[" + id(2) + "] " + id(1));
    const std::set<std::string> built = Summary(w);

    // Opened again: the same elements where they were, and saved again the same file.
    CStudioWindow& again = f.Open();
    ASSERT_TRUE(again.OpenFile(Q(out)));
    EXPECT_EQ(Summary(again), built);
    EXPECT_FALSE(again.History()->Stack().canUndo()) << "opening is not an edit";
    ASSERT_TRUE(again.SaveAs(Q(f / "second.json")));
    EXPECT_EQ(ReadFile(f / "second.json"), ReadFile(out));
}

TEST(StudioEdit, UndoAndRedoOverEditsOfEveryKindRestoreTheExactDocuments) {
    StudioFixture f;
    CStudioWindow& w = f.Open();
    QWidget* viewport = Viewport(w);
    CWfDesignerView* view = w.Canvas()->View();
    // docs[0] is the empty route, so from here on docs[i] is what the route looks like after i
    // history steps.
    std::vector<std::string> docs{w.RouteDocument()};
    const std::vector<CDrawObject*> built = BuildRoute(w, &docs);  // 5 edits: place x3, connect x2
    ASSERT_EQ(built.size(), 3u);
    // Ids are kept because the nodes are deleted, cut and brought back below.
    const std::u16string op1 = built[0]->GetID(), op2 = built[1]->GetID(), step = built[2]->GetID();
    // Requires the edit to change the document and to add exactly one step. After the first move
    // docs holds 7 documents and the stack 6 steps; an edit split into two commands fails here
    // under its own name.
    const auto record = [&](const char* what) {
        docs.push_back(w.RouteDocument());
        EXPECT_NE(docs.back(), docs[docs.size() - 2]) << what << " changed nothing";
        EXPECT_EQ(w.History()->Stack().count(), static_cast<int>(docs.size() - 1))
            << what << " is one step";
    };

    // A right click leaves drawing lines; a node dragged in many mouse steps is one move.
    RightClick(viewport, {700, 500});
    // With line drawing still on, the drags below would draw lines instead of moving nodes.
    ASSERT_FALSE(view->IsDrawLineMode());
    Drag(viewport, DeviceCentre(w, Find(w, op2)), DeviceCentre(w, Find(w, op2)) + QPoint(40, 90),
         12);
    record("move");
    // A band round both operations, then one of them dragged: a group move.
    Drag(viewport, {60, 40}, {560, 250});
    // A lower bound, because other elements inside the band may be selected as well.
    ASSERT_GE(view->GetSelection().size(), 2u);
    // Only the first operation is grabbed, yet the whole selection has to follow as one step.
    Drag(viewport, DeviceCentre(w, Find(w, op1)), DeviceCentre(w, Find(w, op1)) + QPoint(30, 20),
         10);
    record("group move");
    // The move ended the group; a band selects both again for the commands.
    const auto band = [&] {
        // Starts as a null rectangle, which a union ignores, so the first node's box is taken as
        // it is. The band is worked out from the current positions because the moves above have
        // changed them.
        QRect round;
        for (const auto& id : {op1, op2}) {
            CRect r = Find(w, id)->GetRect();
            CPoint c[2] = {CPoint(r.left, r.top), CPoint(r.right, r.bottom)};
            view->ViewLPtoDP(c, 2);
            // Normalizing keeps the box valid when the mapping to device points swaps its corners.
            round |= QRect(QPoint(c[0].x, c[0].y), QPoint(c[1].x, c[1].y)).normalized();
        }
        // The margin puts the start of the drag outside both nodes; a press on a node would move
        // it instead of opening a band.
        round.adjust(-15, -15, 15, 15);
        Drag(viewport, round.topLeft(), round.bottomRight());
        ASSERT_GE(view->GetSelection().size(), 2u);
    };
    band();
    // The single move took the second operation 90 pixels down and the group move shifted both
    // alike, so aligning has something to change.
    Trigger(w, CStudioActions::AlignRow);
    record("align");
    Trigger(w, CStudioActions::Copy);
    Trigger(w, CStudioActions::Paste);
    // Covers the copy as well: had it added a step of its own, the count would be one too high.
    record("paste");
    // The second operation deleted with its line.
    Click(viewport, DeviceCentre(w, Find(w, op2)));
    // Makes sure that Delete acts on this one node and not on a selection left by the paste.
    ASSERT_EQ(view->GetFocusOne(), Find(w, op2));
    Trigger(w, CStudioActions::Delete);
    ASSERT_EQ(Find(w, op2), nullptr);
    record("delete");
    // A property save through the dock.
    ASSERT_TRUE(w.GoToElement(QString::fromStdU16String(op1)));
    // Setting the value changes only the page; Apply writes it to the element, and an empty result
    // means that it went through.
    w.Properties()->Page()->GetProperty(0)->GetSubItem(0)->SetValue(u"车外圆");
    ASSERT_TRUE(w.Properties()->Apply().isEmpty());
    record("property save");
    // The work step cut.
    Click(viewport, DeviceCentre(w, Find(w, step)));
    Trigger(w, CStudioActions::Cut);
    ASSERT_EQ(Find(w, step), nullptr);
    record("cut");
    // The empty route, five edits from BuildRoute and seven recorded here. The loops below depend
    // on this one-to-one match of documents and steps.
    ASSERT_EQ(docs.size(), 13u) << "twelve edits";

    // Back to the empty route one step at a time, each the exact document before.
    for (size_t i = docs.size() - 1; i > 0; --i) {
        // The first pass undoes the cut and expects docs[11], the last one expects docs[0].
        Trigger(w, CStudioActions::Undo);
        ASSERT_EQ(w.RouteDocument(), docs[i - 1]) << "undo to " << i - 1;
    }
    // Checked directly, since Trigger would fail on a disabled action.
    EXPECT_FALSE(w.Actions()->Get(CStudioActions::Undo)->isEnabled());
    EXPECT_FALSE(w.IsModified()) << "back at the start, which was clean";
    for (size_t i = 1; i < docs.size(); ++i) {
        Trigger(w, CStudioActions::Redo);
        ASSERT_EQ(w.RouteDocument(), docs[i]) << "redo to " << i;
    }
    EXPECT_TRUE(w.IsModified());

    // Undo of the delete brings the node back with its line and their ids.
    for (int i = 0; i < 3; ++i) Trigger(w, CStudioActions::Undo);
    // Three undos from the end take back the cut, the property save and the delete, which leads to
    // docs[9], the document after the paste.
    ASSERT_NE(Find(w, op2), nullptr);
    bool lineBack = false;
    // Compares with the node just looked up, so the line must end at the restored node itself.
    for (CDrawObject* e : view->GetProcess()->GetAllElements())
        if (CDrawLine* l = AsLine(e)) lineBack |= l->GetEndObj() == Find(w, op2);
    EXPECT_TRUE(lineBack);
    // A new edit after undoing drops what could be redone.
    Click(viewport, DeviceCentre(w, Find(w, op2)));
    Trigger(w, CStudioActions::Delete);
    EXPECT_FALSE(w.History()->Stack().canRedo());
}

TEST(StudioEdit, CtrlZInTheNameBoxUndoesTheTypingAndTheRenameIsOneStep) {
    StudioFixture f;
    CStudioWindow& w = f.Open();
    QWidget* viewport = Viewport(w);
    ChoosePalette(w, "工序");
    Click(viewport, {150, 150});
    RightClick(viewport, {600, 400});
    CDrawObject* node = Nodes(w).at(0);
    const std::u16string name = node->GetName();
    const int steps = w.History()->Stack().count();

    const QPoint at = DeviceCentre(w, node);
    Mouse(viewport, QEvent::MouseButtonPress, at, Qt::LeftButton);
    Mouse(viewport, QEvent::MouseButtonRelease, at, Qt::NoButton);
    Mouse(viewport, QEvent::MouseButtonDblClick, at, Qt::LeftButton);
    Mouse(viewport, QEvent::MouseButtonRelease, at, Qt::NoButton);
    StudioFixture::Settle();
    auto* box = dynamic_cast<CEdit*>(CWnd::GetFocus());
    ASSERT_NE(box, nullptr) << "a double click opens the name box";
    QWidget* typing = f.Binding().Windows().GetClientWidget(box->GetSafeHwnd());
    ASSERT_NE(typing, nullptr);
    const auto text = [&] { return std::u16string(box->GetWindowText()); };
    QTest::keyClicks(typing, QStringLiteral("XY"));
    ASSERT_EQ(text(), u"XY") << "the old name opens selected and typing replaces it";
    QTest::keyClick(typing, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(text(), u"X") << "Ctrl+Z undid the last typing";
    EXPECT_EQ(w.History()->Stack().count(), steps) << "and no canvas edit";
    EXPECT_EQ(Nodes(w).size(), 1u);

    QTest::keyClicks(typing, QStringLiteral("Q"));
    const std::u16string typed = text();
    QTest::keyClick(typing, Qt::Key_Return);
    StudioFixture::Settle();
    EXPECT_EQ(node->GetName(), typed);
    EXPECT_EQ(w.History()->Stack().count(), steps + 1) << "the rename is one step";
    Trigger(w, CStudioActions::Undo);
    EXPECT_EQ(Nodes(w).at(0)->GetName(), name);
}

TEST(StudioEdit, CtrlZInThePropertyGridUndoesTheTypingNotACanvasEdit) {
    StudioFixture f;
    CStudioWindow& w = f.Open();
    ChoosePalette(w, "工序");
    Click(Viewport(w), {150, 150});
    RightClick(Viewport(w), {600, 400});
    CDrawObject* node = Nodes(w).at(0);
    ASSERT_TRUE(w.GoToElement(QString::fromStdU16String(node->GetID())));
    const int steps = w.History()->Stack().count();

    // The name's value cell edited in the grid: typed, then Ctrl+Z.
    QTreeView* grid = w.Properties()->Grid()->View();
    QModelIndex name;
    // Stops at the first row under the first group, column 1 being the value. This is the name,
    // the same row that GetProperty(0)->GetSubItem(0) gives on the page. A group without rows
    // leaves the index invalid and the assertion below reports it.
    for (int r = 0; r < grid->model()->rowCount(grid->model()->index(0, 0)) && !name.isValid(); ++r)
        name = grid->model()->index(r, 1, grid->model()->index(0, 0));
    ASSERT_TRUE(name.isValid());
    grid->setCurrentIndex(name);
    grid->edit(name);
    StudioFixture::Settle();
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr) << "the value is being edited";
    const QString before = editor->text();
    // Opening an editor in an item view selects its text; End clears the selection, so the letters
    // are added and do not replace the name.
    QTest::keyClick(editor, Qt::Key_End);
    QTest::keyClicks(editor, QStringLiteral("XY"));
    ASSERT_EQ(editor->text(), before + "XY");
    // The key goes to the line edit, which has its own undo. If the studio's Undo took it instead,
    // the placement would be undone and the checks below would fail.
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    StudioFixture::Settle();
    EXPECT_NE(editor->text(), before + "XY") << "Ctrl+Z undid the typing";
    EXPECT_EQ(w.History()->Stack().count(), steps);
    EXPECT_EQ(Nodes(w).size(), 1u) << "the placed node is still there";
}

// A replaced route forgets the selection with it: Delete afterwards has
// nothing freed to reach (the sanitizer build reads no freed element).
TEST(StudioEdit, ASelectionBeforeNewOpenOrRecoveryIsForgottenWithTheRoute) {
    StudioFixture f;
    const auto selectFirst = [](CStudioWindow& w) {
        CWfDesignerView* view = w.Canvas()->View();
        view->SetFocusOne(view->GetProcess()->GetAllElements().front());
        ASSERT_EQ(view->GetSelection().size(), 1u);
    };
    const auto deleteIsHarmless = [](CStudioWindow& w, std::size_t elements) {
        w.Canvas()->View()->OnDeleteObj();
        w.Canvas()->Command(u"cmd_wfedit_del");
        StudioFixture::Settle();
        EXPECT_TRUE(w.Canvas()->View()->GetSelection().empty());
        EXPECT_EQ(w.Canvas()->View()->GetProcess()->GetAllElements().size(), elements);
    };
    CStudioWindow& w = f.Open();
    ASSERT_TRUE(w.OpenFile(Q(kSample)));
    selectFirst(w);
    ASSERT_TRUE(w.NewRoute());
    deleteIsHarmless(w, 0);

    ASSERT_TRUE(w.OpenFile(Q(kSample)));
    selectFirst(w);
    ASSERT_TRUE(w.OpenFile(Q(kSample)));
    deleteIsHarmless(w, 43);

    // Unsaved work, then a window that takes it up over a route it shows.
    selectFirst(w);
    w.Canvas()->View()->OnDeleteObj();
    ASSERT_TRUE(w.IsModified());
    ASSERT_TRUE(w.WriteRecovery());
    const std::string recovery = ReadFile(f / "recovery.json");
    CStudioWindow& next = f.Open();
    ASSERT_TRUE(next.OpenFile(Q(kSample)));  // a clean route: no recovery file left
    wftest::WriteFile(f / "recovery.json", recovery);
    selectFirst(next);
    ASSERT_TRUE(next.OfferRecovery());
    deleteIsHarmless(next, 41);
}

TEST(StudioEdit, AFileThatIsNoRouteLeavesTheCanvasItsSelectionAndItsSerial) {
    StudioFixture f;
    CStudioWindow& w = f.Open();
    ASSERT_TRUE(w.OpenFile(Q(kSample)));
    CWfDesignerView* view = w.Canvas()->View();
    view->SetFocusOne(view->GetProcess()->GetAllElements().front());
    const std::string before = w.RouteDocument();
    const int serial = view->GetNextSerial();
    const fs::path bad = f.OpenRoute("bad.json", R"({"WorkNodes":[{"id":"1"},7]})");
    EXPECT_FALSE(w.OpenFile(Q(bad)));
    EXPECT_EQ(w.RouteDocument(), before);
    EXPECT_EQ(view->GetSelection().size(), 1u);
    EXPECT_EQ(view->GetNextSerial(), serial);
}

TEST(StudioEdit, ReadOnlyTurnsEveryEditOffAndTheCanvasKeepsItsOwnKeys) {
    StudioFixture f;
    CStudioWindow& w = f.Open();
    ASSERT_TRUE(w.OpenFile(Q(kSample)));
    CWfDesignerView* view = w.Canvas()->View();
    QWidget* viewport = Viewport(w);
    // Ctrl+E on the canvas aligns the selection in a column (no export).
    std::vector<CDrawObject*> nodes = Nodes(w);
    view->ClearSelection();
    view->AddToSelection(nodes[1]);
    view->AddToSelection(nodes[0]);
    viewport->setFocus();
    const std::string before = w.RouteDocument();
    QTest::keyClick(viewport, Qt::Key_E, Qt::ControlModifier);
    StudioFixture::Settle();
    EXPECT_NE(w.RouteDocument(), before) << "aligned";
    EXPECT_EQ(nodes[1]->GetRect().left, nodes[0]->GetRect().left) << "in a column";
    for (CStudioActions::Id id : {CStudioActions::Delete, CStudioActions::AlignRow,
                                  CStudioActions::ExportPng, CStudioActions::Undo})
        for (const char* key : {"Ctrl+D", "Ctrl+E", "Del", "Esc"})
            EXPECT_FALSE(w.Actions()->Get(id)->shortcuts().contains(QKeySequence(key)))
                << w.Actions()->Get(id)->text().toStdString() << " takes " << key;

    w.Actions()->Get(CStudioActions::ReadOnly)->trigger();
    StudioFixture::Settle();
    for (CStudioActions::Id id :
         {CStudioActions::Cut, CStudioActions::Paste, CStudioActions::Delete,
          CStudioActions::AlignRow, CStudioActions::AlignColumn, CStudioActions::Undo,
          CStudioActions::InsertOperation, CStudioActions::InsertLine})
        EXPECT_FALSE(w.Actions()->Get(id)->isEnabled()) << w.Actions()->Get(id)->text().toStdString();
    w.GoToElement(QString::fromStdU16String(nodes[0]->GetID()));
    EXPECT_FALSE(w.Properties()->Apply().isEmpty()) << "应用 refused";
    const std::string locked = w.RouteDocument();
    const int steps = w.History()->Stack().count();
    viewport->setFocus();
    view->SetFocusOne(nodes[0]);
    QTest::keyClick(viewport, Qt::Key_Delete);
    QTest::keyClick(viewport, Qt::Key_D, Qt::ControlModifier);
    view->OnEditCut();
    view->OnEditPaste();
    w.Actions()->Get(CStudioActions::Undo)->trigger();
    StudioFixture::Settle();
    EXPECT_EQ(w.RouteDocument(), locked) << "nothing changed while read-only";
    EXPECT_EQ(w.History()->Stack().count(), steps);
}

// A context-menu command run where the menus show (read-only, the browse
// mode) that changes a record is a step named after its item, undone and
// done again with the rest; its message shows in the status bar.
TEST(StudioEdit, AMenuCommandThatChangesARecordIsAStepNamedAfterItsItem) {
    StudioFixture f;
    // The bundled menus and their procedures, read when the window is made.
    for (const char* file : {"WFStationBody.json", "WFContextMenu.json"})
        fs::copy_file(wftest::SourceDir() / "config/ProductLine" / file, f / "ProductLine" / file);
    CStudioWindow& w = f.Open();
    ASSERT_TRUE(w.OpenFile(Q(kSample)));
    CWfDesignerView* view = w.Canvas()->View();
    CDrawObject* first = Nodes(w).front();
    w.SetReadOnly(true);
    CMenu* menu = nullptr;
    ASSERT_EQ(view->CreateMenu(0, menu), 0);
    delete menu;
    int id = 0;
    ASSERT_TRUE(view->GetExistCommandID(u"MarkInspected", id));
    view->SetFocusOne(first);
    view->OnCommandUi(static_cast<UINT>(id));
    StudioFixture::Settle();
    ASSERT_TRUE(first->GetPropertyBoolValue(u"inspected").second);
    QUndoStack& stack = w.History()->Stack();
    ASSERT_EQ(stack.count(), 1);
    EXPECT_EQ(stack.text(0), "标记为已检验");
    EXPECT_TRUE(w.Status()->currentMessage().contains("已标记为已检验"));
    EXPECT_TRUE(w.IsModified());

    w.SetReadOnly(false);
    Trigger(w, CStudioActions::Undo);
    EXPECT_FALSE(first->IsExist(u"inspected"));
    Trigger(w, CStudioActions::Redo);
    EXPECT_TRUE(first->GetPropertyBoolValue(u"inspected").second);
}
