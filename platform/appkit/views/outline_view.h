// Outline views: rows of a tree of items that the data source gives (items are compared by
// identity; the root is null). A row of an expanded item is followed by the rows of its children,
// one level deeper. The outline keeps the shown rows, the expanded items and the selected rows
// (any number); reloadData asks the data source again, keeps the expansion of items that are still
// shown and the selection of rows that still exist.
//
// On screen the toolkit's tree view shows the rows (several may be selected, with Shift and the
// command key), asking the data source for a row's text only when the row is drawn; the user's selection, expansion, clicks, key presses and context-menu requests come
// back through the calls below. Neither data source nor delegate is retained. Main thread only.
#pragma once

#include "platform/appkit/controls/controls.h"
#include "platform/appkit/services/index_set.h"
#include "platform/appkit/controls/menu.h"

#include <set>
#include <unordered_map>
#include <vector>

class NSOutlineView;
class NSEvent;

class NSOutlineViewDataSource {
public:
    virtual ~NSOutlineViewDataSource() = default;
    virtual NSObject* outlineView_child_ofItem(NSOutlineView* view, NSInteger index, NSObject* item) = 0;
    virtual bool outlineView_isItemExpandable(NSOutlineView* view, NSObject* item) = 0;
    virtual NSInteger outlineView_numberOfChildrenOfItem(NSOutlineView* view, NSObject* item) = 0;
    // The text shown for the item; the data source keeps it alive until the next call.
    virtual CFStringRef outlineView_objectValueForItem(NSOutlineView* view, NSObject* item) = 0;
};

class NSOutlineViewDelegate {
public:
    virtual ~NSOutlineViewDelegate() = default;
    // The rows to select instead of the proposed ones (a new set, autoreleased), or null to keep them.
    virtual NSIndexSet* outlineView_selectionIndexesForProposedSelection(NSOutlineView* view, NSIndexSet* proposed)
    {
        return nullptr;
    }
    virtual void outlineViewSelectionDidChange(NSOutlineView* view) {}
    virtual void outlineViewItemWillExpand(NSOutlineView* view, NSObject* item) {}
    virtual void outlineViewItemWillCollapse(NSOutlineView* view, NSObject* item) {}
    virtual void outlineViewItemDidExpand(NSOutlineView* view, NSObject* item) {}
};

class NSOutlineView : public NSControl {
public:
    explicit NSOutlineView(NSRect frame);
    ~NSOutlineView() override;

    NSOutlineViewDataSource* dataSource() const { return dataSource_; }
    void setDataSource(NSOutlineViewDataSource* source);
    NSOutlineViewDelegate* delegate() const { return delegate_; }
    void setDelegate(NSOutlineViewDelegate* delegate) { delegate_ = delegate; }
    void reloadData();

    NSInteger numberOfRows() const { return static_cast<NSInteger>(rows_.size()); }
    // Null out of range.
    NSObject* itemAtRow(NSInteger row) const;
    // -1 when the item is not shown.
    NSInteger rowForItem(const NSObject* item) const;
    NSInteger levelForRow(NSInteger row) const;
    bool isItemExpanded(const NSObject* item) const { return expanded_.count(item) != 0; }
    // Expands (collapses) the item, and with children its descendants, telling the delegate before
    // and after each item that changes. Null: every top-level item.
    void expandItem_expandChildren(NSObject* item, bool children);
    void collapseItem_collapseChildren(NSObject* item, bool children);

    NSIndexSet* selectedRowIndexes() const { return selection_.get(); }
    bool isRowSelected(NSInteger row) const { return selection_->containsIndex(static_cast<NSUInteger>(row)); }
    // Selects the rows (out-of-range ones dropped), added to the selection when extending.
    virtual void selectRowIndexes_byExtendingSelection(NSIndexSet* indexes, bool extend);
    void deselectAll(NSObject* sender);
    void selectAll(NSObject* sender);
    void scrollRowToVisible(NSInteger row);

    // The row of the last click; -1 when below the rows or none.
    NSInteger clickedRow() const { return clickedRow_; }
    CFStringRef doubleAction() const { return doubleAction_.get(); }
    void setDoubleAction(CFStringRef action);

    // A key press: here the toolkit's own handling (arrows move and extend, etc.).
    void keyDown(const NSEvent* event) override;
    // The menu for a right-click on the row (-1: below the rows), or null; not owned by the caller.
    virtual NSMenu* menuForRow(NSInteger row) { return nullptr; }

    // The user's actions, as the widget reports them.
    void userSelectedRows_(std::vector<NSUInteger> rows);
    void userClickedRow_(NSInteger row, bool doubleClick);
    void userSetItemExpanded_(NSInteger row, bool expanded);
    // True when keyDown took the key and the toolkit should not handle it.
    bool userPressedKey_(const NSEvent* event);

protected:
    QWidget* makeWidget_(QWidget* parent) override;
    void widgetDropping_(QWidget* widget) override;
    void updateWidget_() override;

private:
    struct Row {
        NSObject* item;
        NSInteger level;
    };
    void rebuildRows();
    void addRows(NSObject* parent, NSInteger level);
    void setSelection(std::vector<NSUInteger> rows, bool notify);
    void setExpanded(NSObject* item, bool expand, bool children);
    void setExpandedInBulk(NSObject* item, bool expand, bool children);

    NSOutlineViewDataSource* dataSource_ = nullptr;
    NSOutlineViewDelegate* delegate_ = nullptr;
    std::vector<Row> rows_;
    std::unordered_map<const NSObject*, NSInteger> rowOfItem_;   // the first row of each shown item
    std::set<const NSObject*> expanded_;
    CFRef<NSIndexSet*> selection_;
    NSInteger clickedRow_ = -1;
    CFRef<CFStringRef> doubleAction_;
    bool keyPassedToToolkit_ = false;
    bool updatingWidget_ = false;
    bool rowsChanged_ = true;          // the widget's expanded items are to be set again
    int widgetUpdatesDeferred_ = 0;
};
