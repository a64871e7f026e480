#pragma once
// The route sheet as Markdown: the title, the header as a list, the table
// (one row per operation, its steps in the rows below it with the step
// number filled in and the operation number left empty), and the nodes the
// order does not reach under their own heading. A cell's text is escaped so
// that no character of a name or value ends a cell, starts a format or
// becomes markup; line breaks and the rows of the property cell become <br>.
#include <string>

class CWfRouteSheet;

class CWfSheetMarkdown {
public:
    static std::string Write(const CWfRouteSheet& sheet);
    // A text as it stands in a cell or list item.
    static std::string Escape(const std::u16string& text);
};
