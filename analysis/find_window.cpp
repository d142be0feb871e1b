#include "analysis/find_window.h"

#include "analysis/search/async_search.h"
#include "analysis/search/find_completion.h"
#include "analysis/search/instance_search.h"
#include "analysis/search/predicate_button_column.h"
#include "analysis/search/predicate_row_templates.h"
#include "analysis/search/quick_search_item.h"
#include "analysis/search/replace_search.h"
#include "analysis/search/result_actions.h"
#include "analysis/search/saved_searches.h"
#include "analysis/search/search_results_view.h"
#include "analysis/search/text_search.h"
#include "analysis/found_cells.h"
#include "core/text/translation.h"
#include "core/window_types.h"
#include "platform/appkit/services/beep.h"
#include "platform/appkit/controls/color_well.h"
#include "platform/appkit/views/container_views.h"
#include "platform/appkit/controls/controls.h"
#include "platform/appkit/services/file_data.h"
#include "platform/appkit/image.h"
#include "platform/appkit/controls/menu.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/appkit/services/timer.h"
#include "platform/appkit/controls/toolbar.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/appkit/views/view.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/developer_log.h"
#include "platform/cf/number.h"
#include "platform/toolbox/events.h"
#include "model/timeline/rows.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "ui/controls/background_view.h"
#include "ui/controls/colour_picker.h"
#include "ui/controls/file_path_popup.h"
#include "ui/dialogs/file_failures.h"
#include "core/logging.h"
#include "ui/windows/window_registry.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr CGFloat kWidth = 1120;
constexpr CGFloat kHeight = 620;
constexpr CGFloat kInset = 12;
constexpr CGFloat kModeBarGrey = 0.86;   // behind the mode buttons
constexpr CGFloat kOptionsGrey = 0.93;   // behind the option check boxes
constexpr CGFloat kStatusHeight = 24;   // the status line under the results
constexpr CGFloat kEditorHeight = 4 * NSPredicateEditor::kRowHeight + 8;
constexpr CGFloat kValueFieldWidth = 300;
constexpr CGFloat kScopeWidth = 200;
constexpr CGFloat kScopeRowHeight = 19;
constexpr double kCancelShowSeconds = 0.5;
const CFStringRef kStartStopAction = CFSTR("startOrStopSearch:");
const CFStringRef kReturnAction = CFSTR("f_textDidEndEditing:");
const CFStringRef kRemoveSelectedAction = CFSTR("removeSelectedResults:");
const CFStringRef kOpenGroupAction = CFSTR("openSearchResultGroup:");
const CFStringRef kReplaceAction = CFSTR("f_performReplace:");
const CFStringRef kSwapAction = CFSTR("f_swapSearchAndReplaceText:");
const CFStringRef kMaximiseScopeAction = CFSTR("f_maximiseScope:");
const CFStringRef kMinimiseScopeAction = CFSTR("f_minimiseScope:");
const CFStringRef kResetOptionsAction = CFSTR("f_resetOptionsToDefault:");
const CFStringRef kInstanceModeAction = CFSTR("f_switchToInstanceMode:");
const CFStringRef kReplaceModeAction = CFSTR("f_switchToReplaceMode:");
const CFStringRef kTextModeAction = CFSTR("f_switchToTextMode:");
const CFStringRef kInstanceSourceAction = CFSTR("f_instanceSourceDidChange:");
const CFStringRef kResetInstanceOptionsAction = CFSTR("f_resetOptions:");
const CFStringRef kGenerateResultsAction = CFSTR("f_generateResults:");
const CFStringRef kResetTextOptionsAction = CFSTR("f_resetSearchOptions:");
const CFStringRef kClearFormattingAction = CFSTR("f_clearSpreadsheetFormatting:");
const CFStringRef kRowsBeforeKey = CFSTR("TextFindWindowMode_XB.GENERATE_ROWS_BEFORE_DEFAULTS_KEY");
const CFStringRef kRowsAfterKey = CFSTR("TextFindWindowMode_XB.GENERATE_ROWS_AFTER_DEFAULTS_KEY");
const CFStringRef kSaveSearchAction = CFSTR("f_saveCurrentSearch:");
const CFStringRef kChooseSearchAction = CFSTR("f_searchWasActivated:");
const CFStringRef kToolbarStartStopAction = CFSTR("f_startStopSearch:");
const CFStringRef kClearSearchAction = CFSTR("f_clearCurrentSearch:");
const CFStringRef kMakeMovieAction = CFSTR("f_makeMovie:");
const CFStringRef kSorterAction = CFSTR("sendResultsToSorter:");
const CFStringRef kOrganiserAction = CFSTR("sendResultsToOrganiser:");
const CFStringRef kQuicksearchDidFinishAction = CFSTR("f_quicksearchDidFinish:");
const CFStringRef kQuicksearchMovieAction = CFSTR("f_makeMovieFromQuicksearch:");

// The toolbar, in its order; the items that act on results are enabled only while there are some.
struct FindToolbarItem {
    CFStringRef identifier;
    const char* label;
    const char* image;
    CFStringRef action;
    bool needsResults;
};
const FindToolbarItem kToolbarItems[] = {
    {CFSTR("StartStopSearchToolbarItemIdentifier_XB"), "Search", "icon-search", kToolbarStartStopAction, false},
    {CFSTR("CLEAR_TOOLBAR_ITEM_IDENTIFIER"), "Clear", "GZ_BUTTON__clear", kClearSearchAction, false},
    {CFSTR("MAKE_MOVIE_TOOLBAR_ITEM_IDENTIFIER"), "Make Movie", "GZ_BUTTON_GENERIC__movie", kMakeMovieAction, true},
    {CFSTR("SEND_TO_ORGANISER_TOOLBAR_ITEM_IDENTIFIER"), "Organizer", "icon-organizer", kOrganiserAction, true},
    {CFSTR("SEND_TO_SORTER_TOOLBAR_ITEM_IDENTIFIER"), "Sorter", "icon-sorter", kSorterAction, true},
};

// The instance mode's sources popup, in its order.
constexpr SInt32 kInstanceSources[] = {InstanceSearchSourceFrontWindow, InstanceSearchSourceAllWindows,
                                       InstanceSearchSourceFrontTimeline, InstanceSearchSourceAllTimelines,
                                       InstanceSearchSourceFolder};

// The modes, by their index in the mode bar.
enum FindWindowMode : int { kInstanceMode = 0, kTextMode = 1, kReplaceMode = 2 };
const CFStringRef kLastViewModeKey = CFSTR("LAST_VIEW_MODE_INDEX_KEY");

// The kinds of names a replacement may touch, in the order shown: each group's leading flag
// first, its kinds indented under it.
struct ScopeEntry {
    ReplaceSearchScope flag;
    const char* title;
    bool leading;
};
constexpr ScopeEntry kScopeEntries[] = {
    {Timelines_ReplaceSearchScope_XB, "Timelines", true},
    {Labels_Timelines_ReplaceSearchScope_XB, "Labels", false},
    {Groups_Timelines_ReplaceSearchScope_XB, "Groups", false},
    {Codes_Timelines_ReplaceSearchScope_XB, "Codes", false},
    {Notes_Timelines_ReplaceSearchScope_XB, "Notes", false},
    {Spreadsheets_ReplaceSearchScope_XB, "Spreadsheets", true},
    {CellText_Spreadsheets_ReplaceSearchScope, "Cell texts", false},
    {Scripts_Spreadsheets_ReplaceSearchScope, "Cell scripts", false},
    {ScriptTitles_Spreadsheets_ReplaceSearchScope, "Script titles", false},
    {CodeWindows_ReplaceSearchScope_XB, "Code windows", true},
    {Codes_CodeWindows_ReplaceSearchScope_XB, "Code buttons", false},
    {Labels_CodeWindows_ReplaceSearchScope_XB, "Label buttons", false},
    {Groups_CodeWindows_ReplaceSearchScope_XB, "Label groups", false},
    {InactiveTitles_CodeWindows_ReplaceSearchScope_XB, "Inactive titles", false},
    {ButtonScripts_CodeWindows_ReplaceSearchScope_XB, "Button scripts", false},
    {ButtonIdentifiers_CodeWindows_ReplaceSearchScope_XB, "Button identifiers", false},
    {MovieOrganisers_ReplaceSearchScope_XB, "Movie organisers", true},
    {Labels_MovieOrganisers_ReplaceSearchScope_XB, "Labels", false},
    {Groups_MovieOrganisers_ReplaceSearchScope_XB, "Groups", false},
    {Codes_MovieOrganisers_ReplaceSearchScope_XB, "Codes", false},
    {MatrixWindows_ReplaceSearchScope_XB, "Matrix windows", true},
};

CFRef<CFStringRef> translated(const char* english)
{
    auto source = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(english));
    return CFRef<CFStringRef>::retain(KQTranslate(source.get(), nullptr));
}

constexpr const char* kLastReplaceSearchFile = "SearchLastReplace.plist";
constexpr const char* kLastInstanceSearchFile = "SearchLastInstance.plist";
constexpr const char* kLastTextSearchFile = "SearchLastText.plist";
constexpr const char* kSavedSearchesFile = "SearchesSaved.plist";
constexpr const char* kRecentSearchesFile = "SearchesRecent.plist";
constexpr CFIndex kLastSearchMaxBytes = 1 << 20;

// The file of the settings folder; "" without a settings folder.
std::string settingsFile(const char* name)
{
    const std::string folder = platform::preferencesFolder();
    return folder.empty() ? std::string() : folder + "/" + name;
}

std::string utf8(CFStringRef text) { return text ? CFStringToUTF8(text) : std::string(); }

// The translated text with each placeholder replaced by its value.
std::string filledIn(const char* english, std::initializer_list<std::pair<const char*, std::string>> values)
{
    std::string text = utf8(translated(english).get());
    for (const auto& [placeholder, value] : values)
        if (const auto at = text.find(placeholder); at != std::string::npos)
            text.replace(at, std::string_view(placeholder).size(), value);
    return text;
}

