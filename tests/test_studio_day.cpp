// A planner's gestures in wfstudio on the offscreen platform with real Qt
// events: renaming by F2 over the caption, Ctrl+click and Shift+click,
// select all and a group that stays selected, the zoom box and the
// zoom-out click, copy and paste of an operation with its steps at the
// pointer, and the keys beside the platform's (Ctrl+Y, Ctrl+=).
#include <gtest/gtest.h>

#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QUndoStack>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

#include "COrderBadges.h"
#include "CPropertiesDock.h"
#include "CStudioHistory.h"
#include "CStudioStatusBar.h"
#include "model/CDrawLine.h"
#include "model/CDrawWorkNode.h"
#include "platform/CEdit.h"
#include "platform/CString.h"
#include "platform/CWindowDC.h"
#include "support/StudioFixture.h"
#include "support/StudioInput.h"

using wftest::StudioFixture;
using namespace wftest::input;

namespace {

// Two operations and a work step of the first, stored nested as a save
// writes it: the first operation's record carries the step in "Next".
// "RectShape" is left, top, bottom, right.
constexpr char kNested[] = R"({"ProcessName":"day","WorkNodes":[
 {"id":"1","name":"下料","element_type":0,"__objecttype__":0,"image":{"image":"node_l.bmp"},
  "Location":[80,80],"RectShape":[80,80,128,128],
  "Next":[{"id":"3","name":"预装","element_type":0,"__objecttype__":1,"image":{"image":"step_l.bmp"},
           "Location":[80,260],"RectShape":[80,260,308,128]}]},
 {"id":"2","name":"装配","element_type":0,"__objecttype__":0,"image":{"image":"node_l.bmp"},
  "Location":[320,80],"RectShape":[320,80,128,368]}],
 "WorkLines":[{"id":"4","StartID":"1","EndID":"2"},{"id":"5","StartID":"3","EndID":"1"}]})";

CWfDesignerView* View(CStudioWindow& w) { return w.Canvas()->View(); }

// Sorts the ids, since the view's selection order depends on how the elements were picked. Callers
// can then compare with a plain list such as {1, 2, 3}. Selected lines are included along with
// nodes.
std::vector<std::u16string> SelectedIds(CStudioWindow& w) {
    std::vector<std::u16string> ids;
    for (CDrawObject* e : View(w)->GetSelection()) ids.push_back(e->GetID());
    std::sort(ids.begin(), ids.end());
    return ids;
}

// The box the selected nodes cover.
CRect SelectedNodesBox(CStudioWindow& w) {
    // Lines are skipped, so the box covers nodes alone. With no node selected the default-made
    // rectangle comes back.
    CRect box;
    bool first = true;
    for (CDrawObject* e : View(w)->GetSelection()) {
        if (!AsWorkNode(e)) continue;
        const CRect r = e->GetRect();
        // The first node replaces the starting rectangle. Without this the box would be merged
        // with that rectangle's own corner: a lone node at (320,80) would no longer give (320,80)
        // as the top left.
        if (first) box = r;
        box = CRect(std::min(box.left, r.left), std::min(box.top, r.top),
                    std::max(box.right, r.right), std::max(box.bottom, r.bottom));
        first = false;
    }
    return box;
}

// Counts whatever in the route is not a node. For kNested that is 5 elements less 3 nodes, so 2; a
// new kind of element would be counted here as a line.
size_t Lines(CStudioWindow& w) {
    return View(w)->GetProcess()->GetAllElements().size() - Nodes(w).size();
}

// Googletest makes a new fixture object for each test, so no selection, zoom or undo history
// passes from one to the next. The pointers w and viewport refer to the window got from f and are
// used only while f lives.
class StudioDay : public testing::Test {
protected:
    void SetUp() override {
        w = &f.Open();
        // A fatal failure in SetUp keeps the test body from running, so the tests need not check
        // the opened route again.
        ASSERT_FALSE(f.OpenRoute("day.json", kNested).empty());
        // Several tests press at fixed viewport points and compare the result with logical
        // coordinates, so the view has to start from a known place.
        w->Canvas()->ShowFromOrigin();
        viewport = Viewport(*w);
        // Only two records stand at the top level of "WorkNodes". The third node is the step
        // nested under "Next", so this also checks that nested records are opened.
        ASSERT_EQ(Nodes(*w).size(), 3u);
    }
    // Inside a node's picture, away from the lines that meet at its centre.
    QPoint At(const std::u16string& id) {
        // Node 1 at (80,80) gives the logical point (88,88). It is converted on each call, so the
        // result follows the current zoom, scroll and node position; a point kept from before a
        // move or zoom would be stale.
        CPoint p = Find(*w, id)->GetRect().TopLeft() + CPoint(8, 8);
        View(*w)->ViewLPtoDP(&p);
        return {p.x, p.y};
    }

