// A menu that shows every item titled "-" as a separator: as it opens, each such item is replaced
// by a separator item at the same index, so that item indices keep their meaning. Main thread only.
#pragma once

#include "platform/appkit/controls/menu.h"

class NSMenu_minus_WX : public NSMenu, public NSMenuDelegate {
public:
    explicit NSMenu_minus_WX(CFStringRef title = nullptr) : NSMenu(title) {}
    // The menu becomes its own delegate.
    void awakeFromNib();
    void menuNeedsUpdate(NSMenu* menu) override;
};
