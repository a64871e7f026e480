// Loading a route: documents good and bad, the records a load makes, reading for a check.
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>

#include "adapters/C3DWfDataAdapter.h"
#include "foundation/CVantorException.h"
#include "foundation/ErrorCodes.h"
#include "model/CDrawProcess.h"
#include "model/ElementKind.h"
#include "platform/CString.h"
#include "support/AdapterFixture.h"
#include "support/RouteFixture.h"
#include "support/TestSupport.h"

TEST(DataAdapter, LoadingPlacesStepsAfterTheirOperationAndDropsUnresolvedLines) {
    const std::string text = R"({"WorkNodes":[
        {"id":"1","__objecttype__":0,"Next":[{"id":"3","__objecttype__":1,"Next":[{"id":"9"}]},
                                            {"id":"4","__objecttype__":1}, 7]},
        {"id":"2","__objecttype__":0}],
      "WorkLines":[{"id":"5","StartID":"3","EndID":"4"},{"id":"6","StartID":"4","EndID":"1"},
                   {"id":"7","StartID":"1","EndID":"99"},{"id":"8"},{"id":"10","StartID":"1","EndID":"2"}]})";
    Route r(text);
    ASSERT_EQ(r.loadCode, 0);
    // Each operation is followed by its "Next"; a "Next" inside a "Next" yields no node.
    EXPECT_EQ(Ids(r.process),
              (std::vector<std::u16string>{u"1", u"3", u"4", u"2", u"5", u"6", u"10"}));
    for (CDrawObject* e : r.process.GetAllElements()) {
        const bool node = AsWorkNode(e) != nullptr;
        EXPECT_EQ(e->GetBelongedProcess(), node ? &r.process : nullptr)
            << platform::ToUtf8(e->GetID());
    }
    auto* line = static_cast<CDrawLine*>(r.process.FindObjByID(u"5"));
    EXPECT_EQ(line->GetStartObj(), r.process.FindObjByID(u"3"));
    // Serial numbers were given after the load.
    EXPECT_EQ(r.process.FindObjByID(u"2")->GetLongValue(u"SerialNo"), 2);
    ASSERT_EQ(r.Save(), 0);
    EXPECT_EQ(r.Order(), "1[3 4] 2");
}

TEST(DataAdapter, ALineWithoutEndsDoesNotAttachToNodesWithoutIdentifiers) {
    Route r(R"({"WorkNodes":[{"name":"a"},{"id":"","name":"b"},{"id":"2"}],
                "WorkLines":[{"id":"3"},{"id":"4","StartID":"","EndID":"2"},{"id":"5","EndID":"2"}]})");
    ASSERT_EQ(r.loadCode, 0);
    EXPECT_EQ(r.process.GetAllElements().size(), 3u);
}

TEST(DataAdapter, DuplicateIdentifiersResolveToTheLastNode) {
    Route r(R"({"WorkNodes":[{"id":"1","name":"first"},{"id":"1","name":"second"},{"id":"2"}],
                "WorkLines":[{"id":"3","StartID":"1","EndID":"2"}]})");
    ASSERT_EQ(r.loadCode, 0);
    auto* line = static_cast<CDrawLine*>(r.process.FindObjByID(u"3"));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetStartObj()->GetName(), u"second");
}

TEST(DataAdapter, EmptyArraysLoadToAnEmptyContainer) {
    Route r(R"({"WorkNodes":[],"WorkLines":[]})");
    EXPECT_EQ(r.loadCode, 0);
    EXPECT_TRUE(r.process.GetAllElements().empty());
    EXPECT_EQ(r.Save(), wf::kWfEmpty);
}

