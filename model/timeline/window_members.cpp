// The members of Time_Line__ that its window answers: each asks the window through the timeline
// window calls, which answer as for a timeline without window until the window sets them.
#include "model/timeline/time_line.h"
#include "model/services.h"
#include "platform/media/movie.h"

namespace {

ModelServices::TimelineWindow& calls()
{
    return modelServices().timelineWindow;
}

}  // namespace

Source_Movie_Class__* Time_Line__::Get_Source_Movie_Class() const
{
    return calls().source_movie_class(*this);
}

Movie Time_Line__::Get_Source_QuickTime_Movie() const
{
    return calls().source_movie(*this);
}

SInt32 Time_Line__::Get_Movie_Times(double& start, double& play, double& end)
{
    if (calls().movie_times)
        return calls().movie_times(*this, start, play, end);
    start = play = view_start_;
    end = view_end_;
    return -1;
}

SInt32 Time_Line__::Set_Movie_Times(double& start, double& play, double& end, SInt32 keep_span)
{
    if (calls().set_movie_times)
        return calls().set_movie_times(*this, start, play, end, keep_span);
    view_start_ = start;
    view_end_ = end;
    return 1;
}

bool Time_Line__::Is_Timeline_source_Movie_Playing() const
{
    Movie movie = is_closing_ ? nullptr : Get_Source_QuickTime_Movie();
    return movie && GetMovieRate(movie) != 0;
}

void Time_Line__::Start_Attached_Movie()
{
    calls().start_movie(*this);
}

void Time_Line__::Stop_Attached_Movie()
{
    calls().stop_movie(*this);
}

SInt32 Time_Line__::Prepare_Attached_Movie_To_Start(SInt32 keep_in_place)
{
    return calls().prepare_movie(*this, keep_in_place);
}

void Time_Line__::MOVIE__VIEW__Update_TimeBar_Playhead_and_Scroll_bars_after_view_changed()
{
    calls().view_changed(*this);
}

SInt32 Time_Line__::Move_Attached_or_Time_Line_behind_Each_other()
{
    return calls().bring_movie_pair_forward(*this);
}

SInt32 Time_Line__::PLAY_HEAD__Resposition_Line_window_with_Scroll_and_Loop(SInt32 force)
{
    return calls().reposition_play_head(*this, force);
}

SInt32 Time_Line__::PLAY_HEAD__Draw_TIME_bar_with_Times()
{
    return calls().draw_time_bar(*this);
}

void Time_Line__::Draw_Scroll_Bars()
{
    calls().draw_scroll_bars(*this);
}

SInt32 Time_Line__::Scroll_Code_Section_LEFT_RIGHT_of_Time_Line_Window(SInt32 right, double amount, SInt32 whole_page,
                                                                      long no_movie_update)
{
    return calls().scroll_view(*this, right, amount, whole_page, no_movie_update);
}

void Time_Line__::Clear_Label_Mode_Stop_Time()
{
    calls().clear_label_mode_stop(*this);
}

void Time_Line__::Get_Content_Display_Rect(Rect& r) const
{
    calls().content_rect(*this, r);
}

void Time_Line__::Get_Instance_rect(SInt32 row, SInt32 instance, Rect& r) const
{
    calls().instance_rect(*this, row, instance, r);
}

bool Time_Line__::Scroll_Row_into_View_as_required(SInt32 row)
{
    return calls().scroll_row_into_view(*this, row);
}

void Time_Line__::Handle_Click_In_Content(Point where)
{
    calls().click_in_content(*this, where);
}

SInt32 Time_Line__::Do_Key_Down_in_TimeLine_Window(SInt8 key)
{
    return calls().key_down(*this, key);
}

SInt32 Time_Line__::GetNextInstanceForLabelModeOrTrimInstanceMode(long backward, SInt32& instance, SInt32& row)
{
    return calls().next_label_mode_instance(*this, backward, instance, row);
}

SInt32 Time_Line__::tabToNextInstanceAfterOrBeforeCurrentTimeOrSelectedInstance312(long backward, SInt32& instance,
                                                                                   SInt32& row, double& start)
{
    return calls().tab_to_next_instance(*this, backward, instance, row, start);
}

SInt32 Time_Line__::labelModeTabToNextInstanceInSelectedRows(bool backward,
                                                             const std::function<bool(double)>& playElsewhere)
{
    return calls().label_mode_tab(*this, backward, playElsewhere);
}

NSWindow* Time_Line__::Handle_Click_in_MAKE_MOVIE_button(CFStringRef analytics_source)
{
    return calls().make_movie(*this, analytics_source);
}

SInt32 Time_Line__::Handle_Click_in_MAKE_MOVIE_button()
{
    Handle_Click_in_MAKE_MOVIE_button(nullptr);
    return 0;
}

NSWindow* Time_Line__::createADuplicateTimelineFromSelectedInstances()
{
    return calls().duplicate_selection(*this);
}

void Time_Line__::Export_from_Timeline_To_DATABASE_with_Cancel()
{
    DATABASE_Export_To();
}

SInt32 Time_Line__::DATABASE_Export_To()
{
    return calls().export_to_database(*this);
}

void Time_Line__::CAPTURE_HD__signal_front_recorder_to_UPDATE_movie_part__if_Necessary__and__wait(double needed,
                                                                                               double timeout)
{
    calls().wait_for_recorded_movie(*this, needed, timeout);
}

OSErr Time_Line__::CAPTURE__Update_Movie_Reference_if_Capturing_to_include_maximum_time_if_required(double needed)
{
    return calls().update_recorded_movie_reference(*this, needed);
}

SInt32 Time_Line__::LABELS_LIST__Add_Labels_in_newly_Added_Instances_to_Labels_List()
{
    return calls().add_new_labels_to_tree(*this);
}
