#include "CStudioActions.h"

#include <QAction>
#include <QCursor>
#include <QEvent>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QToolBar>
#include <QUndoStack>

#include <utility>

#include "CCanvasHost.h"
#include "CStudioAlign.h"
#include "CPropertiesDock.h"
#include "CStudioHistory.h"
#include "CStudioWindow.h"
#include "designer/CWfDesignerView.h"
#include "editor/CWfEditView.h"
#include "model/CDrawObject.h"

namespace {

// A menu text without its mnemonic ("保存(&S)") or its ellipsis, as the
// toolbar shows it.
QString ButtonText(QString text) {
    static const QRegularExpression mnemonic(QStringLiteral("\\(&.\\)|&"));
    text.remove(mnemonic);
    if (text.endsWith(QLatin1String("..."))) text.chop(3);
    return text;
}

// The platform's keys of a command and the ones a planner knows from other
// editors, each once: a key listed twice would be ambiguous, and Qt then
// triggers neither.
QList<QKeySequence> WithKeys(QKeySequence::StandardKey standard,
                             std::initializer_list<const char*> more) {
    QList<QKeySequence> keys = QKeySequence::keyBindings(standard);
    for (const char* key : more) {
        const QKeySequence sequence(QString::fromLatin1(key));
        if (!keys.contains(sequence)) keys.append(sequence);
    }
    return keys;
}

}  // namespace

QAction* CStudioActions::Make(Id id, const QString& text, const QKeySequence& key,
                              const QString& icon) {
    auto* action = new QAction(icon.isEmpty() ? QIcon() : QIcon::fromTheme(icon), text, &m_window);
    action->setIconText(ButtonText(text));
    if (!key.isEmpty()) {
        action->setShortcut(key);
        action->setToolTip(QStringLiteral("%1 (%2)").arg(
            action->iconText(), key.toString(QKeySequence::NativeText)));
    }
    m_actions[id] = action;
    return action;
}

QAction* CStudioActions::HistoryAction(Id id, const QKeySequence& key, const QString& icon) {
    // Own actions rather than the stack's, which the stack would enable
    // again while the route is read-only.
    QUndoStack& stack = m_window.History()->Stack();
    auto* action = new QAction(id == Undo ? tr("撤销") : tr("重做"), &m_window);
    connect(action, &QAction::triggered, &m_window, [this, id, &stack] {
        if (!m_editing) return;
        if (id == Undo) stack.undo();
        else stack.redo();
    });
    connect(&stack, &QUndoStack::indexChanged, this, [this] { UpdateHistoryActions(); });
    connect(&stack, &QUndoStack::canUndoChanged, this, [this] { UpdateHistoryActions(); });
    connect(&stack, &QUndoStack::canRedoChanged, this, [this] { UpdateHistoryActions(); });
    action->setEnabled(false);
    action->setShortcut(key);
    action->setIcon(QIcon::fromTheme(icon));
    m_actions[id] = action;
    return action;
}

CStudioActions::CStudioActions(CStudioWindow& window) : QObject(&window), m_window(window) {
    QMenuBar& bar = *window.menuBar();
    BuildFileMenu(bar);
    BuildEditMenu(bar);
    BuildInsertMenu(bar);
    BuildViewMenu(bar);
    BuildToolBar();
    CWfDesignerView* view = window.Canvas()->View();
    ConnectFileActions(view);
    ConnectEditActions(view);
    ConnectViewActions(view);
}

