#include "CStudioWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QSettings>
#include <QStandardPaths>
#include <QUndoStack>

#include "CAutosaveCapture.h"
#include "CCanvasHost.h"
#include "CDraftDialog.h"
#include "CFlashMarker.h"
#include "COrderBadges.h"
#include "CPaletteDock.h"
#include "CProblemsDock.h"
#include "CPropertiesDock.h"
#include "CRouteExport.h"
#include "CRouteFileWatch.h"
#include "CStudioActions.h"
#include "CStudioHistory.h"
#include "CStudioNudge.h"
#include "CStudioStatusBar.h"
#include "adapters/C3DWfDataAdapter.h"
#include "adapters/CWfDraft.h"
#include "designer/CWfCanvasPainter.h"
#include "designer/CWfDesignerView.h"
#include "editor/CWfEditView.h"
#include "foundation/AtomicFile.h"
#include "foundation/ErrorCodes.h"
#include "model/CDrawProcess.h"
#include "model/ElementKind.h"
#include "platform/CString.h"

namespace {

constexpr int kMaxRecent = 8;
constexpr const char* kRouteFilter = "工艺路线 (*.json);;所有文件 (*)";

std::string U8(const QString& s) { return s.toStdString(); }

QString EditName(CWfDesignerView::EditKind kind) {
    using K = CWfDesignerView::EditKind;
    switch (kind) {
    case K::Place: return QObject::tr("放置");
    case K::Connect: return QObject::tr("连接");
    case K::Move: return QObject::tr("移动");
    case K::GroupMove: return QObject::tr("移动选中的元素");
    case K::Bend: return QObject::tr("弯折连线");
    case K::Delete: return QObject::tr("删除");
    case K::Cut: return QObject::tr("剪切");
    case K::Align: return QObject::tr("对齐");
    case K::Paste: return QObject::tr("粘贴");
    case K::Command: return QObject::tr("菜单命令");
    case K::Rename: return QObject::tr("重命名");
    case K::Property: return QObject::tr("属性");
    case K::Replace: return QObject::tr("替换路线");
    }
    return QObject::tr("编辑");
}

}  // namespace