    StudioFixture f;
    CStudioWindow* w = nullptr;
    QWidget* viewport = nullptr;
};

// Opens the name box twice: first by F2, checking its place and committing a new name with Return,
// then by the Rename action, leaving with Escape. Comparing both with one step count shows that
// the commit adds one undo step and the cancel none.
TEST_F(StudioDay, F2OpensTheNameBoxOverTheCaptionWithTheOldNameSelected) {
    // Zoomed and scrolled, so that client and screen, logical and device
    // differ, and the node near the canvas's right edge.
    CPoint anchor(0, 0);
    View(*w)->DoZoomIn(&anchor, 1.6f);
    View(*w)->ScrollToDevice(CPoint(30, 20));
    // The click comes after zooming and scrolling so that At converts with the final view, and
    // before the step count is read so that only the rename is counted.
    Click(viewport, At(u"2"));
    const int steps = w->History()->Stack().count();
    QTest::keyClick(viewport, Qt::Key_F2);
    StudioFixture::Settle();
    // The box is found through the keyboard focus. The cast gives null when something other than
    // an edit has it, so the assertion must come before any use of the pointer.
    auto* box = dynamic_cast<CEdit*>(CWnd::GetFocus());
    ASSERT_NE(box, nullptr) << "F2 opened the name box";
    // Typing is sent to the Qt widget behind the edit's window handle, not to the canvas viewport,
    // which would treat the keys as its own.
    QWidget* typing = f.Binding().Windows().GetClientWidget(box->GetSafeHwnd());
    const QRect field(typing->mapToGlobal(QPoint(0, 0)), typing->size());
    // On the caption beside the picture, the old name where the caption's text begins.
    const CRect node = Find(*w, u"2")->GetRect();
    // The caption may stand above or below the picture. The node's setting decides which edge, and
    // which side of the field, is compared further down.
    const bool above =
        static_cast<const CDrawWorkNode*>(Find(*w, u"2"))->GetTextPosition() == CDrawWorkNode::TP_ABOVE;
    // The caption is centred on the node, so the reference is the middle of the chosen edge. Node
    // 2 spans 320 to 368 across, which gives x = 344 in logical units before the conversion.
    CPoint caption(node.CenterPoint().x, above ? node.top : node.bottom);
    View(*w)->ViewLPtoDP(&caption);
    const QPoint screen = viewport->mapToGlobal(QPoint(caption.x, caption.y));
    const int text = CClientDC(View(*w)).GetTextExtent(u"装配").cx;
    // Centred text begins half its width left of the centre, so field left plus margin plus half
    // the text should meet the centre. One pixel is allowed because halving and scaling round to
    // whole pixels.
    EXPECT_LE(std::abs(field.left() + CEdit::kTextMargin + text / 2 - screen.x()), 1);
    // The field's border lies between its text area and the picture.
    const int border = CWnd::CalcWindowSize(WS_BORDER, CSize()).cy / 2;
    // The height that WS_BORDER adds to an empty client area covers both edges, hence the halving
    // above. QRect::bottom() is the last row inside the rectangle, so one is added to reach the
    // edge itself.
    EXPECT_EQ(above ? field.bottom() + 1 + border : field.top() - border, screen.y());
    // The editor's window is its box alone, and the box ends over the canvas.
    CRect boxRect, editor, canvas;
    box->GetWindowRect(&boxRect);
    box->GetParent()->GetWindowRect(&editor);
    View(*w)->GetClientRect(&canvas);
    View(*w)->ClientToScreen(&canvas);
    EXPECT_EQ(editor, boxRect);
    // The box stops at the canvas's right edge, yet the next check but one wants it wider than the
    // old name plus four wide letters, so that there is room to type.
    EXPECT_EQ(boxRect.right, canvas.right);
    EXPECT_GT(boxRect.Width(), CClientDC(View(*w)).GetTextExtent(u"装配MMMM").cx);

    std::size_t from = 0, to = 0;
    box->GetSel(&from, &to);
    EXPECT_EQ(from, 0u);
    // The selection runs from 0 to the length in UTF-16 units, here 2. The typing that follows
    // relies on it: with nothing selected, OP20 would be added to the old name.
    EXPECT_EQ(to, std::u16string(u"装配").size()) << "the old name is selected";
    QTest::keyClicks(typing, QStringLiteral("OP20"));
    QTest::keyClick(typing, Qt::Key_Return);
    StudioFixture::Settle();
    EXPECT_EQ(Find(*w, u"2")->GetName(), u"OP20") << "typing replaced the old name";
    EXPECT_EQ(w->History()->Stack().count(), steps + 1);

    // Escape leaves the name as it was.
    ASSERT_EQ(View(*w)->GetFocusOne(), Find(*w, u"2"));
    // Rename acts on the focused node, which is why the focus is asserted first.
    Trigger(*w, CStudioActions::Rename);
    StudioFixture::Settle();
    // The edit and its widget are looked up again, as the pointers from the first opening must not
    // be used once that edit has ended.
    box = dynamic_cast<CEdit*>(CWnd::GetFocus());
    ASSERT_NE(box, nullptr);
    typing = f.Binding().Windows().GetClientWidget(box->GetSafeHwnd());
    QTest::keyClicks(typing, QStringLiteral("X"));
    QTest::keyClick(typing, Qt::Key_Escape);
    StudioFixture::Settle();
    EXPECT_EQ(Find(*w, u"2")->GetName(), u"OP20");
    EXPECT_EQ(w->History()->Stack().count(), steps + 1);
}

