#include "capture/recording_scheduler.h"

#include "capture/services.h"
#include "capture/capture_timers.h"
#include "capture/recorder_entry.h"
#include "model/capture/legacy_capture_state.h"
#include "platform/cf/clock.h"
#include "platform/appkit/services/file_watch.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/cf/base.h"
#include "platform/cf/developer_log.h"
#include "platform/cf/string.h"
#include "ui/preferences/preference_store.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

const CFStringRef kCalendarEventsUpdatedNotification = CFSTR("GZKQCalenderEventsUpdatedNotification");
const CFStringRef kCalendarFolderPreference = CFSTR("iCal_calendar_folder");

namespace {

constexpr const char* kSchedulerLogModule = "capture/recording_scheduler";
constexpr double kSchedulerStartAhead = 2.0;
constexpr double kSchedulerFirstCheck = 10.0;
constexpr double kSchedulerRecheckWhileRecording = 2.0;
constexpr double kSchedulerRecheckWhenIdle = 86400.0;
constexpr std::size_t kMaximumMovieNameBytes = 100;

double schedulerNow() { return platform::clock().wallSecondsSince1970(); }

std::string defaultCalendarFolder()
{
    const char* data = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    const fs::path base = data && *data ? fs::path(data) : fs::path(home ? home : "") / ".local" / "share";
    return (base / "Quillmatch" / "Calendar").string();
}

std::string preferredCalendarFolder()
{
    CFStringRef chosen = Quillmatch_Preferences::string_forPane_withKey(CFSTR("Capture"), kCalendarFolderPreference);
    const std::string folder = chosen ? CFStringToUTF8(chosen) : std::string();
    return folder.empty() ? defaultCalendarFolder() : folder;
}

}  // namespace

std::string CAPTURE_HD__iCAL__Movie_Name(const std::string& title)
{
    const std::size_t open = title.find('"');
    const std::size_t close = open == std::string::npos ? open : title.find('"', open + 1);
    if (close == std::string::npos)
        return "iCal movie";
    std::string name;
    for (char c : title.substr(open + 1, close - open - 1)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7F && c != '/' && c != '\\')
            name += c;
    }
    name.erase(0, name.find_first_not_of(". "));
    name = platform::Utf8Prefix(name, kMaximumMovieNameBytes);
    return name.empty() ? "iCal movie" : name;
}

void CAPTURE_HD__iCAL__QuickStart_Capture(const std::string& title)
{
    const auto name = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(CAPTURE_HD__iCAL__Movie_Name(title)));
    captureServices().quickCapture(name.get());
}

void CAPTURE_HD__Stop_Captures()
{
    RECORDER__stop_capture();
    g_break_out_of_capturing = 1;
}

// ---------------------------------------------------------------------------------------------

GZKQCalendarAccessor::GZKQCalendarAccessor() = default;
GZKQCalendarAccessor::~GZKQCalendarAccessor() = default;

GZKQCalendarAccessor* GZKQCalendarAccessor::defaultCalendarAccessor()
{
    static GZKQCalendarAccessor* const accessor = new GZKQCalendarAccessor;
    return accessor;
}

std::string GZKQCalendarAccessor::defaultCalendarName() { return "QuillMatch"; }

bool GZKQCalendarAccessor::fail(const std::string& message)
{
    lastError_ = message;
    platform::developerLog(platform::LogLevel::Warning, kSchedulerLogModule, "%s", message.c_str());
    return false;
}

void GZKQCalendarAccessor::connectToCalendarWithReply(const Reply& reply)
{
    const std::string folder = preferredCalendarFolder();
    std::error_code error;
    fs::create_directories(folder, error);
    if (error || !fs::is_directory(folder, error)) {
        reply(fail("The calendar folder \u201C" + folder + "\u201D cannot be used: " +
                   (error ? error.message() : std::string("it is not a folder")) + "."));
        return;
    }
    file_ = (fs::path(folder) / (defaultCalendarName() + ".ics")).string();
    watch_ = std::make_unique<platform::FileWatch>(file_, [this] { calenderEventsUpdated(); });
    platform::developerLog(platform::LogLevel::Note, kSchedulerLogModule, "connect to calendar with reply:%d", 1);
    reply(true);
}

