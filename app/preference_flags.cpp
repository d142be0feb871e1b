#include "app/preference_flags.h"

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
Point g_PREFERENCE_Point_Edit_Object_Window_Origin = {0, 0};
SInt32 g_PREFERENCE_Video_Output_Menu_choice = 1;
SInt32 g_PREFERENCE__Present_Movie_which_SCREEN_Option__PlaceHolderOnly = 2;
