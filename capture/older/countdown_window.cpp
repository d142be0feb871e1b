#include "capture/older/countdown_window.h"

#include "capture/capture_window_views.h"
#include "capture/older/grabber_window.h"
#include "core/hooks.h"
#include "core/translation.h"
#include "core/window_types.h"
#include "platform/appkit/beep.h"
#include "platform/appkit/clock.h"
#include "platform/appkit/color.h"
#include "platform/appkit/timer.h"
#include "platform/appkit/window.h"
#include "platform/cf/date.h"
#include "platform/cf/string.h"
#include "ui/dialog_items.h"
#include "ui/window_bases.h"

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

CFRef<CFStringRef> countdownCF(const std::string& text)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
}

CFStringRef countdownText(CFStringRef english)
{
    return KQTranslate(english, CFSTR("countdown window"));
}

double localSecondsOfDay(CFAbsoluteTime time)
{
    const double since1970 = time + kCFAbsoluteTimeIntervalSince1970;
    const auto whole = static_cast<std::time_t>(std::floor(since1970));
    std::tm local{};
    localtime_r(&whole, &local);
    return local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec + (since1970 - std::floor(since1970));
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

class CountdownWindow;
CountdownWindow* g_countdown = nullptr;
NSRect g_rememberedFrame{};
bool g_rememberedDim = false;

class CountdownWindow final : public KQWindowController {
public:
    ~CountdownWindow() override { dispose(); }
    long defaultWindowType() const override { return COUNT_DOWN_TIMER_WINDOW; }

    void loadWindow() override
    {
        const NSRect frame = g_rememberedFrame.size.width > 0 ? g_rememberedFrame
                                                              : NSMakeRect(20, 30, kWindowSize.width, kWindowSize.height);
        auto* window = new KQWindow(frame, NSWindowStyleMaskTitled | NSWindowStyleMaskClosable);
        window->setTitle(countdownText(CFSTR("Capturing countdown timer")));
        auto* content = new NSView(NSMakeRect(0, 0, kWindowSize.width, kWindowSize.height));
        NSWindow_setContentView(window, content);
        content->release();
        buildControls(content);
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
        now_->setStringValue(countdownCF(countdownTimeOfDay(now)).get());
        const auto start = Clock_Seconds_of_Day(CFStringToUTF8(start_->stringValue()));
        const auto end = Clock_Seconds_of_Day(CFStringToUTF8(end_->stringValue()));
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
        if (running_) {
            running_ = false;   // the wait sees it and calls the recording off
            return;
        }
        if (Get_Seconds_From_Controller(start_) < 0 || Get_Seconds_From_Controller(end_) < 0)
            return;
        armed_ = true;
        Auto_Start_Up_capturing_Movie();
    }

    // The wait of a recording start; see Wait_for_Count_Down_Timer_Before_Capturing.
    SInt32 wait()
    {
        if (!armed_)
            return 0;
        armed_ = false;
        started(true);
        const WindowRef self = window() ? window()->windowRef_() : nullptr;
        for (;;) {
            if (g_countdown != this || !running_)
                return -10;
            const double now = CFAbsoluteTimeGetCurrent() + kCFAbsoluteTimeIntervalSince1904;
            const CountdownWait figures =
                countdownWait(Get_Seconds_From_Controller_v2(start_), Get_Seconds_From_Controller_v2(end_), now);
            if (figures.remaining < kCloseBeforeStart) {
                running_ = false;
                if (IsValidWindowPtr(self))
                    window()->close();
                NSBeep();
                g_break_out_of_capture_at_Seconds = now + figures.remaining + figures.duration;
                return 0;
            }
            coreHooks().Handle_Event__Get_and_Send_EVENT(0.1);
        }
    }

    bool setTimes(const std::string& start, const std::string& end)
    {
        start_->setStringValue(countdownCF(start).get());
        end_->setStringValue(countdownCF(end).get());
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
        label(NSMakeRect(10, 75, 135, 20), CFSTR("Start capturing:"));
        label(NSMakeRect(10, 51, 135, 20), CFSTR("End capturing:"));
        label(NSMakeRect(10, 25, 135, 20), CFSTR("Current Time:"));
        label(NSMakeRect(270, 75, 120, 20), CFSTR("Start in:"));
        label(NSMakeRect(270, 51, 120, 20), CFSTR("Record for:"));
        const double now = localSecondsOfDay(CFAbsoluteTimeGetCurrent());
        start_ = field(NSMakeRect(150, 75, 110, 20), true);
        start_->setStringValue(countdownCF(countdownTimeOfDay(std::fmod(now + kFirstDelay, kDay))).get());
        end_ = field(NSMakeRect(150, 51, 110, 20), true);
        end_->setStringValue(countdownCF(countdownTimeOfDay(std::fmod(now + 2 * kFirstDelay, kDay))).get());
        now_ = field(NSMakeRect(150, 25, 110, 20), false);
        startsIn_ = addCaptureLabel(content, NSMakeRect(395, 75, 100, 20));
        recordFor_ = addCaptureLabel(content, NSMakeRect(395, 51, 100, 20));
        begin_ = addCaptureButton(content, NSMakeRect(335, 18, 150, 28), CFSTR("Begin countdown"), CFSTR("begin:"), this);
        dim_ = addCaptureView(content, new NSButton(NSMakeRect(10, 2, 250, 20)));
        dim_->setButtonType(NSButtonTypeSwitch);
        dim_->setTitle(countdownText(CFSTR("Dim screen while waiting")));
        dim_->setState(g_rememberedDim ? 1 : 0);
    }

    void started(bool on)
    {
        running_ = on;
        begin_->setTitle(countdownText(on ? CFSTR("Stop countdown") : CFSTR("Begin countdown")));
        start_->setEnabled(!on);
        end_->setEnabled(!on);
        const std::string title = CFStringToUTF8(countdownText(CFSTR("Capturing countdown timer")));
        window()->setTitle(countdownCF(on ? " " + title + " - ON " : title).get());
        window()->makeKeyAndOrderFront();
    }

    void dispose()
    {
        if (closing_) {
            NSNotificationCenter::defaultCenter()->removeObserver(closing_);
            closing_ = 0;
            if (window()) {
                g_rememberedFrame = window()->frame();
                g_rememberedDim = dim_ && dim_->state() != 0;
            }
        }
        if (refresher_) {
            refresher_->invalidate();
            refresher_ = {};
        }
        running_ = false;
        if (g_countdown == this)
            g_countdown = nullptr;
    }

    NSTextField* start_ = nullptr;
    NSTextField* end_ = nullptr;
    NSTextField* now_ = nullptr;
    NSTextField* startsIn_ = nullptr;
    NSTextField* recordFor_ = nullptr;
    NSButton* begin_ = nullptr;
    NSButton* dim_ = nullptr;
    bool running_ = false;
    bool armed_ = false;
    CFRef<NSTimer*> refresher_;
    NSNotificationCenter::Token closing_ = 0;
};

UInt32 g_lastRefresh = 0;

}  // namespace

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
    if (!g_countdown) {
        g_countdown = new CountdownWindow();
        if (!g_countdown->window()) {
            delete g_countdown;
            g_countdown = nullptr;
            return nullptr;
        }
        g_countdown->initWithWindow(g_countdown->window());   // released when its window closes
    }
    g_countdown->window()->makeKeyAndOrderFront();
    return g_countdown->window()->windowRef_();
}

SInt32 Wait_for_Count_Down_Timer_Before_Capturing(WindowRef)
{
    g_break_out_of_capture_at_Seconds = 0;
    if (!g_countdown)
        return -1;
    return g_countdown->wait();
}

void Do_Null_Event_For_Count_Down_Timer(UInt32 ticks)
{
    if (!g_countdown || (ticks && ticks - g_lastRefresh < kRefreshTicks))
        return;
    g_lastRefresh = ticks;
    g_countdown->refresh();
}

bool COUNTDOWN__Set_Times(const std::string& start, const std::string& end)
{
    return g_countdown && g_countdown->setTimes(start, end);
}

void COUNTDOWN__Press_Begin()
{
    if (g_countdown)
        g_countdown->pressBegin();
}
