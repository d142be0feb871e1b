#include "analysis/find_window.h"
#include "platform/appkit/input_injection.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/toolbox/events.h"
#include "analysis/search/replace_search.h"
#include "analysis/search/search_results_view.h"
#include "analysis/search/replaceable_items.h"
#include "codewindow/code_link.h"
#include "codewindow/shown_code_window.h"
#include "objects/instance_label.h"
#include "objects/timeline_fixture.h"
#include "support/environment.h"
#include "support/cf_text.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

using testsupport::cfText;

namespace {

std::string text(CFStringRef string)
{
    return string ? CFStringToUTF8(string) : std::string("(nil)");
}

CFRef<ReplaceSearch_XB*> makeSearch(const char* find, const char* replace, bool ignoreCase, bool wholeWord,
                                    bool regex = false)
{
    auto search = CFRef<ReplaceSearch_XB*>::adopt(ReplaceSearch_XB::init());
    search->setP_searchString(cfText(find).get());
    search->setP_replaceString(cfText(replace).get());
    search->setP_ignoreCase(ignoreCase);
    search->setP_matchWholeWord(wholeWord);
    search->setP_useRegex(regex);
    return search;
}

// Found items kept as a result list does: retained until the list goes.
class Results {
public:
    void add(NSObject* item) { CFArrayAppendValue(items_.get(), item); }
    CFArrayRef get() const { return items_.get(); }
    CFIndex count() const { return CFArrayGetCount(items_.get()); }

private:
    CFRef<CFMutableArrayRef> items_ = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
};

TEST(ReplaceSearchText, MatchesAndReplacesByTheOptions)
{
    struct Case {
        const char* find;
        const char* replace;
        bool ignoreCase;
        bool wholeWord;
        bool regex;
        const char* text;
        bool matches;
        const char* replaced;
    };
    const Case cases[] = {
        {"Goal", "Try", false, true, false, "Goal", true, "Try"},
        {"Goal", "Try", false, true, false, "Goal kick", false, "Goal kick"},
        {"Goal", "Try", false, true, false, "goal", false, "goal"},
        {"Goal", "Try", true, true, false, "GOAL", true, "Try"},
        {"goal", "try", false, false, false, "goal to goal", true, "try to try"},
        {"goal", "try", true, false, false, "Goal to GOAL", true, "try to try"},
        {"aa", "b", false, false, false, "aaa", true, "ba"},
        {"", "x", false, false, false, "anything", false, "anything"},
        {"Goal", "x", false, false, false, "", false, ""},
        {"([a-z]+) ([a-z]+)", "\\2 \\1", false, false, true, "left right, up down", true, "right left, up down"},
        {"(x)?(b)", "[\\1]", false, false, true, "abc", true, "a[]c"},
        {"GOAL", "try", true, false, true, "a goal", true, "a try"},
        {"(", "x", false, false, true, "(", false, "("},
        {"(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)", "\\10", false, false, true, "abcdefghij", true, "a0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.find) + " in " + c.text);
        const auto search = makeSearch(c.find, c.replace, c.ignoreCase, c.wholeWord, c.regex);
        const auto subject = cfText(c.text);
        EXPECT_EQ(search->f_stringMeetsCriteria(subject.get()), c.matches);
        EXPECT_EQ(text(search->f_doReplaceInString(subject.get())), c.replaced);
    }
    EXPECT_EQ(makeSearch("a", "b", false, false)->f_doReplaceInString(nullptr), nullptr);
}

TEST(ReplaceSearchText, UnrecognisedSourceIsIgnored)
{
    const auto search = makeSearch("a", "b", false, true);
    search->setP_searchSource(kReplaceSearchSourceAllWindows);
    search->setP_searchSource(5);
    EXPECT_EQ(search->p_searchSource(), kReplaceSearchSourceAllWindows);
}

// Writes the fields of a replace search under its class name, with any search source.
class ForgedSearch : public NSObject, public NSCoding {
public:
    explicit ForgedSearch(SInt64 source) : source_(source) {}
    CFTypeID typeID() const override { return 0; }
    const char* classNameForKeyedArchiver() const override { return "ReplaceSearch_XB"; }
    void encodeWithCoder(NSCoder* coder) const override
    {
        coder->encodeInt64_forKey(source_, CFSTR("ReplaceSearch_XB.SEARCH_SOURCE_CODING_KEY"));
        coder->encodeObject_forKey(CFSTR("Goal"), CFSTR("ReplaceSearch_XB.SEARCH_STRING_CODING_KEY"));
    }

private:
    SInt64 source_;
};

NSObject* decoded(const NSObject* root, std::initializer_list<const NSKeyedArchiveClass*> allowed)
{
    const auto data = CFRef<CFDataRef>::adopt(NSKeyedArchiver::archivedDataWithRootObject(root, nullptr));
    return NSKeyedUnarchiver::unarchivedObjectOfClasses(allowed, data.get(), nullptr);
}

TEST(ReplaceSearchArchive, RoundTripKeepsTheCriteriaAndDropsTheExpressionFlag)
{
    NSAutoreleasePool pool;
    const auto search = makeSearch("(a)", "b", true, false, true);
    search->setP_searchSource(kReplaceSearchSourceAllWindows);
    search->setP_scopeFlags(MatrixWindows_ReplaceSearchScope_XB | Notes_Timelines_ReplaceSearchScope_XB);

    auto* restored = dynamic_cast<ReplaceSearch_XB*>(decoded(search.get(), {&ReplaceSearch_XB::archiveClass()}));
    ASSERT_NE(restored, nullptr);
    EXPECT_TRUE(restored->isEqual(search.get()));
    EXPECT_FALSE(restored->p_useRegex());
    EXPECT_EQ(restored->p_scopeFlags(), search->p_scopeFlags());
    EXPECT_EQ(text(restored->p_replaceString()), "b");

    const auto copy = CFRef<ReplaceSearch_XB*>::adopt(search->copy());
    EXPECT_TRUE(copy->isEqual(search.get()));
    EXPECT_TRUE(copy->p_useRegex());

    search->setP_scopeFlags(kReplaceSearchDefaultScope);
    EXPECT_FALSE(copy->isEqual(search.get()));
}

TEST(ReplaceSearchArchive, DecodingRefusesOtherClassesAndUnknownSources)
{
    NSAutoreleasePool pool;
    const ForgedSearch forged(5);
    auto* restored = dynamic_cast<ReplaceSearch_XB*>(decoded(&forged, {&ReplaceSearch_XB::archiveClass()}));
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->p_searchSource(), kReplaceSearchSourceFrontWindow);
    EXPECT_EQ(text(restored->p_searchString()), "Goal");
    EXPECT_EQ(text(restored->p_replaceString()), "");
    EXPECT_TRUE(restored->p_matchWholeWord() == false);
    EXPECT_EQ(restored->p_scopeFlags(), 0u);

    const auto search = makeSearch("a", "b", false, true);
    EXPECT_EQ(decoded(search.get(), {&kNSStringArchiveClass}), nullptr);
    const auto link = CFRef<CWLink*>::adopt(CWLink::init());
    EXPECT_EQ(decoded(link.get(), {&ReplaceSearch_XB::archiveClass()}), nullptr);
}

// The fixture's rows "Goal", "Shot", "Goal"; the first holds two instances, the second none.
class ReplaceInTimeline : public WrappedTimeline {
protected:
    ReplaceInTimeline() : older_(Timeline_XB::f_timelineWithUnderlyingTimeline(timeline_))
    {
        // A find window starts from the last replace search of the one before it: here from none.
        std::filesystem::remove(std::filesystem::path(platform::preferencesFolder()) / "SearchLastReplace.plist");
        TimelineRow_XB* row = older_->f_rowAtIndex(0);
        first_ = CFRef<TimelineInstance_XB*>::retain(row->f_addInstanceWithStartTime_andEndTime_makeRoom(1, 2, false));
        first_->f_addLabel(KQInstanceLabel::labelWithName_group(CFSTR("Pass"), CFSTR("Pass")));
        first_->f_addLabel(KQInstanceLabel::labelWithName_group(CFSTR("Long"), CFSTR("Pass")));
        first_->setP_instanceNote(CFSTR("Pass"));
        second_ = CFRef<TimelineInstance_XB*>::retain(row->f_addInstanceWithStartTime_andEndTime_makeRoom(3, 4, false));
    }