// The steps build on one another: 1, then 2 by Shift, then 3 by Ctrl. Ctrl on the selected 1 takes
// it out, while Shift on the selected 2 leaves it in, which tells toggling from adding.
TEST_F(StudioDay, CtrlClickTogglesShiftClickAddsAndTheDockCountsThem) {
    Click(viewport, At(u"1"));
    Click(viewport, At(u"2"), Qt::ShiftModifier);
    EXPECT_EQ(SelectedIds(*w), (std::vector<std::u16string>{u"1", u"2"}));
    Click(viewport, At(u"3"), Qt::ControlModifier);
    EXPECT_EQ(SelectedIds(*w), (std::vector<std::u16string>{u"1", u"2", u"3"}));
    // Reads the first label found under the dock, so a label placed ahead of the count would
    // change what is checked here.
    EXPECT_EQ(w->Properties()->findChildren<QLabel*>().front()->text(), "已选中 3 个元素");
    Click(viewport, At(u"1"), Qt::ControlModifier);
    EXPECT_EQ(SelectedIds(*w), (std::vector<std::u16string>{u"2", u"3"})) << "Ctrl+click toggles";
    Click(viewport, At(u"2"), Qt::ShiftModifier);
    EXPECT_EQ(SelectedIds(*w), (std::vector<std::u16string>{u"2", u"3"})) << "Shift+click only adds";
    // A plain click still makes a single selection, with its page.
    Click(viewport, At(u"1"));
    EXPECT_EQ(SelectedIds(*w), (std::vector<std::u16string>{u"1"}));
    EXPECT_EQ(w->Properties()->Element(), Find(*w, u"1"));
}

TEST_F(StudioDay, CtrlASelectsAllAndAMovedGroupStaysSelectedAsOneStep) {
    QTest::keyClick(viewport, Qt::Key_A, Qt::ControlModifier);
    StudioFixture::Settle();
    // Lines are selected as well as nodes: three nodes and two lines make the 5 expected after the
    // drag.
    EXPECT_EQ(View(*w)->GetSelection().size(), View(*w)->GetProcess()->GetAllElements().size());
    const CRect before = Find(*w, u"2")->GetRect();
    const int steps = w->History()->Stack().count();
    Drag(viewport, At(u"2"), At(u"2") + QPoint(40, 30));
    // At the opening scale a device pixel is one logical unit, so a drag by (40,30) moves the node
    // by the same amount.
    EXPECT_EQ(Find(*w, u"2")->GetRect().TopLeft(), before.TopLeft() + CPoint(40, 30));
    EXPECT_EQ(View(*w)->GetSelection().size(), 5u) << "the group stays selected";
    EXPECT_EQ(w->History()->Stack().count(), steps + 1);
    // And moves again as a group.
    Drag(viewport, At(u"1"), At(u"1") + QPoint(10, 0));
    // Node 1 is dragged but node 2 is measured, which shows the group moving together. The offset
    // counts from the start of the test: 40 + 10 across and 30 + 0 down.
    EXPECT_EQ(Find(*w, u"2")->GetRect().TopLeft(), before.TopLeft() + CPoint(50, 30));
}

TEST_F(StudioDay, TheZoomBoxZoomsToTheBoxAndAZoomOutClickKeepsThePoint) {
    Trigger(*w, CStudioActions::ZoomBox);
    // A box round the second operation, away from the canvas's origin so
    // that the view can centre it.
    Drag(viewport, QPoint(300, 60), QPoint(400, 150));
    const float scale = View(*w)->GetZoomScale();
    EXPECT_GT(scale, 1.5f) << "the box zoomed";
    EXPECT_TRUE(View(*w)->GetSelection().empty()) << "and selected nothing";
    EXPECT_EQ(w->Status()->ScaleText(), QStringLiteral("%1 %").arg(std::lround(scale * 100.0)))
        << "the status bar follows at once";
    // The dragged box runs from (300,60) to (400,150), so its centre is (350,105). That point
    // should now lie under the middle of the viewport, give or take 3 for rounding at the new
    // scale.
    CPoint middle(viewport->width() / 2, viewport->height() / 2);
    View(*w)->ViewDPtoLP(&middle);
    EXPECT_NEAR(middle.x, 350, 3) << "the box's centre is in the middle";
    EXPECT_NEAR(middle.y, 105, 3);

    View(*w)->SetZoomMode(CZoomView::ZM_OUT);
    const QPoint click(200, 150);
    // The logical point under the click is noted before zooming and read again at the same device
    // pixel afterwards. If the two agree, the zoom was anchored at the pointer.
    CPoint under(click.x(), click.y());
    View(*w)->ViewDPtoLP(&under);
    Click(viewport, click);
    // One step out divides the scale by 1.25, the inverse of one step in.
    EXPECT_NEAR(View(*w)->GetZoomScale(), scale / 1.25f, 1e-4);
    CPoint after(click.x(), click.y());
    View(*w)->ViewDPtoLP(&after);
    EXPECT_NEAR(after.x, under.x, 2) << "the clicked point stays under the pointer";
    EXPECT_NEAR(after.y, under.y, 2);
}

