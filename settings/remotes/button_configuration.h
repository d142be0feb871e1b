// The configuration of the remote buttons: per button a type (0 Code, 1 Movie, 2 Drawing), a movie
// index (0 to 22), a drawing index (0 to 7) and a recorded key, in the preference store's panes
// "Palisade" (keypad buttons 1 to 9, key entries at the button number) and "Apple_remote"
// (buttons 1 to 7, key entries at the button number - 1; button n of the actions is 9 + n).
// A command number joins type and index: 0 or 1 Code, 100 + movie index, 200 + drawing item.
// Read anew at every press. Main thread only.
#pragma once

#include "platform/cf/string.h"
#include "platform/cf/types.h"

#include <optional>

enum : SInt32 {
    kRemoteButtonCode = 0,
    kRemoteButtonMovie = 1,
    kRemoteButtonDrawing = 2,
};

inline constexpr SInt32 kPalisadeButtonCount = 9;
inline constexpr SInt32 kFirstAppleRemoteButton = 10;
inline constexpr SInt32 kMovieCommandBase = 100;
inline constexpr SInt32 kDrawingCommandBase = 200;
// Movie commands 101 to 122, drawing commands 201 to 208.
inline constexpr SInt32 kMovieCommandCount = 22;
inline constexpr SInt32 kDrawingCommandCount = 8;

// The translated name of a command ("NONE" for a number outside the table).
CFStringRef Get_Palisade_command(SInt32 command);

// The recorded key of a Code button, as stored: character code, virtual key code and classic
// modifier mask (Command 256, Shift 512, Caps Lock 1024, Option 2048, Control 4096).
struct RemoteButtonKey {
    SInt32 character = 0;
    SInt32 keyCode = 0;
    SInt32 modifiers = 0;
};

// The command that button n (1 to 9 keypad, 10 and above Apple Remote) runs: Code 0, Movie 100 +
// the stored index, Drawing 200 + 1 + the stored drawing index, any other stored type its value.
SInt32 Remote_button_command(SInt32 button);
// The button's recorded key; none when its key or modifier entry is missing. A missing key-code
// entry counts as 0.
std::optional<RemoteButtonKey> Remote_button_key(SInt32 button);
