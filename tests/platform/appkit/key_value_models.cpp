#include "key_value_models.h"

#include "platform/appkit/services/bindings.h"
#include "platform/cf/null.h"
#include "platform/cf/number.h"

namespace kvotest {

std::string text(CFTypeRef value)
{
    if (!value)
        return "nil";
    const auto* object = static_cast<const NSObject*>(value);
    if (dynamic_cast<const NSNull*>(object))
        return "null";
    if (object == NSMultipleValuesMarker())
        return "multiple";
    if (object == NSNoSelectionMarker())
        return "no selection";
    if (const auto* number = dynamic_cast<const NSNumber*>(object))
        return number->kind() == NSNumber::Kind::boolean ? (number->boolValue() ? "YES" : "NO")
                                                          : std::to_string(number->longLongValue());
    if (const auto* string = dynamic_cast<const NSString*>(object))
        return CFStringToUTF8(string);
    return "object";
}

void Recorder::observeValueForKeyPath_ofObject_change_context(CFStringRef keyPath, NSObject*, CFDictionaryRef change,
                                                             void* context)
{
    std::string notice = CFStringToUTF8(keyPath);
    if (CFDictionaryContainsKey(change, NSKeyValueChangeNotificationIsPriorKey))
        notice += " prior";
    if (CFDictionaryContainsKey(change, NSKeyValueChangeOldKey))
        notice += " old=" + text(CFDictionaryGetValue(change, NSKeyValueChangeOldKey));
    if (CFDictionaryContainsKey(change, NSKeyValueChangeNewKey))
        notice += " new=" + text(CFDictionaryGetValue(change, NSKeyValueChangeNewKey));
    notices.push_back(notice);
    contexts.push_back(context);
}

}  // namespace kvotest
