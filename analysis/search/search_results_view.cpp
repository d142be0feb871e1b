#include "analysis/search/search_results_view.h"

#include "core/cocoa_support.h"
#include "core/event_pump.h"
#include "core/text/translation.h"
#include "platform/appkit/event.h"
#include "platform/appkit/views/window.h"
#include "core/logging.h"
#include "ui/windows/screen_updates.h"

#include <algorithm>

namespace {

constexpr CFTypeID kResultsControllerTypeID = 0x53525643;   // 'SRVC'
constexpr CFTypeID kResultsOutlineTypeID = 0x53524F56;      // 'SROV'
constexpr UInt16 kDeleteKeyCode = 51;
constexpr UInt16 kForwardDeleteKeyCode = 117;
constexpr UInt16 kDownArrowKeyCode = 125;
constexpr UInt16 kUpArrowKeyCode = 126;
constexpr double kSweepSeconds = 1.0;
const CFStringRef kDoubleAction = CFSTR("f_resultWasDoubleClicked:");

bool optionKeyHeld()
{
    EventRef event = GetCurrentEvent();
    return event && (event->modifierFlags & NSEventModifierFlagOption);
}

NSIndexSet* autoreleasedIndexSet(std::vector<NSUInteger> rows)
{
    return core::cocoa::autoreleased(new NSIndexSet(std::move(rows)));
}

bool contains(const std::vector<NSObject*>& list, const NSObject* object)
{
    return std::find(list.begin(), list.end(), object) != list.end();
}

}  // namespace

// ---- The outline

CFTypeID SearchResultsOutlineView_XB::typeID() const
{
    return kResultsOutlineTypeID;
}

void SearchResultsOutlineView_XB::keyDown(const NSEvent* event)
{
    auto* controller = dynamic_cast<SearchResultsViewController_XB*>(delegate());
    if (event->keyCode() == kDeleteKeyCode || event->keyCode() == kForwardDeleteKeyCode) {
        if (controller)
            controller->deleteKeyPressed();
        return;
    }
    if (event->modifierFlags() & NSEventModifierFlagShift) {
        NSOutlineView::keyDown(event);
        return;
    }
    if (event->keyCode() == kUpArrowKeyCode)
        f_moveSelectionFromTop(false);
    else if (event->keyCode() == kDownArrowKeyCode)
        f_moveSelectionFromTop(true);
    else
        NSOutlineView::keyDown(event);
}

void SearchResultsOutlineView_XB::f_moveSelectionFromTop(bool fromTop)
{
    const NSInteger rows = numberOfRows();
    if (rows == 0)
        return;
    const std::vector<NSUInteger>& selected = selectedRowIndexes()->indexes();
    NSInteger row = 0;
    if (selected.empty()) {
        row = fromTop ? 0 : rows - 1;
    } else {
        const auto first = static_cast<NSInteger>(selected.front());
        row = fromTop ? (first + 1) % rows : (first == 0 ? rows - 1 : first - 1);
    }
    selectRowIndexes_byExtendingSelection(NSIndexSet::indexSetWithIndex(static_cast<NSUInteger>(row)), false);
    scrollRowToVisible(row);
}

NSMenu* SearchResultsOutlineView_XB::menuForRow(NSInteger row)
{
    auto* controller = dynamic_cast<SearchResultsViewController_XB*>(delegate());
    return controller ? controller->contextMenuForItem(itemAtRow(row)) : nullptr;
}

void SearchResultsOutlineView_XB::selectRowIndexes_byExtendingSelection(NSIndexSet* indexes, bool extend)
{
    NSIndexSet* widened = delegate() ? delegate()->outlineView_selectionIndexesForProposedSelection(this, indexes) : nullptr;
    NSOutlineView::selectRowIndexes_byExtendingSelection(widened ? widened : indexes, extend);
}

// ---- The controller: making and the view

SearchResultsViewController_XB* SearchResultsViewController_XB::init()
{
    return new SearchResultsViewController_XB;
}

SearchResultsViewController_XB::~SearchResultsViewController_XB()
{
    f_stopTimer();
    if (isViewLoaded())
        p_outlineView()->setDataSource(nullptr);
}

