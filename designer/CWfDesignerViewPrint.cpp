// The print commands of the view: print through the print dialog, print
// straight to the default printer, and print preview. The page is the whole
// canvas (its total logical size), fitted to the page with its proportions
// kept; the elements draw themselves onto the printing device, so a printer
// or a PDF gets lines and captions at its own resolution rather than the
// screen's picture.
#include "designer/CWfCanvasPainter.h"
#include "designer/CWfDesignerView.h"
#include "model/CDrawProcess.h"
#include "platform/CDC.h"
#include "platform/CView.h"
#include "platform/IMessageBox.h"

void CWfDesignerView::OnFilePrint() { PrintCanvas(PrintMode::Dialog); }

void CWfDesignerView::OnFilePrintDirect() { PrintCanvas(PrintMode::Direct); }

void CWfDesignerView::OnFilePrintPreview() { PrintCanvas(PrintMode::Preview); }

PrintOutcome CWfDesignerView::PrintCanvas(PrintMode mode) {
    if (!m_pProcess) return PrintOutcome::Cancelled;
    PrintJob job;
    job.mode = mode;
    job.title = u"工艺路线";
    job.extent = m_totalLog;
    job.owner = this;
    std::string error;
    const PrintOutcome outcome = IPrintService::Current().Print(
        job, [this](CDC& dc, CPrintInfo& info) { OnPrint(&dc, &info); }, &error);
    // A cancelled dialog is the user's choice; a failure is told.
    if (outcome == PrintOutcome::Failed)
        IMessageBox::Current().ShowMessage(u"打印失败：" + platform::FromUtf8(error), {}, MB_OK);
    return outcome;
}

void CWfDesignerView::OnPrint(CDC* dc, CPrintInfo* info) {
    if (!dc || !m_pProcess) return;
    OnPrepareDC(dc, info);
    CWfCanvasPainter::PaintElements(*dc, *m_pProcess, m_totalLog, m_totalLog);
}
