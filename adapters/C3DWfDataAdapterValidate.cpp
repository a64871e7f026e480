// Validation of the container's workflow against the grammar of a process
// route, and the writing of the ordered document.
#include <new>
#include <vector>

#include "adapters/C3DWfDataAdapter.h"
#include "adapters/CNodePointerMap.h"
#include "adapters/CWfRouteRules.h"
#include "foundation/CVantorException.h"
#include "foundation/ErrorCodes.h"
#include "foundation/FailureCode.h"
#include "foundation/JsonDeepCopy.h"
#include "model/CDrawProcess.h"

namespace {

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
    const LONG code = Validate(nullptr, false, RecordUpdate::kForTheRules);
    return code < 0 ? code : wf::kOk;
}

LONG C3DWfDataAdapter::Validate(CJsonObject* result, bool take, RecordUpdate update) {
    if (!m_pProcess) return wf::kNoContainer;
    return wf::CodeOf([&] {
        // The lists are rebuilt on every run, so that a direct call (not
        // through SaveWF) sees each element once.
        m_listWorkNodes.clear();
        m_listWorkLines.clear();
        CNodeList startOperations;
        const LONG code = CheckRules(startOperations, update);
        if (code != wf::kOk) return code;
        if (result) WriteDocument(startOperations, *result, take);
        return wf::kOk;
    });
}

LONG C3DWfDataAdapter::CheckRules(CNodeList& startOperations, RecordUpdate update) {
    // A check writes nothing, so it leaves the records as they are where
    // bringing them up to date cannot change what the rules find.
    using Records = CWfRouteRules::Records;
    const Records records = update == RecordUpdate::kAll ? Records::Updated
                            : update == RecordUpdate::kChangedSinceLoad
                                ? Records::UpdatedWhereChanged
                                : Records::AsTheRulesRead;
    CWfRouteRules rules(m_mapPrevNodes, m_mapNextNodes, m_nodeTypes);
    return rules.Run(m_pProcess->GetAllElements(), nullptr,
                     {&m_listWorkNodes, &m_listWorkLines, &startOperations}, records);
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
