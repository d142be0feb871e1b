#include "drawing/sketchwork/timeline_instance.h"

#include "drawing/sketchwork/library_archive.h"
#include "drawing/sketchwork/localization.h"
#include "drawing/sketchwork/object_list.h"
#include "drawing/sketchwork/timeline.h"
#include "drawing/sketchwork/timeline_event.h"
#include "platform/cf/developer_log.h"
#include "platform/cf/number.h"

#include <cmath>
#include <cstdint>

const CFStringRef ZBTimelineInstanceStartTimeDidChangeNotification = CFSTR("ZBTimelineInstanceStartTimeDidChangeNotification");
const CFStringRef ZBTimelineInstanceDurationDidChangeNotification = CFSTR("ZBTimelineInstanceDurationDidChangeNotification");
const CFStringRef ZBTimelineInstanceDidChangeTagsNotification = CFSTR("ZBTimelineInstanceDidChangeTagsNotification");
const CFStringRef ZBTimelineInstanceDidChangeNotesNotification = CFSTR("ZBTimelineInstanceDidChangeNotesNotification");

const CFStringRef ZBTimelineInstanceIDKey = CFSTR("ZBTimelineInstanceIDKey");
const CFStringRef ZBTimelineInstanceStartTimeKey = CFSTR("ZBTimelineInstanceStartTimeKey");
const CFStringRef ZBTimelineInstanceDurationKey = CFSTR("ZBTimelineInstanceDurationKey");
const CFStringRef ZBTimelineInstanceTagHashesKey = CFSTR("ZBTimelineInstanceTagHashesKey");
const CFStringRef ZBTimelineInstanceNotesKey = CFSTR("ZBTimelineInstanceNotesKey");

const double ZBMinimalInstanceInterval = 0.01;

const NSKeyedArchiveClass kZBTimelineInstanceArchiveClass{"ZBTimelineInstance",
                                                          sketchwork::decodeNew<ZBTimelineInstance>};

namespace {

constexpr CFTypeID kTimelineInstanceTypeID = 0x5A425449;   // 'ZBTI'

ZBTimelineInstance* asInstance(ZBFramedObject* object) { return static_cast<ZBTimelineInstance*>(object); }

bool sameTexts(CFStringRef a, CFStringRef b) { return a == b || (a && b && CFEqual(a, b)); }

}  // namespace

std::uint64_t sketchwork::gTimingGeneration = 0;

ZBTimelineInstance::ZBTimelineInstance(SInt64 instanceID, double startTime, double duration)
    : instanceID_(instanceID), startTime_(startTime), duration_(duration),
      tags_(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks))
{
}

ZBTimelineInstance::~ZBTimelineInstance() { CFRelease(tags_); }

ZBTimelineInstance* ZBTimelineInstance::timelineInstanceWithID_startTime_duration(SInt64 instanceID, double startTime,
                                                                                 double duration)
{
    return new ZBTimelineInstance(instanceID, startTime, duration);
}

ZBProtoObject* ZBTimelineInstance::newObject() const { return new ZBTimelineInstance(); }

void ZBTimelineInstance::setUpObjectWithSelf(ZBProtoObject* target) const
{
    ZBFramedObject::setUpObjectWithSelf(target);
    auto* copy = static_cast<ZBTimelineInstance*>(target);
    copy->setStartTime(startTime_);
    copy->setDuration(duration_);
    copy->setTimelineInstanceTags(tags_);
}

ZBTimelineInstance* ZBTimelineInstance::validInstanceWithContentDuration(double contentDuration) const
{
    double fitted = duration_;
    if (startTime_ + duration_ > contentDuration) {
        if (contentDuration <= startTime_)
            return nullptr;
        fitted = contentDuration - startTime_;
    }
    if (!(fitted > 0))
        return nullptr;
    auto* copy = static_cast<ZBTimelineInstance*>(copyWithZone());
    copy->setDuration(fitted);
    copy->setTimelineEvent(event_);
    return copy;
}

