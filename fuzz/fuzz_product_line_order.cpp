// CWFProductLineFileParser::GetSerialWorkNodes on fuzzed text, checked
// against a plain walk over the same records: the same result code, and on
// success the same nodes in the same order, each an input node listed once.
// The parser's own walk is indexed for speed; this one is the slow, obvious
// reading of the ordering rules, so any disagreement is a fault of one of
// them.
#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "FuzzCheck.h"
#include "adapters/CWFProductLineFileParser.h"
#include "foundation/ErrorCodes.h"
#include "foundation/JsonMemberAccess.h"
#include "platform/AutoClean.h"

namespace {

struct Expected {
    LONG code = 0;
    std::vector<std::u16string> ids;   // the listed nodes' "id", in order
    std::vector<int> nodes;            // their positions in "WorkNodes"
    std::vector<std::string> records;  // the text of every "WorkNodes" record as copied
};

// The order by the rules, over the "id" / "StartID" / "EndID" texts of the
// records as the parser reads them (copies with the record defaults).
Expected PlainOrder(const std::vector<std::u16string>& nodes,
                    const std::vector<std::pair<std::u16string, std::u16string>>& lines) {
    auto find = [&](const std::u16string& id) {
        for (size_t i = 0; i < nodes.size(); ++i)
            if (nodes[i] == id) return static_cast<int>(i);
        return -1;
    };
    std::set<int> ends, linked;
    for (const auto& [start, end] : lines) {
        const int s = find(start), e = find(end);
        if (e >= 0) ends.insert(e), linked.insert(e);
        if (s >= 0) linked.insert(s);
    }
    Expected x;
    if (ends.size() == nodes.size()) {
        x.code = wf::kWfNoStartNode;
        return x;
    }
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (!linked.count(static_cast<int>(i))) {
            x.code = wf::kWfIsolatedNode;
            return x;
        }
    }
    for (size_t i = 0; i < nodes.size(); ++i)
        if (!ends.count(static_cast<int>(i))) x.nodes.push_back(static_cast<int>(i));
    for (size_t k = 0; k < x.nodes.size(); ++k) {
        const std::u16string id = nodes[x.nodes[k]];
        for (const auto& [start, end] : lines) {
            if (start != id) continue;
            const int e = find(end);
            if (e < 0) continue;
            bool listed = false;
            for (int n : x.nodes) listed = listed || nodes[n] == nodes[e];
            if (!listed) x.nodes.push_back(e);
        }
    }
    for (int n : x.nodes) x.ids.push_back(nodes[n]);
    return x;
}

// The expectation for a parsed document, or the code reading it raises.
Expected Expect(const CJsonObject& doc) {
    Expected x;
    if (!doc.IsExist(u"WorkNodes") || !doc.IsExist(u"WorkLines")) return x;
    std::vector<std::u16string> nodes;
    std::vector<std::pair<std::u16string, std::u16string>> lines;
    try {
        std::list<CDrawWorkNode*> n = CopyObjectArrayValue<CDrawWorkNode>(doc, u"WorkNodes");
        CListAutoClean<CDrawWorkNode> gn(n);
        std::list<CDrawLine*> l = CopyObjectArrayValue<CDrawLine>(doc, u"WorkLines");
        CListAutoClean<CDrawLine> gl(l);
        for (CDrawWorkNode* node : n) {
            nodes.push_back(node->GetID());
            x.records.push_back(node->ToJsonUtf8());
        }
        for (CDrawLine* line : l) lines.emplace_back(line->GetStartID(), line->GetEndID());
    } catch (const CVantorException& e) {
        RequireCoded(e);
        x.code = e.GetCode();
        return x;
    }
    Expected order = PlainOrder(nodes, lines);
    order.records = std::move(x.records);
    return order;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    CWFProductLineFileParser parser;
    try {
        parser.CreateFromUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const CVantorException& e) {
        RequireCoded(e);
        return 0;
    }
    const std::string before = parser.ToJsonUtf8();
    const Expected expected = Expect(parser);

    std::list<CDrawWorkNode*> out;
    LONG code = 0;
    try {
        code = parser.GetSerialWorkNodes(out);
    } catch (const CVantorException& e) {
        RequireCoded(e);
        code = e.GetCode();
    }
    CListAutoClean<CDrawWorkNode> guard(out);

    WF_FUZZ_REQUIRE(code <= 0);
    WF_FUZZ_REQUIRE(code == expected.code);
    if (code != 0) WF_FUZZ_REQUIRE(out.empty());
    WF_FUZZ_REQUIRE(out.size() == expected.ids.size());
    std::set<const CDrawWorkNode*> distinct;
    size_t i = 0;
    for (const CDrawWorkNode* node : out) {
        WF_FUZZ_REQUIRE(node != nullptr && distinct.insert(node).second);
        WF_FUZZ_REQUIRE(node->GetID() == expected.ids[i]);
        // Each listed node holds the record of the input node it stands for.
        WF_FUZZ_REQUIRE(node->ToJsonUtf8() == expected.records[expected.nodes[i]]);
        ++i;
    }
    // The ids of a successful order are distinct: no node is listed twice.
    std::set<std::u16string> ids(expected.ids.begin(), expected.ids.end());
    WF_FUZZ_REQUIRE(ids.size() == expected.ids.size());
    // Ordering reads the document only.
    WF_FUZZ_REQUIRE(parser.ToJsonUtf8() == before);
    return 0;
}
