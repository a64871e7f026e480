#pragma once
// What the problems dock lists after a check: every rule failure the
// library's route check finds, with its code, its message and the element
// it names, so that a planner can go to each.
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
    // Empty for a route without elements or one that passes every rule.
    static std::vector<CRouteProblem> Describe(CDrawProcess& process);
};
