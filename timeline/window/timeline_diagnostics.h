// Developer commands over timeline windows: filling the front timeline with random test labels,
// moving every timeline window onto its best screen with a test window property, and reports on
// stacked movies and the windows of the front movie, written to standard error only. Main thread.
#pragma once

#include "platform/cf/string.h"
#include "platform/cf/types.h"

// "random labels": 3 x (visible instances of all rows, at least 1/3) random labels of one letter and
// one digit from 0 to 3 on random visible instances of the front timeline, whose rows are then
// redrawn. The number of labels tried; 0 without a front timeline.
SInt32 Create_random_labels();
// "random label on selected instances": each selected visible instance of the front timeline gains
// a label of five random letters, and the rows are redrawn. The number of labels added; 0 without a
// front timeline.
SInt32 Add_Random_label_to_Selected_Instances();

// "random instances": 300 instances on every row of the front timeline (50 times over with Option
// held), each starting at a random time of the view (0 to 100 s without a movie) and lasting a random
// part of a ten-millionth of the view's length (those shorter than the shortest instance are not
// made); every row is then sorted and merged, and without a movie the time axis ends at the latest
// instance. The number of instances made; 0 without a front timeline.
SInt32 DoMenu_Random_Instances();
// "test best screen": every timeline window, front to back, moves onto its best screen and gets the
// test properties ('YLID' 'tes4' = 2, 6, 7, 9 as 16-bit values; "MY_KEY" = "another longer value").
// The number of windows.
SInt32 TIMELINE__test_best_screen();
// "Show stack arrangement": the front movie display or source movie window that has a movie: its
// title and, for each video track (at most 20), the stack user data "SP_P", "ZOOM", "ZOOC", "SP_H" and
// "SP_V", the layer, the offset and duration in seconds and the source size; for a source movie also
// its timeline's folder. The number of tracks reported; -1 without such a window.
SInt32 Show_stack_arrangement(CFStringRef title);
// "Fill in blank stacks": names the front movie window; changes nothing. 0; -1 without one.
SInt32 KQ_Fill_in_blank_tracks_for_stacks();
// "Show views for Front Window": the front movie display window (else source movie window), its
// child windows and the views of their content, one line each. The number of lines; -1 without one.
SInt32 KQ_Show_views_for_Front_Window();
