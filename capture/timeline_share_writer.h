// Writing the capture share file "Timeline_share.TLshare" of a capturing timeline (version 5; the
// layout and the reader are in timeline/documents/capture_share_file.h): the header, the capturing
// flag, the movie's box and proportions, the movie parts with their cut times and every row with its
// live instances, labels and free texts. Each part addition marks its timeline window as pending;
// the idle loop writes the pending window's file at most every 5 s. Main thread.
#pragma once

#include "platform/cf/string.h"
#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

#include <string>

class Time_Line__;

// The timeline window whose share file is written next; null when nothing is pending.
extern WindowRef g_CAPTURE_HD__signal_write_out_timeline_share_data_WRef;

// Writes the share file of the pending window and clears it; 0. The window's closing leaves the
// reference set (0); a missing timeline, source movie or movie window keeps it for the next try
// (-1). A movie-part list without a whole pair writes nothing and clears it.
SInt32 TIMELINE_SHARE__Update_Shared_Capture_Data__v3_905(WindowRef& pending);

// The whole share text of the timeline as written above; null when it has no source movie or when
// its movie-part list holds no whole pair.
CFRef<CFStringRef> TIMELINE_SHARE__Create_share_text(const Time_Line__& timeline);

// Saves the text as the share file in the folder of the timeline's movie file, else of the timeline
// file (nothing without either). The file is replaced whole or left as it was; it is readable and
// writable by everyone with its extension hidden. Failures go to the console. True when written.
bool TIMELINE_SHARE__save_string(const Time_Line__& timeline, CFStringRef text);

// Appends "<TIMELINE>" CR, every row with its live instances, "</TIMELINE>" CR and the end marker;
// free texts only when asked (the older capture window's layout has none).
void TIMELINE_SHARE__Append_Timeline_and_End(CFMutableStringRef text, const Time_Line__& timeline, bool freeTexts);
// Saves the text as the share file of the folder, as above. True when written.
bool TIMELINE_SHARE__save_string_in_folder(const std::string& folder, CFStringRef text);
