// Scheduled recording: the program's calendar, kept as one iCalendar file in the folder chosen in
// the preferences, and the scheduler that starts a capture 2 s before each of its events begins
// and stops it when the event ends. Main thread.
#pragma once

#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/calendar_file.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class NSTimer;
namespace platform { class FileWatch; }

using GZKQCalendarEvent = platform::CalendarEvent;

// Posted by the accessor when the calendar file changed, whoever changed it.
extern const CFStringRef kCalendarEventsUpdatedNotification;   // "GZKQCalenderEventsUpdatedNotification"

// Preference (pane "Capture") holding the calendar's folder; empty: the program's data folder.
extern const CFStringRef kCalendarFolderPreference;             // "iCal_calendar_folder"

// The movie name a scheduled capture takes from its event's title: the text between the first two
// double-quote characters, else "iCal movie"; control characters and leading dots and blanks are
// removed and the name is cut to 100 bytes.
std::string CAPTURE_HD__iCAL__Movie_Name(const std::string& title);
// Starts a quick capture named from the event's title.
void CAPTURE_HD__iCAL__QuickStart_Capture(const std::string& title);
// Stops the shown recorder's recording and asks the older capture window's recording to end
// (g_break_out_of_capturing).
void CAPTURE_HD__Stop_Captures();

class GZKQCalendarAccessor {
public:
    using Reply = std::function<void(bool success)>;
    using EventsReply = std::function<void(bool success, const std::vector<GZKQCalendarEvent>& events)>;

    static GZKQCalendarAccessor* defaultCalendarAccessor();

    // Opens the calendar file of the preferred folder (made when missing) and watches it.
    void connectToCalendarWithReply(const Reply& reply);
    static std::string defaultCalendarName();
    // The calendar file; empty before a successful connection.
    const std::string& calendarFile() const { return file_; }
    // The message of the last failure, for the analyst.
    const std::string& lastError() const { return lastError_; }

    // Each reply comes exactly once, before the call returns. A calendar file that cannot be read
    // is never written over by createEvent.
    void createEvent(GZKQCalendarEvent event, const Reply& reply);
    void removeAllEventsWithReply(const Reply& reply);
    void getAllEvents(const EventsReply& reply);

    void calenderEventsUpdated();

    GZKQCalendarAccessor();
    ~GZKQCalendarAccessor();

private:
    bool fail(const std::string& message);

    std::string file_;
    std::unique_ptr<platform::FileWatch> watch_;
    std::string lastError_;
};

class KQRecordingScheduler {
public:
    // How the scheduler starts and stops a capture and learns whether one runs.
    struct Recorder {
        std::function<void(const std::string& title)> start;
        std::function<void()> stop;
        std::function<bool()> isCapturing;
    };

    static KQRecordingScheduler* defaultKQRecordingScheduler();
    KQRecordingScheduler(GZKQCalendarAccessor& accessor, Recorder recorder);
    ~KQRecordingScheduler();
    KQRecordingScheduler(const KQRecordingScheduler&) = delete;
    KQRecordingScheduler& operator=(const KQRecordingScheduler&) = delete;

    void enable();
    void disable();

    void scheduleTimerForCheckingEvents();
    void checkNextStartTimeEvent();
    void checkNextStopTimeEvent();
    std::optional<GZKQCalendarEvent> currentRecordEvent() const;
    std::optional<GZKQCalendarEvent> nextRecordEvent() const;
    void setupRecordingForEvent(const GZKQCalendarEvent& event);
    void startRecordingEvent(const GZKQCalendarEvent& event);
    void stopRecordingEvent();
    void updateCachedCalenderEventsWithReply(const std::function<void(bool)>& reply);
    void calendarStoreEventsUpdated();

    bool isEnabled() const { return !observers_.empty(); }
    bool isRecording() const { return isRecording_; }
    const std::optional<GZKQCalendarEvent>& currentRecordingEvent() const { return currentRecordingEvent_; }
    const std::vector<GZKQCalendarEvent>& events() const { return events_; }

private:
    void arm(double seconds, std::function<void()> action);

    GZKQCalendarAccessor& accessor_;
    Recorder recorder_;
    NSTimer* eventTimer_ = nullptr;
    std::vector<GZKQCalendarEvent> events_;
    bool isRecording_ = false;
    bool ownsCapture_ = false;   // the running capture is the one this scheduler started
    std::optional<GZKQCalendarEvent> currentRecordingEvent_;
    // The event whose capture ended last: never started again, even when its stop timer fires a
    // moment before the wall clock reaches the event's end.
    std::string finishedEventIdentifier_;
    std::vector<NSNotificationCenter::Token> observers_;
};
