#include "analysis/matrix/live_code_signals.h"

#include "analysis/matrix/live_code_matrix.h"
#include "analysis/matrix/matrix_organiser_window.h"
#include "analysis/matrix/plist_values.h"
#include "core/time.h"
#include "core/text/string_conversions.h"
#include "core/text/translated_message.h"
#include "core/window_calls.h"
#include "core/window_types.h"
#include "model/timeline/time_line.h"
#include "model/timeline/timeline_change.h"
#include "ui/windows/window_timeline.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/services/timer.h"
#include "platform/toolbox/events.h"
#include "ui/windows/best_screen.h"
#include "ui/windows/front_windows.h"
#include "ui/dialogs/messages.h"
#include "ui/windows/window_registry.h"
#include "ui/windows/window_titles.h"

#include <algorithm>
#include <string>

using matrix::matrixLog;

SInt32 g__a_Live_Code_Matrix_or_matrix_Organizer_Needs_Updating = 0;

namespace {

constexpr double kLcmIdleStepSeconds = 0.05;
bool g_idle_step_scheduled = false;

void scheduleLcmIdleStep()
{
    if (g_idle_step_scheduled)
        return;
    g_idle_step_scheduled = true;
    NSTimer::scheduledTimerWithTimeInterval(kLcmIdleStepSeconds, false, [](NSTimer*) {
        g_idle_step_scheduled = false;
        Update_First___Live_Code_Matrix___or___Matrix_Organiser___that_needs_it();
        if (g__a_Live_Code_Matrix_or_matrix_Organizer_Needs_Updating)
            scheduleLcmIdleStep();
    });
}

CFRef<CFStringRef> lcmSignalText(const std::string& text) { return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text)); }

std::string lcmTitleOf(WindowRef window)
{
    CFStringRef title = nullptr;
    if (!window || CopyWindowTitleAsCFString_(window, &title) != noErr || !title)
        return {};
    const std::string text = CFStringToUTF8(title);
    CFRelease(title);
    return text;
}

std::string lcmTranslated(const char* english) { return CFStringToUTF8(translatedMessage(lcmSignalText(english).get()).get()); }

void lcmMessage(const std::string& text) { Msg(lcmSignalText(text).get()); }

// The organiser of the window when it is flagged for its new-label update; null otherwise.
Code_Matrix_Organiser_V3_class__* flaggedOrganiser(WindowRef window)
{
    Code_Matrix_Organiser_V3_Window* organiser = Code_Matrix_Organiser_V3_Window::of(window);
    return organiser && organiser->organiser.needs_update ? &organiser->organiser : nullptr;
}

// The live code matrix of the window when it is flagged for a recount; null otherwise.
Live_Code_Matrix_class__* flaggedLiveMatrix(WindowRef window)
{
    Live_Code_Matrix_class__* matrix = Live_Code_Matrix_class__::of(window);
    return matrix && matrix->needs_update ? matrix : nullptr;
}

// The window sized to the table, within its best screen.
void lcmFitWindow(Live_Code_Matrix_class__& matrix)
{
    NSWindow* host = NSWindow::fromWindowRef(matrix.window_ref);
    if (!host)
        return;
    const CGTextStyle style{CGFloat(matrix.font_size)};
    NSRect area = q_SCREEN__Get_Available_Screen_NSRect(std::max(0, SCREEN___Get_Best_Screen_to_fit_NSWindow_on__1109(host)));
    if (area.size.width <= 0)
        area = NSMakeRect(0, 0, 1600, 1200);
    const SInt32 width = std::max<SInt32>(
        100, std::min<SInt32>(SInt32(area.size.width) - 50,
                              matrix.overall_width + SInt32(CGTextMeasure(CFSTR("0000000000000000000"), style).width)));
    const SInt32 height = std::max<SInt32>(
        100, std::min<SInt32>(SInt32(area.size.height) - 80,
                              matrix.overall_height + Live_Code_Matrix_class__::kRibbonHeight + matrix.sliding_bar_height +
                                  SInt32(CGTextMeasure(CFSTR("000"), style).width)));
    SizeWindow(matrix.window_ref, static_cast<SInt16>(width), static_cast<SInt16>(height), true);
    WINDOW__Move_Window_onto_BEST_NSScreen__907_1109(host, matrix.window_ref);
}

}  // namespace

