#pragma once
// The commands of wfstudio as Qt actions, in the menus and the toolbar,
// with their shortcuts. Commands that need the edit view (undo, clipboard,
// delete, align) are present but disabled until it is hosted, each saying
// so in its tooltip.
#include <QObject>

#include <map>

class QAction;
class QMenu;
class CStudioWindow;

class CStudioActions : public QObject {
    Q_OBJECT
public:
    enum Id {
        New, Open, Save, SaveAs, ExportPng, ExportSvg, ExportPdf, Quit,
        Undo, Redo, Cut, Copy, Paste, Delete, AlignRow, AlignColumn, ReadOnly,
        ZoomIn, ZoomOut, ZoomFit, ZoomOne, ZoomBox, Badges,
    };

    explicit CStudioActions(CStudioWindow& window);

    QAction* Get(Id id) const { return m_actions.at(id); }
    // Lists the recent files under File > Recent files.
    void ShowRecent(const QStringList& files);
    QMenu* RecentMenu() const { return m_recent; }
    QMenu* ViewMenu() const { return m_view; }

private:
    QAction* Make(Id id, const QString& text, const QKeySequence& key, const QString& icon = {});
    void Waits(Id id);

    CStudioWindow& m_window;
    std::map<Id, QAction*> m_actions;
    QMenu* m_recent = nullptr;
    QMenu* m_view = nullptr;
};
