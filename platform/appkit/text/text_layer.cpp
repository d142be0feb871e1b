#include "platform/appkit/text/text_layer.h"

#include <limits>

namespace {

constexpr CFTypeID kTextLayerTypeID = 0x43415458;   // 'CATX'

}  // namespace

CATextLayer::CATextLayer()
    : layer_(CFRef<CALayer*>::adopt(CALayer::layer())),
      fontName_(CFRef<CFStringRef>::retain(CFSTR(""))),
      foreground_(CFRef<NSColor*>::retain(NSColor::whiteColor()))
{
    layer_->setDelegate(this);
}

CATextLayer* CATextLayer::textLayer() { return new CATextLayer(); }

CATextLayer::~CATextLayer() { layer_->setDelegate(nullptr); }

void CATextLayer::setString(CFStringRef string)
{
    string_ = string ? CFRef<CFStringRef>::adopt(CFStringCreateCopy(nullptr, string)) : CFRef<CFStringRef>();
    layer_->setNeedsDisplay();
}

void CATextLayer::setFontName(CFStringRef name)
{
    fontName_ = CFRef<CFStringRef>::retain(name ? name : CFSTR(""));
    layer_->setNeedsDisplay();
}

void CATextLayer::setForegroundColor(NSColor* color)
{
    if (color)
        foreground_ = CFRef<NSColor*>::retain(color);
    layer_->setNeedsDisplay();
}

void CATextLayer::setShadow(CGSize offset, CGFloat opacity)
{
    shadowOffset_ = offset;
    shadowOpacity_ = opacity;
    layer_->setNeedsDisplay();
}

CFDictionaryRef CATextLayer::copyAttributes(NSColor* color) const
{
    NSFont* font = NSFont::fontWithName_size(fontName_.get(), fontSize_);
    if (!font)
        font = NSFont::userFontOfSize(0);
    const void* keys[] = {NSFontAttributeName, NSForegroundColorAttributeName};
    const void* values[] = {font, color};
    return CFDictionaryCreate(nullptr, keys, values, 2, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
}

CGSize CATextLayer::preferredFrameSize() const
{
    if (!string_)
        return {0, 0};
    CFRef<CFDictionaryRef> attributes = CFRef<CFDictionaryRef>::adopt(copyAttributes(foreground_.get()));
    return CGAttributedTextMeasure(string_.get(), attributes.get(), std::numeric_limits<CGFloat>::max());
}

void CATextLayer::drawLayer_inContext(CALayer* layer, CGContextRef context)
{
    if (!string_)
        return;
    const CGRect bounds = layer->bounds();
    if (shadowOpacity_ > 0) {
        CFRef<CFDictionaryRef> shadow = CFRef<CFDictionaryRef>::adopt(
            copyAttributes(NSColor::colorWithDeviceRed_green_blue_alpha(0, 0, 0, shadowOpacity_)));
        CGContextDrawAttributedTextInRect(context, string_.get(), shadow.get(),
                                          CGRectOffset(bounds, shadowOffset_.width, shadowOffset_.height));
    }
    CFRef<CFDictionaryRef> attributes = CFRef<CFDictionaryRef>::adopt(copyAttributes(foreground_.get()));
    CGContextDrawAttributedTextInRect(context, string_.get(), attributes.get(), bounds);
}

CFTypeID CATextLayer::typeID() const { return kTextLayerTypeID; }
