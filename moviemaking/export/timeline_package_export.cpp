// Converting a timeline package into a new package in another export format: the menu command,
// the record of pending conversions in the source package, their resumption when the package is
// opened, and the end jobs that complete them.
#include "export_queue.h"

#include "export_information.h"
#include "package_members.h"

#include "core/files/capture_package.h"
#include "core/files/file_name_rules.h"
#include "core/files/file_support.h"
#include "core/text/translation.h"
#include "core/window_services.h"
#include "core/window_types.h"
#include "diagnostics/analytics_attributes.h"
#include "diagnostics/analytics_reporter.h"
#include "atoms.h"
#include "export_list.h"
#include "export_options.h"
#include "save_views.h"
#include "platform/appkit/services/local_navigation.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/cf/developer_log.h"
#include "platform/cf/number.h"
#include "platform/cf/url.h"
#include "platform/toolbox/windows/window.h"
#include "model/timeline/file_openers.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "ui/windows/front_windows.h"
#include "ui/preferences/preference_store.h"
#include "ui/windows/window_registry.h"

#include <algorithm>
#include <filesystem>
#include <strings.h>

namespace fs = std::filesystem;
namespace members = package_members;

namespace {

constexpr const char* kConversionModule = "movie/export/timeline_package_export";

void conversionLog(const char* format, const std::string& a = {}, const std::string& b = {}, const std::string& c = {})
{
    platform::developerLog(platform::LogLevel::Note, kConversionModule, format, a.c_str(), b.c_str(), c.c_str());
}

std::string translated(CFStringRef english, CFStringRef comment)
{
    return CFStringToUTF8(KQTranslate(english, comment));
}

// A modal alert with the message and informative text translated; the buttons as given.
int alert(CFStringRef message, CFStringRef information, std::vector<std::string> buttons = {})
{
    platform::Alert shown;
    shown.messageText = translated(message, CFSTR("Alert"));
    shown.informativeText = information ? translated(information, CFSTR("Alert description")) : std::string();
    shown.buttons = std::move(buttons);
    return platform::prompts().runAlert(shown);
}

void alertWithText(const std::string& message, const std::string& information)
{
    platform::Alert shown;
    shown.messageText = message;
    shown.informativeText = information;
    platform::prompts().runAlert(shown);
}

std::optional<std::string> pathOfFileURL(CFStringRef urlText)
{
    const auto url = CFRef<CFURLRef>::adopt(urlText ? CFURLCreateWithString(nullptr, urlText, nullptr) : nullptr);
    return core::files::utf8Path(url.get());
}

std::vector<UInt8> bytesOf(CFDataRef data)
{
    const UInt8* bytes = CFDataGetBytePtr(data);
    return std::vector<UInt8>(bytes, bytes + CFDataGetLength(data));
}

// The options of a conversion into the target from the format chosen in the view.
ExportOptions conversionOptions(Save_View_Export_Timeline_WX& view, const std::string& target)
{
    ExportOptions options;
    options.movie_type = view.movie_type();
    if (CFStringRef extension = view.movie_extension(); extension && CFStringGetLength(extension) > 0)
        options.movie_extension = CFStringToUTF8(extension);
    options.clipwright_path = members::movieFolder(target);
    options.flatten_export = view.flatten_export();
    const bool delayed = Quillmatch_Preferences::bool_forPane_withKey(CFSTR("Capture"), CFSTR("allow_audio_delay"));
    options.audio_offset = delayed ? Quillmatch_Preferences::double_forPane_withKey(CFSTR("Capture"), CFSTR("audio_delay")) : 0.0;
    options.transfer_sound_tracks = view.transfer_sound_tracks();
    if (CFDataRef settings = view.movie_settings())
        options.movie_settings = bytesOf(settings);
    if (CFDataRef hint = view.hint_settings())
        options.hint_settings = bytesOf(hint);
    return options;
}

void logConversionStart(Save_View_Export_Timeline_WX& view)
{
    KQAnalyticsAttributes attributes;
    CFStringRef description = view.selectedDescription();
    attributes.addKey_description("guiSelection", description ? CFStringToUTF8(description) : std::string());
    attributes.addKey_description("singleMovie", view.flatten_export() ? kCFBooleanTrue : kCFBooleanFalse);
    KQAnalyticsReporter::logInfoWithOp_func("export", "exportMoviePackage", &attributes);
}

// The proposed name of the new package: P's name with "-extra", free in the folder.
std::string proposedTarget(const std::string& package, const std::string& folder)
{
    const std::string name = fs::path(package).filename().stem().string() + "-extra."
                             + CFStringToUTF8(NSString_capture_WX::q_CAPT_movie_package_extension());
    return get_unique_filename(folder, name);
}

// Whether a conversion listed in P may write into the target: an existing movie package, not P
// and not inside P, holding the options file of its conversion.
bool isSafeTarget(const std::string& package, const std::string& target)
{
    std::error_code error;
    return members::isMoviePackage(target) && !isChildOf(target, package) && !isChildOf(package, target)
           && fs::is_regular_file(members::optionsFile(target), error);
}

bool containsName(const std::vector<std::string>& sorted, const std::string& name)
{
    const auto found = std::lower_bound(sorted.begin(), sorted.end(), name, [](const std::string& a, const std::string& b) {
        return strcasecmp(a.c_str(), b.c_str()) < 0;
    });
    return found != sorted.end() && *found == name;
}

// The window of the open timeline whose file lies directly in the package; null when none.
WindowRef timelineWindowIn(const std::string& package)
{
    for (WindowRef window = GetWindowList(); window; window = GetNextWindow(window)) {
        if (windowType_F(window) != TIMELINE_WINDOW)
            continue;
        const Time_Line__* timeline = Class_TiLi(window);
        const auto file = timeline ? pathOfFileURL(timeline->timeline_file().url_path_cf) : std::nullopt;
        if (file && fs::path(*file).parent_path() == fs::path(package))
            return window;
    }
    return nullptr;
}

}  // namespace

