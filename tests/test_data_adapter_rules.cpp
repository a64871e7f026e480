// The route rules that a check and a save apply, each with its code.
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

TEST(DataAdapter, DirectValidationRunsAreIndependent) {
    Route r(RouteText("O1 O2 S3", "1>2 3>2"));
    CJsonObject first, second;
    EXPECT_EQ(r.adapter.ValidateWF(first), 0);
    EXPECT_EQ(r.adapter.ValidateWF(second), 0);
    EXPECT_EQ(first.ToJsonUtf8(), second.ToJsonUtf8());
}
