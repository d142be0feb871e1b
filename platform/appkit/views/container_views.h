// Views that hold other views or columns: boxes with a title, tab views whose items each hold a
// view (the selected item's view is the tab view's subview), scroll views around a document view,
// and tables with titled columns. Texts are kept as copies; a null text set counts as empty; texts
// read are non-null and not owned by the caller. Main thread only.
//
// On screen: a titled box is the toolkit's group box, a separator a line, a custom box fills its
// bounds with its fill colour and draws its border; a scroll view is the toolkit's scroll area; a
// table is the toolkit's table view over a model that asks the data source for rows and values
// when they are shown (never a widget per cell), and tells the delegate of selection changes.
#pragma once

#include "platform/appkit/controls/controls.h"
#include "platform/appkit/image.h"
#include "platform/appkit/services/notification_center.h"

#include <vector>

enum NSBoxType : NSUInteger {
    NSBoxPrimary = 0,
    NSBoxSeparator = 2,
    NSBoxCustom = 4,
};

enum NSTitlePosition : NSUInteger {
    NSNoTitle = 0,
    NSAtTop = 2,
};

class NSBox : public NSView {
public:
    explicit NSBox(NSRect frame);

    CFStringRef title() const { return title_.get(); }
    void setTitle(CFStringRef title);
    NSTitlePosition titlePosition() const { return titlePosition_; }
    void setTitlePosition(NSTitlePosition position) { titlePosition_ = position; }
    // The kind of widget follows the type when it is made.
    NSBoxType boxType() const { return boxType_; }
    void setBoxType(NSBoxType type) { boxType_ = type; }
    // Custom boxes: retained; null fills nothing. Border width 0 draws no border.
    NSColor* fillColor() const { return fillColor_.get(); }
    void setFillColor(NSColor* color);
    NSColor* borderColor() const { return borderColor_.get(); }
    void setBorderColor(NSColor* color);
    CGFloat borderWidth() const { return borderWidth_; }
    void setBorderWidth(CGFloat width);
    // The room between the border and the subviews: 5 points each way.
    NSSize contentViewMargins() const { return NSMakeSize(5, 5); }

    void drawRect(NSRect dirtyRect) override;

protected:
    QWidget* makeWidget_(QWidget* parent) override;

private:
    CFRef<CFStringRef> title_;
    NSTitlePosition titlePosition_ = NSAtTop;
    NSBoxType boxType_ = NSBoxPrimary;
    CFRef<NSColor*> fillColor_;
    CFRef<NSColor*> borderColor_;
    CGFloat borderWidth_ = 1;
};

// A view that shows part of its document view and scrolls across it (the toolkit's scroll area).
class NSScrollView : public NSView {
public:
    explicit NSScrollView(NSRect frame);

    // The document view (a subview, retained); null removes it.
    NSView* documentView() const { return documentView_; }
    void setDocumentView(NSView* view);
    bool hasVerticalScroller() const { return verticalScroller_; }
    void setHasVerticalScroller(bool has);
    bool hasHorizontalScroller() const { return horizontalScroller_; }
    void setHasHorizontalScroller(bool has);

    // The rectangle of the document view that the viewport covers, in the document view's
    // coordinates (larger than a document smaller than the viewport): on screen the toolkit's
    // viewport at its scroll position; before that the scroll view's size at the scroll position
    // last set. Zero without a document view.
    NSRect documentVisibleRect() const;
    // Scrolls as little as possible so that the rectangle of the document view (its coordinates)
    // is shown, its top-left corner first when it is larger than the viewport, and never past the
    // document's edges.
    void scrollDocumentRectToVisible(NSRect rect);

protected:
    QWidget* makeWidget_(QWidget* parent) override;
    void widgetMade_() override;
    QWidget* subviewParentWidget_() const override;
    void placeSubviewWidget_(NSView* subview) override;

private:
    NSSize viewportSize() const;

    NSView* documentView_ = nullptr;
    NSPoint scrollOffset_{};   // top-down, of the document's top-left corner
    bool verticalScroller_ = true;
    bool horizontalScroller_ = false;
};

