// Reading and writing through an object's bindings.
#include "core/cocoa_extensions.h"
#include "core/cocoa_support.h"
#include "platform/appkit/services/bindings.h"
#include "platform/appkit/services/key_value_coding.h"
#include "platform/appkit/services/value_transformer.h"

namespace {

// The transformer of the binding's options, given as an object or by name; null when none.
NSValueTransformer* transformerOf(const NSBindingInfo& info)
{
    if (!info.options)
        return nullptr;
    if (CFTypeRef given = CFDictionaryGetValue(info.options, NSValueTransformerBindingOption))
        return dynamic_cast<NSValueTransformer*>(const_cast<NSObject*>(static_cast<const NSObject*>(given)));
    auto name = static_cast<CFStringRef>(CFDictionaryGetValue(info.options, NSValueTransformerNameBindingOption));
    return name ? NSValueTransformer::valueTransformerForName(name) : nullptr;
}

}  // namespace

CFRef<CFTypeRef> kq_valueForBinding(const NSObject* self, CFStringRef binding)
{
    if (!binding) {
        core::cocoa::assertionFailed("binding");
        return {};
    }
    const NSBindingInfo* info = infoForBinding(self, binding);
    return info ? valueForKeyPath(info->observedObject, info->keyPath) : CFRef<CFTypeRef>{};
}

void kq_propagateValue_forBinding(NSObject* self, CFTypeRef value, CFStringRef binding)
{
    if (!binding) {
        core::cocoa::assertionFailed("binding");
        return;
    }
    const NSBindingInfo* info = infoForBinding(self, binding);
    if (!info)
        return;
    if (NSValueTransformer* transformer = transformerOf(*info); transformer && !transformer->allowsReverseTransformation()) {
        core::cocoa::assertionFailed("[transformer allowsReverseTransformation]");
        return;
    }
    propagateValue_forBinding(self, value, binding);
}
