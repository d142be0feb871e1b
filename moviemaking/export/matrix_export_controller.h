// The movies of one publication into a movie folder: the caller adds each movie with what it holds
// (its pieces of the source, source, type and settings); movies that an earlier publication into the
// folder already made, recorded in the folder's export information file, are taken over instead of
// exported again; the rest go to the export queue under one export id; the information file then
// records this publication; movie files that an earlier record named and nothing uses any more are
// removed. Knows nothing of matrices. Main thread.
//
// The information file is outside input: only plain file names of the movie folder are taken from
// it, and only files it named are ever removed, since the folder may hold the analyst's own files.
//
// A controller observes the export helpers' "export done" notices and the export queue's
// "export terminated" notices for as long as it lives, so that make_movies can wait for a movie.
#pragma once

#include "platform/appkit/services/notification_center.h"
#include "platform/cf/array.h"
#include "platform/cf/data.h"
#include "platform/media/qtmovie.h"

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

class Matrix_export_controller_WX {
public:
    // One movie of the publication. Fields after a missing start_end_times are missing too.
    struct Movie {
        CFRef<QTMovie*> movie;
        std::string url;                          // the file to write, inside the movie folder
        SInt32 type = 0;                          // export type, passed to the writer as is
        bool exported = false;                    // made by an earlier publication
        CFRef<CFArrayRef> start_end_times;        // the caller's [start, end] pairs in seconds
        std::optional<std::string> source_path;   // "" without a source
        CFRef<CFDataRef> settings_data;
        bool wait = false;                        // make_movies waits for this movie
        bool terminated = false;                  // the export queue ended its job unmade
    };

    // Where the movies go: the writer hands one movie over (false when it could not), and the
    // queue tells whether a job exporting to a path is still waiting or running. By default the
    // movie layer's writer under the controller's export id and the export queue.
    struct Queue {
        std::function<bool(const Movie& movie)> write;
        std::function<bool(const std::string& path)> holds;
    };

    Matrix_export_controller_WX();
    explicit Matrix_export_controller_WX(Queue queue);
    ~Matrix_export_controller_WX();
    Matrix_export_controller_WX(const Matrix_export_controller_WX&) = delete;
    Matrix_export_controller_WX& operator=(const Matrix_export_controller_WX&) = delete;

    // A keep test of the removal: true leaves the file of that name in place.
    using KeepSelector = bool (Matrix_export_controller_WX::*)(const std::string& name) const;

    void setExport_id(UInt32 exportId) { export_id_ = exportId; }
    UInt32 export_id() const { return export_id_; }
    const std::vector<Movie>& store_movie() const { return store_movie_; }

    // Appends a movie: source empty for none; times and settings may be null.
    void add_movie_exporting_to_url_with_type_start_end_times_source_movie_url_settings(
        QTMovie* movie, const std::string& url, SInt32 type, CFArrayRef times, const std::string& source,
        CFDataRef settings);

    // Marks exported every movie whose like an earlier publication recorded in the information
    // file: under the same name when its file is still in the folder, else copied from the file
    // recorded under another name. Always true; an unreadable file takes nothing over.
    bool merge_with_export_info_at_with_movies_adjusting_projected_number_of_movies(const std::string& info,
                                                                                      const std::string& folder,
                                                                                      bool adjust);

    // Hands every movie that is not exported to the writer, in order. With wait, each is waited
    // for until its export is done or ended, events being handled meanwhile; false when a movie
    // waited for was not made (its job was terminated, left the queue without its file, or was
    // never handed over).
    bool make_movies(bool wait);
    // Hands every movie from the index on that is not exported to the writer, without waiting.
    bool make_rest_of_movies_starting_at(std::size_t index);
    // Hands the one movie to the writer when it is not exported; false for an index past the list.
    bool make_movie(std::size_t index);
    // The place of the movie exporting to the path among those not exported, from 0; 0 (logged)
    // when there is none.
    std::size_t position_of_movie(const std::string& url) const;
    // The writer's answer for one movie under the controller's export id.
    bool create_movie_exporting_to_url_with_type_settings(QTMovie* movie, const std::string& url, SInt32 type,
                                                          CFDataRef settings) const;

    // Records the movies in the information file, written whole, and tells the export queue that
    // no further movie joins the export id. False (logged, the id left open) when not written.
    bool save_export_info_at(const std::string& info) const;

    // Removes each file of the folder that the target's keep test does not keep, no movie uses and
    // the earlier information file named; failures are logged and the file stays.
    void remove_all_unused_movies_from_keeping_these_files_as_well_using_target(
        const std::string& folder, KeepSelector keep, const Matrix_export_controller_WX* target) const;
    // Keeps every name that does not end with ".mov".
    bool keep_export_files(const std::string& name) const;
    // Keeps, besides, the reference movies (names beginning with "MovR").
    bool keep_export_files_and_references(const std::string& name) const;

    // Notice handlers: the first movie waited for that exports to the notice's "export_path" stops
    // being waited for; after "export terminated" it counts as terminated.
    void export_finished(const NSNotification& notice);
    void export_terminated(const NSNotification& notice);

private:
    Movie* waitedFor(const NSNotification& notice);

    Queue queue_;
    NSNotificationCenter::Token doneToken_ = 0;
    NSNotificationCenter::Token terminatedToken_ = 0;
    std::vector<Movie> store_movie_;
    UInt32 export_id_ = 0;
    std::set<std::string> recorded_before_;   // plain file names of the earlier information file
};
