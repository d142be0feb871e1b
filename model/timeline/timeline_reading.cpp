// Reading the timeline dictionary into a timeline.
#include "timeline_reading.h"

#include "core/error_log.h"
#include "core/flags.h"
#include "dictionary_values.h"
#include "model/services.h"
#include "platform/cf/null.h"
#include "platform/cf/number.h"
#include "row_instances_copy.h"
#include "streamed_instances.h"
#include "time_line.h"
#include "time_transform.h"
#include "timeline_change.h"
#include "timeline_dictionary.h"
#include "timeline_keys.h"
#include "timeline_rows_xml.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

using timeline::arrayValue;
using timeline::copyUniqueID;
using timeline::dictionaryAt;
using timeline::dictionaryValue;
using timeline::flagValue;
using timeline::InstanceFieldReader;
using timeline::InstanceFields;
using timeline::integerValue;
using timeline::ofType;
using timeline::realOf;
using timeline::realValue;
using timeline::storedRect;
using timeline::StreamedInstances;
using timeline::stringValue;

namespace {

namespace keys = timeline::keys;

constexpr SInt32 kLowestTransformRefused = 6;
constexpr SInt32 kCategoryWidthMinimum = 125;
constexpr SInt32 kCategoryWidthMaximum = 1200;

// A path kept from a document as it stands, of bounded length; else null. Only a local file URL
// is ever opened from it.
CFStringRef pathValue(CFDictionaryRef dictionary, CFStringRef key)
{
    CFStringRef text = stringValue(dictionary, key);
    if (!text || CFStringGetLength(text) > kMaximumDictionaryPathLength)
        return nullptr;
    return text;
}

// ---- Bounds ----

// Whether the label entries of an instance stay within the bounds, adding them to labels.
bool labelsWithinBounds(CFArrayRef labelEntries, CFIndex& labels)
{
    labels += CFArrayGetCount(labelEntries);
    if (labels > kMaximumDictionaryTimelineLabels)
        return false;
    for (CFIndex l = 0; l < CFArrayGetCount(labelEntries); ++l) {
        const void* path = CFArrayGetValueAtIndex(labelEntries, l);
        if (path && CFGetTypeID(path) == CFArrayGetTypeID() &&
            CFArrayGetCount(static_cast<CFArrayRef>(path)) > kMaximumDictionaryLabelPathStrings)
            return false;
    }
    return true;
}

// An instance of these stored times that would be added at or after the deleted-instance time:
// the model would hold it as deleted, and the next save would drop it.
bool isLate(double storedStart, double storedEnd, SInt32 selector)
{
    const double start = KQWobLoad(storedStart, selector);
    const double end = KQWobLoad(storedEnd, selector);
    return end != 0 && end > start && end >= kInstanceDeletedTime;
}

bool isLate(const InstanceFields& entry, SInt32 selector)
{
    return isLate(realOf(entry.start), realOf(entry.end), selector);
}

using timeline::ReadingVerdict;

// The bounds for rows written straight from a timeline.
ReadingVerdict boundsVerdict(const TimelineRowsXML::Extent& extent)
{
    const bool tooLarge = extent.rows > kMaximumDictionaryTimelineRows || extent.instances > kMaximumDictionaryTimelineInstances ||
                          extent.labels > kMaximumDictionaryTimelineLabels || extent.longestPath > kMaximumDictionaryLabelPathStrings;
    return tooLarge ? ReadingVerdict::tooLarge : ReadingVerdict::readable;
}

ReadingVerdict boundsVerdict(CFDictionaryRef dictionary)
{
    if (const TimelineRowsXML* written = TimelineRowsXML::of(CFDictionaryGetValue(dictionary, keys::rows)))
        return boundsVerdict(written->extent());
    CFArrayRef rows = arrayValue(dictionary, keys::rows);
    if (!rows)
        return CFDictionaryContainsKey(dictionary, keys::rows) ? ReadingVerdict::damagedRows : ReadingVerdict::readable;
    if (CFArrayGetCount(rows) > kMaximumDictionaryTimelineRows)
        return ReadingVerdict::tooLarge;
    const SInt32 selector = static_cast<SInt32>(integerValue(dictionary, keys::time_transform));
    const CFStringRef instancesKey = keys::instances;
    CFIndex instances = 0;
    CFIndex labels = 0;
    bool late = false;
    InstanceFieldReader reader;
    for (CFIndex r = 0; r < CFArrayGetCount(rows); ++r) {
        const CFDictionaryRef row = dictionaryAt(rows, r);
        if (const StreamedInstances* streamed = StreamedInstances::of(row ? CFDictionaryGetValue(row, instancesKey) : nullptr)) {
            instances += streamed->count();
            if (instances > kMaximumDictionaryTimelineInstances)
                return ReadingVerdict::tooLarge;
            for (const StreamedInstances::Entry& entry : streamed->entries()) {
                const CFArrayRef labelEntries = streamed->values(entry).labels.get();
                if (labelEntries && !labelsWithinBounds(labelEntries, labels))
                    return ReadingVerdict::tooLarge;
                late = late || isLate(entry.start, entry.end, selector);
            }
            continue;
        }
        CFArrayRef entries = arrayValue(row, instancesKey);
        if (!entries)
            continue;
        instances += CFArrayGetCount(entries);
        if (instances > kMaximumDictionaryTimelineInstances)
            return ReadingVerdict::tooLarge;
        for (CFIndex n = 0; n < CFArrayGetCount(entries); ++n) {
            const CFDictionaryRef entry = dictionaryAt(entries, n);
            if (!entry)
                continue;
            const InstanceFields fields = reader.read(entry);
            const auto labelEntries = static_cast<CFArrayRef>(ofType(fields.labels, CFArrayGetTypeID()));
            if (labelEntries && !labelsWithinBounds(labelEntries, labels))
                return ReadingVerdict::tooLarge;
            late = late || isLate(fields, selector);
        }
    }
    return late ? ReadingVerdict::lateInstances : ReadingVerdict::readable;
}

}  // namespace

