// The older recorder's live exports: the list of exports fed by this capture, the hand-over of its
// parts to the export queue, the export helpers' notices about those parts, and the pausing of
// every export while the capture runs into trouble.
#include "capture/older/recorder_wx.h"

#include "core/files/capture_package.h"
#include "core/text/translation.h"
#include "moviemaking/export/export_list.h"
#include "moviemaking/export/export_list_window.h"
#include "moviemaking/export/export_options.h"
#include "moviemaking/export/export_information.h"
#include "moviemaking/export/export_queue.h"
#include "platform/appkit/services/distributed_notification_center.h"
#include "platform/appkit/services/file_data.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/number.h"
#include "platform/cf/plist.h"
#include "platform/cf/string.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace {

clipwright_controller_WX* g_queue = nullptr;
NSWindowController_mutliple_progress_WX* g_list = nullptr;

clipwright_controller_WX& exportQueue()
{
    return g_queue ? *g_queue : *clipwright_controller_WX::sharedManager();
}

NSWindowController_mutliple_progress_WX& exportList()
{
    return g_list ? *g_list : *NSWindowController_mutliple_progress_WX::sharedManager();
}

CFRef<CFStringRef> cfText(const std::string& text)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
}

std::string translated(CFStringRef english, CFStringRef comment = CFSTR(""))
{
    return CFStringToUTF8(KQTranslate(english, comment));
}

std::optional<std::string> textIn(CFDictionaryRef dictionary, const char* key)
{
    const CFTypeRef value = dictionary ? CFDictionaryGetValue(dictionary, cfText(key).get()) : nullptr;
    if (!value || CFGetTypeID(value) != CFStringGetTypeID())
        return std::nullopt;
    return CFStringToUTF8(static_cast<CFStringRef>(value));
}

std::optional<UInt32> exportIdIn(CFTypeRef object)
{
    if (!object || CFGetTypeID(object) != CFDictionaryGetTypeID())
        return std::nullopt;
    const CFTypeRef value = CFDictionaryGetValue(static_cast<CFDictionaryRef>(object), cfText(kNoticeExportIdKey).get());
    SInt64 id = 0;
    if (!value || CFGetTypeID(value) != CFNumberGetTypeID() || !CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberSInt64Type, &id))
        return std::nullopt;
    return static_cast<UInt32>(id);
}

// The list as the export-information file holds it: an array of {"export_id", "export_timeline"}.
CFRef<CFArrayRef> exportInfosArray(const std::vector<Recorder_WX::LiveExport>& exports)
{
    const auto array = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    for (const Recorder_WX::LiveExport& each : exports)
        CFArrayAppendValue(array.get(), exportInformationRecord(each.export_id, each.export_timeline).get());
    return CFRef<CFArrayRef>::retain(array.get());
}

}  // namespace

bool Recorder_WX::takeLiveExport(UInt32 exportId, const std::string& package, const std::string& target)
{
    Recorder_WX* recorder = timline_path_is_capturing(package);
    if (!recorder)
        return false;
    recorder->add_export_with_id_from_timeline_to_timeline(exportId, package, target);
    recorder->add_all_prev_exports_to_export_id_export_timeline(exportId, target);
    return true;
}

void Recorder_WX::setExportQueue(clipwright_controller_WX* queue, NSWindowController_mutliple_progress_WX* list)
{
    g_queue = queue;
    g_list = list;
}

void Recorder_WX::add_export_with_id_from_timeline_to_timeline(UInt32 exportId, const std::string& package,
                                                               const std::string& target)
{
    export_infos_.push_back({exportId, target});
    if (!writeExportInformation(package, exportInfosArray(export_infos_).get()))
        std::fprintf(stderr, "add_export_with_id: Problem updating export infos file: %s\n", exportInformationFile(package).c_str());
}

bool Recorder_WX::add_all_prev_exports_to_export_id_export_timeline(UInt32 exportId, const std::string& target)
{
    const std::string folder = target + "/" + CFStringToUTF8(NSString_capture_WX::q_CAPT_movie_folder_name());
    for (const RecorderMoviePart& part : movieList_.parts())
        if (part.exported)
            exportQueue().clipwright_to_path_export_id(part.path, folder + "/" + std::filesystem::path(part.path).filename().string(),
                                                       exportId);
    return true;
}

std::string Recorder_WX::extra_package_path(bool numbered) const
{
    constexpr int kMostNumber = 9999;
    const std::filesystem::path package(saveURL_);
    const std::string base = package.filename().stem().string() + "-extra";
    const std::string extension = CFStringToUTF8(NSString_capture_WX::q_CAPT_movie_package_extension());
    std::filesystem::path target = package.parent_path() / (base + "." + extension);
    for (int number = 2; numbered && number <= kMostNumber; ++number) {
        std::error_code error;
        if (!std::filesystem::exists(std::filesystem::symlink_status(target, error)))
            break;
        target = package.parent_path() / (base + "(" + std::to_string(number) + ")." + extension);
    }
    return target.string();
}

