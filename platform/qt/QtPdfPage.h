#pragma once
// A print job's page as a PDF file: the page is the job's extent at 96
// units an inch, without margins, drawn as vectors, and the file is written
// atomically. It is the headless binding's printer and the desktop
// program's PDF export.
#include <string>

#include "platform/IPrintService.h"

class CQtDC;

// Marks dc as printing and lets paint draw the job's page on all of it.
void PaintJobPage(CQtDC& dc, const PrintJob& job, const IPrintService::PaintPage& paint);

PrintOutcome WritePdfPage(const std::string& path, const PrintJob& job,
                          const IPrintService::PaintPage& paint, std::string* error);
