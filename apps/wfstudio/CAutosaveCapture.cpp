#include "CAutosaveCapture.h"

#include <QElapsedTimer>
#include <QUndoStack>

#include <utility>

#include "model/CDrawObject.h"

namespace {

// A turn's share of the interface thread, in milliseconds (a frame is 16),
// and the elements taken between looks at the clock.
constexpr qint64 kTurnBudgetMs = 4;
constexpr std::size_t kGroup = 128;
// Changes of the route that restart a capture before it is taken whole.
constexpr int kMaxRestarts = 3;

}  // namespace

CAutosaveCapture::CAutosaveCapture(CDrawProcess& process, const QUndoStack& history,
                                   std::function<void(CWfDraft::Records)> done, QObject* parent)
    : QObject(parent),
      m_process(process),
      m_history(history),
      m_done(std::move(done)),
      m_budgetMs(kTurnBudgetMs),
      m_group(kGroup) {
    m_turn.setInterval(0);
    connect(&m_turn, &QTimer::timeout, this, [this] { Turn(); });
}

CAutosaveCapture::Stamp CAutosaveCapture::Now() const {
    return {wfmodel::DrawChanges(), static_cast<std::uint64_t>(m_history.index()),
            static_cast<std::uint64_t>(m_history.count())};
}

void CAutosaveCapture::Start() {
    m_restarts = 0;
    Restart();
    m_turn.start();
}

void CAutosaveCapture::Restart() {
    m_records = {};
    m_at = m_process.GetAllElements().begin();
    m_started = Now();
    m_turns = 0;
}

void CAutosaveCapture::Cancel() {
    m_turn.stop();
    m_records = {};
}

void CAutosaveCapture::Finish() {
    if (!Running()) return;
    if (Now() != m_started) Restart();
    CWfDraft::CaptureSome(m_at, m_process.GetAllElements().end(),
                          m_process.GetAllElements().size(), m_records);
    m_turn.stop();
    m_done(std::exchange(m_records, {}));
}

void CAutosaveCapture::Turn() {
    if (Now() != m_started) {
        if (++m_restarts > kMaxRestarts) {
            Restart();
            Finish();
            return;
        }
        Restart();
    }
    ++m_turns;
    QElapsedTimer clock;
    clock.start();
    const auto end = m_process.GetAllElements().end();
    // At least one group a turn, so that a capture always ends.
    do {
        CWfDraft::CaptureSome(m_at, end, m_group, m_records);
    } while (m_at != end && clock.elapsed() < m_budgetMs);
    if (m_at != end) return;
    m_turn.stop();
    m_done(std::exchange(m_records, {}));
}
