/*
 * Collects the failures of a route in one pass and returns them in a fixed order, so the order of
 * the appends in Run is part of its result. Run first sorts the elements into work nodes and
 * lines, then turns the lines into two maps, successors and predecessors by node. The per-node
 * tests read these maps and gather their findings in separate lists, which are appended rule by
 * rule rather than node by node. The cycle search comes last and walks the successor map alone.
 * Elements are held by pointer and stay owned by the process.
 */
#include "adapters/CWfRouteCheck.h"

#include <algorithm>
#include <unordered_map>

#include "foundation/ErrorCodes.h"
#include "model/CDrawProcess.h"
#include "model/ElementKind.h"

namespace {

constexpr LONG kOperation = 0;
constexpr LONG kStep = 1;

using Relations = std::unordered_map<const CDrawObject*, std::vector<const CDrawObject*>>;

// A node on a directed cycle of the successor relation, or null.
const CDrawObject* NodeOnCycle(const std::vector<const CDrawObject*>& nodes,
                               const Relations& next) {
    // 1 while on the path being followed, 2 once every path from it is done.
    std::unordered_map<const CDrawObject*, char> state;
    // The stack of the depth-first walk, kept here rather than in recursion so that a long route
    // cannot exhaust the call stack. The number beside a node is the index of its next successor
    // to try.
    std::vector<std::pair<const CDrawObject*, size_t>> path;
    for (const CDrawObject* root : nodes) {
        if (state[root]) continue;
        path.emplace_back(root, 0);
        state[root] = 1;
        while (!path.empty()) {
            auto& [node, at] = path.back();
            const auto it = next.find(node);
            if (it == next.end() || at >= it->second.size()) {
                state[node] = 2;
                path.pop_back();
                continue;
            }
            // The index moves on before the successor is pushed, so the walk resumes with the
            // following one when this node is on top again. It must happen here: emplace_back
            // below may reallocate path and leave node and at dangling.
            const CDrawObject* succ = it->second[at++];
            char& s = state[succ];
            // Reaching a node still on the path closes a cycle. With A to B and B to A, the walk
            // from A marks both 1, meets A again and returns A. State 2 is passed over, so two
            // branches that merge are no cycle.
            if (s == 1) return succ;
            if (s == 0) {
                s = 1;
                path.emplace_back(succ, 0);
            }
        }
    }
    return nullptr;
}

}  // namespace

std::vector<CWfRouteFailure> CWfRouteCheck::Run(CDrawProcess& process) {
    std::vector<CWfRouteFailure> out;
    const CDrawProcess::ElementList& elements = process.GetAllElements();
    if (elements.empty()) return {{wf::kWfEmpty, nullptr}};

    std::vector<const CDrawObject*> nodes;
    std::unordered_map<const CDrawObject*, LONG> types;
    std::vector<CDrawLine*> lines;
    for (CDrawObject* e : elements) {
        // Runs before the type is read below, so the rules see the updated record.
        e->PrevSave();
        if (AsWorkNode(e)) {
            nodes.push_back(e);
            types.emplace(e, e->GetObjectType());
        } else if (CDrawLine* line = AsLine(e)) {
            lines.push_back(line);
        }
    }
    const auto typeOf = [&types](const CDrawObject* n) {
        // The ends of a line need not be among the listed elements, so a type missing from the map
        // is fetched on first use and kept.
        auto [it, fresh] = types.try_emplace(n, 0);
        if (fresh) it->second = n->GetObjectType();
        return it->second;
    };

    // The relations as the save builds them: each distinct pair once.
    Relations prev, next;
    std::vector<CWfRouteFailure> operationToStep;
    for (CDrawLine* line : lines) {
        const CDrawObject* start = line->GetStartObj();
        const CDrawObject* end = line->GetEndObj();
        // A line with a loose end adds no relation, so a node joined by such lines alone still
        // counts as isolated.
        if (!start || !end) continue;
        // Tested before duplicates are dropped: two lines from the same operation to the same step
        // give two failures but one relation.
        if (typeOf(start) == kOperation && typeOf(end) == kStep)
            operationToStep.push_back({wf::kWfOperationToStep, line});
        auto& s = next[start];
        if (std::find(s.begin(), s.end(), end) == s.end()) s.push_back(end);
        auto& p = prev[end];
        if (std::find(p.begin(), p.end(), start) == p.end()) p.push_back(start);
    }
    out.insert(out.end(), operationToStep.begin(), operationToStep.end());

    std::vector<CWfRouteFailure> finals, multiple, stepsWithoutOut, isolated, unknown;
    bool anyCandidate = false;
    for (const CDrawObject* n : nodes) {
        const LONG type = typeOf(n);
        const bool hasNext = next.count(n) != 0;
        const bool hasPrev = prev.count(n) != 0;
        if (!hasNext && type == kOperation) finals.push_back({wf::kWfFinalOperationCount, n});
        if (!hasNext && type == kStep) stepsWithoutOut.push_back({wf::kWfStepWithoutOut, n});
        if (!hasNext && !hasPrev) isolated.push_back({wf::kWfIsolatedNode, n});
        if (hasNext && next.at(n).size() > 1) multiple.push_back({wf::kWfMultipleSuccessors, n});
        if (type == kStep) continue;
        if (type != kOperation) unknown.push_back({wf::kWfUnknownObjectType, n});
        bool operationBefore = false;
        if (hasPrev)
            for (const CDrawObject* p : prev.at(n))
                operationBefore = operationBefore || typeOf(p) == kOperation;
        // A start candidate is a node other than a step with no operation directly before it. In
        // step S to operation A to operation B, A qualifies and B does not.
        anyCandidate = anyCandidate || !operationBefore;
    }
    // One final operation is the rule: none is the route's failure, several
    // are each one's.
    if (finals.empty()) out.push_back({wf::kWfFinalOperationCount, nullptr});
    else if (finals.size() > 1) out.insert(out.end(), finals.begin(), finals.end());
    out.insert(out.end(), multiple.begin(), multiple.end());
    out.insert(out.end(), stepsWithoutOut.begin(), stepsWithoutOut.end());
    // prev has one key per distinct line end, so equal sizes mean that no node is left to start
    // from. This also holds when there are no nodes at all, 0 against 0.
    if (prev.size() == nodes.size()) out.push_back({wf::kWfNoStartNode, nullptr});
    out.insert(out.end(), isolated.begin(), isolated.end());
    if (!anyCandidate) out.push_back({wf::kWfNoStartCandidate, nullptr});
    out.insert(out.end(), unknown.begin(), unknown.end());
    if (const CDrawObject* n = NodeOnCycle(nodes, next)) out.push_back({wf::kWfCycle, n});
    return out;
}
