#include "list_from_timeline.h"

#include "model/capture/recorder_state.h"
#include "core/files/file_paths.h"
#include "core/time.h"
#include "core/window_types.h"
#include "core/cocoa_support.h"
#include "drawing/instance_drawings.h"
#include "drawing/kq_drawing.h"
#include "drawing/sketchwork/framed_object.h"
#include "movie/movie_display_state.h"
#include "movie/prep_items.h"
#include "movie/source_movie.h"
#include "movie/track_offsets.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/keyed_archive.h"
#include "platform/media/qtmovie.h"
#include "model/timeline/instance.h"
#include "model/timeline/labels.h"
#include "model/timeline/rows.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "ui/dialogs/messages.h"
#include "ui/windows/window_kind.h"
#include "ui/windows/window_registry.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

bool sg_making = false;

CFRef<CFMutableStringRef> mutableCopy(CFStringRef text)
{
    return CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, text));
}

// The file of the timeline's source movie, from its stored location, else from the file the
// movie was opened from; false when neither names an existing file.
bool sourceMovieFile(const Time_Line__& timeline, FSRef& file)
{
    if (timeline.linked_movie_path() && FILE__Get_FSRef_from_CFURLString(timeline.linked_movie_path().get(), &file) == 0)
        return true;
    const Source_Movie* source = Source_Movie_of_Window(timeline.source_movie_window());
    const CFTypeRef path = source && source->qt_movie ? source->qt_movie->attributeForKey(QTMovieFileNameAttribute) : nullptr;
    return path && CFGetTypeID(path) == CFStringGetTypeID() &&
           FILE__Copy_NSString_to_FSRef(static_cast<CFStringRef>(path), &file) == 0;
}

bool anySelected(const Time_Line__& timeline)
{
    for (SInt32 row = 1; row <= timeline.Number_Code_Rows(); ++row) {
        const row_struct* r = timeline.Get_Handle_to_row_struct(row);
        for (SInt32 n = 1; r && n <= r->c_nu_instances(); ++n)
            if (const instance_STRUCT* instance = r->instance(n); instance && instance->selected && !instance->is_deleted())
                return true;
    }
    return false;
}

// A timeline being recorded into: its movie is brought up to the last selected instance's end,
// waiting at most 5 s.
void waitForRecordedMovie(Time_Line__& timeline)
{
    constexpr double kLongestWait = 5.0;
    if (!timeline.window_ref() || CAPTURE_HD__Get_Capture_Target_Window() != timeline.window_ref() ||
        CAPTURE_HD__Get_Total_Capture_Time() <= 0)
        return;
    double latest = 0;
    for (SInt32 row = 1; row <= timeline.Number_Code_Rows(); ++row) {
        const row_struct* r = timeline.Get_Handle_to_row_struct(row);
        for (SInt32 n = 1; r && n <= r->c_nu_instances(); ++n)
            if (const instance_STRUCT* instance = r->instance(n); instance && instance->selected && !instance->is_deleted())
                latest = std::max(latest, instance->end_time);
    }
    timeline.CAPTURE_HD__signal_front_recorder_to_UPDATE_movie_part__if_Necessary__and__wait(latest, kLongestWait);
}

void recordSoundTracks(PREP_ITEM__Super_Class__& list, Movie movie)
{
    const SInt32 count = Count_Number_of_Tracks_of_type_in_Movie(movie, SoundMediaType, 1);
    for (SInt32 n = 1; n <= count; ++n)
        list.c_sound_track_enabled.push_back(GetTrackEnabled(Get_Nth_Track_of_Type(movie, SoundMediaType, n, 1)) ? 1 : 0);
    list.c_number_of_sound_tracks = static_cast<UInt32>(count);
}

void setOptions(PREP_ITEM__Super_Class__& list, Time_Line__& timeline)
{
    list.c_add_Static_TEXT_movies = timeline.Settings__GET_state_STATIC_TEXT();
    list.c_append_slow_motion = timeline.Settings__GET_state_APPEND_SLOW();
    list.c_show_overlay_text = timeline.Settings__GET_state_OVERLAY_TEXT();
    list.c_instance_note_lines = timeline.instance_note_lines() - 1;
    if (timeline.unique_ID()[0] == 0)
        timeline.stamp_unique_ID_if_unset();
    std::memcpy(list.c_timeline_unique_ID, timeline.unique_ID(), timeline.unique_ID()[0] + 1u);
}