// ---- the menu command

void clipwright_controller_WX::export_timeline()
{
    Time_Line__* timeline = Front_Timeline();
    if (!Front_Window_Of_Type(TIMELINE_WINDOW)) {
        alert(CFSTR("No timeline found"), CFSTR("You must open the timeline you wish to export first"));
        return;
    }
    if (!timeline) {
        conversionLog("export_timeline: Missing Time_Line__");
        return;
    }
    const auto file = pathOfFileURL(timeline->timeline_file().url_path_cf);
    if (!file) {
        conversionLog("export_timeline: Missing url_path_cf");
        alert(CFSTR("Timeline must be saved as a package before it can be converted"),
              CFSTR("Select 'Place front movie and timeline inside a movie package' from the menus"));
        return;
    }
    const std::string folder = fs::path(*file).parent_path().string();
    if (NSString_capture_WX::q_valid_movie_package(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(folder)).get())) {
        sharedManager()->export_timeline(folder);
        return;
    }
    if (fs::path(*file).extension() == ".TLcodes")
        alert(CFSTR("Timeline must be in a package"),
              CFSTR("Select 'Place front movie and timeline inside a movie package' from the menus"));
    else
        alertWithText(translated(CFSTR("Timeline has an unknown file extension"), CFSTR("Alert")), "None");
}

bool clipwright_controller_WX::export_timeline(const std::string& package)
{
    Save_View_Export_Timeline_WX view;
    platform::SavePanelRequest request;
    platform::kq_useLocalNavigationWithKey(request, KQLocalNavigationLocation1Key);
    if (request.directory.empty())
        request.directory = fs::path(package).parent_path().string();
    request.proposedName = proposedTarget(package, request.directory);
    request.requiredExtension = CFStringToUTF8(NSString_capture_WX::q_CAPT_movie_package_extension());
    request.accessory = view.accessory();
    view.addedToOpenSavePanel(request);
    const platform::SavePanelAnswer answer = platform::prompts().runSavePanel(request);
    platform::kq_setLocalNavigationWithKey(answer, KQLocalNavigationLocation1Key);
    if (!answer.confirmed || answer.path.empty())
        return false;
    view.take_answer(answer.accessory);
    const std::string target = answer.path;
    if (target == package || isChildOf(target, package) || isChildOf(package, target)) {
        alert(CFSTR("Unable to add new timeline with export information"), CFSTR("Do you have write permission on this timeline?"));
        return false;
    }
    std::error_code error;
    const bool exists = fs::exists(fs::symlink_status(target, error));
    error.clear();
    if (exists)
        fs::remove_all(target, error);
    if (error) {
        conversionLog("export_timeline: Unable to remove existing file %s. err: %s", target, error.message());
        alertWithText(error.message(), target);
        return false;
    }
    create_empty_timeline_and_movie_from_timeline(members::movieFolder(target), package);
    const std::string optionsPath = members::optionsFile(target);
    const ExportOptions options = conversionOptions(view, target);
    if (!writeExportOptionsFile(options, optionsPath)) {
        conversionLog("export_timeline: Unable to save compression file %s", optionsPath);
        alert(CFSTR("Unable to add new timeline with export information"), CFSTR("Do you have write permission on this timeline?"));
        return false;
    }
    const UInt32 id = list_->get_export_id_for_path_source_path_compression_options_path_delete_path_show_window(
        target, package, optionsPath, false, true);
    if (!add_live_export_of_capture(id, package, target)) {
        add_export_of_package(id, package, target);
        restart_export_is_capturing_export_id(package, false, id);
    }
    logConversionStart(view);
    return true;
}