CFTypeID SearchResultsViewController_XB::typeID() const
{
    return kResultsControllerTypeID;
}

void SearchResultsViewController_XB::loadView()
{
    // The toolkit's tree view scrolls by itself: the outline is the whole view.
    auto outline = CFRef<SearchResultsOutlineView_XB*>::adopt(new SearchResultsOutlineView_XB(NSMakeRect(0, 0, 400, 300)));
    outline->setAutoresizingMask(NSViewWidthSizable | NSViewHeightSizable);
    outline->setDelegate(this);
    outline->setDataSource(this);
    outline->setTarget(this);
    outline->setDoubleAction(kDoubleAction);
    setView(outline.get());
}

SearchResultsOutlineView_XB* SearchResultsViewController_XB::p_outlineView()
{
    return dynamic_cast<SearchResultsOutlineView_XB*>(view());
}

bool SearchResultsViewController_XB::tryToPerform_with(CFStringRef action, NSObject* sender)
{
    if (action && CFEqual(action, kDoubleAction)) {
        f_resultWasDoubleClicked(sender);
        return true;
    }
    return NSViewController::tryToPerform_with(action, sender);
}

void SearchResultsViewController_XB::reloadOutline()
{
    if (SearchResultsOutlineView_XB* outline = p_outlineView())
        outline->reloadData();
}

// ---- Groups and results

SearchResultsViewController_XB::Group* SearchResultsViewController_XB::groupEqualTo(const NSObject* group)
{
    for (Group& entry : groups_)
        if (entry.group->isEqual(group))
            return &entry;
    return nullptr;
}

const SearchResultsViewController_XB::Group* SearchResultsViewController_XB::groupEqualTo(const NSObject* group) const
{
    return const_cast<SearchResultsViewController_XB*>(this)->groupEqualTo(group);
}

bool SearchResultsViewController_XB::isGroup(const NSObject* item) const
{
    return std::any_of(groups_.begin(), groups_.end(), [item](const Group& entry) { return entry.group.get() == item; });
}

void SearchResultsViewController_XB::f_addResult_reloadView(NSObject* result, bool reload)
{
    if (!result) {
        XBLogWarning("attempted to add nil result");
        return;
    }
    auto group = CFRef<NSObject*>::adopt(p_searchResultGroup(result));
    if (!group)
        group = CFRef<NSObject*>::retain(const_cast<NSString*>(KQTranslate(CFSTR("Ungrouped Results"), nullptr)));
    Group* entry = groupEqualTo(group.get());
    const bool isNew = !entry;
    if (isNew) {
        groups_.push_back({group, {}});
        entry = &groups_.back();
    }
    entry->results.push_back(CFRef<NSObject*>::retain(result));
    if (reload) {
        reloadOutline();
        if (isNew && lastActionWasExpand_)
            p_outlineView()->expandItem_expandChildren(entry->group.get(), false);
    }
    f_startTimer();
}

void SearchResultsViewController_XB::f_addResults(const std::vector<NSObject*>& results)
{
    for (NSObject* result : results)
        f_addResult(result);
}

void SearchResultsViewController_XB::setP_allResults(const std::vector<NSObject*>& results)
{
    f_clearResults(nullptr);
    for (NSObject* result : results)
        f_addResult_reloadView(result, false);
    reloadOutline();
    if (lastActionWasExpand_ && p_outlineView())
        p_outlineView()->expandItem_expandChildren(nullptr, false);
    f_tellResultsChanged();
}

std::vector<NSObject*> SearchResultsViewController_XB::p_allResults() const
{
    std::vector<NSObject*> all;
    for (const Group& entry : groups_)
        for (const auto& result : entry.results)
            all.push_back(result.get());
    return all;
}

NSUInteger SearchResultsViewController_XB::p_numResults() const
{
    NSUInteger count = 0;
    for (const Group& entry : groups_)
        count += entry.results.size();
    return count;
}

const std::vector<CFRef<NSObject*>>* SearchResultsViewController_XB::f_subresultsForGroup(const NSObject* group) const
{
    const Group* entry = groupEqualTo(group);
    return entry ? &entry->results : nullptr;
}