CFArrayRef ZBTimelineInstance::validInstancesWithInstances_contentDuration(CFArrayRef instances, double contentDuration)
{
    CFRef<CFMutableArrayRef> valid = sketchwork::newList();
    for (CFIndex i = 0; i < CFArrayGetCount(instances); ++i) {
        auto* instance = sketchwork::objectAt<ZBTimelineInstance>(instances, i);
        if (!instance)
            continue;
        CFRef<ZBTimelineInstance*> fitted =
            CFRef<ZBTimelineInstance*>::adopt(instance->validInstanceWithContentDuration(contentDuration));
        if (fitted)
            CFArrayAppendValue(valid.get(), static_cast<const NSObject*>(fitted.get()));
    }
    return valid.release();
}

void ZBTimelineInstance::reportChange()
{
    sketchwork::timingChanged();
    if (event_)
        event_->instanceDidChange(this);
}

void ZBTimelineInstance::setStartTime(double seconds)
{
    startTime_ = seconds;
    reportChange();
}

void ZBTimelineInstance::setDuration(double seconds)
{
    duration_ = seconds;
    reportChange();
}

void ZBTimelineInstance::setEndTime(double seconds)
{
    duration_ = seconds - startTime_;
    reportChange();
}

void ZBTimelineInstance::setReopen()
{
    duration_ = 0;
    reportChange();
}

ZBTimeline* ZBTimelineInstance::timeline() const { return event_ ? event_->timeline() : nullptr; }

double ZBTimelineInstance::endTime() const
{
    if (!isOpen())
        return startTime_ + duration_;
    const ZBTimeline* owner = timeline();
    return owner ? owner->currentTime() : 0;
}

double ZBTimelineInstance::validatedStartTime(double seconds) const
{
    return std::isfinite(seconds) && seconds >= 0 ? seconds : 0;
}

double ZBTimelineInstance::validatedDuration(double seconds) const
{
    const double duration = seconds > ZBMinimalInstanceInterval ? seconds : ZBMinimalInstanceInterval;
    const ZBTimeline* owner = timeline();
    const double content = owner ? owner->contentDuration() : 0;
    if (content > 0 && startTime_ + duration > content)
        return std::max(content - startTime_, ZBMinimalInstanceInterval);
    return duration;
}

void ZBTimelineInstance::setStartTimeAndNotify(double seconds)
{
    setStartTime(validatedStartTime(seconds));
    post(ZBTimelineInstanceStartTimeDidChangeNotification);
}

void ZBTimelineInstance::setEndTimeAndNotify(double seconds)
{
    setDuration(validatedDuration(seconds - startTime_));
    post(ZBTimelineInstanceDurationDidChangeNotification);
}

void ZBTimelineInstance::setDurationAndNotify(double seconds)
{
    setDuration(validatedDuration(seconds));
    post(ZBTimelineInstanceDurationDidChangeNotification);
}

void ZBTimelineInstance::setUserStartTime(double seconds)
{
    setUserStartTime_previousStartTime(seconds, startTime_);
}

void ZBTimelineInstance::setUserStartTime_previousStartTime(double seconds, double previous)
{
    if (!isEditable())
        return;
    registerUndo([seconds, previous](ZBFramedObject* self) {
        asInstance(self)->setUserStartTime_previousStartTime(previous, seconds);
    });
    setStartTimeAndNotify(seconds);
}

void ZBTimelineInstance::setUserEndTime(double seconds) { setUserEndTime_previousEndTime(seconds, endTime()); }

void ZBTimelineInstance::setUserEndTime_previousEndTime(double seconds, double previous)
{
    if (!isEditable())
        return;
    registerUndo([seconds, previous](ZBFramedObject* self) {
        asInstance(self)->setUserEndTime_previousEndTime(previous, seconds);
    });
    setEndTimeAndNotify(seconds);
}

