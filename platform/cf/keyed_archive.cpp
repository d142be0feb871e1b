// Keyed archives over the property lists of plist.h.
#include "platform/cf/keyed_archive.h"

#include "platform/cf/array.h"
#include "platform/cf/number.h"
#include "platform/cf/plist.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <string>

namespace {

constexpr SInt64 kArchiveVersion = 100000;
constexpr CFIndex kMaxClassChain = 64;

CFStringRef archiverName() { return CFSTR("NSKeyedArchiver"); }

template <typename T>
CFRef<T> adopt(T object)
{
    return CFRef<T>::adopt(object);
}

CFRef<CFNumberRef> integerNumber(SInt64 value)
{
    return adopt(CFNumberCreate(nullptr, kCFNumberSInt64Type, &value));
}

CFRef<CFMutableDictionaryRef> newDictionary()
{
    return adopt(CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
}

CFRef<CFDictionaryRef> uidDictionary(SInt64 uid)
{
    CFRef<CFMutableDictionaryRef> dictionary = newDictionary();
    CFDictionarySetValue(dictionary, CFSTR("CF$UID"), integerNumber(uid));
    return CFRef<CFDictionaryRef>::retain(dictionary.get());
}

bool isString(CFTypeRef value) { return value && CFGetTypeID(value) == CFStringGetTypeID(); }
bool isDictionary(CFTypeRef value) { return value && CFGetTypeID(value) == CFDictionaryGetTypeID(); }
bool isArray(CFTypeRef value) { return value && CFGetTypeID(value) == CFArrayGetTypeID(); }
bool isData(CFTypeRef value) { return value && CFGetTypeID(value) == CFDataGetTypeID(); }
bool isNumber(CFTypeRef value) { return dynamic_cast<const NSNumber*>(static_cast<const NSObject*>(value)); }

const NSNumber* numberOfKind(CFTypeRef value, NSNumber::Kind kind)
{
    auto* number = dynamic_cast<const NSNumber*>(static_cast<const NSObject*>(value));
    return number && number->kind() == kind ? number : nullptr;
}

// The n of a UID dictionary {"CF$UID" = n}; -1 for anything else.
SInt64 uidOf(CFTypeRef value)
{
    if (!isDictionary(value) || CFDictionaryGetCount(static_cast<CFDictionaryRef>(value)) != 1)
        return -1;
    const NSNumber* number =
        numberOfKind(CFDictionaryGetValue(static_cast<CFDictionaryRef>(value), CFSTR("CF$UID")), NSNumber::Kind::integer);
    return number && number->longLongValue() >= 0 ? number->longLongValue() : -1;
}

void setError(CFErrorRef* error, CFIndex code, const std::string& description)
{
    if (!error)
        return;
    CFRef<CFStringRef> text = adopt(CFStringCreateWithUTF8(description));
    const void* keys[] = {kCFErrorLocalizedDescriptionKey};
    const void* values[] = {text.get()};
    CFRef<CFDictionaryRef> userInfo = adopt(
        CFDictionaryCreate(nullptr, keys, values, 1, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    *error = CFErrorCreate(nullptr, kCFErrorDomainCocoa, code, userInfo);
}

}  // namespace

const NSKeyedArchiveClass kNSStringArchiveClass{"NSString", nullptr};
const NSKeyedArchiveClass kNSNumberArchiveClass{"NSNumber", nullptr};
const NSKeyedArchiveClass kNSDataArchiveClass{"NSData", nullptr};
const NSKeyedArchiveClass kNSArrayArchiveClass{"NSArray", nullptr};
const NSKeyedArchiveClass kNSDictionaryArchiveClass{"NSDictionary", nullptr};

// ---------------------------------------------------------------- archiving

struct NSKeyedArchiver::State {
    CFRef<CFMutableArrayRef> objects = adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    std::map<const NSObject*, SInt64> objectUIDs;
    // The objects of objectUIDs, held so that no address is reused by another object meanwhile.
    std::vector<CFRef<CFTypeRef>> archivedObjects;
    std::map<std::string, SInt64> classUIDs;
    CFIndex sharedReferences = 0;   // references to objects already in objectUIDs
    CFMutableDictionaryRef current = nullptr;   // the object being encoded
    CFIndex depth = 0;
    std::string problem;

    SInt64 append(CFTypeRef value)
    {
        CFArrayAppendValue(objects, value);
        return CFArrayGetCount(objects) - 1;
    }

    SInt64 classUID(const char* name)
    {
        if (auto found = classUIDs.find(name); found != classUIDs.end())
            return found->second;
        CFRef<CFStringRef> className = adopt(CFStringCreateWithUTF8(name));
        const void* chain[] = {className.get(), CFSTR("NSObject")};
        CFRef<CFArrayRef> classes = adopt(CFArrayCreate(nullptr, chain, 2, &kCFTypeArrayCallBacks));
        CFRef<CFMutableDictionaryRef> description = newDictionary();
        CFDictionarySetValue(description, CFSTR("$classname"), className);
        CFDictionarySetValue(description, CFSTR("$classes"), classes);
        return classUIDs[name] = append(description);
    }
};

NSKeyedArchiver::NSKeyedArchiver() : state_(std::make_unique<State>())
{
    state_->append(CFSTR("$null"));
}

NSKeyedArchiver::~NSKeyedArchiver() = default;

void NSKeyedArchiver::encodeObject_forKey(const NSObject* object, CFStringRef key)
{
    State& s = *state_;
    if (!s.current || !key || !s.problem.empty())
        return;
    const SInt64 uid = encodeValue(object);
    if (uid >= 0)
        CFDictionarySetValue(s.current, key, uidDictionary(uid));
}

// The UID of the object's entry in "$objects", appended when new; -1 (after a problem) when it
// cannot be archived.
SInt64 NSKeyedArchiver::encodeValue(const NSObject* object)
{
    State& s = *state_;
    if (!object)
        return 0;
    if (auto found = s.objectUIDs.find(object); found != s.objectUIDs.end()) {
        ++s.sharedReferences;
        return found->second;
    }
    if (CFArrayGetCount(s.objects) > kKeyedArchiveMaxObjects) {
        s.problem = "more objects than an archive may hold";
        return -1;
    }
    s.archivedObjects.push_back(CFRef<CFTypeRef>::retain(object));
    if (isString(object))
        return s.objectUIDs[object] = s.append(CFRef<CFStringRef>::adopt(
                   CFStringCreateCopy(nullptr, static_cast<CFStringRef>(object))));
    if (isNumber(object) || isData(object))
        return s.objectUIDs[object] = s.append(object);
    if (s.depth >= kKeyedArchiveMaxDepth) {
        s.problem = "objects nested too deeply";
        return -1;
    }
    const char* className = nullptr;
    auto* coding = dynamic_cast<const NSCoding*>(object);
    if (coding)
        className = coding->classNameForKeyedArchiver();
    else if (isArray(object))
        className = kNSArrayArchiveClass.name;
    else if (isDictionary(object))
        className = kNSDictionaryArchiveClass.name;
    if (!className) {
        s.problem = "object cannot be archived";
        return -1;
    }
    CFRef<CFMutableDictionaryRef> encoded = newDictionary();
    const SInt64 uid = s.objectUIDs[object] = s.append(encoded);
    CFDictionarySetValue(encoded, CFSTR("$class"), uidDictionary(s.classUID(className)));
    CFMutableDictionaryRef outer = std::exchange(s.current, encoded.get());
    ++s.depth;
    if (coding)
        coding->encodeWithCoder(this);
    else if (isArray(object))
        encodeCollection(static_cast<CFArrayRef>(object), nullptr);
    else
        encodeDictionary(static_cast<CFDictionaryRef>(object));
    --s.depth;
    s.current = outer;
    return s.problem.empty() ? uid : -1;
}

// "NS.objects" (and, for a dictionary, "NS.keys") as arrays of UIDs.
void NSKeyedArchiver::encodeCollection(CFArrayRef objects, CFArrayRef keys)
{
    State& s = *state_;
    CFMutableDictionaryRef encoded = s.current;
    auto uidsOf = [&](CFArrayRef values) {
        CFRef<CFMutableArrayRef> uids = adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
        for (CFIndex i = 0; i < CFArrayGetCount(values) && s.problem.empty(); ++i) {
            const SInt64 uid = encodeValue(static_cast<const NSObject*>(CFArrayGetValueAtIndex(values, i)));
            if (uid >= 0)
                CFArrayAppendValue(uids, uidDictionary(uid));
        }
        return uids;
    };
    if (keys)
        CFDictionarySetValue(encoded, CFSTR("NS.keys"), uidsOf(keys));
    CFDictionarySetValue(encoded, CFSTR("NS.objects"), uidsOf(objects));
}

void NSKeyedArchiver::encodeDictionary(CFDictionaryRef dictionary)
{
    const CFIndex count = CFDictionaryGetCount(dictionary);
    std::vector<const void*> keys(count);
    std::vector<const void*> values(count);
    CFDictionaryGetKeysAndValues(dictionary, keys.data(), values.data());
    for (const void* key : keys)
        if (!isString(key) && !isNumber(key)) {
            state_->problem = "dictionary key is neither a string nor a number";
            return;
        }
    CFRef<CFArrayRef> keyArray = adopt(CFArrayCreate(nullptr, keys.data(), count, &kCFTypeArrayCallBacks));
    CFRef<CFArrayRef> valueArray = adopt(CFArrayCreate(nullptr, values.data(), count, &kCFTypeArrayCallBacks));
    encodeCollection(valueArray, keyArray);
}

void NSKeyedArchiver::encodeInt64_forKey(SInt64 value, CFStringRef key)
{
    if (state_->current && key)
        CFDictionarySetValue(state_->current, key, integerNumber(value));
}

void NSKeyedArchiver::encodeBool_forKey(bool value, CFStringRef key)
{
    if (state_->current && key)
        CFDictionarySetValue(state_->current, key, value ? kCFBooleanTrue : kCFBooleanFalse);
}

void NSKeyedArchiver::encodeDouble_forKey(double value, CFStringRef key)
{
    if (state_->current && key)
        CFDictionarySetValue(state_->current, key, adopt(CFNumberCreate(nullptr, kCFNumberFloat64Type, &value)));
}

CFDataRef NSKeyedArchiver::archivedDataWithRootObject(const NSObject* root, CFErrorRef* error)
{
    if (error)
        *error = nullptr;
    NSKeyedArchiver archiver;
    State& s = *archiver.state_;
    CFRef<CFMutableDictionaryRef> top = newDictionary();
    s.current = top;
    if (!root)
        s.problem = "no root object";
    else
        archiver.encodeObject_forKey(root, CFSTR("root"));
    if (s.problem.empty() && (CFArrayGetCount(s.objects) > kKeyedArchiveMaxObjects ||
                              s.sharedReferences > CFIndex(s.objectUIDs.size()) + kKeyedArchiveSharedReferenceAllowance))
        s.problem = "more objects or shared references than an archive may hold";
    if (!s.problem.empty()) {
        setError(error, kCFPropertyListWriteInvalidError, "The object couldn\u2019t be archived (" + s.problem + ").");
        return nullptr;
    }
    CFRef<CFMutableDictionaryRef> archive = newDictionary();
    CFDictionarySetValue(archive, CFSTR("$archiver"), archiverName());
    CFDictionarySetValue(archive, CFSTR("$version"), integerNumber(kArchiveVersion));
    CFDictionarySetValue(archive, CFSTR("$top"), top);
    CFDictionarySetValue(archive, CFSTR("$objects"), s.objects);
    return CFPropertyListCreateData(nullptr, archive, kCFPropertyListBinaryFormat_v1_0, 0, error);
}

// ---------------------------------------------------------------- unarchiving

struct NSKeyedUnarchiver::State {
    struct Decoded {
        CFRef<CFTypeRef> object;
        const NSKeyedArchiveClass* objectClass;
    };

    CFRef<CFPropertyListRef> archive;
    CFArrayRef objects = nullptr;
    std::vector<const NSKeyedArchiveClass*> elementClasses;   // of the value being decoded, and its elements
    std::map<SInt64, Decoded> decoded;
    std::set<SInt64> inProgress;
    CFIndex sharedReferences = 0;   // references to objects already in decoded
    CFDictionaryRef current = nullptr;   // the object being decoded
    CFIndex depth = 0;
    std::string problem;

    void fail(const std::string& what)
    {
        if (problem.empty())
            problem = what;
    }

    // The class named by the "$class" UID of an encoded object; null (after fail) when damaged.
    const char* classNameOf(CFDictionaryRef encoded)
    {
        const SInt64 uid = uidOf(CFDictionaryGetValue(encoded, CFSTR("$class")));
        if (uid < 1 || uid >= CFArrayGetCount(objects)) {
            fail("object without a valid class");
            return nullptr;
        }
        auto* description = static_cast<CFDictionaryRef>(CFArrayGetValueAtIndex(objects, uid));
        if (!isDictionary(description)) {
            fail("class description is not a dictionary");
            return nullptr;
        }
        auto* name = static_cast<CFStringRef>(CFDictionaryGetValue(description, CFSTR("$classname")));
        auto* chain = static_cast<CFArrayRef>(CFDictionaryGetValue(description, CFSTR("$classes")));
        if (!isString(name) || CFStringGetLength(name) > kKeyedArchiveMaxClassNameLength ||
            (chain && (!isArray(chain) || CFArrayGetCount(chain) > kMaxClassChain))) {
            fail("class description is damaged");
            return nullptr;
        }
        className_ = CFStringToUTF8(name);
        return className_.c_str();
    }

    // The class among the candidates that the entry of "$objects" belongs to; null when none.
    const NSKeyedArchiveClass* classAmong(CFTypeRef entry, const std::vector<const NSKeyedArchiveClass*>& candidates)
    {
        for (const NSKeyedArchiveClass* candidate : candidates)
            if (entryIsOfClass(entry, *candidate))
                return candidate;
        return nullptr;
    }

    bool entryIsOfClass(CFTypeRef entry, const NSKeyedArchiveClass& objectClass)
    {
        if (&objectClass == &kNSStringArchiveClass)
            return isString(entry);
        if (&objectClass == &kNSNumberArchiveClass)
            return isNumber(entry);
        if (&objectClass == &kNSDataArchiveClass)
            return isData(entry);
        if (!isDictionary(entry))
            return false;
        const char* name = classNameOf(static_cast<CFDictionaryRef>(entry));
        return name && std::strcmp(name, objectClass.name) == 0;
    }

    NSObject* decodeString(CFStringRef text)
    {
        if (CFStringGetLength(text) > kKeyedArchiveMaxStringLength) {
            fail("string too long");
            return nullptr;
        }
        CFRetain(text);
        return const_cast<NSString*>(text);
    }

private:
    std::string className_;
};

NSKeyedUnarchiver::NSKeyedUnarchiver() : state_(std::make_unique<State>()) {}

NSKeyedUnarchiver::~NSKeyedUnarchiver() = default;

NSObject* NSKeyedUnarchiver::decodeObjectOfClass_forKey(const NSKeyedArchiveClass& objectClass, CFStringRef key)
{
    return decodeObjectOfClasses_forKey({&objectClass}, key);
}

NSObject* NSKeyedUnarchiver::decodeObjectOfClasses_forKey(std::initializer_list<const NSKeyedArchiveClass*> classes,
                                                          CFStringRef key)
{
    State& s = *state_;
    if (!s.current || !key || !s.problem.empty())
        return nullptr;
    CFTypeRef value = CFDictionaryGetValue(s.current, key);
    if (!value)
        return nullptr;
    const SInt64 uid = uidOf(value);
    if (uid < 0) {
        s.fail("object value is not a reference");
        return nullptr;
    }
    if (uid == 0)
        return nullptr;
    if (uid >= CFArrayGetCount(s.objects)) {
        s.fail("reference outside the objects");
        return nullptr;
    }
    std::vector<const NSKeyedArchiveClass*> chosen(classes);
    const NSKeyedArchiveClass* objectClass = s.classAmong(CFArrayGetValueAtIndex(s.objects, uid), chosen);
    if (!objectClass) {
        s.fail(std::string("object is not of class ") + (*classes.begin())->name);
        return nullptr;
    }
    std::vector<const NSKeyedArchiveClass*> outer = std::exchange(s.elementClasses, std::move(chosen));
    NSObject* made = decodeObjectAt(uid, *objectClass);
    s.elementClasses = std::move(outer);
    return made;
}

// The array or dictionary of an encoded collection: elements of the element classes, keys strings.
// Elements whose own decode function refused their values are left out.
NSObject* NSKeyedUnarchiver::decodeCollection(CFDictionaryRef encoded, bool isDictionaryClass)
{
    State& s = *state_;
    auto* objects = static_cast<CFArrayRef>(CFDictionaryGetValue(encoded, CFSTR("NS.objects")));
    auto* keys = static_cast<CFArrayRef>(CFDictionaryGetValue(encoded, CFSTR("NS.keys")));
    if (!isArray(objects) || CFArrayGetCount(objects) > kKeyedArchiveMaxObjects ||
        (isDictionaryClass && (!isArray(keys) || CFArrayGetCount(keys) != CFArrayGetCount(objects)))) {
        s.fail("collection is damaged");
        return nullptr;
    }
    CFRef<CFMutableArrayRef> array;
    CFRef<CFMutableDictionaryRef> dictionary;
    if (isDictionaryClass)
        dictionary = newDictionary();
    else
        array = adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    for (CFIndex i = 0; i < CFArrayGetCount(objects) && s.problem.empty(); ++i) {
        const SInt64 uid = uidOf(CFArrayGetValueAtIndex(objects, i));
        if (uid < 1 || uid >= CFArrayGetCount(s.objects)) {
            s.fail("collection element is not a reference");
            break;
        }
        const NSKeyedArchiveClass* elementClass = s.classAmong(CFArrayGetValueAtIndex(s.objects, uid), s.elementClasses);
        if (!elementClass) {
            s.fail("collection element of a class that is not allowed");
            break;
        }
        NSObject* element = decodeObjectAt(uid, *elementClass);
        if (!isDictionaryClass) {
            if (element)
                CFArrayAppendValue(array, element);
            continue;
        }
        const SInt64 keyUID = uidOf(CFArrayGetValueAtIndex(keys, i));
        const NSKeyedArchiveClass* keyClass =
            keyUID > 0 && keyUID < CFArrayGetCount(s.objects)
                ? s.classAmong(CFArrayGetValueAtIndex(s.objects, keyUID), {&kNSStringArchiveClass, &kNSNumberArchiveClass})
                : nullptr;
        NSObject* key = keyClass ? decodeObjectAt(keyUID, *keyClass) : nullptr;
        if (!key)
            s.fail("dictionary key is neither a string nor a number");
        else if (element)
            CFDictionarySetValue(dictionary, key, element);
    }
    if (!s.problem.empty())
        return nullptr;
    return isDictionaryClass ? static_cast<NSObject*>(dictionary.release()) : static_cast<NSObject*>(array.release());
}

// Null for "$null", for damage (the decoding fails) and for an object whose decode function
// refused its values.
NSObject* NSKeyedUnarchiver::decodeObjectAt(SInt64 uid, const NSKeyedArchiveClass& objectClass)
{
    State& s = *state_;
    if (uid == 0)
        return nullptr;
    if (uid >= CFArrayGetCount(s.objects)) {
        s.fail("reference outside the objects");
        return nullptr;
    }
    if (auto found = s.decoded.find(uid); found != s.decoded.end()) {
        if (found->second.objectClass != &objectClass)
            s.fail("object referred to as two classes");
        else if (++s.sharedReferences > CFIndex(s.decoded.size()) + kKeyedArchiveSharedReferenceAllowance)
            s.fail("objects referred to too often");
        return const_cast<NSObject*>(static_cast<const NSObject*>(found->second.object.get()));
    }
    if (s.inProgress.count(uid)) {
        s.fail("object refers to itself");
        return nullptr;
    }
    if (s.depth >= kKeyedArchiveMaxDepth) {
        s.fail("objects nested too deeply");
        return nullptr;
    }
    CFTypeRef entry = CFArrayGetValueAtIndex(s.objects, uid);
    if (!s.entryIsOfClass(entry, objectClass)) {
        s.fail(std::string("object is not of class ") + objectClass.name);
        return nullptr;
    }
    NSObject* made = nullptr;
    const bool isCollection = &objectClass == &kNSArrayArchiveClass || &objectClass == &kNSDictionaryArchiveClass;
    if (&objectClass == &kNSStringArchiveClass) {
        made = s.decodeString(static_cast<CFStringRef>(entry));
    } else if (&objectClass == &kNSNumberArchiveClass || &objectClass == &kNSDataArchiveClass) {
        CFRetain(entry);
        made = const_cast<NSObject*>(static_cast<const NSObject*>(entry));
    } else if (!isCollection && !objectClass.decode) {
        s.fail(std::string("no decoder for class ") + objectClass.name);
    } else {
        s.inProgress.insert(uid);
        CFDictionaryRef outer = std::exchange(s.current, static_cast<CFDictionaryRef>(entry));
        ++s.depth;
        made = isCollection ? decodeCollection(static_cast<CFDictionaryRef>(entry), &objectClass == &kNSDictionaryArchiveClass)
                            : objectClass.decode(this);
        --s.depth;
        s.current = outer;
        s.inProgress.erase(uid);
    }
    State::Decoded& kept = s.decoded[uid];
    kept.object = CFRef<CFTypeRef>::adopt(made);
    kept.objectClass = &objectClass;
    return made;
}

bool NSKeyedUnarchiver::containsValueForKey(CFStringRef key) const
{
    return state_->current && key && CFDictionaryContainsKey(state_->current, key);
}

void NSKeyedUnarchiver::failDecoding(const char* reason)
{
    state_->fail(reason ? reason : "values are damaged");
}

SInt64 NSKeyedUnarchiver::decodeInt64ForKey(CFStringRef key) const
{
    if (!state_->current || !key)
        return 0;
    const NSNumber* number = numberOfKind(CFDictionaryGetValue(state_->current, key), NSNumber::Kind::integer);
    return number ? number->longLongValue() : 0;
}

bool NSKeyedUnarchiver::decodeBoolForKey(CFStringRef key) const
{
    if (!state_->current || !key)
        return false;
    const NSNumber* number = numberOfKind(CFDictionaryGetValue(state_->current, key), NSNumber::Kind::boolean);
    return number && number->boolValue();
}

double NSKeyedUnarchiver::decodeDoubleForKey(CFStringRef key) const
{
    if (!state_->current || !key)
        return 0;
    CFTypeRef value = CFDictionaryGetValue(state_->current, key);
    if (const NSNumber* real = numberOfKind(value, NSNumber::Kind::real))
        return real->doubleValue();
    const NSNumber* integer = numberOfKind(value, NSNumber::Kind::integer);
    return integer ? integer->doubleValue() : 0;
}

NSObject* NSKeyedUnarchiver::unarchivedObjectOfClasses(std::initializer_list<const NSKeyedArchiveClass*> allowed,
                                                       CFDataRef data, CFErrorRef* error)
{
    if (error)
        *error = nullptr;
    if (!data || CFDataGetLength(data) > kKeyedArchiveMaxBytes) {
        setError(error, kNSCoderReadCorruptError, "The archive couldn\u2019t be read because it is missing or too large.");
        return nullptr;
    }
    NSKeyedUnarchiver unarchiver;
    State& s = *unarchiver.state_;
    s.elementClasses.assign(allowed.begin(), allowed.end());
    s.archive = adopt(CFPropertyListCreateWithData(nullptr, data, kCFPropertyListImmutable, nullptr, nullptr));
    auto* archive = static_cast<CFDictionaryRef>(s.archive.get());
    auto* archiver = static_cast<CFStringRef>(isDictionary(archive) ? CFDictionaryGetValue(archive, CFSTR("$archiver")) : nullptr);
    auto* objects = static_cast<CFArrayRef>(isDictionary(archive) ? CFDictionaryGetValue(archive, CFSTR("$objects")) : nullptr);
    auto* top = static_cast<CFDictionaryRef>(isDictionary(archive) ? CFDictionaryGetValue(archive, CFSTR("$top")) : nullptr);
    if (!isString(archiver) || !CFEqual(archiver, archiverName()) || !isArray(objects) || !isDictionary(top) ||
        CFArrayGetCount(objects) < 1 || CFArrayGetCount(objects) > kKeyedArchiveMaxObjects ||
        !numberOfKind(CFDictionaryGetValue(archive, CFSTR("$version")), NSNumber::Kind::integer)) {
        setError(error, kNSCoderReadCorruptError, "The data isn\u2019t a keyed archive.");
        return nullptr;
    }
    s.objects = objects;
    const SInt64 rootUID = uidOf(CFDictionaryGetValue(top, CFSTR("root")));
    NSObject* root = nullptr;
    if (rootUID < 1 || rootUID >= CFArrayGetCount(objects)) {
        s.fail("no root object");
    } else if (const NSKeyedArchiveClass* rootClass = s.classAmong(CFArrayGetValueAtIndex(objects, rootUID), s.elementClasses)) {
        root = unarchiver.decodeObjectAt(rootUID, *rootClass);
    } else {
        s.fail("root object of a class that is not allowed");
    }
    if (!s.problem.empty()) {
        setError(error, kNSCoderReadCorruptError, "The archive couldn\u2019t be read (" + s.problem + ").");
        return nullptr;
    }
    if (!root)
        return nullptr;
    CFRetain(root);
    CFAutorelease(root);
    return root;
}
