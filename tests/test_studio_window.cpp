// wfstudio's main window on the offscreen platform, driven with real Qt
// events: the palette, the canvas embedded through the Qt binding, the
// status bar, the commands and the product-line order badges.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QAction>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTreeWidget>

#include "CCanvasHost.h"
#include "CCanvasOwnerWnd.h"
#include "COrderBadges.h"
#include "CPaletteDock.h"
#include "CProblemsDock.h"
#include "CPropertiesDock.h"
#include "CStudioActions.h"
#include "CStudioHistory.h"
#include "CStudioStatusBar.h"
#include "designer/CWfDesignerView.h"
#include "editor/CWfEditView.h"
#include "model/CDrawProcess.h"
#include "platform/CString.h"
#include "support/RouteFixture.h"
#include "support/StudioFixture.h"

namespace fs = std::filesystem;
using wftest::kSample;
using wftest::Q;
using wftest::StudioFixture;

namespace {


// The bars of the Qt binding against the layer's scroll state, axis by axis:
// shown, range up to the limit, page and position.
void ExpectBarsShowTheLayer(const CWnd& view, const QAbstractScrollArea& area) {
    const struct {
        const QScrollBar* bar;
        int which;
        DWORD bit;
    } axes[] = {{area.horizontalScrollBar(), SB_HORZ, WS_HSCROLL},
                {area.verticalScrollBar(), SB_VERT, WS_VSCROLL}};
    for (const auto& a : axes) {
        SCOPED_TRACE(a.which == SB_HORZ ? "horizontal" : "vertical");
        SCROLLINFO info;
        view.GetScrollInfo(a.which, &info);
        EXPECT_EQ(a.bar->isVisible(), (view.GetStyle() & a.bit) != 0);
        EXPECT_EQ(a.bar->value(), info.nPos);
        EXPECT_EQ(a.bar->minimum(), info.nMin);
        EXPECT_EQ(a.bar->maximum(), view.GetScrollLimit(a.which));
        EXPECT_EQ(a.bar->pageStep(), static_cast<int>(info.nPage));
    }
}

QRect BarPart(const QScrollBar& bar, QStyle::SubControl part) {
    QStyleOptionSlider o;
    o.initFrom(&bar);
    o.orientation = bar.orientation();
    o.minimum = bar.minimum();
    o.maximum = bar.maximum();
    o.sliderPosition = o.sliderValue = bar.sliderPosition();
    o.singleStep = bar.singleStep();
    o.pageStep = bar.pageStep();
    o.subControls = QStyle::SC_All;
    return bar.style()->subControlRect(QStyle::CC_ScrollBar, &o, part, &bar);
}

}  // namespace

