#include "ui/dialogs/movie_progress.h"

#include "core/text/bytestrings.h"
#include "core/console.h"
#include "core/input_state.h"
#include "core/text/numbers_text.h"
#include "core/text/string_conversions.h"
#include "core/text/translated_message.h"
#include "platform/appkit/application.h"
#include "platform/appkit/services/beep.h"
#include "platform/cf/clock.h"
#include "platform/appkit/controls/controls.h"
#include "platform/appkit/event_pump.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/responder.h"
#include "platform/appkit/views/view.h"
#include "platform/toolbox/quickdraw.h"
#include "ui/windows/window_placement.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

NSWindow* g_progress_Movie_windowPtr = nullptr;
Str255 g_progress_Movie_window_name = "\x08Progress";
Str255 g_Progress_Movie_window_message = {0};
Str255 g_progress_Button_Name = {0};
double g_progress_proportion_min = 0;
double g_progress_proportion_max = 1;
SInt32 g_progesss_bar_allow_interrupting_and_stopping = 0;
SInt32 g_progress_procedure_cancelled = 0;
UInt32 g_Progress_Start_Ticks = 0;

namespace {

constexpr double kSmallestProportion = 0.00001;
constexpr double kRemainingFactor = 1.1;
constexpr CGFloat kMessageSize = 12;
constexpr CGFloat kRemainingSize = 10;
constexpr CGFloat kBarTop = 55;
constexpr CGFloat kBarBottom = 73;
constexpr CGFloat kBarInset = 30;
constexpr CGFloat kPlainHeight = 120;

NSProgressIndicator* sg_bar = nullptr;
NSButton* sg_button = nullptr;
NSTextField* sg_message = nullptr;
NSTextField* sg_remaining = nullptr;
bool sg_first_time = true;
SInt32 sg_updates = 0;

CGFloat movieTextWidth(CFStringRef text, CGFloat size = kMessageSize)
{
    return CGTextMeasure(text, CGTextStyle{size, false, false}).width;
}

// Stops the operation when the enabled button is clicked while interrupting is allowed.
class MovieProgressButtonTarget final : public NSResponder {
public:
    CFTypeID typeID() const override { return 0x4D505254; }   // 'MPRT'
    bool tryToPerform_with(CFStringRef action, NSObject* sender) override
    {
        if (!CFEqual(action, CFSTR("stopMovieOperation:")))
            return false;
        const auto* button = dynamic_cast<const NSButton*>(sender);
        if (g_progesss_bar_allow_interrupting_and_stopping && (!button || button->isEnabled()))
            g_progress_procedure_cancelled = 1;
        return true;
    }
};

MovieProgressButtonTarget& buttonTarget()
{
    static auto* target = new MovieProgressButtonTarget;
    return *target;
}

NSTextField* addMovieLabel(NSView* content, NSRect frame, CGFloat size)
{
    auto* label = new NSTextField(frame);
    label->setEditable(false);
    label->setSelectable(false);
    label->setBezeled(false);
    label->setDrawsBackground(false);
    label->setFontSize(size);
    content->addSubview(label);
    label->release();
    return label;
}

CFRef<CFStringRef> messageText()
{
    return pStr_to_cfString(g_Progress_Movie_window_message);
}

void resetSettings()
{
    g_progress_proportion_min = 0;
    g_progress_proportion_max = 1;
    g_progesss_bar_allow_interrupting_and_stopping = 0;
    Copy_(g_progress_Movie_window_name, PSTR("Progress"));
    g_progress_Button_Name[0] = 0;
}

}  // namespace

void Round_Seconds_Remaining(double& seconds)
{
    const auto down = [&](double step) { seconds = std::floor(seconds / step) * step; };
    if (seconds < 60)
        return;
    if (seconds < 120)
        down(5);
    else if (seconds < 300)
        down(10);
    else
        down(60);
}

double PROGRESS__Proportion(double fraction)
{
    const double proportion = g_progress_proportion_min + (g_progress_proportion_max - g_progress_proportion_min) * fraction;
    return std::clamp(proportion, kSmallestProportion, 1.0);
}

