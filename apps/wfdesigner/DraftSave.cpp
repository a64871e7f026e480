/*
 * Writes a route to the output path as a draft, with rule failures listed but not enforced. The
 * document is read once and its records are loaded into a process, which is then both checked and
 * captured for writing. A read, load or write failure goes to ReportRoute, which prints it and
 * sets the exit status. The success output comes only after the file has been written.
 */
#include "DraftSave.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <iostream>

#include "Command.h"
#include "FailureText.h"
#include "PrintableText.h"
#include "adapters/C3DWfDataAdapter.h"
#include "adapters/CWfDraft.h"
#include "adapters/CWfRouteCheck.h"
#include "platform/AtomicFile.h"
#include "foundation/ErrorCodes.h"
#include "foundation/FailureCode.h"
#include "model/CDrawObject.h"
#include "model/CDrawProcess.h"
#include "platform/CString.h"

namespace wfcli {
namespace {

// One failed rule, as text ready to print. id and name stay empty when the failure names no
// element.
struct Refusal {
    std::string code, message, id, name;
};

void Print(const RouteOptions& options, const std::vector<Refusal>& refusals) {
    if (!options.json) {
        std::cout << "ok (draft)\n";
        for (const Refusal& r : refusals) {
            std::cout << r.code << " " << r.message;
            // An empty id drops the whole bracket, name included. Id 7 with name Drill prints "
            // [id 7 Drill]", and without a name " [id 7]".
            if (!r.id.empty())
                std::cout << " [id " << r.id << (r.name.empty() ? "" : " ") << r.name << "]";
            std::cout << "\n";
        }
        return;
    }
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
    w.StartObject();
    w.Key("code");
    // The code is zero even when the failures array has entries, because the draft itself was
    // written.
    w.String(Hex(0).c_str());
    w.Key("message");
    w.String("ok");
    w.Key("draft");
    w.Bool(true);
    w.Key("failures");
    w.StartArray();
    for (const Refusal& r : refusals) {
        w.StartObject();
        w.Key("code");
        w.String(r.code.c_str());
        w.Key("message");
        w.String(r.message.c_str());
        if (!r.id.empty()) {
            w.Key("id");
            w.String(r.id.c_str());
            w.Key("name");
            w.String(r.name.c_str());
        }
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
    std::cout << buffer.GetString() << "\n";
}

}  // namespace

void SaveDraft(const RouteOptions& options) {
    CJsonObject document;
    CDrawProcess process;
    // The adapter works on process through this pointer, so process is declared first and outlives
    // it.
    C3DWfDataAdapter adapter(&process);
    // Read once, as the ordinary save reads: the records take the route out
    // of the document, whose other members the draft keeps in their places.
    HRESULT code = wf::CodeOf([&]() -> HRESULT {
        document.CreateFromFile(platform::FromUtf8(options.route),
                                C3DWfDataAdapter::RouteReading(true));
        return adapter.LoadWFTakingFrom(document);
    });
    if (code != 0) {
        ReportRoute(options, code, document, options.route);
        return;
    }
    std::vector<Refusal> refusals;
    // Failures are only collected here. None of them touches code, so a route that breaks rules
    // still goes on to be written.
    for (const CWfRouteFailure& f : CWfRouteCheck::Run(process)) {
        Refusal r{Hex(f.code), FailureMessage(f.code), {}, {}};
        if (f.element) {
            r.id = PrintableText(f.element->GetID());
            r.name = PrintableText(f.element->GetName());
        }
        refusals.push_back(std::move(r));
    }
    std::string error;
    code = wf::CodeOf([&]() -> HRESULT {
        // The root text and the records are both complete before the write starts, so a failure in
        // preparing them comes before WriteFileAtomically is called.
        const std::string root = document.ToJsonUtf8();
        const CWfDraft::Records records = CWfDraft::Capture(process);
        const bool written =
            wf::WriteFileAtomically(options.out, [&](const wf::ChunkWrite& write) {
                return CWfDraft::Compose(root, records, true, write);
            }, &error);
        return written ? 0 : wf::kJsonFileWrite;
    });
    if (code != 0) {
        // From here on the file concerned is the output, not the route, and error carries the
        // reason of a failed write.
        ReportRoute(options, code, document, options.out, error);
        return;
    }
    Print(options, refusals);
    SetExitCode(0);
}

}  // namespace wfcli
