#include "codewindow/segmented_control.h"

#include "core/cocoa_support.h"
#include "platform/appkit/color.h"
#include "platform/appkit/controls/context_menu.h"
#include "platform/appkit/event.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/image.h"
#include "platform/appkit/services/timer.h"
#include "platform/appkit/views/window.h"
#include "ui/accessibility_groups.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kAccessibilityDelay = 0.5;

constexpr CFTypeID kSegmentTypeID = 0x4B515347;          // 'KQSG'
constexpr CFTypeID kSegmentedControlTypeID = 0x4B515343;  // 'KQSC'
constexpr CGFloat kTintAlpha = 0.2;
constexpr CGFloat kDisabledIconOpacity = 0.4;
constexpr CGFloat kIconScale = 2;   // pixels per point of a tinted icon

CFRef<CFStringRef> copied(CFStringRef text)
{
    return text ? CFRef<CFStringRef>::adopt(CFStringCreateCopy(nullptr, text)) : CFRef<CFStringRef>();
}

NSImage* imageNamed(const CFRef<CFStringRef>& name)
{
    return NSImage::imageNamed(name.get());
}

// The icon with the tint painted over its own pixels (source atop); the caller releases it.
CGImageRef tintedIcon(NSImage* icon, NSColor* tint)
{
    const NSSize size = icon->size();
    CGContextRef bitmap = CGBitmapContextCreate(std::size_t(std::ceil(size.width * kIconScale)),
                                                std::size_t(std::ceil(size.height * kIconScale)));
    if (!bitmap)
        return nullptr;
    CGContextScaleCTM(bitmap, kIconScale, kIconScale);
    NSGraphicsContext::saveGraphicsState();
    NSGraphicsContext::setCurrentContext(NSGraphicsContext::graphicsContextWithCGContext_flipped(bitmap, false));
    icon->drawInRect(NSMakeRect(0, 0, size.width, size.height));
    NSGraphicsContext::restoreGraphicsState();
    CGContextSetBlendMode(bitmap, kCGBlendModeSourceAtop);
    CGContextSetRGBFillColor(bitmap, tint->redComponent(), tint->greenComponent(), tint->blueComponent(), kTintAlpha);
    CGContextFillRect(bitmap, CGRectMake(0, 0, size.width, size.height));
    CGImageRef image = CGBitmapContextCreateImage(bitmap);
    CGContextRelease(bitmap);
    return image;
}

}  // namespace

// ---- KQSegment ----

KQSegment::KQSegment(SInt32 tag, NSImage* icon, NSImage* iconSelected, CFStringRef tooltip)
    : _icon(CFRef<NSImage*>::retain(icon)), _iconSelected(CFRef<NSImage*>::retain(iconSelected)), _tag(tag),
      _tooltip(copied(tooltip))
{
}

KQSegment* KQSegment::segmentWithTag_icon_iconSelected_tooltip(SInt32 tag, NSImage* icon, NSImage* iconSelected,
                                                               CFStringRef tooltip)
{
    return core::cocoa::autoreleased(new KQSegment(tag, icon, iconSelected, tooltip));
}

CFTypeID KQSegment::typeID() const
{
    return kSegmentTypeID;
}

// ---- KQSegmentedControl ----

KQSegmentedControl::KQSegmentedControl(std::vector<CFRef<KQSegment*>> segments, unsigned trackingMode)
    : NSView(NSZeroRect), _segments(std::move(segments)), _trackingMode(trackingMode)
{
    if (KQAccessibility::validForAutomateTesting())
        _accessibilityTimer = CFRef<NSTimer*>::retain(
            NSTimer::scheduledTimerWithTimeInterval(kAccessibilityDelay, false, [this](NSTimer*) {
                _accessibilityTimer = {};
                setupAccessibility();
            }));
    sizeToFit();
}

KQSegmentedControl* KQSegmentedControl::initWithSegments_trackingMode(const std::vector<KQSegment*>& segments,
                                                                      unsigned trackingMode)
{
    if (segments.size() < 2) {
        core::cocoa::assertionFailed("[segments count] >= 2");
        return nullptr;
    }
    std::vector<CFRef<KQSegment*>> held;
    for (KQSegment* segment : segments)
        held.push_back(CFRef<KQSegment*>::retain(segment));
    return new KQSegmentedControl(std::move(held), trackingMode);
}

