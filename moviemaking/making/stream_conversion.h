// "Convert stream movie...": the front movie converted for the web into a file the user names,
// moved into a folder of its own beside it with the page "index.htm" that plays it, and the page
// opened in the desktop's browser. Main thread.
#pragma once

#include "platform/cf/types.h"

#include <ostream>
#include <string>

// The page's lines (each ended by a carriage return): the player object of the given size with
// the movie file as its source, and the embedded player for other browsers. The file name is
// written with the characters that would end or open markup escaped.
SInt32 Write_html_file_for_QT_Movie(const std::string& movie_file_name, std::ostream& page, SInt32 width, SInt32 height);
// The page's size for a movie of the source size: at least 100 x 75, each then plus 40.
void Stream_Page_Size(SInt32 source_width, SInt32 source_height, SInt32& width, SInt32& height);
// The folder for the web page beside the file: the file's name without extension; while that
// name is taken, the name cut to 25 characters and a number from 1 (below 9999) appended. Empty
// when every number is taken.
std::string Stream_Web_Folder_For(const std::string& file_path);
// The command; 0, or a negative code after the message that says why. The movie and the page are
// each written whole under a fresh name and renamed into place, so a conversion that fails or is
// stopped leaves a file of the chosen name as it was.
SInt32 Convert_Movie_for_Stream();
