// Opening a timeline from its dictionary.
#include "timeline/documents/opening.h"
#include "timeline/window/timeline_toolbar.h"

#include "spreadsheet/labels_tree.h"
#include "core/error_log.h"
#include "core/files/file_existence.h"
#include "core/files/file_extensions.h"
#include "core/files/file_paths.h"
#include "core/flags.h"
#include "core/files/package_movie.h"
#include "core/window_calls.h"
#include "core/window_types.h"
#include "drawing/instance_drawings.h"
#include "drawing/kq_drawing.h"
#include "moviewindow/source/source_movie_window.h"
#include "platform/appkit/services/file_data.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/null.h"
#include "platform/cf/number.h"
#include "platform/cf/plist.h"
#include "timeline/documents/source_movie.h"
#include "model/timeline/dictionary_values.h"
#include "model/timeline/labels.h"
#include "model/timeline/row_instances_copy.h"
#include "model/timeline/streamed_instances.h"
#include "model/timeline/timeline_rows_xml.h"
#include "model/timeline/time_line.h"
#include "model/timeline/timeline_dictionary.h"
#include "model/timeline/time_transform.h"
#include "model/capture/services.h"
#include "ui/windows/window_timeline.h"
#include "timeline/window/timeline_window.h"
#include "timeline/window/timeline_window_state.h"
#include "ui/dialogs/file_failures.h"
#include "ui/dialogs/messages.h"
#include "ui/windows/window_existence.h"
#include "ui/windows/window_registry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <utility>
#include <vector>

using timeline::arrayValue;
using timeline::copyUniqueID;
using timeline::InstanceFieldReader;
using timeline::InstanceFields;
using timeline::ofType;
using timeline::realOf;
using timeline::StreamedInstances;
using timeline::dictionaryAt;
using timeline::dictionaryValue;
using timeline::flagValue;
using timeline::integerValue;
using timeline::realValue;
using timeline::storedRect;
using timeline::stringValue;

namespace {

constexpr SInt32 kLowestTransformRefused = 6;
constexpr SInt32 kCategoryWidthMinimum = 125;
constexpr SInt32 kCategoryWidthMaximum = 1200;
constexpr CFIndex kShortestSearchedMoviePath = 6;
// A stored window rectangle narrower or lower than this is not applied.
constexpr SInt16 kSmallestStoredWindowSide = 20;
constexpr double kShortestFakeDuration = 1.0;

// A path kept from a document as it stands, of bounded length; else null. Only a local file URL
// is ever opened from it.
CFStringRef pathValue(CFDictionaryRef dictionary, CFStringRef key)
{
    CFStringRef text = stringValue(dictionary, key);
    if (!text || CFStringGetLength(text) > kMaximumDictionaryPathLength)
        return nullptr;
    return text;
}

// ---- Rows and instances ----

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

enum class Verdict { readable, tooLarge, lateInstances, damagedRows };

// The bounds for rows written straight from a timeline.
Verdict boundsVerdict(const TimelineRowsXML::Extent& extent)
{
    const bool tooLarge = extent.rows > kMaximumDictionaryTimelineRows || extent.instances > kMaximumDictionaryTimelineInstances ||
                          extent.labels > kMaximumDictionaryTimelineLabels || extent.longestPath > kMaximumDictionaryLabelPathStrings;
    return tooLarge ? Verdict::tooLarge : Verdict::readable;
}

Verdict boundsVerdict(CFDictionaryRef dictionary)
{
    if (const TimelineRowsXML* written = TimelineRowsXML::of(CFDictionaryGetValue(dictionary, CFSTR("rows"))))
        return boundsVerdict(written->extent());
    CFArrayRef rows = arrayValue(dictionary, CFSTR("rows"));
    if (!rows)
        return CFDictionaryContainsKey(dictionary, CFSTR("rows")) ? Verdict::damagedRows : Verdict::readable;
    if (CFArrayGetCount(rows) > kMaximumDictionaryTimelineRows)
        return Verdict::tooLarge;
    const SInt32 selector = static_cast<SInt32>(integerValue(dictionary, CFSTR("wob")));
    const CFStringRef instancesKey = CFSTR("instances");
    CFIndex instances = 0;
    CFIndex labels = 0;
    bool late = false;
    InstanceFieldReader reader;
    for (CFIndex r = 0; r < CFArrayGetCount(rows); ++r) {
        const CFDictionaryRef row = dictionaryAt(rows, r);
        if (const StreamedInstances* streamed = StreamedInstances::of(row ? CFDictionaryGetValue(row, instancesKey) : nullptr)) {
            instances += streamed->count();
            if (instances > kMaximumDictionaryTimelineInstances)
                return Verdict::tooLarge;
            for (const StreamedInstances::Entry& entry : streamed->entries()) {
                const CFArrayRef labelEntries = streamed->values(entry).labels.get();
                if (labelEntries && !labelsWithinBounds(labelEntries, labels))
                    return Verdict::tooLarge;
                late = late || isLate(entry.start, entry.end, selector);
            }
            continue;
        }
        CFArrayRef entries = arrayValue(row, instancesKey);
        if (!entries)
            continue;
        instances += CFArrayGetCount(entries);
        if (instances > kMaximumDictionaryTimelineInstances)
            return Verdict::tooLarge;
        for (CFIndex n = 0; n < CFArrayGetCount(entries); ++n) {
            const CFDictionaryRef entry = dictionaryAt(entries, n);
            if (!entry)
                continue;
            const InstanceFields fields = reader.read(entry);
            const auto labelEntries = static_cast<CFArrayRef>(ofType(fields.labels, CFArrayGetTypeID()));
            if (labelEntries && !labelsWithinBounds(labelEntries, labels))
                return Verdict::tooLarge;
            late = late || isLate(fields, selector);
        }
    }
    return late ? Verdict::lateInstances : Verdict::readable;
}

}  // namespace

