/*
 * Checks the JSON document class and the helpers around it: parsing, typed reads and writes,
 * views, file storage, error codes and appending members. A root object owns a document, while
 * views point at a value inside it, so a write through a view shows up in the root's text. Most
 * tests build a document from literal text, change or read it, then compare the whole serialized
 * text, which also pins member order. Failures surface as CVantorException, and the tests compare
 * its code and sometimes its message. Helpers returning raw pointers leave deletion to the caller,
 * hence the smart pointers, guards and explicit deletes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/CJsonObject.h"
#include "foundation/CVantorException.h"
#include "foundation/ErrorCodes.h"
#include "foundation/JsonDeepCopy.h"
#include "foundation/JsonMemberAccess.h"
#include "support/TestSupport.h"

namespace {

// Reduces a parse to one comparable code: S_OK when nothing was thrown, otherwise the exception's
// own code. Only CVantorException is caught, so an exception of another type escapes and fails the
// calling test.
HRESULT CodeOfParsing(const std::string& text) {
    CJsonObject json;
    try {
        json.CreateFromUtf8(text);
    } catch (const CVantorException& e) {
        return e.GetCode();
    }
    return S_OK;
}

}  // namespace

TEST(JsonObject, ViewsWriteThroughToTheParentDocument) {
    CJsonObject root;
    root.CreateFrom(u"{\"Font\":{\"height\":-13},\"name\":\"工序1\"}");
    {
        // The inner scope ends the view's life before the parent is read again, so the checks
        // after it cannot be answered by state kept in the view itself.
        std::unique_ptr<CJsonObject> font(GetObjectValue<CJsonObject>(root, u"Font"));
        font->SetLongValue(u"height", -20);
        font->SetStringValue(u"family", u"宋体");
        EXPECT_TRUE(font->IsView());
    }
    // Destroying the view freed nothing; its writes are in the parent.
    std::unique_ptr<CJsonObject> again(GetObjectValue<CJsonObject>(root, u"Font"));
    EXPECT_EQ(again->GetLongValue(u"height"), -20);
    EXPECT_EQ(again->GetStringValue(u"family"), u"宋体");
    EXPECT_EQ(root.GetStringValue(u"name"), u"工序1");
}

TEST(JsonObject, CreateFromOnAViewReplacesTheValueInPlace) {
    CJsonObject root;
    root.CreateFromUtf8(R"({"list":[{"ID":"S1","x":1},{"ID":"S2"}],"tail":true})");
    auto views = GetObjectArrayValue<CJsonObject>(root, u"list");
    CListAutoClean<CJsonObject> guard(views);
    // The first array element is replaced as a whole: x goes from 1 to 2 and "new" appears, while
    // the second element and "tail" keep their content and place.
    views.front()->CreateFromUtf8(R"({"ID":"S1","x":2,"new":"yes"})");
    EXPECT_EQ(root.ToJsonUtf8(),
              R"({"list":[{"ID":"S1","x":2,"new":"yes"},{"ID":"S2"}],"tail":true})");
}

TEST(JsonObject, ToJsonOfAnotherObjectMakesAnIndependentCopy) {
    CJsonObject a;
    a.SetStringValue(u"k", u"v");
    CJsonObject b;
    // The content travels as text, so b parses its own document and shares no storage with a.
    b.CreateFrom(a.ToJson());
    b.SetStringValue(u"k", u"changed");
    EXPECT_EQ(a.GetStringValue(u"k"), u"v");
}

TEST(JsonObject, ScalarAccessorsAndMissingMembers) {
    CJsonObject json;
    json.CreateFromUtf8(
        R"({"s":"文本","n":-5,"u":4294967295,"d":2.75,"b":true,"big":1e300,"null":null})");
    EXPECT_EQ(json.GetPropertyStringValue(u"s"), std::make_pair(true, std::u16string(u"文本")));
    // The cast gives the expected pair the accessor's number type; a plain -5 would make a pair of
    // bool and int, which need not compare with a pair holding a LONG.
    EXPECT_EQ(json.GetPropertyLongValue(u"n"), std::make_pair(true, LONG(-5)));
    // Past the signed range: saturated, not wrapped to -1.
    EXPECT_EQ(json.GetLongValue(u"u"), 2147483647);
    // The fraction is dropped, not rounded: 2.75 reads as 2.
    EXPECT_EQ(json.GetLongValue(u"d"), 2);
    // A double past the range is clamped to the largest LONG value as well. A plain cast of 1e300
    // would be undefined behaviour, so the range has to be checked before converting.
    EXPECT_EQ(json.GetLongValue(u"big"), 2147483647);
    EXPECT_EQ(json.GetPropertyDoubleValue(u"d"), std::make_pair(true, 2.75));
    EXPECT_EQ(json.GetPropertyBoolValue(u"b"), std::make_pair(true, true));
    EXPECT_EQ(json.GetPropertyStringValue(u"missing"), std::make_pair(false, std::u16string()));
    // A null member reads like a missing one here: the flag is false and the value is zero.
    EXPECT_EQ(json.GetPropertyLongValue(u"null"), std::make_pair(false, LONG(0)));
    EXPECT_EQ(json.GetPropertyDoubleValue(u"missing"), std::make_pair(false, 0.0));
    EXPECT_FALSE(json.GetPropertyBoolValue(u"missing").first);
}

// One pass over the members finds what a lookup of each key finds: the
// first member of a name, nothing for a name no member has, and a value
// passed through as text read back.
TEST(JsonObject, LookingUpSeveralMembersFindsWhatEachLookupFinds) {
    // Only "id" is listed as a member to be read, so the Font object stays as text when parsed.
    // The reading options keep a pointer to this vector, which must therefore outlive the parse.
    const std::vector<std::string_view> read = {"id"};
    JsonRouteReading passing;
    passing.readMembers = &read;
    CJsonObject route;
    route.CreateFromUtf8(
        R"({"WorkNodes":[{"id":"1","Size":[1,2],"id":"2","Font":{"height":-13},"Sizes":3,)"
        R"("":0}],"WorkLines":[]})",
        passing);
    // Builds a view of the first record from the shared document and a pointer to the value inside
    // it.
    CJsonObject record(route.Share(), &(*route.GetValue())["WorkNodes"][0]);
    // Looks through RapidJSON's own FindMember, because the class's lookup would turn the text
    // back into a value and hide the state being checked.
    ASSERT_TRUE(record.GetValue()->FindMember("Font")->value.IsString()) << "passed as text";
    GenericValue2* found[6];
    // Results land in the order of the names asked for, not the order in the document, so found
    // needs one slot per name. "Size" and "Sizes" share a prefix, and the empty name is a real
    // member here, so names must match in full.
    record.FindMemberValues({"Font", "id", "Size", "Missing", "", "Sizes"}, found);
    EXPECT_TRUE(found[0] && found[0]->IsObject() && (*found[0])["height"].GetInt() == -13);
    // Comparing pointers shows that both lookups reach the same stored value, not equal copies.
    // With two "id" members, both must stop at the first, whose value is "1".
    EXPECT_EQ(found[1], record.FindMemberValue("id"));
    EXPECT_STREQ(found[1]->GetString(), "1");
    EXPECT_EQ(found[2], record.FindMemberValue("Size"));
    EXPECT_EQ(found[3], nullptr);
    EXPECT_EQ(found[4], record.FindMemberValue(""));
    EXPECT_EQ(found[5], record.FindMemberValue("Sizes"));

    CJsonObject notAnObject(route.Share(), &(*route.GetValue())["WorkLines"]);
    // The slot is filled with a non-null pointer first, so the check below proves that the call
    // clears it even when the value is an array and has no members.
    found[0] = &(*route.GetValue())["WorkLines"];
    notAnObject.FindMemberValues({"id"}, found);
    EXPECT_EQ(found[0], nullptr);
}

TEST(JsonObject, KeysArraysAndRemoval) {
    CJsonObject json;
    EXPECT_TRUE(json.IsEmpty());
    json.SetLongValue(u"b", 1);
    json.SetLongValue(u"a", 2);
    json.SetIntArrayValue(u"RectShape", {10, 20, 56, 46});
    json.SetLongValue(u"b", 3);  // replacing keeps the member's place
    std::list<std::u16string> keys;
    json.GetAllKey(keys);
    // Keys come back in insertion order, not sorted: b was added before a.
    EXPECT_EQ(keys, (std::list<std::u16string>{u"b", u"a", u"RectShape"}));
    EXPECT_EQ(json.GetIntArrayValue(u"RectShape"), (std::vector<LONG>{10, 20, 56, 46}));
    json.RemoveMember(u"b");
    // Removing a name that is not there changes nothing and does not throw.
    json.RemoveMember(u"nothing");
    EXPECT_FALSE(json.IsExist(u"b"));
    EXPECT_EQ(json.ToJsonUtf8(), R"({"a":2,"RectShape":[10,20,56,46]})");
    CJsonObject strings;
    strings.CreateFromUtf8(R"({"enum_values":["高","中",3,"低"]})");
    // The number 3 is skipped rather than converted, so four elements give three strings.
    EXPECT_EQ(strings.GetStringArrayValue(u"enum_values"),
              (std::vector<std::u16string>{u"高", u"中", u"低"}));
}

TEST(JsonObject, BadTextGivesACodedExceptionAndKeepsTheContent) {
    struct Case {
        const char* name;
        std::string text;
        HRESULT code;
    };
    // Two of the depth cases never close their brackets and one has an array at its root, yet all
    // must report the depth: that limit has to be noticed while brackets are still opening, before
    // the end of the text or the kind of root is judged. In the encoding cases, C3 needs a
    // continuation byte and 28 is not one, and C0 AF is a two-byte form of a character that fits
    // in one.
    const Case cases[] = {
        {"deeply nested", std::string(100000, '[') + std::string(100000, ']'), wf::kJsonTooDeep},
        {"deeply nested object", "{\"a\":" + std::string(100000, '['), wf::kJsonTooDeep},
        {"a million brackets", std::string(1000000, '['), wf::kJsonTooDeep},
        {"truncated", R"({"WorkNodes":[{"id":"1","name":"工)", wf::kJsonParseError},
        {"empty", "", wf::kJsonParseError},
        {"not json", "WorkNodes = 1", wf::kJsonParseError},
        {"trailing garbage", "{} {}", wf::kJsonParseError},
        {"array root", "[1,2,3]", wf::kJsonNotObject},
        {"string root", "\"text\"", wf::kJsonNotObject},
        {"invalid utf-8", "{\"name\":\"\xC3\x28\"}", wf::kJsonInvalidEncoding},
        {"overlong utf-8", "{\"name\":\"\xC0\xAF\"}", wf::kJsonInvalidEncoding},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CodeOfParsing(c.text), c.code) << c.name;
    }
    CJsonObject kept;
    kept.SetStringValue(u"id", u"7");
    EXPECT_THROW(kept.CreateFromUtf8("{\"id\":"), CVantorException);
    EXPECT_EQ(kept.GetStringValue(u"id"), u"7");
}

TEST(JsonObject, ParseErrorMessageCarriesTheByteOffset) {
    CJsonObject json;
    try {
        // Offsets count from zero: the comma is byte 6 and the closing brace, found where a member
        // name should start, is byte 7.
        json.CreateFromUtf8(R"({"a":1,})");
        FAIL() << "no exception";
    } catch (const CVantorException& e) {
        EXPECT_EQ(e.GetCode(), wf::kJsonParseError);
        EXPECT_NE(std::string(e.what()).find("offset 7"), std::string::npos) << e.what();
    }
}

TEST(JsonObject, DepthUpToTheLimitIsAccepted) {
    // The object itself is one level, so one array fewer than the limit nests to exactly the
    // limit.
    std::string text = "{\"a\":" + std::string(wf::kMaxJsonDepth - 1, '[') +
                       std::string(wf::kMaxJsonDepth - 1, ']') + "}";
    EXPECT_EQ(CodeOfParsing(text), S_OK);
    // Brackets inside strings are text, not nesting.
    EXPECT_EQ(CodeOfParsing("{\"a\":\"" + std::string(1000, '[') + "\"}"), S_OK);
}

TEST(JsonObject, FilesRoundTripAndMissingFilesRaise) {
    wftest::TempDir dir;
    const auto path = (dir / "route.json").u16string();
    CJsonObject json;
    json.SetStringValue(u"name", u"减速器");
    json.SaveToFile(path);
    CJsonObject loaded;
    loaded.CreateFromFile(path);
    EXPECT_EQ(loaded.GetStringValue(u"name"), u"减速器");

    wftest::WriteFile(dir / "bom.json", "\xEF\xBB\xBF{\"a\":1}");
    // Loading into an object already in use replaces what the earlier load left there.
    loaded.CreateFromFile((dir / "bom.json").u16string());
    EXPECT_EQ(loaded.GetLongValue(u"a"), 1);

    try {
        loaded.CreateFromFile((dir / "missing.json").u16string());
        FAIL();
    } catch (const CVantorException& e) {
        EXPECT_EQ(e.GetCode(), wf::kJsonFileOpen);
    }
    EXPECT_THROW(loaded.CreateFromFile(dir.Path().u16string()), CVantorException);  // a folder
    // Saving does not create missing parent folders; it raises instead.
    EXPECT_THROW(json.SaveToFile((dir / "no/such/folder.json").u16string()), CVantorException);
}

// Accessor codes and messages, one row per raising case.
TEST(JsonMemberAccess, CodesAndMessages) {
    CJsonObject json;
    json.CreateFromUtf8(R"({"obj":{},"arr":[],"num":3,"str":"s","nul":null})");
    struct Case {
        const char* name;
        std::function<void()> call;
        HRESULT code;
        std::u16string message;
    };
    // Each call deletes whatever it gets, so a row that wrongly succeeds does not leak. Null
    // counts as present with the wrong type here, unlike in the scalar GetProperty accessors,
    // which report it as not found.
    const Case cases[] = {
        {"object absent", [&] { delete GetObjectValue<CJsonObject>(json, u"none"); },
         wf::kJsonMemberAbsent, u"json member [none] not exist!"},
        {"object is array", [&] { delete GetObjectValue<CJsonObject>(json, u"arr"); },
         wf::kJsonMemberWrongType, u"json member [arr] is not Object!"},
        {"object is null", [&] { delete GetObjectValue<CJsonObject>(json, u"nul"); },
         wf::kJsonMemberWrongType, u"json member [nul] is not Object!"},
        {"array absent",
         [&] {
             auto l = GetObjectArrayValue<CJsonObject>(json, u"none");
             CListAutoClean<CJsonObject> g(l);
         },
         wf::kJsonMemberAbsent, u"json member [none] not exist!"},
        {"array is object",
         [&] {
             auto l = GetObjectArrayValue<CJsonObject>(json, u"obj");
             CListAutoClean<CJsonObject> g(l);
         },
         wf::kJsonMemberWrongType, u"json member [obj] is not Array!"},
        {"array is null",
         [&] {
             auto l = CopyObjectArrayValue<CJsonObject>(json, u"nul");
             CListAutoClean<CJsonObject> g(l);
         },
         wf::kJsonMemberWrongType, u"json member [nul] is not Array!"},
        {"copy is string",
         [&] {
             auto l = CopyObjectArrayValue<CJsonObject>(json, u"str");
             CListAutoClean<CJsonObject> g(l);
         },
         wf::kJsonMemberWrongType, u"json member [str] is not Array!"},
        {"allocate on number", [&] { delete AllocateObjectValue(json, u"num").second; },
         wf::kJsonMemberWrongType, u"AllocateObjectValue json member [num] is not Object!"},
        {"chinese key", [&] { delete GetObjectValue<CJsonObject>(json, u"设备"); },
         wf::kJsonMemberAbsent, u"json member [设备] not exist!"},
    };
    for (const auto& c : cases) {
        try {
            c.call();
            // A non-fatal failure is used so that the remaining rows still run.
            ADD_FAILURE() << c.name << ": no exception";
        } catch (const CVantorException& e) {
            EXPECT_EQ(e.GetCode(), c.code) << c.name;
            EXPECT_EQ(e.GetMessage(), c.message) << c.name;
            EXPECT_TRUE(e.GetStackInfo().empty()) << c.name << ": no marker files, no diagnostic";
        }
    }
}

TEST(JsonMemberAccess, AllocateObjectValueReportsWhetherItCreated) {
    CJsonObject json;
    auto [created, view] = AllocateObjectValue(json, u"image");
    EXPECT_TRUE(created);
    view->SetStringValue(u"image", u"node_l.bmp");
    // Deletes only the view; the member it created stays in the document, as the second call shows
    // by finding it with its content intact.
    delete view;
    auto [again, view2] = AllocateObjectValue(json, u"image");
    EXPECT_FALSE(again);
    EXPECT_EQ(view2->GetStringValue(u"image"), u"node_l.bmp");
    delete view2;
    EXPECT_EQ(json.ToJsonUtf8(), R"({"image":{"image":"node_l.bmp"}})");
}

TEST(JsonMemberAccess, SharingAndCopyingArrays) {
    CJsonObject json;
    json.CreateFromUtf8(R"({"WorkNodes":[{"id":"1"},{"id":"2"}],"bad":[1,{"id":"3"}]})");
    auto shared = GetObjectArrayValue<CJsonObject>(json, u"WorkNodes");
    CListAutoClean<CJsonObject> g1(shared);
    auto copied = CopyObjectArrayValue<CJsonObject>(json, u"WorkNodes");
    CListAutoClean<CJsonObject> g2(copied);
    ASSERT_EQ(shared.size(), 2u);
    ASSERT_EQ(copied.size(), 2u);
    // One change goes through a shared view and one through a copy. Only the first may reach the
    // document: the second id becomes 20, while the first stays 1.
    shared.back()->SetStringValue(u"id", u"20");
    copied.front()->SetStringValue(u"id", u"10");
    EXPECT_EQ(json.ToJsonUtf8(), R"({"WorkNodes":[{"id":"1"},{"id":"20"}],"bad":[1,{"id":"3"}]})");

    auto [found, lenient] = GetPropertyObjectArrayValue<CJsonObject>(json, u"bad");
    CListAutoClean<CJsonObject> g3(lenient);
    EXPECT_TRUE(found);
    EXPECT_EQ(lenient.size(), 1u);  // the number is skipped
    // Absence is reported by the flag and an empty list, where GetObjectArrayValue raises.
    auto [absent, none] = GetPropertyObjectArrayValue<CJsonObject>(json, u"nothing");
    EXPECT_FALSE(absent);
    EXPECT_TRUE(none.empty());

    // The copies' ids, 10 and 2, replace the array, so the 20 written earlier disappears while the
    // member keeps its place. The views in shared were taken from the old array and are not read
    // after this.
    SetObjectArrayValue(json, u"WorkNodes", copied);
    // An empty list still writes the member, as an empty array.
    SetObjectArrayValue(json, u"Empty", std::list<CJsonObject*>{});
    EXPECT_EQ(json.ToJsonUtf8(),
              R"({"WorkNodes":[{"id":"10"},{"id":"2"}],"bad":[1,{"id":"3"}],"Empty":[]})");
}

// Appending to a record gives the text AddMember gives; a full member array
// grows by one member only, since the pool keeps the old one anyway.
TEST(JsonAppendMember, SameTextAsAddMemberAndGrowsByOne) {
    for (const char* text :
         {"{}", R"({"a":1})", R"({"a":1,"b":[1,2],"c":{"d":"e"},"f":"long enough text"})"}) {
        CJsonObject viaAdd;
        viaAdd.CreateFromUtf8(text);
        viaAdd.GetValue()->AddMember("Next", GenericValue2(rapidjson::kArrayType),
                                     viaAdd.GetAllocator());
        viaAdd.GetValue()->AddMember("SerialNo", 0, viaAdd.GetAllocator());

        CJsonObject appended;
        appended.CreateFromUtf8(text);
        GenericValue2& record = *appended.GetValue();
        // Both figures must be taken before the append, since the bound below rests on the old
        // member count and the old pool size.
        const size_t members = record.MemberCount();
        const size_t before = appended.GetAllocator().Size();
        // An empty array takes no pool memory, so the growth measured below comes from the append
        // alone.
        GenericValue2 next(rapidjson::kArrayType);
        wfjson::AppendMember(record, "Next", next, appended.GetAllocator());
        // With four members the append may take room for five and 16 bytes more; growing the array
        // by half, to six, would exceed that as long as a member is larger than 16 bytes.
        EXPECT_LE(appended.GetAllocator().Size() - before,
                  (members + 1) * sizeof(GenericValue2::Member) + 16)
            << text;
        GenericValue2 zero(0);
        // The second append meets an array the first one left full, so growing is exercised twice
        // in a row.
        wfjson::AppendMember(record, "SerialNo", zero, appended.GetAllocator());
        EXPECT_EQ(appended.ToJsonUtf8(), viaAdd.ToJsonUtf8()) << text;
    }
}
