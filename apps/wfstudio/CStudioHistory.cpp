#include "CStudioHistory.h"

#include <QTimer>
#include <QUndoCommand>

namespace {

// One step. The first redo is the edit itself, already made on the canvas.
class CEditStep : public QUndoCommand {
public:
    CEditStep(CStudioHistory& history, CWfEditChange change, const QString& text)
        : QUndoCommand(text), m_history(history), m_change(std::move(change)) {}

    void undo() override { m_history.Run(m_change, true); }
    void redo() override {
        if (m_done) m_history.Run(m_change, false);
        m_done = true;
    }
    std::size_t Bytes() const { return m_change.Bytes(); }

private:
    CStudioHistory& m_history;
    CWfEditChange m_change;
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

void CStudioHistory::Record(CWfEditChange change, const QString& text) {
    m_stack.push(new CEditStep(*this, std::move(change), text));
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
