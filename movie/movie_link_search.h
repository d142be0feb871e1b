// Finding a movie whose stored address no longer leads to a file: the search text made from the
// address (the movie's file name, or its package folder and file name), and the look beside the
// document that refers to the movie. Addresses are file URL strings (percent escapes kept) or
// absolute paths. Main thread only.
#pragma once

#include "platform/cf/string.h"
#include "platform/toolbox/files.h"
#include "platform/toolbox/windows/window.h"

// The position from the end (the last component is 1) of the last component of the address that
// holds a package marker (".GZpkg/", ".WQpkg/", ".ZBpkg/", ".GZrf/", ".WQrf/", ".ZBrf/", ".Refpg/");
// 0 when none does, or for a null or empty address.
SInt32 FILE__Get_PATH_component_containing_PACKAGE_EXTENSION(CFStringRef address);
// The last components of the address that the search looks for (at least the file name), joined by
// "/"; empty for an empty address.
std::string FILE__Movie_Link_Search_Text(CFStringRef address);

// Looks for the movie beside the window's document (WindowKind::movieLinkDocument): the
// document's folder followed by the search text (unescaped). 0 with *found naming it when it exists; -1 otherwise, for a window of a kind
// without a document, or for an address that is not a local file address.
SInt32 FILE__Get_MOVIE_FSRef__by_searching_for_Movie_Data_in_the_same_directory_level_as_the_source_instance_file(
    CFStringRef stored, FSRef* found, WindowRef window);

// Strips the common tail of a and b: *head_a and *head_b (new strings, or null) end at the first
// characters that differ counting from the end, at most min(length) - 1 pairs being compared; no
// heads when none differ or b's differs at its first character. -1 (no heads) for a null or
// empty string, else 0.
SInt32 FILE__Find_Path_Differences(CFStringRef a, CFStringRef b, CFStringRef* head_a, CFStringRef* head_b);
// The movie path after the timeline moved from previous_base to current_base: with equal bases
// the previous movie path itself (no_change set); otherwise the previous movie path with every
// occurrence of the previous base's head replaced by the current base's. *new_movie_path (a new
// string, or null) is kept only when a file exists there. 0 when one results, else -1.
SInt32 FILE__SCAN___for_RELATIVE_Movie_path__901(CFStringRef current_base, CFStringRef previous_base,
                                                 CFStringRef previous_movie_path, CFStringRef* new_movie_path,
                                                 SInt32& no_change);