bool timeline::Dictionary_Within_Bounds(CFDictionaryRef dictionary)
{
    return boundsVerdict(dictionary) != Verdict::tooLarge;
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
    return RGBColor{component(CFSTR("red")), component(CFSTR("green")), component(CFSTR("blue"))};
}

void setControls(Time_Line__& t, CFDictionaryRef dictionary)
{
    CFDictionaryRef controls = dictionaryValue(dictionary, CFSTR("controls"));
    if (!controls)
        return;
    t.set_append_slow_motion(flagValue(controls, CFSTR("control__append_slow")));
    t.set_static_text(flagValue(controls, CFSTR("control__static_text")));
    t.set_overlay_text(flagValue(controls, CFSTR("control__overlay_text")));
    t.set_show_instance_notes(flagValue(controls, CFSTR("control__instance_notes")) && !t.append_slow_motion());
    t.set_instance_note_lines(static_cast<SInt32>(std::max<SInt64>(integerValue(controls, CFSTR("menu__instance_notes_lines")), 1)));
    const double offset = realValue(controls, CFSTR("movie_time_seconds_offset"));
    t.set_movie_time_seconds_offset(std::isfinite(offset) ? offset : 0);
    t.set_timecode_use_frames_for_display(flagValue(controls, CFSTR("timecode__use_frames_for_display")));
    t.set_timecode_draw_time_for_movie_time(flagValue(controls, CFSTR("timecode__draw_time_for_movie_time")));
    const SInt64 mode = integerValue(controls, CFSTR("control__merge_sequential_or_selection"));
    t.set_movie_making_mode(mode >= 1 && mode <= 4 ? static_cast<SInt32>(mode) : 1);
    t.set_strip_marker_red_1(realValue(controls, CFSTR("strip_marker_red_1")));
    t.set_strip_marker_red_2(realValue(controls, CFSTR("strip_marker_red_2")));
    t.set_strip_marker_black_1(realValue(controls, CFSTR("strip_marker_black_1")));
    t.set_strip_marker_black_2(realValue(controls, CFSTR("strip_marker_black_2")));
}

// ---- The timeline of a window ----

bool isTimelineWindow(NSWindow* window, WindowRef windowRef)
{
    if (window && NSWindow::isLive(window))
        return windowType_FB(window) == TIMELINE_WINDOW;
    return Exists(windowRef) && windowType_F(windowRef) == TIMELINE_WINDOW;
}