    // The walk of the timeline: "I" for an instance item, "R<name>" for a row item.
    std::vector<std::string> walk()
    {
        const auto window = CFRef<TimelineReplaceableWindow_XB*>::adopt(TimelineReplaceableWindow_XB::initWithTimeline(older_));
        std::vector<std::string> items;
        while (NSObject* item = window->f_nextObject()) {
            if (auto* row = dynamic_cast<TimelineRowReplaceItem_XB*>(item))
                items.push_back("R" + text(row->p_row()->p_rowName()));
            else
                items.push_back(dynamic_cast<TimelineInstanceReplaceItem_XB*>(item) ? "I" : "?");
        }
        return items;
    }

    std::vector<std::string> labels(TimelineInstance_XB* instance)
    {
        std::vector<std::string> result;
        for (UInt32 i = 0; i < instance->p_numLabels(); ++i) {
            const KQInstanceLabel* label = instance->f_labelAtIndex(i);
            result.push_back(text(label->name()) + "/" + text(label->group()));
        }
        return result;
    }

    NSAutoreleasePool pool_;
    Timeline_XB* older_;
    CFRef<TimelineInstance_XB*> first_;
    CFRef<TimelineInstance_XB*> second_;
};

TEST_F(ReplaceInTimeline, WalkYieldsInstancesBeforeTheirRowAndFollowsDeletions)
{
    EXPECT_EQ(walk(), (std::vector<std::string>{"I", "I", "RGoal", "RShot", "RGoal"}));
    older_->f_rowAtIndex(0)->f_removeInstance(second_.get());
    EXPECT_EQ(walk(), (std::vector<std::string>{"I", "RGoal", "RShot", "RGoal"}));
    closeWindow();
    EXPECT_TRUE(walk().empty());
}

TEST_F(ReplaceInTimeline, ScopeFlagsChooseTheTextsReplaced)
{
    struct Case {
        const char* name;
        ReplaceSearchScope removed;
        std::vector<std::string> labels;
        const char* note;
    };
    const Case cases[] = {
        {"default", 0, {"Kick/Kick", "Long/Kick"}, "Kick"},
        {"groups only", Labels_Timelines_ReplaceSearchScope_XB | Notes_Timelines_ReplaceSearchScope_XB,
         {"Pass/Kick", "Long/Kick"}, "Pass"},
        {"labels only", Groups_Timelines_ReplaceSearchScope_XB, {"Kick/Pass", "Long/Pass"}, "Kick"},
        {"no timelines", Timelines_ReplaceSearchScope_XB, {"Pass/Pass", "Long/Pass"}, "Pass"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto search = makeSearch("Pass", "Kick", false, true);
        search->f_removeScopeFlags(c.removed);
        const auto item = CFRef<TimelineInstanceReplaceItem_XB*>::adopt(TimelineInstanceReplaceItem_XB::initWithInstance(first_.get()));
        EXPECT_EQ(item->f_meetsSearchCriteria(search.get()), c.removed != Timelines_ReplaceSearchScope_XB);
        item->f_performReplaceForSearch(search.get());
        EXPECT_EQ(labels(first_.get()), c.labels);
        EXPECT_EQ(text(first_->p_instanceNote()), c.note);
        const void* restored[] = {item.get()};
        makeSearch("Kick", "Pass", false, true)->f_doReplaceInResults(
            CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, restored, 1, &kCFTypeArrayCallBacks)).get());
    }
}

