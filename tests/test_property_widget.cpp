/*
 * Drives the Qt property widget much as a user does and checks that edits reach the line. A page
 * builds rows from a line, the widget's model shows them as a tree with names in column 0 and
 * values in column 1, and the delegate provides the editor for the current cell. A committed
 * editor changes the row alone; the line changes when the page's Save runs. In the other
 * direction, a rebuild of the page or a change to a row must show in the view.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QTreeView>

#include <memory>
#include <vector>

#include "editor/CWFItemPropertyForWorkLine.h"
#include "model/CDrawLine.h"
#include "platform/CColorPropertyRow.h"
#include "platform/qt/CQtPropertyDelegate.h"
#include "platform/qt/CQtPropertyListWidget.h"
#include "platform/qt/CQtPropertyModel.h"

namespace {

// Widgets need an application object. It lives until the process ends:
// destroying it at exit races with Qt's own static objects.
void App() {
    // Lets every test call this first, as Qt allows one application object per process.
    if (QApplication::instance()) return;
    // QApplication keeps references to argc and argv, so they are static and outlive this call.
    static int argc = 1;
    static char name[] = "test_property_widget";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

// The value cell of a row of the basic group.
QModelIndex BasicValue(const CQtPropertyListWidget& widget, int row) {
    // Child rows hang from the column 0 index of their group, so the parent is (0, 0) while the
    // value sits in column 1.
    const QModelIndex group = widget.Model()->index(0, 0);
    return widget.Model()->index(row, 1, group);
}

// Starts editing the current cell as a user does, with F2.
void PressF2(QTreeView* view) {
    QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    // sendEvent handles the key before it returns, so the editor or chooser has been started when
    // the caller goes on.
    QCoreApplication::sendEvent(view, &f2);
}

// The page works on line and item, so both are declared before it and are destroyed after it.
struct LinePage {
    std::unique_ptr<CDrawLine> line = std::make_unique<CDrawLine>();
    CWFItemObject item;
    std::unique_ptr<CWFItemPropertyForWorkLine> page;
    LinePage() {
        line->CreateFromUtf8(
            R"({"name":"l","LineColor":250,"LineWidth":1,"MasterObject":{"k":3}})");
        item.CreateFromUtf8(
            R"({"properties":{"参数":[{"property_name":"k","property_display_name":"系数",)"
            R"("property_description":"比例系数"}]}})");
        page = std::make_unique<CWFItemPropertyForWorkLine>(*line, item);
        page->CreateFrom();
    }
};

}  // namespace

TEST(PropertyWidget, ColourAndOptionEditorsOfALinePageSaveIntoTheLine) {
    App();
    LinePage fixture;
    CQtPropertyListWidget widget(fixture.page.get());
    widget.resize(400, 500);
    widget.show();

    std::vector<COLORREF> offered;
    // Answers at once where a dialog would wait for a user, and records the colour it was given.
    widget.SetColorChooser([&](COLORREF current, QWidget*) -> std::optional<COLORREF> {
        offered.push_back(current);
        return RGB(0, 128, 255);
    });

    // The colour editor: the chooser starts from the line's colour.
    const QModelIndex color = BasicValue(widget, 3);
    ASSERT_EQ(color.data().toString(), "#FA0000");
    widget.View()->setCurrentIndex(color);
    PressF2(widget.View());
    // One F2 asks the chooser once, and its answer is in the row with no further commit.
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0], 250u);
    EXPECT_EQ(color.data().toString(), "#0080FF");
    EXPECT_EQ(color.data(Qt::DecorationRole).value<QColor>(), QColor(0, 128, 255));

    // The width's editor is an editable list of the options; a typed width
    // outside them is taken as typed.
    const QModelIndex width = BasicValue(widget, 5);
    widget.View()->setCurrentIndex(width);
    PressF2(widget.View());
    auto* combo = widget.View()->viewport()->findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr);
    EXPECT_TRUE(combo->isEditable());
    ASSERT_EQ(combo->count(), 7);
    EXPECT_EQ(combo->currentText(), "1");
    // setEditText changes the combo's text alone. Return commits it, and processEvents runs what
    // the key press queued before the cell is read.
    combo->setEditText("12");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(combo, &enter);
    QCoreApplication::processEvents();
    EXPECT_EQ(width.data().toString(), "12");

    fixture.page->Save();
    EXPECT_EQ(fixture.line->GetPropertyLongValue(u"LineColor").second,
              static_cast<LONG>(RGB(0, 128, 255)));
    EXPECT_EQ(fixture.line->GetPropertyLongValue(u"LineWidth").second, 12);
}

TEST(PropertyWidget, ShowsTheTreeAndDescriptionsAndFollowsARebuild) {
    App();
    LinePage fixture;
    CQtPropertyListWidget widget(fixture.page.get());
    CQtPropertyModel& model = *widget.Model();
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.index(0, 0).data().toString(), "基本属性");
    EXPECT_EQ(model.rowCount(model.index(0, 0)), 7);
    const QModelIndex group = model.index(1, 0);
    EXPECT_EQ(group.data().toString(), "参数");
    // group.parent() is the invalid root index, so this is the value cell of the basic group.
    // Groups hold no value and so cannot be edited.
    EXPECT_FALSE(model.flags(model.index(0, 1, group.parent())) & Qt::ItemIsEditable);
    const QModelIndex factor = model.index(0, 1, group);
    EXPECT_EQ(factor.data().toString(), "3");
    EXPECT_TRUE(model.flags(factor) & Qt::ItemIsEditable);
    EXPECT_TRUE(widget.View()->isExpanded(group));

    widget.View()->setCurrentIndex(factor);
    EXPECT_EQ(widget.DescriptionText(), "系数\n比例系数");

    // A rebuild of the page shows in the widget without stale rows.
    fixture.line->SetLongValue(u"LineWidth", 4);
    // Setting the line's member does not touch the rows; they follow when CreateFrom reads it
    // again. That replaces the rows, so group and factor are stale and the checks below ask the
    // model for new indexes.
    fixture.page->CreateFrom();
    EXPECT_EQ(widget.DescriptionText(), "");
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(BasicValue(widget, 5).data().toString(), "4");
    EXPECT_TRUE(widget.View()->isExpanded(model.index(1, 0)));

    // A value changed in the rows themselves reaches the view.
    int changes = 0;
    QObject::connect(&model, &QAbstractItemModel::dataChanged, [&] { ++changes; });
    // Sets the row with no editor involved, so the view learns of the change through dataChanged,
    // which must come exactly once.
    dynamic_cast<CColorPropertyRow*>(fixture.page->GetProperty(0)->GetSubItem(3))
        ->SetColor(RGB(1, 2, 3));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(BasicValue(widget, 3).data().toString(), "#010203");
}

TEST(PropertyWidget, LineStyleEditorListsTheStylesAsSampleLines) {
    App();
    LinePage fixture;
    CQtPropertyListWidget widget(fixture.page.get());
    widget.show();
    const QModelIndex style = BasicValue(widget, 4);
    widget.View()->setCurrentIndex(style);
    PressF2(widget.View());
    auto* combo = widget.View()->viewport()->findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->count(), 5);
    EXPECT_EQ(combo->itemText(2), "点线");
    EXPECT_FALSE(combo->itemIcon(2).isNull());
    // A solid sample has more ink than a dotted one.
    const auto ink = [](const QPixmap& p) {
        const QImage image = p.toImage();
        // Counts pixels that are not fully transparent, so the gaps in a dotted line add nothing.
        int n = 0;
        for (int x = 0; x < image.width(); ++x)
            for (int y = 0; y < image.height(); ++y) n += qAlpha(image.pixel(x, y)) > 0;
        return n;
    };
    EXPECT_GT(ink(CQtLineStyleRowDelegate::SampleLine(0, {48, 12})),
              ink(CQtLineStyleRowDelegate::SampleLine(2, {48, 12})));
    combo->setCurrentIndex(3);
    // Changing the index from code does not commit the editor; this signal makes the view write
    // the combo's choice into the model. Item 3 is style number 3, which Save then stores as
    // LineType.
    emit widget.Delegate()->commitData(combo);
    fixture.page->Save();
    EXPECT_EQ(fixture.line->GetPropertyLongValue(u"LineType").second, 3);
}
