// The movie parts of a grabber-window recording: one record per part with its file, its start and
// end on the tick and seconds clocks, its recorded and joined durations and its absolute start,
// kept from 1 in the order the parts were started. Between two parts lies a gap (a pause, an
// Update, a file switch); the list answers how long the gaps are, which file holds a part and
// where a time of a clock that ran through the gaps falls in the joined movie. The program-wide
// times (the first part's start and the total gap) follow each started part, so that the code
// windows can time their codes during the recording. Main thread.
#pragma once

#include "capture/grabber_console.h"
#include "model/capture/capture_parts.h"
#include "platform/cf/types.h"

#include <memory>
#include <string>
#include <vector>


struct GrabberMoviePart {
    UInt32 start_tick = 0;
    UInt32 end_tick = 0;
    double joined_duration = 0;   // seconds the part lasts in the joined movie
    double start_seconds = 0;     // the program's clock at the part's start
    double end_seconds = 0;
    double real_duration = 0;     // seconds of the part's file as written
    std::string file;             // "captured movie part 0001" inside the movie data folder
    double absolute_start = 0;    // seconds since 1 January 2001 GMT
};

// Where an event time lands in the joined movie.
struct GrabberGapAdjustment {
    double start = 0;   // with the gaps before it taken out
    double end = 0;
    SInt32 part = 0;    // the part it falls in; 0 beyond the second-last part
    double offset = 0;  // seconds from that part's beginning
};

class GrabberMovieParts {
public:
    // The part count: parts started so far (the current part's number).
    SInt32 count() const { return count_; }
    void reset();

    // A new zero-filled record for the next part; the count goes up by one.
    void Add_Movie_Parts_capturing_Struct();
    // For the current part: start tick, seconds and absolute start; updates the program-wide times.
    void Store_Absolute_Start_Time_Movie_Part(UInt32 tick, double seconds, double absolute);
    // The current part's file: 0; -1 without its record.
    SInt32 Store_FFSpec_for_Movie_Part(const std::string& file);
    void Store_Movie_Part_End_Time_Abs(UInt32 tick, double seconds);
    // The current part's file duration as written: 0; -1 without its record.
    SInt32 Store_Movie_Part_Real_Movie_File_duration(double seconds);
    // Part n's duration in the joined movie; nothing for n out of range.
    void Store_Real_Movie_Duration_In_Movie_Parts_Struct(double seconds, SInt32 n);
    // Drops the last part started (a start abandoned with "Exit").
    void dropLast();

    // The sum of the gaps between consecutive parts started so far: each the time from a part's
    // start to the next one's less the part's recorded duration.
    double Calculate_SecondsN_total_gap_between_captured_Movie_parts() const;
    // 0 for n out of range.
    double Get_movie_part_absolute_time_Jan_2001_GMT(SInt32 n) const;
    // The later start less the earlier one; 0 when either index is out of range.
    double Get_SecondsN_between_Captured_movie_part_STARTS(SInt32 a, SInt32 b) const;
    // Part n's file into *file (cleared first): 0; -1 for n out of range or a missing record.
    SInt32 Copy_FSSpec_to_instance_for_Movie_Part_FFSpec(SInt32 n, std::string* file) const;
    // Maps a time of a clock that ran through the gaps (seconds since the first part's start)
    // onto the joined movie. Always 0.
    SInt32 Adjust_XML_import_instance_times_for_missing_time_gaps_during_capture__904(
        GrabberGapAdjustment& adjustment) const;

    const GrabberMoviePart* part(SInt32 n) const;

private:
    GrabberMoviePart* current();

    std::vector<std::unique_ptr<GrabberMoviePart>> parts_;   // slot 0 stays empty
    SInt32 count_ = 0;
};

// The current part's start (the part count is in model/capture/capture_parts.h, the first part's
// start and the total gap in model/capture/legacy_capture_state.h).
extern double g_SecondsN_start_time_of_CURRENT_capture_movie_part;
