// Controls: their texts, and their sizes from the texts' sizes in the interface font.
#include "platform/appkit/controls.h"

#include "platform/appkit/text_metrics.h"

#include <algorithm>

namespace {

constexpr CFTypeID kCellTypeID = 0x43454C4C;   // 'CELL'

constexpr CGFloat kTextInset = 2;        // around the text of a field
constexpr CGFloat kButtonMarginX = 14;   // left and right of a button's title
constexpr CGFloat kButtonMarginY = 5;    // above and below it
constexpr CGFloat kPopUpArrowWidth = 20;
constexpr CGFloat kSegmentMargin = 8;    // left and right of a segment's label

CFRef<CFStringRef> copyText(CFStringRef text)
{
    return CFRef<CFStringRef>::adopt(text ? CFStringCreateCopy(kCFAllocatorDefault, text) : CFStringCreateWithUTF8(""));
}

// The largest size of the texts; nothing without an application.
std::optional<NSSize> largestTextSize(const std::vector<CFStringRef>& texts)
{
    NSSize largest{};
    for (CFStringRef text : texts) {
        const std::optional<NSSize> size = platform::interfaceTextSize(text);
        if (!size)
            return std::nullopt;
        largest.width = std::max(largest.width, size->width);
        largest.height = std::max(largest.height, size->height);
    }
    return largest;
}

std::optional<NSSize> buttonSize(const std::vector<CFStringRef>& titles, CGFloat extraWidth)
{
    const std::optional<NSSize> text = largestTextSize(titles);
    if (!text)
        return std::nullopt;
    return NSMakeSize(text->width + 2 * kButtonMarginX + extraWidth, text->height + 2 * kButtonMarginY);
}

}  // namespace

NSCell::NSCell(CFStringRef title) : title_(copyText(title)) {}

CFTypeID NSCell::typeID() const { return kCellTypeID; }

void NSCell::setTitle(CFStringRef title) { title_ = copyText(title); }

NSControl::NSControl(NSRect frame) : NSView(frame), stringValue_(copyText(nullptr)) {}

void NSControl::setStringValue(CFStringRef value) { stringValue_ = copyText(value); }

void NSControl::setAction(CFStringRef action)
{
    action_ = CFRef<CFStringRef>::adopt(action ? CFStringCreateCopy(kCFAllocatorDefault, action) : nullptr);
}

bool NSControl::performClick()
{
    if (!enabled_ || hidden_ || !target_ || !action_)
        return false;
    return target_->tryToPerform_with(action_.get(), this);
}

void NSControl::sizeToFit()
{
    if (const std::optional<NSSize> text = platform::interfaceTextSize(stringValue()))
        setFrameSize(NSMakeSize(text->width + 2 * kTextInset, text->height + 2 * kTextInset));
}

NSButton::NSButton(NSRect frame)
    : NSControl(frame), title_(copyText(nullptr)), alternateTitle_(copyText(nullptr)), keyEquivalent_(copyText(nullptr))
{
}

void NSButton::setKeyEquivalent(CFStringRef key) { keyEquivalent_ = copyText(key); }

bool NSButton::performClick()
{
    if (!isEnabled() || isHidden())
        return false;
    if (buttonType_ == NSButtonTypeSwitch)
        state_ = state_ == NSControlStateValueOn ? NSControlStateValueOff : NSControlStateValueOn;
    return NSControl::performClick();
}

void NSButton::setTitle(CFStringRef title) { title_ = copyText(title); }

void NSButton::setAlternateTitle(CFStringRef title) { alternateTitle_ = copyText(title); }

void NSButton::sizeToFit()
{
    if (const std::optional<NSSize> size = buttonSize({title(), alternateTitle()}, 0))
        setFrameSize(*size);
}

NSPopUpButton::NSPopUpButton(NSRect frame, bool pullsDown) : NSButton(frame), pullsDown_(pullsDown)
{
    const auto menu = CFRef<NSMenu*>::adopt(new NSMenu(nullptr));
    setMenu(menu);
}

