#include "drawing/sketchwork/timeline_event.h"

#include "drawing/sketchwork/fill.h"
#include "drawing/sketchwork/layer_object.h"
#include "drawing/sketchwork/library_archive.h"
#include "drawing/sketchwork/localization.h"
#include "drawing/sketchwork/object_list.h"
#include "drawing/sketchwork/timeline.h"
#include "platform/appkit/services/undo_manager.h"
#include "platform/cf/number.h"

#include <algorithm>

const CFStringRef ZBTimelineEventDidAddInstancesNotification = CFSTR("ZBTimelineEventDidAddInstancesNotification");
const CFStringRef ZBTimelineEventDidRemoveInstancesNotification = CFSTR("ZBTimelineEventDidRemoveInstancesNotification");
const CFStringRef ZBTimelineEventDidAlterInstancesNotification = CFSTR("ZBTimelineEventDidAlterInstancesNotification");
const CFStringRef ZBCodeNameDidChangeNotification = CFSTR("ZBCodeNameDidChangeNotification");
const CFStringRef ZBCodeEventCaptionAttributesDidChangeNotification = CFSTR("ZBCodeEventCaptionAttributesDidChangeNotification");

const CFStringRef ZBTimelineEventHashCodingKey = CFSTR("ZBTimelineEventHashCodingKey");
const CFStringRef ZBTimelineEventInstancesKey = CFSTR("ZBTimelineEventInstancesKey");
const CFStringRef ZBTimelineEventCodeNameTextObjectKey = CFSTR("ZBTimelineEventCodeNameTextObjectKey");
const CFStringRef ZBTimelineEventFillColorKey = CFSTR("ZBTimelineEventFillColorKey");

const NSKeyedArchiveClass kZBTimelineEventArchiveClass{"ZBTimelineEvent", sketchwork::decodeNew<ZBTimelineEvent>};

namespace {

constexpr CFTypeID kTimelineEventTypeID = 0x5A425445;   // 'ZBTE'

ZBTimelineInstance* instanceAt(CFArrayRef list, CFIndex index)
{
    return sketchwork::objectAt<ZBTimelineInstance>(list, index);
}

const NSObject* asListed(const ZBTimelineInstance* instance) { return static_cast<const NSObject*>(instance); }

bool equalTexts(CFStringRef a, CFStringRef b) { return a == b || (a && b && CFEqual(a, b)); }

CFComparisonResult byStartTime(const void* a, const void* b, void*)
{
    const double left = static_cast<const ZBTimelineInstance*>(static_cast<const NSObject*>(a))->startTime();
    const double right = static_cast<const ZBTimelineInstance*>(static_cast<const NSObject*>(b))->startTime();
    return left < right ? kCFCompareLessThan : left > right ? kCFCompareGreaterThan : kCFCompareEqualTo;
}

}  // namespace

ZBTimelineEvent::ZBTimelineEvent()
    : instances_(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks)),
      caption_(CFRef<ZBTextObject*>::adopt(new ZBTextObject(sketchwork::localizedString(CFSTR("New Event")).get()))),
      fillColor_(CFRef<ZBColor*>::adopt(ZBColor::colorWithHue_saturation_brightness_alpha(205.0 / 360.0, 0.7, 0.9, 1.0)))
{
}

ZBTimelineEvent::~ZBTimelineEvent()
{
    for (CFIndex i = 0; i < CFArrayGetCount(instances_); ++i)
        if (ZBTimelineInstance* instance = instanceAt(instances_, i); instance->timelineEvent() == this)
            instance->setTimelineEvent(nullptr);
    CFRelease(instances_);
}

ZBTimelineEvent* ZBTimelineEvent::event() { return new ZBTimelineEvent(); }

ZBProtoObject* ZBTimelineEvent::newObject() const { return new ZBTimelineEvent(); }

