// wfstudio's compare with another version of the route, offscreen with real
// Qt events: 文件 > 与…比较 with a file chosen, the marks over the canvas at
// the elements' places, the dock's rows, a double click on a row going to its
// element, Escape ending the compare, and the route left as it was.
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QTest>
#include <QTreeWidget>
#include <QUndoStack>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "CCanvasHost.h"
#include "CCompareDock.h"
#include "CCompareOverlay.h"
#include "CFlashMarker.h"
#include "CStudioActions.h"
#include "CStudioCompare.h"
#include "CStudioHistory.h"
#include "designer/CWfDesignerView.h"
#include "designer/CWfRouteDiffMarks.h"
#include "support/StudioFixture.h"
#include "support/StudioInput.h"

namespace fs = std::filesystem;
using wftest::kSample;
using wftest::Q;
using wftest::ReadFile;
using wftest::StudioFixture;
using namespace wftest::input;

namespace {

// The earlier version of the sample route: node 1 had another name, node 2
// stood 40 further left, node 3 and its lines were not there yet, and a
// node 99 was there that has since gone.
std::string EarlierSample() {
    rapidjson::Document d;
    d.Parse(ReadFile(kSample).c_str());
    auto& a = d.GetAllocator();
    rapidjson::Value& nodes = d["WorkNodes"];
    nodes[0]["name"].SetString("来料检验", a);
    nodes[1]["Location"][0] = nodes[1]["Location"][0].GetInt() - 40;
    nodes[1]["RectShape"][0] = nodes[1]["RectShape"][0].GetInt() - 40;
    nodes[1]["RectShape"][3] = nodes[1]["RectShape"][3].GetInt() - 40;
    rapidjson::Value gone(nodes[3], a);
    gone["id"].SetString("99", a);
    gone["name"].SetString("旧的检验", a);
    // Within the drawing, between the rows: the canvas scrolls only as far
    // as the route on it reaches.
    gone["Location"][0] = 600;
    gone["Location"][1] = 190;
    gone["RectShape"][0] = 600;
    gone["RectShape"][1] = 190;
    gone["RectShape"][2] = 238;
    gone["RectShape"][3] = 648;
    gone.RemoveMember("Next");
    nodes.Erase(nodes.Begin() + 2);
    nodes.PushBack(gone, a);
    rapidjson::Value& lines = d["WorkLines"];
    for (auto l = lines.Begin(); l != lines.End();) {
        if (std::string(l->operator[]("StartID").GetString()) == "3" ||
            std::string(l->operator[]("EndID").GetString()) == "3")
            l = lines.Erase(l);
        else
            ++l;
    }
    rapidjson::StringBuffer b;
    rapidjson::Writer<rapidjson::StringBuffer> w(b);
    d.Accept(w);
    return b.GetString();
}

QTreeWidgetItem* RowOf(QTreeWidget* tree, const QString& id) {
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (tree->topLevelItem(i)->text(1) == id) return tree->topLevelItem(i);
    return nullptr;
}

void DoubleClick(QTreeWidget* tree, QTreeWidgetItem* row) {
    const QPoint at = tree->visualItemRect(row).center();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    StudioFixture::Settle();
}

// Whether the viewport shows the colour within a few pixels of the
// logical point.
bool ShowsNear(CStudioWindow& w, CPoint logical, COLORREF colour) {
    w.Canvas()->View()->ViewLPtoDP(&logical);
    const QImage shown = w.Canvas()->Viewport()->grab().toImage();
    const QColor want(GetRValue(colour), GetGValue(colour), GetBValue(colour));
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            if (shown.pixelColor(logical.x + dx, logical.y + dy) == want) return true;
    return false;
}

}  // namespace