TEST_F(ReplaceInTimeline, FrontWindowSearchFindsAndReplacesRowNames)
{
    ShowWindow(window_);
    const auto search = makeSearch("goal", "Try", true, true);
    Results found;
    while (NSObject* item = search->f_nextFoundObject())
        found.add(item);
    ASSERT_EQ(found.count(), 2);
    EXPECT_EQ(search->f_nextFoundObject(), nullptr);

    search->f_doReplaceInResults(found.get());
    EXPECT_EQ(text(older_->f_rowAtIndex(0)->p_rowName()), "Try");
    EXPECT_EQ(text(older_->f_rowAtIndex(1)->p_rowName()), "Shot");
    EXPECT_EQ(text(older_->f_rowAtIndex(2)->p_rowName()), "Try");

    search->f_removeScopeFlags(Codes_Timelines_ReplaceSearchScope_XB);
    search->setP_searchString(CFSTR("Try"));
    search->f_rewind();
    EXPECT_EQ(search->f_nextFoundObject(), nullptr);

    closeWindow();
    search->f_addScopeFlags(Codes_Timelines_ReplaceSearchScope_XB);
    search->f_doReplaceInResults(found.get());   // results of a closed window write nothing
}

// The find window's Replace: the user confirms the count of targets; a replacement that empties
// a label removes it; selected results alone are replaced; Cancel and a search without results
// change nothing.
TEST_F(ReplaceInTimeline, TheFindWindowReplacesAfterConfirmation)
{
    ShowWindow(window_);
    platform::ScriptedPrompts& prompts = testsupport::scriptedPrompts();
    prompts.reset();
    Create_new_ns_FIND_Window();
    const auto closeFind = [] {
        for (NSWindow* window : NSWindow::windows())
            if (text(window->title()) == "Find")
                window->close();
    };

    ASSERT_TRUE(Find_Window_Set_Replace_Criteria("Nothing", "x", 2));
    prompts.queueAnswer(0);
    ASSERT_TRUE(Find_Window_Perform("f_performReplace:"));
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.shown()[0].alert.messageText, "No results found.");
    EXPECT_EQ(prompts.shown()[0].alert.informativeText, "The search for \"Nothing\" returned 0 results.");

    ASSERT_TRUE(Find_Window_Set_Replace_Criteria("goal", "Try", 2, true));
    prompts.queueAnswer(1);   // Cancel
    ASSERT_TRUE(Find_Window_Perform("f_performReplace:"));
    ASSERT_EQ(prompts.shown().size(), 2u);
    EXPECT_EQ(prompts.shown()[1].alert.messageText, "Confirm Replace");
    EXPECT_EQ(prompts.shown()[1].alert.informativeText,
              "Are you sure you wish to replace \"goal\" with \"Try\" in 2 out of 2 search results?");
    EXPECT_EQ(text(older_->f_rowAtIndex(0)->p_rowName()), "Goal");
    ASSERT_EQ(Find_Window_Results()->p_numResults(), 2u) << "the found results stay listed";

    // Of the two listed rows, the selected one alone.
    NSOutlineView* outline = Find_Window_Results()->p_outlineView();
    Find_Window_Results()->f_expandAllGroups(nullptr);
    outline->userSelectedRows_({1});
    prompts.queueAnswer(0);
    ASSERT_TRUE(Find_Window_Perform("f_performReplace:"));
    EXPECT_EQ(prompts.shown()[2].alert.informativeText,
              "Are you sure you wish to replace \"goal\" with \"Try\" in 1 out of 2 search results?");
    EXPECT_EQ(text(older_->f_rowAtIndex(0)->p_rowName()) + text(older_->f_rowAtIndex(2)->p_rowName()), "TryGoal");
    EXPECT_TRUE(Find_Window_Results()->hasNoResults());

    // Emptied labels go; the note and the other label keep what is left.
    ASSERT_TRUE(Find_Window_Set_Replace_Criteria("Pass", "", 2));
    prompts.queueAnswer(0);
    ASSERT_TRUE(Find_Window_Perform("f_performReplace:"));
    EXPECT_EQ(labels(first_.get()), std::vector<std::string>{"Long/"});
    EXPECT_EQ(prompts.unexpectedCount(), 0);
    closeFind();
    prompts.reset();
}