void GZKQCalendarAccessor::createEvent(GZKQCalendarEvent event, const Reply& reply)
{
    std::vector<GZKQCalendarEvent> events;
    std::string message;
    if (file_.empty() || !platform::readCalendarFile(file_, events, message)) {
        reply(file_.empty() ? fail("The calendar is not connected.") : fail(message));
        return;
    }
    event.identifier.clear();
    events.push_back(std::move(event));
    const bool written = platform::writeCalendarFile(file_, defaultCalendarName(), events, message);
    reply(written || fail(message));
}

void GZKQCalendarAccessor::removeAllEventsWithReply(const Reply& reply)
{
    std::vector<GZKQCalendarEvent> none;
    std::string message;
    const bool written = !file_.empty() && platform::writeCalendarFile(file_, defaultCalendarName(), none, message);
    reply(written || fail(file_.empty() ? "The calendar is not connected." : message));
}

void GZKQCalendarAccessor::getAllEvents(const EventsReply& reply)
{
    std::vector<GZKQCalendarEvent> events;
    std::string message;
    if (file_.empty() || !platform::readCalendarFile(file_, events, message)) {
        fail(file_.empty() ? "The calendar is not connected." : message);
        reply(false, {});
        return;
    }
    reply(true, events);
}

void GZKQCalendarAccessor::calenderEventsUpdated()
{
    NSNotificationCenter::defaultCenter()->postNotificationName(kCalendarEventsUpdatedNotification, this);
}

// ---------------------------------------------------------------------------------------------

KQRecordingScheduler* KQRecordingScheduler::defaultKQRecordingScheduler()
{
    static KQRecordingScheduler* const scheduler = new KQRecordingScheduler(
        *GZKQCalendarAccessor::defaultCalendarAccessor(),
        {CAPTURE_HD__iCAL__QuickStart_Capture, CAPTURE_HD__Stop_Captures,
         [] { return RECORDER__timeline_is_capturing(nullptr) || g_CAPTURING != 0; }});
    return scheduler;
}

KQRecordingScheduler::KQRecordingScheduler(GZKQCalendarAccessor& accessor, Recorder recorder)
    : accessor_(accessor), recorder_(std::move(recorder))
{
}

KQRecordingScheduler::~KQRecordingScheduler() { disable(); }

void KQRecordingScheduler::arm(double seconds, std::function<void()> action)
{
    releaseCaptureTimer(eventTimer_);
    eventTimer_ = retainedCaptureTimer(seconds, false, [this, action = std::move(action)](NSTimer*) {
        releaseCaptureTimer(eventTimer_);
        action();
    });
}

void KQRecordingScheduler::enable()
{
    if (isEnabled())
        return;
    bool connected = false;
    accessor_.connectToCalendarWithReply([&](bool success) { connected = success; });
    if (!connected) {
        platform::developerLog(platform::LogLevel::Warning, kSchedulerLogModule, "failed to connect to calendar.");
        return;
    }
    platform::developerLog(platform::LogLevel::Note, kSchedulerLogModule, "Connect to default calendar successfully.");
    isRecording_ = recorder_.isCapturing();
    NSNotificationCenter* center = NSNotificationCenter::defaultCenter();
    observers_.push_back(center->addObserver(CFSTR("RECORDER_willStart_notification"), nullptr,
                                             [this](const NSNotification&) { isRecording_ = true; }));
    observers_.push_back(center->addObserver(CFSTR("RECORDER_didStop_notification"), nullptr, [this](const NSNotification&) {
        isRecording_ = false;
        ownsCapture_ = false;
        checkNextStartTimeEvent();
    }));
    observers_.push_back(center->addObserver(kCalendarEventsUpdatedNotification, &accessor_,
                                             [this](const NSNotification&) { calendarStoreEventsUpdated(); }));
    updateCachedCalenderEventsWithReply(nullptr);
    scheduleTimerForCheckingEvents();
}

