#pragma once
// The main window of wfstudio: the canvas in the centre, the palette,
// properties and problems docks, menus and a toolbar, and the status bar.
// It keeps the file the route belongs to, whether it has unsaved changes,
// the recent files, window geometry and docks (QSettings), and a recovery
// copy of unsaved work written every minute.
//
// Dialogs and questions go through the Prompts, so that tests answer them.
#include <QMainWindow>
#include <QTimer>

#include <functional>
#include <memory>

#include "CRouteFile.h"
#include "items/CWFStationItemHelper.h"

class QSettings;
class CCanvasHost;
class CDrawObject;
class CPaletteDock;
class CProblemsDock;
class CPropertiesDock;
class CQtBinding;
class CStudioActions;
class CStudioStatusBar;

struct CStudioOptions {
    QString settingsFile;   // "" for the user's settings of wfstudio
    QString recoveryFile;   // "" for the user's data folder
    QString picturesDir;    // node pictures, ending in '/'
    int autosaveMs = 60000;
};

struct CStudioPrompts {
    // A failure the planner must see.
    std::function<void(const QString& title, const QString& text)> warn;
    // Unsaved changes: QMessageBox::Save, Discard or Cancel.
    std::function<int(const QString& text)> askSave;
    // Whether to take up the work a recovery file holds.
    std::function<bool(const QString& text)> askRecover;
    // A file to open (save false) or to write (save true); "" to cancel.
    std::function<QString(bool save, const QString& filter)> askPath;
    // The scale of a PNG picture; a value <= 0 cancels.
    std::function<double()> askScale;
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
    CStudioStatusBar* Status() const { return m_status; }
    CStudioActions* Actions() const { return m_actions; }
    const QString& FilePath() const { return m_path; }
    bool IsModified() const { return isWindowModified(); }
    QStringList RecentFiles() const;

    // Each returns whether it was done; a failure has been shown.
    bool NewRoute();
    bool OpenFile(const QString& path);
    bool Save();
    bool SaveAs(const QString& path);
    bool Export(const QString& path, double scale = 1.0);
    void SetBadgesShown(bool shown);

    // The route changed (an edit was committed): modified mark, counts,
    // and a validation once no mouse button is down.
    void DocumentEdited();
    // The validation run now; its result shows in the status bar and docks.
    long Validate();
    // Goes to the element: scrolls it to the centre and shows its properties.
    bool GoToElement(const QString& id);

    QString RecoveryPath() const { return m_recoveryPath; }
    // Writes the recovery copy when there are unsaved changes.
    bool WriteRecovery();
    // When a recovery file is left from a session that did not end, offers
    // to take its work up. Returns whether work was recovered.
    bool OfferRecovery();

    // Slots of the menus.
    void OnOpen();
    void OnSaveAs();
    void OnExport(int format);
    void OnOpenRecent(const QString& path);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool MaybeSave();
    void SetFile(const QString& path);
    void SetModified(bool modified);
    void AddRecent(const QString& path);
    void RemoveRecent(const QString& path);
    void RefreshStatus();
    void ScheduleValidation();
    void ForgetAllDrawn();
    void RemoveRecovery();
    std::unique_ptr<CWFItemObject> ItemFor(CDrawObject& element);

    CQtBinding& m_binding;
    CStudioOptions m_options;
    CStudioPrompts m_prompts;
    std::unique_ptr<QSettings> m_settings;
    QString m_recoveryPath;
    CWFStationItemHelper m_catalogue;
    CRouteFile m_file;
    QString m_path;
    CCanvasHost* m_canvas = nullptr;
    CPaletteDock* m_palette = nullptr;
    CPropertiesDock* m_properties = nullptr;
    CProblemsDock* m_problems = nullptr;
    CStudioStatusBar* m_status = nullptr;
    CStudioActions* m_actions = nullptr;
    QTimer m_autosave;
    QTimer m_validation;
    bool m_validationDue = false;
};
