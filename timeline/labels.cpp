#include "timeline/labels.h"

#include "timeline/instance.h"

#include <algorithm>

namespace {

// A new mutable array holding mutable copies of the path's strings; null for no path.
CFMutableArrayRef copyPath(CFArrayRef path)
{
    if (!path)
        return nullptr;
    CFMutableArrayRef copy = CFArrayCreateMutable(kCFAllocatorDefault, 0, &kCFTypeArrayCallBacks);
    for (CFIndex i = 0; i < CFArrayGetCount(path); ++i) {
        auto element = static_cast<CFStringRef>(CFArrayGetValueAtIndex(path, i));
        const auto text = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(kCFAllocatorDefault, 0, element));
        CFArrayAppendValue(copy, text.get());
    }
    return copy;
}

Handle copyHandle(Handle h)
{
    if (!h)
        return nullptr;
    const Size size = GetHandleSize(h);
    Handle copy = NewHandle(size);
    if (copy)
        std::copy_n(*h, size, *copy);
    return copy;
}

std::unique_ptr<xLabels_class__> copyForAppend(const xLabels_class__& source)
{
    auto label = std::make_unique<xLabels_class__>();
    label->label_type = source.label_type;
    label->label_code = source.label_code;
    label->visible = source.visible;
    label->special_marker = source.special_marker;
    label->c_label_Str = copyHandle(source.c_label_Str);
    if (source.c_label_cfMut)
        label->c_label_cfMut = CFRef<CFMutableStringRef>::adopt(
            CFStringCreateMutableCopy(kCFAllocatorDefault, 0, source.c_label_cfMut.get()));
    label->c_LABELS_mut_array = CFRef<CFMutableArrayRef>::adopt(copyPath(source.c_LABELS_mut_array.get()));
    label->undo_state = 1;
    return label;
}

bool hasPath(const xLabels_class__& label)
{
    return CFArrayGetCount(label.c_LABELS_mut_array.get()) > 0;
}

bool showsPath(const instance_STRUCT& instance, CFArrayRef path)
{
    return std::ranges::any_of(instance.labels, [path](const auto& label) {
        return label->visible && timeline::labelPathsMatch(label->c_LABELS_mut_array.get(), path);
    });
}

}  // namespace

xLabels_class__::~xLabels_class__()
{
    DisposeHandle(c_label_Str);
}

namespace timeline {

bool labelPathsMatch(CFArrayRef a, CFArrayRef b)
{
    const CFIndex count = CFArrayGetCount(a);
    if (count == 0 || count != CFArrayGetCount(b))
        return false;
    for (CFIndex i = 0; i < count; ++i) {
        if (!CFEqual(CFArrayGetValueAtIndex(a, i), CFArrayGetValueAtIndex(b, i)))
            return false;
    }
    return true;
}

void appendVisibleLabels(const instance_STRUCT& source, instance_STRUCT& target, bool skipDuplicates)
{
    // The source may be the target: only the labels present at the start are visited.
    const std::size_t count = source.labels.size();
    for (std::size_t i = 0; i < count; ++i) {
        const xLabels_class__& label = *source.labels[i];
        if (!label.visible || !hasPath(label))
            continue;
        if (skipDuplicates && showsPath(target, label.c_LABELS_mut_array.get()))
            continue;
        target.labels.push_back(copyForAppend(label));
    }
}

SInt32 visibleLabelCount(const instance_STRUCT& instance)
{
    const auto visible = std::ranges::count_if(instance.labels, [](const auto& label) { return label->visible != 0; });
    return static_cast<SInt32>(visible);
}

}  // namespace timeline
