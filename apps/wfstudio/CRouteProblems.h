#pragma once
// What the problems dock lists after a check: the code the save validation
// returned, its message, and the elements that code is about, so that a
// planner can go to them. The validation itself stays the data adapter's;
// this only points at the nodes and lines a failed rule concerns.
#include <string>
#include <vector>

#include "platform/Types.h"

class CDrawProcess;

struct CRouteProblem {
    LONG code = 0;
    std::string message;
    std::u16string elementId;  // "" when the rule concerns the route as a whole
    std::u16string elementName;
};

class CRouteProblems {
public:
    // One entry per element concerned, or one for the route when none is.
    static std::vector<CRouteProblem> Describe(LONG code, CDrawProcess& process);
};
