#include "ui/controls/custom_sliders.h"

#include "platform/appkit/graphics.h"
#include "platform/appkit/views/window.h"
#include "ui/controls/current_context.h"
#include "ui/image_set.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr double kDegreesPerRadian = 180.0 / M_PI;

SInt32 heldWithin(double value, SInt32 low, SInt32 high)
{
    return static_cast<SInt32>(std::clamp(std::trunc(value), static_cast<double>(low), static_cast<double>(high)));
}

CGSize sizeOf(const MyImages& images, SInt32 number)
{
    CGImageRef image = number >= 0 ? images.get_Image(number) : nullptr;
    return CGSizeMake(static_cast<CGFloat>(CGImageGetWidth(image)), static_cast<CGFloat>(CGImageGetHeight(image)));
}

SInt32 namedImage(const MyImages& images, const IMAG__Parameters& parameters, const char* code)
{
    const std::optional<std::string> name = IMAG__text(parameters, code);
    return name ? IMAG__image_number(images, *name) : -1;
}

// The thumb of a slider: required, told when missing.
SInt32 thumbImage(const MyImages& images, const IMAG__Parameters& parameters)
{
    const SInt32 number = namedImage(images, parameters, "Butt");
    if (number < 0)
        IMAG__report_missing_image("Resource picture is missing for button image on slider", "Missing slider image ",
                                   IMAG__text(parameters, "Butt").value_or(""));
    return number;
}

void reportMissingBackground(const IMAG__Parameters& parameters)
{
    IMAG__report_missing_image("Resource picture is missing for background image on slider", "Missing image ",
                               IMAG__text(parameters, "Slid").value_or(""));
}

// The point moved 4 pixels up, as the sliders test it against their rectangles.
CGPoint testedSpot(CGPoint point)
{
    return CGPointMake(point.x, point.y - kIMAG_TestedSpotAbovePointer);
}

bool activeWindow(const NSWindow* window)
{
    return !window || window->isKeyWindow() || window->isMainWindow();
}

}  // namespace

// ---------------------------------------------------------------- the straight slider

MySlider::MySlider(NSRect frame, const MyImages& images, const IMAG__Parameters& parameters) : IMAG__View(frame, images)
{
    thumb_image = thumbImage(images, parameters);
    pressed_thumb_image = namedImage(images, parameters, "ButS");
    track_image = namedImage(images, parameters, "Slid");
    if (const std::optional<std::string> name = IMAG__text(parameters, "SliG"))
        three_piece_name = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(*name));
    if (track_image < 0 && !three_piece_name)
        reportMissingBackground(parameters);
    track_length = static_cast<UInt32>(IMAG__number(parameters, "Size", 0));
    vertical = IMAG__boolean(parameters, "Vert", false);
    minimum = static_cast<SInt32>(IMAG__number(parameters, "MinV", 0));
    maximum = static_cast<SInt32>(IMAG__number(parameters, "MaxV", 65536));
    start_inset = static_cast<SInt32>(IMAG__number(parameters, "MinP", 0));
    end_inset = static_cast<SInt32>(IMAG__number(parameters, "MaxP", 0));
    cross_offset = static_cast<SInt32>(IMAG__number(parameters, "Offs", 0));
    command = static_cast<UInt32>(IMAG__number(parameters, "OnEv", 0));
    sensitivity = static_cast<SInt32>(IMAG__number(parameters, "Sens", -2));
    value = static_cast<SInt32>(IMAG__number(parameters, "StaV", minimum));
}

bool MySlider::hiPoint_in_Slider(CGPoint point) const
{
    if (sensitivity == -1)
        return IMAG__rect_contains(track_rect, testedSpot(point)) || IMAG__rect_contains(thumb_rect, testedSpot(point));
    if (sensitivity == -2)
        return IMAG__rect_contains(viewBounds(), testedSpot(point));
    const SInt32 shown = track_state == 2 && pressed_thumb_image >= 0 ? pressed_thumb_image : thumb_image;
    return hitsShape(shown, thumb_rect, point, sensitivity);
}

void MySlider::set_slider_position(CGPoint point)
{
    const CGFloat along = vertical ? point.y - track_rect.origin.y : point.x - track_rect.origin.x;
    const CGFloat length = vertical ? track_rect.size.height : track_rect.size.width;
    const double usable = length - start_inset - end_inset;
    value = heldWithin(minimum + static_cast<double>(maximum - minimum) * (along - start_inset) / usable, minimum, maximum);
    set_slider_position();
}

void MySlider::set_slider_position()
{
    value = std::clamp(value, minimum, maximum);
    const double share = static_cast<double>(value - minimum) / (maximum - minimum);
    if (vertical)
        thumb_position = CGPointMake(cross_offset + track_rect.origin.x + track_rect.size.width / 2,
                                     share * (track_rect.size.height - start_inset - end_inset) + start_inset + track_rect.origin.y);
    else
        thumb_position = CGPointMake(share * (track_rect.size.width - start_inset - end_inset) + start_inset + track_rect.origin.x,
                                     cross_offset + track_rect.origin.y + track_rect.size.height / 2);
}

