#pragma once
// What `check` and `save` share: load a route file through the data adapter,
// validate and save it, and print the outcome.
#include <CLI/CLI.hpp>

#include <string>

#include "foundation/CJsonObject.h"
#include "platform/Types.h"

namespace wfcli {

struct RouteOptions {
    std::string route;
    std::string out;  // save only
    bool json = false;
    bool summary = false;
    bool draft = false;  // save only: the route as it stands, no rule checked
};

// A code as the tool prints it: "0x88000006".
std::string Hex(HRESULT code);

// Adds the options both commands take: ROUTE, --json, --summary.
void AddRouteOptions(CLI::App& command, RouteOptions& options);

// Reads options.route once into saved, loads the workflow from it and saves
// it with SaveWF into saved, which so keeps the input's other root members.
// Without write, the rules are checked and saved is left as loaded. Returns 0
// or the failing code.
HRESULT LoadAndSaveRoute(const RouteOptions& options, CJsonObject& saved, bool write = true);

// Prints "ok" or "0x%08x message" (or one JSON object with --json), the
// summary when asked and the route saved, and sets the exit status. A file
// failure names file (in --json as the member "file"); detail (the system's
// reason of a failed write) follows the message.
void ReportRoute(const RouteOptions& options, HRESULT code, const CJsonObject& saved,
                 const std::string& file, const std::string& detail = {});

}  // namespace wfcli