bool Organiser_Can_Make_Code_Matrix(WindowRef organiser_window, WindowRef& timeline_window)
{
    Code_Matrix_Organiser_V3_Window* window = Code_Matrix_Organiser_V3_Window::of(organiser_window);
    if (!window)
        return false;
    if (window->organiser.Get_Number_of_Active_Rows() == 0) {
        lcmMessage(lcmTranslated("There are no active rows in") + " '" + lcmTitleOf(organiser_window) + "'.");
        return false;
    }
    if (!window->organiser.linked_timeline || !window->timeline_window) {
        lcmMessage(lcmTranslated("There is no Timeline linked to code matrix organizer."));
        return false;
    }
    if (window->organiser.linked_timeline->Get_Number_of_rows() == 0) {
        lcmMessage(lcmTranslated("There are no rows in") + " '" + lcmTitleOf(window->timeline_window) + "'.");
        return false;
    }
    timeline_window = window->timeline_window;
    return true;
}

void SIGNAL__Live_Code_Matricies_update__and__Spreadsheet_Execute(SInt32 code)
{
    for (Live_Code_Matrix_class__* matrix : Live_Code_Matrix_class__::all()) {
        matrix->needs_update = 1;
        if (code == kLiveCodeMatrixRelink)
            matrix->rebuild_rows = 1;
        g__a_Live_Code_Matrix_or_matrix_Organizer_Needs_Updating = 1;
    }
    for (Code_Matrix_Organiser_V3_class__* organiser : Code_Matrix_Organiser_V3_class__::All()) {
        organiser->needs_update = 1;
        g__a_Live_Code_Matrix_or_matrix_Organizer_Needs_Updating = 1;
    }
    if (g__a_Live_Code_Matrix_or_matrix_Organizer_Needs_Updating)
        scheduleLcmIdleStep();
}

void LIVE_CODE_MATRIX__observe_timeline_changes()
{
    static const bool observing [[maybe_unused]] = [] {
        NSNotificationCenter::defaultCenter()->addObserver(timelineModifiedNoticeName(), nullptr,
                                                           [](const NSNotification& notice) {
                                                               TimelineChange change;
                                                               if (timelineChangeOf(notice, change) && !change.changesNothingKept())
                                                                   SIGNAL__Live_Code_Matricies_update__and__Spreadsheet_Execute(0);
                                                           });
        return true;
    }();
}

SInt32 Does_Any_Live_Code_Matrix_need_updating()
{
    for (NSWindow* window : NSWindow::windows())
        if (flaggedOrganiser(window->windowRef_()) || flaggedLiveMatrix(window->windowRef_()))
            return 1;
    matrixLog("FINISHED");
    matrixLog("Does_Any_Live_Code_Matrix_need_updating()");
    return 0;
}

SInt32 Update_First___Live_Code_Matrix___or___Matrix_Organiser___that_needs_it()
{
    if (!g__a_Live_Code_Matrix_or_matrix_Organizer_Needs_Updating)
        return 0;
    for (NSWindow* window : NSWindow::windows()) {
        if (Code_Matrix_Organiser_V3_class__* organiser = flaggedOrganiser(window->windowRef_())) {
            organiser->needs_update = 0;
            organiser->Update_Organized_Display_for_new_and_Missing_Labels_V3();
            break;
        }
        if (Live_Code_Matrix_class__* matrix = flaggedLiveMatrix(window->windowRef_())) {
            matrix->needs_update = 0;
            matrix->Clear_Column_Widths_After_Values_Added();
            if (!matrix->Reallocate_COLUMN_MEMORY_if_Required())
                matrix->Reallocate_ROW_MEMORY_if_Required();
            matrix->Update_statistics_ALL();
            matrix->DYNAMIC_LIVE_code_matrix___Draw_full_sliding_bar();
            break;
        }
    }
    g__a_Live_Code_Matrix_or_matrix_Organizer_Needs_Updating = Does_Any_Live_Code_Matrix_need_updating();
    return 0;
}

SInt32 Relink_All_Live_Code_Input_Windows_To_this_Timeline(WindowRef timeline_window)
{
    if (windowType_F(timeline_window) != TIMELINE_WINDOW)
        return -1;
    for (Live_Code_Matrix_class__* matrix : Live_Code_Matrix_class__::all()) {
        matrix->linked_timeline = timeline_window;
        matrix->Draw_Ribbon();
    }
    SIGNAL__Live_Code_Matricies_update__and__Spreadsheet_Execute(kLiveCodeMatrixRelink);
    return 0;
}

