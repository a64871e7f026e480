#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "adapters/CWFProductLineFileParser.h"
#include "foundation/CVantorException.h"
#include "foundation/ErrorCodes.h"
#include "platform/AutoClean.h"
#include "platform/CString.h"

namespace {

using Ids = std::vector<std::string>;
using Lines = std::vector<std::pair<std::string, std::string>>;

std::string Quote(const std::string& s) { return "\"" + s + "\""; }

// A route document with one node per identifier (named "name-<id>") and
// one line per pair.
std::string RouteText(const Ids& nodes, const Lines& lines) {
    std::string text = "{\"WorkNodes\":[";
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        text += (i ? "," : "") + std::string("{\"id\":") + Quote(nodes[i]) +
                ",\"name\":" + Quote("name-" + nodes[i]) + "}";
    }
    text += "],\"WorkLines\":[";
    for (std::size_t i = 0; i < lines.size(); ++i) {
        text += (i ? "," : "") + std::string("{\"id\":\"L") + std::to_string(i) +
                "\",\"element_type\":1,\"StartID\":" + Quote(lines[i].first) +
                ",\"EndID\":" + Quote(lines[i].second) + "}";
    }
    return text + "]}";
}

Ids IdsOf(const std::list<CDrawWorkNode*>& nodes) {
    Ids ids;
    for (const CDrawWorkNode* n : nodes) ids.push_back(platform::ToUtf8(n->GetID()));
    return ids;
}

// Live records as the designer holds them.
struct LiveRoute {
    std::list<CDrawWorkNode*> nodes;
    std::list<CDrawLine*> lines;
    CListAutoClean<CDrawWorkNode> nodesGuard{nodes};
    CListAutoClean<CDrawLine> linesGuard{lines};

    LiveRoute(const Ids& ids, const Lines& pairs) {
        for (const auto& id : ids) {
            nodes.push_back(new CDrawWorkNode());
            nodes.back()->SetID(platform::FromUtf8(id));
        }
        for (const auto& [s, e] : pairs) {
            lines.push_back(new CDrawLine());
            lines.back()->SetStringValue(u"StartID", platform::FromUtf8(s));
            lines.back()->SetStringValue(u"EndID", platform::FromUtf8(e));
        }
    }
};

struct OrderCase {
    const char* name;
    Ids nodes;
    Lines lines;
    LONG code;
    Ids order;
};

const OrderCase kCases[] = {
    {"fan-out in line order",
     {"N1", "N2", "N3"},
     {{"N1", "N2"}, {"N1", "N3"}, {"N2", "N3"}},
     wf::kOk,
     {"N1", "N2", "N3"}},
    {"lines reordered",
     {"N1", "N2", "N3"},
     {{"N1", "N3"}, {"N1", "N2"}, {"N2", "N3"}},
     wf::kOk,
     {"N1", "N3", "N2"}},
    {"two chains level by level",
     {"N1", "N2", "N3", "N4"},
     {{"N1", "N2"}, {"N3", "N4"}},
     wf::kOk,
     {"N1", "N3", "N2", "N4"}},
    {"diamond lists the join once",
     {"N1", "N2", "N3", "N4"},
     {{"N1", "N2"}, {"N1", "N3"}, {"N3", "N4"}, {"N2", "N4"}},
     wf::kOk,
     {"N1", "N2", "N3", "N4"}},
    {"cycle behind a start ends the walk",
     {"N1", "N2", "N3"},
     {{"N1", "N2"}, {"N2", "N3"}, {"N3", "N2"}},
     wf::kOk,
     {"N1", "N2", "N3"}},
    // Nodes that only a cycle without a start reaches are not passed.
    {"cycle without a start is left out",
     {"N1", "N2", "N3", "N4"},
     {{"N1", "N2"}, {"N3", "N4"}, {"N4", "N3"}},
     wf::kOk,
     {"N1", "N2"}},
    {"end names no node",
     {"N1", "N2", "N3"},
     {{"N1", "X"}, {"N2", "N3"}},
     wf::kOk,
     {"N1", "N2", "N3"}},
    {"only a line to nowhere", {"N1"}, {{"N1", "X"}}, wf::kOk, {"N1"}},
    {"node order decides among starts",
     {"B", "A", "C"},
     {{"A", "C"}, {"B", "C"}},
     wf::kOk,
     {"B", "A", "C"}},
    {"single node without a line", {"N1"}, {}, wf::kWfIsolatedNode, {}},
    {"isolated node among linked ones",
     {"N1", "N2", "N3"},
     {{"N1", "N2"}},
     wf::kWfIsolatedNode,
     {}},
    {"two-node cycle", {"N1", "N2"}, {{"N1", "N2"}, {"N2", "N1"}}, wf::kWfNoStartNode, {}},
    {"lines from an unknown start end every node",
     {"N1", "N2"},
     {{"X", "N1"}, {"X", "N2"}},
     wf::kWfNoStartNode,
     {}},
    {"empty route", {}, {}, wf::kWfNoStartNode, {}},
    // The first node of an identifier takes every line; the second is never linked.
    {"duplicate identifier", {"N1", "N1", "N2"}, {{"N1", "N2"}}, wf::kWfIsolatedNode, {}},
};