// Only the operation and its step are picked, not the line between them. The same copy is then
// pasted three times, with an undo before each repeat so that the counts start again from three
// nodes and two lines.
TEST_F(StudioDay, AnOperationWithItsStepPastesAtThePointerWithItsLinesAfterAnyUndo) {
    Click(viewport, At(u"1"));
    Click(viewport, At(u"3"), Qt::ControlModifier);
    QTest::keyClick(viewport, Qt::Key_C, Qt::ControlModifier);
    const QPoint pointer(500, 300);
    // A key event carries no pointer position, so the cursor itself has to be moved to the spot
    // before Ctrl+V is sent.
    QCursor::setPos(viewport->mapToGlobal(pointer));
    const auto pasteHere = [&] {
        QTest::keyClick(viewport, Qt::Key_V, Qt::ControlModifier);
        StudioFixture::Settle();
    };
    pasteHere();
    // Three nodes plus two pasted make 5. A count of 6 would mean the step came twice, once by
    // itself and once nested in its operation's record.
    ASSERT_EQ(Nodes(*w).size(), 5u) << "the operation and its step, no copy of the step";
    // Element 5 has both ends in the copy and is pasted too. Element 4 ends at node 2, which was
    // not copied, so it stays behind: 2 + 1 = 3.
    EXPECT_EQ(Lines(*w), 3u) << "the line between them came along";
    // The pasted elements become the selection, so the box of the selected nodes is the box of the
    // paste.
    const CRect box = SelectedNodesBox(*w);
    CPoint corner(pointer.x(), pointer.y());
    View(*w)->ViewDPtoLP(&corner);
    EXPECT_EQ(box.TopLeft(), corner) << "at the pointer";
    // The pasted line runs from the pasted step into the pasted operation.
    const CDrawLine* line = nullptr;
    for (CDrawObject* e : View(*w)->GetSelection())
        if (AsLine(e)) line = AsLine(e);
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(View(*w)->IsInSelection(line->GetStartObj()) &&
                View(*w)->IsInSelection(line->GetEndObj()));
    // In kNested type 1 marks the step and 0 an operation, so the pasted line keeps the direction
    // of the copied one.
    EXPECT_EQ(line->GetStartObj()->GetObjectType(), 1);
    EXPECT_EQ(line->GetEndObj()->GetObjectType(), 0);

    // After an edit and its undo the same copy pastes the same.
    Trigger(*w, CStudioActions::Undo);
    // The first paste has just been undone. Moving another node and undoing that shows that the
    // copy does not depend on the route staying untouched since Ctrl+C.
    Drag(viewport, At(u"2"), At(u"2") + QPoint(20, 0));
    Trigger(*w, CStudioActions::Undo);
    pasteHere();
    EXPECT_EQ(Nodes(*w).size(), 5u);
    EXPECT_EQ(Lines(*w), 3u);

    // The menu's paste lands a step right and down of the original.
    Trigger(*w, CStudioActions::Undo);
    Trigger(*w, CStudioActions::Paste);
    ASSERT_EQ(Nodes(*w).size(), 5u);
    // (80,80) is the top left of the copied pair, with operation 1 at (80,80) and its step at
    // (80,260). The menu's paste counts from there and not from the cursor, which still stands
    // where it was put earlier.
    EXPECT_EQ(SelectedNodesBox(*w).TopLeft(), CPoint(80, 80) + CPoint(CWfDesignerView::kPasteOffset,
                                                        CWfDesignerView::kPasteOffset));
}

