#include "platform/appkit/views/outline_view.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/string.h"
#include "platform/cf/string_qt.h"

#include <QApplication>
#include <QTreeView>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Headings "Group n", each with its own entries "n.k"; every item is a string and counts the texts
// the outline asks for.
class Groups : public NSOutlineViewDataSource {
public:
    explicit Groups(const std::vector<int>& entriesPerGroup)
    {
        for (size_t g = 0; g < entriesPerGroup.size(); ++g) {
            headings_.push_back(make("Group " + std::to_string(g)));
            for (int k = 0; k < entriesPerGroup[g]; ++k)
                entries_[headings_.back().get()].push_back(make(std::to_string(g) + "." + std::to_string(k)));
        }
    }
    NSObject* outlineView_child_ofItem(NSOutlineView*, NSInteger index, NSObject* item) override
    {
        return item ? asObject(entries_.at(item)[static_cast<size_t>(index)]) : asObject(headings_[static_cast<size_t>(index)]);
    }
    bool outlineView_isItemExpandable(NSOutlineView*, NSObject* item) override { return entries_.count(item) != 0; }
    NSInteger outlineView_numberOfChildrenOfItem(NSOutlineView*, NSObject* item) override
    {
        return static_cast<NSInteger>(item ? (entries_.count(item) ? entries_.at(item).size() : 0) : headings_.size());
    }
    CFStringRef outlineView_objectValueForItem(NSOutlineView*, NSObject* item) override
    {
        ++textsAsked;
        return static_cast<CFStringRef>(item);
    }
    NSObject* heading(size_t g) { return asObject(headings_[g]); }
    int textsAsked = 0;

private:
    static CFRef<CFStringRef> make(const std::string& text) { return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text)); }
    static NSObject* asObject(const CFRef<CFStringRef>& text) { return const_cast<NSString*>(text.get()); }
    std::vector<CFRef<CFStringRef>> headings_;
    std::map<const NSObject*, std::vector<CFRef<CFStringRef>>> entries_;
};

class OutlineOnScreen : public ::testing::Test {
protected:
    OutlineOnScreen() : window_(new NSWindow(NSMakeRect(100, 100, 300, 400), NSWindowStyleMaskTitled))
    {
        NSWindow_setContentView(window_, outline_);
        window_->makeKeyAndOrderFront();
        QApplication::processEvents();
    }
    ~OutlineOnScreen() override { window_->close(); }

    QTreeView* tree() { return qobject_cast<QTreeView*>(outline_->widget_()); }

    // The tree's rows from the top, each indented by its depth.
    std::vector<std::string> treeRows(const QModelIndex& parent = {}, const std::string& indent = "")
    {
        std::vector<std::string> rows;
        QAbstractItemModel* model = tree()->model();
        for (int r = 0; r < model->rowCount(parent); ++r) {
            const QModelIndex index = model->index(r, 0, parent);
            EXPECT_EQ(model->parent(index), parent);
            rows.push_back(indent + index.data().toString().toStdString());
            const std::vector<std::string> below = treeRows(index, indent + "  ");
            rows.insert(rows.end(), below.begin(), below.end());
        }
        return rows;
    }

    std::vector<std::string> outlineRows()
    {
        std::vector<std::string> rows;
        for (NSInteger row = 0; row < outline_->numberOfRows(); ++row)
            rows.push_back(std::string(2 * static_cast<size_t>(outline_->levelForRow(row)), ' ') +
                           platform::toQString(static_cast<CFStringRef>(outline_->itemAtRow(row))).toStdString());
        return rows;
    }

    CFRef<NSOutlineView*> outline_ = CFRef<NSOutlineView*>::adopt(new NSOutlineView(NSMakeRect(0, 0, 300, 400)));
    NSWindow* window_;
};

TEST_F(OutlineOnScreen, TheTreeShowsTheRowsAndAsksOnlyForTheTextsItDraws)
{
    Groups groups({2, 3000, 1});
    outline_->setDataSource(&groups);
    ASSERT_NE(tree(), nullptr);
    EXPECT_EQ(treeRows(), (std::vector<std::string>{"Group 0", "Group 1", "Group 2"}));
    EXPECT_TRUE(tree()->model()->hasChildren(tree()->model()->index(0, 0)));   // collapsed, with its triangle

    outline_->expandItem_expandChildren(nullptr, false);
    outline_->collapseItem_collapseChildren(groups.heading(0), false);
    groups.textsAsked = 0;
    QApplication::processEvents();
    EXPECT_GT(groups.textsAsked, 0);
    EXPECT_LT(groups.textsAsked, 200);   // of 3,004 rows
    EXPECT_TRUE(tree()->isExpanded(tree()->model()->index(1, 0)));
    EXPECT_FALSE(tree()->isExpanded(tree()->model()->index(0, 0)));
    EXPECT_EQ(treeRows(), outlineRows());
    EXPECT_EQ(treeRows().size(), 3004u);
    EXPECT_EQ(treeRows()[3003], "  2.0");
    outline_->setDataSource(nullptr);
}

TEST_F(OutlineOnScreen, SelectionMapsBetweenTheTreeAndTheRows)
{
    Groups groups({2, 3});
    outline_->setDataSource(&groups);
    outline_->expandItem_expandChildren(groups.heading(1), false);   // rows: G0, G1, 1.0, 1.1, 1.2
    outline_->selectRowIndexes_byExtendingSelection(NSIndexSet::indexSetWithIndex(3), false);
    QModelIndexList selected = tree()->selectionModel()->selectedIndexes();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.front().data().toString(), "1.1");

    // The user selects in the tree: the outline's rows follow once the event is done.
    QAbstractItemModel* model = tree()->model();
    tree()->selectionModel()->select(model->index(2, 0, model->index(1, 0)), QItemSelectionModel::ClearAndSelect);
    tree()->selectionModel()->select(model->index(0, 0), QItemSelectionModel::Select);
    QApplication::processEvents();
    EXPECT_EQ(outline_->selectedRowIndexes()->indexes(), (std::vector<NSUInteger>{0, 4}));

    // A collapse in the tree reaches the outline and the kept selection still names the same item.
    tree()->collapse(model->index(1, 0));
    QApplication::processEvents();
    EXPECT_EQ(outline_->numberOfRows(), 2);
    EXPECT_EQ(treeRows(), outlineRows());
    EXPECT_EQ(outline_->selectedRowIndexes()->indexes(), std::vector<NSUInteger>{0});
    selected = tree()->selectionModel()->selectedIndexes();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.front().data().toString(), "Group 0");
    outline_->setDataSource(nullptr);
}

}  // namespace