void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

class ProductLineOrder : public testing::TestWithParam<OrderCase> {};

// The document's order, from copied records and from records taken out of it.
using SerialOf = LONG (CWFProductLineFileParser::*)(std::list<CDrawWorkNode*>&);
const std::pair<const char*, SerialOf> kDocumentOrders[] = {
    {"copying", &CWFProductLineFileParser::GetSerialWorkNodes},
    {"taking", &CWFProductLineFileParser::GetSerialWorkNodesTaking},
};

TEST_P(ProductLineOrder, DocumentGivesTheOrderOrTheCode) {
    const OrderCase& c = GetParam();
    for (const auto& [how, serial] : kDocumentOrders) {
        SCOPED_TRACE(how);
        std::list<CDrawWorkNode*> out;
        CListAutoClean<CDrawWorkNode> guard(out);
        {
            CWFProductLineFileParser parser;
            parser.CreateFromUtf8(RouteText(c.nodes, c.lines));
            EXPECT_EQ((parser.*serial)(out), c.code);
        }
        EXPECT_EQ(IdsOf(out), c.order);
        // Each listed node holds its whole record, after the parser is gone.
        for (const CDrawWorkNode* n : out) EXPECT_EQ(n->GetName(), u"name-" + n->GetID());
    }
}

TEST_P(ProductLineOrder, LiveRecordsGiveTheSameOrder) {
    const OrderCase& c = GetParam();
    LiveRoute route(c.nodes, c.lines);
    std::list<CDrawWorkNode*> out;
    EXPECT_EQ(CWFProductLineFileParser::SortWorkNodes(route.nodes, route.lines, out), c.code);
    EXPECT_EQ(IdsOf(out), c.order);
    // The caller's own records are handed back.
    for (const CDrawWorkNode* n : out)
        EXPECT_NE(std::find(route.nodes.begin(), route.nodes.end(), n), route.nodes.end());
}

INSTANTIATE_TEST_SUITE_P(Cases, ProductLineOrder, testing::ValuesIn(kCases), [](const auto& info) {
    std::string name = info.param.name;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
});

TEST(ProductLineOrderDocument, AbsentMembersGiveNothingAndSucceed) {
    for (const auto& [how, serial] : kDocumentOrders) {
        for (const char* text : {R"({"WorkNodes":[{"id":"1"}]})", R"({"WorkLines":[]})", "{}"}) {
            CWFProductLineFileParser parser;
            parser.CreateFromUtf8(text);
            std::list<CDrawWorkNode*> out;
            EXPECT_EQ((parser.*serial)(out), wf::kOk) << how << " " << text;
            EXPECT_TRUE(out.empty()) << how << " " << text;
        }
    }
}

TEST(ProductLineOrderDocument, MemberThatIsNotAnArrayRaises) {
    for (const auto& [how, serial] : kDocumentOrders) {
        for (const char* text : {R"({"WorkNodes":{},"WorkLines":[]})",
                                 R"({"WorkNodes":[{"id":"N1"}],"WorkLines":null})"}) {
            CWFProductLineFileParser parser;
            parser.CreateFromUtf8(text);
            const std::string stored = parser.ToJsonUtf8();
            std::list<CDrawWorkNode*> out;
            try {
                (parser.*serial)(out);
                ADD_FAILURE() << how << ": no exception for " << text;
            } catch (const CVantorException& e) {
                EXPECT_EQ(e.GetCode(), wf::kJsonMemberWrongType) << how << " " << text;
            }
            EXPECT_TRUE(out.empty());
            // Nothing is taken before both members are known to be arrays.
            EXPECT_EQ(parser.ToJsonUtf8(), stored) << how;
        }
    }
}

