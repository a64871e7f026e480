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
#include "support/RouteFixture.h"
#include "support/TestSupport.h"

using wftest::RouteText;
using wftest::SavedOrder;

namespace {

// Loads a route text into a fresh container and saves it.
struct Route {
    explicit Route(const std::string& text) : adapter(&process) {
        CJsonObject unused;
        loadCode = adapter.LoadWFFromString(platform::FromUtf8(text), unused);
    }
    LONG Save() { return adapter.SaveWF(saved); }
    std::string Order() const { return SavedOrder(saved.ToJsonUtf8()); }

    CDrawProcess process;
    C3DWfDataAdapter adapter;
    CJsonObject saved;
    LONG loadCode = 0;
};

// Exposes the loader that reads a document object and the ordering walks.
class CObjectLoader : public C3DWfDataAdapter {
public:
    using C3DWfDataAdapter::C3DWfDataAdapter;
    using C3DWfDataAdapter::GetSerialNodes;
    using C3DWfDataAdapter::GetSiblingNodes;
    using C3DWfDataAdapter::GetStartNodes;
    using C3DWfDataAdapter::GetStepNodes;
    using C3DWfDataAdapter::LoadWFFromObject;
    const CNodeRelationMap& Prev() const { return m_mapPrevNodes; }
};

std::vector<std::u16string> Ids(const CDrawProcess& p) {
    std::vector<std::u16string> ids;
    for (CDrawObject* e : p.GetAllElements()) ids.push_back(e->GetID());
    return ids;
}

// The code of the command line's check: the route read keeping only the
// members the check reads, loaded taking the records, checked.
LONG CheckKeepingCheckedMembers(const std::string& text) {
    CDrawProcess process;
    C3DWfDataAdapter adapter(&process);
    CJsonObject document;
    try {
        document.CreateFromUtf8(text, C3DWfDataAdapter::RouteReading(false));
    } catch (const CVantorException& e) {
        return e.GetCode();
    }
    const LONG code = adapter.LoadWFTakingFrom(document);
    return code != 0 ? code : adapter.CheckWF();
}

}  // namespace

TEST(DataAdapter, EachRuleHasItsCode) {
    struct Case {
        const char* what;
        const char* nodes;
        const char* lines;
        HRESULT code;
    };
    const Case cases[] = {
        {"valid two operations", "O1 O2", "1>2", wf::kOk},
        {"no element", "", "", wf::kWfEmpty},
        {"operation to step, before any later rule", "O1 S2 O3 O4", "1>2 2>3",
         wf::kWfOperationToStep},
        {"a lone work step: no final operation", "S1", "", wf::kWfFinalOperationCount},
        {"two final operations", "O1 O2 O3", "1>3", wf::kWfFinalOperationCount},
        {"a node with two successors", "O1 O2 O3", "1>2 1>3 2>3", wf::kWfMultipleSuccessors},
        {"a work step leading nowhere", "O1 O2 S3", "1>2", wf::kWfStepWithoutOut},
        {"a lone operation", "O1", "", wf::kWfIsolatedNode},
        {"an unlinked node of another type", "O1 O2 X3", "1>2", wf::kWfIsolatedNode},
        {"a node of another object type", "O1 X2 O3", "1>2 2>3", wf::kWfUnknownObjectType},
        {"a cycle the walks would never reach", "O1 O2 O3 O4", "1>2 3>4 4>3", wf::kWfCycle},
        {"a cycle on the walk", "O1 O2 O3 S4 O5", "1>2 2>3 3>2 4>5", wf::kWfCycle},
        {"a step cycle leading nowhere", "O1 O2 S3 S4", "1>2 3>4 4>3", wf::kWfCycle},
        {"a line from a node to itself", "O1 O2 O3", "1>3 2>2", wf::kWfCycle},
    };
    for (const Case& c : cases) {
        const std::string text = RouteText(c.nodes, c.lines, "\"Keep\":1");
        Route r(text);
        ASSERT_EQ(r.loadCode, 0) << c.what;
        const std::string before = r.saved.ToJsonUtf8();
        EXPECT_EQ(r.adapter.CheckWF(), c.code) << c.what << ": check";
        EXPECT_EQ(CheckKeepingCheckedMembers(text), c.code) << c.what << ": check of what it reads";
        EXPECT_EQ(r.Save(), c.code) << c.what;
        if (c.code != wf::kOk) {
            EXPECT_EQ(r.saved.ToJsonUtf8(), before) << c.what << ": result written";
        }
    }
}

