#include "drawing/sketchwork/visual/text_box_visual.h"

#include "drawing/sketchwork/color.h"
#include "drawing/sketchwork/font.h"
#include "platform/appkit/text/font.h"
#include "platform/appkit/text/font_metrics.h"
#include "platform/appkit/text/paragraph_style.h"

#include <cmath>

namespace {

constexpr CGFloat kKnobClearance = 8;
constexpr CGFloat kBoxFrameAlpha = 0.5;

CGPoint originInRoot(const CALayer* layer)
{
    CGPoint origin{};
    for (; layer; layer = layer->superlayer()) {
        const CGRect frame = layer->frame();
        origin.x += frame.origin.x - layer->bounds().origin.x;
        origin.y += frame.origin.y - layer->bounds().origin.y;
    }
    return origin;
}

}  // namespace

ZBVisualTextBox::ZBVisualTextBox(ZBQueryableObject* dataObject)
    : ZBVisualFramedObject(nullptr), textLayer_(CFRef<CALayer*>::adopt(CALayer::layer()))
{
    layer()->setAnchorPoint(CGPointMake(0, 0));
    textLayer_->setAnchorPoint(CGPointMake(0, 0));
    // The laid-out text is kept like the box's own content and drawn again only when marked.
    textLayer_->setCachesContent(true);
    textLayer_->setDelegate(this);
    layer()->addSublayer(textLayer_.get());
    setDataObject(dataObject);
}

ZBVisualTextBox::~ZBVisualTextBox()
{
    stopObservingText();
    textLayer_->setDelegate(nullptr);
}

ZBTextBox* ZBVisualTextBox::textBox() const
{
    return dynamic_cast<ZBTextBox*>(const_cast<ZBVisualTextBox*>(this)->dataObject());
}

void ZBVisualTextBox::stopObservingText()
{
    NSNotificationCenter::defaultCenter()->removeObserver(textObservation_);
    textObservation_ = 0;
}

void ZBVisualTextBox::setDataObject(ZBQueryableObject* dataObject)
{
    if (dataObject == ZBVisualFramedObject::dataObject())
        return;
    stopObservingText();
    ZBVisualFramedObject::setDataObject(dataObject);
    if (ZBTextBox* box = textBox())
        textObservation_ = NSNotificationCenter::defaultCenter()->addObserver(ZBTextObjectDidChangeNotification, box,
                                                                              [this](const NSNotification&) { update(); });
}

void ZBVisualTextBox::updateEffectiveRect()
{
    ZBVisualFramedObject::updateEffectiveRect();
    if (framedObject())
        setEffectiveRectSize(CGSizeMake(effectiveRect().size.width + 1, effectiveRect().size.height + 1));
}

void ZBVisualTextBox::update()
{
    ZBVisualFramedObject::update();
    updateTextLayer();
}

void ZBVisualTextBox::boundsDidChange()
{
    ZBVisualFramedObject::boundsDidChange();
    updateTextLayer();
    if (isSelected())
        layer()->setNeedsDisplay();
}

void ZBVisualTextBox::updateTextLayer()
{
    const CGRect bounds = effectiveBounds();
    textLayer_->setPosition(CGPointMake(effectiveRectHorizontalMargin() + 1, effectiveRectVerticalMargin()));
    textLayer_->setBounds(CGRectMake(0, 0, bounds.size.width - 1, bounds.size.height - 1));
    textLayer_->setNeedsDisplay();
    const ZBTextBox* box = textBox();
    if (!box) {
        laid_ = {};
        return;
    }
    laid_.text = CFRef<CFStringRef>::retain(box->text());
    laid_.fontName = box->textObject()->textFontNameAfterSubstitution();
    laid_.fontSize = box->textFontSize() * scale();
    const CFRef<ZBFont*> font = CFRef<ZBFont*>::adopt(ZBFont::fontWithName_size(laid_.fontName.get(), laid_.fontSize));
    laid_.lineHeight = font ? font->lineHeight() : 0;
    laid_.alignment = box->textAlignment();
    if (const ZBColor* color = box->textColor())
        color->getRed_green_blue_alpha(&laid_.color[0], &laid_.color[1], &laid_.color[2], &laid_.color[3]);
}

void ZBVisualTextBox::drawLayer_inContext(CALayer* layer, CGContextRef context)
{
    if (layer != textLayer_.get()) {
        ZBVisualFramedObject::drawLayer_inContext(layer, context);
        return;
    }
    NSTextDrawInRect(context, laid_.text.get(), laid_.fontName.get(), laid_.fontSize, laid_.lineHeight, layer->bounds(),
                     laid_.alignment, laid_.color);
}

void ZBVisualTextBox::drawInContext(CGContextRef context)
{
    if (isSelected() || isHighlighted())
        drawBoxInContext(context);
}

void ZBVisualTextBox::drawBoxInContext(CGContextRef context)
{
    const CGRect bounds = layer()->bounds();
    const CGSize size = effectiveRect().size;
    const CGRect box = CGRectMake(std::round((bounds.size.width - size.width) / 2), std::round((bounds.size.height - size.height) / 2),
                                  size.width, size.height);
    CGContextSaveGState(context);
    const ZBTextBox* textBox = this->textBox();
    if (const ZBColor* color = textBox ? textBox->textColor() : nullptr) {
        double red = 0, green = 0, blue = 0, alpha = 1;
        color->getRed_green_blue_alpha(&red, &green, &blue, &alpha);
        CGContextSetRGBStrokeColor(context, red, green, blue, kBoxFrameAlpha);
    }
    if (isHighlighted())
        ZBHighlightShadow(hightlightType())->setInContext(context);
    CGContextSetLineWidth(context, 1);
    // A one-point line on whole pixels inside the rectangle, as unsmoothed drawing would put it.
    CGContextStrokeRect(context, CGRectInset(box, 0.5, 0.5));
    CGContextRestoreGState(context);
}

