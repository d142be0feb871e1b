#include "codewindow/code_button_cell.h"

#include "codewindow/code_button.h"
#include "core/cocoa_extensions.h"
#include "core/cocoa_support.h"
#include "core/main_thread.h"
#include "core/text/text_layout.h"
#include "platform/appkit/cursor.h"
#include "platform/appkit/text/font.h"
#include "platform/appkit/geometry_dictionary.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/appkit/services/timer.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/appkit/views/view.h"
#include "platform/cf/date.h"
#include "platform/cf/number.h"
#include "ui/drawing_helpers.h"
#include "core/logging.h"

#include <algorithm>
#include <array>
#include <limits>
#include <cmath>
#include <map>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

using core::cocoa::assertionFailed;

namespace {

const CFStringRef kButtonViewChangedContext = CFSTR("BUTTON_VIEW_CHANGED_CONTEXT");
// The outline of a name drawn over a lit or selected button, in points outside the glyphs.
const CFStringRef kOuterStrokeWidthAttributeName = CFSTR("OuterStrokeWidthAttributeName_XB");
constexpr double kFlashSeconds = 0.2;
constexpr CGFloat kRedrawMargin = 2;
// The side of the caution drawn in place of the output of a script that failed.
constexpr CGFloat kCautionSide = 14;

// Display keys of the button; those that can change the drawing rectangle are also observed
// before the change.
constexpr std::array kSizeKeys{"p_frame", "p_textOffset", "p_nameStringAttributes", "p_hotkeyStringAttributes",
                               "p_outputStringAttributes", "p_wrapText", "p_primaryName", "p_hotkey", "p_output"};
constexpr std::array kLookKeys{"p_hasLagTime", "p_backgroundCGImage", "p_backgroundCGColor", "p_codeButtonType",
                               "p_opacity", "p_borderCGColor", "p_borderWidth", "p_showTitle", "p_showIdentifiers",
                               "p_showOutput", "p_defaultOutput", "p_showHotkey", "p_scriptData.script_errors",
                               "p_scriptData.script_code"};

CFRef<CFStringRef> keyString(const char* key)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithCString(kCFAllocatorDefault, key, kCFStringEncodingUTF8));
}

// Rectangles.
CGFloat maxX(NSRect r) { return r.origin.x + r.size.width; }
CGFloat maxY(NSRect r) { return r.origin.y + r.size.height; }
NSRect intersectionRect(NSRect a, NSRect b)
{
    const CGFloat x = std::max(a.origin.x, b.origin.x);
    const CGFloat y = std::max(a.origin.y, b.origin.y);
    const CGFloat w = std::min(maxX(a), maxX(b)) - x;
    const CGFloat h = std::min(maxY(a), maxY(b)) - y;
    return w > 0 && h > 0 ? NSMakeRect(x, y, w, h) : NSZeroRect;
}
bool containsRect(NSRect outer, NSRect inner)
{
    return inner.origin.x >= outer.origin.x && inner.origin.y >= outer.origin.y && maxX(inner) <= maxX(outer) &&
           maxY(inner) <= maxY(outer);
}
bool pointInRect(NSPoint p, NSRect r)
{
    return p.x >= r.origin.x && p.x < maxX(r) && p.y >= r.origin.y && p.y < maxY(r);
}

double preferredScale()
{
    return NSUserDefaults::standardUserDefaults()->boolForKey(CFSTR("DisabledRetinaCodeWindow")) ? 1.0 : 2.0;
}

bool usesPerformanceDrawing()
{
    return NSUserDefaults::standardUserDefaults()->boolForKey(CFSTR("codeWindowPerformance"));
}

void setFill(CGContextRef context, CGColorRef colour)
{
    const CGFloat* c = CGColorGetComponents(colour);
    CGContextSetRGBFillColor(context, c[0], c[1], c[2], c[3]);
}

void setStroke(CGContextRef context, CGColorRef colour)
{
    const CGFloat* c = CGColorGetComponents(colour);
    CGContextSetRGBStrokeColor(context, c[0], c[1], c[2], c[3]);
}

// A copy of the attributes with a value set (the caller releases it).
CFRef<CFDictionaryRef> withAttribute(CFDictionaryRef attributes, CFStringRef key, CFTypeRef value)
{
    CFRef<CFMutableDictionaryRef> copy = CFRef<CFMutableDictionaryRef>::adopt(
        attributes ? CFDictionaryCreateMutableCopy(kCFAllocatorDefault, 0, attributes)
                   : CFDictionaryCreateMutable(kCFAllocatorDefault, 0, &kCFTypeDictionaryKeyCallBacks,
                                               &kCFTypeDictionaryValueCallBacks));
    if (value)
        CFDictionarySetValue(copy.get(), key, value);
    else
        CFDictionaryRemoveValue(copy.get(), key);
    return CFRef<CFDictionaryRef>::retain(copy.get());
}

const NSColor* foregroundOf(CFDictionaryRef attributes)
{
    return attributes ? dynamic_cast<const NSColor*>(
                            static_cast<const NSObject*>(CFDictionaryGetValue(attributes, NSForegroundColorAttributeName)))
                      : nullptr;
}

CGFloat fontSizeOf(CFDictionaryRef attributes)
{
    const auto* font = attributes ? dynamic_cast<const NSFont*>(
                                        static_cast<const NSObject*>(CFDictionaryGetValue(attributes, NSFontAttributeName)))
                                  : nullptr;
    return font ? font->pointSize() : kNSFontDefaultSize;
}

double numberValue(CFTypeRef value)
{
    double number = 0;
    if (value && CFGetTypeID(value) == CFNumberGetTypeID())
        CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberDoubleType, &number);
    return number;
}

