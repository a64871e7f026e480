#pragma once
// The service a view prints through. A job paints its page on a printing
// device context (IsPrinting() true, its device caps the printable size)
// that the service makes: a printer's page, chosen in the print dialog or
// the default printer, or the pages of a preview on Qt; the pages of a PDF
// file the script names on the headless binding. The program installs its
// toolkit's; until then the headless one answers.
#include <functional>
#include <string>

#include "platform/CString.h"
#include "platform/Geometry.h"
#include "platform/Types.h"

class CDC;
class CPrintInfo;
class CWnd;

// The three print commands of a view.
constexpr UINT ID_FILE_PRINT = 57607;
constexpr UINT ID_FILE_PRINT_DIRECT = 57608;
constexpr UINT ID_FILE_PRINT_PREVIEW = 57609;

enum class PrintMode {
    Dialog,   // the print dialog chooses the printer and its settings
    Direct,   // the default printer, no dialog
    Preview,  // the pages are shown first; printing from there is the user's
};

struct PrintJob {
    PrintMode mode = PrintMode::Dialog;
    CString title;
    // The logical size of what is printed: a printer takes its orientation
    // from it, a PDF page its size (at 96 units an inch).
    CSize extent;
    CWnd* owner = nullptr;
};

enum class PrintOutcome { Printed, Cancelled, Failed };

class IPrintService {
public:
    // Paints the page on dc, which the service has marked as printing.
    using PaintPage = std::function<void(CDC& dc, CPrintInfo& info)>;

    virtual ~IPrintService() = default;
    // error receives why a job failed.
    virtual PrintOutcome Print(const PrintJob& job, const PaintPage& paint,
                               std::string* error) = 0;

    static IPrintService& Current();
    static IPrintService* Install(IPrintService* service);
};
