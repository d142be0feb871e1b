#include "drawing/sketchwork/managing_timeline.h"

#include "drawing/sketchwork/library_archive.h"
#include "drawing/sketchwork/object_list.h"

const double ZBManagingTimelineDefaultInstanceDuration = 3.0;
const double ZBManagingTimelineMinimalInstanceDuration = 0.1;
const CFStringRef ZBManagingTimelineEventObjectHashCodingKey = CFSTR("ZBManagingTimelineEventObjectHashCodingKey");

const NSKeyedArchiveClass kZBManagingTimelineArchiveClass{"ZBManagingTimeline",
                                                          sketchwork::decodeNew<ZBManagingTimeline>};
const NSKeyedArchiveClass kZBManagingTimelineEventArchiveClass{"ZBManagingTimelineEvent",
                                                               sketchwork::decodeNew<ZBManagingTimelineEvent>};

namespace {

constexpr CFTypeID kManagingTimelineTypeID = 0x5A424D54;        // 'ZBMT'
constexpr CFTypeID kManagingTimelineEventTypeID = 0x5A424D45;   // 'ZBME'

// Visible when the span holds the time or ends exactly at it.
// Without branches: a drawing's timeline tests every object's spans at each time.
bool showsAt(double start, double duration, double seconds)
{
    const double end = start + duration;
    return ((start <= seconds) & (seconds < end)) | (end == seconds);
}

const ZBTimelineInstance* spanAt(CFArrayRef spans, CFIndex index)
{
    return static_cast<const ZBTimelineInstance*>(static_cast<const NSObject*>(CFArrayGetValueAtIndex(spans, index)));
}

template <typename Interface>
Interface* lookUp(ZBFramedObject* object, ZBInterfaceRef interface)
{
    return object ? dynamic_cast<Interface*>(object->queryInterface(interface)) : nullptr;
}

}  // namespace

ZBManagingTimelineEvent::ZBManagingTimelineEvent(ZBFramedObject* managedObject)
{
    setManagedObject(managedObject);
    if (managedObject)
        setCodeName(managedObject->objectTitle());
}

ZBManagingTimelineEvent::~ZBManagingTimelineEvent() { stopObserving(); }

ZBManagingTimelineEvent* ZBManagingTimelineEvent::eventWithManagedObject(ZBFramedObject* managedObject)
{
    return new ZBManagingTimelineEvent(managedObject);
}

ZBProtoObject* ZBManagingTimelineEvent::newObject() const { return new ZBManagingTimelineEvent(); }

void ZBManagingTimelineEvent::stopObserving()
{
    NSNotificationCenter::defaultCenter()->removeObserver(observer_);
    observer_ = 0;
}

void ZBManagingTimelineEvent::setManagedObject(ZBFramedObject* managedObject)
{
    if (managedObject == managedObject_.get())
        return;
    stopObserving();
    managedObject_ = CFRef<ZBFramedObject*>::retain(managedObject);
    sketchwork::timingChanged();
    NSNotificationCenter* centre = NSNotificationCenter::defaultCenter();
    const void* sender = managedObject;
    if (lookUp<ZBFillObjectInterface>(managedObject, ZBFillObjectInterfaceRef()))
        observer_ = centre->addObserver(ZBFillObjectDidChangeNotification, sender,
                                        [this](const NSNotification&) { managedObjectDidChangeFill(); });
    else if (lookUp<ZBStrokeObjectInterface>(managedObject, ZBStrokeObjectInterfaceRef()))
        observer_ = centre->addObserver(ZBStrokeObjectDidChangeNotification, sender,
                                        [this](const NSNotification&) { managedObjectDidChangeStroke(); });
}

void ZBManagingTimelineEvent::manageObjectWithTime(double seconds)
{
    if (!managedObject_)
        return;
    bool visible = false;
    CFArrayRef spans = instances();
    for (CFIndex i = 0, count = CFArrayGetCount(spans); i < count && !visible; ++i) {
        const ZBTimelineInstance* span = spanAt(spans, i);
        visible = showsAt(span->startTime(), span->duration(), seconds);
    }
    managedObject_->setAnimatedVisible(visible);
}

void ZBManagingTimelineEvent::setTimeline(ZBTimeline* timeline)
{
    ZBTimelineEvent::setTimeline(timeline);
    manageObjectWithTime(timeline ? timeline->currentTime() : 0);
}

void ZBManagingTimelineEvent::addInstance(ZBTimelineInstance* instance)
{
    ZBTimelineEvent::addInstance(instance);
    manageObjectWithTime(timeline() ? timeline()->currentTime() : 0);
}

void ZBManagingTimelineEvent::removeInstance(ZBTimelineInstance* instance)
{
    ZBTimelineEvent::removeInstance(instance);
    manageObjectWithTime(timeline() ? timeline()->currentTime() : 0);
}

bool ZBManagingTimelineEvent::canObjectBeRemoved(const ZBTimelineInstance* instance) const
{
    return ZBTimelineEvent::canObjectBeRemoved(instance) && numberOfInstances() > 1;
}