TEST(StudioWindow, ClickingAPaletteEntryMakesItsItemTheDesignersActiveItem) {
    StudioFixture f;
    CStudioWindow& w = f.Open();
    CPaletteDock* palette = w.Palette();
    const std::string catalogue = wftest::ReadFile("ProductLine/WFStationItem.json");
    int stations = 0;
    for (size_t at = catalogue.find("\"ID\""); at != std::string::npos;
         at = catalogue.find("\"ID\"", at + 1))
        ++stations;
    EXPECT_EQ(palette->StationCount(), stations) << "every station of the bundled catalogue";
    const struct {
        const char* caption;
        const char16_t* stationId;  // "" for the built-in items
        long elementType;
    } cases[] = {{"压装工位", u"ST-AS-01", 0},
                 {"工步", u"", 0},
                 {"连线", u"", 1},
                 {"视觉检测工位", u"ST-QC-02", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        QTreeWidgetItem* entry = palette->FindEntry(QString::fromUtf8(c.caption));
        ASSERT_NE(entry, nullptr);
        EXPECT_FALSE(entry->icon(0).isNull());
        QTreeWidget* tree = palette->Tree();
        tree->scrollToItem(entry);
        const QPoint at = tree->visualItemRect(entry).center();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        const CWFItemObject& active = w.Canvas()->View()->GetActiveItem();
        EXPECT_EQ(active.GetStationID(), c.stationId);
        EXPECT_EQ(active.GetObjectType(), c.elementType);
    }
    // The work step is told apart from the operation by its object type.
    QTest::mouseClick(palette->Tree()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      palette->Tree()->visualItemRect(palette->FindEntry("工步")).center());
    EXPECT_EQ(w.Canvas()->View()->GetActiveItem().GetLongValue(u"__objecttype__"), 1);
}

TEST(StudioWindow, TheCanvasShowsTheRouteAndTheStatusBarFollowsPointerAndZoom) {
    StudioFixture f;
    CStudioWindow& w = f.Open();
    ASSERT_TRUE(w.OpenFile(Q(kSample)));
    StudioFixture::Settle();
    QWidget* viewport = w.Canvas()->Viewport();
    CWfDesignerView* view = w.Canvas()->View();
    // The embedded view fills the centre: the viewport and its bars take the
    // host's size, less the edit view's inset.
    EXPECT_EQ(viewport->window(), &w);
    EXPECT_NEAR(viewport->width(), w.Canvas()->width() - kWfEditCanvasInset, 17);
    // A route opens at 1:1 from the canvas origin, and the bars show it.
    auto* area = qobject_cast<QAbstractScrollArea*>(viewport->parentWidget());
    // The scroll bar checks dereference this pointer, and qobject_cast gives null if the parent is
    // not a scroll area.
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(view->GetScrollPos(SB_HORZ), 0);
    EXPECT_EQ(area->horizontalScrollBar()->value(), 0);
    EXPECT_EQ(area->verticalScrollBar()->value(), 0);

    // What the viewport shows is what the designer painted, the first node's picture included.
    CDrawObject* first = view->GetProcess()->GetAllElements().front();
    CPoint corner = first->GetRect().CenterPoint();
    // Converts the node's centre in place from logical to device units, because the grabbed image
    // is indexed by viewport pixels.
    view->ViewLPtoDP(&corner);
    const QRgb shown = viewport->grab().toImage().pixel(corner.x, corner.y);
    // The mask drops QRgb's alpha byte. A white pixel would let the next comparison pass even if
    // no picture had been painted.
    EXPECT_NE(shown & 0xFFFFFFu, 0xFFFFFFu);
    // The colour is rebuilt channel by channel because QRgb keeps red in the high colour byte and
    // RGB() keeps it in the low one.
    EXPECT_EQ(RGB(qRed(shown), qGreen(shown), qBlue(shown)), view->GetClientPixel(corner));

    // At 1:1 with no scroll, device and logical coordinates agree, so the status text repeats the
    // point as given.
    QTest::mouseMove(viewport, QPoint(120, 90));
    EXPECT_EQ(w.Status()->PointerText(), "x 120, y 90");
    EXPECT_EQ(w.Status()->ScaleText(), "100 %");
    w.Actions()->Get(CStudioActions::ZoomIn)->trigger();
    QTest::mouseMove(viewport, QPoint(125, 100));
    EXPECT_EQ(w.Status()->ScaleText(), "125 %");
    // The expected text uses the view's own conversion, because zooming may also move the scroll
    // position. With the origin still at 0, device (125, 100) at 125 % would be logical (100, 80).
    CPoint logical(125, 100);
    view->ViewDPtoLP(&logical);
    EXPECT_EQ(w.Status()->PointerText(), QString("x %1, y %2").arg(logical.x).arg(logical.y));
    w.Actions()->Get(CStudioActions::ZoomOne)->trigger();
    EXPECT_FLOAT_EQ(view->GetZoomScale(), 1.0f);
    w.Actions()->Get(CStudioActions::ZoomBox)->trigger();
    EXPECT_EQ(view->GetZoomMode(), CZoomView::ZM_IN);
}

TEST(StudioWindow, ReadOnlyIsTheEditViewsBrowseMode) {
    StudioFixture f;
    CStudioWindow& w = f.Open();
    w.Actions()->Get(CStudioActions::ReadOnly)->trigger();
    EXPECT_TRUE(w.Canvas()->EditView()->IsReadonly());
    EXPECT_EQ(w.Canvas()->View()->GetMode(), CWfDesignerView::WFVM_BROWSE);
    // The action is a toggle, so triggering it a second time has to bring back edit mode.
    w.Actions()->Get(CStudioActions::ReadOnly)->trigger();
    EXPECT_EQ(w.Canvas()->View()->GetMode(), CWfDesignerView::WFVM_EDIT);
}

TEST(StudioWindow, TheDesignersSelectionNoticeReachesTheHostThroughTheViewsOwner) {
    StudioFixture f;
    CStudioWindow& w = f.Open();
    ASSERT_TRUE(w.OpenFile(Q(kSample)));
    ASSERT_TRUE(w.GoToElement("1"));
    // The page must hold an element here, or the null check at the end would pass without the
    // notice having done anything.
    ASSERT_NE(w.Properties()->Element(), nullptr);
    // Nothing is selected in the designer any more, so the notice empties the page.
    w.Canvas()->View()->ClearSelection();
    // The owner comes back as a handle. A null one is kept as a null pointer, so the assertion
    // reports it before anything is sent.
    CWnd* owner = w.Canvas()->View()->GetMessageOwnerWnd()
                      ? CWnd::FromHandle(w.Canvas()->View()->GetMessageOwnerWnd())
                      : nullptr;
    ASSERT_NE(owner, nullptr);
    // SendMessage returns after the message has been handled, so the page can be checked straight
    // away.
    owner->SendMessage(WM_WF_SELECTION_CHANGED);
    EXPECT_EQ(w.Properties()->Element(), nullptr);
}

TEST(StudioWindow, OrderBadgesNumberTheNodesInProductLineOrderOverTheCanvas) {
    StudioFixture f;
    CStudioWindow& w = f.Open();
    const fs::path route = f / "three.json";
    // Stored lines 1>3 before 1>2: the order is 1, 3, 2.
    wftest::WriteFile(route, wftest::RouteText("O1 O2 O3", "1>3 1>2"));
    ASSERT_TRUE(w.OpenFile(Q(route)));
    // Starts at a value other than the expected 0, so the check proves that Compute wrote the
    // result.
    long failure = -1;
    const auto badges = COrderBadges::Compute(*w.Canvas()->View(), &failure);
    EXPECT_EQ(failure, 0);
    ASSERT_EQ(badges.size(), 3u);
    const std::u16string order[] = {u"1", u"3", u"2"};
    for (size_t i = 0; i < badges.size(); ++i) {
        // Positions count from 1 while the vector counts from 0.
        EXPECT_EQ(badges[i].position, static_cast<int>(i) + 1);
        EXPECT_EQ(badges[i].id, order[i]);
    }

    ASSERT_TRUE(w.OpenFile(Q(kSample)));
    EXPECT_FALSE(w.Canvas()->Badges()->isVisible());
    // Taken while the badges are hidden, to be compared at one badge pixel with the picture taken
    // after they are shown.
    const QImage before = w.Canvas()->Viewport()->grab().toImage();
    // The shortcut goes to the window as a key event, so this covers the key binding as well as
    // the action's checked state.
    QTest::keyClick(&w, Qt::Key_B, Qt::ControlModifier);
    StudioFixture::Settle();
    EXPECT_TRUE(w.Canvas()->Badges()->isVisible());
    EXPECT_TRUE(w.Actions()->Get(CStudioActions::Badges)->isChecked());
    const QImage after = w.Canvas()->Viewport()->grab().toImage();
    // Each badge sits beside its node's picture: over neither the picture
    // nor the caption rows above and below it (which reach one picture
    // width past each side), in the badge colour over white canvas.
    CWfDesignerView* view = w.Canvas()->View();
    const auto all = COrderBadges::Compute(*view);
    ASSERT_FALSE(all.empty());
    for (const auto& b : all) {
        CPoint c[2] = {CPoint(b.node.left, b.node.top), CPoint(b.node.right, b.node.bottom)};
        view->ViewLPtoDP(c, 2);
        // normalized() keeps width and height positive even if the mapping swaps the corners; the
        // strips below are computed from them.
        const QRect picture = QRect(QPoint(c[0].x, c[0].y), QPoint(c[1].x, c[1].y)).normalized();
        // The strip above the picture is three pictures wide and 24 pixels high. For a picture 36
        // wide with its left edge at 100, it runs from 64 for 108 pixels.
        const QRect captions(picture.left() - picture.width(), picture.top() - 24,
                             3 * picture.width(), 24);
        const QRect badge = COrderBadges::Place(*view, b, COrderBadges::kHeight);
        EXPECT_FALSE(badge.intersects(picture)) << platform::ToUtf8(b.id);
        EXPECT_FALSE(badge.intersects(captions)) << platform::ToUtf8(b.id);
        // Moving the strip down by the picture's height plus 24 puts its top just under the
        // picture: top - 24 + height + 24 = top + height.
        EXPECT_FALSE(badge.intersects(captions.translated(0, picture.height() + 24)))
            << platform::ToUtf8(b.id);
    }
    const QRect firstBadge = COrderBadges::Place(*view, all.front(), COrderBadges::kHeight);
    const QPoint at(firstBadge.left() + 3, firstBadge.center().y());  // beside the digit
    // White canvas has a blue value of 255, so 200 at this point can't be bare canvas.
    EXPECT_EQ(qBlue(after.pixel(at)), 200) << std::hex << after.pixel(at);
    EXPECT_NE(before.pixel(at), after.pixel(at));
    // The library's own painting below is untouched.
    EXPECT_EQ(view->GetClientPixel(CPoint(at.x(), at.y())) & 0xFFFFFFu, 0xFFFFFFu);
}

TEST(StudioWindow, ADragIsCheckedWhenTheDesignerDescribesItAtTheRelease) {
    StudioFixture f;
    CStudioWindow& w = f.Open();
    ASSERT_TRUE(w.OpenFile(Q(kSample)));
    ASSERT_EQ(w.Status()->ValidationText(), "路线有效");
    QWidget* viewport = w.Canvas()->Viewport();
    CWfDesignerView* view = w.Canvas()->View();
    CDrawObject* first = view->GetProcess()->GetAllElements().front();
    CPoint c = first->GetRect().CenterPoint();
    view->ViewLPtoDP(&c);
    const QPoint at(c.x, c.y);
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, at);
    // A node of an object type the route grammar does not know, dragged.
    first->SetLongValue(u"__objecttype__", 7);
    QTest::mouseMove(viewport, at + QPoint(6, 4));
    QTest::mouseMove(viewport, at + QPoint(12, 8));
    StudioFixture::Settle();
    EXPECT_TRUE(view->IsEditGoing());
    EXPECT_EQ(w.Status()->ValidationText(), "路线有效") << "no check while the drag goes on";
    EXPECT_FALSE(w.History()->Stack().canUndo()) << "nor a step";
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, at + QPoint(12, 8));
    StudioFixture::Settle();
    EXPECT_EQ(w.History()->Stack().count(), 1) << "the drag is one step";
    EXPECT_TRUE(w.IsModified());
    EXPECT_TRUE(w.Status()->ValidationText().startsWith("路线无效"));
    QTreeWidget* rows = w.Problems()->Tree();
    ASSERT_EQ(rows->topLevelItemCount(), 1);
    EXPECT_EQ(rows->topLevelItem(0)->text(0), "0x8800000a");
    EXPECT_TRUE(rows->topLevelItem(0)->text(2).startsWith("1 "));
}

