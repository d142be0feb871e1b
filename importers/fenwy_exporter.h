// The export of a timeline for the owner's online service. Not built yet: asking for it tells the
// user so. Main thread only.
#pragma once

#include "platform/cf/string.h"

class FenwyExporter {
public:
    // Whether to go on with an export from the source ("timeline"); false after telling the user
    // that the export is not available yet.
    static bool showFenwyCausewayInformationAlertForSource(CFStringRef source);
};
