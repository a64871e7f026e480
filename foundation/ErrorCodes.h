#pragma once
// Every result code the library returns or raises, in one place. The error
// information file (errorinfo.json) has a message for each of them.
#include "platform/Types.h"

namespace wf {

// Standard codes.
constexpr HRESULT kOk = S_OK;
constexpr HRESULT kNothingDone = S_FALSE;
constexpr HRESULT kNoContainer = E_INVALIDARG;  // 0x80070057
constexpr HRESULT kGenericFailure = E_FAIL;     // 0x80004005
constexpr HRESULT kOutOfMemory =
    MakeResult(0x8007000Eu);  // memory ran out; nothing saved was changed

// Nested JSON member access.
constexpr HRESULT kJsonMemberAbsent = MakeResult(0x85040001u);
constexpr HRESULT kJsonMemberWrongType = MakeResult(0x85040002u);

// The JSON object component: reading and writing text and files.
constexpr HRESULT kJsonParseError = MakeResult(0x85040010u);  // malformed text (offset in message)
constexpr HRESULT kJsonNotObject = MakeResult(0x85040011u);   // the root value is not an object
constexpr HRESULT kJsonTooDeep = MakeResult(0x85040012u);     // nesting deeper than kMaxJsonDepth
constexpr HRESULT kJsonInvalidEncoding = MakeResult(0x85040013u);  // text is not valid UTF-8
constexpr HRESULT kJsonFileOpen = MakeResult(0x85040014u);         // file missing or unreadable
constexpr HRESULT kJsonFileWrite = MakeResult(0x85040015u);     // file could not be written whole
constexpr HRESULT kJsonFileTooLarge = MakeResult(0x85040016u);  // file larger than kMaxJsonFileSize
constexpr HRESULT kJsonFileNotRegular =
    MakeResult(0x85040017u);  // not written: the name is taken by a folder, FIFO, device or socket

// Workflow rules.
constexpr HRESULT kWfEmpty = MakeResult(0x88000000u);
constexpr HRESULT kWfNoStartNode = MakeResult(0x88000001u);
constexpr HRESULT kWfIsolatedNode = MakeResult(0x88000002u);
constexpr HRESULT kWfStepWithoutOut = MakeResult(0x88000004u);
constexpr HRESULT kWfOperationToStep = MakeResult(0x88000005u);
constexpr HRESULT kWfMultipleSuccessors = MakeResult(0x88000006u);
constexpr HRESULT kWfNoStartCandidate = MakeResult(0x88000007u);
constexpr HRESULT kWfFinalOperationCount = MakeResult(0x88000008u);
constexpr HRESULT kWfCycle = MakeResult(0x88000009u);  // a directed cycle among the nodes
// A node whose object type is neither operation (0) nor work step (1): it
// would have no place in the saved document.
constexpr HRESULT kWfUnknownObjectType = MakeResult(0x8800000Au);
constexpr HRESULT kWfElementNotFound =
    MakeResult(0x88000010u);  // no element of the route has the "id" asked for
constexpr HRESULT kWfElementAmbiguous =
    MakeResult(0x88000011u);  // more than one element of the route has the "id" asked for
constexpr HRESULT kWfSerialSpent =
    MakeResult(0x88000012u);  // the designer's serial reached 2147483647: no identifier is left

// Station catalogue.
constexpr HRESULT kCatalogueUnreadable =
    MakeResult(0x85060001u);  // not saved: the catalogue file on disk could not be read, and
                              // writing would replace it
constexpr HRESULT kStationNoID = MakeResult(0x85060002u);  // a station entry without an "ID" text
constexpr HRESULT kStationExists =
    MakeResult(0x85060003u);  // a station with this "ID" is already in the catalogue
constexpr HRESULT kStationUnknown =
    MakeResult(0x85060004u);  // no station with this "ID" in the catalogue

// Editing a property page by row caption.
constexpr HRESULT kPropertyEditForm = MakeResult(0x85070001u);  // an edit that is not CAPTION=VALUE
constexpr HRESULT kPropertyUnknownRow =
    MakeResult(0x85070002u);  // no row of the page has the caption
constexpr HRESULT kPropertyAmbiguousRow =
    MakeResult(0x85070003u);  // rows of several groups have the caption
constexpr HRESULT kPropertyBadValue =
    MakeResult(0x85070004u);  // the row's editor does not take the value

// Context-menu configuration.
constexpr HRESULT kMenuBadKind =
    MakeResult(0x85080001u);  // a menu kind that is not 0, 1 or 2, or one given twice
constexpr HRESULT kMenuNoCommandID =
    MakeResult(0x85080002u);  // no command identifier left for another command name

// Event scripts of the designer (`wfdesigner replay`).
constexpr HRESULT kScriptTooManyEvents =
    MakeResult(0x85090001u);  // more events than one script plays

// Editing the route.
constexpr HRESULT kEditRefused =
    MakeResult(0x850A0001u);  // the canvas is locked or browsed: its route is not edited

// Route sheets (`wfdesigner sheet`).
constexpr HRESULT kSheetUnknownFormat =
    MakeResult(0x850B0001u);  // a sheet format other than pdf, html, csv or md

// Nesting depth accepted when parsing JSON text: the parser (which does not
// recurse) stops at the first level deeper, so the writer and the copies
// (which do) never meet deeper values and cannot exhaust the stack.
constexpr int kMaxJsonDepth = 256;
// Largest JSON file read (1 GiB).
constexpr long long kMaxJsonFileSize = 1LL << 30;

}  // namespace wf
