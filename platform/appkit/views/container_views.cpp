// Boxes, tab views, scroll views and tables, and the toolkit's widgets that show them.
#include "platform/appkit/views/container_views.h"

#include "platform/appkit/color.h"
#include "platform/appkit/text/font.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/image_qt.h"
#include "platform/appkit/text/text_metrics.h"
#include "platform/appkit/views/view_widget_qt.h"
#include "platform/cf/number.h"
#include "platform/cf/string_qt.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QMimeData>
#include <QPixmap>
#include <QScrollBar>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTableView>

#include <algorithm>

const CFStringRef NSTableViewSelectionDidChangeNotification = CFSTR("NSTableViewSelectionDidChangeNotification");

namespace {

constexpr CFTypeID kTabViewItemTypeID = 0x54414249;   // 'TABI'
constexpr CFTypeID kTableColumnTypeID = 0x54434F4C;   // 'TCOL'

constexpr CGFloat kHeaderMargin = 6;   // left and right of a column's header title
constexpr CGFloat kTabBarHeight = 26;  // the tabs above a tab view's content

}  // namespace

NSBox::NSBox(NSRect frame) : NSView(frame), title_(CFStringCopyOrEmpty(nullptr)) {}

void NSBox::setTitle(CFStringRef title)
{
    title_ = CFStringCopyOrEmpty(title);
    if (auto* group = qobject_cast<QGroupBox*>(widget_()))
        group->setTitle(platform::toQString(title_.get()));
}

void NSBox::setFillColor(NSColor* color)
{
    fillColor_ = CFRef<NSColor*>::retain(color);
    setNeedsDisplay(true);
}

void NSBox::setBorderColor(NSColor* color)
{
    borderColor_ = CFRef<NSColor*>::retain(color);
    setNeedsDisplay(true);
}

void NSBox::setBorderWidth(CGFloat width)
{
    borderWidth_ = width;
    setNeedsDisplay(true);
}

void NSBox::drawRect(NSRect)
{
    if (boxType_ != NSBoxCustom)
        return;
    if (fillColor_) {
        fillColor_->setFill();
        NSRectFill(bounds());
    }
    if (borderColor_ && borderWidth_ > 0) {
        borderColor_->setFill();
        const NSRect b = bounds();
        const CGFloat w = borderWidth_;
        NSRectFill(NSMakeRect(b.origin.x, b.origin.y, b.size.width, w));
        NSRectFill(NSMakeRect(b.origin.x, b.origin.y + b.size.height - w, b.size.width, w));
        NSRectFill(NSMakeRect(b.origin.x, b.origin.y, w, b.size.height));
        NSRectFill(NSMakeRect(b.origin.x + b.size.width - w, b.origin.y, w, b.size.height));
    }
}

QWidget* NSBox::makeWidget_(QWidget* parent)
{
    if (boxType_ == NSBoxSeparator) {
        auto* line = new QFrame(parent);
        line->setFrameShape(frame().size.width >= frame().size.height ? QFrame::HLine : QFrame::VLine);
        line->setFrameShadow(QFrame::Sunken);
        return line;
    }
    if (boxType_ == NSBoxCustom)
        return NSView::makeWidget_(parent);
    auto* group = new QGroupBox(parent);
    if (titlePosition_ != NSNoTitle)
        group->setTitle(platform::toQString(title_.get()));
    return group;
}

// Scroll views.

NSScrollView::NSScrollView(NSRect frame) : NSView(frame) {}

void NSScrollView::setDocumentView(NSView* view)
{
    if (view == documentView_)
        return;
    if (documentView_)
        documentView_->removeFromSuperview();
    documentView_ = view;
    if (view) {
        if (auto* area = qobject_cast<QScrollArea*>(widget_()))
            area->setWidgetResizable(dynamic_cast<NSTableView*>(view) != nullptr);
        addSubview(view);
    }
}

