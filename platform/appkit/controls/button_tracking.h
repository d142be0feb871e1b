// Buttons that take their own left-button presses and releases, in place of the toolkit's tracking:
// a subclass of NSButton that overrides mouseDown and mouseUp asks for them once its widget is made
// (widgetMade_), and falls back on the toolkit's tracking below where it does not act itself.
// Main thread only.
#pragma once

#include "platform/appkit/controls/controls.h"

// The look a press gives a button, as a mask.
enum NSCellStyleMask : NSInteger {
    NSNoCellMask = 0,
    NSContentsCellMask = 1,
    NSPushInCellMask = 2,
    NSChangeGrayCellMask = 4,
    NSChangeBackgroundCellMask = 8,
};

namespace platform {

// From now on the button's widget passes its left-button presses (double clicks too) to the
// button's mouseDown and its releases to mouseUp; nothing while the button has no widget.
void sendButtonMouseToButton(NSButton* button);
// The toolkit's tracking of the button: a press on an enabled button shows it pressed; a release
// while it looks pressed ends the look and clicks it (performClick).
void trackButtonPress(NSButton* button);
void trackButtonRelease(NSButton* button);
// Shows the button pressed or not, without a click.
void setButtonPressedLook(NSButton* button, bool pressed);
bool buttonLooksPressed(const NSButton* button);
// What a press changes in the look of a button of the type: the contents (the alternate title or
// image) for a momentary-change, toggle, switch or radio button; the push-in and grey otherwise.
NSInteger buttonHighlightMask(NSButtonType type);

}  // namespace platform
