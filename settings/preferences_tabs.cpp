#include "settings/preferences_tabs.h"

#include "core/text/translation.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/cf/url.h"
#include "ui/preferences/preference_store.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

CFStringRef g_PREFERENCE_LABELS__Directory_for_timeline_share_edit_list = nullptr;
CFStringRef g_PREFERENCE_RECORDING__Directory_for_quick_record = nullptr;

extern NSWindow* gPalisade_assign_button_window;

namespace {

struct StoredSwitch {
    PreferencesControlID id;
    CFStringRef pane;
    CFStringRef key;
    CFStringRef mirror;   // null: none
    bool mirrorOnHitOnly;
};

const StoredSwitch kSwitches[] = {
    {{fourCC("labe"), 1}, CFSTR("Labels"), CFSTR("Show_groups"), CFSTR("com.ostrell.preferences.labels.show_groups"), false},
    {{fourCC("labe"), 2}, CFSTR("Labels"), CFSTR("Copy_all_labels_when_transferring_instances"),
     CFSTR("com.ostrell.preferences.labels.copy_all_labels_when_transferring_instances"), false},
    {{fourCC("labe"), 3}, CFSTR("Movies"), CFSTR("Expand_or_contract_audio"),
     CFSTR("com.ostrell.preferences.labels.expand_or_contract_audio"), false},
    {{fourCC("labe"), 4}, CFSTR("Labels"), CFSTR("Use_groups_with_code_matrix"),
     CFSTR("com.ostrell.preferences.labels.use_groups_with_code_matrix"), false},
    {{fourCC("labe"), 5}, CFSTR("Labels"), CFSTR("Allow_background_statistical_processing"),
     CFSTR("g_SCRIPT_GLOBAL_execute_background"), true},
    {{fourCC("labe"), 6}, CFSTR("Scripts"), CFSTR("auto_execute_scripts"), CFSTR("g_PREFERENCE_LABELS__auto_execute_scripts"), false},
    {{fourCC("WDRA"), 1}, CFSTR("Drawing"), CFSTR("Hide_drawings_when_playing_movie_at_full_screen"),
     CFSTR("g_PREFERENCE_HIDE_DRAWING_WHEN_PLAYING_FULLSCREEN"), false},
    {{fourCC("WDRA"), 2}, CFSTR("Drawing"), CFSTR("Delete_full_screen_drawings_when_movie_starts"),
     CFSTR("g_PREFERENCE_DELETE_DRAWINGS_WHEN_FULLSCREEN_MOVIE_STARTS"), false},
    {{fourCC("winp"), 2}, CFSTR("Windows"), CFSTR("Group_timeline_and_movie_windows"), nullptr, false},
    {{fourCC("winp"), 3}, CFSTR("Windows"), CFSTR("Bring_all_windows_forward_when_a_single_window_is_clicked"),
     CFSTR("com.ostrell.preferences.windows.bring_all_windows_forward_when_a_single_window_is_clicked"), false},
    {{fourCC("gmov"), 1}, CFSTR("Movies"), CFSTR("Loop_back_to_start_of_instnce_in_label_mode"),
     CFSTR("com.ostrell.preferences.movies.loop_back_to_start_of_instance_in_label_mode"), false},
    {{fourCC("gmov"), 2}, CFSTR("Movies"), CFSTR("Limit_chapter_track_text_to_enabled"),
     CFSTR("g_PREFERENCE_MOVIES__limit_chapter_track_text_to_x_characters_enabled"), false},
    {{fourCC("GMOV"), 11}, CFSTR("Movies"), CFSTR("Dont_play_sound_if_movie_playback_speed_is_greater_than_enabled"),
     CFSTR("g_PREFERENCE_MOVIES__dont_play_sound_if_movie_rate_is_greater_than__ON_OFF__FLAG"), false},
};

// The General check boxes `genc` 1, 3, 4, 5 and the Movies ones stored by the GMOV command.
struct GeneralSwitch {
    SInt32 number;
    CFStringRef pane;
    CFStringRef key;
    bool on;   // default
};
const GeneralSwitch kGeneralSwitches[] = {
    {1, CFSTR("Timeline"), CFSTR("auto_save_timeline_data"), true},
    {3, CFSTR("Movies"), CFSTR("auto_play_movies_created"), true},
    {4, CFSTR("General"), CFSTR("auto_load_files"), false},
    {5, CFSTR("Capture"), CFSTR("equalize_video_and_sound_tracks_when_capturing"), true},
};
// Two-choice controls: the control counts from 1, the stored switch is the value - 1.
const GeneralSwitch kGeneralChoices[] = {
    {6, CFSTR("Movies"), CFSTR("full_screen_movies"), true},
    {9, CFSTR("General"), CFSTR("group_access_permissions"), true},
    {10, CFSTR("General"), CFSTR("everyone_access_permissions"), true},
};
const StoredSwitch kMoviesSwitches[] = {
    {{fourCC("GMOV"), 8}, CFSTR("Capture"), CFSTR("Use_timeline_produced_from_capturing_device"),
     CFSTR("g_PREFERENCE_use_timecode_produced_from_capturing_device"), false},
    {{fourCC("GMOV"), 9}, CFSTR("Movies"), CFSTR("Multiview_hotkeys"), CFSTR("g_PREFERENCE__Use_multiview_hot_keys"), false},
    {{fourCC("GMOV"), 10}, CFSTR("Movies"), CFSTR("Adjust_display_resolution_for_full_screen_movies"),
     CFSTR("g_PREFERENCE__Adjust_display_resolution_for_full_screen_movies"), false},
};

constexpr double kShortestTextMovie = 0.2;
constexpr double kLongestTextMovie = 120;
constexpr long kMostInstanceMovies = 1000;
constexpr long kLongestShareInterval = 10000;
const CFStringRef kShareIntervalMirror = CFSTR("g_PREFERENCE_LABELS__Update_Timeline_Share_Edit_List_Every_x_Seconds");
const CFStringRef kStackSetBack = CFSTR("Timeline_stack_movie_plays_from_previous_chapter_marker_when_view_is_switched");
const CFStringRef kStackSetBackMirror = CFSTR("g_PREFERENCE_seconds_that_Timeline_stack_movie_is_set_back_when_view_is_switched");
const CFStringRef kInstanceSetBack = CFSTR("Instance_movie_plays_from_previous_chapter_marker_when_view_is_switched");
const CFStringRef kInstanceSetBackMirror = CFSTR("g_PREFERENCE_instance_plays_from_previous_chapter_marker_when_view_is_switched");

NSControl* find(NSWindow* window, const char (&signature)[5], SInt32 number)
{
    return Preferences_Find_Control(window, {fourCC(signature), number});
}

bool storedSwitch(CFStringRef pane, CFStringRef key)
{
    return Quillmatch_Preferences::bool_forPane_withKey(pane, key);
}

void storeSwitch(CFStringRef pane, CFStringRef key, bool on)
{
    Quillmatch_Preferences::setBool_forPane_withKey_withBool(pane, key, on);
}

long storedLong(CFStringRef pane, CFStringRef key)
{
    return Quillmatch_Preferences::long_forPane_withKey(pane, key);
}

void storeLong(CFStringRef pane, CFStringRef key, long value)
{
    Quillmatch_Preferences::setLong_forPane_withKey_withLong(pane, key, value);
}

// "%f" with the zeros after the point removed but one digit kept: "3.0", "2.5".
CFRef<CFStringRef> secondsText(double seconds)
{
    std::string text = std::to_string(seconds);
    while (text.size() > 1 && text.back() == '0' && text[text.size() - 2] != '.')
        text.pop_back();
    return CFRef<CFStringRef>::adopt(CFStringCreateWithCString(nullptr, text.c_str(), kCFStringEncodingUTF8));
}

// At most two decimals, trailing zeros and point removed: "6", "2.5".
CFRef<CFStringRef> shortSecondsText(double seconds)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", seconds);
    std::string text = buffer;
    while (text.back() == '0')
        text.pop_back();
    if (text.back() == '.')
        text.pop_back();
    return CFRef<CFStringRef>::adopt(CFStringCreateWithCString(nullptr, text.c_str(), kCFStringEncodingUTF8));
}