// Draws the string centred in the rectangle; an outer stroke attribute first draws an outline of
// that width outside the glyphs.
void attributedStringDraw(CGContextRef context, CFStringRef text, CFDictionaryRef attributes, NSRect rect)
{
    if (!text || CFStringGetLength(text) == 0)
        return;
    // The line join that the centred drawing sets stays with this text.
    CGContextSaveGState(context);
    CFRef<CFDictionaryRef> plain = CFRef<CFDictionaryRef>::retain(attributes);
    if (const CFTypeRef outer = attributes ? CFDictionaryGetValue(attributes, kOuterStrokeWidthAttributeName) : nullptr) {
        const double percent = numberValue(outer) * 200 / fontSizeOf(attributes);
        const CFRef<CFNumberRef> width =
            CFRef<CFNumberRef>::adopt(CFNumberCreate(kCFAllocatorDefault, kCFNumberDoubleType, &percent));
        plain = withAttribute(attributes, kOuterStrokeWidthAttributeName, nullptr);
        kq_drawInBounds(text, withAttribute(plain.get(), NSStrokeWidthAttributeName, width.get()).get(), rect);
    }
    kq_drawInBounds(text, plain.get(), rect);
    CGContextRestoreGState(context);
}

// The opacity (0 to 1) of the pixel of premultiplied RGBA rows; 0 outside the image.
double alphaValueAtPixel(CFDataRef pixels, std::size_t width, std::size_t height, std::size_t x, std::size_t y)
{
    if (x >= width) {
        assertionFailed("x < CGImageGetWidth(image)");
        return 0;
    }
    if (y >= height) {
        assertionFailed("y < CGImageGetHeight(image)");
        return 0;
    }
    return CFDataGetBytePtr(pixels)[(y * width + x) * 4 + 3] / 255.0;
}

// An image whose opacity is that of the image (white where it is opaque), for clipping to
// where the image has paint.
CGImageRef createMaskFromAlphaOfImage(CGImageRef image, CFDataRef pixels)
{
    const std::size_t count = std::size_t(CFDataGetLength(pixels));
    std::vector<UInt8> mask(count);
    const UInt8* bytes = CFDataGetBytePtr(pixels);
    for (std::size_t i = 3; i < count; i += 4)
        std::fill_n(&mask[i - 3], 4, bytes[i]);
    const CFRef<CFDataRef> data = CFRef<CFDataRef>::adopt(CFDataCreate(kCFAllocatorDefault, mask.data(), CFIndex(count)));
    return platform::newImageWithPremultipliedRGBA(CGImageGetWidth(image), CGImageGetHeight(image), data.get());
}

// Makes the current graphics context draw into the bitmap context for the life of the scope.
class BitmapDrawing {
public:
    explicit BitmapDrawing(CGContextRef bitmap)
    {
        NSGraphicsContext::saveGraphicsState();
        NSGraphicsContext::setCurrentContext(NSGraphicsContext::graphicsContextWithCGContext_flipped(bitmap, false));
    }
    ~BitmapDrawing() { NSGraphicsContext::restoreGraphicsState(); }
    BitmapDrawing(const BitmapDrawing&) = delete;
    BitmapDrawing& operator=(const BitmapDrawing&) = delete;
};

// One text line of a button: a string with its attributes, an image, or nothing.
struct TextLine {
    CFRef<CFStringRef> text;
    CFRef<CFDictionaryRef> attributes;
    NSImage* image = nullptr;
    NSSize imageSize{};   // the size the image is drawn at
    bool isPlaceholder() const { return !image && !text; }
};

}  // namespace

CodeButtonTypeIndicator_XB TypeIndicatorForCodeButton_XB(const CWButton* button)
{
    switch (button->p_codeButtonType()) {
    case CWButtonType_Label: return kCodeButtonTypeIndicatorLabel;
    case CWButtonType_Inactive: return kCodeButtonTypeIndicatorInactive;
    case CWButtonType_Action: return kCodeButtonTypeIndicatorAction;
    case CWButtonType_Code:
        return button->p_hasLagTime() ? kCodeButtonTypeIndicatorCodeWithLag : kCodeButtonTypeIndicatorCode;
    }
    XBLogWarning("Unhandled CWButtonType %i", int(button->p_codeButtonType()));
    return kCodeButtonTypeIndicatorCode;
}

// The drawing of the button: geometry, text lines, the whole button, the overlays.
struct CodeButtonCell_XB::Private {
    const CodeButtonCell_XB& cell;
    const CWButton& button;

    bool flipped() const { return !cell.controlView() || cell.controlView()->isFlipped(); }
    NSRect frame() const { return button.p_frame(); }
    NSRect localFrame() const { return NSMakeRect(0, 0, frame().size.width, frame().size.height); }

    NSRect localToControl(NSRect r) const
    {
        const NSRect f = frame();
        const CGFloat y = flipped() ? f.origin.y + f.size.height - (r.origin.y + r.size.height) : f.origin.y + r.origin.y;
        return NSMakeRect(f.origin.x + r.origin.x, y, r.size.width, r.size.height);
    }

    bool hasScriptErrors() const { return !button.p_scriptData()->script_errors().empty(); }
    bool showsCaution() const { return button.p_showOutput() && hasScriptErrors(); }
    ScriptLook scriptLook() const { return {!button.p_scriptData()->script_code().empty(), showsCaution()}; }

