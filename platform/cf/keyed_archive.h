// Keyed archives: object graphs written as property lists of the form
//   {"$archiver" = "NSKeyedArchiver"; "$version" = 100000; "$top" = {"root" = UID};
//    "$objects" = ("$null", ...)}
// where each archived object is a dictionary of its keyed values plus "$class", a UID of its class
// dictionary {"$classname" = name; "$classes" = (name, "NSObject")}. A UID is the dictionary
// {"CF$UID" = n} (written to the binary format as a real UID); UID 0 is "$null". Strings are kept
// as plain string entries of "$objects"; integers, booleans and reals inline in their object.
//
// Archives are outside input. Decoding makes only the classes that the caller allows, each by its
// own decode function; everything is bounded (archive size, object count, nesting depth, string
// lengths, class names) and every UID is checked against "$objects". Decoding refers again to objects
// it already made (a shared object) at most as often as it made objects, plus
// kKeyedArchiveSharedReferenceAllowance, across the whole archive: a small archive that names one
// object many times would stand for a far larger graph. An object that refers to
// itself while it is being decoded, a class outside the allow-list or any structural damage fails
// the whole decoding (null result, error kNSCoderReadCorruptError in kCFErrorDomainCocoa). An
// object whose own decode function refuses its values decodes as null.
// Main thread or one thread per coder.
#pragma once

#include "platform/cf/array.h"
#include "platform/cf/data.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/error.h"
#include "platform/cf/string.h"

#include <initializer_list>
#include <map>
#include <memory>
#include <vector>

class NSCoder;

// An object that can be archived: its class name in the archive and its keyed values.
class NSCoding {
public:
    virtual ~NSCoding() = default;
    virtual const char* classNameForKeyedArchiver() const = 0;
    virtual void encodeWithCoder(NSCoder* coder) const = 0;
};

// A class that decoding may make: its archived name and the function that makes a new object
// (owned by the caller) from the coder, or null when the values do not make one.
struct NSKeyedArchiveClass {
    const char* name;
    NSObject* (*decode)(NSCoder* decoder);
};
// Plain strings ("$objects" string entries); decoded strings are at most kKeyedArchiveMaxStringLength long.
extern const NSKeyedArchiveClass kNSStringArchiveClass;
// Numbers and data: plain entries of "$objects".
extern const NSKeyedArchiveClass kNSNumberArchiveClass;
extern const NSKeyedArchiveClass kNSDataArchiveClass;
// Arrays and dictionaries with string or number keys: objects {"NS.objects" = (UIDs); "NS.keys" = (UIDs)}.
// Decoded as mutable collections whose elements must be of the classes that the decoding call
// allows (the same list as for the collection itself); at most kKeyedArchiveMaxObjects each.
extern const NSKeyedArchiveClass kNSArrayArchiveClass;
extern const NSKeyedArchiveClass kNSDictionaryArchiveClass;

inline constexpr CFIndex kKeyedArchiveMaxBytes = 16L * 1024 * 1024;
inline constexpr CFIndex kKeyedArchiveMaxObjects = 100000;
inline constexpr CFIndex kKeyedArchiveMaxDepth = 256;
inline constexpr CFIndex kKeyedArchiveMaxStringLength = 1L << 20;
inline constexpr CFIndex kKeyedArchiveMaxClassNameLength = 256;
inline constexpr CFIndex kKeyedArchiveSharedReferenceAllowance = 1000;
inline constexpr CFIndex kNSCoderReadCorruptError = 4864;   // code in kCFErrorDomainCocoa

// The keyed coding interface of both directions. Values are read from and written to the object
// being coded; keys are strings. Reading an absent key gives null, 0 or false.
class NSCoder {
public:
    virtual ~NSCoder() = default;
    virtual bool allowsKeyedCoding() const { return true; }

    // Archiving. An object is a string, number, data, array, dictionary with string keys or an
    // NSCoding object (null is archived as "$null"); an object archived twice is stored once.
    virtual void encodeObject_forKey(const NSObject* object, CFStringRef key) = 0;
    virtual void encodeInt64_forKey(SInt64 value, CFStringRef key) = 0;
    virtual void encodeBool_forKey(bool value, CFStringRef key) = 0;
    virtual void encodeDouble_forKey(double value, CFStringRef key) = 0;

