// The battery information window of the grabber window: a click in the battery gauge shows the
// charge and whether it is charging in a small borderless window at the click, which closes by
// itself. Main thread.
#pragma once

#include "platform/appkit/geometry.h"
#include "platform/toolbox/power_sources.h"

#include <string>

// How long the window stays, in seconds.
inline constexpr double kBatteryInformationSeconds = 2;

// "Battery: 57%" and "Charging" or "Not charging", on two lines.
std::string GRABBER__Battery_Information_Text(const BatteryState& battery);
// Shows the window with its top left at the point (screen coordinates); the window's number.
long GRABBER__Show_Battery_Information(const BatteryState& battery, NSPoint at);
