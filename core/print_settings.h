// Print settings of a printing session (platform/appkit/printing.h): the application's stored page
// setup, and content scaled to fill the printable page. Main thread.
#pragma once

#include "platform/appkit/geometry.h"
#include "platform/appkit/printing.h"

// Gives the session the page format of the application's stored page setup, as the printing
// subsystem registers it (coreServices()); the session keeps its own when there is none.
void kq_setGlobalPrintPreferences(PMPrintSession session);

// Where content of the size lies in a page context of the session (origin at the paper's lower
// left, y up), centred both ways without margins and scaled by the smaller of the printable
// width over the content's width and the printable height over its height: larger content is
// scaled down, smaller scaled up. scale receives the factor when given. The zero rectangle when
// the session has no page or the content no area.
CGRect kq_maximallyFitContentOfSize(PMPrintSession session, CGSize content, double* scale = nullptr);
