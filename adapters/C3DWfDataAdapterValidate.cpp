// Validation of the container's workflow against the grammar of a process
// route, and the writing of the ordered document.
#include <new>
#include <vector>

#include "adapters/C3DWfDataAdapter.h"
#include "adapters/CNodePointerMap.h"
#include "foundation/CVantorException.h"
#include "foundation/ErrorCodes.h"
#include "foundation/FailureCode.h"
#include "foundation/JsonDeepCopy.h"
#include "model/CDrawProcess.h"
#include "model/ElementKind.h"

namespace {

constexpr LONG kOperation = 0;
constexpr LONG kStep = 1;

// The saved record states the ordering key it was placed by: a node without
// a "SerialNo" is ordered as 0 and written with "SerialNo" 0. Left out, the
// saved route could be numbered afresh when opened (when its first
// operation is such a node) and then saved in another order.
void StateSerialKey(GenericValue2& copy, GenericAllocator2& alloc) {
    if (!copy.HasMember("SerialNo")) {
        GenericValue2 zero(0);
        wfjson::AppendMember(copy, "SerialNo", zero, alloc);
    }
}

}  // namespace

LONG C3DWfDataAdapter::ValidateWF(CJsonObject& result) { return Validate(&result); }

LONG C3DWfDataAdapter::CheckWF() {
    const LONG code = Validate(nullptr);
    return code < 0 ? code : wf::kOk;
}

LONG C3DWfDataAdapter::Validate(CJsonObject* result, bool take) {
    if (!m_pProcess) return wf::kNoContainer;
    return wf::CodeOf([&] {
        // The lists are rebuilt on every run, so that a direct call (not
        // through SaveWF) sees each element once.
        m_listWorkNodes.clear();
        m_listWorkLines.clear();
        CNodeList startOperations;
        const LONG code = CheckRules(startOperations);
        if (code != wf::kOk) return code;
        if (result) WriteDocument(startOperations, *result, take);
        return wf::kOk;
    });
}

LONG C3DWfDataAdapter::CheckRules(CNodeList& startOperations) {
    // PrevSave changes records, never the list, so the list is walked as it is.
    const CDrawProcess::ElementList& elements = m_pProcess->GetAllElements();
    if (elements.empty()) return wf::kWfEmpty;
    // The nodes and their object types in node order, and the lines, are also
    // kept in arrays for the passes below. A node's type is read right after
    // its PrevSave, while its record is at hand; nothing but the node's own
    // PrevSave writes its record.
    std::vector<CDrawObject*> nodes;
    std::vector<LONG> types;
    std::vector<CDrawLine*> lines;
    for (CDrawObject* e : elements) {
        e->PrevSave();
        if (AsWorkNode(e)) {
            m_listWorkNodes.push_back(e);
            nodes.push_back(e);
            types.push_back(e->GetObjectType());
        } else if (CDrawLine* line = AsLine(e)) {
            m_listWorkLines.push_back(e);
            lines.push_back(line);
        }
    }

    // Lines ending at nodes the container does not hold add those nodes' types.
    m_nodeTypes.clear();
    m_nodeTypes.reserve(nodes.size());
    for (size_t i = 0; i < nodes.size(); ++i) m_nodeTypes.try_emplace(nodes[i], types[i]);
    auto typeOf = [this](CDrawObject* n) {
        auto [type, fresh] = m_nodeTypes.try_emplace(n, 0);
        if (fresh) *type = n->GetObjectType();
        return *type;
    };

    m_mapPrevNodes.clear();
    m_mapNextNodes.clear();
    m_mapPrevNodes.reserve(nodes.size());
    m_mapNextNodes.reserve(nodes.size());
    bool multipleSuccessors = false;
    for (CDrawLine* line : lines) {
        CDrawWorkNode* start = line->GetStartObj();
        CDrawWorkNode* end = line->GetEndObj();
        if (!start || !end) continue;
        if (typeOf(start) == kOperation && typeOf(end) == kStep) return wf::kWfOperationToStep;
        m_mapPrevNodes[end].Insert(start);
        CNodeSet& successors = m_mapNextNodes[start];
        successors.Insert(end);
        multipleSuccessors = multipleSuccessors || successors.size() > 1;
    }

    // One pass over the nodes gathers what the remaining rules ask; they are
    // then tested in their order.
    size_t finalOperations = 0;
    bool stepWithoutOut = false;
    bool isolated = false;
    bool anyCandidate = false;
    bool unknownType = false;
    for (size_t i = 0; i < nodes.size(); ++i) {
        CDrawObject* n = nodes[i];
        const LONG type = types[i];
        const CNodeSet* successors = m_mapNextNodes.find(n);
        const CNodeSet* predecessors = m_mapPrevNodes.find(n);
        if (!successors) {
            finalOperations += type == kOperation;
            stepWithoutOut = stepWithoutOut || type == kStep;
            isolated = isolated || !predecessors;
        }
        if (type == kStep) continue;
        unknownType = unknownType || type != kOperation;
        // Start candidates: no predecessor is an operation.
        bool operationBefore = false;
        if (predecessors) {
            for (CDrawObject* p : *predecessors)
                operationBefore = operationBefore || typeOf(p) == kOperation;
        }
        if (operationBefore) continue;
        anyCandidate = true;
        if (type == kOperation) startOperations.push_back(n);
    }
    if (finalOperations != 1) return wf::kWfFinalOperationCount;
    if (multipleSuccessors) return wf::kWfMultipleSuccessors;
    if (stepWithoutOut) return wf::kWfStepWithoutOut;
    // The predecessor map has one entry per distinct line end.
    if (m_mapPrevNodes.size() == m_listWorkNodes.size()) return wf::kWfNoStartNode;
    if (isolated) return wf::kWfIsolatedNode;
    if (!anyCandidate) return wf::kWfNoStartCandidate;

    // Beyond the grammar: only operations and work steps are written, so a
    // node of another object type would vanish from the saved document; and
    // the walks only terminate, and only reach every node, without cycles.
    if (unknownType) return wf::kWfUnknownObjectType;
    if (HasCycle()) return wf::kWfCycle;
    return wf::kOk;
}

