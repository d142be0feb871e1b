// The main of a benchmark program that draws: its benchmarks run inside an offscreen application of
// the given Qt class (QGuiApplication or QApplication). beforeExit runs while the application still
// exists: what holds windows is freed there, not after the application is gone.
#pragma once

#include <benchmark/benchmark.h>

#include <QByteArray>

template <typename Application>
void runBenchmarksOffscreen(int argc, char** argv, void (*beforeExit)() = nullptr)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Application application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (beforeExit)
        beforeExit();
}

// The main of a benchmark program that presents pictures: its benchmarks run inside an application
// of the given Qt class on the X display that DISPLAY names, else offscreen, where no picture
// reaches a screen (such benchmarks report on_screen 0).
template <typename Application>
void runBenchmarksOnScreen(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qEnvironmentVariableIsEmpty("DISPLAY") ? "offscreen" : "xcb");
    Application application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
