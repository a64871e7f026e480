#pragma once
// The start of a benchmark program that paints with Qt widgets: the bundled
// configuration, the offscreen platform unless another is set, and one
// application object that lives to the end of the process (as the drawing
// contexts' fonts do). Then the benchmarks, reported through reporter.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdlib>

inline int RunQtBenchmarks(int argc, char** argv, benchmark::BenchmarkReporter& reporter) {
    setenv("WFDESIGNER_CONFIG_ROOT", WF_SOURCE_DIR "/config", 0);
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int qtArgc = 1;
    static char* qtArgv[] = {argv[0], nullptr};
    new QApplication(qtArgc, qtArgv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