// Every node is the end of a line, and no node qualifies as a start: with a
// single final operation and one successor per node, both need a line whose
// start the container does not hold.
TEST(DataAdapter, RulesOnLinesFromOutsideTheContainer) {
    CDrawWorkNode outside;
    outside.SetObjectType(0);
    auto lineFromOutside = [&](CDrawProcess& p, CDrawWorkNode* end) {
        auto* line = new CDrawLine();
        line->SetStartObj(&outside);
        line->SetEndObj(end);
        p.AddElement(line);
    };
    {
        CDrawProcess p;
        auto* f = new CDrawWorkNode();
        p.AddElement(f);
        lineFromOutside(p, f);
        C3DWfDataAdapter a(&p);
        CJsonObject result;
        EXPECT_EQ(a.SaveWF(result), wf::kWfNoStartNode);
    }
    {
        CDrawProcess p;
        auto* f = new CDrawWorkNode();
        auto* s = new CDrawWorkNode();
        s->SetObjectType(1);
        p.AddElement(f);
        p.AddElement(s);
        CDrawLine* sf = nullptr;
        p.CreateDrawLine(u"", s, f, u"", sf);
        p.AddElement(sf);
        lineFromOutside(p, f);
        C3DWfDataAdapter a(&p);
        CJsonObject result;
        EXPECT_EQ(a.SaveWF(result), wf::kWfNoStartCandidate);
    }
}

// A host's node whose object type reaches its record only when it is
// brought up to date, as a host's own PrevSave may do.
class CTypedOnSaveNode : public CDrawWorkNode {
public:
    explicit CTypedOnSaveNode(LONG type) : m_type(type) {}
    void PrevSave() override {
        CDrawWorkNode::PrevSave();
        SetObjectType(m_type);
    }

private:
    LONG m_type;
};

TEST(DataAdapter, ACheckBringsUpToDateOnlyTheRecordsThatCanChangeItsCode) {
    // The library's own node: moved after the load, its record keeps the
    // old location through a check and gets the new one from a save.
    Route r(RouteText("O1 O2", "1>2"));
    ASSERT_EQ(r.loadCode, 0);
    auto* node = AsWorkNode(r.process.FindObjByID(u"1"));
    ASSERT_NE(node, nullptr);
    const std::vector<LONG> loaded = node->GetIntArrayValue(u"Location");
    node->SetLocation(CPoint(40, 50));
    EXPECT_EQ(r.adapter.CheckWF(), wf::kOk);
    EXPECT_EQ(node->GetIntArrayValue(u"Location"), loaded);
    ASSERT_EQ(r.Save(), wf::kOk);
    EXPECT_EQ(node->GetIntArrayValue(u"Location"), (std::vector<LONG>{40, 50}));

    // A host's node becomes a work step only through its PrevSave: the check
    // finds the operation leading into it, as the save does.
    CDrawProcess p;
    auto* operation = new CDrawWorkNode();
    auto* host = new CTypedOnSaveNode(1);
    p.AddElement(operation);
    p.AddElement(host);
    CDrawLine* line = nullptr;
    p.CreateDrawLine(u"", operation, host, u"", line);
    p.AddElement(line);
    C3DWfDataAdapter a(&p);
    EXPECT_EQ(a.CheckWF(), wf::kWfOperationToStep);
    CJsonObject result;
    EXPECT_EQ(a.SaveWF(result), wf::kWfOperationToStep);
}

