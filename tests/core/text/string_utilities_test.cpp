#include "core/text/string_utilities.h"

#include "platform/cf/base.h"
#include "support/cf_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <netinet/in.h>
#include <sys/socket.h>

#include <clocale>
#include <cstdlib>
#include <string>
#include <vector>

using testsupport::cfText;

namespace {

std::string text(NSString* s)
{
    return s ? CFStringToUTF8(s) : "<nil>";
}

TEST(StringUtilities, ClockTimesAndByteCounts)
{
    EXPECT_EQ(text(q_time_maximum_hours(3600, 1)), "--:--:--");
    EXPECT_EQ(text(q_time_maximum_hours(3600, 0)), "01:00:00");
    EXPECT_EQ(text(q_time_maximum_hours(45296.9, 24)), "12:34:56");
    EXPECT_EQ(text(q_time_maximum_hours(90000, 0)), "25:00:00");
    // Beyond a 32-bit count of seconds, or not a number: no clock time.
    for (const double seconds : {std::nan(""), 1e300, -1e300, 2147483648.0, -2147483649.0,
                                 std::numeric_limits<double>::infinity()})
        EXPECT_EQ(text(q_time_maximum_hours(seconds, 0)), "--:--:--") << seconds;
    EXPECT_EQ(text(q_time_maximum_hours(2147483647.5, 0)), "596523:14:07");
    EXPECT_EQ(text(q_bytes(10239)), "10239 B");
    EXPECT_EQ(text(q_bytes(10240)), "10 KB");
    EXPECT_EQ(text(q_bytes(10485760)), "10 MB");
    EXPECT_EQ(text(q_bytes(10737418240ull)), "10 GB");
}

TEST(StringUtilities, PlainDecimalsIgnoreTheLocale)
{
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    for (const auto& [value, shown] : std::vector<std::pair<double, std::string>>{
             {1234567.5, "1234567.5"}, {0.1, "0.1"}, {2, "2"}, {-0.25, "-0.25"}, {1.23456789, "1.2345679"}})
        EXPECT_EQ(text(q_display_double(value)), shown) << value;
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(StringUtilities, PathsInsideFoldersAndLegalNames)
{
    EXPECT_TRUE(q_PATH_subfolder_of(cfText("/a/b/c").get(), cfText("/a/b").get()));
    EXPECT_FALSE(q_PATH_subfolder_of(cfText("/a/b/c").get(), cfText("/a/b/c").get()));
    EXPECT_FALSE(q_PATH_subfolder_of(cfText("/a/b/c").get(), cfText("/a/x").get()));
    EXPECT_FALSE(q_PATH_subfolder_of(cfText("/a").get(), cfText("/a/b").get()));
    EXPECT_FALSE(q_PATH_subfolder_of(cfText("/a/b").get(), cfText("").get()));
    EXPECT_EQ(text(kq_stringByRemovingIllegalFilenameCharacters(cfText("A/B: C").get())), "AB C");
    EXPECT_EQ(text(kq_stringByRemovingIllegalFilenameCharacters(cfText("x&;!~\r\n\t\"'\\y").get())), "xy");

    const std::string temporary = text(q_PATH_temp_with_extension(CFSTR("mov")));
    EXPECT_NE(temporary.find("/GZ_"), std::string::npos) << temporary;
    EXPECT_EQ(temporary.substr(temporary.size() - 4), ".mov");
    EXPECT_NE(temporary, text(q_PATH_temp_with_extension(CFSTR("mov"))));
    EXPECT_EQ(q_PATH_free_space_using_safety_margin(cfText("/no/such/folder/file").get(), false), -1);
    EXPECT_GE(q_PATH_free_space_using_safety_margin(cfText("/tmp/file").get(), true), 0);
    EXPECT_LE(q_PATH_free_space_using_safety_margin(cfText("/tmp/file").get(), true),
              q_PATH_free_space_using_safety_margin(cfText("/tmp/file").get(), false));
}

TEST(StringUtilities, ByteStringsPatternsAndSortedSearch)
{
    const unsigned char ascii[] = {3, 'a', 'b', 'c'};
    const unsigned char high[] = {2, 'a', 0xC8};
    EXPECT_EQ(text(q_pascal(ascii)), "abc");
    EXPECT_EQ(q_pascal(high), nullptr);
    StringPtr roman = q_create_pascal(cfText("café").get());
    ASSERT_NE(roman, nullptr);
    EXPECT_EQ(roman[0], 4);
    EXPECT_EQ(roman[4], 0x8E);   // é in Mac Roman
    std::free(roman);
    EXPECT_EQ(q_create_pascal(cfText(std::string(256, 'x').c_str()).get()), nullptr);

    EXPECT_TRUE(q_equals_reg_exp(cfText("abc").get(), CFSTR("a.c")));
    EXPECT_FALSE(q_equals_reg_exp(cfText("abc").get(), CFSTR("ab")));
    EXPECT_FALSE(q_equals_reg_exp(cfText("abc").get(), nullptr));

    const void* names[] = {CFSTR("alpha"), CFSTR("Beta"), CFSTR("gamma")};
    const auto sorted = CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, names, 3, &kCFTypeArrayCallBacks));
    EXPECT_EQ(find_string(sorted.get(), CFSTR("beta")), 1);
    EXPECT_EQ(find_string(sorted.get(), CFSTR("GAMMA")), 2);
    EXPECT_EQ(find_string(sorted.get(), CFSTR("delta")), 2);
    EXPECT_EQ(sort_strings_alphabetically(nullptr, CFSTR("a")), kCFCompareEqualTo);
}

