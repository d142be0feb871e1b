// Key-value coding: key tables of the classes, the collections' own answers, and key paths
// followed one key at a time. Writes announce their change to the observers.
#include "platform/appkit/services/key_value_coding.h"

#include "platform/appkit/services/key_value_observing.h"
#include "platform/cf/array.h"
#include "platform/cf/developer_log.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/null.h"
#include "platform/cf/number.h"


namespace {

const std::u16string kSelfKey = u"self";

std::string utf8(const std::u16string& text)
{
    const auto string = CFRef<CFStringRef>::adopt(CFStringCreateWithCharacters(kCFAllocatorDefault, text.data(),
                                                                              static_cast<CFIndex>(text.size())));
    return CFStringToUTF8(string);
}

void logUndefinedKey(const NSObject* object, const std::u16string& key)
{
    platform::developerLog(platform::LogLevel::Warning, "appkit/key_value_coding",
                           "the object %p has no key \"%s\"", static_cast<const void*>(object), utf8(key).c_str());
}

const NSKeyValueKeys& emptyKeys()
{
    static const NSKeyValueKeys keys;
    return keys;
}

CFRef<CFTypeRef> arrayOfValues(const NSArray& array, const std::u16string& key)
{
    const auto values = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(kCFAllocatorDefault, 0, &kCFTypeArrayCallBacks));
    for (const void* element : array.values()) {
        const auto value = platform::kvc::lookUp(static_cast<const NSObject*>(element), key);
        CFArrayAppendValue(values, value && *value ? value->get() : static_cast<CFTypeRef>(NSNull::null()));
    }
    return CFRef<CFTypeRef>::retain(values.get());
}

CFRef<CFStringRef> makeKey(const std::u16string& key)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithCharacters(kCFAllocatorDefault, key.data(),
                                                                  static_cast<CFIndex>(key.size())));
}

// Sets one key; the change is announced around the write.
bool setOne(NSObject* object, CFTypeRef value, const std::u16string& key)
{
    if (!object)
        return false;
    const auto keyString = makeKey(key);
    if (auto* coding = dynamic_cast<NSKeyValueCoding*>(object)) {
        const NSKeyValueKeys::Key* entry = coding->keyValueKeys().find(key);
        if (entry && !entry->set) {
            platform::developerLog(platform::LogLevel::Warning, "appkit/key_value_coding",
                                   "the key \"%s\" is read-only", utf8(key).c_str());
            return false;
        }
        const NSKeyValueChangeScope change(object, keyString);
        if (entry)
            return entry->set(*object, value);
        if (coding->setValue_forUndefinedKey(value, keyString))
            return true;
    } else if (auto* dictionary = dynamic_cast<NSMutableDictionary*>(object)) {
        const NSKeyValueChangeScope change(object, keyString);
        if (value)
            CFDictionarySetValue(dictionary, keyString.get(), value);
        else
            CFDictionaryRemoveValue(dictionary, keyString.get());
        return true;
    }
    logUndefinedKey(object, key);
    return false;
}

// The object at the end of all keys but the last; null when the path breaks.
CFRef<CFTypeRef> lastObjectOf(const NSObject* object, const std::vector<std::u16string>& keys)
{
    CFRef<CFTypeRef> current = CFRef<CFTypeRef>::retain(object);
    for (std::size_t i = 0; current && i + 1 < keys.size(); ++i) {
        const auto next = platform::kvc::lookUp(static_cast<const NSObject*>(current.get()), keys[i]);
        if (!next) {
            logUndefinedKey(static_cast<const NSObject*>(current.get()), keys[i]);
            return {};
        }
        current = *next;
    }
    return current;
}

}  // namespace

const NSKeyValueKeys& NSKeyValueCoding::keyValueKeys() const { return emptyKeys(); }

