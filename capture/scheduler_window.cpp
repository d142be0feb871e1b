#include "capture/scheduler_window.h"

#include "core/text/translation.h"
#include "platform/cf/clock.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/appkit/views/view.h"
#include "platform/appkit/views/window_frame_autosave.h"
#include "platform/appkit/services/workspace.h"
#include "platform/cf/string.h"
#include "ui/controls/default_button.h"
#include "ui/dialogs/modal_panel.h"
#include "ui/windows/window_registry.h"

#include <cmath>
#include <ctime>

namespace {

constexpr double kSchedulerDay = 86400;
constexpr double kSchedulerMinute = 60;
constexpr CGFloat kSchedulerWidth = 460;
constexpr CGFloat kSchedulerHeight = 230;
constexpr CGFloat kSchedulerLabelWidth = 130;
constexpr const char* kSchedulerTimeFormat = "%Y-%m-%d %H:%M:%S";

std::string schedulerText(CFStringRef english)
{
    return CFStringToUTF8(KQTranslate(english, CFSTR("scheduler window")));
}

CFRef<CFStringRef> schedulerCFText(const std::string& text) { return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text)); }

std::string schedulerTimeText(double seconds)
{
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm local{};
    localtime_r(&time, &local);
    char text[32];
    std::strftime(text, sizeof text, kSchedulerTimeFormat, &local);
    return text;
}

bool parseSchedulerTime(const std::string& text, double& seconds)
{
    for (const char* format : {kSchedulerTimeFormat, "%Y-%m-%d %H:%M"}) {
        std::tm local{};
        const char* end = strptime(text.c_str(), format, &local);
        if (end && *end == '\0') {
            local.tm_isdst = -1;
            seconds = double(std::mktime(&local));
            return true;
        }
    }
    return false;
}

double withoutSchedulerSeconds(double seconds)
{
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm local{};
    localtime_r(&time, &local);
    return std::floor(seconds) - local.tm_sec;
}

NSTextField* addSchedulerField(NSView* content, CFStringRef label, CGFloat y, bool editable = true)
{
    NSTextField* title = NSTextField::labelWithString(KQTranslate(label, CFSTR("scheduler window")));
    title->setFrame(NSMakeRect(20, y + 3, kSchedulerLabelWidth, 20));
    content->addSubview(title);
    auto* field = new NSTextField(NSMakeRect(20 + kSchedulerLabelWidth, y, kSchedulerWidth - 40 - kSchedulerLabelWidth, 24));
    field->setEditable(editable);
    content->addSubview(field);
    field->release();
    return field;
}

}  // namespace

void ScheduledCaptureTimes::sliderMoved(int minutes)
{
    duration = minutes;
    end = start + kSchedulerMinute * duration;
}

void ScheduledCaptureTimes::startChanged()
{
    duration = (end - start) / kSchedulerMinute;
    if (duration < 1) {
        end = start + kSchedulerMinute;
        duration = (end - start) / kSchedulerMinute;
    }
}

void ScheduledCaptureTimes::endChanged()
{
    if (start > end)
        end += kSchedulerDay;
    else if (end - start > kSchedulerDay)
        end -= kSchedulerDay;
    duration = (end - start) / kSchedulerMinute;
    if (duration < 1) {
        start = end - kSchedulerMinute;
        duration = (end - start) / kSchedulerMinute;
    }
}

bool scheduledCaptureConflicts(double start, double end, const GZKQCalendarEvent& existing)
{
    return start < existing.end && existing.start < end;
}

std::string scheduledCaptureTitle(const std::string& movieName)
{
    std::string name;
    for (char c : movieName)
        if (c != '"')
            name += c;
    return "<capture> \"" + (name.empty() ? std::string("Unnamed") : name) + "\"";
}

ScheduledCaptureResult scheduleCapture(GZKQCalendarAccessor& accessor, const std::string& movieName,
                                       ScheduledCaptureTimes times, double now)
{
    const std::string couldNot = schedulerText(CFSTR("Could not create event."));
    ScheduledCaptureResult result;
    bool read = false;
    accessor.getAllEvents([&](bool success, const std::vector<GZKQCalendarEvent>& events) {
        read = success;
        for (const GZKQCalendarEvent& event : events)
            if (success && result.message.empty() && scheduledCaptureConflicts(times.start, times.end, event)) {
                const auto format = schedulerCFText(schedulerText(CFSTR("There is an conflict with existing event:%@")));
                const std::string text = CFStringToUTF8(format.get());
                const std::size_t at = text.find("%@");
                result.message = at == std::string::npos ? text : text.substr(0, at) + event.title + text.substr(at + 2);
                result.title = couldNot;
            }
    });
    if (!read) {
        result.calendarFailed = true;
        return result;
    }
    if (!result.message.empty())
        return result;
    times.start = withoutSchedulerSeconds(times.start);
    times.end = withoutSchedulerSeconds(times.end);
    if (times.start < now) {
        result.message = schedulerText(CFSTR("The scheduled date must be in the future."));
        result.title = couldNot;
        return result;
    }
    accessor.createEvent({scheduledCaptureTitle(movieName), times.start, times.end, ""},
                         [&](bool success) { result.created = success; });
    result.calendarFailed = !result.created;
    return result;
}

