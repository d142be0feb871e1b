// The export list window: one line per export of the export list (the file's name and the
// export's state), a progress bar and a Cancel button while the export runs. Made on first use,
// kept up to date as the list changes, hidden (not destroyed) when closed. Main thread.
#pragma once

#include "ui/window_bases.h"

class KQExportListWindowController : public KQWindowController {
public:
    // The one window, brought to the front.
    static KQExportListWindowController* showExportList();
    static KQExportListWindowController* existing();   // null before the first show

    bool tryToPerform_with(CFStringRef action, NSObject* sender) override;
    void refresh();

private:
    KQExportListWindowController() = default;
};