// Fills the item from the instance (labels excepted).
void fillItem(Time_Line__& timeline, PREP_Item___ITEM_class& item, SInt32 row, SInt32 number, SInt32 itemNumber,
              const FSRef& file, double duration)
{
    instance_STRUCT& instance = *timeline.Get_instance_struct_Handle(row, number);
    const Source_Movie* source = Source_Movie_of_Window(timeline.source_movie_window());
    item.c_movie_FSRef = file;
    item.c_source_movie_window = source ? source->window_ref : nullptr;
    item.c_instance_number = number;
    item.c_item_number = itemNumber;
    item.c_selection_order = instance.selection_order;
    item.c_start_secs = std::clamp(instance.start_time, 0.0, duration);
    item.c_end_secs = std::clamp(instance.end_time, 0.0, duration);
    if (CFMutableStringRef name = timeline.Get_Row_Name_cfStr_Ptr(row))
        item.c_row_Name_cf = mutableCopy(name);
    else
        timeline.Get_Row_Name_pStr_DEP(row, item.c_row_Name_pStr);
    timeline.Get_Row_Colour(row, item.c_row_colour);
    if (instance.free_text && CFStringGetLength(instance.free_text.get()) > 0)
        item.c_free_texts.GArray_Append_Item(instance.free_text.get());
    item.c_drawing_data = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutable(nullptr, 0));
    KQDrawingNSDataCopyInstanceDataIntoMoviePreparationData(&timeline, row, number, &item);
    timeline.Set_Instance_Unique_ID_if_0(row, number);
    timeline.Get_Instance_Unique_ID(row, number, item.c_unique_instance_ID);
}

}  // namespace

SInt32 PREP_ITEM__Reorganise_Option_for_Timeline_Option(SInt32 movieOption)
{
    switch (movieOption) {
    case 2: return kPrepListOrder;
    case 3:
    case 4: return kPrepSelectionOrder;
    default: return kPrepBreakOverlaps;
    }
}

SInt32 PREP_ITEM__Copy_Instance_Data_into_Preparation_Items(Time_Line__& timeline, PREP_ITEM__Super_Class__& list)
{
    Source_Movie* source = Source_Movie_of_Window(timeline.source_movie_window());
    if (!source || !source->qt_movie)
        return 0;
    FSRef file{};
    if (!sourceMovieFile(timeline, file)) {
        Msg(PSTR("Could not find reference to Timeline movie."));
        return fnfErr;
    }
    const Movie movie = source->qt_movie->quickTimeMovie();
    const TimeScale scale = GetMovieTimeScale(movie);
    const double duration = scale ? static_cast<double>(GetMovieDuration(movie)) / scale : 0;
    for (SInt32 row = 1; row <= timeline.Number_Code_Rows(); ++row) {
        const row_struct* r = timeline.Get_Handle_to_row_struct(row);
        for (SInt32 n = 1; r && n <= r->c_nu_instances(); ++n) {
            const instance_STRUCT* instance = r->instance(n);
            if (!instance || instance->is_deleted() || !instance->selected || instance->start_time >= duration)
                continue;
            const SInt32 number = list.PREP_ITEM__Add_Item();
            PREP_Item___ITEM_class& item = *list.Item(number);
            fillItem(timeline, item, row, n, number, file, duration);
            for (const auto& label : instance->labels) {
                if (!label || !label->visible)
                    continue;
                if (const CFStringRef name = timeline::labelName(*label); name && CFStringGetLength(name) > 0)
                    item.c_labels.GArray_Append_Item(name);
            }
        }
    }
    return 0;
}

