// What the text windows of a timeline share (its note window and its labels master list editor):
// a closable, resizable document window registered under base type 15 with its own full type and
// object, a ribbon along the top and an editable text view filling the rest; and closing such a
// window as its timeline window closes. Main thread only.
#pragma once

#include "platform/appkit/text_view.h"
#include "platform/appkit/window.h"
#include "platform/cf/base.h"
#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

#include <functional>

struct Timeline_Text_Window {
    WindowRef window = nullptr;   // null when no window could be made
    CFRef<NSView*> ribbon;
    CFRef<NSTextView*> text;
};

// A hidden window of the global content rectangle, titled, with the delegate; the ribbon is made by
// makeRibbon for its frame (the top ribbonHeight points of the content).
Timeline_Text_Window Make_Timeline_Text_Window(const Rect& bounds, SInt32 fullType, void* object,
                                               NSWindowDelegate* delegate, CFStringRef title, CGFloat ribbonHeight,
                                               const std::function<NSView*(NSRect frame)>& makeRibbon);
// Closes the window when the timeline window of that unique number closes; answers the observer,
// for NSNotificationCenter::removeObserver.
UInt64 Close_Window_With_Timeline(const WindowRef* window, SInt32 timelineNumber);