// ---------------------------------------------------------------------------------------------

scheduler_window_controller* scheduler_window_controller::defaultScheduler()
{
    static scheduler_window_controller* const controller = new scheduler_window_controller;
    return controller;
}

scheduler_window_controller::scheduler_window_controller() : eventName(schedulerText(CFSTR("Movie Name")))
{
    const double now = platform::clock().wallSecondsSince1970();
    times = {now + 600, now + 1200, 10};
}

void scheduler_window_controller::windowDidLoad()
{
    window_ = new KQReturnPressesDefaultButton<NSWindow>(NSMakeRect(0, 0, kSchedulerWidth, kSchedulerHeight),
                                                         NSWindowStyleMaskTitled | NSWindowStyleMaskClosable);
    window_->setReleasedWhenClosed(false);
    window_->setTitle(KQTranslate(CFSTR("iCal Capture"), CFSTR("scheduler window")));
    window_->setDelegate(this);
    auto* content = new NSView(NSMakeRect(0, 0, kSchedulerWidth, kSchedulerHeight));
    NSWindow_setContentView(window_, content);
    content->release();
    name_ = addSchedulerField(content, CFSTR("Movie Name"), 186);
    start_ = addSchedulerField(content, CFSTR("Start"), 152);
    start_->setTarget(this);
    start_->setAction(CFSTR("update_Start_Time:"));
    end_ = addSchedulerField(content, CFSTR("End"), 118);
    end_->setTarget(this);
    end_->setAction(CFSTR("update_End_Time:"));
    minutes_ = addSchedulerField(content, CFSTR("Duration (minutes)"), 84, false);
    minutes_->setFrame(NSMakeRect(kSchedulerWidth - 80, 84, 60, 24));
    slider_ = new NSSlider(NSMakeRect(20 + kSchedulerLabelWidth, 84, kSchedulerWidth - 120 - kSchedulerLabelWidth, 24));
    slider_->setMinValue(1);
    slider_->setMaxValue(kSchedulerDay / kSchedulerMinute);
    slider_->setTarget(this);
    slider_->setAction(CFSTR("update_Slider:"));
    content->addSubview(slider_);
    slider_->release();
    MODAL_PANEL__Add_Button(content, KQTranslate(CFSTR("Remove All Events"), CFSTR("scheduler window")),
                            CFSTR("remove_All_Events:"), this, NSMakeRect(20, 20, 140, 30));
    MODAL_PANEL__Add_Button(content, KQTranslate(CFSTR("Open Calendar"), CFSTR("scheduler window")), CFSTR("open_ICal:"),
                            this, NSMakeRect(170, 20, 130, 30));
    MODAL_PANEL__Add_Button(content, KQTranslate(CFSTR("Create Event"), CFSTR("scheduler window")),
                            CFSTR("create_Calendar_Event:"), this, NSMakeRect(kSchedulerWidth - 150, 20, 130, 30))
        ->setKeyEquivalent(CFSTR("\r"));
    name_->setStringValue(schedulerCFText(eventName).get());
    showTimes();
    NSWindow_center(window_);
}

void scheduler_window_controller::showWindow()
{
    if (window_ && !NSWindow::isLive(window_)) {   // closed: a closed window cannot be shown again
        window_->release();
        window_ = nullptr;
    }
    if (!window_)
        windowDidLoad();
    if (windowType_F(window_) != kSchedulerWindowType)
        WINDOW_LIST_PRV__Add_Window(window_, kSchedulerWindowType, nullptr, kSchedulerWindowType);
    window_->makeKeyAndOrderFront();
}

void scheduler_window_controller::windowWillClose(NSWindow* sender)
{
    if (name_)
        eventName = CFStringToUTF8(name_->stringValue());
    WINDOW_LIST_PRV__Remove_Window(sender);
}

