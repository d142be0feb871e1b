#include "platform/appkit/views/outline_view.h"

#include "platform/appkit/controls/context_menu.h"
#include "platform/appkit/event.h"
#include "platform/cf/string_qt.h"
#include "platform/toolbox/events_qt.h"

#include <QAbstractItemModel>
#include <QTimer>
#include <QTreeView>

#include <algorithm>

namespace {

// The outline's shown rows as a tree for the toolkit's view, each index standing for one row (its
// internal id). Texts are asked of the data source only when the view shows a row. The outline
// brackets every change of its rows with beginReset and endReset.
class OutlineRowsModel final : public QAbstractItemModel {
public:
    OutlineRowsModel(NSOutlineView* outline, QObject* parent) : QAbstractItemModel(parent), outline_(outline) {}

    void beginReset() { beginResetModel(); }

    // The outline is gone while the toolkit's view waits for its deferred deletion: no rows, and
    // nothing is asked of the outline any more.
    void detach()
    {
        beginResetModel();
        outline_ = nullptr;
        endReset();
    }

    void endReset()
    {
        const auto count = outline_ ? static_cast<size_t>(outline_->numberOfRows()) : 0;
        parentRow_.assign(count, -1);
        indexInParent_.assign(count, 0);
        children_.assign(count + 1, {});
        std::vector<NSInteger> ancestors;   // the open parents, one per level
        for (size_t row = 0; row < count; ++row) {
            const auto level = static_cast<size_t>(outline_->levelForRow(static_cast<NSInteger>(row)));
            ancestors.resize(level);
            const NSInteger parent = ancestors.empty() ? -1 : ancestors.back();
            std::vector<NSInteger>& siblings = children_[static_cast<size_t>(parent + 1)];
            parentRow_[row] = parent;
            indexInParent_[row] = static_cast<int>(siblings.size());
            siblings.push_back(static_cast<NSInteger>(row));
            ancestors.push_back(static_cast<NSInteger>(row));
        }
        endResetModel();
    }

    QModelIndex indexOfRow(NSInteger row) const
    {
        return row >= 0 && static_cast<size_t>(row) < parentRow_.size()
                   ? createIndex(indexInParent_[static_cast<size_t>(row)], 0, static_cast<quintptr>(row))
                   : QModelIndex();
    }

    static NSInteger rowOf(const QModelIndex& index) { return index.isValid() ? static_cast<NSInteger>(index.internalId()) : -1; }

    QModelIndex index(int row, int column, const QModelIndex& parent) const override
    {
        const std::vector<NSInteger>& siblings = childrenOf(parent);
        if (column != 0 || row < 0 || static_cast<size_t>(row) >= siblings.size())
            return {};
        return createIndex(row, 0, static_cast<quintptr>(siblings[static_cast<size_t>(row)]));
    }

    QModelIndex parent(const QModelIndex& index) const override
    {
        return index.isValid() ? indexOfRow(parentRow_[static_cast<size_t>(rowOf(index))]) : QModelIndex();
    }

    int rowCount(const QModelIndex& parent) const override { return static_cast<int>(childrenOf(parent).size()); }
    int columnCount(const QModelIndex&) const override { return 1; }

    // A collapsed expandable item shows its disclosure triangle.
    bool hasChildren(const QModelIndex& parent) const override
    {
        if (rowCount(parent) > 0)
            return true;
        NSOutlineViewDataSource* source = outline_ ? outline_->dataSource() : nullptr;
        return parent.isValid() && source && source->outlineView_isItemExpandable(outline_, outline_->itemAtRow(rowOf(parent)));
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        NSOutlineViewDataSource* source = outline_ ? outline_->dataSource() : nullptr;
        if (role != Qt::DisplayRole || !index.isValid() || !source)
            return {};
        return platform::toQString(source->outlineView_objectValueForItem(outline_, outline_->itemAtRow(rowOf(index))));
    }

private:
    const std::vector<NSInteger>& childrenOf(const QModelIndex& parent) const
    {
        static const std::vector<NSInteger> none;
        const size_t slot = parent.isValid() ? static_cast<size_t>(rowOf(parent)) + 1 : 0;
        return slot < children_.size() ? children_[slot] : none;
    }

