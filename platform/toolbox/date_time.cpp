#include "platform/toolbox/date_time.h"

#include <chrono>

namespace {

constexpr UInt32 kSecondsPerDay = 86400;

}  // namespace

void SecondsToDate(UInt32 seconds, DateTimeRec* date)
{
    using namespace std::chrono;
    const sys_days day = sys_days(year(1904) / January / 1) + days(seconds / kSecondsPerDay);
    const year_month_day calendar(day);
    const UInt32 within = seconds % kSecondsPerDay;
    *date = DateTimeRec{static_cast<SInt16>(static_cast<int>(calendar.year())),
                        static_cast<SInt16>(static_cast<unsigned>(calendar.month())),
                        static_cast<SInt16>(static_cast<unsigned>(calendar.day())),
                        static_cast<SInt16>(within / 3600),
                        static_cast<SInt16>(within / 60 % 60),
                        static_cast<SInt16>(within % 60),
                        static_cast<SInt16>(weekday(day).c_encoding() + 1)};
}
