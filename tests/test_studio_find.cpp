// The search bar of wfstudio with real Qt events on the offscreen platform:
// Ctrl+F, typing, Enter, F3 and Shift+F3, Escape; every match of a
// 100,000-element route gone to in order; the texts it looks in (identifier,
// name, station, the station's caption) in full-width and half-width forms;
// and the index following renames, deletes and their undo and redo.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <QTreeView>

#include <string>

#include "CFlashMarker.h"
#include "CSearchBar.h"
#include "CSearchResults.h"
#include "platform/CString.h"
#include "support/StudioFixture.h"
#include "support/StudioInput.h"
#include "support/StudioRename.h"

using wftest::StudioFixture;
using namespace wftest::input;

namespace {

// A chain of nodes operations on a grid with lines between them, and one
// line more from the last node back to the first but one: nodes + nodes
// elements. Every 5000th node is at the leak test station, the others at
// the machining centre.
std::string ChainRoute(int nodes) {
    std::string text = R"({"ProcessName":"chain","WorkNodes":[)";
    for (int i = 1; i <= nodes; ++i) {
        const int x = 40 + (i - 1) % 200 * 150, y = 40 + (i - 1) / 200 * 110;
        const std::string id = std::to_string(i);
        text += (i > 1 ? "," : "") + std::string(R"({"id":")") + id + R"(","name":"工序)" + id +
                R"(","element_type":0,"__objecttype__":0,"SerialNo":)" + id +
                R"(,"station_id":")" + (i % 5000 == 0 ? "ST-QC-01" : "ST-MC-02") +
                R"(","image":{"image":"node_l.bmp"},"Location":[)" + std::to_string(x) + "," +
                std::to_string(y) + R"(],"RectShape":[)" + std::to_string(x) + "," +
                std::to_string(y) + "," + std::to_string(y + 48) + "," + std::to_string(x + 48) +
                "]}";
    }
    text += R"(],"WorkLines":[)";
    auto line = [&](int id, int from, int to) {
        text += R"({"id":")" + std::to_string(id) + R"(","StartID":")" + std::to_string(from) +
                R"(","EndID":")" + std::to_string(to) + R"(","element_type":1,"__objecttype__":2})";
    };
    for (int i = 1; i < nodes; ++i) {
        line(nodes + i, i, i + 1);
        text += ",";
    }
    line(2 * nodes, nodes, 2);
    return text + "]}";
}

CSearchBar* Bar(CStudioWindow& w) { return w.Search(); }

// Typing: a key per character, as the keyboard or an input method gives
// them (QTest knows keys for Latin-1 alone).
void Type(QWidget* widget, const QString& text) {
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

// Ctrl+F on the canvas, the query typed into the field.
void Search(CStudioWindow& w, const QString& query) {
    QTest::keyClick(Viewport(w), Qt::Key_F, Qt::ControlModifier);
    StudioFixture::Settle();
    QLineEdit* field = Bar(w)->QueryField();
    ASSERT_TRUE(field->hasFocus()) << "Ctrl+F puts the keyboard in the query field";
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    Type(field, query);
    StudioFixture::Settle();
}

std::vector<std::u16string> MatchedIds(CStudioWindow& w) {
    std::vector<std::u16string> ids;
    for (std::size_t place : Bar(w)->Results().Matches())
        ids.push_back(Bar(w)->Index().At(place).id);
    return ids;
}

std::u16string SelectedId(CStudioWindow& w) {
    CDrawObject* e = w.Canvas()->View()->GetFocusOne();
    return e ? e->GetID() : u"";
}

bool ShownInViewport(CStudioWindow& w, const std::u16string& id) {
    CPoint c = Find(w, id)->GetRect().CenterPoint();
    w.Canvas()->View()->ViewLPtoDP(&c);
    return Viewport(w)->rect().contains(QPoint(c.x, c.y));
}

}  // namespace

