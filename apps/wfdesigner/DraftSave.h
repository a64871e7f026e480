#pragma once
// `wfdesigner save ROUTE OUT --draft`: the route written as it stands, a
// draft (adapters/CWfDraft.h), whether or not it passes the rules. The exit
// status is 0 once OUT is written; the failures a save would refuse are
// printed after "ok", one a line, or listed in --json's "failures".
#include "RouteCommands.h"

namespace wfcli {

void SaveDraft(const RouteOptions& options);

}  // namespace wfcli
