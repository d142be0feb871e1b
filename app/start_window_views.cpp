#include "app/start_window_views.h"

#include "app/start_window.h"
#include "core/scripts_urls.h"
#include "platform/cf/string.h"
#include "ui/drawing_helpers.h"
#include "ui/translation.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kBandFraction = 0.3f;
constexpr float kRecentRowHeight = 40;
constexpr float kCaptionSpace = 30;
constexpr int kArcSegments = 6;

// Images of the start window, released at the end of the scope.
struct ResourceImage {
    explicit ResourceImage(CFStringRef name) : image(name ? CG__Get_CGImageRef_from_RESOURCE(name) : nullptr) {}
    ~ResourceImage() { CGImageRelease(image); }
    ResourceImage(const ResourceImage&) = delete;
    ResourceImage& operator=(const ResourceImage&) = delete;
    CGFloat width() const { return static_cast<CGFloat>(CGImageGetWidth(image)); }
    CGFloat height() const { return static_cast<CGFloat>(CGImageGetHeight(image)); }
    CGImageRef image;
};

CFRef<CFStringRef> copyOrNull(CFStringRef text)
{
    return CFRef<CFStringRef>::adopt(text ? CFStringCreateCopy(kCFAllocatorDefault, text) : nullptr);
}

NSRect insetRect(NSRect r, CGFloat d)
{
    return NSMakeRect(r.origin.x + d, r.origin.y + d, r.size.width - 2 * d, r.size.height - 2 * d);
}

bool pointInRect(NSPoint p, NSRect r)
{
    return p.x >= r.origin.x && p.x < r.origin.x + r.size.width && p.y >= r.origin.y && p.y < r.origin.y + r.size.height;
}

// Measures a text as the start window's texts are drawn: one line at the size.
CGTextMetrics measure(CFStringRef text, CGFloat size)
{
    return CGTextMeasure(text, CGTextStyle{size, false});
}

// Draws the text with its measured box's lower-left corner at (x, y).
void drawText(CGContextRef context, CFStringRef text, CGFloat size, CGFloat x, CGFloat y, CGFloat red, CGFloat green,
              CGFloat blue, CGFloat alpha)
{
    const CGTextMetrics box = measure(text, size);
    CGContextSetRGBFillColor(context, red, green, blue, alpha);
    CGContextShowTextInRect(context, text, CGTextStyle{size, false}, CGRectMake(x, y, box.width, box.height));
}

void strokeLine(CGContextRef context, NSPoint from, NSPoint to)
{
    CGContextBeginPath(context);
    CGContextMoveToPoint(context, from.x, from.y);
    CGContextAddLineToPoint(context, to.x, to.y);
    CGContextStrokePath(context);
}

void addPath(CGContextRef context, const NSBezierPath* path)
{
    CGContextBeginPath(context);
    for (const NSBezierPath::Element& element : path->elements()) {
        switch (element.kind) {
        case NSBezierPath::Kind::Move: CGContextMoveToPoint(context, element.point.x, element.point.y); break;
        case NSBezierPath::Kind::Line: CGContextAddLineToPoint(context, element.point.x, element.point.y); break;
        case NSBezierPath::Kind::Close: CGContextClosePath(context); break;
        }
    }
}

// The arc at a right-angled corner, entering along the side from the previous point and leaving
// towards the next, as line segments.
void appendCornerArc(NSBezierPath* path, NSPoint previous, NSPoint corner, NSPoint next, double radius)
{
    auto unit = [](NSPoint from, NSPoint to) {
        const double dx = to.x - from.x, dy = to.y - from.y;
        const double length = std::hypot(dx, dy);
        return length > 0 ? NSMakePoint(dx / length, dy / length) : NSMakePoint(0, 0);
    };
    const NSPoint in = unit(corner, previous);
    const NSPoint out = unit(corner, next);
    const NSPoint centre = NSMakePoint(corner.x + radius * (in.x + out.x), corner.y + radius * (in.y + out.y));
    const double start = std::atan2(corner.y + radius * in.y - centre.y, corner.x + radius * in.x - centre.x);
    double sweep = std::atan2(corner.y + radius * out.y - centre.y, corner.x + radius * out.x - centre.x) - start;
    if (sweep > M_PI)
        sweep -= 2 * M_PI;
    if (sweep < -M_PI)
        sweep += 2 * M_PI;
    for (int i = 0; i <= kArcSegments; ++i) {
        const double angle = start + sweep * i / kArcSegments;
        path->lineToPoint(NSMakePoint(centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)));
    }
}