void NSScrollView::setHasVerticalScroller(bool has)
{
    verticalScroller_ = has;
    if (auto* area = qobject_cast<QScrollArea*>(widget_()))
        area->setVerticalScrollBarPolicy(has ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void NSScrollView::setHasHorizontalScroller(bool has)
{
    horizontalScroller_ = has;
    if (auto* area = qobject_cast<QScrollArea*>(widget_()))
        area->setHorizontalScrollBarPolicy(has ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

NSSize NSScrollView::viewportSize() const
{
    if (auto* area = qobject_cast<QScrollArea*>(widget_()))
        return {CGFloat(area->viewport()->width()), CGFloat(area->viewport()->height())};
    return frame().size;
}

NSRect NSScrollView::documentVisibleRect() const
{
    if (!documentView_)
        return {};
    NSPoint offset = scrollOffset_;
    if (auto* area = qobject_cast<QScrollArea*>(widget_()))
        offset = {CGFloat(area->horizontalScrollBar()->value()), CGFloat(area->verticalScrollBar()->value())};
    return documentView_->localRectFromTopDown_({offset, viewportSize()});
}

void NSScrollView::scrollDocumentRectToVisible(NSRect rect)
{
    if (!documentView_)
        return;
    const NSRect wanted = documentView_->topDownRectFromLocal_(rect);
    const NSRect shown = documentView_->topDownRectFromLocal_(documentVisibleRect());
    const NSSize viewport = viewportSize();
    const NSSize document = documentView_->frame().size;
    // The offset on one axis that shows [low, low + length) in a viewport of the size.
    auto axis = [](CGFloat current, CGFloat shownLength, CGFloat low, CGFloat length, CGFloat viewportLength,
                   CGFloat documentLength) {
        CGFloat offset = current;
        if (low < current || length > shownLength)
            offset = low;
        else if (low + length > current + shownLength)
            offset = low + length - shownLength;
        return std::max<CGFloat>(0, std::min(offset, documentLength - viewportLength));
    };
    scrollOffset_ = {axis(shown.origin.x, shown.size.width, wanted.origin.x, wanted.size.width, viewport.width,
                          document.width),
                     axis(shown.origin.y, shown.size.height, wanted.origin.y, wanted.size.height, viewport.height,
                          document.height)};
    if (auto* area = qobject_cast<QScrollArea*>(widget_())) {
        area->horizontalScrollBar()->setValue(int(scrollOffset_.x));
        area->verticalScrollBar()->setValue(int(scrollOffset_.y));
    }
}

NSScrollView* NSView_enclosingScrollView(const NSView* view)
{
    for (const NSView* inner = view; inner && inner->superview(); inner = inner->superview())
        if (auto* scrollView = dynamic_cast<NSScrollView*>(inner->superview());
            scrollView && scrollView->documentView() == inner)
            return scrollView;
    return nullptr;
}

QWidget* NSScrollView::makeWidget_(QWidget* parent)
{
    auto* area = new QScrollArea(parent);
    area->setWidgetResizable(dynamic_cast<NSTableView*>(documentView_) != nullptr);
    return area;
}

void NSScrollView::widgetMade_()
{
    setHasVerticalScroller(verticalScroller_);
    setHasHorizontalScroller(horizontalScroller_);
}

QWidget* NSScrollView::subviewParentWidget_() const
{
    auto* area = qobject_cast<QScrollArea*>(widget_());
    return area ? area->viewport() : nullptr;
}

// The document view's widget is the scroll area's: the area places it; only its size follows the
// document view's frame (unless the area sizes it, as for a table that scrolls itself).
void NSScrollView::placeSubviewWidget_(NSView* subview)
{
    auto* area = qobject_cast<QScrollArea*>(widget_());
    if (!area || subview != documentView_) {
        NSView::placeSubviewWidget_(subview);
        return;
    }
    if (area->widget() != subview->widget_())
        area->setWidget(subview->widget_());
    if (!area->widgetResizable())
        subview->widget_()->resize(platform::widgetRect(subview->frame()).size());
}

NSTabViewItem::NSTabViewItem() : label_(CFStringCopyOrEmpty(nullptr)) {}

CFTypeID NSTabViewItem::typeID() const { return kTabViewItemTypeID; }

void NSTabViewItem::setLabel(CFStringRef label) { label_ = CFStringCopyOrEmpty(label); }

void NSTabViewItem::setView(NSView* view) { view_ = CFRef<NSView*>::retain(view); }

NSTabView::NSTabView(NSRect frame) : NSView(frame) {}

void NSTabView::addTabViewItem(NSTabViewItem* item)
{
    if (!item)
        return;
    items_.push_back(CFRef<NSTabViewItem*>::retain(item));
    if (!selected_)
        selectTabViewItemAtIndex(0);
    else
        updateTabBar();
}

void NSTabView::selectTabViewItemAtIndex(NSInteger index)
{
    if (index < 0 || index >= static_cast<NSInteger>(items_.size()))
        return;
    if (selected_ && selected_->view())
        selected_->view()->removeFromSuperview();
    selected_ = items_[static_cast<std::size_t>(index)].get();
    if (NSView* view = selected_->view()) {
        view->setFrame(contentRect());
        view->setAutoresizingMask(NSViewWidthSizable | NSViewHeightSizable);
        addSubview(view);
    }
    updateTabBar();
}

NSRect NSTabView::contentRect() const
{
    const NSRect b = bounds();
    return NSMakeRect(b.origin.x, b.origin.y, b.size.width, std::max<CGFloat>(0, b.size.height - kTabBarHeight));
}

QWidget* NSTabView::makeWidget_(QWidget* parent)
{
    QWidget* widget = NSView::makeWidget_(parent);
    auto* bar = new QTabBar(widget);
    bar->setDrawBase(true);
    QObject::connect(bar, &QTabBar::currentChanged, bar, [this](int index) { selectTabViewItemAtIndex(index); });
    return widget;
}

void NSTabView::updateTabBar()
{
    QTabBar* bar = widget_() ? widget_()->findChild<QTabBar*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    if (!bar)
        return;
    const QSignalBlocker quiet(bar);
    while (bar->count() > 0)
        bar->removeTab(0);
    int current = -1;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        bar->addTab(platform::toQString(items_[i]->label()));
        if (items_[i].get() == selected_)
            current = static_cast<int>(i);
    }
    bar->setCurrentIndex(current);
    bar->setGeometry(0, 0, static_cast<int>(frame().size.width), static_cast<int>(kTabBarHeight));
    bar->show();
}

NSTableColumn::NSTableColumn(CFStringRef identifier)
    : identifier_(CFStringCopyOrEmpty(identifier)), headerCell_(CFRef<NSCell*>::adopt(new NSCell))
{
}

void NSTableColumn::setWidth(CGFloat width)
{
    width_ = std::clamp(width, minWidth_, std::max(minWidth_, maxWidth_));
}

void NSTableColumn::setMinWidth(CGFloat width)
{
    minWidth_ = std::max<CGFloat>(0, width);
    setWidth(width_);
}

void NSTableColumn::setMaxWidth(CGFloat width)
{
    maxWidth_ = std::max<CGFloat>(0, width);
    setWidth(width_);
}

CFTypeID NSTableColumn::typeID() const { return kTableColumnTypeID; }

// Tables.

// Rows dragged within one table; the data source keeps what they are.
const QString kDraggedRowsType = QStringLiteral("application/x-quillmatch-table-rows");

constexpr int kSwatchRole = Qt::UserRole + 1;   // the colour of a colour value

struct NSTableView::Model final : QAbstractTableModel {
    explicit Model(NSTableView* table) : table(table) {}

    int rowCount(const QModelIndex& parent) const override
    {
        return parent.isValid() || !table ? 0 : static_cast<int>(table->rows_);
    }
    int columnCount(const QModelIndex& parent) const override
    {
        return parent.isValid() || !table ? 0 : static_cast<int>(table->columns_.size());
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!table || !table->dataSource_ || !index.isValid())
            return {};
        if (role == Qt::DecorationRole)
            return picture(table->dataSource_->tableView_imageForTableColumn_row(table, column(index.column()), index.row()));
        if (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::CheckStateRole && role != kSwatchRole)
            return {};
        const CFTypeRef value = valueAt(index);
        if (!value)
            return {};
        if (CFGetTypeID(value) == CFBooleanGetTypeID()) {
            if (role != Qt::CheckStateRole)
                return {};
            return CFBooleanGetValue(static_cast<CFBooleanRef>(value)) ? Qt::Checked : Qt::Unchecked;
        }
        if (const NSColor* colour = colourOf(value))
            return role == kSwatchRole ? QVariant(QColor::fromRgbF(static_cast<float>(colour->redComponent()),
                                                                   static_cast<float>(colour->greenComponent()),
                                                                   static_cast<float>(colour->blueComponent())))
                                       : QVariant();
        if (role == Qt::CheckStateRole || role == kSwatchRole)
            return {};
        if (CFGetTypeID(value) == CFStringGetTypeID())
            return platform::toQString(static_cast<CFStringRef>(value));
        if (CFGetTypeID(value) == CFNumberGetTypeID()) {
            double number = 0;
            CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberDoubleType, &number);
            return number;
        }
        return {};
    }
    CFTypeRef valueAt(const QModelIndex& index) const
    {
        return table->dataSource_->tableView_objectValueForTableColumn_row(table, column(index.column()), index.row());
    }
    static const NSColor* colourOf(CFTypeRef value)
    {
        return value ? dynamic_cast<const NSColor*>(static_cast<const NSObject*>(value)) : nullptr;
    }

    // The image scaled to the row's height, keeping its proportions; nothing for none.
    QVariant picture(CGImageRef image) const
    {
        if (!image || image->image.isNull())
            return {};
        const int side = std::max(1, static_cast<int>(table->rowHeight()) - 3);
        return QPixmap::fromImage(image->image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || section >= columnCount({}))
            return {};
        const NSCell* cell = column(section)->headerCell();
        switch (role) {
        case Qt::DisplayRole: return platform::toQString(cell->stringValue());
        case Qt::DecorationRole: return cell->image() ? QVariant(platform::pixmapOfImage(cell->image())) : QVariant();
        case Qt::FontRole: {
            if (!cell->font())
                return {};
            QFont font = QApplication::font();
            font.setPointSizeF(cell->font()->pointSize());
            return font;
        }
        default: return {};
        }
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        Qt::ItemFlags flags = QAbstractTableModel::flags(index) | Qt::ItemIsDragEnabled;
        if (!index.isValid())
            flags |= Qt::ItemIsDropEnabled;
        const CFTypeRef value = index.isValid() && table && table->dataSource_ ? valueAt(index) : nullptr;
        if (colourOf(value) || !index.isValid() || !table || !table->delegate_ ||
            !table->delegate_->tableView_shouldEditTableColumn_row(table, column(index.column()), index.row()))
            return flags;   // a swatch is chosen by the data source's action, not typed
        flags |= value && CFGetTypeID(value) == CFBooleanGetTypeID() ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
        return flags;
    }
    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (!index.isValid() || !table)
            return false;
        if (role == Qt::CheckStateRole) {
            const bool on = value.toInt() == Qt::Checked;
            table->userEditedCell_(index.row(), index.column(), on ? kCFBooleanTrue : kCFBooleanFalse);
            return true;
        }
        if (role != Qt::EditRole)
            return false;
        const CFRef<CFStringRef> text = CFRef<CFStringRef>::adopt(platform::newCFString(value.toString()));
        table->userEditedCell_(index.row(), index.column(), text.get());
        return true;
    }
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
    QStringList mimeTypes() const override { return {kDraggedRowsType}; }
    QMimeData* mimeData(const QModelIndexList& indexes) const override
    {
        std::vector<NSInteger> rows;
        for (const QModelIndex& index : indexes)
            if (std::find(rows.begin(), rows.end(), index.row()) == rows.end())
                rows.push_back(index.row());
        if (!table || !table->userDraggedRows_(rows))
            return nullptr;
        auto* data = new QMimeData;
        data->setData(kDraggedRowsType, {});
        return data;
    }
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int, const QModelIndex& parent) override
    {
        if (!data || !data->hasFormat(kDraggedRowsType) || action != Qt::MoveAction || parent.isValid() || !table)
            return false;
        return table->userDroppedAboveRow_(row < 0 ? table->rows_ : row);
    }
    void reset()
    {
        beginResetModel();
        endResetModel();
    }

    NSTableColumn* column(int index) const { return table->columns_[static_cast<std::size_t>(index)].get(); }

    NSTableView* table;
};

