// The search records of each timeline, kept a row at a time between searches. A row's records are
// made when a search first asks for them and made again when they no longer stand for the row: the
// row's revision (its slots, times, labels and ids) or name differs, a note was replaced (checked
// only for searches that read notes), the timeline's change notice named the row (or any row, or
// its rows changed), or timelines were read again. Made again after an edit of the row's
// instances, they copy the earlier record of each instance that the edit left as it was (the same
// record, unchanged since, with the same note); when the row still holds the same instances in the
// same slots, only the records of the changed instances are made again, in place while no search
// holds the records; the row tells which instances changed when it can (recordChangesSince), so
// that the others are not read. Labels renamed, rows changed or timelines read again make every
// record anew.
// Records that a search holds are never changed: it reads them while the timeline goes on
// changing. Main thread.
#pragma once

#include "analysis/search/instance_records.h"
#include "platform/appkit/services/notification_center.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class NSWindow;
class Time_Line__;
struct instance_STRUCT;
struct row_struct;

class TimelineRecords_XB {
public:
    static TimelineRecords_XB& shared();

    TimelineRecords_XB();
    ~TimelineRecords_XB();
    TimelineRecords_XB(const TimelineRecords_XB&) = delete;
    TimelineRecords_XB& operator=(const TimelineRecords_XB&) = delete;

    // The records of every visible instance of the row (from 0), their notes checked when asked;
    // null for a row the timeline lacks.
    std::shared_ptr<const InstanceRecords_XB> recordsOfRow(Time_Line__& timeline, UInt32 row, bool checkNotes);
    // Timelines whose records are kept.
    size_t keptTimelines() const { return kept_.size(); }

private:
    struct Row {
        std::shared_ptr<InstanceRecords_XB> records;   // null: not made
        std::uint64_t revision = 0;
        std::vector<CFRef<CFStringRef>> notes;   // each record's instance note when made (kept alive)
        std::vector<const instance_STRUCT*> instances;   // each record's instance when made (compared only)
        bool named = false;   // a change notice named the row since
    };
    struct Kept {
        NSWindow* window = nullptr;   // null for a timeline without window
        std::vector<Row> rows;
    };

    static bool standsFor(const Row& kept, Time_Line__& timeline, SInt32 row, bool checkNotes);
    // The row's records, copying those of earlier that still stand; earlier is left empty. Notes
    // replaced since are looked for when checkNotes (they are otherwise found by standsFor when a
    // search that reads notes asks).
    static Row made(Time_Line__& timeline, UInt32 row, Row& earlier, bool checkNotes);
    // The indexes of the earlier records whose instances changed since they were made, when the
    // row still holds the same instances in the same slots under the same name; nullopt otherwise.
    static std::optional<std::vector<size_t>> changedRecords(const Row& earlier, Time_Line__& timeline, UInt32 row,
                                                             bool checkNotes);
    // The same from the row's own account of the records it changed: only the changed instances
    // are read, and the notes when checkNotes. Nullopt when the row cannot tell or a change of
    // visibility may have changed which slots the records are of.
    static std::optional<std::vector<size_t>> toldChangedRecords(const Row& earlier, const row_struct& model,
                                                                 bool checkNotes);
    void followChange(const NSNotification& notice);
    void dropClosedTimelines();

    std::unordered_map<SInt32, Kept> kept_;   // by the timeline's unique number
    std::vector<NSNotificationCenter::Token> tokens_;
};
