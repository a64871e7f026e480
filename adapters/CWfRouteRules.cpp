#include "adapters/CWfRouteRules.h"

#include <typeinfo>

#include "foundation/ErrorCodes.h"
#include "model/ElementKind.h"

namespace {

constexpr LONG kOperation = 0;
constexpr LONG kStep = 1;

// The nodes failing one rule: counted, the first kept, and all of them
// listed only when every failure is wanted, so that a save allocates
// nothing for them.
class CRuleHits {
public:
    explicit CRuleHits(bool listed) : m_listed(listed) {}
    void Add(const CDrawObject* node) {
        if (!m_count++) m_first = node;
        if (m_listed) m_nodes.push_back(node);
    }
    size_t Count() const { return m_count; }
    const CDrawObject* First() const { return m_first; }
    const std::vector<const CDrawObject*>& Nodes() const { return m_nodes; }

private:
    bool m_listed;
    size_t m_count = 0;
    const CDrawObject* m_first = nullptr;
    std::vector<const CDrawObject*> m_nodes;
};

// Whether the element's PrevSave is one of the library's own, which write
// nothing the rules read. A class derived from them may override it.
bool UpdatesOnlyWhatRulesIgnore(const CDrawObject& e) {
    const std::type_info& type = typeid(e);
    return type == typeid(CDrawWorkNode) || type == typeid(CDrawLine) ||
           type == typeid(CDrawObject);
}

}  // namespace

// Where failures go: the first one ends the run, or each one is listed.
class CWfRouteRules::CSink {
public:
    explicit CSink(std::vector<CWfRouteFailure>* every) : m_every(every) {}
    bool ListsEvery() const { return m_every != nullptr; }
    LONG FirstCode() const { return m_first; }

    // Reports a failure; true when the run stops at it.
    bool Fail(LONG code, const CDrawObject* element) {
        if (m_first == wf::kOk) m_first = code;
        if (!m_every) return true;
        m_every->push_back({code, element});
        return false;
    }
    // The rule's failure for each node that fails it.
    bool FailEach(LONG code, const CRuleHits& hits) {
        if (!hits.Count()) return false;
        if (!m_every) return Fail(code, hits.First());
        for (const CDrawObject* node : hits.Nodes()) Fail(code, node);
        return false;
    }

private:
    std::vector<CWfRouteFailure>* m_every;
    LONG m_first = wf::kOk;
};

void CWfRouteRules::Gather(const CDrawProcess::ElementList& elements, const Outputs& outputs,
                           Records records) {
    m_nodes.clear();
    m_nodeTypes.clear();
    m_lines.clear();
    m_outside.clear();
    // A node's type is read right after its PrevSave, while its record is at
    // hand; nothing but the node's own PrevSave writes its record. PrevSave
    // changes records, never the list, so the list is walked as it is.
    const bool all = records == Records::Updated;
    const bool changed = records == Records::UpdatedWhereChanged;
    for (CDrawObject* e : elements) {
        if (all || !UpdatesOnlyWhatRulesIgnore(*e) || (changed && !e->StoredAsSaved()))
            e->PrevSave();
        if (AsWorkNode(e)) {
            if (outputs.workNodes) outputs.workNodes->push_back(e);
            m_nodes.push_back(e);
            m_nodeTypes.push_back(e->GetObjectType());
        } else if (CDrawLine* line = AsLine(e)) {
            if (outputs.workLines) outputs.workLines->push_back(e);
            m_lines.push_back(line);
        }
    }
    m_types.clear();
    m_types.reserve(m_nodes.size());
    for (size_t i = 0; i < m_nodes.size(); ++i) m_types.try_emplace(m_nodes[i], m_nodeTypes[i]);
}

LONG CWfRouteRules::TypeOf(CDrawObject* node) {
    // The container's nodes are typed already: a new entry is a line end
    // from outside the container.
    auto [type, fresh] = m_types.try_emplace(node, 0);
    if (!fresh) return *type;
    const LONG read = node->GetObjectType();
    *type = read;
    m_outside.push_back(node);
    return read;
}

bool CWfRouteRules::RelateLines(CSink& sink) {
    m_prevNodes.clear();
    m_nextNodes.clear();
    m_prevNodes.reserve(m_nodes.size());
    m_nextNodes.reserve(m_nodes.size());
    for (CDrawLine* line : m_lines) {
        CDrawWorkNode* start = line->GetStartObj();
        CDrawWorkNode* end = line->GetEndObj();
        if (!start || !end) continue;
        if (TypeOf(start) == kOperation && TypeOf(end) == kStep &&
            sink.Fail(wf::kWfOperationToStep, line))
            return false;
        m_prevNodes[end].Insert(start);
        m_nextNodes[start].Insert(end);
    }
    // Both maps were reserved for every node; at a join of many lines one of
    // them holds only a few, and its unused slots would stay held through the
    // rest of the validation and the save.
    m_prevNodes.shrink_to_fit();
    m_nextNodes.shrink_to_fit();
    return true;
}

