// Empty text movies: a movie file without tracks, with the settings of a source movie, made beside
// that movie (or in the program's data folder when its folder cannot be written) for text and
// picture frames to be appended to. Main thread.
#pragma once

#include "platform/media/movie.h"
#include "platform/toolbox/files.h"

#include <string>

// Creates the empty text movie for the source movie file under the first free name among name,
// name2, name3, ... in the source's folder; when that folder cannot be written, under "<source name
// cut to 25 characters> n" (n from 1 to 5000) in the program's data folder. On success: 0, *movie =
// the new movie (open, no tracks; the caller disposes it) and *file names the new file. -1 (told to
// the user) when the source does not exist or no file can be made; a taken name is never replaced.
SInt32 Create_Emtpy_Text_Movie_on_Disk(FSSpec* file, Movie* movie, SInt32 unused, ConstStr255Param name);
// The same for a source movie already open, whose settings are copied; it is disposed on success.
SInt32 Create_Emtpy_Text_Movie_on_Disk_v2(Movie source, FSSpec* file, Movie* movie, SInt32 unused,
                                          ConstStr255Param name);

// The POSIX path of the file an FSSpec names (empty when it names nothing), and the FSSpec of an
// existing file's path (empty when there is none).
std::string EmptyTextMovie_Path_of(const FSSpec* file);
FSSpec EmptyTextMovie_FSSpec_of(const std::string& path);

// The first free path among folder/name, folder/name2, folder/name3, ...
std::string EmptyTextMovie_Free_Path_Beside(const std::string& folder, const std::string& name);
// The first free "<title cut to 25 characters> n" (n from 1 to 5000) in the folder; empty when all
// are taken.
std::string EmptyTextMovie_Free_Numbered_Path(const std::string& folder, const std::string& title);
