#include "drawing/kq_drawing.h"

#include "core/cocoa_support.h"
#include "drawing/sketchwork/angle.h"
#include "drawing/sketchwork/object_list.h"
#include "drawing/sketchwork/ruler.h"
#include "drawing/sketchwork/shaped_object.h"
#include "drawing/sketchwork/spline.h"
#include "drawing/sketchwork/text_box.h"
#include "drawing/sketchwork/timeline_instance.h"
#include "platform/appkit/services/key_value_observing.h"
#include "platform/cf/string.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <string>

namespace {

constexpr CFTypeID kDrawingTypeID = 0x4B514457;   // 'KQDW'

const CFStringRef kBackgroundFillKey = CFSTR("backgroundFill");
const CFStringRef kSizeKey = CFSTR("size");
const CFStringRef kDurationKey = CFSTR("duration");
const CFStringRef kMaintainAspectRatioKey = CFSTR("maintainAspectRatio");
const CFStringRef kTemporaryDrawingObjectsKey = CFSTR("temporaryDrawingObjects");
const CFStringRef kRefusedKey = CFSTR("drawing");

// The "{w, h}" text of a size, as the coder writes sizes.
CFRef<CFStringRef> sizeText(CGSize size)
{
    const std::string text = "{" + std::to_string(size.width) + ", " + std::to_string(size.height) + "}";
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
}

// The size of a "{w, h}" text; null when the text is not one.
std::optional<CGSize> sizeOfText(const std::string& text)
{
    if (text.size() < 5 || text.front() != '{' || text.back() != '}')
        return std::nullopt;
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos)
        return std::nullopt;
    const auto number = [](const char* first, const char* last) -> std::optional<double> {
        while (first < last && *first == ' ')
            ++first;
        double value = 0;
        const auto [end, error] = std::from_chars(first, last, value);
        return error == std::errc() && end == last ? std::optional<double>(value) : std::nullopt;
    };
    const auto width = number(text.data() + 1, text.data() + comma);
    const auto height = number(text.data() + comma + 1, text.data() + text.size() - 1);
    if (!width || !height)
        return std::nullopt;
    return CGSizeMake(*width, *height);
}

ZBManagingTimelineEvent* eventAt(CFArrayRef events, CFIndex index)
{
    return sketchwork::objectAt<ZBManagingTimelineEvent>(events, index);
}

// Calls shown with each object of the drawing that a span shows, and that span's start and end.
void forEachTimedObject(const KQDrawing& drawing,
                        const std::function<void(const ZBFramedObject* object, double start, double end)>& shown)
{
    const auto objects = sketchwork::copyOfList(drawing.drawingObjects());
    for (CFIndex i = 0; i < CFArrayGetCount(objects.get()); ++i) {
        auto* object = sketchwork::objectAt<ZBFramedObject>(objects.get(), i);
        if (const ZBTimelineInstance* span = object ? drawing.instanceForDrawingObject(object) : nullptr)
            shown(object, span->startTime(), span->startTime() + span->duration());
    }
}

}  // namespace

const NSKeyedArchiveClass KQDrawing::kArchiveClass{"KQDrawing", &KQDrawing::decode};

ZBFill* KQDrawing::newDefaultBackgroundFill()
{
    auto* fill = new ZBFill();
    fill->setFillType(ZBFillTypeColor);
    fill->setFillColor(CFRef<ZBColor*>::adopt(ZBColor::whiteColor()).get());
    return fill;
}

KQDrawing::KQDrawing() : backgroundFill_(CFRef<ZBFill*>::adopt(newDefaultBackgroundFill())) { commonSetUp(); }

KQDrawing::~KQDrawing()
{
    stopObservingTimeline();
    setBoard(nullptr);
}

void KQDrawing::commonSetUp()
{
    setBoard(this);
    stopObservingTimeline();
    for (CFStringRef name : {ZBTimelineDidAddInstancesNotification, ZBTimelineDidRemoveEventsNotification,
                             ZBTimelineDidAlterInstancesNotification})
        timelineObservers_.push_back(NSNotificationCenter::defaultCenter()->addObserver(
            name, static_cast<const NSObject*>(timeline()), [this](const NSNotification&) { timelineInstancesChanged(); }));
}