TEST(StudioFind, EveryMatchOfALargeRouteInOrderEachLocatedShownAndFlashed) {
    StudioFixture f;
    CStudioWindow& w = f.Open();
    w.show();
    ASSERT_FALSE(f.OpenRoute("chain.json", ChainRoute(50000)).empty());
    ASSERT_EQ(w.Canvas()->View()->GetProcess()->GetAllElements().size(), 100000u);

    // The leak test station's caption names every 5000th node.
    Search(w, QStringLiteral("气密检测"));
    std::vector<std::u16string> expected;
    for (int i = 5000; i <= 50000; i += 5000) expected.push_back(platform::FromUtf8(std::to_string(i)));
    ASSERT_EQ(MatchedIds(w), expected);
    EXPECT_EQ(Bar(w)->CountText(), QStringLiteral("0 / 10"));
    EXPECT_EQ(Bar(w)->Results().data(Bar(w)->Results().index(1, CSearchResults::NameColumn),
                                     Qt::DisplayRole),
              QStringLiteral("工序10000"));

    QLineEdit* field = Bar(w)->QueryField();
    for (std::size_t k = 0; k < expected.size(); ++k) {
        // Enter in the field, then F3 (the window's shortcut) by turns.
        if (k % 2 == 0) QTest::keyClick(field, Qt::Key_Return);
        else QTest::keyClick(field, Qt::Key_F3);
        StudioFixture::Settle();
        ASSERT_EQ(SelectedId(w), expected[k]) << "match " << k + 1;
        EXPECT_TRUE(ShownInViewport(w, expected[k])) << "match " << k + 1 << " scrolled into view";
        EXPECT_TRUE(w.Flash()->IsFlashing());
        EXPECT_EQ(Bar(w)->CountText(), QStringLiteral("%1 / 10").arg(k + 1));
        EXPECT_TRUE(field->hasFocus()) << "the keyboard stays in the field for the next Enter";
    }
    // Past the last match the first comes again; Shift+F3 goes back round.
    QTest::keyClick(field, Qt::Key_F3);
    EXPECT_EQ(SelectedId(w), expected.front());
    QTest::keyClick(field, Qt::Key_F3, Qt::ShiftModifier);
    QTest::keyClick(field, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(SelectedId(w), expected[8]);
    EXPECT_EQ(Bar(w)->CountText(), QStringLiteral("9 / 10"));

    // A row clicked in the list goes to its element.
    QTreeView* list = Bar(w)->ResultsView();
    ASSERT_TRUE(list->isVisible());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualRect(Bar(w)->Results().index(3, 1)).center());
    StudioFixture::Settle();
    EXPECT_EQ(SelectedId(w), u"20000");
    EXPECT_EQ(Bar(w)->CountText(), QStringLiteral("4 / 10"));

    // Escape closes the bar and the canvas has the keyboard again.
    QTest::keyClick(list, Qt::Key_Escape);
    StudioFixture::Settle();
    EXPECT_FALSE(Bar(w)->isVisible());
    EXPECT_TRUE(Viewport(w)->hasFocus());
}

TEST(StudioFind, FindsByIdentifierNameStationAndCaptionInEitherWidth) {
    StudioFixture f;
    CStudioWindow& w = f.Open();
    w.show();
    ASSERT_TRUE(w.OpenFile(wftest::Q(wftest::kSample)));
    // A name in full-width forms with an ideographic space.
    CDrawObject* renamed = Find(w, u"3");
    ASSERT_TRUE(w.GoToElement(QStringLiteral("3")));
    w.Properties()->Page()->GetProperty(0)->GetSubItem(0)->SetValue(u"ＯＰ　３０Ａ");
    ASSERT_TRUE(w.Properties()->Apply().isEmpty());
    ASSERT_EQ(renamed->GetName(), u"ＯＰ　３０Ａ");

    const struct {
        QString query;
        std::vector<std::u16string> ids;
    } cases[] = {
        {QStringLiteral("op 30a"), {u"3"}},                    // half-width query, full-width name
        {QStringLiteral("ＯＰ　３"), {u"3"}},                  // full-width query too
        {QStringLiteral("st-qc-0"), {u"1", u"12"}},           // station identifiers, any case
        {QStringLiteral("ＳＴ－ＡＳ－０２"), {u"11"}},          // full-width station identifier
        {QStringLiteral("压装工位"), {u"9"}},                   // the station's caption
        {QStringLiteral("攻丝"), {u"6"}},                      // a name
        {QStringLiteral("33"), {u"33"}},                       // a line by its identifier
        {QStringLiteral("无此元素"), {}},
    };
    for (const auto& c : cases) {
        Search(w, c.query);
        std::vector<std::u16string> ids = MatchedIds(w);
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(ids, c.ids) << c.query.toStdString();
        EXPECT_EQ(Bar(w)->CountText(), QStringLiteral("0 / %1").arg(c.ids.size()));
    }
}