void ZBManagingTimelineEvent::setUserColor(ZBColor* color)
{
    ZBTimelineEvent::setUserColor(color);
    if (outsideChange_)
        return;
    if (auto* fill = lookUp<ZBFillObjectInterface>(managedObject_.get(), ZBFillObjectInterfaceRef()))
        fill->setUserColor(color);
    else if (auto* stroke = lookUp<ZBStrokeObjectInterface>(managedObject_.get(), ZBStrokeObjectInterfaceRef()))
        stroke->setUserStrokeColor(color);
}

void ZBManagingTimelineEvent::setFillColor(ZBColor* color)
{
    ZBTimelineEvent::setFillColor(color);
    if (color)
        updateCodeNameColorWithColorAndNotify(color);
}

void ZBManagingTimelineEvent::managedObjectDidChangeFill()
{
    auto* fill = lookUp<ZBFillObjectInterface>(managedObject_.get(), ZBFillObjectInterfaceRef());
    outsideChange_ = true;
    setUserColor(fill->color());
    outsideChange_ = false;
}

void ZBManagingTimelineEvent::managedObjectDidChangeStroke()
{
    auto* stroke = lookUp<ZBStrokeObjectInterface>(managedObject_.get(), ZBStrokeObjectInterfaceRef());
    outsideChange_ = true;
    setUserColor(stroke->strokeColor());
    outsideChange_ = false;
}

void ZBManagingTimelineEvent::updateCodeNameColorWithColorAndNotify(ZBColor* color)
{
    double brightness = 0;
    color->getHue_saturation_brightness_alpha(nullptr, nullptr, &brightness, nullptr);
    CFRef<ZBColor*> text = CFRef<ZBColor*>::adopt(brightness >= 0.5 ? ZBColor::blackColor() : ZBColor::whiteColor());
    setCodeNameColor(text.get());
    post(ZBCodeEventCaptionAttributesDidChangeNotification);
}

const char* ZBManagingTimelineEvent::classNameForKeyedArchiver() const { return "ZBManagingTimelineEvent"; }

void ZBManagingTimelineEvent::encodeWithCoder(NSCoder* coder) const
{
    ZBTimelineEvent::encodeWithCoder(coder);
    const UInt64 hash = managedObject_ ? managedObject_->identityHash() : 0;
    coder->encodeInt64_forKey(static_cast<SInt64>(hash), ZBManagingTimelineEventObjectHashCodingKey);
}

void ZBManagingTimelineEvent::initWithCoder(NSCoder* decoder)
{
    ZBTimelineEvent::initWithCoder(decoder);
    managedObjectStoredHash_ = static_cast<UInt64>(decoder->decodeInt64ForKey(ZBManagingTimelineEventObjectHashCodingKey));
    if (numberOfInstances() > 0)
        return;
    CFArrayRef read = sketchwork::decodeObjectList(decoder, ZBTimelineEventInstancesKey);
    for (CFIndex i = 0; i < CFArrayGetCount(read); ++i)
        if (auto* span = sketchwork::objectAt<ZBTimelineInstance>(read, i); span && span->isOpen() && !span->timelineEvent()) {
            span->setDuration(ZBManagingTimelineDefaultInstanceDuration);
            addInstance(span);
            return;
        }
}

CFTypeID ZBManagingTimelineEvent::typeID() const { return kManagingTimelineEventTypeID; }

ZBManagingTimelineEvent* ZBManagingTimeline::managingTimelineEventWithManagableObject(ZBFramedObject* object)
{
    auto* event = ZBManagingTimelineEvent::eventWithManagedObject(object);
    event->setTimeline(this);
    if (auto* fill = lookUp<ZBFillObjectInterface>(object, ZBFillObjectInterfaceRef()))
        event->setFillColor(fill->color());
    else if (auto* stroke = lookUp<ZBStrokeObjectInterface>(object, ZBStrokeObjectInterfaceRef()))
        event->setFillColor(stroke->strokeColor());
    const double now = currentTime();
    const double content = contentDuration();
    double start = now;
    double duration = ZBManagingTimelineDefaultInstanceDuration;
    if (now + duration >= content) {
        duration = content - now;
        if (duration < ZBManagingTimelineMinimalInstanceDuration) {
            duration = ZBManagingTimelineMinimalInstanceDuration;
            start = content - ZBManagingTimelineMinimalInstanceDuration;
        }
    }
    CFRef<ZBTimelineInstance*> span =
        CFRef<ZBTimelineInstance*>::adopt(ZBTimelineInstance::timelineInstanceWithID_startTime_duration(0, start, duration));
    event->addInstance(span.get());
    return event;
}

