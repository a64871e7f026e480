/*
 * Builds the main window and carries route changes between the canvas, the history and the docks.
 * An edit described by the designer reaches OnDesignerEdit, which informs the views that follow
 * the route, records a step and schedules a check. Undo and redo come back through ApplyStep,
 * which has the designer apply the step and then refreshes the window. The clean state of the undo
 * stack drives the modified mark, and becoming clean removes the recovery copy. Whole routes are
 * loaded through ReplaceRoute. The set-up methods build on each other, so their order in the
 * constructor matters.
 */
#include "CStudioWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QSettings>
#include <QStandardPaths>
#include <QUndoStack>

#include "CAutosaveCapture.h"
#include "CCanvasHost.h"
#include "CCompareDock.h"
#include "CCanvasKeyNav.h"
#include "CFlashMarker.h"
#include "COrderBadges.h"
#include "COverviewDock.h"
#include "COverviewView.h"
#include "CPaletteDock.h"
#include "CProblemsDock.h"
#include "CPropertiesDock.h"
#include "CRouteFileWatch.h"
#include "CSearchBar.h"
#include "CStudioActions.h"
#include "CStudioCompare.h"
#include "CStudioHistory.h"
#include "CStudioNudge.h"
#include "CStudioStatusBar.h"
#include "adapters/CWfDraft.h"
#include "designer/CWfDesignerView.h"
#include "editor/CWfEditView.h"
#include "foundation/ErrorCodes.h"
#include "model/CDrawProcess.h"
#include "model/ElementKind.h"
#include "platform/CString.h"

namespace {

constexpr int kMaxRecent = 8;

// QString gives UTF-8 here, whatever the system's locale is.
std::string U8(const QString& s) { return s.toStdString(); }

QString EditName(CWfDesignerView::EditKind kind) {
    using K = CWfDesignerView::EditKind;
    switch (kind) {
    case K::Place: return CStudioWindow::tr("放置");
    case K::Connect: return CStudioWindow::tr("连接");
    case K::Move: return CStudioWindow::tr("移动");
    case K::GroupMove: return CStudioWindow::tr("移动选中的元素");
    case K::Bend: return CStudioWindow::tr("弯折连线");
    case K::Delete: return CStudioWindow::tr("删除");
    case K::Cut: return CStudioWindow::tr("剪切");
    case K::Align: return CStudioWindow::tr("对齐");
    case K::Paste: return CStudioWindow::tr("粘贴");
    case K::Command: return CStudioWindow::tr("菜单命令");
    case K::Rename: return CStudioWindow::tr("重命名");
    case K::Property: return CStudioWindow::tr("属性");
    case K::Replace: return CStudioWindow::tr("替换路线");
    }
    return CStudioWindow::tr("编辑");
}

}  // namespace

// The order is fixed by use: the history observes the canvas that BuildDocks makes, ConnectCanvas
// needs the actions and the problems dock, the autosave capture needs the undo stack, and the
// layout can only be restored to docks that exist.
CStudioWindow::CStudioWindow(CQtBinding& binding, CStudioOptions options, QWidget* parent)
    : QMainWindow(parent),
      m_binding(binding),
      m_options(std::move(options)),
      m_prompts(CStudioPrompts::Defaults(this)) {
    SetUpSettingsAndFiles();
    BuildDocks();
    SetUpHistoryAndActions();
    ConnectDocks();
    ConnectCanvas();
    SetUpTimers();
    RestoreLayout();
}

// The settings, the recovery store and the watch on the route's file.
void CStudioWindow::SetUpSettingsAndFiles() {
    // A named settings file is read and written as an INI file; without one the settings go to the
    // user's usual place for the program.
    m_settings =
        m_options.settingsFile.isEmpty()
            ? std::make_unique<QSettings>(QStringLiteral("wfdesigner"), QStringLiteral("wfstudio"))
            : std::make_unique<QSettings>(m_options.settingsFile, QSettings::IniFormat);
    QString recoveryDir = m_options.recoveryDir;
    if (recoveryDir.isEmpty())
        recoveryDir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
                      QStringLiteral("/recovery");
    m_recovery = std::make_unique<CRecoveryStore>(recoveryDir);
    // The status bar is made later, in BuildDocks. The function reads m_status when it is called,
    // not here, so it must not be called before then.
    m_recovery->onFailed = [this](const QString& why) {
        m_status->showMessage(tr("无法写入恢复副本：%1").arg(why), 5000);
    };
    m_watch = new CRouteFileWatch(this);
    connect(m_watch, &CRouteFileWatch::changed, this, [this] { OfferReload(); });
    m_reloadLater.setSingleShot(true);
    m_reloadLater.setInterval(500);
    connect(&m_reloadLater, &QTimer::timeout, this, [this] { OfferReload(); });
    // The designer reads the catalogue of the current folder; the palette
    // and the properties read the same file.
    if (QFileInfo::exists(QString::fromStdU16String(CWFStationItemHelper::FilePath())))
        m_catalogue.CreateFromFile();
}

