// The main of a benchmark program that opens the program's own windows: an offscreen application
// with its hooks registered, its settings and caches in fresh folders.
#pragma once

#include "app/hooks.h"
#include "platform/appkit/application.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>

inline int runBenchmarksInApplication(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir folders;
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "HOME"}) {
        QDir(folders.path()).mkpath(name);
        qputenv(name, (folders.path() + "/" + name).toUtf8());
    }
    NSAutoreleasePool pool;
    NSApplication::sharedApplication();
    registerHooks();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
