#pragma once
// The undo history of the route: a QUndoStack whose every step holds the
// designer's description of one edit (what it added, removed and changed,
// with the records before and after), not a copy of the route. Undo and
// redo hand the description back to the designer, which takes the edit
// back or does it again; a drag is one step because the designer describes
// it once, at the release.
#include <QObject>
#include <QUndoStack>

#include <functional>

#include "designer/CWfEditChange.h"

class CStudioHistory : public QObject {
    Q_OBJECT
public:
    static constexpr int kUndoLimit = 100;

    // Takes a described edit back (undo true) or does it again; false when
    // the route is not the one the step was made on.
    using Apply = std::function<bool(const CWfEditChange& change, bool undo)>;

    explicit CStudioHistory(Apply apply, QObject* parent = nullptr);

    QUndoStack& Stack() { return m_stack; }
    // Nothing to undo or redo, clean (a route was opened, made or recovered).
    void Reset();
    // One edit the designer made and described: a step named text. Steps
    // of one burst (not 0) that follow each other and change the same
    // elements are one step.
    void Record(CWfEditChange change, const QString& text, int burst = 0);
    // The bytes the steps hold.
    std::size_t HeldBytes() const;
    // Called by the steps: a step that could not be applied leaves the
    // route as it is and the history starts again from it.
    bool Run(const CWfEditChange& change, bool undo);

private:
    Apply m_apply;
    QUndoStack m_stack;
};