void ZBTimelineInstance::setUserDuration(double seconds)
{
    if (!isEditable())
        return;
    registerUndo([old = duration_](ZBFramedObject* self) { asInstance(self)->setUserDuration(old); });
    setDurationAndNotify(seconds);
}

void ZBTimelineInstance::userMoveInstance(double offset) { setUserStartTime(startTime_ + offset); }

bool ZBTimelineInstance::isOverlappingInstance(const ZBTimelineInstance* other) const
{
    const double aStart = startTime_, aEnd = endTime();
    const double bStart = other->startTime_, bEnd = other->endTime();
    return (bStart >= aStart && aEnd > bStart) || (bEnd > aStart && aEnd >= bEnd) || (aStart >= bStart && bEnd >= aEnd);
}

bool ZBTimelineInstance::isEqualToInstance(const ZBTimelineInstance* other) const
{
    if (startTime_ != other->startTime_ || duration_ != other->duration_)
        return false;
    const CFIndex count = countOfTags();
    if (count != other->countOfTags())
        return false;
    for (CFIndex i = 0; i < count; ++i)
        if (CFArrayGetValueAtIndex(tags_, i) != CFArrayGetValueAtIndex(other->tags_, i))
            return false;
    return true;
}

bool ZBTimelineInstance::isEditable() const { return !event_ || event_->isEditable(); }

SInt64 ZBTimelineInstance::instanceIndex() const
{
    if (!event_)
        return 0;
    CFArrayRef list = event_->instances();
    const CFIndex index = CFArrayGetFirstIndexOfValue(list, CFRangeMake(0, CFArrayGetCount(list)),
                                                      static_cast<const NSObject*>(this));
    return index == kCFNotFound ? INT64_MAX : index;
}

CFStringRef ZBTimelineInstance::code() const { return event_ ? event_->codeName() : nullptr; }

void ZBTimelineInstance::addTag(ZBTimelineInstanceTag* tag)
{
    if (!tag)
        return;
    CFArrayAppendValue(tags_, static_cast<const NSObject*>(tag));
    tagHashesFromArchive_ = false;
    if (event_)
        event_->instance_didAddTag(this, tag);
}

void ZBTimelineInstance::addTags(CFArrayRef tags)
{
    CFRef<CFArrayRef> list = sketchwork::copyOfList(tags);
    for (CFIndex i = 0; i < CFArrayGetCount(list); ++i)
        addTag(sketchwork::objectAt<ZBTimelineInstanceTag>(list, i));
}

void ZBTimelineInstance::removeTag(ZBTimelineInstanceTag* tag)
{
    const CFIndex index = CFArrayGetFirstIndexOfValue(tags_, CFRangeMake(0, CFArrayGetCount(tags_)),
                                                      static_cast<const NSObject*>(tag));
    if (!tag || index == kCFNotFound)
        return;
    CFRef<ZBTimelineInstanceTag*> kept = CFRef<ZBTimelineInstanceTag*>::retain(tag);
    CFArrayRemoveValueAtIndex(tags_, index);
    tagHashesFromArchive_ = false;
    if (event_)
        event_->instance_didRemoveTag(this, tag);
}

void ZBTimelineInstance::removeTags(CFArrayRef tags)
{
    CFRef<CFArrayRef> list = sketchwork::copyOfList(tags);
    for (CFIndex i = 0; i < CFArrayGetCount(list); ++i)
        removeTag(sketchwork::objectAt<ZBTimelineInstanceTag>(list, i));
}

void ZBTimelineInstance::addUserTags(CFArrayRef tags)
{
    CFRef<CFArrayRef> list = sketchwork::copyOfList(tags);
    registerUndo([list](ZBFramedObject* self) { asInstance(self)->removeUserTags(list); });
    addTags(list);
    reportChange();
    post(ZBTimelineInstanceDidChangeTagsNotification);
}