    std::array<TextLine, 3> allTextLines() const
    {
        std::array<TextLine, 3> lines;
        const bool lit = cell.isActivated || cell.isHighlighted();
        if (button.p_showTitle() && button.p_primaryName() && CFStringGetLength(button.p_primaryName()) > 0) {
            TextLine& name = lines[0];
            name.text = CFRef<CFStringRef>::retain(button.p_primaryName());
            name.attributes = CFRef<CFDictionaryRef>::retain(button.p_nameStringAttributes());
            if (lit) {
                const NSColor* foreground = foregroundOf(button.p_nameStringAttributes());
                const NSColor* outline = foreground ? kq_contrastingBlackOrWhite(foreground) : NSColor::whiteColor();
                const double width = 2.5;
                const CFRef<CFNumberRef> outer =
                    CFRef<CFNumberRef>::adopt(CFNumberCreate(kCFAllocatorDefault, kCFNumberDoubleType, &width));
                name.attributes = withAttribute(withAttribute(name.attributes.get(), NSStrokeColorAttributeName, outline).get(),
                                                kOuterStrokeWidthAttributeName, outer.get());
            }
        }
        if (button.p_hotkey() && (button.p_showHotkey() || cell.forceShowHotkey)) {
            TextLine& hotkey = lines[1];
            CFStringRef shown = button.p_hotkey()->f_displayStringWithStyle(kHotkeyStringStyleSymbols);
            hotkey.attributes = CFRef<CFDictionaryRef>::retain(button.p_hotkeyStringAttributes());
            if (cell.forceShowHotkey) {
                hotkey.text = CFRef<CFStringRef>::adopt(CFStringCreateWithFormat(kCFAllocatorDefault, nullptr, CFSTR(" %@ "), shown));
                const NSColor* foreground = foregroundOf(hotkey.attributes.get());
                hotkey.attributes = withAttribute(hotkey.attributes.get(), NSBackgroundColorAttributeName,
                                                  kq_contrastingBlackOrWhite(foreground ? foreground : NSColor::blackColor()));
            } else {
                hotkey.text = CFRef<CFStringRef>::retain(shown);
            }
        }
        if (showsCaution()) {
            lines[2].image = NSImage::imageNamed(CFSTR("NSCaution"));
            lines[2].imageSize = NSMakeSize(kCautionSide, kCautionSide);
        } else if (button.p_showOutput()) {
            TextLine& output = lines[2];
            CFStringRef text = button.p_output();
            if (!text || CFStringGetLength(text) == 0)
                text = button.p_defaultOutput() ? button.p_defaultOutput() : text;
            if (text) {
                output.text = CFRef<CFStringRef>::retain(text);
                output.attributes = CFRef<CFDictionaryRef>::retain(button.p_outputStringAttributes());
            }
        }
        return lines;
    }

