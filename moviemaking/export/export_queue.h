// The background export queue: one first-in, first-out list of jobs, at most one helper process
// at a time (the export helper "Clipwright" for movie exports, the flatten helper "Flatline" for
// package flattening), started at a lowered priority. It waits while the processor is busy (judged
// per core, for at most kMostBusyWaits seconds in a row, and never for an export the analyst started
// from its row), while a source is still being written and while the export drive is full, skips
// paused exports, learns of the helper's end from its task, and completes the job before it starts
// the next. Every change of state goes to the export list. Main thread.
//
// A helper that fails (non-zero exit, or a crash) fails its job: the list shows the failure (the
// drive being full named as such), the job's finish callable is not called, and the queue goes on;
// so does a helper that is missing or cannot be started. Only a helper killed by the queue
// (cancel) is treated as cancelled. Whenever a helper ends without completing its job, the hidden
// unfinished files that this helper made beside the export are removed; no other file is.
#pragma once

#include "helper_launcher.h"
#include "platform/cf/dictionary.h"
#include "platform/media/movie.h"
#include "platform/media/qttime.h"
#include "ui/dialogs/movie_progress.h"

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class NSNotification;
class NSWindowController_mutliple_progress_WX;
namespace platform::saving {
class ReplacementFile;
}

// One job of the queue. The kind follows from the fields that are set (kind()).
struct ExportJob {
    enum class Kind { movieExport, packageFlatten, timelineExport, codecConversion, cancel, end, unknown };

    UInt32 export_id = 0;
    std::optional<std::string> movie_path;
    std::optional<std::string> export_path;
    std::optional<std::string> options_path;
    std::function<void()> finishBlock;
    bool hint = false;
    bool flatten = false;
    std::optional<std::string> timeline_path;
    std::optional<std::string> orig_timeline_path;
    std::optional<std::string> export_timeline_path;
    bool finished = false;
    std::optional<std::string> remove_export_path;
    std::optional<std::string> compression_options_path;
    // Set while it runs.
    bool exporting = false;
    std::optional<std::string> source_ref_movie;
    std::optional<std::string> flatline;
    // The second name of the package's movie that the flatten helper reads; removed with its last copy.
    std::shared_ptr<platform::saving::ReplacementFile> held_movie;
    platform::ProcessID helper = 0;   // the process id of the helper that runs the job

    Kind kind() const;
    UInt64 serial = 0;   // tells two jobs apart; given when queued
};

// What the queue asks of the world; each may be replaced (tests, a busy machine).
struct ExportQueueEnvironment {
    // Idle processor time since the previous call, in percent of one core (0 to 100 × cores).
    std::function<double()> idleOfOneCore;
    std::function<std::shared_ptr<KQTask>(const std::string& program, const std::vector<std::string>& arguments,
                                          SInt32 priority)>
        launch;
    // Free bytes above the safety margin of the volume holding the path; -1 when unknown.
    std::function<SInt64(const std::string& path)> freeSpace;
    // Whether the source is still being written (its type code is 'dont').
    std::function<bool(const std::string& path)> sourceNotReady;
    // Whether a capture runs into any timeline.
    std::function<bool()> capturing;
    // The path of a helper program ("Clipwright", "Flatline"); empty when missing.
    std::function<std::string(const std::string& name)> helperPath;
    // A one-shot wait on the main run loop.
    std::function<void(double seconds, std::function<void()> then)> after;
    // Keeps the machine awake before a helper starts.
    std::function<void()> keepAwake;

    static ExportQueueEnvironment standard();
};

class clipwright_controller_WX : public Movie_Progress_Reporter {
public:
    static clipwright_controller_WX* sharedManager();
    // Idle share of the processor since the previous call, from /proc/stat (user, system and idle
    // ticks; nice not counted); 0 when the counters cannot be read.
    static SInt32 cpu_usage_idle();
    // The same measurement in percent of one core: 100 on a machine with one idle core of eight.
    // Both measurements share the previous counters.
    static double idle_of_one_core();
    static bool export_in_progress();

