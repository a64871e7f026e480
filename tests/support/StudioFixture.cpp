#include "support/StudioFixture.h"
#include "support/PumpUntilIdle.h"

#include <QCoreApplication>

namespace wftest {

StudioFixture::StudioFixture() {
    CQtWindowSystem::EnsureApplication();
    std::filesystem::create_directories(m_dir / "ProductLine");
    std::filesystem::copy_file(SourceDir() / "config/ProductLine/WFStationItem.json",
                               m_dir / "ProductLine/WFStationItem.json");
    m_cwd = std::make_unique<ScopedCwd>(m_dir.Path());
    m_binding = std::make_unique<CQtBinding>();
}

StudioFixture::~StudioFixture() {
    m_window.reset();
    Settle();
    m_binding.reset();
}

void StudioFixture::Settle() {
    wftest::PumpUntilIdle();
}

CStudioWindow& StudioFixture::Open(int autosaveMs) {
    if (m_window) {
        // Ends as a crash would: no close event, the recovery file stays.
        m_window.reset();
        Settle();
    }
    CStudioOptions options;
    options.settingsFile = QString::fromStdString((m_dir / "settings.ini").string());
    options.recoveryDir = QString::fromStdString((m_dir / "recovery").string());
    options.picturesDir = QString::fromStdString(
        (SourceDir() / "config/ComponentCfg/AssemblyProcess/wf_images/").string());
    options.autosaveMs = autosaveMs;
    m_window = std::make_unique<CStudioWindow>(*m_binding, options);
    CStudioPrompts& p = m_window->Prompts();
    p.warn = [this](const QString&, const QString& text) { warnings.push_back(text); };
    p.askSave = [this](const QString& text) {
        questions.push_back(text);
        return saveAnswer;
    };
    p.askRecover = [this](const QString& text) {
        questions.push_back(text);
        return recoverAnswer;
    };
    p.askPath = [this](bool, const QString&, const QString& suggested) {
        suggestions.push_back(suggested);
        if (paths.empty()) return QString();
        QString next = paths.front();
        paths.pop_front();
        return next;
    };
    p.askScale = [this] { return scaleAnswer; };
    p.askDraft = [this](const std::vector<CRouteProblem>& problems) {
        draftQuestions.push_back(problems);
        return draftAnswer;
    };
    p.askChanged = [this](const QString& text) {
        questions.push_back(text);
        return changedAnswer;
    };
    p.askReload = [this](const QString& text) {
        questions.push_back(text);
        return reloadAnswer;
    };
    m_window->show();
    Settle();
    return *m_window;
}

std::filesystem::path StudioFixture::OpenRoute(const std::string& name, const std::string& text) {
    const std::filesystem::path path = m_dir / name;
    WriteFile(path, text);
    if (!m_window->OpenFile(QString::fromStdString(path.string()))) return {};
    return path;
}

}  // namespace wftest

// The sanitizer runtime of Debian 12's compiler misreads the dynamic TLS of
// the Qt plug-ins these programs load (PDF, SVG) and its leak checker
// crashes at exit; here leaks are checked without scanning TLS. What GLib
// and fontconfig keep reachable only from there is suppressed beside the
// other suppressions.
extern "C" __attribute__((used)) const char* __lsan_default_options() { return "use_tls=0"; }
