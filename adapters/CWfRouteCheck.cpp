/*
 * Runs the route rules over a process's elements with throwaway working maps, returning only the
 * collected failures.
 */
#include "adapters/CWfRouteCheck.h"

#include "model/CDrawProcess.h"

std::vector<CWfRouteFailure> CWfRouteCheck::Run(CDrawProcess& process) {
    CNodeRelationMap prevNodes, nextNodes;
    CNodeTypes types;
    std::vector<CWfRouteFailure> failures;
    CWfRouteRules(prevNodes, nextNodes, types).Run(process.GetAllElements(), &failures);
    return failures;
}
