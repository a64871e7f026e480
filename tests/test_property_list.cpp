/*
 * Checks property rows on their own and the list that holds them: which typed text a row kind
 * takes and how it shows the value, how rows are added and owned, and what an observer hears. A
 * row turns text into its value through SetValueFromText, and FormatValue turns the value back
 * into text, which may differ from what was typed. The list tests build a small tree of a group
 * and its rows, then compare indexes, parents or the recorded order of events.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/CColorPropertyRow.h"
#include "platform/CFontPropertyRow.h"
#include "platform/CLineStylePropertyRow.h"
#include "platform/CPropertyList.h"
#include "platform/CString.h"

using platform::FromUtf8;
using platform::ToUtf8;

namespace {

LOGFONTW Font(const char16_t* face, LONG height) {
    LOGFONTW lf;
    lf.lfHeight = height;
    lf.lfWeight = 400;
    for (int i = 0; face[i]; ++i) lf.lfFaceName[i] = face[i];
    return lf;
}

// Records what the list reports, in order.
struct Recorder : IPropertyListObserver {
    std::vector<std::string> events;
    void OnRowsAboutToChange() override { events.push_back("about"); }
    void OnRowsChanged() override { events.push_back("changed"); }
    void OnValueChanged(CPropertyRow* row) override {
        events.push_back("value " + ToUtf8(row->GetName()));
    }
};

}  // namespace

// A refused text returns false and leaves the row as it was, so the shown column of a refused case
// repeats the starting value given below for its kind.
TEST(PropertyRow, EditorRulesPerKind) {
    struct Case {
        const char* kind;
        const char* typed;
        bool accepted;
        const char* shown;  // FormatValue afterwards
    };
    // Number rows trim the text and take a full decimal number, so " -1e3 " becomes -1000; other
    // text is kept as typed. A colour needs # and six hex digits and shows them in capitals. A
    // style goes by name or by index 0 to 4, so 4 shows 双点划线 and 5 is refused. A font reads face,
    // height, weight and then style words in that order; the face alone comes out with -13 and
    // 400, and the 34-character face exceeds the 31 that lfFaceName can hold.
    const Case cases[] = {
        {"text", "任何", true, "任何"},
        {"text", "", true, ""},
        {"number", "2.5", true, "2.5"},
        {"number", " -1e3 ", true, "-1000"},
        {"number", "+4", true, "4"},
        {"number", "+-4", true, "+-4"},  // held as typed, not a number
        {"number", "0x10", true, "0x10"},
        {"number", "nan", true, "nan"},
        {"options", "8", true, "8"},  // options never limit what is typed
        {"color", "#FA0000", true, "#FA0000"},
        {"color", "#0a0b0c", true, "#0A0B0C"},
        {"color", "250", false, "#010203"},
        {"color", "#12345", false, "#010203"},
        {"color", "#GG0000", false, "#010203"},
        {"style", "点划线", true, "点划线"},
        {"style", "4", true, "双点划线"},
        {"style", "5", false, "实线"},
        {"style", "dash", false, "实线"},
        {"font", "黑体", true, "黑体, -13, 400"},
        {"font", "黑体, 20, 700, italic, strikeout", true, "黑体, 20, 700, italic, strikeout"},
        {"font", "黑体, 5000", false, "宋体, -13, 400"},
        {"font", "黑体, -13, 1200", false, "宋体, -13, 400"},
        {"font", "黑体, -13, 400, 1", false, "宋体, -13, 400"},
        {"font", "黑体, bold", false, "宋体, -13, 400"},
        {"font", ", 12", false, "宋体, -13, 400"},
        {"font", "0123456789012345678901234567890123", false, "宋体, -13, 400"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " <- " + c.typed);
        const std::string kind = c.kind;
        std::unique_ptr<CPropertyRow> row;
        if (kind == "text") row = std::make_unique<CPropertyRow>(u"r", std::u16string(u"old"));
        if (kind == "number") row = std::make_unique<CPropertyRow>(u"r", 1.0);
        if (kind == "options") {
            row = std::make_unique<CPropertyRow>(u"r", std::u16string(u"1"));
            row->AddOption(u"1");
            row->AddOption(u"2");
        }
        if (kind == "color") row = std::make_unique<CColorPropertyRow>(u"r", RGB(1, 2, 3));
        if (kind == "style") row = std::make_unique<CLineStylePropertyRow>(u"r", 0);
        if (kind == "font") row = std::make_unique<CFontPropertyRow>(u"r", Font(u"宋体", -13));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->SetValueFromText(FromUtf8(c.typed)), c.accepted);
        EXPECT_EQ(ToUtf8(row->FormatValue()), c.shown);
    }
}

TEST(PropertyRow, ANumberRowTakesNumbersAgainAfterHoldingText) {
    // The row stays a number row while it holds text: abc is stored as a string, and 12.5 then
    // becomes a double again.
    CPropertyRow row(u"r", 3.0);
    row.SetValueFromText(u"abc");
    EXPECT_TRUE(std::holds_alternative<std::u16string>(row.GetValue()));
    row.SetValueFromText(u"12.5");
    ASSERT_TRUE(std::holds_alternative<double>(row.GetValue()));
    EXPECT_EQ(std::get<double>(row.GetValue()), 12.5);
}

TEST(PropertyRow, OptionsAreUniqueUnlessAskedOtherwise) {
    CPropertyRow row(u"r", std::u16string());
    row.AddOption(u"a");
    row.AddOption(u"a");
    // false turns off the check for duplicates. The second a was dropped and this one is appended,
    // which gives two.
    row.AddOption(u"a", false);
    EXPECT_EQ(row.GetOptions().size(), 2u);
}

TEST(PropertyList, RowsByIndexAndOwnership) {
    CPropertyList list;
    // A row built without a value is a group and can hold rows; one built with a value, like b,
    // cannot.
    auto* group = new CPropertyRow(u"g");
    EXPECT_TRUE(group->AddSubItem(new CPropertyRow(u"a", 1.0)));
    auto* b = new CPropertyRow(u"b", 2.0);
    EXPECT_TRUE(group->AddSubItem(b));
    EXPECT_TRUE(list.AddProperty(group));
    // A row that belongs somewhere stays there; a plain row holds no rows.
    EXPECT_FALSE(list.AddProperty(b));
    EXPECT_FALSE(group->AddSubItem(b));
    EXPECT_FALSE(b->AddSubItem(new CPropertyRow(u"c", 3.0)));
    EXPECT_FALSE(list.AddProperty(nullptr));

    EXPECT_EQ(list.GetPropertyCount(), 1);
    EXPECT_EQ(list.GetProperty(0), group);
    EXPECT_EQ(list.GetProperty(1), nullptr);
    EXPECT_EQ(list.GetProperty(-1), nullptr);
    EXPECT_EQ(group->GetSubItem(1), b);
    EXPECT_EQ(group->GetSubItem(2), nullptr);
    EXPECT_EQ(b->GetParent(), group);
    EXPECT_EQ(b->GetIndexInParent(), 1);
    EXPECT_EQ(group->GetIndexInParent(), 0);
    EXPECT_EQ(b->GetList(), &list);
    list.RemoveAll();
    EXPECT_EQ(list.GetPropertyCount(), 0);
}

TEST(PropertyList, TellsItsObserverOfStructureAndValues) {
    CPropertyList list;
    Recorder recorder;
    auto* group = new CPropertyRow(u"g");
    group->AddSubItem(new CPropertyRow(u"before", 0.0));  // not in the list yet: no event
    list.SetObserver(&recorder);
    list.AddProperty(group);
    group->AddSubItem(new CPropertyRow(u"after", 0.0));
    group->GetSubItem(1)->SetValueFromText(u"4");
    group->SetValue(std::u16string(u"groups hold no value"));
    list.RemoveAll();
    // Three structural changes give a pair each and one edit gives one event: 3 x 2 + 1 = 7.
    // Adding the group reports a single pair although it already holds a row, and SetValue on a
    // group reports nothing.
    const std::vector<std::string> expected{"about",       "changed", "about",  "changed",
                                            "value after", "about",   "changed"};
    EXPECT_EQ(recorder.events, expected);
}
