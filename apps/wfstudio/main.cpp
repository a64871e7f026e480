// wfstudio [ROUTE]: the desktop program a planner draws, checks and saves
// process routes in.
#include <QApplication>
#include <QImage>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QScreen>
#include <QTimer>

#include <cstdio>
#include <optional>

#include "CStudioLanguage.h"
#include "CStudioWindow.h"
#include "foundation/CAppConfigHelper.h"
#include "items/CWFStationItemHelper.h"
#include "platform/qt/CQtServices.h"
#include "platform/qt/CQtWindowSystem.h"

namespace {

const QCommandLineOption kLang(QStringLiteral("lang"),
                               QStringLiteral("Language of the program's texts: zh or en "
                                              "(default: the locale's)"),
                               QStringLiteral("zh|en"));

// The language --lang names; exit status 2 for a name the program does not
// speak. Nothing when the option is absent.
bool ReadLanguage(const QCommandLineParser& parser, std::optional<CStudioLanguage::Lang>* lang,
                  int* status) {
    if (!parser.isSet(kLang)) return true;
    *lang = CStudioLanguage::Parse(parser.value(kLang));
    if (*lang) return true;
    std::fprintf(stderr, "wfstudio: unknown language \"%s\" for --lang (use zh or en)\n",
                 qPrintable(parser.value(kLang)));
    *status = 2;
    return false;
}

// --help and --version are answered before the window system is asked for
// a display, so that they work where there is none. True when the program
// is to start; a command line that does not read (it may hold the toolkit's
// own options) is left to the application's parse.
bool ReadCommandLine(int argc, char** argv, QCommandLineParser& parser, int* status) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    if (!parser.parse(arguments)) return true;
    std::optional<CStudioLanguage::Lang> lang;
    if (!ReadLanguage(parser, &lang, status)) return false;
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all"))) {
        // Without an application the parser does not know the program's name.
        QString help = parser.helpText();
        help.replace(QStringLiteral("<executable_name>"), QStringLiteral("wfstudio"));
        std::fputs(qPrintable(help), stdout);
    } else if (parser.isSet(QStringLiteral("version"))) {
        std::printf("wfstudio %s\n", WF_VERSION);
    } else {
        return true;
    }
    *status = std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication::setApplicationName(QStringLiteral("wfstudio"));
    QCoreApplication::setOrganizationName(QStringLiteral("wfdesigner"));
    QCoreApplication::setApplicationVersion(QStringLiteral(WF_VERSION));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Draw, check and save process routes."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("ROUTE"), QStringLiteral("The route file to open"),
                                 QStringLiteral("[ROUTE]"));
    const QCommandLineOption catalogue(
        QStringLiteral("catalogue-dir"),
        QStringLiteral("Folder holding ProductLine/WFStationItem.json (default: the "
                       "current folder when it has one, else the configuration root)"),
        QStringLiteral("DIR"));
    const QCommandLineOption screenshot(
        QStringLiteral("screenshot"),
        QStringLiteral("Write a picture of the window to FILE once it is painted, then quit"),
        QStringLiteral("FILE"));
    const QCommandLineOption settings(
        QStringLiteral("settings"), QStringLiteral("Settings file to use"), QStringLiteral("FILE"));
    const QCommandLineOption recovery(
        QStringLiteral("recovery"),
        QStringLiteral("Folder of the recovery copies (default: recovery in the user's data folder)"),
        QStringLiteral("DIR"));
    parser.addOptions({catalogue, screenshot, settings, recovery, kLang});
    int status = 0;
    if (!ReadCommandLine(argc, argv, parser, &status)) return status;

    QApplication app(argc, argv);
    parser.process(app);
    std::optional<CStudioLanguage::Lang> requested;
    if (!ReadLanguage(parser, &requested, &status)) return status;
    CStudioLanguage language;
    if (!language.Install(CStudioLanguage::Choose(requested)))
        std::fprintf(stderr, "wfstudio: the English texts are missing from this build\n");

    // Paths of the command line are taken before the catalogue's folder
    // becomes the current one.
    const QStringList args = parser.positionalArguments();
    const QString route = args.isEmpty() ? QString() : QFileInfo(args.front()).absoluteFilePath();
    const QString shot = parser.isSet(screenshot)
                             ? QFileInfo(parser.value(screenshot)).absoluteFilePath()
                             : QString();
    CStudioOptions options;
    if (parser.isSet(settings))
        options.settingsFile = QFileInfo(parser.value(settings)).absoluteFilePath();
    if (parser.isSet(recovery))
        options.recoveryDir = QFileInfo(parser.value(recovery)).absoluteFilePath();
    const QString root = QString::fromStdU16String(CAppConfigHelper::GetConfigRoot());
    options.picturesDir =
        QDir(root).filePath(QStringLiteral("ComponentCfg/AssemblyProcess/wf_images")) + "/";
    QString folder = parser.value(catalogue);
    const QString catalogueFile = QString::fromStdU16String(CWFStationItemHelper::FilePath());
    if (folder.isEmpty() && !QFileInfo::exists(catalogueFile)) folder = root;
    if (!folder.isEmpty() && !QDir::setCurrent(folder)) {
        std::fprintf(stderr, "wfstudio: cannot use the catalogue folder %s\n", qPrintable(folder));
        return 2;
    }

    CQtBinding binding;
    CStudioWindow window(binding, options);
    window.show();
    if (shot.isEmpty()) window.OfferRecovery();
    if (!route.isEmpty()) window.OpenFile(route);

    if (!shot.isEmpty()) {
        // Once the window and the canvas are painted.
        QTimer::singleShot(300, &window, [&window, shot] {
            // One pixel per unit whatever the screen's density, so that a
            // picture of the window has the window's size.
            QImage picture(window.size(), QImage::Format_RGB32);
            picture.fill(Qt::white);
            window.render(&picture);
            const bool ok = picture.save(shot, "PNG");
            std::fprintf(ok ? stdout : stderr,
                         ok ? "wfstudio: wrote %s\n" : "wfstudio: cannot write %s\n",
                         qPrintable(shot));
            QApplication::exit(ok ? 0 : 1);
        });
    }
    return app.exec();
}
