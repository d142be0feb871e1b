// The capture information panel (window type 151): one panel for the whole program, shown and
// hidden over the older recorder by Windows > "Show inspector", listing the values of the shown
// recorder, refreshed every second. Main thread.
#pragma once

#include "ui/window_bases.h"

#include <string>
#include <vector>

class NSTextField;
class NSTimer;
class Recorder_WX;

// The panel's values for a recorder, line by line: movie, recorded, time left, total, size, free
// space, data rate, frame rate, devices, live capture, errors.
std::vector<std::string> captureInformationValues(Recorder_WX& recorder);

class CaptureInfoHUDController_WX final : public KQWindowController {
public:
    // Made on first use; it lives as long as the program.
    static CaptureInfoHUDController_WX* sharedManager();

    long defaultWindowType() const override;
    bool releasesSelfWhenWindowCloses() const override { return false; }
    void loadWindow() override;
    void windowDidLoad() override;

    // Shows the panel in front, or hides it when it is shown.
    void showOrHide();
    // The lines as shown now, from the shown recorder (empty values without one).
    void update();
    std::vector<std::string> shownValues() const;

private:
    CaptureInfoHUDController_WX() = default;

    std::vector<NSTextField*> values_;   // held by the panel's content
    NSTimer* timer_ = nullptr;           // retained
};
