// What a timeline file of the legacy text layout says of its movie: which movie file it is linked
// to, with that movie's box and duration, read without opening the timeline in a window. Main
// thread.
#pragma once

#include "platform/toolbox/files.h"
#include "platform/toolbox/quickdraw.h"

// Reads the timeline file up to its source movie line. The box is emptied and hasMovie cleared
// first. 0 when the file was read: with a linked movie, hasMovie is 1 and movieFile, box and
// seconds describe it. 1 when the file cannot be opened or read, is no timeline text or was
// written by a newer version (each told to the user), and when the file cannot be closed. 2 when
// the linked movie cannot be found or opened (told to the user).
// The movie is looked for only beside the timeline file, under the name the file gives, and only
// as a regular file: the volume and folder the file stores are not followed, nor are names that
// would lead elsewhere ("/", "..") or symbolic links.
SInt32 Get_Info_about_Movie_in_Time_Line_Window_data(const FSSpec* timelineFile, SInt32* hasMovie, FSSpec* movieFile,
                                                     Rect* box, double* seconds);