TEST(DataAdapter, BadDocumentsReturnTheirCodeAndLeaveTheContainerEmpty) {
    struct Case {
        const char* text;
        HRESULT code;
    };
    const Case cases[] = {
        {R"({"WorkLines":[]})", wf::kJsonMemberAbsent},
        {R"({"WorkNodes":[]})", wf::kJsonMemberAbsent},
        {R"({"WorkNodes":[],"WorkLines":{}})", wf::kJsonMemberWrongType},
        {R"({"WorkNodes":null,"WorkLines":[]})", wf::kJsonMemberWrongType},
        {R"({"WorkNodes":[{"id":"1"},3],"WorkLines":[]})", wf::kJsonMemberWrongType},
        {R"({"WorkNodes":[],"WorkLines":[[]]})", wf::kJsonMemberWrongType},
        {"not json", wf::kJsonParseError},
        {"", wf::kJsonParseError},
        {R"({"WorkNodes":[)", wf::kJsonParseError},
        {"[1,2]", wf::kJsonNotObject},
        {"{\"WorkNodes\":\"\xff\"}", wf::kJsonInvalidEncoding},
    };
    for (const Case& c : cases) {
        CDrawProcess p;
        C3DWfDataAdapter a(&p);
        CJsonObject unused;
        ASSERT_EQ(a.LoadWFFromString(platform::FromUtf8(RouteText("O1 O2", "1>2")), unused), 0);
        std::string text = c.text;
        // Raw bytes: bypass the UTF-16 interface, which would repair them.
        const LONG code = !platform::IsValidUtf8(text) ? [&] {
            wftest::TempDir dir;
            wftest::WriteFile(dir / "bad.json", text);
            return a.LoadWFFromFile(platform::FromUtf8((dir / "bad.json").string()), unused);
        }()
                                                 : a.LoadWFFromString(platform::FromUtf8(text), unused);
        EXPECT_EQ(code, c.code) << c.text;
        EXPECT_TRUE(p.GetAllElements().empty()) << c.text;
        EXPECT_EQ(CheckKeepingCheckedMembers(text), c.code) << c.text << ": check";
    }
    CDrawProcess p;
    C3DWfDataAdapter a(&p);
    CJsonObject unused;
    EXPECT_EQ(a.LoadWFFromFile(u"/nonexistent/route.json", unused), wf::kJsonFileOpen);
    // Nesting far deeper than any route is refused without recursing.
    const std::string deep =
        "{\"WorkNodes\":" + std::string(100000, '[') + std::string(100000, ']') + "}";
    EXPECT_EQ(a.LoadWFFromString(platform::FromUtf8(deep), unused), wf::kJsonTooDeep);
}