void ZBTimelineEvent::setUpObjectWithSelf(ZBProtoObject* target) const
{
    ZBProtoObject::setUpObjectWithSelf(target);
    auto* copy = static_cast<ZBTimelineEvent*>(target);
    copy->caption_ = CFRef<ZBTextObject*>::adopt(static_cast<ZBTextObject*>(caption_->copyWithZone()));
    copy->setFillColor(fillColor());
}

void ZBTimelineEvent::post(CFStringRef name, CFStringRef key, CFTypeRef value)
{
    sketchwork::postNotification(name, this, key, value);
}

void ZBTimelineEvent::registerUndo(std::function<void(ZBTimelineEvent* self)> action)
{
    if (NSUndoManager* undo = undoManager())
        undo->registerUndoWithTarget_handler(
            this, [self = CFRef<ZBTimelineEvent*>::retain(this), action = std::move(action)] { action(self.get()); });
}

void ZBTimelineEvent::setActionName(CFStringRef key)
{
    if (NSUndoManager* undo = undoManager())
        undo->setActionName(sketchwork::localizedString(key));
}

void ZBTimelineEvent::updateSorting()
{
    sketchwork::timingChanged();
    CFArraySortValues(instances_, CFRangeMake(0, CFArrayGetCount(instances_)), byStartTime, nullptr);
}

void ZBTimelineEvent::addInstance(ZBTimelineInstance* instance)
{
    instance->setUndoManager(undoManager());
    instance->setTimelineEvent(this);
    CFArrayAppendValue(instances_, asListed(instance));
    updateSorting();
    if (timeline_)
        timeline_->event_didAddInstance(this, instance);
}

void ZBTimelineEvent::removeInstance(ZBTimelineInstance* instance)
{
    CFRef<ZBTimelineInstance*> kept = CFRef<ZBTimelineInstance*>::retain(instance);
    if (timeline_)
        timeline_->event_didRemoveInstance(this, instance);
    sketchwork::removeFromList(instances_, asListed(instance));
    updateSorting();
}

void ZBTimelineEvent::addUserInstances(CFArrayRef instances)
{
    CFRef<CFArrayRef> list = sketchwork::copyOfList(instances);
    registerUndo([list](ZBTimelineEvent* self) { self->removeUserInstances(list); });
    for (CFIndex i = 0; i < CFArrayGetCount(list); ++i)
        if (ZBTimelineInstance* instance = instanceAt(list, i))
            addInstance(instance);
    post(ZBTimelineEventDidAddInstancesNotification, ZBTimelineEventInstancesKey, list.get());
}

void ZBTimelineEvent::removeUserInstances(CFArrayRef instances)
{
    CFRef<CFArrayRef> list = sketchwork::copyOfList(instances);
    registerUndo([list](ZBTimelineEvent* self) { self->addUserInstances(list); });
    for (CFIndex i = 0; i < CFArrayGetCount(list); ++i)
        if (ZBTimelineInstance* instance = instanceAt(list, i))
            removeInstance(instance);
    post(ZBTimelineEventDidRemoveInstancesNotification, ZBTimelineEventInstancesKey, list.get());
}

void ZBTimelineEvent::addUserInstance(ZBTimelineInstance* instance) { addUserInstances(sketchwork::listOf(instance)); }

void ZBTimelineEvent::removeUserInstance(ZBTimelineInstance* instance)
{
    removeUserInstances(sketchwork::listOf(instance));
}

void ZBTimelineEvent::beginAddingInstance(ZBTimelineInstance* instance)
{
    addInstance(instance);
    post(ZBTimelineEventDidAddInstancesNotification, ZBTimelineEventInstancesKey, sketchwork::listOf(instance).get());
}

void ZBTimelineEvent::rollbackAddingInstance(ZBTimelineInstance* instance)
{
    CFRef<CFArrayRef> list = sketchwork::listOf(instance);
    removeInstance(instance);
    post(ZBTimelineEventDidRemoveInstancesNotification, ZBTimelineEventInstancesKey, list.get());
}

