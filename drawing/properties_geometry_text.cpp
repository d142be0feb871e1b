#include "drawing/properties_geometry_text.h"

#include "core/cocoa_support.h"
#include "core/text/translation.h"
#include "drawing/sketchwork/framed_object.h"
#include "drawing/sketchwork/text_box.h"
#include "platform/appkit/services/beep.h"

namespace {

constexpr CGFloat kGeometryRow = 24;

CFStringRef textOrEmpty(std::optional<CFStringRef> text) { return text && *text ? *text : CFSTR(""); }

// The text section's field: every edit reaches the section at once.
class KQInspectorTextField : public NSTextField {
public:
    KQInspectorTextField(NSRect frame, KQDrawingInspectorTextSection* section) : NSTextField(frame), section_(section) {}
    void textDidChange() override { section_->controlTextDidChange(); }

private:
    KQDrawingInspectorTextSection* section_;
};

}  // namespace

// Geometry.

KQDrawingInspectorGeometrySection::~KQDrawingInspectorGeometrySection()
{
    stopObserving(immediateObservations_);
}

std::vector<CFStringRef> KQDrawingInspectorGeometrySection::updateNotificationNames() const
{
    return {ZBFramedObjectPositionDidChangeNotification, ZBFramedObjectBoundsDidChangeNotification,
            ZBFramedObjectPositionIsChangingNotification, ZBFramedObjectLockDidChangeNotification};
}

CFStringRef KQDrawingInspectorGeometrySection::sectionTitle() const
{
    return KQTranslate(CFSTR("Geometry"), nullptr);
}

NSView* KQDrawingInspectorGeometrySection::makeView()
{
    NSView* view = newSectionView(4 * kGeometryRow + 24);
    labels_ = {addLabel(view, NSMakeRect(8, 3 * kGeometryRow + 4, 60, 17), CFSTR("Origin:")),
               addLabel(view, NSMakeRect(8, 2 * kGeometryRow + 4, 60, 17), CFSTR("Size:")),
               addLabel(view, NSMakeRect(70, 3 * kGeometryRow + 26, 60, 14), CFSTR("X")),
               addLabel(view, NSMakeRect(160, 3 * kGeometryRow + 26, 60, 14), CFSTR("Y")),
               addLabel(view, NSMakeRect(70, kGeometryRow + 4, 60, 14), CFSTR("Width")),
               addLabel(view, NSMakeRect(160, kGeometryRow + 4, 60, 14), CFSTR("Height"))};
    auto field = [&](CGFloat x, CGFloat y, const char* action, Dimension dimension, NSStepper*& stepper) {
        Action perform = [this, dimension](NSObject* sender) { propagate(dimension, sender); };
        stepper = addStepper(view, NSMakeRect(x + 62, y, 15, 22), action, perform);
        stepper->setMinValue(-100000);
        return addNumberField(view, NSMakeRect(x, y, 60, 22), action, perform);
    };
    xField_ = field(70, 3 * kGeometryRow, "propagateX:", Dimension::x, xStepper_);
    yField_ = field(160, 3 * kGeometryRow, "propagateY:", Dimension::y, yStepper_);
    widthField_ = field(70, 2 * kGeometryRow, "propagateWidth:", Dimension::width, widthStepper_);
    heightField_ = field(160, 2 * kGeometryRow, "propagateHeight:", Dimension::height, heightStepper_);
    lockedCheckbox_ = addCheckBox(view, NSMakeRect(8, 0, 200, 18), CFSTR("Locked"), "propagateLocked:",
                                  [this](NSObject* sender) { propagateLocked(sender); });
    return view;
}

void KQDrawingInspectorGeometrySection::initializeView()
{
    for (NSTextField* label : labels_)
        label->setStringValue(KQVariableTranslate(label->stringValue()));
    lockedCheckbox_->setTitle(KQVariableTranslate(lockedCheckbox_->title()));
}

void KQDrawingInspectorGeometrySection::setDataSource(ZBQueryableObject* dataSource)
{
    if (dataSource == this->dataSource())
        return;
    stopObserving(immediateObservations_);
    KQDrawingInspectorSection::setDataSource(dataSource);
    immediateObservations_ =
        observeIndividualObjects(updateNotificationNames(), [this](const NSNotification& notification) { updateView(&notification); });
}

