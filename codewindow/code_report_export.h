// The code report of a timeline: a code report package (code_report_package.h) with one movie per
// row made of the row's instances (the selected ones when any instance is selected, else all
// visible ones), and the page "webview/index.html" listing the rows in their colours, with
// "info.package" holding the package's size. Rows without instances to export are left out; a
// timeline without a movie gives no report. Main thread only.
#pragma once

#include "codewindow/code_report_package.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/toolbox/windows/window.h"

class Time_Line__;

struct KQCodeReportTimelineExportOptions {
    std::string destination;           // the package folder to write
    std::string movieFileExtension;    // empty: "mov"
    RGBColor backgroundColor{65535, 65535, 65535};
    Time_Line__* timeline = nullptr;
};

// Writes the report, built beside the destination and switched with it whole (an older report
// stays until then, and after a failure), and calls the completion once (not at all without a
// timeline).
void KQCodeReportTimelineExport(const KQCodeReportTimelineExportOptions& options, const KQCodeReportCompletion& completion);

// "#RRGGBB" of the colour; the black or white that contrasts with it (black when the mean of its
// components is above one half).
std::string KQCodeReportHexColor(const RGBColor& colour);
RGBColor KQCodeReportContrastingColor(const RGBColor& colour);
// The row name with every character other than a letter, a digit, "-" or "_" made "_", and "_1",
// "_2"… appended while the name is taken.
std::string KQCodeReportUniqueMovieName(CFStringRef rowName, const std::map<std::string, KQCodeReportPackageMovie>& taken);

// The timeline window's Report: asks where to write the package and its background colour,
// writes it and tells the user of a failure.
void KQCodeReportTimelineExport(WindowRef timeline_window);
