// Versions of the operating system (VERSION_ID of os-release) and of the media layer's movie
// library, read once and kept for the run. A version number is major × 10,000 + minor × 100 +
// update; every comparison here is made on it. Main thread.
#pragma once

#include "platform/cf/types.h"

#include <optional>
#include <string>

// The operating system's version; 0, 0, 0 when it cannot be read. Returns 0.
SInt32 Get_System_Version(SInt32& major, SInt32& minor, SInt32& update);
// 1 when the system's version number is at least the one given, else 0.
SInt32 Is_System_at_least(SInt32 major, SInt32 minor, SInt32 update);
SInt32 Is_System_at_least_(SInt32 major, SInt32 minor, SInt32 update);
// At least 70,400 / 80,100 (not 100,704 / 100,801); computed once.
SInt32 KQIsSystem7Point4OrLater();
SInt32 KQIsSystem8Point1OrLater();
// 1 for 100,605 to 100,607; computed once.
SInt32 System_10_6_5_or_greater_but_less_than_10_6_8();

// The media layer's version; 0, 0, 0 when it is absent. Returns 0.
SInt32 Get_QT_Version(SInt32& major, SInt32& minor, SInt32& update);
SInt32 Is_QT_at_least(SInt32 major, SInt32 minor, SInt32 update);
// 0 when the media layer's version equals the one given, -1 when it is lower, 1 when higher.
SInt32 Compare_Current_QT_version_To(SInt32 major, SInt32 minor, SInt32 update);
// 1 above 39,999; computed once.
SInt32 Is_QT_at_least_4_0();
// 1 when the major version is at least 7, else -1; a 1 is kept for the rest of the run.
SInt32 QT7_plus();
// Returns 0 and does nothing.
SInt32 Check_QT_is_4_or_later_and_warn();

// 1 when a display device of the machine is named NVIDIA (any letter case); computed once.
SInt32 AppleScript__graphics_display_is_NVIDIA();

// d becomes major.minor.update of the system / of the media layer. Return 0.
SInt32 Get_Printable_System(StringPtr d);
SInt32 Get_Printable_QT_Version(StringPtr d);

// The version texts read in place of the machine's ("12", "22.04", "59.27.100"), or the machine's
// again when none; every cached answer is forgotten. For tests.
void SYSTEM_VERSIONS__Set_Texts(std::optional<std::string> system, std::optional<std::string> media);