// The output list is appended to: what the caller put there stays in front,
// counts as listed, and its lines are followed too.
TEST(ProductLineOrderDocument, AppendsBehindWhatTheListHeld) {
    CWFProductLineFileParser parser;
    parser.CreateFromUtf8(
        RouteText({"N1", "N2", "N3"}, {{"N1", "N2"}, {"N0", "N3"}, {"N2", "N3"}}));
    std::list<CDrawWorkNode*> out{new CDrawWorkNode()};
    CListAutoClean<CDrawWorkNode> guard(out);
    out.front()->SetID(u"N0");
    // N0 is walked first, so N3 is reached from it before N1's level.
    EXPECT_EQ(parser.GetSerialWorkNodes(out), wf::kOk);
    EXPECT_EQ(IdsOf(out), (Ids{"N0", "N1", "N3", "N2"}));

    CWFProductLineFileParser failing;
    failing.CreateFromUtf8(RouteText({"N1"}, {}));
    EXPECT_EQ(failing.GetSerialWorkNodes(out), wf::kWfIsolatedNode);
    EXPECT_EQ(out.size(), 4u);
}

// Taking hands over the stored records as they are and leaves the document
// empty arrays, so that the route is held once; a record that is not an
// object is an empty node, as a copy of it is.
TEST(ProductLineOrderDocument, TakingMovesTheStoredRecordsOut) {
    const char* text =
        R"({"WorkNodes":[{"id":"N1","name":"a","x":[1,2]},7,{"id":"N2"}],)"
        R"("WorkLines":[{"StartID":"N1","EndID":"N2"},{"StartID":"N1","EndID":""}]})";
    CWFProductLineFileParser copying;
    copying.CreateFromUtf8(text);
    std::list<CDrawWorkNode*> copied;
    CListAutoClean<CDrawWorkNode> copiedGuard(copied);
    ASSERT_EQ(copying.GetSerialWorkNodes(copied), wf::kOk);

    CWFProductLineFileParser parser;
    parser.CreateFromUtf8(text);
    std::list<CDrawWorkNode*> out;
    CListAutoClean<CDrawWorkNode> guard(out);
    ASSERT_EQ(parser.GetSerialWorkNodesTaking(out), wf::kOk);
    EXPECT_EQ(IdsOf(out), IdsOf(copied));
    EXPECT_EQ(IdsOf(out), (Ids{"N1", "N2", ""}));
    EXPECT_EQ(out.front()->ToJsonUtf8(), R"({"id":"N1","name":"a","x":[1,2]})");
    EXPECT_EQ(parser.ToJsonUtf8(), R"({"WorkNodes":[],"WorkLines":[]})");
}

// Attached lines name their ends by the attached nodes, whatever they stored.
TEST(ProductLineOrderLive, AttachedEndsWinOverStoredIdentifiers) {
    LiveRoute route({"N1", "N2", "N3"}, {{"N3", "N2"}, {"N1", "N3"}});
    CDrawLine* first = route.lines.front();
    first->SetStartObj(route.nodes.front());            // N1
    first->SetEndObj(*std::next(route.nodes.begin()));  // N2
    std::list<CDrawWorkNode*> out;
    EXPECT_EQ(CWFProductLineFileParser::SortWorkNodes(route.nodes, route.lines, out), wf::kOk);
    EXPECT_EQ(IdsOf(out), (Ids{"N1", "N2", "N3"}));
}

struct ParserProbe : CWFProductLineFileParser {
    using CWFProductLineFileParser::FindNodeByID;
    using CWFProductLineFileParser::GetNextNodes;
};

TEST(ProductLineOrderSteps, FindNodeByIdTakesTheFirstMatchAndKeepsTheOldValueOtherwise) {
    LiveRoute route({"A", "B", "A"}, {});
    CDrawWorkNode* found = nullptr;
    ParserProbe::FindNodeByID(u"A", found, route.nodes);
    EXPECT_EQ(found, route.nodes.front());
    CDrawWorkNode* marker = route.nodes.back();
    found = marker;
    ParserProbe::FindNodeByID(u"missing", found, route.nodes);
    EXPECT_EQ(found, marker);
}

TEST(ProductLineOrderSteps, NextNodesSkipListedIdentifiersAndCopyOnRequest) {
    LiveRoute route({"N1", "N2", "N3", "N4"},
                    {{"N1", "N3"}, {"N2", "N4"}, {"N1", "N2"}, {"N1", "N4"}, {"N1", "X"}});
    std::list<CDrawWorkNode*> out{new CDrawWorkNode()};
    CListAutoClean<CDrawWorkNode> guard(out);
    out.front()->SetID(u"N3");  // a copy listed already, matched by identifier
    out.front()->SetName(u"listed");
    ParserProbe::GetNextNodes(route.nodes.front(), route.nodes, route.lines, out, true);
    EXPECT_EQ(IdsOf(out), (Ids{"N3", "N2", "N4"}));
    for (auto it = std::next(out.begin()); it != out.end(); ++it) {
        EXPECT_EQ(std::find(route.nodes.begin(), route.nodes.end(), *it), route.nodes.end())
            << "not a copy";
    }
}

