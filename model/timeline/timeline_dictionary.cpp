// The timeline dictionary builders and the reading of a timeline file's dictionary.
#include "timeline_dictionary.h"

#include "core/console.h"
#include "model/services.h"
#include "core/main_thread.h"
#include "core/time.h"
#include "platform/appkit/services/file_data.h"
#include "platform/appkit/services/property_list_file.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/keyed_archive.h"
#include "platform/cf/number.h"
#include "platform/cf/plist.h"
#include "streamed_instances.h"
#include "timeline_keys.h"
#include "timeline_rows_xml.h"
#include "time_line.h"
#include "core/application_version.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

namespace keys = timeline::keys;

using MutableDictionary = CFRef<CFMutableDictionaryRef>;
using MutableArray = CFRef<CFMutableArrayRef>;

MutableDictionary newDictionary()
{
    return MutableDictionary::adopt(
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
}

MutableArray newArray(CFIndex capacity = 0)
{
    return MutableArray::adopt(CFArrayCreateMutable(nullptr, capacity, &kCFTypeArrayCallBacks));
}

// Sets the key to a value the caller created; a null value leaves the key absent.
void setNew(CFMutableDictionaryRef dictionary, CFStringRef key, CFTypeRef value)
{
    if (!value)
        return;
    CFDictionarySetValue(dictionary, key, value);
    CFRelease(value);
}

void setReal(CFMutableDictionaryRef dictionary, CFStringRef key, double value)
{
    setNew(dictionary, key, CFNumberCreate(nullptr, kCFNumberDoubleType, &value));
}

void setInteger(CFMutableDictionaryRef dictionary, CFStringRef key, SInt32 value)
{
    setNew(dictionary, key, CFNumberCreate(nullptr, kCFNumberSInt32Type, &value));
}

void setBoolean(CFMutableDictionaryRef dictionary, CFStringRef key, bool value)
{
    CFDictionarySetValue(dictionary, key, value ? kCFBooleanTrue : kCFBooleanFalse);
}

void setCopy(CFMutableDictionaryRef dictionary, CFStringRef key, CFStringRef text)
{
    if (text)
        setNew(dictionary, key, CFStringCreateCopy(nullptr, text));
}

// Ids are held as byte strings: UTF-8 as the dictionary reader keeps them, or the single bytes of
// older files when they are no UTF-8.
void setUniqueID(CFMutableDictionaryRef dictionary, CFStringRef key, ConstStr255Param id)
{
    CFStringRef text = CFStringCreateWithPascalString(nullptr, id, kCFStringEncodingUTF8);
    setNew(dictionary, key, text ? text : CFStringCreateWithPascalString(nullptr, id, kCFStringEncodingMacRoman));
}

TimelineWindowState windowStateOf(const Time_Line__& timeline)
{
    TimelineWindowState (*source)(const Time_Line__&) = modelServices().windowStateOf;
    return source ? source(timeline) : TimelineWindowState{};
}

// The label entries of an instance: the paths of its visible labels, in order.
MutableArray labelEntries(const instance_STRUCT& instance)
{
    MutableArray entries = newArray(static_cast<CFIndex>(instance.labels.size()));
    for (const auto& label : instance.labels) {
        if (!label || !label->visible || !label->c_LABELS_mut_array)
            continue;
        CFArrayRef path = label->c_LABELS_mut_array.get();
        const CFIndex count = CFArrayGetCount(path);
        MutableArray entry = newArray(count);
        for (CFIndex n = 0; n < count; ++n) {
            const auto element = static_cast<CFStringRef>(CFArrayGetValueAtIndex(path, n));
            if (element && CFGetTypeID(element) == CFStringGetTypeID())
                CFArrayAppendValue(entry.get(), CFRef<CFStringRef>::adopt(CFStringCreateCopy(nullptr, element)).get());
        }
        CFArrayAppendValue(entries.get(), entry.get());
    }
    return entries;
}

MutableDictionary instanceDictionary(Time_Line__& timeline, SInt32 row, SInt32 slot, const instance_STRUCT& instance)
{
    MutableDictionary entry = newDictionary();
    timeline.Set_Instance_Unique_ID_if_0(row, slot);
    setReal(entry.get(), keys::start_time, instance.start_time);
    setReal(entry.get(), keys::end_time, instance.end_time);
    setUniqueID(entry.get(), keys::unique_ID, instance.unique_ID());
    setCopy(entry.get(), keys::instance_note, instance.free_text.get());
    if (instance.hasDrawing())
        CFDictionarySetValue(entry.get(), keys::drawing_data, instance.drawing());
    CFDictionarySetValue(entry.get(), keys::labels, labelEntries(instance).get());
    return entry;
}

MutableDictionary colourDictionary(const Time_Line__& timeline, SInt32 row)
{
    RGBColor colour{};
    timeline.Get_Row_Colour_v2(row, colour);
    MutableDictionary entry = newDictionary();
    setInteger(entry.get(), keys::red, colour.red);
    setInteger(entry.get(), keys::green, colour.green);
    setInteger(entry.get(), keys::blue, colour.blue);
    return entry;
}

MutableArray instancesArray(Time_Line__& timeline, SInt32 row)
{
    const row_struct& record = *timeline.Get_Handle_to_row_struct(row);
    MutableArray instances = newArray(record.c_nu_instances());
    for (SInt32 slot = 1; slot <= record.c_nu_instances(); ++slot) {
        const instance_STRUCT* instance = record.instance(slot);
        if (instance && instance->is_visible())
            CFArrayAppendValue(instances.get(), instanceDictionary(timeline, row, slot, *instance).get());
    }
    return instances;
}

MutableDictionary rowDictionary(Time_Line__& timeline, SInt32 row, CFTypeRef instances)
{
    row_struct& record = *timeline.Get_Handle_to_row_struct(row);
    if (record.unique_ID[0] == 0)
        Unique_ID_Time(record.unique_ID);

    MutableDictionary entry = newDictionary();
    if (record.name_cf)
        setCopy(entry.get(), keys::row_name, record.name_cf.get());
    CFDictionarySetValue(entry.get(), keys::instances, instances);
    setUniqueID(entry.get(), keys::unique_ID, record.unique_ID);
    CFDictionarySetValue(entry.get(), keys::color, colourDictionary(timeline, row).get());
    return entry;
}

MutableDictionary rowDictionary(Time_Line__& timeline, SInt32 row)
{
    return rowDictionary(timeline, row, instancesArray(timeline, row).get());
}

MutableDictionary rectangleDictionary(const Rect& bounds)
{
    MutableDictionary entry = newDictionary();
    setInteger(entry.get(), keys::top, bounds.top);
    setInteger(entry.get(), keys::left, bounds.left);
    setInteger(entry.get(), keys::bottom, bounds.bottom);
    setInteger(entry.get(), keys::right, bounds.right);
    return entry;
}

// The content rectangle in global coordinates; zeros without a window.
MutableDictionary rectangleDictionary(WindowRef window)
{
    Rect bounds{};
    if (window)
        std::ignore = GetWindowBounds(window, kWindowContentRgn, &bounds);
    return rectangleDictionary(bounds);
}

// The timeline's note and its window's last rectangle, each only when there is one.
void setNote(CFMutableDictionaryRef d, const Time_Line__& timeline)
{
    if (timeline.c_note_text() && CFStringGetLength(timeline.c_note_text().get()) > 0)
        setCopy(d, keys::timeline_note, timeline.c_note_text().get());
    if (timeline.c_note_window_rect().left != timeline.c_note_window_rect().right)
        CFDictionarySetValue(d, keys::window_rectangle_note, rectangleDictionary(timeline.c_note_window_rect()).get());
}

// The source movie window's rectangle and, with its movie, the view: play-head, segment, the row
// name column's width and looping.
void setMovieView(CFMutableDictionaryRef d, Time_Line__& timeline, const TimelineWindowState& state)
{
    if (!state.movie_window)
        return;
    CFDictionarySetValue(d, keys::window_rectangle_movie, rectangleDictionary(*state.movie_window).get());
    if (!state.movie_attached)
        return;
    double start = 0;
    double play = 0;
    double end = 0;
    timeline.Get_Movie_Times(start, play, end);
    setReal(d, keys::movie_view_current_time, play);
    setInteger(d, keys::category_width, timeline.row_name_column_width_setting());
    setReal(d, keys::movie_view_start_time, start);
    setReal(d, keys::movie_view_end_time, end);
    setBoolean(d, keys::movie_view_loop, state.movie_loops);
}

// The attached movie's file, or else the movie the document named: a movie that was not found
// keeps its link through the next save.
CFStringRef linkedMoviePath(const Time_Line__& timeline)
{
    CFStringRef attached = timeline.c_file_ref__linked_Movie().url_path_cf;
    if (attached && CFStringGetLength(attached) > 0)
        return attached;
    return timeline.linked_movie_path().get();
}

void setPaths(CFMutableDictionaryRef dictionary, const Time_Line__& timeline)
{
    const bool empty = timeline.write_without_paths() != 0;
    const auto setPath = [&](CFStringRef key, CFStringRef url) {
        if (url)
            setCopy(dictionary, key, empty ? CFSTR("") : url);
    };
    setPath(keys::timeline_parent_path, timeline.timeline_file().url_parent_PATH_cf);
    setPath(keys::timeline_path, timeline.timeline_file().url_path_cf);
    setPath(keys::linked_movie_path, linkedMoviePath(timeline));
}

std::string utf8Path(CFURLRef url)
{
    const auto path = CFRef<CFStringRef>::adopt(CFURLCopyFileSystemPath(url, kCFURLPOSIXPathStyle));
    return CFStringToUTF8(path.get());
}

// The file itself, or the first ".TLcodes" file by name inside the folder; empty when none.
std::string firstTimelineFile(const std::string& path)
{
    std::error_code error;
    if (!std::filesystem::is_directory(path, error))
        return std::filesystem::is_regular_file(path, error) ? path : std::string();
    std::vector<std::string> found;
    for (const auto& item : std::filesystem::directory_iterator(path, error)) {
        if (item.path().extension() == ".TLcodes" && item.is_regular_file(error))
            found.push_back(item.path().string());
    }
    return found.empty() ? std::string() : *std::min_element(found.begin(), found.end());
}

}  // namespace