// The canvas in the centre, the three docks around it, the status bar.
void CStudioWindow::BuildDocks() {
    m_canvas = new CCanvasHost(m_binding, this);
    setCentralWidget(m_canvas);
    m_palette = new CPaletteDock(m_catalogue, m_options.picturesDir, this);
    // The dock gets its item descriptions through ItemFor, so stations and built-in elements look
    // the same to it.
    m_properties = new CPropertiesDock([this](CDrawObject& e) { return ItemFor(e); }, this);
    m_problems = new CProblemsDock(this);
    addDockWidget(Qt::LeftDockWidgetArea, m_palette);
    addDockWidget(Qt::RightDockWidgetArea, m_properties);
    addDockWidget(Qt::BottomDockWidgetArea, m_problems);
    // The overview is given the canvas, so the canvas has to be made before it.
    m_overview = new COverviewDock(*m_canvas, this);
    addDockWidget(Qt::RightDockWidgetArea, m_overview);
    m_status = new CStudioStatusBar(this);
    setStatusBar(m_status);
}

void CStudioWindow::SetUpHistoryAndActions() {
    // Every edit the designer describes becomes one step of the history.
    m_history = new CStudioHistory(
        [this](const CWfEditChange& change, bool undo) { return ApplyStep(change, undo); }, this);
    // Undoing back to the saved step makes the stack clean and so clears the modified mark, just
    // as a save does when it marks the stack clean.
    connect(&m_history->Stack(), &QUndoStack::cleanChanged, this,
            [this](bool clean) { SetModified(!clean); });
    // The change is handed over by move; OnDesignerEdit may keep it without a copy.
    m_canvas->View()->SetEditObserver(
        [this](CWfEditChange&& change) { OnDesignerEdit(std::move(change)); });
    m_actions = new CStudioActions(*this);
    // The casts give the list one element type, since the docks are of different classes.
    for (QDockWidget* d :
         {static_cast<QDockWidget*>(m_palette), static_cast<QDockWidget*>(m_properties),
          static_cast<QDockWidget*>(m_problems), static_cast<QDockWidget*>(m_overview)})
        m_actions->ViewMenu()->addAction(d->toggleViewAction());
}

void CStudioWindow::ConnectDocks() {
    connect(m_palette, &CPaletteDock::itemChosen, this,
            [this](const CWFItemObject& item, const QString& command) {
                // The built-in items are the edit view's own; stations are handed to the designer.
                if (!command.isEmpty()) m_canvas->Command(command.toStdU16String());
                else m_canvas->View()->SetActiveItem(&item);
                m_status->showMessage(
                    tr("当前图元：%1").arg(QString::fromStdU16String(item.GetDefaultText())),
                    3000);
            });
    // The page saves through the designer's door: the step comes from its description.
    m_properties->SetSaver([this](const std::vector<CWFItemPropertyBase*>& pages) {
        return m_canvas->View()->SavePages(pages);
    });
    connect(m_properties, &CPropertiesDock::applied, this,
            [this](CDrawObject*) { m_canvas->Redraw(); });
    connect(m_properties, &CPropertiesDock::failed, this,
            [this](const QString& message) { m_prompts.warn(tr("属性"), message); });
    connect(m_problems, &CProblemsDock::elementActivated, this,
            [this](const QString& id) { GoToElement(id); });
}