namespace platform::kvc {

CFRef<CFTypeRef> boxBool(bool value) { return CFRef<CFTypeRef>::retain(value ? kCFBooleanTrue : kCFBooleanFalse); }

CFRef<CFTypeRef> boxInteger(long long value)
{
    const SInt64 number = value;
    return CFRef<CFTypeRef>::adopt(CFNumberCreate(kCFAllocatorDefault, kCFNumberSInt64Type, &number));
}

CFRef<CFTypeRef> boxReal(double value)
{
    return CFRef<CFTypeRef>::adopt(CFNumberCreate(kCFAllocatorDefault, kCFNumberFloat64Type, &value));
}

namespace {
const NSNumber* asNumber(CFTypeRef value) { return dynamic_cast<const NSNumber*>(static_cast<const NSObject*>(value)); }
}  // namespace

bool unboxBool(CFTypeRef value, bool& out)
{
    const NSNumber* number = value ? asNumber(value) : nullptr;
    if (value && !number)
        return false;
    out = number && number->boolValue();
    return true;
}

bool unboxInteger(CFTypeRef value, long long& out)
{
    const NSNumber* number = value ? asNumber(value) : nullptr;
    if (value && !number)
        return false;
    out = number ? number->longLongValue() : 0;
    return true;
}

bool unboxReal(CFTypeRef value, double& out)
{
    const NSNumber* number = value ? asNumber(value) : nullptr;
    if (value && !number)
        return false;
    out = number ? number->doubleValue() : 0;
    return true;
}

bool isNil(CFTypeRef value) { return !value || dynamic_cast<const NSNull*>(static_cast<const NSObject*>(value)); }

bool isTrue(CFTypeRef value)
{
    const NSNumber* number = value ? asNumber(value) : nullptr;
    return number && number->boolValue();
}

void logRefusedValue(const char* key)
{
    platform::developerLog(platform::LogLevel::Warning, "appkit/key_value_coding",
                           "a value of the wrong kind was refused for the key \"%s\"", key);
}

std::optional<CFRef<CFTypeRef>> lookUp(const NSObject* object, const std::u16string& key)
{
    if (!object)
        return CFRef<CFTypeRef>();
    if (key == kSelfKey)
        return CFRef<CFTypeRef>::retain(object);
    if (const auto* coding = dynamic_cast<const NSKeyValueCoding*>(object)) {
        if (const NSKeyValueKeys::Key* entry = coding->keyValueKeys().find(key))
            return entry->get(*object);
        CFRef<CFTypeRef> value;
        if (coding->valueForUndefinedKey(makeKey(key), value))
            return value;
        return std::nullopt;
    }
    if (const auto* dictionary = dynamic_cast<const NSDictionary*>(object))
        return CFRef<CFTypeRef>::retain(CFDictionaryGetValue(dictionary, makeKey(key).get()));
    if (const auto* array = dynamic_cast<const NSArray*>(object))
        return arrayOfValues(*array, key);
    return std::nullopt;
}

std::optional<CFRef<CFTypeRef>> lookUpPath(const NSObject* object, const std::vector<std::u16string>& keys)
{
    CFRef<CFTypeRef> current = CFRef<CFTypeRef>::retain(object);
    for (const std::u16string& key : keys) {
        if (!current)
            return current;
        auto next = lookUp(static_cast<const NSObject*>(current.get()), key);
        if (!next)
            return std::nullopt;
        current = *next;
    }
    return current;
}

const std::vector<std::u16string>& keyPathsAffecting(const NSObject* object, const std::u16string& key)
{
    static const std::vector<std::u16string> none;
    const auto* coding = dynamic_cast<const NSKeyValueCoding*>(object);
    const NSKeyValueKeys::Key* entry = coding ? coding->keyValueKeys().find(key) : nullptr;
    return entry ? entry->affectedBy : none;
}

std::vector<std::u16string> splitKeyPath(CFStringRef keyPath)
{
    std::vector<std::u16string> keys;
    if (!keyPath)
        return keys;
    const std::u16string& text = keyPath->characters();
    std::size_t start = 0;
    for (;;) {
        const std::size_t dot = text.find(u'.', start);
        keys.push_back(text.substr(start, dot == std::u16string::npos ? std::u16string::npos : dot - start));
        if (dot == std::u16string::npos)
            return keys;
        start = dot + 1;
    }
}

}  // namespace platform::kvc

NSKeyValueKeys& NSKeyValueKeys::add(const char* key, Getter get, Setter set)
{
    const auto name = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(key));
    Key& entry = keys_[name->characters()];
    entry.get = std::move(get);
    entry.set = std::move(set);
    return *this;
}

NSKeyValueKeys& NSKeyValueKeys::affectedBy(const char* key, std::initializer_list<const char*> keyPaths)
{
    const auto name = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(key));
    Key& entry = keys_[name->characters()];
    for (const char* path : keyPaths)
        entry.affectedBy.push_back(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(path))->characters());
    return *this;
}

const NSKeyValueKeys::Key* NSKeyValueKeys::find(const std::u16string& key) const
{
    const auto found = keys_.find(key);
    return found == keys_.end() || !found->second.get ? nullptr : &found->second;
}

CFRef<CFTypeRef> valueForKey(const NSObject* object, CFStringRef key)
{
    if (!object || !key)
        return {};
    auto value = platform::kvc::lookUp(object, key->characters());
    if (!value) {
        logUndefinedKey(object, key->characters());
        return {};
    }
    return *value;
}

CFRef<CFTypeRef> valueForKeyPath(const NSObject* object, CFStringRef keyPath)
{
    const std::vector<std::u16string> keys = platform::kvc::splitKeyPath(keyPath);
    if (!object || keys.empty())
        return {};
    const CFRef<CFTypeRef> last = lastObjectOf(object, keys);
    if (!last)
        return {};
    auto value = platform::kvc::lookUp(static_cast<const NSObject*>(last.get()), keys.back());
    if (!value) {
        logUndefinedKey(static_cast<const NSObject*>(last.get()), keys.back());
        return {};
    }
    return *value;
}

bool setValue_forKey(NSObject* object, CFTypeRef value, CFStringRef key)
{
    return key && setOne(object, value, key->characters());
}

bool setValue_forKeyPath(NSObject* object, CFTypeRef value, CFStringRef keyPath)
{
    const std::vector<std::u16string> keys = platform::kvc::splitKeyPath(keyPath);
    if (!object || keys.empty())
        return false;
    const CFRef<CFTypeRef> last = lastObjectOf(object, keys);
    return setOne(const_cast<NSObject*>(static_cast<const NSObject*>(last.get())), value, keys.back());
}
