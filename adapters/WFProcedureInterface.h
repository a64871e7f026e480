#pragma once
// The interface of a custom procedure, the one header a plug-in author needs.
//
// A plug-in is a shared library that exports procedures with C linkage:
//
//     #include "adapters/WFProcedureInterface.h"
//     WF_EXPORT_PROCEDURE(CheckStation)(CJsonObject* element, CJsonObject& args) { ... }
//
// element is the JSON object of the selected work node or line (null when
// the procedure runs without one); args is the arguments object, readable
// and writable. The procedure may change both. A negative result is a
// failure and reaches the caller unchanged; any other result counts as
// success. For a context-menu command the caller reads from args:
//   "__result__"   (bool) when asked whether the item is enabled; that call
//                  also carries "CommandText" (the procedure name asked) and
//                  "ViewMode";
//   "__finished__" (bool) after running the command: true redraws the canvas.
// A plug-in must not let exceptions escape a procedure; the executor turns a
// coded exception into its code and any other exception into a failure.
#include <cstdint>

class CJsonObject;

extern "C" {
typedef std::int32_t (*WFCustomProcedure)(CJsonObject* element, CJsonObject& args);
}

#define WF_EXPORT_PROCEDURE(name) \
    extern "C" __attribute__((visibility("default"))) std::int32_t name
