#include "core/date_strings.h"

#include "core/translation.h"
#include "platform/cf/date.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

namespace {

constexpr std::array<const char*, 12> kMonths = {"January", "February", "March",     "April",   "May",      "June",
                                                 "July",    "August",   "September", "October", "November", "December"};
constexpr long kSecondsPerDay = 86400;

}  // namespace

UInt32 Current_Local_Seconds_1904()
{
    const CFAbsoluteTime now = CFAbsoluteTimeGetCurrent();
    const std::time_t unix = static_cast<std::time_t>(now + kCFAbsoluteTimeIntervalSince1970);
    std::tm local{};
    localtime_r(&unix, &local);
    return static_cast<UInt32>(now + kCFAbsoluteTimeIntervalSince1904 + local.tm_gmtoff);
}

void Get_Date_String_From_Seconds(UInt32 seconds, StringPtr d)
{
    using namespace std::chrono;
    const sys_days day = sys_days(year(1904) / January / 1) + days(seconds / kSecondsPerDay);
    const year_month_day date(day);
    const long within = static_cast<long>(seconds % kSecondsPerDay);
    const char* month = kMonths[static_cast<unsigned>(date.month()) - 1];
    const int y = static_cast<int>(date.year());
    const unsigned dayOfMonth = static_cast<unsigned>(date.day());
    char text[96];
    if (gLANGUAGE == kLanguageJapanese)
        std::snprintf(text, sizeof text, "%d, %s, %u", y, month, dayOfMonth);
    else
        std::snprintf(text, sizeof text, "%s, %u, %d,   %02ld:%02ld:%02ld", month, dayOfMonth, y, within / 3600, within / 60 % 60,
                      within % 60);
    const std::size_t length = std::min<std::size_t>(std::strlen(text), 255);
    d[0] = static_cast<unsigned char>(length);
    std::memcpy(d + 1, text, length);
}