void NSPopUpButton::addItemWithTitle(CFStringRef title)
{
    if (NSMenu* items = menu())
        items->addItemWithTitle_action_keyEquivalent(title, nullptr, nullptr);
}

void NSPopUpButton::sizeToFit()
{
    std::vector<CFStringRef> titles;
    if (const NSMenu* items = menu())
        for (NSInteger i = 0; i < items->numberOfItems(); ++i)
            titles.push_back(items->itemAtIndex(i)->title());
    if (const std::optional<NSSize> size = buttonSize(titles, kPopUpArrowWidth))
        setFrameSize(*size);
}

NSTextField::NSTextField(NSRect frame) : NSControl(frame) {}

NSTextField* NSTextField::labelWithString(CFStringRef text)
{
    auto* label = new NSTextField(NSZeroRect);
    label->setStringValue(text);
    label->setDrawsBackground(false);
    label->setBezeled(false);
    label->sizeToFit();
    CFAutorelease(label);
    return label;
}

NSMatrix::NSMatrix(NSRect frame, NSInteger rows, NSInteger columns)
    : NSControl(frame), rows_(std::max<NSInteger>(rows, 0)), columns_(std::max<NSInteger>(columns, 0))
{
    for (NSInteger i = 0; i < rows_ * columns_; ++i)
        cells_.push_back(CFRef<NSCell*>::adopt(new NSCell));
}

NSCell* NSMatrix::cellAtRow_column(NSInteger row, NSInteger column) const
{
    if (row < 0 || row >= rows_ || column < 0 || column >= columns_)
        return nullptr;
    return cells_[static_cast<std::size_t>(row * columns_ + column)].get();
}

void NSMatrix::sizeToFit()
{
    std::vector<CFStringRef> titles;
    for (const CFRef<NSCell*>& cell : cells_)
        titles.push_back(cell->title());
    const std::optional<NSSize> cell = buttonSize(titles, 0);
    if (!cell)
        return;
    cellSize_ = *cell;
    auto extent = [](NSInteger count, CGFloat size, CGFloat spacing) {
        return count > 0 ? count * size + (count - 1) * spacing : 0;
    };
    setFrameSize(NSMakeSize(extent(columns_, cellSize_.width, intercellSpacing_.width),
                            extent(rows_, cellSize_.height, intercellSpacing_.height)));
}

NSSegmentedControl::NSSegmentedControl(NSRect frame) : NSControl(frame) {}

void NSSegmentedControl::setSegmentCount(NSInteger count)
{
    const std::size_t before = segments_.size();
    segments_.resize(static_cast<std::size_t>(std::max<NSInteger>(count, 0)));
    for (std::size_t i = before; i < segments_.size(); ++i)
        segments_[i].label = copyText(nullptr);
}

CFStringRef NSSegmentedControl::labelForSegment(NSInteger segment) const
{
    if (segment < 0 || segment >= segmentCount())
        return CFSTR("");
    return segments_[static_cast<std::size_t>(segment)].label.get();
}

void NSSegmentedControl::setLabel_forSegment(CFStringRef label, NSInteger segment)
{
    if (segment >= 0 && segment < segmentCount())
        segments_[static_cast<std::size_t>(segment)].label = copyText(label);
}

CGFloat NSSegmentedControl::widthForSegment(NSInteger segment) const
{
    return segment >= 0 && segment < segmentCount() ? segments_[static_cast<std::size_t>(segment)].width : 0;
}

void NSSegmentedControl::sizeToFit()
{
    NSSize total{};
    for (Segment& segment : segments_) {
        const std::optional<NSSize> text = platform::interfaceTextSize(segment.label);
        if (!text)
            return;
        segment.width = text->width + 2 * kSegmentMargin;
        total.width += segment.width;
        total.height = std::max(total.height, text->height + 2 * kButtonMarginY);
    }
    setFrameSize(total);
}

NSProgressIndicator::NSProgressIndicator(NSRect frame) : NSView(frame) {}
