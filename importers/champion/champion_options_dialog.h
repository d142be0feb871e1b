// The import options of the older file importers (Champion Data, Prowess, NBA stats): lead and lag
// times, the quarter, the substitution of player numbers and play codes, and merging. The saved
// settings live in the standard preferences file; the two substitution switches last one run.
// Main thread only.
#pragma once

#include "platform/cf/types.h"

// Seconds an event instance starts before (never before 0) and ends after its event time.
extern double g_PREFERENCE_champion_data_import_lead_time;
extern double g_PREFERENCE_champion_data_import_lag_time;
// 5 = Q1, 6 = Q2, 7 = Q3, 8 = Q4, 9 = ALL (the dialog turns 4 or less into 5).
extern SInt32 g_PREFERENCE_champion_data_quarter_selected;
extern SInt32 g_PREFERENCE_Champion_merge_overlapping_instances;
extern SInt32 g_PREFERENCE_Champion_Dont_include_duplicate_labels_when_merging_instances;
// 0 substitutes (player numbers by names, play codes by full descriptions), 1 keeps.
extern UInt8 g_SUBSTITUTE_PLAYER_IDs_button_state;
extern UInt8 g_SUBSTITUTE_PLAY_CODES_button_state;

// The layouts: the same items and behaviour under three titles.
enum : SInt16 {
    kChampionOptionsDialog = 2076,
    kProwessOptionsDialog = 2078,
    kNBAStatsOptionsDialog = 2079,
};

// Items of the dialog.
enum : SInt16 {
    kChampionOptionsOK = 1,
    kChampionOptionsCancel = 2,
    kChampionOptionsQ1 = 5,
    kChampionOptionsALL = 9,
    kChampionOptionsLead = 12,
    kChampionOptionsLag = 13,
    kChampionOptionsPlayerNames = 16,
    kChampionOptionsPlayCodes = 17,
    kChampionOptionsDefaults = 18,
    kChampionOptionsMerge = 19,
    kChampionOptionsNoDuplicateLabels = 20,
};

// Runs the dialog of that number: 1 after OK (settings stored), 2 after Cancel (the defaults
// button's settings stay).
SInt32 CHAMPTION_DATA_Import_Options_Dialog(SInt32 dialog_number);
