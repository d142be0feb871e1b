// Keyed collections: insertion-ordered entries, found by a scan when few, else through an
// open-addressing table. Keys are compared with CFEqual and CFHash
// when the key callbacks retain, by identity otherwise.
#include "platform/cf/dictionary.h"

#include "platform/cf/string.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <vector>

const CFDictionaryKeyCallBacks kCFTypeDictionaryKeyCallBacks = {0, true, false};
const CFDictionaryKeyCallBacks kCFCopyStringDictionaryKeyCallBacks = {0, true, true};
const CFDictionaryValueCallBacks kCFTypeDictionaryValueCallBacks = {0, true};

namespace platform::cf_detail {
void appendNestedDescription(std::u16string& out, const void* value, bool retained, int indent);
}

namespace {
constexpr CFTypeID kDictionaryTypeID = 18;
}

struct NSDictionary::Storage {
    struct Entry {
        const void* key;
        const void* value;
        CFHashCode hash;
        bool live;
    };
    static constexpr size_t kLinearLimit = 8;          // up to this many entries, find scans them
    static constexpr size_t kMaxReserved = 1u << 16;   // capacity hints beyond this are not trusted

    bool retainsKeys = false;
    bool copiesStringKeys = false;
    bool retainsValues = false;
    std::vector<Entry> entries;     // insertion order; removed entries are tombstones
    std::vector<uint32_t> buckets;  // open addressing, position + 1 in entries, 0 when empty
    size_t liveCount = 0;

    CFHashCode hashKey(const void* key) const
    {
        if (retainsKeys && key)
            return CFHash(key);
        auto bits = reinterpret_cast<std::uintptr_t>(key);
        return static_cast<CFHashCode>(bits ^ (bits >> 17));
    }

    bool sameKey(const void* a, const void* b) const
    {
        if (a == b)
            return true;
        return retainsKeys && a && b && CFEqual(a, b);
    }

    bool matches(size_t position, const void* key, CFHashCode hash) const
    {
        const Entry& entry = entries[position];
        return entry.live && entry.hash == hash && sameKey(entry.key, key);
    }

    long find(const void* key) const { return find(key, hashKey(key)); }

    long find(const void* key, CFHashCode hash) const
    {
        if (buckets.empty()) {
            for (size_t i = 0; i < entries.size(); ++i)
                if (matches(i, key, hash))
                    return static_cast<long>(i);
            return -1;
        }
        size_t mask = buckets.size() - 1;
        for (size_t slot = static_cast<size_t>(hash) & mask; buckets[slot]; slot = (slot + 1) & mask)
            if (matches(buckets[slot] - 1, key, hash))
                return static_cast<long>(buckets[slot] - 1);
        return -1;
    }

    void insertBucket(size_t position)
    {
        size_t mask = buckets.size() - 1;
        size_t slot = static_cast<size_t>(entries[position].hash) & mask;
        while (buckets[slot])
            slot = (slot + 1) & mask;
        buckets[slot] = static_cast<uint32_t>(position + 1);
    }

    // The table is kept at most half full, counting tombstones; small dictionaries have none.
    void rebuildBuckets()
    {
        buckets.clear();
        if (entries.size() <= kLinearLimit)
            return;
        buckets.assign(std::bit_ceil(entries.size() * 2), 0);
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].live)
                insertBucket(i);
    }

    void reserve(CFIndex capacity)
    {
        if (capacity <= 0)
            return;
        auto wanted = std::min(static_cast<size_t>(capacity), kMaxReserved);
        entries.reserve(wanted);
        if (wanted > kLinearLimit)
            buckets.assign(std::bit_ceil(wanted * 2), 0);
    }

    const void* takeKey(const void* key) const
    {
        if (!retainsKeys || !key)
            return key;
        if (copiesStringKeys)
            if (auto* mutableString = dynamic_cast<const NSMutableString*>(static_cast<const NSObject*>(key)))
                return CFStringCreateCopy(nullptr, mutableString);
        CFRetain(key);
        return key;
    }

    void dropKey(const void* key) const
    {
        if (retainsKeys && key)
            CFRelease(key);
    }

    void takeValue(const void* value) const
    {
        if (retainsValues && value)
            CFRetain(value);
    }

    void dropValue(const void* value) const
    {
        if (retainsValues && value)
            CFRelease(value);
    }

    void add(const void* key, const void* value) { add(key, value, hashKey(key)); }

    // hash: hashKey(key), which a copy of the key shares.
    void add(const void* key, const void* value, CFHashCode hash)
    {
        const void* held = takeKey(key);
        takeValue(value);
        if (entries.capacity() == 0)
            entries.reserve(kLinearLimit);
        entries.push_back({held, value, hash, true});
        ++liveCount;
        if (entries.size() * 2 > buckets.size())
            rebuildBuckets();
        else
            insertBucket(entries.size() - 1);
    }

    void replace(size_t position, const void* value)
    {
        takeValue(value);
        const void* old = entries[position].value;
        entries[position].value = value;
        dropValue(old);
    }

    void remove(size_t position)
    {
        Entry& entry = entries[position];
        entry.live = false;
        --liveCount;
        const void* key = entry.key;
        const void* value = entry.value;
        entry.key = entry.value = nullptr;
        if (entries.size() > 16 && liveCount < entries.size() / 2)
            compact();
        dropKey(key);
        dropValue(value);
    }

    void compact()
    {
        std::vector<Entry> kept;
        kept.reserve(liveCount);
        for (const Entry& entry : entries)
            if (entry.live)
                kept.push_back(entry);
        entries.swap(kept);
        rebuildBuckets();
    }

    void clear()
    {
        std::vector<Entry> old;
        old.swap(entries);
        buckets.clear();
        liveCount = 0;
        for (const Entry& entry : old)
            if (entry.live) {
                dropKey(entry.key);
                dropValue(entry.value);
            }
    }
};