CGContextRef currentContext()
{
    NSGraphicsContext* graphics = NSGraphicsContext::currentContext();
    return graphics ? graphics->CGContext() : nullptr;
}

NSRect boundsOf(const NSView* view)
{
    return NSMakeRect(0, 0, view->frame().size.width, view->frame().size.height);
}

}  // namespace

// ---- Background ----

KQIntroBackgroundView::KQIntroBackgroundView(NSRect frame) : NSView(frame) {}

void KQIntroBackgroundView::finishUp()
{
    removeFromSuperview();
    release();
}

NSRect KQIntroBackgroundView::getTopBlackRectForAppName() const
{
    const float w = static_cast<float>(frame().size.width);
    const float h = static_cast<float>(frame().size.height);
    const float band = kBandFraction * h;
    return NSMakeRect(0, h - band, w, band);
}

NSRect KQIntroBackgroundView::getFullBottomRect() const
{
    const float w = static_cast<float>(frame().size.width);
    const float h = static_cast<float>(frame().size.height);
    return NSMakeRect(0, 0, w, h - kBandFraction * h);
}

NSRect KQIntroBackgroundView::getLeftBottomDisplayRectForButtons() const
{
    const NSRect bottom = getFullBottomRect();
    return NSMakeRect(0, 0, static_cast<float>(frame().size.width) * static_cast<float>(KQLeftRightSplit), bottom.size.height);
}

NSRect KQIntroBackgroundView::getRightBottomDisplayRectForRecentItems() const
{
    const NSRect bottom = getFullBottomRect();
    const float wf = static_cast<float>(frame().size.width);
    const float x0 = wf * static_cast<float>(KQLeftRightSplit);
    const float w0 = wf - x0;
    const float d = 0.05f * w0;
    NSRect r = NSMakeRect(x0 + d, d, w0 - 2 * d, static_cast<float>(bottom.size.height) - 2 * d);
    const float available = static_cast<float>(r.size.height) - kCaptionSpace;
    const float rows = kRecentRowHeight * std::trunc(available / kRecentRowHeight);
    r.size.height = std::max(0.0f, rows);
    r.origin.y += (available - rows) / 2;
    return r;
}

CFStringRef KQIntroBackgroundView::getAppName()
{
    return CFSTR("RavelStone");
}

CFStringRef KQIntroBackgroundView::getAppType()
{
    return CFSTR("QUILLMATCH");
}

CFStringRef KQIntroBackgroundView::getImageForAppNameType_appType(CFStringRef appName, CFStringRef appType)
{
    if (!appName || !appType)
        return nullptr;
    if (CFStringToUTF8(appName) == "RavelStone" && CFStringToUTF8(appType) == "QUILLMATCH")
        return CFSTR("StartupWordmarkQuillmatch.png");
    return nullptr;
}

void KQIntroBackgroundView::drawRect(NSRect)
{
    CGContextRef context = currentContext();
    if (!context)
        return;
    CGContextSetRGBFillColor(context, 0.6, 0.6, 0.6, 1);
    CGContextFillRect(context, boundsOf(this));
    CGContextSaveGState(context);
    drawTopBlackRectForAppName(context);
    CGContextSetLineWidth(context, 1);
    drawFullBottomRect(context);
    drawLeftBottomRect(context);
    drawCentreHorizontalLine(context);
    draw_right_bottom_rect(context);
    CGContextRestoreGState(context);
}

void KQIntroBackgroundView::mouseDown(const NSEvent* event)
{
    dragStart_ = event->locationInWindow();
}

void KQIntroBackgroundView::mouseDragged(const NSEvent* event)
{
    NSWindow* moved = window();
    if (!moved)
        return;
    const NSPoint at = event->locationInWindow();
    const NSPoint origin = moved->frame().origin;
    moved->setFrameOrigin(NSMakePoint(origin.x + at.x - dragStart_.x, origin.y + at.y - dragStart_.y));
}

