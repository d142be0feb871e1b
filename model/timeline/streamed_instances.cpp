// Instance entries read as a file streams in, and the fields of an instance entry.
#include "streamed_instances.h"

#include "platform/cf/number.h"
#include "timeline_keys.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <ranges>
#include <span>
#include <string_view>

namespace timeline {

namespace {

constexpr CFTypeID kStreamedInstancesTypeID = 0x53544D49;   // 'STMI'

// The keys of the fields read, as the texts a reader hands raw, and the fields, in one order.
enum class Field : std::size_t { start, end, id, note, drawing, labels };
constexpr std::array<InstanceField, 6> kFields = {&InstanceFields::start, &InstanceFields::end, &InstanceFields::id,
                                                  &InstanceFields::note, &InstanceFields::drawing, &InstanceFields::labels};

const std::array<std::string_view, kFields.size()>& fieldKeys()
{
    static const std::array<std::string_view, kFields.size()> texts = {keys::start_time.text(), keys::end_time.text(),
                                                                       keys::unique_ID.text(), keys::instance_note.text(),
                                                                       keys::drawing_data.text(), keys::labels.text()};
    return texts;
}

// The field of a key, or null for a key that is not read.
InstanceField fieldOf(const void* key)
{
    if (!key || CFGetTypeID(key) != CFStringGetTypeID())
        return nullptr;
    const auto found = std::ranges::find(fieldKeys(), CFStringToUTF8(static_cast<CFStringRef>(key)));
    return found == fieldKeys().end() ? nullptr : kFields[static_cast<std::size_t>(found - fieldKeys().begin())];
}

template <typename T>
CFRef<T> retainedOfType(const void* value, CFTypeID type)
{
    return CFRef<T>::retain(static_cast<T>(ofType(value, type)));
}

}  // namespace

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
    copyUniqueID(CFStringToUTF8(text), out);
}

void copyUniqueID(std::string_view bytes, Str255 out)
{
    out[0] = static_cast<unsigned char>(std::min<std::size_t>(bytes.size(), 255));
    std::memcpy(out + 1, bytes.data(), out[0]);
}

// Takes each element of a row's "instances" as it is read: a dictionary leaves its entry, read from
// its raw values, anything else only its count.
class StreamedInstances::Sink final : public platform::PropertyListArraySink {
public:
    using RawValue = platform::PropertyListRawValue;

    Sink() : made_(new StreamedInstances) {}
    ~Sink() override
    {
        if (made_)
            CFRelease(made_);
    }

    // Never a dictionary: those come raw.
    bool take(CFTypeRef) override
    {
        ++made_->count_;
        return true;
    }

    std::span<const std::string_view> rawKeys() const override { return fieldKeys(); }

    void rawEntry(std::size_t key, const RawValue& value) override
    {
        switch (static_cast<Field>(key)) {
        case Field::start: pending_.start = realOf(value); break;
        case Field::end: pending_.end = realOf(value); break;
        case Field::id: pendingHasID_ = idOf(value, pendingID_); break;
        case Field::note: pendingValues_.note = noteOf(value); break;
        case Field::drawing: pendingValues_.drawing = retainedOfType<CFDataRef>(value.object, CFDataGetTypeID()); break;
        case Field::labels: pendingValues_.labels = retainedOfType<CFArrayRef>(value.object, CFArrayGetTypeID()); break;
        }
    }

    bool endRawEntries() override
    {
        ++made_->count_;
        if (std::exchange(pendingHasID_, false)) {
            pending_.idAt = static_cast<std::uint32_t>(made_->ids_.size());
            made_->ids_.append(reinterpret_cast<const char*>(pendingID_), pendingID_[0] + 1u);
        }
        if (pendingValues_.note || pendingValues_.drawing || pendingValues_.labels) {
            pending_.valuesAt = static_cast<std::uint32_t>(made_->values_.size());
            made_->values_.push_back(std::exchange(pendingValues_, Values{}));
        }
        made_->entries_.push_back(std::exchange(pending_, Entry{}));
        return true;
    }

    CFTypeRef finish() override
    {
        made_->entries_.shrink_to_fit();
        made_->values_.shrink_to_fit();
        made_->ids_.shrink_to_fit();
        return std::exchange(made_, nullptr);
    }

private:
    static double realOf(const RawValue& value)
    {
        switch (value.kind) {
        case RawValue::Kind::real: return value.real;
        case RawValue::Kind::integer: return static_cast<double>(value.integer);
        case RawValue::Kind::text: return 0;
        case RawValue::Kind::object: break;
        }
        return timeline::realOf(value.object);
    }

    // Whether the value is a text, then copied as an id.
    static bool idOf(const RawValue& value, Str255 id)
    {
        if (value.kind == RawValue::Kind::text)
            copyUniqueID(value.text, id);
        else if (const auto text = static_cast<CFStringRef>(ofType(value.object, CFStringGetTypeID())))
            copyUniqueID(text, id);
        else
            return false;
        return true;
    }

    static CFRef<CFStringRef> noteOf(const RawValue& value)
    {
        if (value.kind == RawValue::Kind::text)
            return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(value.text));
        return retainedOfType<CFStringRef>(value.object, CFStringGetTypeID());
    }

    StreamedInstances* made_;
    Entry pending_;
    Values pendingValues_;
    bool pendingHasID_ = false;
    Str255 pendingID_{};
};

const StreamedInstances* StreamedInstances::of(CFTypeRef value)
{
    return value && CFGetTypeID(value) == kStreamedInstancesTypeID ? static_cast<const StreamedInstances*>(value) : nullptr;
}

platform::PropertyListStreamedArrays StreamedInstances::rowsOfAFile()
{
    // The root dictionary's "rows" array holds the row dictionaries: level 2.
    return {keys::instances.text(), 2, [] { return std::make_unique<Sink>(); }};
}

CFTypeID StreamedInstances::typeID() const
{
    return kStreamedInstancesTypeID;
}

}  // namespace timeline
