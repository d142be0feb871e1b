// Bindings: one observer per bound property, kept in a table of the bound object (attached to a
// view or window, or held by an NSBindingOwner), so that the bindings end with it.
#include "platform/appkit/services/bindings.h"

#include "platform/appkit/controls/controls.h"
#include "platform/appkit/services/key_value_coding.h"
#include "platform/appkit/services/key_value_observing.h"
#include "platform/appkit/services/value_transformer.h"
#include "platform/appkit/views/view.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/developer_log.h"

#include <map>
#include <optional>
#include <string>

const CFStringRef NSValueBinding = CFSTR("value");
const CFStringRef NSEnabledBinding = CFSTR("enabled");
const CFStringRef NSHiddenBinding = CFSTR("hidden");
const CFStringRef NSContentArrayBinding = CFSTR("contentArray");

const CFStringRef NSValueTransformerNameBindingOption = CFSTR("NSValueTransformerName");
const CFStringRef NSValueTransformerBindingOption = CFSTR("NSValueTransformer");
const CFStringRef NSMultipleValuesPlaceholderBindingOption = CFSTR("NSMultipleValuesPlaceholder");
const CFStringRef NSNoSelectionPlaceholderBindingOption = CFSTR("NSNoSelectionPlaceholder");
const CFStringRef NSNullPlaceholderBindingOption = CFSTR("NSNullPlaceholder");

namespace {

constexpr CFTypeID kBindingTableTypeID = 0x42494E44;   // 'BIND'
constexpr CFTypeID kMarkerTypeID = 0x4D554C54;         // 'MULT'

const char kBindingTableKey = 0;

class Marker final : public NSObject {
public:
    Marker() : NSObject(Immortal{}) {}
    CFTypeID typeID() const override { return kMarkerTypeID; }
};

using platform::kvc::isNil;
using platform::kvc::isTrue;

// The value at the key path; nullopt when a key on the way is undefined.
std::optional<CFRef<CFTypeRef>> valueAtKeyPath(const NSObject* object, CFStringRef keyPath)
{
    return platform::kvc::lookUpPath(object, platform::kvc::splitKeyPath(keyPath));
}

// The text a control shows for a value: strings as they are, numbers in their description,
// nothing for no value or a marker.
CFRef<CFStringRef> textOf(CFTypeRef value)
{
    if (isNil(value) || NSIsControllerMarker(value))
        return CFRef<CFStringRef>::retain(CFSTR(""));
    if (auto* string = dynamic_cast<const NSString*>(static_cast<const NSObject*>(value)))
        return CFRef<CFStringRef>::retain(string);
    return CFRef<CFStringRef>::adopt(CFCopyDescription(value));
}

// A control's value from the model: a button's state, the selected item or segment, otherwise
// the number or the text.
void setControlValue(NSControl* control, CFTypeRef value)
{
    long long number = 0;
    const bool isNumber = !isNil(value) && platform::kvc::unboxInteger(value, number);
    if (auto* popUp = dynamic_cast<NSPopUpButton*>(control))
        return popUp->selectItemAtIndex(isNumber ? static_cast<NSInteger>(number) : -1);
    if (auto* button = dynamic_cast<NSButton*>(control))
        return button->setState(isTrue(value) ? NSControlStateValueOn : NSControlStateValueOff);
    if (auto* segments = dynamic_cast<NSSegmentedControl*>(control))
        return segments->setSelectedSegment(isNumber ? static_cast<NSInteger>(number) : -1);
    double real = 0;
    if (!isNil(value) && !NSIsControllerMarker(value) && platform::kvc::unboxReal(value, real))
        return control->setDoubleValue(real);
    control->setStringValue(textOf(value));
}

// Sets the bound property of the object.
void setProperty(NSObject* owner, CFStringRef name, CFTypeRef value)
{
    auto* control = dynamic_cast<NSControl*>(owner);
    if (control && CFEqual(name, NSEnabledBinding))
        return control->setEnabled(isTrue(value));
    if (control && CFEqual(name, NSValueBinding) && !dynamic_cast<NSKeyValueCoding*>(owner))
        return setControlValue(control, value);
    if (auto* progress = dynamic_cast<NSProgressIndicator*>(owner); progress && CFEqual(name, NSValueBinding)) {
        double real = 0;
        return progress->setDoubleValue(platform::kvc::unboxReal(value, real) ? real : 0);
    }
    if (auto* view = dynamic_cast<NSView*>(owner); view && CFEqual(name, NSHiddenBinding))
        return view->setHidden(isTrue(value));
    if (auto* window = dynamic_cast<NSWindow*>(owner); window && CFEqual(name, CFSTR("title")))
        return window->setTitle(textOf(value));
    setValue_forKey(owner, value, name);
}

class Binding final : public NSKeyValueObserver {
public:
    Binding(NSObject* owner, CFStringRef name, NSBindingInfo info)
        : owner_(owner), name_(CFRef<CFStringRef>::adopt(CFStringCreateCopy(kCFAllocatorDefault, name))),
          info_(std::move(info))
    {
        CFTypeRef named = option(NSValueTransformerNameBindingOption);
        CFTypeRef given = option(NSValueTransformerBindingOption);
        auto* transformer = given ? dynamic_cast<NSValueTransformer*>(const_cast<NSObject*>(static_cast<const NSObject*>(given)))
                                  : NSValueTransformer::valueTransformerForName(static_cast<CFStringRef>(named));
        if (named && !transformer)
            platform::developerLog(platform::LogLevel::Warning, "appkit/bindings", "no value transformer named \"%s\"",
                                   CFStringToUTF8(static_cast<CFStringRef>(named)).c_str());
        transformer_ = CFRef<NSValueTransformer*>::retain(transformer);
    }

