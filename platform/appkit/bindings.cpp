// Bindings kept in a table attached to the bound view or window, so that they end with it.
#include "platform/appkit/bindings.h"

#include "platform/appkit/view.h"
#include "platform/appkit/window.h"
#include "platform/cf/developer_log.h"

#include <map>
#include <string>

namespace {

constexpr CFTypeID kBindingTableTypeID = 0x42494E44;   // 'BIND'
constexpr CFTypeID kMarkerTypeID = 0x4D554C54;         // 'MULT'

const char kBindingTableKey = 0;

class BindingTable : public NSObject {
public:
    CFTypeID typeID() const override { return kBindingTableTypeID; }
    std::map<std::u16string, NSBindingInfo> bindings;
};

template <typename Holder>
BindingTable* attachedTable(Holder* holder, bool make)
{
    auto* table = static_cast<BindingTable*>(const_cast<void*>(holder->associatedObject(&kBindingTableKey)));
    if (!table && make) {
        const auto made = CFRef<BindingTable*>::adopt(new BindingTable);
        holder->setAssociatedObject(&kBindingTableKey, made.get());
        table = made.get();
    }
    return table;
}

// The table attached to a view or window (made when asked to); null for other objects.
BindingTable* tableOf(NSObject* self, bool make)
{
    if (auto* view = dynamic_cast<NSView*>(self))
        return attachedTable(view, make);
    if (auto* window = dynamic_cast<NSWindow*>(self))
        return attachedTable(window, make);
    return nullptr;
}

class MultipleValuesMarker final : public NSObject {
public:
    MultipleValuesMarker() : NSObject(Immortal{}) {}
    CFTypeID typeID() const override { return kMarkerTypeID; }
};

}  // namespace

void bind_toObject_withKeyPath_options(NSObject* self, CFStringRef binding, NSObject* observable, CFStringRef keyPath,
                                       CFDictionaryRef options)
{
    BindingTable* table = binding && observable && keyPath ? tableOf(self, true) : nullptr;
    if (!table) {
        platform::developerLog(platform::LogLevel::Warning, "appkit/bindings",
                                 "bind refused: only views and windows bind, to an object and a key path");
        return;
    }
    table->bindings[binding->characters()] = {observable, CFRef<CFStringRef>::adopt(CFStringCreateCopy(kCFAllocatorDefault, keyPath)),
                                              CFRef<CFDictionaryRef>::retain(options)};
}

void unbind(NSObject* self, CFStringRef binding)
{
    if (BindingTable* table = binding ? tableOf(self, false) : nullptr)
        table->bindings.erase(binding->characters());
}

const NSBindingInfo* infoForBinding(const NSObject* self, CFStringRef binding)
{
    const BindingTable* table = binding ? tableOf(const_cast<NSObject*>(self), false) : nullptr;
    if (!table)
        return nullptr;
    const auto found = table->bindings.find(binding->characters());
    return found == table->bindings.end() ? nullptr : &found->second;
}

NSObject* NSMultipleValuesMarker()
{
    static MultipleValuesMarker marker;
    return &marker;
}

void propagateValue_forBinding(NSObject* self, CFTypeRef value, CFStringRef binding)
{
    const NSBindingInfo* info = infoForBinding(self, binding);
    if (auto* receiver = info ? dynamic_cast<NSBindingValueReceiver*>(info->observedObject) : nullptr)
        receiver->setValue_forKeyPath(value, info->keyPath.get());
}