TEST_F(StudioDay, CtrlYRedoesAndCtrlEqualsZoomsIn) {
    Drag(viewport, At(u"2"), At(u"2") + QPoint(30, 0));
    // Taken after the drag, so that redo is compared with the moved place and not with the
    // original one.
    const CRect moved = Find(*w, u"2")->GetRect();
    Trigger(*w, CStudioActions::Undo);
    QTest::keyClick(viewport, Qt::Key_Y, Qt::ControlModifier);
    StudioFixture::Settle();
    EXPECT_EQ(Find(*w, u"2")->GetRect(), moved);
    QTest::keyClick(viewport, Qt::Key_Equal, Qt::ControlModifier);
    StudioFixture::Settle();
    EXPECT_FLOAT_EQ(View(*w)->GetZoomScale(), 1.25f);
    EXPECT_EQ(w->Status()->ScaleText(), QStringLiteral("125 %"));
    EXPECT_EQ(w->Actions()->Get(CStudioActions::SaveAs)->shortcut(),
              QKeySequence(QStringLiteral("Ctrl+Shift+S")));
}

}  // namespace

namespace {

TEST_F(StudioDay, FitShowsTheDrawingsBoxAndDialogsOpenBesideTheRoute) {
    Trigger(*w, CStudioActions::ZoomFit);
    const CRect box = View(*w)->GetDrawingBounds(false);
    CPoint corners[2] = {box.TopLeft(), box.BottomRight()};
    View(*w)->ViewLPtoDP(corners, 2);
    // A QRect made from two points includes both of them, so its width is the difference plus one.
    // The checks below leave a pixel or two for this and for rounding.
    const QRect shown(QPoint(corners[0].x, corners[0].y), QPoint(corners[1].x, corners[1].y));
    EXPECT_TRUE(viewport->rect().adjusted(-1, -1, 1, 1).contains(shown)) << "all of it shows";
    // Scaling keeps the proportions, so only the tighter side needs to fill the window. Together
    // with the check above this rules out a scale that is too small as well as one too large.
    EXPECT_TRUE(shown.width() >= viewport->width() - 2 || shown.height() >= viewport->height() - 2)
        << "and fills the window along one side";
    EXPECT_EQ(w->Status()->ScaleText(),
              QStringLiteral("%1 %").arg(std::lround(View(*w)->GetZoomScale() * 100.0)));

    const QString folder = wftest::Q(f.Dir());
    Trigger(*w, CStudioActions::SaveAs);
    Trigger(*w, CStudioActions::ExportPng);
    // The fixture notes one suggested path for each dialog, in the order they were asked for: the
    // save first, then the picture.
    ASSERT_EQ(f.suggestions.size(), 2u);
    EXPECT_EQ(f.suggestions[0], folder + "/day.json");
    EXPECT_EQ(f.suggestions[1], folder + "/day.png");
}

// Two operations far apart: at a quarter their box is larger than the window.
constexpr char kFar[] = R"({"ProcessName":"far","WorkNodes":[
 {"id":"1","name":"A","element_type":0,"__objecttype__":0,"image":{"image":"node_l.bmp"},
  "Location":[40,40],"RectShape":[40,40,88,88]},
 {"id":"2","name":"B","element_type":0,"__objecttype__":0,"image":{"image":"node_l.bmp"},
  "Location":[9000,7000],"RectShape":[9000,7000,7048,9048]}],
 "WorkLines":[{"id":"3","StartID":"1","EndID":"2"}]})";

// The nodes' box runs from (40,40) to (9048,7048), so it is 9008 by 7008 and at a quarter still
// about 2252 by 1752. Fitting it therefore needs a scale below the quarter, and zooming out must
// not raise the scale from there.
TEST(StudioFit, ADrawingTooLargeForAQuarterFitsWholeAndAZoomOutStepKeepsIt) {
    StudioFixture f;
    CStudioWindow& w = f.Open();
    ASSERT_FALSE(f.OpenRoute("far.json", kFar).empty());
    QWidget* viewport = Viewport(w);
    Trigger(w, CStudioActions::ZoomFit);
    const float fitted = View(w)->GetZoomScale();
    EXPECT_LT(fitted, 0.25f);
    for (const std::u16string id : {u"1", u"2"}) {
        CPoint corners[2] = {Find(w, id)->GetRect().TopLeft(), Find(w, id)->GetRect().BottomRight()};
        View(w)->ViewLPtoDP(corners, 2);
        EXPECT_TRUE(viewport->rect().contains(QRect(QPoint(corners[0].x, corners[0].y),
                                                    QPoint(corners[1].x, corners[1].y))))
            << "node " << platform::ToUtf8(id) << " shows";
    }
    // A step out from there would be a step in to a quarter: it is refused,
    // by the key and by the wheel.
    viewport->setFocus();
    QTest::keyClick(viewport, Qt::Key_Minus, Qt::ControlModifier);
    // An angle delta of -120 is one wheel notch backwards, and Ctrl makes it a zoom. The event is
    // built by hand and delivered directly to the viewport.
    QWheelEvent wheel(QPointF(100, 100), viewport->mapToGlobal(QPointF(100, 100)), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &wheel);
    StudioFixture::Settle();
    EXPECT_FLOAT_EQ(View(w)->GetZoomScale(), fitted);
    Trigger(w, CStudioActions::ZoomIn);
    // Zooming in still works below the quarter and multiplies the fitted scale itself, with no
    // jump to a fixed step.
    EXPECT_FLOAT_EQ(View(w)->GetZoomScale(), fitted * 1.25f);
}

}  // namespace