// The scroll view whose document view is the view or one of its ancestors; null when none. Not owned
// by the caller.
NSScrollView* NSView_enclosingScrollView(const NSView* view);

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
    // Shows the item's view as the only subview, filling the content rectangle (below the tabs)
    // and following its size; nothing out of range. The toolkit's tab bar above shows the labels,
    // and a click on a tab selects its item.
    void selectTabViewItemAtIndex(NSInteger index);
    NSTabViewItem* selectedTabViewItem() const { return selected_; }
    NSRect contentRect() const;

protected:
    QWidget* makeWidget_(QWidget* parent) override;
    void widgetMade_() override { updateTabBar(); }

private:
    void updateTabBar();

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
    // The width, kept between the minimum and the maximum (0 and no limit when made); a column
    // whose minimum and maximum are equal cannot be resized by the user.
    CGFloat width() const { return width_; }
    void setWidth(CGFloat width);
    CGFloat minWidth() const { return minWidth_; }
    void setMinWidth(CGFloat width);
    CGFloat maxWidth() const { return maxWidth_; }
    void setMaxWidth(CGFloat width);

private:
    CFRef<CFStringRef> identifier_;
    CFRef<NSCell*> headerCell_;
    CGFloat width_ = 100;
    CGFloat minWidth_ = 0;
    CGFloat maxWidth_ = 1e9;
};

class NSTableView;

// Posted on the default notification centre when the selected rows change (by the user or by
// code); the object is the table.
extern const CFStringRef NSTableViewSelectionDidChangeNotification;

// The rows of a table: asked when rows are shown, never kept by the table beyond reloadData.
class NSTableViewDataSource {
public:
    virtual ~NSTableViewDataSource() = default;
    virtual NSInteger numberOfRowsInTableView(NSTableView* tableView) { return 0; }
    // The value shown in the cell: a string or a number as text, a boolean as a check box that a
    // click in an editable cell turns (the data source then gets the other boolean), a colour
    // (NSColor) as a swatch in a black frame; null shows nothing. Not owned by the caller: the
    // data source keeps it alive at least until the next call.
    virtual CFTypeRef tableView_objectValueForTableColumn_row(NSTableView* tableView, NSTableColumn* column,
                                                             NSInteger row)
    {
        return nullptr;
    }
    // The picture shown before the cell's value (the image of a view-based cell), fitted to the row
    // height; null shows none. Not owned by the caller: kept alive as the value is.
    virtual CGImageRef tableView_imageForTableColumn_row(NSTableView* tableView, NSTableColumn* column, NSInteger row)
    {
        return nullptr;
    }
    // The text the user typed into an editable cell, or the boolean of a check box turned.
    virtual void tableView_setObjectValue_forTableColumn_row(NSTableView* tableView, CFTypeRef value,
                                                            NSTableColumn* column, NSInteger row)
    {
    }
    // Rows dragged within the table: the user starts dragging the rows; false refuses the drag.
    virtual bool tableView_writeRowsWithIndexes(NSTableView* tableView, const std::vector<NSInteger>& rows)
    {
        return false;
    }
    // The dragged rows dropped between rows, above row (the row count: below the last); true when
    // taken. A drop onto a row is never offered.
    virtual bool tableView_acceptDropAboveRow(NSTableView* tableView, NSInteger row) { return false; }
};

class NSTableViewDelegate {
public:
    virtual ~NSTableViewDelegate() = default;
    virtual bool tableView_shouldSelectRow(NSTableView* tableView, NSInteger row) { return true; }
    // Whether the user may edit the cell (never when the data source takes no values).
    virtual bool tableView_shouldEditTableColumn_row(NSTableView* tableView, NSTableColumn* column, NSInteger row)
    {
        return false;
    }
    virtual void tableViewSelectionDidChange(const NSNotification& notification) {}
};

// Rows of a data source in titled columns. A click on a row selects it (unless the delegate
// refuses) and sends the action; a double click sends the double action. Neither data source nor
// delegate is retained.
class NSTableView : public NSControl {
public:
    explicit NSTableView(NSRect frame);
    ~NSTableView() override;

