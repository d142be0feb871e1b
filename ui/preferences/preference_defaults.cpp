// The built-in defaults of every preference pane, as one table per pane.
#include "ui/preferences/preference_panes.h"

#include "platform/appkit/color_archiving.h"
#include "platform/appkit/services/host_names.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/cf/array.h"
#include "platform/cf/number.h"
#include "platform/toolbox/files.h"


#include <climits>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <vector>

namespace {

enum class Type {
    boolean,
    integer,       // 32-bit and long integers: integer numbers
    real,
    text,
    strings,       // `count` copies of `text`
    colour,        // `number` picks the named colour
    desktopPath,
    computerName,
    sitesFolder,
    updaterChecks,
};

enum Colour { black, red, yellow, cyan };

struct Default {
    const char* key;
    Type type;
    double number = 0;
    const char* text = nullptr;
    int count = 0;
};

constexpr Default YES_(const char* key) { return {key, Type::boolean, 1}; }
constexpr Default NO_(const char* key) { return {key, Type::boolean, 0}; }
constexpr Default integer(const char* key, long value) { return {key, Type::integer, double(value)}; }
constexpr Default real(const char* key, double value) { return {key, Type::real, value}; }
constexpr Default text(const char* key, const char* value) { return {key, Type::text, 0, value}; }
constexpr Default strings(const char* key, int count, const char* each) { return {key, Type::strings, 0, each, count}; }
constexpr Default colour(const char* key, Colour c) { return {key, Type::colour, double(c)}; }
constexpr Default computed(const char* key, Type type) { return {key, type}; }

constexpr Default kGeneral[] = {
    YES_("Disable_movie_hardware_acceleration_during_capture"),
    NO_("Always_disable_movie_hardware_acceleration"),
    NO_("auto_load_files"),
    computed("automaticallyCheckForUpdates", Type::updaterChecks),
    integer("group_access_permissions", 1),
    integer("everyone_access_permissions", 1),
    integer("full_screen_output_index", 2),
};

constexpr Default kCapture[] = {
    NO_("Use_timeline_produced_from_capturing_device"),
    YES_("CAPTURE__auto_close_window"),
    YES_("equalize_video_and_sound_tracks_when_capturing"),
    computed("CAPTURE__quick_capture_save_folder", Type::desktopPath),
    integer("Capture_type", 2),
    YES_("allow_coding"),
    YES_("show_timeline_movie_during_capture"),
    integer("min_update_time", 10),
    integer("max_update_time", 60),
    NO_("update_timeline_regularly_during_capture"),
    NO_("zoom_timeline_during_capture"),
    NO_("create_single_movie_file_after_capture"),
    YES_("show_TIMELINE_during_capture"),
    NO_("Close_code_for_pause_or_resume"),
    NO_("allow_audio_delay"),
    real("audio_delay", 0.0),
    NO_("merge_overlapping_instances"),
    NO_("resolveBlackMagicPALInput"),
    text("quick_capture_file_name", ""),
};

constexpr Default kCommunication[] = {
    computed("server_name", Type::computerName),
    integer("server_port", 9093),
    text("server_password", ""),
    NO_("same_password"),
    YES_("allow_startStop"),
    YES_("allow_pause"),
    YES_("allow_update"),
    NO_("do_not_show_errors"),
    NO_("disable_outbound"),
    NO_("disable_inbound"),
    NO_("disable_bonjour"),
    NO_("use_amx"),
    NO_("compatible_messages"),
    YES_("kill_all"),
    integer("camera", 1),
};

constexpr Default kLabels[] = {
    YES_("Allow_background_statistical_processing"),
    YES_("Show_groups"),
    YES_("Copy_all_labels_when_transferring_instances"),
    YES_("Use_groups_with_code_matrix"),
};

constexpr Default kEditList[] = {
    integer("Update_timeline_share_edit_list_every_x_seconds", 15),
    text("Directory_for_timeline_share_xml_edit_list", "Capture Package"),
    text("Directory_for_timeline_share_excel_edit_list", "Capture Package"),
    NO_("Enable_timeline_share_xml_edit_list"),
    NO_("Enable_timeline_share_excel_edit_list"),
    text("XML_file_name", "XML edit list.xml"),
    NO_("Copy_files_in_background"),
    YES_("Add_a_space_at_the_start_and_end_of_timecodes"),
    NO_("Use_package_name_xml"),
    NO_("Use_package_name_excel"),
    NO_("Save_beside_package_after_capture_xml"),
    NO_("Save_beside_package_after_capture_excel"),
};

constexpr Default kOverlayText[] = {
    integer("Font_size", 14),
    integer("Text_position", 1),
    integer("Fade_text_after_x_seconds", 6),
    NO_("Use_shadows"),
    colour("Background_color", black),
    colour("Code_color", red),
    colour("Label_color", yellow),
    colour("Instance_notes_color", cyan),
    colour("time_window_background_color", black),
    integer("Background_opacity", 50),
    integer("Text_overlay_opacity", 100),
    integer("Text_position_horizontal", 100),
    integer("Text_position_vertical", 100),
    integer("Time_code_position_horizontal", 100),
    integer("Time_code_position_vertical", 100),
    real("Full_screen_time_window_size", 5.0),
    real("Full_screen_time_window_background_opacity", 40.0),
    real("Full_screen_time_window_foreground_opacity", 100.0),
    integer("Full_Screen_time_window__time_output_radio_button_options", 0),
    NO_("Time_code_displayed_while_presenting_full_screen"),
    YES_("time_window_background_color_enabled"),
    NO_("Display_whole_seconds"),
    YES_("Full_screen_time_display_as_TimeCode"),
    YES_("Background_color_enabled"),
    YES_("Code_color_enabled"),
    YES_("Label_color_enabled"),
    YES_("Instance_notes_color_enabled"),
};

constexpr Default kPalisade[] = {
    strings("palisade_keys", 10, "-1"),
    strings("palisade_keycodes", 10, "-1"),
    strings("palisade_modifiers", 10, "0"),
    strings("palisade_button_text", 10, "NONE"),
    strings("palisade_xml_buttons", 10, "NONE"),
    integer("Movie_palisade_1", 5),
    integer("Movie_palisade_2", 3),
    integer("Movie_palisade_3", 7),
    integer("Movie_palisade_4", 13),
    integer("Movie_palisade_5", 5),
    integer("Movie_palisade_6", 6),
    integer("Movie_palisade_7", 1),
    integer("Movie_palisade_8", 2),
    integer("Movie_palisade_9", 8),
    integer("Type_palisade_1", 1),
    integer("Type_palisade_2", 1),
    integer("Type_palisade_3", 1),
    integer("Type_palisade_4", 1),
    integer("Type_palisade_5", 0),
    integer("Type_palisade_6", 1),
    integer("Type_palisade_7", 1),
    integer("Type_palisade_8", 1),
    integer("Type_palisade_9", 1),
};

constexpr Default kAppleRemote[] = {
    strings("apple_remote_keys", 10, "-1"),
    strings("apple_remote_keycodes", 10, "-1"),
    strings("apple_remote_modifiers", 10, "0"),
    strings("apple_remote_button_text", 10, "NONE"),
    strings("apple_remote_xml_buttons", 10, "NONE"),
    NO_("enabled"),
    integer("Movie_apple_remote_1", 0),
    integer("Movie_apple_remote_2", 9),
    integer("Movie_apple_remote_3", 22),
    integer("Movie_apple_remote_4", 13),
    integer("Movie_apple_remote_5", 21),
    integer("Movie_apple_remote_6", 10),
    integer("Movie_apple_remote_7", 0),
    integer("Type_apple_remote_1", 0),
    integer("Type_apple_remote_2", 1),
    integer("Type_apple_remote_3", 1),
    integer("Type_apple_remote_4", 1),
    integer("Type_apple_remote_5", 1),
    integer("Type_apple_remote_6", 1),
    integer("Type_apple_remote_7", 1),
    integer("Drawing_apple_remote_1", 1),
    integer("Drawing_apple_remote_2", 1),
    integer("Drawing_apple_remote_3", 1),
    integer("Drawing_apple_remote_4", 1),
    integer("Drawing_apple_remote_5", 1),
    integer("Drawing_apple_remote_6", 1),
    integer("Drawing_apple_remote_7", 1),
};

constexpr Default kFenwyRemote[] = {
    integer("KQFenwyRemotePreferenceEnabled", 0),
};

constexpr Default kDrawing[] = {
    YES_("Hide_drawings_when_playing_movie_at_full_screen"),
    NO_("Delete_full_screen_drawings_when_movie_starts"),
    integer("Pen_size", 20),
};

constexpr Default kWindows[] = {
    YES_("Bring_all_windows_forward_when_a_single_window_is_clicked"),
    integer("EDIT_INSTANCE_MOVIE_SORTER__behaviour", 0),
    integer("maximum_number_of_instance_movies", 100),
    NO_("Default_timeline_and_movie_arrangement"),
};

constexpr Default kMovies[] = {
    NO_("Adjust_display_resolution_for_full_screen_movies"),
    NO_("Use_playback_only_movies_where_avaliable"),
    YES_("Limit_chapter_track_text_to_enabled"),
    integer("Limit_chapter_track_text_to_amount", 250),
    YES_("Dont_play_sound_if_movie_playback_speed_is_greater_than_enabled"),
    integer("Dont_play_sound_if_movie_playback_speed_is_greater_than_percent", 300),
    YES_("Loop_back_to_start_of_instnce_in_label_mode"),
    integer("Timeline_stack_movie_plays_from_previous_chapter_marker_when_view_is_switched", 6),
    NO_("Instance_movie_plays_from_previous_chapter_marker_when_view_is_switched"),
    NO_("Multiview_hotkeys"),
    YES_("auto_play_movies_created"),
    YES_("use_single_field"),
    real("duration_of_text_movies_for_instances", 3.0),
    strings("multiview_keys", 14, "-1"),
    strings("multiview_keycodes", 14, "-1"),
    strings("multiview_modifiers", 14, "0"),
    strings("multiview_button_text", 14, "NONE"),
    strings("multiview_xml_buttons", 14, ""),
    YES_("Expand_or_contract_audio"),
    YES_("flatten_export"),
    integer("maximum_number_of_pictures_in_titles_frame", 5),
    YES_("Synchronize_source_movies_with_full_screen_movie"),
    NO_("deinterlace"),
    integer("present_movie_proportions", 1),   // "Use movie proportions"
};

constexpr Default kTimeline[] = {
    YES_("try_to_combine_timelines_into_one_video_and_one_audio_track_"),
    YES_("auto_save_timeline_data"),
    YES_("save_timeline_as_xml"),
    NO_("Open_timelines_with_playhead_set_to_start"),
    YES_("Group_timeline_and_movie_windows_v2"),
    YES_("test12345"),
    NO_("sort_new_timeline_rows_during_coding"),
    NO_("use_timecode_when_linking_movie_to_timeline"),
    NO_("use_timecode_for_capturing"),
};

constexpr Default kSpreadsheet[] = {
    YES_("auto_save_spreadsheet"),
    integer("number_of_spreadsheet_backups", 10),
    integer("maximum_number_of_labels_tree_rows", 2000),
};

constexpr Default kMatrix[] = {
    YES_("Removed_unused_movies_when_web_exporting"),
    YES_("Show_progress_bar_when_continuous_updating"),
    NO_("Ignore_groups_for_new_matrix"),
    NO_("total_labels"),
    YES_("columns_sort_group"),
    real("continuous_update_interval", 30.0),
};

constexpr Default kWeb[] = {
    computed("local_sites_folder", Type::sitesFolder),
    text("system_sites_folder", "/Library/WebServer/Documents/"),
};

constexpr Default kScripts[] = {
    NO_("use_timeline_below_zero"),
    YES_("auto_execute_scripts"),
    NO_("manuallyExecute"),
};

struct Pane {
    const char* name;
    std::span<const Default> defaults;
};

constexpr Pane kPanes[] = {
    {"General", kGeneral},     {"Capture", kCapture},   {"Communication", kCommunication},
    {"Labels", kLabels},       {"Edit_list", kEditList}, {"Overlay text", kOverlayText},
    {"Palisade", kPalisade},   {"Apple_remote", kAppleRemote}, {"Fenwy_remote", kFenwyRemote},
    {"Drawing", kDrawing},     {"Windows", kWindows},   {"Movies", kMovies},
    {"Flagging", {}},          {"Timeline", kTimeline}, {"Spreadsheet", kSpreadsheet},
    {"Matrix", kMatrix},       {"Web", kWeb},           {"Imports", {}},
    {"Scripts", kScripts},
};
static_assert(std::size(kPanes) == kPreferencePaneNames.size());

std::string homeFolder()
{
    const char* home = std::getenv("HOME");
    return home ? home : "";
}

} // namespace