void setValue(NSControl* control, SInt32 value)
{
    if (control)
        Preferences_Set_Control_Value(control, value);
}

void showSwitches(NSWindow* window, const StoredSwitch* first, const StoredSwitch* last)
{
    for (const StoredSwitch* each = first; each != last; ++each)
        if (NSControl* box = Preferences_Find_Control(window, each->id))
            Preferences_Set_Control_Value(box, storedSwitch(each->pane, each->key));
}

// The stacked-movie zoom key recorders are enabled as the multiview hot keys switch.
void enableZoomKeys(NSWindow* window, bool clearTitles)
{
    const bool on = storedSwitch(CFSTR("Movies"), CFSTR("Multiview_hotkeys"));
    for (SInt32 key = 0; key < 14; ++key)
        if (auto* recorder = dynamic_cast<NSButton*>(Preferences_Find_Control(window, {fourCC("MOVK"), key}))) {
            recorder->setEnabled(on);
            if (clearTitles)
                recorder->setTitle(CFSTR(""));
        }
}

// The Movies fields are enabled as their switches.
void enableMoviesFields(NSWindow* window)
{
    if (NSControl* field = find(window, "gmov", 3))
        field->setEnabled(storedSwitch(CFSTR("Movies"), CFSTR("Limit_chapter_track_text_to_enabled")));
    if (NSControl* field = find(window, "GMOV", 13))
        field->setEnabled(storedSwitch(CFSTR("Movies"), CFSTR("Dont_play_sound_if_movie_playback_speed_is_greater_than_enabled")));
}