bool scheduler_window_controller::tryToPerform_with(CFStringRef action, NSObject*)
{
    const std::pair<CFStringRef, void (scheduler_window_controller::*)()> actions[] = {
        {CFSTR("update_Slider:"), &scheduler_window_controller::update_Slider},
        {CFSTR("update_Start_Time:"), &scheduler_window_controller::update_Start_Time},
        {CFSTR("update_End_Time:"), &scheduler_window_controller::update_End_Time},
        {CFSTR("open_ICal:"), &scheduler_window_controller::open_ICal},
        {CFSTR("remove_All_Events:"), &scheduler_window_controller::remove_All_Events},
        {CFSTR("create_Calendar_Event:"), &scheduler_window_controller::create_Calendar_Event},
    };
    for (const auto& [name, method] : actions)
        if (CFEqual(action, name)) {
            (this->*method)();
            return true;
        }
    return false;
}

void scheduler_window_controller::showTimes()
{
    if (!window_)
        return;
    start_->setStringValue(schedulerCFText(schedulerTimeText(times.start)).get());
    end_->setStringValue(schedulerCFText(schedulerTimeText(times.end)).get());
    slider_->setDoubleValue(std::round(times.duration));
    minutes_->setStringValue(schedulerCFText(std::to_string(std::lround(times.duration))).get());
}

bool scheduler_window_controller::readTime(NSTextField* field, double& time)
{
    if (parseSchedulerTime(CFStringToUTF8(field->stringValue()), time))
        return true;
    displayAlert(schedulerText(CFSTR("Write the date as year-month-day hours:minutes, such as 2026-05-03 14:30.")),
                 schedulerText(CFSTR("Could not read the date.")));
    showTimes();
    return false;
}

void scheduler_window_controller::update_Slider()
{
    const int minutes = slider_->intValue();
    times.sliderMoved(minutes);
    showTimes();
}

void scheduler_window_controller::update_Start_Time()
{
    if (!readTime(start_, times.start))
        return;
    times.startChanged();
    showTimes();
}

void scheduler_window_controller::update_End_Time()
{
    if (!readTime(end_, times.end))
        return;
    times.endChanged();
    showTimes();
}

void scheduler_window_controller::open_ICal()
{
    GZKQCalendarAccessor* accessor = GZKQCalendarAccessor::defaultCalendarAccessor();
    accessor->connectToCalendarWithReply([](bool) {});   // the folder preferred now
    if (!platform::openWithDefaultApplication(accessor->calendarFile()))
        displayAlert(schedulerText(CFSTR("No application could open the calendar file.")), {});
}

void scheduler_window_controller::remove_All_Events()
{
    GZKQCalendarAccessor* accessor = GZKQCalendarAccessor::defaultCalendarAccessor();
    bool connected = false;
    accessor->connectToCalendarWithReply([&](bool success) { connected = success; });   // the folder preferred now
    bool removed = false;
    if (connected)
        accessor->removeAllEventsWithReply([&](bool success) { removed = success; });
    platform::Alert alert;
    alert.messageText = schedulerText(removed ? CFSTR("Successfully removed all iCal events")
                                       : CFSTR("Error occured during remove all iCal events."));
    alert.style = platform::AlertStyle::informational;
    platform::prompts().runAlert(alert);
}

void scheduler_window_controller::create_Calendar_Event()
{
    if (name_)
        eventName = CFStringToUTF8(name_->stringValue());
    GZKQCalendarAccessor* accessor = GZKQCalendarAccessor::defaultCalendarAccessor();
    bool connected = false;
    accessor->connectToCalendarWithReply([&](bool success) { connected = success; });   // the folder preferred now
    if (!connected) {
        displayAlertOnCalendarOperationFailed();
        return;
    }
    const ScheduledCaptureResult result =
        scheduleCapture(*accessor, eventName, times, platform::clock().wallSecondsSince1970());
    if (result.created)
        open_ICal();
    else if (result.calendarFailed)
        displayAlertOnCalendarOperationFailed();
    else
        displayAlert(result.message, result.title);
}

void scheduler_window_controller::displayAlert(const std::string& message, const std::string& title) const
{
    platform::Alert alert;
    alert.messageText = title.empty() ? message : title;
    alert.informativeText = title.empty() ? std::string() : message;
    alert.style = platform::AlertStyle::warning;
    platform::prompts().runAlert(alert);
}

void scheduler_window_controller::displayAlertOnCalendarOperationFailed() const
{
    const std::string detail = GZKQCalendarAccessor::defaultCalendarAccessor()->lastError();
    displayAlert(detail.empty() ? schedulerText(CFSTR("Check that the calendar folder chosen in the preferences can be read and written."))
                                : detail,
                 schedulerText(CFSTR("Unable to Access Calendar")));
}

SInt32 Create_iCal_Capture_dialog()
{
    scheduler_window_controller::defaultScheduler()->showWindow();
    return 0;
}
