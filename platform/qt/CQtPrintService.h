#pragma once
// Printing on Qt: QPrintDialog before a print, the default printer for a
// direct print, QPrintPreviewDialog for a preview (which prints from its own
// button). Each page is painted on a CQtDC over the QPrinter.
#include "platform/IPrintService.h"

class CQtWindowSystem;

class CQtPrintService : public IPrintService {
public:
    explicit CQtPrintService(const CQtWindowSystem& windows) : m_windows(windows) {}
    PrintOutcome Print(const PrintJob& job, const PaintPage& paint, std::string* error) override;

private:
    const CQtWindowSystem& m_windows;
};
