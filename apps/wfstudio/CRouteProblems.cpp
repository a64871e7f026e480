#include "CRouteProblems.h"

#include <map>
#include <set>

#include "CRouteFile.h"
#include "foundation/ErrorCodes.h"
#include "model/CDrawProcess.h"
#include "model/ElementKind.h"

namespace {

constexpr LONG kOperation = 0;
constexpr LONG kStep = 1;

}  // namespace

std::vector<CRouteProblem> CRouteProblems::Describe(LONG code, CDrawProcess& process) {
    std::vector<CRouteProblem> problems;
    if (code == 0) return problems;
    const std::string message = CRouteFile::MessageOf(code);
    std::vector<CDrawWorkNode*> nodes;
    std::map<const CDrawObject*, std::set<const CDrawObject*>> next;
    std::set<const CDrawObject*> linked;
    std::vector<CDrawLine*> lines;
    for (CDrawObject* e : process.GetAllElements()) {
        if (CDrawWorkNode* n = AsWorkNode(e)) nodes.push_back(n);
        else if (CDrawLine* l = AsLine(e)) lines.push_back(l);
    }
    for (CDrawLine* l : lines) {
        const CDrawWorkNode* s = l->GetStartObj();
        const CDrawWorkNode* t = l->GetEndObj();
        if (!s || !t) continue;
        next[s].insert(t);
        linked.insert(s);
        linked.insert(t);
    }
    const auto add = [&](const CDrawObject* e) {
        problems.push_back({code, message, e->GetID(), e->GetName()});
    };
    switch (code) {
    case wf::kWfOperationToStep:
        for (CDrawLine* l : lines)
            if (l->GetStartObj() && l->GetEndObj() && l->GetStartObj()->GetObjectType() == kOperation &&
                l->GetEndObj()->GetObjectType() == kStep)
                add(l);
        break;
    case wf::kWfFinalOperationCount:
        for (CDrawWorkNode* n : nodes)
            if (n->GetObjectType() == kOperation && !next.count(n)) add(n);
        break;
    case wf::kWfMultipleSuccessors:
        for (CDrawWorkNode* n : nodes)
            if (next.count(n) && next[n].size() > 1) add(n);
        break;
    case wf::kWfStepWithoutOut:
        for (CDrawWorkNode* n : nodes)
            if (n->GetObjectType() == kStep && !next.count(n)) add(n);
        break;
    case wf::kWfIsolatedNode:
        for (CDrawWorkNode* n : nodes)
            if (!linked.count(n)) add(n);
        break;
    case wf::kWfUnknownObjectType:
        for (CDrawWorkNode* n : nodes)
            if (n->GetObjectType() != kOperation && n->GetObjectType() != kStep) add(n);
        break;
    default:
        break;
    }
    if (problems.empty()) problems.push_back({code, message, {}, {}});
    return problems;
}
