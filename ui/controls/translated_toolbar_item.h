// NSToolbarItem_WX: a toolbar item whose label, palette label and tool tip are translated each
// time they are asked for, so that they follow the interface language at the time they are shown.
// The test item "com.ostrell.my_test_id" reports itself as "com.ostrell.garbage" and always shows
// the platform's "NSAdvanced" image. Main thread only.
#pragma once

#include "platform/appkit/controls/toolbar.h"
#include "platform/cf/base.h"

class NSToolbarItem_WX : public NSToolbarItem {
public:
    using NSToolbarItem::NSToolbarItem;

    // Valid until the next call of the same getter.
    CFStringRef label() const override;
    CFStringRef paletteLabel() const override;
    CFStringRef toolTip() const override;
    CFStringRef itemIdentifier() const override;
    void setImage(NSImage* image) override;

private:
    mutable CFRef<CFStringRef> label_;
    mutable CFRef<CFStringRef> paletteLabel_;
    mutable CFRef<CFStringRef> toolTip_;
};
