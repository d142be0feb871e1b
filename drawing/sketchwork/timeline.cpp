#include "drawing/sketchwork/timeline.h"

#include "drawing/sketchwork/layer_object.h"
#include "drawing/sketchwork/library_archive.h"
#include "drawing/sketchwork/localization.h"
#include "drawing/sketchwork/object_list.h"
#include "platform/appkit/services/undo_manager.h"

#include <algorithm>
#include <string>

const CFStringRef ZBTimelineEventsKey = CFSTR("ZBTimelineEventsKey");
const CFStringRef ZBTimelineInstancesKey = CFSTR("ZBTimelineInstancesKey");
const CFStringRef ZBTimelineEventKey = CFSTR("ZBTimelineEventKey");
const CFStringRef ZBTimelineEventOldCodeNameKey = CFSTR("ZBTimelineEventOldCodeNameKey");
const CFStringRef ZBTimelineInstanceTagsKey = CFSTR("ZBTimelineInstanceTagsKey");
const CFStringRef ZBTimelineSortDescriptorsKey = CFSTR("ZBTimelineSortDescriptorsKey");
const CFStringRef ZBTimelineDidAddEventsNotification = CFSTR("ZBTimelineDidAddEventsNotification");
const CFStringRef ZBTimelineDidRemoveEventsNotification = CFSTR("ZBTimelineDidRemoveEventsNotification");
const CFStringRef ZBTimelineSortingDidChangeNotification = CFSTR("ZBTimelineSortingDidChangeNotification");
const CFStringRef ZBTimelineDidAddInstancesNotification = CFSTR("ZBTimelineDidAddInstancesNotification");
const CFStringRef ZBTimelineDidRemoveInstancesNotification = CFSTR("ZBTimelineDidRemoveInstancesNotification");
const CFStringRef ZBTimelineDidAlterInstancesNotification = CFSTR("ZBTimelineDidAlterInstancesNotification");
const CFStringRef ZBSubDataModelVersionCodingKey = CFSTR("ZBSubDataModelVersionCodingKey");
const CFStringRef ZBTimelineKey = CFSTR("ZBTimelineKey");
const CFStringRef ZBTimelineQuickLookImageDataKey = CFSTR("ZBTimelineQuickLookImageDataKey");
const CFStringRef ZBTimelineQuickLookScaledImageDataKey = CFSTR("ZBTimelineQuickLookScaledImageDataKey");
const double ZBTimelineScaledQuickLookImageWidth = 512;

const NSKeyedArchiveClass kZBTimelineArchiveClass{"ZBTimeline", sketchwork::decodeNew<ZBTimeline>};

namespace {

constexpr CFTypeID kTimelineTypeID = 0x5A42544C;   // 'ZBTL'

const NSKeyedArchiveClass* instanceTagArchiveClass = nullptr;

ZBTimelineEvent* eventAt(CFArrayRef list, CFIndex index) { return sketchwork::objectAt<ZBTimelineEvent>(list, index); }

ZBSortDescriptor* descriptorAt(CFArrayRef list, CFIndex index)
{
    return sketchwork::objectAt<ZBSortDescriptor>(list, index);
}

template <typename Number>
CFComparisonResult compareNumbers(Number a, Number b)
{
    return a < b ? kCFCompareLessThan : a > b ? kCFCompareGreaterThan : kCFCompareEqualTo;
}

CFStringRef textOrEmpty(CFStringRef text) { return text ? text : CFSTR(""); }

// The two events' order by one descriptor of the allowed keys; equal for any other key.
CFComparisonResult compareByDescriptor(const ZBTimelineEvent* a, const ZBTimelineEvent* b,
                                       const ZBSortDescriptor* descriptor)
{
    if (!descriptor->key())
        return kCFCompareEqualTo;
    const std::string key = CFStringToUTF8(descriptor->key());
    CFComparisonResult result = kCFCompareEqualTo;
    if (key == "codeName") {
        const bool ignoringCase = descriptor->selector() && CFEqual(descriptor->selector(), CFSTR("caseInsensitiveCompare:"));
        result = CFStringCompare(textOrEmpty(a->codeName()), textOrEmpty(b->codeName()),
                                 ignoringCase ? kCFCompareCaseInsensitive : 0);
    } else if (key == "fillColor") {
        result = a->fillColor()->compareByComponents(b->fillColor());
    } else if (key == "numberOfInstances") {
        result = compareNumbers(a->numberOfInstances(), b->numberOfInstances());
    } else if (key == "orderIndex") {
        result = compareNumbers(a->orderIndex(), b->orderIndex());
    }
    return descriptor->isAscending() ? result : static_cast<CFComparisonResult>(-result);
}

CFComparisonResult compareByDescriptors(const void* a, const void* b, void* descriptors)
{
    auto list = static_cast<CFArrayRef>(descriptors);
    const auto* left = dynamic_cast<const ZBTimelineEvent*>(static_cast<const NSObject*>(a));
    const auto* right = dynamic_cast<const ZBTimelineEvent*>(static_cast<const NSObject*>(b));
    for (CFIndex i = 0; i < CFArrayGetCount(list); ++i)
        if (const CFComparisonResult result = compareByDescriptor(left, right, descriptorAt(list, i)))
            return result;
    return kCFCompareEqualTo;
}

ZBSortDescriptor* newDescriptor(CFStringRef name, CFStringRef key, CFStringRef selector)
{
    CFRef<CFStringRef> localized = sketchwork::localizedString(name);
    return ZBSortDescriptor::sortDescriptorWithName_key_ascending_selector(localized.get(), key, true, selector);
}

}  // namespace