bool SearchResultsViewController_XB::f_resultOrGroupIsSelected(const NSObject* item)
{
    SearchResultsOutlineView_XB* outline = p_outlineView();
    const NSInteger row = outline ? outline->rowForItem(item) : -1;
    return row >= 0 && outline->isRowSelected(row);
}

void SearchResultsViewController_XB::f_removeResults(const std::vector<NSObject*>& results)
{
    if (results.empty())
        return;
    const std::vector<NSObject*> remembered = f_rememberSelection();
    bool removed = false;
    for (Group& entry : groups_) {
        const auto before = entry.results.size();
        std::erase_if(entry.results, [&](const CFRef<NSObject*>& result) { return contains(results, result.get()); });
        removed |= entry.results.size() != before;
    }
    std::erase_if(groups_, [](const Group& entry) { return entry.results.empty(); });
    SearchResultsOutlineView_XB* outline = p_outlineView();
    if (removed && outline) {
        outline->reloadData();
        outline->NSOutlineView::deselectAll(nullptr);
    }
    if (groups_.empty())
        f_stopTimer();
    f_restoreSelection(remembered);
    if (removed)
        f_tellResultsChanged();
}

void SearchResultsViewController_XB::f_clearResults(NSObject*)
{
    f_stopTimer();
    for (NSObject* result : p_allResults())
        if (p_searchResultIsStillAvailable(result))
            setP_searchResultIsSelected(result, false);
    groups_.clear();
    reloadOutline();
    f_tellResultsChanged();
}

void SearchResultsViewController_XB::f_destroy()
{
    f_clearResults(nullptr);
    f_stopTimer();
}

// ---- Outline content

NSObject* SearchResultsViewController_XB::outlineView_child_ofItem(NSOutlineView*, NSInteger index, NSObject* item)
{
    if (!item)
        return groups_[static_cast<size_t>(index)].group.get();
    const Group* entry = groupEqualTo(item);
    return entry ? entry->results[static_cast<size_t>(index)].get() : nullptr;
}

bool SearchResultsViewController_XB::outlineView_isItemExpandable(NSOutlineView*, NSObject* item)
{
    return item && isGroup(item);
}

NSInteger SearchResultsViewController_XB::outlineView_numberOfChildrenOfItem(NSOutlineView*, NSObject* item)
{
    if (!item)
        return static_cast<NSInteger>(groups_.size());
    const Group* entry = isGroup(item) ? groupEqualTo(item) : nullptr;
    return entry ? static_cast<NSInteger>(entry->results.size()) : 0;
}

CFStringRef SearchResultsViewController_XB::outlineView_objectValueForItem(NSOutlineView*, NSObject* item)
{
    if (!item) {
        XBLogError("item is nil");
        shownText_ = CFRef<CFStringRef>::retain(CFSTR("BASE"));
    } else if (auto* text = dynamic_cast<const NSString*>(item)) {
        XBLogWarning("asked for object value from string: %@", text);
        shownText_ = CFRef<CFStringRef>::retain(text);
    } else if (f_isDisplayableSearchResult(item) && !isGroup(item)) {
        if (!p_searchResultIsStillAvailable(item))
            shownText_ = CFRef<CFStringRef>::retain(KQTranslate(CFSTR("(Search result no longer available)"), nullptr));
        else
            shownText_ = CFRef<CFStringRef>::retain(p_searchResultDisplayString(item));
    } else {
        shownText_ = CFRef<CFStringRef>::adopt(item->copyDescription());
    }
    return shownText_.get();
}

// ---- Selection

std::vector<NSUInteger> SearchResultsViewController_XB::visibileChildRowsForParentRow(NSInteger row)
{
    SearchResultsOutlineView_XB* outline = p_outlineView();
    std::vector<NSUInteger> rows;
    NSObject* item = outline->itemAtRow(row);
    if (!item || !isGroup(item) || !outline->isItemExpanded(item))
        return rows;
    const NSInteger level = outline->levelForRow(row);
    for (NSInteger next = row + 1; next < outline->numberOfRows() && outline->levelForRow(next) > level; ++next)
        rows.push_back(static_cast<NSUInteger>(next));
    return rows;
}

