// Bindings: a property of an object (a control's "value", "enabled" or "hidden", a window's
// "title", an array controller's "contentArray", any key of a key-value coding class) bound to a
// key path of an observed object (a model, an array controller's "selection.name", the preference
// store's "self.group.Matrix.total_labels").
//
// - Model to property: on binding and whenever the value at the key path changes (key-value
//   observing), the property takes the value, through the value transformer of the options.
//   A selection marker (multiple values, no selection) takes the placeholder of the options when
//   there is one; otherwise controls show an empty text and other properties get the marker. A
//   control's "value" is a button's state, a pop-up button's or segmented control's selected
//   index, otherwise its number or text; a progress indicator's "value" is its number.
// - Property to model: the bound object reports a change its user made (propagateValue_forBinding;
//   controls do so from their one path of user changes, controls.h); the value goes back through
//   the transformer's reverse (not at all through a one-way transformer) and is set at the key
//   path.
// - A binding ends with unbind, with a new binding of the same name, with the bound object, or
//   when the observed object is freed. The observed object is not retained.
// Options (a dictionary, may be null): NSValueTransformerNameBindingOption (a registered
// transformer's name), NSValueTransformerBindingOption (a transformer), and the placeholders
// NSMultipleValuesPlaceholderBindingOption, NSNoSelectionPlaceholderBindingOption,
// NSNullPlaceholderBindingOption.
// Main thread only.
#pragma once

#include "platform/cf/dictionary.h"
#include "platform/cf/string.h"

#include <memory>

extern const CFStringRef NSValueBinding;     // "value"
extern const CFStringRef NSEnabledBinding;   // "enabled"
extern const CFStringRef NSHiddenBinding;    // "hidden"
extern const CFStringRef NSContentArrayBinding;   // "contentArray"

extern const CFStringRef NSValueTransformerNameBindingOption;
extern const CFStringRef NSValueTransformerBindingOption;
extern const CFStringRef NSMultipleValuesPlaceholderBindingOption;
extern const CFStringRef NSNoSelectionPlaceholderBindingOption;
extern const CFStringRef NSNullPlaceholderBindingOption;

struct NSBindingInfo {
    NSObject* observedObject;
    CFRef<CFStringRef> keyPath;
    CFRef<CFDictionaryRef> options;   // null when none
};

// Objects other than views and windows that can be bound derive from this holder of their bindings.
class NSBindingOwner {
public:
    NSBindingOwner();
    virtual ~NSBindingOwner();
    NSBindingOwner(const NSBindingOwner&) = delete;
    NSBindingOwner& operator=(const NSBindingOwner&) = delete;

    struct Table;
    Table& bindingTable() { return *table_; }

private:
    std::unique_ptr<Table> table_;
};

// Binds the property of self (a view, a window or an NSBindingOwner), replacing an earlier
// binding of the same name. Other receivers and null arguments (options aside) are refused with a
// developer log line.
void bind_toObject_withKeyPath_options(NSObject* self, CFStringRef binding, NSObject* observable, CFStringRef keyPath,
                                       CFDictionaryRef options);
// Ends the binding; nothing when the property is not bound.
void unbind(NSObject* self, CFStringRef binding);
// The binding of the property; null when it is not bound (or self or binding is null). Not owned
// by the caller; valid until the binding ends.
const NSBindingInfo* infoForBinding(const NSObject* self, CFStringRef binding);

// The markers that a bound key path answers for a selection whose objects hold different values,
// for an empty selection, and for a key the selected objects do not have. One object each for the
// whole process, never freed.
NSObject* NSMultipleValuesMarker();
NSObject* NSNoSelectionMarker();
NSObject* NSNotApplicableMarker();
bool NSIsControllerMarker(CFTypeRef value);

// Pushes the value the user gave the property to the bound key path; nothing when the property is
// not bound or the transformer is one-way.
void propagateValue_forBinding(NSObject* self, CFTypeRef value, CFStringRef binding);
