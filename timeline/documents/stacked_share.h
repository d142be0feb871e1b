// Stacked timeline shares: one timeline whose movie shows the video of several capture packages
// being recorded, each package one angle at its stack position (its place in the chosen list), the
// angles shifted in time so that they line up by their capture starts, and whose rows receive the
// instances coded in every package, shifted the same way. A controller polls the packages' share
// files on a 0.04 s timer, one step per tick: a package's share file, then a package's instances,
// then a refresh of the timeline. The list of packages is kept in the stacked package as
// "stack_timeline_shares_paths_.plist", so that opening the stacked timeline again rebuilds it.
// Main thread.
#pragma once

#include "platform/appkit/services/timer.h"
#include "platform/cf/base.h"
#include "platform/media/qtmovie.h"
#include "platform/toolbox/files.h"
#include "platform/toolbox/windows/window.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class Time_Line__;
struct CaptureShare;
class Timeline_Share_Stacked__CLASS__MAIN__Y;

inline constexpr const char* kStackedShareListFileName = "stack_timeline_shares_paths_.plist";

// The share file of a package folder: of its entries whose names end with ".TLshare", the last in
// listing order; empty when there is none or the folder cannot be listed.
std::string PACKAGE__Get_First_Timeline_Share_file_in_Directory(const std::string& folder);

// One source package of a stacked share.
class Timeline_Share_Stacked__CLASS__single_PACKAGE_part_Y {
public:
    Timeline_Share_Stacked__CLASS__single_PACKAGE_part_Y(std::string package, Timeline_Share_Stacked__CLASS__MAIN__Y* main,
                                                        long position);
    ~Timeline_Share_Stacked__CLASS__single_PACKAGE_part_Y();

    // Reads the share file when its size or modification time changed, and processes it. Whether
    // either changed; false when the package or its share file is gone.
    bool process_data__S1_is_a_TimelineShare_file_modified();
    // Adds the first new movie part listed in a complete share text; -1 for a text not complete.
    SInt32 process_data__S2_find_path_to_each_movie_part(std::u16string_view text);
    // Opens part n (from 1) and adds it to the stacked movie. 0; -1 when it cannot be opened or has
    // no duration, -2 when the stacked timeline has gone.
    SInt32 process_data__S3_Open_movie_on_disk_and_Add_movie_data_to_single_QTMovie_(const std::string& part, long n);
    // Entry n - 2 of the package's cut-time list; zero time for n < 2 or past the list.
    QTTime getCutTimeForPreviousMoviePartFromPackage(long n) const;
    SInt32 Add_the_movie_from_the_capture_package_to_stacked_TIMELINE_MOVIE(QTMovie* part, QTTime cutTime);
    // Adds the instances of the share text kept by the last movie part added, then forgets it.
    void process_data__Add_Instances();
    // Capture start minus the earliest known start of all packages; 0 when either is unknown or
    // the difference is negative.
    double get_track_offset_for_this_PACKAGE_given_CAPTURE_start_time() const;

    std::uint64_t file_size__remember = 0;
    double file_content_last_modified__remember = 0;
    std::string a_source_movie_package_path;
    long c_last_QTmovie_DATA_PART_successfully_opened_from_capture_package_and_added_to_QTmovie_inside_part = 0;
    Timeline_Share_Stacked__CLASS__MAIN__Y* c_ptr_to_MAIN;
    long c_stack_position;
    double c_PACKAGE_capture_start_secs_since_1970 = -1;
    std::unique_ptr<CaptureShare> c_full_file_XML_cfStr_copy;
};

// The controller of one stacked timeline; it lives as long as the timeline.
class Timeline_Share_Stacked__CLASS__MAIN__Y {
public:
    Timeline_Share_Stacked__CLASS__MAIN__Y();
    ~Timeline_Share_Stacked__CLASS__MAIN__Y();

