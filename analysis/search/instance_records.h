// Instance records: a copy of the values an instance search reads (times, code, note, label names
// and groups), taken on the main thread a row at a time, so that the predicate is then evaluated on
// any thread without touching the model. Each distinct text is kept once, under a number.
//
// InstanceRecordFilter_XB evaluates a predicate over the records with the predicate engine's own
// results: a comparison that reads one text key (the code, the note, or each label's name or group
// under ANY or ALL) against a constant, or functions of one, is evaluated once per distinct text
// and remembered; "start, end or duration > number" compares the numbers directly; any other
// comparison is evaluated on a dictionary of the record's values, as for a live instance. Under an
// AND, a walk sifts the records a block at a time by the number comparisons and the first labels
// condition (whose every label text it evaluates first), the one that let fewer records through
// when both were last tried going first; the other conditions are evaluated only for what the
// sift leaves.
#pragma once

#include "platform/cf/predicate.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class Time_Line__;
struct instance_STRUCT;

// The values of one instance that a search reads; texts borrowed, null for none.
struct InstanceSearchValues_XB {
    std::vector<CFStringRef> names;    // each label's name, then
    std::vector<CFStringRef> groups;   // its group (null: the empty text)
    CFStringRef code = nullptr;
    CFStringRef note = nullptr;
    double start = 0;
    double end = 0;
};

// The dictionary a predicate reads (the caller releases it): p_allLabels (each label a dictionary of
// name and p_labelGroup), p_allLabels.name, p_allLabels.group, p_code and p_instanceNote when
// present, p_startTime, p_endTime and p_duration.
CFDictionaryRef f_copySearchValues(const InstanceSearchValues_XB& instance);

struct InstanceRecord_XB {
    UInt32 row = 0;        // row index, from 0
    UInt32 instance = 0;   // instance index in its row, from 0
    double start = 0;
    double end = 0;
    UInt32 code = 0;   // text numbers; kInstanceRecordNoText when absent
    UInt32 note = 0;
    UInt32 firstLabel = 0;   // into names() and groups()
    UInt32 labelCount = 0;
};

inline constexpr UInt32 kInstanceRecordNoText = UINT32_MAX;

class InstanceRecords_XB {
public:
    InstanceRecords_XB();

    // Records made earlier, which appendRow copies where they still stand for an instance: `of`
    // answers the earlier record of the instance at an index (from 0) of the row, null when there
    // is none or it no longer stands for it. The earlier records' texts are held here (withTextsOf).
    struct Earlier {
        const InstanceRecords_XB& records;
        std::function<const InstanceRecord_XB*(const instance_STRUCT& instance, UInt32 index)> of;
    };

    // Appends the records of the instances firstInstance (from 0) to the end of the row's
    // instances that are not deleted, copying those of earlier that still stand; the model's row
    // is row + 1. Main thread.
    void appendRow(Time_Line__& timeline, UInt32 row, UInt32 firstInstance, const Earlier* earlier = nullptr);
    // Makes the record at an index of records() again from its instance, which stands at the same
    // index of the row: times, note and labels (whose numbers are appended to names() and
    // groups(); the old ones stay unused). Main thread.
    void remake(size_t index, const instance_STRUCT& instance);
    // Label entries of names() and groups() that no record uses since remake.
    size_t unusedLabels() const { return unusedLabels_; }
    // No records, the texts of others under their numbers and a serial of its own.
    static InstanceRecords_XB withTextsOf(const InstanceRecords_XB& others);
    // Drops the records, keeping the texts (their numbers stay valid).
    void clearRecords();

