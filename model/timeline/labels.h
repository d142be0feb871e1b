// The labels of an instance: the label record, the ordered list an instance owns, and what the
// model itself needs of them (counting the visible ones, appending the labels of one instance to
// another when instances merge, copying one label's values, the shared reading helpers). A
// label's path holds the label name first, then its groups from the innermost outwards; two paths
// match when both exist, hold the same number of strings (at least one) and equal strings at each
// index, compared exactly. Labels are added, queried and purged of duplicates through Time_Line__
// (timeline/time_line.h); reading and writing them by position is in timeline/instance_labels.h,
// hiding, undo, order and deletion in timeline/label_hiding.h; the commands and the label edit
// window links are here. Main thread only.
#pragma once

#include "platform/cf/array.h"
#include "platform/cf/string.h"
#include "platform/toolbox/memory.h"
#include "platform/cf/types.h"
#include "platform/toolbox/window_ref.h"

#include <atomic>
#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class NSWindow;
struct instance_STRUCT;

// A label's byte text: none until set, then bytes that are replaced, never changed in place, so
// that copies of a label (and the labels a batch makes of one text) share them. Any thread may
// copy one; one object is not changed from two threads at once.
class LabelByteText {
public:
    LabelByteText() = default;
    LabelByteText(std::string_view bytes);   // NOLINT: set from any string
    LabelByteText(const char* bytes) : LabelByteText(std::string_view(bytes)) {}   // NOLINT
    LabelByteText(const std::string& bytes) : LabelByteText(std::string_view(bytes)) {}   // NOLINT
    LabelByteText(const LabelByteText& other) noexcept;
    LabelByteText& operator=(const LabelByteText& other) noexcept;
    ~LabelByteText();

    void emplace(std::string_view bytes) { *this = LabelByteText(bytes); }
    void emplace(const char* bytes, std::size_t length) { emplace(std::string_view(bytes, length)); }
    explicit operator bool() const { return shared_ != nullptr; }
    // The bytes; only when set.
    std::string_view operator*() const { return shared_->bytes; }
    friend bool operator==(const LabelByteText& text, std::string_view bytes) { return text && *text == bytes; }

private:
    struct Shared {
        std::atomic<std::size_t> holders{1};
        std::string bytes;
    };
    Shared* shared_ = nullptr;
};

// One label of an instance. Its byte text, its string and its path (and the path's strings) may
// be shared with copies of the label: once stored they are replaced, never changed in place
// (timeline::pathForEdit gives a path of its own to change).
class xLabels_class__ {
public:
    SInt32 label_type = 0;                            // 1: a text label
    SInt32 label_code = 0;                            // stored and copied, never interpreted
    LabelByteText c_label_Str;                        // the text in the interface encoding, up to a 0; none until set
    CFRef<CFMutableStringRef> c_label_cfMut;          // the text; shared, never changed in place
    CFRef<CFMutableArrayRef> c_LABELS_mut_array;      // the path: label name, then its groups outwards; shared
    SInt32 visible = 1;                               // 0 while hidden
    SInt32 undo_state = 0;
    SInt32 special_marker = 0;
    UInt8 edit_selected = 0;
    SInt32 undo_position = 0;
    SInt32 matched = 0;
    double event_time = 0;

    xLabels_class__() = default;
    // Labels come from blocks of many (timeline/slot_pool.h): a copy makes no heap search and the
    // labels made together lie together. Throws std::bad_alloc when memory runs out.
    static void* operator new(std::size_t size);
    static void operator delete(void* label) noexcept;
    xLabels_class__(const xLabels_class__&) = delete;
    xLabels_class__& operator=(const xLabels_class__&) = delete;

    // A new byte text from the string, by Copy_CFString_to_pStr: empty when the text needs more
    // than 255 bytes. -1 without a string, else 0.
    SInt32 Copy_Label_CF_to_cStr();
    // A new string decoded from the byte text in the interface encoding (null when the bytes do
    // not decode). Nothing without a byte text. 0.
    SInt32 Copy_Label_cStr_to_CF();
};

// Copies type, code, visibility, undo state, marker and the byte text from source to target, which
// shares the source's string and path (no path for an empty one); the target's edit selection,
// remembered position, match mark and event time stay. 0; -1 (logged) when either is null.
SInt32 XLABEL__Copy_SPECIFIC_values_from_label_to_label(const xLabels_class__* source, xLabels_class__* target);

// The labels of one instance in their order (absolute position n is element n - 1); owned.
using xLabels_list = std::vector<std::unique_ptr<xLabels_class__>>;

namespace timeline {

// Whether two label paths match (see above); false when either is null or empty.
bool labelPathsMatch(CFArrayRef a, CFArrayRef b);
// A hash of the path's elements, equal for paths that match.
std::size_t labelPathHash(CFArrayRef path);

// The texts of the labels added to one timeline: one path and one string (its element 0) per
// distinct path, compared by value, so that the labels of one name share them; stored texts are
// never changed in place. Main thread only.
class LabelTextPool {
public:
    struct Texts {
        CFRef<CFMutableStringRef> text;
        CFRef<CFMutableArrayRef> path;
        // The text's byte form, made when first asked for, and the encoding it was made in.
        mutable LabelByteText bytes;
        mutable CFStringEncoding bytes_encoding = 0;
    };
    // The pool's texts for the path (not empty), which the pool keeps the first time.
    const Texts& intern(CFRef<CFMutableArrayRef> path);
    // The pool's texts for a path of the same strings, or null. A path found needs no cleaning:
    // the pool holds only cleaned paths.
    const Texts* find(CFArrayRef path) const;

private:
    // Forgets the texts no label holds any longer, once the pool has doubled since the last time.
    void dropUnusedWhenGrown();

