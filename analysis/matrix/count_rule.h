// The counting rule of the matrix and the one evaluator that applies it, for the worker and the
// synchronous pass alike. The main thread flattens the timeline snapshot (label paths interned,
// instances in rows) and compiles the matrix's columns, rows and selection into a CountInput;
// countMatrix then needs nothing else, so it runs on any thread. A snapshot is immutable once
// made: the rows that two snapshots have in common are shared between them.
//
// The value of a column for one instance: terms from left to right with a running result R from 0.
// A term whose operation cannot be read is skipped. With R = 0 an AND term is skipped. Otherwise
// C = R and the instance's labels are tested in order against the term:
//   term 0, op none: C += 1 per match (one match only with count_instance);
//   term 0, other op: found; later NOT or AND: found, stop;
//   later OR: found; with count_instance C = max(C, 1) and stop, else C += 1 and go on;
//   later op none or above 3: found (reported once per count).
// New R: NOT at term 0 is 1 when not found, else 0; a later NOT is 0 when found, else C; AND is C
// when found, else 0; any other op gives C.
// A label L matches a term T with operation w: with the group bit, when L ends with T, or (with
// the label-group bit too) when their first elements are equal, or when they are equal; with the
// label-group bit alone, first elements or whole paths equal; else whole paths equal. A missing
// element compares equal to anything.
#pragma once

#include "analysis/matrix/matrix_select.h"
#include "platform/cf/array.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/string.h"
#include "platform/cf/types.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class Time_Line__;
struct instance_STRUCT;
struct row_struct;

namespace matrix {

using PathElement = std::optional<std::u16string>;   // none: an element that is not a string
using LabelPath = std::vector<PathElement>;

struct FlatInstance {
    double start = 0;
    double end = 0;
    std::uint32_t first_label = 0;   // into FlatRowInstances::instance_labels
    std::uint32_t label_count = 0;
    std::uint32_t id_first = 0;      // the id's bytes in FlatRowInstances::ids
    std::uint32_t id_length = 0;
};

// The instances of one row, with their labels as indices into the snapshot's label table.
struct FlatRowInstances {
    std::vector<FlatInstance> instances;
    std::vector<std::uint32_t> instance_labels;
    std::vector<std::uint32_t> distinct_labels;   // the row's labels, each once, in the order first met
    bool labels_repeat = false;   // some instance holds one label twice
    std::string ids;

    const std::uint32_t* labels_of(const FlatInstance& instance) const
    {
        return instance_labels.data() + instance.first_label;
    }
    std::string_view unique_id(const FlatInstance& instance) const
    {
        return std::string_view(ids).substr(instance.id_first, instance.id_length);
    }
    void set_unique_id(FlatInstance& instance, std::string_view id)
    {
        instance.id_first = static_cast<std::uint32_t>(ids.size());
        instance.id_length = static_cast<std::uint32_t>(id.size());
        ids += id;
    }
};

struct FlatRow {
    std::optional<std::u16string> name;
    std::shared_ptr<const FlatRowInstances> content;   // never null
    std::uint32_t first_instance = 0;   // the number in the snapshot of the row's first instance

    std::uint32_t instance_count() const { return static_cast<std::uint32_t>(content->instances.size()); }
};

struct FlatTimeline {
    // Every path interned so far (paths no instance holds any more among them); an instance
    // label is an index here.
    std::shared_ptr<const std::vector<LabelPath>> label_table;
    // The paths that the instances hold, each once, in the order first met row by row.
    std::vector<std::uint32_t> labels_in_order;
    std::vector<FlatRow> rows;
    std::uint32_t instance_count = 0;   // the instances of every row, numbered row by row

