#include "documents/live_xml_import.h"

#include "analysis/matrix/live_code_signals.h"
#include "core/files/file_paths.h"
#include "core/time.h"
#include "core/files/well_known_folders.h"
#include "core/window_types.h"
#include "importers/shared/xml_import_settings.h"
#include "model/timeline/label_lists.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "objects/folder_mirror.h"
#include "platform/appkit/services/local_navigation.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/cf/developer_log.h"
#include "platform/appkit/services/file_attributes.h"
#include "platform/appkit/services/file_data.h"
#include "platform/cf/url.h"
#include "platform/saving/replacement_file.h"
#include "timeline/documents/edit_list_xml.h"
#include "timeline/window/timeline_window.h"
#include "ui/preferences/preference_store.h"
#include "ui/translation.h"
#include "ui/windows/window_order.h"
#include "ui/windows/window_timeline_edits.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace fs = std::filesystem;

namespace {

constexpr double kCheckInterval = 2.0;
constexpr SInt32 kForcedCopyAfter = 21;
constexpr SInt32 kLiveImportSignal = 1234;
constexpr SInt32 kFreeImportedInstances = 100;
constexpr std::array<std::string_view, 3> kBackgroundPrefixes = {"_import_", "__import__", "<import>"};
constexpr const char* kLogModule = "importers/live XML";

struct LiveImportState {
    std::string folder;
    double remembered = 0;
    SInt32 unchanged = 0;
    double lastCheck = 0;
    std::unique_ptr<AsyncDirectoryUpdater_XB> updater;
    NSNotificationCenter::Token copiedObserver = 0;
};

LiveImportState& state()
{
    static LiveImportState live;
    return live;
}

bool isCopiedName(const std::string& name)
{
    return name.find("<import>") != std::string::npos || name.find("_import_") != std::string::npos;
}

// "<import>", "_import_" or "__import__", in any case.
bool isImportedName(std::string name)
{
    std::ranges::transform(name, name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return isCopiedName(name);
}

// The entry's content and attribute change times and twice its creation time, whole seconds.
double changeValueOf(const fs::path& entry)
{
    const std::optional<platform::FileAttributes> info = platform::itemAttributes(entry.string());
    if (!info)
        return 0;
    const auto seconds = [](std::int64_t nanoseconds) { return static_cast<double>(nanoseconds / 1'000'000'000); };
    const double born = seconds(info->createdNanoseconds.value_or(info->modifiedNanoseconds));
    return seconds(info->modifiedNanoseconds) + seconds(info->attributesChangedNanoseconds) + 2 * born;
}

bool copyRegularFile(const fs::path& source, const fs::path& target)
{
    std::error_code error;
    if (!fs::is_regular_file(fs::status(source, error)))
        return false;
    platform::saving::ReplacementFile copy(target.string());
    return copy.copyFrom(source.string()) && copy.commit();
}

// One copied file into the timeline without a message: false when it cannot be read or imported.
bool importQuietly(Time_Line__& timeline, const fs::path& file, SInt32& instances, SInt32& rows)
{
    std::string bytes;
    EditList list;
    EditListFailure failure;
    if (platform::readRegularFile(file.string(), kMaximumEditListBytes, bytes) != platform::FileReadFailure::none ||
        !Read_XML_Edit_List(bytes, list, failure))
        return false;
    const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(file.string()));
    const auto url = CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(nullptr, text.get(), kCFURLPOSIXPathStyle, false));
    const SInt32 imported = KQImportXML(list, timeline, url ? CFURLGetString(url.get()) : nullptr, 0,
                                        XML_IMPORT__merge_instances__Get_FLAG(), instances, rows);
    timeline.set_time_transform_selector(0);
    return imported == 1;
}

WindowRef frontTimelineWindow() { return Get_Nth_Window_of_Type(1, TIMELINE_WINDOW); }

// What the timeline shows after files came in.
void showImportedInstances(Time_Line__& timeline)
{
    timeline.set_drop_instances_below_zero(false);
    timeline.LABELS_LIST__Add_Labels_in_newly_Added_Instances_to_Labels_List();
    timeline.Completely_Sort_out_All_instances_with_Rationalisation(1);
    timeline.DeleteFromMemoryOutOfRangeInstancesFromTheEndOfEachRow(kFreeImportedInstances);
    if (!timeline.Get_Source_QuickTime_Movie()) {
        timeline.Set_Fake_Movie_Time_to_lastest_end_time_instance();
        double start = 0;
        double play = 0;
        double end = timeline.Get_Source_Movie_or_Fake_Duration_secs();
        timeline.Set_Movie_Times(start, play, end, 0);
    }
    Update_ScrollBars_etc_After_Zoom_or_Resize__NSWindow(timeline);
    Update_Menu_list_To_Include_All_XLabels(timeline);
    timeline.set_changed_since_save(1);
    Update_window(timeline);
    SIGNAL__Live_Code_Matricies_update__and__Spreadsheet_Execute(kLiveImportSignal);
    NOTIFICATION__Timeline_Instances_have_been_modified(timeline.ns_window());
}

// Background mode: the folder mirror copies changed files and each copied file is imported.
void checkInBackground(LiveImportState& live)
{
    if (!live.updater) {
        live.updater = std::make_unique<AsyncDirectoryUpdater_XB>();
        live.updater->setP_prefixesOfFilesToUpdate({kBackgroundPrefixes.begin(), kBackgroundPrefixes.end()});
        live.copiedObserver = NSNotificationCenter::defaultCenter()->addObserver(
            kFileWasUpdatedNotification, live.updater.get(),
            [](const NSNotification&) { XML_IMPORT__Import_Files__from_local_Directory_into_TL(); });
    }
    if (live.updater->p_isUpdating()) {
        live.lastCheck = Secs();
        return;
    }
    const std::string temporary = XML_IMPORT__Temporary_Folder();
    if (temporary.empty())
        return;
    live.updater->setP_sourceDirectory(live.folder);
    live.updater->setP_destinationDirectory(temporary);
    live.updater->f_updateDirectory();
    live.lastCheck = Secs();
}

void checkInForeground(LiveImportState& live)
{
    const std::string temporary = XML_IMPORT__Temporary_Folder();
    if (temporary.empty())
        return;
    const bool changed = FILE__Directory_has_contents_Changed(live.folder, live.remembered) == 1;
    if (changed || live.unchanged >= kForcedCopyAfter) {
        SInt32 copied = 0;
        XML_IMPORT__Copy_Files_from_Destination_to_temporary_QuillMatch_folder(live.folder, temporary, copied);
        if (copied > 0) {
            live.unchanged = 0;
            XML_IMPORT__Import_Files__from_local_Directory_into_TL();
        }
    } else {
        ++live.unchanged;
    }
    live.lastCheck = Secs();
}

}  // namespace

const std::string& XML_IMPORT__Watched_Folder() { return state().folder; }

void XML_IMPORT__Set_Watched_Folder(const std::string& folder)
{
    state().folder = folder;
    state().lastCheck = 0;
}

void XML_IMPORT__Forget_Folder_Change_Value() { state().remembered = 0; }

std::string XML_IMPORT__Temporary_Folder()
{
    FSRef folder{};
    FILE__Get_or_Create_Application_TEMPORARY_file_directory__809(&folder);
    NSString* path = FILE__Copy_FSRef_to_NSString(&folder);
    return path ? CFStringToUTF8(path) : std::string();
}

SInt32 Set_directory_for_auto_XML_import() { return FILE__OPEN_PANEL__Set_directory_for_auto_XML_import_v2__1103(); }

SInt32 FILE__OPEN_PANEL__Set_directory_for_auto_XML_import_v2__1103()
{
    platform::OpenPanelRequest request;
    request.title = CFStringToUTF8(KQTranslate(CFSTR("Choose folder"), nullptr));
    request.prompt = CFStringToUTF8(KQTranslate(CFSTR("choose"), nullptr));
    request.chooseFolder = true;
    request.accessory = XML_Import_Accessory_View();
    platform::kq_useLocalNavigationWithKey(request, KQLocalNavigationLocation1Key);
    const platform::OpenPanelAnswer answer = platform::prompts().runOpenPanel(request);
    if (answer.confirmed && !answer.path.empty())
        XML_IMPORT__Set_Watched_Folder(answer.path);
    platform::kq_setLocalNavigationWithKey(answer, KQLocalNavigationLocation1Key);
    XML_Import_Accessory_Store(answer.accessory);
    return 0;
}

SInt32 XML_IMPORT__Reload_auto_XML_import()
{
    WindowRef window = frontTimelineWindow();
    Time_Line__* timeline = window ? timelineOfWindow(window) : nullptr;
    if (!timeline)
        return 0;
    timeline->XML_IMPORT__Delete_All_Instances_imported_from_XML_AUTO_IMPORT();
    XML_IMPORT__Import_Files__from_local_Directory_into_TL();
    if ((timeline = timelineOfWindow(window)))
        Update_window(*timeline);
    return 0;
}

SInt32 XML_IMPORT__Do_REPEATED_AUTO_Import_file_to_TL_from_directory()
{
    return XML_IMPORT__Do_REPEATED_AUTO_Import_file_to_TL_from_directory__c2__1007();
}

SInt32 XML_IMPORT__Do_REPEATED_AUTO_Import_file_to_TL_from_directory__c2__1007()
{
    LiveImportState& live = state();
    if (live.folder.empty() || Secs() - live.lastCheck < kCheckInterval)
        return 0;
    if (Quillmatch_Preferences::bool_forPane_withKey(CFSTR("Edit_list"), CFSTR("Copy_files_in_background")))
        checkInBackground(live);
    else
        checkInForeground(live);
    return 0;
}

SInt32 XML_IMPORT__Import_Files__from_local_Directory_into_TL()
{
    WindowRef window = frontTimelineWindow();
    if (!window)
        return 0;
    const std::string temporary = XML_IMPORT__Temporary_Folder();
    std::error_code error;
    if (temporary.empty() || !fs::is_directory(temporary, error))
        return -1;
    Time_Line__* timeline = timelineOfWindow(window);
    if (timeline) {
        timeline->Mark_existing_instances();
        timeline->set_drop_instances_below_zero(!Quillmatch_Preferences::bool_forPane_withKey(CFSTR("Scripts"), CFSTR("use_timeline_below_zero")));
    }
    SInt32 instancesAdded = 0;
    SInt32 rowsChanged = 0;
    for (fs::directory_iterator entry(temporary, error), end; !error && entry != end; entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (!isImportedName(name) || !(timeline = timelineOfWindow(window)))
            continue;
        SInt32 instances = 0;
        SInt32 rows = 0;
        if (!importQuietly(*timeline, entry->path(), instances, rows))
            platform::developerLog(platform::LogLevel::Warning, kLogModule, "Skipped \"%s\": not imported", name.c_str());
        instancesAdded |= instances;
        rowsChanged |= rows;
    }
    if (!(timeline = timelineOfWindow(window)))
        return 0;
    if (instancesAdded) {
        showImportedInstances(*timeline);
    } else if (rowsChanged) {
        timeline->set_changed_since_save(1);
        Update_window(*timeline);
    }
    return 0;
}

SInt32 FILE__Directory_has_contents_Changed(const std::string& folder, double& remembered)
{
    std::error_code error;
    if (folder.empty() || !fs::is_directory(folder, error))
        return 0;
    double value = 0;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error))
        value += changeValueOf(entry->path());
    if (error)
        return 0;
    const SInt32 changed = value != remembered ? 1 : 0;
    remembered = value;
    return changed;
}

SInt32 XML_IMPORT__Copy_Files_from_Destination_to_temporary_QuillMatch_folder(const std::string& ignored,
                                                                             const std::string& temporary,
                                                                             SInt32& copied)
{
    copied = 0;
    std::error_code error;
    for (fs::directory_iterator entry(state().folder, error), end; !error && entry != end; entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (isCopiedName(name) && copyRegularFile(entry->path(), fs::path(temporary) / name))
            ++copied;
    }
    return 0;
}