TEST(StudioCompare, MarksDockLocateAndEscapeLeaveTheRouteAsItWas) {
    StudioFixture f;
    CStudioWindow& w = f.Open();
    w.show();
    ASSERT_TRUE(w.OpenFile(Q(kSample)));
    const fs::path earlier = f / "earlier.json";
    wftest::WriteFile(earlier, EarlierSample());
    const std::string before = w.RouteDocument();
    const int steps = w.History()->Stack().count();

    // A file that is not a route is refused with its reason; nothing is shown.
    f.paths.push_back(Q(f / "none.json"));
    Trigger(w, CStudioActions::Compare);
    ASSERT_EQ(f.warnings.size(), 1u);
    EXPECT_FALSE(w.Compare()->IsActive());

    f.paths.push_back(Q(earlier));
    Trigger(w, CStudioActions::Compare);
    ASSERT_TRUE(w.Compare()->IsActive());
    auto* dock = w.findChild<CCompareDock*>();
    ASSERT_NE(dock, nullptr);
    EXPECT_TRUE(dock->isVisible());
    QTreeWidget* tree = dock->Tree();
    // Node 3 and its two lines added, node 1 changed, node 2 moved, node 99 removed.
    EXPECT_EQ(tree->topLevelItemCount(), 6);
    EXPECT_EQ(w.Compare()->Diff().Differences().size(), 6u);
    ASSERT_NE(RowOf(tree, "1"), nullptr);
    EXPECT_EQ(RowOf(tree, "1")->text(0), "修改节点");
    EXPECT_TRUE(RowOf(tree, "1")->text(3).contains("来料检验"));
    EXPECT_EQ(RowOf(tree, "2")->text(0), "移动节点");
    EXPECT_EQ(RowOf(tree, "3")->text(0), "新增节点");
    EXPECT_EQ(RowOf(tree, "34")->text(0), "新增连线");
    EXPECT_EQ(RowOf(tree, "99")->text(0), "删除节点");
    EXPECT_TRUE(dock->Summary()->text().contains("6"));

    // The marks over the canvas, where the elements are (and were).
    CWfDesignerView* view = w.Canvas()->View();
    view->CenterOnLogicalPoint(CPoint(600, 300));
    w.Canvas()->Redraw();
    StudioFixture::Settle();
    using M = CWfRouteDiffMarks;
    const CRect one = Find(w, u"1")->GetRect(), three = Find(w, u"3")->GetRect();
    EXPECT_TRUE(ShowsNear(w, CPoint(one.left - M::kFrameGap, one.CenterPoint().y), M::kChanged));
    EXPECT_TRUE(ShowsNear(w, CPoint(three.left - M::kFrameGap, three.CenterPoint().y), M::kAdded));
    const CRect two = Find(w, u"2")->GetRect();
    bool oldPlace = false;
    for (int y = two.top; y < two.bottom && !oldPlace; y += 2)
        oldPlace = ShowsNear(w, CPoint(two.left - 40, y), M::kOldPlace);
    EXPECT_TRUE(oldPlace);

    w.grab().save(Q(wftest::ScreenshotDir() / "wfstudio-compare.png"));

    // A double click on a row goes to its element; on a removed one, to where it was.
    DoubleClick(tree, RowOf(tree, "2"));
    ASSERT_NE(view->GetFocusOne(), nullptr);
    EXPECT_EQ(view->GetFocusOne()->GetID(), u"2");
    DoubleClick(tree, RowOf(tree, "99"));
    EXPECT_TRUE(w.Flash()->IsFlashing());
    EXPECT_TRUE(ShowsNear(w, CPoint(610, 214), M::kGhostFill));
    EXPECT_TRUE(w.Compare()->IsActive());

    // Escape ends it: no marks, no dock, and the route, its history and the
    // modified mark are as before.
    QTest::keyClick(w.Canvas()->Viewport(), Qt::Key_Escape);
    StudioFixture::Settle();
    EXPECT_FALSE(w.Compare()->IsActive());
    EXPECT_FALSE(dock->isVisible());
    EXPECT_FALSE(w.Compare()->Overlay()->isVisible());
    EXPECT_EQ(w.RouteDocument(), before);
    EXPECT_EQ(w.History()->Stack().count(), steps);
    EXPECT_FALSE(w.IsModified());
}

// An edit of the route ends the compare: its marks would be about a route
// that is no longer there.
TEST(StudioCompare, AnEditEndsTheCompare) {
    StudioFixture f;
    CStudioWindow& w = f.Open();
    w.show();
    ASSERT_TRUE(w.OpenFile(Q(kSample)));
    f.paths.push_back(Q(kSample));
    Trigger(w, CStudioActions::Compare);
    ASSERT_TRUE(w.Compare()->IsActive());
    EXPECT_TRUE(w.Compare()->Diff().Same());
    Click(Viewport(w), DeviceCentre(w, Find(w, u"1")));
    QTest::keyClick(Viewport(w), Qt::Key_Right);
    StudioFixture::Settle();
    ASSERT_TRUE(w.IsModified());
    EXPECT_FALSE(w.Compare()->IsActive());
}