// The walk written out step by step with plain list searches, as an oracle
// for the indexed one.
LONG ReferenceOrder(const std::list<CDrawWorkNode*>& nodes, const std::list<CDrawLine*>& lines,
                    std::list<CDrawWorkNode*>& out) {
    auto find = [&](const std::u16string& id) -> CDrawWorkNode* {
        for (CDrawWorkNode* n : nodes)
            if (n->GetID() == id) return n;
        return nullptr;
    };
    std::vector<CDrawWorkNode*> ends, linked;
    for (const CDrawLine* l : lines) {
        CDrawWorkNode* s = find(l->GetStartID());
        CDrawWorkNode* e = find(l->GetEndID());
        if (e) ends.push_back(e), linked.push_back(e);
        if (s) linked.push_back(s);
    }
    for (auto* v : {&ends, &linked}) {
        std::sort(v->begin(), v->end());
        v->erase(std::unique(v->begin(), v->end()), v->end());
    }
    auto has = [](const std::vector<CDrawWorkNode*>& v, CDrawWorkNode* n) {
        return std::binary_search(v.begin(), v.end(), n);
    };
    if (ends.size() == nodes.size()) return wf::kWfNoStartNode;
    for (CDrawWorkNode* n : nodes)
        if (!has(linked, n)) return wf::kWfIsolatedNode;
    for (CDrawWorkNode* n : nodes)
        if (!has(ends, n)) out.push_back(n);
    for (auto it = out.begin(); it != out.end(); ++it) {
        const std::u16string id = (*it)->GetStringValue(u"id");
        for (const CDrawLine* l : lines) {
            if (l->GetStartID() != id) continue;
            CDrawWorkNode* e = find(l->GetEndID());
            if (!e) continue;
            bool listed = false;
            for (const CDrawWorkNode* o : out) listed = listed || o->GetID() == e->GetID();
            if (!listed) out.push_back(e);
        }
    }
    return wf::kOk;
}

TEST(ProductLineOrderLive, AgreesWithThePlainWalkOnRandomRoutes) {
    std::mt19937 random(20261223);
    int ordered = 0;
    for (int round = 0; round < 400; ++round) {
        const int n = 1 + static_cast<int>(random() % 12);
        // Now and then a node repeats an earlier identifier, and line ends
        // are drawn from a pool one larger than the nodes, so that lines to
        // unknown identifiers occur.
        Ids ids;
        for (int i = 0; i < n; ++i)
            ids.push_back("N" + std::to_string(i && random() % 10 == 0 ? random() % i : i));
        auto pick = [&] { return "N" + std::to_string(random() % (n + 1)); };
        Lines pairs;
        const int m = n + static_cast<int>(random() % (n + 1));
        for (int i = 0; i < m; ++i) pairs.emplace_back(pick(), pick());
        LiveRoute route(ids, pairs);
        // Some ends are attached, as in the designer: to a node of the route
        // (any one, duplicates included) or to a node outside it.
        LiveRoute outside({"N0", "N" + std::to_string(n), "Q"}, {});
        std::vector<CDrawWorkNode*> inside(route.nodes.begin(), route.nodes.end());
        std::vector<CDrawWorkNode*> others(outside.nodes.begin(), outside.nodes.end());
        auto attachment = [&]() -> CDrawWorkNode* {
            switch (random() % 8) {
            case 0:
            case 1: return inside[random() % inside.size()];
            case 2: return others[random() % others.size()];
            default: return nullptr;
            }
        };
        for (CDrawLine* line : route.lines) {
            if (CDrawWorkNode* a = attachment()) line->SetStartObj(a);
            if (CDrawWorkNode* a = attachment()) line->SetEndObj(a);
        }
        std::list<CDrawWorkNode*> expected, actual;
        const LONG want = ReferenceOrder(route.nodes, route.lines, expected);
        ASSERT_EQ(CWFProductLineFileParser::SortWorkNodes(route.nodes, route.lines, actual), want)
            << RouteText(ids, pairs);
        ASSERT_EQ(actual, expected) << RouteText(ids, pairs);
        ordered += want == wf::kOk;
    }
    // The pool is tuned so that a fair share of the routes has an order.
    EXPECT_GT(ordered, 40);
}

}  // namespace
