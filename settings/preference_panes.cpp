#include "settings/preference_panes.h"

#include "analysis/matrix/matrix_updates.h"
#include "capture/capture_timeline.h"
#include "core/text/translation.h"
#include "moviewindow/overlay_text_window.h"
#include "moviewindow/window_groups.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/services/screen_service.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/cf/number.h"
#include "settings/flag_preferences.h"
#include "settings/services.h"
#include "core/logging.h"
#include "ui/preferences/preference_panes.h"
#include "ui/preferences/preference_store.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

const CFStringRef kCapture = CFSTR("Capture");
const CFStringRef kMaxUpdateTime = CFSTR("max_update_time");
const CFStringRef kMinUpdateTime = CFSTR("min_update_time");
const CFStringRef kTestString = CFSTR("test_string");

constexpr PaneChoice kCaptureTypes[] = {{"Capture window", 2}, {"Older capture window", 1}};

constexpr PaneControl kCaptureControls[] = {
    {"CAPTURE__quick_capture_save_folder", "Quick capture folder:", PaneControlKind::folder},
    {"quick_capture_file_name", "Quick capture file name:", PaneControlKind::text},
    {"Capture_type", "Capture window:", PaneControlKind::choice, kCaptureTypes},
    {"allow_coding", "Allow coding during capture", PaneControlKind::toggle},
    {"Use_timeline_produced_from_capturing_device", "Use the timeline of the capturing device", PaneControlKind::toggle},
    {"CAPTURE__auto_close_window", "Close the capture window when recording ends", PaneControlKind::toggle},
    {"equalize_video_and_sound_tracks_when_capturing", "Equalize video and sound tracks", PaneControlKind::toggle},
    {"show_timeline_movie_during_capture", "Show the timeline movie during capture", PaneControlKind::toggle},
    {"show_TIMELINE_during_capture", "Show the timeline during capture", PaneControlKind::toggle},
    {"update_timeline_regularly_during_capture", "Update the timeline regularly during capture", PaneControlKind::toggle},
    {"zoom_timeline_during_capture", "Zoom the timeline during capture", PaneControlKind::toggle},
    {"create_single_movie_file_after_capture", "Create a single movie file after capture", PaneControlKind::toggle},
    {"Close_code_for_pause_or_resume", "Close codes on pause or resume", PaneControlKind::toggle},
    {"merge_overlapping_instances", "Merge overlapping instances", PaneControlKind::toggle},
    {"resolveBlackMagicPALInput", "Correct PAL input of capture cards", PaneControlKind::toggle},
    {"allow_audio_delay", "Allow audio delay", PaneControlKind::toggle},
    {"audio_delay", "Audio delay (seconds):", PaneControlKind::real},
};

constexpr PaneControl kTimelineControls[] = {
    {"try_to_combine_timelines_into_one_video_and_one_audio_track_",
     "Combine timelines into one video and one audio track", PaneControlKind::toggle},
    {"auto_save_timeline_data", "Save timelines automatically", PaneControlKind::toggle},
    {"save_timeline_as_xml", "Convert older timelines when searching", PaneControlKind::toggle},
    // A timeline among the recent items keeps the time where it was left.
    {"Open_timelines_with_playhead_set_to_start", "Open timelines with the playhead at the start, unless opened recently",
     PaneControlKind::toggle},
    {"Group_timeline_and_movie_windows_v2", "Group timeline and movie windows", PaneControlKind::toggle},
    {"sort_new_timeline_rows_during_coding", "Sort new rows during coding", PaneControlKind::toggle},
    {"use_timecode_when_linking_movie_to_timeline", "Use timecode when linking a movie", PaneControlKind::toggle},
    {"use_timecode_for_capturing", "Use timecode for capturing", PaneControlKind::toggle},
};

constexpr PaneControl kSpreadsheetControls[] = {
    {"auto_save_spreadsheet", "Save spreadsheets automatically", PaneControlKind::toggle},
    {"number_of_spreadsheet_backups", "Number of backups:", PaneControlKind::integer},
    {"maximum_number_of_labels_tree_rows", "Most labels tree rows:", PaneControlKind::integer},
};

