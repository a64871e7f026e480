// wfdesigner sheet ROUTE -o OUT [--format pdf|html|csv|md] [--catalogue-dir DIR]:
// the route sheet for the shop floor (editor/CWfRouteSheet.h): operations
// in product-line order with their steps, stations and extended rows. The
// format is OUT's ending unless --format names it. PDF and HTML carry the
// picture of the whole route; the PDF is drawn on A4 pages through the
// printing binding. A route that breaks the rules still gets its sheet,
// which says so; the command then tells the failure too and still exits 0.
// Bad input (a route that cannot be read, an unknown format, an output that
// cannot be written) is a coded failure with exit status 1, as for check.
#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "CatalogueFolder.h"
#include "Command.h"
#include "FailureText.h"
#include "PrintableText.h"
#include "adapters/C3DWfDataAdapter.h"
#include "designer/CWfCanvasPainter.h"
#include "editor/CWfRouteSheet.h"
#include "editor/CWfSheetCsv.h"
#include "editor/CWfSheetHtml.h"
#include "editor/CWfSheetMarkdown.h"
#include "editor/CWfSheetPages.h"
#include "foundation/CJsonObject.h"
#include "foundation/CVantorException.h"
#include "foundation/ErrorCodes.h"
#include "foundation/FailureCode.h"
#include "model/CDrawProcess.h"
#include "platform/AtomicFile.h"
#include "platform/CString.h"
#include "platform/CView.h"
#include "platform/qt/CQtDC.h"
#include "platform/qt/QtPdfPage.h"

