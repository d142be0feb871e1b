#include "organiser_clips_from_timeline.h"

#include "core/console.h"
#include "core/text/string_conversions.h"
#include "core/text/translation.h"
#include "core/window_types.h"
#include "movie/organiser_services.h"
#include "movie/source_movie.h"
#include "platform/toolbox/windows/window.h"
#include "model/timeline/instance.h"
#include "model/timeline/rows.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "ui/windows/front_windows.h"
#include "ui/dialogs/messages.h"
#include "ui/windows/window_kind.h"
#include "ui/windows/window_registry.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

CFRef<CFMutableStringRef> mutableCopy(CFStringRef text)
{
    return CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(kCFAllocatorDefault, 0, text));
}

void copyTitle(WindowRef window, StringPtr out)
{
    out[0] = 0;
    CFStringRef title = nullptr;
    if (window)
        std::ignore = CopyWindowTitleAsCFString(window, &title);
    const auto owned = CFRef<CFStringRef>::adopt(title);
    if (owned)
        Copy_CFString_to_pStr_multiByte(owned.get(), out);
}

// The FSSpec of the timeline's source movie; zero without one.
FSSpec sourceMovieSpec(const Source_Movie& movie)
{
    FSSpec spec{};
    spec.vRefNum = movie.movie_vRefNum;
    spec.parID = movie.movie_parID;
    if (movie.movie_file_name) {
        Str255 name{};
        Copy_CFString_to_pStr_multiByte(movie.movie_file_name.get(), name);
        spec.name[0] = std::min<UInt8>(name[0], 63);
        std::memcpy(spec.name + 1, name + 1, spec.name[0]);
    }
    return spec;
}

SInt32 selectedVisibleInstances(const Time_Line__& timeline, SInt32 row)
{
    const row_struct* r = timeline.Get_Handle_to_row_struct(row);
    SInt32 count = 0;
    for (SInt32 i = 1; r && i <= r->c_nu_instances(); ++i) {
        const instance_STRUCT* instance = r->instance(i);
        count += instance && instance->is_visible() && instance->selected;
    }
    return count;
}

void fillClip(INSTANCE_class_Movie_Organiser& clip, const instance_STRUCT& instance, ConstStr255Param code, SInt32 position)
{
    clip.Set_Instance_Times(instance.start_time, instance.end_time);
    std::memcpy(clip.c_code_name, code, code[0] + 1);
    clip.c_TL_instance_number = position;
    if (instance.free_text)
        clip.c_intance_free_text_cfStr = mutableCopy(instance.free_text.get());
    for (const auto& label : instance.labels)
        if (label && label->visible && label->c_LABELS_mut_array)
            clip.XLABEL__Add_CF_Array(label->c_LABELS_mut_array.get(), 1);
}

}  // namespace

SInt32 Handle_Drag_TimeLine_Instance_to_Movie_Organiser(WindowRef organiserWindow, WindowRef timelineWindow,
                                                        SInt32 timelineRow)
{
    if (windowType_F(organiserWindow) != MOVIE_ORGANISER_WINDOW || windowType_F(timelineWindow) != TIMELINE_WINDOW)
        return -1;
    Time_Line__* timeline = Class_TiLi(timelineWindow);
    if (!timeline)
        return -1;
    Source_Movie* movie = Source_Movie_of_Window(timeline->source_movie_window());
    if (!movie) {
        Msg(PSTR("A movie is not linked to this Timeline."));
        return -1;
    }
    Movie_Organiser_Class__* organiser = Movie_Organiser_of_Window(organiserWindow);
    if (!organiser)
        return -1;
    const SInt32 rowNumber = organiser->Add_Row_Item(MOVIE_ORGANISER_ROW_TYPE__INSTANCES);
    ROW_movie_organiser* row = organiser->Get_Row(rowNumber);
    if (!row)
        return -1;
    copyTitle(timelineWindow, row->c_source_timeline_title);

    Str255 code{};
    timeline->Get_Row_Name_pStr_DEP(timelineRow, code);
    const double duration = timeline->Get_Maximum_Possible_current_Time_value();
    const row_struct* source = timeline->Get_Handle_to_row_struct(timelineRow);
    for (SInt32 p = 1; source && p <= source->c_nu_instances(); ++p) {
        const instance_STRUCT* instance = source->instance(p);
        if (!instance || !instance->is_visible() || !instance->selected)
            continue;
        if (duration != 0 && instance->start_time >= duration)
            continue;
        fillClip(*row->Get_Instance(row->Add_Instance()), *instance, code, p);
    }

    copyTitle(movie->window_ref, row->c_source_movie_title);
    row->c_source_movie_FSSpec = sourceMovieSpec(*movie);
    for (auto& clip : row->c_Instances_index) {
        clip->c_movie_FSSpec = row->c_source_movie_FSSpec;
        if (timeline->linked_movie_path())
            clip->c_instance_movie__URL_path_cf = mutableCopy(timeline->linked_movie_path().get());
    }

    const auto name = CFRef<CFStringRef>::adopt(timeline->Get_Row_Name_cfStr(timelineRow));
    if (name)
        organiser->Set_Row_Name_cf(rowNumber, name.get());
    row->c_row_colour_index = timeline->Get_Row_Colour_Number(timelineRow);
    timeline->Get_Row_Colour(timelineRow, row->c_RGB_row_colour);
    organiser->Scroll_Row_into_view_if_Necessary(rowNumber, 1);
    std::ignore = timeline->CAPTURE__Update_Movie_Reference_if_Capturing_to_include_maximum_time_if_required(
        timeline->INSTANCE_SELECTED__Get_Largest_END_time());
    return 0;
}

