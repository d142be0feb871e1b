// The code report of a code window: a code report package (code_report_package.h) holding a
// picture of the button area (as it looks in report mode) and the button area's web page, built in
// a hidden folder beside the destination and switched with it only when everything is written:
// until then an older report there stays whole, and a failed export leaves it as it was.
// Button movies are not made. Main thread only.
#pragma once

#include "codewindow/code_report_package.h"
#include "platform/appkit/geometry.h"

class CodeAreaControl_XB;

// The size of the part of the button area that holds every button: the right and the far edge
// (plus 1) of the union of the buttons' drawing rectangles.
CGSize KQSizeOfCodeArea(const CodeAreaControl_XB* area);

// Writes the report of the area's window to the destination (replaced) and calls the completion
// once, on the main thread.
void KQExportCodeReport(CodeAreaControl_XB* area, const std::string& destination, const KQCodeReportCompletion& completion);
