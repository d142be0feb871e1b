// Placing the front timeline and its loose movie in a new movie package beside the movie: the
// package folder (named from the movie window's title, extension "WQpkg") gets the movie moved
// into its "MOVIE DATA folder", a reference movie to it at the top, and the timeline saved there;
// the windows then close and the package opens again. A step that fails before the movie moved
// removes the half-made package. Folders are made with the user's umask. Main thread.
#pragma once

#include "platform/cf/string.h"
#include "platform/toolbox/windows/window.h"

#include <string>

class Time_Line__;

// The menu command: tells "Could not find a suitable timeline and movie." without a pair. 0.
SInt32 PACKAGE__Place_timeline_and_movie_in_a_package();
// 0 when done or nothing to do, 1 when the linked movie is not where the link says, otherwise the
// error of the step that failed (package folder, movie-data folder, moving the movie).
SInt32 PACKAGE__Place_timeline_and_movie_in_a_package(WindowRef timelineWindow, WindowRef movieWindow);

// The movie window's title made into a base name: characters not allowed in file names become
// "_" and an extension goes; empty when nothing is left.
std::string Package_Base_Name_from_Title(CFStringRef title);
// Writes a reference movie of the movie file at moviePath to referencePath and marks it with the
// program's creator code; false when the movie does not open or nothing was written.
bool Package_Write_Reference_Movie(const std::string& moviePath, const std::string& referencePath);
// Gives the timeline the file name in the folder (its parent URL the folder's, the name, the URL
// rebuilt from both) and links it to the movie file. 0, or -1 when a reference cannot be made.
SInt32 Package_Relink_Timeline(Time_Line__& timeline, const std::string& folder, const std::string& name,
                               const std::string& moviePath);