std::string q_PATH_get_desktop()
{
    FSRef folder;
    if (FSFindFolder(kOnAppropriateDisk, kDesktopFolderType, kDontCreateFolder, &folder) == noErr) {
        CFRef<CFURLRef> url = CFRef<CFURLRef>::adopt(CFURLCreateFromFSRef(nullptr, &folder));
        CFRef<CFStringRef> path = CFRef<CFStringRef>::adopt(url ? CFURLCopyFileSystemPath(url, kCFURLPOSIXPathStyle) : nullptr);
        if (path)
            return CFStringToUTF8(path);
    }
    return homeFolder() + "/Desktop";
}

namespace {

std::string computerName()
{
    return platform::hostName();
}

CFTypeRef createString(const std::string& text)
{
    return CFStringCreateWithUTF8(text);
}

CFTypeRef createStrings(const char* each, int count)
{
    CFRef<CFStringRef> element = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(each));
    std::vector<const void*> values(static_cast<std::size_t>(count), element.get());
    return CFArrayCreate(nullptr, values.data(), count, &kCFTypeArrayCallBacks);
}

CFTypeRef createColour(Colour c)
{
    static constexpr double kComponents[][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 1}};
    const double* rgb = kComponents[c];
    NSColor* colour = NSColor::colorWithDeviceRed_green_blue_alpha(rgb[0], rgb[1], rgb[2], 1.0);
    return CFRetain(NSArchiver::archivedDataWithRootObject(colour));
}

