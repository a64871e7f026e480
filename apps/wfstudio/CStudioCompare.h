#pragma once
// A compare of the route on the canvas with another version of it (a route
// file): the canvas's route is the new version, the file the old one. The
// differences show as marks over the canvas (CCompareOverlay) and as rows
// of a dock (CCompareDock); a double click on a row goes to its element, or,
// for a removed one, to where it was. Escape, or any edit of the route,
// ends the compare. The compare only reads the canvas's route: no element
// changes, nothing enters the history, the window is not marked modified.
#include <QObject>
#include <QString>

#include <memory>

#include "adapters/CWfRouteDiff.h"

class QShortcut;
class CCompareDock;
class CCompareOverlay;
class CDrawProcess;
class CStudioWindow;

class CStudioCompare : public QObject {
    Q_OBJECT
public:
    CStudioCompare(CStudioWindow& window, CCompareDock& dock);
    ~CStudioCompare() override;

    // Compares the canvas's route with the route file at path. False, with
    // why in error (the code's message), when the file cannot be read or
    // either route has two elements with one identifier; the compare then
    // shown, if any, stays.
    bool Start(const QString& path, QString* error);
    void End();
    bool IsActive() const { return m_old != nullptr; }
    const CWfRouteDiff& Diff() const { return m_diff; }
    CCompareOverlay* Overlay() const { return m_overlay; }
    // Goes to the element of the difference at that place of Diff().
    void Locate(int index);

private:
    CStudioWindow& m_window;
    CCompareDock& m_dock;
    CCompareOverlay* m_overlay;
    QShortcut* m_escape;
    std::unique_ptr<CDrawProcess> m_old;
    CWfRouteDiff m_diff;
};