bool timeline::Dictionary_Within_Bounds(CFDictionaryRef dictionary)
{
    return boundsVerdict(dictionary) != ReadingVerdict::tooLarge;
}

namespace {

bool isNonEmptyString(const void* element)
{
    return element && CFGetTypeID(element) == CFStringGetTypeID() &&
           CFStringGetLength(static_cast<CFStringRef>(element)) > 0;
}

// The non-empty strings of a label entry (the entry itself when it holds nothing else); null when none.
CFRef<CFArrayRef> labelPath(const void* entry)
{
    if (!entry || CFGetTypeID(entry) != CFArrayGetTypeID())
        return {};
    const auto strings = static_cast<CFArrayRef>(entry);
    const CFIndex count = CFArrayGetCount(strings);
    CFIndex kept = 0;
    while (kept < count && isNonEmptyString(CFArrayGetValueAtIndex(strings, kept)))
        ++kept;
    if (kept == count)
        return count > 0 ? CFRef<CFArrayRef>::retain(strings) : CFRef<CFArrayRef>{};
    auto path = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    for (CFIndex n = 0; n < count; ++n) {
        const void* element = CFArrayGetValueAtIndex(strings, n);
        if (isNonEmptyString(element))
            CFArrayAppendValue(path.get(), element);
    }
    return CFArrayGetCount(path.get()) > 0 ? CFRef<CFArrayRef>::retain(path.get()) : CFRef<CFArrayRef>{};
}

// Adds an instance of the times with a copy of the note; its labels and id are the caller's. The
// record with its slot, or null when the times make no instance.
instance_STRUCT* addInstance(Time_Line__& timeline, SInt32 row, double start, double end, CFStringRef note, SInt32& slot)
{
    if (!(end != 0 && end > start))
        return nullptr;
    slot = timeline.Add_Instance(row, start, end, 0, 0);
    instance_STRUCT* record = timeline.Get_instance_struct_Handle(row, slot);
    if (record && note)
        record->free_text = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, note));
    return record;
}