std::string pathOf(const FSRef* file)
{
    NSString* path = file ? FILE__Copy_FSRef_to_NSString(file) : nullptr;
    return path ? CFStringToUTF8(path) : std::string();
}

// ---- The source movie ----

// The movie window's rectangle: "window_rectangle_movie" without its bar, else the default.
Rect movieRectangle(CFDictionaryRef dictionary)
{
    CFDictionaryRef stored = dictionaryValue(dictionary, CFSTR("window_rectangle_movie"));
    if (!stored || g_QUICK_OPEN_TIMELINES_for_SEARCH)
        return Rect{100, 0, 340, 320};
    const auto side = [&](CFStringRef key) { return static_cast<SInt16>(std::clamp<SInt64>(integerValue(stored, key), -32768, 32767)); };
    return Rect{side(CFSTR("top")), side(CFSTR("left")), static_cast<SInt16>(std::max(side(CFSTR("bottom")) - kStoredMovieBarHeight, -32768)),
                side(CFSTR("right"))};
}

// The package that holds the timeline file, then the searches around it; found: movie names the file.
bool findSourceMovie(Time_Line__& timeline, NSWindow* window, WindowRef windowRef, const FSRef* file, FSRef& movie)
{
    FSRef parent{};
    if (FSGetParentRef(file, &parent) == 0 && FILE__Is_a_MOVIE_Package__1003(&parent)) {
        PACKAGE__Get_Movie_Reference_Inside_Package__806(&parent, &movie);
        if (Does_File_or_Folder_Exist(&movie))
            return true;
    }
    CFStringRef linked = timeline.linked_movie_path().get();
    if (!linked)
        return false;
    FSRef atPath{};
    if (FILE__Get_FSRef_from_CFURLString(linked, &atPath) == 0)
        timeline.c_file_ref__linked_Movie().Fill_in_File_Reference_class_using__fsRef(&atPath);
    if (CFStringGetLength(linked) < kShortestSearchedMoviePath)
        return false;
    SInt32 found = 0;
    SOURCE_MOVIE___SEARCH_for_source_movie_FILE_attached_to_Timeline__v2__901(windowRef, &movie, found);
    using Search = SInt32 (*)(NSWindow*, FSRef*, SInt32&);
    for (Search search : {KQSearchBesideTheTimelineForASourceMovieInAPackageWithTheOriginalPackageNameAndFileName309,
                          KQSearchBesideTheTimelineForASourceMovieInAPackageWithTheOriginalPackageName309,
                          KQSearchForSourceMovieInAnyPackageBesideTheTimelineWithOriginalMovieFileName309,
                          KQSearchForSourceMovieInFirstPackageBesideTheTimeline309}) {
        if (found)
            break;
        search(window, &movie, found);
    }
    return found != 0;
}

// Without a movie the time axis runs to the latest instance end, at least one second.
void useFakeDuration(Time_Line__& timeline)
{
    timeline.set_c_FAKE_Source_Movie_DURATION_secs(std::max(timeline.c_FAKE_Source_Movie_DURATION_secs(), kShortestFakeDuration));
    timeline.Set_Fake_Movie_Time_to_lastest_end_time_instance();
    timeline.set_view_start(0);
    timeline.set_view_end(timeline.c_FAKE_Source_Movie_DURATION_secs());
}

// A movie that the searches did not find is told to the user, who may locate it, unless the
// caller asked for no dialog or timelines are being combined. True when the user located it.
bool attachSourceMovie(Time_Line__& timeline, NSWindow* window, WindowRef windowRef, const FSRef* file,
                       CFDictionaryRef dictionary, bool mayAsk)
{
    FSRef movie{};
    bool located = false;
    if (window && findSourceMovie(timeline, window, windowRef, file, movie)) {
        SOURCE_MOVIE___OPEN_source_Movie_and_attach_to_Timeline__901(window, windowRef, &movie, nullptr,
                                                                     movieRectangle(dictionary));
    } else if (window && mayAsk && timeline.linked_movie_path() && !g_SKIP_WHEN_COMBINING_TIMELINES) {
        located = Locate_Missing_Source_Movie(windowRef, nullptr, movieRectangle(dictionary)) == 0;
    }
    if (timeline.movie_duration() <= 0)
        useFakeDuration(timeline);
    return located;
}