void KQDrawingInspectorGeometrySection::updateView(const NSNotification*)
{
    ZBQueryableObject* source = dataSource();
    const CGRect frame = KQRead(source, &ZBFramedObjectInterface::frame).value_or(CGRectZero);
    const std::pair<NSTextField*, NSStepper*> controls[] = {
        {xField_, xStepper_}, {yField_, yStepper_}, {widthField_, widthStepper_}, {heightField_, heightStepper_}};
    const double values[] = {frame.origin.x, frame.origin.y, frame.size.width, frame.size.height};
    for (std::size_t i = 0; i < std::size(values); ++i) {
        controls[i].first->setDoubleValue(values[i]);
        controls[i].second->setDoubleValue(values[i]);
    }
    lockedCheckbox_->setState(KQRead(source, &ZBFramedObjectInterface::isLocked).value_or(false) ? NSControlStateValueOn
                                                                                                  : NSControlStateValueOff);
    const bool width = KQRead(source, &ZBFramedObjectInterface::allowChangeWidth).value_or(false);
    const bool height = KQRead(source, &ZBFramedObjectInterface::allowChangeHeight).value_or(false);
    widthField_->setEnabled(width);
    widthStepper_->setEnabled(width);
    heightField_->setEnabled(height);
    heightStepper_->setEnabled(height);
    for (NSControl* control : {static_cast<NSControl*>(xField_), static_cast<NSControl*>(xStepper_),
                               static_cast<NSControl*>(yField_), static_cast<NSControl*>(yStepper_),
                               static_cast<NSControl*>(lockedCheckbox_)})
        control->setEnabled(source != nullptr);
}

void KQDrawingInspectorGeometrySection::propagate(Dimension dimension, NSObject* sender)
{
    const auto* control = dynamic_cast<const NSControl*>(sender);
    if (!control)
        return;
    const double value = static_cast<float>(control->doubleValue());
    eachIndividualDataSourceObject([&](ZBQueryableObject* object, bool&) {
        auto* framed = dynamic_cast<ZBFramedObjectInterface*>(object);
        if (!framed)
            return;
        const CGRect frame = framed->frame();
        switch (dimension) {
        case Dimension::x: framed->setUserPosition(CGPointMake(value, frame.origin.y)); break;
        case Dimension::y: framed->setUserPosition(CGPointMake(frame.origin.x, value)); break;
        case Dimension::width: framed->setUserBounds(CGRectMake(0, 0, value, frame.size.height)); break;
        case Dimension::height: framed->setUserBounds(CGRectMake(0, 0, frame.size.width, value)); break;
        }
    });
}

void KQDrawingInspectorGeometrySection::propagateX(NSObject* sender) { propagate(Dimension::x, sender); }
void KQDrawingInspectorGeometrySection::propagateY(NSObject* sender) { propagate(Dimension::y, sender); }
void KQDrawingInspectorGeometrySection::propagateWidth(NSObject* sender) { propagate(Dimension::width, sender); }
void KQDrawingInspectorGeometrySection::propagateHeight(NSObject* sender) { propagate(Dimension::height, sender); }

void KQDrawingInspectorGeometrySection::propagateLocked(NSObject*)
{
    KQWrite(dataSource(), &ZBFramedObjectInterface::setUserLocked, lockedCheckbox_->state() == NSControlStateValueOn);
}

// Text.

std::vector<CFStringRef> KQDrawingInspectorTextSection::updateNotificationNames() const
{
    return {ZBTextObjectDidChangeNotification};
}

CFStringRef KQDrawingInspectorTextSection::sectionTitle() const
{
    return KQTranslate(CFSTR("Text"), nullptr);
}

NSView* KQDrawingInspectorTextSection::makeView()
{
    NSView* view = newSectionView(30);
    textField_ = add(view, core::cocoa::autoreleased(new KQInspectorTextField(NSMakeRect(8, 4, kWidth - 16, 22), this)),
                     "propagateText:", [this](NSObject* sender) { propagateText(sender); });
    return view;
}

void KQDrawingInspectorTextSection::updateView(const NSNotification*)
{
    textField_->setStringValue(textOrEmpty(KQRead(dataSource(), &ZBTextInterface::text)));
}

void KQDrawingInspectorTextSection::propagateText(NSObject*)
{
    const auto sent = CFRef<CFStringRef>::adopt(CFStringCreateCopy(kCFAllocatorDefault, textField_->stringValue()));
    KQWrite(dataSource(), &ZBTextInterface::setUserText, sent.get());
    if (!CFEqual(textOrEmpty(KQRead(dataSource(), &ZBTextInterface::text)), sent.get())) {
        NSBeep();
        updateView(nullptr);
    }
}

void KQDrawingInspectorTextSection::controlTextDidChange()
{
    propagateText(textField_);
}
