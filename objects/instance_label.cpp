#include "objects/instance_label.h"

#include "core/cocoa_support.h"
#include "core/text/translation.h"
#include "platform/appkit/services/class_name.h"
#include "model/timeline/labels.h"
#include "core/logging.h"

#include <algorithm>
#include <functional>
#include <string>

using core::cocoa::assertionFailed;
using core::cocoa::autoreleased;

namespace {

constexpr CFTypeID kInstanceLabelTypeID = 0x4B514C42;   // 'KQLB'

}  // namespace

// Control characters: the C0 and C1 controls and the format characters of the basic plane.
bool KQInstanceLabel::isControlCharacter(char16_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0xAD || (c >= 0x600 && c <= 0x605) || c == 0x61C ||
           c == 0x6DD || c == 0x70F || c == 0x180E || (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2060 && c <= 0x2064) || (c >= 0x2066 && c <= 0x206F) || c == 0xFEFF ||
           (c >= 0xFFF9 && c <= 0xFFFB);
}

namespace {

CFRef<CFStringRef> withoutControlCharacters(CFStringRef text)
{
    if (!text)
        return {};
    std::u16string characters = text->characters();
    std::erase_if(characters, KQInstanceLabel::isControlCharacter);
    return CFRef<CFStringRef>::adopt(new NSString(std::move(characters)));
}

// Empty for null.
const std::u16string& charactersOf(CFStringRef text)
{
    static const std::u16string empty;
    return text ? text->characters() : empty;
}

CFStringRef stringAt(CFArrayRef array, CFIndex index)
{
    return dynamic_cast<CFStringRef>(static_cast<const NSObject*>(CFArrayGetValueAtIndex(array, index)));
}

}  // namespace

KQInstanceLabel::KQInstanceLabel(CFStringRef name, CFStringRef group, double eventTime) : eventTime_(eventTime)
{
    setName(name);
    setGroup(group);
}

KQInstanceLabel* KQInstanceLabel::init()
{
    assertionFailed("Invalid initializer method called");
    return nullptr;
}

KQInstanceLabel* KQInstanceLabel::initWithName_group(CFStringRef name, CFStringRef group)
{
    return new KQInstanceLabel(name, group, 0);
}

KQInstanceLabel* KQInstanceLabel::initWithName_group_eventTime(CFStringRef name, CFStringRef group, double eventTime)
{
    return new KQInstanceLabel(name, group, eventTime);
}

KQInstanceLabel* KQInstanceLabel::labelWithName(CFStringRef name)
{
    return autoreleased(initWithName_group(name, nullptr));
}

KQInstanceLabel* KQInstanceLabel::labelWithName_group(CFStringRef name, CFStringRef group)
{
    return autoreleased(initWithName_group(name, group));
}

KQInstanceLabel* KQInstanceLabel::labelFromArray(CFArrayRef labelArray)
{
    return labelFromArray_eventTime(labelArray, 0);
}

KQInstanceLabel* KQInstanceLabel::labelFromArray_eventTime(CFArrayRef labelArray, double eventTime)
{
    const CFIndex count = CFArrayGetCount(labelArray);
    if (count == 0) {
        assertionFailed("[labelArray count] > 0");
        return nullptr;
    }
    CFStringRef group = count >= 2 ? stringAt(labelArray, 1) : nullptr;
    return autoreleased(initWithName_group_eventTime(stringAt(labelArray, 0), group, eventTime));
}

KQInstanceLabel* KQInstanceLabel::labelFromXlabelsClass(const xLabels_class__* xlabels)
{
    if (!xlabels) {
        assertionFailed("xlabels");
        return nullptr;
    }
    if (!xlabels->c_LABELS_mut_array)
        return nullptr;
    return labelFromArray_eventTime(xlabels->c_LABELS_mut_array.get(), xlabels->event_time);
}

void KQInstanceLabel::setName(CFStringRef name)
{
    if (!name) {
        XBLogWarning("Label name set to nil; the empty string is used instead");
        name = CFSTR("");
    }
    if (name != name_.get())
        name_ = withoutControlCharacters(name);
}

void KQInstanceLabel::setGroup(CFStringRef group)
{
    if (group != group_.get())
        group_ = withoutControlCharacters(group);
}

bool KQInstanceLabel::isFlag() const
{
    NSString* prefix = KQTranslate(CFSTR("<flag>"), nullptr);
    return prefix && CFStringHasPrefix(name_.get(), prefix);
}

NSArray* KQInstanceLabel::asArray() const
{
    if (!name_)
        return nullptr;
    const void* values[] = {name_.get(), group_.get()};
    return autoreleased(const_cast<NSArray*>(CFArrayCreate(kCFAllocatorDefault, values, group_ ? 2 : 1,
                                                           &kCFTypeArrayCallBacks)));
}

void KQInstanceLabel::populateXlabelsClass(xLabels_class__* xlabels) const
{
    if (!xlabels) {
        assertionFailed("xlabels");
        return;
    }
    xlabels->label_type = 1;
    xlabels->label_code = 1;
    auto path = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(kCFAllocatorDefault, 0, &kCFTypeArrayCallBacks));
    for (CFStringRef part : {name_.get(), group_.get()})
        if (part)
            CFArrayAppendValue(path, CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(kCFAllocatorDefault, 0, part)).get());
    xlabels->c_LABELS_mut_array = std::move(path);
    // The label's text is its name, as the model keeps it for every label with a path.
    xlabels->c_label_cfMut = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(kCFAllocatorDefault, 0, name_.get()));
    xlabels->Copy_Label_CF_to_cStr();
    xlabels->event_time = eventTime();
}

KQInstanceLabel* KQInstanceLabel::copyWithZone() const
{
    return initWithName_group(name_.get(), group_.get());
}

bool KQInstanceLabel::isEqual(const NSObject* other) const
{
    auto* label = dynamic_cast<const KQInstanceLabel*>(other);
    return label && charactersOf(label->name_.get()) == charactersOf(name_.get()) &&
           charactersOf(label->group_.get()) == charactersOf(group_.get());
}

CFHashCode KQInstanceLabel::hash() const
{
    return std::hash<std::u16string>{}(charactersOf(name_.get()));
}

CFTypeID KQInstanceLabel::typeID() const
{
    return kInstanceLabelTypeID;
}

NSString* KQInstanceLabel::copyDescription() const
{
    return const_cast<NSString*>(CFStringCreateWithFormat(kCFAllocatorDefault, nullptr, CFSTR("<%s: name = %@, group = %@>"),
                                                          platform::className(this).c_str(), name_.get(),
                                                          group_ ? group_.get() : CFSTR("(none)")));
}

const NSKeyValueKeys& KQInstanceLabel::keyValueKeys() const
{
    static const NSKeyValueKeys keys = [] {
        NSKeyValueKeys table;
        table.property("name", &KQInstanceLabel::name, &KQInstanceLabel::setName)
            .property("group", &KQInstanceLabel::group, &KQInstanceLabel::setGroup)
            .property("eventTime", &KQInstanceLabel::eventTime, &KQInstanceLabel::setEventTime)
            .property("p_labelName", &KQInstanceLabel::name, &KQInstanceLabel::setName)
            .property("p_labelGroup", &KQInstanceLabel::group, &KQInstanceLabel::setGroup)
            .affectedBy("p_labelName", {"name"})
            .affectedBy("p_labelGroup", {"group"});
        return table;
    }();
    return keys;
}