void ZBTimelineInstance::removeUserTags(CFArrayRef tags)
{
    CFRef<CFArrayRef> list = sketchwork::copyOfList(tags);
    registerUndo([list](ZBFramedObject* self) { asInstance(self)->addUserTags(list); });
    removeTags(list);
    reportChange();
    post(ZBTimelineInstanceDidChangeTagsNotification);
}

void ZBTimelineInstance::addUserTag(ZBTimelineInstanceTag* tag) { addUserTags(sketchwork::listOf(tag)); }

void ZBTimelineInstance::removeUserTag(ZBTimelineInstanceTag* tag) { removeUserTags(sketchwork::listOf(tag)); }

void ZBTimelineInstance::setTimelineInstanceTags(CFArrayRef tags)
{
    CFMutableArrayRef kept = CFArrayCreateMutableCopy(nullptr, 0, sketchwork::copyOfList(tags));
    CFRelease(tags_);
    tags_ = kept;
    tagHashesFromArchive_ = false;
}

void ZBTimelineInstance::setNotes(CFStringRef notes)
{
    notes_ = CFRef<CFStringRef>::adopt(notes ? CFStringCreateCopy(nullptr, notes) : nullptr);
}

void ZBTimelineInstance::setUserNotes(CFStringRef notes)
{
    if (notes && !sameTexts(notes, notes_.get()))
        changeNotes(notes);
}

void ZBTimelineInstance::changeNotes(CFStringRef notes)
{
    registerUndo([old = notes_](ZBFramedObject* self) { asInstance(self)->changeNotes(old.get()); });
    setNotes(notes);
    reportChange();
    post(ZBTimelineInstanceDidChangeNotesNotification);
}

CFRef<CFStringRef> ZBTimelineInstance::formatValueShort(double seconds)
{
    if (!(seconds >= 0) || !std::isfinite(seconds))
        return CFRef<CFStringRef>::retain(CFSTR(""));
    const long total = std::lround(seconds);
    const long hours = total / 3600;
    const long minutes = (total - 3600 * hours) / 60;
    const long rest = total - 3600 * hours - 60 * minutes;
    if (hours == 0)
        return CFRef<CFStringRef>::adopt(CFStringCreateWithFormat(nullptr, nullptr, CFSTR("%ld%ld:%ld%ld"),
                                                                  minutes / 10, minutes % 10, rest / 10, rest % 10));
    if (hours <= 9)
        return CFRef<CFStringRef>::adopt(CFStringCreateWithFormat(nullptr, nullptr, CFSTR("%ld:%ld%ld:%ld%ld"), hours,
                                                                  minutes / 10, minutes % 10, rest / 10, rest % 10));
    return CFRef<CFStringRef>::adopt(CFStringCreateWithFormat(nullptr, nullptr, CFSTR("%ld%ld:%ld%ld:%ld%ld"),
                                                              hours / 10, hours % 10, minutes / 10, minutes % 10,
                                                              rest / 10, rest % 10));
}

CFStringRef ZBTimelineInstance::objectTitle() const
{
    static const CFStringRef title = sketchwork::localizedString(CFSTR("Timeline Instance")).release();
    return title;
}

NSString* ZBTimelineInstance::copyDescription() const
{
    CFRef<CFStringRef> base = CFRef<CFStringRef>::adopt(ZBFramedObject::copyDescription());
    return const_cast<NSString*>(CFStringCreateWithFormat(
        nullptr, nullptr, CFSTR("%@; id:%ld startTime:%.2f duration:%.2f timelineInstanceTags:%@ timelineEvent:%@"),
        base.get(), static_cast<long>(instanceID_), startTime_, duration_, tags_, static_cast<const NSObject*>(event_)));
}

ZBQueryableObject* ZBTimelineInstance::queryInterface(ZBInterfaceRef interface)
{
    if (interface == ZBFillObjectInterfaceRef())
        return event_;
    if (interface == ZBFramedObjectInterfaceRef())
        return nullptr;
    return ZBFramedObject::queryInterface(interface);
}

