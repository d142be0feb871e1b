#include "codewindow/legacy/code_input_modes.h"

#include "model/capture/legacy_capture_state.h"
#include "codewindow/legacy/code_input_coding.h"
#include "codewindow/legacy/code_input_timeline_links.h"
#include "codewindow/legacy/code_input_window.h"
#include "core/flags.h"
#include "codewindow/legacy/front_coding_mode.h"
#include "core/window_types.h"
#include "movie/playing.h"
#include "movie/movie_handles.h"
#include "movie/movie_control.h"
#include "objects/timeline_wrappers.h"
#include "platform/appkit/views/window.h"
#include "ui/windows/front_windows.h"
#include "ui/dialogs/messages.h"
#include "ui/preferences/preference_store.h"

#include <array>

namespace {

// What every start of code, label and capture coding mode does first.
void commonStart(Code_Input_class__& window)
{
    window.Delete_Hidden_Objects();
    if (const WindowRef timeline = Front_Window_Of_Type(TIMELINE_WINDOW))
        LABELS_TREE__MASTER_LIST___Add_LABELS_and_GROUPS_to_Window_from_CIW__y703(window, timeline);
    window.Set_Object_Selection_for_ALL_Objects(0);
    Clear_ALL_Labels(window);
    Clear_all_AFTER_THE_FACT_on_Flags(window);
    window.Clear_Buton_Hostory();
    window.Clear_All_proportion_remaining_LAG_MARKERS();
    window.c_last_capture_coding_time = 0;
}

bool recordingWithoutCoding()
{
    return (g_CAPTURING || g_CAPTURING_HD) &&
           !Quillmatch_Preferences::bool_forPane_withKey(CFSTR("Capture"), CFSTR("allow_coding"));
}

void startFrontTimelineMovie()
{
    KQTimelineWrapper* timeline = KQTimelineWrapper::frontVisibleTimeline();
    if (!timeline || !timeline->movie() || timeline->isPlaying())
        return;
    timeline->play();
}

constexpr std::array kStepOrder{kCodingModeCode, kCodingModeLabel, kCodingModeEdit};

}  // namespace

SInt32 KQCodeModeStartCodeModeCW1(Code_Input_class__& window, SInt32 keep)
{
    if (!keep || window.c_coding_mode == kCodingModeEdit)
        window.c_coding_mode = kCodingModeCode;
    commonStart(window);
    window.announceChange();
    Add_Codes_Objects_as_rows_to_Timeline_if_necessary(window);
    return 0;
}

SInt32 CODING_MODE__Start_CODE_Mode_ALL(SInt32 keep)
{
    if (recordingWithoutCoding()) {
        Msg(PSTR("Coding during capturing is not active.  To activate 'Allow code mode during capture' in the Capture "
                 "preferences pane.  Code mode inserts instances at the timeline cursor."));
        return 0;
    }
    for (Code_Input_class__* window : CODE_INPUT__All_Windows())
        KQCodeModeStartCodeModeCW1(*window, keep);
    if (!g_FULL_SCREEN__MOVIES_ON && !g_CAPTURING && !g_CAPTURING_HD)
        startFrontTimelineMovie();
    return 0;
}

SInt32 CODING_MODE__Start_LABEL_Mode_All()
{
    MOVIE__Stop_All_Movies();
    for (Code_Input_class__* window : CODE_INPUT__All_Windows()) {
        window->c_coding_mode = kCodingModeLabel;
        commonStart(*window);
        window->announceChange();
    }
    return 0;
}

SInt32 CODING_MODE__Start_EDIT_Mode_ALL()
{
    MOVIE__Stop_All_Movies();
    for (Code_Input_class__* window : CODE_INPUT__All_Windows()) {
        Set_All_objects_to_UP_while_CODING_or_CAPTURING(*window);
        window->c_coding_mode = kCodingModeEdit;
        Clear_all_AFTER_THE_FACT_on_Flags(*window);
        window->Clear_All_proportion_remaining_LAG_MARKERS();
        window->c_last_capture_coding_time = 0;
        window->announceChange();
    }
    return 0;
}

SInt32 CODING_MODE__Start_CAPTURE_HD_CODE_Mode_(Code_Input_class__& window)
{
    window.c_coding_mode = kCodingModeCapture;
    commonStart(window);
    window.announceChange();
    return 0;
}

SInt32 CODING_MODE__Start_CAPTURE_HD_CODE_Mode_ALL()
{
    for (Code_Input_class__* window : CODE_INPUT__All_Windows())
        CODING_MODE__Start_CAPTURE_HD_CODE_Mode_(*window);
    return 0;
}

SInt32 KQSetFullScreenMovieTimeIfUsingLabelMode(double seconds)
{
    NSWindow* presented = KQGetFrontFullScreenMovieWindow();
    const MovieWindowMovies shown = MOVIE__Movies_of_Window(presented ? presented->windowRef_() : nullptr);
    if (!shown.hasObject || !shown.qtMovie || CODING_MODE__Get_Coding_mode_of_front_Code_Window() != kCodingModeLabel)
        return 0;
    MOVIE__SetMovieTimeValue_Seconds(shown.qtMovie, shown.movie, seconds);
    QTMovie_play::kqSetRateOrPlay(shown.qtMovie, 1.0f);
    return 1;
}

SInt32 Front_CODE_INPUT_window_is_in_MODE(SInt32 mode)
{
    const auto windows = CODE_INPUT__All_Windows();
    return !windows.empty() && windows.front()->c_coding_mode == mode ? 1 : 0;
}

bool CODE_INPUT__Step_Coding_Mode(SInt32 step)
{
    const auto windows = CODE_INPUT__All_Windows();
    if (windows.empty())
        return false;
    const SInt32 current = windows.front()->c_coding_mode;
    std::size_t index = 0;
    while (index < kStepOrder.size() && kStepOrder[index] != current)
        ++index;
    const std::size_t count = kStepOrder.size();
    const std::size_t next = index == count ? 0 : (step < 0 ? index + count - 1 : index + 1) % count;
    switch (kStepOrder[next]) {
    case kCodingModeCode: CODING_MODE__Start_CODE_Mode_ALL(0); break;
    case kCodingModeLabel: CODING_MODE__Start_LABEL_Mode_All(); break;
    default: CODING_MODE__Start_EDIT_Mode_ALL(); break;
    }
    return true;
}

bool Dispose_Window_with_Save_Dialog_Check(Code_Input_class__& window)
{
    if (!window.c_window_modified || !window.c_window)
        return true;
    NSWindow* nsWindow = NSWindow::fromWindowRef(window.c_window);
    switch (Do_Save_Changes_yes_no_cancel_Dialog(nsWindow ? nsWindow->title() : CFSTR(""))) {
    case kSaveChangesNo: return true;
    case kSaveChangesYes: {
        const SInt32 saved = Save_As_Code_Input(0, window.c_window);
        if (saved == 0)
            g_Done_so_QUIT = 0;
        return saved == 1 || saved == -1;
    }
    default: return false;
    }
}
