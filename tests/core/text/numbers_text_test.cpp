#include "core/text/numbers_text.h"

#include "core/flags.h"
#include "platform/media/qtmovie.h"
#include "tests/core/pstring_helpers.h"
#include "ui/translation.h"
#include "support/cf_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>

using testsupport::cfText;

using test_pstring::PStr;
using test_pstring::text;

namespace {

std::string utf8(CFStringRef s)
{
    return CFStringToUTF8(s);
}

// Restores the interface language and the 25-frames preference that a test changes.
class NumbersTextTime : public testing::Test {
protected:
    void TearDown() override
    {
        gLANGUAGE = kLanguageEnglish;
        g_PREFERENCE_options_TIMING_RESOLUTION_25_FPS = 0;
    }
};

TEST(NumbersText, DoublesIntoByteStrings)
{
    using Format = std::function<void(StringPtr)>;
    const struct {
        const char* name;
        Format format;
        std::string expected;
    } cases[] = {
        {"D rounds", [](StringPtr d) { Double_to_pString_D(3.14159, 2, d); }, "3.14"},
        {"D rounds up", [](StringPtr d) { Double_to_pString_D(2.6, 0, d); }, "3"},
        {"D negative decimals", [](StringPtr d) { Double_to_pString_D(2.6, -3, d); }, "3"},
        {"G keeps zeros", [](StringPtr d) { Double_to_pString_G(2.5, 3, d); }, "2.500"},
        {"G strip", [](StringPtr d) { Double_to_pString_G(12.5, 3, d, 1); }, "12.5"},
        {"G strip point", [](StringPtr d) { Double_to_pString_G(12.0, 3, d, 1); }, "12"},
        {"G no point", [](StringPtr d) { Double_to_pString_G(1200, 0, d, 1); }, "1200"},
        {"G zero", [](StringPtr d) { Double_to_pString_G(0, 2, d, 1); }, "0"},
        {"E strip", [](StringPtr d) { Double_to_pString_E(120, 2, d, 1); }, "120"},
        {"E no strip", [](StringPtr d) { Double_to_pString_E(2.5, 3, d, 0); }, "2.500"},
        {"sig pi", [](StringPtr d) { Double_to_pString_F_sig_places(3.14159, 3, 5, 0, d); }, "3.14"},
        {"sig small", [](StringPtr d) { Double_to_pString_F_sig_places(0.00012345, 2, 8, 0, d); }, "0.00012"},
        {"sig integer kept", [](StringPtr d) { Double_to_pString_F_sig_places(12345.678, 3, 3, 0, d); }, "12345"},
        {"sig truncates", [](StringPtr d) { Double_to_pString_F_sig_places(2.999, 2, 3, 0, d); }, "2.9"},
        {"sig keeps zeros", [](StringPtr d) { Double_to_pString_F_sig_places(1.50004, 3, 5, 0, d); }, "1.50"},
        {"sig strips zeros", [](StringPtr d) { Double_to_pString_F_sig_places(1.50004, 3, 5, 1, d); }, "1.5"},
    };
    for (const auto& c : cases) {
        PStr d("old");
        c.format(d);
        EXPECT_EQ(text(d), c.expected) << c.name;
    }
}

// Fixed texts are written as printf's "%.*f" writes them in the C locale: ties of exact binary
// values, identifier-sized whole numbers, signed zero and the special values.
TEST(NumbersText, FixedTextsMatchPrintf)
{
    const struct {
        double value;
        SInt32 decimals;
    } cases[] = {{0.125, 2}, {0.375, 2}, {2.5, 0}, {3.5, 0}, {-2.5, 0}, {1.005, 2}, {-0.0, 1},
                 {3.9e19, 0}, {-3.9e19, 0}, {0x1p64, 0}, {0x1p64 + 4096, 0}, {1e20, 0}, {9.99e28, 0}, {1e29, 0},
                 {-0.0, 0}, {7.0, 0}, {123456789.123456789, 9}, {1e-7, 3}, {std::numeric_limits<double>::infinity(), 2},
                 {-std::numeric_limits<double>::infinity(), 0}, {std::nan(""), 1}};
    for (const auto& c : cases) {
        char expected[400];
        std::snprintf(expected, sizeof expected, "%.*f", c.decimals, c.value);
        PStr d;
        Double_to_pString_G(c.value, c.decimals, d);
        EXPECT_EQ(text(d), expected) << c.value << " with " << c.decimals << " decimals";
    }
}

TEST(NumbersText, LongNumberKeepsFirst255Characters)
{
    PStr d;
    Double_to_pString_G(1e300, 2, d, 1);
    EXPECT_EQ(d.bytes[0], 255);
    EXPECT_EQ(text(d).substr(0, 4), "1000");
    EXPECT_TRUE(d.guardIntact());
}

TEST(NumbersText, DecimalPointIgnoresUserLocale)
{
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    if (!std::setlocale(LC_NUMERIC, "fr_FR.UTF-8") && !std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        GTEST_SKIP() << "no locale with a decimal comma installed";
    PStr d;
    Double_to_pString_G(2.5, 2, d);
    CFRef<CFStringRef> s = CFRef<CFStringRef>::adopt(Double_to_cfStr(2.5, 1));
    std::setlocale(LC_NUMERIC, previous.c_str());
    EXPECT_EQ(text(d), "2.50");
    EXPECT_EQ(utf8(s), "2.5");
}

TEST(NumbersText, DoublesIntoCFStrings)
{
    NSAutoreleasePool pool;
    const struct {
        double x;
        SInt32 k;
        std::string expected;
    } stripped[] = {
        {2.0, 3, "2"}, {0.250, 3, "0.25"}, {10, 0, "10"}, {0, 3, "0"}, {2.6, -2, "3"}, {-1.5, 2, "-1.5"},
    };
    for (const auto& c : stripped) {
        CFRef<CFMutableStringRef> s = CFRef<CFMutableStringRef>::adopt(Double_to_cfStr_strip_training_zeros(c.x, c.k));
        EXPECT_EQ(utf8(s), c.expected) << c.x << " " << c.k;
    }

    EXPECT_EQ(utf8(Double_to_NSMutableString(0.5, 40)), "0.5" + std::string(29, '0'));
    EXPECT_EQ(utf8(Double_to_NSMutableString(2.5, -1)), "2");

    CFStringRef out = nullptr;
    Double_to_cfStr(0.125, 3, &out);
    EXPECT_EQ(utf8(out), "0.125");
    CFRelease(out);

    CFRef<CFMutableStringRef> text = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutable(nullptr, 0));
    EXPECT_EQ(CFString__Append_Double(text, 2.50, 2), 0);
    EXPECT_EQ(CFString__Append_Double(text, 2.50, 2, 1), 0);
    EXPECT_EQ(utf8(text), "2.502.5");
    EXPECT_EQ(CFString__Append_Double(nullptr, 1, 1), -1);
}

TEST(NumbersText, IntegersIntoAndOutOfCFStrings)
{
    NSAutoreleasePool pool;
    EXPECT_EQ(utf8(Long_to_NSString(-42)), "-42");
    CFRef<CFStringRef> min64 = CFRef<CFStringRef>::adopt(Long_long_to_CFString(std::numeric_limits<SInt64>::min()));
    EXPECT_EQ(utf8(min64), "-9223372036854775808");
    CFStringRef out = nullptr;
    EXPECT_EQ(Long_to_CFString(0, &out), 0);
    EXPECT_EQ(utf8(out), "0");
    CFRelease(out);

    CFRef<CFMutableStringRef> text = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutable(nullptr, 0));
    CFString__Append_Long(text, 7);
    CFString__Append_Long_Long(text, -8000000000LL);
    EXPECT_EQ(utf8(text), "7-8000000000");
    EXPECT_EQ(CFString__Append_Long(nullptr, 1), -1);