constexpr PaneControl kEditListControls[] = {
    {"Update_timeline_share_edit_list_every_x_seconds", "Update edit lists every (seconds):", PaneControlKind::integer},
    {"Enable_timeline_share_xml_edit_list", "Write the XML edit list during capture", PaneControlKind::toggle},
    {"Directory_for_timeline_share_xml_edit_list", "XML edit list folder:", PaneControlKind::folderOrCapturePackage},
    {"XML_file_name", "XML edit list file name:", PaneControlKind::text},
    {"Use_package_name_xml", "Name the XML edit list after the package", PaneControlKind::toggle},
    {"Save_beside_package_after_capture_xml", "Save the XML edit list beside the package", PaneControlKind::toggle},
    {"Enable_timeline_share_excel_edit_list", "Write the Excel edit list during capture", PaneControlKind::toggle},
    {"Directory_for_timeline_share_excel_edit_list", "Excel edit list folder:", PaneControlKind::folderOrCapturePackage},
    {"Use_package_name_excel", "Name the Excel edit list after the package", PaneControlKind::toggle},
    {"Save_beside_package_after_capture_excel", "Save the Excel edit list beside the package", PaneControlKind::toggle},
    {"Copy_files_in_background", "Copy imported files in the background", PaneControlKind::toggle},
    {"Add_a_space_at_the_start_and_end_of_timecodes", "Put spaces around exported timecodes", PaneControlKind::toggle},
};

constexpr PaneControl kWebControls[] = {
    {"local_sites_folder", "Personal web site folder:", PaneControlKind::folder},
    {"system_sites_folder", "Computer web site folder:", PaneControlKind::folder},
};

// The access the group and everyone are given: stored and carried in the preferences text file.
constexpr PaneChoice kAccessPermissions[] = {{"read", 0}, {"read & write", 1}};
constexpr PaneControl kGeneralSpecial[] = {
    {"Always_disable_movie_hardware_acceleration", "Always disable movie hardware acceleration", PaneControlKind::toggle},
    {"Disable_movie_hardware_acceleration_during_capture", "Disable movie hardware acceleration during capture",
     PaneControlKind::toggle},
    {"auto_load_files", "Auto load files", PaneControlKind::toggle},
    {"automaticallyCheckForUpdates", "Check for updates automatically", PaneControlKind::toggle},
    {"everyone_access_permissions", "Everyone access permissions:", PaneControlKind::choice, kAccessPermissions},
    {"full_screen_output_index", "Full screen output:", PaneControlKind::listPosition},
    {"group_access_permissions", "Group access permissions:", PaneControlKind::choice, kAccessPermissions},
};

constexpr PaneChoice kMovieProportions[] = {
    {"Use movie proportions", 1}, {"Use full screen", 2}, {"Use natural size", 3}, {"4 x 3", 4}, {"16 x 9", 5}};