void ZBManagingTimeline::addUserNotTimedManagableObjects(CFArrayRef objects)
{
    CFRef<CFMutableArrayRef> events = sketchwork::newList();
    for (CFIndex i = 0; i < CFArrayGetCount(objects); ++i)
        if (auto* object = sketchwork::objectAt<ZBFramedObject>(objects, i)) {
            CFRef<ZBManagingTimelineEvent*> event =
                CFRef<ZBManagingTimelineEvent*>::adopt(managingTimelineEventWithManagableObject(object));
            CFArrayAppendValue(events.get(), static_cast<const NSObject*>(event.get()));
        }
    addUserEvents(events.get());
}

void ZBManagingTimeline::removeUserEventsForManagedObjects(CFArrayRef objects)
{
    removeUserEvents(CFRef<CFArrayRef>::adopt(copyEventsWithManagedObjects(objects)));
}

void ZBManagingTimeline::updateShown()
{
    shown_.clear();
    spans_.clear();
    CFArrayRef list = events();
    for (CFIndex i = 0, count = CFArrayGetCount(list); i < count; ++i) {
        auto* event = sketchwork::objectAt<ZBManagingTimelineEvent>(list, i);
        if (!event || !event->managedObject())
            continue;
        const std::size_t first = spans_.size();
        CFArrayRef instances = event->instances();
        for (CFIndex n = 0, spans = CFArrayGetCount(instances); n < spans; ++n) {
            const ZBTimelineInstance* span = spanAt(instances, n);
            spans_.push_back({span->startTime(), span->duration()});
        }
        shown_.push_back({i, event->managedObject(), first, spans_.size()});
    }
    shownGeneration_ = sketchwork::timingGeneration();
}

// From the spans worked out before, as long as nothing changes their timing; an object told of
// its visibility may change it, and the events after it are then read as they are.
void ZBManagingTimeline::updateCurrentTime(double seconds)
{
    if (shownGeneration_ != sketchwork::timingGeneration())
        updateShown();
    const std::uint64_t generation = sketchwork::timingGeneration();
    CFArrayRef list = events();
    const CFIndex count = CFArrayGetCount(list);
    // The lists stay as they are while the timing does: a change of timing ends the loop.
    const Span* spans = spans_.data();
    for (const Shown& entry : shown_) {
        bool visible = false;
        for (std::size_t n = entry.firstSpan; n < entry.endSpan; ++n)
            visible |= showsAt(spans[n].start, spans[n].duration, seconds);
        if (visible == entry.object->isAnimatedVisible())
            continue;
        // Its observers may change the drawing's timing: the rest is then managed event by event.
        const CFIndex index = entry.index;
        entry.object->setAnimatedVisible(visible);
        if (sketchwork::timingGeneration() != generation) {
            for (CFIndex i = index + 1; i < count; ++i)
                if (auto* event = sketchwork::objectAt<ZBManagingTimelineEvent>(list, i))
                    event->manageObjectWithTime(seconds);
            return;
        }
    }
}

CFArrayRef ZBManagingTimeline::copyManagedObjectsWithEvents(CFArrayRef events) const
{
    CFRef<CFMutableArrayRef> objects = sketchwork::newList();
    for (CFIndex i = 0; i < CFArrayGetCount(events); ++i)
        if (auto* event = sketchwork::objectAt<ZBManagingTimelineEvent>(events, i); event && event->managedObject())
            CFArrayAppendValue(objects.get(), static_cast<const NSObject*>(event->managedObject()));
    return objects.release();
}

CFArrayRef ZBManagingTimeline::copyEventsWithManagedObjects(CFArrayRef objects) const
{
    CFRef<CFMutableArrayRef> found = sketchwork::newList();
    CFArrayRef list = events();
    for (CFIndex i = 0; i < CFArrayGetCount(list); ++i)
        if (auto* event = sketchwork::objectAt<ZBManagingTimelineEvent>(list, i);
            event && event->managedObject() && sketchwork::listContains(objects, event->managedObject()))
            CFArrayAppendValue(found.get(), static_cast<const NSObject*>(event));
    return found.release();
}

void ZBManagingTimeline::addEvents(CFArrayRef events)
{
    ZBTimeline::addEvents(events);
    if (drawing_)
        drawing_->addDrawingObjectsAndNotify(CFRef<CFArrayRef>::adopt(copyManagedObjectsWithEvents(events)));
}

void ZBManagingTimeline::removeEvents(CFArrayRef events)
{
    if (drawing_)
        drawing_->removeDrawingObjectsAndNotify(CFRef<CFArrayRef>::adopt(copyManagedObjectsWithEvents(events)));
    ZBTimeline::removeEvents(events);
}

void ZBManagingTimeline::event_didAlterInstance(ZBTimelineEvent* event, ZBTimelineInstance* instance)
{
    ZBTimeline::event_didAlterInstance(event, instance);
    auto* managing = dynamic_cast<ZBManagingTimelineEvent*>(event);
    if (drawing_ && managing && managing->managedObject())
        drawing_->timingAlteredForManagedObject(managing->managedObject());
}

const char* ZBManagingTimeline::classNameForKeyedArchiver() const { return "ZBManagingTimeline"; }

CFTypeID ZBManagingTimeline::typeID() const { return kManagingTimelineTypeID; }
