#pragma once
// The records of the route taken for a recovery copy a part at a time, so
// that the window never stops for longer than a few milliseconds however
// large the route: each turn of the event loop takes elements until its
// share of time is spent. The parts make one consistent capture only if no
// element changed between them; the window's stamp of the route (counts of
// changes and of history steps) tells, and a capture whose route changed
// starts again (after a few such starts it is taken whole, at once).
//
// The stamp: the count of element changes (wfmodel::DrawChanges: geometry,
// selection, membership and order) and the history's index and count, since
// every edit of a record's properties is a step of the history.
#include <QObject>
#include <QTimer>

#include <array>
#include <cstdint>
#include <functional>

#include "adapters/CWfDraft.h"

class QUndoStack;

class CAutosaveCapture : public QObject {
    Q_OBJECT
public:
    // done: the records, once all are taken.
    CAutosaveCapture(CDrawProcess& process, const QUndoStack& history,
                     std::function<void(CWfDraft::Records)> done, QObject* parent = nullptr);

    // Starts a capture, or starts the one under way again.
    void Start();
    // Takes what is left at once (the window is closing, or a test waits).
    void Finish();
    void Cancel();
    bool Running() const { return m_turn.isActive(); }
    // A turn's share of time and the elements taken between looks at the
    // clock (tests make the parts small).
    void SetTurn(qint64 budgetMs, std::size_t group) {
        m_budgetMs = budgetMs;
        m_group = group;
    }
    // How many turns the last capture took.
    int Turns() const { return m_turns; }

private:
    using Stamp = std::array<std::uint64_t, 3>;
    Stamp Now() const;
    void Restart();
    void Turn();

    CDrawProcess& m_process;
    const QUndoStack& m_history;
    std::function<void(CWfDraft::Records)> m_done;
    QTimer m_turn;
    Stamp m_started{};
    CWfDraft::Position m_at;
    CWfDraft::Records m_records;
    int m_restarts = 0;
    int m_turns = 0;
    qint64 m_budgetMs;
    std::size_t m_group;
};
