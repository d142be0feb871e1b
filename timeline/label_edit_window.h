// The label edit window of one instance (window type 110), as far as the timeline's labels use
// it: the timeline window, row and instance it is linked to, and the redraw of its content.
#pragma once

#include "platform/appkit/window.h"
#include "platform/toolbox/types.h"

class XLabels_Edit_List_DClass__ {
public:
    virtual ~XLabels_Edit_List_DClass__() = default;

    // Redraws the labels of the linked instance.
    virtual void Update_Content() = 0;

    NSWindow* linked_window = nullptr;   // the timeline window
    SInt32 linked_row = 0;
    SInt32 linked_instance = 0;
};
