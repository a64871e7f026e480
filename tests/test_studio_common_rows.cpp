// The rows several selected elements have in common: which rows they are
// and what they show (plain C++, on the library's own pages), and in the
// studio's properties dock with real Qt events an edit of one of them
// applied to every selected element as one step of the history.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <QUndoStack>

#include <memory>
#include <string>
#include <vector>

#include "CCommonPropertyRows.h"
#include "CPropertiesDock.h"
#include "CStudioHistory.h"
#include "editor/CWFItemPropertyForWorkLine.h"
#include "editor/CWFItemPropertyForWorkNode.h"
#include "model/CDrawLine.h"
#include "model/CDrawWorkNode.h"
#include "platform/CColorPropertyRow.h"
#include "platform/CString.h"
#include "platform/qt/CQtPropertyListWidget.h"
#include "platform/qt/CQtPropertyModel.h"
#include "support/StudioFixture.h"
#include "support/StudioInput.h"

using platform::ToUtf8;
using wftest::StudioFixture;
using namespace wftest::input;

namespace {

// The list's rows, one a line, "caption=value" indented under their group;
// a mixed row shows "~".
std::string Rows(const CPropertyList& list) {
    // Everything goes on one line with single spaces between, such as "[基本属性] 描述=d 字体位置=~", and an
    // empty list gives an empty string. A test can so compare rows, order and values in one
    // string.
    std::string out;
    for (int i = 0; i < list.GetPropertyCount(); ++i) {
        const CPropertyRow* group = list.GetProperty(i);
        out += (out.empty() ? "[" : " [") + ToUtf8(group->GetName()) + "]";
        for (int j = 0; j < group->GetSubItemsCount(); ++j) {
            const CPropertyRow* row = group->GetSubItem(j);
            // The mixed state is asked first: a mixed row has no one value for all elements, so
            // its formatted text would mislead.
            out += " " + ToUtf8(row->GetName()) + "=" +
                   (row->IsMixed() ? std::string("~") : ToUtf8(row->FormatValue()));
        }
    }
    return out;
}

// The first row with the caption wins, in list order, and only rows directly under a group are
// looked at. The list keeps ownership of the row; null means that no group has it, which callers
// must rule out before using the result.
CPropertyRow* RowCalled(const CPropertyList& list, const std::u16string& caption) {
    for (int i = 0; i < list.GetPropertyCount(); ++i)
        for (int j = 0; j < list.GetProperty(i)->GetSubItemsCount(); ++j)
            if (list.GetProperty(i)->GetSubItem(j)->GetName() == caption)
                return list.GetProperty(i)->GetSubItem(j);
    return nullptr;
}

// Two stations' items: both have 节拍 and 夹具编号 in 设备参数, only the
// first 主轴转速; 节拍 is a text in a third item.
constexpr char kLathe[] = R"({"properties":{"设备参数":[
  {"property_name":"spindle_speed","property_display_name":"主轴转速","type":"数值"},
  {"property_name":"fixture_no","property_display_name":"夹具编号","type":"字符串"},
  {"property_name":"cycle_time","property_display_name":"节拍","type":"数值"}]}})";
// The shared rows stand in another order than in kLathe, so pairing them by position would fail.
constexpr char kMill[] = R"({"properties":{"设备参数":[
  {"property_name":"cycle_time","property_display_name":"节拍","type":"数值"},
  {"property_name":"fixture_no","property_display_name":"夹具编号","type":"字符串"}]}})";
// Name and caption equal those of the other two items and only the type differs, which is enough
// to keep the row from being common with theirs.
constexpr char kTextTime[] = R"({"properties":{"设备参数":[
  {"property_name":"cycle_time","property_display_name":"节拍","type":"字符串"}]}})";

// A selection of elements, each with its item and filled page.
struct Pages {
    // Members are destroyed in reverse order, so the pages go before the items and elements they
    // were built on; keep this order. Holding everything by unique_ptr also keeps each address
    // fixed while the vectors grow.
    std::vector<std::unique_ptr<CDrawObject>> elements;
    std::vector<std::unique_ptr<CWFItemObject>> items;
    std::vector<std::unique_ptr<CWFItemPropertyBase>> pages;