// Read for a check, the records (nodes, lines, the steps in an operation's
// "Next") keep only the members the check reads; everything else, and every
// failure of the text, is as read whole.
TEST(DataAdapter, ReadingForACheckKeepsWhatTheCheckReads) {
    const std::string text = R"({"Product":{"name":"P","Font":{"x":[1,{"y":2}]}},
      "WorkNodes":[{"id":"1","name":"a","__objecttype__":0,"Font":{"family":"f","n":[1,[2]]},
                    "image":{"image":"o.bmp","name":"kept inside"},
                    "Next":[{"id":"3","name":"s","Font":{},"__objecttype__":1,"Next":[{"name":"x"}]}]},
                   {"id":"2","description":[[],{}],"__objecttype__":0,"SerialNo":4}],
      "WorkLines":[{"id":"4","StartID":"3","EndID":"1","LineColor":5,"Font":{"a":null}},
                   {"id":"5","StartID":"1","EndID":"2","ListPoint":[0,0,1,1]}],
      "Other":[{"name":"not a record"}]})";
    CJsonObject kept;
    kept.CreateFromUtf8(text, C3DWfDataAdapter::RouteReading(false));
    CJsonObject expected;
    expected.CreateFromUtf8(R"({"Product":{"name":"P","Font":{"x":[1,{"y":2}]}},
      "WorkNodes":[{"id":"1","__objecttype__":0,"image":{"image":"o.bmp","name":"kept inside"},
                    "Next":[{"id":"3","__objecttype__":1,"Next":[{"name":"x"}]}]},
                   {"id":"2","__objecttype__":0,"SerialNo":4}],
      "WorkLines":[{"id":"4","StartID":"3","EndID":"1"},{"id":"5","StartID":"1","EndID":"2"}],
      "Other":[{"name":"not a record"}]})");
    EXPECT_EQ(kept.ToJsonUtf8(), expected.ToJsonUtf8());
    EXPECT_EQ(CheckKeepingCheckedMembers(text), wf::kOk);
    // A left-out value fails the text as it would read whole.
    for (const char* bad : {R"({"WorkNodes":[{"name":"\udc00"}],"WorkLines":[]})",
                            R"({"WorkNodes":[{"name":[1e999]}],"WorkLines":[]})",
                            R"({"WorkNodes":[{"Font":{"a":[}}],"WorkLines":[]})"}) {
        CJsonObject whole;
        LONG wholeCode = 0;
        try {
            whole.CreateFromUtf8(bad);
        } catch (const CVantorException& e) {
            wholeCode = e.GetCode();
        }
        EXPECT_NE(wholeCode, 0) << bad;
        EXPECT_EQ(CheckKeepingCheckedMembers(bad), wholeCode) << bad;
    }
    // Nesting past the limit inside a left-out member is refused too.
    const std::string deep = R"({"WorkNodes":[{"Font":)" + std::string(1000, '[') +
                             std::string(1000, ']') + R"(}],"WorkLines":[]})";
    EXPECT_EQ(CheckKeepingCheckedMembers(deep), wf::kJsonTooDeep);
}

TEST(DataAdapter, LoadingLeavesTheDocumentUnchanged) {
    CDrawProcess p;
    CObjectLoader a(&p);
    CJsonObject doc;
    doc.CreateFromUtf8(RouteText("O1 S2", "2>1"));
    const std::string before = doc.ToJsonUtf8();
    a.LoadWFFromObject(doc);
    EXPECT_EQ(doc.ToJsonUtf8(), before);
    // The record holds what was stored, not the defaults of a new record.
    EXPECT_FALSE(p.FindObjByID(u"1")->IsExist(u"Font"));
    EXPECT_FALSE(p.FindObjByID(u"L1")->IsExist(u"LineColor"));
}

