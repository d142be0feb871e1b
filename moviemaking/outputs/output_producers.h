// Three producers of the output window: the blank plot (a test drawing of squares and crossed
// lines, given a front timeline window), the quick tips (headings and lines of help, the window
// titled "Tips") and the video capture device information (the older capture's device name and its
// video channel's rectangles). Each records one section, ends it with the break line and brings the
// output forward. Main thread only.
#pragma once

#include "moviemaking/outputs/output_window.h"

#include <string>

// What the older capture tells of its video capture device, read through
// MovieMakingServices::videoCaptureDevice; until it is set the device is " (video device not found)".
struct VideoCaptureDeviceFacts {
    std::string name = " (video device not found)";
    bool hasChannel = false;           // a capture video channel exists
    OSErr sourceBoundsError = noErr;   // reading each rectangle of the channel
    OSErr videoRectError = noErr;
    OSErr channelBoundsError = noErr;
    Rect sourceBounds{};
    Rect videoRect{};
    Rect channelBounds{};
};
SInt32 Do_Get_Video_Card_Output(OUTPUT_Class__& output);
// The menu command "Video capture device information...". 0; -1 without an output window.
SInt32 DoMenu_Output_Video_Card_Information();

// The section of each; 0 (the blank plot: -1 with the message "Could not find a Timeline window."
// when there is no timeline window).
SInt32 Do_Blank_Plot(OUTPUT_Class__& output);
SInt32 Do_Tips_Output(OUTPUT_Class__& output);

// The menu commands "blank plot" and "Quick Tips": the front output window (made when there is
// none) gets the section. 0; -1 without an output window.
SInt32 DoMenu_Output_Blank_Plot();
SInt32 DoMenu_Output_Tips();