constexpr PaneControl kMoviesSpecial[] = {
    {"Adjust_display_resolution_for_full_screen_movies", "Adjust display resolution for full screen", PaneControlKind::toggle},
    {"Dont_play_sound_if_movie_playback_speed_is_greater_than_enabled",
     "Don't play sound above a playback speed", PaneControlKind::toggle},
    {"Dont_play_sound_if_movie_playback_speed_is_greater_than_percent", "Playback speed without sound (percent):",
     PaneControlKind::integer},
    {"Expand_or_contract_audio", "Expand or contract audio", PaneControlKind::toggle},
    {"Instance_movie_plays_from_previous_chapter_marker_when_view_is_switched",
     "A switched instance movie starts at its chapter", PaneControlKind::toggle},
    {"Limit_chapter_track_text_to_amount", "Longest chapter track text (characters):", PaneControlKind::integer},
    {"Limit_chapter_track_text_to_enabled", "Limit chapter track text", PaneControlKind::toggle},
    {"Loop_back_to_start_of_instnce_in_label_mode", "Loop to the instance's start in label mode", PaneControlKind::toggle},
    {"Multiview_hotkeys", "Multiview hotkeys", PaneControlKind::toggle},
    {"Synchronize_source_movies_with_full_screen_movie", "Keep source movies in step with full screen", PaneControlKind::toggle},
    {"Timeline_stack_movie_plays_from_previous_chapter_marker_when_view_is_switched",
     "Stack movie steps back on a switch (seconds):", PaneControlKind::real},
    {"Use_playback_only_movies_where_avaliable", "Use playback only movies where available", PaneControlKind::toggle},
    {"auto_play_movies_created", "Auto play movies created", PaneControlKind::toggle},
    {"deinterlace", "Deinterlace", PaneControlKind::toggle},
    {"duration_of_text_movies_for_instances", "Duration of text movies for instances (seconds):", PaneControlKind::real},
    {"flatten_export", "Flatten exported capture packages", PaneControlKind::toggle},
    {"maximum_number_of_pictures_in_titles_frame", "Maximum number of pictures in titles frame:", PaneControlKind::integer},
    {"present_movie_proportions", "Present movie proportions:", PaneControlKind::choice, kMovieProportions},
    {"use_single_field", "Use single field", PaneControlKind::toggle},
};
// Whether an instance movie played full screen from a sorter tabs to the next instance when it ends.
constexpr PaneChoice kSorterMovieEnds[] = {{"Stop at the end of the instance", 0}, {"Go on to the next instance", 1}};
constexpr PaneControl kWindowsSpecial[] = {
    {"Bring_all_windows_forward_when_a_single_window_is_clicked",
     "Bring all windows forward on a click in one", PaneControlKind::toggle},
    {"Default_timeline_and_movie_arrangement", "Open timelines below a half-size movie", PaneControlKind::toggle},
    {"EDIT_INSTANCE_MOVIE_SORTER__behaviour", "Full screen sorter movies at their end:", PaneControlKind::choice,
     kSorterMovieEnds},
    {"maximum_number_of_instance_movies", "Maximum number of instance movies:", PaneControlKind::integer},
};

// The maximum-update menu: seconds stored per item.
constexpr int kMaxUpdateSeconds[] = {10, 30, 45, 60, 90, 120, 180, 240, 300, 0};
constexpr NSInteger kMaxUpdateItems = std::size(kMaxUpdateSeconds);
constexpr NSInteger kMinUpdateItems = 32;

CFStringRef updateWord(const char* english)
{
    const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(english));
    return KQTranslate(text.get(), CFSTR("Capture update time"));
}

CFRef<CFStringRef> joinedText(const std::string& text)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
}

std::string utf8Text(CFStringRef text)
{
    return CFStringToUTF8(text);
}

CFRef<CFStringRef> maxItemText(NSInteger index)
{
    switch (index) {
    case 3:
        return joinedText("1 " + utf8Text(updateWord("minute")));
    case 4:
        return joinedText("1 " + utf8Text(updateWord("minute")) + " 30 " + utf8Text(updateWord("seconds")));
    case 9:
        return CFRef<CFStringRef>::retain(updateWord("Never"));
    default: {
        const int seconds = kMaxUpdateSeconds[index];
        return seconds < 60 ? joinedText(std::to_string(seconds) + " " + utf8Text(updateWord("seconds")))
                            : joinedText(std::to_string(seconds / 60) + " " + utf8Text(updateWord("minutes")));
    }
    }
}

bool sameNumber(CFTypeRef stored, double value)
{
    double present = 0;
    return stored && CFGetTypeID(stored) == CFNumberGetTypeID()
           && CFNumberGetValue(static_cast<CFNumberRef>(stored), kCFNumberDoubleType, &present) && present == value;
}

void storeSeconds(CFStringRef key, long seconds)
{
    if (!sameNumber(Quillmatch_Preferences::preferenceObjectForPane_withKey(kCapture, key), static_cast<double>(seconds)))
        Quillmatch_Preferences::setLong_forPane_withKey_withLong(kCapture, key, seconds);
}

bool isPaneAction(CFStringRef action, CFStringRef name)
{
    return action && CFStringCompare(action, name, 0) == kCFCompareEqualTo;
}

// A switch of the pane sends the action to the pane.
void targetSwitch(KQPreferencePane* pane, const char* key, CFStringRef action)
{
    if (NSControl* control = pane->controlForKey(key)) {
        control->setTarget(pane);
        control->setAction(action);
    }
}

} // namespace