TEST_F(ReplaceInTimeline, TheFrontWindowIsTheOneBehindTheFindWindow)
{
    ShowWindow(window_);
    SelectWindow(window_);
    Create_new_ns_FIND_Window();
    ASSERT_TRUE(Find_Window_Set_Replace_Criteria("goal", "Try", kReplaceSearchSourceFrontWindow, true));
    ASSERT_TRUE(Find_Window_Perform("startOrStopSearch:"));
    ASSERT_TRUE(testsupport::runUntil([] { return !Find_Window_Is_Searching(); }));
    EXPECT_EQ(Find_Window_Results()->p_numResults(), 2u);
    for (NSWindow* window : NSWindow::windows())
        if (text(window->title()) == "Find")
            window->close();
}

TEST_F(ReplaceInTimeline, TheFindWindowsScopeButtonsAndSwap)
{
    ShowWindow(window_);
    Create_new_ns_FIND_Window();
    EXPECT_EQ(Find_Window_Scope(), kReplaceSearchDefaultScope);
    EXPECT_EQ(Find_Window_Scope(), 261247u);
    ASSERT_TRUE(Find_Window_Perform("f_minimiseScope:"));
    EXPECT_EQ(Find_Window_Scope(), 0u);
    ASSERT_TRUE(Find_Window_Perform("f_maximiseScope:"));
    EXPECT_EQ(Find_Window_Scope(), 8387839u);
    ASSERT_TRUE(Find_Window_Perform("f_resetOptionsToDefault:"));
    EXPECT_EQ(Find_Window_Scope(), 261247u);

    // Swapping the texts: a search then finds what was the replacement.
    ASSERT_TRUE(Find_Window_Set_Replace_Criteria("Nothing", "Shot", 2));
    ASSERT_TRUE(Find_Window_Perform("f_swapSearchAndReplaceText:"));
    ASSERT_TRUE(Find_Window_Perform("startOrStopSearch:"));
    ASSERT_TRUE(testsupport::runUntil([] { return !Find_Window_Is_Searching(); }));
    EXPECT_EQ(Find_Window_Results()->p_numResults(), 1u);
    for (NSWindow* window : NSWindow::windows())
        if (text(window->title()) == "Find")
            window->close();
}

