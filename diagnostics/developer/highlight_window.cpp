// The fading highlight window.
#include "diagnostics/developer/highlight_window.h"

#include "platform/appkit/color.h"
#include "platform/appkit/image.h"
#include "platform/appkit/views/view.h"

#include <algorithm>

namespace {

constexpr double kFadeStepSeconds = 0.05;
constexpr CGFloat kTextPoints = 30;
constexpr CGFloat kShadowOffset = 2;

}  // namespace

void yellow_Highlight::
    create_Yellow_Highlight_At_Location_in_front_of_Window_Ref_using_image_displaying_text_display_for_seconds_with_initial_alpha_level(
        NSRect rect, WindowRef, CFStringRef imageName, CFStringRef text, double seconds, double alpha)
{
    (new yellow_Highlight)->initWithContentRect(rect, imageName, text, seconds, alpha);
}

NSTextField* yellow_Highlight::createTopNSTextViewInRect_withText_withColor(NSRect rect, CFStringRef text, NSColor* color)
{
    auto* field = new NSTextField(rect);
    field->setStringValue(text);
    field->setEditable(false);
    field->setSelectable(false);
    field->setBezeled(false);
    field->setDrawsBackground(false);
    field->setBackgroundColor(NSColor::colorWithDeviceRed_green_blue_alpha(color->redComponent(), color->greenComponent(),
                                                                           color->blueComponent(), 0));
    field->setTextColor(color);
    field->setAlignment(NSTextAlignmentCenter);
    field->setFontSize(kTextPoints);
    CFAutorelease(field);
    return field;
}

void yellow_Highlight::initWithContentRect(NSRect rect, CFStringRef imageName, CFStringRef text, double seconds, double alpha)
{
    c_time_to_display_flag_for = seconds;
    const CGFloat w = rect.size.width;
    const CGFloat h = rect.size.height;
    c_window = new NSWindow(rect, NSWindowStyleMaskBorderless);
    c_window->setReleasedWhenClosed(false);
    auto* content = new NSView(NSMakeRect(0, 0, w, h));
    NSWindow_setContentView(c_window, content);
    content->release();
    c_theTextView = createTopNSTextViewInRect_withText_withColor(NSMakeRect(0, 0, w, h), text, NSColor::blackColor());
    CFRetain(c_theTextView);
    c_theTopTextView = createTopNSTextViewInRect_withText_withColor(NSMakeRect(-kShadowOffset, -kShadowOffset, w, h), text,
                                                                    NSColor::colorWithDeviceRed_green_blue_alpha(1, 1, 0, 1));
    CFRetain(c_theTopTextView);
    c_imageview = new NSImageView(NSMakeRect(-kShadowOffset, -kShadowOffset, w, h));
    c_imageview->setImage(NSImage::imageNamed(imageName));
    for (NSView* view : {static_cast<NSView*>(c_imageview), static_cast<NSView*>(c_theTextView),
                         static_cast<NSView*>(c_theTopTextView)})
        content->addSubview(view);
    c_window->setOpaque(false);
    c_window->setAlphaValue(static_cast<float>(alpha));
    c_window->setLevel(NSNormalWindowLevel);
    c_window->orderFront();
    c_fade_timer = NSTimer::scheduledTimerWithTimeInterval(kFadeStepSeconds, true, [this](NSTimer* timer) { fadeTime(timer); });
    if (c_fade_timer)
        CFRetain(c_fade_timer);
}

void yellow_Highlight::fadeTime(NSTimer*)
{
    const double step = c_time_to_display_flag_for > 0 ? kFadeStepSeconds / c_time_to_display_flag_for : 1.0;
    c_window->setAlphaValue(std::max(0.0, static_cast<double>(c_window->alphaValue()) - step));
    if (c_window->alphaValue() > 0)
        return;
    c_fade_timer->invalidate();
    CFRelease(c_fade_timer);
    c_fade_timer = nullptr;
    CFAutorelease(this);
}

CFTypeID yellow_Highlight::typeID() const
{
    return 0x59484c54;   // 'YHLT'
}

yellow_Highlight::~yellow_Highlight()
{
    for (NSView* view : {static_cast<NSView*>(c_imageview), static_cast<NSView*>(c_theTextView),
                         static_cast<NSView*>(c_theTopTextView)})
        if (view)
            CFRelease(view);
    if (c_window) {
        c_window->close();
        CFRelease(c_window);
    }
}
