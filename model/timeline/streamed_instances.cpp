// Instance entries read as a file streams in, and the fields of an instance entry.
#include "streamed_instances.h"

#include "platform/cf/number.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <initializer_list>

namespace timeline {

namespace {

constexpr CFTypeID kStreamedInstancesTypeID = 0x53544D49;   // 'STMI'

bool isKey(const void* key, CFStringRef wanted)
{
    return CFStringGetLength(static_cast<CFStringRef>(key)) == CFStringGetLength(wanted) && CFEqual(key, wanted);
}

// The field of a key, or null for a key that is not read.
InstanceField fieldOf(const void* key)
{
    if (!key || CFGetTypeID(key) != CFStringGetTypeID())
        return nullptr;
    const InstanceKeys& keys = instanceKeys();
    for (auto [wanted, field] : {std::pair{keys.start, &InstanceFields::start}, std::pair{keys.end, &InstanceFields::end},
                                 std::pair{keys.id, &InstanceFields::id}, std::pair{keys.note, &InstanceFields::note},
                                 std::pair{keys.drawing, &InstanceFields::drawing},
                                 std::pair{keys.labels, &InstanceFields::labels}}) {
        if (isKey(key, wanted))
            return field;
    }
    return nullptr;
}

template <typename T>
CFRef<T> retainedOfType(const void* value, CFTypeID type)
{
    return CFRef<T>::retain(static_cast<T>(ofType(value, type)));
}

}  // namespace

const InstanceKeys& instanceKeys()
{
    static const InstanceKeys keys;
    return keys;
}

InstanceFields InstanceFieldReader::read(CFDictionaryRef entry)
{
    constexpr std::size_t kUsualCount = 8;
    const auto count = static_cast<std::size_t>(CFDictionaryGetCount(entry));
    std::array<const void*, 2 * kUsualCount> usual;
    std::vector<const void*> more(count > kUsualCount ? 2 * count : 0);
    const void** keys = count > kUsualCount ? more.data() : usual.data();
    const void** values = keys + count;
    CFDictionaryGetKeysAndValues(entry, keys, values);
    return read(std::span(keys, count), std::span(values, count));
}

InstanceFields InstanceFieldReader::read(std::span<const void* const> keys, std::span<const void* const> values)
{
    InstanceFields fields;
    for (std::size_t n = 0; n < keys.size(); ++n) {
        if (const InstanceField field = fieldFor(keys[n]))
            fields.*field = values[n];
    }
    return fields;
}

InstanceField InstanceFieldReader::fieldFor(const void* key)
{
    constexpr std::size_t kKnownKeys = 8;
    for (const auto& [known, field] : known_) {
        if (known.get() == key)
            return field;
    }
    const InstanceField field = fieldOf(key);
    if (known_.size() < kKnownKeys)
        known_.emplace_back(CFRef<CFTypeRef>::retain(key), field);
    return field;
}

const void* ofType(const void* value, CFTypeID type)
{
    return value && CFGetTypeID(value) == type ? value : nullptr;
}

double realOf(const void* value)
{
    double real = 0;
    if (const auto number = static_cast<CFNumberRef>(ofType(value, CFNumberGetTypeID())))
        CFNumberGetValue(number, kCFNumberDoubleType, &real);
    return real;
}

void copyUniqueID(CFStringRef text, Str255 out)
{
    const std::string bytes = CFStringToUTF8(text);
    out[0] = static_cast<unsigned char>(std::min<std::size_t>(bytes.size(), 255));
    std::memcpy(out + 1, bytes.data(), out[0]);
}

// Takes each element of a row's "instances" as it is read: a dictionary leaves its entry, anything
// else only its count.
class StreamedInstances::Sink final : public platform::PropertyListArraySink {
public:
    Sink() : made_(new StreamedInstances) {}
    ~Sink() override
    {
        if (made_)
            CFRelease(made_);
    }

    bool take(CFTypeRef element) override
    {
        if (CFGetTypeID(element) != CFDictionaryGetTypeID()) {
            ++made_->count_;
            return true;
        }
        return add(reader_.read(static_cast<CFDictionaryRef>(element)));
    }

    bool takeEntries(std::span<const void* const> keys, std::span<const void* const> values) override
    {
        return add(reader_.read(keys, values));
    }

    CFTypeRef finish() override
    {
        made_->entries_.shrink_to_fit();
        made_->ids_.shrink_to_fit();
        return std::exchange(made_, nullptr);
    }

private:
    bool add(const InstanceFields& fields)
    {
        ++made_->count_;
        Entry& entry = made_->entries_.emplace_back();
        entry.start = realOf(fields.start);
        entry.end = realOf(fields.end);
        entry.note = retainedOfType<CFStringRef>(fields.note, CFStringGetTypeID());
        entry.drawing = retainedOfType<CFDataRef>(fields.drawing, CFDataGetTypeID());
        entry.labels = retainedOfType<CFArrayRef>(fields.labels, CFArrayGetTypeID());
        if (const auto id = static_cast<CFStringRef>(ofType(fields.id, CFStringGetTypeID()))) {
            Str255 bytes{};
            copyUniqueID(id, bytes);
            entry.hasID = true;
            entry.idAt = static_cast<std::uint32_t>(made_->ids_.size());
            made_->ids_.append(reinterpret_cast<const char*>(bytes), bytes[0] + 1u);
        }
        return true;
    }

    StreamedInstances* made_;
    InstanceFieldReader reader_;
};

const StreamedInstances* StreamedInstances::of(CFTypeRef value)
{
    return value && CFGetTypeID(value) == kStreamedInstancesTypeID ? static_cast<const StreamedInstances*>(value) : nullptr;
}

platform::PropertyListStreamedArrays StreamedInstances::rowsOfAFile()
{
    // The root dictionary's "rows" array holds the row dictionaries: level 2.
    return {"instances", 2, [] { return std::make_unique<Sink>(); }};
}

CFTypeID StreamedInstances::typeID() const
{
    return kStreamedInstancesTypeID;
}

}  // namespace timeline