namespace {

// The front organiser window, made when there is none; null when none can be had.
WindowRef frontOrganiser()
{
    WindowRef window = Front_Window_Of_Type(MOVIE_ORGANISER_WINDOW);
    if (!window) {
        Create_new_Movie_Organiser(Rect{0, 0, 0, 0});
        window = Front_Window_Of_Type(MOVIE_ORGANISER_WINDOW);
    }
    return window && Movie_Organiser_of_Window(window) ? window : nullptr;
}

// The rows of the timeline with selected visible instances into the organiser, stopping at the
// first row that fails.
void copyTimelineRows(WindowRef organiserWindow, WindowRef timelineWindow, Time_Line__& timeline)
{
    for (SInt32 r = 1; r <= timeline.Number_Code_Rows(); ++r)
        if (selectedVisibleInstances(timeline, r) > 0 &&
            Handle_Drag_TimeLine_Instance_to_Movie_Organiser(organiserWindow, timelineWindow, r) != 0)
            return;
}

}  // namespace

void Copy_all_selected_instances_from_Timeline_to_Movie_Organiser(WindowRef timelineWindow)
{
    if (windowType_F(timelineWindow) != TIMELINE_WINDOW)
        return;
    Time_Line__* timeline = Class_TiLi(timelineWindow);
    if (!timeline) {
        Show_cStr("Timeline Ptr does not exist", 1);
        return;
    }
    WindowRef organiserWindow = frontOrganiser();
    if (!organiserWindow)
        return;
    Movie_Organiser_of_Window(organiserWindow)->Mark_existing_instances();
    copyTimelineRows(organiserWindow, timelineWindow, *timeline);
    MOVIE_ORGANIZER__Update_MO____for___N_E_W___INSTANCES___copied_from_Timeline_to_MO__1004(organiserWindow,
                                                                                           timelineWindow);
    SelectWindow(organiserWindow);
}

SInt32 Copy_selected_instances_in_first_row_from_front_Timeline_to_front_Movie_organiser()
{
    WindowRef timelineWindow = Front_Window_Of_Type(TIMELINE_WINDOW);
    Time_Line__* timeline = timelineWindow ? Class_TiLi(timelineWindow) : nullptr;
    WindowRef organiserWindow = frontOrganiser();
    if (!timeline || !organiserWindow)
        return 0;
    Movie_Organiser_of_Window(organiserWindow)->Mark_existing_instances();
    for (SInt32 r = 1; r <= timeline->Number_Code_Rows(); ++r)
        if (selectedVisibleInstances(*timeline, r) > 0) {
            Handle_Drag_TimeLine_Instance_to_Movie_Organiser(organiserWindow, timelineWindow, r);
            break;
        }
    MOVIE_ORGANIZER__Update_MO____for___N_E_W___INSTANCES___copied_from_Timeline_to_MO__1004(organiserWindow,
                                                                                           timelineWindow);
    return 0;
}

SInt32 KQCopyAllSelectedInstancesFromAllTimelinesOrSpreadsheetsToMovieOrganiser()
{
    if (!frontOrganiser())
        return 0;
    // Each copy brings the organiser to the front, so the windows are gathered first.
    std::vector<WindowRef> sources;
    for (WindowRef window = FrontWindow(); window; window = GetNextWindow(window))
        if (IsWindowVisible(window) &&
            (windowType_F(window) == TIMELINE_WINDOW || windowType_F(window) == SPREAD_SHEET_WINDOW))
            sources.push_back(window);
    for (WindowRef window : sources) {
        if (windowType_F(window) == TIMELINE_WINDOW)
            Copy_all_selected_instances_from_Timeline_to_Movie_Organiser(window);
        else if (WindowRef organiser = frontOrganiser())
            WINDOW__Kind(SPREAD_SHEET_WINDOW).copySelectionToOrganiser(window, organiser);
    }
    return 0;
}

SInt32 MOVIE_ORGANIZER__Update_MO____for___N_E_W___INSTANCES___copied_from_Timeline_to_MO__1004(
    WindowRef organiserWindow, WindowRef)
{
    Movie_Organiser_Class__* organiser = Movie_Organiser_of_Window(organiserWindow);
    if (!organiser)
        return -1;
    organiser->Calculate_maximum_time_for_all_instances_in_a_row();
    organiser->Update_Content_and_scrollbars_after_rows_modified();
    organiser->Update_Menu_list_To_Include_All_XLabels();
    return 0;
}

SInt32 get_row_number_with_name_and_time(Movie_Organiser_Class__& organiser, CFStringRef name, double creationTime,
                                         SInt32 rowKind)
{
    organiser.Permanently_delete_Invisible_Rows();
    if (!name || CFStringGetLength(name) == 0 || creationTime == 0)
        return 0;
    for (SInt32 r = 1; r <= organiser.Nu_Rows(); ++r) {
        const ROW_movie_organiser* row = organiser.Get_Row(r);
        if (row->c_row_type != rowKind || std::abs(row->c_creation_time - creationTime) >= 0.000001)
            continue;
        const auto rowName = CFRef<CFMutableStringRef>::adopt(organiser.Get_Row_Name_cfStr(r));
        if (rowName && CFStringGetLength(rowName.get()) > 0 && CFStringCompare(rowName.get(), name, 0) == kCFCompareEqualTo)
            return r;
    }
    return 0;
}