    // The counters of the "cpu" line (user, system, idle) and the number of cores counted in it.
    struct CpuTicks {
        UInt64 user = 0, system = 0, idle = 0;
        UInt32 cores = 1;
    };
    // Idle share between two readings of the counters, rint of a percentage.
    static SInt32 idleShare(const CpuTicks& previous, const CpuTicks& now);
    // Idle time between two readings in percent of one core.
    static double idleShareOfOneCore(const CpuTicks& previous, const CpuTicks& now);
    // The counters of the "cpu" line of /proc/stat text and its count of "cpuN" lines; none when it
    // has no "cpu" line.
    static std::optional<CpuTicks> parseCpuTicks(const std::string& statText);

    // A live export of a package being captured (movieMakingServices().captureLiveExport): false
    // when no recorder records into the package (or none is registered).
    static bool add_live_export_of_capture(UInt32 exportId, const std::string& package, const std::string& target);
    // Lists a new export of a package into a target package: a recorder that records into the
    // package takes it with the parts it has finished; otherwise the export is appended to the
    // package's export-information file (an absent or unreadable file starts a new list). False
    // only when that file cannot be written (logged).
    static bool add_export_of_package(UInt32 exportId, const std::string& package, const std::string& target);

    // Busy-processor waits of one second in a row after which a job starts anyway.
    static constexpr SInt32 kMostBusyWaits = 30;

    explicit clipwright_controller_WX(ExportQueueEnvironment environment, NSWindowController_mutliple_progress_WX* list);
    ~clipwright_controller_WX() override;
    clipwright_controller_WX(const clipwright_controller_WX&) = delete;
    clipwright_controller_WX& operator=(const clipwright_controller_WX&) = delete;

    // Queueing: each appends one job.
    void push_export_to_path_options_path_export_id(const std::string& source, const std::string& exportPath,
                                                    const std::string& optionsPath, UInt32 exportId);
    void pushExport_toPath_optionsPath_exportID_finishBlock(const std::string& source, const std::string& exportPath,
                                                           const std::string& optionsPath, UInt32 exportId,
                                                           std::function<void()> finishBlock);
    void clipwright_to_path_export_id_options_path_finishBlock(const std::string& source, const std::string& exportPath,
                                                              UInt32 exportId, const std::string& optionsPath,
                                                              std::function<void()> finishBlock);
    void clipwright_to_path_export_id_options_path(const std::string& source, const std::string& exportPath,
                                                  UInt32 exportId, const std::string& optionsPath);
    void clipwright_to_path_export_id(const std::string& source, const std::string& exportPath, UInt32 exportId);
    void exportMovie_toPath_exportID_finishBlock(const std::string& source, const std::string& exportPath, UInt32 exportId,
                                                 std::function<void()> finishBlock);
    void export_hint_movie_to_path_export_id(const std::string& source, const std::string& exportPath, UInt32 exportId);
    bool flatten_with_export_id_timeline_package_orig_timeline(UInt32 exportId, const std::string& package,
                                                              const std::string& originalTimeline);
    void end_export_with_export_id(UInt32 exportId);
    void end_timeline_export_export_id(const std::string& timeline, UInt32 exportId);
    void end_timeline_export_from_to_timeline_export_id(const std::string& timeline, const std::string& package,
                                                       UInt32 exportId);

    // ---- Converting a timeline package P into a new package N (timeline_package_export.cpp).
    // P's pending conversions are listed in its export-information file; N holds the options of its
    // conversion in "compression_options" and receives the exported movie parts in its movie folder.