TEST(DataAdapter, NoContainer) {
    C3DWfDataAdapter a(nullptr);
    CJsonObject result;
    EXPECT_EQ(a.SaveWF(result), wf::kNoContainer);
    EXPECT_EQ(a.ValidateWF(result), wf::kNoContainer);
    EXPECT_EQ(a.CheckWF(), wf::kNoContainer);
    EXPECT_EQ(a.LoadWFTakingFrom(result), wf::kNoContainer);
    EXPECT_EQ(a.LoadWFFromString(u"{}", result), wf::kNoContainer);
    EXPECT_EQ(a.LoadWFFromFile(u"/nonexistent", result), wf::kNoContainer);
    EXPECT_TRUE(result.IsEmpty());
}

TEST(DataAdapter, SerialOrderOfThePartExamples) {
    struct Case {
        const char* nodes;
        const char* lines;
        const char* order;
    };
    const Case cases[] = {
        {"O1 O2", "1>2", "1 2"},
        {"O1 O2 O3 S4 S5", "1>2 2>3 4>5 5>2", "1 2[4 5] 3"},
        // Two branches joining at 3: the lower serial number goes first.
        {"O1:1 O2:2 O3:3", "1>3 2>3", "1 2 3"},
        {"O1:2 O2:1 O3:3", "1>3 2>3", "2 1 3"},
        // Step chains joining before their operation, numbered against the ids.
        {"O1:1 O2:2 S3:3 S4:1 S5:2", "1>2 3>5 4>5 5>1", "1[4 3 5] 2"},
        // A branch of two operations joining the main chain.
        {"O1:1 O2:2 O3:3 O4:4 O5:5", "1>2 2>5 3>4 4>5", "1 2 3 4 5"},
        // Five operations into one, keys against the ids, a tie kept in creation order.
        {"O1:3 O2:1 O3:2 O4:1 O5:0 O6:9", "1>6 2>6 3>6 4>6 5>6", "5 2 4 3 1 6"},
        // Joins behind a join: 4 comes first, then the branch of 3 from its first start.
        {"O1:2 O2:1 O3:5 O4:0 O5:7", "1>3 2>3 3>5 4>5", "4 2 1 3 5"},
        // Steps into one operation, beside a step chain.
        {"O1:1 O2:2 S3:4 S4:2 S5:3 S6:1 S7:0", "3>1 4>1 5>1 6>7 7>1 1>2", "1[6 7 4 5 3] 2"},
    };
    for (const Case& c : cases) {
        Route r(RouteText(c.nodes, c.lines));
        ASSERT_EQ(r.Save(), 0) << c.nodes;
        EXPECT_EQ(r.Order(), c.order) << c.nodes << " / " << c.lines;
    }
    // An operation without steps carries an empty "Next".
    Route r(RouteText("O1 O2", "1>2"));
    ASSERT_EQ(r.Save(), 0);
    EXPECT_NE(r.saved.ToJsonUtf8().find("\"Next\":[]"), std::string::npos);
}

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

// The walks on the relations the last validation built; out lists are
// appended to, and sets run in creation order.
TEST(DataAdapter, OrderingWalksOnTheRelations) {
    CDrawProcess p;
    CObjectLoader a(&p);
    CJsonObject doc, saved;
    doc.CreateFromUtf8(RouteText("O1:2 O2:1 O3:3 O4:4 S5 S6", "1>3 2>3 3>4 5>6 6>3"));
    a.LoadWFFromObject(doc);
    ASSERT_EQ(a.SaveWF(saved), 0);
    auto node = [&p](const char16_t* id) { return p.FindObjByID(id); };
    auto byCreation = [](std::vector<CDrawObject*> v) {
        std::sort(v.begin(), v.end(), wfwalk::CreatedBefore);
        return CNodeList(v.begin(), v.end());
    };
    CDrawObject* marker = node(u"4");

    CNodeList out{marker};
    a.GetStartNodes(node(u"4"), out);
    CNodeList expected = byCreation({node(u"1"), node(u"2")});
    expected.insert(expected.begin(), marker);
    EXPECT_EQ(out, expected);

    out.clear();
    a.GetSiblingNodes(node(u"1"), out, {});
    EXPECT_EQ(out, byCreation({node(u"2"), node(u"6")}));
    out.clear();
    a.GetSiblingNodes(node(u"1"), out, {node(u"6")});
    EXPECT_EQ(out, CNodeList{node(u"2")});

    out.clear();
    a.GetStepNodes(node(u"3"), out, a.Prev());
    EXPECT_EQ(out, (CNodeList{node(u"6"), node(u"5")}));

    CNodeList starts{node(u"1"), node(u"2")};
    out = {node(u"3")};
    a.GetSerialNodes(starts, {}, out);
    EXPECT_EQ(starts, (CNodeList{node(u"2"), node(u"1")}));  // sorted in place by "SerialNo"
    EXPECT_EQ(out, (CNodeList{node(u"3"), node(u"2"), node(u"1"), node(u"4")}));
}

