// Conversions of the front movie for media players: a handheld-player movie (MPEG-4 in a box of at
// most 320 x 240 fitted to the movie's proportions) written in the program with a progress window
// into the "iTunes temporary files" folder, one for the front movie or one per timeline row of
// selected instances, then moved to the user's documents folder (no media-player application is on
// this system); and a television-player movie written on the Desktop through the export queue.
// Main thread.
#pragma once

#include "platform/cf/string.h"
#include "platform/media/movie.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/toolbox/windows/window.h"

#include <string>

class QTMovie;

// Shrinks the rectangle to the movie's proportions (its bottom or right edge moves, truncated).
// 0; -1 when the movie's box or the rectangle has no width.
SInt32 Convert_Movie__Export_as_iPod_Resize_Movie_Box_given_original_movie_proportions(Rect* rect, Movie movie);

// Writes a copy of the movie for the handheld player into the folder as name (or "Movie " and the
// tick count) with the extension "m4v", and hands it over: no media library is on this system, so
// the movie goes to the user's documents folder under a free name ("name [n].m4v" from 2 on),
// never over another file, and *handedOver is its path there. 0; -1 without a movie, -50 when the
// copy cannot be made, 1 when the user stopped it (the part written stays in the folder), else the
// failure of the write or of the move (told). perRow names the analytics function of the per-row
// command.
SInt32 Convert_Movie__Export_as_iPod_Movie_to_FSRef(Movie movie, const std::string& folder, CFStringRef name,
                                                    bool perRow = false, std::string* handedOver = nullptr);
// The handheld export of one movie through the scratch folder, named after the window's title.
SInt32 Export_instance_movie_to_iTunes(Movie movie, WindowRef window, bool perRow = false,
                                       std::string* handedOver = nullptr);
// "Convert iPhone movie into iTunes": the front movie; a message tells where it was saved.
SInt32 Export_instance_movie_to_iTunes();
// "Convert selected instances by row to iPhone movie into iTunes": a movie of each row's selected
// instances, exported in turn; a stop ends the exports of the rows after it. One message at the end
// names the folder and the movies saved there.
SInt32 Export_each_Timeline_row_as_iPod_movie_to_iTunes();

// The Desktop file name for a base name: "base .mov" when free, else "base [n].mov" from 2 on;
// taken means on the Desktop or in the export list.
std::string APPLE_TV__Desktop_Name(const std::string& desktop, const std::string& base);
// "Convert AppleTV movie to the Desktop": queues the export of the movie of the window. 0.
SInt32 Movie_Export_as_APPLE_TV_to_Desktop(QTMovie* movie, WindowRef window);
SInt32 Movie_Export_as_APPLE_TV_to_Desktop();

// The preference key of the media player's synchronisation folder (its file URL as a string).
inline constexpr const char* kIPodSynchronizationFolderKey = "Current iPod synchronization folder";
// "Setup iPod synchronization folder...": asks for a folder and stores its URL under the key. 0 when
// stored or cancelled; -1 with "Folder does not exist!" for a folder that is not there.
SInt32 Setup_iPod_synchronization_folder();
