// The movie parts of one capture of the older recorder: a record per part in recording order (where
// it starts in the session's clock, in capture time and on the wall clock, how long it became,
// whether it is exported and processed), the running capture time, and the package's cut-times
// file, to which the cut time of each part is appended once the part after it has finished.
//
// Cut-times file: "cut_times.txt" at the top of the package, UTF-8, records of three lines each
// ending in a line feed: the part's file name, its cut time (QTStringFromTime), ":". Records are
// only appended: each append replaces the file whole (platform/saving/replacement_file.h), so a kill
// leaves every record whole. The file takes the user's umask.
// Every operation holds the list's own recursive lock: any thread.
#pragma once

#include "platform/media/qttime.h"

#include <mutex>
#include <optional>
#include <string>
#include <vector>

// A SMPTE time code as a sample carries it.
struct RecorderSMPTETime {
    SInt16 hours = 0;
    SInt16 minutes = 0;
    SInt16 seconds = 0;
    SInt16 frames = 0;
    bool operator==(const RecorderSMPTETime&) const = default;
};

struct RecorderMoviePart {
    std::string path;                              // identity of the record
    std::optional<QTTime> start_time;              // first sample's presentation time, session clock
    double movie_time = 0;                         // capture time at which the part begins
    std::optional<double> real_time;               // wall clock, seconds since 1 January 2001
    std::optional<RecorderSMPTETime> SMPTE_time;
    std::optional<double> movie_length;            // real-time length
    std::optional<double> capture_length;          // capture length at the end of this part
    bool exported = false;
    bool recording_processed = false;
};

class RecorderMovieList {
public:
    RecorderMovieList() = default;
    ~RecorderMovieList();
    RecorderMovieList(const RecorderMovieList&) = delete;
    RecorderMovieList& operator=(const RecorderMovieList&) = delete;

    // The package folder, against which the cut-times file is resolved.
    void setSaveFolder(const std::string& folder);
    // The movie time at which this capture starts (non-zero when appending).
    void setMovieStartTime(QTTime time);
    // Wall clock for capture_time; the platform clock unless a test sets one.
    void setWallClock(double (*clock)());

    void addStart_time_and_movie_time_and_SMPTE_time_and_real_time_for_path(
        QTTime start, double movieTime, std::optional<RecorderSMPTETime> smpte, double realTime, const std::string& path);
    void update_start_time_for_path(QTTime start, const std::string& path);
    // An empty path means the last record.
    void update_real_time_for_path(double realTime, const std::string& path);
    void update_movie_length_for_path(double now, const std::string& path);
    void update_capture_length_for_path(double length, const std::string& path);
    void setExported_for_path(const std::string& path);
    double capture_time();

    double real_time_with_path(const std::string& path) const;
    std::optional<RecorderSMPTETime> smpte_time_with_path(const std::string& path) const;
    QTTime start_time_with_path(const std::string& path) const;
    double combined_movie_time_to_path(const std::string& path) const;
    UInt32 position_of_path(const std::string& path) const;   // from 1; 0 when none
    UInt32 number_of_start_times() const;
    bool path_is_last_entered(const std::string& path) const;
    bool mark_recording_as_processed(const std::string& path);
    bool last_movie_is_processed(bool userStartCapture) const;
    void clear_start_times();
    void add_existing_movie_part(const std::string& path);
    // Drops the last record when it has that path (a part that was never written); false otherwise.
    bool remove_last_entered(const std::string& path);
    std::vector<RecorderMoviePart> parts() const;

    // Appends the part's record to the cut-times file; false when the file cannot be made or
    // written (the recording goes on).
    bool setCut_time_for_path(QTTime cut, const std::string& path);
    void remove_file_handle();

private:
    const RecorderMoviePart* first(const std::string& path) const;
    RecorderMoviePart* fromSearchIndex(const std::string& path);

    mutable std::recursive_mutex lock_;
    std::vector<RecorderMoviePart> list_;
    size_t searchIndex_ = 0;
    QTTime movieStartTime_ = QTZeroTime;
    std::string saveFolder_;
    // The cut-times file as last written; read from the file before the first append.
    std::optional<std::string> cutTimes_;
    double (*wallClock_)() = nullptr;
};