TEST(DataAdapter, SavingKeepsOtherMembersAndReplacesTheRoute) {
    Route r(RouteText("O1 O2 S3", "1>2 3>2"));
    r.saved.CreateFromUtf8(
        R"({"ProcessName":"壳体","WorkNodes":"old","Product":{"code":"X"},"WorkLines":5})");
    ASSERT_EQ(r.Save(), 0);
    std::list<std::u16string> keys;
    r.saved.GetAllKey(keys);
    EXPECT_EQ(keys,
              (std::list<std::u16string>{u"ProcessName", u"WorkNodes", u"Product", u"WorkLines"}));
    EXPECT_EQ(r.saved.GetStringValue(u"ProcessName"), u"壳体");
    EXPECT_EQ(r.Order(), "1 2[3]");
    EXPECT_NE(r.saved.ToJsonUtf8().find("\"WorkLines\":[{\"id\":\"L1\""), std::string::npos);
}

TEST(DataAdapter, SavedDocumentLoadsBackToTheSameDocument) {
    std::string text = wftest::ReadFile(wftest::SourceDir() / "examples/sample-route.json");
    Route first(text);
    ASSERT_EQ(first.loadCode, 0);
    first.saved.CreateFromUtf8(text);
    ASSERT_EQ(first.Save(), 0);
    const std::string saved = first.saved.ToJsonUtf8();

    Route second(saved);
    ASSERT_EQ(second.loadCode, 0);
    EXPECT_EQ(second.process.GetAllElements().size(), first.process.GetAllElements().size());
    second.saved.CreateFromUtf8(saved);
    ASSERT_EQ(second.Save(), 0);
    EXPECT_EQ(second.saved.ToJsonUtf8(), saved);
    // Geometry went through the records: a stored rectangle comes back.
    EXPECT_NE(saved.find("\"RectShape\":[280,90,138,328]"), std::string::npos);
}

// The command line's save reads the members it only writes back as text:
// the saved document is byte for byte the one of a route read whole, also
// where a work step listed at the top moves into its operation's "Next"
// and is indented deeper than it was read, and for the sample route.
TEST(DataAdapter, SavingARouteReadForSavingWritesWhatAWholeReadingWrites) {
    const std::string passed =
        R"({"charset":134,"family":"宋体 \"q\" \\ \u0001","e":[],"o":{},)"
        R"("n":[[1.5,-0.0,1e300,18446744073709551615,-9223372036854775808],[{"x":[null,true]}]]})";
    const std::string moved = R"({"WorkNodes":[
        {"id":"1","__objecttype__":0,"SerialNo":1,"Font":)" + passed + R"(},
        {"id":"3","__objecttype__":1,"SerialNo":1,"Font":)" + passed + R"(,"Host":[[]]},
        {"id":"2","__objecttype__":0,"SerialNo":2,"Next":[{"id":"4","__objecttype__":1,"Font":)" +
                              passed + R"(}]}],
      "WorkLines":[{"id":"5","StartID":"3","EndID":"1","Font":)" + passed + R"(},
                   {"id":"6","StartID":"1","EndID":"2"},{"id":"7","StartID":"4","EndID":"2"}],
      "Root":)" + passed + "}";
    const std::string sample =
        wftest::ReadFile(wftest::SourceDir() / "examples/sample-route.json");
    for (const std::string& text : {moved, sample}) {
        auto save = [&text](const JsonRouteReading& reading) {
            CDrawProcess p;
            C3DWfDataAdapter a(&p);
            CJsonObject document;
            document.CreateFromUtf8(text, reading);
            EXPECT_EQ(a.LoadWFTakingFrom(document), 0);
            EXPECT_EQ(a.SaveWFTakingRecords(document), 0);
            return document.ToJsonUtf8(true);
        };
        const std::string whole = save({});
        EXPECT_EQ(save(C3DWfDataAdapter::RouteReading(true)), whole);
        if (&text == &moved) {
            EXPECT_EQ(SavedOrder(whole), "1[3] 2[4]");
        }
    }
}

