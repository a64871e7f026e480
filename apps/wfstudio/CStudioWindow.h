#pragma once
// The main window of wfstudio: the canvas in the centre, the palette,
// properties and problems docks, menus and a toolbar, and the status bar.
// It keeps the file the route belongs to, whether it has unsaved changes,
// the recent files, window geometry and docks (QSettings), and a recovery
// copy of unsaved work, taken in parts (CAutosaveCapture) and written by a
// worker (CRecoveryStore) every minute. A
// save the rules refuse may write a draft instead; a route file changed on
// disk is not overwritten unasked (CRouteFileWatch).
//
// Dialogs and questions go through the Prompts, so that tests answer them.
#include <QMainWindow>
#include <QTimer>

#include <functional>
#include <memory>

#include "CRecoveryStore.h"
#include "CStudioPrompts.h"
#include "CRouteFile.h"
#include "designer/CWfDesignerView.h"
#include "editor/CRecordingErrorServices.h"
#include "items/CWFStationItemHelper.h"

class QSettings;
class CAutosaveCapture;
class CCanvasHost;
class CCanvasKeyNav;
class CDrawObject;
class CDrawProcess;
class CFlashMarker;
class COverviewDock;
class CPaletteDock;
class CProblemsDock;
class CPropertiesDock;
class CQtBinding;
class CRouteFileWatch;
class CSearchBar;
class CStudioActions;
class CStudioCompare;
class CStudioHistory;
class CStudioNudge;
class CStudioStatusBar;

struct CStudioOptions {
    QString settingsFile;  // "" for the user's settings of wfstudio
    QString recoveryDir;   // the recovery copies' folder; "" for the user's data folder
    QString picturesDir;   // node pictures, ending in '/'
    int autosaveMs = 60000;
};

class CStudioWindow : public QMainWindow {
    Q_OBJECT
public:
    CStudioWindow(CQtBinding& binding, CStudioOptions options, QWidget* parent = nullptr);
    ~CStudioWindow() override;

    CStudioPrompts& Prompts() { return m_prompts; }
    CCanvasHost* Canvas() const { return m_canvas; }
    CPaletteDock* Palette() const { return m_palette; }
    CPropertiesDock* Properties() const { return m_properties; }
    CProblemsDock* Problems() const { return m_problems; }
    COverviewDock* Overview() const { return m_overview; }
    CStudioStatusBar* Status() const { return m_status; }
    CStudioActions* Actions() const { return m_actions; }
    CStudioHistory* History() const { return m_history; }
    CFlashMarker* Flash() const { return m_flash; }
    CStudioCompare* Compare() const { return m_compare; }
    CSearchBar* Search() const { return m_search; }
    CCanvasKeyNav* KeyNav() const { return m_keyNav; }
    const QString& FilePath() const { return m_path; }
    bool IsModified() const { return isWindowModified(); }
    QStringList RecentFiles() const;

    // Each returns whether it was done; a failure has been shown.
    bool NewRoute();
    bool OpenFile(const QString& path);
    bool Save();
    bool SaveAs(const QString& path);
    // The drawing's box plus a margin, or the selection's alone.
    bool Export(const QString& path, double scale = 1.0, bool selectionOnly = false);
    void SetBadgesShown(bool shown);

    // The route changed: the counts, the badges, and a validation once no
    // mouse button is down.
    void DocumentEdited();
    // 只读: every editing action, undo and redo and the grid's 应用 are
    // disabled, and the canvas refuses edits.
    void SetReadOnly(bool readOnly);
    bool IsReadOnly() const { return m_readOnly; }
    // The route's elements as a document (valid or not), as the history keeps them.
    std::string RouteDocument();
    // The validation run now; its result shows in the status bar and docks.
    long Validate();
    // Goes to the element: scrolls it to the centre and shows its properties.
    bool GoToElement(const QString& id);

    QString RecoveryPath() const;
    CRecoveryStore* Recovery() const { return m_recovery.get(); }
    CAutosaveCapture* Capture() const { return m_capture; }
    CRouteFileWatch* DiskWatch() const { return m_watch; }
    // Starts a recovery copy when there are unsaved changes (its records are
    // taken over the next turns of the event loop, then written by the
    // worker); returns whether it did.
    bool WriteRecovery();
    // Until the copy asked for is on disk (or removed).
    void FlushRecovery();
    // Whether a copy is still being taken or written.
    bool RecoveryPending() const;
    // When windows that are gone left recovery copies, offers to take up
    // the work of each, the newest first, until one is taken. Returns
    // whether work was recovered.
    bool OfferRecovery();
    // The route file changed on disk: offers to load it again (later, when
    // the planner is in the middle of something).
    void OfferReload();