bool clipwright_controller_WX::create_empty_timeline_and_movie_from_timeline(const std::string& folder,
                                                                            const std::string& source)
{
    if (folder.empty() || source.empty()) {
        conversionLog("create_empty_timeline_and_movie: invalid arguments %s %s", folder, source);
        return false;
    }
    std::error_code error;
    fs::create_directories(folder, error);
    if (!error)
        return true;
    conversionLog("create_empty_timeline_and_movie: %s err:%s", fs::path(folder).parent_path().string(), error.message());
    alertWithText(error.message(), folder);
    return false;
}

// ---- resuming

bool clipwright_controller_WX::restart_export_is_capturing_export_id(const std::string& package, bool capturing,
                                                                    UInt32 exportId)
{
    std::error_code error;
    if (fs::is_directory(members::exportFolder(package), error))
        return restartInPackage(package, capturing, exportId);
    return restartListed(package, capturing, exportId);
}

bool clipwright_controller_WX::restartInPackage(const std::string& package, bool capturing, UInt32 exportId)
{
    const std::string exportFolder = members::exportFolder(package);
    std::error_code error;
    if (!fs::exists(members::optionsFile(exportFolder), error)) {
        conversionLog("compression options are missing in export folder");
        remove_export_folder_given_timeline(package);
        return false;
    }
    std::string reason;
    const auto parts = members::names(members::movieFolder(package), reason);
    if (!parts) {
        conversionLog("restart_export: Error reading movie folder: %s\n", reason);
        remove_export_folder_given_timeline(package);
        return false;
    }
    const auto exported = members::names(exportFolder, reason);
    if (!exported) {
        conversionLog("restart_export: Error reading export folder: %s\n", reason);
        remove_export_folder_given_timeline(package);
        return false;
    }
    std::vector<std::string> remaining = *parts;
    std::erase_if(remaining, [&](const std::string& name) {
        return std::find(exported->begin(), exported->end(), name) != exported->end();
    });
    remaining = members::sortedMovieNames(remaining);
    if (remaining.empty())
        return false;
    if (exportId == 0)
        exportId = list_->get_export_id_for_path_source_path_compression_options_path_delete_path_show_window(
            package, package, members::optionsFile(exportFolder), false, true);
    for (const std::string& name : remaining)
        clipwright_to_path_export_id((fs::path(members::movieFolder(package)) / name).string(),
                                     (fs::path(exportFolder) / name).string(), exportId);
    if (!capturing)
        end_timeline_export_export_id(package, exportId);
    return true;
}

