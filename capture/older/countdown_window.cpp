#include "capture/older/countdown_window.h"

#include "capture/capture_window_views.h"
#include "capture/older/grabber_window.h"
#include "core/cocoa_extensions.h"
#include "core/event_pump.h"
#include "core/resource_pictures.h"
#include "core/text/translation.h"
#include "core/window_types.h"
#include "platform/appkit/services/beep.h"
#include "platform/cf/clock.h"
#include "platform/appkit/color.h"
#include "platform/appkit/views/container_views.h"
#include "platform/appkit/services/timer.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/date.h"
#include "platform/cf/string.h"
#include "ui/dialogs/dialog_items.h"
#include "ui/windows/window_bases.h"

#include <cmath>
#include <cstdio>
#include <ctime>

double g_break_out_of_capture_at_Seconds = 0;

namespace {

constexpr double kDay = 86400;
constexpr double kStartSlack = 5;
constexpr double kCloseBeforeStart = 3;
constexpr double kFirstDelay = 600;
constexpr double kCountdownRefreshSeconds = 0.25;
constexpr UInt32 kRefreshTicks = 8;
constexpr NSSize kWindowSize{500, 105};
constexpr RGBColor kIdleBackground{57000, 57000, 57000};
constexpr RGBColor kRunningBackground{0, 50000, 45000};
constexpr SInt16 kCountdownIcon = 350;
constexpr Point kCountdownIconTopLeft{63, 280};   // v, h

CFRef<CFStringRef> countdownCF(const std::string& text)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
}

CFStringRef countdownText(CFStringRef english)
{
    return KQTranslate(english, CFSTR("countdown window"));
}

double within(double seconds)
{
    return seconds < 0 ? seconds + kDay : seconds;
}

std::string durationText(double seconds)
{
    const long whole = std::lround(std::max(0.0, seconds));
    char text[32];
    std::snprintf(text, sizeof text, "%02ld:%02ld:%02ld", whole / 3600, whole / 60 % 60, whole % 60);
    return text;
}

// The window's colour icon, drawn in the content's QuickDraw coordinates beneath the controls; the
// mouse passes through it.
class CountdownIconView final : public NSView {
public:
    using NSView::NSView;
    void drawRect(NSRect) override
    {
        Draw_Colour_Icon_At(kCountdownIcon, kCountdownIconTopLeft.h, kCountdownIconTopLeft.v,
                            NSGraphicsContext::currentContext()->CGContext(), bounds().size.height);
    }
    NSView* hitTest(NSPoint) override { return nullptr; }
};

class CountdownWindow;
CountdownWindow* sg_Count_Down_window_Ptr = nullptr;
NSRect sg_rem_Countdown_window_Rect{};
bool sg_rem_sleep_button_state = false;

class CountdownWindow final : public KQWindowController {
public:
    ~CountdownWindow() override { dispose(); }
    long defaultWindowType() const override { return COUNT_DOWN_TIMER_WINDOW; }

    void loadWindow() override
    {
        const NSRect frame = sg_rem_Countdown_window_Rect.size.width > 0 ? sg_rem_Countdown_window_Rect
                                                              : NSMakeRect(20, 30, kWindowSize.width, kWindowSize.height);
        auto* window = new KQWindow(frame, NSWindowStyleMaskTitled | NSWindowStyleMaskClosable);
        window->setTitle(countdownText(CFSTR("Capturing countdown timer")));
        background_ = new NSBox(NSMakeRect(0, 0, kWindowSize.width, kWindowSize.height));
        background_->setBoxType(NSBoxCustom);
        background_->setBorderWidth(0);
        background_->setFillColor(kq_colorFromRGBColor(kIdleBackground));
        NSWindow_setContentView(window, background_);
        background_->release();
        buildControls(background_);
        setWindow(window);
        window->release();
    }

    void windowDidLoad() override
    {
        KQWindowController::windowDidLoad();
        closing_ = NSNotificationCenter::defaultCenter()->addObserver(NSWindowWillCloseNotification, static_cast<const void*>(window()),
                                                                      [this](const NSNotification&) { dispose(); });
        refresher_ = CFRef<NSTimer*>::retain(NSTimer::scheduledTimerWithTimeInterval(kCountdownRefreshSeconds, true, [](NSTimer*) {
            Do_Null_Event_For_Count_Down_Timer(0);
        }));
        refresh();
    }

    bool tryToPerform_with(CFStringRef action, NSObject* sender) override
    {
        if (CFEqual(action, CFSTR("begin:"))) {
            pressBegin();
            return true;
        }
        return KQWindowController::tryToPerform_with(action, sender);
    }

