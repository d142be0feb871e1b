#include "ui/controls/image_well.h"

#include "core/cocoa_extensions.h"
#include "core/text/translation.h"
#include "platform/appkit/services/bindings.h"
#include "platform/appkit/color.h"
#include "platform/appkit/event.h"
#include "platform/appkit/text/font.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/cf/array.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/string.h"
#include "ui/dialogs/alerts.h"
#include "core/logging.h"

#include <limits>

namespace {

constexpr UInt16 kForwardDeleteKeyCode = 117;
constexpr UInt16 kDeleteKeyCode = 51;

// Images and image files.
CFArrayRef draggedTypes()
{
    static const CFArrayRef types = [] {
        CFMutableArrayRef list = CFArrayCreateMutableCopy(nullptr, 0, NSImage_imagePasteboardTypes());
        CFArrayAppendValue(list, NSFilenamesPboardType);
        return list;
    }();
    return types;
}

CFRef<NSImage*> imageOfPixels(CGImageRef pixels)
{
    return CFRef<NSImage*>::adopt(NSImage::newImageWithCGImage(pixels));
}

}  // namespace

void ImageWellCell_XB::setP_placeholderString(CFStringRef text)
{
    m_placeholderString = text ? CFRef<CFStringRef>::adopt(CFStringCreateCopy(nullptr, text)) : CFRef<CFStringRef>();
    m_controlView->setNeedsDisplay(true);
}

void ImageWellCell_XB::setObjectValue(CFTypeRef value)
{
    if (value && CFGetTypeID(value) == CFStringGetTypeID()) {
        setP_placeholderString(static_cast<CFStringRef>(value));
        m_controlView->setImage(nullptr);
        return;
    }
    setP_placeholderString(nullptr);
    NSImage* image = nullptr;
    platform::kvc::unbox(value, image);
    m_controlView->setImage(image);
}

ImageWell_XB::ImageWell_XB(NSRect frame) : NSImageView(frame)
{
    NSView_registerForDraggedTypes(this, draggedTypes());
}

ImageWell_XB::~ImageWell_XB() = default;

void ImageWell_XB::drawRect(NSRect dirtyRect)
{
    NSImageView::drawRect(dirtyRect);
    CFStringRef placeholder = m_cell.p_placeholderString();
    NSGraphicsContext* graphics = NSGraphicsContext::currentContext();
    if (image() || !placeholder || !graphics)
        return;
    CFRef<CFDictionaryRef> attributes;
    if (!isEnabled()) {
        const void* keys[] = {NSForegroundColorAttributeName};
        const void* values[] = {NSColor::disabledControlTextColor()};
        attributes = CFRef<CFDictionaryRef>::adopt(
            CFDictionaryCreate(nullptr, keys, values, 1, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    }
    const CGSize text = CGAttributedTextMeasure(placeholder, attributes.get(), std::numeric_limits<CGFloat>::max());
    const NSRect box = bounds();
    CGContextDrawAttributedTextInRect(graphics->CGContext(), placeholder, attributes.get(),
                                      CGRectMake((box.size.width - text.width) * 0.5, (box.size.height - text.height) * 0.5,
                                                 text.width, text.height));
}

void ImageWell_XB::mouseDown(const NSEvent* event)
{
    if (isEnabled() && event && event->clickCount() == 2)
        f_browseForNewImage(this);
    NSImageView::mouseDown(event);
}

void ImageWell_XB::keyDown(const NSEvent* event)
{
    if (event && (event->keyCode() == kForwardDeleteKeyCode || event->keyCode() == kDeleteKeyCode)) {
        takeUserImage({});
        return;
    }
    NSImageView::keyDown(event);
}

void ImageWell_XB::f_browseForNewImage(NSObject*)
{
    platform::OpenPanelRequest request;
    request.title = CFStringToUTF8(KQTranslate(CFSTR("Choose Image"), nullptr));
    request.allowedExtensions = NSImage_imageFileTypes();
    const platform::OpenPanelAnswer answer = platform::prompts().runOpenPanel(request);
    if (!answer.confirmed)
        return;
    const std::string path = answer.paths.empty() ? answer.path : answer.paths.back();
    if (path.empty()) {
        XBLogError("User didn't select any files to open");
        return;
    }
    auto pixels = CFRef<CGImageRef>::adopt(platform::newImageFromFile(path));
    if (!pixels) {
        platform::prompts().runAlert(f_alertWithShortText_longText_style(
            KQTranslate(CFSTR("Failed to open image."), nullptr),
            KQTranslate(CFSTR("The image may be corrupt, or have an unsupported file format."), nullptr),
            platform::AlertStyle::warning));
        return;
    }
    takeUserImage(std::move(pixels));
}

NSDragOperation ImageWell_XB::draggingEntered(const NSDraggingInfo& info)
{
    if (!isEnabled())
        return NSDragOperationNone;
    return info.draggingSourceOperationMask() & NSDragOperationCopy;
}

bool ImageWell_XB::performDragOperation(const NSDraggingInfo& info)
{
    if (!isEnabled())
        return false;
    CFRef<CGImageRef> pixels = kq_imageFromPasteboard(info.draggingPasteboard());
    if (!pixels)
        return false;
    takeUserImage(std::move(pixels));
    return true;
}

void ImageWell_XB::takeUserImage(CFRef<CGImageRef> pixels)
{
    m_pixels = std::move(pixels);
    m_cell.setObjectValue(imageOfPixels(m_pixels.get()).get());
    userChangedValue_();
}

CFRef<CFTypeRef> ImageWell_XB::bindingValue_() const
{
    return CFRef<CFTypeRef>::retain(image());
}

CFStringRef ImageWell_XB::defaultPlaceholderForMarker_withBinding(CFTypeRef marker, CFStringRef binding)
{
    if (!binding || !CFEqual(binding, NSValueBinding))
        return nullptr;
    if (marker == NSMultipleValuesMarker())
        return KQTranslate(CFSTR("Multiple images selected"), nullptr);
    if (marker == NSNoSelectionMarker())
        return KQTranslate(CFSTR("No Selection"), nullptr);
    if (marker == NSNotApplicableMarker())
        return KQTranslate(CFSTR("Not Applicable"), nullptr);
    return nullptr;
}

const NSKeyValueKeys& ImageWell_XB::keyValueKeys() const
{
    static const NSKeyValueKeys keys = [] {
        NSKeyValueKeys table;
        table.add(
            "value", [](const NSObject& object) { return CFRef<CFTypeRef>::retain(dynamic_cast<const ImageWell_XB&>(object).image()); },
            [](NSObject& object, CFTypeRef value) {
                auto& well = dynamic_cast<ImageWell_XB&>(object);
                CFTypeRef shown = value;
                if (NSIsControllerMarker(value))
                    shown = defaultPlaceholderForMarker_withBinding(value, NSValueBinding);
                well.m_pixels = {};
                well.m_cell.setObjectValue(shown);
                return true;
            });
        return table;
    }();
    return keys;
}
