#pragma once
// A print job's page as a PDF file: the page is the job's extent at 96
// units an inch, without margins, drawn as vectors, and the file is written
// atomically. It is the headless binding's printer and the desktop
// program's PDF export.
#include <string>

#include "platform/IPrintService.h"

PrintOutcome WritePdfPage(const std::string& path, const PrintJob& job,
                          const IPrintService::PaintPage& paint, std::string* error);