void CStudioActions::BuildFileMenu(QMenuBar& bar) {
    QMenu* file = bar.addMenu(tr("文件(&F)"));
    file->addAction(Make(New, tr("新建(&N)"), QKeySequence::New, "document-new"));
    file->addAction(Make(Open, tr("打开(&O)..."), QKeySequence::Open, "document-open"));
    m_recent = file->addMenu(tr("最近的文件(&R)"));
    file->addAction(Make(Save, tr("保存(&S)"), QKeySequence::Save, "document-save"));
    file->addAction(Make(SaveAs, tr("另存为(&A)..."), QKeySequence(QStringLiteral("Ctrl+Shift+S")),
                         "document-save-as"));
    file->addSeparator();
    QMenu* exports = file->addMenu(tr("导出(&E)"));
    exports->addAction(Make(ExportPng, tr("PNG 图片..."), QKeySequence(QStringLiteral("Ctrl+Shift+E"))));
    exports->addAction(Make(ExportSvg, tr("SVG 图形..."), {}));
    exports->addAction(Make(ExportPdf, tr("PDF 文档..."), {}));
    exports->addAction(Make(ExportSelection, tr("选中部分为 PNG 图片..."), {}));
    file->addAction(Make(Compare, tr("与…比较(&D)..."), {}));
    file->addAction(Make(ExportSheet, tr("导出工艺卡(&K)..."), {}));
    file->addAction(Make(Print, tr("打印(&P)..."), QKeySequence::Print, "document-print"));
    file->addAction(Make(PrintPreview, tr("打印预览(&V)..."), {}, "document-print-preview"));
    file->addSeparator();
    file->addAction(Make(Quit, tr("退出(&Q)"), QKeySequence::Quit, "application-exit"));
}

void CStudioActions::BuildEditMenu(QMenuBar& bar) {
    QMenu* edit = bar.addMenu(tr("编辑(&E)"));
    edit->addAction(HistoryAction(Undo, QKeySequence::Undo, "edit-undo"));
    edit->addAction(HistoryAction(Redo, QKeySequence::Redo, "edit-redo"));
    // Ctrl+Y beside the platform's own redo key.
    Get(Redo)->setShortcuts(WithKeys(QKeySequence::Redo, {"Ctrl+Y", "Ctrl+Shift+Z"}));
    edit->addSeparator();
    edit->addAction(Make(Cut, tr("剪切(&T)"), QKeySequence::Cut, "edit-cut"));
    edit->addAction(Make(Copy, tr("复制(&C)"), QKeySequence::Copy, "edit-copy"));
    edit->addAction(Make(Paste, tr("粘贴(&P)"), QKeySequence::Paste, "edit-paste"));
    edit->addAction(Make(Delete, tr("删除(&D)"), QKeySequence(), "edit-delete"));
    edit->addAction(Make(Rename, tr("重命名(&M)"), QKeySequence(Qt::Key_F2)));
    edit->addAction(Make(SelectAll, tr("全选(&A)"), QKeySequence::SelectAll, "edit-select-all"));
    edit->addSeparator();
    edit->addAction(Make(AlignRow, tr("排成一行(&R)"), QKeySequence(QStringLiteral("Ctrl+Shift+R"))));
    edit->addAction(Make(AlignColumn, tr("排成一列(&L)"), QKeySequence(QStringLiteral("Ctrl+Shift+L"))));
    edit->addAction(Make(Distribute, tr("均匀分布(&U)"), QKeySequence(QStringLiteral("Ctrl+Shift+U"))));
    edit->addSeparator();
    edit->addAction(Make(ReadOnly, tr("只读(&O)"), QKeySequence(QStringLiteral("Ctrl+Shift+O"))));
    Get(ReadOnly)->setCheckable(true);
}

void CStudioActions::BuildInsertMenu(QMenuBar& bar) {
    // The palette's three built-in items from the keyboard: each press on the
    // canvas then places one, or draws a line; a right click ends it.
    QMenu* insert = bar.addMenu(tr("插入(&I)"));
    insert->addAction(Make(InsertOperation, tr("工序(&O)"), QKeySequence(QStringLiteral("Alt+1"))));
    insert->addAction(Make(InsertStep, tr("工步(&S)"), QKeySequence(QStringLiteral("Alt+2"))));
    insert->addAction(Make(InsertLine, tr("连线(&L)"), QKeySequence(QStringLiteral("Alt+3"))));
}

