#pragma once
// A route written as it stands, valid or not: a draft. A planner whose
// route does not yet pass the rules keeps it in a draft, and the window's
// recovery copy is one too.
//
// A draft is a route document that the adapter's load reads back into the
// same container: every work node at the top of "WorkNodes" in container
// order (work steps too, each with its own record and no "Next", so that
// no step is loaded twice), every line in "WorkLines" in container order,
// and the document's other root members in their places. A draft carries
// "__draft__": true; the load leaves that member alone, so any reader of
// routes reads a draft as a route, and an ordinary save drops it.
//
// Capture runs where the container lives (it reads the elements);
// composing and writing only read the captured texts and may run on any
// thread.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "model/CDrawProcess.h"

class CJsonObject;

class CWfDraft {
public:
    static constexpr const char16_t* kMember = u"__draft__";
    static constexpr std::string_view kMemberUtf8 = "__draft__";

    // Compact record texts, in container order.
    struct Records {
        std::vector<std::string> nodes;
        std::vector<std::string> lines;
        std::size_t Bytes() const;
    };

    // Every work node's and line's record as it stands (PrevSave first),
    // one text each; a node's "Next" is left out. Linear in the records'
    // size.
    static Records Capture(CDrawProcess& process);
    // The same for up to count elements from at on (not past end), which
    // at then follows: a capture in parts, for a caller that lets other
    // work run between them and knows that no element changed meanwhile.
    using Position = CDrawProcess::ElementList::const_iterator;
    static void CaptureSome(Position& at, Position end, std::size_t count, Records& into);

    // Hands the draft's text to write in chunks: root's members in their
    // places, "WorkNodes" and "WorkLines" holding the records (added after
    // the others when root lacks them), and "__draft__" true when draft,
    // dropped otherwise. root is the text of a JSON object ("" for none).
    // Raises the JSON component's coded exception for a root that is not
    // an object; false once write returned false.
    static bool Compose(std::string_view root, const Records& records, bool draft,
                        const std::function<bool(std::string_view)>& write);
    static std::string Compose(std::string_view root, const Records& records, bool draft);

    // Whether a document is marked a draft.
    static bool IsDraft(const CJsonObject& document);
};
