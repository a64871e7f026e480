#pragma once
// How the edit view shows a failed save through the host's error services
// (editor/IErrorServices.h):
//   1. Read the errors the host's context recorded, then clear the context;
//      without a context nothing is shown.
//   2. Nothing recorded: a single report of the code.
//   3. Recorded errors whose last code differs from the save's: a single
//      report of the code. Otherwise (the same code, no list to read them
//      with, an empty list) the recorded errors are shown as they are.
// A single report is one item (the code, the position "WfDesignerView:2184",
// attribute 0) in a cleared collection of style 16, shown at once.
#include "platform/Types.h"

namespace wfedit {

// Never raises: a host service that throws ends the report.
void ReportSaveFailure(LONG code);

// The position a single report names, and its collection style.
constexpr char16_t kSaveFailurePosition[] = u"WfDesignerView:2184";
constexpr LONG kSaveFailureStyle = 16;

}  // namespace wfedit