    NSOutlineView* outline_;
    std::vector<NSInteger> parentRow_;                 // -1 at the top level
    std::vector<int> indexInParent_;
    std::vector<std::vector<NSInteger>> children_;     // of the root, then of each row
};

OutlineRowsModel* rowsModelOf(QWidget* widget)
{
    auto* tree = qobject_cast<QTreeView*>(widget);
    return tree ? static_cast<OutlineRowsModel*>(tree->model()) : nullptr;
}

// Forwards the tree's key presses to the outline first.
class KeyFilter final : public QObject {
public:
    KeyFilter(NSOutlineView* outline, QObject* parent) : QObject(parent), outline_(outline) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        std::optional<OpaqueEventRef> record = platform::keyEventRecord(*static_cast<QKeyEvent*>(event));
        return record && outline_->userPressedKey_(NSEvent::eventWithEventRef(&*record));
    }

private:
    NSOutlineView* outline_;
};

}  // namespace

NSOutlineView::NSOutlineView(NSRect frame) : NSControl(frame), selection_(CFRef<NSIndexSet*>::adopt(new NSIndexSet)) {}

NSOutlineView::~NSOutlineView()
{
    widgetDropping_(widget_());
}

void NSOutlineView::widgetDropping_(QWidget* widget)
{
    if (OutlineRowsModel* model = rowsModelOf(widget))
        model->detach();
}

void NSOutlineView::setDataSource(NSOutlineViewDataSource* source)
{
    dataSource_ = source;
    reloadData();
}

void NSOutlineView::addRows(NSObject* parent, NSInteger level)
{
    const NSInteger count = dataSource_->outlineView_numberOfChildrenOfItem(this, parent);
    for (NSInteger i = 0; i < count; ++i) {
        NSObject* child = dataSource_->outlineView_child_ofItem(this, i, parent);
        rows_.push_back({child, level});
        if (isItemExpanded(child))
            addRows(child, level + 1);
    }
}

void NSOutlineView::rebuildRows()
{
    OutlineRowsModel* model = rowsModelOf(widget_());
    if (model)
        model->beginReset();
    rowsChanged_ = true;
    rows_.clear();
    if (dataSource_)
        addRows(nullptr, 0);
    rowOfItem_.clear();
    for (size_t i = 0; i < rows_.size(); ++i)
        rowOfItem_.emplace(rows_[i].item, static_cast<NSInteger>(i));
    std::erase_if(expanded_, [&](const NSObject* item) { return !rowOfItem_.count(item); });
    if (model)
        model->endReset();
}

void NSOutlineView::reloadData()
{
    rebuildRows();
    std::vector<NSUInteger> kept;
    for (NSUInteger row : selection_->indexes())
        if (row < rows_.size())
            kept.push_back(row);
    setSelection(std::move(kept), false);
    updateWidget_();
}

NSObject* NSOutlineView::itemAtRow(NSInteger row) const
{
    return row >= 0 && row < numberOfRows() ? rows_[static_cast<size_t>(row)].item : nullptr;
}

NSInteger NSOutlineView::rowForItem(const NSObject* item) const
{
    auto found = rowOfItem_.find(item);
    return found == rowOfItem_.end() ? -1 : found->second;
}

NSInteger NSOutlineView::levelForRow(NSInteger row) const
{
    return row >= 0 && row < numberOfRows() ? rows_[static_cast<size_t>(row)].level : -1;
}

