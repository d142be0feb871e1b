// Spoken-style durations for progress texts: "1 hour 5 minutes 3 seconds", in the interface
// language. Main thread (translation).
#pragma once

#include "platform/cf/types.h"

#include <string>

// Hours, minutes and seconds in words; seconds only while the duration is below the limit (always
// with limit 0). Empty when nothing is shown.
std::string localisedDescribeTime_showSecondsBelow(UInt32 seconds, UInt32 showSecondsBelow);
// The same followed by " remaining"; empty when the description is empty.
std::string localised_describe_time_remaining_show_seconds_below(UInt32 seconds, UInt32 showSecondsBelow);