    // Takes the packages (paths) in stack order for the timeline of the window: a path that does
    // not exist or is no movie package is left out, the others keep their places in the list as
    // stack positions. Writes the grid for the number of paths on the stacked movie and stops its
    // looping. 0.
    SInt32 setup_by_adding_files_timeline(const std::vector<std::string>& packages, WindowRef window);
    void setup_timer_to_get_data_from_each_package();
    // One poll step. 0; -1 without packages.
    SInt32 Timer__GET_data_from_next_movie_PACKAGE();
    // The package at index (from 0); null outside the range.
    Timeline_Share_Stacked__CLASS__single_PACKAGE_part_Y* get_ptr_to_PACKAGE_number(long index) const;
    // The smallest positive capture start among the packages; 0 when none is known.
    double get_Minimum_Valid_PACKAGE_capture_START_secs_since_1970() const;
    // Moves each position's video tracks to its package's offset, when a capture start was looked
    // for since the last adjustment. 0; -1 without a known start.
    SInt32 TRACKS__Adjust_Track_OFFSETS_if_necessary();
    // Brings the timeline up to a stacked movie that grew. 0.
    SInt32 Update_destination_timeline_movie_after_some_tracks_have_been_added();
    double currentTimeOfMovie() const;
    double currentDurationOfMovie() const;
    // The viewer is watching the live end: the movie is at least 0.5 s long and stands within 1 s
    // and 0.1 % of its end (at 0.1 s or later).
    bool shouldStartMovieAfterAddingStackedMovieParts() const;
    void startMovie(bool start);
    QTMovie* timeline_source_Movie() const;
    Time_Line__* timeline() const;
    // Stops the poll for good.
    void finish_Up_MAIN();

    std::vector<std::unique_ptr<Timeline_Share_Stacked__CLASS__single_PACKAGE_part_Y>> single_movie_array;
    CFRef<NSTimer*> timer__get_package_data;
    long c_package_number_getting_MOVIE_from = 0;
    long c_package_number_getting_INSTANCES_from = 0;
    WindowRef c_linked_stacked_timeline_WRef = nullptr;
    double c_last_full_timeline_movie_duration_secs = 0;
    long c_some_data_was_added_timeline_movie = 0;
    double c_movie_proportion_x = 0, c_movie_proportion_y = 0;
    long c_a_Track_OFFSET_recently_updated = 0;
    // The poll rests until this time (seconds, the clock of CFAbsoluteTimeGetCurrent).
    double return_if_less_than = 0;
    bool dont_recurse_timer = false;
};

// The controller of the timeline; null when it is no running stacked share. A controller ends with
// its timeline.
Timeline_Share_Stacked__CLASS__MAIN__Y* TIMELINE_SHARE_STACKED__Controller_of(const Time_Line__& timeline);
// Makes and starts the controller of the timeline of the window for the packages.
Timeline_Share_Stacked__CLASS__MAIN__Y* TIMELINE_SHARE_STACKED__Start(WindowRef window,
                                                                      const std::vector<std::string>& packages);

// The command "Stack timeline shares": asks for the capture packages (a file chosen inside a movie
// package stands for the package), makes a package "timeline share" with an empty timeline, stores the list of packages in it and starts the controller. 0;
// -1 when packages were chosen but no stacked timeline could be made.
SInt32 TIMELINE_SHARE_STACKED__Initialise__1009();
// The save panel for the stacked package ("timeline share" offered); its timeline window or null.
WindowRef TIMELINE_SHARE_STACKED__Prepare_Empty_Timeline__1009();
// Writes the list of packages beside the timeline's file. 0; -1 when the window has no timeline or
// the timeline no folder.
SInt32 TIMELINE_SHARE_STACKED__KQAddPlistOfSourcePackagePathsToStackedTimelineSharePackage(
    const std::vector<std::string>& packages, WindowRef window);
// Opens a timeline file whose folder holds the list of packages as a stacked share: the timeline
// and its movie open, the movie and the instances are emptied and rebuilt from the packages. 1
// when opened so; 0 otherwise (the caller opens the file the usual way).
SInt32 TIMELINE_SHARE_STACKED__KQOpenStackedTimelineShares(const FSRef* timelineFile);
// A file URL string that begins "file://localhost/" (without "Volumes/" after it) gets
// "Volumes/", the escaped volume name and "/" inserted after that; any other string stays.
void KQFileUpdateFilePathToContainLocalVolumneName(std::string& urlString, const std::string& volumeName);
// Deletes the whole content of the movie.
void TIMELINE_SHARE_STACKED__KQDeleteExistingMovie(QTMovie* movie);
