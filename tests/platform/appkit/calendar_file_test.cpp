// Calendar files: events written and read back, and files that are not calendars refused whole.
#include "platform/appkit/calendar_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using platform::CalendarEvent;
using namespace std::string_literals;

namespace {

class CalendarFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "calendar-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string path(const std::string& name = "QuillMatch.ics") const { return (fs::path(folder_) / name).string(); }
    void writeText(const std::string& text) const { std::ofstream(path(), std::ios::binary) << text; }

    fs::path folder_;
};

constexpr double kTen = 1767261600;   // 2026-01-01 10:00:00 UTC

std::string calendarWith(const std::string& eventLines)
{
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\nBEGIN:VEVENT\r\nUID:one\r\n" + eventLines +
           "END:VEVENT\r\nEND:VCALENDAR\r\n";
}

TEST_F(CalendarFileTest, EventsRoundTripWithTheirTextsAndNewIdentifiers)
{
    std::vector<CalendarEvent> events = {
        {"<capture> \"Cup final\"", kTen, kTen + 5400, ""},
        {"Semi, part; two\nline \\ back \u00E9\u6F22", kTen - 86400, kTen - 3600, "kept@elsewhere"},
        {"", kTen + 60, kTen + 60, ""},
    };
    std::string message;
    ASSERT_TRUE(platform::writeCalendarFile(path(), "QuillMatch", events, message)) << message;
    EXPECT_FALSE(events[0].identifier.empty());
    EXPECT_NE(events[0].identifier, events[2].identifier);
    EXPECT_EQ(events[1].identifier, "kept@elsewhere");

    std::vector<CalendarEvent> read;
    ASSERT_TRUE(platform::readCalendarFile(path(), read, message)) << message;
    EXPECT_EQ(read, events);
    EXPECT_EQ(fs::status(path()).permissions() & fs::perms::others_write, fs::perms::none);
}

TEST_F(CalendarFileTest, ReadsTheFormsOtherProgramsWrite)
{
    struct Case {
        const char* name;
        std::string lines;
        double start, end;
    };
    const Case cases[] = {
        {"duration", "DTSTART:20260101T100000Z\r\nDURATION:PT1H30M\r\nSUMMARY:a\r\n", kTen, kTen + 5400},
        {"no end", "DTSTART:20260101T100000Z\r\nSUMMARY:a\r\n", kTen, kTen},
        {"folded title", "DTSTART:20260101T100000Z\r\nDTEND:20260101T110000Z\r\nSUMMARY:a\r\n b\r\n", kTen, kTen + 3600},
    };
    for (const Case& c : cases) {
        writeText(calendarWith(c.lines));
        std::vector<CalendarEvent> events;
        std::string message;
        ASSERT_TRUE(platform::readCalendarFile(path(), events, message)) << c.name << ": " << message;
        ASSERT_EQ(events.size(), 1u) << c.name;
        EXPECT_EQ(events[0].start, c.start) << c.name;
        EXPECT_EQ(events[0].end, c.end) << c.name;
        EXPECT_EQ(events[0].identifier, "one") << c.name;
    }
}

TEST_F(CalendarFileTest, MissingFileIsAnEmptyCalendar)
{
    std::vector<CalendarEvent> events = {{"old", 1, 2, "x"}};
    std::string message;
    EXPECT_TRUE(platform::readCalendarFile(path(), events, message));
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(message.empty());
}

TEST_F(CalendarFileTest, MalformedFilesAreRefusedWithAMessage)
{
    const std::pair<const char*, std::string> cases[] = {
        {"garbage", "this is not a calendar\n"},
        {"empty", ""},
        {"lone event", "BEGIN:VEVENT\r\nDTSTART:20260101T100000Z\r\nEND:VEVENT\r\n"},
        {"no start", calendarWith("SUMMARY:a\r\n")},
        {"bad date", calendarWith("DTSTART:2026XX01T100000Z\r\n")},
        {"end before start", calendarWith("DTSTART:20260101T100000Z\r\nDTEND:20260101T090000Z\r\n")},
        {"nul byte", calendarWith("DTSTART:20260101T100000Z\r\nSUMMARY:a\0b\r\n"s)},
    };
    for (const auto& [name, text] : cases) {
        writeText(text);
        std::vector<CalendarEvent> events;
        std::string message;
        EXPECT_FALSE(platform::readCalendarFile(path(), events, message)) << name;
        EXPECT_TRUE(events.empty()) << name;
        EXPECT_NE(message.find("is not a valid iCalendar file"), std::string::npos) << name << ": " << message;
        EXPECT_NE(message.find(path()), std::string::npos) << name;
    }
}

TEST_F(CalendarFileTest, OversizedFileIsRefusedAndLongTitlesAreCut)
{
    std::string title(platform::kMaximumCalendarTitleBytes - 1, 'a');
    title += "\u00E9\u00E9";
    std::vector<CalendarEvent> events = {{title, kTen, kTen + 60, ""}};
    std::string message;
    ASSERT_TRUE(platform::writeCalendarFile(path(), "QuillMatch", events, message)) << message;
    ASSERT_TRUE(platform::readCalendarFile(path(), events, message)) << message;
    EXPECT_EQ(events[0].title, std::string(platform::kMaximumCalendarTitleBytes - 1, 'a'));

    writeText(calendarWith("DTSTART:20260101T100000Z\r\nDESCRIPTION:" +
                           std::string(platform::kMaximumCalendarFileBytes, 'x') + "\r\n"));
    EXPECT_FALSE(platform::readCalendarFile(path(), events, message));
    EXPECT_TRUE(events.empty());
    EXPECT_NE(message.find("is larger than 4 MB"), std::string::npos) << message;
}

TEST_F(CalendarFileTest, FailedWriteIsReportedAndLeavesNoTemporaryFile)
{
    std::vector<CalendarEvent> events = {{"kept", kTen, kTen + 60, ""}};
    std::string message;
    ASSERT_TRUE(platform::writeCalendarFile(path(), "QuillMatch", events, message));
    fs::create_directory(path("blocked.ics"));
    std::vector<CalendarEvent> other = {{"new", kTen, kTen + 60, ""}};
    EXPECT_FALSE(platform::writeCalendarFile(path("blocked.ics"), "QuillMatch", other, message));
    EXPECT_NE(message.find("could not be written"), std::string::npos) << message;
    std::vector<CalendarEvent> read;
    ASSERT_TRUE(platform::readCalendarFile(path(), read, message));
    EXPECT_EQ(read, events);
    for (const auto& entry : fs::directory_iterator(folder_))
        EXPECT_TRUE(entry.path() == path() || entry.path() == path("blocked.ics")) << entry.path();
}

}  // namespace
