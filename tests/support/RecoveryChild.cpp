// A wfstudio window in a process of its own, for the recovery tests: it
// opens ROUTE, renames the route's first node to NAME, hands its recovery
// copy to the worker and, once the copy is written, prints "ready PATH"
// (the copy's path) and runs until it is killed.
//
//   studio_recovery_child FOLDER RECOVERY_DIR ROUTE NAME
#include <QApplication>
#include <QDir>

#include <cstdio>

#include "CStudioWindow.h"
#include "platform/qt/CQtServices.h"
#include "support/StudioRename.h"

int main(int argc, char** argv) {
    if (argc != 5) return 2;
    QApplication app(argc, argv);
    // The folder holds the station catalogue the window reads.
    if (!QDir::setCurrent(QString::fromLocal8Bit(argv[1]))) return 2;
    CQtBinding binding;
    CStudioOptions options;
    options.settingsFile = QDir(argv[1]).filePath(QStringLiteral("child-settings.ini"));
    options.recoveryDir = QString::fromLocal8Bit(argv[2]);
    CStudioWindow window(binding, options);
    window.Prompts().warn = [](const QString&, const QString& text) {
        std::fprintf(stderr, "warning: %s\n", qPrintable(text));
    };
    window.show();
    if (!window.OpenFile(QString::fromLocal8Bit(argv[3]))) return 1;
    if (!wftest::RenameFirstNode(window, QString::fromLocal8Bit(argv[4]).toStdU16String()) ||
        !window.WriteRecovery())
        return 1;
    window.FlushRecovery();
    std::printf("ready %s\n", qPrintable(window.RecoveryPath()));
    std::fflush(stdout);
    return app.exec();
}
