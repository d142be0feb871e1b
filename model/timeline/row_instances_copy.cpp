// The compact copy of a row's instances and the pool of label paths it shares.
#include "row_instances_copy.h"

#include "rows.h"
#include "time_line.h"

#include <algorithm>

namespace {

constexpr CFTypeID kRowInstancesCopyTypeID = 0x52494E43;   // 'RINC'

// A new unchangeable array of copies of the path's string elements.
CFRef<CFArrayRef> copyOfLabelPath(CFArrayRef live)
{
    const CFIndex count = CFArrayGetCount(live);
    auto copy = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, count, &kCFTypeArrayCallBacks));
    for (CFIndex n = 0; n < count; ++n) {
        const auto element = static_cast<CFStringRef>(CFArrayGetValueAtIndex(live, n));
        if (element && CFGetTypeID(element) == CFStringGetTypeID())
            CFArrayAppendValue(copy.get(), CFRef<CFStringRef>::adopt(CFStringCreateCopy(nullptr, element)).get());
    }
    return CFRef<CFArrayRef>::retain(copy.get());
}

bool sameFreeText(CFStringRef live, CFStringRef copied)
{
    return live ? copied && CFEqual(live, copied) : !copied;
}

}  // namespace

std::size_t LabelPathPool::Hash::operator()(CFArrayRef path) const
{
    return timeline::labelPathHash(path);
}

CFArrayRef LabelPathPool::intern(CFArrayRef live)
{
    if (const auto found = paths_.find(live); found != paths_.end())
        return found->first;
    CFRef<CFArrayRef> copy = copyOfLabelPath(live);
    const CFArrayRef key = copy.get();
    return paths_.emplace(key, std::move(copy)).first->first;
}

void LabelPathPool::dropUnused()
{
    std::erase_if(paths_, [](const auto& entry) { return CFGetRetainCount(entry.second.get()) == 1; });
}

RowInstancesCopy* RowInstancesCopy::create(Time_Line__& timeline, SInt32 row, LabelPathPool& pool)
{
    const row_struct& record = *timeline.Get_Handle_to_row_struct(row);
    auto* copy = new RowInstancesCopy;
    copy->instances_.reserve(static_cast<std::size_t>(record.c_nu_instances()));
    for (SInt32 slot = 1; slot <= record.c_nu_instances(); ++slot) {
        const instance_STRUCT* live = record.instance(slot);
        if (!live || !live->is_visible())
            continue;
        timeline.Set_Instance_Unique_ID_if_0(row, slot);
        Instance& instance = copy->instances_.emplace_back();
        instance.start = live->start_time;
        instance.end = live->end_time;
        if (live->free_text)
            instance.note = CFRef<CFStringRef>::adopt(CFStringCreateCopy(nullptr, live->free_text.get()));
        if (live->hasDrawing())
            instance.drawing = CFRef<CFDataRef>::retain(live->drawing());
        instance.idAt = static_cast<std::uint32_t>(copy->ids_.size());
        copy->ids_.append(reinterpret_cast<const char*>(live->unique_ID()), live->unique_ID()[0] + 1u);
        instance.firstLabel = static_cast<std::uint32_t>(copy->labels_.size());
        for (const auto& label : live->labels) {
            if (label && label->visible && label->c_LABELS_mut_array)
                copy->labels_.push_back(CFRef<CFArrayRef>::retain(pool.intern(label->c_LABELS_mut_array.get())));
        }
        instance.labelCount = static_cast<std::uint32_t>(copy->labels_.size()) - instance.firstLabel;
    }
    return copy;
}

const RowInstancesCopy* RowInstancesCopy::of(CFTypeRef value)
{
    return value && CFGetTypeID(value) == kRowInstancesCopyTypeID ? static_cast<const RowInstancesCopy*>(value)
                                                                  : nullptr;
}

bool RowInstancesCopy::sameFreeTexts(const row_struct& record) const
{
    auto copied = instances_.begin();
    for (SInt32 slot = 1; slot <= record.c_nu_instances(); ++slot) {
        const instance_STRUCT* live = record.instance(slot);
        if (!live || !live->is_visible())
            continue;
        if (copied == instances_.end() || !sameFreeText(live->free_text.get(), copied->note.get()))
            return false;
        ++copied;
    }
    return copied == instances_.end();
}

CFTypeID RowInstancesCopy::typeID() const
{
    return kRowInstancesCopyTypeID;
}

bool RowInstancesCopy::isEqual(const NSObject* other) const
{
    const RowInstancesCopy* that = of(other);
    if (that == this)
        return true;
    if (!that || ids_ != that->ids_ || instances_.size() != that->instances_.size() ||
        labels_.size() != that->labels_.size())
        return false;
    const auto sameInstance = [](const Instance& a, const Instance& b) {
        return a.start == b.start && a.end == b.end && a.idAt == b.idAt && a.firstLabel == b.firstLabel &&
               a.labelCount == b.labelCount && sameFreeText(a.note.get(), b.note.get()) &&
               (a.drawing.get() == b.drawing.get() || (a.drawing && b.drawing && CFEqual(a.drawing.get(), b.drawing.get())));
    };
    const auto samePath = [](const CFRef<CFArrayRef>& a, const CFRef<CFArrayRef>& b) { return CFEqual(a.get(), b.get()); };
    return std::equal(instances_.begin(), instances_.end(), that->instances_.begin(), sameInstance) &&
           std::equal(labels_.begin(), labels_.end(), that->labels_.begin(), samePath);
}