void KQIntroBackgroundView::drawTopBlackRectForAppName(CGContextRef context) const
{
    const NSRect band = getTopBlackRectForAppName();
    CGContextSetRGBFillColor(context, 0.15, 0.15, 0.15, 1);
    CGContextFillRect(context, band);
    const ResourceImage background(CFSTR("StartupUpperBackground.png"));
    if (background.image)
        CGContextDrawImage(context, band, background.image);
    const CGFloat fs = band.size.width / 20;
    const CGFloat middle = band.origin.y + band.size.height / 2;
    const ResourceImage wordmark(getImageForAppNameType_appType(getAppName(), getAppType()));
    if (wordmark.image && wordmark.width() > 0) {
        CGContextDrawImage(context, CGRectMake(fs, middle - wordmark.height() / 2, wordmark.width(), wordmark.height()),
                           wordmark.image);
        return;
    }
    const CGTextMetrics name = measure(getAppName(), fs);
    const CGFloat y = middle - name.height / 2;
    drawText(context, getAppName(), fs, 10, y, 0.2, 0.2, 1.0, 1.0);
    if (CFStringRef edition = getAppType())
        drawText(context, edition, fs, 10 + name.width + name.height / 3, y, 1, 1, 1, 1);
}

void KQIntroBackgroundView::drawFullBottomRect(CGContextRef context) const
{
    const ResourceImage background(CFSTR("StartupLowerBackground.png"));
    if (background.image)
        CGContextDrawImage(context, getFullBottomRect(), background.image);
}

void KQIntroBackgroundView::drawLeftBottomRect(CGContextRef context) const
{
    const NSRect left = getLeftBottomDisplayRectForButtons();
    const CGFloat x = left.origin.x + left.size.width;
    CGContextSetRGBStrokeColor(context, 1, 1, 1, 0.2);
    strokeLine(context, NSMakePoint(x, left.origin.y), NSMakePoint(x, left.origin.y + left.size.height));
    CGContextSetRGBStrokeColor(context, 0, 0, 0, 0.2);
    strokeLine(context, NSMakePoint(x - 1, left.origin.y), NSMakePoint(x - 1, left.origin.y + left.size.height));
}

void KQIntroBackgroundView::drawCentreHorizontalLine(CGContextRef context) const
{
    const NSRect band = getTopBlackRectForAppName();
    CGContextSetRGBStrokeColor(context, 0.9, 0.9, 0.9, 0.5);
    strokeLine(context, NSMakePoint(0, band.origin.y), NSMakePoint(band.origin.x + band.size.width, band.origin.y));
}

void KQIntroBackgroundView::draw_right_bottom_rect(CGContextRef context) const
{
    const NSRect bottom = getFullBottomRect();
    const NSRect recent = getRightBottomDisplayRectForRecentItems();
    const CGFloat top = recent.origin.y + recent.size.height;
    const CGFloat gap = bottom.origin.y + bottom.size.height - top;
    const CGFloat size = 0.31 * gap;
    const CGFloat base = gap / 2 + top - size;
    NSString* caption = KQTranslate(CFSTR("Recent items"), CFSTR("Startup window"));
    drawText(context, caption, size, recent.origin.x + size / 2, base + 1, 1, 1, 1, 0.7);
    drawText(context, caption, size, recent.origin.x + size / 2, base + 2, KQIntroTextColor, KQIntroTextColor,
             KQIntroTextColor, 1);
}

// ---- Press tracking ----

void KQIntroPressableView::mouseDownAt(NSPoint)
{
    state_ = kIntroButtonPressed;
    wasClicked_ = true;
    setNeedsDisplay(true);
}

void KQIntroPressableView::mouseDraggedAt(NSPoint location)
{
    if (!wasClicked_)
        return;
    state_ = pointInRect(location, frame()) ? kIntroButtonPressed : kIntroButtonReleased;
    setNeedsDisplay(true);
}

void KQIntroPressableView::mouseUpAt(NSPoint location)
{
    if (!wasClicked_)
        return;
    wasClicked_ = false;
    if (!pointInRect(location, frame()))
        return;
    state_ = kIntroButtonReleased;
    setNeedsDisplay(true);
    respondToMouseUp();
}

void KQIntroPressableView::mouseDown(const NSEvent* event)
{
    mouseDownAt(event->locationInWindow());
}

void KQIntroPressableView::mouseDragged(const NSEvent* event)
{
    mouseDraggedAt(event->locationInWindow());
}

void KQIntroPressableView::mouseUp(const NSEvent* event)
{
    mouseUpAt(event->locationInWindow());
}

// ---- Large buttons ----

KQIntroButtonView* KQIntroButtonView::create_IntroButtonView_tag_text_image(NSView* parent, SInt32 tag, CFStringRef text,
                                                                           CFStringRef imageName)
{
    if (!parent)
        return nullptr;
    auto* view = new KQIntroButtonView(NSMakeRect(0, 0, 0, 0));
    view->setTag(tag);
    view->setTtemText(text);
    view->setItemImage(imageName);
    parent->addSubview(view);
    return view;
}