    void refresh()
    {
        const double now = localSecondsOfDay(CFAbsoluteTimeGetCurrent());
        now_clock->setStringValue(countdownCF(countdownTimeOfDay(now)).get());
        const auto start = Clock_Seconds_of_Day(CFStringToUTF8(start_clock->stringValue()));
        const auto end = Clock_Seconds_of_Day(CFStringToUTF8(end_clock->stringValue()));
        if (!start || !end) {
            startsIn_->setStringValue(CFSTR("--:--:--"));
            recordFor_->setStringValue(CFSTR("--:--:--"));
            return;
        }
        const CountdownFigures figures = countdownFigures(*start, *end, now);
        startsIn_->setStringValue(countdownCF(durationText(figures.startsIn)).get());
        recordFor_->setStringValue(countdownCF(durationText(figures.recordFor)).get());
    }

    void pressBegin()
    {
        if (running) {
            SetUp_Count_Down_Timer_To_STOP();   // the wait sees the window gone and calls the recording off
            return;
        }
        if (Get_Seconds_From_Controller(start_clock) < 0 || Get_Seconds_From_Controller(end_clock) < 0)
            return;
        armed = true;
        Auto_Start_Up_capturing_Movie();
    }

    // The wait of a recording start; see Wait_for_Count_Down_Timer_Before_Capturing.
    SInt32 wait()
    {
        if (!armed)
            return 0;
        armed = false;
        SetUp_Count_Down_Timer_To_STARTED();
        for (;;) {
            if (sg_Count_Down_window_Ptr != this)
                return -10;
            const double now = CFAbsoluteTimeGetCurrent() + kCFAbsoluteTimeIntervalSince1904;
            const CountdownWait figures =
                countdownWait(Get_Seconds_From_Controller_v2(start_clock), Get_Seconds_From_Controller_v2(end_clock), now);
            if (figures.remaining < kCloseBeforeStart) {
                SetUp_Count_Down_Timer_To_STOP();   // this object is gone from here on
                NSBeep();
                g_break_out_of_capture_at_Seconds = now + figures.remaining + figures.duration;
                return 0;
            }
            core::handleNextEvent(0.1);
        }
    }

    bool setTimes(const std::string& start, const std::string& end)
    {
        start_clock->setStringValue(countdownCF(start).get());
        end_clock->setStringValue(countdownCF(end).get());
        refresh();
        return true;
    }

private:
    void buildControls(NSView* content)
    {
        const auto label = [&](NSRect frame, CFStringRef english) {
            NSTextField* text = addCaptureLabel(content, frame);
            text->setStringValue(countdownText(english));
            text->setAlignment(NSTextAlignmentRight);
            return text;
        };
        const auto field = [&](NSRect frame, bool editable) {
            NSTextField* text = addCaptureView(content, new NSTextField(frame));
            text->setEditable(editable);
            return text;
        };
        addCaptureView(content, new CountdownIconView(NSMakeRect(0, 0, kWindowSize.width, kWindowSize.height)));
        label(NSMakeRect(10, 75, 135, 20), CFSTR("Start capturing:"));
        label(NSMakeRect(10, 51, 135, 20), CFSTR("End capturing:"));
        label(NSMakeRect(10, 25, 135, 20), CFSTR("Current Time:"));
        label(NSMakeRect(270, 75, 120, 20), CFSTR("Start in:"));
        label(NSMakeRect(270, 51, 120, 20), CFSTR("Record for:"));
        const double now = localSecondsOfDay(CFAbsoluteTimeGetCurrent());
        start_clock = field(NSMakeRect(150, 75, 110, 20), true);
        start_clock->setStringValue(countdownCF(countdownTimeOfDay(std::fmod(now + kFirstDelay, kDay))).get());
        end_clock = field(NSMakeRect(150, 51, 110, 20), true);
        end_clock->setStringValue(countdownCF(countdownTimeOfDay(std::fmod(now + 2 * kFirstDelay, kDay))).get());
        now_clock = field(NSMakeRect(150, 25, 110, 20), false);
        startsIn_ = addCaptureLabel(content, NSMakeRect(395, 75, 100, 20));
        recordFor_ = addCaptureLabel(content, NSMakeRect(395, 51, 100, 20));
        begin_button = addCaptureButton(content, NSMakeRect(335, 18, 150, 28), CFSTR("Begin countdown"), CFSTR("begin:"), this);
        dim_checkbox = addCaptureView(content, new NSButton(NSMakeRect(10, 2, 250, 20)));
        dim_checkbox->setButtonType(NSButtonTypeSwitch);
        dim_checkbox->setTitle(countdownText(CFSTR("Dim screen while waiting")));
        dim_checkbox->setState(sg_rem_sleep_button_state ? 1 : 0);
    }

