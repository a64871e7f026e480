#include "adapters/CWFProductLineFileParser.h"

#include <cstdint>
#include <functional>
#include <iterator>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "foundation/ErrorCodes.h"
#include "foundation/FailureCode.h"
#include "foundation/JsonMemberAccess.h"
#include "platform/AutoClean.h"

// One pass over the nodes and lines turns every identifier look-up of the
// walk into a hash look-up, so that ordering n nodes and m lines is
// O(n + m) instead of O(m * (n + listed)). The index answers exactly what
// the plain walk would: the first node of an identifier, the lines leaving
// an identifier in line order, and whether an identifier has been listed.
//
// Identifiers are compared as the UTF-8 text of the records' own "id",
// "StartID" and "EndID" members, read in place: that is the text GetID,
// GetStartID and GetEndID decode, and equal texts decode to equal wide
// strings, so the order is the same without a wide copy of every
// identifier. The views stay valid because nothing writes to the records
// while the index lives.
class CWFProductLineFileParser::CSerialIndex {
public:
    using Index = std::uint32_t;
    static constexpr Index kNone = UINT32_MAX;

    struct Entry {
        std::string_view id;
        std::size_t hash = 0;
        CDrawWorkNode* first = nullptr;  // first node with this "id", null when none has it
        Index nextBegin = 0;             // [nextBegin, nextEnd) in m_next: end entries of the
        Index nextEnd = 0;               // lines leaving this "id", in line order
        bool end = false;                // first is the end of some line
        bool linked = false;             // first is the start or the end of some line
        bool listed = false;             // an element of the output list has this "id"
    };

    CSerialIndex(const std::list<CDrawWorkNode*>& nodes, const std::list<CDrawLine*>& lines) {
        std::size_t slots = 16;
        while (slots < 2 * nodes.size()) slots *= 2;
        m_slots.assign(slots, kNone);
        m_entries.reserve(nodes.size());
        m_nodeEntries.reserve(nodes.size());
        m_nodeSlots.assign(slots, NodeSlot{});
        for (CDrawWorkNode* node : nodes) {
            const Index e = Intern(IdOf(*node));
            if (!m_entries[e].first) m_entries[e].first = node;
            m_nodeEntries.push_back(e);
            RememberNode(node, e);
        }

        // (start entry, end entry) of every line that ends at a node, in line order.
        std::vector<std::pair<Index, Index>> edges;
        edges.reserve(lines.size());
        for (const CDrawLine* line : lines) {
            std::string_view startId;
            const Index start = LineEnd(*line, line->GetStartObj(), "StartID", startId);
            std::string_view endId;
            const Index end = LineEnd(*line, line->GetEndObj(), "EndID", endId);
            if (end != kNone) {
                if (!m_entries[end].end) ++m_distinctEnds;
                m_entries[end].end = m_entries[end].linked = true;
            }
            if (start != kNone) m_entries[start].linked = true;
            // A line to an unknown identifier leads nowhere in the walk.
            if (end != kNone) edges.emplace_back(start != kNone ? start : Intern(startId), end);
        }

        // Group the edges by start entry, keeping line order within a group.
        for (const auto& edge : edges) ++m_entries[edge.first].nextEnd;
        Index offset = 0;
        for (Entry& entry : m_entries) {
            const Index count = entry.nextEnd;
            entry.nextBegin = entry.nextEnd = offset;
            offset += count;
        }
        m_next.resize(edges.size());
        for (const auto& [from, to] : edges) m_next[m_entries[from].nextEnd++] = to;
    }

    LONG Check(const std::list<CDrawWorkNode*>& nodes) const {
        if (m_distinctEnds == nodes.size()) return wf::kWfNoStartNode;
        auto entry = m_nodeEntries.begin();
        for (CDrawWorkNode* node : nodes) {
            // A later node sharing an earlier node's "id" is never found, so never linked.
            const Entry& e = m_entries[*entry++];
            if (e.first != node || !e.linked) return wf::kWfIsolatedNode;
        }
        return wf::kOk;
    }

    // The entry of an element's "id", kNone when no node or line names it.
    Index EntryOf(const CDrawWorkNode& element) const { return Find(IdOf(element)); }
    Index NodeEntry(std::size_t nodeIndex) const { return m_nodeEntries[nodeIndex]; }
    bool IsStart(std::size_t nodeIndex) const { return !m_entries[m_nodeEntries[nodeIndex]].end; }
    void SetListed(Index e) {
        if (e != kNone) m_entries[e].listed = true;
    }

