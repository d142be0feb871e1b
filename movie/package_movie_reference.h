// Replacing the movie inside a movie package with a new reference movie, and appending a movie
// part to it. The package's movie is found as PACKAGE__Get_Movie_Reference_Inside_Package__806
// (core/files/package_movie.h) finds it. Main thread: two failures are told to the user in a message
// window.
#pragma once

#include "platform/media/qtmovie.h"
#include "platform/toolbox/files.h"

// Saves the movie as the package's reference movie "<package name>.mov" and removes the package's
// previous movie once the new one is safely written (it stays when anything fails, and when the
// new movie plays it as media). -1 when the package does not exist, else 0; a failed save shows
// "Error creating movie reference.".
SInt32 KQPackageReplaceMovieRefenceInsidePackage(const FSRef* package, QTMovie* movie);
// Inserts the whole part at the end of the package's movie and writes that movie; insertionTime
// = the package movie's duration in seconds before the insertion. *movie is cleared. 0; -1
// package missing or part unreadable; -2 part missing; -3 package without movie; -4 package movie
// unreadable; -5 package movie cannot be updated (the user is told when it is not writable).
SInt32 PACKAGE__Add_Movie_Part_to_Movie_Reference_inside_package__1003(const FSRef* package, const FSRef* part,
                                                                      FSRef* movie, double* insertionTime);