TEST(StudioWindow, TheBarsShowTheLayersScrollPositionAtEveryZoom) {
    StudioFixture f;
    CStudioWindow& w = f.Open();
    ASSERT_TRUE(w.OpenFile(Q(kSample)));
    StudioFixture::Settle();
    CWfDesignerView* view = w.Canvas()->View();
    auto* area = qobject_cast<QAbstractScrollArea*>(w.Canvas()->Viewport()->parentWidget());
    ASSERT_NE(area, nullptr);

    // A fresh route: the canvas origin at the viewport's top-left, both bars
    // (the sample is larger than the window) at their minimum.
    CPoint origin(0, 0);
    view->ViewLPtoDP(&origin);
    EXPECT_EQ(origin, CPoint(0, 0));
    ASSERT_TRUE(view->GetStyle() & WS_HSCROLL);
    ASSERT_TRUE(view->GetStyle() & WS_VSCROLL);
    ExpectBarsShowTheLayer(*view, *area);
    for (QScrollBar* bar : {area->horizontalScrollBar(), area->verticalScrollBar()}) {
        SCOPED_TRACE(bar->orientation() == Qt::Horizontal ? "horizontal" : "vertical");
        EXPECT_EQ(bar->value(), bar->minimum());
        // As thick as the room the layer leaves for it.
        EXPECT_EQ(bar->orientation() == Qt::Horizontal ? bar->height() : bar->width(),
                  SM_CXVSCROLL_PIXELS);
        // The handle is seen where it is: at the groove's start, and darker
        // than the groove beyond it (a pale handle on a grey groove reads as
        // a handle half-way along).
        const QRect handle = BarPart(*bar, QStyle::SC_ScrollBarSlider);
        const QRect groove = BarPart(*bar, QStyle::SC_ScrollBarGroove);
        const QRect beyond = BarPart(*bar, QStyle::SC_ScrollBarAddPage);
        ASSERT_FALSE(beyond.isEmpty());
        EXPECT_EQ(handle.topLeft(), groove.topLeft());
        const QImage shown = bar->grab().toImage();
        const int handleGrey = qGray(shown.pixel(handle.center()));
        const int grooveGrey = qGray(shown.pixel(beyond.center()));
        EXPECT_LT(handleGrey + 40, grooveGrey) << handleGrey << " against " << grooveGrey;
    }

    // Every change of scale and a drag of a Qt bar keep the two in step.
    using A = CStudioActions;
    const struct {
        const char* step;
        std::function<void()> run;
    } steps[] = {
        {"zoom in", [&] { w.Actions()->Get(A::ZoomIn)->trigger(); }},
        {"zoom in again", [&] { w.Actions()->Get(A::ZoomIn)->trigger(); }},
        {"bars to their ends",
         [&] {
             area->horizontalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
             area->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
             EXPECT_EQ(view->GetScrollPos(SB_HORZ), view->GetScrollLimit(SB_HORZ));
             EXPECT_EQ(view->GetScrollPos(SB_VERT), view->GetScrollLimit(SB_VERT));
             EXPECT_GT(view->GetScrollPos(SB_HORZ), 0);
         }},
        {"zoom out", [&] { w.Actions()->Get(A::ZoomOut)->trigger(); }},
        {"1:1", [&] { w.Actions()->Get(A::ZoomOne)->trigger(); }},
        {"fit", [&] { w.Actions()->Get(A::ZoomFit)->trigger(); }},
        {"1:1 from fit", [&] { w.Actions()->Get(A::ZoomOne)->trigger(); }},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        s.run();
        StudioFixture::Settle();
        ExpectBarsShowTheLayer(*view, *area);
    }
}