    // The rectangles of the lines laid out in the frame (origin at 0, 0); none when the lines
    // cannot be laid out.
    std::optional<std::array<NSRect, 3>> rectsForTextLines(const std::array<TextLine, 3>& lines, NSRect f) const
    {
        const bool wrap = button.p_wrapText();
        if (wrap && f.size.width < 10)
            return std::nullopt;
        const CGFloat maxWidth = wrap ? f.size.width - 2 * button.p_borderWidth() - 2 : std::numeric_limits<CGFloat>::max();
        std::array<NSRect, 3> rects{};
        CGFloat height = 0;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            NSSize size{};
            if (lines[i].image)
                size = lines[i].imageSize;
            else if (lines[i].text)
                size = kq_boundsWithMaxWidth(lines[i].text.get(), lines[i].attributes.get(), maxWidth).size;
            if (size.width <= 0 || size.height <= 0)
                continue;
            rects[i] = NSMakeRect(-size.width / 2, -size.height - height, size.width, size.height);
            height += size.height;
        }
        const CGPoint offset = button.p_textOffset();
        const CGFloat dx = f.origin.x + f.size.width / 2 + (wrap ? 0 : offset.x);
        const CGFloat dy = f.size.height / 2 + height / 2 - offset.y;
        for (NSRect& r : rects)
            if (!CGRectIsEmpty(r))
                r = CGRectIntegral(NSMakeRect(r.origin.x + dx, r.origin.y + dy, r.size.width, r.size.height));
        return rects;
    }

    NSRect localTextRect() const
    {
        NSRect all = NSZeroRect;
        if (const auto rects = rectsForTextLines(allTextLines(), localFrame()))
            for (const NSRect& r : *rects)
                all = NSUnionRect(all, r);
        return all;
    }

    NSRect localDrawingRect() const
    {
        if (!cell.cachedLocalDrawingRect)
            cell.cachedLocalDrawingRect = measuredLocalDrawingRect();
        return *cell.cachedLocalDrawingRect;
    }

    NSRect measuredLocalDrawingRect() const
    {
        NSRect r = localFrame();
        if (r == NSZeroRect)
            return NSZeroRect;
        if (cell.displayAfterTheFactIndicator)
            r = NSInsetRect(r, -4, -4);
        r = NSUnionRect(r, localTextRect());
        return CGRectIntegral(r);
    }

    // A green corner at the top left when the button has a script.
    void drawScriptIndicator(CGContextRef context, NSRect f) const
    {
        if (button.p_scriptData()->script_code().empty())
            return;
        const CGFloat minX = f.origin.x;
        const CGFloat maxY = f.origin.y + f.size.height;
        const CGFloat across = std::min(CGFloat(8), f.size.width);
        const CGFloat down = std::min(CGFloat(8), f.size.height);
        CGContextSaveGState(context);
        CGContextBeginPath(context);
        CGContextMoveToPoint(context, minX, maxY);
        CGContextAddLineToPoint(context, minX + across, maxY);
        CGContextAddLineToPoint(context, minX, maxY - down);
        CGContextClosePath(context);
        CGContextSetRGBFillColor(context, 0, 200.0 / 255, 0, 1);
        CGContextFillPath(context);
        CGContextBeginPath(context);
        CGContextMoveToPoint(context, minX + across, maxY);
        CGContextAddLineToPoint(context, minX, maxY - down);
        CGContextSetRGBStrokeColor(context, 0, 150.0 / 255, 0, 1);
        CGContextSetLineWidth(context, 2);
        CGContextStrokePath(context);
        CGContextRestoreGState(context);
    }

    void drawTypeIndicator(CGContextRef context, NSRect f) const
    {
        const CWButtonType type = button.p_codeButtonType();
        if (type < CWButtonType_Code || type > CWButtonType_Action) {
            XBLogWarning("unhandled p_codeButtonType value: %i", int(type));
            return;
        }
        NSRect r = button.p_backgroundCGImage()
                       ? NSMakeRect((f.origin.x + f.size.width - 9) / 2, (f.origin.y + f.size.height - 9) / 2, 9, 9)
                       : NSMakeRect(f.origin.x + 6, f.origin.y + f.size.height - 15, 9, 9);
        r = CGRectIntegral(r);
        r.origin.x -= 0.5;
        r.origin.y -= 0.5;
        if (!containsRect(f, r))
            r = intersectionRect(f, r);
        if (CGRectIsEmpty(r))
            return;
        CGContextSaveGState(context);
        const CGFloat fill = type == CWButtonType_Code && button.p_hasLagTime() ? 0.5 : 1.0;
        CGContextSetRGBFillColor(context, fill, fill, fill, 1);
        CGContextBeginPath(context);
        addIndicatorShape(context, r);
        CGContextFillPath(context);
        CGContextSetRGBStrokeColor(context, 1.0 / 3, 1.0 / 3, 1.0 / 3, 1);
        CGContextSetLineWidth(context, 1);
        addIndicatorShape(context, r);
        CGContextStrokePath(context);
        CGContextRestoreGState(context);
    }

    void addIndicatorShape(CGContextRef context, NSRect r) const
    {
        const CGFloat midX = r.origin.x + r.size.width / 2;
        const CGFloat midY = r.origin.y + r.size.height / 2;
        switch (button.p_codeButtonType()) {
        case CWButtonType_Code:
            CGContextMoveToPoint(context, midX, r.origin.y);
            CGContextAddLineToPoint(context, r.origin.x, midY);
            CGContextAddLineToPoint(context, midX, maxY(r));
            CGContextAddLineToPoint(context, maxX(r), midY);
            CGContextClosePath(context);
            break;
        case CWButtonType_Label: CGContextAddEllipseInRect(context, r); break;
        case CWButtonType_Inactive: CGContextAddRect(context, r); break;
        default:   // Action: a triangle pointing right
            CGContextMoveToPoint(context, r.origin.x, maxY(r));
            CGContextAddLineToPoint(context, r.origin.x, r.origin.y);
            CGContextAddLineToPoint(context, maxX(r), midY);
            CGContextClosePath(context);
            break;
        }
    }

    void drawActivationPattern(CGContextRef context, NSRect f) const
    {
        const int n = int(std::max(f.size.width, f.size.height) / 15);
        if (n <= 0)
            return;
        std::vector<CGFloat> components;
        for (int i = 0; i < 2 * n; ++i) {
            const CGFloat level = i % 2 == 0 ? 1 : 0;
            components.insert(components.end(), {level, level, level, 0.6});
        }
        CGGradientRef gradient = CGGradientCreateWithColorComponents(components.data(), nullptr, std::size_t(2 * n));
        const CGPoint centre = CGPointMake(f.origin.x + f.size.width / 2, f.origin.y + f.size.height / 2);
        CGContextSaveGState(context);
        CGContextClipToRect(context, f);
        CGContextSetBlendMode(context, kCGBlendModeSourceAtop);
        CGContextDrawRadialGradient(context, gradient, centre, 0, centre, std::hypot(f.size.width, f.size.height) / 2,
                                    kCGGradientDrawsAfterEndLocation);
        CGContextRestoreGState(context);
        CGGradientRelease(gradient);
    }

    void drawTextLines(CGContextRef context, NSRect f) const
    {
        const std::array<TextLine, 3> lines = allTextLines();
        const auto rects = rectsForTextLines(lines, f);
        if (!rects)
            return;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (CGRectIsEmpty((*rects)[i]))
                continue;
            if (lines[i].image)
                lines[i].image->drawInRect((*rects)[i], 1);
            else if (lines[i].text)
                attributedStringDraw(context, lines[i].text.get(), lines[i].attributes.get(), (*rects)[i]);
        }
    }

    void drawAfterTheFactFrame(CGContextRef context, NSRect f) const
    {
        const NSRect r = NSInsetRect(f, -2, -2);
        CGContextSaveGState(context);
        CGContextSetRGBFillColor(context, 1, 0, 0, 0.25);
        CGContextFillRect(context, r);
        CGContextSetRGBStrokeColor(context, 1, 0, 0, 1);
        CGContextSetLineWidth(context, 2);
        CGContextStrokeRect(context, r);
        CGContextRestoreGState(context);
    }

    void drawLock(NSRect f) const
    {
        NSImage* lock = NSImage::imageNamed(CFSTR("NSLockLockedTemplate"));
        if (!lock)
            return;
        const CGFloat side = std::min(std::max(std::min(f.size.width, f.size.height) - 10, CGFloat(10)), CGFloat(20));
        lock->drawInRect(NSMakeRect(f.origin.x + (f.size.width - side) / 2, f.origin.y + (f.size.height - side) / 2, side, side),
                         0.8);
    }

    // The whole button in local coordinates on the context, which is the current context.
    void drawWholeButton(CGContextRef context) const
    {
        const NSRect f = localFrame();
        CGContextSetBlendMode(context, kCGBlendModeNormal);
        if (!button.p_backgroundCGImage() && button.p_backgroundCGColor()) {
            setFill(context, button.p_backgroundCGColor());
            CGContextFillRect(context, f);
        }
        if (CGImageRef background = usesPerformanceDrawing() ? cell._cachedBackgroundImage.get() : button.p_backgroundCGImage())
            CGContextDrawImage(context, f, background);
        if (cell.isActivated)
            drawActivationPattern(context, f);
        if (button.p_showIdentifiers()) {
            drawScriptIndicator(context, f);
            drawTypeIndicator(context, f);
        }
        if (button.p_borderWidth() > 0 && button.p_borderCGColor()) {
            CGContextSaveGState(context);
            setStroke(context, button.p_borderCGColor());
            CGContextSetLineWidth(context, button.p_borderWidth());
            CGContextStrokeRect(context, NSInsetRect(f, button.p_borderWidth() / 2, button.p_borderWidth() / 2));
            CGContextRestoreGState(context);
        }
        drawTextLines(context, f);
        if (cell.displayAfterTheFactIndicator && !cell.isActivated)
            drawAfterTheFactFrame(context, f);
        if (cell.displayLock)
            drawLock(f);
    }
};

