// Capture-time operations around the grabber windows: the part movies' size fix, the capture
// windows brought forward together, and the first camera's name and picture size. Main thread.
#pragma once

#include "platform/media/movie.h"
#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

#include <string>

// The box a part movie is given for the rectangle: moved to the origin; a width of 385 or a height
// of 289 becomes 384 x 288, exactly 321 x 241 becomes 320 x 240.
Rect GRABBER__Part_Movie_Box(const Rect& rect);
// The box of a recording's joined movie: as above, but 321 wide or 241 high becomes 320 x 240.
Rect GRABBER__Joined_Movie_Box(const Rect& rect);
// Gives the movie that box and its picture tracks the identity matrix. noErr; 1 without a movie.
[[nodiscard]] OSErr Reset_Track_Dimensions(Movie movie, const Rect& rect);

// Selects the window, then brings the grabber, live matrix, communication, button code and capture
// windows in front of it in their order. 0; -1 when the window is not valid.
SInt32 Put_All_suitable_Capture_Windows_in_FRONT_of_this_window(WindowRef window);
// Whether the window is one brought in front during a recording: a code, grabber, live matrix,
// spreadsheet, client camera, matrix organiser or free-text window, or the front timeline.
bool CAPTURE__Is_window_to_be_put_in_front_of_black_background(WindowRef window);
// Brings the visible windows of that set in front of all others, keeping their order. 0.
SInt32 CAPTURE__Move_All_suitable_windows_forward();

// The name and picture size of the first camera (720 x 480 until one answers). 0; -1 when there is
// none or it cannot be opened.
SInt32 Get_Video_Capture_Device_Info(std::string& name, Rect& rect);
// The same, told on the diagnostic console, for the developer's menu.
void Test_get_video_capture_device_info();
