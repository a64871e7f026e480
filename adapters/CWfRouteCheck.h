#pragma once
// The route's check for a planner: every failure of the rules a save
// validates, not only the first, each with the code the save would report
// and the element it is about. The rules are tested in the save's order,
// so the first failure listed is the one the save reports; a rule that
// concerns the route as a whole names no element.
#include <vector>

#include "platform/Types.h"

class CDrawObject;
class CDrawProcess;

struct CWfRouteFailure {
    LONG code = 0;
    const CDrawObject* element = nullptr;  // null: the route as a whole
};

class CWfRouteCheck {
public:
    // Empty when the route passes every rule. Elements' records are brought
    // up to date first, as a save does.
    static std::vector<CWfRouteFailure> Run(CDrawProcess& process);
};