// The content revisions of the rows of every open timeline: a timeline whose revisions differ
// afterwards was changed meanwhile.
std::vector<std::pair<Time_Line__*, std::vector<std::uint64_t>>> timelineRevisions()
{
    std::vector<std::pair<Time_Line__*, std::vector<std::uint64_t>>> revisions;
    For_Each_Timeline([&](Time_Line__& timeline) {
        std::vector<std::uint64_t> rows;
        for (SInt32 r = 1; r <= timeline.Number_Code_Rows(); ++r)
            if (const row_struct* row = timeline.Get_Handle_to_row_struct(r))
                rows.push_back(row->revision());
        revisions.emplace_back(&timeline, std::move(rows));
    });
    return revisions;
}

// The replace mode's find field, a search field: it completes labels, and typing in it clears the
// results, so that results found for an earlier text are never replaced.
class FindTextField final : public NSTextViewAutocomplete_XB {
public:
    FindTextField(NSRect frame, std::function<void()> changed)
        : NSTextViewAutocomplete_XB(frame), changed_(std::move(changed))
    {
        setP_autocompleteType(NSTextViewAutocompleteLabels_XB);
    }
    void textDidChange() override { changed_(); }

private:
    std::function<void()> changed_;
};

class FindWindowController_XB final : public NSResponder,
                                      public NSWindowDelegate,
                                      public AsynchSearchDelegate_XB,
                                      public SearchResultsViewControllerDelegate_XB {
public:
    // The open find windows, oldest first.
    static std::vector<FindWindowController_XB*>& all()
    {
        static std::vector<FindWindowController_XB*> open;
        return open;
    }
    // The find window nearest the front; the newest when none is ordered in (minimised).
    static FindWindowController_XB* front()
    {
        for (NSWindow* window : NSWindow::orderedWindows())
            for (FindWindowController_XB* controller : all())
                if (controller->window() == window)
                    return controller;
        return all().empty() ? nullptr : all().back();
    }

    FindWindowController_XB()
        : results_(CFRef<SearchResultsViewController_XB*>::adopt(SearchResultsViewController_XB::init())),
          runner_(CFRef<AsynchSearch_XB*>::adopt(AsynchSearch_XB::init()))
    {
        build();
        f_loadLastSearch();
        f_loadLastInstanceSearch();
        f_loadLastTextSearch();
        f_switchToMode(lastViewMode());
        saved_ = f_readSavedSearches(settingsFile(kSavedSearchesFile));
        recent_ = f_readSavedSearches(settingsFile(kRecentSearchesFile));
        refreshSearchesPopup();
        results_->setP_delegate(this);
        runner_->setP_waitsOnDelegate(true);
        all().push_back(this);
    }

    CFTypeID typeID() const override { return 0x46574E44; }   // 'FWND'

    NSWindow* window() const { return window_; }
    SearchResultsViewController_XB* results() const { return results_.get(); }
    bool isSearching() const { return runner_->p_isRunning(); }
    std::string status() const { return utf8(status_->stringValue()); }
    bool isSpinning() const { return !spinner_->isHidden() && spinner_->isAnimating(); }

    int mode() const { return mode_; }

    std::vector<std::string> searchTitles() const
    {
        std::vector<std::string> titles;
        for (NSInteger k = 1; k < searchesPopup_->numberOfItems(); ++k) {
            searchesPopup_->selectItemAtIndex(k);
            titles.push_back(utf8(searchesPopup_->titleOfSelectedItem()));
        }
        searchesPopup_->selectItemAtIndex(0);
        return titles;
    }

    bool chooseSearch(int index)
    {
        if (index < 0 || index + 1 >= searchesPopup_->numberOfItems())
            return false;
        searchesPopup_->selectItemAtIndex(index + 1);
        f_searchWasActivated();
        return true;
    }

    void setCriteria(CFStringRef text, SInt32 source, bool ignoreCase, bool wholeWord)
    {
        f_switchToMode(kReplaceMode);
        field_->setStringValue(text);
        sourcePopup_->selectItemAtIndex(source - 1);
        ignoreCase_->setState(ignoreCase ? NSOnState : NSOffState);
        wholeWord_->setState(wholeWord ? NSOnState : NSOffState);
    }
    void start() { startOrStop(); }
    // One row of the template of the kind (0 label, 1 label and group, 2 code, 3 note) with the
    // operator of that index and the text (for the group of a label and group row).
    void setInstanceCriteria(CFStringRef text, int key, int comparison, SInt32 source)
    {
        f_switchToMode(kInstanceMode);
        const auto row = CFRef<NSPredicateEditorRowTemplate*>::adopt(templateOfKind(key)->copyWithZone());
        std::vector<NSView*> views = row->templateViews();
        const size_t field = key == 1 ? 5 : 2;
        static_cast<NSTextField*>(views[field])->setStringValue(text);
        static_cast<NSPopUpButton*>(views[field - 1])->selectItemAtIndex(comparison);
        if (key == 1)
            static_cast<NSPopUpButton*>(views[1])->selectItemAtIndex(2);   // any label: contains ""
        const auto condition = CFRef<NSPredicate*>::adopt(row->predicateWithSubpredicates({}));
        const auto filter =
            CFRef<NSPredicate*>::adopt(NSCompoundPredicate::initWithType_subpredicates(NSOrPredicateType, {condition.get()}));
        editor_->setObjectValue(filter.get());
        selectInstanceSource(source);
    }

    // One text row comparing what the key names (0 cell text, 1 cell script, 2 column title) by
    // the operator of that index with the text; the rows before and after Generate copies.
    void setTextCriteria(CFStringRef text, int key, int comparison, SInt32 source, int before, int after)
    {
        f_switchToMode(kTextMode);
        const auto row = CFRef<NSPredicateEditorRowTemplate*>::adopt(textEditor_->rowTemplates()[1]->copyWithZone());
        std::vector<NSView*> views = row->templateViews();
        static_cast<NSPopUpButton*>(views[0])->selectItemAtIndex(std::clamp(key, 0, 2));
        static_cast<NSPopUpButton*>(views[1])->selectItemAtIndex(comparison);
        static_cast<NSTextField*>(views[2])->setStringValue(text);
        const auto condition = CFRef<NSPredicate*>::adopt(row->predicateWithSubpredicates({}));
        const auto filter =
            CFRef<NSPredicate*>::adopt(NSCompoundPredicate::initWithType_subpredicates(NSOrPredicateType, {condition.get()}));
        textEditor_->setObjectValue(filter.get());
        textSource_->selectItemAtIndex(source - 1);
        rowsBefore_->selectItemAtIndex(before);
        rowsAfter_->selectItemAtIndex(after);
    }
    // The text mode's search as its controls show it; the caller releases it.
    TextSearch_XB* copyTextSearch() const { return newTextSearch(); }
    InstanceSearch_XB* copyInstanceSearch() const { return newInstanceSearch(); }
    FileNSPopUpButton_XB* folderPicker() const { return folderPicker_; }

    NSPredicateEditorRowTemplate* templateOfKind(int key) const
    {
        const int order[] = {2, 3, 1, 4};   // the templates' places in the editor's list
        return editor_->rowTemplates()[static_cast<size_t>(order[std::clamp(key, 0, 3)])].get();
    }

    // The value field of the first criterion, or null.
    NSTextField* instanceField() const
    {
        for (NSInteger row = 0; row < editor_->numberOfRows(); ++row)
            for (NSView* view : editor_->templateOfRow(row)->templateViews())
                if (auto* field = dynamic_cast<NSTextField*>(view); field && field->isEditable())
                    return field;
        return nullptr;
    }
    NSPredicateEditor* editor() const { return editor_; }
    NSTextField* replaceFindField() const { return field_; }
    NSTextField* replaceWithField() const { return replaceField_; }
    void setReplacement(CFStringRef text) { replaceField_->setStringValue(text); }
    ReplaceSearchScope scope() const
    {
        ReplaceSearchScope flags = 0;
        for (std::size_t k = 0; k < scopeBoxes_.size(); ++k)
            if (scopeBoxes_[k]->state() == NSOnState)
                flags |= kScopeEntries[k].flag;
        return flags;
    }
    void setScope(ReplaceSearchScope flags)
    {
        for (std::size_t k = 0; k < scopeBoxes_.size(); ++k)
            scopeBoxes_[k]->setState((flags & kScopeEntries[k].flag) ? NSOnState : NSOffState);
    }

    bool tryToPerform_with(CFStringRef action, NSObject* sender) override
    {
        const std::pair<CFStringRef, void (FindWindowController_XB::*)()> actions[] = {
            {kStartStopAction, &FindWindowController_XB::startOrStop},
            {kReturnAction, &FindWindowController_XB::startOnReturn},
            {kRemoveSelectedAction, &FindWindowController_XB::removeSelected},
            {kReplaceAction, &FindWindowController_XB::f_performReplace},
            {kSwapAction, &FindWindowController_XB::f_swapSearchAndReplaceText},
            {kMaximiseScopeAction, &FindWindowController_XB::f_maximiseScope},
            {kMinimiseScopeAction, &FindWindowController_XB::f_minimiseScope},
            {kResetOptionsAction, &FindWindowController_XB::f_resetOptionsToDefault},
            {kInstanceModeAction, &FindWindowController_XB::f_switchToInstanceMode},
            {kReplaceModeAction, &FindWindowController_XB::f_switchToReplaceMode},
            {kTextModeAction, &FindWindowController_XB::f_switchToTextMode},
            {kInstanceSourceAction, &FindWindowController_XB::f_instanceSourceDidChange},
            {kResetInstanceOptionsAction, &FindWindowController_XB::f_resetOptions},
            {kGenerateResultsAction, &FindWindowController_XB::f_generateResults},
            {kResetTextOptionsAction, &FindWindowController_XB::f_resetSearchOptions},
            {kClearFormattingAction, &FindWindowController_XB::f_clearSpreadsheetFormatting},
            {kSaveSearchAction, &FindWindowController_XB::f_saveCurrentSearch},
            {kChooseSearchAction, &FindWindowController_XB::f_searchWasActivated},
            {kToolbarStartStopAction, &FindWindowController_XB::startOrStop},
            {kClearSearchAction, &FindWindowController_XB::f_clearCurrentSearch},
            {kMakeMovieAction, &FindWindowController_XB::f_makeMovie},
            {kSorterAction, &FindWindowController_XB::sendResultsToSorter},
            {kOrganiserAction, &FindWindowController_XB::sendResultsToOrganiser},
            {kQuicksearchDidFinishAction, &FindWindowController_XB::f_quicksearchDidFinish},
            {kQuicksearchMovieAction, &FindWindowController_XB::f_makeMovieFromQuicksearch},
        };
        for (const auto& [name, method] : actions)
            if (action && CFEqual(action, name)) {
                (this->*method)();
                return true;
            }
        if (action && CFEqual(action, kOpenGroupAction)) {
            auto* item = dynamic_cast<NSMenuItem*>(sender);
            f_openResultGroup(item ? static_cast<const NSObject*>(item->representedObject()) : nullptr);
            return true;
        }
        return NSResponder::tryToPerform_with(action, sender);
    }

    // A search that the window itself ends (another mode, a replace) says nothing of it when it ends.
    void cancelQuietly()
    {
        if (!runner_->p_isRunning())
            return;
        cancelledByWindow_ = true;
        runner_->f_cancel();
    }

    // Matches are kept until the search ends, except those of a folder search, shown as they come.
    void f_searchDidBegin(AsynchSearch_XB*) override
    {
        cancelledByWindow_ = false;
        found_.clear();
        auto* instanceSearch = dynamic_cast<InstanceSearch_XB*>(running_.get());
        fastCaching_ = !instanceSearch || instanceSearch->p_searchSource() != InstanceSearchSourceFolder;
        status_->setStringValue(translated("Searching...").get());
        setStartStopRunning(true);
        results_->f_clearResults(nullptr);
        quicksearch_->f_clearResults();
        spinner_->setHidden(false);
        spinner_->startAnimation(nullptr);
    }

    void f_searchResultsDidChange(SearchResultsViewController_XB*) override { f_validateToolbarItems(); }
    void f_selectedResultsWereDoubleClicked(SearchResultsViewController_XB*) override { f_makeMovie(); }

    NSToolbar* toolbar() const { return toolbar_.get(); }
    QuicksearchNSToolbarItem_XB* quicksearch() const { return quicksearch_.get(); }

    // The quick search's matches become the list.
    void f_quicksearchDidFinish()
    {
        const auto& found = quicksearch_->p_searchResults();
        if (found.empty()) {
            clearResults();
            return;
        }
        std::vector<NSObject*> all;
        for (const auto& object : found)
            all.push_back(object.get());
        results_->setP_allResults(all);
        auto format = translated("Quick label search found %i results");
        auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithFormat(nullptr, nullptr, format.get(), static_cast<int>(all.size())));
        status_->setStringValue(text.get());
    }

    // A movie of every match of the quick search, walked here and now.
    void f_makeMovieFromQuicksearch()
    {
        const auto search = CFRef<InstanceSearch_XB*>::adopt(quicksearch_->p_search());
        search->f_rewind();
        std::vector<CFRef<NSObject*>> held;
        std::vector<TimelineInstance_XB*> instances;
        bool matched = false;
        while (NSObject* object = search->f_nextObject(&matched))
            if (auto* instance = dynamic_cast<TimelineInstance_XB*>(object); instance && matched) {
                held.push_back(CFRef<NSObject*>::retain(object));
                instances.push_back(instance);
            }
        if (!instances.empty())
            f_makeMovieFromInstances(instances);
    }

    void f_searchFoundObject(AsynchSearch_XB*, NSObject* object) override
    {
        if (fastCaching_)
            found_.push_back(CFRef<NSObject*>::retain(object));
        else
            results_->f_addResults({object});
    }

    // A cancelled search shows nothing of what it found (a folder search keeps what it showed); a
    // finished one lists its matches, selects them in their windows and becomes the newest recent
    // search.
    void f_searchDidEnd(AsynchSearch_XB*, bool cancelled) override
    {
        setStartStopRunning(false);
        spinner_->stopAnimation(nullptr);
        spinner_->setHidden(true);
        const auto ran = std::move(running_);
        const auto cache = std::move(found_);
        found_.clear();
        if (cancelled) {
            if (!std::exchange(cancelledByWindow_, false))
                status_->setStringValue(translated("The search was cancelled").get());
            return;
        }
        if (fastCaching_) {
            std::vector<NSObject*> all;
            for (const auto& object : cache)
                all.push_back(object.get());
            results_->setP_allResults(all);
        }
        For_Each_Timeline([](Time_Line__& timeline) { timeline.Deselect_all_instances(1); });
        for (NSObject* result : results_->p_allResults())
            if (p_searchResultIsStillAvailable(result))
                setP_searchResultIsSelected(result, true);
        auto format = translated("Found %i results");
        auto text = CFRef<CFStringRef>::adopt(
            CFStringCreateWithFormat(nullptr, nullptr, format.get(), static_cast<int>(results_->p_numResults())));
        status_->setStringValue(text.get());
        if (ran) {
            f_addRecentSearch(recent_, ran.get());
            f_writeSavedSearches(settingsFile(kRecentSearchesFile), recent_);
            refreshSearchesPopup();
        }
    }

    // "Open file" for a group that can be opened, "Remove selected results from list" for an item
    // whose row is selected; nothing when neither applies.
    NSMenu* f_contextMenuForSearchResult(NSObject* item) override
    {
        const bool openable = dynamic_cast<XBOpenableSearchResultGroup*>(item) != nullptr;
        const bool selected = item && results_->f_resultOrGroupIsSelected(item);
        if (!openable && !selected)
            return nullptr;
        menu_ = CFRef<NSMenu*>::adopt(new NSMenu(CFSTR("SearchResultMenu")));
        if (openable) {
            NSMenuItem* open = menu_->addItemWithTitle_action_keyEquivalent(translated("Open file").get(), kOpenGroupAction, CFSTR(""));
            open->setTarget(this);
            open->setRepresentedObject(item);
        }
        if (selected) {
            NSMenuItem* remove = menu_->addItemWithTitle_action_keyEquivalent(
                translated("Remove selected results from list").get(), kRemoveSelectedAction, CFSTR(""));
            remove->setTarget(this);
        }
        return menu_.get();
    }

    // The group's results give way to the live ones its opened source gives, which are selected
    // (in their window and in the list); a beep when it gives none.
    void f_openResultGroup(const NSObject* group)
    {
        auto* openable = dynamic_cast<XBOpenableSearchResultGroup*>(const_cast<NSObject*>(group));
        const std::vector<CFRef<NSObject*>>* listed = openable ? results_->f_subresultsForGroup(group) : nullptr;
        if (!listed) {
            NSBeep();
            return;
        }
        const auto held = CFRef<NSObject*>::retain(const_cast<NSObject*>(group));
        std::vector<CFRef<NSObject*>> old = *listed;
        std::vector<NSObject*> oldResults;
        for (const auto& result : old)
            oldResults.push_back(result.get());
        const std::vector<CFRef<NSObject*>> opened = openable->openSubresults(oldResults);
        if (opened.empty()) {
            NSBeep();
            return;
        }
        std::vector<NSObject*> fresh;
        for (const auto& result : opened)
            fresh.push_back(result.get());
        results_->f_removeResults(oldResults);
        results_->f_addResults(fresh);
        for (NSObject* result : fresh)
            setP_searchResultIsSelected(result, true);
        results_->f_setSelectedResults(fresh);
    }

    void windowWillClose(NSWindow*) override
    {
        f_saveLastSearch();
        f_saveLastInstanceSearch();
        f_saveLastTextSearch();
        buttonColumn_->setP_predicateEditor(nullptr);
        textButtonColumn_->setP_predicateEditor(nullptr);
        quicksearch_->setHost(nullptr, nullptr);
        quicksearch_->p_numFoundButton()->setTarget(nullptr);
        field_->setTarget(nullptr);   // an edit it ends as the window goes would reach a released target
        NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
        const int index = mode_;
        auto number = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberIntType, &index));
        defaults->setObject_forKey(number.get(), kLastViewModeKey);
        defaults->synchronize();
        runner_->setP_delegate(nullptr);
        runner_->f_cancel();
        if (cancelShowTimer_)
            cancelShowTimer_->invalidate();
        results_->setP_delegate(nullptr);
        results_->f_destroy();
        std::erase(all(), this);
        release();
    }