// Read once, saved into the same document: the records take the two arrays
// over, and the saved document is the one a separate load and save give.
TEST(DataAdapter, LoadingTakingFromADocumentSavesAsAFreshLoadWould) {
    const std::string text =
        RouteText("O1:2 O2:1 O3 S4 S5", "1>3 2>3 4>5 5>3", R"("Product":{"code":"X"})");
    Route separate(text);
    separate.saved.CreateFromUtf8(text);
    ASSERT_EQ(separate.Save(), 0);

    CDrawProcess p;
    C3DWfDataAdapter a(&p);
    CJsonObject doc;
    doc.CreateFromUtf8(text);
    ASSERT_EQ(a.LoadWFTakingFrom(doc), 0);
    EXPECT_TRUE(doc.FindMemberValue("WorkNodes")->IsNull());
    EXPECT_TRUE(doc.FindMemberValue("WorkLines")->IsNull());
    EXPECT_EQ(Ids(p), Ids(separate.process));
    ASSERT_EQ(a.SaveWF(doc), 0);
    EXPECT_EQ(doc.ToJsonUtf8(), separate.saved.ToJsonUtf8());
    // Saved taking the records: the same text, in the document read.
    CJsonObject taken;
    taken.CreateFromUtf8(text);
    ASSERT_EQ(a.LoadWFTakingFrom(taken), 0);
    ASSERT_EQ(a.SaveWFTakingRecords(taken), 0);
    EXPECT_EQ(taken.ToJsonUtf8(), separate.saved.ToJsonUtf8());
    // Records living elsewhere are copied and stay: the next save is the same.
    CJsonObject elsewhere;
    elsewhere.CreateFromUtf8(text);
    ASSERT_EQ(separate.adapter.SaveWFTakingRecords(elsewhere), 0);
    EXPECT_EQ(elsewhere.ToJsonUtf8(), separate.saved.ToJsonUtf8());
    ASSERT_EQ(separate.Save(), 0);
    EXPECT_EQ(separate.Order(), "2 1 3[4 5]");

    // Work steps listed in an operation's "Next" are taken as well: the
    // operation is left an empty "Next", and the save writes its steps again.
    const std::string nested = R"({"WorkNodes":[
        {"id":"1","__objecttype__":0,"SerialNo":1,"Next":[{"id":"3","__objecttype__":1,"SerialNo":2,"k":[1]},
                                                         {"id":"4","__objecttype__":1,"SerialNo":1}]},
        {"id":"2","__objecttype__":0,"SerialNo":2}],
      "WorkLines":[{"id":"5","StartID":"3","EndID":"1"},{"id":"6","StartID":"4","EndID":"1"},
                   {"id":"7","StartID":"1","EndID":"2"}]})";
    Route fresh(nested);
    const std::u16string step = fresh.process.FindObjByID(u"3")->ToJson();
    ASSERT_EQ(fresh.Save(), 0);
    EXPECT_EQ(fresh.Order(), "1[4 3] 2");
    CJsonObject nestedDoc;
    nestedDoc.CreateFromUtf8(nested);
    ASSERT_EQ(a.LoadWFTakingFrom(nestedDoc), 0);
    EXPECT_EQ(Ids(p), Ids(fresh.process));
    const GenericValue2* op = p.FindObjByID(u"1")->GetValue();
    ASSERT_TRUE(op->HasMember("Next"));
    EXPECT_TRUE((*op)["Next"].IsArray() && (*op)["Next"].Empty());
    EXPECT_EQ(p.FindObjByID(u"3")->ToJson(), step);
    ASSERT_EQ(a.SaveWFTakingRecords(nestedDoc), 0);
    EXPECT_EQ(nestedDoc.ToJsonUtf8(), fresh.saved.ToJsonUtf8());

    // Read with room for the save, operations without "Next" or "SerialNo"
    // read as the same document, and the save appends both where each
    // record's members stand, giving the same text as a fresh load's save.
    // (The records hold the geometry and picture a load and save write, as
    // saved ones do.)
    const std::string shape =
        R"("Size":[0,0],"Location":[0,0],"RectShape":[0,0,36,36],"image":{"image":"a.bmp"})";
    const std::string bare = R"({"WorkNodes":[
        {"id":"1","__objecttype__":0,"SerialNo":2,)" +
                             shape + R"(},
        {"id":"2","__objecttype__":0,)" +
                             shape + R"(},
        {"id":"3","__objecttype__":0,"SerialNo":3,"Next":[],)" +
                             shape + R"(}],
      "WorkLines":[{"id":"4","StartID":"1","EndID":"3"},{"id":"5","StartID":"2","EndID":"3"}],
      "After":{"WorkNodes":[{"id":"9"}]}})";
    Route bareFresh(bare);
    bareFresh.saved.CreateFromUtf8(bare);
    ASSERT_EQ(bareFresh.Save(), 0);
    CJsonObject roomy;
    roomy.CreateFromUtf8(bare, C3DWfDataAdapter::RouteReading(true));
    CJsonObject exact;
    exact.CreateFromUtf8(bare);
    EXPECT_EQ(roomy.ToJsonUtf8(), exact.ToJsonUtf8());
    ASSERT_EQ(a.LoadWFTakingFrom(roomy), 0);
    std::map<std::string, const void*> members;
    for (const char* id : {"1", "2", "3"})
        members[id] = &*p.FindObjByID(platform::FromUtf8(id))->GetValue()->MemberBegin();
    ASSERT_EQ(a.SaveWFTakingRecords(roomy), 0);
    EXPECT_EQ(roomy.ToJsonUtf8(), bareFresh.saved.ToJsonUtf8());
    for (const auto& op : (*roomy.FindMemberValue("WorkNodes")).GetArray()) {
        const std::string id = op["id"].GetString();
        EXPECT_EQ(static_cast<const void*>(&*op.MemberBegin()), members[id]) << "operation " << id;
    }

    // A bad document fails with the load's code and leaves the container empty.
    CJsonObject bad;
    bad.CreateFromUtf8(R"({"WorkNodes":[]})");
    EXPECT_EQ(a.LoadWFTakingFrom(bad), wf::kJsonMemberAbsent);
    EXPECT_TRUE(p.GetAllElements().empty());
    // A view owns nothing to take: it is copied, and its document stays.
    CJsonObject outer;
    outer.CreateFromUtf8("{\"route\":" + text + "}");
    CJsonObject view(outer.Share(), outer.FindMemberValue("route"));
    const std::string before = outer.ToJsonUtf8();
    ASSERT_EQ(a.LoadWFTakingFrom(view), 0);
    EXPECT_EQ(outer.ToJsonUtf8(), before);
    EXPECT_EQ(Ids(p), Ids(separate.process));
}

