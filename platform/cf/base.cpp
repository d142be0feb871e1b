// The object model: reference counts, equality and hashing through the objects' virtual
// functions, descriptions, and per-thread autorelease pools.
#include "platform/cf/base.h"

#include "platform/cf/developer_log.h"
#include "platform/cf/string.h"

#include <cinttypes>
#include <cstdio>
#include <vector>

namespace {

// The pools of this thread, innermost last; each holds the objects autoreleased into it.
struct PoolStack {
    std::vector<std::vector<CFTypeRef>> pools;
    bool warnedNoPool = false;
};
thread_local PoolStack tPools;

const NSObject* object(CFTypeRef ref) { return static_cast<const NSObject*>(ref); }

std::atomic<NSObject::FreedHook> gFreedHook{nullptr};

}  // namespace

NSObject::~NSObject()
{
    if (refs_.load(std::memory_order_relaxed) & kWatchedFlag)
        if (const FreedHook hook = gFreedHook.load(std::memory_order_acquire))
            hook(this);
}

void NSObject::setFreedHook(FreedHook hook) { gFreedHook.store(hook, std::memory_order_release); }

void NSObject::release() const
{
    if (refs_.load(std::memory_order_relaxed) >= kImmortalReferences)
        return;
    if ((refs_.fetch_sub(1, std::memory_order_acq_rel) & ~kWatchedFlag) == 1)
        delete this;
}

CFHashCode NSObject::hash() const
{
    auto bits = reinterpret_cast<std::uintptr_t>(this);
    return static_cast<CFHashCode>(bits ^ (bits >> 17));
}

NSString* NSObject::copyDescription() const
{
    char text[64];
    std::snprintf(text, sizeof text, "<object %p>", static_cast<const void*>(this));
    return const_cast<NSString*>(CFStringCreateWithUTF8(text));
}

CFTypeRef CFRetain(CFTypeRef ref)
{
    if (!ref) {
        platform::developerLog(platform::LogLevel::Warning, "cf/base", "CFRetain called with a null object");
        return nullptr;
    }
    object(ref)->retain();
    return ref;
}

void CFRelease(CFTypeRef ref)
{
    if (!ref) {
        platform::developerLog(platform::LogLevel::Warning, "cf/base", "CFRelease called with a null object");
        return;
    }
    object(ref)->release();
}

CFIndex CFGetRetainCount(CFTypeRef ref) { return ref ? object(ref)->retainCount() : 0; }

CFTypeID CFGetTypeID(CFTypeRef ref) { return ref ? object(ref)->typeID() : 0; }

Boolean CFEqual(CFTypeRef a, CFTypeRef b)
{
    if (a == b)
        return true;
    if (!a || !b)
        return false;
    return object(a)->isEqual(object(b));
}

CFHashCode CFHash(CFTypeRef ref) { return ref ? object(ref)->hash() : 0; }

NSString* CFCopyDescription(CFTypeRef ref)
{
    if (!ref)
        return const_cast<NSString*>(CFStringCreateWithUTF8("(null)"));
    return object(ref)->copyDescription();
}

CFTypeRef CFAutorelease(CFTypeRef ref)
{
    if (!ref)
        return nullptr;
    PoolStack& stack = tPools;
    if (stack.pools.empty()) {
        // As on the platform, an object autoreleased with no pool open is leaked, not freed.
        if (!stack.warnedNoPool) {
            stack.warnedNoPool = true;
            platform::developerLog(platform::LogLevel::Warning, "cf/base",
                                   "object autoreleased with no pool in place - just leaking");
        }
        return ref;
    }
    stack.pools.back().push_back(ref);
    return ref;
}

NSAutoreleasePool::NSAutoreleasePool() { tPools.pools.emplace_back(); }

NSAutoreleasePool::~NSAutoreleasePool()
{
    drain();
    PoolStack& stack = tPools;
    if (!stack.pools.empty())
        stack.pools.pop_back();
}

void NSAutoreleasePool::drain()
{
    // Releasing may free objects whose destructors autorelease again: repeat until empty.
    PoolStack& stack = tPools;
    while (!stack.pools.empty() && !stack.pools.back().empty()) {
        std::vector<CFTypeRef> objects;
        objects.swap(stack.pools.back());
        for (CFTypeRef ref : objects)
            object(ref)->release();
    }
}