double PROGRESS__Seconds_Remaining(double elapsed, double proportion)
{
    double remaining = kRemainingFactor * (elapsed / proportion - elapsed);
    Round_Seconds_Remaining(remaining);
    return remaining;
}

std::string PROGRESS__Percent_Text(double proportion)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f %%", proportion * 100);
    return text;
}

std::string PROGRESS__Remaining_Text(double seconds)
{
    Str255 time{};
    Get_Time_pString_from_seconds(seconds, time, 0);
    const std::string clock(reinterpret_cast<const char*>(time + 1), std::min<std::size_t>(time[0], 9));
    const CFRef<CFStringRef> label = translatedMessage(CFSTR("Estimated time remaining"));
    return CFStringToUTF8(label.get()) + ":  " + clock;
}

MovieProgressProcedure PROGRESS__Set_Up_Progress_Window_for_MOVIE(Movie, ConstStr255Param message)
{
    Copy_(g_Progress_Movie_window_message, message ? message : PSTR(""));
    g_Progress_Start_Ticks = platform::clock().ticks();
    sg_updates = 0;
    g_progress_procedure_cancelled = 0;
    sg_first_time = true;
    return MyProgressProc;
}

MovieProgressProcedure PROGRESS__Set_Up_Progress_Window_for_EXPORT(Movie_Progress_Reporter* exporter,
                                                                  ConstStr255Param message)
{
    if (!exporter)
        return nullptr;
    MovieProgressProcedure procedure = PROGRESS__Set_Up_Progress_Window_for_MOVIE(nullptr, message);
    exporter->setProgressProcedure(procedure, 0, [] {
        MovieProgressProcedure kept = MyProgressProc;
        FinishUp_Progress_Window(kept);
    });
    return procedure;
}

void Create_Show_Movie_Progress_Window()
{
    if (NSWindow::isLive(g_progress_Movie_windowPtr))
        return;
    const CFRef<CFStringRef> message = messageText();
    const CGFloat messageWidth = movieTextWidth(message.get()) + movieTextWidth(CFSTR("   % "));
    CGFloat width = messageWidth < 165 ? 245 : messageWidth + 80;
    const CGFloat barRight = width - kBarInset;
    const CFRef<CFStringRef> buttonTitle = pStr_to_cfString(g_progress_Button_Name);
    const bool hasButton = buttonTitle && CFStringGetLength(buttonTitle.get()) > 0;
    if (hasButton)
        width += movieTextWidth(buttonTitle.get()) + movieTextWidth(CFSTR("00--00"));
    const CGFloat height = kPlainHeight;
    const auto frame = [height](CGFloat left, CGFloat top, CGFloat right, CGFloat bottom) {
        return NSMakeRect(left, height - bottom, right - left, bottom - top);
    };

    auto* window = new NSWindow(NSMakeRect(0, 0, width, height), NSWindowStyleMaskTitled);
    window->setReleasedWhenClosed(false);
    const CFRef<CFStringRef> title = pStr_to_cfString(g_progress_Movie_window_name);
    window->setTitle(title ? title.get() : CFSTR(""));
    window->setContentColor(RGBColor{65000, 65000, 65000});
    auto* content = new NSView(NSMakeRect(0, 0, width, height));
    NSWindow_setContentView(window, content);
    content->release();

    sg_bar = new NSProgressIndicator(frame(kBarInset, kBarTop, barRight, kBarBottom));
    sg_bar->setMinValue(1);
    sg_bar->setMaxValue(1000);
    sg_bar->setIndeterminate(false);
    content->addSubview(sg_bar);
    sg_bar->release();
    sg_message = addMovieLabel(content, frame(kBarInset, kBarTop - 30 - kMessageSize - 4, width - 10, kBarTop - 30 + 4),
                               kMessageSize);
    sg_remaining = addMovieLabel(content, frame(kBarInset, kBarBottom + 28 - kRemainingSize - 4, width - 10,
                                                kBarBottom + 28 + 4),
                                 kRemainingSize);
    sg_button = nullptr;
    if (hasButton) {
        const CGFloat buttonWidth = movieTextWidth(buttonTitle.get()) + movieTextWidth(CFSTR("0000"));
        const CGFloat centre = (barRight + width) / 2;
        const CGFloat middle = (kBarTop + kBarBottom) / 2;
        sg_button = new NSButton(frame(centre - buttonWidth / 2, middle - 9, centre + buttonWidth / 2, middle + 11));
        sg_button->setTitle(buttonTitle.get());
        sg_button->setTarget(&buttonTarget());
        sg_button->setAction(CFSTR("stopMovieOperation:"));
        content->addSubview(sg_button);
        sg_button->release();
    }
    g_progress_Movie_windowPtr = window;
    Centre_Window_on_Screen(window->windowRef_());
    sg_first_time = true;
    sg_updates = 0;
    window->makeKeyAndOrderFront();
}