NSIndexSet* SearchResultsViewController_XB::outlineView_selectionIndexesForProposedSelection(NSOutlineView*, NSIndexSet* proposed)
{
    if (!proposed || proposed->count() == 0)
        return proposed;
    std::vector<NSUInteger> rows = proposed->indexes();
    for (NSUInteger row : proposed->indexes()) {
        const std::vector<NSUInteger> children = visibileChildRowsForParentRow(static_cast<NSInteger>(row));
        rows.insert(rows.end(), children.begin(), children.end());
    }
    return autoreleasedIndexSet(std::move(rows));
}

NSObject* SearchResultsViewController_XB::outlineViewItemForResultGroup(const NSObject* group)
{
    Group* entry = groupEqualTo(group);
    return entry ? entry->group.get() : nullptr;
}

bool SearchResultsViewController_XB::isResultSelected(NSObject* result)
{
    SearchResultsOutlineView_XB* outline = p_outlineView();
    NSInteger row = outline->rowForItem(result);
    if (row < 0) {
        auto group = CFRef<NSObject*>::adopt(p_searchResultGroup(result));
        NSObject* heading = group ? outlineViewItemForResultGroup(group.get()) : nullptr;
        row = heading ? outline->rowForItem(heading) : -1;
    }
    return row >= 0 && outline->isRowSelected(row);
}

std::vector<NSObject*> SearchResultsViewController_XB::p_selectedResults()
{
    std::vector<NSObject*> selected;
    SearchResultsOutlineView_XB* outline = p_outlineView();
    if (!outline)
        return selected;
    for (NSUInteger row : outline->selectedRowIndexes()->indexes()) {
        NSObject* item = outline->itemAtRow(static_cast<NSInteger>(row));
        if (!isGroup(item)) {
            selected.push_back(item);
        } else if (!outline->isItemExpanded(item)) {
            for (const auto& result : groupEqualTo(item)->results)
                selected.push_back(result.get());
        }
    }
    return selected;
}

void SearchResultsViewController_XB::outlineViewSelectionDidChange(NSOutlineView*)
{
    SearchResultsOutlineView_XB* outline = p_outlineView();
    const std::vector<NSObject*> selected = p_selectedResults();
    const bool single = outline->selectedRowIndexes()->count() == 1 && selected.size() == 1 &&
                        outline->rowForItem(selected.front()) >= 0;
    for (NSObject* result : p_allResults()) {
        if (!p_searchResultIsStillAvailable(result))
            continue;
        setP_searchResultIsSelected(result, isResultSelected(result));
        if (!single || result != selected.front())
            continue;
        core::handlePendingEvents();
        Disable_Screen_Updates(50);
        g_Disable_DisableScreenUpdates = 50;
        f_focusSearchResult(result);
        if (NSWindow* window = outline->window())
            window->makeKeyAndOrderFront();
        core::handlePendingEvents();
        g_Disable_DisableScreenUpdates = 0;
        Enable_Screen_Updates(-1);
    }
}

void SearchResultsViewController_XB::f_setSelectedResults(const std::vector<NSObject*>& results)
{
    SearchResultsOutlineView_XB* outline = p_outlineView();
    std::vector<NSUInteger> rows;
    for (NSObject* result : results)
        if (NSInteger row = outline->rowForItem(result); row >= 0)
            rows.push_back(static_cast<NSUInteger>(row));
    outline->selectRowIndexes_byExtendingSelection(autoreleasedIndexSet(std::move(rows)), false);
}

void SearchResultsViewController_XB::f_selectOutlineViewChildRowsForGroup(NSObject* group)
{
    SearchResultsOutlineView_XB* outline = p_outlineView();
    const Group* entry = groupEqualTo(group);
    if (!entry)
        return;
    std::vector<NSUInteger> rows;
    for (const auto& result : entry->results)
        if (NSInteger row = outline->rowForItem(result.get()); row >= 0)
            rows.push_back(static_cast<NSUInteger>(row));
    outline->selectRowIndexes_byExtendingSelection(autoreleasedIndexSet(std::move(rows)), true);
}

