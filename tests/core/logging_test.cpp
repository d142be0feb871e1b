#include "core/logging.h"

#include "tests/ui/log_capture.h"
#include "platform/appkit/views/view.h"
#include "platform/cf/developer_log.h"

#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>
#include <vector>

namespace {

TEST(Logging, LinesOfWarningsAndErrors)
{
    const auto className = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8("NSMatrix"));
    const auto outside = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8("100%s%n%@ done"));
    const auto view = CFRef<NSView*>::adopt(new NSView(NSZeroRect));
    struct Case {
        const char* what;
        std::function<void()> log;
        std::string pattern;   // the whole output, as a regular expression
    };
    const Case cases[] = {
        {"program format", [&] { XBLogWarning("don't know how to translate object of class %@", className.get()); },
         "WARNING -- don't know how to translate object of class NSMatrix\n"},
        {"outside text as an argument", [&] { XBLogError("couldn't open \"%@\" (%d)", outside.get(), 2); },
         R"(!!! ERROR !!! -- couldn't open "100%s%n%@ done" \(2\)\n)"},
        {"outside text as the subject", [&] { XBLogWarning(outside.get()); }, "WARNING -- 100%s%n%@ done\n"},
        {"nil subject", [&] { XBLogError(nullptr); }, R"(!!! ERROR !!! -- Log message was nil\n)"},
        {"object subject", [&] { XBLogError(view.get()); },
         R"(!!! ERROR !!! -- logging_test\.cpp:\d+:<NSView 0x[0-9a-f]+>: <object 0x[0-9a-f]+>\n)"},
        {"switched off", [&] {
             XBLogMsg("%@", outside.get());
             XBLog(outside.get());
         }, ""},
    };
    for (const Case& c : cases) {
        LogCapture capture;
        c.log();
        EXPECT_TRUE(std::regex_match(capture.text(), std::regex(c.pattern))) << c.what << ": " << capture.text();
    }
}

TEST(Logging, LogTextWithoutWriting)
{
    LogCapture capture;
    const auto outside = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8("%@%@%@"));
    EXPECT_EQ(CFStringToUTF8(_XBMakeLogStr(__FILE__, __LINE__, __func__, outside.get())), "%@%@%@");
    EXPECT_EQ(capture.text(), "");
}

}  // namespace

namespace {

struct Noted {
    platform::LogLevel level;
    std::string module;
    std::string text;
};
std::vector<Noted> g_noted;

void noting(platform::LogLevel level, const char* module, const std::string& text)
{
    g_noted.push_back({level, module, text});
}

}  // namespace

// Once the program has set the sink of its run's log, a warning of use (a press while paused that
// makes no instance) goes there as a note of its source file and the terminal stays quiet; an
// error still reaches the terminal, and a log destination chosen by a caller still gets the line.
TEST(Logging, WarningsGoToTheRunsLogOnceItTakesReports)
{
    g_noted.clear();
    platform::setDeveloperLogSink(noting);
    testing::internal::CaptureStderr();
    XBLogWarning("end==start");
    XBLogError("kept on the terminal");
    const std::string terminal = testing::internal::GetCapturedStderr();
    std::string chosen;
    {
        LogCapture capture;
        XBLogWarning("to the chosen file");
        chosen = capture.text();
    }
    platform::setDeveloperLogSink(nullptr);

    EXPECT_EQ(terminal, "!!! ERROR !!! -- kept on the terminal\n");
    ASSERT_EQ(g_noted.size(), 1u);
    EXPECT_EQ(g_noted[0].level, platform::LogLevel::Note);
    EXPECT_EQ(g_noted[0].module, "logging_test.cpp");
    EXPECT_EQ(g_noted[0].text, "WARNING -- end==start");
    EXPECT_EQ(chosen, "WARNING -- to the chosen file\n");
}
