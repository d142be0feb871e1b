// Two diagnostic commands on the front movie that change nothing: "TIMECODE Profile" times the
// reading of the movie's timecode, "Test QTKit" lists what the movie object reports of the movie.
// Each shows its findings in a message and writes them to the console. Main thread.
#pragma once

#include "platform/cf/types.h"
#include "platform/media/movie.h"

#include <string>

class QTMovie;

// The number of timecode reads timed by TIMECODE_Profile.
inline constexpr int kTimecodeProfileReads = 1000;

// The findings of "TIMECODE Profile" for the movie: the first timecode, or that it has none, and
// the time of kTimecodeProfileReads reads over its length.
std::string TIMECODE_Profile_Report(Movie movie);
// The findings of "Test QTKit" for the movie: its duration, size, tracks and the movie object's
// attributes.
std::string QTKit_test_Report(QTMovie* movie);

// "TIMECODE Profile": the report of the front movie; "Please open a movie." without one. 0.
SInt32 TIMECODE_Profile();
// "Test QTKit": the report of the front movie; "Please open a movie." without one. 0.
SInt32 QTKit_test();