bool C3DWfDataAdapter::HasCycle() const {
    // Every node has one successor at most by now, so a cycle is a chain that
    // runs into itself. Each node is followed once: 1 while on the chain
    // being followed, 2 once its chain is known to end.
    CNodePointerMap<const CDrawObject*, char> state;
    state.reserve(m_mapNextNodes.size());
    std::vector<const CDrawObject*> chain;
    for (const auto& entry : m_mapNextNodes) {
        chain.clear();
        const CDrawObject* n = entry.first;
        while (true) {
            auto [mark, fresh] = state.try_emplace(n, 1);
            if (!fresh) {
                if (*mark == 1) return true;
                break;
            }
            chain.push_back(n);
            const CNodeSet* next = m_mapNextNodes.find(n);
            if (!next) break;
            n = next->front();
        }
        for (const CDrawObject* c : chain) state[c] = 2;
    }
    return false;
}

size_t C3DWfDataAdapter::RecordBytes() const {
    // The pools of the records hold them, with what edits left behind and the
    // operations' previous "Next": a little more than the copies will take.
    // Records loaded together share one pool, which is counted once.
    CNodePointerMap<const GenericAllocator2*, char> counted;
    size_t bytes = 0;
    const GenericAllocator2* last = nullptr;
    for (const CNodeList* list : {&m_listWorkNodes, &m_listWorkLines}) {
        for (const CDrawObject* e : *list) {
            const GenericAllocator2* pool = &e->GetAllocator();
            if (pool == last) continue;
            last = pool;
            if (counted.try_emplace(pool, 1).second) bytes += pool->Size();
        }
    }
    return bytes;
}

void C3DWfDataAdapter::WriteDocument(const CNodeList& startOperations, CJsonObject& result,
                                     bool take) {
    // Both arrays are built aside with the result's allocator and put in at
    // the end, so a failure on the way leaves the result as it was.
    auto& alloc = result.GetAllocator();
    // A record's value in result's own pool can move; others are copied.
    auto record = [&alloc, take](CDrawObject* e) {
        GenericValue2& value = *e->GetValue();
        return take && &e->GetAllocator() == &alloc ? GenericValue2(std::move(value))
                                                    : wfjson::DeepCopy(value, alloc);
    };
    if (!take) alloc.Expect(RecordBytes());
    CSerialOrderWalk walk(m_mapPrevNodes, m_mapNextNodes, &m_nodeTypes);

    CNodeVector starts(startOperations.begin(), startOperations.end());
    CNodeVector operations;
    walk.SerialNodes(starts, operations);

    GenericValue2 workNodes(rapidjson::kArrayType);
    workNodes.Reserve(static_cast<rapidjson::SizeType>(operations.size()), alloc);
    CNodeVector steps, startSteps, serialSteps;
    for (CDrawObject* op : operations) {
        steps.clear();
        startSteps.clear();
        serialSteps.clear();
        walk.StepNodes(op, steps, m_mapPrevNodes);
        for (CDrawObject* s : steps) {
            if (!walk.Predecessors(s)) startSteps.push_back(s);
        }
        walk.SerialNodes(startSteps, serialSteps);
        GenericValue2 next(rapidjson::kArrayType);
        next.Reserve(static_cast<rapidjson::SizeType>(serialSteps.size()), alloc);
        for (CDrawObject* s : serialSteps) {
            GenericValue2 step = record(s);
            StateSerialKey(step, alloc);
            next.PushBack(step, alloc);
        }
        // The operation's own "Next", a stale copy of its steps from the last
        // load, is not copied: the serial steps take its place.
        GenericValue2 operation;
        if (take && &op->GetAllocator() == &alloc) {
            operation = record(op);
            if (auto member = operation.FindMember("Next"); member != operation.MemberEnd()) {
                member->value = next;
            } else {
                wfjson::AppendMember(operation, "Next", next, alloc);
            }
        } else {
            operation = wfjson::DeepCopyReplacing(*op->GetValue(), "Next", next, alloc);
        }
        StateSerialKey(operation, alloc);
        workNodes.PushBack(operation, alloc);
    }

    GenericValue2 workLines(rapidjson::kArrayType);
    workLines.Reserve(static_cast<rapidjson::SizeType>(m_listWorkLines.size()), alloc);
    for (CDrawObject* line : m_listWorkLines) workLines.PushBack(record(line), alloc);

    result.SetMemberValue("WorkNodes", workNodes);
    result.SetMemberValue("WorkLines", workLines);
}