CStudioWindow::CStudioWindow(CQtBinding& binding, CStudioOptions options, QWidget* parent)
    : QMainWindow(parent),
      m_binding(binding),
      m_options(std::move(options)),
      m_prompts(CStudioPrompts::Defaults(this)) {
    m_settings =
        m_options.settingsFile.isEmpty()
            ? std::make_unique<QSettings>(QStringLiteral("wfdesigner"), QStringLiteral("wfstudio"))
            : std::make_unique<QSettings>(m_options.settingsFile, QSettings::IniFormat);
    QString recoveryDir = m_options.recoveryDir;
    if (recoveryDir.isEmpty())
        recoveryDir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
                      QStringLiteral("/recovery");
    m_recovery = std::make_unique<CRecoveryStore>(recoveryDir);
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

    m_canvas = new CCanvasHost(m_binding, this);
    setCentralWidget(m_canvas);
    m_palette = new CPaletteDock(m_catalogue, m_options.picturesDir, this);
    m_properties = new CPropertiesDock([this](CDrawObject& e) { return ItemFor(e); }, this);
    m_problems = new CProblemsDock(this);
    addDockWidget(Qt::LeftDockWidgetArea, m_palette);
    addDockWidget(Qt::RightDockWidgetArea, m_properties);
    addDockWidget(Qt::BottomDockWidgetArea, m_problems);
    m_status = new CStudioStatusBar(this);
    setStatusBar(m_status);
    // Every edit the designer describes becomes one step of the history.
    m_history = new CStudioHistory(
        [this](const CWfEditChange& change, bool undo) { return ApplyStep(change, undo); }, this);
    connect(&m_history->Stack(), &QUndoStack::cleanChanged, this,
            [this](bool clean) { SetModified(!clean); });
    m_canvas->View()->SetEditObserver(
        [this](CWfEditChange&& change) { OnDesignerEdit(std::move(change)); });
    m_actions = new CStudioActions(*this);
    for (QDockWidget* d :
         {static_cast<QDockWidget*>(m_palette), static_cast<QDockWidget*>(m_properties),
          static_cast<QDockWidget*>(m_problems)})
        m_actions->ViewMenu()->addAction(d->toggleViewAction());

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
    m_properties->SetSaver(
        [this](CWFItemPropertyBase& page) { return m_canvas->View()->SavePage(page); });
    connect(m_properties, &CPropertiesDock::applied, this,
            [this](CDrawObject*) { m_canvas->Redraw(); });
    connect(m_properties, &CPropertiesDock::failed, this,
            [this](const QString& message) { m_prompts.warn(tr("属性"), message); });
    connect(m_problems, &CProblemsDock::elementActivated, this,
            [this](const QString& id) { GoToElement(id); });
    m_previousErrors = IErrorServices::Install(&m_errors);
    m_canvas->onRouteReady = [this](const CJsonObject& document) { OnRouteReady(document); };
    m_flash = new CFlashMarker(m_canvas->Viewport());
    m_canvas->onSelectionChanged = [this] {
        m_properties->ShowSelection(m_canvas->View()->GetSelection());
    };
    m_canvas->onPointerMoved = [this](CPoint p) { m_status->ShowPointer(p); };
    m_canvas->onItemDropped = [this] { m_palette->ClearChoice(); };
    m_nudge = new CStudioNudge(*m_canvas->View(), this);
    m_canvas->onArrow = [this](int dx, int dy) { return m_nudge->Nudge(dx, dy); };
    m_canvas->onViewChanged = [this] { m_status->ShowScale(m_canvas->View()->GetZoomScale()); };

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
        if (!m_canvas->View()->IsLButtonDown()) Validate();
    });

    resize(1200, 800);
    resizeDocks({m_problems}, {140}, Qt::Vertical);
    resizeDocks({m_palette, m_properties}, {220, 280}, Qt::Horizontal);
    restoreGeometry(m_settings->value(QStringLiteral("window/geometry")).toByteArray());
    restoreState(m_settings->value(QStringLiteral("window/state")).toByteArray());
    m_actions->ShowRecent(RecentFiles());
    SetFile(QString());
    RefreshStatus();
    if (!m_recovery->IsHeld())
        m_status->showMessage(
            tr("无法使用恢复文件夹 %1：未保存的工作没有恢复副本").arg(m_recovery->Folder()),
            10000);
}

CRouteFile::Result CStudioWindow::OpenInto(CRouteFile& file, const std::string& path) {
    CRouteFile::Result r;
    ReplaceRoute([&](CDrawProcess& trial) -> LONG {
        r = file.Open(path, trial);
        return r.ok() ? wf::kOk : r.code < 0 ? r.code : wf::kGenericFailure;
    });
    return r;
}

CStudioWindow::~CStudioWindow() {
    // A copy under way is taken whole: the work it holds is not lost.
    m_capture->Finish();
    // The stack, cleared as it goes, must not reach a window half gone.
    disconnect(&m_history->Stack(), nullptr, this, nullptr);
    disconnect(&m_history->Stack(), nullptr, m_actions, nullptr);
    m_canvas->View()->SetEditObserver(nullptr);
    IErrorServices::Install(m_previousErrors);
}

void CStudioWindow::OnDesignerEdit(CWfEditChange&& change) {
    // A replaced route starts its history where its caller says.
    if (change.kind == CWfDesignerView::EditKind::Replace) return;
    QString text = EditName(change.kind);
    if (change.kind == CWfDesignerView::EditKind::Command && !change.name.empty())
        text = QString::fromStdU16String(change.name);
    const bool command = change.kind == CWfDesignerView::EditKind::Command;
    m_history->Record(std::move(change), text, m_nudge ? m_nudge->DescribingBurst() : 0);
    if (command) ShowCommandAnswer();
    DocumentEdited();
}