// ---- Reading ----

// The "rows" array taken out of the dictionary, which becomes a copy without it. When the caller
// held the only reference, each row is then held only by the array taken: setting it to null frees
// that row's part of the document.
CFRef<CFMutableArrayRef> takeRows(CFRef<CFDictionaryRef>& dictionary)
{
    CFArrayRef rows = arrayValue(dictionary.get(), CFSTR("rows"));
    if (!rows)
        return {};
    auto taken = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutableCopy(nullptr, 0, rows));
    auto rest = CFRef<CFMutableDictionaryRef>::adopt(CFDictionaryCreateMutableCopy(nullptr, 0, dictionary.get()));
    CFDictionaryRemoveValue(rest.get(), CFSTR("rows"));
    dictionary = CFRef<CFDictionaryRef>::retain(rest.get());
    return taken;
}

// Everything that takes the timeline's own values; the file reference and the movie are the caller's.
// Each row is let go of once it is built.
void applyValues(Time_Line__& timeline, CFDictionaryRef dictionary, CFMutableArrayRef rows)
{
    if (CFStringRef id = stringValue(dictionary, CFSTR("unique_ID_timeline"))) {
        Str255 bytes{};
        copyUniqueID(id, bytes);
        timeline.set_unique_ID(bytes);
    }
    if (!g_QUICK_OPEN_TIMELINES_for_SEARCH) {
        if (CFStringRef linked = pathValue(dictionary, CFSTR("path__linked_movie_path")))
            timeline.set_linked_movie_path(CFRef<CFStringRef>::adopt(CFStringCreateCopy(nullptr, linked)));
    }
    // Files written before the note was kept have neither key: no note.
    if (CFStringRef note = stringValue(dictionary, CFSTR("timeline_note")))
        timeline.set_c_note_text(CFRef<CFStringRef>::adopt(CFStringCreateCopy(nullptr, note)));
    if (CFDictionaryRef stored = dictionaryValue(dictionary, CFSTR("window_rectangle_note")))
        timeline.set_c_note_window_rect(storedRect(stored));
    for (CFIndex r = 0; rows && r < CFArrayGetCount(rows); ++r) {
        if (CFDictionaryRef row = dictionaryAt(rows, r))
            timeline.Timeline_Dictionary__Add_a_timeline_row_from_a_dictionary(row);
        CFArraySetValueAtIndex(rows, r, NSNull::null());
    }
}

// The timeline window at "window_rectangle_timeline"; the movie's looping from "movie_view_loop".
void placeWindows(Time_Line__& timeline, CFDictionaryRef dictionary)
{
    if (CFDictionaryRef stored = dictionaryValue(dictionary, CFSTR("window_rectangle_timeline"));
        stored && Exists(timeline.window_ref())) {
        const Rect r = storedRect(stored);
        if (r.right - r.left >= kSmallestStoredWindowSide && r.bottom - r.top >= kSmallestStoredWindowSide) {
            MoveWindow(timeline.window_ref(), r.left, r.top, false);
            SizeWindow(timeline.window_ref(), static_cast<SInt16>(r.right - r.left), static_cast<SInt16>(r.bottom - r.top),
                       false);
        }
    }
    Source_Movie_Class__* source = timeline.Get_Source_Movie_Class();
    if (source && source->qt_movie && CFDictionaryContainsKey(dictionary, CFSTR("movie_view_loop"))) {
        source->c_loop = flagValue(dictionary, CFSTR("movie_view_loop")) ? 1 : 0;
        source->qt_movie.get()->setLoops(source->c_loop != 0);
    }
}

void applyLaterValues(Time_Line__& timeline, CFDictionaryRef dictionary)
{
    placeWindows(timeline, dictionary);
    if (CFStringRef path = stringValue(dictionary, CFSTR("KQTimelineRecentMatrixQuickOpenPath"));
        path && CFStringGetLength(path) <= kMaximumDictionaryPathLength && timeline.window_state().window_companion)
        timeline.window_state().window_companion->setRecentMatrixQuickOpenURL(
            CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(nullptr, path, kCFURLPOSIXPathStyle, false)).get());
    timeline.set_remembered_view_current(realValue(dictionary, CFSTR("movie_view_current_time")));
    timeline.set_remembered_view_start(realValue(dictionary, CFSTR("movie_view_start_time")));
    timeline.set_remembered_view_end(realValue(dictionary, CFSTR("movie_view_end_time")));
    timeline.set_row_name_column_width_setting(KQGetCategoryWidth(dictionary));
}

