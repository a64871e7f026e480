/*
 * Turns the route check's failures into rows of plain text, in the order the check reports them.
 * Each row takes the element's identifier and name as text and keeps no pointer to the element.
 */
#include "CRouteProblems.h"

#include "CRouteFile.h"
#include "adapters/CWfRouteCheck.h"
#include "model/CDrawObject.h"
#include "model/CDrawProcess.h"

std::string CRouteProblem::CodeText() const { return CRouteFile::CodeText(code); }

std::u16string CRouteProblem::ElementText() const {
    if (elementId.empty()) return {};
    // Without a name the identifier stands alone, with no trailing space.
    return elementName.empty() ? elementId : elementId + u" " + elementName;
}

std::vector<CRouteProblem> CRouteProblems::Describe(CDrawProcess& process) {
    std::vector<CRouteProblem> problems;
    if (process.GetAllElements().empty()) return problems;
    for (const CWfRouteFailure& f : CWfRouteCheck::Run(process)) {
        // The row shows the code beside the message; an unknown code has no
        // message of its own.
        std::string message = CRouteFile::TextOf(f.code);
        if (message.empty()) message = tr("未知的规则").toStdString();
        CRouteProblem p{f.code, std::move(message), {}, {}};
        if (f.element) {
            p.elementId = f.element->GetID();
            p.elementName = f.element->GetName();
        }
        problems.push_back(std::move(p));
    }
    return problems;
}

// Code 0 accepts any code; problems about the route as a whole are passed over. The result points
// into the caller's vector, so it lasts only while that vector is left unchanged.
const CRouteProblem* CRouteProblems::FirstWithElement(const std::vector<CRouteProblem>& problems,
                                                      LONG code) {
    for (const CRouteProblem& p : problems)
        if (!p.elementId.empty() && (code == 0 || p.code == code)) return &p;
    return nullptr;
}
