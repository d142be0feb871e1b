// Process-wide settings of the older code: read directly by the subsystems that use them, reset,
// read and written by the standard preferences file (app/preferences/standard_preferences_file.h). Written on
// the main thread.
#pragma once

#include "core/flags.h"
#include "importers/champion/champion_options_dialog.h"
#include "moviewindow/instance_edit/instance_monitor.h"
#include "moviewindow/track_editing_commands.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/cf/types.h"
#include "timeline/window/instance_adjustments_dialog.h"
#include "ui/windows/floating_objects.h"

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
extern SInt32 g_PREFERENCE_options_INSERT_CAPTURED_DATE_TIME;
extern SInt32 g_PREFERENCE_options_HIGH_QUALITY_SMALL_MOVIES;
extern SInt32 g_PREFERENCE_options_PLAY_ALL_FRAMES_SPLICED_MOVIES;
extern SInt32 g_PREFERENCE_options_VISIBLE_CAPTURED_MOVIE_FILES;
extern SInt32 g_PREFERENCE_options_DV_CAPTURE_PLAYTHROUGH;
extern SInt32 g_PREFERENCE_options_DISPLAY_MOVIE_TIME_AS_TIMECODE_variation;
extern SInt32 g_PREFERENCE_Font_Size;
extern Point g_PREFERENCE_Point_Edit_Object_Window_Origin;
extern SInt32 g_PREFERENCE_Video_Output_Menu_choice;
extern SInt32 g_PREFERENCE__Present_Movie_which_SCREEN_Option__PlaceHolderOnly;