void CStudioWindow::ShowCommandAnswer() {
    const CJsonObject& answer = m_canvas->View()->GetLastCommandAnswer();
    const QString message =
        QString::fromStdU16String(answer.GetPropertyStringValue(u"message").second);
    if (!message.isEmpty()) m_status->showMessage(message, 5000);
    const auto result = answer.GetPropertyBoolValue(u"__result__");
    if (answer.IsExist(u"__result__") && !result.second) m_problems->SetCommandFailure(message);
}

std::string CStudioWindow::RouteDocument() {
    return m_file.FlatDocument(*m_canvas->View()->GetProcess(), "");
}

bool CStudioWindow::ApplyStep(const CWfEditChange& change, bool undo) {
    CWfDesignerView* view = m_canvas->View();
    // The page may show an element the step frees.
    m_properties->Clear();
    const bool ok = view->ApplyChange(change, undo);
    if (!ok)
        m_prompts.warn(undo ? tr("撤销") : tr("重做"),
                       tr("路线已不是这一步所改的路线，历史记录已清空。"));
    m_properties->ShowElement(view->GetFocusOne());
    AfterRestore();
    return ok;
}

void CStudioWindow::AfterRestore() {
    m_canvas->Redraw();
    RefreshStatus();
    m_canvas->Badges()->update();
    ScheduleValidation();
}

LONG CStudioWindow::ReplaceRoute(const std::function<LONG(CDrawProcess&)>& load) {
    // The element the page shows may be freed with the route it belongs to.
    CDrawObject* shown = m_properties->Element();
    m_properties->Clear();
    const LONG code = m_canvas->View()->ReplaceRoute(load);
    if (code < 0) m_properties->ShowElement(shown);
    return code;
}

std::unique_ptr<CWFItemObject> CStudioWindow::ItemFor(CDrawObject& element) {
    auto item = std::make_unique<CWFItemObject>();
    const std::u16string station = element.GetRefStationID();
    if (!station.empty()) {
        std::unique_ptr<CWFItemObject> view(m_catalogue.GetObjectConfigByID(station));
        if (view) {
            item->CreateFromValue(*view->GetValue());
            return item;
        }
    }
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

void CStudioWindow::SetFile(const QString& path) {
    m_path = path;
    QString name = path.isEmpty() ? tr("未命名路线") : QFileInfo(path).fileName();
    if (m_file.IsDraft()) name = tr("%1（草稿）").arg(name);
    setWindowTitle(QStringLiteral("%1[*] - wfstudio").arg(name));
    m_status->ShowDraft(m_file.IsDraft());
    // What the file is now is what a save may overwrite without asking.
    m_watch->Watch(path);
}

void CStudioWindow::SetModified(bool modified) {
    setWindowModified(modified);
    if (!modified) RemoveRecovery();
}

void CStudioWindow::OnCut() { m_canvas->View()->OnEditCut(); }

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
    if (!m_canvas->View()->IsLButtonDown()) m_validation.start(0);
}

void CStudioWindow::DocumentEdited() {
    RefreshStatus();
    m_canvas->Badges()->update();
    ScheduleValidation();
}

long CStudioWindow::Validate() {
    m_validation.stop();
    m_validationDue = false;
    CDrawProcess& process = *m_canvas->View()->GetProcess();
    const LONG code = CRouteFile::Validate(process);
    const bool empty = process.GetAllElements().empty();
    m_status->ShowValidation(code, QString::fromStdString(CRouteFile::MessageOf(code)));
    // Every rule failure, not only the first that the save reports.
    m_problems->SetProblems(code == 0 || empty ? std::vector<CRouteProblem>{}
                                               : CRouteProblems::Describe(process));
    return code;
}

bool CStudioWindow::MaybeSave() {
    if (!IsModified() || m_discardOnOpen) return true;
    const int answer = m_prompts.askSave(tr("路线有未保存的修改，是否保存？"));
    if (answer == QMessageBox::Save) return Save();
    return answer == QMessageBox::Discard;
}

