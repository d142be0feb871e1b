// "Make movie from folder of movies...": the movie files of a chosen folder joined into one movie,
// shown in a new movie display window. The folder's movies are taken in the order of the first
// whole number in each name (names without one first, equals in listing order). The joined movie
// is written as a reference movie into the program's temporary folder and opened from there.
// Main thread.
#pragma once

#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

#include <string>
#include <vector>

// The movie files at the folder's top level (a movie extension in the name, or a movie type code),
// in listing order; empty when the folder can't be listed.
std::vector<std::string> FOLDER__Get_Array_of_movies_in_folder(const std::string& folder);
// The names ordered by their first whole number, stably, names without a number first.
void MOVIE__Sort_by_First_Number(std::vector<std::string>& paths);
// The folders chosen in an open panel with the translated title, message and prompt, started at
// and remembering the folder of KQLocalNavigationLocation1Key; empty when cancelled.
std::vector<std::string> FILE__OPEN_PANEL__Choose_folders(const char* title, const char* message, const char* prompt,
                                                         bool packagesAsFolders);
// Makes the movie of the chosen folders: -1 when none was chosen, else 0 ("No movies were found"
// when no folder gives a movie with a duration). The plain form is the same as the second.
SInt32 MOVIE__Make_movie__from_folder_of_movies();
SInt32 MOVIE__Make_movie__from_folder_of_movies_v2_1010();
// The same for folders given; the new window (null when none opened).
WindowRef MOVIE__Make_movie_from_folders(const std::vector<std::string>& folders);
