// The capture start date kept in the user data of a captured timeline's movie: "CAPS" holds
// "<START_CAPTURE> " and the local year, month, day, hour, minute and second as a length-prefixed
// text; "CAP2" the capture date text "yyyy-MM-dd HH:mm:ss.SS Z" (UTF-16).
#pragma once

#include "platform/media/movie.h"
#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

#include <optional>
#include <string>

// "<START_CAPTURE> 2010, 5, 3, 14, 7, 9" for a start at that local time.
std::string captureStartStampText(double secondsSince1970);

// Writes both entries; 0, or the user data's error with the movie unchanged.
SInt32 MOVIE__Set_capture_date_in_movie(Movie movie, double secondsSince1970);

// The date of the movie's "CAP2" entry in seconds since 1970: 0 with the date when it parses (the
// date stays empty when it does not), -1 without a movie, else the user data's negative code.
SInt32 MOVIE__Get_capture_NSDate_from_movie(Movie movie, std::optional<double>& date);

// Writes the start date of the capture package that holds the timeline (from its
// "movie_information.plist") into the timeline's movie. 0; -1 without a timeline, package or movie;
// fnfErr when the package holds no readable date.
SInt32 CAPTURE_HD___inset_track_with___START_CAPTURE_DATE___(WindowRef timelineWindow);