// What the canvas tells the window: the route a save made, the selection,
// the pointer, drops, menus, arrow keys and view changes.
void CStudioWindow::ConnectCanvas() {
    // The former error services are kept so that the destructor can put them back.
    m_previousErrors = IErrorServices::Install(&m_errors);
    m_canvas->onRouteReady = [this](const CJsonObject& document) { OnRouteReady(document); };
    m_flash = new CFlashMarker(m_canvas->Viewport());
    auto* compareDock = new CCompareDock(this);
    addDockWidget(Qt::BottomDockWidgetArea, compareDock);
    tabifyDockWidget(m_problems, compareDock);
    compareDock->hide();
    m_compare = new CStudioCompare(*this, *compareDock);
    // The captions are asked for through a function, so that the key navigation and the search can
    // read them from the catalogue when they need them.
    auto captions = [this] { return CRouteSearchIndex::CaptionsOf(m_catalogue); };
    m_keyNav = new CCanvasKeyNav(*m_canvas, captions, this);
    // Set after m_keyNav is made, because each selection change is passed on to it as well as to
    // the properties dock.
    m_canvas->onSelectionChanged = [this] {
        m_properties->ShowSelection(m_canvas->View()->GetSelection());
        m_keyNav->SelectionChanged();
    };
    m_canvas->onPointerMoved = [this](CPoint p) { m_status->ShowPointer(p); };
    m_canvas->onItemDropped = [this] { m_palette->ClearChoice(); };
    m_canvas->onEditMenu = [this](QPoint global) { m_actions->ShowEditMenu(global); };
    // The nudge edits through the same view as the mouse, so its moves also reach OnDesignerEdit;
    // m_nudge is read there to learn their burst.
    m_nudge = new CStudioNudge(*m_canvas->View(), this);
    m_canvas->onArrow = [this](int dx, int dy) { return m_nudge->Nudge(dx, dy); };
    m_canvas->onViewChanged = [this] { m_status->ShowScale(m_canvas->View()->GetZoomScale()); };
    m_search = new CSearchBar(*m_canvas->View(), captions, m_canvas, m_canvas->Viewport());
    m_search->goTo = [this](const QString& id) { return GoToElement(id); };
    m_search->toCanvas = [this] { m_canvas->Viewport()->setFocus(Qt::OtherFocusReason); };
    // Added to the window itself, the actions' shortcuts work wherever the focus is in it, not
    // only on the canvas.
    for (QAction* a : {m_search->FindAction(), m_search->NextAction(), m_search->PreviousAction()})
        addAction(a);
    // Find goes at the end of the edit menu.
    for (QObject* menu : m_actions->Get(CStudioActions::SelectAll)->associatedObjects())
        if (auto* edit = qobject_cast<QMenu*>(menu)) edit->addAction(m_search->FindAction());
}

// The recovery copy every minute and the check after edits.
void CStudioWindow::SetUpTimers() {
    // The capture hands over the records when it has them. The path and the draft state are read
    // at that moment, so the copy is filed under the route's file as it is then.
    m_capture = new CAutosaveCapture(
        *m_canvas->View()->GetProcess(), m_history->Stack(),
        [this](CWfDraft::Records records) {
            m_recovery->Write(m_file.RecoveryRoot(U8(m_path)), std::move(records),
                              m_file.IsDraft());
        },
        this);
    m_autosave.setInterval(m_options.autosaveMs);
    connect(&m_autosave, &QTimer::timeout, this, [this] { WriteRecovery(); });
    m_autosave.start();
    m_validation.setSingleShot(true);
    connect(&m_validation, &QTimer::timeout, this, [this] {
        // With the button down the check is skipped and m_validationDue stays set, as only
        // Validate clears it here; the check is still owed when the gesture ends.
        if (!m_canvas->View()->IsLButtonDown()) Validate();
    });
}