void MySlider::send_event() const
{
    sendCommand(command, value);
}

void MySlider::layOutTrack(CGContextRef context)
{
    const CGRect view = viewBounds();
    if (track_image >= 0) {
        const CGSize size = sizeOf(images_, track_image);
        track_rect = CGRectMake((view.size.width - size.width) / 2, (view.size.height - size.height) / 2, size.width, size.height);
        drawImage(context, images_.get_Image(track_image), track_rect, 1);
        return;
    }
    if (!three_piece_name)
        return;
    const std::string name = CFStringToUTF8(three_piece_name.get());
    const SInt32 middle = IMAG__image_number(images_, name + "_m.png");
    const SInt32 start = IMAG__image_number(images_, name + "_l.png");
    const SInt32 finish = IMAG__image_number(images_, name + "_r.png");
    if (middle < 0 || start < 0 || finish < 0) {
        std::fprintf(stderr, "Missing images in group background slider\n");
        return;
    }
    const CGSize m = sizeOf(images_, middle), l = sizeOf(images_, start), r = sizeOf(images_, finish);
    if (vertical) {
        const CGFloat length = track_length ? track_length : view.size.height;
        track_rect = CGRectMake((view.size.width - m.width) / 2, (view.size.height - length) / 2, m.width, length);
        const CGFloat x = track_rect.origin.x, y = track_rect.origin.y;
        drawImage(context, images_.get_Image(middle), CGRectMake(x, y + l.height, m.width, length - l.height - r.height), 1);
        drawImage(context, images_.get_Image(start), CGRectMake(x, y, m.width, l.height), 1);
        drawImage(context, images_.get_Image(finish), CGRectMake(x, y + length - r.height, m.width, r.height), 1);
        return;
    }
    const CGFloat length = track_length ? track_length : view.size.width;
    track_rect = CGRectMake((view.size.width - length) / 2, (view.size.height - m.height) / 2, length, m.height);
    const CGFloat x = track_rect.origin.x, y = track_rect.origin.y;
    drawImage(context, images_.get_Image(middle), CGRectMake(x + l.width, y, length - l.width - r.width, m.height), 1);
    drawImage(context, images_.get_Image(start), CGRectMake(x, y, l.width, m.height), 1);
    drawImage(context, images_.get_Image(finish), CGRectMake(x + length - r.width, y, r.width, m.height), 1);
}

void MySlider::draw(CGContextRef context, bool active)
{
    if (!shown)
        return;
    if (!active)
        track_state = 3;
    else if (track_state == 3)
        track_state = 1;
    layOutTrack(context);
    set_slider_position();
    const SInt32 image = track_state == 2 && pressed_thumb_image >= 0 ? pressed_thumb_image : thumb_image;
    if (image < 0)
        return;
    thumb_rect = centredImageRect(image, thumb_position);
    const bool selectedLook = track_state == 2 && pressed_thumb_image < 0;
    drawImage(context, images_.get_Image(image), thumb_rect, track_state == 3 ? 3 : selectedLook ? 2 : 1);
}

void MySlider::trackPress(CGPoint point)
{
    tracking_ = shown && track_state != 3;
    if (!tracking_)
        return;
    track_state = 2;
    trackMove(point);
}

void MySlider::trackMove(CGPoint point)
{
    if (!tracking_)
        return;
    set_slider_position(point);
    send_event();
    setNeedsDisplay(true);
}

void MySlider::trackRelease()
{
    if (!tracking_)
        return;
    tracking_ = false;
    track_state = 1;
    setNeedsDisplay(true);
}

void MySlider::drawRect(NSRect)
{
    draw(currentCGContext(), activeWindow(window()));
}

void MySlider::mouseDown(const NSEvent* event)
{
    if (hiPoint_in_Slider(pointOf(event)))
        trackPress(pointOf(event));
}

void MySlider::mouseDragged(const NSEvent* event)
{
    trackMove(pointOf(event));
}

void MySlider::mouseUp(const NSEvent*)
{
    trackRelease();
}

// ---------------------------------------------------------------- the radial slider