bool CStudioWindow::NewRoute() {
    if (!MaybeSave()) return false;
    ReplaceRoute({});
    m_file.Reset();
    SetFile(QString());
    m_history->Reset();
    SetModified(false);
    m_canvas->Redraw();
    RefreshStatus();
    Validate();
    return true;
}

bool CStudioWindow::OpenFile(const QString& path) {
    if (!MaybeSave()) return false;
    const QString absolute = QFileInfo(path).absoluteFilePath();
    const CRouteFile::Result r = OpenInto(m_file, U8(absolute));
    if (!r.ok()) {
        m_prompts.warn(
            tr("打开"),
            tr("无法打开路线。\n%1").arg(QString::fromStdString(r.message)));
        return false;
    }
    // Lines settle their routes over the first paints; settled at once,
    // the route shows and saves the same however often it was painted.
    CWfCanvasPainter::SettleRoutes(*m_canvas->View()->GetProcess());
    SetFile(absolute);
    AddRecent(absolute);
    m_canvas->ShowFromOrigin();
    // Taken once painted: painting measures the elements into their records,
    // which the first step would otherwise carry as changes of its own.
    m_history->Reset();
    SetModified(false);
    RefreshStatus();
    Validate();
    return true;
}

bool CStudioWindow::Save() {
    if (m_path.isEmpty()) {
        const QString path = m_prompts.askPath(true, tr(kRouteFilter), SuggestedPath(".json"));
        return !path.isEmpty() && SaveAs(path);
    }
    return SaveAs(m_path);
}

void CStudioWindow::OnRouteReady(const CJsonObject& document) {
    if (m_saveTarget.isEmpty()) return;
    m_saveProduced = true;
    m_saveWritten = m_file.Write(U8(m_saveTarget), document);
}

bool CStudioWindow::SaveAs(const QString& path) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // Another program, or another window, wrote the file since it was
    // opened or saved here: the planner decides whose work stays.
    if (absolute == m_path && m_watch->ChangedOnDisk()) {
        const int answer = m_prompts.askChanged(
            tr("“%1”在打开之后已在磁盘上被修改。\n覆盖它将丢失那些修改。").arg(absolute));
        if (answer == CStudioPrompts::kSaveElsewhere) {
            const QString other = m_prompts.askPath(true, tr(kRouteFilter), SuggestedPath(".json"));
            return !other.isEmpty() && SaveAs(other);
        }
        if (answer != CStudioPrompts::kOverwrite) return false;
    }
    // The edit view's save validates and hands the document over (1952);
    // a failure goes to the error services, whose displays are kept.
    m_saveTarget = absolute;
    m_saveProduced = false;
    m_saveWritten = {};
    const std::size_t shownBefore = m_errors.shown.size();
    m_canvas->Command(u"cmd_wfedit_save");
    m_saveTarget.clear();
    std::vector<CHostError> failures;
    for (std::size_t i = shownBefore; i < m_errors.shown.size(); ++i)
        failures.insert(failures.end(), m_errors.shown[i].items.begin(),
                        m_errors.shown[i].items.end());
    m_errors.shown.clear();
    m_problems->SetSaveFailures(failures);
    const CRouteFile::Result r =
        m_saveProduced ? m_saveWritten
                       : CRouteFile::Result{wf::kGenericFailure, "路线未保存。"};
    // Saving runs the validation: its result shows whether or not it passed.
    const LONG code = Validate();
    if (!r.ok()) {
        if (!m_saveProduced || code != 0) {
            m_problems->show();
            m_problems->raise();
            m_status->showMessage(tr("未保存：路线无效"), 5000);
            return OfferDraft(absolute, code);
        } else {
            m_prompts.warn(
                tr("保存"),
                tr("无法保存路线。\n%1").arg(QString::fromStdString(r.message)));
        }
        return false;
    }
    Saved(absolute, tr("已保存 %1").arg(absolute));
    return true;
}

void CStudioWindow::Saved(const QString& absolute, const QString& message) {
    SetFile(absolute);
    m_history->Stack().setClean();
    SetModified(false);
    AddRecent(absolute);
    m_status->showMessage(message, 3000);
}