pref_capture_WX::pref_capture_WX()
    : KQPreferencePane("Capture", "pref_capture_WX", kCaptureControls)
{
}

pref_capture_WX::~pref_capture_WX()
{
    if (!observing_)
        return;
    Quillmatch_Preferences* store = Quillmatch_Preferences::sharedQuillmatch_Preferences();
    removeObserver_forKeyPath(store, this, preferenceKeyPath(kCapture, CFSTR("show_timeline_movie_during_capture")).get());
    removeObserver_forKeyPath(store, this, preferenceKeyPath(kCapture, kMaxUpdateTime).get());
    removeObserver_forKeyPath(store, this, preferenceKeyPath(kCapture, kMinUpdateTime).get());
}

CFMutableDictionaryRef pref_capture_WX::default_values()
{
    return PREFERENCES__Create_pane_defaults(kCapture);
}

NSInteger pref_capture_WX::calc_max_update_time_index(double seconds)
{
    if (seconds <= 0)
        return 9;
    for (NSInteger index = 0; index < 8; ++index)
        if (seconds <= kMaxUpdateSeconds[index])
            return index;
    return 8;
}

NSInteger pref_capture_WX::calc_min_update_time_index(double seconds)
{
    if (seconds <= 0)
        return 31;
    return seconds <= 30 ? static_cast<NSInteger>(std::floor(seconds)) : 30;
}

void pref_capture_WX::setMax_update_time_index(NSInteger index)
{
    int seconds = 15;
    if (index >= 0 && index < kMaxUpdateItems)
        seconds = kMaxUpdateSeconds[index];
    else
        XBLog("Unknown max_update_time_index in Capture prefs %d", static_cast<int>(index));
    max_update_time_index_ = index;
    storeSeconds(kMaxUpdateTime, seconds);
}

void pref_capture_WX::setMin_update_time_index(NSInteger index)
{
    min_update_time_index_ = index;
    storeSeconds(kMinUpdateTime, index == 31 ? 0 : index);
}

CFRef<CFStringRef> pref_capture_WX::max_update_time_description() const
{
    if (max_update_time_index_ < 0 || max_update_time_index_ >= kMaxUpdateItems) {
        XBLog("Unknown index in Capture prefs %d", static_cast<int>(max_update_time_index_));
        return CFRef<CFStringRef>::retain(updateWord("Never"));
    }
    return maxItemText(max_update_time_index_);
}

CFRef<CFStringRef> pref_capture_WX::min_update_time_description() const
{
    if (min_update_time_index_ == 31)
        return max_update_time_description();
    const double seconds = Quillmatch_Preferences::double_forPane_withKey(kCapture, kMinUpdateTime);
    return joinedText(std::to_string(static_cast<long>(seconds)) + " " + utf8Text(updateWord("seconds")));
}

void pref_capture_WX::viewDidLoad()
{
    setMax_update_time_index(calc_max_update_time_index(Quillmatch_Preferences::double_forPane_withKey(kCapture, kMaxUpdateTime)));
    setMin_update_time_index(calc_min_update_time_index(Quillmatch_Preferences::double_forPane_withKey(kCapture, kMinUpdateTime)));
    maxMenu_ = new NSPopUpButton(NSMakeRect(0, 0, 220, 22), false);
    minMenu_ = new NSPopUpButton(NSMakeRect(0, 0, 220, 22), false);
    addRow("Longest movie segment:", maxMenu_);
    addRow("Shortest movie segment:", minMenu_);
    maxMenu_->setTarget(this);
    maxMenu_->setAction(CFSTR("maxUpdateTimeChosen:"));
    minMenu_->setTarget(this);
    minMenu_->setAction(CFSTR("minUpdateTimeChosen:"));
    showUpdateMenus();
    Quillmatch_Preferences* store = Quillmatch_Preferences::sharedQuillmatch_Preferences();
    addObserver_forKeyPath_options_context(store, this, preferenceKeyPath(kCapture, CFSTR("show_timeline_movie_during_capture")).get(), 0, nullptr);
    addObserver_forKeyPath_options_context(store, this, preferenceKeyPath(kCapture, kMaxUpdateTime).get(), 0, nullptr);
    addObserver_forKeyPath_options_context(store, this, preferenceKeyPath(kCapture, kMinUpdateTime).get(), 0, nullptr);
    observing_ = true;
}