void ZBSubDataModel::readModelVersion(NSCoder* decoder)
{
    modelVersion_ = static_cast<UInt64>(decoder->decodeInt64ForKey(ZBSubDataModelVersionCodingKey));
}

void ZBSubDataModel::writeModelVersion(NSCoder* coder) const
{
    coder->encodeInt64_forKey(static_cast<SInt64>(modelVersion_), ZBSubDataModelVersionCodingKey);
}

ZBTimeline::ZBTimeline()
    : events_(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks)),
      tags_(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks)),
      sortDescriptors_(CFArrayCreateMutableCopy(nullptr, 0, CFRef<CFArrayRef>::adopt(copyDefaultSortDescriptors())))
{
}

ZBTimeline::ZBTimeline(CFArrayRef events)
    : events_(CFArrayCreateMutableCopy(nullptr, 0, sketchwork::copyOfList(events))),
      tags_(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks)),
      sortDescriptors_(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks))
{
}

ZBTimeline::~ZBTimeline()
{
    for (CFIndex i = 0; i < CFArrayGetCount(events_); ++i)
        if (ZBTimelineEvent* event = eventAt(events_, i); event && event->timeline() == this)
            event->ZBTimelineEvent::setTimeline(nullptr);   // unlinks without re-evaluating anything
    CFRelease(events_);
    CFRelease(tags_);
    CFRelease(sortDescriptors_);
}

CFArrayRef ZBTimeline::availableSortDescriptors()
{
    static const CFArrayRef available = [] {
        CFMutableArrayRef list = CFArrayCreateMutable(nullptr, 3, &kCFTypeArrayCallBacks);
        for (ZBSortDescriptor* descriptor :
             {newDescriptor(CFSTR("by code"), CFSTR("codeName"), CFSTR("caseInsensitiveCompare:")),
              newDescriptor(CFSTR("by color"), CFSTR("fillColor"), CFSTR("compareByComponents:")),
              newDescriptor(CFSTR("by number of instances"), CFSTR("numberOfInstances"), CFSTR("compare:"))}) {
            CFArrayAppendValue(list, descriptor);
            descriptor->release();
        }
        return list;
    }();
    return available;
}

CFIndex ZBTimeline::indexOfAvailableDescriptorWithName(CFStringRef name)
{
    CFArrayRef available = availableSortDescriptors();
    for (CFIndex i = 0; i < CFArrayGetCount(available); ++i)
        if (name && CFEqual(descriptorAt(available, i)->name(), name))
            return i;
    return -1;
}

CFArrayRef ZBTimeline::copyDefaultSortDescriptors()
{
    CFRef<ZBSortDescriptor*> byCode = CFRef<ZBSortDescriptor*>::adopt(descriptorAt(availableSortDescriptors(), 0)->copyWithZone());
    return sketchwork::listOf(byCode.get()).release();
}

