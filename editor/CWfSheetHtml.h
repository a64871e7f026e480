#pragma once
// The route sheet as one self-contained HTML page: the header, the picture
// of the route (a PNG embedded in the page, shown at most as wide as the
// page), the table with each operation's steps in the rows below it, and
// the nodes the order does not reach under their own heading. Printed, the
// page is A4 with the table's caption row repeated on every sheet and the
// page number and count at the foot of each (print style sheet margin
// boxes). Every text of the route is escaped.
#include <string>

class CWfRouteSheet;

class CWfSheetHtml {
public:
    // png: the picture's file bytes, or empty for a page without one.
    static std::string Write(const CWfRouteSheet& sheet, const std::string& png);
    static std::string Escape(const std::u16string& text);
    static std::string Base64(const std::string& bytes);
};