bool CStudioWindow::OfferDraft(const QString& absolute, long code) {
    CDrawProcess& process = *m_canvas->View()->GetProcess();
    std::vector<CRouteProblem> problems = CRouteProblems::Describe(process);
    if (problems.empty() && code != 0)  // the route as a whole, an empty one say
        problems.push_back({static_cast<LONG>(code), CRouteFile::TextOf(static_cast<LONG>(code)), {}, {}});
    const int answer = m_prompts.askDraft(problems);
    if (answer == CDraftDialog::kGoToFirst) {
        if (const CRouteProblem* first = CRouteProblems::FirstWithElement(problems))
            GoToElement(QString::fromStdU16String(first->elementId));
        return false;
    }
    if (answer != CDraftDialog::kSaveDraft) return false;
    const CRouteFile::Result r = m_file.WriteDraft(U8(absolute), process);
    if (!r.ok()) {
        m_prompts.warn(tr("保存"),
                       tr("无法保存草稿。\n%1").arg(QString::fromStdString(r.message)));
        return false;
    }
    Saved(absolute, tr("已保存草稿 %1").arg(absolute));
    return true;
}

bool CStudioWindow::Export(const QString& path, double scale, bool selectionOnly) {
    const std::string error = CRouteExport::Write(
        *m_canvas->View(), CRouteExport::FormatOfPath(U8(path)), U8(path), scale, selectionOnly);
    if (!error.empty()) {
        m_prompts.warn(
            tr("导出"),
            tr("无法写入图片。\n%1").arg(QString::fromStdString(error)));
        return false;
    }
    m_status->showMessage(tr("已导出 %1").arg(path), 3000);
    return true;
}

void CStudioWindow::SetBadgesShown(bool shown) {
    m_actions->Get(CStudioActions::Badges)->setChecked(shown);
    m_canvas->Badges()->setVisible(shown);
    m_canvas->Badges()->raise();
}

bool CStudioWindow::GoToElement(const QString& id) {
    CWfDesignerView* view = m_canvas->View();
    // The designer selects it (and tells the properties dock through 1951).
    view->LocateNodeByID(id.toStdU16String());
    CDrawObject* e = view->GetFocusOne();
    if (!e || e->GetID() != id.toStdU16String()) return false;
    CRect r = e->GetRect();
    if (CDrawLine* line = AsLine(e); line && line->GetStartObj())
        r = line->GetStartObj()->GetRect();
    view->CenterOnLogicalPoint(r.CenterPoint());
    m_canvas->Redraw();
    m_properties->show();
    m_flash->Flash(*view, r);
    return true;
}

QString CStudioWindow::RecoveryPath() const { return m_recovery->Path(); }

bool CStudioWindow::WriteRecovery() {
    if (!IsModified() || !m_recovery->IsHeld()) return false;
    m_capture->Start();
    return true;
}

void CStudioWindow::FlushRecovery() {
    m_capture->Finish();
    m_recovery->Wait();
}

bool CStudioWindow::RecoveryPending() const {
    return m_capture->Running() || !m_recovery->Idle();
}

void CStudioWindow::RemoveRecovery() {
    m_capture->Cancel();
    m_recovery->Remove();
}

bool CStudioWindow::OfferRecovery() {
    for (const auto& copy : m_recovery->Orphans())
        if (TakeUpRecovery(*copy)) return true;
    return false;
}

