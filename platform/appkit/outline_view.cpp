#include "platform/appkit/outline_view.h"

#include "platform/appkit/context_menu.h"
#include "platform/appkit/event.h"
#include "platform/cf/string_qt.h"
#include "platform/toolbox/events_qt.h"

#include <QHeaderView>
#include <QStandardItemModel>
#include <QTimer>
#include <QTreeView>

#include <algorithm>

namespace {

constexpr int kRowRole = Qt::UserRole + 1;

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

NSOutlineView::~NSOutlineView() = default;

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
    rowsChanged_ = true;
    rows_.clear();
    if (dataSource_)
        addRows(nullptr, 0);
    rowOfItem_.clear();
    for (size_t i = 0; i < rows_.size(); ++i)
        rowOfItem_.emplace(rows_[i].item, static_cast<NSInteger>(i));
    std::erase_if(expanded_, [&](const NSObject* item) { return !rowOfItem_.count(item); });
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
    auto* tree = qobject_cast<QTreeView*>(widget_());
    if (!tree || row < 0 || row >= numberOfRows())
        return;
    auto* model = static_cast<QStandardItemModel*>(tree->model());
    const QModelIndexList found = model->match(model->index(0, 0), kRowRole, static_cast<int>(row), 1,
                                               Qt::MatchExactly | Qt::MatchRecursive);
    if (!found.isEmpty())
        tree->scrollTo(found.front());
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
    auto* model = new QStandardItemModel(tree);
    tree->setModel(model);
    tree->setHeaderHidden(true);
    tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree->setContextMenuPolicy(Qt::CustomContextMenu);
    tree->installEventFilter(new KeyFilter(this, tree));
    const auto rowOf = [](const QModelIndex& index) {
        const QVariant row = index.data(kRowRole);
        return row.isValid() ? row.toInt() : -1;
    };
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

void NSOutlineView::fillModel(QTreeView* tree)
{
    auto* model = static_cast<QStandardItemModel*>(tree->model());
    model->clear();
    std::vector<QStandardItem*> parents{model->invisibleRootItem()};
    std::vector<QModelIndex> toExpand;
    for (size_t i = 0; i < rows_.size(); ++i) {
        const Row& row = rows_[i];
        parents.resize(static_cast<size_t>(row.level) + 1);
        auto* entry = new QStandardItem(platform::toQString(dataSource_->outlineView_objectValueForItem(this, row.item)));
        entry->setData(static_cast<int>(i), kRowRole);
        parents.back()->appendRow(entry);
        if (isItemExpanded(row.item))
            toExpand.push_back(entry->index());
        else if (dataSource_->outlineView_isItemExpandable(this, row.item))
            entry->appendRow(new QStandardItem);   // shows the disclosure triangle of a collapsed item
        parents.push_back(entry);
    }
    for (const QModelIndex& index : toExpand)
        tree->setExpanded(index, true);
}

void NSOutlineView::updateWidget_()
{
    NSControl::updateWidget_();
    auto* tree = qobject_cast<QTreeView*>(widget_());
    if (!tree || !dataSource_ || widgetUpdatesDeferred_ > 0)
        return;
    updatingWidget_ = true;
    auto* model = static_cast<QStandardItemModel*>(tree->model());
    if (rowsChanged_) {
        rowsChanged_ = false;
        fillModel(tree);
    }
    QItemSelection selection;
    for (NSUInteger row : selection_->indexes()) {
        const QModelIndexList found = model->match(model->index(0, 0), kRowRole, static_cast<int>(row), 1,
                                                   Qt::MatchExactly | Qt::MatchRecursive);
        if (!found.isEmpty())
            selection.select(found.front(), found.front());
    }
    tree->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    updatingWidget_ = false;
}