// The labels of the instances of one row, made from their label entries as
// XLABEL__Add_CF_Array (type 1, second value 14, undo value 1, no overlap marks) makes them from
// each entry's path. The entries of a document share their label paths, so an entry met before is
// known by its address: the row being read holds every entry, unchanged, until it is built, and a
// reader serves that one row.
class RowLabelReader {
public:
    RowLabelReader(Time_Line__& timeline, SInt32 row) : timeline_(timeline), row_(row), batch_(timeline.Label_Batch(1, 14, 1)) {}

    // Appends to the record of the slot a label for each entry that makes one, in order.
    template <typename Entries>
    void add(instance_STRUCT& record, SInt32 slot, const Entries& entries)
    {
        pending_.clear();
        for (const auto& entry : entries)
            take(entry);
        if (pending_.empty())
            return;
        batch_.append(record, pending_);
        if (!announced_)
            modelServices().timelineWindow.update_linked_label_windows(timeline_, row_, slot);
        announced_ = true;
    }

private:
    struct Known {
        const void* entry = nullptr;
        const timeline::LabelBatch::Texts* texts = nullptr;
        bool invalid = false;   // a path whose strings clean to nothing
    };
    static constexpr int kKnownBits = 8;

    void take(const CFRef<CFArrayRef>& entry) { take(entry.get()); }
    void take(const void* entry)
    {
        const auto address = reinterpret_cast<std::uintptr_t>(entry);
        Known& known = known_[(address >> 4) * 0x9E3779B97F4A7C15ULL >> (64 - kKnownBits)];
        if (known.entry != entry) {
            const auto path = labelPath(entry);
            known = {entry, path ? batch_.resolvePath(path.get()) : nullptr, false};
            known.invalid = path && !known.texts;
        }
        if (known.texts)
            pending_.push_back(known.texts);
        else if (known.invalid)
            Bug(CFSTR("invalid label:"));
    }

    Time_Line__& timeline_;
    SInt32 row_;
    timeline::LabelBatch batch_;
    std::array<Known, std::size_t(1) << kKnownBits> known_{};
    std::vector<const timeline::LabelBatch::Texts*> pending_;
    bool announced_ = false;
};

// Adds the instance of the stored times with its note, drawing and labels (each may be null); its
// id is the caller's. The record, or null.
instance_STRUCT* addStoredInstance(Time_Line__& timeline, SInt32 row, double storedStart, double storedEnd, CFStringRef note,
                                   CFDataRef drawing, CFArrayRef labels, RowLabelReader& rowLabels)
{
    const SInt32 selector = timeline.time_transform_selector();
    const double start = KQWobLoad(storedStart + timeline.load_time_offset(), selector);
    const double end = KQWobLoad(storedEnd + timeline.load_time_offset(), selector);
    SInt32 slot = 0;
    instance_STRUCT* record = addInstance(timeline, row, start, end, note, slot);
    if (record)
        record->setDrawing(drawing);
    if (record && labels)
        rowLabels.add(*record, slot, labels->values());
    return record;
}

// Adds the entry's instance with its note and labels; its id is the caller's. The record, or null.
instance_STRUCT* addInstance(Time_Line__& timeline, SInt32 row, const InstanceFields& entry, RowLabelReader& rowLabels)
{
    return addStoredInstance(timeline, row, realOf(entry.start), realOf(entry.end),
                             static_cast<CFStringRef>(ofType(entry.note, CFStringGetTypeID())),
                             static_cast<CFDataRef>(ofType(entry.drawing, CFDataGetTypeID())),
                             static_cast<CFArrayRef>(ofType(entry.labels, CFArrayGetTypeID())), rowLabels);
}

