// The recording scheduler over a calendar file: events start and stop captures, changes to the
// file reach a running capture, and captures the analyst makes by hand are left alone.
#include "capture/recording_scheduler.h"

#include "support/environment.h"
#include "support/scoped_preference.h"

#include "platform/cf/string.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class RecordingSchedulerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "scheduler-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(folder_.string()));
        Quillmatch_Preferences::setString_forPane_withKey_withString(CFSTR("Capture"), kCalendarFolderPreference, text.get());
    }
    void TearDown() override
    {
        scheduler_.disable();
        // A capture left running is announced as stopped: the capture inspector, shared with later
        // tests, keeps its inputs locked from a start to its stop.
        if (capturing_)
            stopByHand();
        fs::remove_all(folder_);
    }

    void writeEvents(std::vector<GZKQCalendarEvent> events)
    {
        std::string message;
        ASSERT_TRUE(platform::writeCalendarFile(calendarFile(), "QuillMatch", events, message)) << message;
    }
    std::string calendarFile() const { return (folder_ / "QuillMatch.ics").string(); }

    // A recorder that announces its start and stop as the real ones do.
    KQRecordingScheduler::Recorder fakeRecorder()
    {
        return {[this](const std::string& title) {
                    started_.push_back(title);
                    capturing_ = true;
                    NSNotificationCenter::defaultCenter()->postNotificationName(CFSTR("RECORDER_willStart_notification"), nullptr);
                },
                [this] {
                    ++stops_;
                    stopByHand();
                },
                [this] { return capturing_; }};
    }
    void stopByHand()
    {
        capturing_ = false;
        NSNotificationCenter::defaultCenter()->postNotificationName(CFSTR("RECORDER_didStop_notification"), nullptr);
    }

    testsupport::ScopedFakeClock clock_;
    ScopedPreference folderPreference_{CFSTR("Capture"), kCalendarFolderPreference};
    fs::path folder_;
    GZKQCalendarAccessor accessor_;
    std::vector<std::string> started_;
    int stops_ = 0;
    bool capturing_ = false;
    KQRecordingScheduler scheduler_{accessor_, fakeRecorder()};
};

TEST_F(RecordingSchedulerTest, EventStartsACaptureAndAChangedEndInTheFileStopsIt)
{
    const double now = clock_.wallSecondsSince1970();
    // Starts 2 s early: a start 3 s ahead fires after 1 s.
    writeEvents({{"<capture> \"Cup final\"", now + 3, now + 3600, ""}});
    scheduler_.enable();
    ASSERT_TRUE(scheduler_.isEnabled());
    ASSERT_EQ(scheduler_.events().size(), 1u);
    scheduler_.checkNextStartTimeEvent();
    ASSERT_TRUE(testsupport::runUntil([&] { return !started_.empty(); }, 30));
    EXPECT_EQ(started_, std::vector<std::string>{"<capture> \"Cup final\""});
    ASSERT_TRUE(scheduler_.currentRecordingEvent());
    EXPECT_TRUE(scheduler_.isRecording());

    // Another program moves the event's end to 1 s after now: the watch notices and the stop timer
    // follows; the stop, arriving before the (fake) wall clock reaches the end, starts nothing anew.
    clock_.advance(3);
    std::vector<GZKQCalendarEvent> events = scheduler_.events();
    events[0].end = clock_.wallSecondsSince1970() + 1;
    writeEvents(events);
    ASSERT_TRUE(testsupport::runUntil([&] { return stops_ == 1; }, 30));
    EXPECT_FALSE(scheduler_.currentRecordingEvent());
    EXPECT_EQ(started_.size(), 1u);
    EXPECT_FALSE(capturing_);
}

TEST_F(RecordingSchedulerTest, AnEventStartingThisSecondIsNotStartedAgainOnceItsRecordingEnded)
{
    const double now = clock_.wallSecondsSince1970();
    writeEvents({{"\"Kick-off\"", now, now + 3600, ""}});
    scheduler_.enable();
    scheduler_.checkNextStartTimeEvent();
    ASSERT_EQ(started_.size(), 1u);
    scheduler_.stopRecordingEvent();
    EXPECT_EQ(stops_, 1);
    EXPECT_FALSE(testsupport::runUntil([&] { return started_.size() > 1; }, 1.0));
    EXPECT_FALSE(capturing_);
}