    // Appends the unlisted end nodes of entry's lines and queues their entries.
    void AppendNext(Index e, std::list<CDrawWorkNode*>& out, bool copy, std::vector<Index>* queue) {
        if (e == kNone) return;
        for (Index k = m_entries[e].nextBegin; k < m_entries[e].nextEnd; ++k) {
            Entry& next = m_entries[m_next[k]];
            if (next.listed) continue;
            next.listed = true;
            Append(next.first, out, copy);
            if (queue) queue->push_back(m_next[k]);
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
    static std::string_view StringMember(const CJsonObject& record, std::string_view key) {
        const GenericValue2* v = record.FindMemberValue(key);
        return v && v->IsString() ? std::string_view(v->GetString(), v->GetStringLength())
                                  : std::string_view();
    }
    static std::string_view IdOf(const CJsonObject& record) { return StringMember(record, "id"); }
    // The node entry of a line's end as GetStartID / GetEndID name it (the
    // attached node's "id", else the identifier the line stores), kNone when
    // no node has it; id := that identifier. An attached node of the list is
    // known by its address, so its record is not read again.
    Index LineEnd(const CDrawLine& line, const CDrawWorkNode* attached, std::string_view stored,
                  std::string_view& id) const {
        if (attached) {
            if (const Index e = KnownNode(attached); e != kNone) {
                id = m_entries[e].id;
                return e;
            }
        }
        id = attached ? IdOf(*attached) : StringMember(line, stored);
        return FindNode(id);
    }

    // Node address -> entry of its "id", open addressing like the identifiers.
    struct NodeSlot {
        const CDrawWorkNode* node = nullptr;
        Index entry = kNone;
    };
    static std::size_t AddressHash(const CDrawWorkNode* node) {
        return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(node) >> 4) *
                                        0x9E3779B97F4A7C15ull);
    }
    void RememberNode(const CDrawWorkNode* node, Index e) {
        const std::size_t mask = m_nodeSlots.size() - 1;
        std::size_t slot = AddressHash(node) & mask;
        while (m_nodeSlots[slot].node && m_nodeSlots[slot].node != node) slot = (slot + 1) & mask;
        m_nodeSlots[slot] = NodeSlot{node, e};
    }
    Index KnownNode(const CDrawWorkNode* node) const {
        const std::size_t mask = m_nodeSlots.size() - 1;
        for (std::size_t slot = AddressHash(node) & mask; m_nodeSlots[slot].node;
             slot = (slot + 1) & mask) {
            if (m_nodeSlots[slot].node == node) return m_nodeSlots[slot].entry;
        }
        return kNone;
    }

    // Open addressing with linear probing; the table is at most half full.
    std::size_t SlotOf(std::string_view id, std::size_t hash) const {
        const std::size_t mask = m_slots.size() - 1;
        std::size_t slot = hash & mask;
        while (m_slots[slot] != kNone) {
            const Entry& e = m_entries[m_slots[slot]];
            if (e.hash == hash && e.id == id) break;
            slot = (slot + 1) & mask;
        }
        return slot;
    }
    Index Find(std::string_view id) const {
        return m_slots[SlotOf(id, std::hash<std::string_view>{}(id))];
    }
    Index FindNode(std::string_view id) const {
        const Index e = Find(id);
        return e != kNone && m_entries[e].first ? e : kNone;
    }
    Index Intern(std::string_view id) {
        const std::size_t hash = std::hash<std::string_view>{}(id);
        std::size_t slot = SlotOf(id, hash);
        if (m_slots[slot] != kNone) return m_slots[slot];
        if (2 * (m_entries.size() + 1) > m_slots.size()) {
            Grow();
            slot = SlotOf(id, hash);
        }
        m_slots[slot] = static_cast<Index>(m_entries.size());
        m_entries.push_back(Entry{id, hash});
        return m_slots[slot];
    }
    void Grow() {
        m_slots.assign(2 * m_slots.size(), kNone);
        const std::size_t mask = m_slots.size() - 1;
        for (Index e = 0; e < m_entries.size(); ++e) {
            std::size_t slot = m_entries[e].hash & mask;
            while (m_slots[slot] != kNone) slot = (slot + 1) & mask;
            m_slots[slot] = e;
        }
    }

    std::vector<Entry> m_entries;
    std::vector<Index> m_slots;
    // Sized once for the nodes (at most half full); not grown with m_slots.
    std::vector<NodeSlot> m_nodeSlots;
    std::vector<Index> m_next;
    std::vector<Index> m_nodeEntries;  // entry of each node, in node order
    std::size_t m_distinctEnds = 0;
};