instance_STRUCT* addInstance(Time_Line__& timeline, SInt32 row, const StreamedInstances& streamed,
                             const StreamedInstances::Entry& entry, RowLabelReader& rowLabels)
{
    const StreamedInstances::Values& values = streamed.values(entry);
    return addStoredInstance(timeline, row, entry.start, entry.end, values.note.get(), values.drawing.get(), values.labels.get(),
                             rowLabels);
}

// Adds the copied instance with its note and labels; its id is the caller's. The record, or null.
instance_STRUCT* addInstance(Time_Line__& timeline, SInt32 row, const RowInstancesCopy& copy,
                             const RowInstancesCopy::Instance& instance, RowLabelReader& labels)
{
    SInt32 slot = 0;
    instance_STRUCT* record = addInstance(timeline, row, instance.start, instance.end, instance.note.get(), slot);
    if (!record)
        return nullptr;
    record->setDrawing(instance.drawing.get());
    labels.add(*record, slot, copy.labels(instance));
    return record;
}

// The row an entry of "rows" goes to: the row of its name when combining by name, else a new one.
SInt32 rowFor(Time_Line__& timeline, CFStringRef name)
{
    if (timeline.combine_by_name() && timeline.Number_Code_Rows() > 0 && name) {
        if (const SInt32 row = timeline.Get_Row_with_category_Name_cf(name))
            return row;
    }
    const SInt32 row = timeline.Add_Row();
    return row == 0 ? 0 : timeline.Number_Code_Rows();
}

RGBColor rowColour(CFDictionaryRef colour)
{
    const auto component = [&](CFStringRef key) { return static_cast<UInt16>(integerValue(colour, key) & 0xFFFF); };
    return RGBColor{component(keys::red), component(keys::green), component(keys::blue)};
}

// The timeline's note and its window's last rectangle; files written before the note was kept
// have neither key: no note.
void readNote(Time_Line__& timeline, CFDictionaryRef dictionary)
{
    if (CFStringRef note = stringValue(dictionary, keys::timeline_note))
        timeline.set_c_note_text(CFRef<CFStringRef>::adopt(CFStringCreateCopy(nullptr, note)));
    if (CFDictionaryRef stored = dictionaryValue(dictionary, keys::window_rectangle_note))
        timeline.set_c_note_window_rect(storedRect(stored));
}

// Adds the row of an entry of "rows", with its instances.
SInt32 readRow(Time_Line__& timeline, CFDictionaryRef entry)
{
    if (!entry)
        return -1;
    CFStringRef name = stringValue(entry, keys::row_name);
    const SInt32 row = rowFor(timeline, name);
    if (row == 0)
        return 0;
    if (name)
        timeline.Set_Row_Name_cf(row, name, 1);
    if (CFStringRef id = stringValue(entry, keys::unique_ID))
        copyUniqueID(id, timeline.Get_Handle_to_row_struct(row)->unique_ID);
    timeline.Set_Row_Colour_v2(row, rowColour(dictionaryValue(entry, keys::color)));
    std::vector<instance_STRUCT*> identified;
    RowLabelReader labels(timeline, row);
    const auto identify = [&identified](instance_STRUCT* record, ConstStr255Param id) {
        if (!record || id[0] == 0)
            return;
        Time_Line__::storeInstanceIDUnindexed(*record, id);
        identified.push_back(record);
    };
    // Ids are indexed after the row's instances, so that the index entries lie together.
    const void* held = CFDictionaryGetValue(entry, keys::instances);
    if (const RowInstancesCopy* copy = RowInstancesCopy::of(held)) {
        identified.reserve(copy->instances().size());
        for (const RowInstancesCopy::Instance& instance : copy->instances())
            identify(addInstance(timeline, row, *copy, instance, labels), copy->uniqueID(instance));
    } else if (const StreamedInstances* streamed = StreamedInstances::of(held)) {
        identified.reserve(streamed->entries().size());
        for (const StreamedInstances::Entry& stored : streamed->entries())
            identify(addInstance(timeline, row, *streamed, stored, labels), streamed->uniqueID(stored));
    } else {
        CFArrayRef instances = arrayValue(entry, keys::instances);
        const CFIndex count = instances ? CFArrayGetCount(instances) : 0;
        identified.reserve(static_cast<std::size_t>(count));
        InstanceFieldReader reader;
        for (CFIndex n = 0; n < count; ++n) {
            const CFDictionaryRef instance = dictionaryAt(instances, n);
            if (!instance)
                continue;
            const InstanceFields fields = reader.read(instance);
            instance_STRUCT* record = addInstance(timeline, row, fields, labels);
            const auto id = static_cast<CFStringRef>(ofType(fields.id, CFStringGetTypeID()));
            Str255 bytes{};
            if (id)
                copyUniqueID(id, bytes);
            identify(record, bytes);
        }
    }
    timeline.indexStoredInstanceIDs(identified);
    return 0;
}

}  // namespace