// The window's size, docks and recent files as the settings left them.
void CStudioWindow::RestoreLayout() {
    // These sizes are the defaults of a first start. The stored geometry and state come after them
    // and win; an empty value from the settings changes nothing.
    resize(1200, 800);
    resizeDocks({m_problems}, {140}, Qt::Vertical);
    // The property grid gets the right column's room; the overview needs little.
    resizeDocks({m_properties, m_overview}, {420, 160}, Qt::Vertical);
    resizeDocks({m_palette, m_properties}, {220, 280}, Qt::Horizontal);
    restoreGeometry(m_settings->value(QStringLiteral("window/geometry")).toByteArray());
    restoreState(m_settings->value(QStringLiteral("window/state")).toByteArray());
    m_actions->ShowRecent(RecentFiles());
    // The window starts with an unnamed route: an empty path gives the title its placeholder name.
    SetFile(QString());
    RefreshStatus();
    // Told last, when the status bar exists and the set-up above can no longer cover the message.
    if (!m_recovery->IsHeld())
        m_status->showMessage(
            tr("无法使用恢复文件夹 %1：未保存的工作没有恢复副本").arg(m_recovery->Folder()),
            10000);
}

// Loads a file into a trial route and returns the full result. The loader can only pass a code
// through ReplaceRoute, so the result is kept in r outside it. A failure keeps its code when that
// is negative; one with another code, such as 0, becomes kGenericFailure and cannot pass for a
// success.
CRouteFile::Result CStudioWindow::OpenInto(CRouteFile& file, const std::string& path) {
    CRouteFile::Result r;
    ReplaceRoute([&](CDrawProcess& trial) -> LONG {
        r = file.Open(path, trial);
        return r.ok() ? wf::kOk : r.code < 0 ? r.code : wf::kGenericFailure;
    });
    return r;
}

// Child objects are deleted by the base class, after this body and after the window's own members
// are gone. Whatever could call back into the window has to be cut off here first.
CStudioWindow::~CStudioWindow() {
    // A copy under way is taken whole: the work it holds is not lost.
    m_capture->Finish();
    // The stack, cleared as it goes, must not reach a window half gone.
    disconnect(&m_history->Stack(), nullptr, this, nullptr);
    disconnect(&m_history->Stack(), nullptr, m_actions, nullptr);
    // The observer captures this window, so the view must drop it before the window goes.
    m_canvas->View()->SetEditObserver(nullptr);
    // m_errors belongs to this window and must not stay installed after it.
    IErrorServices::Install(m_previousErrors);
}

// Tells those that follow the route that it changed, for new edits as well as for undo and redo.
// When applied is false the description does not match what the route holds now, so the overview
// is drawn anew instead of being updated from it.
void CStudioWindow::FollowRouteChange(const CWfEditChange& change, bool undo, bool applied) {
    // The marks of a compare are about the route as it was compared.
    m_compare->End();
    if (m_search) m_search->Noted(change, undo, applied);
    if (m_keyNav) m_keyNav->RouteChanged();
    if (applied)
        m_overview->View()->Edited(change, undo);
    else
        m_overview->View()->DrawAnew();
}

// Turns one described edit into a step of the history. A replacement only informs the followers:
// it records no step and schedules no check, which is left to whoever replaced the route.
void CStudioWindow::OnDesignerEdit(CWfEditChange&& change) {
    FollowRouteChange(change, false, true);
    // A replaced route starts its history where its caller says.
    if (change.kind == CWfDesignerView::EditKind::Replace) return;
    QString text = EditName(change.kind);
    // A menu command that carries its own name is shown by it in the history; without one the
    // general name stays.
    if (change.kind == CWfDesignerView::EditKind::Command && !change.name.empty())
        text = QString::fromStdU16String(change.name);
    // Read before the change is moved into the history, since change must not be used after that.
    const bool command = change.kind == CWfDesignerView::EditKind::Command;
    // A burst of 0 keeps the step on its own. The observer is set before the nudge is made, hence
    // the test for null.
    m_history->Record(std::move(change), text, m_nudge ? m_nudge->DescribingBurst() : 0);
    if (command) ShowCommandAnswer();
    DocumentEdited();
}

// Shows what the last menu command answered. The message goes to the status bar for five seconds;
// a command that reports failure also leaves it in the problems dock.
void CStudioWindow::ShowCommandAnswer() {
    const CJsonObject& answer = m_canvas->View()->GetLastCommandAnswer();
    const QString message =
        QString::fromStdU16String(answer.GetPropertyStringValue(u"message").second);
    if (!message.isEmpty()) m_status->showMessage(message, 5000);
    const auto result = answer.GetPropertyBoolValue(u"__result__");
    // An answer without a result is not a failure: only a result that is there and false counts.
    if (answer.IsExist(u"__result__") && !result.second) m_problems->SetCommandFailure(message);
}