void setFolder(CFStringRef& global, CFStringRef folder)
{
    if (global)
        CFRelease(global);
    global = CFStringCreateCopy(nullptr, folder ? folder : CFSTR(""));
}

// Asks for a folder; its URL text into the global, its key and the field.
SInt32 chooseFolder(CFStringRef message, CFStringRef& global, CFStringRef key, NSControl* field)
{
    platform::OpenPanelRequest request;
    request.message = CFStringToUTF8(TRANSLATE_NSString(message));
    request.chooseFolder = true;
    const platform::OpenPanelAnswer answer = platform::prompts().runOpenPanel(request);
    if (!answer.confirmed || answer.path.empty())
        return 1;
    const auto url = CFRef<CFURLRef>::adopt(
        CFURLCreateWithFileSystemPath(nullptr, Preferences_String(answer.path).get(), kCFURLPOSIXPathStyle, true));
    setFolder(global, CFURLGetString(url.get()));
    Preferences_Write_Mirror_Text(key, global);
    Preferences_Synchronise_Mirrors();
    Preferences_Set_Control_Text(field, global);
    return 1;
}

}  // namespace

void Preferences_Set_Share_Folder(CFStringRef folder)
{
    setFolder(g_PREFERENCE_LABELS__Directory_for_timeline_share_edit_list, folder);
}

SInt32 select_Directory_For_Timeline_Edit_List_Window(NSWindow* window)
{
    return chooseFolder(CFSTR("Select timeshare edit list directory"),
                        g_PREFERENCE_LABELS__Directory_for_timeline_share_edit_list,
                        CFSTR("g_PREFERENCE_LABELS__Directory_for_timeline_share_edit_list"), find(window, "LABE", 2));
}

