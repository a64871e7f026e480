#pragma once
// Pictures of the whole canvas for a planner's documents: PNG at a chosen
// scale, SVG and PDF. Each goes through the printing branch of the zoom
// view's mapping: the canvas's logical size is mapped onto the picture's
// page, keeping its proportions, and the elements draw themselves straight
// onto the picture's device (vector drawing in SVG and PDF). Files are
// written with the library's atomic file writer.
#include <string>

class CWfDesignerView;

class CRouteExport {
public:
    enum class Format { Png, Svg, Pdf };

    // Empty on success, else what failed. scale is device pixels per
    // logical unit (PNG only; SVG and PDF use the logical size, the PDF at
    // 96 units an inch).
    static std::string Write(CWfDesignerView& view, Format format, const std::string& path,
                             double scale = 1.0);
    static Format FormatOfPath(const std::string& path);
};