// A change made inside the mutable copy leaves the original as it was.
TEST(StringUtilities, DeepCopiesShareNothingWithTheOriginal)
{
    const auto inner = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, CFSTR("Goal")));
    const void* items[] = {inner.get()};
    const auto nested = CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, items, 1, &kCFTypeArrayCallBacks));
    const void* outer[] = {nested.get(), CFSTR("Shot")};
    const auto original = CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, outer, 2, &kCFTypeArrayCallBacks));

    const auto copy = CFRef<CFMutableArrayRef>::adopt(deep_mutableCopy(original.get()));
    ASSERT_NE(copy.get(), nullptr);
    EXPECT_TRUE(CFEqual(copy.get(), original.get()));
    auto copiedInner = static_cast<CFMutableArrayRef>(const_cast<void*>(CFArrayGetValueAtIndex(copy.get(), 0)));
    CFStringAppend(static_cast<CFMutableStringRef>(const_cast<void*>(CFArrayGetValueAtIndex(copiedInner, 0))), CFSTR("!"));
    CFArrayAppendValue(copiedInner, CFSTR("Pass"));
    CFArrayAppendValue(copy.get(), CFSTR("Cross"));
    EXPECT_EQ(text(inner.get()), "Goal");
    EXPECT_EQ(CFArrayGetCount(nested.get()), 1);
    EXPECT_EQ(CFArrayGetCount(original.get()), 2);

    const auto frozen = CFRef<CFArrayRef>::adopt(deep_copy(original.get()));
    EXPECT_TRUE(CFEqual(frozen.get(), original.get()));
    EXPECT_NE(CFArrayGetValueAtIndex(frozen.get(), 0), nested.get());
    EXPECT_EQ(deep_copy(nullptr), nullptr);
    EXPECT_EQ(deep_mutableCopy(static_cast<CFDictionaryRef>(nullptr)), nullptr);
}

}  // namespace

TEST(StringUtilities, HtmlTitleLinesAddressesAndReferences)
{
    NSAutoreleasePool pool;
    struct Case {
        const char* title;
        CFIndex most;
        const char* html;
    };
    const Case cases[] = {
        {"Home v Away", 20, "Home v Away"},
        {"Home team v Away team", 10, "Home team <br>v Away <br>team"},
        {"Passes\u25B6Long\u25B6Left", 12, "Passes\u25B6Long\u25B6<br>Left"},
        {"abcdefghij", 4, "abcde<br>fghij<br>"},
        {"A&B <C>", 20, "A&amp;B &lt;C&gt;"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CFStringToUTF8(iphone_html_title(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(c.title)).get(), c.most)), c.html)
            << c.title;

    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(CFStringToUTF8(q_address(reinterpret_cast<const sockaddr*>(&local))), "127.0.0.1");
    sockaddr unknown{};
    unknown.sa_family = AF_UNIX;
    EXPECT_EQ(q_address(&unknown), nullptr);

    FSRef ref{};
    EXPECT_TRUE(q_PATH_convert_to_fsref(CFSTR("/"), &ref));
    EXPECT_EQ(CFStringToUTF8(q_PATH_from_FSRef(ref)), "/");
    EXPECT_FALSE(q_PATH_convert_to_fsref(CFSTR("/no/such/item"), &ref));
}
