/*
 * Turns a route sheet into a file or printed pages. Write branches on the format: CSV, Markdown
 * and HTML are built whole in memory and share one atomic write at the end, while PDF returns from
 * its own case because WritePdfPage produces the file. HTML and PDF first go through
 * SettledExtent, which changes the caller's process, and the extent it returns sizes the picture
 * or the page layout.
 */
#include "CSheetFile.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QPrinter>

#include <algorithm>
#include <cctype>

#include "designer/CWfCanvasPainter.h"
#include "editor/CWfRouteSheet.h"
#include "editor/CWfSheetCsv.h"
#include "editor/CWfSheetHtml.h"
#include "editor/CWfSheetMarkdown.h"
#include "editor/CWfSheetPages.h"
#include "model/CDrawProcess.h"
#include "platform/AtomicFile.h"
#include "platform/CView.h"
#include "platform/qt/CQtDC.h"
#include "platform/qt/QtPdfPage.h"

namespace {

// Width in pixels of the HTML page's picture: twice the printed content
// width, so that the picture stays sharp on paper.
constexpr int kHtmlPictureWidth = 1436;

std::string Lower(std::string text) {
    // std::tolower is undefined for negative values other than EOF, so each byte passes through
    // unsigned char.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The drawing's extent after its lines are settled, as the canvas shows it.
CSize SettledExtent(CDrawProcess& process) {
    CQtDC::EnsureGuiApplication();
    // Settling comes before measuring, since moved lines can change the extent; the one-pixel
    // surface only serves the measurement.
    CWfCanvasPainter::SettleRoutes(process);
    const CQtDC probe(CSize(1, 1));
    return CWfCanvasPainter::MeasureExtent(probe, process, CSize(0, 0));
}

// The picture of the whole route as PNG bytes, fitted to the picture's width
// (and to what a surface holds); empty when it cannot be made.
std::string RoutePng(CDrawProcess& process, CSize extent) {
    if (extent.cx < 1 || extent.cy < 1) return {};
    double scale = static_cast<double>(kHtmlPictureWidth) / extent.cx;
    // The smaller scale wins, so a very tall drawing also gets narrower and keeps its proportions.
    // An extent of 718 x 500 starts at scale 2, giving 1436 x 1000 unless the side limit is lower.
    scale = std::min(scale, static_cast<double>(CDC::kMaxSurfaceSide) / extent.cy);
    const int width = std::max(1, static_cast<int>(extent.cx * scale));
    // Truncation can reach 0 on a flat drawing: 5000 x 2 scales by 0.2872 to a height of 0.57,
    // which is raised to 1.
    const int height = std::max(1, static_cast<int>(extent.cy * scale));
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull()) return {};
    image.fill(Qt::white);
    {
        // The block ends the device context before the image is encoded below.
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

PrintJob SheetJob(const CWfRouteSheet& sheet, PrintMode mode) {
    PrintJob job;
    job.mode = mode;
    job.title = std::u16string(wfsheet::kTitle) + u"：" + sheet.m_routeName;
    job.extent = CWfSheetPages::kPage;
    return job;
}

}  // namespace

CSheetFile::Format CSheetFile::FormatOfName(const std::string& name) {
    const std::string lower = Lower(name);
    if (lower == "pdf") return Format::Pdf;
    if (lower == "html" || lower == "htm") return Format::Html;
    if (lower == "csv") return Format::Csv;
    if (lower == "md" || lower == "markdown") return Format::Markdown;
    return Format::Unknown;
}

CSheetFile::Format CSheetFile::FormatOfPath(const std::string& path) {
    const size_t dot = path.rfind('.');
    const size_t slash = path.rfind('/');
    // A dot before the last slash belongs to a folder name, so "v1.2/sheet" is Unknown.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return Format::Unknown;
    return FormatOfName(path.substr(dot + 1));
}

std::string CSheetFile::Write(Format format, const CWfRouteSheet& sheet, CDrawProcess& process,
                              const std::string& path, int* pages) {
    if (pages) *pages = 0;
    std::string bytes;
    switch (format) {
    case Format::Csv: bytes = CWfSheetCsv::Write(sheet); break;
    case Format::Markdown: bytes = CWfSheetMarkdown::Write(sheet); break;
    // A failed picture arrives as an empty string and does not stop the write.
    case Format::Html: bytes = CWfSheetHtml::Write(sheet, RoutePng(process, SettledExtent(process))); break;
    case Format::Pdf: {
        CWfSheetPages layout(sheet, &process, SettledExtent(process));
        std::string error;
        const auto paint = [&layout](CDC& dc, CPrintInfo& info) { layout.Print(dc, info); };
        // An empty return means success, so a failure without a message gets a general one.
        if (WritePdfPage(path, SheetJob(sheet, PrintMode::Direct), paint, &error) !=
            PrintOutcome::Printed)
            return error.empty() ? "the file cannot be written" : error;
        if (pages) *pages = layout.GetPageCount();
        return {};
    }
    case Format::Unknown: return "unknown format";
    }
    std::string error;
    if (!wf::WriteFileAtomically(path, bytes, &error))
        return error.empty() ? "the file cannot be written" : error;
    return {};
}

void CSheetFile::PrintPages(const CWfRouteSheet& sheet, CDrawProcess& process,
                            QPrinter& printer) {
    CWfSheetPages layout(sheet, &process, SettledExtent(process));
    CQtDC dc(printer);
    // Without a valid printer surface nothing is painted, and the void return reports nothing.
    if (!dc.IsValid()) return;
    PaintJobPage(dc, printer, SheetJob(sheet, PrintMode::Preview),
                 [&layout](CDC& page, CPrintInfo& info) { layout.Print(page, info); });
}
