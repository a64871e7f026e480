#pragma once
// What the wfstudio benchmarks share: a route file of n elements written
// flat (the canvas benchmarks' grid of nodes and lines) and the window's
// options on files of the benchmark's own.
#include <filesystem>
#include <fstream>
#include <string>

#include "CRouteFile.h"
#include "CStudioWindow.h"
#include "CanvasRoute.h"
#include "platform/qt/CQtServices.h"
#include "model/CDrawProcess.h"

namespace wfbench {

inline std::string WriteStudioRoute(int elements) {
    CDrawProcess process;
    BuildCanvasRoute(process, elements, 40);
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("wfstudio-bench-" + std::to_string(elements) + ".json"))
                                 .string();
    std::ofstream(path) << CRouteFile().FlatDocument(process, "");
    return path;
}

inline CStudioOptions StudioBenchOptions() {
    const std::filesystem::path scratch = std::filesystem::temp_directory_path() / "wfstudio-bench";
    std::filesystem::create_directories(scratch);
    CStudioOptions options;
    options.settingsFile = QString::fromStdString((scratch / "settings.ini").string());
    options.recoveryDir = QString::fromStdString((scratch / "recovery").string());
    options.picturesDir = WF_SOURCE_DIR "/config/ComponentCfg/AssemblyProcess/wf_images/";
    return options;
}

// A window shown on a generated route of n elements, the route's file
// removed when the window goes.
struct StudioOnRoute {
    explicit StudioOnRoute(int elements)
        : route(WriteStudioRoute(elements)), window(binding, StudioBenchOptions()) {
        window.show();
        window.OpenFile(QString::fromStdString(route));
        QCoreApplication::processEvents();
    }
    ~StudioOnRoute() { std::filesystem::remove(route); }

    std::string route;
    CQtBinding binding;
    CStudioWindow window;
};

}  // namespace wfbench