void ZBTimelineEvent::commitAddingInstance(ZBTimelineInstance* instance)
{
    CFRef<ZBTimelineInstance*> kept = CFRef<ZBTimelineInstance*>::retain(instance);
    rollbackAddingInstance(instance);
    addUserInstance(instance);
}

CFArrayRef ZBTimelineEvent::instancesOverlappingInstance(const ZBTimelineInstance* instance) const
{
    CFRef<CFMutableArrayRef> overlapping = sketchwork::newList();
    for (CFIndex i = 0; i < CFArrayGetCount(instances_); ++i)
        if (ZBTimelineInstance* held = instanceAt(instances_, i); held->isOverlappingInstance(instance))
            CFArrayAppendValue(overlapping.get(), asListed(held));
    return overlapping.release();
}

void ZBTimelineEvent::mergeUserInstances(CFArrayRef instances)
{
    CFRef<CFArrayRef> list = sketchwork::copyOfList(instances);
    for (CFIndex n = 0; n < CFArrayGetCount(list); ++n) {
        ZBTimelineInstance* merged = instanceAt(list, n);
        if (!merged)
            continue;
        bool equal = false;
        for (CFIndex i = 0; i < CFArrayGetCount(instances_) && !equal; ++i)
            equal = instanceAt(instances_, i)->isEqualToInstance(merged);
        if (equal)
            continue;
        CFRef<CFArrayRef> overlapping = CFRef<CFArrayRef>::adopt(instancesOverlappingInstance(merged));
        if (CFArrayGetCount(overlapping) > 0) {
            double start = merged->startTime();
            double end = merged->endTime();
            for (CFIndex i = 0; i < CFArrayGetCount(overlapping); ++i) {
                ZBTimelineInstance* absorbed = instanceAt(overlapping, i);
                start = std::min(start, absorbed->startTime());
                end = std::max(end, absorbed->endTime());
                merged->addTags(absorbed->timelineInstanceTags());
                removeUserInstance(absorbed);
            }
            merged->setStartTime(start);
            merged->setEndTime(end);
        }
        addUserInstance(merged);
    }
}

void ZBTimelineEvent::instanceDidChange(ZBTimelineInstance* instance)
{
    updateSorting();
    if (timeline_)
        timeline_->event_didAlterInstance(this, instance);
    post(ZBTimelineEventDidAlterInstancesNotification, ZBTimelineEventInstancesKey, sketchwork::listOf(instance).get());
}

void ZBTimelineEvent::instance_didAddTag(ZBTimelineInstance* instance, ZBTimelineInstanceTag* tag)
{
    if (timeline_)
        timeline_->instance_didAddTag(instance, tag);
}

void ZBTimelineEvent::instance_didRemoveTag(ZBTimelineInstance* instance, ZBTimelineInstanceTag* tag)
{
    if (timeline_)
        timeline_->instance_didRemoveTag(instance, tag);
}

bool ZBTimelineEvent::isOpen() const
{
    for (CFIndex i = 0; i < CFArrayGetCount(instances_); ++i)
        if (instanceAt(instances_, i)->isOpen())
            return true;
    return false;
}

CFIndex ZBTimelineEvent::numOfClosedInstance() const { return numberOfInstances() - (isOpen() ? 1 : 0); }

double ZBTimelineEvent::totalTimeOfInstances() const
{
    double total = 0;
    for (CFIndex i = 0; i < CFArrayGetCount(instances_); ++i)
        total += instanceAt(instances_, i)->duration();
    return total;
}

double ZBTimelineEvent::timeSinceLastInstanceOpened() const
{
    const CFIndex count = CFArrayGetCount(instances_);
    return count ? instanceAt(instances_, count - 1)->duration() : 0;
}

CFIndex ZBTimelineEvent::numberOfPopupTags_isDistinct(const ZBTimelineInstanceTag* tag, bool distinct) const
{
    CFIndex count = 0;
    for (CFIndex i = 0; i < CFArrayGetCount(instances_); ++i) {
        CFArrayRef tags = instanceAt(instances_, i)->timelineInstanceTags();
        const CFIndex occurrences =
            CFArrayGetCountOfValue(tags, CFRangeMake(0, CFArrayGetCount(tags)), static_cast<const NSObject*>(tag));
        count += distinct ? std::min<CFIndex>(occurrences, 1) : occurrences;
    }
    return count;
}