private:
    // The search that the controls describe; the caller releases it.
    ReplaceSearch_XB* newSearch() const
    {
        ReplaceSearch_XB* search = ReplaceSearch_XB::init();
        search->setP_searchString(field_->stringValue());
        search->setP_replaceString(replaceField_->stringValue());
        search->setP_searchSource(static_cast<SInt32>(sourcePopup_->indexOfSelectedItem() + 1));
        search->setP_ignoreCase(ignoreCase_->state() == NSOnState);
        search->setP_matchWholeWord(wholeWord_->state() == NSOnState);
        search->setP_useRegex(isOn(regex_));
        search->setP_scopeFlags(scope());
        return search;
    }


    // The instance search that the instance mode's controls describe; the caller releases it.
    InstanceSearch_XB* newInstanceSearch() const
    {
        InstanceSearch_XB* search = InstanceSearch_XB::init();
        const auto filter = CFRef<NSPredicate*>::adopt(editor_->copyObjectValue());
        search->setP_filter(filter.get());
        search->setP_searchSource(instanceSource());
        search->setP_searchPath(folderPicker_->p_path() ? CFStringToUTF8(folderPicker_->p_path()) : std::string());
        search->setP_ignoreCase(instanceIgnoreCase_->state() == NSOnState);
        search->setP_ignoreWhitespace(instanceIgnoreWhitespace_->state() == NSOnState);
        search->setP_trimWhitespace(isOn(instanceTrimWhitespace_));
        search->setP_useWildcards(instanceWildcards_->state() == NSOnState);
        search->setP_onlySearchSelectedCategories(instanceOnlySelected_->state() == NSOnState);
        return search;
    }

    // The instance mode's controls show the search.
    void showInstanceSearch(const InstanceSearch_XB& search)
    {
        selectInstanceSource(search.p_searchSource());
        const std::string& folder = search.p_searchPath();
        folderPicker_->setP_path(folder.empty() ? nullptr : CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(folder)).get());
        showInstanceOptions(search);
        editor_->setObjectValue(search.p_filter());
    }

    void showInstanceOptions(const InstanceSearch_XB& search)
    {
        setOn(instanceIgnoreCase_, search.p_ignoreCase());
        setOn(instanceIgnoreWhitespace_, search.p_ignoreWhitespace());
        setOn(instanceTrimWhitespace_, search.p_trimWhitespace());
        setOn(instanceWildcards_, search.p_useWildcards());
        setOn(instanceOnlySelected_, search.p_onlySearchSelectedCategories());
    }

    // The five options of a new search; the criteria, the source and the folder stay.
    void f_resetOptions()
    {
        const auto defaults = CFRef<InstanceSearch_XB*>::adopt(InstanceSearch_XB::init());
        showInstanceOptions(*defaults);
    }

    SInt32 instanceSource() const
    {
        const auto index = static_cast<std::size_t>(std::max<NSInteger>(instanceSource_->indexOfSelectedItem(), 0));
        return kInstanceSources[std::min(index, std::size(kInstanceSources) - 1)];
    }
    void selectInstanceSource(SInt32 source)
    {
        const auto* found = std::find(std::begin(kInstanceSources), std::end(kInstanceSources), source);
        if (found != std::end(kInstanceSources))
            instanceSource_->selectItemAtIndex(found - std::begin(kInstanceSources));
        f_instanceSourceDidChange();
    }

    // The folder picker shows only for a folder search.
    void f_instanceSourceDidChange()
    {
        folderPicker_->setHidden(mode_ != kInstanceMode || instanceSource() != InstanceSearchSourceFolder);
    }

    void startOrStop()
    {
        if (runner_->p_isRunning()) {
            runner_->f_cancel();
            return;
        }
        CFRef<Search_XB*> search;
        if (mode_ == kInstanceMode) {
            auto made = CFRef<InstanceSearch_XB*>::adopt(newInstanceSearch());
            search = CFRef<Search_XB*>::adopt(made->copy());
        } else if (mode_ == kTextMode) {
            auto made = CFRef<TextSearch_XB*>::adopt(newTextSearch());
            search = CFRef<Search_XB*>::adopt(made->copy());
        } else {
            auto made = CFRef<ReplaceSearch_XB*>::adopt(newSearch());
            search = CFRef<Search_XB*>::adopt(made->copy());
        }
        running_ = search;
        if (!search || !runner_->f_startSearch(search.get(), this))
            running_ = {};
    }

    // Return in a find field starts a search; it leaves a running one alone.
    void startOnReturn()
    {
        if (!runner_->p_isRunning())
            startOrStop();
    }

    // The search the controls of the mode on show describe; the caller releases it.
    Search_XB* newCurrentSearch() const
    {
        if (mode_ == kInstanceMode)
            return newInstanceSearch();
        if (mode_ == kTextMode)
            return newTextSearch();
        return newSearch();
    }

    // The popup's first item is its title; the saved searches follow, then the recent ones.
    void refreshSearchesPopup()
    {
        searchesPopup_->removeAllItems();
        searchesPopup_->addItemWithTitle(translated("Saved and recent searches").get());
        for (const auto& entry : saved_)
            searchesPopup_->addItemWithTitle(entry->p_name());
        const auto recentFormat = translated("Recent: %@");
        for (const auto& entry : recent_) {
            auto title = CFRef<CFStringRef>::adopt(CFStringCreateWithFormat(nullptr, nullptr, recentFormat.get(), entry->p_name()));
            searchesPopup_->addItemWithTitle(title.get());
        }
        searchesPopup_->selectItemAtIndex(0);
    }

    void f_searchWasActivated()
    {
        const NSInteger chosen = searchesPopup_->indexOfSelectedItem() - 1;
        const auto count = [](const SavedSearchList_XB& list) { return static_cast<NSInteger>(list.size()); };
        if (chosen >= 0 && chosen < count(saved_))
            f_loadSearch(saved_[static_cast<std::size_t>(chosen)]->p_object());
        else if (chosen >= count(saved_) && chosen < count(saved_) + count(recent_))
            f_loadSearch(recent_[static_cast<std::size_t>(chosen - count(saved_))]->p_object());
        searchesPopup_->selectItemAtIndex(0);
    }

    // Shows the search in the mode that can represent it.
    void f_loadSearch(Search_XB* search)
    {
        if (auto* instance = dynamic_cast<InstanceSearch_XB*>(search)) {
            f_switchToMode(kInstanceMode);
            showInstanceSearch(*instance);
        } else if (auto* text = dynamic_cast<TextSearch_XB*>(search)) {
            f_switchToMode(kTextMode);
            showTextSearch(*text);
        } else if (auto* replace = dynamic_cast<ReplaceSearch_XB*>(search)) {
            showReplaceSearch(*replace);
        } else {
            XBLogWarning("Don't have a view mode to handle searches of class %s", search ? search->classNameForKeyedArchiver() : "nil");
        }
    }

    // Saves the search on show under a name the user gives.
    void f_saveCurrentSearch()
    {
        platform::Alert ask{utf8(translated("Save Search").get()),
                            utf8(translated("The name of the saved search:").get()),
                            {utf8(translated("Save").get()), utf8(translated("Cancel").get())},
                            platform::AlertStyle::informational};
        platform::AccessoryControl name;
        name.kind = platform::AccessoryControl::Kind::textField;
        name.label = utf8(translated("Name:").get());
        ask.accessory.push_back(name);
        const platform::AlertAnswer answer = platform::prompts().runAlertWithAccessory(ask);
        if (answer.button != 0 || answer.accessory.empty() || answer.accessory[0].text.empty())
            return;
        const auto title = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(answer.accessory[0].text));
        const auto search = CFRef<Search_XB*>::adopt(newCurrentSearch());
        saved_.push_back(CFRef<SavedSearchObject_XB*>::adopt(SavedSearchObject_XB::initWithName_object(title.get(), search.get())));
        f_writeSavedSearches(settingsFile(kSavedSearchesFile), saved_);
        refreshSearchesPopup();
    }

    // The mode on show when the last find window closed; an index past the modes gives the first.
    static int lastViewMode()
    {
        int index = kInstanceMode;
        auto* number = static_cast<CFNumberRef>(NSUserDefaults::standardUserDefaults()->objectForKey(kLastViewModeKey));
        if (number && CFGetTypeID(number) == CFNumberGetTypeID())
            CFNumberGetValue(number, kCFNumberIntType, &index);
        if (index < kInstanceMode || index > kReplaceMode) {
            XBLogWarning("Last view mode was %i out of %i", index + 1, 3);
            index = kInstanceMode;
        }
        return index;
    }

    void f_switchToInstanceMode() { f_switchToMode(kInstanceMode); }
    void f_switchToReplaceMode()
    {
        if (mode_ == kReplaceMode)
            f_viewModeWasClicked();
        f_switchToMode(kReplaceMode);
    }

    // A click with Control, Option and Command on the replace mode's button while it is on show
    // shows or hides the regular expression option.
    void f_viewModeWasClicked()
    {
        const UInt32 all = controlKey | optionKey | cmdKey;
        if ((GetCurrentKeyModifiers() & all) != all)
            return;
        hideRegexOption_ = !hideRegexOption_;
        regex_->setHidden(hideRegexOption_);
    }
    void f_switchToTextMode() { f_switchToMode(kTextMode); }

    // Shows the mode's controls and hides the other's; the results are cleared on a change.
    void f_switchToMode(int mode)
    {
        instanceModeButton_->setState(mode == kInstanceMode ? NSOnState : NSOffState);
        textModeButton_->setState(mode == kTextMode ? NSOnState : NSOffState);
        replaceModeButton_->setState(mode == kReplaceMode ? NSOnState : NSOffState);
        if (mode == mode_)
            return;
        cancelQuietly();
        mode_ = mode;
        clearResults();
        for (NSView* control : instanceControls_)
            control->setHidden(mode != kInstanceMode);
        for (NSView* control : textControls_)
            control->setHidden(mode != kTextMode);
        for (NSView* control : replaceControls_)
            control->setHidden(mode != kReplaceMode);
        regex_->setHidden(mode != kReplaceMode || hideRegexOption_);
        f_instanceSourceDidChange();
        NSView* list = results_->view();
        const CGFloat listWidth = kWidth - 2 * kInset - (mode == kReplaceMode ? kScopeWidth + kInset : 0);
        const CGFloat listTop = mode == kReplaceMode ? replaceControlsBottom_
                                : mode == kTextMode  ? textControlsBottom_
                                                     : instanceControlsBottom_;
        list->setFrame(NSMakeRect(kInset, kStatusHeight, listWidth, listTop - kStatusHeight));
    }

    void f_loadLastInstanceSearch()
    {
        if (auto* search = lastSearch<InstanceSearch_XB>(kLastInstanceSearchFile))
            showInstanceSearch(*search);
    }

    void f_saveLastInstanceSearch() const
    {
        const auto search = CFRef<InstanceSearch_XB*>::adopt(newInstanceSearch());
        saveLastSearch(search.get(), kLastInstanceSearchFile);
    }

    // The text search that the text mode's controls describe; the caller releases it.
    TextSearch_XB* newTextSearch() const
    {
        TextSearch_XB* search = TextSearch_XB::init();
        const auto filter = CFRef<NSPredicate*>::adopt(textEditor_->copyObjectValue());
        search->setP_filter(filter.get());
        search->setP_searchSource(static_cast<SInt32>(textSource_->indexOfSelectedItem() + 1));
        search->setP_ignoreCase(isOn(textIgnoreCase_));
        search->setP_ignoreWhitespace(isOn(textIgnoreWhitespace_));
        search->setP_trimWhitespace(isOn(textTrimWhitespace_));
        search->setP_useWildcards(isOn(textWildcards_));
        search->setP_autoclear(isOn(textAutoclear_));
        search->setP_underline(isOn(textUnderline_));
        search->setP_bold(isOn(textBold_));
        search->setP_color(textColour_->color());
        return search;
    }

    void showTextSearch(const TextSearch_XB& search)
    {
        textEditor_->setObjectValue(search.p_filter());
        textSource_->selectItemAtIndex(search.p_searchSource() - 1);
        showTextOptions(search);
    }

    // Every option but the criteria and the source.
    void showTextOptions(const TextSearch_XB& search)
    {
        setOn(textIgnoreCase_, search.p_ignoreCase());
        setOn(textIgnoreWhitespace_, search.p_ignoreWhitespace());
        setOn(textTrimWhitespace_, search.p_trimWhitespace());
        setOn(textWildcards_, search.p_useWildcards());
        setOn(textAutoclear_, search.p_autoclear());
        setOn(textUnderline_, search.p_underline());
        setOn(textBold_, search.p_bold());
        textColour_->setColor(search.p_color());
    }

    void f_loadLastTextSearch()
    {
        if (auto* search = lastSearch<TextSearch_XB>(kLastTextSearchFile))
            showTextSearch(*search);
        rowsBefore_->selectItemAtIndex(storedRowCount(kRowsBeforeKey));
        rowsAfter_->selectItemAtIndex(storedRowCount(kRowsAfterKey));
    }

    void f_saveLastTextSearch() const
    {
        const auto search = CFRef<TextSearch_XB*>::adopt(newTextSearch());
        saveLastSearch(search.get(), kLastTextSearchFile);
        for (const auto& [key, popup] : {std::pair{kRowsBeforeKey, rowsBefore_}, std::pair{kRowsAfterKey, rowsAfter_}}) {
            const int count = static_cast<int>(popup->indexOfSelectedItem());
            auto number = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberIntType, &count));
            NSUserDefaults::standardUserDefaults()->setObject_forKey(number.get(), key);
        }
    }

    // A rows count kept in the user defaults; 0 when missing or outside 0 to 20.
    static int storedRowCount(CFStringRef key)
    {
        int count = 0;
        auto* number = static_cast<CFNumberRef>(NSUserDefaults::standardUserDefaults()->objectForKey(key));
        if (number && CFGetTypeID(number) == CFNumberGetTypeID())
            CFNumberGetValue(number, kCFNumberIntType, &count);
        return count >= 0 && count <= 20 ? count : 0;
    }

    // The options and how found text is shown go back to a new search's; the rows before and after
    // to 0. The criteria and the source stay.
    void f_resetSearchOptions()
    {
        const auto defaults = CFRef<TextSearch_XB*>::adopt(TextSearch_XB::init());
        showTextOptions(*defaults);
        rowsBefore_->selectItemAtIndex(0);
        rowsAfter_->selectItemAtIndex(0);
    }

    void f_clearSpreadsheetFormatting() { SPREADSHEET__Clear_Find_Formatting_of_Shown_Sheets(); }

    // A new sheet of the rows of the found cells (the selected results, else all), with the rows
    // before and after each; other results are left out once the user agrees.
    void f_generateResults()
    {
        std::vector<NSObject*> results = results_->p_selectedResults();
        if (results.empty())
            results = results_->p_allResults();
        if (results.empty()) {
            platform::prompts().runAlert({utf8(translated("There are no search results to generate from.").get()),
                                          utf8(translated("Please perform a search before generating results.").get()),
                                          {},
                                          platform::AlertStyle::critical});
            return;
        }
        std::vector<SpreadsheetCell_XB*> cells;
        for (NSObject* result : results)
            if (auto* cell = dynamic_cast<SpreadsheetCell_XB*>(result))
                cells.push_back(cell);
        if (cells.size() < results.size()) {
            const platform::Alert ask{utf8(translated("Only text search results can be used to generate results.").get()),
                                      utf8(translated("All other search results will be ignored.").get()),
                                      {utf8(translated("Continue").get()), utf8(translated("Cancel").get())},
                                      platform::AlertStyle::warning};
            if (platform::prompts().runAlert(ask) != 0)
                return;
        }
        SPREADSHEET__New_Sheet_from_Found_Cells(cells, static_cast<SInt32>(rowsBefore_->indexOfSelectedItem()),
                                                static_cast<SInt32>(rowsAfter_->indexOfSelectedItem()));
    }

    static bool isOn(const NSButton* box) { return box->state() == NSOnState; }
    static void setOn(NSButton* box, bool on) { box->setState(on ? NSOnState : NSOffState); }

    // The search kept in the settings file (autoreleased), or nil when there is none or it
    // cannot be read.
    template <class Search>
    static Search* lastSearch(const char* file)
    {
        const std::string path = settingsFile(file);
        if (path.empty())
            return nullptr;
        platform::FileReadFailure failure = platform::FileReadFailure::none;
        const auto data = CFRef<CFDataRef>::adopt(platform::createDataWithContentsOfFile(path, kLastSearchMaxBytes, &failure));
        if (!data)
            return nullptr;
        auto* search = dynamic_cast<Search*>(
            NSKeyedUnarchiver::unarchivedObjectOfClasses({&Search::archiveClass()}, data.get(), nullptr));
        if (!search)
            XBLogWarning("The last search %s cannot be read", path.c_str());
        return search;
    }

    static void saveLastSearch(const Search_XB* search, const char* file)
    {
        const std::string path = settingsFile(file);
        const auto data = CFRef<CFDataRef>::adopt(NSKeyedArchiver::archivedDataWithRootObject(search, nullptr));
        if (path.empty())
            platform::logSaveFailure(file, "no settings folder for the last search");
        else
            Write_File_Noticing_Failure(data.get(), path);
    }

    // The controls show the search of the last find window, or the defaults when there is none
    // or it cannot be read.
    void f_loadLastSearch()
    {
        if (auto* search = lastSearch<ReplaceSearch_XB>(kLastReplaceSearchFile))
            showReplaceSearch(*search);
    }

    void showReplaceSearch(const ReplaceSearch_XB& search)
    {
        setCriteria(search.p_searchString(), search.p_searchSource(), search.p_ignoreCase(), search.p_matchWholeWord());
        setReplacement(search.p_replaceString());
        setScope(search.p_scopeFlags());
        setOn(regex_, search.p_useRegex());
    }

    void f_saveLastSearch() const
    {
        const auto search = CFRef<ReplaceSearch_XB*>::adopt(newSearch());
        saveLastSearch(search.get(), kLastReplaceSearchFile);
    }

    void removeSelected() { results_->f_removeResults(results_->p_selectedResults()); }

    // A folder search's results are cut from their movie files (their timelines need not be open).
    void f_makeMovie()
    {
        if (results_->f_containsResultsOfType<XBOnDiskTimelineInstance>()) {
            const auto data = f_userSelectedInstanceData(*results_);
            if (!data.empty())
                f_makeMovieFromInstanceData(data);
            return;
        }
        const auto instances = f_userSelectedInstanceResults(*results_);
        if (!instances.empty())
            f_makeMovieFromInstances(instances);
    }
    void sendResultsToSorter() { f_sendResultsToSorter(f_userSelectedInstanceData(*results_)); }
    void sendResultsToOrganiser() { f_sendResultsToOrganiser(f_userSelectedInstanceData(*results_)); }

    // The mode on show goes back to a new search: the instance and text modes to all defaults, the replace
    // mode to empty texts (its options, scope and source stay).
    void f_clearCurrentSearch()
    {
        if (mode_ == kInstanceMode) {
            const auto defaults = CFRef<InstanceSearch_XB*>::adopt(InstanceSearch_XB::init());
            showInstanceSearch(*defaults);
        } else if (mode_ == kTextMode) {
            const auto defaults = CFRef<TextSearch_XB*>::adopt(TextSearch_XB::init());
            showTextSearch(*defaults);
        } else {
            const auto defaults = CFRef<ReplaceSearch_XB*>::adopt(ReplaceSearch_XB::init());
            field_->setStringValue(defaults->p_searchString());
            replaceField_->setStringValue(defaults->p_replaceString());
        }
        clearResults();
    }

    void f_swapSearchAndReplaceText()
    {
        const auto find = CFRef<CFStringRef>::retain(field_->stringValue());
        field_->setStringValue(replaceField_->stringValue());
        replaceField_->setStringValue(find.get());
        clearResults();
    }

    void clearResults()
    {
        results_->f_clearResults(nullptr);
        status_->setStringValue(CFSTR(""));
    }

    void f_maximiseScope() { setScope(~ReplaceSearchScope(0)); }
    void f_minimiseScope() { setScope(0); }
    // The options and scope of a new search; the texts and the source stay.
    void f_resetOptionsToDefault()
    {
        const auto defaults = CFRef<ReplaceSearch_XB*>::adopt(ReplaceSearch_XB::init());
        ignoreCase_->setState(defaults->p_ignoreCase() ? NSOnState : NSOffState);
        wholeWord_->setState(defaults->p_matchWholeWord() ? NSOnState : NSOffState);
        setScope(defaults->p_scopeFlags());
    }

    // Replaces in the selected results, else in every listed result, else in what a fresh search
    // finds, once the user confirms.
    void f_performReplace()
    {
        cancelQuietly();
        const auto search = CFRef<ReplaceSearch_XB*>::adopt(newSearch());
        std::vector<NSObject*> targets = results_->p_selectedResults();
        std::size_t listed = results_->p_allResults().size();
        std::vector<CFRef<NSObject*>> found;
        if (listed == 0) {
            const auto fresh = CFRef<ReplaceSearch_XB*>::adopt(search->copy());
            fresh->f_rewind();
            bool matches = false;
            while (NSObject* object = fresh->f_nextObject(&matches))
                if (matches)
                    found.push_back(CFRef<NSObject*>::retain(object));
            for (const auto& object : found)
                targets.push_back(object.get());
            results_->setP_allResults(targets);
            listed = targets.size();
        } else if (targets.empty()) {
            targets = results_->p_allResults();
        }
        const std::string searchText = utf8(search->p_searchString());
        if (targets.empty()) {
            platform::prompts().runAlert({utf8(translated("No results found.").get()),
                                          filledIn("The search for \"%@\" returned 0 results.", {{"%@", searchText}}),
                                          {},
                                          platform::AlertStyle::critical});
            return;
        }
        const platform::Alert confirm{
            utf8(translated("Confirm Replace").get()),
            filledIn("Are you sure you wish to replace \"%1$@\" with \"%2$@\" in %3$i out of %4$i search results?",
                     {{"%1$@", searchText},
                      {"%2$@", utf8(search->p_replaceString())},
                      {"%3$i", std::to_string(targets.size())},
                      {"%4$i", std::to_string(listed)}}),
            {utf8(translated("Replace").get()), utf8(translated("Cancel").get())},
            platform::AlertStyle::informational};
        if (platform::prompts().runAlert(confirm) == 0)
            f_finishReplaceWithResults(*search, targets);
    }

    // Replaces in the results, clears the list, and removes the labels left empty from every
    // timeline that the replacement changed (others keep theirs).
    void f_finishReplaceWithResults(const ReplaceSearch_XB& search, const std::vector<NSObject*>& targets)
    {
        std::vector<CFRef<NSObject*>> kept;
        for (NSObject* target : targets)
            kept.push_back(CFRef<NSObject*>::retain(target));
        std::vector<const void*> values(targets.begin(), targets.end());
        const auto array = CFRef<CFArrayRef>::adopt(
            CFArrayCreate(nullptr, values.data(), static_cast<CFIndex>(values.size()), &kCFTypeArrayCallBacks));
        const auto before = timelineRevisions();
        search.f_doReplaceInResults(array.get());
        clearResults();
        for (const auto& [timeline, revisions] : timelineRevisions()) {
            const auto earlier = std::find_if(before.begin(), before.end(), [&](const auto& entry) { return entry.first == timeline; });
            if (earlier == before.end() || earlier->second != revisions)
                timeline->Permanently_Delete_Empty_XLabels_in_Window();
        }
    }

    template <typename Control>
    Control* add(Control* control)
    {
        content_->addSubview(control);
        if (collecting_)
            collecting_->push_back(control);
        control->release();
        return control;
    }

    NSButton* checkBox(NSRect frame, const char* title, bool on)
    {
        auto* control = add(new NSButton(frame));
        control->setButtonType(NSButtonTypeSwitch);
        control->setTitle(translated(title).get());
        control->setState(on ? NSOnState : NSOffState);
        return control;
    }

    NSTextField* label(NSRect frame, const char* title)
    {
        auto* control = add(new NSTextField(frame));
        control->setStringValue(translated(title).get());
        control->setEditable(false);
        control->setBezeled(false);
        control->setDrawsBackground(false);
        return control;
    }

    NSButton* button(NSRect frame, const char* title, CFStringRef action)
    {
        auto* control = add(new NSButton(frame));
        control->setTitle(translated(title).get());
        control->setTarget(this);
        control->setAction(action);
        return control;
    }

    // The scope column on the right: a heading, a check box per kind of name, then All, None and
    // Defaults.
    void buildScope(ReplaceSearchScope flags)
    {
        const CGFloat left = kWidth - kScopeWidth - kInset;
        CGFloat y = kHeight - kInset - 20;
        label(NSMakeRect(left, y, kScopeWidth, 20), "Replace in:");
        for (const ScopeEntry& entry : kScopeEntries) {
            y -= kScopeRowHeight;
            const CGFloat indent = entry.leading ? 0 : 18;
            scopeBoxes_.push_back(checkBox(NSMakeRect(left + indent, y, kScopeWidth - indent, kScopeRowHeight),
                                           entry.title, (flags & entry.flag) != 0));
        }
        y -= 34;
        const CGFloat width = (kScopeWidth - 8) / 3;
        button(NSMakeRect(left, y, width, 28), "All", kMaximiseScopeAction);
        button(NSMakeRect(left + width + 4, y, width, 28), "None", kMinimiseScopeAction);
        button(NSMakeRect(left + 2 * (width + 4), y, width, 28), "Defaults", kResetOptionsAction);
    }

    // The instance mode: the criteria as rows (Any, All or None of label, label and group, code
    // and note rows), the windows searched and the options.
    void buildInstanceMode(CGFloat top)
    {
        const auto defaults = CFRef<InstanceSearch_XB*>::adopt(InstanceSearch_XB::init());
        const CGFloat editorBottom = top + 26 - kEditorHeight;
        std::vector<CFRef<NSPredicateEditorRowTemplate*>> templates;
        templates.push_back(CFRef<NSPredicateEditorRowTemplate*>::adopt(new NSCompoundPredicateRowTemplate));
        templates.push_back(CFRef<NSPredicateEditorRowTemplate*>::adopt(new RowNameRowTemplate_XB));
        templates.push_back(CFRef<NSPredicateEditorRowTemplate*>::adopt(new LabelRowTemplate_XB));
        templates.push_back(CFRef<NSPredicateEditorRowTemplate*>::adopt(new LabelGroupRowTemplate_XB));
        templates.push_back(CFRef<NSPredicateEditorRowTemplate*>::adopt(new InstanceNoteRowTemplate_XB));
        const auto newRow = CFRef<NSPredicate*>::adopt(newRowPredicate(CFSTR("p_allLabels.name"), NSAnyPredicateModifier));
        editor_ = criteriaEditor(editorBottom, templates, newRow.get(), defaults->p_filter(), buttonColumn_);

        const CGFloat sources = editorBottom - 34;
        label(NSMakeRect(kInset, sources, 90, 22), "Search in:");
        instanceSource_ = popup(NSMakeRect(kInset + 94, sources, 256, 26),
                                {"the front window", "all open windows", "the front timeline", "all open timelines",
                                 "open timelines in folder"});
        instanceSource_->setTarget(this);
        instanceSource_->setAction(kInstanceSourceAction);
        folderPicker_ = add(new FileNSPopUpButton_XB(NSMakeRect(kInset + 356, sources, 300, 26)));
        folderPicker_->setP_canSelectFiles(false);
        instanceOnlySelected_ = checkBox(NSMakeRect(kInset + 662, sources, 220, 22), "Only selected rows", false);
        const CGFloat options = sources - 30;
        optionsContainer(options);
        instanceIgnoreCase_ = checkBox(NSMakeRect(kInset + 94, options, 110, 22), "Ignore case", false);
        instanceIgnoreWhitespace_ = checkBox(NSMakeRect(kInset + 208, options, 160, 22), "Ignore white space", false);
        instanceTrimWhitespace_ = checkBox(NSMakeRect(kInset + 372, options, 160, 22), "Trim white space", false);
        instanceWildcards_ = checkBox(NSMakeRect(kInset + 536, options, 130, 22), "Use wildcards", false);
        button(NSMakeRect(kInset + 680, options - 4, 130, 30), "Reset options", kResetInstanceOptionsAction);
        instanceControlsBottom_ = options - 8;
        showInstanceSearch(*defaults);
    }

    // The criteria editor of a mode over the templates, with a button column beside its rows; held
    // by its scroll view.
    NSPredicateEditor* criteriaEditor(CGFloat bottom, const std::vector<CFRef<NSPredicateEditorRowTemplate*>>& templates,
                                      NSPredicate* newRow, NSPredicate* shown, CFRef<PredicateEditorButtonColumn_XB*>& column)
    {
        auto* scroll = add(new NSScrollView(NSMakeRect(kInset, bottom, kWidth - 2 * kInset, kEditorHeight)));
        auto* editor = new NSPredicateEditor(NSMakeRect(0, 0, kWidth - 2 * kInset - 20, NSPredicateEditor::kRowHeight));
        scroll->setDocumentView(editor);
        editor->release();
        std::vector<NSPredicateEditorRowTemplate*> list;
        for (const auto& rowTemplate : templates) {
            for (NSView* view : rowTemplate->templateViews())
                if (auto* field = dynamic_cast<NSTextField*>(view); field && field->isEditable())
                    field->setFrameSize(NSMakeSize(kValueFieldWidth, field->frame().size.height));
            list.push_back(rowTemplate.get());
        }
        editor->setRowTemplates(list);
        editor->setP_defaultPredicateForNewRow(newRow);
        editor->setFieldTarget_action(this, kReturnAction);
        editor->setObjectValue(shown);
        column = CFRef<PredicateEditorButtonColumn_XB*>::adopt(new PredicateEditorButtonColumn_XB);
        column->setP_predicateEditor(editor);
        return editor;
    }

    // keyPath CONTAINS '' with the modifier; the caller releases it.
    static NSPredicate* newRowPredicate(CFStringRef keyPath, NSComparisonPredicateModifier modifier)
    {
        auto left = CFRef<NSExpression*>::adopt(NSExpression::expressionForKeyPath(keyPath));
        auto right = CFRef<NSExpression*>::adopt(NSExpression::expressionForConstantValue(CFSTR("")));
        return NSComparisonPredicate::initWithLeftExpression(left.get(), right.get(), modifier,
                                                             NSContainsPredicateOperatorType, 0);
    }

    // The text mode: the criteria over sheet cells as rows, the sheets searched, the options, how
    // found text is shown, and the rows around each found cell that Generate copies.
    void buildTextMode(CGFloat top)
    {
        const auto defaults = CFRef<TextSearch_XB*>::adopt(TextSearch_XB::init());
        const CGFloat editorBottom = top + 26 - kEditorHeight;
        std::vector<CFRef<NSPredicateEditorRowTemplate*>> templates;
        templates.push_back(CFRef<NSPredicateEditorRowTemplate*>::adopt(new NSCompoundPredicateRowTemplate));
        templates.push_back(CFRef<NSPredicateEditorRowTemplate*>::adopt(new TextSearchRowTemplate_XB));
        const auto newRow = CFRef<NSPredicate*>::adopt(newRowPredicate(CFSTR("p_cellText"), NSDirectPredicateModifier));
        textEditor_ = criteriaEditor(editorBottom, templates, newRow.get(), defaults->p_filter(), textButtonColumn_);

        const CGFloat sources = editorBottom - 34;
        label(NSMakeRect(kInset, sources, 90, 22), "Search in:");
        textSource_ = popup(NSMakeRect(kInset + 94, sources, 256, 26), {"the front window", "all open windows"});
        const CGFloat options = sources - 30;
        optionsContainer(options);
        textIgnoreCase_ = checkBox(NSMakeRect(kInset + 94, options, 110, 22), "Ignore case", false);
        textIgnoreWhitespace_ = checkBox(NSMakeRect(kInset + 208, options, 160, 22), "Ignore white space", false);
        textTrimWhitespace_ = checkBox(NSMakeRect(kInset + 372, options, 160, 22), "Trim white space", false);
        textWildcards_ = checkBox(NSMakeRect(kInset + 536, options, 130, 22), "Use wildcards", false);
        button(NSMakeRect(kInset + 680, options - 4, 130, 30), "Reset options", kResetTextOptionsAction);
        const CGFloat style = options - 30;
        label(NSMakeRect(kInset, style, 90, 22), "Found text:");
        textAutoclear_ = checkBox(NSMakeRect(kInset + 94, style, 110, 22), "Auto-clear", false);
        textUnderline_ = checkBox(NSMakeRect(kInset + 208, style, 110, 22), "Underline", false);
        textBold_ = checkBox(NSMakeRect(kInset + 322, style, 80, 22), "Bold", false);
        textColour_ = add(new ColourPicker_XB(NSMakeRect(kInset + 406, style - 1, 36, 24)));
        button(NSMakeRect(kInset + 680, style - 4, 130, 30), "Clear formatting", kClearFormattingAction);
        const CGFloat rows = style - 32;
        label(NSMakeRect(kInset, rows, 90, 22), "Rows before:");
        rowsBefore_ = rowCountPopup(NSMakeRect(kInset + 94, rows, 70, 26));
        label(NSMakeRect(kInset + 176, rows, 80, 22), "Rows after:");
        rowsAfter_ = rowCountPopup(NSMakeRect(kInset + 260, rows, 70, 26));
        button(NSMakeRect(kInset + 340, rows - 2, 110, 30), "Generate", kGenerateResultsAction);
        textControlsBottom_ = rows - 8;
        showTextSearch(*defaults);
    }

    // 0 to 20.
    NSPopUpButton* rowCountPopup(NSRect frame)
    {
        auto* control = add(new NSPopUpButton(frame, false));
        for (int count = 0; count <= 20; ++count) {
            auto title = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(std::to_string(count)));
            control->addItemWithTitle(title.get());
        }
        return control;
    }

    // A background behind controls added after it, kept at its loaded size and top edge.
    NSView_XB* backgroundView(NSRect frame, CGFloat grey)
    {
        auto* view = add(new NSView_XB(frame));
        view->setP_solidColour(NSColor::colorWithDeviceWhite_alpha(grey, 1));
        view->setP_minAutoresizeSize(frame.size);
        view->setP_autoresizePinningMask(kNSView_XB_PinTopEdge);
        return view;
    }

    // The box behind the option check boxes of a row at y.
    void optionsContainer(CGFloat y)
    {
        backgroundView(NSMakeRect(kInset + 88, y - 6, kWidth - 2 * kInset - 88, 34), kOptionsGrey);
    }

    NSPopUpButton* popup(NSRect frame, std::initializer_list<const char*> titles)
    {
        auto* control = add(new NSPopUpButton(frame, false));
        for (const char* title : titles)
            control->addItemWithTitle(translated(title).get());
        return control;
    }

    void build()
    {
        window_ = new NSWindow(NSMakeRect(200, 200, kWidth, kHeight),
                               NSWindowStyleMaskTitled | NSWindowStyleMaskClosable | NSWindowStyleMaskResizable);
        window_->setReleasedWhenClosed(true);
        window_->setTitle(translated("Find").get());
        window_->setDelegate(this);
        content_ = new NSView(NSMakeRect(0, 0, kWidth, kHeight));
        NSWindow_setContentView(window_, content_);
        content_->release();

        // The bar ends above the first row of each mode and left of the replace mode's scope column.
        modeBar_ = backgroundView(NSMakeRect(0, kHeight - kInset - 34, kWidth - kScopeWidth - kInset, kInset + 34), kModeBarGrey);
        modeBar_->setAutoresizingMask(NSViewWidthSizable | NSViewMinYMargin);
        instanceModeButton_ = button(NSMakeRect(kInset, kHeight - kInset - 28, 100, 28), "Instances", kInstanceModeAction);
        textModeButton_ = button(NSMakeRect(kInset + 104, kHeight - kInset - 28, 100, 28), "Text", kTextModeAction);
        replaceModeButton_ = button(NSMakeRect(kInset + 208, kHeight - kInset - 28, 100, 28), "Replace", kReplaceModeAction);
        for (NSButton* modeButton : {instanceModeButton_, textModeButton_, replaceModeButton_})
            modeButton->setButtonType(NSButtonTypePushOnPushOff);
        searchesPopup_ = popup(NSMakeRect(kInset + 316, kHeight - kInset - 28, 220, 26), {});
        searchesPopup_->setTarget(this);
        searchesPopup_->setAction(kChooseSearchAction);
        button(NSMakeRect(kInset + 542, kHeight - kInset - 28, 120, 28), "Save Search...", kSaveSearchAction);
        const CGFloat top = kHeight - kInset - 26 - 36;
        collecting_ = &instanceControls_;
        buildInstanceMode(top);
        collecting_ = &textControls_;
        buildTextMode(top);
        collecting_ = &replaceControls_;
        label(NSMakeRect(kInset, top, 90, 22), "Find:");
        field_ = add(new FindTextField(NSMakeRect(kInset + 94, top, 250, 24), [this] { clearResults(); }));
        field_->setTarget(this);
        field_->setAction(kReturnAction);
        field_->setListsCompletionsAbove(true);   // "Replace with" lies under it
        sourcePopup_ = popup(NSMakeRect(kInset + 352, top, 200, 26), {"the front window", "all open windows"});
        label(NSMakeRect(kInset, top - 32, 90, 22), "Replace with:");
        replaceField_ = add(new NSTextField(NSMakeRect(kInset + 94, top - 32, 250, 24)));
        button(NSMakeRect(kInset + 352, top - 34, 70, 30), "Swap", kSwapAction);
        button(NSMakeRect(kInset + 428, top - 34, 100, 30), "Replace", kReplaceAction);
        const auto defaults = CFRef<ReplaceSearch_XB*>::adopt(ReplaceSearch_XB::init());
        ignoreCase_ = checkBox(NSMakeRect(kInset + 304, top - 66, 120, 22), "Ignore case", defaults->p_ignoreCase());
        wholeWord_ = checkBox(NSMakeRect(kInset + 428, top - 66, 170, 22), "Match whole word",
                              defaults->p_matchWholeWord());
        regex_ = checkBox(NSMakeRect(kInset + 602, top - 66, 200, 22), "Regular expression", defaults->p_useRegex());
        regex_->setHidden(hideRegexOption_);
        replaceControlsBottom_ = top - 66 - 8;
        collecting_ = nullptr;
        spinner_ = add(new NSProgressIndicator(NSMakeRect(kInset, 6, 40, 12)));
        spinner_->setIndeterminate(true);
        spinner_->setUsesThreadedAnimation(true);
        spinner_->setHidden(true);
        status_ = label(NSMakeRect(kInset + 44, 1, kWidth - 2 * kInset - 44, 22), "");
        collecting_ = &replaceControls_;
        status_->setStringValue(CFSTR(""));
        buildScope(defaults->p_scopeFlags());
        collecting_ = nullptr;
        for (NSView* control : instanceControls_)
            control->setHidden(true);
        for (NSView* control : textControls_)
            control->setHidden(true);
        f_instanceSourceDidChange();

        NSView* list = results_->view();
        list->setFrame(NSMakeRect(kInset, kStatusHeight, kWidth - kScopeWidth - 3 * kInset, replaceControlsBottom_ - kStatusHeight));
        content_->addSubview(list);
        buildToolbar();
        WINDOW_LIST_PRV__Add_Window(window_, FIND_WINDOW, this, FIND_WINDOW);
    }

    void buildToolbar()
    {
        toolbar_ = CFRef<NSToolbar*>::adopt(new NSToolbar(CFSTR("FindWindowController_XB.toolbar")));
        std::vector<CFStringRef> allowed;
        for (const FindToolbarItem& entry : kToolbarItems) {
            const auto item = CFRef<NSToolbarItem*>::adopt(new NSToolbarItem(entry.identifier));
            item->setLabel(translated(entry.label).get());
            item->setPaletteLabel(item->label());
            auto image = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(entry.image));
            item->setImage(NSImage::imageNamed(image.get()));
            item->setTarget(this);
            item->setAction(entry.action);
            toolbar_->addItem(item.get());
            allowed.push_back(entry.identifier);
        }
        quicksearch_ = CFRef<QuicksearchNSToolbarItem_XB*>::adopt(new QuicksearchNSToolbarItem_XB);
        quicksearch_->setHost(this, kQuicksearchDidFinishAction);
        quicksearch_->p_numFoundButton()->setTarget(this);
        quicksearch_->p_numFoundButton()->setAction(kQuicksearchMovieAction);
        toolbar_->addItem(quicksearch_.get());
        allowed.push_back(QuicksearchToolbarItemIdentifier_XB);
        toolbar_->setAllowedItemIdentifiers(allowed);
        window_->setToolbar(toolbar_.get());
        f_validateToolbarItems();
    }

    // The start/stop item shows "Cancel Search" 0.5 s after a search starts (not at all when it
    // ends sooner), and "Search" again when it ends.
    void setStartStopRunning(bool running)
    {
        if (cancelShowTimer_) {
            cancelShowTimer_->invalidate();
            cancelShowTimer_ = {};
        }
        if (running) {
            cancelShowTimer_ = CFRef<NSTimer*>::retain(NSTimer::scheduledTimerWithTimeInterval(
                kCancelShowSeconds, false, [this](NSTimer*) { showStartStop(true); }));
            return;
        }
        showStartStop(false);
    }
    void showStartStop(bool running)
    {
        NSToolbarItem* item = toolbar_->itemWithIdentifier(kToolbarItems[0].identifier);
        item->setLabel(translated(running ? "Cancel Search" : "Search").get());
        auto image = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(running ? "icon-stop" : "icon-search"));
        item->setImage(NSImage::imageNamed(image.get()));
    }

    void f_validateToolbarItems()
    {
        if (quicksearch_)
            quicksearch_->validate();
        const bool any = !results_->hasNoResults();
        for (const FindToolbarItem& entry : kToolbarItems)
            if (entry.needsResults)
                toolbar_->itemWithIdentifier(entry.identifier)->setEnabled(any);
    }

    int mode_ = kReplaceMode;
    SavedSearchList_XB saved_;
    SavedSearchList_XB recent_;
    CFRef<Search_XB*> running_;   // the search the runner walks a copy of
    NSPopUpButton* searchesPopup_ = nullptr;
    std::vector<NSView*>* collecting_ = nullptr;   // while building: the list of the mode's controls
    std::vector<NSView*> instanceControls_;
    std::vector<NSView*> replaceControls_;
    NSView_XB* modeBar_ = nullptr;
    NSButton* instanceModeButton_ = nullptr;
    NSButton* replaceModeButton_ = nullptr;
    NSButton* textModeButton_ = nullptr;
    std::vector<NSView*> textControls_;
    NSPredicateEditor* textEditor_ = nullptr;   // held by its scroll view
    CFRef<PredicateEditorButtonColumn_XB*> textButtonColumn_;
    CGFloat textControlsBottom_ = 0;
    NSPopUpButton* textSource_ = nullptr;
    NSButton* textIgnoreCase_ = nullptr;
    NSButton* textIgnoreWhitespace_ = nullptr;
    NSButton* textTrimWhitespace_ = nullptr;
    NSButton* textWildcards_ = nullptr;
    NSButton* textAutoclear_ = nullptr;
    NSButton* textUnderline_ = nullptr;
    NSButton* textBold_ = nullptr;
    NSColorWell* textColour_ = nullptr;
    NSPopUpButton* rowsBefore_ = nullptr;
    NSPopUpButton* rowsAfter_ = nullptr;
    NSPredicateEditor* editor_ = nullptr;   // held by its scroll view
    CFRef<PredicateEditorButtonColumn_XB*> buttonColumn_;
    CGFloat instanceControlsBottom_ = 0;
    CGFloat replaceControlsBottom_ = 0;
    NSPopUpButton* instanceSource_ = nullptr;
    NSButton* instanceIgnoreCase_ = nullptr;
    NSButton* instanceIgnoreWhitespace_ = nullptr;
    NSButton* instanceWildcards_ = nullptr;
    NSButton* instanceOnlySelected_ = nullptr;
    NSButton* instanceTrimWhitespace_ = nullptr;
    FileNSPopUpButton_XB* folderPicker_ = nullptr;   // the folder of a folder search, shown for one
    NSWindow* window_ = nullptr;   // released when closed
    NSView* content_ = nullptr;
    NSTextField* field_ = nullptr;
    NSTextField* replaceField_ = nullptr;
    std::vector<NSButton*> scopeBoxes_;
    NSPopUpButton* sourcePopup_ = nullptr;
    NSButton* ignoreCase_ = nullptr;
    NSButton* wholeWord_ = nullptr;
    NSButton* regex_ = nullptr;          // the regular expression option
    bool hideRegexOption_ = true;        // hidden at every start
    CFRef<NSToolbar*> toolbar_;
    CFRef<QuicksearchNSToolbarItem_XB*> quicksearch_;
    CFRef<NSTimer*> cancelShowTimer_;   // shows "Cancel Search" once a search has run 0.5 s
    NSTextField* status_ = nullptr;
    NSProgressIndicator* spinner_ = nullptr;   // spins while a search runs
    bool fastCaching_ = true;   // matches wait in found_ until the search ends
    bool cancelledByWindow_ = false;   // the running search was ended by the window, not the analyst
    CFRef<SearchResultsViewController_XB*> results_;
    CFRef<AsynchSearch_XB*> runner_;
    std::vector<CFRef<NSObject*>> found_;   // matches of the running search, main thread
    CFRef<NSMenu*> menu_;
};

}  // namespace