    // In order (held by the table).
    const std::vector<CFRef<NSTableColumn*>>& tableColumns() const { return columns_; }
    // Appends the column (retained; null is ignored).
    void addTableColumn(NSTableColumn* column);

    NSTableViewDataSource* dataSource() const { return dataSource_; }
    void setDataSource(NSTableViewDataSource* source);
    NSTableViewDelegate* delegate() const { return delegate_; }
    void setDelegate(NSTableViewDelegate* delegate) { delegate_ = delegate; }
    // Asks the data source again for the number of rows and the values; the selection keeps the
    // rows that still exist.
    void reloadData();
    NSInteger numberOfRows() const { return rows_; }

    // The selected row (the last selected of several); -1 when none.
    NSInteger selectedRow() const { return selectedRow_; }
    // Every selected row, in ascending order.
    const std::vector<NSInteger>& selectedRowIndexes() const { return selectedRows_; }
    // Whether the user may select several rows (off when made: a click selects the row alone).
    bool allowsMultipleSelection() const { return multipleSelection_; }
    void setAllowsMultipleSelection(bool allowed);
    // Selects the row alone (nothing out of range; -1 selects nothing), as code: the delegate is
    // not asked, the selection notification is posted.
    void selectRow(NSInteger row);
    // Selects the rows that exist (several only where allowed, else the last), as code.
    void selectRowIndexes(std::vector<NSInteger> rows);
    void deselectAll(NSObject* sender) { selectRow(-1); }
    // The row and column of the last click or double click; -1 when none.
    NSInteger clickedRow() const { return clickedRow_; }
    NSInteger clickedColumn() const { return clickedColumn_; }
    // Starts editing the cell (as the delegate allows) with its whole text selected; nothing out of
    // range.
    void editColumn_row(NSInteger column, NSInteger row);
    // The cell being edited; -1 when none.
    NSInteger editedRow() const;
    NSInteger editedColumn() const;
    // Null when none. Not owned by the caller.
    CFStringRef doubleAction() const { return doubleAction_.get(); }
    void setDoubleAction(CFStringRef action);

    // Rows of the height in points (17 when made).
    CGFloat rowHeight() const { return rowHeight_; }
    void setRowHeight(CGFloat height);
    bool headerHidden() const { return headerHidden_; }
    void setHeaderHidden(bool hidden) { headerHidden_ = hidden; }
    // Rows may be dragged between other rows of this table (off when made); the data source decides.
    void setDraggingRowsWithinTable(bool allowed);

    // Widens every column to its header title within the margins; the frame holds the columns.
    void sizeToFit() override;

    // The user's choice of a row (-1: none), taken as the delegate allows.
    void userSelectedRow_(NSInteger row);
    // The user's choice of rows, in any order.
    void userSelectedRows_(std::vector<NSInteger> rows);
    // The user's click on a row (-1: below the rows) in a column (-1: none): the action, or the
    // double action.
    void userClickedRow_(NSInteger row, bool doubleClick, NSInteger column = -1);
    // The user's edit of a cell: the text typed, or the boolean of a check box.
    void userEditedCell_(NSInteger row, NSInteger column, CFTypeRef value);
    // The user's drag of rows, then their drop above a row, as the data source allows.
    bool userDraggedRows_(const std::vector<NSInteger>& rows);
    bool userDroppedAboveRow_(NSInteger row);

protected:
    QWidget* makeWidget_(QWidget* parent) override;
    void updateWidget_() override;

private:
    void selectionChanged();

    struct Model;
    std::vector<CFRef<NSTableColumn*>> columns_;
    NSTableViewDataSource* dataSource_ = nullptr;
    NSTableViewDelegate* delegate_ = nullptr;
    NSInteger rows_ = 0;
    NSInteger selectedRow_ = -1;
    std::vector<NSInteger> selectedRows_;
    bool multipleSelection_ = false;
    NSInteger clickedRow_ = -1;
    NSInteger clickedColumn_ = -1;
    CFRef<CFStringRef> doubleAction_;
    CGFloat rowHeight_ = 17;
    bool headerHidden_ = false;
    bool draggingRows_ = false;
    Model* model_ = nullptr;   // owned by the widget
};
