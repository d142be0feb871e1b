// The classic calendar record and its seconds counted from 1 January 1904 00:00. The seconds are
// read as calendar fields without a time zone: the program counts local time that way. Any thread.
#pragma once

#include "platform/cf/types.h"

struct DateTimeRec {
    SInt16 year;
    SInt16 month;       // 1 to 12
    SInt16 day;         // 1 to 31
    SInt16 hour;
    SInt16 minute;
    SInt16 second;
    SInt16 dayOfWeek;   // 1 = Sunday to 7 = Saturday
};

// The calendar fields of the seconds since 1904.
void SecondsToDate(UInt32 seconds, DateTimeRec* date);

struct UTCDateTime;
// The current date and time of the clock service (platform/cf/clock.h), as file dates hold it.
// paramErr for null.
[[nodiscard]] OSErr GetUTCDateTime(UTCDateTime* now);
