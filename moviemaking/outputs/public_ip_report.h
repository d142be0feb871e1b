// "Public IP...": the machine's public address and how long the asking took, appended to the
// output text window once the address services have answered; the command itself returns at once.
// Main thread.
#pragma once

#include "moviemaking/making/track_details_report.h"
#include "platform/cf/types.h"

#include <string>
#include <vector>

// The line for the address (empty: "not available") and the time it took in milliseconds.
std::vector<ReportRun> Public_IP_Runs(const std::string& address, long milliseconds);
// The command: starts the lookup and returns 0.
SInt32 DoMenu_Public_IP();
