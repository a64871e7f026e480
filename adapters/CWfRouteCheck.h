#pragma once
// The route's check for a planner: every failure of the rules a save
// validates, not only the first, each with the code the save would report
// and the element it is about (see CWfRouteRules, which both use). The first
// failure listed is the one the save reports; a rule that concerns the route
// as a whole names no element.
#include <vector>

#include "adapters/CWfRouteRules.h"

class CDrawProcess;

class CWfRouteCheck {
public:
    // Empty when the route passes every rule. Elements' records are brought
    // up to date first, as a save does.
    static std::vector<CWfRouteFailure> Run(CDrawProcess& process);
};