// Draws colour values as swatches (a black frame on the cell inset by half a point, the colour
// inset by two points) and keeps which cell is being edited.
struct TableCellDelegate final : QStyledItemDelegate {
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QVariant colour = index.data(kSwatchRole);
        if (!colour.isValid()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        const QRectF cell = QRectF(option.rect);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->setPen(QPen(Qt::black, 1));
        painter->drawRect(cell.adjusted(0.5, 0.5, -0.5, -0.5));
        painter->fillRect(cell.adjusted(2, 2, -2, -2), colour.value<QColor>());
        painter->restore();
    }
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        edited = index;
        return QStyledItemDelegate::createEditor(parent, option, index);
    }
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override
    {
        if (edited == index)
            edited = QPersistentModelIndex();
        QStyledItemDelegate::destroyEditor(editor, index);
    }

    mutable QPersistentModelIndex edited;   // the cell whose editor is open
};

NSTableView::NSTableView(NSRect frame) : NSControl(frame) {}

NSTableView::~NSTableView()
{
    if (model_)
        model_->table = nullptr;
}

void NSTableView::addTableColumn(NSTableColumn* column)
{
    if (!column)
        return;
    columns_.push_back(CFRef<NSTableColumn*>::retain(column));
    reloadData();
}

void NSTableView::setDataSource(NSTableViewDataSource* source)
{
    dataSource_ = source;
    reloadData();
}