    CDrawObject& Add(const std::string& record, const char* item = "{}") {
        // The kind of element is read off the record's text: a "StartID" anywhere in it makes a
        // line, anything else a work node.
        const bool line = record.find("StartID") != std::string::npos;
        std::unique_ptr<CDrawObject> e;
        if (line) e = std::make_unique<CDrawLine>();
        else e = std::make_unique<CDrawWorkNode>();
        // The element and its item are filled before the page is made, and CreateFrom then fills
        // the page's rows. Turned round, the rows would have no values to take over.
        e->CreateFromUtf8(record);
        items.push_back(std::make_unique<CWFItemObject>());
        items.back()->CreateFromUtf8(item);
        if (line) pages.push_back(std::make_unique<CWFItemPropertyForWorkLine>(*e, *items.back()));
        else pages.push_back(std::make_unique<CWFItemPropertyForWorkNode>(*e, *items.back()));
        pages.back()->CreateFrom();
        // Moving the unique_ptr does not move the element, so the reference the page was given
        // stays good.
        elements.push_back(std::move(e));
        return *elements.back();
    }
    // Plain pointers without ownership, usable only as long as this Pages object lives.
    std::vector<CPropertyList*> Lists() const {
        std::vector<CPropertyList*> lists;
        for (const auto& p : pages) lists.push_back(p.get());
        return lists;
    }
};

}  // namespace

TEST(CommonRows, AreTheRowsEveryPageHasWithTheirValueOrMixed) {
    // Each case gives records with their items and the expected outcome in the form that Rows
    // writes. The rows follow the first page's order, as 夹具编号 before 节拍 shows, although kMill has
    // them the other way round. In the last case the second line has no DrawLineType, so its
    // default differs from 1 and 方向 is mixed.
    const struct {
        const char* what;
        std::vector<std::pair<std::string, const char*>> elements;
        std::string rows;
    } cases[] = {
        {"two stations: their own rows only where both have them, a differing value mixed",
         {{R"({"id":"1","name":"车","description":"d","TextPosition":1,
               "MasterObject":{"cycle_time":30,"fixture_no":"J-1","spindle_speed":900}})", kLathe},
          {R"({"id":"2","name":"铣","description":"d","TextPosition":0,
               "MasterObject":{"cycle_time":30,"fixture_no":"J-2"}})", kMill}},
         "[基本属性] 描述=d 字体=Sans Serif, -12, 400 字体位置=~ [设备参数] 夹具编号=~ 节拍=30"},
        {"a number row and a text row of one caption are two rows",
         {{R"({"id":"1","name":"车"})", kLathe}, {R"({"id":"2","name":"检"})", kTextTime}},
         "[基本属性] 描述= 字体=Sans Serif, -12, 400 字体位置=工位上方"},
        {"a node and a line share the basic rows but the name",
         {{R"({"id":"1","name":"a","description":"x"})", "{}"},
          {R"({"id":"3","name":"a","description":"y","StartID":"1","EndID":"2"})", "{}"}},
         "[基本属性] 描述=~ 字体=Sans Serif, -12, 400"},
        {"two lines: a differing colour and routing mixed",
         {{R"({"id":"3","StartID":"1","EndID":"2","LineColor":250,"LineWidth":2,"DrawLineType":1})", "{}"},
          {R"({"id":"4","StartID":"2","EndID":"1","LineColor":0,"LineWidth":2})", "{}"}},
         "[基本属性] 描述= 字体=Sans Serif, -12, 400 颜色=~ 线型=实线 大小=2 方向=~"},
    };
    for (const auto& c : cases) {
        Pages p;
        for (const auto& [record, item] : c.elements) p.Add(record, item);
        CCommonPropertyRows common;
        common.Build(p.Lists());
        EXPECT_EQ(Rows(common), c.rows) << c.what;
        // Building alone must not count as editing, not even where rows start out mixed; otherwise
        // an untouched selection would have something to apply.
        EXPECT_FALSE(common.HasEdits()) << c.what;
    }
    // One page alone has nothing in common with others.
    Pages one;
    // A single page yields no rows at all rather than a copy of its own.
    one.Add(R"({"id":"1","name":"a"})");
    CCommonPropertyRows common;
    common.Build(one.Lists());
    EXPECT_EQ(common.GetPropertyCount(), 0);
}