void ZBTimeline::post(CFStringRef name, CFStringRef key, CFTypeRef value)
{
    sketchwork::postNotification(name, this, key, value);
}

void ZBTimeline::registerUndo(std::function<void(ZBTimeline* self)> action)
{
    if (NSUndoManager* undo = undoManager())
        undo->registerUndoWithTarget_handler(
            this, [self = CFRef<ZBTimeline*>::retain(this), action = std::move(action)] { action(self.get()); });
}

void ZBTimeline::countTagsOfEvents(CFArrayRef events, bool up)
{
    for (CFIndex e = 0; e < CFArrayGetCount(events); ++e) {
        CFArrayRef instances = eventAt(events, e)->instances();
        for (CFIndex i = 0; i < CFArrayGetCount(instances); ++i) {
            CFArrayRef tags = sketchwork::objectAt<ZBTimelineInstance>(instances, i)->timelineInstanceTags();
            for (CFIndex t = 0; t < CFArrayGetCount(tags); ++t) {
                auto* tag = sketchwork::objectAt<ZBTimelineInstanceTag>(tags, t);
                up ? increaseReferenceCountOfTimelineInstanceTag(tag) : decreaseReferenceCountOfTimelineInstanceTag(tag);
            }
        }
    }
}

void ZBTimeline::addEvents(CFArrayRef events)
{
    CFRef<CFArrayRef> list = sketchwork::copyOfList(events);
    for (CFIndex i = 0; i < CFArrayGetCount(list); ++i) {
        ZBTimelineEvent* event = eventAt(list, i);
        event->setUndoManager(undoManager());
        event->setTimeline(this);
    }
    // Each event is listed as it receives its index, so that events added together differ.
    for (CFIndex i = 0; i < CFArrayGetCount(list); ++i) {
        setNextOrderIndexIfNecessaryForEvent(eventAt(list, i));
        CFArrayAppendValue(events_, eventAt(list, i));
    }
    updateSorting();
    countTagsOfEvents(list, true);
}

void ZBTimeline::removeEvents(CFArrayRef events)
{
    CFRef<CFArrayRef> list = sketchwork::copyOfList(events);
    countTagsOfEvents(list, false);
    for (CFIndex i = 0; i < CFArrayGetCount(list); ++i)
        sketchwork::removeFromList(events_, eventAt(list, i));
    sketchwork::timingChanged();
}

void ZBTimeline::addEvent(ZBTimelineEvent* event) { addEvents(sketchwork::listOf(event)); }

void ZBTimeline::removeEvent(ZBTimelineEvent* event) { removeEvents(sketchwork::listOf(event)); }

void ZBTimeline::addUserEvents(CFArrayRef events)
{
    CFRef<CFArrayRef> list = sketchwork::copyOfList(events);
    registerUndo([list](ZBTimeline* self) { self->removeUserEvents(list); });
    addEvents(list);
    post(ZBTimelineDidAddEventsNotification, ZBTimelineEventsKey, list.get());
}

void ZBTimeline::removeUserEvents(CFArrayRef events)
{
    CFRef<CFArrayRef> list = sketchwork::copyOfList(events);
    registerUndo([list](ZBTimeline* self) { self->addUserEvents(list); });
    removeEvents(list);
    post(ZBTimelineDidRemoveEventsNotification, ZBTimelineEventsKey, list.get());
}

void ZBTimeline::addUserEvent(ZBTimelineEvent* event) { addUserEvents(sketchwork::listOf(event)); }

void ZBTimeline::removeUserEvent(ZBTimelineEvent* event) { removeUserEvents(sketchwork::listOf(event)); }

void ZBTimeline::addUserBlankEvent()
{
    CFRef<ZBTimelineEvent*> event = CFRef<ZBTimelineEvent*>::adopt(ZBTimelineEvent::event());
    addUserEvent(event.get());
}

void ZBTimeline::removeAllEvents()
{
    CFArrayRemoveAllValues(events_);
    sketchwork::timingChanged();
}

void ZBTimeline::userCloseAllOpenInstances()
{
    const double now = currentTime();
    CFRef<CFArrayRef> events = sketchwork::copyOfList(events_);
    for (CFIndex e = 0; e < CFArrayGetCount(events); ++e) {
        CFRef<CFArrayRef> instances = sketchwork::copyOfList(eventAt(events, e)->instances());
        for (CFIndex i = 0; i < CFArrayGetCount(instances); ++i)
            if (auto* instance = sketchwork::objectAt<ZBTimelineInstance>(instances, i); instance->isOpen())
                instance->setUserEndTime(now);
    }
}

