// The keyboard along the route in wfstudio, with real Qt events on the
// offscreen platform: Tab and Shift+Tab through the sample route in
// product-line order without the keyboard leaving the canvas, the Alt
// arrows along lines and among the siblings of joins and forks, the view
// following and the focus frame, and the names screen readers read.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QTest>

#include <string>
#include <vector>

#include "CCanvasKeyNav.h"
#include "COrderBadges.h"
#include "CFocusFrame.h"
#include "CPropertiesDock.h"
#include "support/StudioFixture.h"
#include "support/StudioInput.h"

using wftest::StudioFixture;
using namespace wftest::input;

namespace {

std::u16string Selected(CStudioWindow& w) {
    CDrawObject* e = w.Canvas()->View()->GetFocusOne();
    return e ? e->GetID() : u"";
}

void Press(CStudioWindow& w, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::keyClick(Viewport(w), key, mods);
    StudioFixture::Settle();
}

class StudioNavigation : public testing::Test {
protected:
    void SetUp() override {
        w = &f.Open();
        w->show();
        ASSERT_TRUE(w->OpenFile(wftest::Q(wftest::kSample)));
        Viewport(*w)->setFocus();
        StudioFixture::Settle();
    }
    StudioFixture f;
    CStudioWindow* w = nullptr;
};

// The sample's operations 1..12 in a chain, with step chains 13-15 into 5,
// 19-20 into 9, 23-24 into 11 and 27-29 into 12: the start nodes first, then
// one level of lines at a time.
const std::vector<std::u16string> kProductLine = {
    u"1", u"13", u"19", u"23", u"27", u"2",  u"14", u"20", u"24", u"28", u"3",
    u"15", u"9", u"11", u"29", u"4",  u"5",  u"10", u"12", u"6",  u"7",  u"8"};

}  // namespace