KQSegmentedControl::~KQSegmentedControl()
{
    if (_accessibilityTimer)
        _accessibilityTimer->invalidate();
    if (!_accessibilityWindow || !NSWindow::isLive(_accessibilityWindow))
        return;
    NSWindow_setAccessibilityElementsReaderForKey(_accessibilityWindow, this, nullptr);
    std::vector<NSAccessibilityElement*> kept;
    for (NSAccessibilityElement* element : NSWindow_accessibilityElements(_accessibilityWindow))
        if (element != _accessibilityElement.get() && element != _kqAccessibilitySegment->groupAccessbility())
            kept.push_back(element);
    NSWindow_setAccessibilityElements(_accessibilityWindow, kept);
}

void KQSegmentedControl::setupAccessibility()
{
    NSWindow* in = window();
    if (!in || _accessibilityElement)
        return;
    _accessibilityWindow = in;
    _accessibilityElement = CFRef<NSAccessibilityElement*>::adopt(new NSAccessibilityElement(
        NSAccessibilityRole::radioButton, _controlTitle ? _controlTitle.get() : CFSTR("Unknown SegmentedControl")));
    std::vector<NSAccessibilityElement*> elements = NSWindow_accessibilityElements(in);
    elements.push_back(_accessibilityElement.get());
    NSWindow_setAccessibilityElements(in, elements);
    _kqAccessibilitySegment = CFRef<KQAccessibility*>::adopt(new KQAccessibility(in, CFSTR("Segment Group")));
    _kqAccessibilitySegment->setAccessibilityHierarchy([this] { setupKQAccessibilityHierarchy(); });
    _kqAccessibilitySegment->reloadAccessibilityHierarchy();
    NSWindow_setAccessibilityElementsReaderForKey(in, this, [this](NSWindow*) {
        _kqAccessibilitySegment->reloadAccessibilityHierarchy();
    });
}

void KQSegmentedControl::setupKQAccessibilityHierarchy()
{
    NSWindow* in = window();
    if (!in || !_kqAccessibilitySegment)
        return;
    NSView* content = NSWindow_contentView(in);
    const NSPoint origin = superview() ? superview()->convertPoint_toView(frame().origin, content) : frame().origin;
    const NSRect w = in->frame();
    const CGFloat width = frame().size.width / static_cast<CGFloat>(_segments.size());
    const CGFloat height = frame().size.height;
    std::vector<CFRef<NSAccessibilityElement*>> made;
    std::vector<NSAccessibilityElement*> nodes;
    for (std::size_t i = 0; i < _segments.size(); ++i) {
        made.push_back(CFRef<NSAccessibilityElement*>::adopt(
            new NSAccessibilityElement(NSAccessibilityRole::button, _segments[i]->tooltip())));
        made.back()->setFrame(NSMakeRect(static_cast<CGFloat>(i) * width + origin.x + w.origin.x + 5,
                                         origin.y + w.origin.y - 20, width, height));
        nodes.push_back(made.back().get());
    }
    _kqAccessibilitySegment->setChildrenToGroup(nodes);
}

CFTypeID KQSegmentedControl::typeID() const
{
    return kSegmentedControlTypeID;
}

std::vector<KQSegment*> KQSegmentedControl::selectedSegments() const
{
    std::vector<KQSegment*> selected;
    for (NSUInteger idx : _selectedIdxs)
        selected.push_back(_segments[idx].get());
    return selected;
}

void KQSegmentedControl::selectSegmentWithTag(SInt32 tag)
{
    for (NSUInteger idx = 0; idx < _segments.size(); ++idx) {
        if (_segments[idx]->tag() != tag)
            continue;
        if (!_selectedIdxs.count(idx))
            toggleSegment(idx);
        return;
    }
}

KQSegment* KQSegmentedControl::segmentWithTag(SInt32 tag) const
{
    for (const CFRef<KQSegment*>& segment : _segments)
        if (segment->tag() == tag)
            return segment.get();
    return nullptr;
}

NSRect KQSegmentedControl::rectOfSegmentIdx(NSUInteger idx) const
{
    CGFloat x = 0;
    for (NSUInteger i = 0; i < _segments.size(); ++i) {
        NSImage* background = imagesForSegmentIdx(i).background;
        const NSSize size = background ? background->size() : NSSize{0, 0};
        if (i == idx)
            return NSMakeRect(x, 0, size.width, size.height);
        x += size.width;
    }
    return NSZeroRect;
}

NSUInteger KQSegmentedControl::segmentIdxAtPoint(NSPoint point) const
{
    for (NSUInteger idx = 0; idx < _segments.size(); ++idx)
        if (NSPointInRect(point, rectOfSegmentIdx(idx)))
            return idx;
    return NotFound;
}

KQSegment* KQSegmentedControl::segmentAtPoint(NSPoint point) const
{
    const NSUInteger idx = segmentIdxAtPoint(point);
    return idx == NotFound ? nullptr : _segments[idx].get();
}