void ZBTimeline::sortByDescriptors()
{
    sketchwork::timingChanged();
    CFArraySortValues(events_, CFRangeMake(0, CFArrayGetCount(events_)), compareByDescriptors, sortDescriptors_);
}

void ZBTimeline::updateSorting()
{
    sketchwork::timingChanged();
    if (CFArrayGetCount(sortDescriptors_) > 0) {
        sortByDescriptors();
        updateCustomSortOrderIndexes();
    } else {
        CFArraySortValues(
            events_, CFRangeMake(0, CFArrayGetCount(events_)),
            [](const void* a, const void* b, void*) {
                return compareNumbers(ZBOrderIndexOfItem(static_cast<const NSObject*>(a)),
                                      ZBOrderIndexOfItem(static_cast<const NSObject*>(b)));
            },
            nullptr);
    }
    post(ZBTimelineSortingDidChangeNotification);
}

void ZBTimeline::updateCustomSortOrderIndexes()
{
    for (CFIndex i = 0; i < CFArrayGetCount(events_); ++i)
        eventAt(events_, i)->setOrderIndex(static_cast<UInt64>(i + 1));
}

CFArrayRef ZBTimeline::copySortDescriptors() const { return CFArrayCreateCopy(nullptr, sortDescriptors_); }

void ZBTimeline::insertSortDescriptor_atIndex(ZBSortDescriptor* descriptor, CFIndex index)
{
    if (!descriptor)
        return;
    CFArrayInsertValueAtIndex(sortDescriptors_, std::clamp<CFIndex>(index, 0, CFArrayGetCount(sortDescriptors_)),
                              descriptor);
    updateSorting();
}

void ZBTimeline::addSortDescriptor(ZBSortDescriptor* descriptor)
{
    insertSortDescriptor_atIndex(descriptor, CFArrayGetCount(sortDescriptors_));
}

void ZBTimeline::removeSortDescriptor(ZBSortDescriptor* descriptor)
{
    CFRef<ZBSortDescriptor*> kept = CFRef<ZBSortDescriptor*>::retain(descriptor);
    sketchwork::removeFromList(sortDescriptors_, descriptor);
    updateSorting();
}

void ZBTimeline::insertUserSortDescriptor_atIndex(ZBSortDescriptor* descriptor, CFIndex index)
{
    CFRef<ZBSortDescriptor*> kept = CFRef<ZBSortDescriptor*>::retain(descriptor);
    registerUndo([kept](ZBTimeline* self) { self->removeUserSortDescriptor(kept.get()); });
    insertSortDescriptor_atIndex(descriptor, index);
}

void ZBTimeline::addUserSortDescriptor(ZBSortDescriptor* descriptor)
{
    insertUserSortDescriptor_atIndex(descriptor, CFArrayGetCount(sortDescriptors_));
}

void ZBTimeline::removeUserSortDescriptor(ZBSortDescriptor* descriptor)
{
    const CFIndex index = CFArrayGetFirstIndexOfValue(sortDescriptors_, CFRangeMake(0, CFArrayGetCount(sortDescriptors_)),
                                                      descriptor);
    if (index == kCFNotFound)
        return;
    CFRef<ZBSortDescriptor*> kept = CFRef<ZBSortDescriptor*>::retain(descriptor);
    registerUndo([kept, index](ZBTimeline* self) { self->insertUserSortDescriptor_atIndex(kept.get(), index); });
    removeSortDescriptor(descriptor);
}

void ZBTimeline::replaceUserDescriptorAtIndex_withDescriptor(CFIndex index, ZBSortDescriptor* descriptor)
{
    if (!descriptor || index < 0 || index >= CFArrayGetCount(sortDescriptors_))
        return;
    CFRef<ZBSortDescriptor*> former = CFRef<ZBSortDescriptor*>::retain(descriptorAt(sortDescriptors_, index));
    registerUndo([former, index](ZBTimeline* self) {
        self->replaceUserDescriptorAtIndex_withDescriptor(index, former.get());
    });
    CFArraySetValueAtIndex(sortDescriptors_, index, descriptor);
    removeDuplicatesOfDescriptor(descriptor);
    updateSorting();
}

