// The disk area of the file dialogs: below the files, the name of the disk that the dialog shows,
// its used and free space, how long DV video still fits on it, a bar that compares it with the
// largest mounted disk, and, while a movie is being saved, the space that movie needs. The custom
// area that the dialogs' event procedure (ui/dialogs/file_dialog_events.h) sizes hosts it. Main thread.
#pragma once

#include "platform/appkit/graphics.h"
#include "platform/media/movie.h"
#include "platform/toolbox/quickdraw.h"
#include "ui/dialogs/file_dialog_events.h"

#include <string>

// Set by the dialog's owner before the dialog runs and cleared afterwards: pixels between the
// area's top and the disk line, and the movie whose size is shown.
extern SInt32 g_extra_offset_disk_info_Nav_serv;
extern Movie g_the_Movie_being_saved;

// Draws the disk information into the area, unless the shown disk and its free space are those
// drawn last. 0; -1 when the dialog has no window.
SInt32 Draw_default_Location_disk_space_in_Nav_Services_Custom_Rect(NavCBRec* callback, SInt32 force);

// The bar of the disk: its used part red, its free part green, and what the largest disk holds
// beyond it grey; the full width stands for the largest disk. Megabytes; the rectangle as the
// area's, in the callback's context.
void Draw_Disk_Space_used_Bar(const NavCBRec& callback, double freeMB, double totalMB, double largestMB, Rect r);

// How much DV video (3.8 megabytes a second) fits in the free gigabytes: whole hours and the
// remaining whole minutes.
struct DV_Time {
    SInt32 hours = 0;
    SInt32 minutes = 0;
};
DV_Time Disk_Space_DV_Time(double freeGB);
