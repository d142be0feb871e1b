// The main of a benchmark program that draws: its benchmarks run inside an offscreen application of
// the given Qt class (QGuiApplication or QApplication).
#pragma once

#include <benchmark/benchmark.h>

#include <QByteArray>

template <typename Application>
void runBenchmarksOffscreen(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Application application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
