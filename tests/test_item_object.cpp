/*
 * Exercises the typed accessors that items and their property descriptors put over a JSON object.
 * Tests build an item from JSON text, call one accessor, then compare the result or the item's
 * whole serialised text, so member order and unwanted side effects count too. Two kinds of result
 * matter throughout: views, which write into the document they came from, and copies, which are
 * independent of it and belong to the caller. Scalar getters fall back to a default on a wrong
 * type, while getters for objects and arrays raise an exception.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "foundation/CVantorException.h"
#include "foundation/ErrorCodes.h"
#include "items/CWFItemObject.h"
#include "items/CWFItemProperty.h"
#include "platform/AutoClean.h"
#include "platform/CString.h"

namespace {

std::unique_ptr<CWFItemObject> Item(const std::string& json) {
    auto item = std::make_unique<CWFItemObject>();
    item->CreateFromUtf8(json);
    return item;
}

std::unique_ptr<CJsonObject> Json(const std::string& json) {
    auto object = std::make_unique<CJsonObject>();
    object->CreateFromUtf8(json);
    return object;
}

// Joins the objects' JSON, each followed by ";", so that count, order and content are compared in
// one string.
std::string Text(const std::list<CJsonObject*>& list) {
    std::string out;
    for (const CJsonObject* o : list) out += o->ToJsonUtf8() + ";";
    return out;
}

// Text of one member of an object, "" when absent.
std::string MemberText(const CJsonObject& json, const char* key) {
    const GenericValue2* v = json.FindMemberValue(key);
    if (!v) return "";
    CJsonObject wrapper;
    wrapper.SetMemberCopy("v", *v);
    const std::string s = wrapper.ToJsonUtf8();
    // Counts on compact output: {"v": takes 5 characters and the closing brace 1. For {"v":[1]}, 9
    // characters long, substr(5, 3) gives [1].
    return s.substr(5, s.size() - 6);  // strip {"v": ... }
}

}  // namespace

TEST(ItemObject, ScalarGettersReadMembersAndDefaultWhenAbsentOrMistyped) {
    const auto full =
        Item(R"({"station_id":"ST-1","element_type":1,"__objecttype__":2,"image":"a.bmp",
        "default_text":"工序","text_format":"%s-%d"})");
    EXPECT_EQ(full->GetStationID(), u"ST-1");
    EXPECT_EQ(full->GetObjectType(), CWFItemObject::WFOT_WORKLINE);
    // Read from "__objecttype__", a different member from the "element_type" behind
    // GetObjectType(); the two numbers need not agree.
    EXPECT_EQ(full->GetObjectTypeForView(), 2);
    EXPECT_EQ(full->GetImage(), u"a.bmp");
    EXPECT_EQ(full->GetDefaultText(), u"工序");
    EXPECT_EQ(full->GetTextFormat(), u"%s-%d");

    // Absent members and members of another type read as the not-found value.
    for (const char* json :
         {"{}", R"({"station_id":5,"element_type":"x","image":[],"default_text":{}})"}) {
        const auto item = Item(json);
        EXPECT_EQ(item->GetStationID(), u"") << json;
        // The default is a real enumeration value, so a caller cannot tell a missing or mistyped
        // element_type from a stored work node.
        EXPECT_EQ(item->GetObjectType(), CWFItemObject::WFOT_WORKNODE) << json;
        EXPECT_EQ(item->GetObjectTypeForView(), 0) << json;
        EXPECT_EQ(item->GetImage(), u"") << json;
        EXPECT_EQ(item->GetDefaultText(), u"") << json;
    }
}

TEST(ItemObject, ElementTypeOutsideTheEnumerationComesBackAsStored) {
    // The designer marks its reset active item with the largest 32-bit value.
    EXPECT_EQ(static_cast<LONG>(Item(R"({"element_type":2147483647})")->GetObjectType()),
              2147483647);
    // Nothing is clamped or rejected, so code that switches on the type has to cope with values
    // the enumeration does not name.
    EXPECT_EQ(static_cast<LONG>(Item(R"({"element_type":-3})")->GetObjectType()), -3);
}

TEST(ItemObject, ViewOverAnotherDocumentWritesIntoIt) {
    const auto doc = Json(R"({"cfg":{"S1":{"default_text":"A"}}})");
    // Points at the node inside doc, not at a copy, so it is usable just as long as that document
    // lives and the node stays in place.
    GenericValue2* s1 = &(*doc->FindMemberValue("cfg"))["S1"];
    {
        // Share() ties the view to the document that holds s1. What is set through the view lands
        // in that node and remains after the view is gone, as the check below the block shows.
        CWFItemObject view(doc->Share(), s1);
        EXPECT_EQ(view.GetDefaultText(), u"A");
        view.SetStringValue(u"station_id", u"S1");
    }
    EXPECT_EQ(doc->ToJsonUtf8(), R"({"cfg":{"S1":{"default_text":"A","station_id":"S1"}}})");
}

TEST(ItemObject, BuiltInItemsHoldExactlyTheirMembersInOrder) {
    struct Case {
        const char* name;
        void (*fill)(CWFItemObject&);
        const char* json;
    };
    // Operation and step share element_type 0 and differ in "__objecttype__" (0 and 1); the line
    // has 1 and 2. The comparison is on the full text, so adding, dropping or reordering a member
    // in a fill function breaks it.
    const Case cases[] = {
        {"operation", wfitems::FillOperationItem,
         R"({"element_type":0,"__objecttype__":0,"default_text":"工序","image":"node_l.bmp","TextPosition":1})"},
        {"step", wfitems::FillStepItem,
         R"({"element_type":0,"__objecttype__":1,"default_text":"工步","image":"step_l.bmp","TextPosition":1})"},
        {"line", wfitems::FillLineItem,
         R"({"element_type":1,"__objecttype__":2,"default_text":"","LineWidth":1})"},
    };
    for (const auto& c : cases) {
        CWFItemObject item;
        c.fill(item);
        EXPECT_EQ(item.ToJsonUtf8(), c.json) << c.name;
    }
}

TEST(ItemObject, ExtendObjectIsNullWhenAbsentElseAViewOfTheItem) {
    EXPECT_EQ(Item("{}")->GetExtendObject(), nullptr);
    const auto item = Item(R"({"extend_obj":{"k":1}})");
    // The caller owns the returned wrapper and must delete it, although the data it shows still
    // belongs to the item: setting k to 2 through it changes the item itself.
    std::unique_ptr<CJsonObject> ext(item->GetExtendObject());
    ASSERT_NE(ext, nullptr);
    EXPECT_EQ(ext->GetLongValue(u"k"), 1);
    ext->SetLongValue(u"k", 2);
    EXPECT_EQ(item->ToJsonUtf8(), R"({"extend_obj":{"k":2}})");
}

TEST(ItemObject, PropertyGroupsKeepMemberAndArrayOrder) {
    EXPECT_TRUE(Item("{}")->GetAllProperties().empty());
    // An empty "properties" object gives the same empty result as an absent one.
    EXPECT_TRUE(Item(R"({"properties":{}})")->GetAllProperties().empty());

    const auto item = Item(R"({"properties":{
        "设备参数":[{"property_name":"speed","property_display_name":"主轴转速","type":"数值"},
                    {"property_name":"fixture","type":"字符串","property_description":"夹具"}],
        "B":[]}})");
    auto groups = item->GetAllProperties();
    ASSERT_EQ(groups.size(), 2u);
    // A reference into groups, so it is valid until DeleteProperties empties the list.
    const auto& a = groups.front();
    EXPECT_EQ(a.first, u"设备参数");
    ASSERT_EQ(a.second.size(), 2u);
    EXPECT_EQ(a.second.front()->GetPropertyName(), u"speed");
    EXPECT_EQ(a.second.front()->GetPropertyDisplayName(), u"主轴转速");
    EXPECT_EQ(a.second.front()->GetType(), u"数值");
    EXPECT_EQ(a.second.back()->GetPropertyName(), u"fixture");
    EXPECT_EQ(a.second.back()->GetType(), u"字符串");
    EXPECT_EQ(a.second.back()->GetPropertyDescription(), u"夹具");
    // A group with an empty array is still returned, with its name and no descriptors.
    EXPECT_EQ(groups.back().first, u"B");
    EXPECT_TRUE(groups.back().second.empty());

    // Descriptors are copies: changing one leaves the item as it was.
    const std::string before = item->ToJsonUtf8();
    a.second.front()->SetStringValue(u"property_name", u"changed");
    a.second.front()->RemoveMember(u"type");
    EXPECT_FALSE(a.second.front()->IsView());
    EXPECT_EQ(item->ToJsonUtf8(), before);
    // The lists hold raw pointers owned by the caller. This call frees the descriptors and clears
    // the list, so it comes after the last use of a.
    CWFItemObject::DeleteProperties(groups);
    EXPECT_TRUE(groups.empty());
}

TEST(ItemProperty, RowCountIsAtLeastOne) {
    struct Case {
        const char* json;
        LONG rows;
    };
    // Zero and negative counts are raised to 1, and 3 passes through. The string "3" is not
    // converted to a number; it reads as missing and also gives 1.
    const Case cases[] = {
        {"{}", 1},
        {R"({"row_count":0})", 1},
        {R"({"row_count":-5})", 1},
        {R"({"row_count":3})", 3},
        {R"({"row_count":"3"})", 1},
    };
    for (const auto& c : cases) {
        CWFItemProperty p;
        p.CreateFromUtf8(c.json);
        EXPECT_EQ(p.GetRowCount(), c.rows) << c.json;
    }
}

TEST(ItemProperty, ValueListReadsEnumValuesInOrder) {
    CWFItemProperty absent;
    // A missing "enum_values" is no error, it yields an empty list.
    EXPECT_TRUE(absent.GetValueList().empty());
    CWFItemProperty p;
    p.CreateFromUtf8(R"({"enum_values":["低速","中速","高速"]})");
    EXPECT_EQ(p.GetValueList(), (std::vector<std::u16string>{u"低速", u"中速", u"高速"}));
}

TEST(ItemAttachments, AddAppendsCopiesAndCreatesTheArray) {
    struct Twin {
        const char* key;
        void (CWFItemObject::*add)(CJsonObject*);
        std::list<CJsonObject*> (CWFItemObject::*get)() const;
    };
    // Devices, tools and join tools follow the same rules under different keys, so one body runs
    // for all three through member pointers. The keys are matched literally: "_devices__" begins
    // with one underscore, the other two with two.
    const Twin twins[] = {
        {"_devices__", &CWFItemObject::AddDevice, &CWFItemObject::GetAllDevices},
        {"__tools__", &CWFItemObject::AddTool, &CWFItemObject::GetAllTools},
        {"__assjointools__", &CWFItemObject::AddAssJoinTools, &CWFItemObject::GetAllAssJoinTools},
    };
    for (const auto& t : twins) {
        CWFItemObject item;
        const auto first = Json(R"({"code":"D1"})");
        const auto second = Json(R"({"code":"D2"})");
        (item.*t.add)(first.get());
        // The first add finds no member and creates the array; the second appends at its end.
        EXPECT_EQ(MemberText(item, t.key), R"([{"code":"D1"}])") << t.key;
        (item.*t.add)(second.get());
        EXPECT_EQ(MemberText(item, t.key), R"([{"code":"D1"},{"code":"D2"}])") << t.key;

        // The item holds copies: the caller's object and the returned list are independent of it.
        first->SetStringValue(u"code", u"X");
        auto list = (item.*t.get)();
        // The getter returns newly made objects behind raw pointers. The guard frees them at the
        // end of each pass, so they must not be deleted by hand as well.
        CListAutoClean<CJsonObject> guard(list);
        EXPECT_EQ(Text(list), R"({"code":"D1"};{"code":"D2"};)") << t.key;
        list.front()->SetStringValue(u"code", u"Y");
        EXPECT_EQ(MemberText(item, t.key), R"([{"code":"D1"},{"code":"D2"}])") << t.key;
    }
}

TEST(ItemAttachments, SetReplacesAndRemoveDropsTheMember) {
    auto item = Item(R"({"__tools__":[{"t":1}],"other":0})");
    const auto a = Json(R"({"t":"A"})");
    const auto b = Json(R"({"t":"B"})");
    // Replaces the old contents instead of appending, and the member keeps its place before
    // "other".
    item->SetTools({a.get(), b.get()});
    EXPECT_EQ(item->ToJsonUtf8(), R"({"__tools__":[{"t":"A"},{"t":"B"}],"other":0})");

    // Setting an empty list leaves an empty array in the JSON, while removing drops the member.
    // GetAllTools() is empty in both cases, so just the serialised text shows the difference.
    item->SetTools({});
    EXPECT_EQ(item->ToJsonUtf8(), R"({"__tools__":[],"other":0})");
    EXPECT_TRUE(item->GetAllTools().empty());

    item->RemoveAllTools();
    EXPECT_EQ(item->ToJsonUtf8(), R"({"other":0})");
    EXPECT_TRUE(item->GetAllTools().empty());
    item->RemoveAllTools();  // absent: nothing happens
    EXPECT_EQ(item->ToJsonUtf8(), R"({"other":0})");

    item->SetDevices({a.get()});
    item->SetAssJoinTools({b.get()});
    // Removing one kind leaves the others alone: the join tools set a line earlier are still
    // there.
    item->RemoveAllDevices();
    EXPECT_EQ(item->ToJsonUtf8(), R"({"other":0,"__assjointools__":[{"t":"B"}]})");
    item->RemoveAllAssJoinTools();
    EXPECT_EQ(item->ToJsonUtf8(), R"({"other":0})");
}

TEST(ItemAttachments, AddingANullObjectChangesNothing) {
    CWFItemObject item;
    // Null is ignored before the array is created, so no empty "_devices__" member appears.
    item.AddDevice(nullptr);
    EXPECT_EQ(item.ToJsonUtf8(), "{}");
}

TEST(ItemObject, MembersOfTheWrongTypeRaiseWithTheirNames) {
    struct Case {
        const char* json;
        // A std::function and not a plain function pointer, because the add cases capture device.
        std::function<void(CWFItemObject&)> op;
        std::u16string message;
    };
    const auto device = Json("{}");
    // A member that is present with the value null counts as the wrong type, unlike an absent one,
    // which reads as empty. In the third case "properties" itself is fine and group "A" is valid,
    // so the message names the inner member that failed.
    const Case cases[] = {
        {R"({"properties":5})", [](CWFItemObject& i) { i.GetAllProperties(); },
         u"json member [properties] is not Object!"},
        {R"({"properties":null})", [](CWFItemObject& i) { i.GetAllProperties(); },
         u"json member [properties] is not Object!"},
        {R"({"properties":{"A":[],"参数":{}}})", [](CWFItemObject& i) { i.GetAllProperties(); },
         u"json member [参数] is not Array!"},
        {R"({"extend_obj":[1]})", [](CWFItemObject& i) { delete i.GetExtendObject(); },
         u"json member [extend_obj] is not Object!"},
        {R"({"_devices__":{}})", [](CWFItemObject& i) { i.GetAllDevices(); },
         u"json member [_devices__] is not Array!"},
        {R"({"__tools__":"x"})", [](CWFItemObject& i) { i.GetAllTools(); },
         u"json member [__tools__] is not Array!"},
        {R"({"__assjointools__":null})", [](CWFItemObject& i) { i.GetAllAssJoinTools(); },
         u"json member [__assjointools__] is not Array!"},
        {R"({"_devices__":7})", [&](CWFItemObject& i) { i.AddDevice(device.get()); },
         u"json member [_devices__] is not Array!"},
        {R"({"__tools__":{}})", [&](CWFItemObject& i) { i.AddTool(device.get()); },
         u"json member [__tools__] is not Array!"},
        {R"({"__assjointools__":true})", [&](CWFItemObject& i) { i.AddAssJoinTools(device.get()); },
         u"json member [__assjointools__] is not Array!"},
    };
    for (const auto& c : cases) {
        auto item = Item(c.json);
        // Taken before the call to show that a failed add neither replaces the mistyped member nor
        // leaves a half-made change.
        const std::string before = item->ToJsonUtf8();
        try {
            c.op(*item);
            ADD_FAILURE() << "no exception for " << c.json;
        } catch (const CVantorException& e) {
            EXPECT_EQ(e.GetCode(), wf::kJsonMemberWrongType) << c.json;
            EXPECT_EQ(platform::ToUtf8(e.GetMessage()), platform::ToUtf8(c.message)) << c.json;
        }
        EXPECT_EQ(item->ToJsonUtf8(), before) << "a failed operation changed the item: " << c.json;
    }
}