CodeButtonCell_XB::CodeButtonCell_XB(CWButton* button, NSView* view) : CodeAreaControlCell_XB(button, view)
{
    for (const char* key : kSizeKeys) {
        NSKeyValueObservingOptions options = NSKeyValueObservingOptionPrior;
        if (std::string_view(key) == "p_frame")
            options |= NSKeyValueObservingOptionOld | NSKeyValueObservingOptionNew;
        addObserver_forKeyPath_options_context(button, this, keyString(key).get(), options,
                                               const_cast<void*>(static_cast<const void*>(kButtonViewChangedContext)));
    }
    for (const char* key : kLookKeys)
        addObserver_forKeyPath_options_context(button, this, keyString(key).get(), 0,
                                               const_cast<void*>(static_cast<const void*>(kButtonViewChangedContext)));
}

CodeButtonCell_XB* CodeButtonCell_XB::initWithObjectValue_controlView(NSObject* button, NSView* view)
{
    auto* codeButton = dynamic_cast<CWButton*>(button);
    if (!codeButton) {
        assertionFailed("[codeButton isKindOfClass:[CWButton class]]");
        return nullptr;
    }
    return new CodeButtonCell_XB(codeButton, view);
}

CodeButtonCell_XB* CodeButtonCell_XB::init()
{
    assertionFailed("Invalid initializer method called");
    return nullptr;
}

CodeButtonCell_XB::~CodeButtonCell_XB()
{
    if (flashTimer)
        flashTimer->invalidate();
    // The observations end with the observer (NSKeyValueObserver).
}

CWButton* CodeButtonCell_XB::codeButton() const
{
    return static_cast<CWButton*>(objectValue());
}

void CodeButtonCell_XB::setObjectValue(NSObject*)
{
    XBLogError("objectValue is immutable on %s", "CodeButtonCell_XB");
}

NSRect CodeButtonCell_XB::p_drawingRect() const
{
    const Private drawing{*this, *codeButton()};
    return drawing.localToControl(drawing.localDrawingRect());
}

NSRect CodeButtonCell_XB::p_textRect() const
{
    const Private drawing{*this, *codeButton()};
    return drawing.localToControl(drawing.localTextRect());
}

void CodeButtonCell_XB::f_getRelativeTextRectsForName_hotkey_output(NSRect* name, NSRect* hotkey, NSRect* output) const
{
    const Private drawing{*this, *codeButton()};
    const auto rects = drawing.rectsForTextLines(drawing.allTextLines(), drawing.localFrame());
    const std::array<NSRect*, 3> out{name, hotkey, output};
    for (std::size_t i = 0; i < out.size(); ++i)
        if (out[i])
            *out[i] = rects ? (*rects)[i] : NSZeroRect;
}

bool CodeButtonCell_XB::f_hitTestAtPoint(NSPoint point) const
{
    const CWButton* button = codeButton();
    const NSRect frame = button->p_frame();
    if (!pointInRect(point, frame))
        return false;
    if (!button->p_backgroundCGImage() || isHighlighted())
        return true;
    if (!cachedImage || !cachedImagePixels)
        return false;
    // The bitmap's top row lies at the top of the drawing rectangle in view coordinates.
    const Private drawing{*this, *button};
    const NSRect drawn = drawing.localToControl(NSMakeRect(-cachedImageAlignmentRect.origin.x,
                                                           -cachedImageAlignmentRect.origin.y,
                                                           double(CGImageGetWidth(cachedImage.get())) / cachedImageScale,
                                                           double(CGImageGetHeight(cachedImage.get())) / cachedImageScale));
    const double column = std::floor((point.x - drawn.origin.x) * cachedImageScale);
    const double row = drawing.flipped() ? std::floor((point.y - drawn.origin.y) * cachedImageScale)
                                         : std::floor((maxY(drawn) - point.y) * cachedImageScale);
    if (column < 0 || row < 0)
        return false;
    return alphaValueAtPixel(cachedImagePixels.get(), CGImageGetWidth(cachedImage.get()),
                             CGImageGetHeight(cachedImage.get()), std::size_t(column), std::size_t(row)) > 0.01;
}

bool CodeButtonCell_XB::f_hitTestWithRect(NSRect rect) const
{
    if (rect.size.width == 0 && rect.size.height == 0)
        return f_hitTestAtPoint(rect.origin);
    return !CGRectIsEmpty(intersectionRect(rect, codeButton()->p_frame()));
}

NSCursor* CodeButtonCell_XB::p_hoverCursor() const
{
    return isHighlighted() && !codeButton()->p_frameIsLocked() ? NSCursor::openHandCursor() : NSCursor::arrowCursor();
}