    const struct {
        const char* s;
        SInt64 expected;
    } readings[] = {
        {"  -12ab", -12}, {"+7", 7}, {"abc", 0}, {"", 0},
        {"99999999999999999999", std::numeric_limits<SInt64>::max()},
        {"-99999999999999999999", std::numeric_limits<SInt64>::min()},
    };
    for (const auto& c : readings)
        EXPECT_EQ(CFString_to_long_long(cfText(c.s)), c.expected) << c.s;
    EXPECT_EQ(CFString_to_long(cfText(" 42x")), 42);
    EXPECT_EQ(CFString_to_long(nullptr), 0);
    EXPECT_EQ(CFString_to_long_long(nullptr), 0);
}

TEST(NumbersText, ReadingNumbers)
{
    const struct {
        std::string s;
        double expected;
    } cases[] = {
        {"  -12.5xyz", -12.5}, {"abc", 0}, {"", 0}, {".5", 0.5}, {"+3", 3}, {"1e5", 1}, {"1.2.3", 1.2}, {"-", 0},
    };
    for (const auto& c : cases) {
        PStr s(c.s);
        EXPECT_DOUBLE_EQ(pString_to_Double(s), c.expected) << c.s;
        double out = 99;
        pString_to_Double(s, &out);
        EXPECT_DOUBLE_EQ(out, c.expected) << c.s;
    }
    EXPECT_EQ(pString_to_Double(nullptr), 0);

    EXPECT_DOUBLE_EQ(CFString__to_double_strip_non_numbers(cfText("12,5 kg")), 125);
    EXPECT_DOUBLE_EQ(CFString__to_double_strip_non_numbers(cfText("-3.5 s")), -3.5);
    EXPECT_EQ(CFString__to_double_strip_non_numbers(nullptr), 0);

    for (const char* number : {"12:30.5", "7"})
        EXPECT_EQ(CFString__Is_CFString_a_Number(cfText(number)), 1) << number;
    for (const char* other : {":", "1a", "", "-1"})
        EXPECT_EQ(CFString__Is_CFString_a_Number(cfText(other)), 0) << other;
    EXPECT_EQ(CFString__Is_CFString_a_Number(nullptr), 0);

    CFRef<CFStringRef> digits = cfText("a7");
    EXPECT_EQ(CFString__Get_Integer_Value_at_postion_in_string(digits, 1), 7);
    EXPECT_EQ(CFString__Get_Integer_Value_at_postion_in_string(digits, 0), 0);
    EXPECT_EQ(CFString__Get_Integer_Value_at_postion_in_string(digits, 2), 0);
    EXPECT_EQ(CFString__Get_Integer_Value_at_postion_in_string(digits, -1), 0);
    EXPECT_EQ(CFString__Get_Integer_Value_at_postion_in_string(nullptr, 0), 0);
}