NSDictionary::NSDictionary(const CFDictionaryKeyCallBacks* keyCallBacks,
                           const CFDictionaryValueCallBacks* valueCallBacks)
    : storage_(std::make_unique<Storage>())
{
    storage_->retainsKeys = keyCallBacks && keyCallBacks->retainsKeys;
    storage_->copiesStringKeys = keyCallBacks && keyCallBacks->copiesStringKeys;
    storage_->retainsValues = valueCallBacks && valueCallBacks->retainsValues;
}

NSDictionary::~NSDictionary() { storage_->clear(); }

CFTypeID NSDictionary::typeID() const { return kDictionaryTypeID; }

bool NSDictionary::isEqual(const NSObject* other) const
{
    if (other == this)
        return true;
    auto* dictionary = dynamic_cast<const NSDictionary*>(other);
    if (!dictionary || dictionary->storage_->liveCount != storage_->liveCount)
        return false;
    for (const Storage::Entry& entry : storage_->entries) {
        if (!entry.live)
            continue;
        long position = dictionary->storage_->find(entry.key);
        if (position < 0)
            return false;
        const void* theirs = dictionary->storage_->entries[static_cast<size_t>(position)].value;
        if (theirs == entry.value)
            continue;
        if (!storage_->retainsValues || !dictionary->storage_->retainsValues || !CFEqual(entry.value, theirs))
            return false;
    }
    return true;
}

CFHashCode NSDictionary::hash() const { return static_cast<CFHashCode>(storage_->liveCount); }

NSString* NSDictionary::copyDescription() const
{
    std::u16string out = u"{";
    for (const Storage::Entry& entry : storage_->entries) {
        if (!entry.live)
            continue;
        out += u"\n    ";
        platform::cf_detail::appendNestedDescription(out, entry.key, storage_->retainsKeys, 1);
        out += u" = ";
        platform::cf_detail::appendNestedDescription(out, entry.value, storage_->retainsValues, 1);
        out += u';';
    }
    out += storage_->liveCount ? u"\n}" : u"}";
    return new NSString(std::move(out));
}

CFTypeID CFDictionaryGetTypeID() { return kDictionaryTypeID; }

namespace {

const CFDictionaryKeyCallBacks* keyCallBacksOf(CFDictionaryRef dictionary)
{
    NSDictionary::Storage& storage = dictionary->storage();
    if (!storage.retainsKeys)
        return nullptr;
    return storage.copiesStringKeys ? &kCFCopyStringDictionaryKeyCallBacks : &kCFTypeDictionaryKeyCallBacks;
}

const CFDictionaryValueCallBacks* valueCallBacksOf(CFDictionaryRef dictionary)
{
    return dictionary->storage().retainsValues ? &kCFTypeDictionaryValueCallBacks : nullptr;
}

void copyEntries(CFDictionaryRef from, NSDictionary* to)
{
    to->storage().reserve(static_cast<CFIndex>(from->storage().liveCount));
    for (const NSDictionary::Storage::Entry& entry : from->storage().entries)
        if (entry.live)
            to->storage().add(entry.key, entry.value);
}

}  // namespace

CFDictionaryRef CFDictionaryCreate(CFAllocatorRef, const void** keys, const void** values, CFIndex count,
                                   const CFDictionaryKeyCallBacks* keyCallBacks,
                                   const CFDictionaryValueCallBacks* valueCallBacks)
{
    if (count < 0 || (count > 0 && (!keys || !values)))
        return nullptr;
    auto* dictionary = new NSDictionary(keyCallBacks, valueCallBacks);
    NSDictionary::Storage& storage = dictionary->storage();
    storage.reserve(count);
    for (CFIndex i = 0; i < count; ++i) {
        const CFHashCode hash = storage.hashKey(keys[i]);
        if (const long position = storage.find(keys[i], hash); position >= 0)
            storage.replace(static_cast<size_t>(position), values[i]);
        else
            storage.add(keys[i], values[i], hash);
    }
    return dictionary;
}

