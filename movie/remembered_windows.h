// Where windows of a kind were last left and how tall the last movie of a kind was, kept as small
// number lists in the preferences folder, and the rule that scales a movie rectangle to such a
// height. Main thread only.
#pragma once

#include "platform/appkit/views/window.h"
#include "platform/media/movie.h"
#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

// Remembers the window's global content rectangle (left, top, bottom, right) for its window type
// and variation. Nothing while timelines are combined or for a window without a type. 0.
SInt32 PREFERENCE__save_Position_of_last_Window_TYPE(NSWindow* window, WindowRef windowRef);
// The remembered top-left of the last window of the type: left in the upper 16 bits, top in the
// lower 16 bits; 0 when none. A position counts only when both halves are non-zero.
SInt32 PREFERENCE__load_Position_of_last_Window_TYPE(SInt32 windowType, SInt32 variation);
// Remembers the movie's box height for the window's type. 0 (also without a movie); -1 when the
// window no longer exists or has no type.
SInt32 PREFERENCE__save_HEIGHT_of_last_Movie(Movie movie, WindowRef windowRef);
// The remembered height of the last movie of the window type; 0 when none.
SInt32 PREFERENCE__load_HEIGHT_of_last_Movie(SInt32 windowType);
// Scales the rectangle by a power of two to the height nearest the given one (a tie takes the
// larger); top and left stay. 0; -1 for a height of 0 or less or an empty rectangle, -2 above 5000.
SInt32 Adjust_Rect_so_it_is_closest_Height(Rect& rect, SInt32 height);

// The movie box keeps its proportions at the remembered height of the last movie display window,
// when one is known.
void Adjust_Movie_Box_to_remembered_Height(Movie movie);
// Moves the window to the remembered position of the last movie display window; false when none.
bool Move_Window_to_remembered_Position(WindowRef window);

// The two halves of a remembered position.
inline SInt16 Remembered_Left(SInt32 packed) { return static_cast<SInt16>(static_cast<UInt32>(packed) >> 16); }
inline SInt16 Remembered_Top(SInt32 packed) { return static_cast<SInt16>(packed & 0xFFFF); }
