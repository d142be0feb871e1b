// Program-wide flags that the core utilities and the subsystems above them read on every call,
// and the report of failed expectations. The flags start at 0 (off) and are written on the main
// thread, except g_CAPTURING_HD, which any thread may read and write.
#pragma once

#include "platform/cf/types.h"

#include <atomic>

// Non-zero: time texts show the fraction of a second as a frame number at 25 frames per second
// instead of hundredths.
extern SInt32 g_PREFERENCE_options_TIMING_RESOLUTION_25_FPS;
// Non-zero: file names are not shortened to 31 characters. Start-up sets it; nothing clears it.
extern SInt32 g_LONG_FILE_NAMES___allow;

// Non-zero while the program quits; clearing it cancels the quit.
extern SInt32 g_Done_so_QUIT;
// Non-zero: the last save question was cancelled.
extern SInt32 g_Cancel_Button_clicked;

// Non-zero while an HD capture records: the HD capture sets it when it starts and clears it when
// it completes; others only read it.
extern std::atomic<SInt32> g_CAPTURING_HD;
// Non-zero while an HD capture completes (between the recording's end and g_CAPTURING_HD being
// cleared): the mode notices of the code windows stay away meanwhile.
extern SInt32 g_CAPTURING_HD__is_finishing_up_now;
// Set when coding adds an instance during an HD capture: the recorder closes its movie part early
// so that the timeline's movie reaches the instance; cleared once a recorder did.
extern SInt32 g_CAPTURE_HD__signal_front_capture_HD_movie_needs_to_UPDATE;

// 1 while timelines are combined into one, else 0. Meanwhile the per-change work that would run
// once per added instance (change notices, matrix recounts, redraws, backups) is skipped; the
// combining does it once at the end.
extern SInt32 g_SKIP_WHEN_COMBINING_TIMELINES;

// While set, timelines are opened hidden only to search their contents: no window is placed, no
// movie looked for, and the timeline gets the hidden-load flag (quick_open).
extern SInt32 g_QUICK_OPEN_TIMELINES_for_SEARCH;

// Idle passes for which the event loop runs its null work at every timer tick instead of at its
// usual slower pace; work that wants to finish quickly in the background sets it, each pass counts
// it down.
extern SInt32 g_do_fast_EVENTS_for_a_while;

// Non-zero while a full-screen movie presentation is running.
extern SInt32 g_FULL_SCREEN__MOVIES_ON;
// Full-screen synchronisations still to be skipped, each lowering it by one (a Tab sets 6: the
// full-screen movie stops following its home window meanwhile).
extern SInt32 g_temp_disable_full_screen_movie_synching;

// The loop option of the floating toolbar: movies at their end may loop back to the start.
extern SInt32 g_PREFERENCE_option_LOOP_ON;

// Failed expectations of the Cocoa code: writes the banner, the expression and the place (the last
// component of file, the line and the function) to standard error, framed by blank lines. The
// caller then returns an empty result and carries on. Any thread.
void KQAssertionFailed(const char* expression, const char* file, long line, const char* function);
