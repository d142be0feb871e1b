// The results list of the find window: an outline whose top-level rows are result groups (one per
// source window, in the order of their first result) with that window's results beneath them in
// the order they arrived. The list mirrors its selection into the source windows, reveals a single
// selected result there, and while it shows results a one-second sweep removes those whose source
// has gone. It works only through the operations of result_groups.h and the groups' equality.
//
// A selected collapsed group stands for all its results; selecting an expanded group selects its
// result rows too. Main thread only. The owner calls f_destroy before letting the controller go.
#pragma once

#include "analysis/search/result_groups.h"
#include "platform/appkit/views/container_views.h"
#include "platform/appkit/views/outline_view.h"
#include "platform/appkit/services/timer.h"
#include "platform/appkit/views/view_controller.h"

#include <vector>

class SearchResultsViewController_XB;

class SearchResultsViewControllerDelegate_XB {
public:
    virtual ~SearchResultsViewControllerDelegate_XB() = default;
    virtual void f_selectedResultsWereDoubleClicked(SearchResultsViewController_XB* controller) {}
    // The menu for the item under the mouse (a result, a group or null), or null.
    virtual NSMenu* f_contextMenuForSearchResult(NSObject* item) { return nullptr; }
    // Results were added or removed.
    virtual void f_searchResultsDidChange(SearchResultsViewController_XB* controller) {}
};

class SearchResultsOutlineView_XB : public NSOutlineView {
public:
    explicit SearchResultsOutlineView_XB(NSRect frame) : NSOutlineView(frame) {}
    CFTypeID typeID() const override;
    // Delete and forward delete remove the selected results; the arrows move a single selection
    // with wrap-around; with Shift the toolkit handles the key.
    void keyDown(const NSEvent* event) override;
    NSMenu* menuForRow(NSInteger row) override;
    // Passes the rows through the delegate's widening first.
    void selectRowIndexes_byExtendingSelection(NSIndexSet* indexes, bool extend) override;
    void f_moveSelectionFromTop(bool fromTop);
};

class SearchResultsViewController_XB : public NSViewController,
                                       public NSOutlineViewDataSource,
                                       public NSOutlineViewDelegate {
public:
    // A new controller (the caller releases it, after f_destroy).
    static SearchResultsViewController_XB* init();
    CFTypeID typeID() const override;
    CFStringRef nibName() const { return CFSTR("SearchResultsView_XB"); }
    void loadView() override;
    SearchResultsOutlineView_XB* p_outlineView();

    SearchResultsViewControllerDelegate_XB* p_delegate() const { return delegate_; }
    void setP_delegate(SearchResultsViewControllerDelegate_XB* delegate) { delegate_ = delegate; }

    void f_addResult(NSObject* result)
    {
        f_addResult_reloadView(result, true);
        f_tellResultsChanged();
    }
    void f_addResult_reloadView(NSObject* result, bool reload);
    void f_addResults(const std::vector<NSObject*>& results);
    void setP_allResults(const std::vector<NSObject*>& results);
    // New lists of the results (not retained: they live while the list holds them).
    std::vector<NSObject*> p_allResults() const;
    std::vector<NSObject*> p_selectedResults();
    NSUInteger p_numResults() const;
    bool hasNoResults() const { return groups_.empty(); }
    void f_removeResults(const std::vector<NSObject*>& results);
    void f_clearResults(NSObject* sender);
    void f_destroy();
    void f_setSelectedResults(const std::vector<NSObject*>& results);
    // The group's results, or null when the group is not listed.
    const std::vector<CFRef<NSObject*>>* f_subresultsForGroup(const NSObject* group) const;
    bool f_resultOrGroupIsSelected(const NSObject* item);
    void f_selectOutlineViewChildRowsForGroup(NSObject* group);
    bool f_canHandleResult(const NSObject*) const { return true; }
    // Whether any result is a T (or derives from it).
    template <class T>
    bool f_containsResultsOfType() const
    {
        for (NSObject* result : p_allResults())
            if (dynamic_cast<const T*>(result))
                return true;
        return false;
    }
    void f_selectAllResults(NSObject* sender);
    void f_deselectAllResults(NSObject* sender);
    void f_collapseAllGroups(NSObject* sender);
    void f_expandAllGroups(NSObject* sender);
    bool p_isTimerRunning() const { return timer_.get() != nullptr; }

    // Outline data source and delegate.
    NSObject* outlineView_child_ofItem(NSOutlineView* view, NSInteger index, NSObject* item) override;
    bool outlineView_isItemExpandable(NSOutlineView* view, NSObject* item) override;
    NSInteger outlineView_numberOfChildrenOfItem(NSOutlineView* view, NSObject* item) override;
    CFStringRef outlineView_objectValueForItem(NSOutlineView* view, NSObject* item) override;
    NSIndexSet* outlineView_selectionIndexesForProposedSelection(NSOutlineView* view, NSIndexSet* proposed) override;
    void outlineViewSelectionDidChange(NSOutlineView* view) override;
    void outlineViewItemWillExpand(NSOutlineView* view, NSObject* item) override;
    void outlineViewItemWillCollapse(NSOutlineView* view, NSObject* item) override;
    void outlineViewItemDidExpand(NSOutlineView* view, NSObject* item) override;

    // Called by the outline view.
    void deleteKeyPressed();
    NSMenu* contextMenuForItem(NSObject* item);
    bool tryToPerform_with(CFStringRef action, NSObject* sender) override;

    // The sweep: removes every result that is no longer available.
    void f_removeUnavailableResults(NSObject* sender);

private:
    SearchResultsViewController_XB() = default;
    ~SearchResultsViewController_XB() override;

    struct Group {
        CFRef<NSObject*> group;                 // the heading item: the group of the first result
        std::vector<CFRef<NSObject*>> results;
    };
    Group* groupEqualTo(const NSObject* group);
    const Group* groupEqualTo(const NSObject* group) const;
    bool isGroup(const NSObject* item) const;
    std::vector<NSUInteger> visibileChildRowsForParentRow(NSInteger row);
    NSObject* outlineViewItemForResultGroup(const NSObject* group);
    bool isResultSelected(NSObject* result);
    std::vector<NSObject*> f_rememberSelection();
    void f_restoreSelection(const std::vector<NSObject*>& items);
    void f_startTimer();
    void f_stopTimer();
    void f_resultWasDoubleClicked(NSObject* sender);
    void reloadOutline();

    std::vector<Group> groups_;   // in heading order; equality of the group objects finds them
    CFRef<NSTimer*> timer_;
    SearchResultsViewControllerDelegate_XB* delegate_ = nullptr;
    void f_tellResultsChanged()
    {
        if (delegate_)
            delegate_->f_searchResultsDidChange(this);
    }
    bool lastActionWasExpand_ = false;
    bool isMassExpanding_ = false;
    CFRef<CFStringRef> shownText_;   // keeps the last row text alive for the outline
};
