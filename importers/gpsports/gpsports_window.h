// The GPSports settings window: the recording's facts (start time, date, athlete, speed units:
// controls 0 to 3) and the seven columns of ten band fields (controls 10 to 79, a column per ten),
// checked after every change; OK ('ok  ') imports when no field is red, Cancel ('not!') closes.
// The window owns its importer; one window at a time. Main thread only.
#pragma once

#include "platform/cf/types.h"

#include <memory>

class Gpsport;
class NSTextField;
class NSWindow;

// Shows the window for the importer (replacing a shown one and its importer).
void GPSports_Show_Settings(std::unique_ptr<Gpsport> importer);
// The shown window, null when none.
NSWindow* GPSports_Settings_Window();
// Its field of the control number (0 to 3, 10 to 79), null when none.
NSTextField* GPSports_Settings_Field(int number);
// A command of the window: noErr when handled, eventNotHandledErr otherwise.
[[nodiscard]] OSStatus gpsWindowEventHandler(OSType command);
