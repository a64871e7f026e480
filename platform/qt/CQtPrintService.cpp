/*
 * Runs one print job by dialog, directly, or through a preview, and reports it as printed,
 * cancelled or failed. All three ways end in PaintOn, which wraps the printer in a CQtDC and lets
 * PaintJobPage call the caller's paint function. The dialog and direct ways share the final
 * PaintOn call after the switch, while the preview paints from its own signal and returns inside
 * its case.
 */
#include "platform/qt/CQtPrintService.h"

#include <QCoreApplication>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "platform/CWnd.h"
#include "platform/qt/CQtDC.h"
#include "platform/qt/CQtWindowSystem.h"
#include "platform/qt/QtPdfPage.h"
#include "platform/qt/QtWindowConvert.h"

namespace {

// False means the device context was not valid and nothing was painted; the reason goes to error
// when the caller gave one.
bool PaintOn(QPrinter& printer, const PrintJob& job, const IPrintService::PaintPage& paint,
             std::string* error) {
    CQtDC dc(printer);
    if (!dc.IsValid()) {
        if (error) *error = "the printer cannot be drawn on";
        return false;
    }
    PaintJobPage(dc, printer, job, paint);
    return true;
}

}  // namespace

PrintOutcome CQtPrintService::Print(const PrintJob& job, const PaintPage& paint,
                                    std::string* error) {
    QWidget* parent = job.owner ? m_windows.GetWidget(job.owner->GetSafeHwnd()) : nullptr;
    // The dialogs work on this same object, so what the user chooses there is in force when the
    // page is painted.
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(wfqtwin::ToQt(job.title));
    // A wide canvas goes on a landscape page, where it is printed larger.
    printer.setPageOrientation(job.extent.cx > job.extent.cy ? QPageLayout::Landscape
                                                             : QPageLayout::Portrait);
    switch (job.mode) {
    case PrintMode::Dialog: {
        QPrintDialog dialog(&printer, parent);
        dialog.setWindowTitle(QCoreApplication::translate("CQtPrintService", "打印"));
        // Leaving here on a cancel keeps the job from reaching the printer at all.
        if (dialog.exec() != QDialog::Accepted) return PrintOutcome::Cancelled;
        break;
    }
    case PrintMode::Direct:
        // A direct print needs a target: either a default printer or an output file already named
        // on the printer.
        if (QPrinterInfo::defaultPrinter().isNull() && printer.outputFileName().isEmpty()) {
            if (error) *error = "no default printer";
            return PrintOutcome::Failed;
        }
        break;
    case PrintMode::Preview: {
        QPrintPreviewDialog preview(&printer, parent);
        preview.setWindowTitle(QCoreApplication::translate("CQtPrintService", "打印预览"));
        bool painted = true;
        // The preview may ask for painting several times, for instance again when it prints. Each
        // request paints the whole job anew, and painted keeps the result of the last one.
        QObject::connect(&preview, &QPrintPreviewDialog::paintRequested,
                         [&](QPrinter* target) { painted = PaintOn(*target, job, paint, error); });
        const int result = preview.exec();
        // Checked before the dialog's result, so a failed painting is reported as Failed even if
        // the dialog was accepted.
        if (!painted) return PrintOutcome::Failed;
        return result == QDialog::Accepted ? PrintOutcome::Printed : PrintOutcome::Cancelled;
    }
    }
    return PaintOn(printer, job, paint, error) ? PrintOutcome::Printed : PrintOutcome::Failed;
}
