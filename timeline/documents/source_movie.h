// Finding a timeline's source movie around its file, and attaching the movie in a source movie
// window. A timeline names its movie by its linked movie path (a file URL string), its linked-movie
// file reference and, for older text timelines, the timeline file's own earlier URL (its previous
// base path); movies and packages move, so the searches look for the movie beside the timeline in
// a fixed set of places.
//
// - Every path taken from a document is used only as a local file: a URL that is not a file URL of
//   this machine is treated as missing. Names taken from a path (its last component, its package
//   component) are decoded first and must be plain names ("." and ".." are none), so a search
//   never leaves the timeline's folder and the packages in it. A search finds only regular files.
// - Package folders are listed in byte order of their names, at most kMaxListedPackages of them.
// - Searches never show a message. Results: 0 (or found) as each says; the found flag is cleared
//   first and set only when the movie reference names an existing file.
// Main thread.
#pragma once

#include "platform/cf/array.h"
#include "platform/cf/url.h"
#include "platform/toolbox/files.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/toolbox/windows/window.h"

class NSWindow;

inline constexpr CFIndex kMaxListedPackages = 1000;

// Shared routines.
// Looks in the timeline's folder for a file named as the last component of movie_path; when there
// is one, movie_path becomes its file URL string and found is set. 0; -1 when either string is
// missing or not a local file URL, or the movie path has no plain last component.
SInt32 FILE__SCAN___Same_Folder___for_matching_file__901(CFStringRef timeline_url, CFMutableStringRef movie_path,
                                                         SInt32& found);
// A new array (the caller releases it) of the POSIX paths of the movie package folders in the
// folder; null when the folder cannot be listed or holds none.
CFArrayRef FILE__SCAN___Get_Array_of_GZ_pacakges_in_directory__1103(CFURLRef folder);
// Each string cut at its last "."; then a equals b ignoring case, or with containment b occurs in
// a ignoring case. False when either is null.
bool FILE__Remove_extensions_and_compare_last_component_for_match(CFStringRef a, CFStringRef b, bool containment);
// New strings, or null: the last two components of a path joined by "/"; the last component that
// contains one of ".GZpkg/", ".WQpkg/", ".ZBpkg/", ".GZrf/", ".WQrf/", ".ZBrf/", ".Refpg/".
CFStringRef KQGetPackageAndFileNameNameFromPath(CFStringRef path);
CFStringRef KQGetPackageNameFromPath(CFStringRef path);

// The searches beside the timeline. Each needs the timeline of the window, its file URL and its
// linked movie path: -1 without them, else 0.
// The package and file of the linked movie path, in the timeline's folder.
SInt32 KQSearchBesideTheTimelineForASourceMovieInAPackageWithTheOriginalPackageNameAndFileName309(
    NSWindow* window, FSRef* movie, SInt32& found);
// The movie inside the package of the folder named as the package of the linked movie path.
SInt32 KQSearchBesideTheTimelineForASourceMovieInAPackageWithTheOriginalPackageName309(NSWindow* window, FSRef* movie,
                                                                                       SInt32& found);
// The first package of the folder holding a file named as the linked movie.
SInt32 KQSearchForSourceMovieInAnyPackageBesideTheTimelineWithOriginalMovieFileName309(NSWindow* window,
                                                                                       FSRef* movie, SInt32& found);
// The movie inside the first package of the folder.
SInt32 KQSearchForSourceMovieInFirstPackageBesideTheTimeline309(NSWindow* window, FSRef* movie, SInt32& found);
// For a timeline that is not inside a package: the movie inside the first package of its folder
// named as the timeline (extensions aside, ignoring case), or whose name the timeline's contains.
// The timeline comes from the Cocoa window, else the window reference. 0.
SInt32 FILE__SCAN___if_Timeline_is_not_in_a_package__look_for_package_with_the_same_name_as_the_ORIGINAL_movie_name__or_timeline_name__1103(
    NSWindow* ns_window, WindowRef window, FSRef* movie, SInt32& found);

// The combined search: same folder, package named like the timeline, relative path (older
// timelines; sets the timeline's movie_moved when the bases differ), the linked-movie reference.
// Ends by pointing the linked-movie reference at the movie found. 0 found; -1 no timeline; -3 the
// timeline has no file URL; -6 the timeline file does not exist; -100 not found.
SInt32 SOURCE_MOVIE___SEARCH_for_source_movie_FILE_attached_to_Timeline__v2__901(WindowRef window, FSRef* movie,
                                                                                  SInt32& found);

// Opens the movie file and attaches it to the timeline in a new source movie window placed at the
// rectangle, fitted to the movie (its right edge cleared first for files before version 7), shown
// and selected unless windows are to stay hidden, and linked to the timeline. The timeline comes
// from the Cocoa window, else the window reference. 0 (*movie_window the new window, when given);
// -1 without timeline, when the file holds no movie or the window cannot be made.
SInt32 SOURCE_MOVIE___OPEN_source_Movie_and_attach_to_Timeline__901(NSWindow* ns_window, WindowRef window,
                                                                   const FSRef* movie_file, WindowRef* movie_window,
                                                                   Rect rect);

// The older search, on classic file locations: the linked-movie reference when its file exists,
// else movie_fss; for a timeline inside a package, a movie of that name beside the timeline when
// the movie is missing or in a package. Found: attached (top at 40 or more), 0. A file that holds
// no movie: "Error making movie from file '**1**' in '**3**'.  Error **2**.", -1. Not found: -1
// with no_dialog, else "Cannot find '**1**'.  Please locate it." and the user chooses the movie
// (linked_anew set when one is attached: 0). The caller's open timeline file is left alone, so
// that it reads on whatever the outcome.
SInt32 SOURCE_MOVIE___SEARCH_for_and_OPEN_movie_attached_to_Timeline___OLD_working_method___901(
    WindowRef window, const FSSpec* timeline_fss, const FSSpec* movie_fss, SInt32 no_dialog, Rect rect,
    SInt32& linked_anew);

// Tells the user that the timeline's movie cannot be found ("Cannot find '**1**'.  Please locate
// it.", naming it by the timeline's linked movie path with its escapes removed, else by movie_name)
// and lets the user choose it; 0 when a movie was attached at the rectangle, else -1.
SInt32 Locate_Missing_Source_Movie(WindowRef window, CFStringRef movie_name, Rect rect);

// Lets the user choose the timeline's movie in an open panel and attaches it at the rectangle.
// 0 when a movie was attached (*movie_window the new window, when given), else -1.
SInt32 Get_ATTACHED_Source_Movie_using_DIALOG_and_Create_Window(WindowRef window, Rect rect, WindowRef* movie_window);