bool Recorder_WX::start_extra_export(const std::string& target)
{
    if (!compression_options_) {
        export_infos_.clear();
        return true;
    }
    const std::string folder = target + "/" + CFStringToUTF8(NSString_capture_WX::q_CAPT_movie_folder_name());
    const std::string optionsPath = target + "/" + CFStringToUTF8(NSString_capture_WX::q_CAPT_compression_options());
    const auto data = CFRef<CFDataRef>::adopt(
        CFPropertyListCreateData(nullptr, compression_options_.get(), kCFPropertyListXMLFormat_v1_0, 0, nullptr));
    if (!clipwright_controller_WX::create_empty_timeline_and_movie_from_timeline(folder, saveURL_) || !data
        || !platform::writeDataToFileAtomically(data.get(), optionsPath)) {
        std::fprintf(stderr, "start_extra_export: Unable to prepare the extra package %s\n", target.c_str());
        return false;
    }
    const UInt32 exportId = exportList().get_export_id_for_path_source_path_compression_options_path_delete_path_show_window(
        target, saveURL_, optionsPath, false, true);
    add_export_with_id_from_timeline_to_timeline(exportId, saveURL_, target);
    return true;
}

const Recorder_WX::LiveExport* Recorder_WX::get_export_info_for_export_id(UInt32 exportId) const
{
    const auto found = std::find_if(export_infos_.begin(), export_infos_.end(),
                                    [exportId](const LiveExport& each) { return each.export_id == exportId; });
    if (found != export_infos_.end())
        return &*found;
    std::fprintf(stderr, "get_export_info_for_export_id:%u export_id not found\n", exportId);
    return nullptr;
}

std::optional<std::string> Recorder_WX::export_timeline_for_export_id(UInt32 exportId) const
{
    const LiveExport* found = get_export_info_for_export_id(exportId);
    return found ? std::optional(found->export_timeline) : std::nullopt;
}

std::optional<std::string> Recorder_WX::clipwright_folder_for_export_id(UInt32 exportId) const
{
    const LiveExport* found = get_export_info_for_export_id(exportId);
    if (!found)
        return std::nullopt;
    return found->export_timeline + "/" + CFStringToUTF8(NSString_capture_WX::q_CAPT_movie_folder_name());
}

void Recorder_WX::handPartToLiveExports(const std::string& path)
{
    const std::string name = std::filesystem::path(path).filename().string();
    const std::string folder = CFStringToUTF8(NSString_capture_WX::q_CAPT_movie_folder_name());
    for (const LiveExport& each : export_infos_)
        exportQueue().clipwright_to_path_export_id(path, each.export_timeline + "/" + folder + "/" + name, each.export_id);
}

void Recorder_WX::endLiveExports()
{
    for (const LiveExport& each : export_infos_)
        exportQueue().end_timeline_export_from_to_timeline_export_id(saveURL_, each.export_timeline, each.export_id);
    export_infos_.clear();
}

void Recorder_WX::observeExports()
{
    NSNotificationCenter* local = NSNotificationCenter::defaultCenter();
    exportTokens_.push_back(local->addObserver(cfText(kExportCancelInfoNotice).get(), nullptr,
                                               [this](const NSNotification& notice) { cancel_button(notice); }));
    NSDistributedNotificationCenter* distributed = NSDistributedNotificationCenter::defaultCenter();
    exportTokens_.push_back(distributed->addObserver(cfText(kExportProgressNotice).get(),
                                                     [this](const NSNotification& notice) { export_progress(notice); }));
    exportTokens_.push_back(distributed->addObserver(cfText(kExportErrorNotice).get(),
                                                     [this](const NSNotification& notice) { export_error(notice); }));
}

void Recorder_WX::stopObservingExports()
{
    if (exportTokens_.size() == 3) {
        NSNotificationCenter::defaultCenter()->removeObserver(exportTokens_[0]);
        NSDistributedNotificationCenter::defaultCenter()->removeObserver(exportTokens_[1]);
        NSDistributedNotificationCenter::defaultCenter()->removeObserver(exportTokens_[2]);
    }
    exportTokens_.clear();
}

void Recorder_WX::export_progress(const NSNotification& notice)
{
    const std::optional<std::string> path = textIn(notice.userInfo(), kNoticeMoviePathKey);
    if (path && movieList_.position_of_path(*path) != 0 && movieList_.number_of_start_times() >= 2 && record_time_movie_ > 0)
        export_description_ = translated(CFSTR("Exporting..."), CFSTR("Make as short as possible. Description is placed in capture window"));
}

void Recorder_WX::export_error(const NSNotification& notice)
{
    const std::optional<std::string> path = textIn(notice.userInfo(), kNoticeMoviePathKey);
    if (!path || movieList_.position_of_path(*path) == 0)
        return;
    std::fprintf(stderr, "Export error %s\n", path->c_str());
    exportQueue().export_again_due_to_failure(*path);
}

void Recorder_WX::cancel_button(const NSNotification& notice)
{
    const std::optional<UInt32> id = exportIdIn(notice.object());
    const auto found = std::find_if(export_infos_.begin(), export_infos_.end(),
                                    [&](const LiveExport& each) { return id && each.export_id == *id; });
    if (found == export_infos_.end())
        return;
    export_infos_.erase(found);
    export_description_ = translated(CFSTR("Export cancelled"));
}

bool Recorder_WX::pauseAllExports()
{
    if (!exportList().pause_all_enable())
        return false;
    pausedAutomatically_ = true;
    exportList().pause_all();
    return true;
}

bool Recorder_WX::resumeAllExports()
{
    if (!pausedAutomatically_)
        return false;
    pausedAutomatically_ = false;
    if (exportList().pause_all_enable())
        return false;
    exportList().resumeAll();
    return true;
}

void Recorder_WX::pauseAllAlert()
{
    if (!g_list)
        KQExportListWindowController::sharedManager()->showWindow();
    alert("Export paused due to errors while capturing. Will automatically resume exports when capture is completed", false);
}
