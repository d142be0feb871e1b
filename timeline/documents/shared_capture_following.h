// Following a timeline shared during a capture: opening the capture share file of a package that
// is still being recorded builds a movie of the listed movie parts (kept as a reference movie in
// the package's "Timeline_share_movie_refs" folder), shows it in a source movie window titled
// "Share" with a new timeline window filled from the file, and from then on watches the file: each
// change appends the movie parts that are new and replaces the timeline's instances. A file still
// being written (no end marker) is never applied: it is read again when it next changes, and once
// after a third of a second. The idle scan (shared_timeline_scan.h) also looks at every follower
// every 8 s, for folders that send no change notices. A follower never writes the share file or the
// movie parts. Main thread.
#pragma once

#include "platform/toolbox/files.h"
#include "platform/cf/types.h"

#include <string>
#include <vector>

class QTMovie;
class Time_Line__;
struct CaptureShare;
struct Rect;

// Returned by an update that found the share file still being written.
inline constexpr SInt32 kCaptureShareIncomplete = 254;

// Opens a follower for the share file; a file without the tags of version 2 and later opens as one
// of the first layout (share_file_v1.h). A file that cannot be followed (unreadable, damaged, still
// being written, no movie part listed inside the package's "MOVIE DATA folder") is named in a
// message that says why. 0 when done or when there was nothing to open; -1 when no movie could
// be built from the parts or a window could not be made; the file system's error when the file's
// folder cannot be found. A file still being written opens once it is complete.
SInt32 TIMELINE_SHARE__Open_Timeline_capture_Share_File_v2__709(const FSRef* share_file);

// Writes the built movie (may be null: an empty movie) as a reference movie at moviePath with the
// proportions of rect, and opens it in a source movie window titled "Share" attached to a new,
// hidden timeline window marked as following a share file. The timeline, or null when the movie
// file or a window cannot be made.
Time_Line__* TIMELINE_SHARE__Open_Follower_Windows(QTMovie* built, const std::string& moviePath, const Rect& rect);

// Orders the rows by colour, rows of one colour by name; ties keep their order.
void TIMELINE_SHARE__Sort_Rows_by_Name_then_Colour(Time_Line__& timeline);

// Number of timelines being followed (their share files watched).
SInt32 TIMELINE_SHARE__Number_of_followers();

// Opens a movie package that is still being recorded ("capture_completed" 0 in its
// "timeline_share_information.plist") as followers of each of its share files. True when the package
// is such a one and a share file of it opened; false otherwise.
bool TIMELINE_SHARE__Open_Package_Being_Recorded(const FSRef* package);
// Opens each share file (extension "TLshare") of the folder as above: the number that opened
// (a file still being written counts; it opens once complete).
SInt32 TIMELINE_SHARE__Open_ALL_Timeline_Share_Files_in_Directory__804(const FSRef* folder);

// Adds the share's rows and instances to the timeline, every time moved by offset seconds: rows
// found or added by name (an unnamed row by the default name of its place) take the file's colours;
// an instance whose start and end lie within 0.0001 s of a visible one's is not added again but
// receives the labels it lacks; free texts are replaced. Without keepExisting every instance is
// deleted first. No change notice is posted.
void TIMELINE_SHARE__Add_XML_Timeline_Data_to_Timeline(Time_Line__& timeline, const CaptureShare& share, bool keepExisting,
                                                       double offset);

// The paths of the share's listed movie parts inside the package's "MOVIE DATA folder", in part
// order, up to the first name that is no plain file name; empty when the folder is missing.
std::vector<std::string> TIMELINE_SHARE__Movie_Part_Paths(const std::string& package, const CaptureShare& share);

// Brings a follower up to date with its share file. 0 (also when there was nothing to do);
// kCaptureShareIncomplete while the file is still being written; the file system's error.
SInt32 TIMELINE_SHARE__Update_current_shared_timeline_with_new_data__709(Time_Line__& timeline);
