// The object model shared by the Core Foundation functions and the Cocoa value classes: one object
// serves both (a CFStringRef is an NSString*). Objects are reference counted; functions named
// Create or Copy hand the caller one reference, which the caller gives back with CFRelease.
#pragma once

#include "platform/cf/types.h"

#include <atomic>
#include <cstddef>
#include <utility>

using CFIndex = long;
using CFTypeID = unsigned long;
using CFHashCode = unsigned long;
using CFOptionFlags = unsigned long;
using CFTypeRef = const void*;
using CFAbsoluteTime = double;
using CFTimeInterval = double;

struct CFRange {
    CFIndex location;
    CFIndex length;
};
inline CFRange CFRangeMake(CFIndex location, CFIndex length) { return {location, length}; }
constexpr CFIndex kCFNotFound = -1;

enum CFComparisonResult : CFIndex {
    kCFCompareLessThan = -1,
    kCFCompareEqualTo = 0,
    kCFCompareGreaterThan = 1,
};
using CFComparatorFunction = CFComparisonResult (*)(const void* a, const void* b, void* context);

// Allocators are accepted for the platform's call shapes; every object uses the default heap.
struct __CFAllocator;
using CFAllocatorRef = const __CFAllocator*;
inline constexpr CFAllocatorRef kCFAllocatorDefault = nullptr;

class NSString;

// Base of every object of the layer. Starts with one reference held by its creator.
class NSObject {
public:
    NSObject() = default;
    NSObject(const NSObject&) = delete;
    NSObject& operator=(const NSObject&) = delete;
    virtual ~NSObject();

    void retain() const { refs_.fetch_add(1, std::memory_order_relaxed); }
    void release() const;
    CFIndex retainCount() const { return refs_.load(std::memory_order_relaxed) & ~kWatchedFlag; }

    virtual CFTypeID typeID() const = 0;
    virtual bool isEqual(const NSObject* other) const { return other == this; }
    virtual CFHashCode hash() const;
    // A new string describing the object (for format "%@" and diagnostics); the caller releases it.
    virtual NSString* copyDescription() const;

    // Objects that live for the whole process (CFSTR constants, the booleans) keep at least this
    // many references: retain and release leave them alive.
    static constexpr CFIndex kImmortalReferences = CFIndex(1) << 62;

    // Watched objects (observed by key-value observing) call the freed-object hook as they are
    // destroyed, so that nothing keeps their address; the mark stays for the object's life.
    void markWatched() const { refs_.fetch_or(kWatchedFlag, std::memory_order_relaxed); }
    using FreedHook = void (*)(const NSObject* object);
    static void setFreedHook(FreedHook hook);

protected:
    struct Immortal {};
    constexpr explicit NSObject(Immortal) : refs_(kImmortalReferences) {}
    void makeImmortal() const { refs_.store(kImmortalReferences, std::memory_order_relaxed); }

private:
    static constexpr CFIndex kWatchedFlag = CFIndex(1) << 61;   // below the immortal count
    mutable std::atomic<CFIndex> refs_{1};
};

CFTypeRef CFRetain(CFTypeRef object);          // null is refused with a developer log line
void CFRelease(CFTypeRef object);              // null is refused with a developer log line
CFIndex CFGetRetainCount(CFTypeRef object);
CFTypeID CFGetTypeID(CFTypeRef object);
Boolean CFEqual(CFTypeRef a, CFTypeRef b);     // same type and equal value
CFHashCode CFHash(CFTypeRef object);
class NSString* CFCopyDescription(CFTypeRef object);

// Autorelease: the object is released when the innermost pool of its thread is drained.
// The run loop drains a pool after each event; code outside it opens a pool with this scope.
CFTypeRef CFAutorelease(CFTypeRef object);
class NSAutoreleasePool {
public:
    NSAutoreleasePool();
    ~NSAutoreleasePool();
    NSAutoreleasePool(const NSAutoreleasePool&) = delete;
    NSAutoreleasePool& operator=(const NSAutoreleasePool&) = delete;
    void drain();
};

// Retaining smart pointer for C++ code. adopt() takes over a reference from a Create/Copy call.
template <typename T>
class CFRef {
public:
    CFRef() = default;
    static CFRef adopt(T object) { CFRef r; r.object_ = object; return r; }
    static CFRef retain(T object) { if (object) CFRetain(object); return adopt(object); }
    CFRef(const CFRef& other) : object_(other.object_) { if (object_) CFRetain(object_); }
    CFRef(CFRef&& other) noexcept : object_(other.object_) { other.object_ = nullptr; }
    CFRef& operator=(CFRef other) noexcept { std::swap(object_, other.object_); return *this; }
    ~CFRef() { if (object_) CFRelease(object_); }

    T get() const { return object_; }
    T operator->() const { return object_; }
    operator T() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }
    T release() { T o = object_; object_ = nullptr; return o; }   // hands the reference back to the caller

private:
    T object_ = nullptr;
};

// A CFRef releases its own reference: releasing it by hand as well would release twice.
template <typename T>
void CFRelease(const CFRef<T>&) = delete;
template <typename T>
CFTypeRef CFAutorelease(const CFRef<T>&) = delete;
