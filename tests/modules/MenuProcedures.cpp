// Procedures for the context-menu tests. Each run as a command counts itself
// in the element's "runs"; asked whether an item is enabled, each answers
// as its name says and notes what it was asked in the element.
#include "adapters/WFProcedureInterface.h"
#include "foundation/CJsonObject.h"

namespace {

// Notes the enabling question in the element, or counts a run.
void Note(CJsonObject* element, CJsonObject& args) {
    if (!element) return;
    if (args.IsExist(u"CommandText")) {
        element->SetStringValue(u"asked_text", args.GetStringValue(u"CommandText"));
        element->SetLongValue(u"asked_mode", args.GetLongValue(u"ViewMode"));
    } else {
        element->SetLongValue(u"runs", element->GetLongValue(u"runs") + 1);
    }
}

}  // namespace

WF_EXPORT_PROCEDURE(Grant)(CJsonObject* element, CJsonObject& args) {
    Note(element, args);
    args.SetBoolValue(u"__result__", true);
    return 0;
}

WF_EXPORT_PROCEDURE(Deny)(CJsonObject* element, CJsonObject& args) {
    Note(element, args);
    args.SetBoolValue(u"__result__", false);
    return 0;
}

// Runs and answers nothing.
WF_EXPORT_PROCEDURE(Silent)(CJsonObject* element, CJsonObject& args) {
    Note(element, args);
    return 3;
}

// Asks for a redraw and fails all the same.
WF_EXPORT_PROCEDURE(Fail)(CJsonObject* element, CJsonObject& args) {
    Note(element, args);
    args.SetBoolValue(u"__result__", false);
    args.SetBoolValue(u"__finished__", true);
    return -5;
}

WF_EXPORT_PROCEDURE(Finish)(CJsonObject* element, CJsonObject& args) {
    Note(element, args);
    args.SetBoolValue(u"__result__", true);
    args.SetBoolValue(u"__finished__", true);
    return 0;
}

// Answers "__finished__" false.
WF_EXPORT_PROCEDURE(Unfinished)(CJsonObject* element, CJsonObject& args) {
    Note(element, args);
    args.SetBoolValue(u"__finished__", false);
    return 0;
}