namespace {

// Three operations in a ragged row, joined left to right.
constexpr char kRagged[] = R"({"ProcessName":"ragged","WorkNodes":[
 {"id":"1","name":"A","element_type":0,"__objecttype__":0,"image":{"image":"node_l.bmp"},
  "Location":[60,100],"RectShape":[60,100,148,108]},
 {"id":"2","name":"B","element_type":0,"__objecttype__":0,"image":{"image":"node_l.bmp"},
  "Location":[200,160],"RectShape":[200,160,208,248]},
 {"id":"3","name":"C","element_type":0,"__objecttype__":0,"image":{"image":"node_l.bmp"},
  "Location":[520,80],"RectShape":[520,80,128,568]}],
 "WorkLines":[{"id":"4","StartID":"1","EndID":"2"},{"id":"5","StartID":"2","EndID":"3"}]})";

TEST(StudioAlign, RowAndColumnGoByPlaceKeepingTheFirstAndDistributeSpacesEvenly) {
    StudioFixture f;
    CStudioWindow& w = f.Open();
    ASSERT_FALSE(f.OpenRoute("ragged.json", kRagged).empty());
    w.Canvas()->ShowFromOrigin();
    QWidget* viewport = Viewport(w);
    // Looks the element up by id on every call, so no pointer is kept across the undos in this
    // test.
    const auto loc = [&](const char16_t* id) { return Find(w, id)->GetRect().TopLeft(); };
    const int width = Find(w, u"1")->GetRect().Width();
    const int steps = w.History()->Stack().count();
    // A band from right to left: the selection's order is not the flow's.
    Drag(viewport, {700, 320}, {20, 20});
    // Three nodes and two lines: the alignments are given a selection that also holds lines, and
    // only the nodes' places are checked.
    ASSERT_EQ(View(w)->GetSelection().size(), 5u);
    Trigger(w, CStudioActions::AlignRow);
    EXPECT_EQ(loc(u"1"), CPoint(60, 100)) << "the leftmost stays";
    // Each node is 48 wide, so three widths from left edge to left edge leave a gap of two. The
    // lefts become 60, 204 and 348.
    EXPECT_EQ(loc(u"2"), CPoint(60 + 3 * width, 100)) << "the flow's order kept";
    EXPECT_EQ(loc(u"3"), CPoint(60 + 6 * width, 100));
    EXPECT_EQ(w.History()->Stack().count(), steps + 1);
    Trigger(w, CStudioActions::Undo);
    EXPECT_EQ(loc(u"2"), CPoint(200, 160));

    Trigger(w, CStudioActions::AlignColumn);
    EXPECT_EQ(loc(u"3"), CPoint(520, 80)) << "the topmost stays";
    // In a column the order goes by height, 3 at 80, then 1 at 100, then 2 at 160. The step is
    // again three node widths, so the tops become 80, 224 and 368.
    EXPECT_EQ(loc(u"1").y, 80 + 3 * width);
    EXPECT_EQ(loc(u"2").y, 80 + 6 * width);
    Trigger(w, CStudioActions::Undo);

    // Centres 84, 224 and 544 across: the middle one goes to 314.
    Trigger(w, CStudioActions::Distribute);
    // The outer two stay and the middle centre goes halfway between them: (84 + 544) / 2 = 314.
    EXPECT_EQ(Find(w, u"2")->GetRect().CenterPoint().x, 314);
    EXPECT_EQ(loc(u"2").y, 160) << "across the axis nothing moves";
    EXPECT_EQ(loc(u"1"), CPoint(60, 100));
    EXPECT_EQ(loc(u"3"), CPoint(520, 80));
}

}  // namespace

namespace {

TEST_F(StudioDay, EscapeAndARightClickClearThePalettesHighlight) {
    QTreeWidget* tree = w->Palette()->Tree();
    // Both ways of dropping the item run through the same steps. The item is chosen afresh in each
    // pass because the pass before has cleared it.
    for (const auto& drop : std::vector<std::function<void()>>{
             [&] { QTest::keyClick(viewport, Qt::Key_Escape); },
             [&] { RightClick(viewport, QPoint(600, 400)); }}) {
        // An operation placed with it, then the item dropped on the canvas.
        ChoosePalette(*w, "工序");
        Click(viewport, QPoint(500, 300));
        // Placing an operation keeps the palette item chosen. Without this check the later ones
        // could pass with nothing ever highlighted.
        ASSERT_FALSE(tree->selectedItems().isEmpty());
        drop();
        StudioFixture::Settle();
        EXPECT_TRUE(tree->selectedItems().isEmpty());
        // Qt keeps the current item apart from the selected ones, so both have to be cleared.
        EXPECT_EQ(tree->currentItem(), nullptr);
    }
}

}  // namespace

