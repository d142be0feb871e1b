#include "capture/ip/ip_session_manager.h"

#include "capture/ip/ip_alerts.h"
#include "capture/recorder_entry.h"
#include "platform/appkit/views/window.h"
#include "ui/windows/best_screen.h"

KQIPSessionManager& KQIPSessionManager::sharedManager()
{
    static KQIPSessionManager shared;
    return shared;
}

void KQIPSessionManager::startSession()
{
    if (hasSessionUp_) {
        IPCaptureAlert("Capture window already open", "");
        return;
    }
    current_ = nullptr;
    auto* controller = new KQIPRecorderWindowController(this);
    controller->initWithWindow(nullptr);
    if (NSWindow* window = controller->window()) {
        current_ = controller;
        const NSRect screen = q_SCREEN__Get_Available_Screen_NSRect(SCREEN___Get_Best_Screen_to_fit_NSWindow_on__1109(window));
        const NSRect frame = window->frame();
        window->setFrameOrigin(NSMakePoint(screen.origin.x + (screen.size.width - frame.size.width) / 2,
                                           screen.origin.y + (screen.size.height - frame.size.height) / 2));
        window->makeKeyAndOrderFront();
    }
}

void KQIPSessionManager::controllerDestroyed()
{
    hasSessionUp_ = false;
    current_ = nullptr;
}

void IP_CAPTURE__Open_Window_from_Menu()
{
    KQIPSessionManager& sessions = KQIPSessionManager::sharedManager();
    KQIPRecorderWindowController* open = sessions.currentIPRecordingWindowController();
    if (open && open->window() && open->window()->isVisible()) {
        open->window()->makeKeyAndOrderFront();
        return;
    }
    sessions.startSession();
}
