#include "drawing/properties_fill_shape_stroke.h"

#include "core/cocoa_support.h"
#include "core/text/translation.h"
#include "drawing/sketchwork/color.h"
#include "drawing/sketchwork/fill.h"
#include "drawing/sketchwork/image.h"
#include "drawing/sketchwork/proto_object.h"
#include "drawing/sketchwork/shaped_object.h"
#include "drawing/sketchwork/stroke_pattern.h"
#include "platform/appkit/image.h"
#include "platform/appkit/controls/menu.h"
#include "platform/appkit/services/pasteboard.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/cf/number.h"
#include "ui/controls/image_well.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr NSInteger kVerticalTag = 2;
constexpr NSInteger kHorizontalTag = 1;
constexpr CGFloat kPatternMenuWidth = 120;

std::vector<KQTaggedItem> translated(std::vector<KQTaggedItem> items)
{
    for (KQTaggedItem& item : items)
        item.title = KQTranslate(item.title, nullptr);
    return items;
}

NSControlStateValue stateOf(bool on) { return on ? NSControlStateValueOn : NSControlStateValueOff; }

}  // namespace

CFStringRef KQTitleForImageFillType(SInt32 type)
{
    static const CFStringRef titles[] = {CFSTR("Original"), CFSTR("Scale to fit"), CFSTR("Scale to fill"), CFSTR("Stretch"),
                                         CFSTR("Tile")};
    if (type < 0 || type >= static_cast<SInt32>(std::size(titles))) {
        core::cocoa::assertionFailed("KQAssertNeverExecuted was executed");
        return CFSTR("???");
    }
    return KQTranslate(titles[type], nullptr);
}

// Fill.

std::vector<CFStringRef> KQDrawingInspectorFillSection::updateNotificationNames() const
{
    return {ZBFillObjectDidChangeNotification, ZBAvailableImageFillTypesDidChangeNotification};
}

CFStringRef KQDrawingInspectorFillSection::sectionTitle() const
{
    return KQTranslate(CFSTR("Fill"), nullptr);
}

NSView* KQDrawingInspectorFillSection::makeView()
{
    NSView* view = newSectionView(120);
    fillTypePopup_ = addPopUp(view, NSMakeRect(8, 94, 150, 22), "propagateFillType:",
                              [this](NSObject* sender) { propagateFillType(sender); });
    solidColorWell_ = addColorWell(view, NSMakeRect(166, 94, 44, 22), "propagateSolidColor:",
                                   [this](NSObject* sender) { propagateSolidColor(sender); });
    gradientStartColorWell_ = addColorWell(view, NSMakeRect(8, 66, 44, 22), "propagateGradientStartColor:",
                                           [this](NSObject* sender) { propagateGradientStartColor(sender); });
    gradientEndColorWell_ = addColorWell(view, NSMakeRect(60, 66, 44, 22), "propagateGradientEndColor:",
                                         [this](NSObject* sender) { propagateGradientEndColor(sender); });
    gradientDirectionPopup_ = addPopUp(view, NSMakeRect(112, 66, 130, 22), "propagateGradientDirection:",
                                       [this](NSObject* sender) { propagateGradientDirection(sender); });
    fillImageView_ = add(view, core::cocoa::autoreleased(new ImageWell_XB(NSMakeRect(8, 4, 80, 56))), "propagateFillImage:",
                         [this](NSObject* sender) { propagateFillImage(sender); });
    imageFillTypePopup_ = addPopUp(view, NSMakeRect(96, 38, 146, 22), "propagateFillImageType:",
                                   [this](NSObject* sender) { propagateFillImageType(sender); });
    chooseImageButton_ = add(view, core::cocoa::autoreleased(new NSButton(NSMakeRect(96, 4, 146, 28))), "chooseFillImage:",
                             [this](NSObject* sender) { chooseFillImage(sender); });
    chooseImageButton_->setTitle(CFSTR("Choose..."));
    return view;
}

void KQDrawingInspectorFillSection::initializeView()
{
    KQSetTaggedItems(fillTypePopup_, translated({{CFSTR("None"), ZBFillTypeNone},
                                                 {CFSTR("Color"), ZBFillTypeColor},
                                                 {CFSTR("Image"), ZBFillTypeImage},
                                                 {CFSTR("Gradient"), ZBFillTypeGradient}}));
    KQSetTaggedItems(gradientDirectionPopup_,
                     translated({{CFSTR("Vertical"), kVerticalTag}, {CFSTR("Horizontal"), kHorizontalTag}}));
    chooseImageButton_->setTitle(KQVariableTranslate(chooseImageButton_->title()));
}

