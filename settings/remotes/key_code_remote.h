// The key-code remote: a presenter remote seen as a keyboard whose buttons type the digit keys of
// the main keyboard with the Control and Shift keys held. While the user default
// "KQFenwyRemotePreferenceEnabled" is 1, the application's event sending offers every event here
// first: a remote key is consumed, posted as its button's notification (object: the manager, user
// info: the event under KQFenwyRemoteEventKey), logged, and carried out on the front movie (full
// screen, previous and next chapter, slow and fast play either way, play and pause). The TAG key
// (Control-Shift-8) is only logged and goes on to the hotkeys. Automatic repeats are consumed
// without effect.
//
// Control and Shift are the physical keys the remote sends (the layer maps the Control key to
// Command for every other purpose); other modifiers do not matter. Main thread only.
#pragma once

#include "platform/appkit/services/notification_center.h"
#include "platform/cf/string.h"
#include "platform/cf/types.h"

#include <vector>

class NSEvent;

extern const CFStringRef KQFenwyRemoteButtonFullPressedNotification;
extern const CFStringRef KQFenwyRemoteButtonPrevPressedNotification;
extern const CFStringRef KQFenwyRemoteButtonNextPressedNotification;
extern const CFStringRef KQFenwyRemoteButtonRevPressedNotification;
extern const CFStringRef KQFenwyRemoteButtonSlowPressedNotification;
extern const CFStringRef KQFenwyRemoteButtonRewPressedNotification;
extern const CFStringRef KQFenwyRemoteButtonTagPressedNotification;
extern const CFStringRef KQFenwyRemoteButtonPlayPressedNotification;
extern const CFStringRef KQFenwyRemoteButtonFfPressedNotification;
extern const CFStringRef KQFenwyRemoteEventKey;
extern const CFStringRef KQFenwyRemotePreferenceEnabledKey;

class KQFenwyRemoteManager {
public:
    static KQFenwyRemoteManager* sharedManager();

    // Consumes a remote key (true) after handling it; anything else false. physicalModifiers are
    // the event's physical keys (kPhysical…Key).
    bool handleEvent(NSEvent* event, UInt32 physicalModifiers);
    bool shouldHandleEvent(NSEvent* event, UInt32 physicalModifiers);
    void handleTheEvent(NSEvent* event);

    bool allowRepeat() const { return allowRepeat_; }
    void setAllowRepeat(bool allow) { allowRepeat_ = allow; }

private:
    KQFenwyRemoteManager() = default;
    bool allowRepeat_ = false;
};

class KQFenwyRemoteController {
public:
    static KQFenwyRemoteController* sharedRemoteController();

    // The manager's answer for the event while the remote is enabled, else false. The physical
    // modifiers are those of the event being sent (the current event record).
    bool handleEvent(NSEvent* event);
    // The user default "KQFenwyRemotePreferenceEnabled" is 1.
    static bool remoteEnabled();

    KQFenwyRemoteManager* remoteManager() const { return remoteManager_; }

private:
    KQFenwyRemoteController();
    KQFenwyRemoteManager* remoteManager_;
    std::vector<NSNotificationCenter::Token> observers_;
};
