#pragma once

// Registers the window kinds (ui/windows/window_kind.h) of the spreadsheet and search windows.
void registerAnalysisWindowKinds();
