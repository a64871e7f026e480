#include "CStudioHistory.h"

#include <QTimer>
#include <QUndoCommand>

namespace {

// One step. The first redo is the edit itself, already made on the canvas.
class CEditStep : public QUndoCommand {
public:
    CEditStep(CStudioHistory& history, CWfEditChange change, const QString& text, int burst)
        : QUndoCommand(text), m_history(history), m_change(std::move(change)), m_burst(burst) {}

    int id() const override { return m_burst ? kBurstStep : -1; }
    // The burst's later step: the records after it replace this step's.
    bool mergeWith(const QUndoCommand* other) override {
        const auto* next = static_cast<const CEditStep*>(other);
        if (next->m_burst != m_burst || !SameElements(next->m_change)) return false;
        m_change.after = next->m_change.after;
        return true;
    }

    void undo() override { m_history.Run(m_change, true); }
    void redo() override {
        if (m_done) m_history.Run(m_change, false);
        m_done = true;
    }
    std::size_t Bytes() const { return m_change.Bytes(); }

private:
    static constexpr int kBurstStep = 1;

    bool SameElements(const CWfEditChange& next) const {
        if (!next.added.empty() || !next.removed.empty() || !m_change.added.empty() ||
            !m_change.removed.empty() || next.after.size() != m_change.after.size())
            return false;
        for (std::size_t i = 0; i < next.after.size(); ++i)
            if (next.after[i].id != m_change.after[i].id || next.after[i].at != m_change.after[i].at)
                return false;
        return true;
    }

    CStudioHistory& m_history;
    CWfEditChange m_change;
    int m_burst = 0;
    bool m_done = false;
};

}  // namespace

CStudioHistory::CStudioHistory(Apply apply, QObject* parent)
    : QObject(parent), m_apply(std::move(apply)) {
    m_stack.setUndoLimit(kUndoLimit);
}

void CStudioHistory::Reset() {
    m_stack.clear();
    m_stack.setClean();
}

void CStudioHistory::Record(CWfEditChange change, const QString& text, int burst) {
    m_stack.push(new CEditStep(*this, std::move(change), text, burst));
}

bool CStudioHistory::Run(const CWfEditChange& change, bool undo) {
    if (m_apply(change, undo)) return true;
    // The stack is in the middle of the step: it is cleared once the step
    // has returned.
    QTimer::singleShot(0, this, [this] { m_stack.clear(); });
    return false;
}

std::size_t CStudioHistory::HeldBytes() const {
    std::size_t bytes = 0;
    for (int i = 0; i < m_stack.count(); ++i)
        bytes += static_cast<const CEditStep*>(m_stack.command(i))->Bytes();
    return bytes;
}