// Only an operation's "Next" is rewritten by a save: a work step listed in
// "WorkNodes" is saved nested under its operation with its record as the
// file held it, its own "Next" included (the step in it is a node of the
// route as well; the other elements yield none), by the command line's
// taking save as by a copying one.
TEST(DataAdapter, AWorkStepListedAtTheTopKeepsItsOwnNextWhenSaved) {
    const std::string next = R"([{"id":"8","__objecttype__":1,"SerialNo":1},7,"x"])";
    const std::string text = R"({"WorkNodes":[{"id":"1","__objecttype__":0,"SerialNo":1},
        {"id":"3","__objecttype__":1,"SerialNo":2,"Next":)" +
                             next + R"(}],
      "WorkLines":[{"id":"5","StartID":"3","EndID":"1"},{"id":"6","StartID":"8","EndID":"3"}]})";
    Route copying(text);
    ASSERT_EQ(copying.Save(), 0);
    CDrawProcess p;
    C3DWfDataAdapter a(&p);
    CJsonObject taking;
    taking.CreateFromUtf8(text, C3DWfDataAdapter::RouteReading(true));
    ASSERT_EQ(a.LoadWFTakingFrom(taking), 0);
    ASSERT_EQ(a.SaveWFTakingRecords(taking), 0);
    for (const CJsonObject* saved : {&copying.saved, &taking}) {
        const std::string document = saved->ToJsonUtf8();
        ASSERT_EQ(SavedOrder(document), "1[8 3]");
        rapidjson::Document d;
        d.Parse(document.c_str());
        const rapidjson::Value& step = d["WorkNodes"][0]["Next"][1];
        ASSERT_TRUE(step.HasMember("Next")) << document;
        rapidjson::StringBuffer kept;
        rapidjson::Writer<rapidjson::StringBuffer> writer(kept);
        step["Next"].Accept(writer);
        EXPECT_EQ(kept.GetString(), next);
    }
    EXPECT_EQ(taking.ToJsonUtf8(), copying.saved.ToJsonUtf8());
}

// The save right after a load for saving leaves the records of the
// library's elements that already hold what PrevSave writes as they are,
// and brings every other one up to date: the text is that of a save that
// updates all of them, whatever form the geometry was stored in, and an
// element moved in between is written where it is now.
TEST(DataAdapter, ASaveRightAfterALoadUpdatesTheRecordsThatDifferFromWhatItWrites) {
    const std::string text = R"({"WorkNodes":[
        {"id":"1","__objecttype__":0,"SerialNo":1,"Size":[0,0],"Location":[5,6],"RectShape":[5,6,42,41]},
        {"id":"2","__objecttype__":0,"SerialNo":2,"Size":[1.0,2],"Location":[4294967295,3],
         "RectShape":[1,2,3,4,5]},
        {"id":"3","__objecttype__":0,"SerialNo":3,"Location":[7],"RectShape":[1,2,3]},
        {"id":"4","__objecttype__":1,"SerialNo":1,"Size":[0,0],"Location":[1,1],"RectShape":[1,1,37,37]}],
      "WorkLines":[
        {"id":"5","StartID":"1","EndID":"2","Size":[0,0],"StartPoint":[1,2],"EndPoint":[3,4],"ListPoint":[1,2,3,4]},
        {"id":"6","StartID":"2","EndID":"3","Size":[0,0],"StartPoint":[1,2],"EndPoint":[3,4],"ListPoint":[1,2,3]},
        {"id":"7","StartID":"4","EndID":"3","Size":[0,0],"StartPoint":[1,2,9],"EndPoint":[3,4]}]})";
    Route whole(text);
    whole.saved.CreateFromUtf8(text);
    ASSERT_EQ(whole.Save(), 0);
    for (bool move : {false, true}) {
        CDrawProcess p;
        C3DWfDataAdapter a(&p);
        CJsonObject document;
        document.CreateFromUtf8(text, C3DWfDataAdapter::RouteReading(true));
        ASSERT_EQ(a.LoadWFTakingFrom(document), 0);
        EXPECT_TRUE(p.FindObjByID(u"1")->StoredAsSaved());
        EXPECT_FALSE(p.FindObjByID(u"2")->StoredAsSaved());
        EXPECT_TRUE(p.FindObjByID(u"5")->StoredAsSaved());
        EXPECT_FALSE(p.FindObjByID(u"6")->StoredAsSaved());
        if (move) p.FindObjByID(u"1")->Move(CPoint(0, 0), CPoint(10, 20));
        ASSERT_EQ(a.SaveWFTakingRecords(document), 0);
        const std::string saved = document.ToJsonUtf8();
        if (!move) {
            EXPECT_EQ(saved, whole.saved.ToJsonUtf8());
        } else {
            EXPECT_NE(saved.find(R"("Location":[15,26],"RectShape":[15,26,62,51])"),
                      std::string::npos)
                << saved;
        }
    }
}

