// Matrix files (extension "GZmatx"): one dictionary written as a binary property list (read in any
// property-list format) with the matrix's columns, rows, counts, timeline link and snapshot,
// window placement, time range and settings. Files come from outside: sizes are bounded and the
// shapes of columns, rows and lists are checked before anything of the file is used. The writer
// is MATRIX__View::create_save_data and MATRIX__View::save (matrix_view.h). Main thread only.
#pragma once

#include "analysis/matrix/matrix_view.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/url.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

#include <memory>

// Bounds of what a file may hold: its size, its raw columns or rows, and counted cells.
inline constexpr CFIndex kMatrixFileMaxBytes = 64L * 1024 * 1024;
inline constexpr CFIndex kMatrixFileMaxLines = 100000;
inline constexpr CFIndex kMatrixFileMaxCells = 4L * 1024 * 1024;

enum : OSStatus {
    kMatrixOpenFailed = -23,
    kMatrixNotMainThread = -2098,
};

// What of a file that opens was there but could not be read.
struct MatrixFileGaps {
    bool values = false;     // the counts: they start at zero
    bool settings = false;   // times, window place, header sizes, switches: they keep their initial values
    bool snapshot = false;   // entries of the copy of the timeline: they are left out
};

// A new matrix read from a file dictionary, without a window (the caller shows it); null when the
// dictionary is null, has no "timeline" (after the alert "Missing timeline in file"), or holds
// columns, rows, lists or counts of a shape or size that is refused. Other missing or unreadable
// keys leave their members at the initial values, each with a console line; *gaps (when not null)
// says which were there but could not be read.
std::unique_ptr<MATRIX__View> MATRIX__create_model(CFDictionaryRef dict, MatrixFileGaps* gaps = nullptr);

// Reads the file at url into a new matrix without a window. With a timeline window that has a
// timeline, the matrix is linked to that timeline and its range is the whole movie; a bounds
// rectangle that is not empty becomes the window placement. *status (when not null) is 0 on
// success (after one alert when parts could not be read: MatrixFileGaps), kMatrixOpenFailed after
// the alert that says why, kMatrixNotMainThread off the main thread. On success the matrix's file_url is the absolute URL and the file joins the recent list.
std::unique_ptr<MATRIX__View> MATRIX__open_model(CFURLRef url, WindowRef timeline_window, const Rect& bounds,
                                                 OSStatus* status);