    void start()
    {
        addObserver_forKeyPath_options_context(info_.observedObject, this, info_.keyPath, 0, nullptr);
        if (valueAtKeyPath(info_.observedObject, info_.keyPath))
            applyModelValue();
        else
            platform::developerLog(platform::LogLevel::Warning, "appkit/bindings",
                                   "bound to the key path \"%s\", which the object does not have",
                                   CFStringToUTF8(info_.keyPath).c_str());
    }

    const NSBindingInfo* info() const { return info_.observedObject ? &info_ : nullptr; }

    void push(CFTypeRef value)
    {
        if (!info_.observedObject)
            return;
        CFRef<CFTypeRef> modelValue = CFRef<CFTypeRef>::retain(value);
        if (transformer_) {
            if (!transformer_->allowsReverseTransformation())
                return;
            modelValue = transformer_->reverseTransformedValue(value);
        }
        pushing_ = true;
        setValue_forKeyPath(info_.observedObject, modelValue, info_.keyPath);
        pushing_ = false;
    }

    void observeValueForKeyPath_ofObject_change_context(CFStringRef, NSObject*, CFDictionaryRef, void*) override
    {
        if (!pushing_)
            applyModelValue();
    }

    void observedObjectWasFreed(const NSObject*) override { info_.observedObject = nullptr; }

private:
    CFTypeRef option(CFStringRef key) const
    {
        return info_.options ? CFDictionaryGetValue(info_.options, key) : nullptr;
    }

    void applyModelValue()
    {
        const std::optional<CFRef<CFTypeRef>> value = valueAtKeyPath(info_.observedObject, info_.keyPath);
        if (!value)
            return;
        CFRef<CFTypeRef> shown = *value;
        if (shown.get() == NSMultipleValuesMarker() || shown.get() == NSNoSelectionMarker()) {
            const bool multiple = shown.get() == NSMultipleValuesMarker();
            if (CFTypeRef placeholder = option(multiple ? NSMultipleValuesPlaceholderBindingOption
                                                        : NSNoSelectionPlaceholderBindingOption))
                shown = CFRef<CFTypeRef>::retain(placeholder);
        } else {
            if (transformer_)
                shown = transformer_->transformedValue(isNil(shown) ? nullptr : shown.get());
            if (CFTypeRef placeholder = isNil(shown) ? option(NSNullPlaceholderBindingOption) : nullptr)
                shown = CFRef<CFTypeRef>::retain(placeholder);
        }
        setProperty(owner_, name_, shown);
    }

