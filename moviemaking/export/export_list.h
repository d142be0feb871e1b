// The export list: one row per export id, as the user sees an export (how many movies it holds,
// how far it is, and its state text). The export queue tells it of every change; the row's Cancel,
// Pause, Resume and Start now post the local notices of the helper protocol. Observers hear of every change,
// so that a window can show the rows. Main thread.
#pragma once

#include "platform/cf/base.h"

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

// Status bits of a row; a row with none of them is exporting.
enum : UInt32 {
    kExportRowFinished = 2,
    kExportRowCancelling = 4,
    kExportRowWaiting = 8,
    kExportRowPausing = 16,
    kExportRowFlattening = 32,
};

struct ExportListRow {
    UInt32 exportId = 0;
    std::string path;          // the export's file
    std::string sourcePath;
    std::string optionsPath;   // the export options file
    bool deletePath = false;   // a cancel deletes the export's file
    bool shown = true;
    SInt32 totalMovies = 0;
    SInt32 finishedMovies = 0;
    double moviePercent = 0;   // fraction of the running movie done, 0 to 1
    std::string text;          // the state the user reads
    bool waiting = false;
    bool paused = false;
    bool complete = false;     // finished, failed or cancelled
    bool failed = false;       // one of its movies failed: never shown as completed
    bool cancelling = false;
    bool flattening = false;

    // What the row shows.
    std::string name;                 // the file's name without extension
    double bar = 0;                   // 0 to 100
    bool barIndeterminate = false;
    bool cancelShown = false;
    bool revealShown = false;
    bool pauseShown = false;
    bool pauseOn = true;              // on while the export runs; off while it is paused
    bool startShown = false;          // the export waits for the processor and may be started now
    bool allowPause = true;
    bool caution = false;             // the export failed
    std::optional<bool> flatten;      // the options file's "flatten_export", when it has one

    // Set by an exporter that is told directly: its Cancel, Pause and Resume call these instead
    // of posting the notices; progress answers the export's fraction done.
    std::function<void()> cancelBlock;
    std::function<void()> pauseBlock;
    std::function<void()> resumeBlock;
    std::function<float()> progressBlock;

    double startTime = 0;             // clock seconds of the first progress report
    std::optional<double> finishTime; // when the last movie finished, until the next report

    UInt32 status() const;
    bool exporting() const { return status() == 0; }
};

class NSWindowController_mutliple_progress_WX {
public:
    using Observer = std::function<void()>;

    static NSWindowController_mutliple_progress_WX* sharedManager();

    // A new row; ids count up from 1 in each run.
    UInt32 get_export_id_for_path_source_path_compression_options_path_delete_path_show_window(
        const std::string& exportPath, const std::string& sourcePath, const std::string& optionsPath, bool deletePath,
        bool showWindow);
    // A new row without an options file, named by the description (the file's name when empty), for
    // an exporter that is told through the row's blocks.
    UInt32 get_export_id_for_path_show_window_allowPause_description(const std::string& exportPath, bool showWindow,
                                                                    bool allowPause, const std::string& description);
    void setCancelBlock(std::function<void()> block, UInt32 exportId);
    void setPauseBlock(std::function<void()> block, UInt32 exportId);
    void setResumeBlock(std::function<void()> block, UInt32 exportId);
    void setProgressBlock(std::function<float()> block, UInt32 exportId);
    void setExplanation(const std::string& text, UInt32 exportId);
    bool is_cancelling(UInt32 exportId) const;
    bool is_finished(UInt32 exportId) const;
    std::optional<std::string> get_compression_options_path_with_export_id(UInt32 exportId);
    void set_total_movies_for_export_id(SInt32 total, UInt32 exportId);

    void add_export(UInt32 exportId);
    void exportIsStarting(UInt32 exportId);
    void export_drive_full(UInt32 exportId);
    void export_drive_ok(UInt32 exportId);
    void paused_export(UInt32 exportId);
    void finished_export(UInt32 exportId);
    // One movie of the export could not be made; the row shows the reason and stays failed.
    void failed_export(UInt32 exportId, const std::string& reason);
    void flatten_exports(UInt32 exportId);
    void finished_all_exports(UInt32 exportId);
    void cancelled_export(UInt32 exportId);
    void delayed_exports();
    void resumed_exports();
    // Updates the row and returns the export's overall percentage (0 to 100) over all its movies.
    double progress_export_percent(UInt32 exportId, double fraction);

    // The export failed: the row shows the description (when given) and a caution sign, and is over.
    void errorExport(UInt32 exportId, const std::string& description);
    // A cancel asked for by the program; an unknown id is ignored silently.
    void cancel_export(UInt32 exportId);

    // The row's buttons and menu. A cancel posts its notice once; later reports of that row are
    // ignored. Pause and resume keep the pause button's state and the row's status in agreement.
    void cancel_progress(UInt32 exportId);
    void pause_progress(UInt32 exportId, bool pause);
    // Start now: a row that waits for the processor asks the queue to start its export.
    void start_export_now(UInt32 exportId);
    // Pauses, respectively resumes, every pausable row that is not being cancelled.
    void pause_all();
    void resumeAll();
    // True while some row shows its pause button on.
    bool pause_all_enable() const;
    // Flips the "flatten_export" value of the row's options file; false when the file has none.
    bool flatten_export(UInt32 exportId);
    // Removes the finished rows among the ids; the others stay.
    void remove_export(const std::set<UInt32>& exportIds);

    // True when a row that is not being cancelled writes that path (compared without regard to case).
    bool pathExists(const std::string& path) const;
    // "Part 2 of 3 — 1 minute remaining" and the like, for the overall percentage of an export.
    static std::string calculate_explanation(double startTime, double now, double percent, SInt32 movie, SInt32 total);

    const ExportListRow* row(UInt32 exportId) const;
    const std::vector<ExportListRow>& rows() const { return rows_; }
    SInt32 addObserver(Observer observer);
    void removeObserver(SInt32 token);
    // Forgets every row (tests).
    void reset();

private:
    ExportListRow* find(UInt32 exportId, const char* operation);
    ExportListRow* findRow(UInt32 exportId);
    void requestCancel(ExportListRow& row);
    void changed();

    std::vector<ExportListRow> rows_;
    UInt32 lastId_ = 0;
    std::map<SInt32, Observer> observers_;
    SInt32 lastToken_ = 0;
};