bool CodeButtonCell_XB::p_needsConstantRedraw() const
{
    return p_isActivated() && codeButton()->p_hasLagTime();
}

void CodeButtonCell_XB::activate(double time, bool shortFlash, double playbackSpeedFactor)
{
    const bool wasActivated = isActivated;
    m_lastActivationTime = time;
    isActivated = true;
    activationIsShortFlash = shortFlash;
    const CWButton* button = codeButton();
    _futureDeactivationTime = button->p_hasLagTime() ? time + button->p_lagTime() / playbackSpeedFactor : 0;
    if (!wasActivated) {
        dropCachedImage();
        redraw();
    }
    if (shortFlash) {
        if (flashTimer)
            flashTimer->invalidate();
        flashTimer = CFRef<NSTimer*>::retain(
            NSTimer::scheduledTimerWithTimeInterval(kFlashSeconds, false, [this](NSTimer*) { f_deactivate(); }));
    }
}

void CodeButtonCell_XB::f_activateAtTime_playbackSpeedFactor(double time, double playbackSpeedFactor)
{
    activate(time, false, playbackSpeedFactor);
}

void CodeButtonCell_XB::f_quicklyFlashActivated()
{
    activate(0, true, 1.0);
}

void CodeButtonCell_XB::f_deactivate()
{
    if (!isActivated)
        return;
    isActivated = false;
    dropCachedImage();
    redraw();
}

void CodeButtonCell_XB::setHighlighted(bool highlighted)
{
    if (highlighted == isHighlighted())
        return;
    CodeAreaControlCell_XB::setHighlighted(highlighted);
    dropCachedImage();
    redraw();
}

void CodeButtonCell_XB::setP_isHidden(bool hidden)
{
    if (hidden == isHidden)
        return;
    NSKeyValueChangeScope change(this, CFSTR("p_isHidden"));
    isHidden = hidden;
    redraw();
}

void CodeButtonCell_XB::setP_displayLock(bool display)
{
    if (display == displayLock)
        return;
    NSKeyValueChangeScope change(this, CFSTR("p_displayLock"));
    displayLock = display;
    dropCachedImage();
    redraw();
}

void CodeButtonCell_XB::setP_highlightedForLink(bool highlighted)
{
    if (highlighted == highlightedForLink)
        return;
    NSKeyValueChangeScope change(this, CFSTR("p_highlightedForLink"));
    highlightedForLink = highlighted;
    redraw();
}

void CodeButtonCell_XB::setP_forceShowHotkey(bool force)
{
    if (force == forceShowHotkey)
        return;
    NSKeyValueChangeScope change(this, CFSTR("p_forceShowHotkey"));
    forceShowHotkey = force;
    if (!codeButton()->p_showHotkey()) {
        redraw();
        dropCachedImage();
        redraw();
    }
}

void CodeButtonCell_XB::setP_displayAfterTheFactIndicator(bool display)
{
    if (display == displayAfterTheFactIndicator)
        return;
    NSKeyValueChangeScope change(this, CFSTR("p_displayAfterTheFactIndicator"));
    if (!display)
        redraw();
    displayAfterTheFactIndicator = display;
    dropCachedImage();
    redraw();
}

void CodeButtonCell_XB::dropCachedImage()
{
    cachedImage = {};
    cachedImageMask = {};
    cachedImagePixels = {};
    cachedLocalDrawingRect.reset();
}

void CodeButtonCell_XB::redraw() const
{
    if (NSView* view = controlView())
        view->setNeedsDisplayInRect(NSInsetRect(p_drawingRect(), -kRedrawMargin, -kRedrawMargin));
}

void CodeButtonCell_XB::prv_redrawCachedImageWithScale(double scale)
{
    const CWButton* button = codeButton();
    const Private drawing{*this, *button};
    dropCachedImage();
    const NSRect local = drawing.localDrawingRect();
    if (local.size.width < 1 || local.size.height < 1)
        return;
    const auto pixels = [scale](CGFloat points) { return std::size_t(std::trunc(std::trunc(points) * scale)); };
    const NSRect frame = drawing.localFrame();
    if (usesPerformanceDrawing() && !_cachedBackgroundImage && button->p_backgroundCGImage()) {
        if (CGContextRef background = CGBitmapContextCreate(pixels(frame.size.width), pixels(frame.size.height))) {
            CGContextScaleCTM(background, scale, scale);
            CGContextSetBlendMode(background, kCGBlendModeCopy);
            CGContextDrawImage(background, frame, button->p_backgroundCGImage());
            _cachedBackgroundImage = CFRef<CGImageRef>::adopt(CGBitmapContextCreateImage(background));
            CGContextRelease(background);
        }
    }
    CGContextRef bitmap = CGBitmapContextCreate(pixels(local.size.width), pixels(local.size.height));
    if (!bitmap)
        return;
    {
        const BitmapDrawing current(bitmap);
        CGContextScaleCTM(bitmap, scale, scale);
        CGContextTranslateCTM(bitmap, -local.origin.x, -local.origin.y);
        drawing.drawWholeButton(bitmap);
    }
    cachedImage = CFRef<CGImageRef>::adopt(CGBitmapContextCreateImage(bitmap));
    CGContextRelease(bitmap);
    cachedImageScale = scale;
    cachedImageScript = drawing.scriptLook();
    if (button->p_backgroundCGImage() && cachedImage) {
        cachedImagePixels = CFRef<CFDataRef>::adopt(platform::newPremultipliedRGBAOfImage(cachedImage.get()));
        cachedImageMask = CFRef<CGImageRef>::adopt(createMaskFromAlphaOfImage(cachedImage.get(), cachedImagePixels.get()));
    }
    cachedImageAlignmentRect = NSMakeRect(-local.origin.x, -local.origin.y, frame.size.width, frame.size.height);
}

