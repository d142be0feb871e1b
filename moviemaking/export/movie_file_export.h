// Exporting the front movie window's movie (a made movie included) to a file through the export
// queue: the user names the file, an options file is written into a private temporary folder,
// and the user is told when the export has completed, failed or been cancelled; the folder goes
// then. A movie without a file, or one edited since it was opened, is exported as it is in memory
// (moviemaking/export/qtmovie_export.h). When the window shows the movie's overlay text, the panel offers
// "Overlay text" (remembered as "convertMovie.overlayText"), and when a chapter of the movie has a
// drawing that is not empty, "Include drawings" (remembered as "convertMovie.includeDrawings",
// ticked until the analyst unticks it), to burn them into the export
// (moviemaking/export/overlay_flattening.h). The HD 720 export burns the drawings in. Main thread.
#pragma once

#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

#include <functional>
#include <string>

struct ExportListRow;
class NSWindowController_mutliple_progress_WX;
class QTMovie;

// Whether the movie window shows its movie's overlay text.
bool EXPORT__Window_Shows_Overlay_Text(WindowRef window);
// Whether a chapter of the movie has a drawing that is not empty.
bool EXPORT__Movie_Has_Drawings(QTMovie* movie);
// The file the front movie window plays; empty when there is none or it has no file.
std::string EXPORT__Front_Movie_File_Path();
// 0 when queued, 1 when there is no movie or the user cancelled, -1 when the options file could
// not be written.
SInt32 EXPORT__Export_Front_Movie_through_Queue();
// The front movie's angle written as 1280 x 720 H.264 with AAC sound by an export session, shown
// in the export list; the user is told when it is over. 0 when started, 1 when there is no movie,
// it shows several angles or no pictures, or the user cancelled.
SInt32 EXPORT__Export_Front_Movie_as_HD_720();
// Calls then once, with the export's row, when the export is over: completed, failed or cancelled.
void EXPORT__When_Over(NSWindowController_mutliple_progress_WX* list, UInt32 exportId,
                       std::function<void(const ExportListRow& row)> then);
// Tells the user, from the run loop, how the export ended: "Export completed" or the failure;
// nothing when withdrawn answers true by then (work after the export failed and told its own).
void EXPORT__Tell_User_When_Over(NSWindowController_mutliple_progress_WX* list, UInt32 exportId,
                                 std::function<bool()> withdrawn = {});