TEST_F(ReplaceInTimeline, TheFindWindowShowsTheSearchItHadWhenItClosed)
{
    ShowWindow(window_);
    const auto closeFind = [] {
        for (NSWindow* window : NSWindow::windows())
            if (text(window->title()) == "Find")
                window->close();
    };
    Create_new_ns_FIND_Window();
    ASSERT_TRUE(Find_Window_Set_Replace_Criteria("shot", "Kick", 2, true, true));
    ASSERT_TRUE(Find_Window_Perform("f_minimiseScope:"));
    closeFind();

    Create_new_ns_FIND_Window();
    EXPECT_EQ(Find_Window_Scope(), 0u);
    ASSERT_TRUE(Find_Window_Perform("f_maximiseScope:"));
    ASSERT_TRUE(Find_Window_Perform("startOrStopSearch:"));
    ASSERT_TRUE(testsupport::runUntil([] { return !Find_Window_Is_Searching(); }));
    EXPECT_EQ(Find_Window_Results()->p_numResults(), 1u) << "the text and the ignored case came back";
    ASSERT_TRUE(Find_Window_Perform("f_resetOptionsToDefault:"));   // later find windows start as new
    closeFind();
}

// The regular expression option is hidden at every start; a click on the replace mode's button
// with Control, Option and Command, and only then, shows or hides it.
TEST_F(ReplaceInTimeline, TheRegularExpressionOptionShowsAfterAClickWithThreeModifiers)
{
    ShowWindow(window_);
    const auto regexBox = []() -> NSButton* {
        for (NSWindow* window : NSWindow::windows())
            if (text(window->title()) == "Find")
                for (NSView* view : NSWindow_contentView(window)->subviews())
                    if (auto* box = dynamic_cast<NSButton*>(view); box && text(box->title()) == "Regular expression")
                        return box;
        return nullptr;
    };
    const auto closeFind = [] {
        for (NSWindow* window : NSWindow::windows())
            if (text(window->title()) == "Find")
                window->close();
    };
    Create_new_ns_FIND_Window();
    ASSERT_TRUE(Find_Window_Set_Replace_Criteria("Sh.t", "x", 2, false, false));
    NSButton* regex = regexBox();
    ASSERT_NE(regex, nullptr);
    EXPECT_TRUE(regex->isHidden());

    constexpr UInt16 kCommand = 55, kOption = 58, kControl = 59;
    struct Click {
        std::vector<std::pair<UInt16, UInt32>> keys;
        bool shown;
    };
    const Click clicks[] = {
        {{{kCommand, cmdKey}, {kOption, cmdKey | optionKey}}, false},
        {{{kCommand, cmdKey}, {kOption, cmdKey | optionKey}, {kControl, cmdKey | optionKey | controlKey}}, true},
        {{}, true},
        {{{kCommand, cmdKey}, {kOption, cmdKey | optionKey}, {kControl, cmdKey | optionKey | controlKey}}, false},
    };
    for (const Click& click : clicks) {
        for (const auto& [key, held] : click.keys)
            ASSERT_TRUE(platform::injectKey(key, held, true));
        ASSERT_TRUE(Find_Window_Perform("f_switchToReplaceMode:"));
        for (const auto& [key, held] : click.keys)
            platform::injectKey(key, 0, false);
        EXPECT_EQ(regex->isHidden(), !click.shown) << click.keys.size() << " modifiers";
    }

    regex->setState(NSOnState);
    ASSERT_TRUE(Find_Window_Perform("startOrStopSearch:"));
    ASSERT_TRUE(testsupport::runUntil([] { return !Find_Window_Is_Searching(); }));
    EXPECT_EQ(Find_Window_Results()->p_numResults(), 1u) << "the expression finds the row Shot";
    regex->setState(NSOffState);
    ASSERT_TRUE(Find_Window_Perform("startOrStopSearch:"));
    ASSERT_TRUE(testsupport::runUntil([] { return !Find_Window_Is_Searching(); }));
    EXPECT_EQ(Find_Window_Results()->p_numResults(), 0u);
    closeFind();
}