TEST(StudioFind, IndexFollowsRenameDeleteAndTheirUndoAndRedo) {
    StudioFixture f;
    CStudioWindow& w = f.Open();
    w.show();
    ASSERT_TRUE(w.OpenFile(wftest::Q(wftest::kSample)));
    Search(w, QStringLiteral("毛坯"));
    ASSERT_EQ(MatchedIds(w), std::vector<std::u16string>{u"1"});
    QTest::keyClick(Bar(w)->QueryField(), Qt::Key_Escape);

    // The bar is closed while the route changes: the index follows the
    // designer's descriptions, and is not read again from the route.
    ASSERT_TRUE(wftest::RenameFirstNode(w, u"来料检验"));
    Trigger(w, CStudioActions::Delete);  // the renamed node with its line
    Trigger(w, CStudioActions::Undo);    // the delete taken back
    EXPECT_FALSE(Bar(w)->Index().IsStale());
    auto indexMatchesRoute = [&] {
        const auto& elements = w.Canvas()->View()->GetProcess()->GetAllElements();
        std::vector<std::u16string> route, index;
        for (CDrawObject* e : elements) route.push_back(e->GetID());
        for (std::size_t i = 0; i < Bar(w)->Index().Size(); ++i)
            index.push_back(Bar(w)->Index().At(i).id);
        return route == index;
    };
    EXPECT_TRUE(indexMatchesRoute()) << "the entries keep the route's order";

    const std::vector<std::u16string> first{u"1"}, none{};
    Search(w, QStringLiteral("来料"));
    EXPECT_EQ(MatchedIds(w), first) << "the new name";
    Search(w, QStringLiteral("毛坯"));
    EXPECT_EQ(MatchedIds(w), none) << "the old name is gone";

    // With the bar open an undo searches again at once.
    Trigger(w, CStudioActions::Undo);  // the rename taken back
    EXPECT_EQ(MatchedIds(w), first) << "the old name after the undo";
    EXPECT_EQ(Bar(w)->CountText(), QStringLiteral("0 / 1"));
    Trigger(w, CStudioActions::Redo);
    EXPECT_EQ(MatchedIds(w), none);
    Search(w, QStringLiteral("来料"));
    EXPECT_EQ(MatchedIds(w), first) << "the new name after the redo";
    EXPECT_TRUE(indexMatchesRoute());

    // A route opened over it is indexed anew.
    ASSERT_TRUE(w.OpenFile(wftest::Q(wftest::kSample)));
    EXPECT_EQ(MatchedIds(w), none);
    Search(w, QStringLiteral("毛坯"));
    EXPECT_EQ(MatchedIds(w), first);

    // The route's last element found, the bar closed, elements before it
    // deleted: F3 on the canvas goes to the match where it is now.
    Search(w, QStringLiteral("43"));
    ASSERT_EQ(MatchedIds(w), std::vector<std::u16string>{u"43"});
    QTest::keyClick(Bar(w)->QueryField(), Qt::Key_Escape);
    ASSERT_TRUE(w.GoToElement(QStringLiteral("1")));
    Trigger(w, CStudioActions::Delete);
    QTest::keyClick(Viewport(w), Qt::Key_F3);
    EXPECT_EQ(SelectedId(w), u"43");
    EXPECT_EQ(Bar(w)->CountText(), QStringLiteral("1 / 1"));
}