void KQIntroButtonView::setTtemText(CFStringRef text)
{
    itemText_ = copyOrNull(text);
}

void KQIntroButtonView::setItemImage(CFStringRef imageName)
{
    itemImage_ = copyOrNull(imageName);
}

NSView* KQIntroButtonView::hitTest(NSPoint point)
{
    return pointInRect(point, frame()) ? this : nullptr;
}

void KQIntroButtonView::respondToMouseUp()
{
    if (KQIntroWindow* window = KQIntroWindow::windowOfView(this))
        window->processButton(tagg_);
}

void KQIntroButtonView::drawRect(NSRect)
{
    CGContextRef context = currentContext();
    if (!context)
        return;
    const NSRect r = insetRect(boundsOf(this), 4);
    const double radius = 0.07 * r.size.width;
    NSBezierPath* outline = makePath_radius(r, radius);
    CGContextSaveGState(context);
    addPath(context, outline);
    CGContextClip(context);
    CGContextSetRGBFillColor(context, 0, 0, 0, 0.04);
    CGContextFillRect(context, r);
    if (state() == kIntroButtonPressed) {
        CGContextSetRGBFillColor(context, 0, 0, 0, 0.2);
        CGContextFillRect(context, r);
    }
    CGContextRestoreGState(context);
    const CGFloat grey = state() == kIntroButtonPressed ? 0 : 0.3;
    CGContextSetLineWidth(context, 1);
    CGContextSetRGBStrokeColor(context, grey, grey, grey, 0.4);
    addPath(context, outline);
    CGContextStrokePath(context);
    drawImage(r, context);
    drawText(r, context);
    if (plus_)
        draw_Plus(r, context);
}

void KQIntroButtonView::drawImage(NSRect r, CGContextRef context) const
{
    const ResourceImage image(itemImage_.get());
    if (!image.image)
        return;
    const CGFloat x = std::trunc(r.origin.x + r.size.width / 2 - image.width() / 2) + 0.5;
    const CGFloat y = std::trunc(r.origin.y + 0.6 * r.size.height - image.height() / 2) + 0.5;
    CGContextDrawImage(context, CGRectMake(x, y, image.width(), image.height()), image.image);
}

void KQIntroButtonView::drawText(NSRect r, CGContextRef context) const
{
    const CGFloat size = get_font_Size();
    const CGTextMetrics box = measure(itemText_.get(), size);
    const CGFloat x = std::max(size / 2, r.origin.x + (r.size.width - box.width) / 2);
    const CGFloat y0 = r.origin.y + 0.05 * r.size.height;
    ::drawText(context, itemText_.get(), size, x, y0 + 1, 1, 1, 1, 0.7);
    ::drawText(context, itemText_.get(), size, x, y0 + 2, KQIntroTextColor, KQIntroTextColor, KQIntroTextColor, 1);
}

void KQIntroButtonView::draw_Plus(NSRect r, CGContextRef context) const
{
    const long wi = static_cast<long>(std::trunc(r.size.width));
    const NSRect p = insetRect(r, static_cast<CGFloat>(wi / 20));
    const long s = static_cast<long>(std::trunc(p.size.width)) / 10;
    const CGFloat lx = std::trunc(p.origin.x);
    const CGFloat by = std::trunc(r.size.height - static_cast<CGFloat>(s));
    CGContextSetLineWidth(context, wi < 60 ? 1 : static_cast<CGFloat>(wi / 60));
    const CGFloat grey = state() == kIntroButtonPressed ? 0.2 : 0.6;
    CGContextSetRGBStrokeColor(context, grey, grey, grey, 0.9);
    const CGFloat half = static_cast<CGFloat>(s) / 2;
    strokeLine(context, NSMakePoint(lx + half, by), NSMakePoint(lx + half, by + s));
    strokeLine(context, NSMakePoint(lx, by + half), NSMakePoint(lx + s, by + half));
}

NSBezierPath* KQIntroButtonView::makePath_radius(NSRect rect, double radius)
{
    const CGFloat minX = rect.origin.x, maxX = rect.origin.x + rect.size.width;
    const CGFloat minY = rect.origin.y, maxY = rect.origin.y + rect.size.height;
    const CGFloat midX = (minX + maxX) / 2, midY = (minY + maxY) / 2;
    radius = std::clamp(radius, 0.0, std::min(rect.size.width, rect.size.height) / 2);
    NSBezierPath* path = NSBezierPath::bezierPath();
    path->moveToPoint(NSMakePoint(minX, midY));
    appendCornerArc(path, NSMakePoint(minX, midY), NSMakePoint(minX, maxY), NSMakePoint(midX, maxY), radius);
    appendCornerArc(path, NSMakePoint(midX, maxY), NSMakePoint(maxX, maxY), NSMakePoint(maxX, minY), radius);
    appendCornerArc(path, NSMakePoint(maxX, midY), NSMakePoint(maxX, minY), NSMakePoint(midX, minY), radius);
    appendCornerArc(path, NSMakePoint(midX, minY), NSMakePoint(minX, minY), NSMakePoint(minX, midY), radius);
    path->closePath();
    return path;
}