void KQRecordingScheduler::disable()
{
    for (NSNotificationCenter::Token token : observers_)
        NSNotificationCenter::defaultCenter()->removeObserver(token);
    observers_.clear();
    currentRecordingEvent_.reset();
    events_.clear();
    ownsCapture_ = false;
    releaseCaptureTimer(eventTimer_);
}

void KQRecordingScheduler::scheduleTimerForCheckingEvents()
{
    arm(kSchedulerFirstCheck, [this] { checkNextStartTimeEvent(); });
}

void KQRecordingScheduler::updateCachedCalenderEventsWithReply(const std::function<void(bool)>& reply)
{
    accessor_.getAllEvents([&](bool success, const std::vector<GZKQCalendarEvent>& events) {
        if (success)
            events_ = events;
        if (reply)
            reply(success);
    });
}

void KQRecordingScheduler::calendarStoreEventsUpdated()
{
    updateCachedCalenderEventsWithReply([this](bool) {
        if (isRecording_)
            checkNextStopTimeEvent();
        else
            checkNextStartTimeEvent();
    });
}

std::optional<GZKQCalendarEvent> KQRecordingScheduler::currentRecordEvent() const
{
    const double time = schedulerNow();
    for (const GZKQCalendarEvent& event : events_)
        if (event.start <= time && event.end > time)
            return event;
    return std::nullopt;
}

std::optional<GZKQCalendarEvent> KQRecordingScheduler::nextRecordEvent() const
{
    // An event starting this very second is current too: once its recording has ended it is not
    // the next one, or it would start again at once.
    const double time = schedulerNow();
    for (const GZKQCalendarEvent& event : events_)
        if (event.start >= time && event.identifier != finishedEventIdentifier_)
            return event;
    return std::nullopt;
}

void KQRecordingScheduler::checkNextStartTimeEvent()
{
    if (isRecording_) {
        arm(kSchedulerRecheckWhileRecording, [this] { checkNextStartTimeEvent(); });
        return;
    }
    if (const auto current = currentRecordEvent();
        current && current->identifier != finishedEventIdentifier_ &&
        (!currentRecordingEvent_ || currentRecordingEvent_->identifier != current->identifier)) {
        startRecordingEvent(*current);
        return;
    }
    if (const auto next = nextRecordEvent()) {
        setupRecordingForEvent(*next);
        return;
    }
    arm(kSchedulerRecheckWhenIdle, [this] { checkNextStartTimeEvent(); });
}

void KQRecordingScheduler::setupRecordingForEvent(const GZKQCalendarEvent& event)
{
    arm(event.start - schedulerNow() - kSchedulerStartAhead, [this, event] { startRecordingEvent(event); });
}

void KQRecordingScheduler::startRecordingEvent(const GZKQCalendarEvent& event)
{
    currentRecordingEvent_ = event;
    arm(event.end - schedulerNow(), [this] { stopRecordingEvent(); });
    // A capture the analyst started by hand is never claimed, so the event's end leaves it running.
    const bool handCaptureRuns = isRecording_ || recorder_.isCapturing();
    recorder_.start(event.title);
    ownsCapture_ = !handCaptureRuns;
}

void KQRecordingScheduler::checkNextStopTimeEvent()
{
    if (!currentRecordingEvent_)
        return;
    const auto current = currentRecordEvent();
    if (!current) {
        stopRecordingEvent();
        return;
    }
    if (current->identifier != currentRecordingEvent_->identifier)
        return;
    currentRecordingEvent_ = *current;
    arm(current->end - schedulerNow(), [this] { stopRecordingEvent(); });
}

void KQRecordingScheduler::stopRecordingEvent()
{
    if (currentRecordingEvent_)
        finishedEventIdentifier_ = currentRecordingEvent_->identifier;
    currentRecordingEvent_.reset();
    if (ownsCapture_) {
        ownsCapture_ = false;
        recorder_.stop();
    }
    checkNextStartTimeEvent();
}
