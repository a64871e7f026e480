#pragma once
// The commands of wfstudio as Qt actions, in the menus and the toolbar,
// with their shortcuts. Each runs through the edit view's command names or
// the designer's exported operations; undo and redo are the history's.
#include <QObject>
#include <QPoint>
#include <QMenu>
#include <QPointer>

#include <map>
#include <utility>

class QAction;
class QMenuBar;
class CWfDesignerView;
class CStudioWindow;

class CStudioActions : public QObject {
    Q_OBJECT
public:
    enum Id {
        New,
        Open,
        Save,
        SaveAs,
        ExportPng,
        ExportSvg,
        ExportPdf,
        ExportSelection,
        ExportSheet,
        Print,
        PrintPreview,
        Quit,
        Undo,
        Redo,
        Cut,
        Copy,
        Paste,
        Delete,
        Rename,
        SelectAll,
        AlignRow,
        AlignColumn,
        Distribute,
        ReadOnly,
        ZoomIn,
        ZoomOut,
        ZoomFit,
        ZoomOne,
        ZoomBox,
        Badges,
        InsertOperation,
        InsertStep,
        InsertLine,
        Compare,
    };

    explicit CStudioActions(CStudioWindow& window);

    QAction* Get(Id id) const { return m_actions.at(id); }
    // Lists the recent files under File > Recent files.
    void ShowRecent(const QStringList& files);
    QMenu* RecentMenu() const { return m_recent; }
    QMenu* ViewMenu() const { return m_view; }
    // The canvas's editing menu at a global point: rename, properties,
    // delete, cut, copy, paste, align, bring into view, for the selection.
    void ShowEditMenu(QPoint global);
    QMenu* EditMenu() const { return m_editMenu; }
    // Read-only turns every action that edits the route off (undo and redo
    // among them) and back on.
    void SetEditingEnabled(bool enabled);

protected:
    // Notes that Paste came from its key, so it goes to the pointer.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The constructor's parts: the menus and the toolbar, then what each
    // action does.
    void BuildFileMenu(QMenuBar& bar);
    void BuildEditMenu(QMenuBar& bar);
    void BuildInsertMenu(QMenuBar& bar);
    void BuildViewMenu(QMenuBar& bar);
    void BuildToolBar();
    void ConnectFileActions(CWfDesignerView* view);
    void ConnectEditActions(CWfDesignerView* view);
    void ConnectViewActions(CWfDesignerView* view);
    template <class Fn>
    void On(Id id, Fn&& fn) {
        connect(Get(id), &QAction::triggered, &m_window, std::forward<Fn>(fn));
    }
    void PasteHere();
    QAction* Make(Id id, const QString& text, const QKeySequence& key, const QString& icon = {});
    // Undo and Redo come from the history's stack, named after their steps.
    QAction* HistoryAction(Id id, const QKeySequence& key, const QString& icon);

    void UpdateHistoryActions();

    CStudioWindow& m_window;
    bool m_editing = true;
    bool m_pasteByKey = false;
    std::map<Id, QAction*> m_actions;
    QMenu* m_recent = nullptr;
    QMenu* m_view = nullptr;
    QPointer<QMenu> m_editMenu;
};
