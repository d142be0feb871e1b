// The disk area of the file dialogs: below the files, the name of the disk that the dialog shows,
// its used and free space, how long DV video still fits on it, a bar that compares it with the
// largest mounted disk, and, while a movie is being saved, the space that movie needs. A drawn
// area of the save panel hosts it. Main thread.
#pragma once

#include "movie/player/file_chooser.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/prompt.h"
#include "platform/media/movie.h"
#include "platform/toolbox/quickdraw.h"

#include <string>

// Set by the dialog's owner before the dialog runs and cleared afterwards: pixels between the
// area's top and the disk line, the area's extra height, and the movie whose size is shown.
extern SInt32 g_extra_offset_disk_info_Nav_serv;
extern SInt32 g_extra_custom_rect_height_Nav_Serv;
extern Movie g_the_Movie_being_saved;
// The shown volume's reference number times its free kilobytes, -999 when nothing is shown; 0
// makes the next drawing happen whatever it shows.
extern double g_last_vRefNum_and_size;

// The dialog as the area sees it.
struct NavCBRec {
    CGContextRef context = nullptr;   // the dialog's drawing; null: the dialog has no window
    SInt16 contextHeight = 0;         // the height of the context's image
    std::string location;             // the folder the dialog shows; "" when it cannot tell
    Rect customRect{};                // the area, top-left origin and y downwards
};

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

// The disk area for a save panel of the given height (the area's 35 pixels and the extra height);
// formatName turns the accessory's values into the chosen format's name.
platform::PanelDrawnArea File_Dialog_Disk_Area(std::string (*formatName)(const platform::AccessoryView& accessory));