    // The menu command: converts the package of the front timeline window, or tells why not.
    static void export_timeline();
    // Asks for N and the export format, prepares N and starts the conversion; true when started.
    bool export_timeline(const std::string& package);
    // Creates the folder with its missing parents; false (told) when it cannot be made.
    static bool create_empty_timeline_and_movie_from_timeline(const std::string& folder, const std::string& source);
    // Queues what is still to be exported for P (every pending conversion for id 0); true when at
    // least one conversion was queued. A target that is not an existing movie package holding its
    // options file, or that lies inside P, is dropped from P's list.
    bool restart_export_is_capturing_export_id(const std::string& package, bool capturing, UInt32 exportId);
    // True when a job on the list writes into the package.
    bool alreadyExportingToTimelinePackage(const std::string& package) const;
    // Removes every job of the export that is not running.
    void removeAllExportsWithID(UInt32 exportId);
    // Deletes the movie files of the folder that are empty or unreadable; true when one was deleted.
    static bool remove_all_empty_movie_files(const std::string& folder);
    static bool remove_export_folder_given_timeline(const std::string& package);
    // The end job of a conversion: completes N, else restarts P's conversions once without asking,
    // then asks.
    void convert_timeline_to_new_export_timeline_export_id(const std::string& package, const std::string& target,
                                                           UInt32 exportId);
    // The end job of an in-package conversion: asks, then swaps the exported parts in.
    void convert_timeline_to_new_codec(const std::string& package);
    // Closes the timeline window whose file lies directly in P; true when it closed.
    static bool close_timeline_with_path(const std::string& package);

    // ---- Completing N from P (package_rebuild.cpp).

    // Completes N: checks the exported parts, writes N's movie over them, moves the sound, copies
    // P's other members and takes N off P's list. False leaves P's list as it was.
    bool create_timeline_movie_from_timeline_export_id(const std::string& target, const std::string& package,
                                                       UInt32 exportId);
    // The length of P's movie when every exported part in the folder opens and matches its source
    // within half a second; zero otherwise (a part that does not open is deleted). single: P has no
    // parts, and the length is that of P's own movie. progress hears 0 to 75.
    static QTTime get_movie_length_check_clipwrights_are_all_ok(const std::string& package, const std::string& folder,
                                                                const std::function<void(double)>& progress,
                                                                bool& single);
    static std::optional<std::string> findRefMovieInTimelinePackage(const std::string& package);
    // Writes N's movie as a reference movie over N's parts, trimmed by P's cut times.
    static bool transfer_ref_movie_to_timeline(const std::string& package, const std::string& target);
    static bool copySettingsToMovie_fromMovie_error(const std::string& target, const std::string& source,
                                                    std::string& error);
    // Moves the sound of the movie by the "audio_offset" of the export's options.
    void add_audio_offset_export_id(const std::string& movie, UInt32 exportId);
    // Copies P's members except its movies and export bookkeeping into N; P's files named after P
    // take N's name.
    static bool copy_timlines_except_movies_to_timeline(const std::string& package, const std::string& target);
    // Completes an in-package conversion: the export folder replaces the movie folder.
    static bool replace_movie_with_export(const std::string& package);
    static bool move_export_folder_to_movie_folder(const std::string& exportFolder, const std::string& movieFolder);
    // Rebuilds P's movie over its parts after the first length of it.
    static bool reconstruct_movie_reference_replacing_progress_controller(const std::string& package, QTTime length,
                                                                        const std::function<void(double)>& progress);
    // Points the package's "QuickLook" links at its movie reference.
    static void update_quick_look(const std::string& package);

    // ---- Finishing the flattened movie of N (flatten_finishing.cpp).

    // When the export's options ask for the source sound: the sound tracks of P's movie replace
    // those of the flattened movie, which is written again whole. Always false: nothing
    // asynchronous was started.
    bool copy_sound_track(const ExportJob& job);
    // Puts every sound track of source, each at its offset, into one new sound track of target;
    // noErr or the error.
    [[nodiscard]] static OSErr copy_sound_from_movie_to_movie(Movie source, Movie target);
    // When the export's options hold hint settings: the options ask for a hint export with them,
    // the flattened movie moves to a temporary file (removed when the export is over) and a hint
    // export from there back to the package movie takes the flatten job's place. True when that
    // export was queued; false leaves the flattened movie in place.
    bool add_hint_track(const ExportJob& job);
    // Makes the flattened movie the single part of a new movie folder beside it, under a reference
    // movie written whole at its own path; that path, or none (logged) on failure.
    static std::optional<std::string> makeMoviePartWithReferenceFromFlattenedMovie(const std::string& flattened);

    // The procedure hears the progress of the running export as its fraction done; answering
    // kMovieProgressCancelled cancels that export as its Cancel button in the list would. Once the
    // list is empty, finished is called and the procedure forgotten. A null procedure removes it.
    void setProgressProcedure(MovieProgressProcedure procedure, long reference, std::function<void()> finished) override;

