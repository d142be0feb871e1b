#include "platform/appkit/controls/popup_button_cell.h"

#include "platform/appkit/controls/context_menu.h"

void NSPopUpButtonCell::performClickWithFrame_inView(NSRect frame, NSView* view)
{
    const CFRef<NSMenu*> shown = menu_;
    if (!shown)
        return;
    if (pullsDown_)
        platform::popUpPullDownMenu_belowRect(shown.get(), view, frame);
    else
        platform::popUpMenu_withItemAtPointer(shown.get(), view, 0);
}