    NSObject* owner_;
    CFRef<CFStringRef> name_;
    NSBindingInfo info_;
    CFRef<NSValueTransformer*> transformer_;
    bool pushing_ = false;
};

class BindingTable : public NSObject {
public:
    CFTypeID typeID() const override { return kBindingTableTypeID; }
    std::map<std::u16string, std::unique_ptr<Binding>> bindings;
};

template <typename Holder>
std::map<std::u16string, std::unique_ptr<Binding>>* attachedTable(Holder* holder, bool make)
{
    auto* table = static_cast<BindingTable*>(const_cast<void*>(holder->associatedObject(&kBindingTableKey)));
    if (!table && make) {
        const auto made = CFRef<BindingTable*>::adopt(new BindingTable);
        holder->setAssociatedObject(&kBindingTableKey, made.get());
        table = made.get();
    }
    return table ? &table->bindings : nullptr;
}

}  // namespace

struct NSBindingOwner::Table {
    std::map<std::u16string, std::unique_ptr<Binding>> bindings;
};

NSBindingOwner::NSBindingOwner() : table_(std::make_unique<Table>()) {}
NSBindingOwner::~NSBindingOwner() = default;

namespace {

// The bindings of a view, window or binding owner (made when asked to); null for other objects.
std::map<std::u16string, std::unique_ptr<Binding>>* tableOf(NSObject* self, bool make)
{
    if (auto* view = dynamic_cast<NSView*>(self))
        return attachedTable(view, make);
    if (auto* window = dynamic_cast<NSWindow*>(self))
        return attachedTable(window, make);
    if (auto* owner = dynamic_cast<NSBindingOwner*>(self))
        return &owner->bindingTable().bindings;
    return nullptr;
}

Binding* bindingOf(const NSObject* self, CFStringRef binding)
{
    auto* table = binding ? tableOf(const_cast<NSObject*>(self), false) : nullptr;
    if (!table)
        return nullptr;
    const auto found = table->find(binding->characters());
    return found == table->end() ? nullptr : found->second.get();
}

}  // namespace

void bind_toObject_withKeyPath_options(NSObject* self, CFStringRef binding, NSObject* observable, CFStringRef keyPath,
                                       CFDictionaryRef options)
{
    auto* table = binding && observable && keyPath ? tableOf(self, true) : nullptr;
    if (!table) {
        platform::developerLog(platform::LogLevel::Warning, "appkit/bindings",
                               "bind refused: only views, windows and binding owners bind, to an object and a "
                               "key path");
        return;
    }
    NSBindingInfo info{observable, CFRef<CFStringRef>::adopt(CFStringCreateCopy(kCFAllocatorDefault, keyPath)),
                       CFRef<CFDictionaryRef>::retain(options)};
    auto made = std::make_unique<Binding>(self, binding, std::move(info));
    Binding* started = made.get();
    (*table)[binding->characters()] = std::move(made);
    started->start();
}

void unbind(NSObject* self, CFStringRef binding)
{
    if (auto* table = binding ? tableOf(self, false) : nullptr)
        table->erase(binding->characters());
}

const NSBindingInfo* infoForBinding(const NSObject* self, CFStringRef binding)
{
    const Binding* found = bindingOf(self, binding);
    return found ? found->info() : nullptr;
}

NSObject* NSMultipleValuesMarker()
{
    static Marker marker;
    return &marker;
}

NSObject* NSNoSelectionMarker()
{
    static Marker marker;
    return &marker;
}

NSObject* NSNotApplicableMarker()
{
    static Marker marker;
    return &marker;
}

bool NSIsControllerMarker(CFTypeRef value)
{
    return value == NSMultipleValuesMarker() || value == NSNoSelectionMarker() || value == NSNotApplicableMarker();
}

void propagateValue_forBinding(NSObject* self, CFTypeRef value, CFStringRef binding)
{
    if (Binding* found = bindingOf(self, binding))
        found->push(value);
}
