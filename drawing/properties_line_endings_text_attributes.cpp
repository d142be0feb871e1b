#include "drawing/properties_line_endings_text_attributes.h"

#include "core/cocoa_support.h"
#include "core/text/translation.h"
#include "drawing/sketchwork/color.h"
#include "drawing/sketchwork/line_ending.h"
#include "drawing/sketchwork/stroked_line.h"
#include "drawing/sketchwork/text_box.h"
#include "platform/appkit/controls/font_panel.h"
#include "platform/appkit/image.h"
#include "platform/appkit/controls/menu.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

CFStringRef idOfSelectedItem(const NSPopUpButton* popUp)
{
    const NSMenuItem* item = popUp->menu()->itemAtIndex(popUp->indexOfSelectedItem());
    return item ? static_cast<CFStringRef>(item->representedObject()) : nullptr;
}

CFStringRef idOf(const ZBLineEnding* ending)
{
    const ZBLineEndingShape* shape = ending ? ending->lineEndingShape() : nullptr;
    return shape ? shape->lineEndingId() : nullptr;
}

constexpr CGFloat kPictureWidth = 80;
constexpr CGFloat kPictureHeight = 18;
constexpr CGFloat kLineHeight = 8.5;
constexpr CGFloat kShapeScale = 1.6;

// The shape's outline, scaled and (for the origin) turned half round, about the place given.
void addOutline(CGContextRef context, const ZBLineEndingShape& shape, KQLineEnd end, CGPoint place)
{
    const std::vector<CGPoint> points = shape.points();
    if (points.empty())
        return;
    const CGFloat turn = end == KQLineEnd::origin ? -1 : 1;
    if (shape.type() == ZBLineEndingTypeCircle) {
        const CGFloat rx = std::fabs(points.front().x) * kShapeScale;
        const CGFloat ry = std::fabs(points.front().y) * kShapeScale;
        CGContextAddEllipseInRect(context, CGRectMake(place.x - rx, place.y - ry, 2 * rx, 2 * ry));
        return;
    }
    if (shape.type() != ZBLineEndingTypePolyline)
        return;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const CGFloat x = place.x + turn * points[i].x * kShapeScale;
        const CGFloat y = place.y + turn * points[i].y * kShapeScale;
        if (i == 0)
            CGContextMoveToPoint(context, x, y);
        else
            CGContextAddLineToPoint(context, x, y);
    }
    if (shape.isClosed())
        CGContextClosePath(context);
}

}  // namespace

NSImage* KQImageForLineEndingShape(const ZBLineEndingShape* shape, KQLineEnd end)
{
    const std::vector<CGPoint> points = shape ? shape->points() : std::vector<CGPoint>{};
    CGFloat largestX = 0;
    for (const CGPoint& point : points)
        largestX = std::max(largestX, point.x);
    const CGFloat inset = 2.5 + largestX;
    CGContextRef context = CGBitmapContextCreate(static_cast<std::size_t>(kPictureWidth), static_cast<std::size_t>(kPictureHeight));
    CGContextSetRGBFillColor(context, 0, 0, 0, 1);
    CGContextSetRGBStrokeColor(context, 0, 0, 0, 1);
    CGContextSetLineWidth(context, 1);
    CGContextBeginPath(context);
    const bool origin = end == KQLineEnd::origin;
    CGContextMoveToPoint(context, origin ? inset : 0, kLineHeight);
    CGContextAddLineToPoint(context, origin ? kPictureWidth : kPictureWidth - 2 * inset, kLineHeight);
    CGContextStrokePath(context);
    if (shape) {
        const CGFloat closedShift = shape->isClosed() ? 1 : 0;
        const CGPoint place = origin ? CGPointMake(inset + closedShift, kLineHeight)
                                     : CGPointMake(kPictureWidth - 2 * inset - closedShift, kLineHeight);
        CGContextBeginPath(context);
        addOutline(context, *shape, end, place);
        if (shape->isClosed())
            CGContextFillPath(context);
        else
            CGContextStrokePath(context);
    }
    const auto pixels = CFRef<CGImageRef>::adopt(CGBitmapContextCreateImage(context));
    CGContextRelease(context);
    return NSImage::newImageWithCGImage(pixels.get());
}