SInt32 select_Directory_Quickstart_Recording(NSWindow* window)
{
    return chooseFolder(CFSTR("Select quick record directory"), g_PREFERENCE_RECORDING__Directory_for_quick_record,
                        CFSTR("g_PREFERENCE_RECORDING__Directory_for_quick_record"), find(window, "PREC", 2));
}

bool Preferences_Checkbox_Hit(NSWindow* window, PreferencesControlID id)
{
    if (id.signature == fourCC("gmov") && id.number == 4) {
        NSControl* group = Preferences_Find_Control(window, id);
        if (!group)
            return false;
        const CFStringRef key = CFSTR("EDIT_INSTANCE_MOVIE_SORTER__behaviour");
        storeLong(CFSTR("Windows"), key, Preferences_Control_Value(group));
        Preferences_Write_Mirror(CFSTR("g_PREFERENCE_EDIT_INSTANCE_MOVIE_SORTER__behaviour"), storedLong(CFSTR("Windows"), key));
        Preferences_Set_Control_Value(group, static_cast<SInt32>(storedLong(CFSTR("Windows"), key)));
        return true;
    }
    for (const StoredSwitch& each : kSwitches) {
        if (each.id.signature != id.signature || each.id.number != id.number)
            continue;
        NSControl* box = Preferences_Find_Control(window, id);
        if (!box)
            return false;
        storeSwitch(each.pane, each.key, Preferences_Control_Value(box));
        if (each.mirror)
            Preferences_Write_Mirror(each.mirror, storedSwitch(each.pane, each.key));
        enableMoviesFields(window);
        return true;
    }
    return false;
}

void Preferences_Show_Stored_Checkboxes(NSWindow* window)
{
    showSwitches(window, std::begin(kSwitches), std::end(kSwitches));
    for (const StoredSwitch& each : kSwitches)
        if (each.mirror && !each.mirrorOnHitOnly)
            Preferences_Write_Mirror(each.mirror, storedSwitch(each.pane, each.key));
}

void Preferences_Tabs_Fill_Controls(NSWindow* window)
{
    for (const GeneralSwitch& each : kGeneralSwitches)
        setValue(find(window, "genc", each.number), storedSwitch(each.pane, each.key));
    setValue(find(window, "genc", 6), storedSwitch(CFSTR("Movies"), CFSTR("full_screen_movies")) + 1);
    setValue(find(window, "genc", 9), storedSwitch(CFSTR("General"), CFSTR("group_access_permissions")) + 1);
    setValue(find(window, "genc", 10), storedSwitch(CFSTR("General"), CFSTR("everyone_access_permissions")) + 1);
    Preferences_Set_Control_Text(find(window, "genc", 7),
                                 secondsText(Quillmatch_Preferences::double_forPane_withKey(
                                                 CFSTR("Movies"), CFSTR("duration_of_text_movies_for_instances")))
                                     .get());
    Preferences_Set_Control_Number(find(window, "genc", 8), storedLong(CFSTR("Windows"), CFSTR("maximum_number_of_instance_movies")));
    Preferences_Set_Control_Text(find(window, "LABE", 2), g_PREFERENCE_LABELS__Directory_for_timeline_share_edit_list
                                                              ? g_PREFERENCE_LABELS__Directory_for_timeline_share_edit_list
                                                              : CFSTR(""));
    Preferences_Set_Control_Number(find(window, "LABE", 4),
                                   storedLong(CFSTR("Labels"), CFSTR("Update_timeline_share_edit_list_every_x_seconds")));
    Preferences_Set_Control_Number(find(window, "gmov", 3), storedLong(CFSTR("Movies"), CFSTR("Limit_chapter_track_text_to_amount")));
    setValue(find(window, "gmov", 4), static_cast<SInt32>(storedLong(CFSTR("Windows"), CFSTR("EDIT_INSTANCE_MOVIE_SORTER__behaviour"))));
    Preferences_Set_Control_Number(find(window, "GMOV", 13),
                                   storedLong(CFSTR("Movies"), CFSTR("Dont_play_sound_if_movie_playback_speed_is_greater_than_percent")));
    showSwitches(window, std::begin(kMoviesSwitches), std::end(kMoviesSwitches));
    Preferences_Set_Control_Text(find(window, "MOVT", 0),
                                 shortSecondsText(Quillmatch_Preferences::double_forPane_withKey(CFSTR("Movies"), kStackSetBack)).get());
    setValue(find(window, "MOVT", 1), storedSwitch(CFSTR("Movies"), kInstanceSetBack));
    setValue(find(window, "PREC", 5), static_cast<SInt32>(storedLong(CFSTR("Capture"), CFSTR("Capture_type")) + 1));
    Preferences_Set_Control_Text(find(window, "PREC", 2), g_PREFERENCE_RECORDING__Directory_for_quick_record
                                                              ? g_PREFERENCE_RECORDING__Directory_for_quick_record
                                                              : CFSTR(""));
    enableMoviesFields(window);
    enableZoomKeys(window, false);
    Preferences_Show_Stored_Checkboxes(window);
}

