// wfstudio's first frame of a route file as a process of its own: the main
// window made at the size the anchor's view has, the file opened as the
// planner opens it (File > Open) and the canvas painted once. It prints the
// milliseconds from its launch (WF_LAUNCH_NS, see FirstPaint.h) to the end
// of that paint and exits at once, for scripts/measure-studio-open.sh,
// which sets it beside studio_anchor.
//
//   studio_first_frame ROUTE
#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

#include "CCanvasHost.h"
#include "CStudioWindow.h"
#include "platform/qt/CQtServices.h"
#include "platform/qt/CQtWindowSystem.h"
#include "studio/FirstPaint.h"
#include "studio/StudioBench.h"

int main(int argc, char** argv) {
    const double launched = wfbench::LaunchMs();
    if (argc != 2) {
        std::fprintf(stderr, "usage: studio_first_frame ROUTE\n");
        return 2;
    }
    const QString route = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    CQtWindowSystem::EnsureApplication();
    // The bundled catalogue, as the program finds it.
    QDir::setCurrent(WF_SOURCE_DIR "/config");
    CQtBinding binding;
    CStudioWindow window(binding, wfbench::StudioBenchOptions());
    window.resize(wfbench::kStudioWidth, wfbench::kStudioHeight);
    window.show();
    wfbench::FirstPaint first(window.Canvas()->Viewport(), launched);
    if (!window.OpenFile(route)) {
        std::fprintf(stderr, "cannot open %s\n", argv[1]);
        return 1;
    }
    return QApplication::exec();
}