void KQIntroButtonView::finishUp()
{
    itemText_ = {};
    itemImage_ = {};
    removeFromSuperview();
    release();
}

// ---- Auxiliary buttons ----

KQIntroAuxButtonsView* KQIntroAuxButtonsView::create_IntroButtonView_tag_image(NSView* parent, SInt32 tag,
                                                                              CFStringRef imageName)
{
    if (!parent)
        return nullptr;
    auto* view = new KQIntroAuxButtonsView(NSMakeRect(0, 0, 0, 0));
    parent->addSubview(view);
    view->setTag(tag);
    view->setItemImage(imageName);
    view->set_Button_frame();
    return view;
}

void KQIntroAuxButtonsView::setItemImage(CFStringRef imageName)
{
    itemImage_ = copyOrNull(imageName);
}

NSRect KQIntroAuxButtonsView::get_image_bounds() const
{
    const ResourceImage image(itemImage_.get());
    return NSMakeRect(0, 0, image.width(), image.height());
}

CGFloat KQIntroAuxButtonsView::get_Right_hand_Side_of_last_button_added() const
{
    CGFloat right = 0;
    if (!superview())
        return right;
    for (NSView* sibling : superview()->subviews()) {
        if (dynamic_cast<KQIntroAuxButtonsView*>(sibling))
            right = std::max(right, sibling->frame().origin.x + sibling->frame().size.width);
    }
    return right;
}

NSRect KQIntroAuxButtonsView::getCloseButtonRect() const
{
    const NSRect parent = superview() ? superview()->frame() : NSMakeRect(0, 0, 0, 0);
    return NSMakeRect(parent.origin.x, parent.size.height - 22.5, 25, 22.5);
}

void KQIntroAuxButtonsView::set_Button_frame()
{
    switch (tagg_) {
    case kIntroLogoButtonTag: {
        const NSRect image = get_image_bounds();
        setFrame(NSMakeRect(get_Right_hand_Side_of_last_button_added() + 32.5, 10, image.size.width + 10,
                            image.size.height + 10));
        break;
    }
    case kIntroCloseButtonTag: setFrame(getCloseButtonRect()); break;
    default: setFrame(NSMakeRect(0, 0, 0, 0)); break;
    }
}

void KQIntroAuxButtonsView::respondToMouseUp()
{
    if (tagg_ == kIntroLogoButtonTag) {
        const CFRef<CFStringRef> address = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(kIntroProductPageURL));
        Str255 url{};
        if (CFStringGetPascalString(address.get(), url, sizeof url, kCFStringEncodingUTF8))
            LaunchURL(url);
    } else if (tagg_ == kIntroCloseButtonTag) {
        KQIntroWindow::finishUpIntroWindow(true);
    }
}

void KQIntroAuxButtonsView::drawRect(NSRect)
{
    CGContextRef context = currentContext();
    if (!context)
        return;
    drawImage(insetRect(boundsOf(this), 1), context);
}

void KQIntroAuxButtonsView::drawImage(NSRect r, CGContextRef context) const
{
    const ResourceImage image(itemImage_.get());
    if (!image.image)
        return;
    const CGFloat x = std::trunc(r.origin.x + r.size.width / 2 - image.width() / 2) + 0.5;
    const CGFloat y = std::trunc(r.origin.y + 0.6 * r.size.height - image.height() / 1.5) + 0.5;
    const CGRect placed = CGRectMake(x, y, image.width(), image.height());
    CGContextSaveGState(context);
    CGContextClipToMask(context, placed, image.image);
    CGContextDrawImage(context, placed, image.image);
    if (state() == kIntroButtonPressed) {
        CGContextSetRGBFillColor(context, 0, 0, 0, 0.5);
        CGContextFillRect(context, r);
    }
    CGContextRestoreGState(context);
}

void KQIntroAuxButtonsView::finishUp()
{
    itemImage_ = {};
    removeFromSuperview();
    release();
}
