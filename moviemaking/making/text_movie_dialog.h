// "Make text movie...": asks for a line of text and a length, then has the movie player make the
// text movie in the format of the movie in front. The last text and length are kept for the next
// use. Main thread.
#pragma once

#include "platform/cf/types.h"

#include <optional>
#include <string>

inline constexpr std::size_t kTextMovieMaxTextBytes = 250;
inline constexpr double kTextMovieMaxSeconds = 600;

struct TextMovieDialogSettings {
    std::string text;          // empty at start
    double seconds = 1.5;
};

// The settings kept between uses of the dialog.
TextMovieDialogSettings& Text_Movie_Dialog_Settings();

// Asks for the text (cut to 250 bytes on a character boundary) and the length in seconds, until
// Cancel or a length of at most 600 seconds; a longer one is refused with a message and the last
// valid length is offered again. On Create the text and the length are kept in the settings and
// answered; none on Cancel.
std::optional<TextMovieDialogSettings> Ask_Text_Movie_Settings(TextMovieDialogSettings& settings);

// The main menu's "Make text movie...".
void Make_Text_Movie_Dialog();
