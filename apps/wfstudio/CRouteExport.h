#pragma once
// Pictures of the route for a planner's documents: PNG at a chosen scale,
// SVG and PDF, of the box the drawing covers plus a margin (or of the
// selection alone). The view maps that box onto the picture's page,
// keeping its proportions, and the elements draw themselves straight onto
// the picture's device (vector drawing in SVG and PDF). Files are
// written with the library's atomic file writer.
#include <QCoreApplication>

#include <string>

class CWfDesignerView;

class CRouteExport {
    Q_DECLARE_TR_FUNCTIONS(CRouteExport)

public:
    enum class Format { Png, Svg, Pdf };

    // Empty on success, else what failed. scale is device pixels per
    // logical unit (PNG only; SVG and PDF use the logical size, the PDF at
    // 96 units an inch).
    static std::string Write(CWfDesignerView& view, Format format, const std::string& path,
                             double scale = 1.0, bool selectionOnly = false);
    static Format FormatOfPath(const std::string& path);
};
