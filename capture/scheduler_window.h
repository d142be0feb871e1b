// The scheduled-capture window: a movie name, a start and an end (or a duration in minutes) put
// into the program's calendar as an event that the recording scheduler acts on. Main thread.
#pragma once

#include "capture/recording_scheduler.h"
#include "platform/appkit/controls/controls.h"
#include "platform/appkit/responder.h"
#include "platform/appkit/views/window.h"

#include <string>

inline constexpr long kSchedulerWindowType = 162;

// The window's start, end (seconds since 1970) and duration (minutes), kept consistent.
struct ScheduledCaptureTimes {
    double start = 0;
    double end = 0;
    double duration = 10;

    void sliderMoved(int minutes);
    void startChanged();
    void endChanged();
};

// An existing event conflicts when the two overlap by any time.
bool scheduledCaptureConflicts(double start, double end, const GZKQCalendarEvent& existing);
// "<capture> " and the name (double quotes removed, "Unnamed" when empty) between double quotes.
std::string scheduledCaptureTitle(const std::string& movieName);

// The outcome of putting a capture into the calendar; message and title are translated.
struct ScheduledCaptureResult {
    bool created = false;
    bool calendarFailed = false;   // the calendar could not be read or written
    std::string message;
    std::string title;
};
// Checks the times against the calendar's events and now, drops the seconds, and creates the event.
ScheduledCaptureResult scheduleCapture(GZKQCalendarAccessor& accessor, const std::string& movieName,
                                       ScheduledCaptureTimes times, double now);

class scheduler_window_controller : public NSResponder, public NSWindowDelegate {
public:
    static scheduler_window_controller* defaultScheduler();
    scheduler_window_controller();
    CFTypeID typeID() const override { return 0x53434857; }   // 'SCHW'

    void showWindow();
    NSWindow* window() const { return window_; }

    bool tryToPerform_with(CFStringRef action, NSObject* sender) override;
    void windowWillClose(NSWindow* sender) override;

    void update_Slider();
    void update_Start_Time();
    void update_End_Time();
    void open_ICal();
    void remove_All_Events();
    void create_Calendar_Event();

    std::string eventName;
    ScheduledCaptureTimes times;

private:
    void windowDidLoad();
    void showTimes();
    bool readTime(NSTextField* field, double& time);
    void displayAlert(const std::string& message, const std::string& title) const;
    void displayAlertOnCalendarOperationFailed() const;

    NSWindow* window_ = nullptr;
    NSTextField* name_ = nullptr;
    NSTextField* start_ = nullptr;
    NSTextField* end_ = nullptr;
    NSSlider* slider_ = nullptr;
    NSTextField* minutes_ = nullptr;
};

// Shows the scheduled-capture window. Returns 0.
SInt32 Create_iCal_Capture_dialog();