void CodeButtonCell_XB::drawWithFrame_inView(NSRect, NSView* view)
{
    const NSRect drawingRect = p_drawingRect();
    if (isHidden || CGRectIsEmpty(drawingRect))
        return;
    NSGraphicsContext* current = NSGraphicsContext::currentContext();
    if (!current)
        return;
    if (current->isDrawingToScreen())
        prv_drawButtonForScreenWithDrawingRect(drawingRect, view ? view : controlView());
    else
        prv_drawButtonForPrint(current);
}

void CodeButtonCell_XB::prv_drawButtonForScreenWithDrawingRect(NSRect drawingRect, NSView* view)
{
    CGContextRef context = NSGraphicsContext::currentContext()->CGContext();
    CGContextSaveGState(context);
    if (view && view->isFlipped())
        q_DRAWING_flip_graphics_context_for_rect(drawingRect);
    if (!cachedImage)
        prv_redrawCachedImageWithScale(preferredScale());
    if (cachedImage) {
        const CWButton* button = codeButton();
        if (useLayers()) {
            Layer& own = makeLayer();
            own.opacity = button->p_opacity();
            own.frame = drawingRect;
        } else {
            dropLayer();
        }
        CGContextSaveGState(context);
        CGContextSetAlpha(context, button->p_opacity());
        CGContextDrawImage(context, drawingRect, cachedImage.get());
        CGContextRestoreGState(context);
        prv_drawLagProgressOverlayInDrawingRect(context, drawingRect);
        if (highlightedForLink || isHighlighted()) {
            CGContextSaveGState(context);
            const NSColor* tint = NSColor::selectedControlColor();
            CGContextSetRGBFillColor(context, tint->redComponent(), tint->greenComponent(), tint->blueComponent(), 0.5);
            CGContextFillRect(context, drawingRect);
            CGContextRestoreGState(context);
        }
    }
    CGContextRestoreGState(context);
}

void CodeButtonCell_XB::prv_drawLagProgressOverlayInDrawingRect(CGContextRef context, NSRect drawingRect) const
{
    const CWButton* button = codeButton();
    if (button->p_codeButtonType() != CWButtonType_Code || !p_isActivated() || !button->p_hasLagTime())
        return;
    if (_futureDeactivationTime <= 0) {
        assertionFailed("_futureDeactivationTime > 0.0");
        return;
    }
    CGContextSaveGState(context);
    // In the upright coordinates of the drawing rectangle: the band rises from the button's
    // bottom edge (from the drawing rectangle's, for a button drawn by its image's pixels).
    NSRect band;
    if (button->p_backgroundCGImage()) {
        if (cachedImageMask)
            CGContextClipToMask(context, drawingRect, cachedImageMask.get());
        band = drawingRect;
    } else {
        const Private drawing{*this, *button};
        const NSRect local = drawing.localDrawingRect();
        band = NSMakeRect(drawingRect.origin.x - local.origin.x, drawingRect.origin.y - local.origin.y,
                          button->p_frame().size.width, button->p_frame().size.height);
    }
    const double now = CFAbsoluteTimeGetCurrent();
    const double progress = (now - m_lastActivationTime) / (_futureDeactivationTime - m_lastActivationTime);
    band.size.height *= progress;
    CGContextSetBlendMode(context, kCGBlendModeSourceAtop);
    CGContextSetRGBFillColor(context, 0, 0, 0, 0.5);
    CGContextFillRect(context, band);
    CGContextRestoreGState(context);
}

void CodeButtonCell_XB::prv_drawButtonForPrint(NSGraphicsContext* graphics) const
{
    CGContextRef context = graphics->CGContext();
    const CWButton* button = codeButton();
    const NSRect frame = button->p_frame();
    CGContextSaveGState(context);
    CGContextTranslateCTM(context, frame.origin.x, frame.origin.y);
    if (graphics->isFlipped())
        q_DRAWING_flip_graphics_context_for_rect(NSMakeRect(0, 0, frame.size.width, frame.size.height));
    CGContextSetAlpha(context, button->p_opacity());
    Private{*this, *button}.drawWholeButton(context);
    CGContextRestoreGState(context);
}

CGImageRef CodeButtonCell_XB::p_cellImage()
{
    if (!cachedImage)
        prv_redrawCachedImageWithScale(1.0);
    return cachedImage.get();
}

CGImageRef CodeButtonCell_XB::f_imageForCodeButton(CWButton* button)
{
    const CFRef<CodeButtonCell_XB*> cell = CFRef<CodeButtonCell_XB*>::adopt(initWithObjectValue_controlView(button, nullptr));
    if (!cell)
        return nullptr;
    cell->prv_redrawCachedImageWithScale(1.0);
    return CGImageRetain(cell->cachedImage.get());
}

CGImageRef CodeButtonCell_XB::f_typeIndicatorForCodeButton(const CWButton* button)
{
    if (!button)
        return nullptr;
    static std::map<int, CFRef<CGImageRef>> cache;
    const CodeButtonTypeIndicator_XB kind = TypeIndicatorForCodeButton_XB(button);
    if (const auto found = cache.find(kind); found != cache.end())
        return found->second.get();
    const CFRef<CodeButtonCell_XB*> cell =
        CFRef<CodeButtonCell_XB*>::adopt(initWithObjectValue_controlView(const_cast<CWButton*>(button), nullptr));
    CGContextRef bitmap = CGBitmapContextCreate(9, 9);
    if (!bitmap)
        return nullptr;
    {
        const BitmapDrawing current(bitmap);
        CGContextClearRect(bitmap, NSMakeRect(0, 0, 8, 8));
        Private{*cell, *button}.drawTypeIndicator(bitmap, NSMakeRect(0.5, 0.5, 7, 7));
    }
    CGImageRef image = CGBitmapContextCreateImage(bitmap);
    CGContextRelease(bitmap);
    cache[kind] = CFRef<CGImageRef>::adopt(image);
    return image;
}