// A new value of the default.
CFTypeRef createValue(const Default& d)
{
    switch (d.type) {
    case Type::boolean:
        return CFRetain(d.number != 0 ? kCFBooleanTrue : kCFBooleanFalse);
    case Type::integer: {
        SInt64 value = static_cast<SInt64>(d.number);
        return CFNumberCreate(nullptr, kCFNumberSInt64Type, &value);
    }
    case Type::real:
        return CFNumberCreate(nullptr, kCFNumberFloat64Type, &d.number);
    case Type::text:
        return createString(d.text);
    case Type::strings:
        return createStrings(d.text, d.count);
    case Type::colour:
        return createColour(static_cast<Colour>(d.number));
    case Type::desktopPath:
        return createString(q_PATH_get_desktop());
    case Type::computerName:
        return createString(computerName());
    case Type::sitesFolder:
        return createString(homeFolder() + "/sites/");
    case Type::updaterChecks:
        return CFRetain(NSUserDefaults::standardUserDefaults()->boolForKey(PREFERENCES__Updater_automatic_checks_key())
                            ? kCFBooleanTrue
                            : kCFBooleanFalse);
    }
    return nullptr;
}

}  // namespace

CFMutableDictionaryRef PREFERENCES__Create_pane_defaults(CFStringRef pane)
{
    const std::string name = CFStringToUTF8(pane);
    for (const Pane& p : kPanes) {
        if (name != p.name)
            continue;
        CFMutableDictionaryRef defaults =
            CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
        for (const Default& d : p.defaults) {
            CFRef<CFStringRef> key = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(d.key));
            CFRef<CFTypeRef> value = CFRef<CFTypeRef>::adopt(createValue(d));
            CFDictionarySetValue(defaults, key, value);
        }
        return defaults;
    }
    return nullptr;
}

CFStringRef PREFERENCES__Updater_automatic_checks_key()
{
    return CFSTR("SoftwareUpdaterAutomaticChecks");
}