void NSTableView::reloadData()
{
    rows_ = dataSource_ ? std::max<NSInteger>(0, dataSource_->numberOfRowsInTableView(this)) : 0;
    if (model_)
        model_->reset();
    if (!selectedRows_.empty() && selectedRows_.back() >= rows_)
        selectRowIndexes(selectedRows_);
    else
        updateWidget_();
}

void NSTableView::selectRow(NSInteger row)
{
    if (row < -1 || row >= rows_)
        return;
    selectRowIndexes(row < 0 ? std::vector<NSInteger>{} : std::vector<NSInteger>{row});
}

void NSTableView::selectRowIndexes(std::vector<NSInteger> rows)
{
    std::erase_if(rows, [this](NSInteger row) { return row < 0 || row >= rows_; });
    if (!multipleSelection_ && rows.size() > 1)
        rows.erase(rows.begin(), rows.end() - 1);
    const NSInteger last = rows.empty() ? -1 : rows.back();
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    const bool changed = rows != selectedRows_ || last != selectedRow_;
    selectedRows_ = std::move(rows);
    selectedRow_ = last;
    updateWidget_();
    if (changed)
        selectionChanged();
}

void NSTableView::setAllowsMultipleSelection(bool allowed)
{
    multipleSelection_ = allowed;
    if (auto* view = qobject_cast<QTableView*>(widget_()))
        view->setSelectionMode(allowed ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    if (!allowed)
        selectRowIndexes(selectedRows_);
}

void NSTableView::editColumn_row(NSInteger column, NSInteger row)
{
    auto* view = qobject_cast<QTableView*>(widget_());
    if (!view || !model_ || row < 0 || row >= rows_ || column < 0 || column >= static_cast<NSInteger>(columns_.size()))
        return;
    // The edit under way ends first, its text taken.
    if (auto* cells = dynamic_cast<TableCellDelegate*>(view->itemDelegate()); cells && cells->edited.isValid())
        if (QWidget* open = view->indexWidget(cells->edited)) {
            emit cells->commitData(open);
            if (cells->edited.isValid())   // a data source that reloaded has closed it
                emit cells->closeEditor(open, QAbstractItemDelegate::NoHint);
        }
    const QModelIndex index = model_->index(static_cast<int>(row), static_cast<int>(column));
    view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    view->edit(index);
    if (auto* editor = qobject_cast<QLineEdit*>(view->indexWidget(index)))
        editor->selectAll();
}

NSInteger NSTableView::editedRow() const
{
    const auto* view = qobject_cast<const QTableView*>(widget_());
    const auto* cells = view ? dynamic_cast<const TableCellDelegate*>(view->itemDelegate()) : nullptr;
    return cells && cells->edited.isValid() ? cells->edited.row() : -1;
}

NSInteger NSTableView::editedColumn() const
{
    const auto* view = qobject_cast<const QTableView*>(widget_());
    const auto* cells = view ? dynamic_cast<const TableCellDelegate*>(view->itemDelegate()) : nullptr;
    return cells && cells->edited.isValid() ? cells->edited.column() : -1;
}

void NSTableView::setDoubleAction(CFStringRef action)
{
    doubleAction_ = CFRef<CFStringRef>::adopt(action ? CFStringCreateCopy(kCFAllocatorDefault, action) : nullptr);
}

void NSTableView::setRowHeight(CGFloat height)
{
    rowHeight_ = std::max<CGFloat>(1, height);
    updateWidget_();
}

void NSTableView::selectionChanged()
{
    const CFRef<NSTableView*> keepAlive = CFRef<NSTableView*>::retain(this);
    NSNotificationCenter::defaultCenter()->postNotificationName(NSTableViewSelectionDidChangeNotification, this);
    if (delegate_)
        delegate_->tableViewSelectionDidChange(NSNotification(NSTableViewSelectionDidChangeNotification, this, nullptr));
}

void NSTableView::userSelectedRow_(NSInteger row)
{
    userSelectedRows_(row < 0 ? std::vector<NSInteger>{} : std::vector<NSInteger>{row});
}

void NSTableView::userSelectedRows_(std::vector<NSInteger> rows)
{
    const NSInteger last = rows.empty() ? -1 : rows.back();
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    const bool refused = std::any_of(rows.begin(), rows.end(), [this](NSInteger row) {
        return row < 0 || row >= rows_ || (delegate_ && !delegate_->tableView_shouldSelectRow(this, row));
    });
    if (refused || (!multipleSelection_ && rows.size() > 1) || (rows == selectedRows_ && last == selectedRow_)) {
        updateWidget_();
        return;
    }
    selectedRows_ = std::move(rows);
    selectedRow_ = last;
    selectionChanged();
}

void NSTableView::userClickedRow_(NSInteger row, bool doubleClick, NSInteger column)
{
    clickedRow_ = row;
    clickedColumn_ = row < 0 ? -1 : column;
    if (doubleClick)
        sendAction_to(doubleAction_.get(), target());
    else
        userChangedValue_();
}

void NSTableView::userEditedCell_(NSInteger row, NSInteger column, CFTypeRef value)
{
    if (!dataSource_ || row < 0 || row >= rows_ || column < 0 || column >= static_cast<NSInteger>(columns_.size()))
        return;
    dataSource_->tableView_setObjectValue_forTableColumn_row(this, value, columns_[static_cast<std::size_t>(column)].get(),
                                                            row);
}

void NSTableView::setDraggingRowsWithinTable(bool allowed)
{
    draggingRows_ = allowed;
    updateWidget_();
}

bool NSTableView::userDraggedRows_(const std::vector<NSInteger>& rows)
{
    return draggingRows_ && dataSource_ && !rows.empty() && dataSource_->tableView_writeRowsWithIndexes(this, rows);
}

bool NSTableView::userDroppedAboveRow_(NSInteger row)
{
    if (!draggingRows_ || !dataSource_ || row < 0 || row > rows_)
        return false;
    const CFRef<NSTableView*> keepAlive = CFRef<NSTableView*>::retain(this);
    return dataSource_->tableView_acceptDropAboveRow(this, row);
}

QWidget* NSTableView::makeWidget_(QWidget* parent)
{
    auto* view = new QTableView(parent);
    model_ = new Model(this);
    model_->setParent(view);
    view->setModel(model_);
    view->setItemDelegate(new TableCellDelegate(view));
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(multipleSelection_ ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    view->verticalHeader()->hide();
    view->setShowGrid(false);
    view->horizontalHeader()->setStretchLastSection(true);
    view->setDragDropOverwriteMode(false);
    view->setDropIndicatorShown(true);
    QObject::connect(view, &QObject::destroyed, [this, model = model_] {
        if (model_ == model)
            model_ = nullptr;
    });
    QObject::connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, view, [this, view] {
        // The current row, the one chosen last, goes last.
        const int current = view->currentIndex().row();
        std::vector<NSInteger> rows;
        for (const QModelIndex& index : view->selectionModel()->selectedRows())
            if (index.row() != current)
                rows.push_back(index.row());
        if (view->selectionModel()->isRowSelected(current, {}))
            rows.push_back(current);
        userSelectedRows_(std::move(rows));
    });
    QObject::connect(view, &QAbstractItemView::clicked, view,
                     [this](const QModelIndex& index) { userClickedRow_(index.row(), false, index.column()); });
    QObject::connect(view, &QAbstractItemView::doubleClicked, view,
                     [this](const QModelIndex& index) { userClickedRow_(index.row(), true, index.column()); });
    return view;
}

void NSTableView::updateWidget_()
{
    NSControl::updateWidget_();
    auto* view = qobject_cast<QTableView*>(widget_());
    if (!view)
        return;
    const QSignalBlocker quiet(view->selectionModel());
    view->horizontalHeader()->setVisible(!headerHidden_);
    view->setDragDropMode(draggingRows_ ? QAbstractItemView::InternalMove : QAbstractItemView::NoDragDrop);
    view->verticalHeader()->setDefaultSectionSize(static_cast<int>(rowHeight_));
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        const NSTableColumn& column = *columns_[i];
        view->setColumnWidth(static_cast<int>(i), static_cast<int>(column.width()));
        view->horizontalHeader()->setSectionResizeMode(
            static_cast<int>(i), column.minWidth() == column.maxWidth() ? QHeaderView::Fixed : QHeaderView::Interactive);
    }
    // A last column of a fixed width keeps it: the table does not stretch it to its edge.
    view->horizontalHeader()->setStretchLastSection(columns_.empty() ||
                                                    columns_.back()->minWidth() != columns_.back()->maxWidth());
    view->clearSelection();
    for (const NSInteger row : selectedRows_)
        view->selectionModel()->select(model_->index(static_cast<int>(row), 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    if (selectedRow_ >= 0 && view->currentIndex().row() != selectedRow_)
        view->selectionModel()->setCurrentIndex(model_->index(static_cast<int>(selectedRow_), 0), QItemSelectionModel::NoUpdate);
    view->viewport()->update();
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
