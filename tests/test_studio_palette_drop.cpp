// Palette entries dragged onto wfstudio's canvas on the offscreen platform:
// the drag enter, move and drop events a drag sends (the drag loop itself
// blocks offscreen), carrying the palette's own drag data, delivered to the
// canvas's viewport; the node lands at the drop point through the zoom and
// the scroll position as one step, and every drop that must not place
// anything places nothing.
#include <gtest/gtest.h>

#include <QDropEvent>
#include <QMimeData>
#include <QTreeWidget>
#include <QUndoStack>

#include <memory>

#include "CPropertiesDock.h"
#include "CStudioHistory.h"
#include "model/CDrawWorkNode.h"
#include "support/StudioFixture.h"
#include "support/StudioInput.h"

using wftest::StudioFixture;
using namespace wftest::input;

namespace {

// What the palette's tree gives a drag of the entry (null: no drag).
std::unique_ptr<QMimeData> DragData(CStudioWindow& w, const QString& caption) {
    QAbstractItemModel* model = w.Palette()->Tree()->model();
    const QModelIndexList found = model->match(model->index(0, 0), Qt::DisplayRole, caption, 1,
                                               Qt::MatchExactly | Qt::MatchRecursive);
    if (found.isEmpty()) return nullptr;
    return std::unique_ptr<QMimeData>(model->mimeData(found));
}

// A drag over the widget ending in a drop at the point; whether the widget
// took the drop.
bool DragAndDrop(QWidget* target, const QMimeData* data, QPoint from, QPoint at) {
    QDragEnterEvent enter(from, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    for (int i = 1; i <= 4; ++i) {
        QDragMoveEvent move(from + (at - from) * i / 4, Qt::CopyAction, data, Qt::LeftButton,
                            Qt::NoModifier);
        QApplication::sendEvent(target, &move);
    }
    QDropEvent drop(QPointF(at), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    StudioFixture::Settle();
    return drop.isAccepted();
}

class PaletteDrop : public testing::Test {
protected:
    void SetUp() override {
        w = &f.Open();
        viewport = Viewport(*w);
    }
    StudioFixture f;
    CStudioWindow* w = nullptr;
    QWidget* viewport = nullptr;
};

}  // namespace

TEST_F(PaletteDrop, AnEntryDroppedOnTheCanvasLandsAtTheDropPointAsOneStep) {
    // Zoomed to 2 and scrolled, so that client, device and logical differ.
    CWfDesignerView* view = w->Canvas()->View();
    CPoint origin(0, 0);
    view->DoZoomIn(&origin, 2.0f);
    view->ScrollToDevice(CPoint(60, 40));
    ASSERT_EQ(view->GetRecordedScrollPos(), CPoint(60, 40));
    // An operation armed by a click beforehand is dropped by the drop.
    ChoosePalette(*w, "工序");
    const auto data = DragData(*w, "工步");
    ASSERT_NE(data, nullptr);
    const int steps = w->History()->Stack().index();

    const QPoint at(300, 200);
    EXPECT_TRUE(DragAndDrop(viewport, data.get(), QPoint(5, 5), at));
    ASSERT_EQ(Nodes(*w).size(), 1u);
    auto* node = static_cast<CDrawWorkNode*>(Nodes(*w).front());
    // Client (300, 200) + scroll (60, 40), at two device units per unit.
    EXPECT_EQ(node->GetRect().CenterPoint(), CPoint(180, 120));
    EXPECT_EQ(node->GetObjectType(), 1) << "a work step";
    EXPECT_EQ(w->History()->Stack().index(), steps + 1) << "one step";
    EXPECT_EQ(view->GetSelection().size(), 1u);
    EXPECT_EQ(w->Properties()->Element(), node) << "the dock shows the dropped node";
    EXPECT_EQ(w->Palette()->Tree()->currentItem(), nullptr) << "the palette's highlight is gone";

    // Nothing stays armed: a click elsewhere places nothing.
    Click(viewport, QPoint(500, 400));
    EXPECT_EQ(Nodes(*w).size(), 1u);
    // Click to arm, click to place still works beside it.
    ChoosePalette(*w, "工序");
    Click(viewport, QPoint(100, 300));
    EXPECT_EQ(Nodes(*w).size(), 2u);

    Trigger(*w, CStudioActions::Undo);
    Trigger(*w, CStudioActions::Undo);
    EXPECT_TRUE(Nodes(*w).empty()) << "the drop is undone as one step";
}

TEST_F(PaletteDrop, WhatMustNotPlaceANodePlacesNothing) {
    const auto step = DragData(*w, "工步");
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(DragData(*w, "连线"), nullptr) << "a line has no place of its own";
    EXPECT_EQ(DragData(*w, "基本图元"), nullptr) << "nor a group";
    QMimeData text;
    text.setText(QStringLiteral(R"({"element_type":0})"));
    QMimeData forged;
    forged.setData(QStringLiteral("application/x-wfstudio-palette-item"), "{not json");

    // Another kind of data, a record that is none, a point outside the
    // viewport, a widget beside the canvas.
    EXPECT_FALSE(DragAndDrop(viewport, &text, QPoint(5, 5), QPoint(200, 200)));
    EXPECT_FALSE(DragAndDrop(viewport, &forged, QPoint(5, 5), QPoint(200, 200)));
    EXPECT_FALSE(DragAndDrop(viewport, step.get(), QPoint(5, 5), QPoint(-20, 200)));
    EXPECT_FALSE(DragAndDrop(w->Properties(), step.get(), QPoint(5, 5), QPoint(40, 40)));
    EXPECT_TRUE(Nodes(*w).empty());

    // Read-only (the designer browses): refused on entering already.
    w->Actions()->Get(CStudioActions::ReadOnly)->trigger();
    StudioFixture::Settle();
    QDragEnterEvent enter(QPoint(200, 200), Qt::CopyAction, step.get(), Qt::LeftButton,
                          Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    EXPECT_FALSE(enter.isAccepted());
    EXPECT_FALSE(DragAndDrop(viewport, step.get(), QPoint(5, 5), QPoint(200, 200)));
    EXPECT_TRUE(Nodes(*w).empty());
    EXPECT_EQ(w->History()->Stack().count(), 0);
}