void Create_new_ns_FIND_Window()
{
    FindWindowController_XB* shown = FindWindowController_XB::front();
    if (!shown || (GetCurrentKeyModifiers() & optionKey))
        shown = new FindWindowController_XB;   // released when its window closes
    NSWindow* window = shown->window();
    if (window->isMiniaturized())
        window->deminiaturize();
    if (window->canBecomeKeyWindow())
        window->makeKeyAndOrderFront();
}

SearchResultsViewController_XB* Find_Window_Results()
{
    return FindWindowController_XB::front() ? FindWindowController_XB::front()->results() : nullptr;
}

NSTextField* Find_Window_Instance_Field()
{
    return FindWindowController_XB::front() ? FindWindowController_XB::front()->instanceField() : nullptr;
}

bool Find_Window_Start_Search(const char* text, int source, bool ignoreCase, bool wholeWord)
{
    if (!FindWindowController_XB::front())
        return false;
    auto value = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
    FindWindowController_XB::front()->setCriteria(value.get(), source, ignoreCase, wholeWord);
    FindWindowController_XB::front()->start();
    return true;
}

bool Find_Window_Set_Replace_Criteria(const char* text, const char* replacement, int source, bool ignoreCase,
                                      bool wholeWord)
{
    if (!FindWindowController_XB::front())
        return false;
    auto value = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
    auto replaced = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(replacement));
    FindWindowController_XB::front()->setCriteria(value.get(), source, ignoreCase, wholeWord);
    FindWindowController_XB::front()->setReplacement(replaced.get());
    return true;
}