    // Slots of the menus.
    void OnOpen();
    void OnSaveAs();
    void OnExport(int format, bool selectionOnly = false);
    // File > 导出工艺卡 (CStudioWindowSheet.cpp): the route sheet written where
    // the planner chooses; a PDF is then shown in a print preview.
    void OnExportSheet();
    void OnOpenRecent(const QString& path);
    void OnCut();
    // 文件 > 与…比较: a route file chosen, compared with the canvas's route.
    void OnCompare();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // The constructor's parts, in the order it runs them.
    void SetUpSettingsAndFiles();
    void BuildDocks();
    void SetUpHistoryAndActions();
    void ConnectDocks();
    void ConnectCanvas();
    void SetUpTimers();
    void RestoreLayout();
    bool MaybeSave();
    // Where a file dialog opens: the route's folder and a file named after
    // the route with the ending, or the folder alone without one.
    QString SuggestedPath(const char* ending) const;
    void SetFile(const QString& path);
    void SetModified(bool modified);
    void AddRecent(const QString& path);
    void RemoveRecent(const QString& path);
    void RefreshStatus();
    void ScheduleValidation();
    // The route replaced through the designer's one path; the properties
    // let go of their element first. False (nothing changed) on failure.
    LONG ReplaceRoute(const std::function<LONG(CDrawProcess&)>& load);
    // A route file opened into the canvas through that path.
    CRouteFile::Result OpenInto(CRouteFile& file, const std::string& path);
    void RemoveRecovery();
    bool TakeUpRecovery(CRecoveryStore::Orphan& copy);
    // A save the rules refused: the draft dialog's answer carried out.
    bool OfferDraft(const QString& absolute, long code);
    // The file was written: the window's file, clean, in the recent list.
    void Saved(const QString& absolute, const QString& message);
    std::unique_ptr<CWFItemObject> ItemFor(CDrawObject& element);
    // The designer described a complete edit: one step of the history.
    // What follows the route besides the history (compare, search, keyboard
    // walk, overview) learns of a change here; applied is false when an
    // undo or redo step no longer fitted the route.
    void FollowRouteChange(const CWfEditChange& change, bool undo, bool applied);
    void OnDesignerEdit(CWfEditChange&& change);
    // A menu procedure's answer: its "message" in the status bar, and in
    // the problems dock when "__result__" is false.
    void ShowCommandAnswer();
    bool ApplyStep(const CWfEditChange& change, bool undo);
    void AfterRestore();
    void OnRouteReady(const CJsonObject& document);

    CQtBinding& m_binding;
    CStudioOptions m_options;
    CStudioPrompts m_prompts;
    std::unique_ptr<QSettings> m_settings;
    std::unique_ptr<CRecoveryStore> m_recovery;
    CAutosaveCapture* m_capture = nullptr;
    CRouteFileWatch* m_watch = nullptr;
    QTimer m_reloadLater;
    // Opening without asking about unsaved changes (a reload the planner chose).
    bool m_discardOnOpen = false;
    CWFStationItemHelper m_catalogue;
    CRouteFile m_file;
    QString m_path;
    CCanvasHost* m_canvas = nullptr;
    CPaletteDock* m_palette = nullptr;
    CPropertiesDock* m_properties = nullptr;
    CProblemsDock* m_problems = nullptr;
    COverviewDock* m_overview = nullptr;
    CStudioStatusBar* m_status = nullptr;
    CStudioActions* m_actions = nullptr;
    QTimer m_autosave;
    QTimer m_validation;
    bool m_validationDue = false;
    CStudioHistory* m_history = nullptr;
    CFlashMarker* m_flash = nullptr;
    CStudioCompare* m_compare = nullptr;
    CSearchBar* m_search = nullptr;
    CCanvasKeyNav* m_keyNav = nullptr;
    CStudioNudge* m_nudge = nullptr;
    bool m_readOnly = false;
    // A save under way: where the document goes, and what writing it gave.
    QString m_saveTarget;
    bool m_saveProduced = false;
    CRouteFile::Result m_saveWritten;
    // The edit view reports a failed save through these; the problems dock
    // lists what they were given.
    CRecordingErrorServices m_errors;
    IErrorServices* m_previousErrors = nullptr;
};