void beginReading(Time_Line__& timeline, CFDictionaryRef dictionary)
{
    timeline.set_suppress_change_notices(1);
    timeline.set_is_opening_from_file(1);
    timeline.set_time_transform_selector(static_cast<SInt32>(integerValue(dictionary, CFSTR("wob"))));
    timeline.set_file_version(0);
}

void finishReading(Time_Line__& timeline)
{
    timeline.set_time_transform_selector(0);
    timeline.set_suppress_change_notices(0);
    timeline.set_is_opening_from_file(0);
    timeline.set_changed_since_save(0);
    timeline.set_instances_changed(0);
    if (!g_QUICK_OPEN_TIMELINES_for_SEARCH)
        postTimelinesReread();
}

// Tells the user why the file (named when known) cannot be opened.
void tellRefused(const std::string& path, ConstStr255Param why)
{
    if (path.empty())
        Msg(why);
    else
        Tell_File_Not_Opened(path, why);
}

// 0 when the dictionary may be read; else tells the user why not and answers 1.
SInt32 refusal(CFDictionaryRef dictionary, const std::string& path)
{
    if (integerValue(dictionary, CFSTR("wob")) >= kLowestTransformRefused) {
        tellRefused(path, PSTR("This timeline file cannot be opened by this version.  Please upgrade to the latest version."));
        return 1;
    }
    switch (boundsVerdict(dictionary)) {
    case Verdict::readable:
        return 0;
    case Verdict::tooLarge:
        tellRefused(path, PSTR("This timeline file is too large to open."));
        return 1;
    case Verdict::lateInstances:
        tellRefused(path, PSTR(kLateInstancesMessage));
        return 1;
    case Verdict::damagedRows:
        tellRefused(path, PSTR("This timeline file is damaged: its rows cannot be read."));
        return 1;
    }
    return 0;
}

}  // namespace

namespace timeline {

void Fill_In_File_Reference(Time_Line__& timeline, const FSRef* file)
{
    if (!file || timeline.timeline_file().Fill_in_File_Reference_class_using__fsRef(file) != 0)
        return;
    timeline.file_ref() = *file;
    FSRef_to_FFSpec(file, &timeline.file_spec());
    Set_Window_Title_for_File(timeline, file);
}

void Set_Window_Title_for_File(Time_Line__& timeline, const FSRef* file)
{
    if (!file || !Exists(timeline.window_ref()))
        return;
    const std::filesystem::path path(pathOf(file));
    FSRef parent{};
    const bool inPackage = FSGetParentRef(file, &parent) == 0 && FILE__Is_a_MOVIE_Package__1003(&parent);
    const std::string title = (inPackage ? path.parent_path() : path).stem().string();
    WINDOW__Set_Window_Title(timeline.ns_window(), timeline.window_ref(),
                             CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(title)).get());
}

}  // namespace timeline