namespace {

TEST_F(StudioDay, ArrowsNudgeTheSelectionByOneOrTenAsOneStepPerBurst) {
    Click(viewport, At(u"1"));
    Click(viewport, At(u"2"), Qt::ShiftModifier);
    const CPoint one = Find(*w, u"1")->GetRect().TopLeft();
    const CPoint two = Find(*w, u"2")->GetRect().TopLeft();
    const int steps = w->History()->Stack().count();
    QTest::keyClick(viewport, Qt::Key_Right);
    QTest::keyClick(viewport, Qt::Key_Right);
    QTest::keyClick(viewport, Qt::Key_Down, Qt::ShiftModifier);
    StudioFixture::Settle();
    // Two plain presses move by 1 each and the one with Shift by 10, which gives (2,10) for both
    // nodes.
    EXPECT_EQ(Find(*w, u"1")->GetRect().TopLeft(), one + CPoint(2, 10));
    EXPECT_EQ(Find(*w, u"2")->GetRect().TopLeft(), two + CPoint(2, 10));
    EXPECT_EQ(w->History()->Stack().count(), steps + 1) << "one step for the burst";
    Trigger(*w, CStudioActions::Undo);
    EXPECT_EQ(Find(*w, u"1")->GetRect().TopLeft(), one);
    EXPECT_EQ(Find(*w, u"2")->GetRect().TopLeft(), two);
    // At the left edge a node stays.
    for (int i = 0; i < 12; ++i) QTest::keyClick(viewport, Qt::Key_Left, Qt::ShiftModifier);
    // Node 1 is back at 80 after the undo. Twelve presses of 10 would take it to -40, so a left of
    // 0 shows that it stops at the edge.
    EXPECT_EQ(Find(*w, u"1")->GetRect().left, 0);
}

}  // namespace

namespace {

// Takes the button that changed and the buttons held apart, as Qt reports them: a move has no
// changed button but one held, and a release names its button with none held. sendEvent returns
// after delivery and does not take the event over, so it can live on the stack.
void Button(QWidget* viewport, QEvent::Type type, QPoint at, Qt::MouseButton button,
            Qt::MouseButtons held) {
    QMouseEvent event(type, QPointF(at), viewport->mapToGlobal(QPointF(at)), button, held,
                      Qt::NoModifier);
    QApplication::sendEvent(viewport, &event);
}

TEST_F(StudioDay, MiddleDragAndSpaceDragPanWithoutTouchingTheRoute) {
    const std::string before = w->RouteDocument();
    struct Case {
        const char* name;
        Qt::MouseButton button;
        bool space;
    } cases[] = {{"middle", Qt::MiddleButton, false}, {"Space+left", Qt::LeftButton, true}};
    for (const Case& c : cases) {
        View(*w)->ScrollToDevice(CPoint(100, 100));
        // The position is read back and not assumed to be (100,100), since a view may limit how
        // far it scrolls.
        const CPoint start = View(*w)->GetDeviceScrollPosition();
        // Space is held from before the press until after the button's release, so the whole drag
        // counts as a pan.
        if (c.space) QTest::keyPress(viewport, Qt::Key_Space);
        // Pressed on a node: a pan, not a move.
        const QPoint from = At(u"2");
        Button(viewport, QEvent::MouseButtonPress, from, c.button, c.button);
        Button(viewport, QEvent::MouseMove, from + QPoint(-30, -20), Qt::NoButton, c.button);
        Button(viewport, QEvent::MouseMove, from + QPoint(-50, -40), Qt::NoButton, c.button);
        Button(viewport, QEvent::MouseButtonRelease, from + QPoint(-50, -40), c.button,
               Qt::NoButton);
        if (c.space) QTest::keyRelease(viewport, Qt::Key_Space);
        StudioFixture::Settle();
        // The drawing follows the pointer, so moving it by (-50,-40) raises the scroll position by
        // (50,40). The first move to (-30,-20) lies on the way and must not be added to the total.
        EXPECT_EQ(View(*w)->GetDeviceScrollPosition(), start + CPoint(50, 40)) << c.name;
        EXPECT_EQ(w->RouteDocument(), before) << c.name;
        EXPECT_TRUE(View(*w)->GetSelection().empty()) << c.name;
    }
}

}  // namespace