CFMutableArrayRef TIMELINE_DICTIONARY__Get_Rows_Array(Time_Line__* timeline, SInt32 row)
{
    if (!timeline)
        return nullptr;
    MutableArray rows = newArray(row == 0 ? timeline->Get_Number_of_rows() : 1);
    for (SInt32 r = 1; r <= timeline->Get_Number_of_rows(); ++r) {
        if ((row == 0 || row == r) && timeline->Get_Handle_to_row_struct(r))
            CFArrayAppendValue(rows.get(), rowDictionary(*timeline, r).get());
    }
    return rows.release();
}

CFTypeRef TimelineDictionaryRowCache::instances(Time_Line__& timeline, SInt32 row)
{
    const row_struct* record = timeline.Get_Handle_to_row_struct(row);
    if (const auto kept = kept_.find(record); kept != kept_.end() && kept->second.revision == record->revision() &&
                                              kept->second.instances->sameFreeTexts(*record)) {
        return fresh_.insert_or_assign(record, std::move(kept->second)).first->second.instances.get();
    }
    Kept made{0, CFRef<const RowInstancesCopy*>::adopt(RowInstancesCopy::create(timeline, row, labels_))};
    // Making the instances' ids counts as a change of the row: its revision is read afterwards.
    made.revision = record->revision();
    return fresh_.insert_or_assign(record, std::move(made)).first->second.instances.get();
}