TEST(CommonRows, DistributeCopiesTheEditedRowsIntoEveryPageAndNothingElse) {
    Pages p;
    // The two lines differ in description, colour, width and routing, so all four rows start mixed
    // and each later check can tell whose value it sees.
    CDrawObject& a = p.Add(R"({"id":"3","description":"甲","StartID":"1","EndID":"2",
                               "LineColor":250,"LineWidth":1,"DrawLineType":1})");
    CDrawObject& b = p.Add(R"({"id":"4","description":"乙","StartID":"2","EndID":"1",
                               "LineColor":65280,"LineWidth":3,"DrawLineType":2})");
    CCommonPropertyRows common;
    common.Build(p.Lists());
    // With no edit made, nothing is handed out, so the mixed rows cannot overwrite the elements'
    // differing values.
    EXPECT_EQ(common.Distribute(), 0) << "nothing edited";

    // A mixed colour set to the first line's own colour still counts: the
    // planner chose one colour for both.
    dynamic_cast<CColorPropertyRow&>(*RowCalled(common, u"颜色")).SetColor(250);
    // The width is set through the text form that a grid editor would deliver, while the colour
    // above goes through its typed row; both ways have to count as edits.
    RowCalled(common, u"大小")->SetValueFromText(u"5");
    EXPECT_TRUE(common.HasEdits());
    EXPECT_FALSE(RowCalled(common, u"颜色")->IsMixed()) << "a value set ends the mix";
    EXPECT_EQ(common.Distribute(), 2);
    // Distributing settles the edits, so the same ones are not pending for a second round.
    EXPECT_FALSE(common.HasEdits());
    // Distribute reaches the pages only; it takes each page's Save to carry the values on into its
    // element.
    for (auto& page : p.pages) page->Save();
    for (CDrawObject* line : {&a, &b}) {
        EXPECT_EQ(line->GetLongValue(u"LineColor"), 250);
        EXPECT_EQ(line->GetLongValue(u"LineWidth"), 5);
    }
    // Rows left alone keep each element's own value.
    EXPECT_EQ(a.GetDescription(), u"甲");
    EXPECT_EQ(b.GetDescription(), u"乙");
    // The routing was mixed and never touched. It must survive the save of its page, which writes
    // that page's rows and not just the edited ones.
    EXPECT_EQ(a.GetLongValue(u"DrawLineType"), 1);
    EXPECT_EQ(b.GetLongValue(u"DrawLineType"), 2);
}

namespace {

// Two operations, a step and two lines of different colours and descriptions.
constexpr char kRoute[] = R"({"ProcessName":"rows","WorkNodes":[
 {"id":"1","name":"下料","element_type":0,"__objecttype__":0,"image":{"image":"node_l.bmp"},
  "Location":[80,80],"RectShape":[80,80,128,128]},
 {"id":"2","name":"装配","element_type":0,"__objecttype__":0,"image":{"image":"node_l.bmp"},
  "Location":[320,80],"RectShape":[320,80,128,368]},
 {"id":"3","name":"预装","element_type":0,"__objecttype__":1,"image":{"image":"step_l.bmp"},
  "Location":[80,260],"RectShape":[80,260,308,128]}],
 "WorkLines":[{"id":"4","StartID":"1","EndID":"2","description":"甲","LineColor":250},
              {"id":"5","StartID":"3","EndID":"1","description":"乙","LineColor":16711680}]})";

// Half-way between the centres of a straight line's nodes, where a click hits it.
QPoint OnLine(CStudioWindow& w, const std::u16string& id) {
    // The cast is unchecked, so the id must be that of a line.
    const auto* line = static_cast<const CDrawLine*>(Find(w, id));
    const CPoint a = line->GetStartObj()->GetRect().CenterPoint();
    const CPoint b = line->GetEndObj()->GetRect().CenterPoint();
    CPoint p((a.x + b.x) / 2, (a.y + b.y) / 2);
    // The midpoint is in the route's coordinates, whereas a mouse event needs the viewport's; the
    // view converts it with its present scroll and scale.
    w.Canvas()->View()->ViewLPtoDP(&p);
    return {p.x, p.y};
}

