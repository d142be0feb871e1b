// Scrolling text and levels of the visible band: a text longer than the band's lines scrolls down
// one line per sample during the clip; clips overlapping in time go to successive layers. Lines are
// broken at the width of the first video track in the pinned font (platform/media/still_frame.h). Main thread.
#pragma once

#include "platform/cf/array.h"
#include "platform/cf/string.h"
#include "platform/media/movie.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/cf/types.h"

// At most this many layers above a base layer are tried for a free one.
extern SInt32 g_TEXT_TRACKS___MAX_Number_of_Text_Tracks__LEVELS;
constexpr OSType kLineHeightUserData = 0x4C494E53;   // 'LINS'

// Plain append into the first layer from layer up whose track ends at or before start (a gap
// filled with " "). 0, or -1 when no level is free.
[[nodiscard]] OSErr PREP_ITEM__INSERT__cfStr_to_Text_Track_in_NEXT_FREE_LAYER(Movie movie, CFStringRef text, SInt16 layer,
                                                                TimeValue start, TimeValue end, RGBColor textColour,
                                                                RGBColor backColour, SInt32 lines, SInt16 hiliteStart,
                                                                SInt16 hiliteEnd);
// Appends the text as scrolling text between the track's end and endTime. 0 (also for no text);
// -1 without movie or track; -5 when media edits cannot begin or a sample cannot be added.
[[nodiscard]] OSErr PREP_ITEM__APPEND_SCROLLING_cfStr_to_Text_Track_v3(Movie movie, Track track, TimeValue endTime, CFStringRef text,
                                                         RGBColor textColour, RGBColor backColour, SInt32 lines,
                                                         SInt16 hiliteStart, SInt16 hiliteEnd);
// The same into the layer's track, made with lines when missing. Layer 0: 0; no text: -2; -3 when
// no track can be made.
[[nodiscard]] OSErr PREP_ITEM__APPEND_SCROLLING_cfStr_to_Text_Track_in_LAYER(Movie movie, SInt16 layer, TimeValue endTime,
                                                               CFStringRef text, RGBColor textColour,
                                                               RGBColor backColour, SInt32 lines,
                                                               SInt16 hiliteStart, SInt16 hiliteEnd);
// Scrolling text into the next free layer from layer up. 0, or -1 when no level is free.
[[nodiscard]] OSErr PREP_ITEM__INSERT__SCROLLING_cfStr_to_Text_Track_in_NEXT_FREE_LAYER(Movie movie, SInt16 layer, TimeValue start,
                                                                          TimeValue end, CFStringRef text,
                                                                          RGBColor textColour, RGBColor backColour,
                                                                          SInt32 lines, SInt16 hiliteStart,
                                                                          SInt16 hiliteEnd);
// Fills out with 2 x N strings: the start and end character index of each line of the text broken
// at widthLimit pixels in the font at fontSize. 0.
[[nodiscard]] OSErr PREP_ITEM__Calculate_Line_Breaks(CFStringRef text, SInt32 widthLimit, SInt32 fontSize, SInt16 fontNumber,
                                       CFMutableArrayRef out);
