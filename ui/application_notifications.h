// Application-wide notices and flags kept for the whole run: the observer of the application's own
// notifications, which writes what it receives to the diagnostic console; the small object of
// application flags; and the Desktop flag that keeps number-only labels out of the labels tree.
// Start-up creates the observer and the flags object. Main thread only.
#pragma once

#include "platform/appkit/services/distributed_notification_center.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

#include <vector>

class NOTIFICATION_RECEIVER__generic_application {
public:
    // Observes, for any sender, the play state, the global mouse-down and the generic messages of
    // the default centre, the generic message of the distributed centre (from any copy of the
    // program), and window moves.
    NOTIFICATION_RECEIVER__generic_application();
    // Stops observing both centres.
    ~NOTIFICATION_RECEIVER__generic_application();
    NOTIFICATION_RECEIVER__generic_application(const NOTIFICATION_RECEIVER__generic_application&) = delete;
    NOTIFICATION_RECEIVER__generic_application& operator=(const NOTIFICATION_RECEIVER__generic_application&) = delete;

private:
    std::vector<NSNotificationCenter::Token> tokens_;
    NSDistributedNotificationCenter::Token distributedToken_ = 0;
};

// Posts the generic message to every running copy of the program (this one included): user
// information "message_key" = the text and "message_number" = a running number, 1 for the first
// message of the run. The post does not wait for the bus. 0.
SInt32 NOTIFICATION_DISTRIBUTED_Send_Generic_message_YL(CFStringRef text);

class KQApplicationFlagsY {
public:
    UInt8 test_flag() const { return test_flag_; }
    void setTest_flag(UInt8 flag) { test_flag_ = flag; }
    WindowRef windowRef() const { return windowRef_; }
    void setWindowRef(WindowRef window) { windowRef_ = window; }

private:
    UInt8 test_flag_ = 0;
    WindowRef windowRef_ = nullptr;
};

extern NOTIFICATION_RECEIVER__generic_application* g_notification_receiver_for_application;
extern KQApplicationFlagsY* applicationFlagsYL;

// Creates the observer and the flags object (test_flag 1) once. 0.
SInt32 APPLICATION__Create_Notification_Receiver_and_Flags();

// 1 when "FLAGS/<DONT_ADD_NUMBER_ONLY_LABELS_TO_LABELS_TREE>" was on the Desktop at the first
// call, else 0; looked for once per run.
SInt32 FLAGS__does_flag_exist__DONT_ADD_NUMBER_ONLY_LABELS_TO_LABELS_TREE();

// The menu-state operation: menu items are enabled as each menu opens, so it changes nothing.
void Hilite_Dim_Menus();
// Hooks a developer may break on; they do nothing.
void debug_2();
void DEBUGGER_START();
