// Bindings: a property of a view or a window ("title", "value", "content", "toolTip",
// "representedFilename"…) bound to a key path of an observed object, which then supplies the
// property's value. So far the layer records which bindings exist, so that code can leave the
// bound properties alone; values do not travel yet. A binding ends with unbind or with its view or
// window. The observed object is not retained: bind only to an object that outlives the binding.
// Main thread only.
#pragma once

#include "platform/cf/dictionary.h"
#include "platform/cf/string.h"

struct NSBindingInfo {
    NSObject* observedObject;
    CFRef<CFStringRef> keyPath;
    CFRef<CFDictionaryRef> options;   // null when none
};

// Binds the property of a view or window (NSView, NSWindow and their subclasses), replacing an
// earlier binding of the same name. Other receivers and null arguments (options aside) are
// refused with a developer log line.
void bind_toObject_withKeyPath_options(NSObject* self, CFStringRef binding, NSObject* observable, CFStringRef keyPath,
                                       CFDictionaryRef options);
// Ends the binding; nothing when the property is not bound.
void unbind(NSObject* self, CFStringRef binding);
// The binding of the property; null when it is not bound (or self or binding is null). Not owned
// by the caller; valid until the binding ends.
const NSBindingInfo* infoForBinding(const NSObject* self, CFStringRef binding);
