// script_controller_WX: the one script manager of the program. It knows every live script record
// of code buttons and spreadsheet cells and runs all valid ones together as one run: it resets
// them on the main thread, shortest script first, and hands the executions to at most
// kScriptSimultaneousRuns workers of a dispatch manager, which take them one after another: a
// record once the records it read in its last run have finished, the shortest first among those
// (KQScriptRunOrder). When the last one has finished, it ends the run on the main queue: deferred
// blocks run, shown results reach their code buttons (through the result handler), and
// "SCRIPT_didFinish_WX" is posted with the manager as object. A request during a run starts
// exactly one more run 2.0 s after the run ends.
//
// Workers read timeline snapshots made on the main thread at the start of the run (through the
// timeline source) and shared, read-only, by every record of the run. The main thread never waits
// for a worker.
#pragma once

#include "script_code_windows.h"
#include "script_dispatch.h"
#include "script_run.h"
#include "script_run_order.h"
#include "platform/appkit/services/timer.h"
#include "platform/cf/string.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

class CWButton;

inline constexpr std::uint32_t kScriptSimultaneousRuns = 32;
inline constexpr double kScriptRequestDuringRunDelay = 2.0;

// "SCRIPT_didFinish_WX".
CFStringRef scriptDidFinishNoticeName();

class script_controller_WX : private KQDispatchManagerDelegate {
public:
    // Snapshots of the open timelines, front first (main thread).
    using TimelineSource = std::function<std::vector<std::shared_ptr<const KQScriptTimeline>>()>;
    // Brings the places of the records up to date before a run (main thread).
    using RunPreparation = std::function<void()>;
    // Shows a record's text result on its code button (main thread).
    using ButtonResultHandler = std::function<void(CWButton& button, CFStringRef result)>;

    static script_controller_WX& sharedManager();
    // Opens the scripting documentation: "/scripting" of the site set as "KQScriptingHelpWebsite"
    // in the user defaults (none by default: the user is told so).
    static void helpMenu();

    script_data_threads_WX* copy_script_data();
    script_data_cell_WX* copy_script_data_cell();
    // Called by every record when it is made and destroyed.
    void add_script_data(script_data_threads_WX* record);
    void remove_script_data(script_data_threads_WX* record);

    // Starts a run, or marks one for after the run in progress (main thread).
    void execute_scripts();
    // One run after the delay unless one is pending (main thread).
    void execute_scripts_later(double seconds);
    bool is_executing() const { return is_executing_; }
    bool execute_when_script_finished() const { return execute_when_script_finished_; }
    bool hasPendingRequest() const { return static_cast<bool>(execute_timer_); }

    // Instance-set numbers of the run: the first one handed out is 2.
    std::int32_t new_flag_number();
    void reset_flag_number();
    // Runs the needed record for the asking one, on the asking one's worker; false, running nothing,
    // when the wait would close a cycle of records waiting for each other (any thread).
    bool scriptData_executeScript(script_data_threads_WX& asking, script_data_threads_WX& needed);
    // The run's cache of the code window of that title (null: the window of the record's button,
    // else the front one), made on the main thread at its first use in the run; null when there
    // is no such window. Applied and dropped when the run has finished (any thread).
    KQScriptCodeWindowData* codeWindowDataWithTitle(const script_data_threads_WX& record, const std::u16string* title);
    // Writes every cache of the run back to its window and drops them (main thread).
    void applyChangesToAllCodeWindows();
    // A block to run on the main thread once the run has finished (any thread).
    void executeCodeAtEndOfScript(std::function<void()> block);

    void setTimelineSource(TimelineSource source) { timelineSource_ = std::move(source); }
    void setRunPreparation(RunPreparation preparation) { runPreparation_ = std::move(preparation); }
    void setButtonResultHandler(ButtonResultHandler handler) { buttonResultHandler_ = std::move(handler); }
    // Whether the scripts of the next runs see instances that start before 0 or end after their
    // timeline (the preference "use_timeline_below_zero"; the run preparation sets it).
    void setUseTimelineBelowZero(bool use) { useTimelineBelowZero_ = use; }

private:
    script_controller_WX() = default;
    void dispatchManagerDidFinish(KQDispatchManager& manager) override;
    std::vector<CFRef<script_data_threads_WX*>> validRecordsShortestFirst();
    // The run's cache of that window when it is made already.
    KQScriptCodeWindowData* cachedCodeWindowData(const script_data_threads_WX& record, const std::u16string* title);
    void finishRun();
    // For each record, the places among them of the records it read in its last run.
    std::vector<std::vector<std::size_t>> lastInputsOf(const std::vector<script_data_threads_WX*>& records);
    // What the records of the run read becomes their inputs for the next run.
    void keepInputsOfRun();
    void executeAllScriptCode();
    void showResultsOnButtons();

    mutable std::mutex lock_;
    std::vector<script_data_threads_WX*> script_objects_;
    std::vector<CFRef<script_data_threads_WX*>> runRecords_;
    std::vector<std::function<void()>> scriptBlocks_;
    std::int32_t current_flag_number_in_instance_ = 1;
    std::unique_ptr<KQDispatchManager> scriptDispatchManager_;
    std::mutex codeWindowsLock_;
    std::mutex windowCopyLock_;   // held by the worker copying a window on the main thread
    std::vector<std::unique_ptr<KQScriptCodeWindowData>> codeWindows_;
    // The window of each record's button, found when the run starts, so that a record whose window
    // is already cached reaches it without the main thread.
    std::unordered_map<const script_data_threads_WX*, const void*> runWindows_;
    std::mutex graphLock_;
    KQDirectedAcyclicGraph waits_;   // which executing record waits for which
    // The records that each record read in its last run, and in the run in progress.
    std::unordered_map<const script_data_threads_WX*, std::vector<const script_data_threads_WX*>> lastInputs_;
    std::unordered_map<const script_data_threads_WX*, std::vector<const script_data_threads_WX*>> runInputs_;
    CFRef<NSTimer*> execute_timer_;
    bool is_executing_ = false;
    bool execute_when_script_finished_ = false;
    double startTime_ = 0;
    TimelineSource timelineSource_;
    RunPreparation runPreparation_;
    ButtonResultHandler buttonResultHandler_;
    bool useTimelineBelowZero_ = false;
};
