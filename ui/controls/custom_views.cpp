#include "ui/controls/custom_views.h"

#include "platform/appkit/controls/prompt.h"
#include "platform/appkit/event.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/views/window.h"
#include "ui/controls/current_context.h"
#include "ui/controls/custom_sliders.h"
#include "ui/dialogs/dialog_helpers.h"
#include "ui/image_set.h"

#include <cmath>
#include <cstdio>
#include <optional>

namespace {

constexpr CGFloat kListRowHeight = 32;
constexpr CGFloat kListRowWidth = 300;
constexpr CGFloat kListTitleHeight = 16;
constexpr CGFloat kSelectedLookAlpha = 0.4;
constexpr CGFloat kDisabledLookAlpha = 0.45;

constexpr const char* kButtonClass = "Ostrell.Edric.Button";
constexpr const char* kBackgroundClass = "QuillMatch.Edric.HICustomBackground";
constexpr const char* kListClass = "QuillMatch.Edric.HICustomList";
constexpr const char* kSliderClass = "QuillMatch.Edric.HICustomSlider";
constexpr const char* kRadialSliderClass = "QuillMatch.Edric.HICustomRadialSlider";

const MyImages* sRegisteredImages = nullptr;

}  // namespace

std::optional<std::string> IMAG__text(const IMAG__Parameters& parameters, const char* code)
{
    const auto found = parameters.find(code);
    if (found == parameters.end() || !std::holds_alternative<std::string>(found->second))
        return std::nullopt;
    return std::get<std::string>(found->second);
}

long IMAG__number(const IMAG__Parameters& parameters, const char* code, long fallback)
{
    const auto found = parameters.find(code);
    return found != parameters.end() && std::holds_alternative<long>(found->second) ? std::get<long>(found->second) : fallback;
}

bool IMAG__boolean(const IMAG__Parameters& parameters, const char* code, bool fallback)
{
    const auto found = parameters.find(code);
    return found != parameters.end() && std::holds_alternative<bool>(found->second) ? std::get<bool>(found->second) : fallback;
}

SInt32 IMAG__image_number(const MyImages& images, const std::string& name)
{
    return images.find_Image(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(name)).get());
}

bool IMAG__rect_contains(CGRect rect, CGPoint point)
{
    return point.x >= rect.origin.x && point.x < rect.origin.x + rect.size.width && point.y >= rect.origin.y &&
           point.y < rect.origin.y + rect.size.height;
}

void IMAG__report_missing_image(const char* alert, const char* line, const std::string& name)
{
    std::fprintf(stderr, "%s%s\n", line, name.c_str());
    platform::Alert shown;
    shown.messageText = alert;
    shown.style = platform::AlertStyle::critical;
    platform::prompts().runAlert(shown);
}

namespace {

CGSize imageSize(CGImageRef image)
{
    return CGSizeMake(static_cast<CGFloat>(CGImageGetWidth(image)), static_cast<CGFloat>(CGImageGetHeight(image)));
}

// The square of side 2s centred on the point, as a region.
bool shapeMeetsSquare(RgnHandle shape, CGPoint centre, SInt32 side)
{
    RgnHandle square = NewRgn();
    const Rect r = {static_cast<SInt16>(std::floor(centre.y) - side), static_cast<SInt16>(std::floor(centre.x) - side),
                    static_cast<SInt16>(std::floor(centre.y) + side), static_cast<SInt16>(std::floor(centre.x) + side)};
    RectRgn(square, &r);
    SectRgn(square, shape, square);
    const bool meets = !EmptyRgn(square);
    DisposeRgn(square);
    return meets;
}

}  // namespace

// ---------------------------------------------------------------- the base

IMAG__View::IMAG__View(NSRect frame, const MyImages& images) : NSView(frame), images_(images) {}

CGRect IMAG__View::viewBounds() const
{
    return CGRectMake(0, 0, bounds().size.width, bounds().size.height);
}

void IMAG__View::sendCommand(UInt32 code, SInt32 number) const
{
    if (target_)
        target_({code, number});
}

CGPoint IMAG__View::pointOf(const NSEvent* event) const
{
    const NSPoint local = convertPoint_fromView(event->locationInWindow(), nullptr);
    return CGPointMake(local.x, bounds().size.height - local.y);
}

CGRect IMAG__View::drawn(CGRect rect) const
{
    return CGRectMake(rect.origin.x, bounds().size.height - rect.origin.y - rect.size.height, rect.size.width, rect.size.height);
}