TEST_F(RecordingSchedulerTest, RemovingTheRunningEventStopsAtOnce)
{
    const double now = clock_.wallSecondsSince1970();
    writeEvents({{"\"Training\"", now - 60, now + 3600, ""}});
    scheduler_.enable();
    scheduler_.checkNextStartTimeEvent();
    ASSERT_EQ(started_.size(), 1u);
    bool removed = false;
    accessor_.removeAllEventsWithReply([&](bool success) { removed = success; });
    ASSERT_TRUE(removed);
    ASSERT_TRUE(testsupport::runUntil([&] { return stops_ == 1; }, 30));
    EXPECT_TRUE(scheduler_.events().empty());
}

TEST_F(RecordingSchedulerTest, CapturesStartedOrStoppedByHandAreLeftAlone)
{
    const double now = clock_.wallSecondsSince1970();
    writeEvents({{"\"Match\"", now - 60, now + 3600, ""}});
    scheduler_.enable();

    // The analyst stops the scheduled capture: the same event is not started again.
    scheduler_.checkNextStartTimeEvent();
    ASSERT_EQ(started_.size(), 1u);
    stopByHand();
    EXPECT_EQ(started_.size(), 1u);

    // A capture started by hand is not stopped when the event ends.
    capturing_ = true;
    NSNotificationCenter::defaultCenter()->postNotificationName(CFSTR("RECORDER_willStart_notification"), nullptr);
    scheduler_.stopRecordingEvent();
    EXPECT_EQ(stops_, 0);
    EXPECT_TRUE(capturing_);
}

TEST_F(RecordingSchedulerTest, MalformedCalendarKeepsTheEventsLastRead)
{
    const double now = clock_.wallSecondsSince1970();
    writeEvents({{"\"Match\"", now + 600, now + 3600, ""}});
    scheduler_.enable();
    ASSERT_EQ(scheduler_.events().size(), 1u);
    std::ofstream(calendarFile(), std::ios::trunc) << "BEGIN:VCALENDAR\r\nnot a calendar\r\n";
    bool answered = false;
    scheduler_.updateCachedCalenderEventsWithReply([&](bool success) { answered = !success; });
    EXPECT_TRUE(answered);
    EXPECT_EQ(scheduler_.events().size(), 1u);
    EXPECT_NE(accessor_.lastError().find("is not a valid iCalendar file"), std::string::npos) << accessor_.lastError();

    bool created = true;
    accessor_.createEvent({"\"Later\"", now + 7200, now + 9000, ""}, [&](bool success) { created = success; });
    EXPECT_FALSE(created);
    std::ifstream in(calendarFile());
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "BEGIN:VCALENDAR\r\nnot a calendar\r\n");
}

TEST(RecordingSchedulerNames, MovieNameComesFromTheQuotedPartOfTheTitle)
{
    const std::pair<std::string, std::string> cases[] = {
        {"<capture> \"Cup final\"", "Cup final"},
        {"<capture> \"\"", "iCal movie"},
        {"no quotes", "iCal movie"},
        {"one \" quote", "iCal movie"},
        {"\"a\" and \"b\"", "a"},
        {"\"../../etc/passwd\"", "etcpasswd"},
        {"\"..\\\\x\"", "x"},
        {"\"line\nbreak\ttab\x7f\"", "linebreaktab"},
        {"\"<script>alert(1)</script>\"", "<script>alert(1)<script>"},
        {"\"" + std::string(10000, 'x') + "\"", std::string(100, 'x')},
        {"\"" + std::string(99, 'x') + "\u00E9\"", std::string(99, 'x')},
    };
    for (const auto& [title, name] : cases)
        EXPECT_EQ(CAPTURE_HD__iCAL__Movie_Name(title), name) << title;
}

}  // namespace