bool Find_Window_Perform(const char* action)
{
    if (!FindWindowController_XB::front())
        return false;
    auto name = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(action));
    return FindWindowController_XB::front()->tryToPerform_with(name.get(), nullptr);
}

UInt64 Find_Window_Scope()
{
    return FindWindowController_XB::front() ? FindWindowController_XB::front()->scope() : 0;
}

QuicksearchNSToolbarItem_XB* Find_Window_Quicksearch()
{
    return FindWindowController_XB::front() ? FindWindowController_XB::front()->quicksearch() : nullptr;
}

NSTextField* Find_Window_Replace_Find_Field()
{
    return FindWindowController_XB::front() ? FindWindowController_XB::front()->replaceFindField() : nullptr;
}

NSTextField* Find_Window_Replace_With_Field()
{
    return FindWindowController_XB::front() ? FindWindowController_XB::front()->replaceWithField() : nullptr;
}

NSPredicateEditor* Find_Window_Criteria_Editor()
{
    return FindWindowController_XB::front() ? FindWindowController_XB::front()->editor() : nullptr;
}

NSToolbarItem* Find_Window_Toolbar_Item(const char* identifier)
{
    if (!FindWindowController_XB::front())
        return nullptr;
    auto name = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(identifier));
    return FindWindowController_XB::front()->toolbar()->itemWithIdentifier(name.get());
}