void Dispose_Movie_Progress_Window()
{
    NSWindow* window = g_progress_Movie_windowPtr;
    g_progress_Movie_windowPtr = nullptr;
    sg_bar = nullptr;
    sg_button = nullptr;
    sg_message = nullptr;
    sg_remaining = nullptr;
    if (!window)
        return;
    if (NSWindow::isLive(window))
        window->close();
    window->release();
}

void Show_Progress_window_Now()
{
    Create_Show_Movie_Progress_Window();
    Draw_progress_message(PSTR(""));
}

void Draw_progress_Bar(double fraction)
{
    if (!NSWindow::isLive(g_progress_Movie_windowPtr) || !sg_bar) {
        NSBeep();
        return;
    }
    sg_bar->setDoubleValue((sg_bar->maxValue() - sg_bar->minValue()) * fraction);
}

void Draw_progress_message(ConstStr255Param message)
{
    if (message && message[0] > 0)
        Copy_(g_Progress_Movie_window_message, message);
    if (!NSWindow::isLive(g_progress_Movie_windowPtr) || !sg_message) {
        Show(CFSTR("no progress window"), -1);
        return;
    }
    const CFRef<CFStringRef> text = messageText();
    sg_message->setStringValue(text ? text.get() : CFSTR(""));
}

void Dim_Button_in_Progress_window()
{
    if (sg_button && NSWindow::isLive(g_progress_Movie_windowPtr))
        sg_button->setEnabled(false);
}

OSErr MyProgressProc(Movie, SInt16 message, SInt16, Fixed fraction, long)
{
    if (!NSWindow::isLive(g_progress_Movie_windowPtr))
        Create_Show_Movie_Progress_Window();
    if (!NSWindow::isLive(g_progress_Movie_windowPtr))
        return 0;
    if (Escape_Key() && NSApp && NSApp->isActive())
        g_progress_procedure_cancelled = 1;
    if (sg_first_time) {
        g_Progress_Start_Ticks = platform::clock().ticks();
        sg_first_time = false;
    }
    if (message == movieProgressUpdatePercent) {
        ++sg_updates;
        platform::eventPump().processPendingEvents();
        if (NSWindow::isLive(g_progress_Movie_windowPtr)) {
            const double proportion = PROGRESS__Proportion(fraction / 65536.0);
            const std::string shown = CFStringToUTF8(messageText().get()) + "  " + PROGRESS__Percent_Text(proportion);
            sg_message->setStringValue(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(shown)).get());
            Draw_progress_Bar(proportion);
            const double elapsed = (platform::clock().ticks() - g_Progress_Start_Ticks) / 60.0;
            const std::string remaining = PROGRESS__Remaining_Text(PROGRESS__Seconds_Remaining(elapsed, proportion));
            sg_remaining->setStringValue(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(remaining)).get());
        }
    }
    return g_progress_procedure_cancelled ? kMovieProgressCancelled : noErr;
}

void FinishUp_Progress_Window(MovieProgressProcedure& procedure)
{
    if (!procedure)
        return;
    procedure = nullptr;
    Dispose_Movie_Progress_Window();
    resetSettings();
}