const std::vector<CFRef<ZBKnob*>>& ZBVisualTextBox::classKnobs()
{
    static const std::vector<CFRef<ZBKnob*>> knobs{CFRef<ZBKnob*>::adopt(ZBKnob::knobWithType(ZBKnobShapeLeftMiddle)),
                                                   CFRef<ZBKnob*>::adopt(ZBKnob::knobWithType(ZBKnobShapeRightMiddle))};
    return knobs;
}

CGRect ZBVisualTextBox::rectForKnobType(int type) const
{
    const CGRect rect = ZBVisualFramedObject::rectForKnobType(type);
    if (type == ZBKnobShapeLeftMiddle)
        return CGRectOffset(rect, -kKnobClearance, 0);
    if (type == ZBKnobShapeRightMiddle)
        return CGRectOffset(rect, kKnobClearance, 0);
    return CGRectZero;
}

void ZBVisualTextBox::startEditing()
{
    if (!inPlaceEditDelegate_)
        return;
    textLayer_->setHidden(true);
    inPlaceEditDelegate_->startInPlaceEditingObject(this);
    update();
}

void ZBVisualTextBox::endEditing()
{
    textLayer_->setNeedsDisplay();
    textLayer_->setHidden(false);
    update();
}

CFStringRef ZBVisualTextBox::text() const
{
    const ZBTextBox* box = textBox();
    return box ? box->text() : nullptr;
}

void ZBVisualTextBox::setUserText(CFStringRef text)
{
    if (ZBTextBox* box = textBox())
        box->setUserText(text);
}

UInt64 ZBVisualTextBox::textAlignment() const
{
    const ZBTextBox* box = textBox();
    return box ? box->textAlignment() : 0;
}

CFDictionaryRef ZBVisualTextBox::copyTextAttributes() const
{
    CFMutableDictionaryRef attributes =
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
    const ZBTextBox* box = textBox();
    if (!box)
        return attributes;
    const double size = box->textFontSize() * scale();
    if (NSFont* font = NSFont::fontWithName_size(box->textFontName(), size))
        CFDictionarySetValue(attributes, NSFontAttributeName, font);
    if (const ZBColor* color = box->textColor())
        CFDictionarySetValue(attributes, NSForegroundColorAttributeName, color->colorObject());
    const CFRef<NSParagraphStyle*> style = CFRef<NSParagraphStyle*>::adopt(new NSParagraphStyle());
    style->setAlignment(box->textAlignment());
    const double lineHeight = ZBTextObject::lineHeightForFontName_fontSize(box->textFontName(), size);
    style->setMinimumLineHeight(lineHeight);
    style->setMaximumLineHeight(lineHeight);
    CFDictionarySetValue(attributes, NSParagraphStyleAttributeName, style.get());
    return attributes;
}

void ZBVisualTextBox::setUserTextAttributes(CFDictionaryRef attributes)
{
    if (ZBTextBox* box = textBox())
        box->setUserTextAttributes(attributes);
}

CGRect ZBVisualTextBox::textPrefferedRect() const
{
    const CGPoint position = textLayer_->position();
    const CGPoint anchor = textLayer_->anchorPoint();
    const CGSize size = textLayer_->bounds().size;
    return CGRectMake(std::round(position.x - anchor.x * size.width + 1), std::round(position.y - anchor.y * size.height),
                      size.width - 1, size.height);
}

CGRect ZBVisualTextBox::textRectInLayer(const CALayer* other) const
{
    const CGPoint own = originInRoot(layer());
    const CGPoint theirs = originInRoot(other);
    return CGRectOffset(textPrefferedRect(), own.x - theirs.x, own.y - theirs.y);
}

NSFont* ZBVisualTextBox::genericFont() const
{
    const ZBTextBox* box = textBox();
    return box ? static_cast<NSFont*>(const_cast<void*>(CFDictionaryGetValue(box->textAttributes(), NSFontAttributeName)))
               : nullptr;
}

void ZBVisualTextBox::setGenericFont(NSFont* font)
{
    const void* keys[] = {NSFontAttributeName};
    const void* values[] = {font};
    setUserTextAttributes(CFRef<CFDictionaryRef>::adopt(CFDictionaryCreate(nullptr, keys, values, font ? 1 : 0,
                                                                           &kCFTypeDictionaryKeyCallBacks,
                                                                           &kCFTypeDictionaryValueCallBacks))
                              .get());
}

bool ZBVisualTextBox::conformsToInterface(ZBInterfaceRef interface) const
{
    static const std::array<ZBInterfaceRef, 2> declared{&sketchwork::kZBInPlaceTextEditableObjectInterface,
                                                        ZBGenericFontInterfaceRef()};
    return sketchwork::declares(declared, interface) || ZBVisualFramedObject::conformsToInterface(interface);
}

void ZBVisualSketchTextBox::boundsDidChange()
{
    ZBVisualTextBox::boundsDidChange();
    layer()->setNeedsDisplay();
}

void ZBVisualSketchTextBox::frameIsChanging()
{
    ZBVisualTextBox::frameIsChanging();
    layer()->setNeedsDisplay();
}
