// The main of a benchmark program that runs the program's own windows: offscreen, with empty
// settings folders of its own, the program's resources (those of the source tree unless
// QUILL_RESOURCES names others), the shared application made and the program's hooks registered.
#pragma once

#include "app/hooks.h"
#include "platform/appkit/application.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>

inline int runBenchmarksInProgram(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Without them the scripts have no grammar and the text no shipped font.
    if (!qEnvironmentVariableIsSet("QUILL_RESOURCES"))
        qputenv("QUILL_RESOURCES", QUILL_RESOURCES_DIR);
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
