// Bindings: a property of a view or a window ("title", "value", "content", "toolTip",
// "representedFilename"…) bound to a key path of an observed object, which then supplies the
// property's value. The layer records which bindings exist, so that code can leave the bound
// properties alone; values travel one way only, from a control to the bound object, when the
// control pushes a change that the user made (propagateValue_forBinding). A binding ends with unbind or with its view or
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

// The marker that a bound property holds for a selection whose objects hold different values.
// One object for the whole process, never freed.
NSObject* NSMultipleValuesMarker();

// An observed object that takes the values pushed to it through bindings.
class NSBindingValueReceiver {
public:
    virtual ~NSBindingValueReceiver() = default;
    // value: the new value (not owned by the receiver; retain it to keep it), null for none.
    virtual void setValue_forKeyPath(CFTypeRef value, CFStringRef keyPath) = 0;
};

// Pushes the value to the object bound to the property, under the binding's key path; nothing
// when the property is not bound or the bound object takes no values.
void propagateValue_forBinding(NSObject* self, CFTypeRef value, CFStringRef binding);