void TimelineDictionaryRowCache::keepOnlyFresh()
{
    kept_.swap(fresh_);
    fresh_.clear();
    labels_.dropUnused();
}

CFMutableDictionaryRef TIMELINE_DICTIONARY__Get_Row_Colour(Time_Line__* timeline, SInt32 row)
{
    if (!timeline || row < 1 || row > timeline->Get_Number_of_rows())
        return nullptr;
    return colourDictionary(*timeline, row).release();
}

CFMutableArrayRef TIMELINE_DICTIONARY__Get_Row_without_Instance(Time_Line__* timeline, SInt32 row, CFStringRef uniqueID,
                                                                CFDictionaryRef colour)
{
    MutableArray rows = MutableArray::adopt(TIMELINE_DICTIONARY__Get_Rows_Array(timeline, row));
    if (!rows || CFArrayGetCount(rows.get()) != 1)
        return rows.release();
    // Made mutable by rowDictionary.
    auto* entry = static_cast<CFMutableDictionaryRef>(const_cast<void*>(CFArrayGetValueAtIndex(rows.get(), 0)));
    if (colour)
        CFDictionarySetValue(entry, keys::color, colour);
    auto* instances = static_cast<CFMutableArrayRef>(const_cast<void*>(CFDictionaryGetValue(entry, keys::instances)));
    for (CFIndex n = CFArrayGetCount(instances) - 1; uniqueID && n >= 0; --n) {
        const auto instance = static_cast<CFDictionaryRef>(CFArrayGetValueAtIndex(instances, n));
        const void* id = CFDictionaryGetValue(instance, keys::unique_ID);
        if (id && CFEqual(id, uniqueID)) {
            CFArrayRemoveValueAtIndex(instances, n);
            break;
        }
    }
    return rows.release();
}