TEST_F(NumbersTextTime, TimeOfTheTimelineWindows)
{
    const struct {
        double seconds;
        SInt32 type;
        SInt32 frames25;
        SInt32 language;
        std::string expected;
    } cases[] = {
        {3723.456, 0, 0, kLanguageEnglish, " 01:02:03.45 "},
        {3723.456, 1, 0, kLanguageEnglish, "01:02:03:45"},
        {3723.456, 0, 1, kLanguageEnglish, " 01:02:03.11 "},
        {0.29, 0, 0, kLanguageEnglish, " 00:00:00.29 "},
        {59.999, 0, 0, kLanguageEnglish, " 00:00:59.99 "},
        {-5, 0, 0, kLanguageEnglish, " 00:00:00.00 "},
        {std::nan(""), 0, 0, kLanguageEnglish, " 00:00:00.00 "},
        {1.5, 0, 0, kLanguageFrench, " 00:00:01,50 "},
        {1.5, 1, 0, kLanguageFrench, "00:00:01:50"},
        {360000, 0, 0, kLanguageEnglish, "100:00:00.00 "},
        {360000, 1, 0, kLanguageEnglish, "100:00:00:00"},
        {3600000, 0, 0, kLanguageEnglish, "1000:00:00.00 "},
    };
    for (const auto& c : cases) {
        gLANGUAGE = c.language;
        g_PREFERENCE_options_TIMING_RESOLUTION_25_FPS = c.frames25;
        PStr d;
        Get_Time_pString_from_seconds(c.seconds, d, c.type);
        EXPECT_EQ(text(d), c.expected) << c.seconds << " type " << c.type;
    }
}

TEST_F(NumbersTextTime, TimeWithFramesAndColonFlags)
{
    gLANGUAGE = kLanguageFrench;
    const struct {
        double seconds;
        SInt32 frames, colon;
        std::string expected;
    } cases[] = {
        {3723.456, 0, 0, "01:02:03.45"},
        {3723.456, 1, 1, "01:02:03:11"},
        {0.999, 1, 0, "00:00:00.24"},
        {360000, 0, 0, "100:00:00.00"},
    };
    for (const auto& c : cases) {
        PStr d;
        Get_Time_pString_from_seconds(c.seconds, d, c.frames, c.colon);
        EXPECT_EQ(text(d), c.expected) << c.seconds;
    }
}