SInt32 PREP_ITEM__Add_Labels_to_preparation_Item(Time_Line__& timeline, PREP_Item___ITEM_class& item, SInt32 row,
                                                 SInt32 number)
{
    const instance_STRUCT* instance = timeline.Get_instance_struct_Handle(row, number);
    if (!instance)
        return -1;
    for (const auto& label : instance->labels) {
        const CFArrayRef path = label ? label->c_LABELS_mut_array.get() : nullptr;
        if (!label || !label->visible || !path || CFArrayGetCount(path) == 0)
            continue;
        const auto first = static_cast<CFStringRef>(CFArrayGetValueAtIndex(path, 0));
        if (first && CFStringGetLength(first) > 0)
            item.c_labels.GArray_Append_Item(first);
        const auto groups = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
        for (CFIndex i = 0; i < CFArrayGetCount(path); ++i) {
            const auto text = static_cast<CFStringRef>(CFArrayGetValueAtIndex(path, i));
            if (text && CFStringGetLength(text) > 0)
                CFArrayAppendValue(groups.get(), text);
        }
        item.c_label_groups.GArray_Append_Item(groups.get());
    }
    return 0;
}

void KQDrawingNSDataCopyInstanceDataIntoMoviePreparationData(Time_Line__* timeline, SInt32 row, SInt32 instance,
                                                             PREP_Item___ITEM_class* item)
{
    if (!item || !timeline) {
        core::cocoa::assertionFailed(!item ? "cMPItem&& window" : "timeline");
        return;
    }
    const instance_STRUCT* record = timeline->Get_instance_struct_Handle(row, instance);
    if (!record) {
        core::cocoa::assertionFailed("instance && *instance");
        return;
    }
    auto fromTimeline = std::make_shared<std::vector<CFRef<ZBFramedObject*>>>();
    const auto drawing = CFRef<KQDrawing*>::adopt(KQDrawingOverInstance(
        record->drawing(), dynamic_cast<const KQDrawing*>(timeline->drawing()), record->start_time, record->end_time,
        fromTimeline.get()));
    item->setDrawing(drawing.get(), false);
    timeline->Set_Instance_Unique_ID_if_0(row, instance);
    Str255 id{};
    timeline->Get_Instance_Unique_ID(row, instance, id);
    // The objects of the timeline's drawing stay the timeline's: the instance keeps only its own.
    item->c_drawing_keeper = [window = timeline->window_ref(), id = std::string(reinterpret_cast<const char*>(id) + 1, id[0]),
                              fromTimeline](const KQDrawing* changed) {
        if (fromTimeline->empty() || !changed) {
            KQKeepInstanceDrawing(window, id, changed);
            return;
        }
        const auto own = CFRef<KQDrawing*>::adopt(KQDrawingWithoutObjects(changed, *fromTimeline));
        KQKeepInstanceDrawing(window, id, own.get());
    };
}

void KQKeepInstanceDrawing(WindowRef timelineWindow, const std::string& instanceID, const KQDrawing* drawing)
{
    Time_Line__* timeline = timelineOfWindow(timelineWindow);
    Str255 id{};
    id[0] = static_cast<unsigned char>(std::min<std::size_t>(instanceID.size(), 255));
    std::memcpy(id + 1, instanceID.data(), id[0]);
    SInt32 row = 0;
    SInt32 number = 0;
    if (!timeline || !drawing)
        return;
    timeline->Find_Instance_with_Unique_ID(id, row, number);
    instance_STRUCT* record = timeline->Get_instance_struct_Handle(row, number);
    if (!record)
        return;
    const auto archive =
        CFRef<CFDataRef>::adopt(drawing->isEmpty() ? nullptr : NSKeyedArchiver::archivedDataWithRootObject(drawing, nullptr));
    const CFDataRef kept = record->drawing();
    if (kept && archive ? CFEqual(kept, archive.get()) : kept == archive.get())
        return;
    record->setDrawing(archive.get());
    timeline->Note_Change(kTimelineChangeInstances, row);
}