// The records of a load share one storage, but each owns its value: editing,
// replacing or deleting one leaves the others, an operation's "Next" and the
// loaded document as they were.
TEST(DataAdapter, RecordsOfALoadAreIndependentOfEachOtherAndOfTheDocument) {
    // A saved route, so that the steps are stored in their operation's "Next".
    Route seed(RouteText("O1 S2 S3 O4", "2>3 3>1 1>4"));
    ASSERT_EQ(seed.Save(), 0);
    const std::string text = seed.saved.ToJsonUtf8();
    const std::string longName(200, 'x');
    for (const bool fromObject : {false, true}) {
        CDrawProcess p;
        CObjectLoader a(&p);
        CJsonObject doc;
        doc.CreateFromUtf8(text);
        if (fromObject) {
            a.LoadWFFromObject(doc);
            doc.SetStringValue(u"WorkNodes", u"replaced after the load");
        } else {
            CJsonObject unused;
            ASSERT_EQ(a.LoadWFFromString(platform::FromUtf8(text), unused), 0);
        }
        CDrawObject* op = p.FindObjByID(u"1");
        CDrawObject* step = p.FindObjByID(u"2");
        ASSERT_TRUE(op && step);
        const std::string opBefore = op->ToJsonUtf8();
        ASSERT_NE(opBefore.find("\"Next\""), std::string::npos);
        for (int i = 0; i < 50; ++i)
            step->SetName(platform::FromUtf8(longName + std::to_string(i)));
        step->SetLongValue(u"SerialNo", 7);
        EXPECT_EQ(op->ToJsonUtf8(), opBefore)
            << fromObject;  // its "Next" holds its own copy of the step
        p.FindObjByID(u"3")->CreateFromUtf8(R"({"id":"3","__objecttype__":1,"SerialNo":2})");
        EXPECT_EQ(op->ToJsonUtf8(), opBefore) << fromObject;
        EXPECT_EQ(p.DeleteElement(p.FindObjByID(u"4")), 1);
        EXPECT_EQ(p.FindObjByID(u"2")->GetName(), platform::FromUtf8(longName + "49"));

        CJsonObject saved;
        EXPECT_EQ(a.SaveWF(saved), 0) << fromObject;
        EXPECT_EQ(SavedOrder(saved.ToJsonUtf8()), "1[2 3]") << fromObject;
        // The saved document is a copy: the records change, it does not.
        const std::string savedText = saved.ToJsonUtf8();
        p.RemoveAllElement();
        EXPECT_EQ(saved.ToJsonUtf8(), savedText);
    }
}