void KQDrawingInspectorFillSection::updateView(const NSNotification*)
{
    ZBQueryableObject* source = dataSource();
    const SInt32 fillType = KQRead(source, &ZBFillObjectInterface::fillType).value_or(ZBFillTypeNone);
    KQSelectItemWithTag(fillTypePopup_, fillType);
    fillTypePopup_->setEnabled(source != nullptr);

    NSColor* color = KQColorObjectOr(KQRead(source, &ZBFillObjectInterface::color).value_or(nullptr), NSColor::blackColor());
    solidColorWell_->setColor(color);
    gradientStartColorWell_->setColor(color);
    gradientEndColorWell_->setColor(
        KQColorObjectOr(KQRead(source, &ZBFillObjectInterface::gradientEndcolor).value_or(nullptr), NSColor::blackColor()));
    const double angle = KQRead(source, &ZBFillObjectInterface::gradientAngle).value_or(ZBGradientAngleVertical);
    KQSelectItemWithTag(gradientDirectionPopup_, angle == 0 ? kHorizontalTag : kVerticalTag);

    const ZBImage* image = KQRead(source, &ZBFillObjectInterface::fillImage).value_or(nullptr);
    fillImageView_->setImage(
        image ? CFRef<NSImage*>::adopt(NSImage::newImageWithCGImage(image->imageObject())).get() : nullptr);

    std::vector<KQTaggedItem> imageFillTypes;
    if (CFArrayRef available = KQRead(source, &ZBFillObjectInterface::availableImageFillTypes).value_or(nullptr))
        for (CFIndex i = 0; i < CFArrayGetCount(available); ++i) {
            SInt32 type = 0;
            CFNumberGetValue(static_cast<CFNumberRef>(CFArrayGetValueAtIndex(available, i)), kCFNumberSInt32Type, &type);
            imageFillTypes.push_back({KQTitleForImageFillType(type), type});
        }
    KQSetTaggedItems(imageFillTypePopup_, imageFillTypes);
    KQSelectItemWithTag(imageFillTypePopup_, KQRead(source, &ZBFillObjectInterface::imageFillType).value_or(0));

    const std::pair<NSView*, SInt32> shownFor[] = {
        {solidColorWell_, ZBFillTypeColor},         {gradientStartColorWell_, ZBFillTypeGradient},
        {gradientEndColorWell_, ZBFillTypeGradient}, {gradientDirectionPopup_, ZBFillTypeGradient},
        {fillImageView_, ZBFillTypeImage},          {imageFillTypePopup_, ZBFillTypeImage},
        {chooseImageButton_, ZBFillTypeImage}};
    for (const auto& [control, type] : shownFor)
        control->setHidden(fillType != type);
}

void KQDrawingInspectorFillSection::propagateFillType(NSObject*)
{
    const NSInteger tag = KQSelectedTag(fillTypePopup_);
    if (tag >= 0)
        KQWrite(dataSource(), &ZBFillObjectInterface::setUserFillType, static_cast<SInt32>(tag));
}

void KQDrawingInspectorFillSection::propagateSolidColor(NSObject*)
{
    KQWrite(dataSource(), &ZBFillObjectInterface::setUserColor, KQColorOfWell(solidColorWell_));
}

void KQDrawingInspectorFillSection::propagateGradientStartColor(NSObject*)
{
    KQWrite(dataSource(), &ZBFillObjectInterface::setUserColor, KQColorOfWell(gradientStartColorWell_));
}

void KQDrawingInspectorFillSection::propagateGradientEndColor(NSObject*)
{
    KQWrite(dataSource(), &ZBFillObjectInterface::setUserGradientEndColor, KQColorOfWell(gradientEndColorWell_));
}

void KQDrawingInspectorFillSection::propagateGradientDirection(NSObject*)
{
    const NSInteger tag = KQSelectedTag(gradientDirectionPopup_);
    if (tag != kVerticalTag && tag != kHorizontalTag) {
        core::cocoa::assertionFailed("KQAssertNeverExecuted was executed");
        return;
    }
    KQWrite(dataSource(), &ZBFillObjectInterface::setUserGradientAngle,
            tag == kVerticalTag ? ZBGradientAngleVertical : ZBGradientAngleHorizontal);
}

void KQDrawingInspectorFillSection::propagateFillImageType(NSObject*)
{
    const NSInteger tag = KQSelectedTag(imageFillTypePopup_);
    if (tag >= 0)
        KQWrite(dataSource(), &ZBFillObjectInterface::setUserImageFillType, static_cast<SInt32>(tag));
}

