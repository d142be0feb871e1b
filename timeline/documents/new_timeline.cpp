#include "timeline/documents/new_timeline.h"

#include "core/text/cf_strings.h"
#include "core/files/file_paths.h"
#include "core/input_state.h"
#include "core/text/translation.h"
#include "core/window_types.h"
#include "movie/player/file_chooser.h"
#include "movie/movie_control.h"
#include "platform/appkit/views/window.h"
#include "timeline/documents/complete_opening.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "timeline/window/timeline_view.h"
#include "timeline/window/timeline_window.h"
#include "timeline/window/window_placement.h"
#include "ui/dialogs/alerts.h"
#include "ui/windows/front_windows.h"
#include "ui/dialogs/messages.h"
#include "ui/preferences/preference_store.h"
#include "ui/windows/window_placement.h"
#include "ui/windows/window_registry.h"

namespace {

// A timeline that has never been saved and holds no instance loses nothing when it closes.
bool isNewAndEmpty(const Time_Line__& timeline)
{
    return !timeline.timeline_file().url_path_cf && timeline.count_number_of_instances_in_timeline() == 0;
}

bool replacesLinkedMovie()
{
    const auto question = CFRef<CFStringRef>::adopt(TRANSLATE_v2__MESSAGE(
        CFSTR("There is already a movie linked to this Timeline window.   Do you wish to link this Timeline window to a "
              "new movie?")));
    return Msg_cf(kMsgKindYesNo, question.get()) == 1;
}

}  // namespace

SInt32 SOURCE_MOVIE__Link_Movie_To_Front_Timeline_Window_using_DIALOG__v2_1109(NSWindow* window, long& skipPackage,
                                                                               bool keepWindow)
{
    skipPackage = 1;
    if (!window)
        window = NSWindow::fromWindowRef(Front_Window_Of_Type(TIMELINE_WINDOW));
    if (!window) {
        Msg(PSTR("Please create a new Timeline or open an existing Timeline."));
        return 0;
    }
    Time_Line__* timeline = timelineOfWindow(window);
    if (!timeline)
        return 0;
    if (timeline->Get_Source_Movie_Class() && !replacesLinkedMovie())
        return 0;
    MOVIE__Stop_All_Movies();
    const std::string chosen = NAVIGATION_SERVICES__Choose_File_Path(
        CFStringToUTF8(CFRef<CFStringRef>::adopt(TRANSLATE_v2__MESSAGE(CFSTR("Link movie to timeline"))).get()),
        kChooseMovieToLinkOptions);
    FSRef movie{};
    const auto path = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(chosen));
    if (!chosen.empty() && FILE__Copy_NSString_to_FSRef(path.get(), &movie) == 0) {
        if (Quillmatch_Preferences::bool_forPane_withKey(CFSTR("Timeline"), CFSTR("use_timecode_when_linking_movie_to_timeline")))
            timeline->set_timecode_draw_time_for_movie_time(1);
        if (QTMOVIE__Open_Movie_File_and_link_to_Time_Line_Window(&movie, timeline->window_ref(), 1) == 0) {
            timeline->set_changed_since_save(1);
            Initialise_Code_Instance_Attached_Movie_Times(*timeline);   // the whole movie in view
            Zoom_Window_out(*timeline);
        }
        Update_window(*timeline);
        return 0;
    }
    if (!keepWindow && !Option_Key() && isNewAndEmpty(*timeline)) {
        timeline->set_c_timeline_modified(0);
        delete timeline;
    }
    return 0;
}

NSWindow* Do_new_Time_Line_Window_from_menu(bool noFirstRow, bool keepWindow)
{
    NSWindow* host = nullptr;
    const WindowRef window = Create_new_TIMELINE_Window(0, host);
    Time_Line__* timeline = window ? Class_TiLi(window) : nullptr;
    if (!timeline)
        return nullptr;
    WINDOW__Place_Clear_Of_Code_Buttons(host, false);
    ShowWindow(window);
    SelectWindow(window);
    if (!noFirstRow && !Option_Key())
        timeline->Add_Row();
    timeline->set_changed_since_save(1);
    Update_ScrollBars_etc_After_Zoom_or_Resize__NSWindow(*timeline);
    Update_window(*timeline);
    long skipPackage = 0;
    SOURCE_MOVIE__Link_Movie_To_Front_Timeline_Window_using_DIALOG__v2_1109(host, skipPackage, keepWindow);
    return NSWindow::fromWindowRef(Front_Window_Of_Type(TIMELINE_WINDOW));
}

NSWindow* Do_new_Time_Line_Window_from_menu(bool noFirstRow)
{
    return Do_new_Time_Line_Window_from_menu(noFirstRow, false);
}