namespace {

// Reads the dictionary into the timeline; the window (may be null) gets its labels tree and movie.
// Without a labels tree spreadsheet to take it, the file's labels tree is kept as it was read.
void keepLabelsTree(Time_Line__& timeline, CFDictionaryRef dictionary)
{
    CFDictionaryRef tree = dictionaryValue(dictionary, CFSTR("labels_tree"));
    if (tree && CFArrayGetCount(arrayValue(tree, CFSTR("rows"))) > 0 && !Exists(timeline.labels_tree_window()))
        timeline.set_kept_labels_tree(CFRef<CFDictionaryRef>::retain(tree));
}

// The file's drawing layer; a "drawing" that is no drawing archive leaves the timeline without one.
void readDrawing(Time_Line__& timeline, CFDictionaryRef dictionary)
{
    const auto* data = dynamic_cast<const NSData*>(static_cast<const NSObject*>(CFDictionaryGetValue(dictionary, CFSTR("drawing"))));
    timeline.setDrawing(CFRef<KQDrawing*>::adopt(KQDrawingFromInstanceData(data)).get());
}

// A document handed over with its only reference is freed row by row as the rows are built.
// mayAsk: a missing movie may be asked for; one the user located leaves the timeline changed.
void readInto(Time_Line__& timeline, CFRef<CFDictionaryRef> document, NSWindow* window, WindowRef windowRef,
              const FSRef* file, bool mayAsk)
{
    const CFRef<CFMutableArrayRef> rows = takeRows(document);
    const CFDictionaryRef dictionary = document.get();
    beginReading(timeline, dictionary);
    if (!g_QUICK_OPEN_TIMELINES_for_SEARCH)
        timeline::Fill_In_File_Reference(timeline, file);
    applyValues(timeline, dictionary, rows.get());
    if (!g_SKIP_WHEN_COMBINING_TIMELINES) {
        TIMELINE_DICTIONARY__Add_LABELS_TREE(window, windowRef, dictionary);
        keepLabelsTree(timeline, dictionary);
        setControls(timeline, dictionary);
        readDrawing(timeline, dictionary);
    }
    TIMELINE__g_temp__dont_show_timelines_or_source_movie_windows_when_opening = true;
    bool located = false;
    if (g_QUICK_OPEN_TIMELINES_for_SEARCH) {
        timeline.set_quick_open(1);
    } else {
        located = attachSourceMovie(timeline, window, windowRef, file, dictionary, mayAsk);
        applyLaterValues(timeline, dictionary);
    }
    finishReading(timeline);
    if (located)
        timeline.set_changed_since_save(1);
    TIMELINE__g_temp__dont_show_timelines_or_source_movie_windows_when_opening = false;
}

}  // namespace