// Five buttons: code, label, inactive and action buttons named "Pass" / "Pass" with identifier
// "Id", and an inactive button "Other" / "Other" with identifier "Pass".
TEST_F(ReplaceInTimeline, CopyIsWalkedOnAnotherThreadAndReplacedOnTheMainThread)
{
    ShowWindow(window_);
    const auto search = makeSearch("Goal", "Try", false, true);
    const auto copy = CFRef<ReplaceSearch_XB*>::adopt(search->copy());
    Results found;
    std::atomic<bool> done = false;
    std::thread worker([&] {
        NSAutoreleasePool pool;
        while (NSObject* item = copy->f_nextFoundObject())
            found.add(item);
        done = true;
    });
    const bool finished = testsupport::runUntil([&] { return done.load(); });
    worker.join();

    ASSERT_TRUE(finished);
    ASSERT_EQ(found.count(), 2);
    search->f_doReplaceInResults(found.get());
    EXPECT_EQ(text(older_->f_rowAtIndex(0)->p_rowName()), "Try");
    EXPECT_EQ(text(older_->f_rowAtIndex(2)->p_rowName()), "Try");
}

class ReplaceInCodeWindow : public testing::Test {
protected:
    ReplaceInCodeWindow()
    {
        for (CWButtonType type : {CWButtonType_Code, CWButtonType_Label, CWButtonType_Inactive, CWButtonType_Action})
            add(type, CFSTR("Pass"), CFSTR("Id"));
        add(CWButtonType_Inactive, CFSTR("Other"), CFSTR("Pass"));
    }

    void add(CWButtonType type, CFStringRef name, CFStringRef identifier)
    {
        CWButton* button = CWButton::init();
        button->setP_codeButtonType(type);
        button->setP_primaryName(name);
        button->setP_secondaryName(name);
        button->setP_identifier(identifier);
        document_->insertObject_inP_codeButtonsAtIndex(button, document_->countOfP_codeButtons());
        button->release();
    }

    // Walks the document's buttons in order, replaces in those that match; the indexes of the
    // matches.
    std::vector<size_t> replaceInMatches(ReplaceSearch_XB* search)
    {
        const auto window = CFRef<CodeWindow2ReplaceableWindow_XB*>::adopt(
            CodeWindow2ReplaceableWindow_XB::initWithCodeWindowDocV2(document_.get()));
        const auto results = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
        std::vector<size_t> found;
        for (size_t index = 0; NSObject* item = window->f_nextObject(); ++index) {
            EXPECT_EQ(dynamic_cast<CodeButtonSearchAndReplaceItem_XB*>(item)->p_button(),
                      document_->objectInP_codeButtonsAtIndex(index));
            if (dynamic_cast<ReplaceSearchItem_XB*>(item)->f_meetsSearchCriteria(search)) {
                found.push_back(index);
                CFArrayAppendValue(results.get(), item);
            }
        }
        search->f_doReplaceInResults(results.get());
        return found;
    }

