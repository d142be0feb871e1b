// The standard preferences file "Standard preferences 9" of the preferences folder and the older,
// program-wide settings it keeps. Start-up resets every setting to its default and then reads the
// file; a missing file leaves the defaults. The contents of an existing file are not read in this
// build: its settings stay at their defaults. Main thread only.
#pragma once

#include "platform/toolbox/types.h"

extern SInt32 g_PREFERENCE_options_SHOW_TIMELINE_WINDOW_BUTTON_INFO;
extern SInt32 g_PREFERENCE_options_SHOW_INSTANCE_TEXT_INFO;
extern SInt32 g_PREFERENCE_options_SHOW_TIMEBAR_INFO;
extern SInt32 g_PREFERENCE_options_DC30_better_video;
extern SInt32 g_PREFERENCE_options_default_VIDEO_FORMAT;   // a four-character code: 'PAL ', 'NTSC', 'SCAM'
extern SInt32 g_DLG_PREF_Frequency_Output_All_rows;
extern SInt32 g_DLG_PREF_Frequency_Output_to_Excel;
extern SInt32 g_PREFERENCE_options_DV_EXPORT_ECHO;
extern SInt32 g_PREFERENCE_options_HIGH_QUALITY_FULL_SCREEN_DV_MOVIES;
extern SInt32 g_PREFERENCE_options_PLAY_ALL_FRAMES_FULL_SCREEN_MOVIES;
extern SInt32 g_PREFERENCE_option_LOOP_ON;
extern SInt32 g_PREFERENCE_options_INSERT_CAPTURED_DATE_TIME;
extern SInt32 g_PREFERENCE_options_HIGH_QUALITY_SMALL_MOVIES;
extern SInt32 g_PREFERENCE_options_PLAY_ALL_FRAMES_SPLICED_MOVIES;
extern SInt32 g_PREFERENCE_options_VISIBLE_CAPTURED_MOVIE_FILES;
extern SInt32 g_PREFERENCE_options_DV_CAPTURE_PLAYTHROUGH;
extern SInt32 g_PREFERENCE_options_DISPLAY_MOVIE_TIME_AS_TIMECODE_variation;
extern SInt32 g_PREFERENCE_Font_Size;
extern double g_PREFERENCE_champion_data_import_lead_time;   // seconds
extern double g_PREFERENCE_champion_data_import_lag_time;    // seconds
extern SInt32 g_PREFERENCE_champion_data_quarter_selected;
extern SInt32 g_PREFERENCE_Champion_merge_overlapping_instances;
extern SInt32 g_PREFERENCE_Champion_Dont_include_duplicate_labels_when_merging_instances;

// The display defaults (also the first step of reading).
void Reset_PREFERENCES_in_DIALOG_to_Defaults();
// Font type 1024, frequency output all rows and not to Excel, lead and lag 10 s, quarter 0, merging
// on, font size 5, loop off.
void Reset_NON_DIALOG_PREFERENCES_to_defaults();
// Both, the display defaults first.
void Reset_ALL_PREFERENCES_to_defaults();
// Applies the display defaults, then reads the file: 1 when there is none, else 0.
SInt32 Read_Standard_Preferences_File();