NSUInteger KQSegmentedControl::indexOfSegment(const KQSegment* segment) const
{
    for (NSUInteger idx = 0; idx < _segments.size(); ++idx)
        if (_segments[idx].get() == segment)
            return idx;
    return NotFound;
}

void KQSegmentedControl::setEnabled_forSegment(bool enabled, KQSegment* segment)
{
    const NSUInteger idx = indexOfSegment(segment);
    if (idx == NotFound) {
        core::cocoa::assertionFailed("idx != NSNotFound");
        return;
    }
    if (enabled == isSegmentEnabled(idx))
        return;
    if (enabled)
        _disabledIdxs.erase(idx);
    else
        _disabledIdxs.insert(idx);
    setNeedsDisplay(true);
}

void KQSegmentedControl::replaceSegment_withSegment(KQSegment* oldSegment, KQSegment* newSegment)
{
    if (!oldSegment || !newSegment) {
        core::cocoa::assertionFailed("oldSegment && newSegment");
        return;
    }
    const NSUInteger idx = indexOfSegment(oldSegment);
    if (idx == NotFound) {
        core::cocoa::assertionFailed("idx != NSNotFound");
        return;
    }
    _segments[idx] = CFRef<KQSegment*>::retain(newSegment);
}

void KQSegmentedControl::setSelection(const std::set<NSUInteger>& selection)
{
    if (selection == _selectedIdxs)
        return;
    const std::set<NSUInteger> old = _selectedIdxs;
    _selectedIdxs = selection;
    for (NSUInteger idx = 0; idx < _segments.size(); ++idx) {
        const bool was = old.count(idx) > 0;
        const bool is = selection.count(idx) > 0;
        if (!_delegate || was == is)
            continue;
        if (was)
            _delegate->segmentedControl_didDeselectSegment(this, _segments[idx].get());
        else
            _delegate->segmentedControl_didSelectSegment(this, _segments[idx].get());
    }
    setNeedsDisplay(true);
}

void KQSegmentedControl::selectSegmentIdx(NSUInteger idx)
{
    std::set<NSUInteger> selection = _selectedIdxs;
    selection.insert(idx);
    setSelection(selection);
}

void KQSegmentedControl::deselectSegmentIdx(NSUInteger idx)
{
    std::set<NSUInteger> selection = _selectedIdxs;
    selection.erase(idx);
    setSelection(selection);
}

void KQSegmentedControl::toggleSegment(NSUInteger idx)
{
    if (idx >= _segments.size() || !isSegmentEnabled(idx))
        return;
    switch (_trackingMode) {
    case Momentary:
        if (_delegate)
            _delegate->segmentedControl_segmentClicked(this, _segments[idx].get());
        return;
    case SelectAny:
        if (_selectedIdxs.count(idx))
            deselectSegmentIdx(idx);
        else
            selectSegmentIdx(idx);
        return;
    case SelectOne:
        setSelection({idx});
        return;
    default:
        core::cocoa::assertionFailed("trackingMode is select one, select any or momentary");
    }
}

CFRef<CFStringRef> KQSegmentedControl::backgroundNameForSegmentIdx(NSUInteger idx) const
{
    const char* position = idx == 0 ? "left" : idx + 1 == _segments.size() ? "right" : "middle";
    CFRef<CFStringRef> state;
    if (!_selectedIdxs.count(idx))
        state = CFRef<CFStringRef>::adopt(CFStringCreateWithCString(nullptr, "up", kCFStringEncodingUTF8));
    else if (_customDownImageSuffix)
        state = CFRef<CFStringRef>::adopt(
            CFStringCreateWithFormat(nullptr, nullptr, CFSTR("down-%@"), _customDownImageSuffix.get()));
    else
        state = CFRef<CFStringRef>::adopt(CFStringCreateWithCString(nullptr, "down", kCFStringEncodingUTF8));
    return CFRef<CFStringRef>::adopt(
        CFStringCreateWithFormat(nullptr, nullptr, CFSTR("segment-bg-%s-%@"), position, state.get()));
}

KQSegmentedControl::SegmentImages KQSegmentedControl::imagesForSegmentIdx(NSUInteger idx) const
{
    SegmentImages images;
    if (idx >= _segments.size())
        return images;
    const bool selected = _selectedIdxs.count(idx) > 0;
    images.background = imageNamed(backgroundNameForSegmentIdx(idx));
    if (!images.background)
        core::cocoa::assertionFailed("background image");
    const KQSegment* segment = _segments[idx].get();
    images.icon = selected && segment->iconSelected() ? segment->iconSelected() : segment->icon();
    if (idx == _heldSegmentIdx)
        images.tint = selected ? NSColor::blackColor() : NSColor::whiteColor();
    return images;
}

