#pragma once
// A print job's pages as a PDF file: each page is the job's extent at 96
// units an inch, without margins, drawn as vectors, and the file is written
// atomically. It is the headless binding's printer and the desktop
// program's PDF export.
#include <string>

#include "platform/IPrintService.h"

class CQtDC;
class QPagedPaintDevice;

// Marks dc, which paints on device, as printing and lets paint draw the
// job's page on all of it; then each further page the paint asks for
// (CPrintInfo::m_nMaxPage), each on a new page of the device.
void PaintJobPage(CQtDC& dc, QPagedPaintDevice& device, const PrintJob& job,
                  const IPrintService::PaintPage& paint);

PrintOutcome WritePdfPage(const std::string& path, const PrintJob& job,
                          const IPrintService::PaintPage& paint, std::string* error);