bool clipwright_controller_WX::restartListed(const std::string& package, bool capturing, UInt32 exportId)
{
    std::error_code error;
    if (!fs::exists(exportInformationFile(package), error))
        return false;
    const auto records = readExportInformation(package);
    if (!records) {
        conversionLog("restart_export: Unable to read export info in file %s", exportInformationFile(package));
        return false;
    }
    bool result = false, changed = false;
    const std::string sourceFolder = members::movieFolder(package);
    for (CFIndex index = 0; index < CFArrayGetCount(records.get());) {
        const auto record = static_cast<CFDictionaryRef>(CFArrayGetValueAtIndex(records.get(), index));
        const UInt32 listedId = exportIdOfRecord(record).value_or(0);
        const auto target = exportTimelineOfRecord(record);
        if (exportId != 0 && exportId != listedId) {
            ++index;
            continue;
        }
        if (!target) {
            conversionLog("restart_export: Missing export timeline");
            ++index;
            continue;
        }
        if (alreadyExportingToTimelinePackage(*target)) {
            if (exportId != 0)
                conversionLog("restart_export: Already exporting? id=%s info=%s", std::to_string(exportId), *target);
            ++index;
            continue;
        }
        if (!isSafeTarget(package, *target)) {
            conversionLog(members::isMoviePackage(*target) ? "restart_export: compression file is missing"
                                                           : "restart_export: not a movie package: %s",
                          *target);
            CFArrayRemoveValueAtIndex(records.get(), index);
            changed = true;
            continue;
        }
        std::string reason;
        std::vector<std::string> parts;
        if (fs::is_directory(sourceFolder, error)) {
            const auto listed = members::names(sourceFolder, reason);
            if (!listed) {
                conversionLog("restart_export: Error reading movie folder: %s", reason);
                return false;
            }
            parts = members::sortedMovieNames(*listed);
        }
        UInt32 id = exportId;
        if (id == 0) {
            id = list_->get_export_id_for_path_source_path_compression_options_path_delete_path_show_window(
                *target, package, members::optionsFile(*target), false, true);
            const auto updated = CFRef<CFMutableDictionaryRef>::adopt(CFDictionaryCreateMutableCopy(nullptr, 0, record));
            const SInt64 number = id;
            CFDictionarySetValue(updated.get(), CFSTR("export_id"),
                                 CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberSInt64Type, &number)).get());
            CFArraySetValueAtIndex(records.get(), index, updated.get());
        }
        if (parts.empty()) {
            clipwright_to_path_export_id(members::packageMovie(package), members::packageMovie(*target), id);
        } else {
            const std::string targetFolder = members::movieFolder(*target);
            remove_all_empty_movie_files(targetFolder);
            const auto done = members::names(targetFolder, reason);
            if (!done) {
                conversionLog("restart_export: Error reading export folder: %s", reason);
                return false;
            }
            const std::vector<std::string> exported = members::sortedMovieNames(*done);
            for (const std::string& name : parts)
                if (!containsName(exported, name))
                    clipwright_to_path_export_id((fs::path(sourceFolder) / name).string(),
                                                 (fs::path(targetFolder) / name).string(), id);
        }
        result = true;
        if (!capturing)
            end_timeline_export_from_to_timeline_export_id(package, *target, id);
        ++index;
    }
    if (changed && !writeExportInformation(package, records.get()))
        conversionLog("restart_export: Unable to write export info in file %s", exportInformationFile(package));
    return result;
}

bool clipwright_controller_WX::alreadyExportingToTimelinePackage(const std::string& package) const
{
    if (package.empty())
        return false;
    return std::any_of(export_list_.begin(), export_list_.end(), [&package](const ExportJob& job) {
        const std::optional<std::string>& target =
            job.export_path ? job.export_path : job.export_timeline_path ? job.export_timeline_path
                                                 : job.flatten             ? job.timeline_path
                                                                           : std::nullopt;
        return target && (*target == package || isChildOf(*target, package));
    });
}

void clipwright_controller_WX::removeAllExportsWithID(UInt32 exportId)
{
    std::erase_if(export_list_, [exportId](const ExportJob& job) { return job.export_id == exportId && !job.exporting; });
}

bool clipwright_controller_WX::remove_all_empty_movie_files(const std::string& folder)
{
    std::string reason;
    const auto listed = members::names(folder, reason);
    if (!listed) {
        conversionLog("remove_all_empty_movie_files: Error reading folder: %s", reason);
        return false;
    }
    bool removed = false;
    for (const std::string& name : *listed) {
        if (!members::isMovieName(name))
            continue;
        const fs::path path = fs::path(folder) / name;
        std::error_code error;
        const auto size = fs::file_size(path, error);
        if (error)
            conversionLog("remove_all_empty_movie_files: Error reading export file: %s error: %s", path.string(), error.message());
        else if (size == 0)
            conversionLog("remove_all_empty_movie_files: Found empty movie %s", path.string());
        else
            continue;
        if (fs::remove(path, error))
            removed = true;
        else
            conversionLog("remove_all_empty_movie_files: Error removing export file: %s error: %s", path.string(), error.message());
    }
    return removed;
}

