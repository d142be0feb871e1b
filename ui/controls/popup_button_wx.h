// A pop-up button that makes itself wide enough for its widest item; it only grows, keeps its
// origin and height, and keeps the item selected. The layout views (ui/controls/layout_views.h) size it
// with the rest of their row or column. Main thread only.
#pragma once

#include "platform/appkit/controls/controls.h"

class PopUpButton_WX : public NSPopUpButton {
public:
    using NSPopUpButton::NSPopUpButton;
    void update_size();
};
