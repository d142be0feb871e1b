// Exporting the front movie window's movie (a made movie included) to a file through the export
// queue: the user names the file, an options file is written into a private temporary folder,
// and the user is told when the export has completed, failed or been cancelled. Main thread.
#pragma once

#include "platform/toolbox/types.h"

#include <string>

// The file the front movie window plays; empty when there is none or it has no file.
std::string EXPORT__Front_Movie_File_Path();
// 0 when queued, 1 when there is no movie or the user cancelled, -1 when the options file could
// not be written.
SInt32 EXPORT__Export_Front_Movie_through_Queue();