void Preferences_General_Changed(NSWindow* window, SInt32 number)
{
    NSControl* control = find(window, "genc", number);
    if (!control)
        return;
    for (const GeneralSwitch& each : kGeneralSwitches)
        if (each.number == number)
            storeSwitch(each.pane, each.key, Preferences_Control_Value(control));
    for (const GeneralSwitch& each : kGeneralChoices)
        if (each.number == number)
            storeSwitch(each.pane, each.key, Preferences_Control_Value(control) - 1);
    if (number == 2)
        storeSwitch(CFSTR("Windows"), CFSTR("Group_timeline_and_movie_windows"), Preferences_Control_Value(control));
}

void Preferences_Movies_Switches_Changed(NSWindow* window)
{
    for (const StoredSwitch& each : kMoviesSwitches) {
        NSControl* box = Preferences_Find_Control(window, each.id);
        if (!box)
            continue;
        storeSwitch(each.pane, each.key, Preferences_Control_Value(box));
        Preferences_Write_Mirror(each.mirror, storedSwitch(each.pane, each.key));
    }
    enableZoomKeys(window, false);
}

void Preferences_Recording_Changed(NSWindow* window, SInt32 number)
{
    NSControl* popup = number == 5 ? find(window, "PREC", 5) : nullptr;
    if (!popup)
        return;
    storeLong(CFSTR("Capture"), CFSTR("Capture_type"), Preferences_Control_Value(popup) - 1);
    Preferences_Write_Mirror(CFSTR("g_PREFERENCE__CAPTURE_type"), storedLong(CFSTR("Capture"), CFSTR("Capture_type")));
}

void Preferences_Tabs_Read_On_OK_Before_Overlay(NSWindow* window)
{
    if (NSControl* field = find(window, "genc", 7))
        Quillmatch_Preferences::setDouble_forPane_withKey_withDouble(
            CFSTR("Movies"), CFSTR("duration_of_text_movies_for_instances"),
            std::clamp(CFStringGetDoubleValue(Preferences_Control_Text(field)), kShortestTextMovie, kLongestTextMovie));
    if (NSControl* field = find(window, "MOVT", 0)) {
        Quillmatch_Preferences::setDouble_forPane_withKey_withDouble(CFSTR("Movies"), kStackSetBack,
                                                                     CFStringGetDoubleValue(Preferences_Control_Text(field)));
        Preferences_Write_Mirror_Text(kStackSetBackMirror, Preferences_Control_Text(field));
    }
    if (NSControl* box = find(window, "MOVT", 1)) {
        storeSwitch(CFSTR("Movies"), kInstanceSetBack, Preferences_Control_Value(box));
        Preferences_Write_Mirror(kInstanceSetBackMirror, storedSwitch(CFSTR("Movies"), kInstanceSetBack));
    }
    if (NSControl* field = find(window, "genc", 8))
        storeLong(CFSTR("Windows"), CFSTR("maximum_number_of_instance_movies"),
                  std::clamp(static_cast<long>(Preferences_Control_Value(field)), 1L, kMostInstanceMovies));
    for (const GeneralSwitch& each : kGeneralSwitches)
        if (NSControl* box = find(window, "genc", each.number))
            storeSwitch(each.pane, each.key, Preferences_Control_Value(box));
    for (const GeneralSwitch& each : kGeneralChoices)
        if (NSControl* choice = find(window, "genc", each.number))
            storeSwitch(each.pane, each.key, Preferences_Control_Value(choice) - 1);
}

