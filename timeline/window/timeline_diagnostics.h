// Developer commands over timeline windows: filling the front timeline with random test labels and
// moving every timeline window onto its best screen with a test window property. Main thread.
#pragma once

#include "platform/toolbox/types.h"

// "random labels": 3 x (visible instances of all rows, at least 1/3) random labels of one letter and
// one digit from 0 to 3 on random visible instances of the front timeline, whose rows are then
// redrawn. The number of labels tried; 0 without a front timeline.
SInt32 Create_random_labels();
// "test best screen": every timeline window, front to back, moves onto its best screen and gets the
// test properties ('YLID' 'tes4' = 2, 6, 7, 9 as 16-bit values; "MY_KEY" = "another longer value").
// The number of windows.
SInt32 TIMELINE__test_best_screen();