LONG CWfRouteRules::Run(const CDrawProcess::ElementList& elements,
                        std::vector<CWfRouteFailure>* every, const Outputs& outputs,
                        Records records) {
    CSink sink(every);
    if (elements.empty()) {
        sink.Fail(wf::kWfEmpty, nullptr);
        return sink.FirstCode();
    }
    Gather(elements, outputs, records);
    if (!RelateLines(sink)) return sink.FirstCode();

    // One pass over the nodes gathers what the remaining rules ask; they are
    // then tested in their order.
    const bool listed = sink.ListsEvery();
    CRuleHits finals(listed), multiple(listed), stepsWithoutOut(listed), isolated(listed),
        unknown(listed);
    bool anyCandidate = false;
    for (size_t i = 0; i < m_nodes.size(); ++i) {
        CDrawObject* n = m_nodes[i];
        const LONG type = m_nodeTypes[i];
        const CNodeSet* successors = m_nextNodes.find(n);
        const CNodeSet* predecessors = m_prevNodes.find(n);
        if (!successors) {
            if (type == kOperation) finals.Add(n);
            if (type == kStep) stepsWithoutOut.Add(n);
            if (!predecessors) isolated.Add(n);
        } else if (successors->size() > 1) {
            multiple.Add(n);
        }
        if (type == kStep) continue;
        if (type != kOperation) unknown.Add(n);
        // Start candidates: no predecessor is an operation.
        bool operationBefore = false;
        if (predecessors) {
            for (CDrawObject* p : *predecessors)
                operationBefore = operationBefore || TypeOf(p) == kOperation;
        }
        if (operationBefore) continue;
        anyCandidate = true;
        if (type == kOperation && outputs.startOperations) outputs.startOperations->push_back(n);
    }
    // A line may start at a node the container does not hold.
    for (const CDrawObject* n : m_outside) {
        const CNodeSet* successors = m_nextNodes.find(n);
        if (successors && successors->size() > 1) multiple.Add(n);
    }

    // One final operation is the rule: none is the route's failure, several
    // are each one's.
    if (finals.Count() == 0 && sink.Fail(wf::kWfFinalOperationCount, nullptr))
        return sink.FirstCode();
    if (finals.Count() > 1 && sink.FailEach(wf::kWfFinalOperationCount, finals))
        return sink.FirstCode();
    if (sink.FailEach(wf::kWfMultipleSuccessors, multiple)) return sink.FirstCode();
    if (sink.FailEach(wf::kWfStepWithoutOut, stepsWithoutOut)) return sink.FirstCode();
    // The predecessor map has one entry per distinct line end.
    if (m_prevNodes.size() == m_nodes.size() && sink.Fail(wf::kWfNoStartNode, nullptr))
        return sink.FirstCode();
    if (sink.FailEach(wf::kWfIsolatedNode, isolated)) return sink.FirstCode();
    if (!anyCandidate && sink.Fail(wf::kWfNoStartCandidate, nullptr)) return sink.FirstCode();

    // Beyond the grammar: only operations and work steps are written, so a
    // node of another object type would vanish from the saved document; and
    // the walks only terminate, and only reach every node, without cycles.
    if (sink.FailEach(wf::kWfUnknownObjectType, unknown)) return sink.FirstCode();
    // Every node on the cycle, so that a planner sees the whole ring.
    for (const CDrawObject* n : NodesOnCycle())
        if (sink.Fail(wf::kWfCycle, n)) break;
    return sink.FirstCode();
}

std::vector<const CDrawObject*> CWfRouteRules::NodesOnCycle() const {
    // A depth-first search on an explicit stack, each node entered once: 1
    // while on the path being followed, 2 once every path from it is known to
    // end. When the save gets here every node has one successor at most, and
    // the search follows single chains.
    CNodePointerMap<const CDrawObject*, char> state;
    state.reserve(m_nodes.size() + m_outside.size());
    struct Visit {
        const CDrawObject* node;
        const CNodeSet* successors;
        size_t next;
    };
    std::vector<Visit> path;
    // Every node with a successor is a root: one of the container's, or a line
    // end from outside it.
    std::vector<const CDrawObject*> cycle;
    auto search = [&](const CDrawObject* root) {
        if (!state.try_emplace(root, 1).second) return false;
        path.push_back({root, m_nextNodes.find(root), 0});
        while (!path.empty()) {
            Visit& top = path.back();
            if (!top.successors || top.next == top.successors->size()) {
                state[top.node] = 2;
                path.pop_back();
                continue;
            }
            const CDrawObject* succ = (*top.successors)[top.next++];
            auto [mark, fresh] = state.try_emplace(succ, 1);
            if (fresh) {
                path.push_back({succ, m_nextNodes.find(succ), 0});
            } else if (*mark == 1) {
                // The nodes on the path from where it joins the path again.
                size_t from = path.size();
                while (path[--from].node != succ) {
                }
                for (size_t i = from; i < path.size(); ++i) cycle.push_back(path[i].node);
                return true;
            }
        }
        return false;
    };
    for (const CDrawObject* root : m_nodes)
        if (search(root)) return cycle;
    for (const CDrawObject* root : m_outside)
        if (search(root)) return cycle;
    return cycle;
}