void KQSegmentedControl::sizeToFit()
{
    NSSize size{0, 0};
    for (NSUInteger idx = 0; idx < _segments.size(); ++idx) {
        const NSRect rect = rectOfSegmentIdx(idx);
        size.width += rect.size.width;
        size.height = std::max(size.height, rect.size.height);
    }
    setFrameSize(size);
}

void KQSegmentedControl::drawRect(NSRect)
{
    NSGraphicsContext* graphics = NSGraphicsContext::currentContext();
    CGContextRef context = graphics ? graphics->CGContext() : nullptr;
    if (!context)
        return;
    NSImage* join = NSImage::imageNamed(CFSTR("segment-join"));
    CGFloat x = 0;
    for (NSUInteger idx = 0; idx < _segments.size(); ++idx) {
        const SegmentImages images = imagesForSegmentIdx(idx);
        if (!images.background)
            continue;
        const NSSize size = images.background->size();
        images.background->drawInRect(NSMakeRect(x, 0, size.width, size.height));
        const bool last = idx + 1 == _segments.size();
        if (!last && join && !_selectedIdxs.count(idx) && !_selectedIdxs.count(idx + 1)) {
            const NSSize joinSize = join->size();
            join->drawInRect(NSMakeRect(x + size.width - joinSize.width, 0, joinSize.width, joinSize.height));
        }
        if (images.icon) {
            const NSSize iconSize = images.icon->size();
            const NSRect iconRect = NSMakeRect(x + std::floor((size.width - iconSize.width) * 0.5),
                                               std::floor((size.height - iconSize.height) * 0.5), iconSize.width,
                                               iconSize.height);
            const bool enabled = isSegmentEnabled(idx);
            CGImageRef tinted = images.tint && enabled ? tintedIcon(images.icon, images.tint) : nullptr;
            if (tinted) {
                CGContextDrawImage(context, iconRect, tinted);
                CGImageRelease(tinted);
            } else {
                images.icon->drawInRect(iconRect, enabled ? 1.0 : kDisabledIconOpacity);
            }
        }
        x += size.width;
    }
}

NSPoint KQSegmentedControl::pointOfEvent(const NSEvent* event) const
{
    return convertPoint_fromView(event->locationInWindow(), nullptr);
}

void KQSegmentedControl::mouseDown(const NSEvent* event)
{
    _pressedSegmentIdx = segmentIdxAtPoint(pointOfEvent(event));
    _heldSegmentIdx = _pressedSegmentIdx;
    setNeedsDisplay(true);
}

void KQSegmentedControl::trackPointer(const NSEvent* event)
{
    if (_pressedSegmentIdx == NotFound)
        return;
    const NSUInteger over = segmentIdxAtPoint(pointOfEvent(event));
    const NSUInteger held = over == _pressedSegmentIdx ? over : NotFound;
    if (held != _heldSegmentIdx) {
        _heldSegmentIdx = held;
        setNeedsDisplay(true);
    }
}

void KQSegmentedControl::mouseDragged(const NSEvent* event)
{
    trackPointer(event);
}

void KQSegmentedControl::mouseUp(const NSEvent* event)
{
    if (_pressedSegmentIdx == NotFound)
        return;
    trackPointer(event);
    const NSUInteger pressed = _pressedSegmentIdx;
    const bool releasedOver = _heldSegmentIdx == pressed;
    _pressedSegmentIdx = NotFound;
    if (releasedOver)
        toggleSegment(pressed);
    _heldSegmentIdx = NotFound;
    setNeedsDisplay(true);
}

NSMenu* KQSegmentedControl::menuForEvent(const NSEvent* event)
{
    KQSegment* segment = segmentAtPoint(pointOfEvent(event));
    return segment && _delegate ? _delegate->segmentedControl_contextMenuForSegment(this, segment) : nullptr;
}

void KQSegmentedControl::rightMouseDown(const NSEvent* event)
{
    if (NSMenu* menu = menuForEvent(event))
        platform::popUpContextMenu_forView(menu, this);
    else
        NSView::rightMouseDown(event);
}

CFStringRef KQSegmentedControl::toolTipAtPoint_wrapText(NSPoint point, bool*) const
{
    KQSegment* segment = segmentAtPoint(point);
    return segment ? segment->tooltip() : nullptr;
}

void KQSegmentedControl::setCustomDownImageSuffix(CFStringRef suffix)
{
    _customDownImageSuffix = copied(suffix);
    setNeedsDisplay(true);
}

void KQSegmentedControl::setControlTitle(CFStringRef title)
{
    _controlTitle = copied(title);
}