void IMAG__View::drawImage(CGContextRef context, CGImageRef image, CGRect rect, SInt32 trackState) const
{
    if (!context || !image)
        return;
    const CGRect where = drawn(rect);
    CGContextSaveGState(context);
    if (trackState == 3)
        CGContextSetAlpha(context, kDisabledLookAlpha);
    CGContextDrawImage(context, where, image);
    if (trackState == 2) {
        CGContextClipToMask(context, where, image);
        CGContextSetRGBFillColor(context, 0, 0, 0, kSelectedLookAlpha);
        CGContextFillRect(context, where);
    }
    CGContextRestoreGState(context);
}

CGRect IMAG__View::centredImageRect(SInt32 number, CGPoint centre) const
{
    const CGSize size = imageSize(number >= 0 ? images_.get_Image(number) : nullptr);
    return CGRectMake(std::floor(centre.x) - std::floor(size.width / 2), std::floor(centre.y) - std::floor(size.height / 2), size.width,
                      size.height);
}

bool IMAG__View::hitsShape(SInt32 image, CGRect imageRect, CGPoint point, SInt32 sensitivity) const
{
    RgnHandle shape = image >= 0 ? images_.get_Shape(image) : nullptr;
    if (!shape || sensitivity < 0)
        return false;
    const CGPoint relative = CGPointMake(point.x - imageRect.origin.x, point.y - imageRect.origin.y - kIMAG_TestedSpotAbovePointer);
    if (sensitivity == 0)
        return PtInRgn(Point{static_cast<SInt16>(std::floor(relative.y)), static_cast<SInt16>(std::floor(relative.x))}, shape);
    return shapeMeetsSquare(shape, relative, sensitivity);
}

// ---------------------------------------------------------------- the button

MyButton::MyButton(NSRect frame, const MyImages& images, const IMAG__Parameters& parameters) : IMAG__View(frame, images)
{
    const std::optional<std::string> on = IMAG__text(parameters, "OnIm");
    first_image = on ? IMAG__image_number(images, *on) : -1;
    if (first_image < 0)
        IMAG__report_missing_image("Resource picture is missing", "Missing image ", on.value_or(""));
    if (const std::optional<std::string> off = IMAG__text(parameters, "OffI")) {
        second_image = IMAG__image_number(images, *off);
        if (second_image < 0)
            IMAG__report_missing_image("Resource picture is missing", "Missing image ", *off);
    }
    kind = second_image >= 0 ? 1 : 2;
    toggle_state = IMAG__boolean(parameters, "Stat", true) ? 0 : 1;
    on_command = static_cast<UInt32>(IMAG__number(parameters, "OnEv", 0));
    off_command = static_cast<UInt32>(IMAG__number(parameters, "OffE", 0));
    sensitivity = static_cast<SInt32>(IMAG__number(parameters, "Sens", 0));
}

SInt32 MyButton::shownImage() const
{
    return kind == 1 && toggle_state == 1 && second_image >= 0 ? second_image : first_image;
}

CGImageRef MyButton::get_Image() const
{
    return shownImage() >= 0 ? images_.get_Image(shownImage()) : nullptr;
}

RgnHandle MyButton::get_Shape() const
{
    return shownImage() >= 0 ? images_.get_Shape(shownImage()) : nullptr;
}

void MyButton::pressed()
{
    sendCommand(kind == 1 && toggle_state == 1 ? off_command : on_command);
    track_state = 1;
    if (kind == 1)
        toggle_state = toggle_state == 1 ? 0 : 1;
}

bool MyButton::hiPoint_in_Button_Shape(CGPoint point) const
{
    if (sensitivity == -1)
        return IMAG__rect_contains(image_rect, point);
    if (sensitivity == -2)
        return IMAG__rect_contains(viewBounds(), point);
    return hitsShape(shownImage(), image_rect, point, sensitivity);
}

void MyButton::trackPress(CGPoint point)
{
    tracking_ = shown && track_state != 3;
    if (!tracking_)
        return;
    track_state = 2;
    if (pushWithOffCode())
        sendCommand(on_command);
    last_point_ = point;
    trackMove(point);
    setNeedsDisplay(true);
}

void MyButton::trackMove(CGPoint point)
{
    if (!tracking_)
        return;
    last_point_ = point;
    const bool hit = hiPoint_in_Button_Shape(point);
    if (hit && track_state == 1) {
        track_state = 2;
        if (pushWithOffCode())
            sendCommand(on_command);
        setNeedsDisplay(true);
    } else if (!hit && track_state == 2) {
        track_state = 1;
        if (pushWithOffCode())
            sendCommand(off_command);
        setNeedsDisplay(true);
    }
}