void NSOutlineView::setExpanded(NSObject* item, bool expand, bool children)
{
    if (dataSource_ && dataSource_->outlineView_isItemExpandable(this, item) && isItemExpanded(item) != expand) {
        if (delegate_)
            expand ? delegate_->outlineViewItemWillExpand(this, item) : delegate_->outlineViewItemWillCollapse(this, item);
        // The delegate may have expanded or collapsed everything meanwhile.
        if (isItemExpanded(item) != expand) {
            std::vector<NSObject*> selectedItems;
            for (NSUInteger row : selection_->indexes())
                selectedItems.push_back(itemAtRow(static_cast<NSInteger>(row)));
            expand ? (void)expanded_.insert(item) : (void)expanded_.erase(item);
            rebuildRows();
            std::vector<NSUInteger> rows;
            for (NSObject* selected : selectedItems)
                if (NSInteger row = rowForItem(selected); row >= 0)
                    rows.push_back(static_cast<NSUInteger>(row));
            setSelection(std::move(rows), false);
            updateWidget_();
            if (expand && delegate_)
                delegate_->outlineViewItemDidExpand(this, item);
        }
    }
    if (!children || !dataSource_)
        return;
    const NSInteger count = dataSource_->outlineView_numberOfChildrenOfItem(this, item);
    for (NSInteger i = 0; i < count; ++i)
        setExpanded(dataSource_->outlineView_child_ofItem(this, i, item), expand, true);
}

void NSOutlineView::expandItem_expandChildren(NSObject* item, bool children)
{
    setExpandedInBulk(item, true, children);
}

void NSOutlineView::collapseItem_collapseChildren(NSObject* item, bool children)
{
    setExpandedInBulk(item, false, children);
}

void NSOutlineView::setExpandedInBulk(NSObject* item, bool expand, bool children)
{
    // The widget's rows are made once, after every item has changed.
    ++widgetUpdatesDeferred_;
    if (item) {
        setExpanded(item, expand, children);
    } else {
        const NSInteger count = dataSource_ ? dataSource_->outlineView_numberOfChildrenOfItem(this, nullptr) : 0;
        for (NSInteger i = 0; i < count; ++i)
            setExpanded(dataSource_->outlineView_child_ofItem(this, i, nullptr), expand, children);
    }
    --widgetUpdatesDeferred_;
    updateWidget_();
}

void NSOutlineView::setSelection(std::vector<NSUInteger> rows, bool notify)
{
    std::erase_if(rows, [this](NSUInteger row) { return row >= rows_.size(); });
    auto selection = CFRef<NSIndexSet*>::adopt(new NSIndexSet(std::move(rows)));
    const bool changed = !selection->isEqual(selection_.get());
    selection_ = selection;
    if (notify && changed && delegate_)
        delegate_->outlineViewSelectionDidChange(this);
}

void NSOutlineView::selectRowIndexes_byExtendingSelection(NSIndexSet* indexes, bool extend)
{
    std::vector<NSUInteger> rows = extend ? selection_->indexes() : std::vector<NSUInteger>{};
    if (indexes)
        rows.insert(rows.end(), indexes->indexes().begin(), indexes->indexes().end());
    setSelection(std::move(rows), true);
    updateWidget_();
}

void NSOutlineView::deselectAll(NSObject*)
{
    setSelection({}, true);
    updateWidget_();
}

void NSOutlineView::selectAll(NSObject*)
{
    std::vector<NSUInteger> rows(rows_.size());
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i] = i;
    auto all = CFRef<NSIndexSet*>::adopt(new NSIndexSet(std::move(rows)));
    selectRowIndexes_byExtendingSelection(all.get(), false);
}

void NSOutlineView::scrollRowToVisible(NSInteger row)
{
    if (OutlineRowsModel* model = rowsModelOf(widget_()); model && row >= 0 && row < numberOfRows())
        static_cast<QTreeView*>(widget_())->scrollTo(model->indexOfRow(row));
}

void NSOutlineView::setDoubleAction(CFStringRef action)
{
    doubleAction_ = CFRef<CFStringRef>::adopt(action ? CFStringCreateCopy(kCFAllocatorDefault, action) : nullptr);
}

void NSOutlineView::keyDown(const NSEvent*)
{
    keyPassedToToolkit_ = true;
}

bool NSOutlineView::userPressedKey_(const NSEvent* event)
{
    keyPassedToToolkit_ = false;
    keyDown(event);
    return !keyPassedToToolkit_;
}