namespace {

enum class Format { Pdf, Html, Csv, Markdown, Unknown };

// Width in pixels of the HTML page's picture: twice the printed content
// width, so that the picture stays sharp on paper.
constexpr int kHtmlPictureWidth = 1436;

struct SheetOptions {
    std::string route;
    std::string out;
    std::string format;
    std::string catalogueDir;
};

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

Format FormatOf(const SheetOptions& options) {
    std::string name = Lower(options.format);
    if (name.empty()) {
        const std::string out = Lower(options.out);
        const size_t dot = out.rfind('.');
        const size_t slash = out.rfind('/');
        if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
            return Format::Unknown;
        name = out.substr(dot + 1);
    }
    if (name == "pdf") return Format::Pdf;
    if (name == "html" || name == "htm") return Format::Html;
    if (name == "csv") return Format::Csv;
    if (name == "md" || name == "markdown") return Format::Markdown;
    return Format::Unknown;
}

// The drawing's extent after its lines are settled, as the canvas shows it.
CSize SettledExtent(CDrawProcess& process) {
    CWfCanvasPainter::SettleRoutes(process);
    const CQtDC probe(CSize(1, 1));
    return CWfCanvasPainter::MeasureExtent(probe, process, CSize(0, 0));
}

// The picture of the whole route as PNG bytes, fitted to the picture's width
// (and to what a surface holds); empty when it cannot be made.
std::string RoutePng(CDrawProcess& process, CSize extent) {
    if (extent.cx < 1 || extent.cy < 1) return {};
    double scale = static_cast<double>(kHtmlPictureWidth) / extent.cx;
    scale = std::min(scale, static_cast<double>(CDC::kMaxSurfaceSide) / extent.cy);
    const int width = std::max(1, static_cast<int>(extent.cx * scale));
    const int height = std::max(1, static_cast<int>(extent.cy * scale));
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull()) return {};
    image.fill(Qt::white);
    {
        CQtDC dc(image);
        dc.m_bPrinting = true;
        CWfSheetPages::PaintRoute(dc, process, extent, CRect(0, 0, width, height));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) return {};
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

// Writes the sheet; empty on success, else why not.
std::string WriteSheet(Format format, const CWfRouteSheet& sheet, CDrawProcess& process,
                       const std::string& out, int* pages) {
    std::string bytes;
    switch (format) {
    case Format::Csv: bytes = CWfSheetCsv::Write(sheet); break;
    case Format::Markdown: bytes = CWfSheetMarkdown::Write(sheet); break;
    case Format::Html: {
        CQtDC::EnsureGuiApplication();
        bytes = CWfSheetHtml::Write(sheet, RoutePng(process, SettledExtent(process)));
        break;
    }
    case Format::Pdf: {
        CQtDC::EnsureGuiApplication();
        CWfSheetPages layout(sheet, &process, SettledExtent(process));
        PrintJob job;
        job.title = std::u16string(wfsheet::kTitle) + u"：" + sheet.m_routeName;
        job.extent = CWfSheetPages::kPage;
        std::string error;
        const auto paint = [&layout](CDC& dc, CPrintInfo& info) { layout.Print(dc, info); };
        if (WritePdfPage(out, job, paint, &error) != PrintOutcome::Printed)
            return error.empty() ? "the file cannot be written" : error;
        *pages = layout.GetPageCount();
        return {};
    }
    case Format::Unknown: return "unknown format";
    }
    std::string error;
    if (!wf::WriteFileAtomically(out, bytes, &error))
        return error.empty() ? "the file cannot be written" : error;
    return {};
}

int RunSheet(const SheetOptions& options) {
    const Format format = FormatOf(options);
    if (format == Format::Unknown) {
        wfcli::ReportFailure(wf::kSheetUnknownFormat,
                             options.format.empty() ? "the output's name ends in no known format"
                                                    : "--format " + options.format);
        return 1;
    }
    CDrawProcess process;
    {
        CJsonObject document;
        C3DWfDataAdapter adapter(&process);
        // The formats with a picture load the nodes' pictures too; the
        // others let the records take the document's values.
        const bool picture = format == Format::Pdf || format == Format::Html;
        const HRESULT code = wf::CodeOf([&]() -> HRESULT {
            if (picture) return adapter.LoadWFFromFile(platform::FromUtf8(options.route), document);
            document.CreateFromFile(platform::FromUtf8(options.route));
            return adapter.LoadWFTakingFrom(document);
        });
        if (code != 0) {
            wfcli::ReportFailure(code, {}, options.route);
            return 1;
        }
    }
    CWfSheetCatalogue catalogue;
    const wfcli::CatalogueRead read =
        wfcli::WithCatalogue(options.catalogueDir, "using the built-in items",
                             [&](CWFStationItemHelper& c) { catalogue = CWfRouteSheet::ReadCatalogue(c); });
    if (read.failure != S_OK) {
        wfcli::ReportFailure(read.failure, read.detail);
        return 1;
    }
    CWfRouteSheet sheet = CWfRouteSheet::Build(process, catalogue);
    sheet.m_routeName = platform::FromUtf8(options.route);
    sheet.m_date = CWfRouteSheet::Today();

    int pages = 0;
    const std::string error = WriteSheet(format, sheet, process, options.out, &pages);
    if (!error.empty()) {
        wfcli::ReportFailure(wf::kJsonFileWrite, error, options.out);
        return 1;
    }
    size_t steps = 0;
    for (const CWfSheetOperation& op : sheet.m_operations) steps += op.steps.size();
    std::printf("%s: %zu operations, %zu steps", wfcli::PrintableText(platform::FromUtf8(options.out)).c_str(),
                sheet.m_operations.size(), steps);
    if (pages) std::printf(", %d pages", pages);
    if (!sheet.m_unreached.empty()) std::printf(", %zu nodes not reached", sheet.m_unreached.size());
    std::printf("\n");
    if (sheet.m_code != 0) {
        std::printf("the route does not pass the check: 0x%08x %s\n",
                    static_cast<unsigned>(sheet.m_code),
                    wfcli::PrintableText(sheet.m_message).c_str());
    }
    return 0;
}

const wfcli::CommandRegistrar kRegistrar(55, [](CLI::App& app) {
    auto* cmd = app.add_subcommand(
        "sheet", "Write the route sheet: operations in product-line order with their steps");
    auto options = std::make_shared<SheetOptions>();
    wfcli::AddRouteArgument(*cmd, options->route);
    cmd->add_option("-o,--output", options->out, "File to write: .pdf, .html, .csv or .md")
        ->required()
        ->type_name("OUT");
    cmd->add_option("--format", options->format,
                    "pdf, html, csv or md (default: from the ending of OUT)")
        ->type_name("FORMAT");
    cmd->add_option("--catalogue-dir", options->catalogueDir,
                    "Folder that holds ProductLine/WFStationItem.json")
        ->type_name("DIR");
    cmd->callback([options] {
        try {
            wfcli::SetExitCode(RunSheet(*options));
        } catch (const CVantorException& e) {
            wfcli::ReportFailure(e.GetCode(), platform::ToUtf8(e.GetMessage()));
        }
    });
});

}  // namespace