bool CStudioWindow::TakeUpRecovery(CRecoveryStore::Orphan& copy) {
    const QString source = QString::fromStdString(CRouteFile::RecoveredSource(U8(copy.path)));
    const QString text = tr("wfstudio 上次没有正常退出。是否恢复%1未保存的工作？")
                             .arg(source.isEmpty() ? QString() : tr("“%1”中").arg(source));
    // Whatever happens, the recovery copy is kept aside until the work is saved.
    if (!m_prompts.askRecover(text)) {
        CRecoveryStore::KeepAside(copy);
        return false;
    }
    const CRouteFile::Result r = OpenInto(m_file, U8(copy.path));
    const QString kept = CRecoveryStore::KeepAside(copy);
    if (!r.ok()) {
        m_prompts.warn(tr("恢复"), tr("无法读取恢复文件，已将它保留为 %1。\n%2")
                                          .arg(kept, QString::fromStdString(r.message)));
        return false;
    }
    CWfCanvasPainter::SettleRoutes(*m_canvas->View()->GetProcess());
    SetFile(QFileInfo(source).isFile() ? source : QString());
    // The recovered work is unsaved: no state of the history is clean.
    m_history->Reset();
    m_history->Stack().resetClean();
    SetModified(true);
    WriteRecovery();
    m_canvas->Redraw();
    RefreshStatus();
    Validate();
    return true;
}

void CStudioWindow::OfferReload() {
    if (!m_watch->ChangedOnDisk()) return;
    // Not in the middle of a gesture or of another question: a moment later.
    if (m_canvas->View()->IsLButtonDown() || QApplication::activeModalWidget() ||
        QApplication::activePopupWidget()) {
        m_reloadLater.start();
        return;
    }
    if (!m_watch->Known().exists || !CRouteFileWatch::Of(m_path).exists) {
        m_status->showMessage(tr("“%1”已不在磁盘上").arg(m_path), 5000);
        return;
    }
    const QString text =
        IsModified() ? tr("“%1”已在磁盘上被修改。\n重新载入将丢弃这里未保存的修改。是否重新载入？")
                     : tr("“%1”已在磁盘上被修改。是否重新载入？");
    if (!m_prompts.askReload(text.arg(m_path))) return;
    m_discardOnOpen = true;
    OpenFile(m_path);
    m_discardOnOpen = false;
}

QString CStudioWindow::SuggestedPath(const char* ending) const {
    // Beside the route, named after it; a new route in the working folder
    // as "未命名". Opening a file suggests the folder alone.
    const QFileInfo route(m_path);
    const QString folder = m_path.isEmpty() ? QDir::currentPath() : route.absolutePath();
    if (!ending) return folder;
    const QString base = m_path.isEmpty() ? tr("未命名") : route.completeBaseName();
    return QDir(folder).filePath(base + QLatin1String(ending));
}

void CStudioWindow::OnOpen() {
    const QString path = m_prompts.askPath(false, tr(kRouteFilter), SuggestedPath(nullptr));
    if (!path.isEmpty()) OpenFile(path);
}

void CStudioWindow::OnSaveAs() {
    const QString path = m_prompts.askPath(true, tr(kRouteFilter), SuggestedPath(".json"));
    if (!path.isEmpty()) SaveAs(path);
}

void CStudioWindow::OnExport(int format, bool selectionOnly) {
    static const char* filters[] = {"PNG 图片 (*.png)", "SVG 图形 (*.svg)", "PDF 文档 (*.pdf)"};
    static const char* ends[] = {".png", ".svg", ".pdf"};
    QString path = m_prompts.askPath(true, tr(filters[format]), SuggestedPath(ends[format]));
    if (path.isEmpty()) return;
    if (!path.endsWith(QLatin1String(ends[format]), Qt::CaseInsensitive))
        path += QLatin1String(ends[format]);
    double scale = 1.0;
    if (format == 0 && (scale = m_prompts.askScale()) <= 0) return;
    Export(path, scale, selectionOnly);
}

void CStudioWindow::OnOpenRecent(const QString& path) {
    if (!QFileInfo(path).isFile()) {
        RemoveRecent(path);
        m_prompts.warn(
            tr("打开"),
            tr("文件已不存在，已从最近的文件列表中移除：\n%1").arg(path));
        return;
    }
    OpenFile(path);
}

void CStudioWindow::closeEvent(QCloseEvent* event) {
    if (!MaybeSave()) {
        event->ignore();
        return;
    }
    m_settings->setValue(QStringLiteral("window/geometry"), saveGeometry());
    m_settings->setValue(QStringLiteral("window/state"), saveState());
    m_settings->sync();
    RemoveRecovery();
    event->accept();
}
