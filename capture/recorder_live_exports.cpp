// The capture window's live exports: the exports of its package started while it records, fed part
// by part through the export queue and completed when the recording's timeline is.
#include "capture/recorder_window_controller.h"

#include "core/files/capture_package.h"
#include "moviemaking/export/export_information.h"
#include "moviemaking/export/export_queue.h"
#include "platform/appkit/services/file_data.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/number.h"
#include "platform/cf/plist.h"
#include "platform/cf/string.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>

namespace {

clipwright_controller_WX* g_exportQueue = nullptr;

clipwright_controller_WX& exportQueue()
{
    return g_exportQueue ? *g_exportQueue : *clipwright_controller_WX::sharedManager();
}

bool samePathIgnoringCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

// The part's place in the target package: its file name in the target's movie parts folder.
std::string targetOf(const std::string& part, const std::string& target)
{
    return (std::filesystem::path(target) / CFStringToUTF8(NSString_capture_WX::q_CAPT_movie_folder_name()) /
            std::filesystem::path(part).filename())
        .string();
}

// Hands the part to the export once: an export added between a part's end and its arrival in the
// timeline has it from the earlier parts already.
void queuePart(KQRecorderWindowController::LiveExport& each, const std::string& part)
{
    if (each.queued.insert(part).second)
        exportQueue().clipwright_to_path_export_id(part, targetOf(part, each.export_timeline), each.export_id);
}

CFRef<CFArrayRef> exportInformation(const std::vector<KQRecorderWindowController::LiveExport>& exports)
{
    const auto array = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    for (const auto& each : exports)
        CFArrayAppendValue(array.get(), exportInformationRecord(each.export_id, each.export_timeline).get());
    return CFRef<CFArrayRef>::retain(array.get());
}

}  // namespace

void KQRecorderWindowController::setExportQueue(clipwright_controller_WX* queue)
{
    g_exportQueue = queue;
}

KQRecorderWindowController* KQRecorderWindowController::capturingWithTimlinePath(const std::string& package)
{
    KQRecorderWindowController* window = current();
    if (package.empty() || !window || !window->isRecording() || !samePathIgnoringCase(window->timelineURL_, package))
        return nullptr;
    if (!window->window() || !window->window()->isVisible()) {
        std::fprintf(stderr, "capturingWithTimlinePath: Window is not visible\n");
        return nullptr;
    }
    return window;
}

bool KQRecorderWindowController::takeLiveExport(UInt32 exportId, const std::string& package, const std::string& target)
{
    KQRecorderWindowController* window = capturingWithTimlinePath(package);
    if (!window)
        return false;
    window->addExportWithID_fromTimeline_toTimeline(exportId, package, target);
    window->addAllPrevExportsToExportID_exportTimeline(exportId, target);
    return true;
}

void KQRecorderWindowController::addExportWithID_fromTimeline_toTimeline(UInt32 exportId, const std::string& package,
                                                                        const std::string& target)
{
    exportInfos_.push_back({exportId, target, {}});
    if (!writeExportInformation(package, exportInformation(exportInfos_).get()))
        std::fprintf(stderr, "addExportWithID: Problem updating export infos file: %s\n", exportInformationFile(package).c_str());
}

bool KQRecorderWindowController::addAllPrevExportsToExportID_exportTimeline(UInt32 exportId, const std::string& target)
{
    const auto added = std::find_if(exportInfos_.begin(), exportInfos_.end(), [&](const LiveExport& each) {
        return each.export_id == exportId && each.export_timeline == target;
    });
    for (const std::string& part : finishedParts_) {
        if (added != exportInfos_.end())
            queuePart(*added, part);
        else
            exportQueue().clipwright_to_path_export_id(part, targetOf(part, target), exportId);
    }
    return true;
}

void KQRecorderWindowController::exportMoviePart(const std::string& part)
{
    for (LiveExport& each : exportInfos_)
        queuePart(each, part);
}

void KQRecorderWindowController::finishExports()
{
    for (const LiveExport& each : exportInfos_)
        exportQueue().end_timeline_export_from_to_timeline_export_id(timelineURL_, each.export_timeline, each.export_id);
    exportInfos_.clear();
}

void KQRecorderWindowController::addMoviePart(const std::string& part)
{
    finishedParts_.push_back(part);
}

void KQRecorderWindowController::removeAllMovieParts()
{
    finishedParts_.clear();
}