void pref_capture_WX::showUpdateMenus()
{
    if (!maxMenu_)
        return;
    maxMenu_->removeAllItems();
    for (NSInteger index = 0; index < kMaxUpdateItems; ++index)
        maxMenu_->addItemWithTitle(maxItemText(index).get());
    maxMenu_->selectItemAtIndex(max_update_time_index_);
    minMenu_->removeAllItems();
    for (NSInteger index = 0; index < 31; ++index)
        minMenu_->addItemWithTitle(joinedText(std::to_string(index) + " " + utf8Text(updateWord("seconds"))).get());
    minMenu_->addItemWithTitle(max_update_time_description().get());
    minMenu_->selectItemAtIndex(min_update_time_index_);
}

bool pref_capture_WX::tryToPerform_with(CFStringRef action, NSObject* sender)
{
    if (isPaneAction(action, CFSTR("maxUpdateTimeChosen:")))
        setMax_update_time_index(maxMenu_->indexOfSelectedItem());
    else if (isPaneAction(action, CFSTR("minUpdateTimeChosen:")))
        setMin_update_time_index(minMenu_->indexOfSelectedItem());
    else
        return KQPreferencePane::tryToPerform_with(action, sender);
    return true;
}

void pref_capture_WX::observeValueForKeyPath_ofObject_change_context(CFStringRef keyPath, NSObject*, CFDictionaryRef,
                                                                    void*)
{
    const std::string path = utf8Text(keyPath);
    if (path.ends_with("show_timeline_movie_during_capture")) {
        CAPTURE_HD__Set_Movie_Visibility_for_Show_Timeline_Movie_During_Capture();
        return;
    }
    const bool maximum = path.ends_with("max_update_time");
    const double seconds = Quillmatch_Preferences::double_forPane_withKey(kCapture, maximum ? kMaxUpdateTime : kMinUpdateTime);
    if (maximum) {
        const NSInteger index = calc_max_update_time_index(seconds);
        if (index != max_update_time_index_)
            setMax_update_time_index(index);
    } else {
        const NSInteger index = calc_min_update_time_index(seconds);
        if (index != min_update_time_index_)
            setMin_update_time_index(index);
    }
    showUpdateMenus();
    NSNotificationCenter::defaultCenter()->postNotificationName(
        maximum ? CFSTR("com.ostrell.max_update_time_changed") : CFSTR("com.ostrell.min_update_time_changed"), nullptr);
}

pref_timeline_WX::pref_timeline_WX()
    : KQPreferencePane("Timeline", "pref_timeline_WX", kTimelineControls)
{
}

CFMutableDictionaryRef pref_timeline_WX::default_values()
{
    return PREFERENCES__Create_pane_defaults(CFSTR("Timeline"));
}

void pref_timeline_WX::viewDidLoad()
{
    targetSwitch(this, "Group_timeline_and_movie_windows_v2", CFSTR("Group_timeline_and_movie_windows_v2_Changed:"));
}

void pref_timeline_WX::Group_timeline_and_movie_windows_v2_Changed(NSObject*)
{
    WINDOW_GROUP__Group_Timeline_and_Source_ALL_WINDOWS__1109();
}

bool pref_timeline_WX::tryToPerform_with(CFStringRef action, NSObject* sender)
{
    if (!isPaneAction(action, CFSTR("Group_timeline_and_movie_windows_v2_Changed:")))
        return KQPreferencePane::tryToPerform_with(action, sender);
    Group_timeline_and_movie_windows_v2_Changed(sender);
    return true;
}

pref_spreadsheet_WX::pref_spreadsheet_WX()
    : KQPreferencePane("Spreadsheet", "pref_spreadsheet_WX", kSpreadsheetControls)
{
}

CFMutableDictionaryRef pref_spreadsheet_WX::default_values()
{
    return PREFERENCES__Create_pane_defaults(CFSTR("Spreadsheet"));
}