    // Unarchiving. The object is made only when it is of the given class; a value of another
    // class fails the decoding. Not owned by the caller: it lives as long as the unarchiver.
    virtual NSObject* decodeObjectOfClass_forKey(const NSKeyedArchiveClass& objectClass, CFStringRef key) = 0;
    // The same for a value of any of the classes; the elements of a collection must be of them too.
    virtual NSObject* decodeObjectOfClasses_forKey(std::initializer_list<const NSKeyedArchiveClass*> classes,
                                                   CFStringRef key) = 0;
    virtual bool containsValueForKey(CFStringRef key) const = 0;
    // Fails the whole decoding (a decode function that found its values damaged).
    virtual void failDecoding(const char* reason) = 0;
    // 0 (false) for an absent value or one of another type.
    virtual SInt64 decodeInt64ForKey(CFStringRef key) const = 0;
    virtual bool decodeBoolForKey(CFStringRef key) const = 0;
    virtual double decodeDoubleForKey(CFStringRef key) const = 0;
};

class NSKeyedArchiver : public NSCoder {
public:
    // New binary property list data of the archive whose root is the object (a string or an
    // NSCoding object); the caller releases it. Null, with *error set when error is not null, for
    // an object of another kind, or for a graph that unarchiving would refuse (more objects or
    // shared references than it takes).
    static CFDataRef archivedDataWithRootObject(const NSObject* root, CFErrorRef* error);

    void encodeObject_forKey(const NSObject* object, CFStringRef key) override;
    void encodeInt64_forKey(SInt64 value, CFStringRef key) override;
    void encodeBool_forKey(bool value, CFStringRef key) override;
    void encodeDouble_forKey(double value, CFStringRef key) override;
    NSObject* decodeObjectOfClass_forKey(const NSKeyedArchiveClass&, CFStringRef) override { return nullptr; }
    NSObject* decodeObjectOfClasses_forKey(std::initializer_list<const NSKeyedArchiveClass*>, CFStringRef) override
    {
        return nullptr;
    }
    bool containsValueForKey(CFStringRef) const override { return false; }
    void failDecoding(const char*) override {}
    SInt64 decodeInt64ForKey(CFStringRef) const override { return 0; }
    bool decodeBoolForKey(CFStringRef) const override { return false; }
    double decodeDoubleForKey(CFStringRef) const override { return 0; }

private:
    NSKeyedArchiver();
    ~NSKeyedArchiver() override;
    SInt64 encodeValue(const NSObject* object);
    void encodeCollection(CFArrayRef objects, CFArrayRef keys);
    void encodeDictionary(CFDictionaryRef dictionary);
    struct State;
    std::unique_ptr<State> state_;
};

class NSKeyedUnarchiver : public NSCoder {
public:
    // The root object of archive data (XML or binary) when it is of one of the allowed classes;
    // autoreleased. Null, with *error set when error is not null, for damaged or refused data.
    static NSObject* unarchivedObjectOfClasses(std::initializer_list<const NSKeyedArchiveClass*> allowed,
                                               CFDataRef data, CFErrorRef* error);

    void encodeObject_forKey(const NSObject*, CFStringRef) override {}
    void encodeInt64_forKey(SInt64, CFStringRef) override {}
    void encodeBool_forKey(bool, CFStringRef) override {}
    void encodeDouble_forKey(double, CFStringRef) override {}
    NSObject* decodeObjectOfClass_forKey(const NSKeyedArchiveClass& objectClass, CFStringRef key) override;
    NSObject* decodeObjectOfClasses_forKey(std::initializer_list<const NSKeyedArchiveClass*> classes,
                                           CFStringRef key) override;
    bool containsValueForKey(CFStringRef key) const override;
    void failDecoding(const char* reason) override;
    SInt64 decodeInt64ForKey(CFStringRef key) const override;
    bool decodeBoolForKey(CFStringRef key) const override;
    double decodeDoubleForKey(CFStringRef key) const override;

private:
    NSKeyedUnarchiver();
    ~NSKeyedUnarchiver() override;
    NSObject* decodeObjectAt(SInt64 uid, const NSKeyedArchiveClass& objectClass);
    NSObject* decodeCollection(CFDictionaryRef encoded, bool isDictionaryClass);
    struct State;
    std::unique_ptr<State> state_;
};