bool Find_Window_Is_Searching()
{
    return FindWindowController_XB::front() && FindWindowController_XB::front()->isSearching();
}

std::string Find_Window_Status()
{
    return FindWindowController_XB::front() ? FindWindowController_XB::front()->status() : std::string();
}

bool Find_Window_Is_Spinning()
{
    return FindWindowController_XB::front() && FindWindowController_XB::front()->isSpinning();
}

bool Find_Window_Set_Instance_Criteria(const char* text, int key, int comparison, int source)
{
    if (!FindWindowController_XB::front())
        return false;
    auto value = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
    FindWindowController_XB::front()->setInstanceCriteria(value.get(), key, comparison, source);
    return true;
}

int Find_Window_Mode()
{
    return FindWindowController_XB::front() ? FindWindowController_XB::front()->mode() : -1;
}

std::vector<std::string> Find_Window_Search_Titles()
{
    return FindWindowController_XB::front() ? FindWindowController_XB::front()->searchTitles() : std::vector<std::string>{};
}

bool Find_Window_Choose_Search(int index)
{
    return FindWindowController_XB::front() && FindWindowController_XB::front()->chooseSearch(index);
}

bool Find_Window_Set_Text_Criteria(const char* text, int key, int comparison, int source, int before, int after)
{
    if (!FindWindowController_XB::front())
        return false;
    auto value = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
    FindWindowController_XB::front()->setTextCriteria(value.get(), key, comparison, source, before, after);
    return true;
}

TextSearch_XB* Find_Window_Copy_Text_Search()
{
    return FindWindowController_XB::front() ? FindWindowController_XB::front()->copyTextSearch() : nullptr;
}

InstanceSearch_XB* Find_Window_Copy_Instance_Search()
{
    return FindWindowController_XB::front() ? FindWindowController_XB::front()->copyInstanceSearch() : nullptr;
}

FileNSPopUpButton_XB* Find_Window_Folder_Picker()
{
    return FindWindowController_XB::front() ? FindWindowController_XB::front()->folderPicker() : nullptr;
}