TEST(DataAdapter, DirectValidationRunsAreIndependent) {
    Route r(RouteText("O1 O2 S3", "1>2 3>2"));
    CJsonObject first, second;
    EXPECT_EQ(r.adapter.ValidateWF(first), 0);
    EXPECT_EQ(r.adapter.ValidateWF(second), 0);
    EXPECT_EQ(first.ToJsonUtf8(), second.ToJsonUtf8());
}

TEST(DataAdapter, ChainsOfAHundredThousandNodes) {
    constexpr int kLength = 100000;
    std::ostringstream nodes, lines, order;
    // Operations 1..n in a chain, with a chain of n work steps into the last.
    for (int i = 1; i <= kLength; ++i) {
        nodes << " O" << i << " S" << (kLength + i);
        if (i < kLength) lines << " " << i << ">" << (i + 1);
        lines << " " << (kLength + i) << ">" << (i < kLength ? kLength + i + 1 : kLength);
    }
    Route r(RouteText(nodes.str(), lines.str()));
    ASSERT_EQ(r.loadCode, 0);
    ASSERT_EQ(r.Save(), 0);
    for (int i = 1; i < kLength; ++i) order << i << " ";
    order << kLength << "[";
    for (int i = 1; i <= kLength; ++i) order << (i > 1 ? " " : "") << (kLength + i);
    order << "]";
    EXPECT_TRUE(r.Order() == order.str());

    // A ring of the same length beside a valid route passes every rule of
    // the grammar; it is found as a cycle, not walked.
    std::ostringstream ringNodes, ringLines;
    ringNodes << "O1 O2";
    ringLines << "1>2";
    for (int i = 3; i < kLength + 3; ++i) {
        ringNodes << " O" << i;
        ringLines << " " << i << ">" << (i + 1 < kLength + 3 ? i + 1 : 3);
    }
    Route ring(RouteText(ringNodes.str(), ringLines.str()));
    ASSERT_EQ(ring.loadCode, 0);
    EXPECT_EQ(ring.Save(), wf::kWfCycle);
}

// ---------------------------------------------------------------------------
// The serial order as a straightforward recursive transcription of the
// ordering rules, over ordered maps and sets of pointers. It is the reference
// the explicit-stack walks must agree with.
namespace {

class ReferenceOrder {
public:
    explicit ReferenceOrder(const CDrawProcess& p) {
        for (CDrawObject* e : p.GetAllElements()) {
            if (AsWorkNode(e)) m_nodes.push_back(e);
            auto* line = AsLine(e);
            if (!line || !line->GetStartObj() || !line->GetEndObj()) continue;
            m_prev[line->GetEndObj()].insert(line->GetStartObj());
            m_next[line->GetStartObj()].insert(line->GetEndObj());
        }
    }