bool ZBTimelineEvent::canObjectBeRemoved(const ZBTimelineInstance*) const
{
    return timeline_ && timeline_->isEditable();
}

bool ZBTimelineEvent::isEditable() const { return !timeline_ || timeline_->isEditable(); }

void ZBTimelineEvent::setUserColor(ZBColor* color)
{
    registerUndo([old = fillColor_](ZBTimelineEvent* self) { self->setUserColor(old.get()); });
    setFillColor(color);
    post(ZBFillObjectDidChangeNotification);
}

CFArrayRef ZBTimelineEvent::availableFillTypes() const
{
    const SInt32 colour = ZBFillTypeColor;
    CFRef<CFNumberRef> number = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberSInt32Type, &colour));
    const void* values[] = {number.get()};
    return CFArrayCreate(nullptr, values, 1, &kCFTypeArrayCallBacks);
}

void ZBTimelineEvent::setFillColor(ZBColor* color)
{
    if (color)
        fillColor_ = CFRef<ZBColor*>::retain(color);
}

CFStringRef ZBTimelineEvent::codeNameDescription() const
{
    static const CFStringRef description = sketchwork::localizedString(CFSTR("Timeline Event Name")).release();
    return description;
}

void ZBTimelineEvent::setUserCodeName(CFStringRef name)
{
    if (equalTexts(name, codeName()))
        return;
    CFRef<CFStringRef> old = CFRef<CFStringRef>::retain(codeName());
    registerUndo([old](ZBTimelineEvent* self) { self->setUserCodeName(old.get()); });
    setActionName(CFSTR("Code Name"));
    setCodeName(name);
    post(ZBCodeNameDidChangeNotification);
    if (timeline_)
        timeline_->eventDidChangeCodeName_withOldCodeName(this, old.get());
}

void ZBTimelineEvent::setUserCodeNameFontName(CFStringRef name)
{
    if (equalTexts(name, codeNameFontName()))
        return;
    registerUndo([old = CFRef<CFStringRef>::retain(codeNameFontName())](ZBTimelineEvent* self) { self->setUserCodeNameFontName(old.get()); });
    setActionName(CFSTR("Change Font"));
    setCodeNameFontName(name);
    post(ZBCodeNameDidChangeNotification);
}

void ZBTimelineEvent::setUserCodeNameFontSize(double size)
{
    if (size == codeNameFontSize())
        return;
    registerUndo([old = codeNameFontSize()](ZBTimelineEvent* self) { self->setUserCodeNameFontSize(old); });
    setActionName(CFSTR("Change Font"));
    setCodeNameFontSize(size);
    post(ZBCodeNameDidChangeNotification);
}

void ZBTimelineEvent::setUserCodeNameColor(ZBColor* color)
{
    if (color == codeNameColor() || (color && codeNameColor() && color->isEqualToColor(codeNameColor())))
        return;
    registerUndo([old = CFRef<ZBColor*>::retain(codeNameColor())](ZBTimelineEvent* self) { self->setUserCodeNameColor(old.get()); });
    setActionName(CFSTR("Change Font"));
    setCodeNameColor(color);
    post(ZBCodeNameDidChangeNotification);
}

void ZBTimelineEvent::setUserOtherCodeNameAttributes(CFDictionaryRef attributes)
{
    registerUndo([old = CFRef<CFDictionaryRef>::retain(otherCodeNameAttributes())](ZBTimelineEvent* self) {
        self->setUserOtherCodeNameAttributes(old.get());
    });
    setActionName(CFSTR("Change Font"));
    setOtherCodeNameAttributes(attributes);
    post(ZBCodeEventCaptionAttributesDidChangeNotification);
}