MyRadialSlider::MyRadialSlider(NSRect frame, const MyImages& images, const IMAG__Parameters& parameters) : IMAG__View(frame, images)
{
    thumb_image = thumbImage(images, parameters);
    pressed_thumb_image = namedImage(images, parameters, "ButS");
    dial_image = namedImage(images, parameters, "Slid");
    if (dial_image < 0)
        reportMissingBackground(parameters);
    size = static_cast<UInt32>(IMAG__number(parameters, "Size", 0));
    minimum = static_cast<SInt32>(IMAG__number(parameters, "MinV", 0));
    maximum = static_cast<SInt32>(IMAG__number(parameters, "MaxV", 65536));
    minimum_angle = static_cast<SInt32>(IMAG__number(parameters, "MinA", -150));
    maximum_angle = static_cast<SInt32>(IMAG__number(parameters, "MaxA", 150));
    centre_x = static_cast<SInt32>(IMAG__number(parameters, "CenX", 25));
    centre_y = static_cast<SInt32>(IMAG__number(parameters, "CenY", 25));
    radius = static_cast<SInt32>(IMAG__number(parameters, "Radi", 20));
    command = static_cast<UInt32>(IMAG__number(parameters, "OnEv", 0));
    sensitivity = static_cast<SInt32>(IMAG__number(parameters, "Sens", -2));
    value = static_cast<SInt32>(IMAG__number(parameters, "StaV", minimum));
}

CGPoint MyRadialSlider::centre() const
{
    return CGPointMake(centre_x + dial_rect.origin.x + dial_rect.size.width / 2, centre_y + dial_rect.origin.y + dial_rect.size.height / 2);
}

bool MyRadialSlider::hiPoint_in_Slider(CGPoint point) const
{
    if (sensitivity == -1)
        return IMAG__rect_contains(dial_rect, testedSpot(point)) || IMAG__rect_contains(thumb_rect, testedSpot(point));
    if (sensitivity == -2)
        return IMAG__rect_contains(viewBounds(), testedSpot(point));
    const SInt32 shown = track_state == 2 && pressed_thumb_image >= 0 ? pressed_thumb_image : thumb_image;
    return hitsShape(shown, thumb_rect, point, sensitivity);
}

void MyRadialSlider::set_slider_position(CGPoint point)
{
    const CGPoint c = centre();
    const double dx = point.x - c.x, dy = point.y - c.y;
    const double angle = dx == 0 && dy == 0 ? 0 : std::atan2(dy, dx) * kDegreesPerRadian;
    const double held = std::clamp(angle, static_cast<double>(minimum_angle), static_cast<double>(maximum_angle));
    value = heldWithin(minimum + static_cast<double>(maximum - minimum) * (held - minimum_angle) / (maximum_angle - minimum_angle),
                       minimum, maximum);
}

void MyRadialSlider::set_slider_position()
{
    value = std::clamp(value, minimum, maximum);
    const SInt32 degrees = minimum_angle + static_cast<SInt32>(static_cast<SInt64>(maximum_angle - minimum_angle) * (value - minimum) /
                                                               (maximum - minimum));
    const CGPoint c = centre();
    thumb_position = CGPointMake(c.x + radius * std::cos(degrees / kDegreesPerRadian), c.y + radius * std::sin(degrees / kDegreesPerRadian));
}

void MyRadialSlider::send_event() const
{
    sendCommand(command, value);
}

void MyRadialSlider::draw(CGContextRef context, bool active)
{
    if (!shown)
        return;
    if (!active)
        track_state = 3;
    else if (track_state == 3)
        track_state = 1;
    if (dial_image >= 0) {
        const CGSize dial = sizeOf(images_, dial_image);
        dial_rect = CGRectMake((bounds().size.width - dial.width) / 2, (bounds().size.height - dial.height) / 2, dial.width, dial.height);
        drawImage(context, images_.get_Image(dial_image), dial_rect, 1);
    }
    set_slider_position();
    const SInt32 image = track_state == 2 && pressed_thumb_image >= 0 ? pressed_thumb_image : thumb_image;
    if (image < 0)
        return;
    thumb_rect = centredImageRect(image, thumb_position);
    const bool selectedLook = track_state == 2 && pressed_thumb_image < 0;
    drawImage(context, images_.get_Image(image), thumb_rect, track_state == 3 ? 3 : selectedLook ? 2 : 1);
}

void MyRadialSlider::trackPress(CGPoint point)
{
    tracking_ = shown && track_state != 3;
    if (!tracking_)
        return;
    track_state = 2;
    trackMove(point);
}

void MyRadialSlider::trackMove(CGPoint point)
{
    if (!tracking_)
        return;
    set_slider_position(point);
    send_event();
    setNeedsDisplay(true);
}

void MyRadialSlider::trackRelease()
{
    if (!tracking_)
        return;
    tracking_ = false;
    track_state = 1;
    setNeedsDisplay(true);
}

void MyRadialSlider::drawRect(NSRect)
{
    draw(currentCGContext(), activeWindow(window()));
}

void MyRadialSlider::mouseDown(const NSEvent* event)
{
    if (hiPoint_in_Slider(pointOf(event)))
        trackPress(pointOf(event));
}

void MyRadialSlider::mouseDragged(const NSEvent* event)
{
    trackMove(pointOf(event));
}

void MyRadialSlider::mouseUp(const NSEvent*)
{
    trackRelease();
}