std::string CStudioWindow::RouteDocument() {
    return m_file.FlatDocument(*m_canvas->View()->GetProcess(), "");
}

// Applies one step for the history, which calls it for both undo and redo. The false it returns on
// a mismatch makes the history start again, so the result must reach the caller unchanged.
bool CStudioWindow::ApplyStep(const CWfEditChange& change, bool undo) {
    CWfDesignerView* view = m_canvas->View();
    // The page may show an element the step frees.
    m_properties->Clear();
    const bool ok = view->ApplyChange(change, undo);
    FollowRouteChange(change, undo, ok);
    if (!ok)
        m_prompts.warn(undo ? tr("撤销") : tr("重做"),
                       tr("路线已不是这一步所改的路线，历史记录已清空。"));
    // Shown again from the selection as it is after the step, because the dock was emptied before
    // it.
    m_properties->ShowSelection(view->GetSelection());
    AfterRestore();
    return ok;
}

// Does what DocumentEdited does after an edit, and also ends a compare and redraws the canvas.
void CStudioWindow::AfterRestore() {
    m_compare->End();
    m_canvas->Redraw();
    RefreshStatus();
    m_canvas->Badges()->update();
    ScheduleValidation();
}

// Runs load through the designer with the properties dock emptied first. A negative code means
// failure, and the dock then shows the selection again; otherwise it is left empty here.
LONG CStudioWindow::ReplaceRoute(const std::function<LONG(CDrawProcess&)>& load) {
    // The elements the dock shows may be freed with the route they belong to.
    m_properties->Clear();
    const LONG code = m_canvas->View()->ReplaceRoute(load);
    if (code < 0) m_properties->ShowSelection(m_canvas->View()->GetSelection());
    return code;
}

// Finds the item that describes an element's properties. A station known to the catalogue gives
// its own configuration; an element with no station, or one the catalogue lacks, gets a built-in
// item for a line, a step or an operation.
std::unique_ptr<CWFItemObject> CStudioWindow::ItemFor(CDrawObject& element) {
    auto item = std::make_unique<CWFItemObject>();
    const std::u16string station = element.GetRefStationID();
    if (!station.empty()) {
        // The catalogue's answer is owned here and freed on return; it is null when the station is
        // not found.
        std::unique_ptr<CWFItemObject> view(m_catalogue.GetObjectConfigByID(station));
        if (view) {
            item->CreateFromValue(*view->GetValue());
            return item;
        }
    }
    // Lines are sorted out first, so the object type is only asked of the other elements: type 1
    // is a step, the rest are operations.
    if (AsLine(&element)) wfitems::FillLineItem(*item);
    else if (element.GetObjectType() == 1) wfitems::FillStepItem(*item);
    else wfitems::FillOperationItem(*item);
    return item;
}

QStringList CStudioWindow::RecentFiles() const {
    return m_settings->value(QStringLiteral("recentFiles")).toStringList();
}

void CStudioWindow::AddRecent(const QString& path) {
    QStringList files = RecentFiles();
    // Removed before it is put in front, so a path is listed once. Reopening the third of 8 files
    // keeps 8; a new path makes 9 and the last one drops off.
    files.removeAll(path);
    files.prepend(path);
    while (files.size() > kMaxRecent) files.removeLast();
    m_settings->setValue(QStringLiteral("recentFiles"), files);
    m_actions->ShowRecent(files);
}

void CStudioWindow::RemoveRecent(const QString& path) {
    QStringList files = RecentFiles();
    files.removeAll(path);
    m_settings->setValue(QStringLiteral("recentFiles"), files);
    m_actions->ShowRecent(files);
}

// Makes path the route's file for the title, the draft mark and the watch; an empty path means no
// file yet. The draft state is read from m_file, so m_file must be up to date before the call.
void CStudioWindow::SetFile(const QString& path) {
    m_path = path;
    QString name = path.isEmpty() ? tr("未命名路线") : QFileInfo(path).fileName();
    if (m_file.IsDraft()) name = tr("%1（草稿）").arg(name);
    // Qt replaces [*] with an asterisk while the window is marked modified and with nothing
    // otherwise.
    setWindowTitle(QStringLiteral("%1[*] - wfstudio").arg(name));
    m_status->ShowDraft(m_file.IsDraft());
    // What the file is now is what a save may overwrite without asking.
    m_watch->Watch(path);
}