    struct Hash {
        std::size_t operator()(CFArrayRef path) const { return labelPathHash(path); }
    };
    struct Equal {
        bool operator()(CFArrayRef a, CFArrayRef b) const { return CFEqual(a, b); }
    };
    std::unordered_map<CFArrayRef, Texts, Hash, Equal> texts_;   // keyed by the held path
    std::size_t kept_after_drop_ = 0;
};

// The labels of many new instances, made from their texts or paths as XLABEL__Add_CF_Array makes
// them (a one-string path of the text, or the path's strings, without carriage returns, line feeds
// and NULs and without the strings left empty, taken from the timeline's pool): each distinct text
// or path is cleaned, pooled and given its byte form once. A batch comes from its timeline
// (Time_Line__::Label_Batch) and serves only it. Main thread only.
class LabelBatch {
public:
    // The texts of one label, as the batch made them.
    struct Texts {
        CFRef<CFMutableStringRef> text;
        CFRef<CFMutableArrayRef> path;
        LabelByteText bytes;
    };

    LabelBatch(LabelTextPool& pool, SInt32 type, SInt32 code, SInt32 undo)
        : pool_(pool), type_(type), code_(code), undo_(undo)
    {
    }
    // Appends to labels the texts of one label for each string of texts that is not empty once
    // cleaned, in order; other entries are skipped (a developer log line for a string that cleans
    // to nothing). Throws std::bad_alloc when memory runs out.
    void resolve(CFArrayRef texts, std::vector<const Texts*>& labels);
    // The texts of a label of the path (not empty); null when its strings clean to nothing.
    // Throws std::bad_alloc when memory runs out.
    const Texts* resolvePath(CFArrayRef path);
    // Appends the labels to the record, in order. Throws std::bad_alloc when memory runs out.
    void append(instance_STRUCT& record, std::span<const Texts* const> labels) const;

private:
    const Texts* made(CFStringRef text);
    const Texts* withBytes(const LabelTextPool::Texts& pooled);

    LabelTextPool& pool_;
    SInt32 type_;
    SInt32 code_;
    SInt32 undo_;
    // Hashed also when there are few: the standard hash of strings compares a few one by one.
    struct CharactersHash {
        std::size_t operator()(const std::u16string& text) const { return std::hash<std::u16string>{}(text); }
    };
    // By the characters of the texts given; null for a text that cleans to nothing.
    std::unordered_map<std::u16string, const Texts*, CharactersHash> made_;
    // The texts made, by the pool's path (which they hold, so that the pool keeps it).
    std::unordered_map<CFArrayRef, std::unique_ptr<Texts>> by_pooled_path_;
};

// Appends to target a copy of every visible label of source that has a path, in order: type,
// code, visibility, marker, texts and path copied, undo state 1. With skipDuplicates, a label
// whose path matches a visible label of the target is left out. The source keeps its labels.
void appendVisibleLabels(const instance_STRUCT& source, instance_STRUCT& target, bool skipDuplicates);
// The same for the sources one after another, as many appends leave it.
void appendVisibleLabels(std::span<const instance_STRUCT* const> sources, instance_STRUCT& target, bool skipDuplicates);

// The number of visible labels of the instance, of every type.
SInt32 visibleLabelCount(const instance_STRUCT& instance);

// Gives the label a path of its own (a new array of the same strings) and returns it for changing;
// null when the label has no path.
CFMutableArrayRef pathForEdit(xLabels_class__& label);
// A new mutable array of mutable copies of the path's strings; null for a null or empty path.
CFMutableArrayRef copyLabelPath(CFArrayRef path);
// The label's name: path element 0 when the path has one, else its string; null when neither.
CFStringRef labelName(const xLabels_class__& label);
// The label's byte text up to its terminating 0; empty without one.
std::string_view labelByteText(const xLabels_class__& label);
// The text upper-cased with its diacritical marks removed, byte for byte (the platform's text
// utilities).
std::string foldCaseAndMarks(std::string_view text);

// The visible rank (from 1) of the first visible label that passes the test, or 0; its absolute
// position goes to *absolute when given.
template <typename Test>
SInt32 firstVisibleLabel(const xLabels_list& labels, SInt32* absolute, Test passes)
{
    SInt32 visible = 0;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const xLabels_class__* label = labels[i].get();
        if (!label || !label->visible)
            continue;
        ++visible;
        if (passes(*label)) {
            if (absolute)
                *absolute = static_cast<SInt32>(i + 1);
            return visible;
        }
    }
    return 0;
}

}  // namespace timeline

// The selected instances of a timeline and the duplicated labels among them.
struct DuplicateLabelCount {
    SInt32 instances = 0;
    SInt32 duplicates = 0;
};

