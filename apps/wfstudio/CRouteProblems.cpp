/*
 * Turns each failure of the route check into a row of plain strings, which hold no pointer to an
 * element and so stay usable after the route changes.
 */
#include "CRouteProblems.h"

#include "CRouteFile.h"
#include "adapters/CWfRouteCheck.h"
#include "model/CDrawObject.h"
#include "model/CDrawProcess.h"

std::vector<CRouteProblem> CRouteProblems::Describe(CDrawProcess& process) {
    std::vector<CRouteProblem> problems;
    // An empty container skips the check, so a new route lists no problems.
    if (process.GetAllElements().empty()) return problems;
    for (const CWfRouteFailure& f : CWfRouteCheck::Run(process)) {
        CRouteProblem p{f.code, CRouteFile::MessageOf(f.code), {}, {}};
        if (f.element) {
            p.elementId = f.element->GetID();
            p.elementName = f.element->GetName();
        }
        problems.push_back(std::move(p));
    }
    return problems;
}
