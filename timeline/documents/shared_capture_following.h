// Following a timeline shared during a capture: opening the capture share file of a package that
// is still being recorded builds a movie of the listed movie parts (kept as a reference movie in
// the package's "Timeline_share_movie_refs" folder), shows it in a source movie window titled
// "Share" with a new timeline window filled from the file, and from then on watches the file: each
// change appends the movie parts that are new and replaces the timeline's instances. A file still
// being written (no end marker) is never applied: it is read again when it next changes, and once
// after a third of a second. A follower never writes the share file or the movie parts. Main thread.
#pragma once

#include "platform/toolbox/files.h"
#include "platform/toolbox/types.h"

// Returned by an update that found the share file still being written.
inline constexpr SInt32 kCaptureShareIncomplete = 254;

// Opens a follower for the share file. 0 when done or when there was nothing to open (not a share
// file of version 2 or later, no movie parts listed, no "MOVIE DATA folder"); -1 when no movie could
// be built from the parts or a window could not be made; the file system's error when the file's
// folder cannot be found. A file still being written opens once it is complete.
SInt32 TIMELINE_SHARE__Open_Timeline_capture_Share_File_v2__709(const FSRef* share_file);

// Number of timelines being followed (their share files watched).
SInt32 TIMELINE_SHARE__Number_of_followers();

// Opens a movie package that is still being recorded ("capture_completed" 0 in its
// "timeline_share_information.plist") as followers of each of its share files. True when the package
// is such a one (its files were then handed to the opening above); false for any other package.
bool TIMELINE_SHARE__Open_Package_Being_Recorded(const FSRef* package);
