// Views that hold other views or columns: boxes with a title, tab views whose items each hold a
// view (the selected item's view is the tab view's subview), and tables with titled columns. Texts
// are kept as copies; a null text set counts as empty; texts read are non-null and not owned by
// the caller. Main thread only.
#pragma once

#include "platform/appkit/controls.h"

#include <vector>

class NSBox : public NSView {
public:
    explicit NSBox(NSRect frame);

    CFStringRef title() const { return title_.get(); }
    void setTitle(CFStringRef title);

private:
    CFRef<CFStringRef> title_;
};

class NSTabViewItem : public NSObject {
public:
    // The creator holds one reference.
    NSTabViewItem();
    CFTypeID typeID() const override;

    CFStringRef label() const { return label_.get(); }
    void setLabel(CFStringRef label);
    // Retained; null when none. Not owned by the caller.
    NSView* view() const { return view_.get(); }
    void setView(NSView* view);

private:
    CFRef<CFStringRef> label_;
    CFRef<NSView*> view_;
};

class NSTabView : public NSView {
public:
    explicit NSTabView(NSRect frame);

    // The items in order (held by the tab view).
    const std::vector<CFRef<NSTabViewItem*>>& tabViewItems() const { return items_; }
    // Appends the item (retained; null is ignored); the first item added is selected.
    void addTabViewItem(NSTabViewItem* item);
    // Shows the item's view as the only subview; nothing out of range.
    void selectTabViewItemAtIndex(NSInteger index);
    NSTabViewItem* selectedTabViewItem() const { return selected_; }

private:
    std::vector<CFRef<NSTabViewItem*>> items_;
    NSTabViewItem* selected_ = nullptr;
};

class NSTableColumn : public NSObject {
public:
    // The creator holds one reference. The header cell is empty.
    explicit NSTableColumn(CFStringRef identifier);
    CFTypeID typeID() const override;

    CFStringRef identifier() const { return identifier_.get(); }
    // Held by the column.
    NSCell* headerCell() const { return headerCell_.get(); }
    CGFloat width() const { return width_; }
    void setWidth(CGFloat width) { width_ = width; }

private:
    CFRef<CFStringRef> identifier_;
    CFRef<NSCell*> headerCell_;
    CGFloat width_ = 100;
};

class NSTableView : public NSControl {
public:
    explicit NSTableView(NSRect frame);

    // In order (held by the table).
    const std::vector<CFRef<NSTableColumn*>>& tableColumns() const { return columns_; }
    // Appends the column (retained; null is ignored).
    void addTableColumn(NSTableColumn* column);

    // Widens every column to its header title within the margins; the frame holds the columns.
    void sizeToFit() override;

private:
    std::vector<CFRef<NSTableColumn*>> columns_;
};
