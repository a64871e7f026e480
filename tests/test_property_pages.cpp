/*
 * Checks how a property page turns an element and an item into rows and how it writes edited rows
 * back. CreateFrom reads the element into a basic group, then adds a group per entry of the item's
 * properties, with values from the element's MasterObject. A test edits rows as text and calls
 * Save, which converts the text to the type of its member and writes the element. Conversion rules
 * differ by row, so several tests are tables of stored value, shown text, typed text and saved
 * value. Other tests cover empty elements, members of the wrong type and repeated reads.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "editor/CWFItemPropertyForWorkLine.h"
#include "editor/CWFItemPropertyForWorkNode.h"
#include "foundation/CVantorException.h"
#include "foundation/ErrorCodes.h"
#include "model/CDrawLine.h"
#include "model/CDrawWorkNode.h"
#include "platform/CColorPropertyRow.h"
#include "platform/CFontPropertyRow.h"
#include "platform/CLineStylePropertyRow.h"
#include "platform/CString.h"

using platform::FromUtf8;
using platform::ToUtf8;

namespace {

// The page writes into the record on Save, so the caller keeps the returned pointer alive as long
// as the page is in use.
template <class T>
std::unique_ptr<T> Record(const std::string& json) {
    auto record = std::make_unique<T>();
    record->CreateFromUtf8(json);
    return record;
}

// The page's rows as one line per row ("caption=value" with an indent per
// level), so that a test sees order, nesting and values at once.
std::string Rows(const CPropertyList& page) {
    std::string out;
    for (int i = 0; i < page.GetPropertyCount(); ++i) {
        const CPropertyRow* group = page.GetProperty(i);
        out += "[" + ToUtf8(group->GetName()) + "]\n";
        for (int j = 0; j < group->GetSubItemsCount(); ++j) {
            const CPropertyRow* row = group->GetSubItem(j);
            out += "  " + ToUtf8(row->GetName()) + "=" + ToUtf8(row->FormatValue()) + "\n";
        }
    }
    return out;
}

// Gives null when the group or the row does not exist. The page owns the row, and another
// CreateFrom replaces it, so the pointer must be fetched again after a rebuild.
CPropertyRow* Row(const CPropertyList& page, int group, int row) {
    const CPropertyRow* g = page.GetProperty(group);
    return g ? g->GetSubItem(row) : nullptr;
}

// Copies the member into an object of its own to print it. (none) tells an element without
// MasterObject from one with an empty MasterObject, which prints {}.
std::string Master(const CJsonObject& element) {
    const GenericValue2* master = element.FindMemberValue("MasterObject");
    if (!master) return "(none)";
    CJsonObject copy;
    copy.CreateFromValue(*master);
    return copy.ToJsonUtf8();
}

const char* const kNode = R"({"id":"1","name":"压装","description":"d","TextPosition":0,)"
                          R"("Font":{"charset":134,"height":-16,"width":0,"weight":700,"italic":1,)"
                          R"("strikethrough":0,"underline":0,"quality":1,"family":"黑体"}})";
const char* const kItemP = R"({"properties":{"G":[{"property_name":"p","type":"数值",)"
                           R"("property_display_name":"D","property_description":"T"}]}})";

}  // namespace

// Later tests address rows by number. A node's basic group has name 0, description 1, font 2 and
// text position 3; a line's has name 0, description 1, font 2, colour 3, style 4, width 5 and
// direction 6.
TEST(PropertyPage, BasicGroupShowsNameDescriptionAndFontAndSavesThemBack) {
    auto node = Record<CDrawWorkNode>(kNode);
    CWFItemObject item;
    CWFItemPropertyForWorkNode page(*node, item);
    page.CreateFrom();
    EXPECT_EQ(
        Rows(page),
        "[基本属性]\n  名称=压装\n  描述=d\n  字体=黑体, -16, 700, italic\n  字体位置=工位上方\n");
    auto* font = dynamic_cast<CFontPropertyRow*>(Row(page, 0, 2));
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->GetDialogFlags(), 257u);

    Row(page, 0, 0)->SetValueFromText(u"铆接");
    Row(page, 0, 1)->SetValueFromText(u"");
    // The style words replace the flags: italic is not listed, so it goes from 1 to 0, and
    // underline goes from 0 to 1.
    ASSERT_TRUE(font->SetValueFromText(u"宋体, -12, 400, underline"));
    page.Save();
    EXPECT_EQ(ToUtf8(node->GetName()), "铆接");
    EXPECT_EQ(ToUtf8(node->GetDescription()), "");
    LOGFONTW saved;
    ASSERT_TRUE(node->GetFont(saved));
    EXPECT_EQ(ToUtf8(saved.lfFaceName), "宋体");
    EXPECT_EQ(saved.lfHeight, -12);
    EXPECT_EQ(saved.lfWeight, 400);
    EXPECT_EQ(saved.lfItalic, 0);
    EXPECT_EQ(saved.lfUnderline, 1);
    EXPECT_EQ(saved.lfCharSet, 134);  // what the row does not show is kept
}

TEST(PropertyPage, AnElementWithoutFontStartsFromTheDefaultFontAndGainsItOnSave) {
    auto node = Record<CDrawWorkNode>(R"({"name":"n"})");
    CWFItemObject item;
    CWFItemPropertyForWorkNode page(*node, item);
    page.CreateFrom();
    const auto* font = dynamic_cast<CFontPropertyRow*>(Row(page, 0, 2));
    ASSERT_NE(font, nullptr);
    const LOGFONTW expected = platform::DefaultGuiFont();
    // Compares all bytes, so fields the row does not show must match the default too.
    EXPECT_EQ(std::memcmp(&font->GetLogFont(), &expected, sizeof expected), 0);
    page.Save();
    LOGFONTW saved;
    ASSERT_TRUE(node->GetFont(saved));
    EXPECT_EQ(ToUtf8(saved.lfFaceName), ToUtf8(expected.lfFaceName));
}

TEST(PropertyPage, ExtendedValuesAreShownFromMasterObjectAndSavedByType) {
    struct Case {
        const char* type;
        const char* stored;  // "p" in MasterObject
        const char* shown;
        const char* typed;
        const char* saved;  // MasterObject after Save
    };
    // The row takes all of these texts, and Save converts them by type. For 数值 the whole trimmed
    // text must be a number that fits a double, otherwise 0.0 is stored: 12abc gives 0.0 rather
    // than 12, and 1e999 is too large. Numbers are stored as doubles, so 20 becomes 20.0. For 字符串
    // the text is stored as it is, so 12 stays the string "12".
    const Case cases[] = {
        {"数值", "12.5", "12.5", "20", R"({"p":20.0})"},
        {"数值", "12.5", "12.5", " 7.25 ", R"({"p":7.25})"},
        {"数值", "12.5", "12.5", "abc", R"({"p":0.0})"},
        {"数值", "12.5", "12.5", "12abc", R"({"p":0.0})"},
        {"数值", "12.5", "12.5", "1e999", R"({"p":0.0})"},
        {"", R"("text")", "0", "-3", R"({"p":-3.0})"},  // no type: a number; a text member reads 0
        {"字符串", R"("甲")", "甲", "乙", R"({"p":"乙"})"},
        {"字符串", R"("甲")", "甲", "12", R"({"p":"12"})"},
        {"字符串", "5", "", "x", R"({"p":"x"})"},  // a number member reads as an empty text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.stored + " <- " + c.typed);
        // stored goes into the JSON as it is, so a string value carries its own quotes.
        auto node = Record<CDrawWorkNode>(std::string(R"({"name":"n","MasterObject":{"p":)") +
                                          c.stored + "}}");
        CWFItemObject item;
        item.CreateFromUtf8(std::string(R"({"properties":{"G":[{"property_name":"p","type":")") +
                            c.type +
                            R"(","property_display_name":"D","property_description":"T"}]}})");
        CWFItemPropertyForWorkNode page(*node, item);
        page.CreateFrom();
        ASSERT_EQ(page.GetPropertyCount(), 2);
        EXPECT_EQ(ToUtf8(page.GetProperty(1)->GetName()), "G");
        CPropertyRow* row = Row(page, 1, 0);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(ToUtf8(row->GetName()), "D");
        EXPECT_EQ(ToUtf8(row->GetDescription()), "T");
        EXPECT_EQ(ToUtf8(row->FormatValue()), c.shown);
        EXPECT_TRUE(row->GetOptions().empty());
        ASSERT_TRUE(row->SetValueFromText(FromUtf8(c.typed)));
        page.Save();
        EXPECT_EQ(Master(*node), c.saved);
    }
}

TEST(PropertyPage, ItemGroupsAndMasterObject) {
    struct Case {
        const char* item;
        const char* groups;        // top-level captions after the basic group
        const char* masterBefore;  // "" for none
        const char* masterAfter;   // after CreateFrom and Save
    };
    // Saving rewrites numbers as doubles even when nobody edited them, so 1 comes back as 1.0.
    // default_text alone is enough to make the item non-empty, so that case ends with {} where the
    // item {} ends with (none).
    const Case cases[] = {
        // An item with no groups still gives the element a "MasterObject".
        {R"({"properties":{}})", "", "", "{}"},
        {R"({"default_text":"x"})", "", "", "{}"},
        // An empty item touches nothing.
        {"{}", "", "", "(none)"},
        // An empty group is shown as a group row without rows.
        {R"({"properties":{"A":[{"property_name":"a"}],"B":[]}})", "A,B,", R"({"a":1})",
         R"({"a":1.0})"},
        // A descriptor without "property_name" reads and writes the member "".
        {R"({"properties":{"A":[{}]}})", "A,", R"({"":2})", R"({"":2.0})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        std::string json = R"({"name":"n")";
        if (*c.masterBefore) json += std::string(R"(,"MasterObject":)") + c.masterBefore;
        auto node = Record<CDrawWorkNode>(json + "}");
        CWFItemObject item;
        item.CreateFromUtf8(c.item);
        CWFItemPropertyForWorkNode page(*node, item);
        page.CreateFrom();
        std::string groups;
        // Starts at 1 to skip the basic group.
        for (int i = 1; i < page.GetPropertyCount(); ++i)
            groups += ToUtf8(page.GetProperty(i)->GetName()) + ",";
        EXPECT_EQ(groups, c.groups);
        // True for the case with A and B alone, where index 2 is the empty group B.
        if (page.GetPropertyCount() > 2) {
            EXPECT_EQ(page.GetProperty(2)->GetSubItemsCount(), 0);
        }
        page.Save();
        EXPECT_EQ(Master(*node), c.masterAfter);
    }
}

// CreateFrom clears the earlier rows before it builds; without that the second call would append
// both groups again. Members the line lacks show a default: colour #000000, style 实线, direction
// 直线, and D reads 0 because there is no MasterObject yet.
TEST(PropertyPage, CreateFromTwiceShowsEachRowOnce) {
    auto line = Record<CDrawLine>(R"({"name":"l","LineWidth":2})");
    CWFItemObject item;
    item.CreateFromUtf8(kItemP);
    CWFItemPropertyForWorkLine page(*line, item);
    page.CreateFrom();
    const std::string once = Rows(page);
    page.CreateFrom();
    EXPECT_EQ(Rows(page), once);
    EXPECT_EQ(
        once,
        "[基本属性]\n  名称=l\n  描述=\n  字体=Sans Serif, -12, 400\n  颜色=#000000\n  线型=实线\n"
        "  大小=2\n  方向=直线\n[G]\n  D=0\n");
}

TEST(PropertyPage, NodeTextPosition) {
    struct Case {
        int stored;
        const char* shown;
        const char* typed;  // nullptr: saved unchanged
        int saved;
    };
    // Stored 0 shows 工位上方 and the other numbers show 工位下方, so an untouched 5 or -1 is saved as 1.
    // Save compares the whole text with 工位上方: an exact match gives 0 and other text gives 1,
    // including 上方 and the text with a trailing space.
    const Case cases[] = {
        {0, "工位上方", nullptr, 0},     {1, "工位下方", nullptr, 1},
        {5, "工位下方", nullptr, 1},     {-1, "工位下方", nullptr, 1},
        {1, "工位下方", "工位上方", 0},  {0, "工位上方", "上方", 1},
        {0, "工位上方", "工位上方 ", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        auto node = Record<CDrawWorkNode>(R"({"name":"n","TextPosition":)" +
                                          std::to_string(c.stored) + "}");
        CWFItemObject item;
        CWFItemPropertyForWorkNode page(*node, item);
        page.CreateFrom();
        CPropertyRow* row = Row(page, 0, 3);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(ToUtf8(row->GetName()), "字体位置");
        EXPECT_EQ(ToUtf8(row->FormatValue()), c.shown);
        ASSERT_EQ(row->GetOptions().size(), 2u);
        if (c.typed) {
            ASSERT_TRUE(row->SetValueFromText(FromUtf8(c.typed)));
        }
        page.Save();
        EXPECT_EQ(node->GetPropertyLongValue(u"TextPosition").second, c.saved);
    }
}

TEST(PropertyPage, LineRowsShowAndSaveTheLineStyle) {
    struct Case {
        const char* member;
        long long stored;
        int row;
        const char* shown;
        const char* typed;  // nullptr: saved unchanged
        LONG saved;
    };
    // Stored widths below 1 are shown as 1 and an untouched row saves that 1, but typed widths are
    // not clamped: 0 and -2 are stored. Save reads a leading integer, so " +5px" gives 5, text
    // without one gives 0, and 99999999999 stops at the 32-bit maximum 2147483647. Direction shows
    // 7 as the last choice and saves 2, while an unknown text saves 0. Style 9 has no name, so it
    // shows its number and is kept.
    const Case cases[] = {
        {"LineWidth", 0, 5, "1", nullptr, 1},
        {"LineWidth", -3, 5, "1", nullptr, 1},
        {"LineWidth", 4, 5, "4", nullptr, 4},
        {"LineWidth", 4, 5, "4", "9", 9},
        {"LineWidth", 4, 5, "4", "12", 12},
        {"LineWidth", 4, 5, "4", "0", 0},
        {"LineWidth", 4, 5, "4", " +5px", 5},
        {"LineWidth", 4, 5, "4", "-2", -2},
        {"LineWidth", 4, 5, "4", "粗", 0},
        {"LineWidth", 4, 5, "4", "", 0},
        {"LineWidth", 4, 5, "4", "99999999999", 2147483647},
        {"DrawLineType", 0, 6, "直线", nullptr, 0},
        {"DrawLineType", 1, 6, "从上垂直拐弯", nullptr, 1},
        {"DrawLineType", 2, 6, "从下垂直拐弯", nullptr, 2},
        {"DrawLineType", 7, 6, "从下垂直拐弯", nullptr, 2},
        {"DrawLineType", 2, 6, "从下垂直拐弯", "从上垂直拐弯", 1},
        {"DrawLineType", 2, 6, "从下垂直拐弯", "斜线", 0},
        {"LineColor", 250, 3, "#FA0000", nullptr, 250},
        {"LineColor", 0xFF8000, 3, "#0080FF", nullptr, 0xFF8000},
        {"LineColor", 250, 3, "#FA0000", "#00ff00", 0x00FF00},
        {"LineType", 2, 4, "点线", nullptr, 2},
        {"LineType", 9, 4, "9", nullptr, 9},
        {"LineType", 0, 4, "实线", "虚线", 1},
        {"LineType", 0, 4, "实线", "4", 4},
    };
    for (const Case& c : cases) {
        // Writes - for a null typed, because a std::string cannot be made from a null pointer.
        SCOPED_TRACE(std::string(c.member) + " " + std::to_string(c.stored) + " <- " +
                     (c.typed ? c.typed : "-"));
        auto line = Record<CDrawLine>(std::string(R"({"name":"l",")") + c.member +
                                      "\":" + std::to_string(c.stored) + "}");
        CWFItemObject item;
        CWFItemPropertyForWorkLine page(*line, item);
        page.CreateFrom();
        ASSERT_EQ(page.GetProperty(0)->GetSubItemsCount(), 7);
        CPropertyRow* row = Row(page, 0, c.row);
        EXPECT_EQ(ToUtf8(row->FormatValue()), c.shown);
        if (c.typed) {
            ASSERT_TRUE(row->SetValueFromText(FromUtf8(c.typed)));
        }
        page.Save();
        EXPECT_EQ(line->GetPropertyLongValue(FromUtf8(c.member)).second, c.saved);
    }
}

TEST(PropertyPage, LineRowKindsAndOptions) {
    auto line = Record<CDrawLine>(R"({"name":"l","LineColor":250})");
    CWFItemObject item;
    CWFItemPropertyForWorkLine page(*line, item);
    page.CreateFrom();
    const auto* color = dynamic_cast<CColorPropertyRow*>(Row(page, 0, 3));
    ASSERT_NE(color, nullptr);
    // A COLORREF keeps red in the low byte, so 250, which is 0xFA, is red alone. By the same rule
    // the 0xFF8000 in the table above has red 0, green 0x80 and blue 0xFF and shows as #0080FF.
    EXPECT_EQ(GetRValue(color->GetColor()), 250);
    EXPECT_EQ(GetGValue(color->GetColor()), 0);
    EXPECT_EQ(GetBValue(color->GetColor()), 0);
    EXPECT_NE(dynamic_cast<CLineStylePropertyRow*>(Row(page, 0, 4)), nullptr);
    // These are suggestions rather than a limit: the table above types 9 and 12, and both are
    // saved.
    const std::vector<std::u16string> widths{u"1", u"2", u"3", u"4", u"5", u"6", u"7"};
    EXPECT_EQ(Row(page, 0, 5)->GetOptions(), widths);
    // The order carries meaning: the index 0, 1 or 2 is the DrawLineType that Save writes.
    const std::vector<std::u16string> routes{u"直线", u"从上垂直拐弯", u"从下垂直拐弯"};
    EXPECT_EQ(Row(page, 0, 6)->GetOptions(), routes);
}

TEST(PropertyPage, AnEmptyElementLeavesTheRowsAndTheElementAsTheyWere) {
    for (bool line : {false, true}) {
        SCOPED_TRACE(line);
        CGeneralObject element;
        CWFItemObject item;
        item.CreateFromUtf8(kItemP);
        std::unique_ptr<CWFItemPropertyBase> page;
        if (line) page = std::make_unique<CWFItemPropertyForWorkLine>(element, item);
        else page = std::make_unique<CWFItemPropertyForWorkNode>(element, item);
        // This row shows whether CreateFrom cleared the list. With an element that has no members
        // it returns before it clears, so the row survives and no group is added.
        page->AddProperty(new CPropertyRow(u"earlier"));
        page->CreateFrom();
        EXPECT_EQ(Rows(*page), "[earlier]\n");
        // Save does not even create MasterObject here, although the item has a descriptor for it.
        page->Save();
        EXPECT_EQ(element.ToJsonUtf8(), "{}");
    }
}

TEST(PropertyPage, BadMasterObjectOrPropertiesRaiseAndChangeNothing) {
    struct Case {
        const char* element;
        const char* item;
        bool createRaises;
    };
    // The first three cases break MasterObject, the last two the item's properties, which must be
    // an object whose groups are arrays. A null MasterObject is not treated as an absent one: it
    // raises, even though that item has no groups to read.
    const Case cases[] = {
        {R"({"name":"n","MasterObject":5})", kItemP, true},
        {R"({"name":"n","MasterObject":[1]})", kItemP, true},
        {R"({"name":"n","MasterObject":null})", R"({"properties":{}})", true},
        {R"({"name":"n"})", R"({"properties":[]})", true},
        {R"({"name":"n"})", R"({"properties":{"G":{}}})", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.element) + " " + c.item);
        auto line = Record<CDrawLine>(c.element);
        const std::string before = line->ToJsonUtf8();
        CWFItemObject item;
        item.CreateFromUtf8(c.item);
        CWFItemPropertyForWorkLine page(*line, item);
        // A try block rather than EXPECT_THROW, so that the code inside the exception can be
        // checked.
        try {
            page.CreateFrom();
            ADD_FAILURE() << "CreateFrom did not raise";
        } catch (const CVantorException& e) {
            EXPECT_EQ(e.GetCode(), wf::kJsonMemberWrongType);
        }
        EXPECT_EQ(line->ToJsonUtf8(), before);
        // The rows built before the failure can be edited; saving them must
        // not half-write the element when "MasterObject" is the bad part.
        ASSERT_NE(Row(page, 0, 0), nullptr);
        // Without this edit a partly written element could still equal before, and the comparison
        // would prove nothing.
        Row(page, 0, 0)->SetValueFromText(u"changed");
        if (line->IsExist(u"MasterObject")) {
            EXPECT_THROW(page.Save(), CVantorException);
            EXPECT_EQ(line->ToJsonUtf8(), before);
        }
    }
}

namespace {
// Opens the extended-property steps that the pages call, to call them twice.
struct TwiceExtendedPage : CWFItemPropertyForWorkNode {
    using CWFItemPropertyBase::CreateExtendProperties;
    using CWFItemPropertyForWorkNode::CWFItemPropertyForWorkNode;
};
}  // namespace

TEST(PropertyPage, RowsOfAnEarlierReadOfTheItemNoLongerPointAtItsDescriptors) {
    auto node = Record<CDrawWorkNode>(R"({"name":"n","MasterObject":{"p":1}})");
    CWFItemObject item;
    item.CreateFromUtf8(kItemP);
    TwiceExtendedPage page(*node, item);
    page.CreateFrom();
    // Unlike CreateFrom, this step does not clear the rows. It appends a second G, so the page
    // holds the basic group at 0, the old G at 1 and the new G at 2.
    page.CreateExtendProperties();
    ASSERT_EQ(page.GetPropertyCount(), 3);
    // The second read detached the old row from its descriptor. With null data the row names no
    // member to save into, so its 99 is not stored, and the 5 of the new row becomes 5.0.
    EXPECT_EQ(Row(page, 1, 0)->GetData(), nullptr);
    EXPECT_NE(Row(page, 2, 0)->GetData(), nullptr);
    Row(page, 1, 0)->SetValueFromText(u"99");
    Row(page, 2, 0)->SetValueFromText(u"5");
    page.Save();
    EXPECT_EQ(Master(*node), R"({"p":5.0})");
}