SInt32 Timeline_Dictionary__Add_a_timeline_row_from_a_dictionary(Time_Line__& timeline, CFDictionaryRef entry)
{
    if (!entry)
        return -1;
    CFStringRef name = stringValue(entry, CFSTR("row_name"));
    const SInt32 row = rowFor(timeline, name);
    if (row == 0)
        return 0;
    if (name)
        timeline.Set_Row_Name_cf(row, name, 1);
    if (CFStringRef id = stringValue(entry, CFSTR("unique_ID")))
        copyUniqueID(id, timeline.Get_Handle_to_row_struct(row)->unique_ID);
    timeline.Set_Row_Colour_v2(row, rowColour(dictionaryValue(entry, CFSTR("color"))));
    std::vector<instance_STRUCT*> identified;
    RowLabelReader labels(timeline, row);
    const auto identify = [&identified](instance_STRUCT* record, ConstStr255Param id) {
        if (!record || id[0] == 0)
            return;
        Time_Line__::storeInstanceIDUnindexed(*record, id);
        identified.push_back(record);
    };
    // Ids are indexed after the row's instances, so that the index entries lie together.
    const void* held = CFDictionaryGetValue(entry, CFSTR("instances"));
    if (const RowInstancesCopy* copy = RowInstancesCopy::of(held)) {
        identified.reserve(copy->instances().size());
        for (const RowInstancesCopy::Instance& instance : copy->instances())
            identify(addInstance(timeline, row, *copy, instance, labels), copy->uniqueID(instance));
    } else if (const StreamedInstances* streamed = StreamedInstances::of(held)) {
        identified.reserve(streamed->entries().size());
        for (const StreamedInstances::Entry& stored : streamed->entries())
            identify(addInstance(timeline, row, *streamed, stored, labels), streamed->uniqueID(stored));
    } else {
        CFArrayRef instances = arrayValue(entry, CFSTR("instances"));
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

SInt32 TIMELINE_DICTIONARY__Add_Row_and_instance_data_to_timeline(NSWindow* window, WindowRef windowRef,
                                                                  CFDictionaryRef dictionary)
{
    Time_Line__* timeline = timelineOfWindow(window, windowRef);
    return timeline ? TIMELINE_DICTIONARY__Add_Row_and_instance_data_to_timeline(*timeline, dictionary) : 0;
}

SInt32 TIMELINE_DICTIONARY__Add_LABELS_TREE(NSWindow* window, WindowRef windowRef, CFDictionaryRef dictionary)
{
    CFArrayRef rows = arrayValue(dictionaryValue(dictionary, CFSTR("labels_tree")), CFSTR("rows"));
    Time_Line__* timeline = timelineOfWindow(window, windowRef);
    if (!rows || CFArrayGetCount(rows) == 0 || !timeline || !Exists(timeline->labels_tree_window()))
        return 0;
    for (CFIndex r = 1; r < CFArrayGetCount(rows); ++r) {
        const void* row = CFArrayGetValueAtIndex(rows, r);
        if (!row || CFGetTypeID(row) != CFArrayGetTypeID())
            continue;
        const auto cells = static_cast<CFArrayRef>(row);
        auto reversed = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
        for (CFIndex n = CFArrayGetCount(cells); n-- > 0;) {
            const void* cell = CFArrayGetValueAtIndex(cells, n);
            if (cell && CFGetTypeID(cell) == CFStringGetTypeID())
                CFArrayAppendValue(reversed.get(), cell);
        }
        XLABEL_GROUPS__Add_LABELS_ARRAY_to_SpreadSheet(timeline->labels_tree_window(), reversed.get(), 1);
    }
    return 0;
}

SInt32 TIMELINE_DICTIONARY__Set_Controls(NSWindow* window, WindowRef windowRef, CFDictionaryRef dictionary)
{
    if (Time_Line__* timeline = timelineOfWindow(window, windowRef))
        setControls(*timeline, dictionary);
    return 0;
}

void KQ_Timeline_Open_Fill_In___File_Reference___and_set_window_title_41017(NSWindow* window, const FSRef* file)
{
    if (Time_Line__* timeline = timelineOfWindow(window))
        timeline::Fill_In_File_Reference(*timeline, file);
}

SInt32 TIMELINE_Open_Timeline_file___update_movie_to_avoid_it_showing_black(NSWindow* window)
{
    if (!window || !NSWindow::isLive(window) || g_QUICK_OPEN_TIMELINES_for_SEARCH)
        return 0;
    return timelineOfWindow(window) ? 0 : -1;
}

SInt32 KQGetCategoryWidth(CFDictionaryRef dictionary)
{
    const SInt64 width = integerValue(dictionary, CFSTR("category_width"), kCategoryWidthMinimum);
    return static_cast<SInt32>(std::clamp<SInt64>(width, kCategoryWidthMinimum, kCategoryWidthMaximum));
}

SInt32 TIMELINE_Open_Timeline_file___link_to_TL_window___Open_linked_source_movie__using_DICTIONARY__1104(
    NSWindow* window, WindowRef windowRef, const FSRef* file, long, long, long noDialog, SInt32& refused)
{
    const std::string path = pathOf(file);
    if (path.empty())
        return 0;
    NSAutoreleasePool pool;
    auto dictionary = CFRef<CFDictionaryRef>::adopt(timeline::Read_Timeline_File_for_Opening(path));
    if (!dictionary)
        return 0;
    if (!isTimelineWindow(window, windowRef)) {
        Msg(PSTR("This is not a Timeline window."));
        return 1;
    }
    Time_Line__* found = timelineOfWindow(window, windowRef);
    if (!found || refusal(dictionary.get(), path) != 0) {
        refused = 1;
        return 0;
    }
    Time_Line__& timeline = *found;
    if (!window)
        window = timeline.ns_window() ? timeline.ns_window() : NSWindow::fromWindowRef(windowRef);
    if (!windowRef)
        windowRef = timeline.window_ref();

    readInto(timeline, std::move(dictionary), window, windowRef, file, noDialog == 0);
    return 1;
}

namespace timeline {

SInt32 Apply_Timeline_Dictionary(Time_Line__& timeline, CFDictionaryRef dictionary)
{
    return Apply_Timeline_Dictionary(timeline, CFRef<CFDictionaryRef>::retain(dictionary));
}

SInt32 Apply_Timeline_Dictionary(Time_Line__& timeline, CFRef<CFDictionaryRef> dictionary, const std::string& path)
{
    if (!dictionary || refusal(dictionary.get(), path) != 0)
        return 0;
    readInto(timeline, std::move(dictionary), nullptr, nullptr, nullptr, false);
    return 1;
}

}  // namespace timeline
