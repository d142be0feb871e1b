// The capture information panel: one for the whole program, shown in the inspector by Windows >
// "Show inspector" while the older recorder's window is in front, listing the values of the shown
// recorder, refreshed every second while it shows. Main thread.
#pragma once

#include "objects/info_panel_window.h"

#include <string>
#include <vector>

class NSTextField;
class NSTimer;
class Recorder_WX;

// The panel's values for a recorder, line by line: movie, recorded, time left, total, size, free
// space, data rate, frame rate, devices, live capture, errors.
std::vector<std::string> captureInformationValues(Recorder_WX& recorder);

class CaptureInfoHUDController_WX final : public KQInspectorMode {
public:
    // Made on first use; it lives as long as the program.
    static CaptureInfoHUDController_WX* sharedManager();

    NSString* inspectorTitle() const override;
    bool isResizable() const override { return false; }
    void loadView() override;
    void modeWillShow() override;
    void modeWasHidden() override;

    // The lines as shown now, from the shown recorder (empty values without one).
    void update();
    std::vector<std::string> shownValues() const;

private:
    CaptureInfoHUDController_WX() = default;
    void stopTimer();

    std::vector<NSTextField*> values_;   // held by the view
    NSTimer* timer_ = nullptr;           // retained while shown
};
