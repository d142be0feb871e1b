// The instance record: one coded event of a timeline row, with its times in seconds of movie
// time, the times to restore by undo, its labels, texts and marks. Records belong to their row
// and are made and freed only by their timeline (Time_Line__::Add_Instance and the row and purge
// operations); a record's address stays valid until its row or timeline frees it.
//
// The deleted-instance rule: an instance whose start is 36,000,000 s or more is deleted; it is
// visible when both start and end lie below 36,000,000 s. Deleted instances keep their slot,
// labels and texts until the timeline purges them.
#pragma once

#include "platform/cf/data.h"
#include "platform/cf/string.h"
#include "platform/toolbox/files.h"
#include "platform/toolbox/memory.h"
#include "platform/cf/types.h"
#include "labels.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string>

// Times of the deleted-instance rule, in seconds.
inline constexpr double kInstanceDeletedTime = 36'000'000.0;        // a start at or above it: deleted
inline constexpr double kInstanceDeletedEndTime = 36'000'001.0;     // end given by deletion and removal
inline constexpr double kInstanceNewForUndoEndTime = 36'000'003.0;  // undo end of an instance added undoably
inline constexpr double kInstanceTooSmallStartTime = 36'000'001.0;  // times of a too-small instance
inline constexpr double kInstanceTooSmallEndTime = 36'000'002.0;
inline constexpr double kInstanceReimportedStartTime = 36'001'001.0;  // times of an instance whose XML
inline constexpr double kInstanceReimportedEndTime = 36'001'002.0;    // file was imported again
// Files are refused, with this message, when they hold an instance that would open at or after
// kInstanceDeletedTime: it would be invisible and lost on the next save.
inline constexpr char kLateInstancesMessage[] =
    "This timeline file is damaged: it holds instances at 10,000 hours or later.";
// No instance shorter than this is ever created.
inline constexpr double kMinimumInstanceLength = 0.000001;
// The operators of a live code matrix column's chain.
inline constexpr SInt32 kLiveMatrixAnd = 26;
inline constexpr SInt32 kLiveMatrixOr = 27;
inline constexpr SInt32 kLiveMatrixNot = 28;
// The longest instance text in bytes.
inline constexpr Size kMaximumInstanceTextBytes = 32'000;
// The mark of an instance edited by hand in the timeline.
inline constexpr SInt32 kInstanceEditedInTimeline = 1010;

struct row_struct;

// An instance's selection mark, read and written as a number. Every mark set on any record (by
// assignment, copy, or the record's move into a row) advances one count shared by all records,
// so a pass that clears marks can be skipped while none has been set since the last one.
class SelectionMark {
public:
    SelectionMark() = default;
    explicit SelectionMark(SInt32 value) : value_(value) { noteSet(); }
    SelectionMark(const SelectionMark& other) : SelectionMark(other.value_) {}
    SelectionMark& operator=(SInt32 value)
    {
        value_ = value;
        noteSet();
        return *this;
    }
    SelectionMark& operator=(const SelectionMark& other) { return *this = other.value_; }
    operator SInt32() const { return value_; }

    // Counts this mark as set again when it is.
    void noteSet() const
    {
        if (value_)
            setCount_.fetch_add(1, std::memory_order_relaxed);
    }
    // The number of marks set so far.
    static std::uint64_t setCount() { return setCount_.load(std::memory_order_relaxed); }

private:
    SInt32 value_ = 0;
    static inline std::atomic<std::uint64_t> setCount_{0};
};

namespace timeline {

// An instance id as a length byte and its characters, within the object when it fits (as the ids
// the clock makes do), else on the heap.
class StoredInstanceID {
public:
    StoredInstanceID() = default;
    ~StoredInstanceID() { delete[] heapBytes(); }
    StoredInstanceID(const StoredInstanceID&) = delete;
    StoredInstanceID& operator=(const StoredInstanceID&) = delete;

    ConstStr255Param get() const
    {
        const unsigned char* heap = heapBytes();
        return heap ? heap : bytes_.data();
    }
    // Throws std::bad_alloc when memory runs out, leaving the id as it was.
    void assign(ConstStr255Param id)
    {
        const std::size_t size = id[0] + 1u;
        unsigned char* heap = size <= kInline ? nullptr : new unsigned char[size];
        delete[] heapBytes();
        if (heap) {
            std::memcpy(heap, id, size);
            std::memcpy(bytes_.data(), &heap, sizeof heap);
        } else {
            std::memcpy(bytes_.data(), id, size);
        }
        bytes_[kInline] = heap ? 1 : 0;
    }

private:
    static constexpr std::size_t kInline = 23;   // the last byte tells where the id is

    unsigned char* heapBytes() const
    {
        unsigned char* heap = nullptr;
        if (bytes_[kInline])
            std::memcpy(&heap, bytes_.data(), sizeof heap);
        return heap;
    }

