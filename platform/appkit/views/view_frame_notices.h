// A view's notice of frame changes: off as made; when on, every change of the view's frame posts
// NSViewFrameDidChangeNotification on the default centre with the NSView* as object.
#pragma once

#include "platform/cf/string.h"

class NSView;

extern const CFStringRef NSViewFrameDidChangeNotification;

void NSView_setPostsFrameChangedNotifications(NSView* view, bool posts);