LONG CWFProductLineFileParser::Order(const std::list<CDrawWorkNode*>& nodes,
                                     const std::list<CDrawLine*>& lines,
                                     std::list<CDrawWorkNode*>& out) {
    CSerialIndex index(nodes, lines);
    if (const LONG hr = index.Check(nodes); hr != wf::kOk) return hr;

    // The walk covers the whole output list, elements the caller put there
    // included: they count as listed and their lines are followed as well.
    std::vector<CSerialIndex::Index> queue;
    queue.reserve(out.size() + nodes.size());
    for (const CDrawWorkNode* element : out) {
        const CSerialIndex::Index e = index.EntryOf(*element);
        index.SetListed(e);
        queue.push_back(e);
    }
    std::size_t i = 0;
    for (CDrawWorkNode* node : nodes) {
        if (index.IsStart(i)) {
            index.SetListed(index.NodeEntry(i));
            out.push_back(node);
            queue.push_back(index.NodeEntry(i));
        }
        ++i;
    }
    for (std::size_t q = 0; q < queue.size(); ++q) index.AppendNext(queue[q], out, false, &queue);
    return wf::kOk;
}

LONG CWFProductLineFileParser::SortWorkNodes(const std::list<CDrawWorkNode*>& nodes,
                                             const std::list<CDrawLine*>& lines,
                                             std::list<CDrawWorkNode*>& out) {
    return Order(nodes, lines, out);
}

void CWFProductLineFileParser::GetNextNodes(CDrawWorkNode* node,
                                            const std::list<CDrawWorkNode*>& nodes,
                                            const std::list<CDrawLine*>& lines,
                                            std::list<CDrawWorkNode*>& out, bool copy) {
    CSerialIndex index(nodes, lines);
    for (const CDrawWorkNode* element : out) index.SetListed(index.EntryOf(*element));
    index.AppendNext(index.EntryOf(*node), out, copy, nullptr);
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

namespace {

// One T per array element, each taking the element's value where it stands
// (an element that is not an object becomes an empty one).
template <class T>
std::list<T*> TakeObjectArray(GenericValue2& array, const CJsonStoragePtr& storage) {
    std::list<T*> out;
    CListAutoClean<T> guard(out);
    for (GenericValue2& e : array.GetArray()) out.push_back(new T(JsonTake{storage, e}));
    guard.Release();
    return out;
}

GenericValue2& RequireArray(const CJsonObject& document, const std::u16string& key) {
    GenericValue2& v = wfjson::RequireMember(document, key);
    if (!v.IsArray()) wfjson::RaiseNotArray(key);
    return v;
}

}  // namespace

LONG CWFProductLineFileParser::GetSerialWorkNodes(std::list<CDrawWorkNode*>& out) {
    return SerialWorkNodes(out, false);
}

LONG CWFProductLineFileParser::GetSerialWorkNodesTaking(std::list<CDrawWorkNode*>& out) {
    return SerialWorkNodes(out, true);
}

LONG CWFProductLineFileParser::SerialWorkNodes(std::list<CDrawWorkNode*>& out, bool take) {
    if (!IsExist(u"WorkNodes") || !IsExist(u"WorkLines")) return wf::kOk;
    const std::size_t before = out.size();
    try {
        std::list<CDrawWorkNode*> nodes;
        CListAutoClean<CDrawWorkNode> nodesGuard(nodes);
        std::list<CDrawLine*> lines;
        CListAutoClean<CDrawLine> linesGuard(lines);
        if (take && GetStorage()) {
            // Both members are checked before either lets go of its elements,
            // which then stay where they are in the storage for the records
            // to take; the pool frees nothing, so the arrays dropped here
            // cost no write to the elements.
            GenericValue2& storedNodes = RequireArray(*this, u"WorkNodes");
            GenericValue2& storedLines = RequireArray(*this, u"WorkLines");
            GenericValue2 nodeArray(std::move(storedNodes));
            GenericValue2 lineArray(std::move(storedLines));
            storedNodes.SetArray();
            storedLines.SetArray();
            nodes = TakeObjectArray<CDrawWorkNode>(nodeArray, GetStorage());
            lines = TakeObjectArray<CDrawLine>(lineArray, GetStorage());
        } else {
            nodes = CopyObjectArrayValue<CDrawWorkNode>(*this, u"WorkNodes");
            lines = CopyObjectArrayValue<CDrawLine>(*this, u"WorkLines");
        }

        // The records read above are already private, holding only their
        // JSON, which is what the caller is to receive: the listed ones are
        // handed over instead of being copied a second time.
        const LONG hr = Order(nodes, lines, out);
        if (hr != wf::kOk) return hr;
        std::unordered_set<const CDrawWorkNode*> handedOver;
        handedOver.reserve(out.size() - before);
        for (auto it = std::next(out.begin(), static_cast<std::ptrdiff_t>(before)); it != out.end();
             ++it) {
            handedOver.insert(*it);
        }
        nodes.remove_if([&](const CDrawWorkNode* node) { return handedOver.count(node) != 0; });
        return wf::kOk;
    } catch (...) {
        // What was appended belongs to the records read here, which are gone:
        // the list goes back to what the caller gave. A coded exception goes
        // on to the caller; running out of memory becomes its code.
        out.resize(before);
        const HRESULT code = wf::CurrentFailureCode();
        if (code != wf::kOutOfMemory) throw;
        return code;
    }
}
