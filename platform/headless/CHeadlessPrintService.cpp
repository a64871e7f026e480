/*
 * Keeps the installed print service in one slot and, when none is installed, falls back to a
 * headless one that turns each job into the next scripted answer and a record.
 */
#include "platform/headless/CHeadlessPrintService.h"

#include "platform/ServiceSlot.h"

namespace {

CServiceSlot<IPrintService> g_print;

}  // namespace

IPrintService& IPrintService::Current() { return g_print.Get(CHeadlessPrintService::Default()); }
IPrintService* IPrintService::Install(IPrintService* service) { return g_print.Install(service); }

CHeadlessPrintService& CHeadlessPrintService::Default() {
    static CHeadlessPrintService service;
    return service;
}

PrintOutcome CHeadlessPrintService::Print(const PrintJob& job, const PaintPage& paint,
                                          std::string* error) {
    // Starts as cancelled, so an empty queue and a queued cancel both keep that outcome.
    Asked asked{job, {}, PrintOutcome::Cancelled, {}};
    if (!m_answers.empty()) {
        const std::optional<std::string> answer = m_answers.front();
        m_answers.pop_front();
        if (answer) {
            asked.path = *answer;
            if (!m_writer) {
                asked.outcome = PrintOutcome::Failed;
                asked.error = "no PDF writer is installed";
            } else {
                asked.outcome = m_writer(*answer, job, paint, &asked.error);
            }
        }
    }
    // Written on every call, so a cancel clears the caller's old text.
    if (error) *error = asked.error;
    m_asked.push_back(asked);
    return asked.outcome;
}
