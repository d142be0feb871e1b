// The scheduled-capture window: start, end and duration kept consistent, overlaps with the
// calendar's events, and the event it puts into the calendar.
#include "capture/scheduler_window.h"

#include "support/environment.h"
#include "support/scoped_preference.h"

#include "platform/cf/string.h"
#include "ui/windows/window_registry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

double localTime(int day, int hour, int minute, int second = 0)
{
    std::tm local{};
    local.tm_year = 2026 - 1900;
    local.tm_mon = 4;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1;
    return double(std::mktime(&local));
}

TEST(ScheduledCaptureTimes, StartEndAndDurationStayConsistent)
{
    struct Case {
        const char* name;
        void (ScheduledCaptureTimes::*change)();
        double start, end;
        double wantStart, wantEnd, wantMinutes;
    };
    const double nine = localTime(3, 9, 0);
    const Case cases[] = {
        {"end before start moves a day on", &ScheduledCaptureTimes::endChanged, nine, localTime(3, 8, 30), nine,
         localTime(4, 8, 30), 1410},
        {"end under a minute moves the start", &ScheduledCaptureTimes::endChanged, nine, localTime(3, 9, 0, 30),
         localTime(3, 8, 59, 30), localTime(3, 9, 0, 30), 1},
        {"end beyond a day moves a day back", &ScheduledCaptureTimes::endChanged, nine, localTime(4, 10, 0), nine,
         localTime(3, 10, 0), 60},
        {"start after the end keeps a minute", &ScheduledCaptureTimes::startChanged, localTime(3, 9, 30), nine,
         localTime(3, 9, 30), localTime(3, 9, 31), 1},
        {"start change gives the duration", &ScheduledCaptureTimes::startChanged, localTime(3, 8, 0), nine,
         localTime(3, 8, 0), nine, 60},
    };
    for (const Case& c : cases) {
        ScheduledCaptureTimes times{c.start, c.end, 10};
        (times.*c.change)();
        EXPECT_EQ(times.start, c.wantStart) << c.name;
        EXPECT_EQ(times.end, c.wantEnd) << c.name;
        EXPECT_DOUBLE_EQ(times.duration, c.wantMinutes) << c.name;
    }
    ScheduledCaptureTimes slid{nine, nine + 600, 10};
    slid.sliderMoved(45);
    EXPECT_EQ(slid.end, localTime(3, 9, 45));
    EXPECT_EQ(slid.duration, 45);
}