namespace {

QStringList Texts(QMenu* menu) {
    QStringList texts;
    for (QAction* a : menu->actions())
        if (!a->isSeparator()) texts << a->text();
    return texts;
}

TEST_F(StudioDay, ARightClickWhileEditingShowsTheEditingMenuForWhatIsUnderThePointer) {
    RightClick(viewport, At(u"2"));
    QMenu* menu = w->Actions()->EditMenu();
    ASSERT_NE(menu, nullptr) << "a menu on the node";
    EXPECT_TRUE(menu->isVisible());
    // The right click itself makes the unselected node the focused one, so the menu's commands
    // apply to it.
    EXPECT_EQ(View(*w)->GetFocusOne(), Find(*w, u"2")) << "about the node under the pointer";
    const QStringList texts = Texts(menu);
    for (const char* item : {"重命名(&M)", "属性(&P)", "删除(&D)", "剪切(&T)", "复制(&C)",
                             "粘贴(&P)", "转到(&G)"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(item))) << item;
    menu->close();
    StudioFixture::Settle();

    // A group keeps its members and offers the alignments; Delete from the menu deletes it.
    Click(viewport, At(u"1"));
    Click(viewport, At(u"3"), Qt::ShiftModifier);
    RightClick(viewport, At(u"3"));
    // The node under the pointer already belongs to the group, so the right click must not reduce
    // the selection to it alone.
    ASSERT_EQ(SelectedIds(*w), (std::vector<std::u16string>{u"1", u"3"}));
    menu = w->Actions()->EditMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(Texts(menu).contains(QStringLiteral("均匀分布(&U)")));
    menu->actions().at(Texts(menu).indexOf(QStringLiteral("删除(&D)")))->trigger();
    menu->close();
    StudioFixture::Settle();
    // Nodes 1 and 3 are deleted, which leaves only node 2.
    EXPECT_EQ(Nodes(*w).size(), 1u);

    // The empty canvas: paste only. With an item to place, a right click only drops it.
    RightClick(viewport, QPoint(600, 420));
    menu = w->Actions()->EditMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(Texts(menu), QStringList{QStringLiteral("粘贴(&P)")});
    menu->close();
    StudioFixture::Settle();
    ChoosePalette(*w, "工序");
    RightClick(viewport, QPoint(600, 420));
    // Null also shows that the menu closed just before is no longer handed out as the current one.
    EXPECT_EQ(w->Actions()->EditMenu(), nullptr);
    // Nor does the right click that ends the zoom box's mode.
    Trigger(*w, CStudioActions::ZoomBox);
    RightClick(viewport, QPoint(600, 420));
    EXPECT_EQ(w->Actions()->EditMenu(), nullptr);
    EXPECT_EQ(View(*w)->GetZoomMode(), CZoomView::ZM_OFF);
}

}  // namespace

namespace {

TEST_F(StudioDay, OrderBadgesCoverNoArrowhead) {
    // An arrowhead runs back from the line's end along its last segment,
    // about ten pixels long and as wide: no point of it lies in a badge.
    CWfDesignerView* view = View(*w);
    w->SetBadgesShown(true);
    StudioFixture::Settle();
    int heads = 0;
    // Compute says which elements get a badge and Place gives the badge's rectangle. The
    // arrowheads are converted to device pixels below so that both are in the same units.
    for (const COrderBadges::Badge& b : COrderBadges::Compute(*view)) {
        const QRect badge = COrderBadges::Place(*view, b, COrderBadges::kHeight);
        for (CDrawObject* e : view->GetProcess()->GetAllElements()) {
            CDrawLine* line = AsLine(e);
            // Only lines ending at the badge's own node are looked at. Two points are needed,
            // because the head's direction comes from the last segment.
            if (!line || line->GetEndObj()->GetID() != b.id || line->GetListPoint()->size() < 2)
                continue;
            CPoint ends[2] = {(*line->GetListPoint())[line->GetListPoint()->size() - 2],
                              line->GetListPoint()->back()};
            view->ViewLPtoDP(ends, 2);
            const QPointF tip(ends[1].x, ends[1].y);
            QPointF back(ends[0].x - ends[1].x, ends[0].y - ends[1].y);
            // Makes the direction one pixel long. The lower limit of 1.0 avoids a division by zero
            // when the last two points fall on the same pixel.
            back /= std::max(1.0, std::hypot(back.x(), back.y()));
            const QPointF side(-back.y(), back.x());
            ++heads;
            // Tries 11 by 11 points over the head. With the tip at (100,50) and the line coming
            // from the left, back is (-1,0) and side (0,-1), so t = 10 and u = 5 give (90,45).
            for (int t = 0; t <= 10; ++t)
                for (int u = -5; u <= 5; ++u)
                    EXPECT_FALSE(badge.contains((tip + back * t + side * u).toPoint()))
                        << platform::ToUtf8(b.id) << " " << t << "," << u;
        }
    }
    // Element 4 ends at node 2 and element 5 at node 1. Without this count the test would pass
    // even if the loops had skipped every line.
    EXPECT_EQ(heads, 2) << "both lines' heads were looked at";
}

}  // namespace
