// The text tracks of a made movie: each clip's instance text and note on the visible band below
// the picture, the band's levels padded to the movie's end and stacked, and the note track sized to
// its longest note. Layers and samples are those of moviemaking/making/text_tracks.h. Main thread.
#pragma once

#include "movie/prep_items.h"

// The instance text of a clip: its row name (left out for a clip with a title frame), "  #", its
// instance number and ":", then its labels, each after "  " and all after the first after ",";
// *codeLength = the length before the labels.
CFStringRef PREP_ITEM__Copy_Instance_Text(const PREP_Item___ITEM_class& item, SInt32* codeLength);
// Writes the clip's instance text (and, when notes is above 0, its first note or a blank) over
// [start, end) of the made movie into the next free layers from -12400 (-12800), the note band
// noteLines high (at least one line). 0.
SInt32 PREP_ITEM__Write_Clip_Texts(Movie made, const PREP_Item___ITEM_class& item, SInt32 notes, SInt32 noteLines,
                                   TimeValue start, TimeValue end);
// For every level k from 0 to 30, instance then note layer: a track that ends early gets a blank
// to the movie's end; each is placed below the picture under the ones before it and enabled. The
// number of tracks placed.
SInt32 PREP_ITEM__Stack_Text_Levels(Movie made);
// The most line breaks (characters 10, 11 and 13) of any sample of the text track; 0 for none.
SInt32 KQTrackTextGetMaximumTextLinesForTextTrack(Movie movie, Track track);
SInt32 KQCountLines(CFStringRef text);
// With a line height under "LINS" of 1 or more, the note track of layer -12800 becomes
// trunc(lines x (height - 2)) high when that is lower than it is.
void KQSetTextBoxSizeInMovieToMaxiumNumberOfLines(Movie movie);