SInt32 Time_Line__::Timeline_Dictionary__Add_a_timeline_row_from_a_dictionary(CFDictionaryRef entry)
{
    return readRow(*this, entry);
}

SInt32 KQGetCategoryWidth(CFDictionaryRef dictionary)
{
    const SInt64 width = integerValue(dictionary, keys::category_width, kCategoryWidthMinimum);
    return static_cast<SInt32>(std::clamp<SInt64>(width, kCategoryWidthMinimum, kCategoryWidthMaximum));
}

SInt32 TIMELINE_DICTIONARY__Add_Row_and_instance_data_to_timeline(Time_Line__& timeline, CFDictionaryRef dictionary)
{
    CFArrayRef rows = arrayValue(dictionary, keys::rows);
    readNote(timeline, dictionary);
    for (CFIndex r = 0; rows && r < CFArrayGetCount(rows); ++r) {
        if (CFDictionaryRef row = dictionaryAt(rows, r))
            timeline.Timeline_Dictionary__Add_a_timeline_row_from_a_dictionary(row);
    }
    return 0;
}

namespace timeline {

ReadingVerdict Reading_Verdict(CFDictionaryRef dictionary)
{
    if (integerValue(dictionary, keys::time_transform) >= kLowestTransformRefused)
        return ReadingVerdict::newerVersion;
    return boundsVerdict(dictionary);
}

CFRef<CFMutableArrayRef> Take_Rows(CFRef<CFDictionaryRef>& dictionary)
{
    CFArrayRef rows = arrayValue(dictionary.get(), keys::rows);
    if (!rows)
        return {};
    auto taken = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutableCopy(nullptr, 0, rows));
    auto rest = CFRef<CFMutableDictionaryRef>::adopt(CFDictionaryCreateMutableCopy(nullptr, 0, dictionary.get()));
    CFDictionaryRemoveValue(rest.get(), keys::rows);
    dictionary = CFRef<CFDictionaryRef>::retain(rest.get());
    return taken;
}

void Read_Timeline_Values(Time_Line__& timeline, CFDictionaryRef dictionary, CFMutableArrayRef rows)
{
    if (CFStringRef id = stringValue(dictionary, keys::timeline_unique_ID)) {
        Str255 bytes{};
        copyUniqueID(id, bytes);
        timeline.set_unique_ID(bytes);
    }
    if (!g_QUICK_OPEN_TIMELINES_for_SEARCH) {
        if (CFStringRef linked = pathValue(dictionary, keys::linked_movie_path))
            timeline.set_linked_movie_path(CFRef<CFStringRef>::adopt(CFStringCreateCopy(nullptr, linked)));
    }
    readNote(timeline, dictionary);
    for (CFIndex r = 0; rows && r < CFArrayGetCount(rows); ++r) {
        if (CFDictionaryRef row = dictionaryAt(rows, r))
            timeline.Timeline_Dictionary__Add_a_timeline_row_from_a_dictionary(row);
        CFArraySetValueAtIndex(rows, r, NSNull::null());
    }
}