void KQDrawing::stopObservingTimeline()
{
    for (NSNotificationCenter::Token token : timelineObservers_)
        NSNotificationCenter::defaultCenter()->removeObserver(token);
    timelineObservers_.clear();
}

void KQDrawing::timelineInstancesChanged()
{
    if (duration_ != KQDrawingDurationUnlimited)
        return;
    NSKeyValueChangeScope change(this, CFSTR("effectiveDuration"));
}

KQDrawing* KQDrawing::copyWithZone() const
{
    archivingTemporaries_ = true;
    const auto data = CFRef<CFDataRef>::adopt(NSKeyedArchiver::archivedDataWithRootObject(this, nullptr));
    archivingTemporaries_ = false;
    auto* drawing = data ? dynamic_cast<KQDrawing*>(
                               NSKeyedUnarchiver::unarchivedObjectOfClasses({&kArchiveClass}, data.get(), nullptr))
                         : nullptr;
    if (drawing)
        drawing->retain();
    return drawing;
}

void KQDrawing::setSize(CGSize size)
{
    if (size.width != 0 || size.height != 0)
        size = CGSizeMake(std::max(size.width, minimumSize().width), std::max(size.height, minimumSize().height));
    NSKeyValueChangeScope change(this, kSizeKey);
    size_ = size;
}

void KQDrawing::setDuration(double seconds)
{
    NSKeyValueChangeScope change(this, kDurationKey);
    duration_ = seconds;
}

double KQDrawing::effectiveDuration() const
{
    if (duration_ != KQDrawingDurationUnlimited)
        return duration_;
    double latest = 0;
    CFArrayRef events = timeline()->events();
    for (CFIndex e = 0; e < CFArrayGetCount(events); ++e) {
        const auto* event = sketchwork::objectAt<ZBTimelineEvent>(events, e);
        for (CFIndex i = 0; event && i < CFArrayGetCount(event->instances()); ++i) {
            const auto* instance = sketchwork::objectAt<ZBTimelineInstance>(event->instances(), i);
            latest = std::max(latest, instance->startTime() + instance->duration());
        }
    }
    return latest;
}

void KQDrawing::setMaintainAspectRatio(bool maintain)
{
    NSKeyValueChangeScope change(this, kMaintainAspectRatioKey);
    maintainAspectRatio_ = maintain;
}

void KQDrawing::setBackgroundFill(const ZBFill* fill)
{
    CFRef<ZBFill*> fallback;
    if (!fill) {
        fallback = CFRef<ZBFill*>::adopt(newDefaultBackgroundFill());
        fill = fallback.get();
    }
    NSKeyValueChangeScope change(this, kBackgroundFillKey);
    fill->setUpObjectWithSelf(backgroundFill_.get());
}

void KQDrawing::setCurrentTime(double seconds)
{
    seconds = std::min(seconds, duration_);
    if (!(seconds > 0))
        seconds = 0;
    if (seconds == currentTime_)
        return;
    removeTemporaryDrawingObjects();
    {
        NSKeyValueChangeScope change(this, CFSTR("currentTime"));
        currentTime_ = seconds;
    }
    updateCurrentTime(seconds);
}

bool KQDrawing::isEmpty() const
{
    return static_cast<CFIndex>(temporaryDrawingObjects_.size()) >= CFArrayGetCount(drawingObjects());
}

ZBTimelineInstance* KQDrawing::instanceForDrawingObject(const ZBFramedObject* drawingObject) const
{
    if (!drawingObject) {
        core::cocoa::assertionFailed("drawingObject");
        return nullptr;
    }
    CFArrayRef events = timeline()->events();
    for (CFIndex e = 0; e < CFArrayGetCount(events); ++e) {
        const ZBManagingTimelineEvent* event = eventAt(events, e);
        if (!event || event->managedObject() != drawingObject)
            continue;
        const CFIndex count = CFArrayGetCount(event->instances());
        if (count != 1)
            core::cocoa::assertionFailed("KQAssertNeverExecuted was executed");
        return count ? sketchwork::objectAt<ZBTimelineInstance>(event->instances(), count - 1) : nullptr;
    }
    return nullptr;
}

void KQDrawing::addTemporaryUserNotTimedDrawingObject(ZBFramedObject* drawingObject)
{
    if (!drawingObject) {
        core::cocoa::assertionFailed("drawingObject");
        return;
    }
    if (!isDrawingObjectTemporary(drawingObject))
        temporaryDrawingObjects_.push_back(CFRef<ZBFramedObject*>::retain(drawingObject));
    addUserNotTimedDrawingObjects(sketchwork::listOf(drawingObject).get());
}