    std::array<unsigned char, kInline + 1> bytes_{};
};

// A file spec that few records hold, kept apart from the record so that the record stays small:
// empty reads as a zeroed spec.
class OptionalFileSpec {
public:
    OptionalFileSpec() = default;
    OptionalFileSpec(const OptionalFileSpec& other) { *this = other; }
    OptionalFileSpec(OptionalFileSpec&&) noexcept = default;
    OptionalFileSpec& operator=(OptionalFileSpec&&) noexcept = default;
    OptionalFileSpec& operator=(const OptionalFileSpec& other)
    {
        spec_ = other.spec_ ? std::make_unique<FSSpec>(*other.spec_) : nullptr;
        return *this;
    }
    OptionalFileSpec& operator=(const FSSpec& spec)
    {
        spec_ = std::make_unique<FSSpec>(spec);
        return *this;
    }
    FSSpec get() const { return spec_ ? *spec_ : FSSpec{}; }

private:
    std::unique_ptr<FSSpec> spec_;
};

}  // namespace timeline

// A record takes whole cache lines: a long copy writes six lines per record, none shared.
struct alignas(64) instance_STRUCT {
    // What a search by id reads lies with the times in the record's first line, so that it reads
    // one line of each record it looks at; so does what a merge of neighbours compares.
    double start_time = 0;
    double end_time = 0;

private:
    friend class Time_Line__;
    friend struct row_struct;

    timeline::StoredInstanceID unique_ID_;
    row_struct* row_ = nullptr;   // the row holding the record, and its slot there (from 1)
    SInt32 slot_ = 0;

public:
    SelectionMark selected;
    double creation_time = 0;             // uptime at creation, rising with each record: the newer of two merging instances survives
    // What a copy of the instance takes from it comes next, so that a long copy reads few lines of
    // each record (model/timeline/instance_copying.h).
    xLabels_list labels;
    CFRef<CFMutableStringRef> free_text;   // may be shared with copies: replaced, never changed in place
    double movie_part_time = 0;
    double first_movie_part = 0;
    double last_movie_part = 0;
    timeline::OptionalFileSpec movie_part_file;
    // The rest, widest first, so that the record packs without holes.
    double requested_start_time = 0;   // the times the instance was asked for at creation
    double requested_end_time = 0;
    double unpadded_start_time = 0;
    double unpadded_end_time = 0;
    double undo_start_time = 0;        // the times before the last undoable change
    double undo_end_time = 0;
    double selection_sequence = 0;
    double undo_click_time = 0;
    double event_time = 0;                // the real time of the coding event, in seconds; 0 when none
    Handle note_text = nullptr;        // at most kMaximumInstanceTextBytes; owned; null until used: empty
    Handle note_text_undo = nullptr;   // owned; null: empty
    CFRef<CFStringRef> free_text_undo;
    CFRef<CFStringRef> xml_source_path;   // the XML file the instance was imported from
    SInt32 padded = 0;
    SInt32 live_matrix_flag = 0;
    SInt32 selection_order = 0;
    SInt32 remembered_selection = 0;
    SInt32 fake = 0;
    SInt32 merged = 0;                 // 1 on an instance that absorbed another
    SInt32 manually_edited = 0;           // read as its low byte
    SInt32 free_text_undo_flag = 0;
    SInt32 matrix_counted = 0;
    SInt32 matrix_selected = 0;
    SInt32 existing_mark = 0;
    SInt32 xml_auto_import = 0;
    SInt32 event_count = 0;               // the application's event count at creation
    UInt8 just_deleted = 0;
    UInt8 note_text_undo_flag = 0;     // 1: the instance undo exchanges note_text and note_text_undo
    UInt8 search_highlight = 0;
    UInt8 sort_flag = 0;

    instance_STRUCT() = default;
    ~instance_STRUCT();
    // Records come from blocks of many, taken in address order, so that the records of a row
    // mostly lie together and a pass over their times reads memory in order. Null when memory
    // runs out.
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;
    static void operator delete(void* record) noexcept;
    instance_STRUCT(const instance_STRUCT&) = delete;
    instance_STRUCT& operator=(const instance_STRUCT&) = delete;

    // The unique id: empty until the timeline stamps or sets it (Time_Line__::Set_Instance_Unique_ID_if_0,
    // Time_Line__::Set_Instance_Unique_ID), so that the timeline's index of ids stays true.
    ConstStr255Param unique_ID() const { return unique_ID_.get(); }

    // The instance text for writing, made empty on first use; null when memory runs out.
    Handle noteText();

    bool is_deleted() const { return start_time >= kInstanceDeletedTime; }
    bool is_visible() const { return start_time < kInstanceDeletedTime && end_time < kInstanceDeletedTime; }

    // Marks a change of the record's times, labels or id on its row (row_struct::changed);
    // nothing for a record in no row.
    void changed();
    // The row revision at which the record last changed or came into its row.
    std::uint64_t revision() const { return revision_; }

    // The drawing attached to the instance, as archived in the timeline file ("drawing data"); null
    // without one. setDrawing keeps a copy (null removes the drawing).
    CFDataRef drawing() const { return drawing_.get(); }
    void setDrawing(CFDataRef drawing);
    // Whether the instance carries a drawing that is not empty.
    bool hasDrawing() const { return drawing_ && CFDataGetLength(drawing_.get()) > 0; }

private:
    void storeUniqueID(ConstStr255Param id)
    {
        unique_ID_.assign(id);
        changed();
    }

    CFRef<CFDataRef> drawing_;
    std::uint64_t revision_ = 0;
};
