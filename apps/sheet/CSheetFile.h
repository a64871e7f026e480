#pragma once
// A route sheet (editor/CWfRouteSheet.h) written to a file in one of its
// formats, for both programs: CSV, Markdown, HTML with the route's picture
// embedded as PNG, or PDF pages (A4) drawn through the printing binding.
// Files are written atomically. The formats with a picture first settle the
// process's line routes, as painting the canvas would.
#include <string>

class CDrawProcess;
class CWfRouteSheet;
class QPrinter;

class CSheetFile {
public:
    enum class Format { Pdf, Html, Csv, Markdown, Unknown };

    // "pdf", "html" (or "htm"), "csv", "md" (or "markdown"), in any case.
    static Format FormatOfName(const std::string& name);
    // By the path's ending.
    static Format FormatOfPath(const std::string& path);
    static bool HasPicture(Format format) { return format == Format::Pdf || format == Format::Html; }

    // Empty on success, else why the file was not written. pages, when
    // given, receives the number of pages of a PDF (0 for other formats).
    static std::string Write(Format format, const CWfRouteSheet& sheet, CDrawProcess& process,
                             const std::string& path, int* pages = nullptr);

    // Paints the sheet's PDF pages on a printer (a preview's), as the PDF
    // file has them.
    static void PrintPages(const CWfRouteSheet& sheet, CDrawProcess& process, QPrinter& printer);
};