void KQMakeMenuItems(NSPopUpButton* popUp, KQLineEnd end)
{
    popUp->removeAllItems();
    const auto addItem = [popUp, end](const ZBLineEndingShape* shape) {
        popUp->addItemWithTitle(CFSTR(""));
        NSMenuItem* item = popUp->menu()->itemAtIndex(popUp->numberOfItems() - 1);
        item->setImage(CFRef<NSImage*>::adopt(KQImageForLineEndingShape(shape, end)).get());
        if (shape)
            item->setRepresentedObject(shape->lineEndingId());
    };
    addItem(nullptr);
    for (const ZBLineEndingShape* shape : ZBLineEndingShape::lineEndingShapes())
        addItem(shape);
    popUp->selectItemAtIndex(0);
}

void KQSelectItem(NSPopUpButton* popUp, CFStringRef lineEndingId)
{
    for (NSInteger i = 0; i < popUp->numberOfItems(); ++i) {
        const auto represented = static_cast<CFStringRef>(popUp->menu()->itemAtIndex(i)->representedObject());
        if (represented == lineEndingId || (represented && lineEndingId && CFEqual(represented, lineEndingId))) {
            popUp->selectItemAtIndex(i);
            return;
        }
    }
}

// Line endings.

std::vector<CFStringRef> KQDrawingInspectorLineEndingsSection::updateNotificationNames() const
{
    return {ZBLineEndingOriginChangedNotification, ZBLineEndingDestinationChangedNotification};
}

CFStringRef KQDrawingInspectorLineEndingsSection::sectionTitle() const
{
    return KQTranslate(CFSTR("Line Endings"), nullptr);
}

NSView* KQDrawingInspectorLineEndingsSection::makeView()
{
    NSView* view = newSectionView(30);
    originPopup_ = addPopUp(view, NSMakeRect(8, 4, 113, 22), "propagateOriginLineEnding:",
                            [this](NSObject* sender) { propagateOriginLineEnding(sender); });
    destinationPopUp_ = addPopUp(view, NSMakeRect(129, 4, 113, 22), "propagateDestinationLineEnding:",
                                 [this](NSObject* sender) { propagateDestinationLineEnding(sender); });
    return view;
}

void KQDrawingInspectorLineEndingsSection::initializeView()
{
    KQMakeMenuItems(originPopup_, KQLineEnd::origin);
    KQMakeMenuItems(destinationPopUp_, KQLineEnd::destination);
}

void KQDrawingInspectorLineEndingsSection::updateView(const NSNotification*)
{
    ZBQueryableObject* source = dataSource();
    KQSelectItem(originPopup_, idOf(KQRead(source, &ZBLineEndingsInterface::originLineEnding).value_or(nullptr)));
    KQSelectItem(destinationPopUp_, idOf(KQRead(source, &ZBLineEndingsInterface::destinationLineEnding).value_or(nullptr)));
    originPopup_->setEnabled(source != nullptr);
    destinationPopUp_->setEnabled(source != nullptr);
}

void KQDrawingInspectorLineEndingsSection::propagateOriginLineEnding(NSObject*)
{
    KQWrite(dataSource(), &ZBLineEndingsInterface::setUserOriginLineEndingId, idOfSelectedItem(originPopup_));
}

void KQDrawingInspectorLineEndingsSection::propagateDestinationLineEnding(NSObject*)
{
    KQWrite(dataSource(), &ZBLineEndingsInterface::setUserDestinationLineEndingId, idOfSelectedItem(destinationPopUp_));
}

// Text attributes.

std::vector<CFStringRef> KQDrawingInspectorTextAttributesSection::updateNotificationNames() const
{
    return {ZBTextObjectDidChangeNotification};
}

CFStringRef KQDrawingInspectorTextAttributesSection::sectionTitle() const
{
    return KQTranslate(CFSTR("Text Attributes"), nullptr);
}

NSView* KQDrawingInspectorTextAttributesSection::makeView()
{
    NSView* view = newSectionView(60);
    fontButton_ = add(view, core::cocoa::autoreleased(new NSButton(NSMakeRect(8, 32, 180, 24))), "openFontPanel:",
                      [this](NSObject* sender) { openFontPanel(sender); });
    colorWell_ = addColorWell(view, NSMakeRect(196, 32, 44, 22), "propagateColor:",
                              [this](NSObject* sender) { propagateColor(sender); });
    alignmentControl_ = add(view, core::cocoa::autoreleased(new NSSegmentedControl(NSMakeRect(8, 4, 232, 24))),
                            "propagateAlignment:", [this](NSObject* sender) { propagateAlignment(sender); });
    alignmentControl_->setSegmentCount(std::size(kSegmentAlignments));
    return view;
}

