#pragma once
// The route sheet as CSV for planning systems that import it: UTF-8 with a
// byte-order mark (so that spreadsheets read the Chinese text right), CRLF
// line ends, fields quoted where they hold a comma, quote or line break.
//
// Columns: 工序号, 工序名称, 工步号, 工步名称, 工位, 工位名称, 描述, 状态, then
// one column per extended row met in the sheet (captioned by the row's
// label, or GROUP/LABEL where two groups have rows of that label), in the
// order first met. Each operation gives a row of its own (step columns
// empty, its own station and properties), then one row per step under it
// (the operation's number and name repeated, the step's station and
// properties). Nodes the order does not reach follow, marked "未到达" in 状态.
#include <string>

class CWfRouteSheet;

class CWfSheetCsv {
public:
    static std::string Write(const CWfRouteSheet& sheet);
};