    const std::vector<LabelPath>& labels() const { return *label_table; }
};

// Interns label paths: equal paths get one index. The table grows as new paths come; a table
// handed to a snapshot is never changed afterwards (a new one is made from it instead).
class LabelInterner {
public:
    LabelInterner();
    std::uint32_t intern(CFArrayRef path);
    std::shared_ptr<const std::vector<LabelPath>> table() const { return table_; }

private:
    std::shared_ptr<std::vector<LabelPath>> table_;
    std::unordered_map<std::u16string, std::uint32_t> index_;
    std::u16string key_;
};

// The snapshots of live timelines for one matrix, made again after each change: a row whose
// content is unchanged since the last snapshot (row_struct::revision) is shared with it, not
// read again, and in a changed row only the instances that changed are read again. Main thread.
class TimelineSnapshots {
public:
    // The flat form of the timeline's instances that are not deleted, each with its visible
    // labels that have a path; instances without a unique id are given one.
    std::shared_ptr<const FlatTimeline> take(Time_Line__& timeline);
    // The next snapshot reads every row again.
    void forget();
    // How many rows the last snapshot read.
    std::size_t rows_read() const { return rows_read_; }

private:
    struct Kept {
        std::uint64_t revision = 0;
        std::shared_ptr<const FlatRowInstances> content;
        std::vector<instance_STRUCT*> records;   // of each flat instance: compared, never followed
    };
    LabelInterner interner_;
    std::unordered_map<const row_struct*, Kept> kept_;
    std::size_t rows_read_ = 0;
};

// The flat form of a snapshot dictionary {rows: [{name, instances: [{start_time, end_time,
// labels, unique_ID}]}]}; entries of the wrong shape are left out, and then *whole (when given) is
// false.
FlatTimeline flattenSnapshot(CFDictionaryRef snapshot, bool* whole = nullptr);
// The dictionary form of a flat snapshot (the caller releases it).
CFDictionaryRef createSnapshotDictionary(const FlatTimeline& flat);
// A snapshot of the live timeline read whole (see TimelineSnapshots::take). With records, the
// record of each flat instance, in their numbering (main thread; used at once).
FlatTimeline flattenTimeline(Time_Line__& timeline, std::vector<instance_STRUCT*>* records);
// The path's elements (non-strings as none), and back (non-strings left out).
LabelPath labelPathOf(CFArrayRef path);
CFRef<CFMutableArrayRef> createPath(const LabelPath& path);

// Whether the label path L matches the term path T under the operation word.
bool termMatches(const LabelPath& label, const LabelPath& term, SInt32 operation);

struct CompiledTerm {
    bool readable = false;
    SInt32 op = 0;                     // low 5 bits
    std::vector<std::uint8_t> matches; // per label of the flat timeline
};

struct CompiledColumn {
    std::vector<CompiledTerm> terms;   // none for a column with fewer than 3 elements
    // A NOT at term 0 counts instances without any matching label: always evaluated.
    bool counts_without_match = false;
};

// The value of the column for an instance with these labels.
SInt32 evaluateColumn(const CompiledColumn& column, const std::uint32_t* labels, std::uint32_t count,
                      bool count_instance);

struct CountInput {
    std::shared_ptr<const FlatTimeline> timeline;
    std::vector<CompiledColumn> columns;
    // Per raw row its name; none for a row without a readable name (it counts nothing).
    std::vector<std::optional<std::u16string>> row_names;
    // Cells (raw column × rows + raw row) whose instances are marked, and raw rows whose whole
    // line is selected (their instances in the range are marked when totals count every instance).
    std::vector<std::uint8_t> marked_cells;
    std::vector<std::uint8_t> marked_rows;
    bool count_instance = true;
    bool total_labels = false;        // row totals count only instances counted in some column
    bool marked_cells_only = false;   // count only the marked cells
    double start = 0;
    double end = 0;
};

struct CountOutput {
    std::vector<SInt32> values;       // raw column × rows + raw row
    std::vector<SInt32> row_totals;
    std::vector<std::uint8_t> counted;   // per flat instance: counted in some column of its row
    std::vector<std::uint8_t> marked;    // per flat instance: lies in a marked cell
};

// Compiles the raw columns and rows against the flat timeline.
void compileColumns(CountInput& input, CFArrayRef columns);
void compileRows(CountInput& input, CFArrayRef rows);
// Marks the cells and whole rows that the selection list covers.
void compileMarks(CountInput& input, const MATRIX__Select_Entries& entries);

// The threads that a count of the timeline runs on: the calling one, and more for a large timeline.
std::size_t countingThreads(const FlatTimeline& timeline);
// The count; a large timeline's rows are shared out among a few threads. Throws std::bad_alloc
// when memory runs out.
CountOutput countMatrix(const CountInput& input);

}  // namespace matrix
