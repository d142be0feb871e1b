// Developer trace lines as standard error receives them: the tag of thread, function, file name and
// line, one closing line feed, the dictionary's entries by kind and the array's texts.
#include "diagnostics/developer/developer_log.h"

#include "platform/cf/date.h"
#include "platform/cf/number.h"
#include "support/cf_text.h"

#include <gtest/gtest.h>

#include <regex>

using testsupport::cfText;

namespace {

template <typename Write>
std::string stderrOf(Write write)
{
    testing::internal::CaptureStderr();
    write();
    return testing::internal::GetCapturedStderr();
}

// The tag of a line written from the function "f" at line 7 of a file named "caller.cpp".
const std::string kTag = "0x[0-9a-f]+/f \\(caller\\.cpp:7\\) ";

}  // namespace

TEST(DeveloperLog, AMessageEndsInOneLineFeedBehindItsTag)
{
    for (const char* message : {"disk ready", "disk ready\n"}) {
        const std::string line = stderrOf([&] { _DevLog("/src/diagnostics/caller.cpp", 7, "f", cfText(message).get(), 1, 2); });
        EXPECT_TRUE(std::regex_match(line, std::regex(kTag + "disk ready\n"))) << line;
    }
    const std::string viaMacro = stderrOf([] { DevLog(CFSTR("%d unused")); });
    EXPECT_TRUE(std::regex_search(viaMacro, std::regex("/operator\\(\\) \\(developer_log_test\\.cpp:[0-9]+\\) %d unused\n$")))
        << viaMacro;
}

TEST(DeveloperLog, DictionaryEntriesAreWrittenByKind)
{
    EXPECT_TRUE(std::regex_match(stderrOf([] { _DevLogDict("caller.cpp", 7, "f", nullptr); }),
                                 std::regex(kTag + "Dictionary values:0\n")));

    const int number = 42;
    const CFRef<CFNumberRef> answer = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberIntType, &number));
    const CFRef<CFDateRef> date = CFRef<CFDateRef>::adopt(CFDateCreate(nullptr, 0));
    const CFRef<CFMutableDictionaryRef> entries = CFRef<CFMutableDictionaryRef>::adopt(
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    CFDictionarySetValue(entries.get(), CFSTR("name"), CFSTR("Ann"));
    CFDictionarySetValue(entries.get(), CFSTR("count"), answer.get());
    CFDictionarySetValue(entries.get(), CFSTR("when"), date.get());
    const std::string lines = stderrOf([&] { _DevLogDict("caller.cpp", 7, "f", entries.get()); });
    EXPECT_TRUE(std::regex_match(lines, std::regex(kTag + "Dictionary values:3\n"
                                                          "\t\\(0\\)\tKey: name\t\t String: Ann\n"
                                                          "\t\\(1\\)\tKey: count\t\t Number: 42\n"
                                                          "\t\\(2\\)\tKey: when\t\t Unknown: [A-Za-z_]*Date[A-Za-z_]*\n")))
        << lines;
}

TEST(DeveloperLog, OnlyTheTextsOfAnArrayAreWritten)
{
    const int number = 1;
    const CFRef<CFNumberRef> one = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberIntType, &number));
    const void* elements[] = {CFSTR("first"), one.get(), CFSTR("third")};
    const CFRef<CFArrayRef> array = CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, elements, 3, &kCFTypeArrayCallBacks));
    EXPECT_TRUE(std::regex_match(stderrOf([&] { _DevLogArray("caller.cpp", 7, "f", array.get()); }),
                                 std::regex(kTag + "Array values:3\n\t\\(0\\)\t\t\t String: first\n\t\\(2\\)\t\t\t String: third\n")));

    const CFRef<CFMutableDictionaryRef> notAnArray = CFRef<CFMutableDictionaryRef>::adopt(
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    EXPECT_EQ(stderrOf([&] { _DevLogArray("caller.cpp", 7, "f", notAnArray.get()); }), "");
    EXPECT_EQ(stderrOf([] { _DevLogArray("caller.cpp", 7, "f", nullptr); }), "");
}