bool ZBTimelineInstance::conformsToInterface(ZBInterfaceRef interface) const
{
    static const std::array<ZBInterfaceRef, 2> declared{ZBTimelineInstanceInterfaceRef(), ZBHeldObjectInterfaceRef()};
    return sketchwork::declares(declared, interface) || ZBFramedObject::conformsToInterface(interface);
}

const char* ZBTimelineInstance::classNameForKeyedArchiver() const { return "ZBTimelineInstance"; }

void ZBTimelineInstance::encodeWithCoder(NSCoder* coder) const
{
    ZBFramedObject::encodeWithCoder(coder);
    coder->encodeInt64_forKey(instanceID_, ZBTimelineInstanceIDKey);
    coder->encodeDouble_forKey(startTime_, ZBTimelineInstanceStartTimeKey);
    coder->encodeDouble_forKey(duration_, ZBTimelineInstanceDurationKey);
    if (!tagHashesFromArchive_) {
        tagHashes_.clear();
        for (CFIndex i = 0; i < CFArrayGetCount(tags_); ++i)
            tagHashes_.push_back(static_cast<const NSObject*>(CFArrayGetValueAtIndex(tags_, i))->hash());
    }
    CFRef<CFMutableArrayRef> hashes = sketchwork::newList();
    for (const UInt64 tagHash : tagHashes_) {
        const auto hash = static_cast<SInt64>(tagHash);
        CFRef<CFNumberRef> number = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberSInt64Type, &hash));
        CFArrayAppendValue(hashes.get(), number.get());
    }
    coder->encodeObject_forKey(hashes.get(), ZBTimelineInstanceTagHashesKey);
    coder->encodeObject_forKey(notes_.get(), ZBTimelineInstanceNotesKey);
}

double ZBTimelineInstance::decodeTime(NSCoder* decoder, CFStringRef key) const
{
    const double value = decoder->decodeDoubleForKey(key);
    if (std::isfinite(value))
        return value;
    platform::developerLog(platform::LogLevel::Warning, "sketchwork", "Warning: %s: %s is not a finite time, read as 0",
                           classNameForKeyedArchiver(), CFStringToUTF8(key).c_str());
    return 0;
}

void ZBTimelineInstance::initWithCoder(NSCoder* decoder)
{
    ZBFramedObject::initWithCoder(decoder);
    instanceID_ = decoder->decodeInt64ForKey(ZBTimelineInstanceIDKey);
    startTime_ = decodeTime(decoder, ZBTimelineInstanceStartTimeKey);
    duration_ = decodeTime(decoder, ZBTimelineInstanceDurationKey);
    sketchwork::timingChanged();
    if (duration_ < 0) {
        platform::developerLog(platform::LogLevel::Warning, "sketchwork",
                               "Warning: ZBTimelineInstance: negative duration read as 0");
        duration_ = 0;
    }
    tagHashes_.clear();
    auto* hashes = static_cast<CFArrayRef>(decoder->decodeObjectOfClasses_forKey(
        {&kNSArrayArchiveClass, &kNSNumberArchiveClass}, ZBTimelineInstanceTagHashesKey));
    for (CFIndex i = 0; i < CFArrayGetCount(hashes); ++i) {
        const void* value = CFArrayGetValueAtIndex(hashes, i);
        SInt64 hash = 0;
        if (CFGetTypeID(value) == CFNumberGetTypeID()
            && CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberSInt64Type, &hash))
            tagHashes_.push_back(static_cast<UInt64>(hash));
    }
    tagHashesFromArchive_ = !tagHashes_.empty();
    setNotes(static_cast<CFStringRef>(decoder->decodeObjectOfClass_forKey(kNSStringArchiveClass, ZBTimelineInstanceNotesKey)));
}

CFTypeID ZBTimelineInstance::typeID() const { return kTimelineInstanceTypeID; }