ZBSortMasterInterface* ZBTimelineEvent::sortMaster() const { return timeline_; }

CFStringRef ZBTimelineEvent::copyUniqueId() const
{
    return CFStringCreateWithFormat(nullptr, nullptr, CFSTR("%@ %ld"), codeName(), static_cast<long>(identityHash()));
}

void ZBTimelineEvent::setUndoManager(NSUndoManager* undoManager)
{
    ZBProtoObject::setUndoManager(undoManager);
    for (CFIndex i = 0; i < CFArrayGetCount(instances_); ++i)
        instanceAt(instances_, i)->setUndoManager(undoManager);
}

CFStringRef ZBTimelineEvent::objectTitle() const
{
    static const CFStringRef title = sketchwork::localizedString(CFSTR("Timeline Event")).release();
    return title;
}

NSString* ZBTimelineEvent::copyDescription() const
{
    CFRef<CFStringRef> base = CFRef<CFStringRef>::adopt(ZBProtoObject::copyDescription());
    return const_cast<NSString*>(CFStringCreateWithFormat(nullptr, nullptr, CFSTR("%@; %@; orderIndex:%ld"), base.get(),
                                                          codeName(), static_cast<long>(orderIndex_)));
}

ZBQueryableObject* ZBTimelineEvent::queryInterface(ZBInterfaceRef interface)
{
    if (interface != ZBTimelineInstanceInterfaceRef())
        return ZBProtoObject::queryInterface(interface);
    CFRef<ZBLayerObject*> group = CFRef<ZBLayerObject*>::adopt(new ZBLayerObject(instances_));
    return group->queryInterface(interface);
}

bool ZBTimelineEvent::conformsToInterface(ZBInterfaceRef interface) const
{
    static const std::array<ZBInterfaceRef, 5> declared{ZBFillObjectInterfaceRef(), ZBCodeNameInterfaceRef(),
                                                        &sketchwork::kZBSortableItemInterface,
                                                        &sketchwork::kZBHolderInterface, ZBHeldObjectInterfaceRef()};
    return sketchwork::declares(declared, interface) || ZBProtoObject::conformsToInterface(interface);
}

const char* ZBTimelineEvent::classNameForKeyedArchiver() const { return "ZBTimelineEvent"; }

void ZBTimelineEvent::encodeWithCoder(NSCoder* coder) const
{
    coder->encodeInt64_forKey(static_cast<SInt64>(identityHash()), ZBTimelineEventHashCodingKey);
    coder->encodeObject_forKey(instances_, ZBTimelineEventInstancesKey);
    coder->encodeObject_forKey(caption_.get(), ZBTimelineEventCodeNameTextObjectKey);
    coder->encodeObject_forKey(fillColor(), ZBTimelineEventFillColorKey);
}

void ZBTimelineEvent::initWithCoder(NSCoder* decoder)
{
    storedHash_ = static_cast<UInt64>(decoder->decodeInt64ForKey(ZBTimelineEventHashCodingKey));
    CFArrayRef read = sketchwork::decodeObjectList(decoder, ZBTimelineEventInstancesKey);
    for (CFIndex i = 0; i < CFArrayGetCount(read); ++i) {
        ZBTimelineInstance* instance = instanceAt(read, i);
        if (!instance || !(instance->duration() > 0) || instance->timelineEvent())
            continue;
        instance->setTimelineEvent(this);
        CFArrayAppendValue(instances_, asListed(instance));
    }
    updateSorting();
    if (auto* caption = static_cast<ZBTextObject*>(
            decoder->decodeObjectOfClass_forKey(kZBTextObjectArchiveClass, ZBTimelineEventCodeNameTextObjectKey)))
        caption_ = CFRef<ZBTextObject*>::retain(caption);
    setFillColor(static_cast<ZBColor*>(decoder->decodeObjectOfClass_forKey(kZBColorArchiveClass, ZBTimelineEventFillColorKey)));
}

CFTypeID ZBTimelineEvent::typeID() const { return kTimelineEventTypeID; }
