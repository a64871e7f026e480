#pragma once
// The undo history of the route: a QUndoStack whose every step holds the
// route as it was before and after one committed edit, as the document the
// data adapter loads again. Undo and redo put that document back whole, so
// a deleted node returns with its lines and their identifiers, whatever
// the edit was.
//
// Memory: the documents are kept compressed, and each one is shared by the
// step it ends and the step it starts, so a history of n steps holds n + 1
// documents; the stack keeps the latest kUndoLimit steps.
#include <QObject>
#include <QUndoStack>

#include <functional>
#include <memory>
#include <string>

class CStudioHistory : public QObject {
    Q_OBJECT
public:
    static constexpr int kUndoLimit = 100;
    using Snapshot = std::function<std::string()>;
    using Restore = std::function<void(const std::string& document)>;

    // snapshot: the route as it stands; restore: makes the route that document.
    CStudioHistory(Snapshot snapshot, Restore restore, QObject* parent = nullptr);

    QUndoStack& Stack() { return m_stack; }
    // The route as it stands becomes the start: nothing to undo or redo, clean.
    void Reset();
    // One edit was committed: a step from the last state to the route as it
    // stands, named text. Steps with the same merge key >= 0 in a row fold
    // into one (the mouse steps of one drag). False when the route did not
    // change.
    bool Commit(const QString& text, int mergeKey = -1);
    // The bytes of the documents the history holds.
    std::size_t HeldBytes() const;

    // The document the route was in after the last step done (or at Reset).
    std::string Current() const;

    using Document = std::shared_ptr<const QByteArray>;
    void Apply(const Document& document);

private:
    Snapshot m_snapshot;
    Restore m_restore;
    QUndoStack m_stack;
    Document m_current;
};
