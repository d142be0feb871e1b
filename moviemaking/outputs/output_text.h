// The output text window: the text window titled "Output" (translated) that text reports append
// to, and the runs of coloured text they write. Main thread only.
#pragma once

#include "moviemaking/making/track_details_report.h"
#include "platform/appkit/image.h"
#include "platform/toolbox/windows/window.h"

#include <string>
#include <vector>

// The separator bar that ends every report in the output text.
inline constexpr const char* kOutputSeparator = "\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500"
                                                "\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500"
                                                "\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500";

// The front text window titled "Output"; a new one (700 wide, as high as the main screen allows up
// to 1200) when there is none or Option is held. Null when it cannot be made.
WindowRef Get_OUTPUT_WPtr_v2();
// Appends the runs at the end of the window's text, each in its colour (black adds no colour);
// the colours and pictures already there stay. Nothing for a window that is not a text window.
void TXN_Append_Output(WindowRef window, const std::vector<ReportRun>& runs);
// Appends the picture (held by the text) at the end of the window's text.
void TXN_Append_Picture(WindowRef window, CGImageRef picture);
// Ends a report: a line break and a space, the separator bar and a line break; the end of the
// text comes into view and the window to the front.
void TXN_FinishUp_OUTPUT(WindowRef window);
// The text of the window; empty for a window that is not a text window (UTF-8).
std::string Output_Text(WindowRef window);