std::vector<NSObject*> SearchResultsViewController_XB::f_rememberSelection()
{
    std::vector<NSObject*> items;
    SearchResultsOutlineView_XB* outline = p_outlineView();
    if (outline)
        for (NSUInteger row : outline->selectedRowIndexes()->indexes())
            items.push_back(outline->itemAtRow(static_cast<NSInteger>(row)));
    return items;
}

void SearchResultsViewController_XB::f_restoreSelection(const std::vector<NSObject*>& items)
{
    SearchResultsOutlineView_XB* outline = p_outlineView();
    if (!outline)
        return;
    std::vector<NSUInteger> rows;
    for (NSObject* item : items)
        if (NSInteger row = outline->rowForItem(item); row >= 0)
            rows.push_back(static_cast<NSUInteger>(row));
    outline->NSOutlineView::selectRowIndexes_byExtendingSelection(autoreleasedIndexSet(std::move(rows)), false);
}

void SearchResultsViewController_XB::f_selectAllResults(NSObject*)
{
    p_outlineView()->selectAll(nullptr);
}

void SearchResultsViewController_XB::f_deselectAllResults(NSObject*)
{
    p_outlineView()->deselectAll(nullptr);
}

// ---- Expanding

void SearchResultsViewController_XB::f_expandAllGroups(NSObject*)
{
    lastActionWasExpand_ = true;
    isMassExpanding_ = true;
    p_outlineView()->expandItem_expandChildren(nullptr, true);
    isMassExpanding_ = false;
}

void SearchResultsViewController_XB::f_collapseAllGroups(NSObject*)
{
    lastActionWasExpand_ = false;
    isMassExpanding_ = true;
    p_outlineView()->collapseItem_collapseChildren(nullptr, true);
    isMassExpanding_ = false;
}

void SearchResultsViewController_XB::outlineViewItemWillExpand(NSOutlineView*, NSObject*)
{
    if (!isMassExpanding_ && optionKeyHeld())
        f_expandAllGroups(nullptr);
}

void SearchResultsViewController_XB::outlineViewItemWillCollapse(NSOutlineView*, NSObject*)
{
    if (!isMassExpanding_ && optionKeyHeld())
        f_collapseAllGroups(nullptr);
}

void SearchResultsViewController_XB::outlineViewItemDidExpand(NSOutlineView*, NSObject* item)
{
    SearchResultsOutlineView_XB* outline = p_outlineView();
    const NSInteger row = outline->rowForItem(item);
    if (row >= 0 && outline->isRowSelected(row))
        f_selectOutlineViewChildRowsForGroup(item);
}

// ---- Keys, clicks, menus, sweep

void SearchResultsViewController_XB::deleteKeyPressed()
{
    f_removeResults(p_selectedResults());
}

NSMenu* SearchResultsViewController_XB::contextMenuForItem(NSObject* item)
{
    return delegate_ ? delegate_->f_contextMenuForSearchResult(item) : nullptr;
}

void SearchResultsViewController_XB::f_resultWasDoubleClicked(NSObject*)
{
    SearchResultsOutlineView_XB* outline = p_outlineView();
    const NSInteger row = outline->clickedRow();
    if (row < 0)
        return;
    outline->selectRowIndexes_byExtendingSelection(NSIndexSet::indexSetWithIndex(static_cast<NSUInteger>(row)), false);
    if (delegate_)
        delegate_->f_selectedResultsWereDoubleClicked(this);
}

void SearchResultsViewController_XB::f_startTimer()
{
    if (timer_)
        return;
    timer_ = CFRef<NSTimer*>::retain(
        NSTimer::scheduledTimerWithTimeInterval(kSweepSeconds, true, [this](NSTimer*) { f_removeUnavailableResults(nullptr); }));
}

void SearchResultsViewController_XB::f_stopTimer()
{
    if (timer_)
        timer_->invalidate();
    timer_ = {};
}

void SearchResultsViewController_XB::f_removeUnavailableResults(NSObject*)
{
    std::vector<NSObject*> gone;
    for (NSObject* result : p_allResults())
        if (!p_searchResultIsStillAvailable(result))
            gone.push_back(result);
    f_removeResults(gone);
}
