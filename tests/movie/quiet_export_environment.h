// A queue environment for tests that only watch what the queue launches: the processor is idle,
// every drive has room, sources are ready, nothing captures, helpers are in /helpers and waits never
// end.
#pragma once

#include "moviemaking/export/export_queue.h"

inline ExportQueueEnvironment quietExportEnvironment(double idleOfOneCore, decltype(ExportQueueEnvironment::launch) launch)
{
    ExportQueueEnvironment environment;
    environment.idleOfOneCore = [idleOfOneCore] { return idleOfOneCore; };
    environment.launch = std::move(launch);
    environment.freeSpace = [](const std::string&) { return SInt64(1) << 40; };
    environment.sourceNotReady = [](const std::string&) { return false; };
    environment.capturing = [] { return false; };
    environment.helperPath = [](const std::string& name) { return "/helpers/" + name; };
    environment.after = [](double, std::function<void()>) {};
    environment.keepAwake = [] {};
    return environment;
}
