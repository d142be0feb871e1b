// The open panel's accessory of the XML imports that choose where their events go: a check box for
// one new timeline per period and a pop-up of destinations, "New", then (when a timeline window is
// visible) "Front" and each visible timeline by title, front to back (a missing or repeated title
// adds no item). The pop-up is enabled while the box is off and it holds more than "New".
// Destinations are kept as window references and looked up again when used. Main thread only.
#pragma once

#include "platform/appkit/controls/prompt.h"
#include "platform/toolbox/window_ref.h"

#include <string>
#include <vector>

class PListImporterAccessoryViewController {
public:
    // Fills the pop-up from the timeline windows shown now.
    void populateTimelineMenu();
    // The controls to show below the panel's files.
    platform::AccessoryView view() const;
    // The answered controls, once the panel closed.
    void takeAnswer(const platform::AccessoryView& answered);

    bool useSeparateTimelinePerPeriod() const { return separate_; }
    // The chosen timeline window, or null for "New" or a window closed meanwhile.
    WindowRef destinationTimeline() const;
    const std::vector<std::string>& menuTitles() const { return titles_; }

private:
    std::vector<std::string> titles_;
    std::vector<WindowRef> windows_;
    bool separate_ = false;
    int chosen_ = 0;
};
