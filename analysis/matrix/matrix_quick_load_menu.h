// The quick-load menu of a timeline window: the matrix files of the load folder (user default
// KQMatrixLoadFolderPath) between the menu's two leading and two trailing fixed items, listed
// afresh each time before it pops up. The first fixed item carries the target (the timeline
// window's controller): it answers the matrix last opened through the menu and opens the file of
// a chosen item ("openMatrix:", the item's represented object being the file's URL). Main thread
// only.
#pragma once

#include "platform/appkit/controls/menu.h"
#include "platform/cf/url.h"

class NSView;

// What the target of the first fixed item answers.
class KQMatrixQuickLoadTarget {
public:
    // The file URL of the matrix last opened through the menu; null when none.
    virtual CFURLRef recentMatrixQuickOpenURL() const = 0;

protected:
    ~KQMatrixQuickLoadTarget() = default;
};

class KQMatrixQuickLoadMenu : public NSMenu {
public:
    static constexpr NSInteger kFixedItems = 4;

    using NSMenu::NSMenu;
    // Takes away the file items of the last time, then inserts one item per "*.GZmatx" file of the
    // load folder (in the order the folder lists them) before the two trailing items: titled with
    // the name without its extension, action "openMatrix:", target the first item's target, state
    // on for the recent matrix. The first item's state is on when there is no recent matrix. False
    // (a failed expectation) when the menu has fewer than four items.
    bool refreshFileItems();
    // Refreshes the file items, then shows the menu below the view; false when it does not pop up.
    bool popUpMenuPositioningItem_atLocation_inView(NSMenuItem* item, NSPoint location, NSView* view);
};