NSString* CodeButtonCell_XB::copyDescription() const
{
    return const_cast<NSString*>(static_cast<const NSString*>(CFStringCreateWithFormat(
        kCFAllocatorDefault, nullptr, CFSTR("<CodeButtonCell_XB: %p button=%@>"), static_cast<const void*>(this),
        codeButton())));
}

const NSKeyValueKeys& CodeButtonCell_XB::keyValueKeys() const
{
    static const NSKeyValueKeys keys = [] {
        NSKeyValueKeys table;
        table.property("p_isHidden", &CodeButtonCell_XB::p_isHidden, &CodeButtonCell_XB::setP_isHidden)
            .property("p_forceShowHotkey", &CodeButtonCell_XB::p_forceShowHotkey, &CodeButtonCell_XB::setP_forceShowHotkey)
            .property("p_displayLock", &CodeButtonCell_XB::p_displayLock, &CodeButtonCell_XB::setP_displayLock)
            .property("p_highlightedForLink", &CodeButtonCell_XB::p_highlightedForLink,
                      &CodeButtonCell_XB::setP_highlightedForLink)
            .property("p_displayAfterTheFactIndicator", &CodeButtonCell_XB::p_displayAfterTheFactIndicator,
                      &CodeButtonCell_XB::setP_displayAfterTheFactIndicator)
            .property<CodeButtonCell_XB, bool, bool>("p_isActivated", &CodeButtonCell_XB::p_isActivated);
        return table;
    }();
    return keys;
}

void CodeButtonCell_XB::redrawAfterScriptChange()
{
    // Without a rendered image the button is not drawn yet, or already waits for its redraw: the
    // steps of a run mark no paint for it, and it is drawn once, as it stands then.
    const CWButton* button = codeButton();
    if (!cachedImage || !button || cachedImageScript == Private{*this, *button}.scriptLook())
        return;
    dropCachedImage();
    redraw();
}

namespace {

// Cells whose script records changed on workers, waiting for the main thread: one main-queue
// block takes every cell listed by the time it runs, instead of one block per change.
std::mutex gScriptChangedCellsLock;

// Never destroyed: a cell still listed when the program ends is not released after the views.
std::vector<CFRef<CodeButtonCell_XB*>>& scriptChangedCells()
{
    static auto* cells = new std::vector<CFRef<CodeButtonCell_XB*>>;
    return *cells;
}

}  // namespace

void CodeButtonCell_XB::redrawCellsAfterScriptChanges()
{
    std::vector<CFRef<CodeButtonCell_XB*>> cells;
    {
        std::lock_guard lock(gScriptChangedCellsLock);
        cells.swap(scriptChangedCells());
    }
    for (const auto& cell : cells)
        cell->redrawAfterScriptChange();
}

void CodeButtonCell_XB::redrawAfterScriptChangeOnMainThread(CFRef<CodeButtonCell_XB*> cell)
{
    bool first = false;
    {
        std::lock_guard lock(gScriptChangedCellsLock);
        first = scriptChangedCells().empty();
        scriptChangedCells().push_back(std::move(cell));
    }
    if (first)
        dispatch_async_main(redrawCellsAfterScriptChanges);
}

void CodeButtonCell_XB::observeValueForKeyPath_ofObject_change_context(CFStringRef keyPath, NSObject*,
                                                                      CFDictionaryRef change, void* context)
{
    if (context != static_cast<const void*>(kButtonViewChangedContext))
        return;
    // Script records change on the workers of a script run: the cell redraws on the main thread,
    // once the change is made, and only when the drawing shows the change; a worker does not wait
    // for it.
    if (CFStringHasPrefix(keyPath, CFSTR("p_scriptData."))) {
        if (platform::kvc::isTrue(CFDictionaryGetValue(change, NSKeyValueChangeNotificationIsPriorKey)))
            return;
        if (core::isMainThread())
            redrawAfterScriptChange();
        else
            redrawAfterScriptChangeOnMainThread(CFRef<CodeButtonCell_XB*>::retain(this));
        return;
    }
    if (platform::kvc::isTrue(CFDictionaryGetValue(change, NSKeyValueChangeNotificationIsPriorKey))) {
        redraw();
        return;
    }
    if (CFEqual(keyPath, CFSTR("p_frame"))) {
        CGRect before{};
        CGRect after{};
        const auto* old = static_cast<CFDictionaryRef>(CFDictionaryGetValue(change, NSKeyValueChangeOldKey));
        const auto* now = static_cast<CFDictionaryRef>(CFDictionaryGetValue(change, NSKeyValueChangeNewKey));
        const bool known = old && now && CFGetTypeID(old) == CFDictionaryGetTypeID() &&
                           CFGetTypeID(now) == CFDictionaryGetTypeID() &&
                           CGRectMakeWithDictionaryRepresentation(old, &before) &&
                           CGRectMakeWithDictionaryRepresentation(now, &after);
        if (!known || !(before.size == after.size)) {
            _cachedBackgroundImage = {};
            dropCachedImage();
        }
    } else if (CFEqual(keyPath, CFSTR("p_backgroundCGImage"))) {
        // A new image is rendered anew, or the old one would stay on screen.
        _cachedBackgroundImage = {};
        dropCachedImage();
    } else {
        dropCachedImage();
    }
    redraw();
}