// The temporaries leave with their events, so that no event without an object stays behind to
// lengthen the drawing or be written with it.
void KQDrawing::removeTemporaryDrawingObjects()
{
    if (temporaryDrawingObjects_.empty())
        return;
    const auto objects = sketchwork::newList();
    for (const auto& object : temporaryDrawingObjects_)
        CFArrayAppendValue(objects.get(), static_cast<const NSObject*>(object.get()));
    const auto events = CFRef<CFArrayRef>::adopt(timeline()->copyEventsWithManagedObjects(objects.get()));
    timeline()->removeEvents(events.get());
    const auto remaining = sketchwork::newList();
    for (const auto& object : temporaryDrawingObjects_)
        if (sketchwork::listContains(drawingObjects(), object.get()))
            CFArrayAppendValue(remaining.get(), static_cast<const NSObject*>(object.get()));
    if (CFArrayGetCount(remaining.get()))
        removeDrawingObjectsAndNotify(remaining.get());
    temporaryDrawingObjects_.clear();
}

bool KQDrawing::isDrawingObjectTemporary(const ZBFramedObject* drawingObject) const
{
    return std::any_of(temporaryDrawingObjects_.begin(), temporaryDrawingObjects_.end(),
                       [drawingObject](const auto& object) { return object.get() == drawingObject; });
}

void KQDrawing::removeDrawingObjectsAndNotify(CFArrayRef objects)
{
    const auto held = sketchwork::copyOfList(objects);
    ZBDrawing::removeDrawingObjectsAndNotify(held.get());
    std::erase_if(temporaryDrawingObjects_,
                  [&held](const auto& object) { return sketchwork::listContains(held.get(), object.get()); });
}

void KQDrawing::combineWithDrawing_timeOffset(const KQDrawing* drawing, double offset)
{
    if (!drawing) {
        core::cocoa::assertionFailed("drawing");
        return;
    }
    forEachTimedObject(*drawing, [&](const ZBFramedObject* object, double start, double end) {
        if (start + offset <= duration_ && end + offset >= 0)
            addCopyShown(object, start + offset, end + offset);
    });
}

std::vector<CFRef<ZBFramedObject*>> KQDrawing::combineWithDrawing_from_to_timeOffset(const KQDrawing* drawing,
                                                                                    double from, double to,
                                                                                    double offset)
{
    std::vector<CFRef<ZBFramedObject*>> copies;
    if (!drawing)
        return copies;
    forEachTimedObject(*drawing, [&](const ZBFramedObject* object, double start, double end) {
        start = std::max(start, from);
        end = std::min(end, to);
        if (end <= start || start + offset >= duration_ || end + offset <= 0)
            return;
        if (CFRef<ZBFramedObject*> copied = addCopyShown(object, start + offset, end + offset))
            copies.push_back(std::move(copied));
    });
    return copies;
}

CFRef<ZBFramedObject*> KQDrawing::addCopyShown(const ZBFramedObject* object, double start, double end)
{
    auto copied = CFRef<ZBFramedObject*>::adopt(dynamic_cast<ZBFramedObject*>(object->copyWithZone()));
    if (!copied)
        return copied;
    const auto event = CFRef<ZBManagingTimelineEvent*>::adopt(ZBManagingTimelineEvent::eventWithManagedObject(copied.get()));
    timeline()->addEvent(event.get());
    const double shownFrom = std::min(std::max(start, 0.0), duration_);
    const double shownTo = std::min(std::max(end, 0.0), duration_);
    const auto instance = CFRef<ZBTimelineInstance*>::adopt(
        ZBTimelineInstance::timelineInstanceWithID_startTime_duration(0, shownFrom, shownTo - shownFrom));
    event->addInstance(instance.get());
    return copied;
}