void Read_Controls(Time_Line__& t, CFDictionaryRef dictionary)
{
    CFDictionaryRef controls = dictionaryValue(dictionary, keys::controls);
    if (!controls)
        return;
    t.set_append_slow_motion(flagValue(controls, keys::append_slow));
    t.set_static_text(flagValue(controls, keys::static_text));
    t.set_overlay_text(flagValue(controls, keys::overlay_text));
    t.set_show_instance_notes(flagValue(controls, keys::instance_notes) && !t.append_slow_motion());
    t.set_instance_note_lines(static_cast<SInt32>(std::max<SInt64>(integerValue(controls, keys::instance_notes_lines), 1)));
    const double offset = realValue(controls, keys::movie_time_seconds_offset);
    t.set_movie_time_seconds_offset(std::isfinite(offset) ? offset : 0);
    t.set_timecode_use_frames_for_display(flagValue(controls, keys::use_frames_for_display));
    t.set_timecode_draw_time_for_movie_time(flagValue(controls, keys::draw_time_for_movie_time));
    const SInt64 mode = integerValue(controls, keys::merge_sequential_or_selection);
    t.set_movie_making_mode(mode >= 1 && mode <= 4 ? static_cast<SInt32>(mode) : 1);
    t.set_strip_marker_red_1(realValue(controls, keys::strip_marker_red_1));
    t.set_strip_marker_red_2(realValue(controls, keys::strip_marker_red_2));
    t.set_strip_marker_black_1(realValue(controls, keys::strip_marker_black_1));
    t.set_strip_marker_black_2(realValue(controls, keys::strip_marker_black_2));
}

void Read_Remembered_View(Time_Line__& timeline, CFDictionaryRef dictionary)
{
    timeline.set_remembered_view_current(realValue(dictionary, keys::movie_view_current_time));
    timeline.set_remembered_view_start(realValue(dictionary, keys::movie_view_start_time));
    timeline.set_remembered_view_end(realValue(dictionary, keys::movie_view_end_time));
    timeline.set_row_name_column_width_setting(KQGetCategoryWidth(dictionary));
}

void Begin_Reading(Time_Line__& timeline, CFDictionaryRef dictionary)
{
    timeline.set_suppress_change_notices(1);
    timeline.set_is_opening_from_file(1);
    timeline.set_time_transform_selector(static_cast<SInt32>(integerValue(dictionary, keys::time_transform)));
    timeline.set_file_version(0);
}

void Finish_Reading(Time_Line__& timeline)
{
    timeline.set_time_transform_selector(0);
    timeline.set_suppress_change_notices(0);
    timeline.set_is_opening_from_file(0);
    timeline.set_changed_since_save(0);
    timeline.set_instances_changed(0);
    if (!g_QUICK_OPEN_TIMELINES_for_SEARCH)
        postTimelinesReread();
}

Rect Stored_Movie_Rectangle(CFDictionaryRef dictionary)
{
    CFDictionaryRef stored = dictionaryValue(dictionary, keys::window_rectangle_movie);
    if (!stored || g_QUICK_OPEN_TIMELINES_for_SEARCH)
        return Rect{100, 0, 340, 320};
    const auto side = [&](CFStringRef key) { return static_cast<SInt16>(std::clamp<SInt64>(integerValue(stored, key), -32768, 32767)); };
    return Rect{side(keys::top), side(keys::left), static_cast<SInt16>(std::max(side(keys::bottom) - kStoredMovieBarHeight, -32768)),
                side(keys::right)};
}

}  // namespace timeline
