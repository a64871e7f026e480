// The studio window's files: new, open, save and save as (with the draft
// a refused save may write instead), the exports, the recovery copies of
// unsaved work and a route file changed on disk, and where their dialogs open.
#include "CStudioWindow.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QSettings>
#include <QUndoStack>

#include "CAutosaveCapture.h"
#include "CCanvasHost.h"
#include "CDraftDialog.h"
#include "CProblemsDock.h"
#include "CPropertiesDock.h"
#include "CRouteExport.h"
#include "CRouteFileWatch.h"
#include "CRouteProblems.h"
#include "CStudioActions.h"
#include "CStudioCompare.h"
#include "CStudioHistory.h"
#include "CStudioStatusBar.h"
#include "adapters/C3DWfDataAdapter.h"
#include "adapters/CWfDraft.h"
#include "designer/CWfCanvasPainter.h"
#include "designer/CWfDesignerView.h"
#include "editor/CWfEditView.h"
#include "foundation/ErrorCodes.h"
#include "model/CDrawProcess.h"
#include "platform/CString.h"

namespace {

constexpr const char* kRouteFilter =
    QT_TRANSLATE_NOOP("CStudioWindow", "工艺路线 (*.json);;所有文件 (*)");

std::string U8(const QString& s) { return s.toStdString(); }

}  // namespace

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
    // Known as it was before the read: a change while it opens is told.
    const CRouteFileWatch::Identity read = CRouteFileWatch::Of(absolute);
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
    m_watch->Watch(absolute, read);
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
                       : CRouteFile::Result{wf::kGenericFailure, tr("路线未保存。").toStdString()};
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

void CStudioWindow::OnCompare() {
    const QString path = m_prompts.askPath(false, tr(kRouteFilter), SuggestedPath(nullptr));
    if (path.isEmpty()) return;
    QString why;
    if (!m_compare->Start(path, &why)) m_prompts.warn(tr("比较"), why);
}

void CStudioWindow::OnSaveAs() {
    const QString path = m_prompts.askPath(true, tr(kRouteFilter), SuggestedPath(".json"));
    if (!path.isEmpty()) SaveAs(path);
}

void CStudioWindow::OnExport(int format, bool selectionOnly) {
    static const char* filters[] = {QT_TRANSLATE_NOOP("CStudioWindow", "PNG 图片 (*.png)"),
                                    QT_TRANSLATE_NOOP("CStudioWindow", "SVG 图形 (*.svg)"),
                                    QT_TRANSLATE_NOOP("CStudioWindow", "PDF 文档 (*.pdf)")};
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
