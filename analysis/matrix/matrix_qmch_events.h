// The matrix's own 'QmCh' events (ui/dialogs/dialog_helpers.h): a count finished on a worker (kind 22, its
// CountJob) and the selected instances to show as movies (kind 23, the timeline's decimal unique
// number as a string). The event carries its pointer in the parameter 'STOR'; the handler takes
// ownership of what it points to.
#pragma once

#include "platform/toolbox/events.h"

enum : UInt32 {
    kQmChMatrix_count_finished = 22,
    kQmChMatrix_show_movies = 23,
};

constexpr EventParamName kEventParamQmChStorage = 0x53544F52;   // 'STOR'

// Any thread: posts an event of the kind to the main queue, with a non-null pointer as 'STOR'. A
// failure is written to standard error and returned; the pointer is then still the caller's.
[[nodiscard]] OSStatus MATRIX__send_event(UInt32 kind, void* pointer);

// Main thread: applies a finished count (22) or shows movies (23); false for any other kind.
bool MATRIX__handle_QmCh_event(EventRef event);

namespace matrix {
// Shows the selected instances of the timeline window with that unique number as movies: from the
// capture during a capture, else through the timeline's make-movie button.
void showMoviesOfTimeline(SInt32 number);
}  // namespace matrix