void KQDrawingInspectorTextAttributesSection::initializeView()
{
    if (alignmentControl_->segmentCount() != static_cast<NSInteger>(std::size(kSegmentAlignments))) {
        core::cocoa::assertionFailed("[_alignmentControl segmentCount] == 4");
        return;
    }
    const CFStringRef labels[] = {CFSTR("Left"), CFSTR("Center"), CFSTR("Right"), CFSTR("Justify")};
    for (NSInteger segment = 0; segment < alignmentControl_->segmentCount(); ++segment)
        alignmentControl_->setLabel_forSegment(KQTranslate(labels[segment], nullptr), segment);
}

void KQDrawingInspectorTextAttributesSection::updateView(const NSNotification*)
{
    ZBQueryableObject* source = dataSource();
    if (source) {
        const CFStringRef name = KQRead(source, &ZBTextAttributesInterface::textFontName).value_or(nullptr);
        const double size = KQRead(source, &ZBTextAttributesInterface::textFontSize).value_or(0);
        const auto title = CFRef<CFStringRef>::adopt(
            CFStringCreateWithFormat(kCFAllocatorDefault, nullptr, CFSTR("%@ [%.0f]"), name ? name : CFSTR(""), size));
        fontButton_->setTitle(title.get());
    } else {
        fontButton_->setTitle(CFSTR(""));
    }
    colorWell_->setColor(
        KQColorObjectOr(KQRead(source, &ZBTextAttributesInterface::textColor).value_or(nullptr), NSColor::whiteColor()));
    NSInteger selected = -1;
    if (const auto alignment = KQRead(source, &ZBTextAttributesInterface::textAlignment))
        for (NSInteger segment = 0; segment < static_cast<NSInteger>(std::size(kSegmentAlignments)); ++segment)
            if (kSegmentAlignments[segment] == *alignment)
                selected = segment;
    alignmentControl_->setSelectedSegment(selected);
    for (NSControl* control : {static_cast<NSControl*>(fontButton_), static_cast<NSControl*>(colorWell_),
                               static_cast<NSControl*>(alignmentControl_)})
        control->setEnabled(source != nullptr);
}

bool KQDrawingInspectorTextAttributesSection::tryToPerform_with(CFStringRef action, NSObject* sender)
{
    if (CFEqual(action, CFSTR("changeFont:"))) {
        changeFont(dynamic_cast<NSFontManager*>(sender));
        return true;
    }
    return KQDrawingInspectorControlsSection::tryToPerform_with(action, sender);
}

void KQDrawingInspectorTextAttributesSection::openFontPanel(NSObject*)
{
    ZBQueryableObject* source = dataSource();
    NSFont* font = NSFont::fontWithName_size(KQRead(source, &ZBTextAttributesInterface::textFontName).value_or(nullptr),
                                             KQRead(source, &ZBTextAttributesInterface::textFontSize).value_or(0));
    NSFontManager::sharedFontManager()->setSelectedFont_isMultiple(font, false);
    NSFontPanel* panel = NSFontPanel::sharedFontPanel();
    panel->setPanelFont_isMultiple(font, false);
    panel->orderFront();
}

void KQDrawingInspectorTextAttributesSection::propagateColor(NSObject*)
{
    KQWrite(dataSource(), &ZBTextAttributesInterface::setUserTextColor, KQColorOfWell(colorWell_));
}

void KQDrawingInspectorTextAttributesSection::propagateAlignment(NSObject*)
{
    const NSInteger segment = alignmentControl_->selectedSegment();
    if (segment >= 0 && segment < static_cast<NSInteger>(std::size(kSegmentAlignments)))
        KQWrite(dataSource(), &ZBTextAttributesInterface::setUserTextAlignment, kSegmentAlignments[segment]);
}

void KQDrawingInspectorTextAttributesSection::changeFont(NSFontManager* manager)
{
    changeTextAttributesOf_usingFontManager(dataSource(), manager);
}

void KQDrawingInspectorTextAttributesSection::changeTextAttributesOf_usingFontManager(ZBQueryableObject* object,
                                                                                     const NSFontManager* manager)
{
    if (!object || !manager)
        return;
    const CFStringRef name = KQRead(object, &ZBTextAttributesInterface::textFontName).value_or(nullptr);
    const double size = KQRead(object, &ZBTextAttributesInterface::textFontSize).value_or(0);
    NSFont* converted = manager->convertFont(NSFont::fontWithName_size(name, size));
    if (!converted)
        return;
    if (!name || !CFEqual(converted->fontName(), name))
        KQWrite(object, &ZBTextAttributesInterface::setUserTextFontName, converted->fontName());
    if (static_cast<float>(converted->pointSize()) != static_cast<float>(size))
        KQWrite(object, &ZBTextAttributesInterface::setUserTextFontSize, static_cast<double>(converted->pointSize()));
}