    // "<primary>/<secondary>/<identifier>" of each button.
    std::vector<std::string> buttons()
    {
        std::vector<std::string> names;
        for (NSUInteger i = 0; i < document_->countOfP_codeButtons(); ++i) {
            CWButton* button = document_->objectInP_codeButtonsAtIndex(i);
            names.push_back(text(button->p_primaryName()) + "/" + text(button->p_secondaryName()) + "/" +
                            text(button->p_identifier()));
        }
        return names;
    }

    NSAutoreleasePool pool_;
    CFRef<CodeWindowDocument_XB*> document_ = CFRef<CodeWindowDocument_XB*>::adopt(new CodeWindowDocument_XB);
};

TEST_F(ReplaceInCodeWindow, ButtonTypesAndFlagsChooseTheNamesReplaced)
{
    struct Case {
        const char* name;
        ReplaceSearchScope added;
        ReplaceSearchScope removed;
        std::vector<size_t> found;
        std::vector<std::string> after;
    };
    const Case cases[] = {
        {"default", 0, 0, {0, 1},
         {"Kick/Kick/Id", "Kick/Kick/Id", "Pass/Pass/Id", "Pass/Pass/Id", "Other/Other/Pass"}},
        {"inactive titles", InactiveTitles_CodeWindows_ReplaceSearchScope_XB, Codes_CodeWindows_ReplaceSearchScope_XB,
         {1, 2, 3}, {"Pass/Pass/Id", "Kick/Kick/Id", "Kick/Pass/Id", "Kick/Pass/Id", "Other/Other/Pass"}},
        {"identifiers", ButtonIdentifiers_CodeWindows_ReplaceSearchScope_XB,
         Codes_CodeWindows_ReplaceSearchScope_XB | Labels_CodeWindows_ReplaceSearchScope_XB,
         {1, 4}, {"Pass/Pass/Id", "Pass/Kick/Id", "Pass/Pass/Id", "Pass/Pass/Id", "Other/Other/Kick"}},
        {"no code windows", InactiveTitles_CodeWindows_ReplaceSearchScope_XB, CodeWindows_ReplaceSearchScope_XB, {},
         {"Pass/Pass/Id", "Pass/Pass/Id", "Pass/Pass/Id", "Pass/Pass/Id", "Other/Other/Pass"}},
    };
    const auto back = makeSearch("Kick", "Pass", false, true);
    back->f_addScopeFlags(InactiveTitles_CodeWindows_ReplaceSearchScope_XB | ButtonIdentifiers_CodeWindows_ReplaceSearchScope_XB);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto search = makeSearch("Pass", "Kick", false, true);
        search->f_addScopeFlags(c.added);
        search->f_removeScopeFlags(c.removed);
        EXPECT_EQ(replaceInMatches(search.get()), c.found);
        EXPECT_EQ(buttons(), c.after);
        replaceInMatches(back.get());
    }
}

class ReplaceInShownCodeWindow : public ShownCodeWindow {
protected:
    NSAutoreleasePool pool_;
};

TEST_F(ReplaceInShownCodeWindow, FrontWindowSearchReachesTheWindowsDocument)
{
    CWButton* pass = addButton(CFSTR("Pass"), CWButtonType_Code, CGRectMake(0, 0, 80, 30));
    addButton(CFSTR("Tackle"), CWButtonType_Code, CGRectMake(100, 0, 80, 30));
    const auto search = makeSearch("pass", "Kick", true, true);
    Results found;
    int candidates = 0;
    bool matches = false;
    while (NSObject* item = search->f_nextObject(&matches)) {
        ++candidates;
        if (matches)
            found.add(item);
    }
    EXPECT_EQ(candidates, 2);
    ASSERT_EQ(found.count(), 1);
    search->f_doReplaceInResults(found.get());
    EXPECT_EQ(text(pass->p_primaryName()), "Kick");
}

}  // namespace