TEST_F(StudioNavigation, TabWalksTheSampleInProductLineOrderAndKeepsTheKeyboard) {
    // Zoomed in, so that most nodes lie outside the view until reached.
    CPoint origin(0, 0);
    w->Canvas()->View()->DoZoomIn(&origin, 2.0f);
    w->Canvas()->Redraw();
    QWidget* focused = QApplication::focusWidget();
    ASSERT_TRUE(Viewport(*w)->hasFocus());

    std::vector<std::u16string> walked;
    for (std::size_t i = 0; i < kProductLine.size(); ++i) {
        Press(*w, Qt::Key_Tab);
        walked.push_back(Selected(*w));
        EXPECT_EQ(QApplication::focusWidget(), focused) << "Tab stays on the canvas";
        // Shown whole, and framed.
        CDrawObject* e = Find(*w, walked.back());
        CRect r = e->GetRect();
        CPoint corners[2] = {r.TopLeft(), r.BottomRight()};
        w->Canvas()->View()->ViewLPtoDP(corners, 2);
        const QRect shown(QPoint(corners[0].x, corners[0].y), QPoint(corners[1].x, corners[1].y));
        EXPECT_TRUE(Viewport(*w)->rect().contains(shown)) << "node " << i + 1 << " in view";
        EXPECT_TRUE(w->KeyNav()->Frame()->Frame().contains(shown)) << "node " << i + 1 << " framed";
    }
    EXPECT_EQ(walked, kProductLine);
    // The badges number the same order.
    const auto badges = COrderBadges::Compute(*w->Canvas()->View());
    ASSERT_EQ(badges.size(), kProductLine.size());
    for (std::size_t i = 0; i < badges.size(); ++i) EXPECT_EQ(badges[i].id, kProductLine[i]);

    // Round from the last to the first, and back with Shift+Tab.
    Press(*w, Qt::Key_Tab);
    EXPECT_EQ(Selected(*w), u"1");
    Press(*w, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(Selected(*w), u"8");
    Press(*w, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(Selected(*w), u"7");
    EXPECT_EQ(w->Properties()->Element(), Find(*w, u"7")) << "the properties follow";

    // A click elsewhere on the canvas: the frame goes with the selection.
    Click(Viewport(*w), QPoint(5, 5));
    EXPECT_TRUE(w->KeyNav()->Frame()->Frame().isEmpty());

    // The same route opened again holds new elements, as many as before:
    // Tab walks those.
    ASSERT_TRUE(w->OpenFile(wftest::Q(wftest::kSample)));
    Viewport(*w)->setFocus();
    Press(*w, Qt::Key_Tab);
    EXPECT_EQ(w->Canvas()->View()->GetFocusOne(), Find(*w, u"1"));
}

TEST_F(StudioNavigation, AltArrowsFollowLinesAndGoAmongSiblings) {
    Click(Viewport(*w), DeviceCentre(*w, Find(*w, u"4")));
    ASSERT_EQ(Selected(*w), u"4");
    const struct {
        Qt::Key key;
        std::u16string to;
        const char* why;
    } steps[] = {
        {Qt::Key_Right, u"5", "the successor"},
        {Qt::Key_Left, u"4", "back to where it came from, not the join's first line"},
        {Qt::Key_Down, u"15", "4 and 15 lead into 5: the other sibling"},
        {Qt::Key_Down, u"4", "round"},
        {Qt::Key_Up, u"15", "and back"},
        {Qt::Key_Left, u"14", "the step chain's predecessor"},
        {Qt::Key_Left, u"13", ""},
        {Qt::Key_Left, u"13", "the chain's start has no predecessor"},
        {Qt::Key_Up, u"13", "a node in a plain chain has no siblings"},
        {Qt::Key_Right, u"14", ""},
        {Qt::Key_Right, u"15", ""},
        {Qt::Key_Right, u"5", ""},
        {Qt::Key_Left, u"15", "back along the line it came by"},
        {Qt::Key_Right, u"5", ""},
        {Qt::Key_Right, u"6", ""},
    };
    for (const auto& s : steps) {
        Press(*w, s.key, Qt::AltModifier);
        EXPECT_EQ(Selected(*w), s.to) << s.why;
    }
    EXPECT_TRUE(Viewport(*w)->hasFocus());
}

TEST(StudioNavigationRoutes, ForksAndRoutesWithoutAProductLineOrder) {
    StudioFixture f;
    CStudioWindow& w = f.Open();
    w.show();
    auto node = [](int id, int x) {
        return R"({"id":")" + std::to_string(id) + R"(","name":"N)" + std::to_string(id) +
               R"(","element_type":0,"__objecttype__":0,"image":{"image":"node_l.bmp"},"RectShape":[)" +
               std::to_string(x) + ",80,128," + std::to_string(x + 48) + "]}";
    };
    auto route = [&](const std::string& lines) {
        return R"({"ProcessName":"r","WorkNodes":[)" + node(1, 80) + "," + node(2, 200) + "," +
               node(3, 320) + "," + node(4, 440) + R"(],"WorkLines":[)" + lines + "]}";
    };
    auto line = [](int id, int from, int to) {
        return R"({"id":")" + std::to_string(id) + R"(","StartID":")" + std::to_string(from) +
               R"(","EndID":")" + std::to_string(to) + R"("})";
    };
    // A fork: 1 leads to 3 and to 2, 3 on to 4.
    ASSERT_FALSE(
        f.OpenRoute("fork.json", route(line(5, 1, 3) + "," + line(6, 1, 2) + "," + line(7, 3, 4)))
            .empty());
    Viewport(w)->setFocus();
    Press(w, Qt::Key_Tab);
    Press(w, Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(Selected(w), u"3") << "the first line leaving 1";
    Press(w, Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(Selected(w), u"2") << "3 and 2 both come from 1 (a fork)";
    std::vector<std::u16string> walked;
    for (int i = 0; i < 4; ++i) {
        Press(w, Qt::Key_Tab);
        walked.push_back(Selected(w));
    }
    EXPECT_EQ(walked, (std::vector<std::u16string>{u"4", u"1", u"3", u"2"}));

    // A ring: every node the end of a line, so no product-line order; Tab
    // walks the nodes as the route holds them.
    ASSERT_FALSE(f.OpenRoute("ring.json", route(line(5, 2, 1) + "," + line(6, 3, 2) + "," +
                                                line(7, 4, 3) + "," + line(8, 1, 4)))
                     .empty());
    Viewport(w)->setFocus();
    walked.clear();
    for (int i = 0; i < 5; ++i) {
        Press(w, Qt::Key_Tab);
        walked.push_back(Selected(w));
    }
    EXPECT_EQ(walked, (std::vector<std::u16string>{u"1", u"2", u"3", u"4", u"1"}));
    Press(w, Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(Selected(w), u"4") << "the ring's lines are followed all the same";
}

// What a screen reader asks when it hears of a change of focus (the
// offscreen platform has no accessibility bridge to hear the event itself).
TEST_F(StudioNavigation, ScreenReadersReadTheSelectedElementByKindNameSerialAndStation) {
    QAccessibleInterface* canvas = QAccessible::queryAccessibleInterface(Viewport(*w));
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->role(), QAccessible::Canvas);
    EXPECT_EQ(canvas->childCount(), 0) << "nothing selected yet";

    Press(*w, Qt::Key_Tab);
    Press(*w, Qt::Key_Tab);
    ASSERT_EQ(canvas->childCount(), 1);
    QAccessibleInterface* element = canvas->child(0);
    EXPECT_EQ(element->text(QAccessible::Name), QStringLiteral("工步 装夹找正，序号 1"));
    EXPECT_EQ(canvas->focusChild(), element);
    EXPECT_TRUE(element->state().focused);
    Press(*w, Qt::Key_Right, Qt::AltModifier);
    Press(*w, Qt::Key_Right, Qt::AltModifier);
    Press(*w, Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(element->text(QAccessible::Name),
              QStringLiteral("工序 镗轴承孔，序号 5，工位 数控车床工位"));
    const QPoint centre = DeviceCentre(*w, Find(*w, u"5"));
    EXPECT_TRUE(element->rect().contains(Viewport(*w)->mapToGlobal(centre)));

    // A line clicked is named by its ends.
    CDrawObject* line = Find(*w, u"33");
    const CPoint a = static_cast<CDrawLine*>(line)->GetStartObj()->GetRect().CenterPoint();
    const CPoint b = static_cast<CDrawLine*>(line)->GetEndObj()->GetRect().CenterPoint();
    CPoint middle((a.x + b.x) / 2, (a.y + b.y) / 2);
    w->Canvas()->View()->ViewLPtoDP(&middle);
    Click(Viewport(*w), QPoint(middle.x, middle.y));
    ASSERT_EQ(Selected(*w), u"33");
    EXPECT_EQ(canvas->child(0)->text(QAccessible::Name),
              QStringLiteral("连线，从 毛坯检验 到 粗铣底面"));
}
