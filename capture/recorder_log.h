// The event log of one capture window: starts, pauses, movie parts, errors and the frames that the
// recorder manager reports missing. Entries stay in time order, at most 999 of them; the delegate
// hears of every new entry and of every emptying or cut. Main thread only, except the manager's
// report, which moves itself to the main queue.
#pragma once

#include "capture/recorder_manager.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// Entry types: 1 to 4 notices (3 started, resumed or a part begun; 4 paused), 5 warnings (dropped
// frames), 6 errors.
enum : UInt32 {
    kRecorderLogNotice = 3,
    kRecorderLogPaused = 4,
    kRecorderLogWarning = 5,
    kRecorderLogError = 6,
};

struct KQRecorderLogEntry {
    UInt32 type = 0;
    double time = 0;           // seconds of recording time
    UInt32 exportIndex = 0;    // 0 the first export, 1 the second
    std::string description;
};

class KQRecorderLog;

class KQRecorderLogDelegate {
public:
    virtual ~KQRecorderLogDelegate() = default;
    virtual void recorderLog_addedItem(KQRecorderLog*, const KQRecorderLogEntry&) {}
    // After the list was emptied or cut.
    virtual void recorderLogDidReorganize(KQRecorderLog*) {}
};

class KQRecorderLog final : public ZBRecorderDroppedSampleDelegate {
public:
    // Receives the manager's reports of missing frames until destroyed.
    explicit KQRecorderLog(ZBRecorderManager& manager);
    ~KQRecorderLog() override;
    KQRecorderLog(const KQRecorderLog&) = delete;
    KQRecorderLog& operator=(const KQRecorderLog&) = delete;

    void setDelegate(KQRecorderLogDelegate* delegate) { delegate_ = delegate; }
    // No text reads "Unknown error"; an entry of the second export says so after its text.
    void addLogDescription_type_time_exportIndex(const std::optional<std::string>& text, UInt32 type, double time,
                                                 UInt32 exportIndex);
    void reset();
    const std::vector<KQRecorderLogEntry>& logs() const { return logs_; }

    // A warning at the time for the first export, added on the main queue.
    void recorderManager_captureOutput_hasMissingSamples_count_duration(ZBRecorderManager*, UInt32 missing, UInt32 count,
                                                                          double time) override;

private:
    ZBRecorderManager& recorderManager_;
    KQRecorderLogDelegate* delegate_ = nullptr;
    std::vector<KQRecorderLogEntry> logs_;
    std::shared_ptr<KQRecorderLog*> self_;   // emptied when destroyed, for reports still queued
};