// Groups are the top-level rows and the properties their children, with the caption in column 0
// and the value in column 1. An unknown caption gives an invalid index, which the tests use to
// show that a row is absent.
QModelIndex ValueCell(QTreeView* grid, const QString& caption) {
    QAbstractItemModel* model = grid->model();
    for (int g = 0; g < model->rowCount(); ++g) {
        const QModelIndex group = model->index(g, 0);
        for (int r = 0; r < model->rowCount(group); ++r)
            if (model->index(r, 0, group).data().toString() == caption)
                return model->index(r, 1, group);
    }
    return {};
}

// The search covers nested children too and goes by the visible text, so a changed caption makes
// it return null.
QPushButton* Button(CPropertiesDock* dock, const QString& text) {
    for (QPushButton* b : dock->findChildren<QPushButton*>())
        if (b->text() == text) return b;
    return nullptr;
}

}  // namespace

TEST(StudioCommonRows, AnEditOfACommonRowAppliesToEverySelectedElementAsOneStep) {
    StudioFixture f;
    CStudioWindow& w = f.Open();
    ASSERT_FALSE(f.OpenRoute("rows.json", kRoute).empty());
    // A known scroll position puts both lines where the clicks can reach them.
    w.Canvas()->ShowFromOrigin();
    QWidget* viewport = Viewport(w);
    Click(viewport, OnLine(w, u"4"));
    // Control adds to the selection; a plain second click would replace the first line and leave
    // no common rows to show.
    Click(viewport, OnLine(w, u"5"), Qt::ControlModifier);
    ASSERT_EQ(w.Canvas()->View()->GetSelection().size(), 2u);

    CPropertiesDock* dock = w.Properties();
    ASSERT_NE(dock->Grid(), nullptr) << "the common rows are shown";
    QTreeView* grid = dock->Grid()->View();
    EXPECT_EQ(ValueCell(grid, "名称"), QModelIndex()) << "the name is each element's own";
    EXPECT_EQ(ValueCell(grid, "颜色").data().toString(), CQtPropertyModel::MixedText());
    EXPECT_EQ(ValueCell(grid, "描述").data().toString(), CQtPropertyModel::MixedText());
    // Neither record has a LineWidth, so both lines show the default, 1, and agree.
    EXPECT_EQ(ValueCell(grid, "大小").data().toString(), "1") << "an agreed value shows";

    // The description typed into the grid's editor, then 应用 clicked.
    const QModelIndex description = ValueCell(grid, "描述");
    grid->setCurrentIndex(description);
    grid->edit(description);
    // Opening an editor and giving it the focus takes events, which have to be handled before
    // focusWidget can return it.
    StudioFixture::Settle();
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), "") << "differing values open blank";
    QTest::keyClicks(editor, QStringLiteral("shared"));
    // Return commits the text to the common row only; the elements change when 应用 is clicked.
    QTest::keyClick(editor, Qt::Key_Return);
    StudioFixture::Settle();
    // Counted after typing and just before the click, so the difference of one below belongs to
    // applying alone.
    const int steps = w.History()->Stack().count();
    QTest::mouseClick(Button(dock, "应用"), Qt::LeftButton);
    StudioFixture::Settle();
    // The elements are looked up by id at every call, so no pointer is kept across an apply, an
    // undo or a redo, any of which might replace them.
    const auto descriptions = [&] {
        return std::vector<std::u16string>{Find(w, u"4")->GetDescription(),
                                           Find(w, u"5")->GetDescription()};
    };
    using Texts = std::vector<std::u16string>;
    EXPECT_EQ(descriptions(), (Texts{u"shared", u"shared"}));
    EXPECT_EQ(Find(w, u"4")->GetLongValue(u"LineColor"), 250) << "a row left alone stays";
    EXPECT_EQ(Find(w, u"5")->GetLongValue(u"LineColor"), 16711680);
    EXPECT_EQ(w.History()->Stack().count(), steps + 1) << "one step for both";
    ASSERT_NE(dock->Grid(), nullptr);
    // The grid is asked for again instead of using the earlier pointer, as applying may have
    // rebuilt the rows.
    EXPECT_EQ(ValueCell(dock->Grid()->View(), "描述").data().toString(), "shared");

    // A single undo must restore two different texts, 甲 and 乙, which shows that the step remembers
    // each element's own value.
    Trigger(w, CStudioActions::Undo);
    EXPECT_EQ(descriptions(), (Texts{u"甲", u"乙"})) << "undo takes both back";
    Trigger(w, CStudioActions::Redo);
    EXPECT_EQ(descriptions(), (Texts{u"shared", u"shared"}));
    EXPECT_EQ(w.Properties()->Common() != nullptr, true) << "the selection is still shown";

    // Read-only: 应用 is off and an edit reaches no element.
    w.Actions()->Get(CStudioActions::ReadOnly)->trigger();
    StudioFixture::Settle();
    EXPECT_FALSE(Button(dock, "应用")->isEnabled());
    // The edit is put straight into the row, past the disabled button, so that Apply itself has to
    // refuse.
    RowCalled(*dock->Common(), u"描述")->SetValueFromText(u"只读");
    // Apply answers with a message when it refuses or fails, so a text that is not empty means
    // that nothing was applied.
    EXPECT_FALSE(dock->Apply().isEmpty());
    EXPECT_EQ(descriptions(), (Texts{u"shared", u"shared"}));
}

