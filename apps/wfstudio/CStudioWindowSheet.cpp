// File > 导出工艺卡: the route sheet of the canvas's route (editor/
// CWfRouteSheet.h) in the format the chosen file's ending names, PDF when
// it names none. A PDF sheet is then shown in Qt's print preview, from which
// the planner may also print it; the preview is opened window-modal without
// waiting, and deletes itself when closed.
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <memory>

#include "CCanvasHost.h"
#include "CSheetFile.h"
#include "CStudioStatusBar.h"
#include "CStudioWindow.h"
#include "designer/CWfDesignerView.h"
#include "editor/CWfRouteSheet.h"
#include "foundation/CVantorException.h"
#include "platform/CString.h"

void CStudioWindow::OnExportSheet() {
    QString path = m_prompts.askPath(true, tr("工艺卡 (*.pdf *.html *.csv *.md)"),
                                     SuggestedPath(".pdf"));
    if (path.isEmpty()) return;
    if (CSheetFile::FormatOfPath(path.toStdString()) == CSheetFile::Format::Unknown)
        path += QLatin1String(".pdf");
    const CSheetFile::Format format = CSheetFile::FormatOfPath(path.toStdString());
    CDrawProcess* process = m_canvas->View()->GetProcess();

    auto sheet = std::make_shared<CWfRouteSheet>();
    std::string error;
    try {
        *sheet = CWfRouteSheet::Build(*process, CWfRouteSheet::ReadCatalogue(m_catalogue));
        sheet->m_routeName =
            platform::FromUtf8((m_path.isEmpty() ? tr("未命名") : QFileInfo(m_path).fileName())
                                   .toStdString());
        sheet->m_date = CWfRouteSheet::Today();
        error = CSheetFile::Write(format, *sheet, *process, path.toStdString());
    } catch (const CVantorException& e) {
        error = e.what();
    }
    if (!error.empty()) {
        m_prompts.warn(tr("导出工艺卡"),
                       tr("无法写入工艺卡。\n%1").arg(QString::fromStdString(error)));
        return;
    }
    m_status->showMessage(tr("已导出工艺卡 %1").arg(path), 3000);
    if (format != CSheetFile::Format::Pdf) return;

    auto* preview = new QPrintPreviewDialog(this);
    preview->setAttribute(Qt::WA_DeleteOnClose);
    preview->setWindowTitle(tr("工艺卡预览"));
    preview->printer()->setPageSize(QPageSize(QPageSize::A4));
    preview->printer()->setPageOrientation(QPageLayout::Portrait);
    // The window is blocked while the preview shows, so its route stays as
    // the sheet was built from it.
    connect(preview, &QPrintPreviewDialog::paintRequested, preview,
            [sheet, process](QPrinter* printer) { CSheetFile::PrintPages(*sheet, *process, *printer); });
    preview->open();
}
