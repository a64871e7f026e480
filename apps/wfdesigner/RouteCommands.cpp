/*
 * Loads a route, checks or saves it, and prints the outcome as text or as one JSON object. The
 * caller's CJsonObject links the two halves: LoadAndSaveRoute fills it, and ReportRoute reads the
 * summary back from it. Loading must therefore come first, and the same object and code are then
 * handed to the report. The summary is copied into a tree of operations, so both output forms
 * print from the same data.
 */
#include "RouteCommands.h"

#include <cstdio>
#include <iostream>
#include <list>
#include <memory>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "Command.h"
#include "FailureText.h"
#include "adapters/C3DWfDataAdapter.h"
#include "foundation/FailureCode.h"
#include "foundation/JsonMemberAccess.h"
#include "model/CDrawProcess.h"
#include "platform/CString.h"

namespace wfcli {

// CLI11 keeps references to these fields and fills them during parsing, so options must outlive
// the app's parse.
void AddRouteOptions(CLI::App& command, RouteOptions& options) {
    AddRouteArgument(command, options.route);
    command.add_flag("--json", options.json, "Print the result as one JSON object");
    command.add_flag("--summary", options.summary,
                     "Print the saved operations in serial order with their steps");
}

// Each stage runs only if the one before returned 0, and the first failing code is returned
// unchanged. The process and adapter end with the call, so only saved and the code reach the
// caller.
HRESULT LoadAndSaveRoute(const RouteOptions& options, CJsonObject& saved, bool write) {
    const std::u16string path = platform::FromUtf8(options.route);
    CDrawProcess process;
    C3DWfDataAdapter adapter(&process);
    // The file is read once: the records take the two arrays out of the
    // document, and the save writes them back in order beside the other
    // members.
    // Running out of memory while reading is a code like any other failure.
    // A save appends members to the records where they stand; a check
    // without the ordered document reads only what the rules need.
    const HRESULT read = wf::CodeOf([&]() -> HRESULT {
        saved.CreateFromFile(path, C3DWfDataAdapter::RouteReading(write));
        return 0;
    });
    if (read != 0) return read;
    if (HRESULT code = adapter.LoadWFTakingFrom(saved); code != 0) return code;
    return write ? adapter.SaveWFTakingRecords(saved) : adapter.CheckWF();
}

// The cast to unsigned prints a negative code as its eight hex digits. Zero gives "0x00000000";
// ten characters and the terminator fit the buffer.
std::string Hex(HRESULT code) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08x", static_cast<unsigned>(code));
    return text;
}

namespace {

// A copied record with its nested steps. std::list may hold the type it is a member of while that
// type is still incomplete.
struct Operation {
    std::string id, name;
    LONG serial = 0;
    std::list<Operation> steps;
};

// Calls itself for each entry of "Next", and a record whose list is empty ends the recursion. The
// guard looks after the step objects for this scope, while op holds only copies and no pointer to
// them.
Operation Describe(const CJsonObject& record) {
    Operation op{platform::ToUtf8(record.GetStringValue(u"id")),
                 platform::ToUtf8(record.GetStringValue(u"name")),
                 record.GetLongValue(u"SerialNo"),
                 {}};
    auto [found, steps] = GetPropertyObjectArrayValue<CJsonObject>(record, u"Next");
    CListAutoClean<CJsonObject> guard(steps);
    for (CJsonObject* s : steps) op.steps.push_back(Describe(*s));
    return op;
}

// Keeps the order of the "WorkNodes" array as it stands in saved; nothing is sorted here by
// SerialNo.
std::list<Operation> Summary(const CJsonObject& saved) {
    std::list<Operation> ops;
    auto [found, records] = GetPropertyObjectArrayValue<CJsonObject>(saved, u"WorkNodes");
    CListAutoClean<CJsonObject> guard(records);
    for (CJsonObject* r : records) ops.push_back(Describe(*r));
    return ops;
}

// Nests steps to whatever depth the tree has. An operation without steps gets no "steps" member
// rather than an empty array.
void WriteOperation(rapidjson::Writer<rapidjson::StringBuffer>& w, const Operation& op) {
    w.StartObject();
    w.Key("id");
    w.String(op.id.c_str());
    w.Key("name");
    w.String(op.name.c_str());
    w.Key("SerialNo");
    w.Int(op.serial);
    if (!op.steps.empty()) {
        w.Key("steps");
        w.StartArray();
        for (const Operation& s : op.steps) WriteOperation(w, s);
        w.EndArray();
    }
    w.EndObject();
}

}  // namespace

void ReportRoute(const RouteOptions& options, HRESULT code, const CJsonObject& saved,
                 const std::string& file, const std::string& detail) {
    // Built before anything is printed, and left empty on failure, when saved may not hold a
    // finished route.
    const std::list<Operation> ops =
        code == 0 && options.summary ? Summary(saved) : std::list<Operation>{};
    if (options.json) {
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
        w.StartObject();
        w.Key("code");
        w.String(Hex(code).c_str());
        w.Key("message");
        w.String(code == 0 ? "ok" : FailureMessage(code, detail).c_str());
        // The member appears only for file codes: 0x85040013 masks to 0x85040010 and matches,
        // while 0x85040020 does not.
        if (IsFileFailure(code)) {
            w.Key("file");
            w.String(file.c_str());
        }
        if (code == 0 && options.summary) {
            w.Key("operations");
            w.StartArray();
            for (const Operation& op : ops) WriteOperation(w, op);
            w.EndArray();
        }
        w.EndObject();
        std::cout << buffer.GetString() << "\n";
    } else {
        if (code != 0) {
            // ReportFailure prints through printf, so text still held by cout goes out first to
            // keep the order. It also sets the exit status to 1, hence the early return.
            std::cout << std::flush;
            ReportFailure(code, detail, file);
            return;
        }
        std::cout << "ok\n";
        int n = 0;
        for (const Operation& op : ops) {
            // The leading number counts positions from 1 and is independent of the serial, as in
            // "1. Drill [id 7, 工序号 10]".
            std::cout << ++n << ". " << op.name << " [id " << op.id << ", 工序号 " << op.serial
                      << "]\n";
            // The text form stops at this level; steps nested deeper show only in the JSON form.
            for (const Operation& s : op.steps) {
                std::cout << "     - " << s.name << " [id " << s.id << ", 工步号 " << s.serial
                          << "]\n";
            }
        }
    }
    SetExitCode(code == 0 ? 0 : 1);
}

}  // namespace wfcli