CFDictionaryRef CFDictionaryCreateCopy(CFAllocatorRef, CFDictionaryRef dictionary)
{
    if (!dictionary)
        return nullptr;
    auto* copy = new NSDictionary(keyCallBacksOf(dictionary), valueCallBacksOf(dictionary));
    copyEntries(dictionary, copy);
    return copy;
}

CFMutableDictionaryRef CFDictionaryCreateMutable(CFAllocatorRef, CFIndex capacity,
                                                 const CFDictionaryKeyCallBacks* keyCallBacks,
                                                 const CFDictionaryValueCallBacks* valueCallBacks)
{
    auto* dictionary = new NSMutableDictionary(keyCallBacks, valueCallBacks);
    dictionary->storage().reserve(capacity);
    return dictionary;
}

CFMutableDictionaryRef CFDictionaryCreateMutableCopy(CFAllocatorRef, CFIndex, CFDictionaryRef dictionary)
{
    if (!dictionary)
        return new NSMutableDictionary(&kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
    auto* copy = new NSMutableDictionary(keyCallBacksOf(dictionary), valueCallBacksOf(dictionary));
    copyEntries(dictionary, copy);
    return copy;
}

CFIndex CFDictionaryGetCount(CFDictionaryRef dictionary)
{
    return dictionary ? static_cast<CFIndex>(dictionary->storage().liveCount) : 0;
}

const void* CFDictionaryGetValue(CFDictionaryRef dictionary, const void* key)
{
    if (!dictionary)
        return nullptr;
    long position = dictionary->storage().find(key);
    return position < 0 ? nullptr : dictionary->storage().entries[static_cast<size_t>(position)].value;
}

Boolean CFDictionaryGetValueIfPresent(CFDictionaryRef dictionary, const void* key, const void** value)
{
    if (!dictionary)
        return false;
    long position = dictionary->storage().find(key);
    if (position < 0)
        return false;
    if (value)
        *value = dictionary->storage().entries[static_cast<size_t>(position)].value;
    return true;
}

Boolean CFDictionaryContainsKey(CFDictionaryRef dictionary, const void* key)
{
    return dictionary && dictionary->storage().find(key) >= 0;
}

void CFDictionaryGetKeysAndValues(CFDictionaryRef dictionary, const void** keys, const void** values)
{
    if (!dictionary)
        return;
    size_t i = 0;
    for (const NSDictionary::Storage::Entry& entry : dictionary->storage().entries) {
        if (!entry.live)
            continue;
        if (keys)
            keys[i] = entry.key;
        if (values)
            values[i] = entry.value;
        ++i;
    }
}

void CFDictionaryApplyFunction(CFDictionaryRef dictionary, CFDictionaryApplierFunction applier, void* context)
{
    if (!dictionary || !applier)
        return;
    // A snapshot, so that the applier cannot invalidate the walk.
    std::vector<std::pair<const void*, const void*>> pairs;
    for (const NSDictionary::Storage::Entry& entry : dictionary->storage().entries)
        if (entry.live)
            pairs.emplace_back(entry.key, entry.value);
    for (const auto& [key, value] : pairs)
        applier(key, value, context);
}

void CFDictionarySetValue(CFMutableDictionaryRef dictionary, const void* key, const void* value)
{
    if (!dictionary)
        return;
    long position = dictionary->storage().find(key);
    if (position >= 0)
        dictionary->storage().replace(static_cast<size_t>(position), value);
    else
        dictionary->storage().add(key, value);
}

void CFDictionaryAddValue(CFMutableDictionaryRef dictionary, const void* key, const void* value)
{
    if (dictionary && dictionary->storage().find(key) < 0)
        dictionary->storage().add(key, value);
}

void CFDictionaryReplaceValue(CFMutableDictionaryRef dictionary, const void* key, const void* value)
{
    if (!dictionary)
        return;
    long position = dictionary->storage().find(key);
    if (position >= 0)
        dictionary->storage().replace(static_cast<size_t>(position), value);
}

void CFDictionaryRemoveValue(CFMutableDictionaryRef dictionary, const void* key)
{
    if (!dictionary)
        return;
    long position = dictionary->storage().find(key);
    if (position >= 0)
        dictionary->storage().remove(static_cast<size_t>(position));
}

void CFDictionaryRemoveAllValues(CFMutableDictionaryRef dictionary)
{
    if (dictionary)
        dictionary->storage().clear();
}