void CStudioWindow::SetModified(bool modified) {
    setWindowModified(modified);
    // With nothing unsaved a recovery copy would only offer work that is already in the file.
    if (!modified) RemoveRecovery();
}

void CStudioWindow::OnCut() { m_canvas->View()->OnEditCut(); }

// The edit view, the actions and the properties dock each have their own way to edit, so all three
// must be switched together.
void CStudioWindow::SetReadOnly(bool readOnly) {
    m_readOnly = readOnly;
    m_canvas->EditView()->SetReadonly(readOnly);
    m_actions->SetEditingEnabled(!readOnly);
    m_properties->SetReadOnly(readOnly);
}

void CStudioWindow::RefreshStatus() {
    m_status->ShowScale(m_canvas->View()->GetZoomScale());
    m_status->ShowCounts(*m_canvas->View()->GetProcess());
}

void CStudioWindow::ScheduleValidation() {
    // A check waits until the gesture on the canvas ends, so the mouse
    // never waits on it; otherwise it runs once the events queued now are
    // handled, however many edits they commit.
    m_validationDue = true;
    // One timer serves all edits: starting it again while it runs only restarts it. During a
    // gesture it is not started and only the due mark is left.
    if (!m_canvas->View()->IsLButtonDown()) m_validation.start(0);
}

void CStudioWindow::DocumentEdited() {
    RefreshStatus();
    m_canvas->Badges()->update();
    ScheduleValidation();
}

long CStudioWindow::Validate() {
    // A check asked for directly also settles the one that is waiting, so it does not run twice.
    m_validation.stop();
    m_validationDue = false;
    CDrawProcess& process = *m_canvas->View()->GetProcess();
    const LONG code = CRouteFile::Validate(process);
    // An empty route still shows its code in the status bar, but its problems are not listed.
    const bool empty = process.GetAllElements().empty();
    m_status->ShowValidation(code, QString::fromStdString(CRouteFile::MessageOf(code)));
    // Every rule failure, not only the first that the save reports.
    m_problems->SetProblems(code == 0 || empty ? std::vector<CRouteProblem>{}
                                               : CRouteProblems::Describe(process));
    return code;
}

void CStudioWindow::SetBadgesShown(bool shown) {
    // The action is set as well, so its check mark agrees when the badges are switched from
    // elsewhere.
    m_actions->Get(CStudioActions::Badges)->setChecked(shown);
    m_canvas->Badges()->setVisible(shown);
    m_canvas->Badges()->raise();
}

// Selects the element, centres the view on it and flashes it; false when no element with this id
// took the focus.
bool CStudioWindow::GoToElement(const QString& id) {
    CWfDesignerView* view = m_canvas->View();
    // The designer selects it (and tells the properties dock through 1951).
    view->LocateNodeByID(id.toStdU16String());
    CDrawObject* e = view->GetFocusOne();
    // The designer's call gives no result here. After an unknown id the focus may still be on
    // another element, so the id is compared.
    if (!e || e->GetID() != id.toStdU16String()) return false;
    CRect r = e->GetRect();
    // A line with a start node is shown by that node's rectangle: the view centres on the node
    // where the line begins, and the flash marks it.
    if (CDrawLine* line = AsLine(e); line && line->GetStartObj())
        r = line->GetStartObj()->GetRect();
    view->CenterOnLogicalPoint(r.CenterPoint());
    m_canvas->Redraw();
    m_properties->show();
    m_flash->Flash(*view, r);
    return true;
}

// Closes only when MaybeSave agrees; otherwise the window stays as it is, with its recovery copy.
void CStudioWindow::closeEvent(QCloseEvent* event) {
    if (!MaybeSave()) {
        event->ignore();
        return;
    }
    m_settings->setValue(QStringLiteral("window/geometry"), saveGeometry());
    m_settings->setValue(QStringLiteral("window/state"), saveState());
    m_settings->sync();
    // Removed only now that the unsaved work has been dealt with, so the next start has nothing to
    // offer.
    RemoveRecovery();
    event->accept();
}
