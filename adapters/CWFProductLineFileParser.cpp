#include "adapters/CWFProductLineFileParser.h"

#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "foundation/ErrorCodes.h"
#include "foundation/JsonMemberAccess.h"
#include "platform/AutoClean.h"

// One pass over the nodes and lines turns every identifier look-up of the
// walk into a hash look-up, so that ordering n nodes and m lines is
// O(n + m) instead of O(m * (n + listed)). The index answers exactly what
// the plain walk would: the first node of an identifier, the lines leaving
// an identifier in line order, and whether a node has been listed.
class CWFProductLineFileParser::CSerialIndex {
public:
    struct Entry {
        CDrawWorkNode* first = nullptr;  // first node with this "id", null when none has it
        std::vector<Entry*> next;        // end entries of the lines leaving this "id", in line order
        bool end = false;                // first is the end of some line
        bool linked = false;             // first is the start or the end of some line
        bool listed = false;             // an element of the output list has this "id"
    };

    CSerialIndex(const std::list<CDrawWorkNode*>& nodes, const std::list<CDrawLine*>& lines) {
        m_entries.reserve(nodes.size() + nodes.size() / 4 + 1);
        m_nodeEntries.reserve(nodes.size());
        for (CDrawWorkNode* node : nodes) {
            Entry& entry = m_entries[node->GetID()];
            if (!entry.first) entry.first = node;
            m_nodeEntries.push_back(&entry);
        }
        for (const CDrawLine* line : lines) {
            const std::u16string startId = line->GetStartID();
            Entry* start = FindNode(startId);
            Entry* end = FindNode(line->GetEndID());
            if (end) {
                if (!end->end) ++m_distinctEnds;
                end->end = end->linked = true;
            }
            if (start) start->linked = true;
            // A line to an unknown identifier leads nowhere in the walk.
            if (end) (start ? *start : m_entries[startId]).next.push_back(end);
        }
    }

    LONG Check(const std::list<CDrawWorkNode*>& nodes) const {
        if (m_distinctEnds == nodes.size()) return wf::kWfNoStartNode;
        auto entry = m_nodeEntries.begin();
        for (CDrawWorkNode* node : nodes) {
            // A later node sharing an earlier node's "id" is never found, so never linked.
            if ((*entry)->first != node || !(*entry)->linked) return wf::kWfIsolatedNode;
            ++entry;
        }
        return wf::kOk;
    }

    Entry& EntryOf(const CDrawWorkNode* node) { return m_entries[node->GetStringValue(u"id")]; }
    bool IsStart(std::size_t nodeIndex) const { return !m_nodeEntries[nodeIndex]->end; }
    Entry& NodeEntry(std::size_t nodeIndex) { return *m_nodeEntries[nodeIndex]; }

    // Appends the unlisted end nodes of entry's lines and queues their entries.
    static void AppendNext(const Entry& entry, std::list<CDrawWorkNode*>& out, bool copy, std::vector<Entry*>* queue) {
        for (Entry* next : entry.next) {
            if (next->listed) continue;
            next->listed = true;
            Append(next->first, out, copy);
            if (queue) queue->push_back(next);
        }
    }

    static void Append(CDrawWorkNode* node, std::list<CDrawWorkNode*>& out, bool copy) {
        if (!copy) {
            out.push_back(node);
            return;
        }
        CPtrAutoClean<CDrawWorkNode> clone(new CDrawWorkNode());
        clone->CreateFromValue(*node->GetValue());
        out.push_back(clone.Release());
    }

private:
    Entry* FindNode(const std::u16string& id) {
        auto it = m_entries.find(id);
        return it != m_entries.end() && it->second.first ? &it->second : nullptr;
    }

    // Node-based, so entry addresses survive rehashing.
    std::unordered_map<std::u16string, Entry> m_entries;
    std::vector<Entry*> m_nodeEntries;  // entry of each node, in node order
    std::size_t m_distinctEnds = 0;
};

LONG CWFProductLineFileParser::Order(const std::list<CDrawWorkNode*>& nodes, const std::list<CDrawLine*>& lines,
                                     std::list<CDrawWorkNode*>& out, bool copy) {
    CSerialIndex index(nodes, lines);
    if (const LONG hr = index.Check(nodes); hr != wf::kOk) return hr;

    // The walk covers the whole output list, elements the caller put there
    // included: they count as listed and their lines are followed as well.
    std::vector<CSerialIndex::Entry*> queue;
    queue.reserve(out.size() + nodes.size());
    for (const CDrawWorkNode* element : out) {
        CSerialIndex::Entry& entry = index.EntryOf(element);
        entry.listed = true;
        queue.push_back(&entry);
    }
    std::size_t i = 0;
    for (CDrawWorkNode* node : nodes) {
        if (index.IsStart(i)) {
            CSerialIndex::Entry& entry = index.NodeEntry(i);
            entry.listed = true;
            CSerialIndex::Append(node, out, copy);
            queue.push_back(&entry);
        }
        ++i;
    }
    for (std::size_t q = 0; q < queue.size(); ++q) CSerialIndex::AppendNext(*queue[q], out, copy, &queue);
    return wf::kOk;
}

LONG CWFProductLineFileParser::SortWorkNodes(const std::list<CDrawWorkNode*>& nodes,
                                             const std::list<CDrawLine*>& lines, std::list<CDrawWorkNode*>& out) {
    return Order(nodes, lines, out, false);
}

void CWFProductLineFileParser::GetNextNodes(CDrawWorkNode* node, const std::list<CDrawWorkNode*>& nodes,
                                            const std::list<CDrawLine*>& lines, std::list<CDrawWorkNode*>& out,
                                            bool copy) {
    CSerialIndex index(nodes, lines);
    for (const CDrawWorkNode* element : out) index.EntryOf(element).listed = true;
    CSerialIndex::AppendNext(index.EntryOf(node), out, copy, nullptr);
}

void CWFProductLineFileParser::FindNodeByID(const std::u16string& id, CDrawWorkNode*& found,
                                            const std::list<CDrawWorkNode*>& nodes) {
    for (CDrawWorkNode* node : nodes) {
        if (node->GetID() == id) {
            found = node;
            return;
        }
    }
}

LONG CWFProductLineFileParser::GetSerialWorkNodes(std::list<CDrawWorkNode*>& out) {
    if (!IsExist(u"WorkNodes") || !IsExist(u"WorkLines")) return wf::kOk;
    std::list<CDrawWorkNode*> nodes = CopyObjectArrayValue<CDrawWorkNode>(*this, u"WorkNodes");
    CListAutoClean<CDrawWorkNode> nodesGuard(nodes);
    std::list<CDrawLine*> lines = CopyObjectArrayValue<CDrawLine>(*this, u"WorkLines");
    CListAutoClean<CDrawLine> linesGuard(lines);

    // The records read above are already private copies holding only their
    // JSON, which is what the caller is to receive: the listed ones are
    // handed over instead of being copied a second time.
    const std::size_t before = out.size();
    const LONG hr = Order(nodes, lines, out, false);
    if (hr != wf::kOk) return hr;
    std::unordered_set<const CDrawWorkNode*> handedOver;
    handedOver.reserve(out.size() - before);
    for (auto it = std::next(out.begin(), static_cast<std::ptrdiff_t>(before)); it != out.end(); ++it) {
        handedOver.insert(*it);
    }
    nodes.remove_if([&](const CDrawWorkNode* node) { return handedOver.count(node) != 0; });
    return wf::kOk;
}