void Preferences_Tabs_Read_On_OK_After_Overlay(NSWindow* window)
{
    NSControl* field = find(window, "LABE", 4);
    if (!field)
        return;
    const CFStringRef key = CFSTR("Update_timeline_share_edit_list_every_x_seconds");
    storeLong(CFSTR("Labels"), key, std::clamp(static_cast<long>(Preferences_Control_Value(field)), 0L, kLongestShareInterval));
    Preferences_Write_Mirror(kShareIntervalMirror, storedLong(CFSTR("Labels"), key));
}

SInt32 General_Preferences_Reset_Default_Values(NSWindow* window)
{
    for (const GeneralSwitch& each : kGeneralSwitches) {
        NSControl* box = find(window, "genc", each.number);
        if (!box)
            return -1;
        Preferences_Set_Control_Value(box, each.on);
    }
    for (const GeneralSwitch& each : kGeneralChoices) {
        NSControl* choice = find(window, "genc", each.number);
        if (!choice)
            return -1;
        Preferences_Set_Control_Value(choice, 2);
    }
    NSControl* duration = find(window, "genc", 7);
    NSControl* maximum = find(window, "genc", 8);
    if (!duration || !maximum)
        return -1;
    Preferences_Set_Control_Text(duration, CFSTR("3.0"));
    Preferences_Set_Control_Text(maximum, CFSTR("10"));
    return 0;
}

SInt32 preferences_Window__set_default_value__labels()
{
    NSWindow* window = gPalisade_assign_button_window;
    if (!window)
        return 0;
    for (const StoredSwitch& each : kSwitches)
        if (each.id.signature == fourCC("labe")) {
            storeSwitch(each.pane, each.key, true);
            Preferences_Write_Mirror(each.mirror, true);
        }
    Preferences_Set_Share_Folder(CFSTR(""));
    Preferences_Write_Mirror_Text(CFSTR("g_PREFERENCE_LABELS__Directory_for_timeline_share_edit_list"), CFSTR(""));
    storeLong(CFSTR("Labels"), CFSTR("Update_timeline_share_edit_list_every_x_seconds"), 15);
    Preferences_Write_Mirror(kShareIntervalMirror, 15);
    showSwitches(window, std::begin(kSwitches), std::end(kSwitches));
    Preferences_Set_Control_Text(find(window, "LABE", 2), CFSTR(""));
    Preferences_Set_Control_Number(find(window, "LABE", 4), 15);
    return 0;
}

SInt32 preferences_Window__set_default_value__windows()
{
    NSWindow* window = gPalisade_assign_button_window;
    if (!window)
        return 0;
    storeSwitch(CFSTR("Windows"), CFSTR("Bring_all_windows_forward_when_a_single_window_is_clicked"), true);
    storeSwitch(CFSTR("Windows"), CFSTR("Group_timeline_and_movie_windows"), true);
    Preferences_Write_Mirror(CFSTR("g_PREFERENCE_WINDOWS__bring_all_windows_forward_when_a_single_window_is_clicked"), 1);
    setValue(find(window, "winp", 3), 1);
    setValue(find(window, "winp", 2), 1);
    return 0;
}

