// Two producers of the output window: the blank plot (a test drawing of squares and crossed lines,
// given a front timeline window) and the quick tips (headings and lines of help, the window titled
// "Tips"). Each records one section, ends it with the break line and brings the output forward.
// Main thread only.
#pragma once

#include "moviemaking/outputs/output_window.h"

// The section of each; 0 (the blank plot: -1 with the message "Could not find a Timeline window."
// when there is no timeline window).
SInt32 Do_Blank_Plot(OUTPUT_Class__& output);
SInt32 Do_Tips_Output(OUTPUT_Class__& output);

// The menu commands "blank plot" and "Quick Tips": the front output window (made when there is
// none) gets the section. 0; -1 without an output window.
SInt32 DoMenu_Output_Blank_Plot();
SInt32 DoMenu_Output_Tips();