    const std::vector<InstanceRecord_XB>& records() const { return records_; }
    const std::vector<UInt32>& names() const { return names_; }
    const std::vector<UInt32>& groups() const { return groups_; }
    UInt32 textCount() const { return static_cast<UInt32>(texts_.size()); }
    CFStringRef text(UInt32 number) const { return number < texts_.size() ? texts_[number].get() : nullptr; }
    // Whether a label's name (or with group, its group) was ever the text of the number here.
    bool isLabelText(UInt32 number, bool group) const
    {
        return number < roles_.size() && (roles_[number] & (group ? kGroupRole : kNameRole)) != 0;
    }
    // Names this object's texts: objects that share it (a copy and the object it was copied from)
    // give each text number they both hold the same text.
    UInt64 textsSerial() const { return textsSerial_; }
    // The dictionary of a record's values under the search's key paths; the caller releases it.
    CFDictionaryRef copyValues(const InstanceRecord_XB& record) const;

private:
    // A label text's number, control characters dropped; kInstanceRecordNoText for null.
    UInt32 numberOf(CFStringRef text);
    UInt32 numberOf(std::u16string_view characters);
    // The numbers of each label path's name and group, each path read once.
    using LabelPaths = std::unordered_map<CFArrayRef, std::pair<UInt32, UInt32>>;
    // Fills the record's note and labels from the instance, appending the labels.
    void fill(InstanceRecord_XB& record, const instance_STRUCT& instance, LabelPaths& paths);

    UInt64 textsSerial_;
    std::vector<InstanceRecord_XB> records_;
    std::vector<UInt32> names_;
    std::vector<UInt32> groups_;
    size_t unusedLabels_ = 0;
    std::vector<CFRef<CFStringRef>> texts_;
    static constexpr std::uint8_t kNameRole = 1;
    static constexpr std::uint8_t kGroupRole = 2;
    std::vector<std::uint8_t> roles_;   // by text number: what the text was of
    std::unordered_map<std::u16string_view, UInt32> numbers_;   // views into texts_
};

class InstanceRecordFilter_XB {
public:
    explicit InstanceRecordFilter_XB(NSPredicate* predicate);
    InstanceRecordFilter_XB(const InstanceRecordFilter_XB&) = delete;
    InstanceRecordFilter_XB& operator=(const InstanceRecordFilter_XB&) = delete;

    // Whether the predicate may read an instance's note.
    bool readsNotes() const;
    // Whether the record meets the predicate. Remembers results per text of each records object
    // asked about: one thread at a time.
    bool matches(const InstanceRecords_XB& records, const InstanceRecord_XB& record);
    // What nextMatch found of a block of records, kept by a walk between its calls on the same
    // records (which do not change meanwhile) and made anew for others.
    struct Sifted {
        size_t block = SIZE_MAX;       // the index of its first record
        std::uint64_t candidates = 0;  // one bit for each of its records left to evaluate
    private:
        friend class InstanceRecordFilter_XB;
        // Under an All root, its first labels condition as the results of its texts tell it
        // (exactly), and which of it and the number comparisons sifts each block first.
        struct Labels {
            enum class Form : std::uint8_t { Unread, Absent, Never, Sole, Table };
            Form form = Form::Unread;
            size_t child = SIZE_MAX;          // its place among the root's children (Sole, Table, Never)
            bool any = true;
            const UInt32* texts = nullptr;    // names() or groups() of the records
            UInt32 sole = 0;                  // Sole: the one text that may hold under ANY
            std::vector<std::uint8_t> may;    // Table: by text number + 1 (0: a label without text)
        } labels;
        bool labelsFirst = false;
        int blocksUntilBoth = 0;   // blocks until both sift a whole block again
        int numbersLet = 0;        // the records of a block each let through when both last did
        int labelsLet = 0;
    };
    // The index of the first of the records from first on that meets the predicate; their count
    // when none does. As matches.
    size_t nextMatch(const InstanceRecords_XB& records, size_t first, Sifted& sifted);

private:
    enum class Kind : uint8_t { All, Any, Not, TextKey, LabelsAny, LabelsAll, NumberGreater, Values };
    enum class Number : uint8_t { Start, End, Duration };
    // "start, end or duration > bound"
    struct NumberTest {
        Number number = Number::Start;
        double bound = 0;
        bool holds(const InstanceRecord_XB& record) const
        {
            const double value = number == Number::Start ? record.start
                                 : number == Number::End ? record.end
                                                         : record.end - record.start;
            return value > bound;
        }
    };
    // The number comparisons of an All node as one bound per number compared: they all hold when
    // each such number lies above its bound (never above a NaN bound).
    struct NumberBounds {
        double start = 0;
        double end = 0;
        double duration = 0;
        bool startCompared = false;
        bool endCompared = false;
        bool durationCompared = false;
        void add(const NumberTest& test);
        // Compared without a branch: the results are hard to foresee.
        bool hold(const InstanceRecord_XB& record) const
        {
            return ((record.start > start) | !startCompared) & ((record.end > end) | !endCompared) &
                   ((record.end - record.start > duration) | !durationCompared);
        }
        bool any() const { return startCompared || endCompared || durationCompared; }
        // The bits of the block's records among those of `among` (all: the whole block) that hold.
        std::uint64_t sift(std::span<const InstanceRecord_XB> block, std::uint64_t among, std::uint64_t all) const;
    };
    struct Node {
        Kind kind = Kind::Values;
        std::vector<size_t> children;   // the number comparisons first (All, Any)
        std::vector<NumberTest> numberTests;   // those number comparisons (All, Any)
        NumberBounds bounds;                   // the same (All)
        NSPredicate* predicate = nullptr;   // the comparison (TextKey, Labels*, Values)
        CFStringRef key = nullptr;           // the key path it reads (TextKey, Labels*)
        bool groups = false;                 // label groups instead of names (Labels*)
        bool code = false;                   // the code instead of the note (TextKey)
        NumberTest numberTest;               // NumberGreater
        int8_t absent = -1;                  // the result without a text: -1 unknown, 0, 1
    };
    // Per node, the result of each text number of one records object: -1 unknown, 0, 1.
    using TextResults = std::vector<std::vector<int8_t>>;