void CStudioActions::BuildViewMenu(QMenuBar& bar) {
    m_view = bar.addMenu(tr("视图(&V)"));
    m_view->addAction(Make(ZoomIn, tr("放大(&I)"), QKeySequence::ZoomIn, "zoom-in"));
    // Ctrl+= is the same key as Ctrl++ without Shift.
    Get(ZoomIn)->setShortcuts(WithKeys(QKeySequence::ZoomIn, {"Ctrl+="}));
    m_view->addAction(Make(ZoomOut, tr("缩小(&O)"), QKeySequence::ZoomOut, "zoom-out"));
    m_view->addAction(
        Make(ZoomFit, tr("适应窗口(&F)"), QKeySequence(QStringLiteral("Ctrl+0")), "zoom-fit-best"));
    m_view->addAction(Make(ZoomOne, tr("1:1(&1)"), QKeySequence(QStringLiteral("Ctrl+1")), "zoom-original"));
    m_view->addAction(Make(ZoomBox, tr("框选放大(&B)"), QKeySequence(QStringLiteral("Ctrl+Shift+B"))));
    Get(ZoomBox)->setToolTip(
        tr("在画布上拖出一个框，放大框内的部分；单击右键结束"));
    m_view->addSeparator();
    m_view->addAction(Make(Badges, tr("产线顺序(&P)"), QKeySequence(QStringLiteral("Ctrl+B"))));
    Get(Badges)->setCheckable(true);
    Get(Badges)->setToolTip(tr("在每个节点旁显示它在产线顺序中的位次"));
    m_view->addSeparator();
}

void CStudioActions::BuildToolBar() {
    QToolBar* tools = m_window.addToolBar(tr("主工具栏"));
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
}

void CStudioActions::ConnectFileActions(CWfDesignerView* view) {
    On(New, [this] { m_window.NewRoute(); });
    On(Open, [this] { m_window.OnOpen(); });
    On(Save, [this] { m_window.Save(); });
    On(SaveAs, [this] { m_window.OnSaveAs(); });
    On(ExportPng, [this] { m_window.OnExport(0); });
    On(ExportSvg, [this] { m_window.OnExport(1); });
    On(ExportPdf, [this] { m_window.OnExport(2); });
    On(ExportSelection, [this] { m_window.OnExport(0, true); });
    On(Compare, [this] { m_window.OnCompare(); });
    On(ExportSheet, [this] { m_window.OnExportSheet(); });
    // Printing goes through the canvas's own print commands.
    On(Print, [view] { view->SendMessage(WM_COMMAND, ID_FILE_PRINT, 0); });
    On(PrintPreview, [view] { view->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW, 0); });
    On(Quit, [this] { m_window.close(); });
    // Read-only is the edit view's browse mode, where the context menus show.
    On(ReadOnly, [this](bool locked) { m_window.SetReadOnly(locked); });
}

void CStudioActions::ConnectEditActions(CWfDesignerView* view) {
    On(Cut, [this] { m_window.OnCut(); });
    On(Copy, [view] { view->OnEditCopy(); });
    On(Paste, [this] { PasteHere(); });
    Get(Paste)->installEventFilter(this);
    // The single selected element's name box, over its caption.
    On(Rename, [view] {
        if (CDrawObject* one = view->GetFocusOne())
            view->OnShowPropDlg(0, reinterpret_cast<LPARAM>(one));
    });
    On(SelectAll, [view] { view->SelectAll(); });
    On(Delete, [this] { m_window.Canvas()->Command(u"cmd_wfedit_del"); });
    On(InsertOperation, [this] { m_window.Canvas()->Command(u"cmd_wfedit_node"); });
    On(InsertStep, [this] { m_window.Canvas()->Command(u"cmd_wfedit_step_node"); });
    On(InsertLine, [this] { m_window.Canvas()->Command(u"cmd_wfedit_line"); });
    // By the nodes' places, unlike the canvas's Ctrl+D and Ctrl+E.
    On(AlignRow, [view] { CStudioAlign::Line(*view, CStudioAlign::Axis::Row); });
    On(AlignColumn, [view] { CStudioAlign::Line(*view, CStudioAlign::Axis::Column); });
    On(Distribute, [view] { CStudioAlign::Distribute(*view); });
}