SInt32 PREP_ITEM__Copy_Single_Instance_into_Preparation_Items(Time_Line__& timeline, SInt32 row, SInt32 number,
                                                              PREP_ITEM__Super_Class__& list)
{
    Source_Movie* source = Source_Movie_of_Window(timeline.source_movie_window());
    FSRef file{};
    if (!timeline.Get_instance_struct_Handle(row, number) || !source || !source->qt_movie || !sourceMovieFile(timeline, file))
        return -1;
    const Movie movie = source->qt_movie->quickTimeMovie();
    const TimeScale scale = GetMovieTimeScale(movie);
    const SInt32 itemNumber = list.PREP_ITEM__Add_Item();
    fillItem(timeline, *list.Item(itemNumber), row, number, itemNumber, file,
             scale ? static_cast<double>(GetMovieDuration(movie)) / scale : 0);
    return PREP_ITEM__Add_Labels_to_preparation_Item(timeline, *list.Item(itemNumber), row, number);
}

SInt32 PREP_ITEM__SETUP_Make_Movie_from_selected_Instances_using_Timeline_Options(Time_Line__& timeline,
                                                                                  WindowRef& made, CFStringRef source)
{
    made = nullptr;
    if (sg_making || !anySelected(timeline))
        return 0;
    sg_making = true;
    waitForRecordedMovie(timeline);
    PREP_ITEM__Super_Class__ list;
    Source_Movie* movieWindow = Source_Movie_of_Window(timeline.source_movie_window());
    const Movie movie = movieWindow && movieWindow->qt_movie ? movieWindow->qt_movie->quickTimeMovie() : nullptr;
    if (movie)
        recordSoundTracks(list, movie);
    setOptions(list, timeline);
    PREP_ITEM__Copy_Instance_Data_into_Preparation_Items(timeline, list);
    const SInt32 option = PREP_ITEM__Reorganise_Option_for_Timeline_Option(timeline.movie_making_mode());
    if (movie)
        list.PREP_ITEM__Adjust_movie_preparation_times_to_Closest_Interesting_TimeValue(movie);
    list.PREP_ITEM__REORGANISE_Movie_Preparation_Items_according_to_Options(option);
    FSRef file{};
    if (movie && sourceMovieFile(timeline, file)) {
        FSRef folder{};
        const std::string path = CFStringToUTF8(FILE__Copy_FSRef_to_NSString(&file));
        const auto parent = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(path.substr(0, path.rfind('/'))));
        list.c_source_window_WPtr_of_instances_if_used = timeline.window_ref();
        if (FILE__Copy_NSString_to_FSRef(parent.get(), &folder) != 0)
            MSG_trans(PSTR("Error with parent movie folder.  Error **1**."), -43);
        else {
            NSWindow* window = nullptr;
            list.PREP_ITEM__Create_Movie_from_Items___v2(&folder, window, made, option,
                                                         timeline.Settings__GET_state_INSTANCE_NOTES_or_TEXT_TRACKS(),
                                                         source);
        }
    }
    sg_making = false;
    return 0;
}

SInt32 PREP_ITEM__SETUP_Make_Movie_from_selected_Instances_using_Timeline_Options(WindowRef window, WindowRef& made,
                                                                                  Movie& movie)
{
    made = nullptr;
    movie = nullptr;
    if (windowType_F(window) != TIMELINE_WINDOW)
        return -1;
    Time_Line__* timeline = Class_TiLi(window);
    if (!timeline)
        return 0;
    PREP_ITEM__SETUP_Make_Movie_from_selected_Instances_using_Timeline_Options(*timeline, made, nullptr);
    if (windowType_F(made) != MOVIE_DISPLAY_WINDOW)
        return -1;
    Movie_Display_State* display = Movie_Display_State_of_Window(made);
    if (!display)
        return -2;
    movie = display->q_Movie_MD;
    return 0;
}

SInt32 Make_movie_from_Menu()
{
    for (NSWindow* window : NSWindow::orderedWindows()) {
        const WindowRef ref = window->windowRef_();
        switch (windowType_F(ref)) {
        case TIMELINE_WINDOW:
            if (Time_Line__* timeline = Class_TiLi(ref)) {
                timeline->Handle_Click_in_MAKE_MOVIE_button(CFSTR("timeline"));
                return 0;
            }
            break;
        default:
            if (WINDOW__Kind(windowType_F(ref)).makeMovieFromMenu(ref))
                return 0;
            break;
        }
    }
    return 0;
}
