#include "CAutosaveCapture.h"

#include <QElapsedTimer>

#include <utility>

namespace {

// A turn's share of the interface thread, in milliseconds (a frame is 16),
// and the elements taken between looks at the clock.
constexpr qint64 kTurnBudgetMs = 4;
constexpr std::size_t kGroup = 128;
// Changes of the route that restart a capture before it is taken whole.
constexpr int kMaxRestarts = 3;

}  // namespace

CAutosaveCapture::CAutosaveCapture(CDrawProcess& process, std::function<Stamp()> stamp,
                                   std::function<void(CWfDraft::Records)> done, QObject* parent)
    : QObject(parent),
      m_process(process),
      m_stamp(std::move(stamp)),
      m_done(std::move(done)),
      m_budgetMs(kTurnBudgetMs),
      m_group(kGroup) {
    m_turn.setInterval(0);
    connect(&m_turn, &QTimer::timeout, this, [this] { Turn(); });
}

void CAutosaveCapture::Start() {
    m_restarts = 0;
    Restart();
    m_turn.start();
}

void CAutosaveCapture::Restart() {
    m_records = {};
    m_at = m_process.GetAllElements().begin();
    m_started = m_stamp();
    m_turns = 0;
}

void CAutosaveCapture::Cancel() {
    m_turn.stop();
    m_records = {};
}

void CAutosaveCapture::Finish() {
    if (!Running()) return;
    if (m_stamp() != m_started) Restart();
    CWfDraft::CaptureSome(m_at, m_process.GetAllElements().end(),
                          m_process.GetAllElements().size(), m_records);
    m_turn.stop();
    m_done(std::exchange(m_records, {}));
}

void CAutosaveCapture::Turn() {
    if (m_stamp() != m_started) {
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
