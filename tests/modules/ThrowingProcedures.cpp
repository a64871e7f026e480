// Procedures that break the plug-in rule and let exceptions escape, for the
// executor tests: one raises the system's coded exception, one another kind.
#include <stdexcept>

#include "adapters/WFProcedureInterface.h"
#include "foundation/CVantorException.h"
#include "foundation/ErrorCodes.h"

WF_EXPORT_PROCEDURE(RaiseCoded)(CJsonObject*, CJsonObject&) {
    throw CVantorException(wf::kJsonMemberAbsent, u"json member [station] not exist!");
}

WF_EXPORT_PROCEDURE(RaiseOther)(CJsonObject*, CJsonObject&) {
    throw std::runtime_error("plug-in fault");
}
