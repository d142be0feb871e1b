// The idle-loop scan of followed share files: every followed timeline is looked at no more than
// every 8 s and updated from its share file when the file's date, its package folder's date or the
// package's announced last movie part changed since its last successful update. The scan stops
// itself once no followed timeline is open, and starts again when a share file is opened. Main
// thread.
#pragma once

#include "platform/cf/types.h"

// One pass over the windows. 0.
SInt32 TIMELINE_SHARE__Scan_for_new_timeline_share_data();

// Turns the scan on (a share file has been opened).
void TIMELINE_SHARE__Start_scanning();
// True while the scan is on.
bool TIMELINE_SHARE__Is_scanning();
