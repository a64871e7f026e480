/*
 * Builds the window's menus and toolbar from one set of actions and connects each to the window,
 * the canvas or the designer view. Make and HistoryAction file every action under its Id, and the
 * toolbar and the connections then fetch it by that Id, so a menu entry and its button are the
 * same object and share shortcut, check mark and enabled state. The window must already have its
 * canvas and its history when this is constructed.
 */
#include "CStudioActions.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QUndoStack>

#include "CCanvasHost.h"
#include "CStudioHistory.h"
#include "CStudioWindow.h"
#include "designer/CWfDesignerView.h"
#include "editor/CWfEditView.h"

// The window is the action's parent and deletes it; the map only refers to it. An empty key leaves
// the action without a shortcut, an empty icon name without a picture.
QAction* CStudioActions::Make(Id id, const QString& text, const QKeySequence& key,
                              const QString& icon) {
    auto* action = new QAction(icon.isEmpty() ? QIcon() : QIcon::fromTheme(icon), text, &m_window);
    if (!key.isEmpty()) action->setShortcut(key);
    m_actions[id] = action;
    return action;
}

// The action made by the stack already triggers its undo or redo, and follows it in text and
// enabled state. That is why the connections below have none for Undo and Redo: one more would
// take two steps at a press.
QAction* CStudioActions::HistoryAction(Id id, const QKeySequence& key, const QString& icon) {
    QUndoStack& stack = m_window.History()->Stack();
    QAction* action = id == Undo ? stack.createUndoAction(&m_window, tr("&Undo"))
                                 : stack.createRedoAction(&m_window, tr("&Redo"));
    action->setShortcut(key);
    action->setIcon(QIcon::fromTheme(icon));
    m_actions[id] = action;
    return action;
}