    static int cost(Kind kind);
    size_t compile(NSPredicate* predicate);
    // Points results_ at those of the records' texts.
    void useResultsOf(const InstanceRecords_XB& records);
    bool evaluate(size_t node, const InstanceRecords_XB& records, const InstanceRecord_XB& record);
    // A child of a compound: label tests in place, others through evaluate.
    bool holds(size_t node, const InstanceRecords_XB& records, const InstanceRecord_XB& record);
    bool labelsHold(size_t node, const InstanceRecords_XB& records, const InstanceRecord_XB& record);
    // Whether one of the number comparisons among an Any node's children holds. Each is compared
    // without a branch: they are cheap and their results hard to foresee.
    static bool anyNumberHolds(const Node& node, const InstanceRecord_XB& record);
    // The first labels condition of an All node as the results known of its texts tell it.
    // Evaluates it first for each label text not evaluated yet.
    void readLabels(const Node& node, const InstanceRecords_XB& records, Sifted::Labels& labels);
    // The candidates of a block under an All root: the sift that lets fewer through first, the
    // other over what it leaves.
    static std::uint64_t sift(const Node& root, std::span<const InstanceRecord_XB> block, Sifted& sifted);
    // nextMatch under an All root.
    size_t nextMatchOfAll(const Node& root, const InstanceRecords_XB& records, size_t first, Sifted& sifted);
    // Whether the children of an All node other than its number comparisons hold, but for the one
    // at `known` among them (its result known already).
    bool othersAllHold(const Node& node, const InstanceRecords_XB& records, const InstanceRecord_XB& record,
                       size_t known = SIZE_MAX);
    bool textResult(size_t node, const InstanceRecords_XB& records, UInt32 text, bool inArray);

    CFRef<NSPredicate*> predicate_;
    std::vector<Node> nodes_;
    size_t root_ = 0;
    // By the records' texts serial: a search walks one records object per row, search after search.
    std::unordered_map<UInt64, TextResults> resultsBySerial_;
    UInt64 textsSerial_ = 0;   // of the records last asked about
    TextResults* results_ = nullptr;   // theirs
};
