/*
 * Draws the designer view's picture as PNG, SVG or PDF and writes it to a path. Write measures the
 * drawing first and refuses an empty box, then prepares a device of that size for the chosen
 * format and lets the view paint itself onto it. PNG applies the scale and has a size limit, SVG
 * is gathered in memory and written in one go, and PDF hands a paint callback to the page writer.
 * Failures come back as text for the planner.
 */
#include "CRouteExport.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QSvgGenerator>

#include <cmath>
#include <string_view>

#include "designer/CWfDesignerView.h"
#include "platform/AtomicFile.h"
#include "platform/CView.h"
#include "platform/qt/CQtDC.h"
#include "platform/qt/QtPdfPage.h"

namespace {

constexpr int kMaxPngSide = 16384;

// Paints the area on a printing context over the device: the view maps
// the area onto the device's page.
void PaintOn(CWfDesignerView& view, CQtDC& dc, const CRect& area, bool selectionOnly) {
    dc.m_bPrinting = true;
    view.PrintArea(&dc, area, selectionOnly);
}

std::string WriteBytes(const std::string& path, const QByteArray& bytes) {
    std::string error;
    // An empty result means success to the caller, so a failure that gives no reason gets a
    // general text instead.
    if (!wf::WriteFileAtomically(
            path, std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())), &error))
        return error.empty() ? CRouteExport::tr("无法写入文件").toStdString() : error;
    return {};
}

}  // namespace

CRouteExport::Format CRouteExport::FormatOfPath(const std::string& path) {
    // Only the path's side is lowered, so end must be given in lower case: "route.SVG" matches
    // ".svg". A path shorter than end is refused first, which keeps the index from wrapping below
    // zero.
    const auto ends = [&path](std::string_view end) {
        if (path.size() < end.size()) return false;
        for (size_t i = 0; i < end.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(path[path.size() - end.size() + i])) !=
                end[i])
                return false;
        return true;
    };
    if (ends(".svg")) return Format::Svg;
    if (ends(".pdf")) return Format::Pdf;
    return Format::Png;
}

std::string CRouteExport::Write(CWfDesignerView& view, Format format, const std::string& path,
                                double scale, bool selectionOnly) {
    const CRect area = view.GetDrawingBounds(selectionOnly);
    if (area.IsRectEmpty())
        return (selectionOnly ? tr("未选中元素") : tr("画布是空的")).toStdString();
    const CSize total = area.Size();
    switch (format) {
    case Format::Png: {
        // Written as a negation so that NaN is refused along with zero and negative scales.
        if (!(scale > 0)) return tr("比例必须大于 0").toStdString();
        const int w = static_cast<int>(std::lround(total.cx * scale));
        const int h = static_cast<int>(std::lround(total.cy * scale));
        // The limit applies to each side after scaling: 10000 units at scale 2 give 20000 pixels
        // and are refused, while 16384 exactly passes.
        if (w < 1 || h < 1 || w > kMaxPngSide || h > kMaxPngSide)
            return tr("%1 × %2 像素的图片太大").arg(w).arg(h).toStdString();
        QImage image(w, h, QImage::Format_RGB32);
        if (image.isNull()) return tr("内存不足，无法生成图片").toStdString();
        // A new QImage holds uninitialised pixels, so the background must be filled before the
        // view paints.
        image.fill(Qt::white);
        CQtDC dc(image);
        PaintOn(view, dc, area, selectionOnly);
        std::string error;
        if (dc.SavePng(path, &error) != wf::WriteStatus::kWritten) return error;
        return {};
    }
    case Format::Svg: {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(QSize(total.cx, total.cy));
        svg.setViewBox(QRect(0, 0, total.cx, total.cy));
        svg.setTitle(tr("工艺路线"));
        {
            CQtDC dc(svg);
            if (!dc.IsValid()) return tr("无法创建 SVG 图形").toStdString();
            PaintOn(view, dc, area, selectionOnly);
        }
        // The context's block has closed by now: QSvgGenerator completes its document when
        // painting ends, so the bytes are used only after that.
        return WriteBytes(path, bytes);
    }
    case Format::Pdf: {
        // The headless printer's page: the canvas at 96 units an inch.
        PrintJob job;
        job.title = tr("工艺路线").toStdU16String();
        job.extent = total;
        std::string error;
        const auto paint = [&](CDC& dc, CPrintInfo&) { view.PrintArea(&dc, area, selectionOnly); };
        if (WritePdfPage(path, job, paint, &error) != PrintOutcome::Printed)
            return error.empty() ? tr("无法写入文件").toStdString() : error;
        return {};
    }
    }
    return tr("未知的格式").toStdString();
}