SInt32 preferences_Window__set_default_value__movies()
{
    NSWindow* window = gPalisade_assign_button_window;
    if (!window)
        return 0;
    const auto switchTo = [](CFStringRef pane, CFStringRef key, bool on, CFStringRef mirror) {
        storeSwitch(pane, key, on);
        Preferences_Write_Mirror(mirror, on);
    };
    const auto longTo = [](CFStringRef pane, CFStringRef key, long value, CFStringRef mirror) {
        storeLong(pane, key, value);
        Preferences_Write_Mirror(mirror, value);
    };
    switchTo(CFSTR("Movies"), CFSTR("Loop_back_to_start_of_instnce_in_label_mode"), true,
             CFSTR("com.ostrell.preferences.movies.loop_back_to_start_of_instance_in_label_mode"));
    switchTo(CFSTR("Movies"), CFSTR("Limit_chapter_track_text_to_enabled"), false,
             CFSTR("g_PREFERENCE_MOVIES__limit_chapter_track_text_to_x_characters_enabled"));
    longTo(CFSTR("Windows"), CFSTR("EDIT_INSTANCE_MOVIE_SORTER__behaviour"), 1, CFSTR("g_PREFERENCE_EDIT_INSTANCE_MOVIE_SORTER__behaviour"));
    longTo(CFSTR("Movies"), CFSTR("Limit_chapter_track_text_to_amount"), 1000,
           CFSTR("g_PREFERENCE_MOVIES__limit_chapter_track_text_to_x_characters"));
    longTo(CFSTR("Movies"), CFSTR("Dont_play_sound_if_movie_playback_speed_is_greater_than_percent"), 300,
           CFSTR("g_PREFERENCE_MOVIES__dont_play_sound_if_movie_rate_is_greater_than__PERCENT"));
    switchTo(CFSTR("Movies"), CFSTR("Dont_play_sound_if_movie_playback_speed_is_greater_than_enabled"), false,
             CFSTR("g_PREFERENCE_MOVIES__dont_play_sound_if_movie_rate_is_greater_than__ON_OFF__FLAG"));
    for (const StoredSwitch& each : kMoviesSwitches)
        switchTo(each.pane, each.key, false, each.mirror);
    Quillmatch_Preferences::setDouble_forPane_withKey_withDouble(CFSTR("Movies"), kStackSetBack, 6.0);
    Preferences_Set_Control_Text(find(window, "MOVT", 0), shortSecondsText(6.0).get());
    Preferences_Write_Mirror_Text(kStackSetBackMirror, shortSecondsText(6.0).get());
    switchTo(CFSTR("Movies"), kInstanceSetBack, false, kInstanceSetBackMirror);
    setValue(find(window, "MOVT", 1), 0);
    for (int n = 0; n <= 13; ++n)
        for (const char* key : {"g_PREFERENCE_stacked_Movie_Zoom_Keys_Key", "g_PREFERENCE_stacked_Movie_Zoom_Keys_KeyCode",
                                "g_PREFERENCE_stacked_Movie_Zoom_Keys_Modifier", "g_PREFERENCE_stacked_Movie_Zoom_Keys_text",
                                "g_PREFERENCE_stacked_Movie_Zoom_Keys"}) {
            const auto name = CFRef<CFStringRef>::adopt(CFStringCreateWithFormat(nullptr, nullptr, CFSTR("%s%d"), key, n));
            Preferences_Write_Mirror_Text(name.get(), CFSTR(""));
        }
    showSwitches(window, std::begin(kSwitches), std::end(kSwitches));
    showSwitches(window, std::begin(kMoviesSwitches), std::end(kMoviesSwitches));
    Preferences_Set_Control_Number(find(window, "gmov", 3), 1000);
    setValue(find(window, "gmov", 4), 1);
    Preferences_Set_Control_Number(find(window, "GMOV", 13), 300);
    enableMoviesFields(window);
    enableZoomKeys(window, true);
    return 0;
}

SInt32 preferences_Window__set_default_value__network()
{
    return 0;
}