TEST(StudioCommonRows, APageThatFailsToSaveLeavesEverySelectedElementAsItWas) {
    // Two lathes: their station's item declares extended rows, so a
    // "MasterObject" that is no object makes a page's save fail.
    constexpr char kLathes[] = R"({"ProcessName":"lathes","WorkNodes":[
     {"id":"1","name":"车1","element_type":0,"__objecttype__":0,"station_id":"ST-MC-01",
      "image":{"image":"st_lathe.bmp"},"Location":[80,80],"RectShape":[80,80,128,128]},
     {"id":"2","name":"车2","element_type":0,"__objecttype__":0,"station_id":"ST-MC-01",
      "image":{"image":"st_lathe.bmp"},"Location":[320,80],"RectShape":[320,80,128,368]}],
     "WorkLines":[]})";
    StudioFixture f;
    CStudioWindow& w = f.Open();
    ASSERT_FALSE(f.OpenRoute("lathes.json", kLathes).empty());
    w.Canvas()->ShowFromOrigin();
    // Ctrl+A selects both operations; the route has no lines, so the pages are of one kind and the
    // station's rows can be common.
    QTest::keyClick(Viewport(w), Qt::Key_A, Qt::ControlModifier);
    StudioFixture::Settle();
    CCommonPropertyRows* common = w.Properties()->Common();
    ASSERT_NE(common, nullptr);
    ASSERT_NE(RowCalled(*common, u"节拍"), nullptr) << "the station's own rows are common";
    RowCalled(*common, u"描述")->SetValueFromText(u"批量");
    RowCalled(*common, u"节拍")->SetValueFromText(u"45");
    // Broken only now, after the rows were built from sound data, so that the failure comes while
    // saving. It is the second element, so the first page's save has something to be taken back.
    Find(w, u"2")->SetLongValue(u"MasterObject", 5);
    // The element's whole JSON is kept, so any trace of a half-finished apply would show, not only
    // the two edited rows.
    const std::string before = Find(w, u"1")->ToJsonUtf8();
    const int steps = w.History()->Stack().count();

    EXPECT_FALSE(w.Properties()->Apply().isEmpty()) << "the failure is told";
    EXPECT_EQ(Find(w, u"1")->ToJsonUtf8(), before) << "the first page's save is taken back";
    // The route gave node 2 no description, so an empty text means that 批量 did not reach it.
    EXPECT_EQ(Find(w, u"2")->GetDescription(), u"");
    // A failed apply must leave no entry in the history, or undo would offer a step that changes
    // nothing.
    EXPECT_EQ(w.History()->Stack().count(), steps) << "no step";
    EXPECT_FALSE(f.warnings.empty());
}
