#pragma once
// The compare of two routes written for a reader: one line per difference
// and a summary line, or one JSON object. Values are the records' JSON text
// (UTF-8, unescaped); a member a record lacks shows as "(none)" in the text
// and is left out of the JSON.
//
// Text lines:
//   added node 17 "工步17"
//   removed line 23 (12 -> 13)
//   changed node 4 "工序1": name "工序1" -> "精车"
//   moved node 8 "工序2": Location [300,100] -> [340,120]
//   reconnected line 21 (4 -> 12): EndID "8" -> "12"
//   summary: 5 differences; nodes 1 added, 0 removed, 2 changed, 1 moved;
//   lines 0 added, 1 removed, 0 changed, 1 reconnected
// (the summary is one line; with no difference it reads
// "summary: same, 12 nodes and 11 lines").
//
// JSON: {"same", "old": {"nodes", "lines"}, "new": {...}, "summary":
// {"nodes": {"added", "removed", "changed", "moved"}, "lines": {"added",
// "removed", "changed", "reconnected"}}, "differences": [{"kind",
// "element" ("node" or "line"), "id", "name", lines: "start", "end" (and
// "oldStart", "oldEnd" when re-connected or removed), "members":
// [{"member", "old", "new"}]}]}. A "station_id" member also gives
// "oldCaption" / "newCaption" when the catalogue names the station.
#include <map>
#include <string>

#include "adapters/CWfRouteDiff.h"

class CWfRouteDiffReport {
public:
    // Station identifier -> caption, from the station catalogue.
    using Captions = std::map<std::string, std::string>;

    static std::string Text(const CWfRouteDiff& diff, const Captions& captions = {});
    static std::string Json(const CWfRouteDiff& diff, const Captions& captions = {});
    // The summary line alone, without its "summary: " and newline.
    static std::string Summary(const CWfRouteDiff& diff);
    // One difference as its text line, without the newline.
    static std::string Line(const CWfRouteDiff::Difference& d, const Captions& captions = {});
};
