#include "drawing/properties_appearance_time.h"

#include "core/cocoa_support.h"
#include "core/text/translation.h"
#include "drawing/drawing_fields.h"
#include "drawing/kq_drawing.h"
#include "drawing/sketchwork/timeline_event.h"
#include "drawing/sketchwork/timeline_instance.h"

#include <algorithm>

namespace {

constexpr CGFloat kTimeRow = 26;
constexpr double kMinimumDuration = 0.01;

// The object a visual object stands for; the object itself otherwise.
ZBFramedObject* drawingObjectOf(ZBQueryableObject* object)
{
    if (auto* container = dynamic_cast<ZBDataContainer*>(object->queryInterface(ZBDataContainerRef())))
        object = container->dataObject();
    return dynamic_cast<ZBFramedObject*>(object);
}

// Shows the value, or for a mixed value an empty field and the largest value in the stepper.
void showTime(NSTextField* field, NSStepper* stepper, std::optional<double> value, double largest)
{
    if (value) {
        field->setDoubleValue(*value);
    } else {
        field->setStringValue(CFSTR(""));
    }
    stepper->setDoubleValue(value.value_or(largest));
}

}  // namespace

KQDrawingInspectorTimeSection::KQDrawingInspectorTimeSection()
{
    spanObservation_ = NSNotificationCenter::defaultCenter()->addObserver(
        ZBTimelineEventDidAlterInstancesNotification, nullptr,
        [this](const NSNotification& notification) { updateViewDelayed(&notification); });
}

KQDrawingInspectorTimeSection::~KQDrawingInspectorTimeSection()
{
    NSNotificationCenter::defaultCenter()->removeObserver(spanObservation_);
}

CFStringRef KQDrawingInspectorTimeSection::sectionTitle() const
{
    return KQTranslate(CFSTR("Appearance Time"), nullptr);
}

KQDrawing* KQDrawingInspectorTimeSection::drawing() const
{
    return delegate_ ? delegate_->drawingForTimeSection(const_cast<KQDrawingInspectorTimeSection*>(this)) : nullptr;
}

NSView* KQDrawingInspectorTimeSection::makeView()
{
    NSView* view = newSectionView(4 * kTimeRow + 8);
    const Action start = [this](NSObject* sender) { propagateStart(sender); };
    const Action duration = [this](NSObject* sender) { propagateDuration(sender); };
    const Action end = [this](NSObject* sender) { propagateEnd(sender); };
    labels_ = {addLabel(view, NSMakeRect(8, 3 * kTimeRow + 6, 70, 17), CFSTR("Start:")),
               addLabel(view, NSMakeRect(8, 2 * kTimeRow + 6, 70, 17), CFSTR("Duration:")),
               addLabel(view, NSMakeRect(8, kTimeRow + 6, 70, 17), CFSTR("End:"))};
    startField_ = addNumberField(view, NSMakeRect(80, 3 * kTimeRow + 4, 70, 22), "propagateStart:", start);
    startStepper_ = addStepper(view, NSMakeRect(152, 3 * kTimeRow + 4, 15, 22), "propagateStart:", start);
    durationField_ = addNumberField(view, NSMakeRect(80, 2 * kTimeRow + 4, 70, 22), "propagateDuration:", duration);
    durationStepper_ = addStepper(view, NSMakeRect(152, 2 * kTimeRow + 4, 15, 22), "propagateDuration:", duration);
    endField_ = addNumberField(view, NSMakeRect(80, kTimeRow + 4, 70, 22), "propagateEnd:", end);
    endStepper_ = addStepper(view, NSMakeRect(152, kTimeRow + 4, 15, 22), "propagateEnd:", end);
    setStartToCurrentTimeButton_ = add(view, core::cocoa::autoreleased(new NSButton(NSMakeRect(172, 3 * kTimeRow + 2, 70, 24))),
                                       "setStartTimeToCurrentTime:", [this](NSObject* sender) { setStartTimeToCurrentTime(sender); });
    setEndToCurrentTimeButton_ = add(view, core::cocoa::autoreleased(new NSButton(NSMakeRect(172, kTimeRow + 2, 70, 24))),
                                     "setEndTimeToCurrentTime:", [this](NSObject* sender) { setEndTimeToCurrentTime(sender); });
    maxTimeField_ = addLabel(view, NSMakeRect(8, 4, kWidth - 16, 17), CFSTR(""));
    return view;
}

void KQDrawingInspectorTimeSection::initializeView()
{
    for (NSTextField* label : labels_)
        label->setStringValue(KQVariableTranslate(label->stringValue()));
    for (NSButton* button : {setStartToCurrentTimeButton_, setEndToCurrentTimeButton_})
        button->setTitle(KQTranslate(CFSTR("Now"), nullptr));
    startStepper_->setMinValue(0);
    durationStepper_->setMinValue(kMinimumDuration);
    for (NSStepper* stepper : {startStepper_, durationStepper_, endStepper_}) {
        stepper->setIncrement(0.1);
        stepper->setMaxValue(1e9);
    }
}

void KQDrawingInspectorTimeSection::setDataSource(ZBQueryableObject* dataSource)
{
    if (dataSource == this->dataSource())
        return;
    instances_.clear();
    KQDrawingInspectorSection::setDataSource(dataSource);
    KQDrawing* drawing = this->drawing();
    if (drawing)
        eachIndividualDataSourceObject([&](ZBQueryableObject* object, bool&) {
            ZBFramedObject* drawingObject = drawingObjectOf(object);
            if (!drawingObject || drawing->isDrawingObjectTemporary(drawingObject))
                return;
            if (ZBTimelineInstance* instance = drawing->instanceForDrawingObject(drawingObject))
                instances_.push_back(CFRef<ZBTimelineInstance*>::retain(instance));
        });
    updateView(nullptr);
}