void KQDrawingInspectorFillSection::chooseFillImage(NSObject*)
{
    fillImageView_->f_browseForNewImage(chooseImageButton_);
}

void KQDrawingInspectorFillSection::propagateFillImage(NSObject*)
{
    CGImageRef pixels = fillImageView_->p_imagePixels();
    const auto image = CFRef<ZBImage*>::adopt(pixels ? ZBImage::imageWithImageObject(pixels) : nullptr);
    KQWrite(dataSource(), &ZBFillObjectInterface::setUserFillImage, image.get());
}

// Shape.

std::vector<CFStringRef> KQDrawingInspectorShapeSection::updateNotificationNames() const
{
    return {ZBShapeObjectDidChangeNotification, ZBFillObjectDidChangeNotification};
}

CFStringRef KQDrawingInspectorShapeSection::sectionTitle() const
{
    return KQTranslate(CFSTR("Shape"), nullptr);
}

NSView* KQDrawingInspectorShapeSection::makeView()
{
    NSView* view = newSectionView(30);
    shapePopUp_ = addPopUp(view, NSMakeRect(8, 4, 200, 22), "propagateShape:",
                           [this](NSObject* sender) { propagateShape(sender); });
    KQSetTaggedItems(shapePopUp_, translated({{CFSTR("Rectangle"), ZBShapeRectangle},
                                              {CFSTR("Rounded Rectangle"), ZBShapeRoundedRectangle},
                                              {CFSTR("Ellipse"), ZBShapeEllipse},
                                              {CFSTR("Filled Image's"), ZBShapeOfImage}}));
    return view;
}

void KQDrawingInspectorShapeSection::updateView(const NSNotification*)
{
    ZBQueryableObject* source = dataSource();
    shapePopUp_->menu()->itemAtIndex(ZBShapeOfImage)->setEnabled(
        KQRead(source, &ZBShapeObjectInterface::isShapeOfImageAvailable).value_or(false));
    KQSelectItemWithTag(shapePopUp_, KQRead(source, &ZBShapeObjectInterface::shape).value_or(ZBShapeRectangle));
    shapePopUp_->setEnabled(source != nullptr);
}

void KQDrawingInspectorShapeSection::propagateShape(NSObject*)
{
    const NSInteger tag = KQSelectedTag(shapePopUp_);
    if (tag >= 0)
        KQWrite(dataSource(), &ZBShapeObjectInterface::setUserShape, static_cast<SInt32>(tag));
}

// Stroke.

std::vector<CFStringRef> KQDrawingInspectorStrokeSection::updateNotificationNames() const
{
    return {ZBStrokeObjectDidChangeNotification};
}

CFStringRef KQDrawingInspectorStrokeSection::sectionTitle() const
{
    return KQTranslate(CFSTR("Stroke"), nullptr);
}

NSView* KQDrawingInspectorStrokeSection::makeView()
{
    NSView* view = newSectionView(60);
    strokeVisibleButton_ = addCheckBox(view, NSMakeRect(8, 34, 120, 18), CFSTR("Stroke"), "propagateStrokeVisible:",
                                       [this](NSObject* sender) { propagateStrokeVisible(sender); });
    strokeColorWell_ = addColorWell(view, NSMakeRect(136, 32, 44, 22), "propagateStrokeColor:",
                                    [this](NSObject* sender) { propagateStrokeColor(sender); });
    strokePatternPopUp_ = addPopUp(view, NSMakeRect(8, 4, kPatternMenuWidth, 22), "propagateStrokePattern:",
                                   [this](NSObject* sender) { propagateStrokePattern(sender); });
    const Action width = [this](NSObject* sender) { propagateStrokeWidth(sender); };
    strokeWidthField_ = addNumberField(view, NSMakeRect(136, 4, 60, 22), "propagateStrokeWidth:", width);
    strokeWidthStepper_ = addStepper(view, NSMakeRect(198, 4, 15, 22), "propagateStrokeWidth:", width);
    strokeWidthStepper_->setMaxValue(100);
    return view;
}

void KQDrawingInspectorStrokeSection::initializeView()
{
    strokeVisibleButton_->setTitle(KQVariableTranslate(strokeVisibleButton_->title()));
    strokePatternPopUp_->removeAllItems();
    for (const auto& pattern : ZBStrokePatternModel::defaultModel()->strokePatterns()) {
        strokePatternPopUp_->addItemWithTitle(CFSTR(""));
        NSMenuItem* item = strokePatternPopUp_->menu()->itemAtIndex(strokePatternPopUp_->numberOfItems() - 1);
        item->setTag(pattern->patternType());
        item->setImage(
            CFRef<NSImage*>::adopt(makeImageOfStrokePattern(pattern.get(), strokePatternPopUp_->frame().size.width)).get());
    }
    strokePatternPopUp_->selectItemAtIndex(0);
}