void MyButton::trackRelease(CGPoint)
{
    if (!tracking_)
        return;
    tracking_ = false;
    if (hiPoint_in_Button_Shape(last_point_))
        pressed();
    track_state = 1;
    setNeedsDisplay(true);
}

void MyButton::draw(CGContextRef context, bool active)
{
    if (!shown)
        return;
    if (!active)
        track_state = 3;
    else if (track_state == 3)
        track_state = 1;
    CGImageRef image = get_Image();
    if (!image)
        return;
    const CGSize size = imageSize(image);
    image_rect = CGRectMake(std::floor((bounds().size.width - size.width) / 2), std::floor((bounds().size.height - size.height) / 2),
                            size.width, size.height);
    drawImage(context, image, image_rect, track_state);
}

void MyButton::drawRect(NSRect)
{
    const NSWindow* shownIn = window();
    draw(currentCGContext(), !shownIn || shownIn->isKeyWindow() || shownIn->isMainWindow());
}

void MyButton::mouseDown(const NSEvent* event)
{
    trackPress(pointOf(event));
}

void MyButton::mouseDragged(const NSEvent* event)
{
    trackMove(pointOf(event));
}

void MyButton::mouseUp(const NSEvent* event)
{
    trackRelease(pointOf(event));
}

// ---------------------------------------------------------------- the background

MyBackground::MyBackground(NSRect frame, const MyImages& images, const IMAG__Parameters& parameters) : IMAG__View(frame, images)
{
    if (const std::optional<std::string> name = IMAG__text(parameters, "Back"))
        nine_slice_name = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(*name));
    width = static_cast<UInt32>(IMAG__number(parameters, "Widt", 0));
    height = static_cast<UInt32>(IMAG__number(parameters, "Heig", 0));
    if (const std::optional<std::string> name = IMAG__text(parameters, "Imag"))
        image = IMAG__image_number(images, *name);
}

namespace {

constexpr const char* kPieceSuffixes[] = {"_m.png", "_tl.png", "_t.png", "_tr.png", "_l.png", "_r.png", "_bl.png", "_b.png", "_br.png"};

}  // namespace

std::vector<CGRect> MyBackground::pieceCells() const
{
    if (!nine_slice_name)
        return {};
    std::vector<CGImageRef> pieces;
    for (const char* suffix : kPieceSuffixes) {
        CGImageRef piece = images_.get_Image(IMAG__image_number(images_, CFStringToUTF8(nine_slice_name.get()) + suffix));
        if (!piece)
            return {};
        pieces.push_back(piece);
    }
    const CGFloat w = width ? width : bounds().size.width;
    const CGFloat h = height ? height : bounds().size.height;
    const CGFloat x0 = (bounds().size.width - w) / 2;
    const CGFloat y0 = (bounds().size.height - h) / 2;
    const CGSize topLeft = imageSize(pieces[1]);
    const CGSize bottomRight = imageSize(pieces[8]);
    const CGFloat columns[] = {x0, x0 + topLeft.width, x0 + w - bottomRight.width, x0 + w};
    const CGFloat rows[] = {y0, y0 + topLeft.height, y0 + h - bottomRight.height, y0 + h};
    const auto cell = [&](int column, int row) {
        return CGRectMake(columns[column], rows[row], columns[column + 1] - columns[column], rows[row + 1] - rows[row]);
    };
    return {cell(1, 1), cell(0, 0), cell(1, 0), cell(2, 0), cell(0, 1), cell(2, 1), cell(0, 2), cell(1, 2), cell(2, 2)};
}

void MyBackground::draw(CGContextRef context)
{
    const std::vector<CGRect> cells = pieceCells();
    for (std::size_t i = 0; i < cells.size(); ++i)
        drawImage(context, images_.get_Image(IMAG__image_number(images_, CFStringToUTF8(nine_slice_name.get()) + kPieceSuffixes[i])), cells[i], 1);
    if (image < 0)
        return;
    CGImageRef single = images_.get_Image(image);
    const CGSize size = imageSize(single);
    drawImage(context, single,
              CGRectMake((bounds().size.width - size.width) / 2, (bounds().size.height - size.height) / 2, size.width, size.height), 1);
}