TEST(ScheduledCaptureTimes, AnyOverlapConflicts)
{
    const double ten = localTime(3, 10, 0), eleven = localTime(3, 11, 0);
    const struct {
        const char* name;
        double start, end;
        bool conflicts;
    } cases[] = {
        {"new end inside", localTime(3, 10, 30), localTime(3, 12, 0), true},
        {"new start inside", localTime(3, 9, 0), localTime(3, 12, 0), true},
        {"existing inside the new one", localTime(3, 10, 15), localTime(3, 10, 45), true},
        {"identical", ten, eleven, true},
        {"ends as the new one starts", localTime(3, 9, 0), ten, false},
        {"starts as the new one ends", eleven, localTime(3, 12, 0), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(scheduledCaptureConflicts(ten, eleven, {"x", c.start, c.end, "id"}), c.conflicts) << c.name;
}

TEST(ScheduledCaptureTimes, TitleGivesTheMovieNameBack)
{
    for (const std::string name : {"Cup final", "Final: home v away", "<script>"})
        EXPECT_EQ(CAPTURE_HD__iCAL__Movie_Name(scheduledCaptureTitle(name)), name) << name;
    EXPECT_EQ(scheduledCaptureTitle(""), "<capture> \"Unnamed\"");
    EXPECT_EQ(CAPTURE_HD__iCAL__Movie_Name(scheduledCaptureTitle("say \"hi\" now")), "say hi now");
}

class SchedulerWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "schedule-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(folder_.string()));
        Quillmatch_Preferences::setString_forPane_withKey_withString(CFSTR("Capture"), kCalendarFolderPreference, text.get());
        bool connected = false;
        accessor_.connectToCalendarWithReply([&](bool success) { connected = success; });
        ASSERT_TRUE(connected);
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::vector<GZKQCalendarEvent> events()
    {
        std::vector<GZKQCalendarEvent> read;
        accessor_.getAllEvents([&](bool, const std::vector<GZKQCalendarEvent>& all) { read = all; });
        return read;
    }

    ScopedPreference folderPreference_{CFSTR("Capture"), kCalendarFolderPreference};
    fs::path folder_;
    GZKQCalendarAccessor accessor_;
};

TEST_F(SchedulerWindowTest, CreatesTheEventWithoutSecondsAndRefusesConflictsAndPastStarts)
{
    const double now = localTime(3, 8, 0);
    ScheduledCaptureResult result = scheduleCapture(accessor_, "", {localTime(3, 10, 0, 42), localTime(3, 11, 0, 15), 60}, now);
    ASSERT_TRUE(result.created) << result.message;
    ASSERT_EQ(events().size(), 1u);
    EXPECT_EQ(events()[0].title, "<capture> \"Unnamed\"");
    EXPECT_EQ(events()[0].start, localTime(3, 10, 0));
    EXPECT_EQ(events()[0].end, localTime(3, 11, 0));

    result = scheduleCapture(accessor_, "Late", {localTime(3, 10, 30), localTime(3, 12, 0), 90}, now);
    EXPECT_FALSE(result.created);
    EXPECT_FALSE(result.calendarFailed);
    EXPECT_EQ(result.message, "There is an conflict with existing event:<capture> \"Unnamed\"");
    EXPECT_EQ(result.title, "Could not create event.");

    // 20 s ahead, but its minute has begun before now.
    result = scheduleCapture(accessor_, "Soon", {localTime(3, 8, 0, 20) + 0, localTime(3, 8, 30), 30}, localTime(3, 8, 0, 5));
    EXPECT_FALSE(result.created);
    EXPECT_EQ(result.message, "The scheduled date must be in the future.");
    EXPECT_EQ(events().size(), 1u);
}

TEST_F(SchedulerWindowTest, UnreadableCalendarCreatesNothing)
{
    std::ofstream(accessor_.calendarFile()) << "not a calendar";
    const ScheduledCaptureResult result =
        scheduleCapture(accessor_, "Match", {localTime(3, 10, 0), localTime(3, 11, 0), 60}, localTime(3, 8, 0));
    EXPECT_FALSE(result.created);
    EXPECT_TRUE(result.calendarFailed);
    std::ifstream in(accessor_.calendarFile());
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "not a calendar");
}

TEST_F(SchedulerWindowTest, WindowOpensRegisteredAndRemovesAllEventsWhenAsked)
{
    ASSERT_TRUE(scheduleCapture(accessor_, "Match", {localTime(3, 10, 0), localTime(3, 11, 0), 60}, localTime(3, 8, 0)).created);
    ASSERT_EQ(Create_iCal_Capture_dialog(), 0);
    scheduler_window_controller* controller = scheduler_window_controller::defaultScheduler();
    ASSERT_NE(controller->window(), nullptr);
    EXPECT_EQ(windowType_F(controller->window()), kSchedulerWindowType);

    // The shared accessor works on the same preferred folder.
    const std::size_t alerts = testsupport::scriptedPrompts().shown().size();
    testsupport::scriptedPrompts().queueAnswer(0);
    EXPECT_TRUE(controller->tryToPerform_with(CFSTR("remove_All_Events:"), nullptr));
    ASSERT_EQ(testsupport::scriptedPrompts().shown().size(), alerts + 1);
    EXPECT_EQ(testsupport::scriptedPrompts().shown().back().alert.messageText, "Successfully removed all iCal events");
    EXPECT_TRUE(events().empty());

    controller->window()->close();
    EXPECT_NE(windowType_F(controller->window()), kSchedulerWindowType);
}

}  // namespace
