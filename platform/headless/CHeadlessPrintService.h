#pragma once
// The headless print service: every job (dialog, direct or preview alike)
// takes the next scripted answer, a PDF file to write its page to or a
// cancel; without one it is cancelled, as an unanswered dialog is. The PDF
// itself is written by a writer the host gives (the toolkit's), as the
// headless window system takes its surfaces from the host. Every job asked
// is recorded with its outcome.
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/IPrintService.h"

class CHeadlessPrintService : public IPrintService {
public:
    // Writes the job's page to a PDF file at path.
    using PdfWriter = std::function<PrintOutcome(const std::string& path, const PrintJob& job,
                                                 const PaintPage& paint, std::string* error)>;

    struct Asked {
        PrintJob job;
        std::string path;  // empty when cancelled
        PrintOutcome outcome = PrintOutcome::Cancelled;
        std::string error;
    };

    void SetPdfWriter(PdfWriter writer) { m_writer = std::move(writer); }
    void QueuePath(const std::string& path) { m_answers.emplace_back(path); }
    void QueueCancel() { m_answers.emplace_back(std::nullopt); }
    PrintOutcome Print(const PrintJob& job, const PaintPage& paint, std::string* error) override;
    const std::vector<Asked>& GetAsked() const { return m_asked; }

    static CHeadlessPrintService& Default();

private:
    PdfWriter m_writer;
    std::deque<std::optional<std::string>> m_answers;
    std::vector<Asked> m_asked;
};