    void SetUp_Count_Down_Timer_To_STARTED()
    {
        running = true;
        begin_button->setTitle(countdownText(CFSTR("Stop countdown")));
        start_clock->setEnabled(false);
        end_clock->setEnabled(false);
        startsIn_->setTextColor(NSColor::colorWithDeviceRed_green_blue_alpha(1, 0, 0, 1));
        background_->setFillColor(kq_colorFromRGBColor(kRunningBackground));
        const std::string title = CFStringToUTF8(countdownText(CFSTR("Capturing countdown timer")));
        window()->setTitle(countdownCF(" " + title + " - ON ").get());
        window()->makeKeyAndOrderFront();
    }

    // Closes the window, which frees this object.
    void SetUp_Count_Down_Timer_To_STOP()
    {
        armed = false;
        running = false;
        window()->close();
    }

    void dispose()
    {
        if (closing_) {
            NSNotificationCenter::defaultCenter()->removeObserver(closing_);
            closing_ = 0;
            if (window()) {
                sg_rem_Countdown_window_Rect = window()->contentRectForFrameRect(window()->frame());   // made from it again
                sg_rem_sleep_button_state = dim_checkbox && dim_checkbox->state() != 0;
            }
        }
        if (refresher_) {
            refresher_->invalidate();
            refresher_ = {};
        }
        running = false;
        if (sg_Count_Down_window_Ptr == this)
            sg_Count_Down_window_Ptr = nullptr;
    }

    NSBox* background_ = nullptr;   // the content view
    NSTextField* start_clock = nullptr;
    NSTextField* end_clock = nullptr;
    NSTextField* now_clock = nullptr;
    NSTextField* startsIn_ = nullptr;
    NSTextField* recordFor_ = nullptr;
    NSButton* begin_button = nullptr;
    NSButton* dim_checkbox = nullptr;
    bool running = false;
    bool armed = false;
    CFRef<NSTimer*> refresher_;
    NSNotificationCenter::Token closing_ = 0;
};

UInt32 sg_last_time_checked_Count_Down = 0;

}  // namespace

double localSecondsOfDay(CFAbsoluteTime time)
{
    const double since1970 = time + kCFAbsoluteTimeIntervalSince1970;
    const auto whole = static_cast<std::time_t>(std::floor(since1970));
    std::tm local{};
    localtime_r(&whole, &local);
    return local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec + (since1970 - std::floor(since1970));
}

std::string countdownTimeOfDay(double seconds)
{
    return durationText(std::fmod(std::floor(seconds), kDay));
}

CountdownFigures countdownFigures(double start, double end, double now)
{
    return {within(start - now), within(end - start)};
}

CountdownWait countdownWait(double start, double end, double now)
{
    const double s = start + kStartSlack < now ? start + kDay : start;
    double e = end;
    for (int day = 0; day < 2 && e < s; ++day)
        e += kDay;
    return {s - now, within(e - s)};
}

WindowRef Create_new_Count_Down_Timer_Class_Window()
{
    if (!sg_Count_Down_window_Ptr) {
        sg_Count_Down_window_Ptr = new CountdownWindow();
        if (!sg_Count_Down_window_Ptr->window()) {
            delete sg_Count_Down_window_Ptr;
            sg_Count_Down_window_Ptr = nullptr;
            return nullptr;
        }
        sg_Count_Down_window_Ptr->initWithWindow(sg_Count_Down_window_Ptr->window());   // released when its window closes
    }
    sg_Count_Down_window_Ptr->window()->makeKeyAndOrderFront();
    return sg_Count_Down_window_Ptr->window()->windowRef_();
}

SInt32 Wait_for_Count_Down_Timer_Before_Capturing(WindowRef)
{
    g_break_out_of_capture_at_Seconds = 0;
    if (!sg_Count_Down_window_Ptr)
        return -1;
    return sg_Count_Down_window_Ptr->wait();
}

void Do_Null_Event_For_Count_Down_Timer(UInt32 ticks)
{
    if (!sg_Count_Down_window_Ptr || (ticks && ticks - sg_last_time_checked_Count_Down < kRefreshTicks))
        return;
    sg_last_time_checked_Count_Down = ticks;
    sg_Count_Down_window_Ptr->refresh();
}

bool COUNTDOWN__Set_Times(const std::string& start, const std::string& end)
{
    return sg_Count_Down_window_Ptr && sg_Count_Down_window_Ptr->setTimes(start, end);
}

void COUNTDOWN__Press_Begin()
{
    if (sg_Count_Down_window_Ptr)
        sg_Count_Down_window_Ptr->pressBegin();
}