NSImage* KQDrawingInspectorStrokeSection::makeImageOfStrokePattern(const ZBStrokePattern* pattern, CGFloat length)
{
    CGContextRef context = CGBitmapContextCreate(static_cast<std::size_t>(std::ceil(std::max<CGFloat>(length, 1))), 1);
    CGContextSetRGBStrokeColor(context, 0, 0, 0, 1);
    CGContextSetLineWidth(context, 1);
    if (pattern && pattern->patternType() != 0) {
        const std::vector<CGFloat> lengths = pattern->newPatternLengthsForWidth(1);
        CGContextSetLineDash(context, 0, lengths.data(), lengths.size());
        CGContextSetLineCap(context, kCGLineCapRound);
        CGContextSetLineJoin(context, kCGLineJoinBevel);
    }
    CGContextBeginPath(context);
    CGContextMoveToPoint(context, 0.5, 0.5);
    CGContextAddLineToPoint(context, length, 0.5);
    CGContextStrokePath(context);
    const auto pixels = CFRef<CGImageRef>::adopt(CGBitmapContextCreateImage(context));
    CGContextRelease(context);
    return NSImage::newImageWithCGImage(pixels.get());
}

void KQDrawingInspectorStrokeSection::updateView(const NSNotification*)
{
    ZBQueryableObject* source = dataSource();
    const bool canHide = KQRead(source, &ZBStrokeObjectInterface::canHideStroke).value_or(false);
    const bool visible = !canHide || (source && !KQRead(source, &ZBStrokeObjectInterface::isStrokeHidden).value_or(false));
    strokeVisibleButton_->setState(stateOf(visible));
    strokeVisibleButton_->setEnabled(canHide);
    strokeColorWell_->setColor(
        KQColorObjectOr(KQRead(source, &ZBStrokeObjectInterface::strokeColor).value_or(nullptr), NSColor::whiteColor()));
    KQSelectItemWithTag(strokePatternPopUp_, KQRead(source, &ZBStrokeObjectInterface::strokePatternType).value_or(0));
    const double width = KQRead(source, &ZBStrokeObjectInterface::strokeWidth).value_or(0);
    strokeWidthField_->setDoubleValue(width);
    strokeWidthStepper_->setDoubleValue(width);
    for (NSControl* control : {static_cast<NSControl*>(strokeColorWell_), static_cast<NSControl*>(strokePatternPopUp_),
                               static_cast<NSControl*>(strokeWidthField_), static_cast<NSControl*>(strokeWidthStepper_)})
        control->setEnabled(visible);
}

void KQDrawingInspectorStrokeSection::propagateStrokeVisible(NSObject*)
{
    KQWrite(dataSource(), &ZBStrokeObjectInterface::setUserStrokeHidden, strokeVisibleButton_->state() == NSControlStateValueOff);
}

void KQDrawingInspectorStrokeSection::propagateStrokeColor(NSObject*)
{
    KQWrite(dataSource(), &ZBStrokeObjectInterface::setUserStrokeColor, KQColorOfWell(strokeColorWell_));
}

void KQDrawingInspectorStrokeSection::propagateStrokePattern(NSObject*)
{
    const NSInteger tag = KQSelectedTag(strokePatternPopUp_);
    if (tag >= 0)
        KQWrite(dataSource(), &ZBStrokeObjectInterface::setUserStrokePatternType, static_cast<SInt32>(tag));
}

void KQDrawingInspectorStrokeSection::propagateStrokeWidth(NSObject* sender)
{
    const auto* control = dynamic_cast<const NSControl*>(sender);
    if (!control)
        return;
    NSUndoManager* undo = nullptr;
    eachIndividualDataSourceObject([&undo](ZBQueryableObject* object, bool& stop) {
        if (const auto* framed = dynamic_cast<const ZBProtoObject*>(object))
            undo = framed->undoManager();
        stop = undo != nullptr;
    });
    const double width = static_cast<float>(control->doubleValue());
    widthSteps_.apply(undo, dataSource(), sender == strokeWidthStepper_,
                      [&] { KQWrite(dataSource(), &ZBStrokeObjectInterface::setUserStrokeWidth, width); });
}
