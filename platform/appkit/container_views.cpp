// Boxes, tab views and tables.
#include "platform/appkit/container_views.h"

#include "platform/appkit/text_metrics.h"

#include <algorithm>

namespace {

constexpr CFTypeID kTabViewItemTypeID = 0x54414249;   // 'TABI'
constexpr CFTypeID kTableColumnTypeID = 0x54434F4C;   // 'TCOL'

constexpr CGFloat kHeaderMargin = 6;   // left and right of a column's header title

CFRef<CFStringRef> copyText(CFStringRef text)
{
    return CFRef<CFStringRef>::adopt(text ? CFStringCreateCopy(kCFAllocatorDefault, text) : CFStringCreateWithUTF8(""));
}

}  // namespace

NSBox::NSBox(NSRect frame) : NSView(frame), title_(copyText(nullptr)) {}

void NSBox::setTitle(CFStringRef title) { title_ = copyText(title); }

NSTabViewItem::NSTabViewItem() : label_(copyText(nullptr)) {}

CFTypeID NSTabViewItem::typeID() const { return kTabViewItemTypeID; }

void NSTabViewItem::setLabel(CFStringRef label) { label_ = copyText(label); }

void NSTabViewItem::setView(NSView* view) { view_ = CFRef<NSView*>::retain(view); }

NSTabView::NSTabView(NSRect frame) : NSView(frame) {}

void NSTabView::addTabViewItem(NSTabViewItem* item)
{
    if (!item)
        return;
    items_.push_back(CFRef<NSTabViewItem*>::retain(item));
    if (!selected_)
        selectTabViewItemAtIndex(0);
}

void NSTabView::selectTabViewItemAtIndex(NSInteger index)
{
    if (index < 0 || index >= static_cast<NSInteger>(items_.size()))
        return;
    if (selected_ && selected_->view())
        selected_->view()->removeFromSuperview();
    selected_ = items_[static_cast<std::size_t>(index)].get();
    addSubview(selected_->view());
}

NSTableColumn::NSTableColumn(CFStringRef identifier)
    : identifier_(copyText(identifier)), headerCell_(CFRef<NSCell*>::adopt(new NSCell))
{
}

CFTypeID NSTableColumn::typeID() const { return kTableColumnTypeID; }

NSTableView::NSTableView(NSRect frame) : NSControl(frame) {}

void NSTableView::addTableColumn(NSTableColumn* column)
{
    if (column)
        columns_.push_back(CFRef<NSTableColumn*>::retain(column));
}

void NSTableView::sizeToFit()
{
    CGFloat width = 0;
    for (const CFRef<NSTableColumn*>& column : columns_) {
        const std::optional<NSSize> title = platform::interfaceTextSize(column->headerCell()->stringValue());
        if (!title)
            return;
        column->setWidth(std::max(column->width(), title->width + 2 * kHeaderMargin));
        width += column->width();
    }
    setFrameSize(NSMakeSize(width, frame().size.height));
}
