#include "app/standard_preferences_file.h"

#include "app/preference_store.h"
#include "app/preferences_folder.h"
#include "core/flags.h"
#include "ui/translation.h"

SInt32 g_PREFERENCE_options_SHOW_TIMELINE_WINDOW_BUTTON_INFO = 1;
SInt32 g_PREFERENCE_options_SHOW_INSTANCE_TEXT_INFO = 1;
SInt32 g_PREFERENCE_options_SHOW_TIMEBAR_INFO = 1;
SInt32 g_PREFERENCE_options_DC30_better_video = 1;
SInt32 g_PREFERENCE_options_default_VIDEO_FORMAT = 0x50414C20;   // 'PAL '
SInt32 g_DLG_PREF_Frequency_Output_All_rows = 1;
SInt32 g_DLG_PREF_Frequency_Output_to_Excel = 0;
SInt32 g_PREFERENCE_options_DV_EXPORT_ECHO = 0;
SInt32 g_PREFERENCE_options_HIGH_QUALITY_FULL_SCREEN_DV_MOVIES = 1;
SInt32 g_PREFERENCE_options_PLAY_ALL_FRAMES_FULL_SCREEN_MOVIES = 0;
SInt32 g_PREFERENCE_option_LOOP_ON = 0;
SInt32 g_PREFERENCE_options_INSERT_CAPTURED_DATE_TIME = 0;
SInt32 g_PREFERENCE_options_HIGH_QUALITY_SMALL_MOVIES = 1;
SInt32 g_PREFERENCE_options_PLAY_ALL_FRAMES_SPLICED_MOVIES = 0;
SInt32 g_PREFERENCE_options_VISIBLE_CAPTURED_MOVIE_FILES = 0;
SInt32 g_PREFERENCE_options_DV_CAPTURE_PLAYTHROUGH = 1;
SInt32 g_PREFERENCE_options_DISPLAY_MOVIE_TIME_AS_TIMECODE_variation = 0;
SInt32 g_PREFERENCE_Font_Size = 5;
double g_PREFERENCE_champion_data_import_lead_time = 10.0;
double g_PREFERENCE_champion_data_import_lag_time = 10.0;
SInt32 g_PREFERENCE_champion_data_quarter_selected = 0;
SInt32 g_PREFERENCE_Champion_merge_overlapping_instances = 1;
SInt32 g_PREFERENCE_Champion_Dont_include_duplicate_labels_when_merging_instances = 1;

namespace {

const CFStringRef kFileName = CFSTR("Standard preferences 9");
constexpr SInt32 kDefaultFontType = 1024;
constexpr double kDefaultTextMovieSeconds = 3.0;
constexpr double kDefaultLeadLagSeconds = 10.0;

}  // namespace

void Reset_PREFERENCES_in_DIALOG_to_Defaults()
{
    g_PREFERENCE_options_TIMING_RESOLUTION_25_FPS = 0;
    g_PREFERENCE_options_SHOW_TIMELINE_WINDOW_BUTTON_INFO = 1;
    g_PREFERENCE_options_SHOW_INSTANCE_TEXT_INFO = 1;
    g_PREFERENCE_options_SHOW_TIMEBAR_INFO = 1;
    Quillmatch_Preferences::setBool_forPane_withKey_withBool(CFSTR("Timeline"), CFSTR("auto_save_timeline_data"), true);
    g_PREFERENCE_options_DC30_better_video = 1;
    g_PREFERENCE_options_DV_EXPORT_ECHO = 0;
    Quillmatch_Preferences::setBool_forPane_withKey_withBool(CFSTR("Movies"), CFSTR("auto_play_movies_created"), true);
    g_PREFERENCE_options_HIGH_QUALITY_FULL_SCREEN_DV_MOVIES = 1;
    Quillmatch_Preferences::setBool_forPane_withKey_withBool(CFSTR("Movies"), CFSTR("full_screen_movies"), true);
    g_PREFERENCE_options_PLAY_ALL_FRAMES_FULL_SCREEN_MOVIES = 0;
    g_PREFERENCE_options_PLAY_ALL_FRAMES_SPLICED_MOVIES = 0;
    Quillmatch_Preferences::setBool_forPane_withKey_withBool(CFSTR("Capture"),
                                                             CFSTR("equalize_video_and_sound_tracks_when_capturing"), true);
    Quillmatch_Preferences::setBool_forPane_withKey_withBool(CFSTR("General"), CFSTR("auto_load_files"), false);
    Quillmatch_Preferences::setDouble_forPane_withKey_withDouble(CFSTR("Movies"), CFSTR("duration_of_text_movies_for_instances"),
                                                                 kDefaultTextMovieSeconds);
    g_PREFERENCE_options_DISPLAY_MOVIE_TIME_AS_TIMECODE_variation = 0;
    g_PREFERENCE_options_INSERT_CAPTURED_DATE_TIME = 0;
    g_PREFERENCE_options_HIGH_QUALITY_SMALL_MOVIES = 1;
    g_PREFERENCE_options_DV_CAPTURE_PLAYTHROUGH = 1;
    g_PREFERENCE_options_VISIBLE_CAPTURED_MOVIE_FILES = 0;
}

void Reset_NON_DIALOG_PREFERENCES_to_defaults()
{
    FONT__g_PREFERENCE_Font_Type = kDefaultFontType;
    g_DLG_PREF_Frequency_Output_All_rows = 1;
    g_DLG_PREF_Frequency_Output_to_Excel = 0;
    g_PREFERENCE_champion_data_import_lead_time = kDefaultLeadLagSeconds;
    g_PREFERENCE_champion_data_import_lag_time = kDefaultLeadLagSeconds;
    g_PREFERENCE_champion_data_quarter_selected = 0;
    g_PREFERENCE_Champion_merge_overlapping_instances = 1;
    g_PREFERENCE_Champion_Dont_include_duplicate_labels_when_merging_instances = 1;
    g_PREFERENCE_Font_Size = 5;
    g_PREFERENCE_option_LOOP_ON = 0;
}

void Reset_ALL_PREFERENCES_to_defaults()
{
    Reset_PREFERENCES_in_DIALOG_to_Defaults();
    Reset_NON_DIALOG_PREFERENCES_to_defaults();
}

SInt32 Read_Standard_Preferences_File()
{
    Reset_PREFERENCES_in_DIALOG_to_Defaults();
    if (!APPLICATION_PREFERENCES___Does_File_Exist__DEP(kFileName))
        return 1;
    g_PREFERENCE_options_VISIBLE_CAPTURED_MOVIE_FILES = 0;
    return 0;
}