    // Control.
    void do_export();
    void delay_export();
    // The analyst starts an export that waits for the processor: its jobs go first, and none of
    // them waits for the processor again. Nothing happens while the queue is not waiting for it.
    void start_export_now(UInt32 exportId);
    void export_cancelled_with_export_id_remove_compression_options_remove_export_path(
        UInt32 exportId, const std::optional<std::string>& optionsPath, const std::optional<std::string>& removePath);
    void export_again_due_to_failure(const std::string& source);
    const ExportJob* next_info_to_export() const;
    bool pop_export(const std::string& source);
    bool is_pausing(UInt32 exportId) const;
    bool apply_pause(UInt32 exportId);
    bool apply_drive_full(UInt32 exportId);
    void export_finished();
    void export_finished_timecode(const std::string& temporaryPath);
    // Carries the source's timecode into the exported movie and drops its empty tracks: the movie
    // is read through a temporary second name of its file beside it and, when either changed it,
    // written flattened on a worker beside the export, which one rename replaces; then
    // export_finished_timecode follows with the temporary name. The export stays whole in its
    // place throughout. False when nothing changed or a movie cannot be opened.
    bool add_timecode_to_movie_using_timecode_from(const std::string& exportedPath, const std::string& sourcePath);

    const std::shared_ptr<KQTask>& export_task() const { return export_task_; }
    const std::vector<ExportJob>& export_list() const { return export_list_; }
    const std::vector<UInt32>& pause_list() const { return pause_list_; }
    bool do_not_export() const { return do_not_export_; }
    SInt32 delay_count() const { return delay_count_; }

private:
    void append(ExportJob job);
    void removeJob(UInt64 serial);
    void startMovieExport(ExportJob& job);
    void startFlatten(ExportJob& job);
    void completeTimelineExport(const ExportJob& job);
    void completeCodecConversion(const ExportJob& job);
    bool restartInPackage(const std::string& package, bool capturing, UInt32 exportId);
    bool restartListed(const std::string& package, bool capturing, UInt32 exportId);
    void failUnstarted(const ExportJob& job, const std::string& reason);
    void exportTerminated(const KQTask* task);
    void exportFinishedJob();
    void exportCancelled();
    void exportFailed(SInt32 status);
    void export_finished_and_timecode_done();
    void flatten_finished();
    void postTerminated(const ExportJob& job);
    void wait(double seconds, bool blockStarts);
    bool processorAllowsStart();
    void progress(const NSNotification& notice);
    // The row's dictionary of a Cancel, Pause, Resume or Start notice when the row is one of this
    // queue's own list (of its id and path): every list posts them to every queue. Null otherwise.
    CFDictionaryRef ownRowInfo(const NSNotification& notice) const;
    void cancelButton(const NSNotification& notice);
    void pauseButton(const NSNotification& notice, bool pause);
    void startButton(const NSNotification& notice);

    ExportQueueEnvironment environment_;
    NSWindowController_mutliple_progress_WX* list_;
    std::vector<ExportJob> export_list_;
    std::vector<UInt32> pause_list_;
    std::shared_ptr<KQTask> export_task_;
    bool do_not_export_ = false;
    SInt32 delay_count_ = 0;
    UInt64 waitGeneration_ = 0;          // a wait whose generation has passed does nothing
    std::set<UInt32> startedByAnalyst_;  // exports that no longer wait for the processor
    SInt32 retry_export_count_ = 0;
    UInt64 lastSerial_ = 0;
    MovieProgressProcedure progressProcedure_ = nullptr;
    long progressReference_ = 0;
    std::function<void()> progressFinished_;
    std::vector<UInt64> localTokens_;
    UInt64 progressToken_ = 0;
    std::shared_ptr<bool> alive_;
};

// "Export progress window": the movie progress window follows the exports of the shared queue, with
// a "Stop" button that cancels the running one, until nothing is left; while the queue is empty the
// analyst is told "There is no export in progress.".
void DoMenu_Export_Progress_Window();
