#pragma once
// A wfstudio main window on the offscreen platform for tests: its settings
// and recovery files in a folder of the test's own, the bundled station
// catalogue copied into that folder (the current one while the test runs),
// and its questions answered by the test.
#include <QApplication>
#include <QMessageBox>

#include <deque>
#include <filesystem>
#include <memory>

#include "CDraftDialog.h"
#include "CStudioWindow.h"
#include "platform/qt/CQtServices.h"
#include "platform/qt/CQtWindowSystem.h"
#include "support/TestSupport.h"

namespace wftest {

// A path as Qt takes it, and the bundled sample route the studio tests open.
inline QString Q(const std::filesystem::path& p) { return QString::fromStdString(p.string()); }
inline const std::filesystem::path kSample = SourceDir() / "examples/sample-route.json";

class StudioFixture {
public:
    StudioFixture();
    ~StudioFixture();

    // A new window on the same settings and recovery files (the previous
    // window, if any, is closed without questions first).
    CStudioWindow& Open(int autosaveMs = 60000);
    CStudioWindow& Window() { return *m_window; }
    CQtBinding& Binding() { return *m_binding; }
    // Lets Qt deliver what is queued (paints, posted messages).
    static void Settle();

    const std::filesystem::path& Dir() const { return m_dir.Path(); }
    std::filesystem::path operator/(const std::string& name) const { return m_dir / name; }
    // Writes a route file into the test's folder and opens it in the window.
    std::filesystem::path OpenRoute(const std::string& name, const std::string& text);

    // What the window asked or told.
    std::vector<QString> warnings;
    std::vector<QString> questions;
    int saveAnswer = QMessageBox::Discard;
    bool recoverAnswer = true;
    std::deque<QString> paths;  // answers to file dialogs, in order
    std::vector<QString> suggestions;  // where each file dialog opened
    double scaleAnswer = 1.0;
    // The draft dialog: the problems each time it was shown, and the answer.
    std::vector<std::vector<CRouteProblem>> draftQuestions;
    int draftAnswer = CDraftDialog::kCancel;
    int changedAnswer = CStudioPrompts::kCancel;  // the file changed on disk before a save
    bool reloadAnswer = false;                    // the file changed on disk while idle

    // The folder of the windows' recovery copies.
    std::filesystem::path RecoveryDir() const { return m_dir / "recovery"; }

private:
    TempDir m_dir;
    std::unique_ptr<ScopedCwd> m_cwd;
    std::unique_ptr<CQtBinding> m_binding;
    std::unique_ptr<CStudioWindow> m_window;
};

}  // namespace wftest