bool clipwright_controller_WX::remove_export_folder_given_timeline(const std::string& package)
{
    std::error_code error;
    fs::remove_all(members::exportFolder(package), error);
    return !error;
}

// ---- completing

void clipwright_controller_WX::completeTimelineExport(const ExportJob& job)
{
    const ExportJob ended = job;
    removeJob(ended.serial);
    if (!ended.timeline_path) {
        conversionLog("do_export: missing timeline_path");
        list_->finished_all_exports(ended.export_id);
        do_export();
        return;
    }
    convert_timeline_to_new_export_timeline_export_id(*ended.timeline_path, *ended.export_timeline_path, ended.export_id);
    if (!flatten_with_export_id_timeline_package_orig_timeline(ended.export_id, *ended.export_timeline_path,
                                                               *ended.timeline_path))
        list_->finished_all_exports(ended.export_id);
    do_export();
}

void clipwright_controller_WX::completeCodecConversion(const ExportJob& job)
{
    const ExportJob ended = job;
    removeJob(ended.serial);
    convert_timeline_to_new_codec(*ended.timeline_path);
    list_->finished_all_exports(ended.export_id);
    do_export();
}

void clipwright_controller_WX::convert_timeline_to_new_export_timeline_export_id(const std::string& package,
                                                                                const std::string& target,
                                                                                UInt32 exportId)
{
    if (create_timeline_movie_from_timeline_export_id(target, package, exportId)) {
        update_quick_look(target);
        return;
    }
    if (retry_export_count_ == 0) {
        retry_export_count_ = 1;
        removeAllExportsWithID(exportId);
        restart_export_is_capturing_export_id(package, false, 0);
        return;
    }
    retry_export_count_ = 0;
    platform::Alert asked;
    asked.messageText = translated(CFSTR("Error creating new exported timeline"), CFSTR("Alert"));
    std::string information = translated(CFSTR("Do you wish fix the exported timeline %@"), CFSTR("Alert description"));
    if (const auto at = information.find("%@"); at != std::string::npos)
        information.replace(at, 2, fs::path(target).filename().string());
    asked.informativeText = information;
    asked.buttons = {translated(CFSTR("OK"), CFSTR("None")), translated(CFSTR("Cancel"), CFSTR("None"))};
    if (platform::prompts().runAlert(asked) != 0)
        return;
    removeAllExportsWithID(exportId);
    restart_export_is_capturing_export_id(package, false, 0);
}

void clipwright_controller_WX::convert_timeline_to_new_codec(const std::string& package)
{
    const CFStringRef buttonsComment = CFSTR("In reference to 'Extra compression completed' alert");
    platform::Alert asked;
    asked.messageText = translated(CFSTR("Extra compression completed"), CFSTR("Alert"));
    asked.informativeText = translated(
        CFSTR("If you choose \"Switch now\" the timeline will close and reopen with the extra compression linked"),
        CFSTR("Description of 'Extra compression completed' alert"));
    asked.buttons = {translated(CFSTR("Switch now"), buttonsComment), translated(CFSTR("Do it later"), buttonsComment)};
    if (platform::prompts().runAlert(asked) != 0)
        return;
    const WindowRef window = timelineWindowIn(package);
    const Time_Line__* timeline = window ? Class_TiLi(window) : nullptr;
    const auto file = timeline ? pathOfFileURL(timeline->timeline_file().url_path_cf) : std::nullopt;
    if (!file || !close_timeline_with_path(package))
        return;
    if (!replace_movie_with_export(package))
        alert(CFSTR("Error converting timline's codec"), CFSTR("Will attempt to load original timeline"));
    FSRef reopened{};
    const auto url = CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(
        nullptr, CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(*file)).get(), kCFURLPOSIXPathStyle, false));
    WindowRef opened = nullptr;
    if (CFURLGetFSRef(url.get(), &reopened))
        openTimelineFileCompletely(reopened, opened);
}

bool clipwright_controller_WX::close_timeline_with_path(const std::string& package)
{
    const WindowRef window = timelineWindowIn(package);
    if (!window)
        return false;
    WINDOW__Close_Dispose_Window(window);
    return !timelineWindowIn(package);
}