    // "op[step step] op ..." as SavedOrder writes it.
    std::string Order() {
        List starts;
        for (CDrawObject* n : m_nodes) {
            if (n->GetObjectType() != 0) continue;
            bool opBefore = false;
            for (CDrawObject* p : m_prev[n]) opBefore = opBefore || p->GetObjectType() == 0;
            if (!opBefore) starts.push_back(n);
        }
        List ops;
        GetSerialNodes(starts, ops);
        std::string out;
        for (CDrawObject* op : ops) {
            out += (out.empty() ? "" : " ") + platform::ToUtf8(op->GetID());
            List steps, startSteps, serial;
            GetStepNodes(op, steps);
            for (CDrawObject* s : steps) {
                if (m_prev[s].empty()) startSteps.push_back(s);
            }
            GetSerialNodes(startSteps, serial);
            std::string inner;
            for (CDrawObject* s : serial)
                inner += (inner.empty() ? "" : " ") + platform::ToUtf8(s->GetID());
            if (!inner.empty()) out += "[" + inner + "]";
        }
        return out;
    }

private:
    using List = std::list<CDrawObject*>;
    static LONG Key(CDrawObject* n) { return n->GetPropertyLongValue(u"SerialNo").second; }
    static void Sort(List& l) {  // std::list::sort is stable
        l.sort([](CDrawObject* a, CDrawObject* b) { return Key(a) < Key(b); });
    }
    static bool In(const List& l, CDrawObject* n) {
        return std::find(l.begin(), l.end(), n) != l.end();
    }

    void GetStartNodes(CDrawObject* n, List& out) {
        List same;
        for (CDrawObject* p : m_prev[n]) {
            if (p->GetObjectType() == n->GetObjectType()) same.push_back(p);
        }
        if (same.empty()) out.push_back(n);
        for (CDrawObject* p : same) GetStartNodes(p, out);
    }
    void GetSiblingNodes(CDrawObject* n, List& out, const List& placed) {
        if (m_next[n].empty()) return;
        CDrawObject* s = *m_next[n].begin();
        for (CDrawObject* p : m_prev[s]) {
            if (p != n && !In(placed, p)) out.push_back(p);
        }
    }
    void GetSerialNodes(List& starts, List& out) {
        Sort(starts);
        for (CDrawObject* n : starts) {
            if (!In(out, n)) out.push_back(n);
            if (m_next[n].empty()) continue;
            List siblings;
            GetSiblingNodes(n, siblings, out);
            Sort(siblings);
            for (CDrawObject* sib : siblings) {
                if (sib->GetObjectType() != n->GetObjectType()) continue;
                List roots;
                GetStartNodes(sib, roots);
                GetSerialNodes(roots, out);
            }
            CDrawObject* s = *m_next[n].begin();
            if (s->GetObjectType() == n->GetObjectType()) {
                if (!In(out, s)) out.push_back(s);
                List one{s};
                GetSerialNodes(one, out);
            }
        }
    }
    void GetStepNodes(CDrawObject* n, List& out) {
        for (CDrawObject* p : m_prev[n]) {
            if (p->GetObjectType() == 1 && !In(out, p)) {
                out.push_back(p);
                GetStepNodes(p, out);
            }
        }
    }