void ZBTimeline::setUserDirection_forSortDescriptor(bool ascending, ZBSortDescriptor* descriptor)
{
    CFRef<ZBSortDescriptor*> kept = CFRef<ZBSortDescriptor*>::retain(descriptor);
    registerUndo([kept, former = descriptor->isAscending()](ZBTimeline* self) {
        self->setUserDirection_forSortDescriptor(former, kept.get());
    });
    descriptor->setAscending(ascending);
    updateSorting();
}

void ZBTimeline::removeDuplicatesOfDescriptor(ZBSortDescriptor* descriptor)
{
    for (CFIndex i = 0; i < CFArrayGetCount(sortDescriptors_); ++i)
        if (ZBSortDescriptor* other = descriptorAt(sortDescriptors_, i);
            other != descriptor && other->name() && descriptor->name() && CFEqual(other->name(), descriptor->name())) {
            removeUserSortDescriptor(other);
            return;
        }
}

void ZBTimeline::placeUserEvents_afterEvent(CFArrayRef events, ZBTimelineEvent* event)
{
    CFRef<CFArrayRef> active = CFRef<CFArrayRef>::adopt(copySortDescriptors());
    for (CFIndex i = 0; i < CFArrayGetCount(active); ++i)
        removeUserSortDescriptor(descriptorAt(active, i));
    placeUserItems_afterItem(events, event);
}

void ZBTimeline::setNextOrderIndexIfNecessaryForEvent(ZBTimelineEvent* event)
{
    if (event->orderIndex() == 0)
        event->setOrderIndex(nextOrderIndex());
}

void ZBTimeline::event_didAddInstance(ZBTimelineEvent*, ZBTimelineInstance* instance)
{
    post(ZBTimelineDidAddInstancesNotification, ZBTimelineInstancesKey, sketchwork::listOf(instance).get());
    CFRef<CFArrayRef> tags = sketchwork::copyOfList(instance->timelineInstanceTags());
    for (CFIndex i = 0; i < CFArrayGetCount(tags); ++i)
        increaseReferenceCountOfTimelineInstanceTag(sketchwork::objectAt<ZBTimelineInstanceTag>(tags, i));
}

void ZBTimeline::event_didRemoveInstance(ZBTimelineEvent*, ZBTimelineInstance* instance)
{
    post(ZBTimelineDidRemoveInstancesNotification, ZBTimelineInstancesKey, sketchwork::listOf(instance).get());
    CFRef<CFArrayRef> tags = sketchwork::copyOfList(instance->timelineInstanceTags());
    for (CFIndex i = 0; i < CFArrayGetCount(tags); ++i)
        decreaseReferenceCountOfTimelineInstanceTag(sketchwork::objectAt<ZBTimelineInstanceTag>(tags, i));
}

void ZBTimeline::event_didAlterInstance(ZBTimelineEvent*, ZBTimelineInstance* instance)
{
    post(ZBTimelineDidAlterInstancesNotification, ZBTimelineInstancesKey, sketchwork::listOf(instance).get());
}

void ZBTimeline::instance_didAddTag(ZBTimelineInstance* instance, ZBTimelineInstanceTag* tag)
{
    increaseReferenceCountOfTimelineInstanceTag(tag);
    event_didAlterInstance(instance->timelineEvent(), instance);
}

void ZBTimeline::instance_didRemoveTag(ZBTimelineInstance* instance, ZBTimelineInstanceTag* tag)
{
    decreaseReferenceCountOfTimelineInstanceTag(tag);
    event_didAlterInstance(instance->timelineEvent(), instance);
}

void ZBTimeline::increaseReferenceCountOfTimelineInstanceTag(ZBTimelineInstanceTag* tag)
{
    if (!tag)
        return;
    if (!tag->isReferred())
        CFArrayAppendValue(tags_, tag);
    tag->increaseReferenceCount();
}

void ZBTimeline::decreaseReferenceCountOfTimelineInstanceTag(ZBTimelineInstanceTag* tag)
{
    if (!tag)
        return;
    tag->decreaseReferenceCount();
    if (!tag->isReferred())
        sketchwork::removeFromList(tags_, tag);
}

