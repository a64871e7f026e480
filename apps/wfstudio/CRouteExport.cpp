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

// Paints the canvas on a printing context over the device, as the view
// prints a page: the zoom view maps the canvas's logical size onto the
// device's page.
void PaintOn(CWfDesignerView& view, CQtDC& dc) {
    dc.m_bPrinting = true;
    CPrintInfo info;
    info.m_rectDraw = CRect(CPoint(), dc.GetSurfaceSize());
    view.OnPrint(&dc, &info);
}

std::string WriteBytes(const std::string& path, const QByteArray& bytes) {
    std::string error;
    if (!wf::WriteFileAtomically(
            path, std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())), &error))
        return error.empty() ? "无法写入文件" : error;
    return {};
}

}  // namespace

CRouteExport::Format CRouteExport::FormatOfPath(const std::string& path) {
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
                                double scale) {
    const CSize total = view.GetTotalSize();
    if (total.cx <= 0 || total.cy <= 0) return "画布是空的";
    switch (format) {
    case Format::Png: {
        if (!(scale > 0)) return "比例必须大于 0";
        const int w = static_cast<int>(std::lround(total.cx * scale));
        const int h = static_cast<int>(std::lround(total.cy * scale));
        if (w < 1 || h < 1 || w > kMaxPngSide || h > kMaxPngSide)
            return std::to_string(w) + " × " + std::to_string(h) +
                   " 像素的图片太大";
        QImage image(w, h, QImage::Format_RGB32);
        if (image.isNull()) return "内存不足，无法生成图片";
        image.fill(Qt::white);
        CQtDC dc(image);
        PaintOn(view, dc);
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
        svg.setTitle(QStringLiteral("工艺路线"));
        {
            CQtDC dc(svg);
            if (!dc.IsValid()) return "无法创建 SVG 图形";
            PaintOn(view, dc);
        }
        return WriteBytes(path, bytes);
    }
    case Format::Pdf: {
        // The headless printer's page: the canvas at 96 units an inch.
        PrintJob job;
        job.title = u"工艺路线";
        job.extent = total;
        std::string error;
        if (WritePdfPage(path, job, [&view](CDC& dc, CPrintInfo& info) { view.OnPrint(&dc, &info); },
                         &error) != PrintOutcome::Printed)
            return error.empty() ? "无法写入文件" : error;
        return {};
    }
    }
    return "未知的格式";
}
