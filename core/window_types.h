// The window type numbers of the whole program. Every registered window has a base type and a full
// type: the window-class windows share the base type BASE_CLASS_WINDOW and the styled-text note and
// label windows the base type BASE_TEXT_WINDOW, each told apart by its full type; every other
// window has equal base and full types. 0 is no type: a window that is not registered.
// A type may be valid although no window of this program registers it: code tests for it or
// closes windows of it.
#pragma once

#include "platform/cf/types.h"

enum : SInt32 {
    NO_WINDOW_TYPE = 0,
    FLOATING_DIALOG_WINDOW = 4,
    MOVIE_DISPLAY_WINDOW = 5,
    TIMELINE_WINDOW = 6,
    SOURCE_MOVIE_WINDOW = 7,
    CAPTURE_WINDOW = 8,
    TEXT_EDIT_WINDOW = 9,
    SEARCH_WINDOW = 10,
    OUTPUT_WINDOW = 12,
    RTC_BUTTON_CODE_WINDOW = 14,
    BASE_TEXT_WINDOW = 15,
    EDIT_LABELS_LIST_ORGANISER_WINDOW = 16,    // base BASE_TEXT_WINDOW
    BTW_EDIT_TL_NOTE_WINDOW = 17,              // base BASE_TEXT_WINDOW
    EDIT_LABELS_LIST_TIMELINE_WINDOW = 18,     // base BASE_TEXT_WINDOW
    COUNT_DOWN_TIMER_WINDOW = 20,
    MODAL_DIALOG_WINDOW = 50,
    EDIT_LABEL_DIALOG_WINDOW = 53,
    BASE_CLASS_WINDOW = 102,
    SEQUENCE_GRABBER_WINDOW = 103,
    TOOLBAR_WINDOW = 107,                      // base BASE_CLASS_WINDOW; never created
    MATRIX_ORGANISER_V3_WINDOW = 109,          // base BASE_CLASS_WINDOW
    BW_XLABELS_EDIT_WINDOW = 110,              // base BASE_CLASS_WINDOW
    LIST_ORGANISER_WINDOW = 111,               // base BASE_CLASS_WINDOW
    MOVIE_ORGANISER_WINDOW = 112,              // base BASE_CLASS_WINDOW
    INSTANCE_EDIT_POPUP_MOVIE_WINDOW = 114,
    INSTANCE_SEQUENCER_WINDOW = 115,           // base BASE_CLASS_WINDOW
    OUTPUT_LINKED_WINDOW = 116,
    CUSTOM_DIALOG_WINDOW = 117,
    TOOLBAR_FEEDBACK_WINDOW = 118,             // never created
    CODE_INPUT_WINDOW = 119,                   // base BASE_CLASS_WINDOW
    FLOATING_OBJECT_WINDOW = 120,
    CAPTURE_VX2_WINDOW = 121,                  // base BASE_CLASS_WINDOW
    LIVE_CODE_MATRIX_WINDOW = 123,             // base BASE_CLASS_WINDOW
    BUG_WINDOW = 124,
    CAPTURE_SOUND_WINDOW = 125,                // base BASE_CLASS_WINDOW
    INSTANCE_MONITOR_WINDOW = 126,             // base BASE_CLASS_WINDOW
    SIMPLE_TEXT_EDITOR_WINDOW = 127,           // base BASE_CLASS_WINDOW
    FREE_TEXT_EDIT_WINDOW = 129,               // base BASE_CLASS_WINDOW
    SPREAD_SHEET_WINDOW = 130,                 // base BASE_CLASS_WINDOW
    FIND_TEXT_WINDOW = 131,                    // base BASE_CLASS_WINDOW
    COMMUNICATION_WINDOW = 138,
    COMMUNICATION_PREFERENCES_WINDOW = 139,
    CLIENT_CAMERA_WINDOW = 140,
    PREFERENCES_WINDOW_CARBON = 141,
    LIVE_CODE_MATRIX_WINDOW_and_ORGANIZER = 142,
    CONSOLE_WINDOW = 144,
    RECORDER_WINDOW = 145,
    FREE_TEXT_ENTRY_WINDOW = 146,              // base BASE_CLASS_WINDOW
    COCOA_CONTROLLER_WINDOW = 147,
    LINK_SEARCH_PROGRESS_WINDOW = 148,
    TIMECODE_DIALOG_WINDOW = 149,
    RECORDER_PANEL_WINDOW = 150,
    CAPTURE_INFO_HUD_WINDOW = 151,
    DEMO_DRAWING_WINDOW = 152,
    NS_CONSOLE_WINDOW = 155,
    EXAMINE_RECORD_WINDOW = 157,
    FIND_WINDOW = 158,
    PREFERENCES_WINDOW = 161,
    SCHEDULER_WINDOW = 162,
    CODE_WINDOW_2 = 163,
    INSPECTOR_WINDOW = 164,
    MULTIPLE_PROGRESS_WINDOW = 165,
    POPUP_MENU_WINDOW = 166,
    TEST_WINDOW = 167,
    ROW_NAME_PANEL_WINDOW = 169,
    STACK_ARRANGEMENT_WINDOW = 170,
    LIVE_TRANSCRIPTION_WINDOW = 172,
    FULL_SCREEN_CODE_WINDOW = 173,
    RECORDER_WINDOW_CONTROLLER_WINDOW = 174,
};

// Types that have no window of their own but are still closed or skipped by number.
enum : SInt32 {
    DELETED_OBJECT_WINDOW_128 = 128,   // closed by deleting its object
    DISPOSED_WINDOW_143 = 143,         // removed and disposed on close
    COCOA_CLOSED_WINDOW_156 = 156,     // closed as a Cocoa window
    IGNORED_WINDOW_159 = 159,          // closing it does nothing; skipped by the front-window rules
};