void DYNAMIC_LIVE_code_matrix__Adjust__marker_proportions__for_ALL_Live_Code_Matrices_LINKED_to_Timeline(
    WindowRef timeline_window, double old_length, double new_length)
{
    const Time_Line__* timeline = timelineOfWindow(timeline_window);
    if (!timeline || !timeline->is_capturing())
        return;
    const double started = SecondsN();
    for (Live_Code_Matrix_class__* matrix : Live_Code_Matrix_class__::all()) {
        if (matrix->linked_timeline != timeline_window)
            continue;
        if (matrix->marker_start > matrix->marker_end)
            std::swap(matrix->marker_start, matrix->marker_end);
        if (old_length <= 0 || new_length <= 0) {
            matrix->marker_start = 0;
            matrix->marker_end = 1;
            continue;
        }
        const double scale = old_length / new_length;
        if (matrix->marker_end != 1.0)
            matrix->marker_end *= scale;
        if (matrix->marker_start != 0.0)
            matrix->marker_start *= scale;
    }
    matrixLog("DLM time: %f", SecondsN() - started);
}

SInt32 Is_there_a_Live_Code_Matrix_Window_Already_Created_for_this_Code_matrix_Organizer(WindowRef organiser)
{
    if (windowType_F(organiser) != MATRIX_ORGANISER_V3_WINDOW)
        return 0;
    for (const Live_Code_Matrix_class__* matrix : Live_Code_Matrix_class__::all())
        if (matrix->source_window == organiser)
            return 1;
    return 0;
}

WindowRef Create_Live_Code_Matrix(WindowRef source_window, SInt32 kind)
{
    if (!source_window) {
        matrixLog("source_WPtr==0");
        return nullptr;
    }
    if (kind < 1 || kind > 3) {
        matrixLog("Not a recognized");
        return nullptr;
    }
    const UInt32 modifiers = GetCurrentKeyModifiers();
    WindowRef timeline_window = nullptr;
    if (kind == 1) {
        if (!Organiser_Can_Make_Code_Matrix(source_window, timeline_window))
            return nullptr;
    } else {
        timeline_window = Front_Window_Of_Type(TIMELINE_WINDOW);
        if (!timeline_window) {
            lcmMessage(lcmTranslated("Could not find a Timeline window for the Code Matrix."));
            return nullptr;
        }
    }
    auto* matrix = new Live_Code_Matrix_class__(!(modifiers & (controlKey | optionKey)));
    matrix->source_kind = kind == 1 ? kLCMSourceOrganiser : kind == 2 ? kLCMSourceCodeInput : kLCMSourceTimeline;
    matrix->linked_timeline = timeline_window;
    matrix->source_window = source_window;
    matrix->source_title = lcmTitleOf(source_window);

    Rect source{};
    std::ignore = GetWindowBounds(source_window, kWindowContentRgn, &source);
    const Rect bounds{static_cast<SInt16>(source.top + 30), static_cast<SInt16>(source.left + 30),
                      static_cast<SInt16>(source.top + 730), static_cast<SInt16>(source.left + 680)};
    std::ignore = CreateNewWindow(kDocumentWindowClass, kWindowCloseBoxAttribute | kWindowResizableAttribute, &bounds,
                    &matrix->window_ref);
    NSWindow* host = NSWindow::fromWindowRef(matrix->window_ref);
    if (!host) {
        delete matrix;
        return nullptr;
    }
    CFStringRef title = CFStringCreateWithUTF8("Matrix ");
    Create_Unique_Window_Name(title);
    std::ignore = SetWindowTitleWithCFString(matrix->window_ref, title);
    CFRelease(title);
    matrix->attachWindow(host);
    matrix->Initialise_Buttons();
    if (kind == 3)
        matrix->Allocate_Memory_using_TIMELINE_window();
    else if (kind == 2)
        matrix->Allocate_Memory_using_CODE_INPUT_window();
    else
        matrix->Allocate_Memory_using_MATRIX_ORGANISER();
    matrix->Update_statistics_ALL();
    matrix->Prepare_matrix_for_drawing();
    lcmFitWindow(*matrix);
    ShowWindow(matrix->window_ref);
    SelectWindow(matrix->window_ref);
    matrix->Update_window();
    LIVE_CODE_MATRIX__observe_timeline_changes();
    return matrix->window_ref;
}