CStudioActions::CStudioActions(CStudioWindow& window) : QObject(&window), m_window(window) {
    QMenuBar* bar = window.menuBar();
    // The connections below keep this pointer, so they count on the canvas holding the same view
    // for as long as the actions can be triggered.
    CWfDesignerView* view = window.Canvas()->View();

    QMenu* file = bar->addMenu(tr("&File"));
    file->addAction(Make(New, tr("&New"), QKeySequence::New, "document-new"));
    file->addAction(Make(Open, tr("&Open..."), QKeySequence::Open, "document-open"));
    m_recent = file->addMenu(tr("Recent &files"));
    file->addAction(Make(Save, tr("&Save"), QKeySequence::Save, "document-save"));
    file->addAction(Make(SaveAs, tr("Save &As..."), QKeySequence::SaveAs, "document-save-as"));
    file->addSeparator();
    QMenu* exports = file->addMenu(tr("&Export"));
    exports->addAction(Make(ExportPng, tr("PNG picture..."), QKeySequence(tr("Ctrl+E"))));
    exports->addAction(Make(ExportSvg, tr("SVG drawing..."), {}));
    exports->addAction(Make(ExportPdf, tr("PDF document..."), {}));
    file->addSeparator();
    file->addAction(Make(Quit, tr("&Quit"), QKeySequence::Quit, "application-exit"));

    QMenu* edit = bar->addMenu(tr("&Edit"));
    edit->addAction(HistoryAction(Undo, QKeySequence::Undo, "edit-undo"));
    edit->addAction(HistoryAction(Redo, QKeySequence::Redo, "edit-redo"));
    edit->addSeparator();
    edit->addAction(Make(Cut, tr("Cu&t"), QKeySequence::Cut, "edit-cut"));
    edit->addAction(Make(Copy, tr("&Copy"), QKeySequence::Copy, "edit-copy"));
    edit->addAction(Make(Paste, tr("&Paste"), QKeySequence::Paste, "edit-paste"));
    edit->addAction(Make(Delete, tr("&Delete"), QKeySequence::Delete, "edit-delete"));
    edit->addSeparator();
    edit->addAction(Make(AlignRow, tr("Align in a &row"), QKeySequence(tr("Ctrl+Shift+R"))));
    edit->addAction(Make(AlignColumn, tr("Align in a co&lumn"), QKeySequence(tr("Ctrl+Shift+L"))));
    edit->addSeparator();
    edit->addAction(Make(ReadOnly, tr("Read-&only"), QKeySequence(tr("Ctrl+Shift+O"))));
    // A checkable action sends its new state with triggered, which the connection below passes on
    // to SetReadonly.
    Get(ReadOnly)->setCheckable(true);

    // The palette's three built-in items from the keyboard: each press on the
    // canvas then places one, or draws a line; a right click ends it.
    QMenu* insert = bar->addMenu(tr("&Insert"));
    insert->addAction(Make(InsertOperation, tr("&Operation"), QKeySequence(tr("Alt+1"))));
    insert->addAction(Make(InsertStep, tr("Work &step"), QKeySequence(tr("Alt+2"))));
    insert->addAction(Make(InsertLine, tr("&Line"), QKeySequence(tr("Alt+3"))));

    m_view = bar->addMenu(tr("&View"));
    m_view->addAction(Make(ZoomIn, tr("Zoom &in"), QKeySequence::ZoomIn, "zoom-in"));
    m_view->addAction(Make(ZoomOut, tr("Zoom &out"), QKeySequence::ZoomOut, "zoom-out"));
    m_view->addAction(
        Make(ZoomFit, tr("&Fit the route"), QKeySequence(tr("Ctrl+0")), "zoom-fit-best"));
    m_view->addAction(Make(ZoomOne, tr("&1:1"), QKeySequence(tr("Ctrl+1")), "zoom-original"));
    m_view->addAction(Make(ZoomBox, tr("Zoom &box"), QKeySequence(tr("Ctrl+Shift+B"))));
    Get(ZoomBox)->setToolTip(
        tr("Drag a box on the canvas to zoom into it; a right click ends the mode"));
    m_view->addSeparator();
    m_view->addAction(Make(Badges, tr("Product-line &order"), QKeySequence(tr("Ctrl+B"))));
    Get(Badges)->setCheckable(true);
    Get(Badges)->setToolTip(tr("Show each node's place in the product-line order"));
    m_view->addSeparator();

    QToolBar* tools = window.addToolBar(tr("Main"));
    // The window's saveState and restoreState know a toolbar by its object name; under another
    // name a saved layout no longer finds it.
    tools->setObjectName(QStringLiteral("toolbar"));
    tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (Id id : {New, Open, Save}) tools->addAction(Get(id));
    tools->addSeparator();
    for (Id id : {Undo, Redo, Delete}) tools->addAction(Get(id));
    tools->addSeparator();
    for (Id id : {ZoomIn, ZoomOut, ZoomFit, ZoomOne, ZoomBox}) tools->addAction(Get(id));
    tools->addSeparator();
    tools->addAction(Get(Badges));
    tools->addAction(Get(ReadOnly));

    // Get uses map::at, which throws for an Id that was not made, so the connections come after
    // the menus. Qt lets a slot take fewer arguments than the signal: most ignore the checked
    // state, ReadOnly and Badges use it. With the window as context, a connection ends when the
    // window is destroyed.
    const auto on = [this](Id id, auto&& fn) {
        connect(Get(id), &QAction::triggered, &m_window, fn);
    };
    on(New, [this] { m_window.NewRoute(); });
    on(Open, [this] { m_window.OnOpen(); });
    on(Save, [this] { m_window.Save(); });
    on(SaveAs, [this] { m_window.OnSaveAs(); });
    // The number is the index into OnExport's tables of filters and endings: 0 PNG, 1 SVG, 2 PDF.
    // The order here and there must stay the same.
    on(ExportPng, [this] { m_window.OnExport(0); });
    on(ExportSvg, [this] { m_window.OnExport(1); });
    on(ExportPdf, [this] { m_window.OnExport(2); });
    on(Quit, [this] { m_window.close(); });
    // Read-only is the edit view's browse mode, where the context menus show.
    on(ReadOnly, [this](bool locked) { m_window.Canvas()->EditView()->SetReadonly(locked); });
    on(Cut, [this] { m_window.OnCut(); });
    on(Copy, [view] { view->OnEditCopy(); });
    on(Paste, [view] { view->OnEditPaste(); });
    on(Delete, [this] { m_window.Canvas()->Command(u"cmd_wfedit_del"); });
    on(InsertOperation, [this] { m_window.Canvas()->Command(u"cmd_wfedit_node"); });
    on(InsertStep, [this] { m_window.Canvas()->Command(u"cmd_wfedit_step_node"); });
    on(InsertLine, [this] { m_window.Canvas()->Command(u"cmd_wfedit_line"); });
    on(AlignRow, [view] { view->Align(0); });
    on(AlignColumn, [view] { view->Align(1); });
    on(ZoomIn, [this, view] {
        // Zooming in and out are given the same 1.25; change both together.
        view->DoZoomIn(nullptr, 1.25f);
        m_window.Canvas()->Redraw();
    });
    on(ZoomOut, [this, view] {
        view->DoZoomOut(nullptr, 1.25f);
        m_window.Canvas()->Redraw();
    });
    on(ZoomFit, [this, view] {
        view->DoZoomFull();
        m_window.Canvas()->Redraw();
    });
    on(ZoomOne, [this, view] {
        view->DoZoomOri(nullptr);
        m_window.Canvas()->Redraw();
    });
    on(ZoomBox, [view] { view->SetZoomMode(CZoomView::ZM_IN); });
    on(Badges, [this](bool shown) { m_window.SetBadgesShown(shown); });
}

// Rebuilds the whole submenu: clear also deletes the earlier entries, which belong to the menu.
// Each connection holds its own copy of the path, as the list passed in may be gone when the entry
// is chosen. With no files the submenu is greyed out.
void CStudioActions::ShowRecent(const QStringList& files) {
    m_recent->clear();
    for (const QString& f : files) {
        QAction* a = m_recent->addAction(f);
        connect(a, &QAction::triggered, &m_window, [this, f] { m_window.OnOpenRecent(f); });
    }
    m_recent->setEnabled(!files.isEmpty());
}