void NSOutlineView::userSelectedRows_(std::vector<NSUInteger> rows)
{
    auto proposed = CFRef<NSIndexSet*>::adopt(new NSIndexSet(std::move(rows)));
    selectRowIndexes_byExtendingSelection(proposed.get(), false);
}

void NSOutlineView::userClickedRow_(NSInteger row, bool doubleClick)
{
    clickedRow_ = row < numberOfRows() ? row : -1;
    if (doubleClick)
        sendAction_to(doubleAction_.get(), target());
    else
        userChangedValue_();
}

void NSOutlineView::userSetItemExpanded_(NSInteger row, bool expanded)
{
    if (NSObject* item = itemAtRow(row))
        setExpanded(item, expanded, false);
    updateWidget_();
}

QWidget* NSOutlineView::makeWidget_(QWidget* parent)
{
    auto* tree = new QTreeView(parent);
    rowsChanged_ = true;
    auto* model = new OutlineRowsModel(this, tree);
    model->beginReset();
    model->endReset();
    tree->setModel(model);
    tree->setHeaderHidden(true);
    tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree->setContextMenuPolicy(Qt::CustomContextMenu);
    tree->installEventFilter(new KeyFilter(this, tree));
    const auto rowOf = &OutlineRowsModel::rowOf;
    // The user's actions reach the outline after the tree has finished with the event, since they
    // may rebuild the tree's rows.
    const auto later = [tree](std::function<void()> action) { QTimer::singleShot(0, tree, std::move(action)); };
    QObject::connect(tree->selectionModel(), &QItemSelectionModel::selectionChanged, tree, [this, tree, rowOf, later] {
        if (updatingWidget_)
            return;
        std::vector<NSUInteger> rows;
        for (const QModelIndex& index : tree->selectionModel()->selectedIndexes())
            if (rowOf(index) >= 0)
                rows.push_back(static_cast<NSUInteger>(rowOf(index)));
        later([this, rows] { userSelectedRows_(rows); });
    });
    QObject::connect(tree, &QTreeView::expanded, tree, [this, rowOf, later](const QModelIndex& index) {
        if (!updatingWidget_)
            later([this, row = rowOf(index)] { userSetItemExpanded_(row, true); });
    });
    QObject::connect(tree, &QTreeView::collapsed, tree, [this, rowOf, later](const QModelIndex& index) {
        if (!updatingWidget_)
            later([this, row = rowOf(index)] { userSetItemExpanded_(row, false); });
    });
    QObject::connect(tree, &QAbstractItemView::clicked, tree, [this, rowOf, later](const QModelIndex& index) {
        later([this, row = rowOf(index)] { userClickedRow_(row, false); });
    });
    QObject::connect(tree, &QAbstractItemView::doubleClicked, tree, [this, rowOf, later](const QModelIndex& index) {
        later([this, row = rowOf(index)] { userClickedRow_(row, true); });
    });
    QObject::connect(tree, &QWidget::customContextMenuRequested, tree, [this, tree, rowOf](const QPoint& where) {
        platform::popUpContextMenu_forView(menuForRow(rowOf(tree->indexAt(where))), this);
    });
    return tree;
}

void NSOutlineView::updateWidget_()
{
    NSControl::updateWidget_();
    OutlineRowsModel* model = rowsModelOf(widget_());
    if (!model || !dataSource_ || widgetUpdatesDeferred_ > 0)
        return;
    auto* tree = static_cast<QTreeView*>(widget_());
    updatingWidget_ = true;
    if (rowsChanged_) {
        rowsChanged_ = false;
        for (size_t row = 0; row < rows_.size(); ++row)
            if (isItemExpanded(rows_[row].item))
                tree->setExpanded(model->indexOfRow(static_cast<NSInteger>(row)), true);
    }
    QItemSelection selection;
    for (NSUInteger row : selection_->indexes()) {
        const QModelIndex index = model->indexOfRow(static_cast<NSInteger>(row));
        selection.select(index, index);
    }
    tree->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    updatingWidget_ = false;
}
