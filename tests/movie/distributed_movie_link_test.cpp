// The link between running copies: every request is logged by every copy, the sender included;
// malformed requests are ignored.
#include "movie/distributed_movie_link.h"

#include "platform/cf/clock.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/number.h"
#include "support/environment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>

namespace {

// The log without the messages sent before the test began: other test programs on the same
// session post theirs too.
std::string sentSince(const std::string& log, double began)
{
    std::istringstream lines(log);
    std::string kept;
    for (std::string line; std::getline(lines, line);) {
        const auto at = line.find("sent at ");
        if (at == std::string::npos || std::atof(line.c_str() + at + 8) >= began)
            kept += line + "\n";
    }
    return kept;
}

int occurrences(const std::string& text, const std::string& part)
{
    int count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// The number of the first request in the log; 0 when it holds none.
long firstNumber(const std::string& log)
{
    const std::string key = "message number ";
    const auto at = log.find(key);
    return at == std::string::npos ? 0 : std::atol(log.c_str() + at + key.size());
}

// Message numbers count on for the whole process: a link made after another test's counts on from
// the requests posted before it.
TEST(DistributedMovieLink, StartUpPostsTheFirstRequestAndLaterRequestsCountOn)
{
    // The program's link lives to its end: one that an earlier test made goes, with its start-up
    // request if that is still to come, so that this test sees a new link start.
    KQDistributedMovieBase::get_or_create_KQDistributedMovieBase()->finish();
    const double began = platform::clock().uptimeSeconds();
    testing::internal::CaptureStderr();
    KQDistributedMovieBase* link = KQDistributedMovieBase::get_or_create_KQDistributedMovieBase();
    EXPECT_EQ(KQDistributedMovieBase::get_or_create_KQDistributedMovieBase(), link);
    std::string log;
    testsupport::runUntil([&] {
        log += testing::internal::GetCapturedStderr();
        testing::internal::CaptureStderr();
        return firstNumber(sentSince(log, began)) > 0;
    }, 10.0);
    KQDistributedMovieBase::send_message_to_create_a_full_screen_movie();
    KQDistributedMovieBase::send_message_to_create_a_full_screen_movie();
    testsupport::runUntil([] { return false; }, 0.2);
    log = sentSince(log + testing::internal::GetCapturedStderr(), began);
    link->finish();

    const long first = firstNumber(log);
    ASSERT_GT(first, 0) << log;
    for (long number = first; number < first + 3; ++number) {
        const std::string text = "message number " + std::to_string(number) + ",";
        EXPECT_EQ(occurrences(log, text), 1) << text << " in\n" << log;
    }
    EXPECT_EQ(occurrences(log, "kind \"play full screen movie\", movie path \"-- play movie at this path --\""), 3);
    EXPECT_EQ(occurrences(log, "sending a request"), 2);
}

TEST(DistributedMovieLink, RequestsWithoutTheirFieldsAreIgnored)
{
    KQDistributedMovieBase* link = KQDistributedMovieBase::get_or_create_KQDistributedMovieBase();
    testsupport::runUntil([] { return false; }, 1.5);   // the start-up request has gone by
    const long number = 7;
    const double time = 12.5;
    auto numberValue = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberLongType, &number));
    auto timeValue = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberDoubleType, &time));
    struct Case {
        CFStringRef left;      // the key left out
        CFStringRef replaced;  // the key given a value of the wrong kind
        CFTypeRef wrong;
    };
    const Case cases[] = {{CFSTR("message number"), nullptr, nullptr}, {CFSTR("time"), nullptr, nullptr},
                          {CFSTR("message kind"), nullptr, nullptr},   {CFSTR("movie path"), nullptr, nullptr},
                          {nullptr, CFSTR("time"), CFSTR("soon")},     {nullptr, CFSTR("message kind"), numberValue.get()}};
    testing::internal::CaptureStderr();
    for (const Case& test : cases) {
        auto info = CFRef<CFMutableDictionaryRef>::adopt(
            CFDictionaryCreateMutable(nullptr, 4, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
        CFDictionarySetValue(info.get(), CFSTR("message number"), numberValue.get());
        CFDictionarySetValue(info.get(), CFSTR("time"), timeValue.get());
        CFDictionarySetValue(info.get(), CFSTR("message kind"), CFSTR("play full screen movie"));
        CFDictionarySetValue(info.get(), CFSTR("movie path"), CFSTR("/tmp/a.mov"));
        if (test.left)
            CFDictionaryRemoveValue(info.get(), test.left);
        if (test.replaced)
            CFDictionarySetValue(info.get(), test.replaced, test.wrong);
        NSDistributedNotificationCenter::defaultCenter()->postNotificationName(kDistributedMoviesNotificationName, info.get());
    }
    NSDistributedNotificationCenter::defaultCenter()->postNotificationName(kDistributedMoviesNotificationName, nullptr);
    testsupport::runUntil([] { return false; }, 0.2);
    const std::string log = testing::internal::GetCapturedStderr();
    link->finish();
    EXPECT_EQ(occurrences(log, "without its fields ignored"), static_cast<int>(std::size(cases))) << log;
    EXPECT_EQ(occurrences(log, "message number"), 0) << log;
}

}  // namespace
