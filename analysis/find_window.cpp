#include "analysis/find_window.h"

#include "analysis/search/async_search.h"
#include "analysis/search/replace_search.h"
#include "analysis/search/search_results_view.h"
#include "core/translation.h"
#include "core/window_types.h"
#include "platform/appkit/controls.h"
#include "platform/appkit/menu.h"
#include "platform/appkit/view.h"
#include "platform/appkit/window.h"
#include "ui/window_registry.h"

#include <string>
#include <vector>

namespace {

constexpr CGFloat kWidth = 640;
constexpr CGFloat kHeight = 440;
constexpr CGFloat kInset = 12;
constexpr CGFloat kControlsHeight = 84;
const CFStringRef kStartStopAction = CFSTR("startOrStopSearch:");
const CFStringRef kRemoveSelectedAction = CFSTR("removeSelectedResults:");

CFRef<CFStringRef> translated(const char* english)
{
    auto source = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(english));
    return CFRef<CFStringRef>::retain(KQTranslate(source.get(), nullptr));
}

ReplaceSearch_XB* newReplaceSearch(CFStringRef text, SInt32 source, bool ignoreCase, bool wholeWord)
{
    ReplaceSearch_XB* search = ReplaceSearch_XB::init();
    search->setP_searchString(text);
    search->setP_searchSource(source);
    search->setP_ignoreCase(ignoreCase);
    search->setP_matchWholeWord(wholeWord);
    return search;
}

