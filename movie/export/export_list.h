// The export list: one row per export id, as the user sees an export (how many movies it holds,
// how far it is, and its state text). The export queue tells it of every change; the row's Cancel,
// Pause and Resume post the local notices of the helper protocol. Observers hear of every change,
// so that a window can show the rows. Main thread.
#pragma once

#include "platform/cf/base.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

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
};

class NSWindowController_mutliple_progress_WX {
public:
    using Observer = std::function<void()>;

    static NSWindowController_mutliple_progress_WX* sharedManager();

    // A new row; ids count up from 1 in each run.
    UInt32 get_export_id_for_path_source_path_compression_options_path_delete_path_show_window(
        const std::string& exportPath, const std::string& sourcePath, const std::string& optionsPath, bool deletePath,
        bool showWindow);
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

    // The row's buttons.
    void cancel_progress(UInt32 exportId);
    void pause_progress(UInt32 exportId, bool pause);

    const ExportListRow* row(UInt32 exportId) const;
    const std::vector<ExportListRow>& rows() const { return rows_; }
    SInt32 addObserver(Observer observer);
    void removeObserver(SInt32 token);
    // Forgets every row (tests).
    void reset();

private:
    ExportListRow* find(UInt32 exportId, const char* operation);
    void changed();

    std::vector<ExportListRow> rows_;
    UInt32 lastId_ = 0;
    std::map<SInt32, Observer> observers_;
    SInt32 lastToken_ = 0;
};
