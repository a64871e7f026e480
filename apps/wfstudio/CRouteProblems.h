#pragma once
// What the problems dock and the draft dialog list after a check: every
// rule failure the library's route check finds, with its code, its message
// and the element it names, so that a planner can go to each.
#include <QCoreApplication>

#include <string>
#include <vector>

#include "platform/Types.h"

class CDrawProcess;

struct CRouteProblem {
    LONG code = 0;
    std::string message;  // the rule's message, without the code
    std::u16string elementId;  // "" when the rule concerns the route as a whole
    std::u16string elementName;

    std::string CodeText() const;  // "0x88000008"
    // "<identifier> <name>" of the element, "" for the route as a whole.
    std::u16string ElementText() const;
};

class CRouteProblems {
    Q_DECLARE_TR_FUNCTIONS(CRouteProblems)

public:
    // Empty for a route without elements or one that passes every rule.
    static std::vector<CRouteProblem> Describe(CDrawProcess& process);
    // The first problem that names an element, or null.
    static const CRouteProblem* FirstWithElement(const std::vector<CRouteProblem>& problems,
                                                 LONG code = 0);
};
