// The Printing Manager: print jobs on the toolkit's print support, to a printer of the system or
// to a PDF file. A session is one job with its page format and print settings folded in: the print
// dialog chooses where the job goes and its range of pages; the document is then begun, each page
// begun, drawn into the session's graphics context and ended, and the document ended.
// Rectangles are in points (1/72 inch) as top, left, bottom, right: the page rectangle is the
// printable area with its top-left corner at (0, 0), the paper rectangle the whole sheet in the
// same coordinates (so its top and left are 0 or negative). A page's graphics context has its user
// space in points with the origin at the paper's lower-left corner and y growing upwards. The
// program shows the toolkit's print dialog; tests install a replacement (setPrintDialog), so that
// no test blocks on it. Main thread only.
#pragma once

#include "platform/appkit/text/styled_text.h"
#include "platform/cf/types.h"

#include <functional>
#include <string>

struct CGContext;

struct PMRect {
    double top = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;
};

struct OpaquePMPrintSession;
using PMPrintSession = OpaquePMPrintSession*;

enum : OSStatus {
    kPMNoError = 0,
    kPMCancel = 128,                  // the user cancelled the print dialog
    kPMGeneralError = -30870,
    kPMInvalidParameter = -50,
    kPMOutOfScope = -30880,           // a call out of order: a page outside a document, a context outside a page
};

// A new session (the caller releases it) for the system's default printer, pages 1 to 9999;
// kPMGeneralError and no session when the print module is missing.
[[nodiscard]] OSStatus PMCreateSession(PMPrintSession* session);
// Ends an open page and document, then frees the session. Null is ignored.
[[nodiscard]] OSStatus PMRelease(PMPrintSession session);

// The range of pages to print; the dialog may narrow it. first is at least 1, last at least first.
[[nodiscard]] OSStatus PMSetPageRange(PMPrintSession session, UInt32 first, UInt32 last);
[[nodiscard]] OSStatus PMGetFirstPage(PMPrintSession session, UInt32* first);
[[nodiscard]] OSStatus PMGetLastPage(PMPrintSession session, UInt32* last);

// Shows the print dialog and waits: accepted answers whether to print.
[[nodiscard]] OSStatus PMSessionPrintDialog(PMPrintSession session, Boolean* accepted);

[[nodiscard]] OSStatus PMGetAdjustedPaperRect(PMPrintSession session, PMRect* paper);
[[nodiscard]] OSStatus PMGetAdjustedPageRect(PMPrintSession session, PMRect* page);

// The job: a document of pages. A document without pages is not written.
[[nodiscard]] OSStatus PMSessionBeginCGDocument(PMPrintSession session);
[[nodiscard]] OSStatus PMSessionBeginPage(PMPrintSession session);
// The context of the page begun; it lives until the page ends.
[[nodiscard]] OSStatus PMSessionGetCGGraphicsContext(PMPrintSession session, CGContext** context);
[[nodiscard]] OSStatus PMSessionEndPage(PMPrintSession session);
[[nodiscard]] OSStatus PMSessionEndDocument(PMPrintSession session);

// The page setup dialog on the session's page format (paper size and orientation); accepted
// answers whether the format was changed.
[[nodiscard]] OSStatus PMSessionPageSetupDialog(PMPrintSession session, Boolean* accepted);
// The session's page format flattened (the caller releases it): an XML property list of the paper
// size in points, the orientation and the margins.
[[nodiscard]] OSStatus PMSessionCopyFlattenedPageFormat(PMPrintSession session, CFDataRef* flattened);
// Gives the session the flattened page format; kPMInvalidParameter, the session unchanged, for
// data that is not one (a paper side outside 1 to 14400 points, margins that leave no page).
[[nodiscard]] OSStatus PMSessionSetFlattenedPageFormat(PMPrintSession session, CFDataRef flattened);

// The text engine's own printing: the print dialog, then the object's text laid out at the width
// of the page and cut into as many pages as it needs. kPMCancel when the dialog was cancelled.
[[nodiscard]] OSStatus TXNPrint(TXNObject object);

namespace platform {

// What the print dialog decided.
struct PrintDialogChoice {
    std::string pdfFile;   // a PDF file to write instead of the printer; empty: the printer
    UInt32 firstPage = 1;
    UInt32 lastPage = 9999;
};

// What the page setup dialog decided: the paper in points, upright or on its side.
struct PageSetupChoice {
    double paperWidth = 0;
    double paperHeight = 0;
    bool landscape = false;
};

// Replaces the page setup dialog: it gets the session's format, may change it and answers whether
// it was accepted. An empty function restores the toolkit's dialog.
void setPageSetupDialog(std::function<bool(PageSetupChoice&)> dialog);

// Replaces the print dialog: it gets the session's range, may change the choice and answers whether
// to print. An empty function restores the toolkit's dialog.
void setPrintDialog(std::function<bool(PrintDialogChoice&)> dialog);

}  // namespace platform
