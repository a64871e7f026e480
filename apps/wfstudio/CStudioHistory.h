#pragma once
// The undo history of the route: a QUndoStack whose every step holds the
// route before and after one committed edit, as the records the data
// adapter reads (CRouteRecords). A step that kept every element (a move,
// a group move, an alignment, a rename, a property save) holds only the
// records it changed and puts them back into their elements; any other
// (placing, connecting, deleting, pasting) holds the whole route before
// and after, compressed, and loads it again. Either way undo gives back
// the exact route, a deleted node with its lines and their identifiers.
#include <QObject>
#include <QUndoStack>

#include <functional>
#include <memory>
#include <string>

#include "CRouteRecords.h"

class CStudioHistory : public QObject {
    Q_OBJECT
public:
    static constexpr int kUndoLimit = 100;

    struct Hooks {
        std::function<CRouteRecords()> capture;                    // the route as it stands
        std::function<void(const std::string& document)> rebuild;  // the route becomes the document
        std::function<bool(const CRouteRecords::Changes&)>
            update;  // records back into their elements
    };

    explicit CStudioHistory(Hooks hooks, QObject* parent = nullptr);

    QUndoStack& Stack() { return m_stack; }
    // The route as it stands becomes the start: nothing to undo or redo, clean.
    void Reset();
    // One edit was committed: a step from the last state to the route as it
    // stands, named text. Steps with the same merge key >= 0 in a row fold
    // into one (the mouse steps of one drag). False when nothing changed.
    bool Commit(const QString& text, int mergeKey = -1);
    // The bytes the history holds: its steps and the route's last records.
    std::size_t HeldBytes() const;

    using Document = std::shared_ptr<const QByteArray>;
    // For the steps: the route made a whole document, or records changed.
    void ApplyWhole(const Document& document);
    void ApplyChanges(const CRouteRecords::Changes& changes);

private:
    Hooks m_hooks;
    QUndoStack m_stack;
    CRouteRecords m_current;
};