KQDrawingInspectorTimeSection::Values KQDrawingInspectorTimeSection::values() const
{
    Values values;
    bool first = true;
    bool sameStart = true, sameEnd = true, sameDuration = true;
    for (const auto& instance : instances_) {
        const double start = instance->startTime();
        const double duration = instance->duration();
        const double end = instance->endTime();
        if (first) {
            values.start = start;
            values.end = end;
            values.duration = duration;
            first = false;
        }
        sameStart = sameStart && values.start == start;
        sameEnd = sameEnd && values.end == end;
        sameDuration = sameDuration && values.duration == duration;
        values.maxStartTime = std::max(values.maxStartTime, start);
        values.maxDuration = std::max(values.maxDuration, duration);
        values.maxEndTime = std::max(values.maxEndTime, start + duration);
    }
    if (!sameStart)
        values.start.reset();
    if (!sameEnd)
        values.end.reset();
    if (!sameDuration)
        values.duration.reset();
    return values;
}

void KQDrawingInspectorTimeSection::updateView(const NSNotification*)
{
    const Values shown = values();
    showTime(startField_, startStepper_, shown.start, shown.maxStartTime);
    showTime(durationField_, durationStepper_, shown.duration, shown.maxDuration);
    showTime(endField_, endStepper_, shown.end, shown.maxEndTime);
    endStepper_->setMinValue(shown.maxStartTime + kMinimumDuration);

    KQDrawing* drawing = this->drawing();
    if (drawing) {
        const auto formatter = CFRef<KQDrawingDurationFormatter*>::adopt(new KQDrawingDurationFormatter());
        const bool limited = drawing->duration() != KQDrawingDurationUnlimited;
        const auto number = CFRef<CFStringRef>::adopt(
            formatter->copyStringForDuration(limited ? drawing->duration() : drawing->effectiveDuration()));
        maxTimeField_->setStringValue(
            f_localizedStringWithFormat_comment(limited ? CFSTR("%@ seconds") : CFSTR("Unlimited (currently %@)"), nullptr,
                                                number.get()));
    } else {
        maxTimeField_->setStringValue(CFSTR(""));
    }
    const bool buttons = delegate_ && delegate_->showSetToCurrentTimeButtons();
    setStartToCurrentTimeButton_->setHidden(!buttons);
    setEndToCurrentTimeButton_->setHidden(!buttons);
}

void KQDrawingInspectorTimeSection::setStartTime(double t)
{
    KQDrawing* drawing = this->drawing();
    if (!drawing || t >= drawing->duration())
        return;
    const double limit = drawing->duration();
    for (const auto& instance : instances_) {
        const double end = instance->endTime();
        if (t > end) {
            instance->setStartTime(t);
            if (instance->endTime() > limit)
                instance->setDuration(limit - instance->startTime());
        } else {
            instance->setDuration(end - t);
            instance->setStartTime(t);
        }
    }
    updateViewDelayed(nullptr);
}

void KQDrawingInspectorTimeSection::setEndTime(double t)
{
    KQDrawing* drawing = this->drawing();
    if (!drawing)
        return;
    const double end = std::min(t, drawing->duration());
    for (const auto& instance : instances_) {
        if (instance->startTime() > end) {
            const double start = end - instance->duration();
            if (start >= 0) {
                instance->setStartTime(start);
            } else {
                instance->setDuration(end);
                instance->setStartTime(0);
            }
        } else {
            instance->setDuration(end - instance->startTime());
        }
    }
    updateViewDelayed(nullptr);
}

void KQDrawingInspectorTimeSection::setDuration(double v)
{
    KQDrawing* drawing = this->drawing();
    if (!drawing)
        return;
    const double limit = drawing->duration();
    for (const auto& instance : instances_)
        instance->setDuration(instance->startTime() + v <= limit ? v : limit - instance->startTime());
    updateViewDelayed(nullptr);
}

std::optional<double> KQDrawingInspectorTimeSection::numberOf(NSObject* sender)
{
    const auto* control = dynamic_cast<const NSControl*>(sender);
    if (!control || (dynamic_cast<const NSTextField*>(control) && CFStringGetLength(control->stringValue()) == 0))
        return std::nullopt;
    return control->doubleValue();
}

void KQDrawingInspectorTimeSection::propagateStart(NSObject* sender)
{
    const auto t = numberOf(sender);
    if (t && *t >= 0)
        setStartTime(*t);
    else
        updateView(nullptr);
}

void KQDrawingInspectorTimeSection::propagateDuration(NSObject* sender)
{
    const auto v = numberOf(sender);
    if (v && *v >= kMinimumDuration)
        setDuration(*v);
    else
        updateView(nullptr);
}

void KQDrawingInspectorTimeSection::propagateEnd(NSObject* sender)
{
    const auto t = numberOf(sender);
    if (t && *t >= values().maxStartTime + kMinimumDuration)
        setEndTime(*t);
    else
        updateView(nullptr);
}

void KQDrawingInspectorTimeSection::setStartTimeToCurrentTime(NSObject*)
{
    if (KQDrawing* drawing = this->drawing())
        setStartTime(drawing->currentTime());
}

void KQDrawingInspectorTimeSection::setEndTimeToCurrentTime(NSObject*)
{
    if (KQDrawing* drawing = this->drawing())
        setEndTime(drawing->currentTime());
}