TEST_F(NumbersTextTime, RoundedTimeCarries)
{
    const struct {
        double seconds;
        std::string expected;
        double hours, minutes, secs, hundredths;
    } cases[] = {
        {59.999, "00:01:00.00", 0, 1, 0, 0},
        {3599.996, "01:00:00.00", 1, 0, 0, 0},
        {3723.456, "01:02:03.46", 1, 2, 3, 46},
    };
    for (const auto& c : cases) {
        PStr d;
        Get_Time_pString_from_seconds_v2(c.seconds, d);
        EXPECT_EQ(text(d), c.expected);
        double h, m, s, hh;
        Get_Hours_Minutes_Seconds_Hundredths(c.seconds, &h, &m, &s, &hh);
        EXPECT_EQ(std::vector<double>({h, m, s, hh}), std::vector<double>({c.hours, c.minutes, c.secs, c.hundredths}));
    }

    PStr d;
    EXPECT_EQ(Get_DAYS_Hours_Minutes_Seconds_from_seconds(d, 90061.7), 0);
    EXPECT_EQ(text(d), "1 01 01 01 ");
}

TEST(NumbersText, TimeTextsIntoSeconds)
{
    const struct {
        std::string s;
        SInt32 result;
        double seconds;
    } colonTimes[] = {
        {"01:02:03:45", 3723, 3723.45}, {"01:02:03", 1, 0}, {"", 1, 0}, {"1:2:3:4:5", 1, 0}, {" 00:01:00:50", 60, 60.5},
    };
    for (const auto& c : colonTimes) {
        PStr s(c.s);
        double out = 99;
        EXPECT_EQ(Get_seconds_from_Time_pString(s, &out), c.result) << c.s;
        EXPECT_DOUBLE_EQ(out, c.seconds) << c.s;
    }

    EXPECT_DOUBLE_EQ(Get_seconds_from_Mins_Secs_Time_pString(PSTR("12:34")), 754);
    EXPECT_DOUBLE_EQ(Get_seconds_from_Mins_Secs_Time_pString(PSTR("5")), 300);
    EXPECT_DOUBLE_EQ(Get_seconds_from_Mins_Secs_Time_pString(PSTR("100:30")), 6030);

    const struct {
        const char* s;
        double seconds;
    } parts[] = {
        {"1:30", 5400}, {"0:0:5.5", 5.5}, {"0:0:5.123", 5.123}, {"0:0:5.1234", 5}, {"::1", 3600}, {"1:0:0.05:9", 3600.05},
    };
    for (const auto& c : parts) {
        double out = 99;
        EXPECT_EQ(Get_seconds_from_Hours_Min_Secs_Hundredths_cfStr(cfText(c.s), &out), 0) << c.s;
        EXPECT_DOUBLE_EQ(out, c.seconds) << c.s;
    }
    double out = 99;
    EXPECT_EQ(Get_seconds_from_Hours_Min_Secs_Hundredths_cfStr(cfText(""), &out), -1);
    EXPECT_EQ(out, 0);
    EXPECT_EQ(Get_seconds_from_Hours_Min_Secs_Hundredths_cfStr(nullptr, &out), -1);
}

}  // namespace

namespace {

TEST(NumbersText, MoviesByNumberAreLookedUpAmongLiveMovies)
{
    auto* movie = new QTMovie(NewMovie(0), "");
    CFRef<CFStringRef> number = CFRef<CFStringRef>::adopt(QTMovie_to_CFStringRef(movie));
    EXPECT_EQ(utf8(number), std::to_string(reinterpret_cast<std::uintptr_t>(movie)));
    EXPECT_EQ(CFStringRef_to_QTMovie(number), movie);

    const std::string digits = utf8(number);
    for (const std::string& text : {std::string(), " " + digits, digits + "x", "-" + digits, std::string("0"),
                                    std::to_string(reinterpret_cast<std::uintptr_t>(movie) + 8),
                                    std::string("99999999999999999999999")})
        EXPECT_EQ(CFStringRef_to_QTMovie(cfText(text.c_str())), nullptr) << text;
    EXPECT_EQ(CFStringRef_to_QTMovie(nullptr), nullptr);

    CFRelease(movie);   // a released movie is no longer found by its number
    EXPECT_EQ(CFStringRef_to_QTMovie(number), nullptr);
}

}  // namespace