CFMutableDictionaryRef TIMELINE_DICTIONARY__Create_CONTROLS_Dictionary_from_timeline(const Time_Line__* timeline)
{
    if (!timeline || !core::isMainThread())
        return nullptr;
    MutableDictionary controls = newDictionary();
    CFMutableDictionaryRef d = controls.get();
    setBoolean(d, keys::append_slow, timeline->append_slow_motion() != 0);
    setBoolean(d, keys::static_text, timeline->static_text() != 0);
    setBoolean(d, keys::overlay_text, timeline->overlay_text() != 0);
    setBoolean(d, keys::instance_notes, timeline->show_instance_notes() != 0);
    setInteger(d, keys::instance_notes_lines, std::max<SInt32>(timeline->instance_note_lines(), 0));
    setReal(d, keys::strip_marker_red_1, timeline->strip_marker_red_1());
    setReal(d, keys::strip_marker_red_2, timeline->strip_marker_red_2());
    setReal(d, keys::strip_marker_black_1, timeline->strip_marker_black_1());
    setReal(d, keys::strip_marker_black_2, timeline->strip_marker_black_2());
    setReal(d, keys::movie_time_seconds_offset, timeline->movie_time_seconds_offset());
    setBoolean(d, keys::use_frames_for_display, timeline->timecode_use_frames_for_display() != 0);
    setBoolean(d, keys::draw_time_for_movie_time, timeline->timecode_draw_time_for_movie_time() != 0);
    setInteger(d, keys::merge_sequential_or_selection, timeline->movie_making_mode());
    return controls.release();
}

namespace {

// "rows" of the whole timeline; with a cache, a row's instances as built before while still true.
MutableArray rowsArray(Time_Line__& timeline, TimelineDictionaryRowCache* cache)
{
    if (!cache)
        return MutableArray::adopt(TIMELINE_DICTIONARY__Get_Rows_Array(&timeline, 0));
    MutableArray rows = newArray(timeline.Get_Number_of_rows());
    for (SInt32 r = 1; r <= timeline.Get_Number_of_rows(); ++r) {
        if (timeline.Get_Handle_to_row_struct(r))
            CFArrayAppendValue(rows.get(), rowDictionary(timeline, r, cache->instances(timeline, r)).get());
    }
    cache->keepOnlyFresh();
    return rows;
}

// How "rows" is made: as arrays of dictionaries (with a cache, a row's instances as built before
// while still true), or as the rows written straight from the timeline when saved.
struct RowsForm {
    TimelineDictionaryRowCache* cache = nullptr;
    bool written = false;
};

CFRef<CFTypeRef> rowsValue(Time_Line__& timeline, RowsForm form)
{
    if (form.written)
        return CFRef<CFTypeRef>::adopt(new TimelineRowsXML(timeline));
    return CFRef<CFTypeRef>::retain(rowsArray(timeline, form.cache).get());
}

CFMutableDictionaryRef wholeTimeline(Time_Line__* timeline, RowsForm form)
{
    if (!timeline || !core::isMainThread())
        return nullptr;
    const SInt32 consoleWas = g_Show_disabled;
    g_Show_disabled = 1;

    MutableDictionary whole = newDictionary();
    CFMutableDictionaryRef d = whole.get();
    const CFRef<CFTypeRef> rows = rowsValue(*timeline, form);
    const double duration = timeline->movie_duration() > 0 ? timeline->movie_duration()
                                                         : timeline->c_FAKE_Source_Movie_DURATION_secs();
    if (timeline->unique_ID()[0] == 0)
        timeline->stamp_new_unique_ID();

    NSWindow* window = timeline->ns_window() ? timeline->ns_window() : NSWindow::fromWindowRef(timeline->window_ref());
    if (window && NSWindow::isLive(window))
        setCopy(d, keys::window_title, window->title());
    CFDictionarySetValue(d, keys::rows, rows.get());
    setReal(d, keys::movie_duration_seconds, duration);
    setUniqueID(d, keys::timeline_unique_ID, timeline->unique_ID());
    const SInt64 version = NSApp__Get_Application_version();
    setNew(d, keys::application_version, CFNumberCreate(nullptr, kCFNumberSInt64Type, &version));
    setPaths(d, *timeline);
    CFDictionarySetValue(d, keys::window_rectangle_timeline,
                         rectangleDictionary(window && NSWindow::isLive(window) ? window->windowRef_() : nullptr).get());
    if (timeline->kept_labels_tree() && !IsValidWindowPtr(timeline->labels_tree_window()))
        CFDictionarySetValue(d, keys::labels_tree, timeline->kept_labels_tree().get());
    setNew(d, keys::controls, TIMELINE_DICTIONARY__Create_CONTROLS_Dictionary_from_timeline(timeline));
    if (const NSObject* drawing = timeline->drawing())
        setNew(d, keys::drawing, NSKeyedArchiver::archivedDataWithRootObject(drawing, nullptr));
    const TimelineWindowState state = windowStateOf(*timeline);
    setMovieView(d, *timeline, state);
    setNote(d, *timeline);
    if (CFURLRef recent = state.recent_matrix)
        setNew(d, keys::recent_matrix_path, CFURLCopyFileSystemPath(recent, kCFURLPOSIXPathStyle));

    g_Show_disabled = consoleWas;
    return whole.release();
}

}  // namespace