    List m_nodes;
    struct ByCreation {
        bool operator()(const CDrawObject* a, const CDrawObject* b) const {
            return wfwalk::CreatedBefore(a, b);
        }
    };
    using Set = std::set<CDrawObject*, ByCreation>;
    std::map<CDrawObject*, Set> m_prev, m_next;
};

// A random valid route: operations form a tree that ends in the last one,
// work steps form trees that lead into operations. Nodes are created in a
// random order, so the order of creation is unrelated to the structure; serial
// numbers repeat or are missing.
void MakeRandomRoute(std::mt19937& rng, CDrawProcess& p) {
    auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const int ops = pick(1, 14);
    const int steps = pick(ops == 1 ? 1 : 0, 20);
    const int total = ops + steps;
    std::vector<int> creation(total);
    for (int i = 0; i < total; ++i) creation[i] = i;
    std::shuffle(creation.begin(), creation.end(), rng);
    std::vector<CDrawWorkNode*> nodes(total);
    for (int i : creation) {
        auto* n = new CDrawWorkNode();
        n->SetID(platform::FromUtf8(std::to_string(i + 1)));
        n->SetObjectType(i < ops ? 0 : 1);
        if (pick(0, 4) > 0) n->SetLongValue(u"SerialNo", pick(0, 5));
        nodes[i] = n;
        p.AddElement(n);
    }
    auto link = [&](int a, int b) {
        CDrawLine* line = nullptr;
        p.CreateDrawLine(u"", nodes[a], nodes[b], u"", line);
        if (line) p.AddElement(line);
    };
    for (int i = 0; i + 1 < ops; ++i) link(i, pick(i + 1, ops - 1));
    for (int i = ops; i < total; ++i) {
        // Into any operation, or into a later step.
        const int target = pick(0, ops + (total - 1 - i) - 1);
        link(i, target < ops ? target : i + 1 + (target - ops));
    }
}

}  // namespace

TEST(DataAdapter, WalksAgreeWithTheRecursiveReference) {
    const char* examples[][2] = {
        {"O1:1 O2:2 O3:3", "1>3 2>3"},
        {"O1:2 O2:1 O3:3", "1>3 2>3"},
        {"O1 O2 O3 S4 S5", "1>2 2>3 4>5 5>2"},
    };
    for (const auto& ex : examples) {
        Route r(RouteText(ex[0], ex[1]));
        ASSERT_EQ(r.Save(), 0);
        EXPECT_EQ(r.Order(), ReferenceOrder(r.process).Order());
    }

    std::mt19937 rng(20261223);
    for (int round = 0; round < 3000; ++round) {
        CDrawProcess p;
        MakeRandomRoute(rng, p);
        C3DWfDataAdapter a(&p);
        CJsonObject saved;
        ASSERT_EQ(a.SaveWF(saved), 0) << "round " << round;
        const std::string order = SavedOrder(saved.ToJsonUtf8());
        ASSERT_EQ(order, ReferenceOrder(p).Order()) << "round " << round;
        // Every node is written exactly once.
        std::string flat = order;
        std::replace(flat.begin(), flat.end(), '[', ' ');
        std::replace(flat.begin(), flat.end(), ']', ' ');
        std::istringstream in(flat);
        std::set<std::string> seen;
        std::string id;
        size_t count = 0;
        while (in >> id) {
            seen.insert(id);
            ++count;
        }
        size_t nodes = 0;
        for (CDrawObject* e : p.GetAllElements()) nodes += AsWorkNode(e) != nullptr;
        ASSERT_EQ(count, nodes) << "round " << round;
        ASSERT_EQ(seen.size(), nodes) << "round " << round;
    }
}

TEST(DataAdapter, AJoinOf100000NodesSavesInKeyOrder) {
    // 100,000 operations, or 100,000 work steps, into one operation, keyed in
    // reverse of their ids: a walk that gathered the join's predecessors
    // again for each of them would not finish here.
    constexpr int kJoined = 100000;
    for (const char kind : {'O', 'S'}) {
        std::string nodes, lines, joined;
        for (int i = 1; i <= kJoined; ++i) {
            nodes += kind + std::to_string(i) + ":" + std::to_string(kJoined - i) + " ";
            lines += std::to_string(i) + ">" + std::to_string(kJoined + 1) + " ";
        }
        nodes += "O" + std::to_string(kJoined + 1) + ":" + std::to_string(kJoined);
        for (int i = kJoined; i >= 1; --i) joined += std::to_string(i) + (i > 1 ? " " : "");
        const std::string last = std::to_string(kJoined + 1);
        const std::string expected = kind == 'O' ? joined + " " + last : last + "[" + joined + "]";
        Route big(RouteText(nodes, lines));
        ASSERT_EQ(big.loadCode, 0) << kind;
        ASSERT_EQ(big.Save(), 0) << kind;
        EXPECT_EQ(big.Order(), expected) << kind;
    }
}
