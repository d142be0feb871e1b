// The stack arrangement panel (window type 170): one at a time, brought forward when asked for
// again. It tells how the angles of a stacked movie are arranged in a movie window. Main thread.
#pragma once

#include "platform/appkit/views/window.h"
#include "platform/cf/types.h"

class NSPanel_stack_arrangement_Y : public NSWindowDelegate {
public:
    // Makes the panel and registers it; the object ends itself when the panel closes.
    NSPanel_stack_arrangement_Y();
    bool windowShouldClose(NSWindow* sender) override { return true; }
    void windowWillClose(NSWindow* window) override;

    NSWindow* c_stack_nsWindow_nib = nullptr;
};

// The command "Arrange stacked movies": selects the panel, made when there is none. 0.
SInt32 STACK_Arrangement_Create_Window();