CFMutableDictionaryRef TIMELINE_DICTIONARY__Get_Dictionary_for_WHOLE_timeline(Time_Line__* timeline)
{
    return wholeTimeline(timeline, RowsForm{});
}

CFMutableDictionaryRef TIMELINE_DICTIONARY__Get_Dictionary_for_Saving(Time_Line__* timeline)
{
    return wholeTimeline(timeline, RowsForm{nullptr, true});
}

CFMutableDictionaryRef TIMELINE_DICTIONARY__Get_Dictionary_for_WHOLE_timeline(Time_Line__* timeline,
                                                                        TimelineDictionaryRowCache& cache)
{
    return wholeTimeline(timeline, RowsForm{&cache, false});
}

CFMutableDictionaryRef TIMELINE_DICTIONARY__Get_Dictionary_for_SINGLE_ROW_in_timeline(Time_Line__* timeline, SInt32 row)
{
    if (!timeline || row < 1 || row > timeline->Get_Number_of_rows())
        return nullptr;
    MutableDictionary single = newDictionary();
    setNew(single.get(), keys::rows, TIMELINE_DICTIONARY__Get_Rows_Array(timeline, row));
    setInteger(single.get(), keys::undo_row, row);
    return single.release();
}

CFDictionaryRef TIMELINE__Get_Full_Timeline_Dictionary_from_NSURL(CFURLRef url, Boolean* readDirectly,
                                                                  Boolean* converted)
{
    if (readDirectly)
        *readDirectly = false;
    if (converted)
        *converted = false;
    if (!url)
        return nullptr;
    const std::string file = firstTimelineFile(utf8Path(url));
    if (file.empty())
        return nullptr;
    CFDictionaryRef dictionary = timeline::Read_Timeline_Dictionary_File(file);
    if (dictionary && readDirectly)
        *readDirectly = true;
    return dictionary;
}

CFDictionaryRef TIMELINE__Get_Full_Timeline_Dictionary_from_NSURL(CFURLRef url)
{
    return TIMELINE__Get_Full_Timeline_Dictionary_from_NSURL(url, nullptr, nullptr);
}

void TIMELINE_DICTIONARY__Show(CFDictionaryRef dictionary, CFStringRef text)
{
    Show(text, 1);
    if (dictionary)
        Show_(CFRef<CFStringRef>::adopt(CFCopyDescription(dictionary)).get(), 1);
}

namespace timeline {

namespace {

// The property list as a dictionary; null for anything else.
CFDictionaryRef asDictionary(CFPropertyListRef plist)
{
    if (plist && CFGetTypeID(plist) != CFDictionaryGetTypeID()) {
        CFRelease(plist);
        return nullptr;
    }
    return static_cast<CFDictionaryRef>(plist);
}

}  // namespace

CFDictionaryRef Read_Timeline_Dictionary_File(const std::string& path)
{
    auto data = CFRef<CFDataRef>::adopt(platform::createDataWithContentsOfFile(path, platform::propertyListMaxBytes(), nullptr,
                                                                               platform::propertyListMayStartWith));
    return data ? asDictionary(CFPropertyListCreateWithData(nullptr, data.get(), kCFPropertyListImmutable, nullptr, nullptr))
                : nullptr;
}

CFDictionaryRef Read_Timeline_File_for_Opening(const std::string& path)
{
    static const platform::PropertyListStreamedArrays streamed = StreamedInstances::rowsOfAFile();
    return asDictionary(platform::createPropertyListStreamingFromFile(path, streamed));
}

}  // namespace timeline