pref_edit_list_WX::pref_edit_list_WX()
    : KQPreferencePane("Edit_list", "pref_edit_list_WX", kEditListControls)
{
}

CFMutableDictionaryRef pref_edit_list_WX::default_values()
{
    return PREFERENCES__Create_pane_defaults(CFSTR("Edit_list"));
}

pref_web_WX::pref_web_WX()
    : KQPreferencePane("Web", "pref_web_WX", kWebControls)
{
}

CFMutableDictionaryRef pref_web_WX::default_values()
{
    return PREFERENCES__Create_pane_defaults(CFSTR("Web"));
}

pref_family_controller::pref_family_controller(const char* storePane, const char* nibName,
                                               std::span<const PaneControl> specialControls)
    : KQPreferencePane(storePane, nibName, specialControls, true)
{
}

void pref_family_controller::window_will_show()
{
    const CFTypeRef value = NSUserDefaults::standardUserDefaults()->objectForKey(kTestString);
    const void* keys[] = {kTestString};
    const void* values[] = {value};
    m_values_for_cancel = CFRef<CFDictionaryRef>::adopt(CFDictionaryCreate(
        nullptr, keys, values, value ? 1 : 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
}

void pref_family_controller::cancel_button()
{
    if (!m_values_for_cancel)
        return;
    const CFTypeRef value = CFDictionaryGetValue(m_values_for_cancel.get(), kTestString);
    NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
    if (value)
        defaults->setObject_forKey(value, kTestString);
    else
        defaults->removeObjectForKey(kTestString);
}

pref_general::pref_general()
    : pref_family_controller("General", "pref_general", kGeneralSpecial)
{
}

std::vector<CFRef<CFStringRef>> pref_general::full_screen_list()
{
    std::vector<CFRef<CFStringRef>> list{CFRef<CFStringRef>::retain(f_localize(CFSTR("Current screen")))};
    const std::vector<platform::ScreenFrames> screens = platform::screens().screens();
    const CGFloat scale = platform::mainScreenBackingScale();
    char line[256];
    for (std::size_t index = 0; index < screens.size(); ++index) {
        const double width = screens[index].frame.size.width * scale;
        const double height = screens[index].frame.size.height * scale;
        if (index == 0)
            std::snprintf(line, sizeof line, "%s (%.0f x %.0f)", utf8Text(f_localize(CFSTR("Primary screen"))).c_str(), width, height);
        else
            std::snprintf(line, sizeof line, "%s %d (%.0f x %.0f)", utf8Text(f_localize(CFSTR("Screen"))).c_str(),
                          static_cast<int>(index + 1), width, height);
        list.push_back(joinedText(line));
    }
    return list;
}

std::vector<CFRef<CFStringRef>> pref_general::listItems(const char* key)
{
    return std::string(key) == "full_screen_output_index" ? full_screen_list() : std::vector<CFRef<CFStringRef>>{};
}

pref_Windows_controller::pref_Windows_controller()
    : pref_family_controller("Windows", "pref_Window", kWindowsSpecial)
{
}

pref_Movies_controller::pref_Movies_controller()
    : pref_family_controller("Movies", "pref_Movies", kMoviesSpecial)
{
}

void pref_Movies_controller::viewDidLoad()
{
    targetSwitch(this, "use_single_field", CFSTR("change_single_field_Settings:"));
    targetSwitch(this, "deinterlace", CFSTR("changeInterlaceSettings:"));
}

void pref_Movies_controller::change_single_field_Settings(NSObject*)
{
    if (Quillmatch_Preferences::bool_forPane_withKey(CFSTR("Movies"), CFSTR("use_single_field")))
        Quillmatch_Preferences::setBool_forPane_withKey_withBool(CFSTR("Movies"), CFSTR("deinterlace"), false);
}

void pref_Movies_controller::changeInterlaceSettings(NSObject*)
{
    if (Quillmatch_Preferences::bool_forPane_withKey(CFSTR("Movies"), CFSTR("deinterlace")))
        Quillmatch_Preferences::setBool_forPane_withKey_withBool(CFSTR("Movies"), CFSTR("use_single_field"), false);
}

bool pref_Movies_controller::tryToPerform_with(CFStringRef action, NSObject* sender)
{
    if (isPaneAction(action, CFSTR("change_single_field_Settings:")))
        change_single_field_Settings(sender);
    else if (isPaneAction(action, CFSTR("changeInterlaceSettings:")))
        changeInterlaceSettings(sender);
    else
        return pref_family_controller::tryToPerform_with(action, sender);
    return true;
}

pref_Overlay_text_controller::pref_Overlay_text_controller()
    : pref_family_controller("Overlay text", "pref_Overlay_text")
{
}

void pref_Overlay_text_controller::viewDidLoad()
{
    for (NSView* view : this->view()->subviews())
        if (auto* control = dynamic_cast<NSControl*>(view); control && !dynamic_cast<NSTextField*>(view)) {
            control->setTarget(this);
            control->setAction(CFSTR("redisplay_overlay_text_preferences:"));
        }
}

void pref_Overlay_text_controller::redisplay_overlay_text_preferences(NSObject*)
{
    OVERLAY_TEXT__Clear_all_checks_so_overlay_will_redraw();
}

void pref_Overlay_text_controller::cancel_button()
{
    pref_family_controller::cancel_button();
    redisplay_overlay_text_preferences(this);
}

void pref_Overlay_text_controller::default_button()
{
    redisplay_overlay_text_preferences(this);
}

bool pref_Overlay_text_controller::tryToPerform_with(CFStringRef action, NSObject* sender)
{
    if (!isPaneAction(action, CFSTR("redisplay_overlay_text_preferences:")))
        return pref_family_controller::tryToPerform_with(action, sender);
    redisplay_overlay_text_preferences(sender);
    return true;
}

pref_matrix_WX::pref_matrix_WX()
    : KQPreferencePane("Matrix", "pref_matrix_WX", {}, true)
{
}

pref_matrix_WX::~pref_matrix_WX()
{
    if (observing_)
        removeObserver_forKeyPath(Quillmatch_Preferences::sharedQuillmatch_Preferences(), this,
                                  preferenceKeyPath(CFSTR("Matrix"), CFSTR("total_labels")).get());
}

CFMutableDictionaryRef pref_matrix_WX::default_values()
{
    return PREFERENCES__Create_pane_defaults(CFSTR("Matrix"));
}

void pref_matrix_WX::viewDidLoad()
{
    addObserver_forKeyPath_options_context(Quillmatch_Preferences::sharedQuillmatch_Preferences(), this,
                                           preferenceKeyPath(CFSTR("Matrix"), CFSTR("total_labels")).get(), 0, nullptr);
    observing_ = true;
}

void pref_matrix_WX::observeValueForKeyPath_ofObject_change_context(CFStringRef keyPath, NSObject*, CFDictionaryRef, void*)
{
    if (CFStringCompare(keyPath, preferenceKeyPath(CFSTR("Matrix"), CFSTR("total_labels")).get(), 0) == kCFCompareEqualTo)
        MATRIX__quickly_update_all_windows();
}

KQStorePane::KQStorePane(const char* storePane, const char* nibName)
    : KQPreferencePane(storePane, nibName, {}, true)
{
}

KQPaneSlot::KQPaneSlot(const char* nibName)
    : KQPreferencePane("", nibName, std::span<const PaneControl>{})
{
}

KQFlaggingPane::KQFlaggingPane() : KQPaneSlot("pref_Flagging") {}

KQFlaggingPane::~KQFlaggingPane() = default;

void KQFlaggingPane::loadView()
{
    controller_ = std::make_unique<pref_Flagging_controller>();
    setView(controller_->view());
}

KQPreferencePane* makePreferencePane(const char* slotName)
{
    return makePreferencePane(slotName, [slotName] { return new KQPaneSlot(slotName); });
}

KQPreferencePane* makePreferencePane(const char* slotName, const std::function<KQPreferencePane*()>& unregistered)
{
    const PreferencePaneMakers& panes = settingsServices().panes;
    const auto registered = panes.find(std::string_view(slotName));
    return registered != panes.end() ? registered->second() : unregistered();
}
