/*
 * Paints a print job into a PDF held in memory and hands the finished bytes to an atomic file
 * write. The page loop knows nothing of PDF: it needs only a drawing context and the paged device
 * behind it. An empty extent or an unusable context is refused before the write, so the file at
 * the path is left as it was.
 */
#include "platform/qt/QtPdfPage.h"

#include <QBuffer>
#include <QByteArray>
#include <QPageSize>
#include <QPdfWriter>

#include <string_view>

#include "platform/AtomicFile.h"
#include "platform/CView.h"
#include "platform/qt/CQtDC.h"
#include "platform/qt/QtWindowConvert.h"

namespace {

// Device units of the page per inch; logical units of the canvas map one to one.
constexpr int kResolution = 96;

}  // namespace

// The page limit is read after each paint, so the callback may set m_nMaxPage while it draws. With
// a limit of 3, page 3 is painted and the loop ends without opening a fourth. At least one page is
// painted whatever the limit.
void PaintJobPage(CQtDC& dc, QPagedPaintDevice& device, const PrintJob& job,
                  const IPrintService::PaintPage& paint) {
    dc.m_bPrinting = true;
    CPrintInfo info;
    info.m_bPreview = job.mode == PrintMode::Preview;
    info.m_rectDraw = CRect(CPoint(), dc.GetSurfaceSize());
    for (;; ++info.m_nCurPage) {
        paint(dc, info);
        if (info.m_nCurPage >= info.m_nMaxPage || !device.newPage()) break;
    }
}

PrintOutcome WritePdfPage(const std::string& path, const PrintJob& job,
                          const IPrintService::PaintPage& paint, std::string* error) {
    if (job.extent.cx <= 0 || job.extent.cy <= 0) {
        if (error) *error = "nothing to print: the extent is empty";
        return PrintOutcome::Failed;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner block ends the context first and the writer after it; a PDF is complete only
        // once painting on it has ended, so bytes must not be read inside the block.
        QPdfWriter pdf(&buffer);
        pdf.setResolution(kResolution);
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        // Points are 1/72 inch, so an extent of 960 units becomes 960 * 72 / 96 = 720 points.
        // ExactMatch stops Qt from swapping in a standard paper size that is merely close.
        pdf.setPageSize(QPageSize(QSizeF(job.extent.cx * 72.0 / kResolution,
                                         job.extent.cy * 72.0 / kResolution),
                                  QPageSize::Point, QString(), QPageSize::ExactMatch));
        pdf.setTitle(wfqtwin::ToQt(job.title));
        CQtDC dc(pdf);
        if (!dc.IsValid()) {
            if (error) *error = "the PDF page cannot be drawn on";
            return PrintOutcome::Failed;
        }
        PaintJobPage(dc, pdf, job, paint);
    }
    std::string why;
    if (!wf::WriteFileAtomically(
            path, std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())), &why)) {
        if (error) *error = why.empty() ? "the file cannot be written" : why;
        return PrintOutcome::Failed;
    }
    return PrintOutcome::Printed;
}