class FindWindowController_XB final : public NSResponder,
                                      public NSWindowDelegate,
                                      public AsynchSearchDelegate_XB,
                                      public SearchResultsViewControllerDelegate_XB {
public:
    static FindWindowController_XB* current;

    FindWindowController_XB()
        : results_(CFRef<SearchResultsViewController_XB*>::adopt(SearchResultsViewController_XB::init())),
          runner_(CFRef<AsynchSearch_XB*>::adopt(AsynchSearch_XB::init()))
    {
        build();
        results_->setP_delegate(this);
        current = this;
    }

    CFTypeID typeID() const override { return 0x46574E44; }   // 'FWND'

    NSWindow* window() const { return window_; }
    SearchResultsViewController_XB* results() const { return results_.get(); }
    bool isSearching() const { return runner_->p_isRunning(); }

    void start(CFStringRef text, SInt32 source, bool ignoreCase, bool wholeWord)
    {
        field_->setStringValue(text);
        sourcePopup_->selectItemAtIndex(source - 1);
        ignoreCase_->setState(ignoreCase ? NSOnState : NSOffState);
        wholeWord_->setState(wholeWord ? NSOnState : NSOffState);
        startOrStop();
    }

    bool tryToPerform_with(CFStringRef action, NSObject* sender) override
    {
        if (action && CFEqual(action, kStartStopAction)) {
            startOrStop();
            return true;
        }
        if (action && CFEqual(action, kRemoveSelectedAction)) {
            results_->f_removeResults(results_->p_selectedResults());
            return true;
        }
        return NSResponder::tryToPerform_with(action, sender);
    }

    void f_searchDidBegin(AsynchSearch_XB*) override
    {
        results_->f_clearResults(nullptr);
        found_.clear();
        startStop_->setTitle(translated("Stop").get());
        status_->setStringValue(translated("Searching...").get());
    }

    void f_searchFoundObject(AsynchSearch_XB*, NSObject* object) override
    {
        found_.push_back(CFRef<NSObject*>::retain(object));
    }

    void f_searchDidEnd(AsynchSearch_XB*, bool) override
    {
        std::vector<NSObject*> all;
        for (const auto& object : found_)
            all.push_back(object.get());
        results_->setP_allResults(all);
        found_.clear();
        for (NSObject* result : results_->p_allResults())
            if (p_searchResultIsStillAvailable(result))
                setP_searchResultIsSelected(result, true);
        startStop_->setTitle(translated("Search").get());
        auto format = translated("Found %i results");
        auto text = CFRef<CFStringRef>::adopt(
            CFStringCreateWithFormat(nullptr, nullptr, format.get(), static_cast<int>(results_->p_numResults())));
        status_->setStringValue(text.get());
    }

    // "Remove selected results from list" for an item whose row is selected; nothing otherwise.
    NSMenu* f_contextMenuForSearchResult(NSObject* item) override
    {
        if (!item || !results_->f_resultOrGroupIsSelected(item))
            return nullptr;
        menu_ = CFRef<NSMenu*>::adopt(new NSMenu(CFSTR("SearchResultMenu")));
        NSMenuItem* remove = menu_->addItemWithTitle_action_keyEquivalent(
            translated("Remove selected results from list").get(), kRemoveSelectedAction, CFSTR(""));
        remove->setTarget(this);
        return menu_.get();
    }

    void windowWillClose(NSWindow*) override
    {
        runner_->setP_delegate(nullptr);
        runner_->f_cancel();
        results_->setP_delegate(nullptr);
        results_->f_destroy();
        current = nullptr;
        release();
    }

private:
    void startOrStop()
    {
        if (runner_->p_isRunning()) {
            runner_->f_cancel();
            return;
        }
        CFStringRef text = field_->stringValue();
        const auto source = static_cast<SInt32>(sourcePopup_->indexOfSelectedItem() + 1);
        auto made = CFRef<ReplaceSearch_XB*>::adopt(newReplaceSearch(
            text, source, ignoreCase_->state() == NSOnState, wholeWord_->state() == NSOnState));
        auto search = CFRef<Search_XB*>::adopt(made->copy());
        if (search)
            runner_->f_startSearch(search.get(), this);
    }

    template <typename Control>
    Control* add(Control* control)
    {
        content_->addSubview(control);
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

        const CGFloat top = kHeight - kInset - 26;
        field_ = add(new NSTextField(NSMakeRect(kInset, top, 300, 24)));
        field_->setTarget(this);
        field_->setAction(kStartStopAction);
        sourcePopup_ = popup(NSMakeRect(kInset + 308, top, 200, 26), {"the front window", "all open windows"});
        const auto defaults = CFRef<ReplaceSearch_XB*>::adopt(ReplaceSearch_XB::init());
        ignoreCase_ = checkBox(NSMakeRect(kInset + 310, top - 32, 130, 22), "Ignore case", defaults->p_ignoreCase());
        wholeWord_ = checkBox(NSMakeRect(kInset + 444, top - 32, 170, 22), "Match whole word",
                              defaults->p_matchWholeWord());
        startStop_ = add(new NSButton(NSMakeRect(kInset, top - 34, 90, 30)));
        startStop_->setTitle(translated("Search").get());
        startStop_->setTarget(this);
        startStop_->setAction(kStartStopAction);
        status_ = add(new NSTextField(NSMakeRect(kInset + 100, top - 32, 200, 22)));
        status_->setEditable(false);
        status_->setBezeled(false);
        status_->setDrawsBackground(false);

        NSView* list = results_->view();
        list->setFrame(NSMakeRect(kInset, kInset, kWidth - 2 * kInset, kHeight - kControlsHeight - kInset));
        content_->addSubview(list);
        WINDOW_LIST_PRV__Add_Window(window_, FIND_WINDOW, this, FIND_WINDOW);
    }

    NSWindow* window_ = nullptr;   // released when closed
    NSView* content_ = nullptr;
    NSTextField* field_ = nullptr;
    NSPopUpButton* sourcePopup_ = nullptr;
    NSButton* ignoreCase_ = nullptr;
    NSButton* wholeWord_ = nullptr;
    NSButton* startStop_ = nullptr;
    NSTextField* status_ = nullptr;
    CFRef<SearchResultsViewController_XB*> results_;
    CFRef<AsynchSearch_XB*> runner_;
    std::vector<CFRef<NSObject*>> found_;
    CFRef<NSMenu*> menu_;
};

FindWindowController_XB* FindWindowController_XB::current = nullptr;

}  // namespace

void Create_new_ns_FIND_Window()
{
    if (!FindWindowController_XB::current)
        new FindWindowController_XB;   // released when its window closes
    FindWindowController_XB::current->window()->makeKeyAndOrderFront();
}

SearchResultsViewController_XB* Find_Window_Results()
{
    return FindWindowController_XB::current ? FindWindowController_XB::current->results() : nullptr;
}

bool Find_Window_Start_Search(const char* text, int source, bool ignoreCase, bool wholeWord)
{
    if (!FindWindowController_XB::current)
        return false;
    auto value = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
    FindWindowController_XB::current->start(value.get(), source, ignoreCase, wholeWord);
    return true;
}

bool Find_Window_Is_Searching()
{
    return FindWindowController_XB::current && FindWindowController_XB::current->isSearching();
}