void MyBackground::drawRect(NSRect)
{
    draw(currentCGContext());
}

// ---------------------------------------------------------------- the command list

IMAG__List::IMAG__List(NSRect frame, const MyImages& images, const IMAG__Parameters& parameters) : IMAG__View(frame, images)
{
    red = static_cast<float>(IMAG__number(parameters, "BRed", 217)) / 255.0f;
    green = static_cast<float>(IMAG__number(parameters, "BGre", 224)) / 255.0f;
    blue = static_cast<float>(IMAG__number(parameters, "BBlu", 232)) / 255.0f;
}

void IMAG__List::hitTestRow(CGPoint point)
{
    const SInt32 row = static_cast<SInt32>(std::trunc(point.y - 2)) / static_cast<SInt32>(kListRowHeight);
    const SInt32 count = rows_ ? static_cast<SInt32>(rows_().size()) : 0;
    if (row >= 0 && row < count && row != selected_row) {
        selected_row = row;
        sendCommand(kIMAG_ChooseCommand, row);
    }
    setNeedsDisplay(true);
}

void IMAG__List::draw(CGContextRef context)
{
    if (!context)
        return;
    CGContextSetRGBFillColor(context, red, green, blue, 1);
    CGContextFillRect(context, drawn(viewBounds()));
    const CGFloat top = kListRowHeight * static_cast<CGFloat>(selected_row);
    CGContextSetRGBFillColor(context, 0.08, 0.13, 0.17, 1);
    CGContextFillRect(context, drawn(CGRectMake(0, top, kListRowWidth, kListTitleHeight)));
    for (int g = 0; g < 16; ++g) {
        const CGFloat step = static_cast<CGFloat>(g) / 16;
        CGContextSetRGBFillColor(context, 0.05 + 0.03 * step, 0.08 + 0.05 * step, 0.10 + 0.07 * step, 1);
        CGContextFillRect(context, drawn(CGRectMake(0, top + kListTitleHeight + g, kListRowWidth, 1)));
    }
    const std::vector<IMAG__ListRow> rows = rows_ ? rows_() : std::vector<IMAG__ListRow>{};
    CGContextSaveGState(context);
    CGContextTranslateCTM(context, 0, bounds().size.height);
    CGContextScaleCTM(context, 1, -1);
    for (std::size_t j = 0; j < rows.size(); ++j) {
        const CGFloat y = kListRowHeight * static_cast<CGFloat>(j);
        const float ink = static_cast<SInt32>(j) == selected_row ? 1.0f : 0.0f;
        const auto title = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(rows[j].title));
        const auto status = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(rows[j].status));
        GUI__drawCFStringInContextRef(title.get(), context, kListRowHeight, y, false, ink, ink, ink);
        GUI__drawCFStringInContextRef(status.get(), context, kListRowHeight, y + kListTitleHeight, true, ink, ink, ink);
    }
    CGContextRestoreGState(context);
    for (std::size_t j = 0; j < rows.size(); ++j)
        if (CGImageRef icon = rows[j].icon >= 0 ? images_.get_Image(rows[j].icon) : nullptr)
            drawImage(context, icon, CGRectMake(0, kListRowHeight * static_cast<CGFloat>(j), kListRowHeight, kListRowHeight), 1);
}

void IMAG__List::drawRect(NSRect)
{
    draw(currentCGContext());
}

void IMAG__List::mouseDown(const NSEvent* event)
{
    hitTestRow(pointOf(event));
}

// ---------------------------------------------------------------- registration

void IMAG__RegisterClasses(const MyImages& images)
{
    sRegisteredImages = &images;
}

IMAG__View* IMAG__CreateView(CFStringRef classIdentifier, NSRect frame, const IMAG__Parameters& parameters)
{
    if (!sRegisteredImages || !classIdentifier)
        return nullptr;
    const std::string name = CFStringToUTF8(classIdentifier);
    if (name == kButtonClass)
        return new MyButton(frame, *sRegisteredImages, parameters);
    if (name == kBackgroundClass)
        return new MyBackground(frame, *sRegisteredImages, parameters);
    if (name == kListClass)
        return new IMAG__List(frame, *sRegisteredImages, parameters);
    if (name == kSliderClass)
        return new MySlider(frame, *sRegisteredImages, parameters);
    if (name == kRadialSliderClass)
        return new MyRadialSlider(frame, *sRegisteredImages, parameters);
    std::fprintf(stderr, "No custom view class %s\n", name.c_str());
    return nullptr;
}
