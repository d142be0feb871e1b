// Dates and times as the reports, file names and outputs write them, from local seconds counted
// from 1 January 1904 (the local calendar fields read as if they were Universal Time). Byte string
// outputs are emptied first and hold month names in the interface language. Any thread, except
// where gLANGUAGE is changed.
#pragma once

#include "platform/cf/string.h"
#include "platform/cf/types.h"
#include "platform/toolbox/date_time.h"

// The present local time in seconds since 1904.
UInt32 Current_Local_Seconds_1904();
// The present local date and time, whole seconds.
void GetTime__64(DateTimeRec& date);
// The seconds since 1904 of the record's fields (day of the week ignored), also stored in out.
UInt32 DateToSeconds__64(const DateTimeRec& date, UInt32& out);

// "March, 5, 2012,   09:05:03"; under the Japanese interface (language 4) "2012, March, 5".
void Get_Date_String_From_Seconds(UInt32 seconds, StringPtr d);
// "Mar, 5, 2012  9:05:03"; under the Japanese interface "2012, Mar, 5  9:05:03".
void Get_Date_Hours_Mins_Sec_String_from_Seconds(UInt32 seconds, StringPtr d);
void Get_CURRENT_Date_Hours_Mins_Sec_String_from_Seconds(StringPtr d);
// The same in English, month first, whatever the interface language; returns gLANGUAGE.
SInt32 Get_CURRENT_Date_Hours_Mins_Sec_String_from_Seconds_NO_TRANSLATION(StringPtr d);
// The present time on a 12-hour clock ("2:07:09 PM"; midnight is hour 0); returns the seconds of
// the day on the 24-hour clock.
SInt32 Get_Current_hour_minute_second_Time_Str(StringPtr d);

// Stamps of the present time for file names: "2012_03_05__09_05_03" and "12_03_05__09_05_03"
// (autoreleased).
NSMutableString* NSDate_and_time_v2();
NSMutableString* NSDate_and_time_CFString();
// Today's medium-style local date without "/" or ",", double spaces made single in one pass
// ("Mar 5 2012"), for capture file names; a new string, null when it cannot be made. The second
// form is the day of the given moment.
CFMutableStringRef DATE__Get_Current_Date_for_Movie_Capture();
CFMutableStringRef DATE__Get_Date_for_Movie_Capture(CFAbsoluteTime moment);

// Whether the local date lies strictly before now. Years below 10 get 10 added, then years below
// 51 get 2000 added (4 is 2014, 50 is 2050, 2008 stays).
Boolean Date_Is_After(SInt32 day, SInt32 month, SInt32 year);
Boolean Date_Is_After_v3(SInt32 year, SInt32 month, SInt32 day, SInt32 hour, SInt32 minute, SInt32 second);
// The dated switch: 1 once the local date and time has passed (a year y of 0 to 9 is 2010 + y,
// of 10 to 50 2000 + y, from 51 the full year), else 0. Any thread.
SInt32 KQDa(SInt32 year, SInt32 month, SInt32 day, SInt32 hour, SInt32 minute, SInt32 second);
// The year unchanged above 6, else the year plus 10.
SInt32 KQDateAdjustments(SInt32 year);
