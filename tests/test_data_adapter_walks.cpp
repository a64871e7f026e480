// The serial order and the ordering walks on the relations a validation built.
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

TEST(DataAdapter, SerialOrderOfTheWorkedExamples) {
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
