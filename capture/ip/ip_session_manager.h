// The one IP capture window at a time: the main menu's "IP Capture..." opens it through the shared
// session manager, which refuses a second one while a window exists ("Capture window already
// open"). Main thread.
#pragma once

#include "capture/ip/ip_recorder_window_controller.h"

class KQIPSessionManager final : private KQIPRecorderWindowControllerDelegate {
public:
    static KQIPSessionManager& sharedManager();

    // Opens the IP capture window, or tells that one is open.
    void startSession();
    bool hasSessionUp() const { return hasSessionUp_; }
    // The open window's controller; null when none.
    KQIPRecorderWindowController* currentIPRecordingWindowController() const { return current_; }

private:
    void controllerInitialised() override { hasSessionUp_ = true; }
    void controllerDestroyed() override;

    KQIPRecorderWindowController* current_ = nullptr;
    bool hasSessionUp_ = false;
};

// The menu command "IP Capture...": opens the window unless a visible one exists (then it comes
// to the front).
void IP_CAPTURE__Open_Window_from_Menu();