void KQDrawing::encodeWithCoder_excludeTemporaries(NSCoder* coder, bool excludeTemporaries) const
{
    if (excludeTemporaries && !archivingTemporaries_ && !temporaryDrawingObjects_.empty()) {
        const auto copied = CFRef<KQDrawing*>::adopt(copyWithZone());
        if (copied) {
            copied->removeTemporaryDrawingObjects();
            copied->encodeWithCoder_excludeTemporaries(coder, false);
        }
        return;
    }
    ZBDrawing::encodeWithCoder(coder);
    if (backgroundFill_)
        coder->encodeObject_forKey(backgroundFill_.get(), kBackgroundFillKey);
    coder->encodeObject_forKey(sizeText(size_).get(), kSizeKey);
    coder->encodeDouble_forKey(duration_, kDurationKey);
    coder->encodeBool_forKey(maintainAspectRatio_, kMaintainAspectRatioKey);
    const auto temporaries = sketchwork::newList();
    if (!excludeTemporaries || archivingTemporaries_)
        for (const auto& object : temporaryDrawingObjects_)
            CFArrayAppendValue(temporaries.get(), static_cast<const NSObject*>(object.get()));
    coder->encodeObject_forKey(temporaries.get(), kTemporaryDrawingObjectsKey);
}

NSObject* KQDrawing::decode(NSCoder* decoder)
{
    if (decoder->containsValueForKey(kRefusedKey))
        return nullptr;
    auto* drawing = new KQDrawing();
    drawing->stopObservingTimeline();
    drawing->setBoard(nullptr);
    drawing->initWithCoder(decoder);
    drawing->readOwnKeys(decoder);
    drawing->commonSetUp();
    return drawing;
}

void KQDrawing::readOwnKeys(NSCoder* decoder)
{
    if (const auto* fill = dynamic_cast<const ZBFill*>(decoder->decodeObjectOfClass_forKey(kZBFillArchiveClass, kBackgroundFillKey)))
        fill->setUpObjectWithSelf(backgroundFill_.get());
    if (const NSObject* text = decoder->decodeObjectOfClass_forKey(kNSStringArchiveClass, kSizeKey);
        text && CFGetTypeID(text) == CFStringGetTypeID())
        size_ = sizeOfText(CFStringToUTF8(static_cast<CFStringRef>(static_cast<CFTypeRef>(text)))).value_or(defaultSize());
    if (decoder->containsValueForKey(kDurationKey))
        duration_ = decoder->decodeDoubleForKey(kDurationKey);
    if (decoder->containsValueForKey(kMaintainAspectRatioKey))
        maintainAspectRatio_ = decoder->decodeBoolForKey(kMaintainAspectRatioKey);
    const NSObject* read = decoder->decodeObjectOfClasses_forKey(
        {&kNSArrayArchiveClass, &kZBFramedObjectArchiveClass, &kZBStrokedObjectArchiveClass, &kZBStrokedLineArchiveClass,
         &kZBSplineArchiveClass, &kZBShapedObjectArchiveClass, &kZBTextBoxArchiveClass, &kZBRulerArchiveClass,
         &kZBAngleArchiveClass},
        kTemporaryDrawingObjectsKey);
    if (!read || CFGetTypeID(read) != CFArrayGetTypeID())
        return;
    const auto list = static_cast<CFArrayRef>(static_cast<CFTypeRef>(read));
    for (CFIndex i = 0; i < CFArrayGetCount(list); ++i) {
        auto* object = sketchwork::objectAt<ZBFramedObject>(list, i);
        if (object && sketchwork::listContains(drawingObjects(), object) && !isDrawingObjectTemporary(object))
            temporaryDrawingObjects_.push_back(CFRef<ZBFramedObject*>::retain(object));
    }
}

const NSKeyValueKeys& KQDrawing::keyValueKeys() const
{
    static const NSKeyValueKeys keys = [] {
        NSKeyValueKeys table;
        table.property("duration", &KQDrawing::duration, &KQDrawing::setDuration)
            .property<KQDrawing, double>("effectiveDuration", &KQDrawing::effectiveDuration)
            .property("maintainAspectRatio", &KQDrawing::maintainAspectRatio, &KQDrawing::setMaintainAspectRatio)
            .property("currentTime", &KQDrawing::currentTime, &KQDrawing::setCurrentTime)
            .property<KQDrawing, bool>("isEmpty", &KQDrawing::isEmpty)
            .property<KQDrawing, ZBFill*>("backgroundFill", &KQDrawing::backgroundFill)
            .affectedBy("effectiveDuration", {"duration"});
        return table;
    }();
    return keys;
}

CFTypeID KQDrawing::typeID() const { return kDrawingTypeID; }