void CStudioActions::ConnectViewActions(CWfDesignerView* view) {
    On(ZoomIn, [this, view] {
        view->DoZoomIn(nullptr, 1.25f);
        m_window.Canvas()->Redraw();
    });
    On(ZoomOut, [this, view] {
        view->ZoomOutStep(nullptr, 1.25f);
        m_window.Canvas()->Redraw();
    });
    On(ZoomFit, [this, view] {
        view->ZoomToDrawing();
        m_window.Canvas()->Redraw();
    });
    On(ZoomOne, [this, view] {
        view->DoZoomOri(nullptr);
        m_window.Canvas()->Redraw();
    });
    On(ZoomBox, [view] { view->SetZoomMode(CZoomView::ZM_IN); });
    On(Badges, [this](bool shown) { m_window.SetBadgesShown(shown); });
}

bool CStudioActions::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Get(Paste) && event->type() == QEvent::Shortcut) m_pasteByKey = true;
    return QObject::eventFilter(watched, event);
}

void CStudioActions::PasteHere() {
    // The key pastes where the pointer is when it is over the canvas; the
    // menu's paste lands a step right and down of what was copied.
    const bool byKey = std::exchange(m_pasteByKey, false);
    CCanvasHost* canvas = m_window.Canvas();
    QWidget* viewport = canvas->Viewport();
    const QPoint at = viewport->mapFromGlobal(QCursor::pos());
    if (byKey && viewport->rect().contains(at)) {
        CPoint logical(at.x(), at.y());
        canvas->View()->ViewDPtoLP(&logical);
        canvas->View()->PasteAt(logical);
    } else {
        canvas->View()->OnEditPaste();
    }
}

void CStudioActions::ShowEditMenu(QPoint global) {
    CWfDesignerView* view = m_window.Canvas()->View();
    CDrawObject* one = view->GetFocusOne();
    auto* menu = new QMenu(&m_window);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (one) {
        menu->addAction(Get(Rename));
        menu->addAction(tr("属性(&P)"), &m_window, [this] { m_window.Properties()->show(); });
    }
    if (!view->GetSelection().empty()) {
        for (Id id : {Delete, Cut, Copy}) menu->addAction(Get(id));
    }
    menu->addAction(Get(Paste));
    if (view->GetSelection().size() > 1) {
        menu->addSeparator();
        for (Id id : {AlignRow, AlignColumn, Distribute}) menu->addAction(Get(id));
    }
    if (one) {
        menu->addSeparator();
        const QString id = QString::fromStdU16String(one->GetID());
        menu->addAction(tr("转到(&G)"), &m_window, [this, id] { m_window.GoToElement(id); });
    }
    m_editMenu = menu;
    menu->popup(global);
}

void CStudioActions::UpdateHistoryActions() {
    QUndoStack& stack = m_window.History()->Stack();
    QAction* undo = Get(Undo);
    QAction* redo = Get(Redo);
    undo->setEnabled(m_editing && stack.canUndo());
    redo->setEnabled(m_editing && stack.canRedo());
    undo->setText(stack.canUndo() ? tr("撤销 %1").arg(stack.undoText()) : tr("撤销"));
    redo->setText(stack.canRedo() ? tr("重做 %1").arg(stack.redoText()) : tr("重做"));
}

void CStudioActions::SetEditingEnabled(bool enabled) {
    m_editing = enabled;
    for (Id id : {Cut, Paste, Delete, Rename, AlignRow, AlignColumn, Distribute, InsertOperation,
                  InsertStep, InsertLine})
        Get(id)->setEnabled(enabled);
    UpdateHistoryActions();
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
