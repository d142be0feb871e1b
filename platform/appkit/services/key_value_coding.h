// Key-value coding: reading and writing an object's properties by name ("title") and by key path
// through relationships ("fromButton.p_frame").
//
// - A class declares its keys (NSKeyValueCoding::keyValueKeys): each key has a getter, an
//   optional setter, and the key paths whose changes also change it (the dependent keys that
//   key-value observing follows). A subclass starts its table from its base class's table.
// - Every object answers the key "self" with itself. Dictionaries answer a key with the value
//   stored under the key string; mutable dictionaries take values (null removes the key). Arrays
//   answer a key with a new array of the values of their elements (null values as the null object).
// - Values travel as objects: booleans as the shared booleans, integers and reals as numbers,
//   objects retained. A setter refuses a value of the wrong class with a developer log line.
// - Setting a value through these calls tells the observers of the key (key_value_observing.h);
//   code that calls a setter directly tells them itself (willChangeValueForKey and
//   didChangeValueForKey, or an NSKeyValueChangeScope).
// - An undefined key is reported with a developer log line; reads answer null, writes false.
// Main thread only, like the objects that hold the values.
#pragma once

#include "platform/cf/base.h"
#include "platform/cf/string.h"

#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

class NSKeyValueKeys;

// Mixed into the classes whose properties are reached by key.
class NSKeyValueCoding {
public:
    virtual ~NSKeyValueCoding() = default;
    // The class's key table (one static table per class).
    virtual const NSKeyValueKeys& keyValueKeys() const;
    // Keys outside the table: true with the value (possibly null) when the object answers the key.
    virtual bool valueForUndefinedKey(CFStringRef key, CFRef<CFTypeRef>& value) const { return false; }
    // True when the object took the value.
    virtual bool setValue_forUndefinedKey(CFTypeRef value, CFStringRef key) { return false; }
    // Told when the first observer of a key of this object arrives (key_value_observing.h).
    virtual void keyWillBeObserved(CFStringRef key) {}
};

namespace platform::kvc {

// Values of C++ types as objects, and back. unbox is false when the value is of another class.
CFRef<CFTypeRef> boxBool(bool value);
CFRef<CFTypeRef> boxInteger(long long value);
CFRef<CFTypeRef> boxReal(double value);
bool unboxBool(CFTypeRef value, bool& out);
bool unboxInteger(CFTypeRef value, long long& out);
bool unboxReal(CFTypeRef value, double& out);
void logRefusedValue(const char* key);
// No value: null or the null object.
bool isNil(CFTypeRef value);
// A number (or boolean) that is not zero.
bool isTrue(CFTypeRef value);

template <typename T>
CFRef<CFTypeRef> box(T value)
{
    if constexpr (std::is_same_v<T, bool>)
        return boxBool(value);
    else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>)
        return boxInteger(static_cast<long long>(value));
    else if constexpr (std::is_floating_point_v<T>)
        return boxReal(static_cast<double>(value));
    else
        return CFRef<CFTypeRef>::retain(static_cast<CFTypeRef>(value));
}

template <typename T>
bool unbox(CFTypeRef value, T& out)
{
    if constexpr (std::is_same_v<T, bool>) {
        return unboxBool(value, out);
    } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
        long long number = 0;
        if (!unboxInteger(value, number))
            return false;
        out = static_cast<T>(number);
        return true;
    } else if constexpr (std::is_floating_point_v<T>) {
        double number = 0;
        if (!unboxReal(value, number))
            return false;
        out = static_cast<T>(number);
        return true;
    } else if constexpr (std::is_same_v<T, CFTypeRef>) {
        out = value;
        return true;
    } else {
        static_assert(std::is_pointer_v<T>, "key values are numbers, booleans or objects");
        if (!value) {
            out = nullptr;
            return true;
        }
        using Object = std::remove_const_t<std::remove_pointer_t<T>>;
        auto* object = dynamic_cast<Object*>(const_cast<NSObject*>(static_cast<const NSObject*>(value)));
        if (!object)
            return false;
        out = object;
        return true;
    }
}

}  // namespace platform::kvc

// The keys of a class.
class NSKeyValueKeys {
public:
    using Getter = std::function<CFRef<CFTypeRef>(const NSObject& object)>;
    using Setter = std::function<bool(NSObject& object, CFTypeRef value)>;
    struct Key {
        Getter get;
        Setter set;                               // empty for a read-only key
        std::vector<std::u16string> affectedBy;   // key paths whose changes change this key
    };

    NSKeyValueKeys() = default;

    // A key with its getter and setter (which answers false when it refuses the value).
    NSKeyValueKeys& add(const char* key, Getter get, Setter set = {});

    // A key over a member getter and setter of class C. Numbers, booleans and pointers to objects
    // are converted (see the file comment).
    template <typename C, typename G, typename S = G>
    NSKeyValueKeys& property(const char* key, G (C::*get)() const, void (C::*set)(S) = nullptr)
    {
        using Value = std::decay_t<S>;
        Getter getter = [get](const NSObject& object) {
            return platform::kvc::box(static_cast<Value>((static_cast<const C&>(dynamic_cast<const C&>(object)).*get)()));
        };
        Setter setter;
        if (set) {
            const std::string name = key;
            setter = [set, name](NSObject& object, CFTypeRef value) {
                Value converted{};
                if (!platform::kvc::unbox(value, converted)) {
                    platform::kvc::logRefusedValue(name.c_str());
                    return false;
                }
                (dynamic_cast<C&>(object).*set)(converted);
                return true;
            };
        }
        return add(key, std::move(getter), std::move(setter));
    }

    // The key changes whenever a value at one of the key paths (from the same object) changes.
    NSKeyValueKeys& affectedBy(const char* key, std::initializer_list<const char*> keyPaths);

    // Null when the class has no such key.
    const Key* find(const std::u16string& key) const;

private:
    std::map<std::u16string, Key> keys_;
};

// Reads. The result is owned by the caller; null for no value or an undefined key.
CFRef<CFTypeRef> valueForKey(const NSObject* object, CFStringRef key);
CFRef<CFTypeRef> valueForKeyPath(const NSObject* object, CFStringRef keyPath);
// Writes. A key path is followed to its last object, which takes the value; false when the path
// breaks (a null object on the way), a key is undefined or the value is refused.
bool setValue_forKey(NSObject* object, CFTypeRef value, CFStringRef key);
bool setValue_forKeyPath(NSObject* object, CFTypeRef value, CFStringRef keyPath);

namespace platform::kvc {

// The key's value: nullopt when the object does not answer the key (no log line).
std::optional<CFRef<CFTypeRef>> lookUp(const NSObject* object, const std::u16string& key);
// The value at the end of the keys: nullopt when an object on the way lacks its key (no log
// line); null when an object on the way is null.
std::optional<CFRef<CFTypeRef>> lookUpPath(const NSObject* object, const std::vector<std::u16string>& keys);
// The key paths that affect the key of the object (empty when none).
const std::vector<std::u16string>& keyPathsAffecting(const NSObject* object, const std::u16string& key);
// "a.b.c" into its keys.
std::vector<std::u16string> splitKeyPath(CFStringRef keyPath);

}  // namespace platform::kvc