void ZBTimeline::eventDidChangeCodeName_withOldCodeName(ZBTimelineEvent* event, CFStringRef oldCodeName)
{
    const void* keys[] = {ZBTimelineEventKey, ZBTimelineEventOldCodeNameKey};
    const void* values[] = {static_cast<const NSObject*>(event), textOrEmpty(oldCodeName)};
    CFRef<CFDictionaryRef> info = CFRef<CFDictionaryRef>::adopt(
        CFDictionaryCreate(nullptr, keys, values, 2, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    NSNotificationCenter::defaultCenter()->postNotificationName(ZBCodeNameDidChangeNotification, this, info.get());
}

void ZBTimeline::setUndoManager(NSUndoManager* undoManager)
{
    ZBSubDataModel::setUndoManager(undoManager);
    for (CFIndex i = 0; i < CFArrayGetCount(events_); ++i)
        eventAt(events_, i)->setUndoManager(undoManager);
}

ZBQueryableObject* ZBTimeline::queryInterface(ZBInterfaceRef interface)
{
    if (interface != ZBTimelineInstanceInterfaceRef())
        return ZBSubDataModel::queryInterface(interface);
    CFRef<ZBLayerObject*> group = CFRef<ZBLayerObject*>::adopt(new ZBLayerObject(events_));
    return group->queryInterface(interface);
}

bool ZBTimeline::conformsToInterface(ZBInterfaceRef interface) const
{
    static const std::array<ZBInterfaceRef, 2> declared{&sketchwork::kZBSortMasterInterface,
                                                        &sketchwork::kZBHolderInterface};
    return sketchwork::declares(declared, interface) || ZBSubDataModel::conformsToInterface(interface);
}

const char* ZBTimeline::classNameForKeyedArchiver() const { return "ZBTimeline"; }

void ZBTimeline::encodeWithCoder(NSCoder* coder) const
{
    coder->encodeObject_forKey(events_, ZBTimelineEventsKey);
    coder->encodeObject_forKey(tags_, ZBTimelineInstanceTagsKey);
    coder->encodeObject_forKey(sortDescriptors_, ZBTimelineSortDescriptorsKey);
}

void ZBTimeline::initWithCoder(NSCoder* decoder)
{
    CFArrayRef read = sketchwork::decodeObjectList(decoder, ZBTimelineEventsKey);
    for (CFIndex i = 0; i < CFArrayGetCount(read); ++i) {
        ZBTimelineEvent* event = eventAt(read, i);
        if (!event || event->timeline())
            continue;
        event->setTimeline(this);
        CFArrayAppendValue(events_, event);
    }
    sketchwork::timingChanged();
    updateCustomSortOrderIndexes();
    readTags(decoder);
    CFArrayRemoveAllValues(sortDescriptors_);
    if (!decoder->containsValueForKey(ZBTimelineSortDescriptorsKey)) {
        CFArrayAppendArray(sortDescriptors_, CFRef<CFArrayRef>::adopt(copyDefaultSortDescriptors()), CFRangeMake(0, 1));
        return;
    }
    CFArrayRef descriptors = sketchwork::decodeObjectList(decoder, ZBTimelineSortDescriptorsKey);
    for (CFIndex i = 0; i < CFArrayGetCount(descriptors); ++i)
        if (ZBSortDescriptor* descriptor = descriptorAt(descriptors, i))
            CFArrayAppendValue(sortDescriptors_, descriptor);
}

void ZBTimeline::setInstanceTagArchiveClass(const NSKeyedArchiveClass* tagClass) { instanceTagArchiveClass = tagClass; }

void ZBTimeline::readTags(NSCoder* decoder)
{
    if (!instanceTagArchiveClass)
        return;
    auto* read = dynamic_cast<CFArrayRef>(
        decoder->decodeObjectOfClasses_forKey({&kNSArrayArchiveClass, instanceTagArchiveClass}, ZBTimelineInstanceTagsKey));
    for (CFIndex i = 0; i < CFArrayGetCount(read); ++i)
        if (auto* tag = sketchwork::objectAt<ZBTimelineInstanceTag>(read, i); tag && !sketchwork::listContains(tags_, tag))
            CFArrayAppendValue(tags_, tag);
}

CFTypeID ZBTimeline::typeID() const { return kTimelineTypeID; }
