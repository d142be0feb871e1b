#include "analysis/find_window.h"
#include "analysis/search/async_search.h"
#include "analysis/search/instance_search.h"
#include "analysis/search/replaceable_items.h"
#include "analysis/search/result_groups.h"
#include "analysis/search/search_results_view.h"
#include "analysis/search/text_search.h"
#include "spreadsheet/sheet_object_view.h"
#include "spreadsheet/spread_sheet.h"
#include "core/main_thread.h"
#include "moviemaking/organiser/organiser_model.h"
#include "core/window_services.h"
#include "objects/instance_label.h"
#include "objects/organiser_wrappers.h"
#include "objects/timeline_fixture.h"
#include "platform/appkit/controls/controls.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/appkit/views/view.h"
#include "platform/appkit/views/window.h"
#include "support/environment.h"
#include "support/cf_text.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTreeView>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

using testsupport::cfText;

namespace {

std::string text(CFStringRef string)
{
    return string ? CFStringToUTF8(string) : std::string("(nil)");
}

// A spreadsheet of texts in a hidden window; column titles "A", "B", ...; columns marked
// unsearchable are skipped. Formatting writes are recorded, with whether they came on the main thread.
class FakeSheet : public Spreadsheet_XB {
public:
    FakeSheet(const char* title, std::vector<std::vector<std::string>> cells, std::vector<bool> searchable = {})
        : cells_(std::move(cells)), searchable_(std::move(searchable)), window_(new NSWindow(300, 200))
    {
        window_->setReleasedWhenClosed(false);
        window_->setTitle(cfText(title).get());
    }
    ~FakeSheet() override
    {
        if (NSWindow::isLive(window_))
            window_->close();
        window_->release();
    }
    CFTypeID typeID() const override { return 0x46534854; }

    const void* p_underlyingSpreadsheet() const override { return this; }
    WindowRef p_windowRef() const override { return window_->windowRef_(); }
    bool p_exists() const override { return NSWindow::isLive(window_); }
    SInt32 p_variantType() const override { return 0; }
    UInt32 p_numRows() const override { return static_cast<UInt32>(cells_.size()); }
    UInt32 p_numCols() const override { return cells_.empty() ? 0 : static_cast<UInt32>(cells_[0].size()); }
    NSString* p_columnTitle(UInt32 column) const override
    {
        return static_cast<NSString*>(const_cast<void*>(CFAutorelease(CFStringCreateWithUTF8(std::string(1, char('A' + column))))));
    }
    bool p_columnCanBeSearched(UInt32 column) const override { return column >= searchable_.size() || searchable_[column]; }
    NSString* p_cellText(UInt32 row, UInt32 column) const override
    {
        return static_cast<NSString*>(const_cast<void*>(CFAutorelease(CFStringCreateWithUTF8(cells_[row][column]))));
    }
    NSString* p_cellScript(UInt32 row, UInt32 column) const override
    {
        auto found = scripts_.find({row, column});
        return found == scripts_.end() ? nullptr
                                       : static_cast<NSString*>(const_cast<void*>(CFAutorelease(CFStringCreateWithUTF8(found->second))));
    }
    void f_clearFormatting(UInt32 row, UInt32 column) override { write(row, column, "clear"); }
    void f_setFormattingForRange(UInt32 row, UInt32 column, CFRange range, bool, bool, const NSColor*) override
    {
        write(row, column, std::to_string(range.location) + "+" + std::to_string(range.length));
    }
    bool p_markedForPlaying(UInt32 row, UInt32 column) const override { return marked_.count({row, column}) != 0; }
    void setP_markedForPlaying(UInt32 row, UInt32 column, bool marked) override
    {
        offMainWrites_ += !core::isMainThread();
        marked ? (void)marked_.insert({row, column}) : (void)marked_.erase({row, column});
    }
    bool p_selected(UInt32 row, UInt32 column) const override { return selected_.count({row, column}) != 0; }
    void setP_selected(UInt32 row, UInt32 column, bool selected) override
    {
        selected ? (void)selected_.insert({row, column}) : (void)selected_.erase({row, column});
    }
    void f_focusCell(UInt32 row, UInt32 column) override { focused_.push_back({row, column}); }
    void f_focusCellText(UInt32, UInt32) override {}

    void close() { window_->close(); }

    std::vector<std::vector<std::string>> cells_;
    std::vector<bool> searchable_;
    std::map<std::pair<UInt32, UInt32>, std::string> scripts_;
    std::map<std::pair<UInt32, UInt32>, std::vector<std::string>> writes_;
    std::set<std::pair<UInt32, UInt32>> marked_;
    std::set<std::pair<UInt32, UInt32>> selected_;
    std::vector<std::pair<UInt32, UInt32>> focused_;
    int offMainWrites_ = 0;

private:
    void write(UInt32 row, UInt32 column, std::string what)
    {
        offMainWrites_ += !core::isMainThread();
        writes_[{row, column}].push_back(std::move(what));
    }
    NSWindow* window_;
};

// The sheets the search sees, front first, for the life of the object.
class VisibleSheets {
public:
    explicit VisibleSheets(std::vector<FakeSheet*> sheets)
    {
        Spreadsheet_XB::setVisibleSpreadsheetsProvider([sheets] {
            std::vector<Spreadsheet_XB*> visible;
            for (FakeSheet* sheet : sheets)
                if (sheet->p_exists())
                    visible.push_back(sheet);
            return visible;
        });
    }
    ~VisibleSheets() { registerVisibleSpreadsheets(); }
};

CFRef<NSPredicate*> comparison(const char* keyPath, NSPredicateOperatorType type, const char* value)
{
    auto left = CFRef<NSExpression*>::adopt(NSExpression::expressionForKeyPath(cfText(keyPath).get()));
    auto right = CFRef<NSExpression*>::adopt(NSExpression::expressionForConstantValue(cfText(value).get()));
    return CFRef<NSPredicate*>::adopt(
        NSComparisonPredicate::initWithLeftExpression(left.get(), right.get(), NSDirectPredicateModifier, type, 0));
}

CFRef<TextSearch_XB*> searchFor(NSPredicate* filter)
{
    auto search = CFRef<TextSearch_XB*>::adopt(TextSearch_XB::init());
    search->setP_filter(filter);
    return search;
}

bool matches(TextSearch_XB* search, const char* cellText, const char* script = nullptr)
{
    CFMutableDictionaryRef values =
        CFDictionaryCreateMutable(nullptr, 2, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
    CFDictionarySetValue(values, CFSTR("p_cellText"), cfText(cellText).get());
    if (script)
        CFDictionarySetValue(values, CFSTR("p_cellScript"), cfText(script).get());
    auto owned = CFRef<CFDictionaryRef>::adopt(values);
    return search->p_realFilter()->evaluateWithObject(owned.get());
}

std::vector<std::string> strings(const TextSearch_XB* search)
{
    std::vector<std::string> result;
    for (const auto& string : search->p_searchStrings())
        result.push_back(text(string.get()));
    return result;
}

TEST(TextSearchFilter, OptionsRewriteTheComparisons)
{
    struct Case {
        const char* name;
        NSPredicateOperatorType type;
        const char* value;
        bool ignoreCase;
        bool wildcards;
        const char* cell;
        bool matches;
    };
    const Case cases[] = {
        {"contains, wildcards on", NSContainsPredicateOperatorType, "a*b", true, true, "xaYYbx", true},
        {"contains, wildcards off", NSContainsPredicateOperatorType, "a*b", true, false, "xaYYbx", false},
        {"contains, wildcards off, literal", NSContainsPredicateOperatorType, "a*b", true, false, "xa*bx", true},
        {"equal, ignore case, literal ?", NSEqualToPredicateOperatorType, "A?C", true, false, "a?c", true},
        {"equal, ignore case, ? is no wildcard", NSEqualToPredicateOperatorType, "A?C", true, false, "abc", false},
        {"equal, ignore case, wildcard", NSEqualToPredicateOperatorType, "A?C", true, true, "abc", true},
        {"equal, case kept", NSEqualToPredicateOperatorType, "Goal", false, false, "goal", false},
        {"like without wildcards is equal", NSLikePredicateOperatorType, "a*c", false, false, "abc", false},
        {"like with wildcards", NSLikePredicateOperatorType, "a*c", false, true, "abbc", true},
        {"begins with, wildcards", NSBeginsWithPredicateOperatorType, "g?a", true, true, "Goal kick", true},
        {"ends with, wildcards", NSEndsWithPredicateOperatorType, "k?ck", true, true, "Goal kick", true},
        {"backslash matches itself", NSEqualToPredicateOperatorType, "a\\b", true, false, "A\\B", true},
        {"white space ignored", NSEqualToPredicateOperatorType, "ab", true, false, " a b ", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto search = searchFor(comparison("p_cellText", c.type, c.value).get());
        search->setP_ignoreCase(c.ignoreCase);
        search->setP_useWildcards(c.wildcards);
        EXPECT_EQ(matches(search.get(), c.cell), c.matches);
        EXPECT_EQ(strings(search.get()), std::vector<std::string>{c.value});
    }
}

TEST(TextSearchFilter, OnlyPlainTextComparisonsGiveStringsToHighlight)
{
    auto byDefault = CFRef<TextSearch_XB*>::adopt(TextSearch_XB::init());
    EXPECT_TRUE(matches(byDefault.get(), "anything"));
    EXPECT_TRUE(strings(byDefault.get()).empty());

    auto kick = comparison("p_cellText", NSContainsPredicateOperatorType, "kick");
    auto notGoal = comparison("p_cellText", NSContainsPredicateOperatorType, "goal");
    auto negated = CFRef<NSPredicate*>::adopt(NSCompoundPredicate::initWithType_subpredicates(NSNotPredicateType, {notGoal.get()}));
    auto script = comparison("p_cellScript", NSContainsPredicateOperatorType, "play");
    auto all = CFRef<NSPredicate*>::adopt(
        NSCompoundPredicate::initWithType_subpredicates(NSAndPredicateType, {kick.get(), negated.get(), script.get()}));
    auto search = searchFor(all.get());
    EXPECT_EQ(strings(search.get()), std::vector<std::string>{"kick"});
    EXPECT_TRUE(search->p_searchingScripts());
    EXPECT_TRUE(matches(search.get(), "free kick", "play()"));
    EXPECT_FALSE(matches(search.get(), "goal kick", "play()"));
    EXPECT_FALSE(matches(search.get(), "free kick"));
}

TEST(TextSearchHighlight, RangesMapBackToTheCellText)
{
    struct Case {
        const char* name;
        const char* sought;
        bool ignoreWhitespace;
        bool trim;
        bool wildcards;
        const char* cell;
        std::vector<std::pair<CFIndex, CFIndex>> ranges;
    };
    const Case cases[] = {
        {"white space removed", "ab", true, true, false, "  a b", {{2, 3}}},
        {"every occurrence, any case", "ab", true, true, false, "AB ab", {{0, 2}, {3, 2}}},
        {"trimmed", "ab", false, true, false, "  xab", {{3, 2}}},
        {"as written", "a b", false, false, false, "xa b", {{1, 3}}},
        {"cell with a wildcard", "ab", true, true, true, "ab?", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto search = searchFor(comparison("p_cellText", NSContainsPredicateOperatorType, c.sought).get());
        search->setP_ignoreWhitespace(c.ignoreWhitespace);
        search->setP_trimWhitespace(c.trim);
        search->setP_useWildcards(c.wildcards);
        std::vector<std::pair<CFIndex, CFIndex>> found;
        for (const CFRange& range : search->f_foundTextRangesInString(cfText(c.cell).get()))
            found.emplace_back(range.location, range.length);
        EXPECT_EQ(found, c.ranges);
    }
}

TEST(TextSearchArchive, CopyKeepsTheSearchAndDefaultsFillWhatIsMissing)
{
    auto search = searchFor(comparison("p_cellText", NSBeginsWithPredicateOperatorType, "Go").get());
    search->setP_searchSource(kTextSearchSourceAllWindows);
    search->setP_useWildcards(true);
    search->setP_bold(false);
    search->setP_color(NSColor::colorWithDeviceRed_green_blue_alpha(0, 0, 1, 1));
    auto copy = CFRef<TextSearch_XB*>::adopt(search->copy());
    ASSERT_NE(copy.get(), nullptr);
    EXPECT_TRUE(copy->isEqual(search.get()));
    EXPECT_EQ(strings(copy.get()), std::vector<std::string>{"Go"});
    search->setP_searchSource(7);
    EXPECT_EQ(search->p_searchSource(), kTextSearchSourceAllWindows);
}

// Two sheets; the walk visits them by model address, row by row, skipping unsearchable columns.
class TextSearchWalk : public testing::Test {
protected:
    TextSearchWalk()
        : stats_(new FakeSheet("Stats", {{"Goal kick", "x", "Goal"}, {"shot", "goal!", "y"}}, {true, true, false})),
          notes_(new FakeSheet("Notes", {{"own goal"}}))
    {
    }
    ~TextSearchWalk() override
    {
        stats_->release();
        notes_->release();
    }

    std::vector<std::string> walk(TextSearch_XB* search)
    {
        std::vector<std::string> found;
        search->f_rewind();
        while (NSObject* object = search->f_nextFoundObject()) {
            auto* cell = dynamic_cast<SearchSpreadsheetCell_XB*>(object);
            found.push_back(text(cell->p_cellText()));
        }
        return found;
    }

    NSAutoreleasePool pool_;
    FakeSheet* stats_;
    FakeSheet* notes_;
};

TEST_F(TextSearchWalk, SourcesOrderAndClosedSheets)
{
    VisibleSheets visible({notes_, stats_});
    auto search = searchFor(comparison("p_cellText", NSContainsPredicateOperatorType, "goal").get());
    const std::vector<std::string> statsTexts{"Goal kick", "goal!"};
    const std::vector<std::string> notesTexts{"own goal"};
    EXPECT_EQ(walk(search.get()), notesTexts);   // the front sheet only

    // All sheets, in the order of their models' addresses.
    search->setP_searchSource(kTextSearchSourceAllWindows);
    const bool statsFirst = stats_->p_underlyingSpreadsheet() < notes_->p_underlyingSpreadsheet();
    std::vector<std::string> all = statsFirst ? statsTexts : notesTexts;
    const std::vector<std::string>& later = statsFirst ? notesTexts : statsTexts;
    all.insert(all.end(), later.begin(), later.end());
    EXPECT_EQ(walk(search.get()), all);

    // A sheet that closes mid-walk is left at once, and the walk goes on with the next one.
    search->f_rewind();
    ASSERT_NE(search->f_nextFoundObject(), nullptr);
    (statsFirst ? stats_ : notes_)->close();
    auto* next = dynamic_cast<SearchSpreadsheetCell_XB*>(search->f_nextFoundObject());
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(text(next->p_cellText()), statsFirst ? "own goal" : "Goal kick");
}

TEST_F(TextSearchWalk, NoVisibleSheetEndsTheWalkAtOnce)
{
    VisibleSheets none({});
    auto search = CFRef<TextSearch_XB*>::adopt(TextSearch_XB::init());
    bool found = true;
    EXPECT_EQ(search->f_nextObject(&found), nullptr);
    EXPECT_FALSE(found);
}

// The worker evaluates a snapshot; the formatting of found and passed cells happens on the main thread.
TEST_F(TextSearchWalk, WorkerWalkWritesFormattingOnTheMainThread)
{
    VisibleSheets visible({stats_, notes_});
    auto search = searchFor(comparison("p_cellText", NSContainsPredicateOperatorType, "goal").get());
    search->setP_searchSource(kTextSearchSourceAllWindows);

    struct Collector : AsynchSearchDelegate_XB {
        void f_searchFoundObject(AsynchSearch_XB*, NSObject* object) override
        {
            found.push_back(CFRef<NSObject*>::retain(object));
        }
        void f_searchDidEnd(AsynchSearch_XB*, bool) override { ended = true; }
        std::vector<CFRef<NSObject*>> found;
        bool ended = false;
    } collector;
    auto runner = CFRef<AsynchSearch_XB*>::adopt(AsynchSearch_XB::init());
    auto copy = CFRef<TextSearch_XB*>::adopt(search->copy());
    ASSERT_TRUE(runner->f_startSearch(copy.get(), &collector));
    EXPECT_FALSE(runner->f_startSearch(copy.get(), &collector));
    ASSERT_TRUE(testsupport::runUntil([&] { return collector.ended; }));

    EXPECT_EQ(collector.found.size(), 3u);
    EXPECT_EQ(stats_->offMainWrites_ + notes_->offMainWrites_, 0);
    using Writes = std::vector<std::string>;
    EXPECT_EQ((stats_->writes_[{0, 0}]), (Writes{"clear", "0+4"}));
    EXPECT_EQ((stats_->writes_[{0, 1}]), Writes{"clear"});
    EXPECT_EQ((stats_->writes_[{1, 1}]), (Writes{"clear", "0+4"}));
    EXPECT_EQ(stats_->writes_.count({0, 2}), 0u);   // unsearchable column
    EXPECT_EQ(stats_->marked_, (std::set<std::pair<UInt32, UInt32>>{{0, 0}, {1, 1}}));
}

// ---- Result groups and the results list

// A timeline with instances "Attack # 1, Outcome ▸ Goal, Fast" and "Attack # 2" in its first row,
// and a sheet; the results list shows them under their windows.
class SearchResults : public WrappedTimeline {
protected:
    SearchResults()
        : older_(Timeline_XB::f_timelineWithUnderlyingTimeline(timeline_)),
          sheet_(new FakeSheet("Stats", {{"goal"}, {"own goal"}})),
          list_(CFRef<SearchResultsViewController_XB*>::adopt(SearchResultsViewController_XB::init()))
    {
        ShowWindow(window_);
        TimelineRow_XB* row = older_->f_rowAtIndex(0);
        row->setP_rowName(CFSTR("Attack"));
        TimelineInstance_XB* first = row->f_addInstanceWithStartTime_andEndTime_makeRoom(1, 2, false);
        first->f_addLabel(KQInstanceLabel::labelWithName_group(CFSTR("Goal"), CFSTR("Outcome")));
        first->f_addLabel(KQInstanceLabel::labelWithName_group(CFSTR("Fast"), nullptr));
        row->f_addInstanceWithStartTime_andEndTime_makeRoom(3, 4, false);
        for (UInt32 index = 0; index < 2; ++index)
            instances_.push_back(CFRef<TimelineInstance_XB*>::adopt(TimelineInstance_XB::initWithInstanceIndex_ofRow_ofTimeline(index, 0, older_)));
        for (UInt32 row = 0; row < 2; ++row)
            cells_.push_back(CFRef<SearchSpreadsheetCell_XB*>::adopt(
                SearchSpreadsheetCell_XB::initWithSpreadsheet_f_row_column_findInScript(sheet_, row, 0, false)));
        list_->view();
    }
    ~SearchResults() override
    {
        list_->f_destroy();
        sheet_->release();
    }

    // Each row of the list: its text, indented by its level.
    std::vector<std::string> rows()
    {
        std::vector<std::string> shown;
        NSOutlineView* outline = list_->p_outlineView();
        for (NSInteger row = 0; row < outline->numberOfRows(); ++row)
            shown.push_back(std::string(2 * static_cast<size_t>(outline->levelForRow(row)), ' ') +
                            text(list_->outlineView_objectValueForItem(outline, outline->itemAtRow(row))));
        return shown;
    }

    void select(std::vector<NSUInteger> rows)
    {
        list_->p_outlineView()->userSelectedRows_(std::move(rows));
    }

    void pressKey(UInt16 keyCode, NSEventModifierFlags flags = 0)
    {
        list_->p_outlineView()->userPressedKey_(NSEvent::keyEventWithType(NSEventTypeKeyDown, flags, CFSTR(""), CFSTR(""), false, keyCode));
    }

    std::string timelineGroup()
    {
        const auto group = CFRef<TimelineResultGroup_XB*>::adopt(TimelineResultGroup_XB::f_initWithTimeline(older_));
        return text(CFRef<NSString*>::adopt(group.get()->copyDescription()).get());
    }

    NSAutoreleasePool pool_;
    Timeline_XB* older_;
    FakeSheet* sheet_;
    CFRef<SearchResultsViewController_XB*> list_;
    std::vector<CFRef<TimelineInstance_XB*>> instances_;
    std::vector<CFRef<SearchSpreadsheetCell_XB*>> cells_;
};

TEST_F(SearchResults, ResultsGroupUnderTheirWindowsInOrderOfArrival)
{
    list_->f_addResult(instances_[0].get());
    list_->f_addResult(cells_[0].get());
    list_->f_addResult(instances_[1].get());
    EXPECT_EQ(rows(), (std::vector<std::string>{timelineGroup(), "Stats (Statistical window)"}));
    EXPECT_EQ(list_->p_numResults(), 3u);
    EXPECT_TRUE(list_->p_isTimerRunning());

    list_->f_expandAllGroups(nullptr);
    list_->f_addResult(cells_[1].get());
    EXPECT_EQ(rows(), (std::vector<std::string>{timelineGroup(), "  Attack # 1, Outcome \u25B8 Goal, Fast", "  Attack # 2",
                                                "Stats (Statistical window)", "  (Column \"A\", Row 1) text = \"goal\"",
                                                "  (Column \"A\", Row 2) text = \"own goal\""}));
    EXPECT_EQ(timelineGroup().rfind(" (Timeline)"), timelineGroup().size() - 11);

    // The toolkit's tree shows the same rows.
    auto* tree = qobject_cast<QTreeView*>(list_->p_outlineView()->widget_());
    if (tree) {
        EXPECT_EQ(tree->model()->rowCount(), 2);
        EXPECT_EQ(tree->model()->index(0, 0, tree->model()->index(1, 0)).data().toString().toStdString(),
                  "(Column \"A\", Row 1) text = \"goal\"");
    }
}

TEST_F(SearchResults, SelectionIsMirroredAndASingleResultRevealed)
{
    list_->setP_allResults({instances_[0].get(), instances_[1].get(), cells_[0].get()});
    EXPECT_EQ(list_->p_numResults(), 3u);
    EXPECT_TRUE(list_->f_containsResultsOfType<Instance_XB>());
    EXPECT_FALSE(list_->f_containsResultsOfType<MovieOrganiserInstance_XB>());
    // Only instance results carry plain instance values.
    KQInstanceData* values = f_searchResultInstanceData(instances_[0].get());
    ASSERT_NE(values, nullptr);
    EXPECT_EQ(text(values->code()), "Attack");
    EXPECT_EQ(values->startTime(), 1);
    EXPECT_EQ(f_searchResultInstanceData(cells_[0].get()), nullptr);
    // Collapsed headings stand for their results: both instances selected, none revealed.
    select({0});
    EXPECT_TRUE(instances_[0]->p_selected());
    EXPECT_TRUE(instances_[1]->p_selected());
    EXPECT_EQ(list_->p_selectedResults().size(), 2u);

    list_->f_expandAllGroups(nullptr);
    select({3});   // the heading of the sheet, now expanded: its row comes along
    EXPECT_EQ(list_->p_outlineView()->selectedRowIndexes()->count(), 2u);
    EXPECT_FALSE(instances_[0]->p_selected());
    EXPECT_TRUE(sheet_->focused_.empty());

    select({4});   // one result row: selected and revealed in its sheet
    EXPECT_TRUE(sheet_->selected_.count({0, 0}));
    EXPECT_EQ(sheet_->focused_, (std::vector<std::pair<UInt32, UInt32>>{{0, 0}}));

    list_->f_clearResults(nullptr);
    EXPECT_FALSE(sheet_->selected_.count({0, 0}));
    EXPECT_TRUE(list_->hasNoResults());
    EXPECT_FALSE(list_->p_isTimerRunning());
}

TEST_F(SearchResults, KeysMoveAndDeleteAndGoneResultsAreSwept)
{
    list_->setP_allResults({instances_[0].get(), instances_[1].get(), cells_[0].get()});
    list_->f_expandAllGroups(nullptr);   // rows: timeline, 2 instances, sheet, 1 cell
    NSOutlineView* outline = list_->p_outlineView();
    pressKey(126);   // up with nothing selected: the last row
    EXPECT_EQ(outline->selectedRowIndexes()->indexes(), std::vector<NSUInteger>{4});
    pressKey(125);   // down from the last row wraps to the first, which takes its results along
    EXPECT_EQ(outline->selectedRowIndexes()->indexes(), (std::vector<NSUInteger>{0, 1, 2}));

    select({1});
    pressKey(51);    // delete: the first instance goes, its heading stays
    EXPECT_EQ(list_->p_numResults(), 2u);
    EXPECT_EQ(rows().size(), 4u);

    sheet_->close();
    EXPECT_EQ(rows()[3], "  (Search result no longer available)");
    list_->f_removeUnavailableResults(nullptr);
    EXPECT_EQ(rows(), (std::vector<std::string>{timelineGroup(), "  Attack # 2"}));
    closeWindow();
    list_->f_removeUnavailableResults(nullptr);
    EXPECT_TRUE(list_->hasNoResults());
    EXPECT_FALSE(list_->p_isTimerRunning());
}

TEST_F(SearchResults, DoubleClicksAndMenusGoToTheDelegate)
{
    struct Delegate : SearchResultsViewControllerDelegate_XB {
        void f_selectedResultsWereDoubleClicked(SearchResultsViewController_XB* controller) override
        {
            doubleClicked.push_back(controller->p_selectedResults().size());
        }
        NSMenu* f_contextMenuForSearchResult(NSObject* item) override
        {
            askedFor.push_back(item);
            return nullptr;
        }
        std::vector<size_t> doubleClicked;
        std::vector<NSObject*> askedFor;
    } delegate;
    list_->setP_delegate(&delegate);
    list_->setP_allResults({instances_[0].get(), instances_[1].get()});
    list_->f_expandAllGroups(nullptr);
    NSOutlineView* outline = list_->p_outlineView();

    outline->userClickedRow_(-1, true);   // below the rows: nothing
    EXPECT_TRUE(delegate.doubleClicked.empty());
    outline->userClickedRow_(2, true);    // that row alone is selected, then the delegate hears
    EXPECT_EQ(delegate.doubleClicked, std::vector<size_t>{1});
    EXPECT_EQ(outline->selectedRowIndexes()->indexes(), std::vector<NSUInteger>{2});

    outline->menuForRow(-1);
    outline->menuForRow(1);
    EXPECT_EQ(delegate.askedFor, (std::vector<NSObject*>{nullptr, instances_[0].get()}));
    list_->setP_delegate(nullptr);
}

TEST_F(SearchResults, FindWindowListsTimelineFindsAndShowsThem)
{
    Create_new_ns_FIND_Window();
    ASSERT_NE(Find_Window_Results(), nullptr);
    ASSERT_TRUE(Find_Window_Start_Search("Attack", 2));
    ASSERT_TRUE(testsupport::runUntil([] { return !Find_Window_Is_Searching(); }));
    SearchResultsViewController_XB* results = Find_Window_Results();
    ASSERT_EQ(results->p_numResults(), 1u);   // the row named Attack
    NSOutlineView* outline = results->p_outlineView();
    ASSERT_EQ(outline->numberOfRows(), 1);
    EXPECT_EQ(text(results->outlineView_objectValueForItem(outline, outline->itemAtRow(0))), timelineGroup());
    results->f_expandAllGroups(nullptr);
    EXPECT_EQ(text(results->outlineView_objectValueForItem(outline, outline->itemAtRow(1))), "Code row \"Attack\"");
    EXPECT_EQ(outline->menuForRow(1), nullptr);   // a row that is not selected has no menu

    // The list on screen: the heading's text is drawn in the tree.
    auto* tree = qobject_cast<QTreeView*>(outline->widget_());
    ASSERT_NE(tree, nullptr);
    QApplication::processEvents();
    const QImage image = tree->viewport()->grab().toImage();
    int dark = 0;
    for (int y = 0; y < std::min(image.height(), 40); ++y)
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 100;
    EXPECT_GT(dark, 20);

    // The context menu of a selected row removes the selected results.
    outline->userSelectedRows_({1});
    NSMenu* menu = outline->menuForRow(1);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(text(menu->title()), "SearchResultMenu");
    ASSERT_EQ(menu->numberOfItems(), 1);
    EXPECT_TRUE(menu->itemAtIndex(0)->performAction());
    EXPECT_TRUE(results->hasNoResults());
    NSWindow::fromWindowRef(outline->window()->windowRef_())->close();
    EXPECT_EQ(Find_Window_Results(), nullptr);
}

// The find window offers its text mode over spreadsheet cells beside the instance and replace
// modes. The replace mode's options decide what a name must match.
TEST_F(SearchResults, FindWindowOffersItsOptionsAndATextMode)
{
    // The replace mode starts from its defaults: no last search of an earlier find window.
    std::filesystem::remove(std::filesystem::path(platform::preferencesFolder()) / "SearchLastReplace.plist");
    Create_new_ns_FIND_Window();
    std::set<std::string> buttons;
    NSWindow* find = nullptr;
    for (NSWindow* window : NSWindow::windows())
        if (text(window->title()) == "Find")
            find = window;
    ASSERT_NE(find, nullptr);
    for (NSView* view : NSWindow_contentView(find)->subviews())
        if (auto* button = dynamic_cast<NSButton*>(view))
            buttons.insert(text(button->title()) + (button->state() == NSOnState ? " on" : ""));
    EXPECT_TRUE(buttons.count("Text") || buttons.count("Text on"));
    EXPECT_TRUE(buttons.count("Ignore case"));
    EXPECT_TRUE(buttons.count("Match whole word on"));

    struct Case {
        const char* text;
        bool ignoreCase;
        bool wholeWord;
        std::size_t found;
    };
    // The row "Attack"; the first instance, labelled Outcome > Goal and Fast.
    for (const Case& c : {Case{"fast", false, true, 0}, Case{"fast", true, true, 1}, Case{"Fas", false, true, 0},
                          Case{"Fas", false, false, 1}, Case{"tack", false, false, 1}, Case{"OUT", true, false, 1}}) {
        ASSERT_TRUE(Find_Window_Start_Search(c.text, 2, c.ignoreCase, c.wholeWord));
        ASSERT_TRUE(testsupport::runUntil([] { return !Find_Window_Is_Searching(); }));
        EXPECT_EQ(Find_Window_Results()->p_numResults(), c.found) << c.text << c.ignoreCase << c.wholeWord;
    }
    find->close();
}

// ---- Organiser clips

// An organiser with one row "Attack" holding one clip of code Attack labelled Outcome ▸ Goal.
class OrganiserResults : public testing::Test {
protected:
    OrganiserResults()
    {
        window_ = Create_new_Movie_Organiser({60, 20, 460, 780}, 1);
        organiser_ = Movie_Organiser_of_Window(window_);
        const SInt32 row = organiser_->Add_Row_Item();
        organiser_->Set_Row_Name_cf(row, CFSTR("Attack"));
        ROW_movie_organiser* r = organiser_->Get_Row(row);
        INSTANCE_class_Movie_Organiser* clip = r->Get_Instance(r->Add_Instance());
        const std::string code = "Attack";
        clip->c_TL_instance_number = 7;
        clip->c_code_name[0] = static_cast<UInt8>(code.size());
        std::copy(code.begin(), code.end(), clip->c_code_name + 1);
        const void* path[] = {CFSTR("Goal"), CFSTR("Outcome")};
        clip->XLABEL__Add_CF_Array(CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, path, 2, &kCFTypeArrayCallBacks)).get(), 1);
    }
    ~OrganiserResults() override
    {
        if (IsValidWindowPtr(window_)) {
            organiser_->c_needs_saving = 0;
            WINDOW__Close_Dispose_Window(window_);
        }
    }

    NSAutoreleasePool pool_;
    WindowRef window_ = nullptr;
    Movie_Organiser_Class__* organiser_ = nullptr;
};

TEST_F(OrganiserResults, FindListsTheClipAndSelectingItSelectsTheClip)
{
    Create_new_ns_FIND_Window();
    ASSERT_TRUE(Find_Window_Start_Search("Goal", 2));
    ASSERT_TRUE(testsupport::runUntil([] { return !Find_Window_Is_Searching(); }));
    SearchResultsViewController_XB* results = Find_Window_Results();
    ASSERT_EQ(results->p_numResults(), 1u);
    results->f_expandAllGroups(nullptr);
    NSOutlineView* outline = results->p_outlineView();
    ASSERT_EQ(outline->numberOfRows(), 2);
    EXPECT_EQ(text(results->outlineView_objectValueForItem(outline, outline->itemAtRow(0))),
              organiser_->Window_Title() + " (Movie Organizer)");
    EXPECT_EQ(text(results->outlineView_objectValueForItem(outline, outline->itemAtRow(1))), "Attack # 7, Outcome \u25B8 Goal");

    INSTANCE_class_Movie_Organiser* clip = organiser_->Get_Instance(1, 1);
    clip->c_selected = 0;
    outline->userSelectedRows_({1});
    EXPECT_EQ(clip->c_selected, 1);
    outline->userSelectedRows_({});
    EXPECT_EQ(clip->c_selected, 0);

    // The row title is found as well; the organiser gone, its results go with the next sweep.
    ASSERT_TRUE(Find_Window_Start_Search("Attack", 2));
    ASSERT_TRUE(testsupport::runUntil([] { return !Find_Window_Is_Searching(); }));
    ASSERT_EQ(results->p_numResults(), 1u);
    EXPECT_EQ(text(p_searchResultDisplayString(results->p_allResults()[0])), "Code Row \"Attack\"");
    organiser_->c_needs_saving = 0;
    WINDOW__Close_Dispose_Window(window_);
    results->f_removeUnavailableResults(nullptr);
    EXPECT_TRUE(results->hasNoResults());
    NSWindow::fromWindowRef(outline->window()->windowRef_())->close();
}

// Found clips and sorter rows go to a sorter and to an organiser as their plain values.
TEST_F(OrganiserResults, FoundClipsAndSorterRowsAreSentToASorterAndAnOrganiser)
{
    Create_new_ns_FIND_Window();
    SearchResultsViewController_XB* results = Find_Window_Results();
    const auto find = [results](const char* label) {
        EXPECT_TRUE(Find_Window_Set_Instance_Criteria(label, 0, 2, InstanceSearchSourceAllWindows));
        EXPECT_TRUE(Find_Window_Perform("startOrStopSearch:"));
        EXPECT_TRUE(testsupport::runUntil([] { return !Find_Window_Is_Searching(); }));
        return results->p_numResults();
    };
    ASSERT_EQ(find("Goal"), 1u);
    ASSERT_TRUE(Find_Window_Perform("sendResultsToSorter:"));
    const std::unique_ptr<SPREAD_SHEET_class__> sorter(
        SPREAD_SHEET_class__::of(SPREADSHEET__Get_front_Window_of_Variation(KQSpreadsheetType_Sorter)));
    ASSERT_NE(sorter, nullptr);
    ASSERT_EQ(sorter->c_nu_Rows, 1);
    const SInt32 code = sorter->Get_First_Column_of_Type(kColumnCode);
    EXPECT_EQ(CFStringToUTF8(CFRef<CFStringRef>::adopt(sorter->Get_Cell_as_cfString(code, 1)).get()), "Attack");

    ASSERT_EQ(find("Goal"), 2u) << "the clip and the sorter row made from it";
    const SInt32 rowsBefore = organiser_->Nu_Rows();
    ASSERT_TRUE(Find_Window_Perform("sendResultsToOrganiser:"));
    SInt32 clips = 0;
    for (SInt32 row = rowsBefore + 1; row <= organiser_->Nu_Rows(); ++row)
        clips += organiser_->Get_Number_Of_Instances_In_row_Abs(row);
    EXPECT_EQ(clips, 2) << "one clip per result, in the organiser in front";
    NSWindow::fromWindowRef(results->p_outlineView()->window()->windowRef_())->close();
}

// The window sources of the instance search walk the clips of a shown organiser, the timeline
// sources do not, and the find window lists the clips it finds.
TEST_F(OrganiserResults, TheWindowSourcesOfTheInstanceSearchFindTheClips)
{
    struct Case {
        SInt32 source;
        size_t clips;
    };
    for (const Case c : {Case{InstanceSearchSourceFrontTimeline, 0}, {InstanceSearchSourceAllTimelines, 0},
                         {InstanceSearchSourceFrontWindow, 1}, {InstanceSearchSourceAllWindows, 1}}) {
        const auto search = CFRef<InstanceSearch_XB*>::adopt(InstanceSearch_XB::init());
        search->setP_searchSource(c.source);
        size_t clips = 0;
        bool found = false;
        while (NSObject* object = search->f_nextObject(&found)) {
            const auto* clip = dynamic_cast<MovieOrganiserInstance_XB*>(object);
            ASSERT_NE(clip, nullptr) << "source " << c.source;
            EXPECT_TRUE(found) << "the default filter takes a labelled clip";
            EXPECT_EQ(text(clip->p_code()), "Attack");
            ++clips;
        }
        EXPECT_EQ(clips, c.clips) << "source " << c.source;
    }

    organiser_->Get_Instance(1, 1)->c_intance_free_text_cfStr =
        CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, CFSTR("Counter from the left")));
    Create_new_ns_FIND_Window();
    SearchResultsViewController_XB* results = Find_Window_Results();
    struct Criterion {
        const char* text;
        int key;   // 0 label, 3 instance note
        size_t found;
    };
    for (const Criterion c : {Criterion{"Goal", 0, 1}, {"counter", 3, 1}, {"Miss", 0, 0}}) {
        ASSERT_TRUE(Find_Window_Set_Instance_Criteria(c.text, c.key, 2, InstanceSearchSourceAllWindows));
        ASSERT_TRUE(Find_Window_Perform("startOrStopSearch:"));
        ASSERT_TRUE(testsupport::runUntil([] { return !Find_Window_Is_Searching(); }));
        ASSERT_EQ(results->p_numResults(), c.found) << c.text;
        if (c.found)
            EXPECT_NE(dynamic_cast<MovieOrganiserInstance_XB*>(results->p_allResults()[0]), nullptr);
    }
    NSWindow::fromWindowRef(results->p_outlineView()->window()->windowRef_())->close();
}

}  // namespace

// The organiser's views walk its rows and clips and edit a clip's note and code.
TEST_F(OrganiserResults, ViewsWalkRowsAndClipsAndEditAClip)
{
    MovieOrganiser_XB* organiser = MovieOrganiser_XB::f_movieOrganiserWithUnderlyingOrganiser(organiser_);
    ASSERT_TRUE(organiser);
    EXPECT_EQ(MovieOrganiser_XB::f_movieOrganiserWithUnderlyingOrganiser(nullptr), nullptr);
    organiser_->Get_Row(organiser_->Add_Row_Item(MOVIE_ORGANISER_ROW_TYPE__PICTURE))->Add_Instance();

    const std::vector<MovieOrganiserRow_XB*> rows = organiser->p_allRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->p_rowType(), MOVIE_ORGANISER_ROW_TYPE__INSTANCES);
    EXPECT_EQ(rows[1]->p_rowType(), MOVIE_ORGANISER_ROW_TYPE__PICTURE);
    ASSERT_EQ(rows[0]->p_allInstances().size(), 1u);
    MovieOrganiserInstance_XB* clip = rows[0]->p_allInstances()[0];
    EXPECT_EQ(clip->p_instanceNumber(), 7u);
    EXPECT_EQ(clip->p_organiserRow()->p_rowIndex(), 0u);

    organiser_->c_needs_saving = 0;
    clip->setP_code(CFSTR("Counter attack"));
    EXPECT_EQ(CFStringToUTF8(clip->p_code()), "Counter attack");
    EXPECT_TRUE(organiser_->c_needs_saving);
    clip->setP_instanceNote(CFSTR("Fast break"));
    EXPECT_EQ(CFStringToUTF8(clip->p_instanceNote()), "Fast break");
    clip->setP_instanceNote(nullptr);
    EXPECT_EQ(clip->p_instanceNote(), nullptr);

    clip->setP_selected(true);
    EXPECT_TRUE(clip->p_selected());
    EXPECT_EQ(organiser_->c_last_selected_row, 1) << "the organiser remembers the clip selected last";
    EXPECT_EQ(organiser_->c_last_selected_instance, 1);
    const UInt32 labels = clip->p_numLabels();
    EXPECT_EQ(clip->f_addLabel(KQInstanceLabel::labelWithName_group(CFSTR("Extra"), nullptr)), NSNotFound);
    EXPECT_EQ(clip->p_numLabels(), labels) << "labels are not added through a clip object";

    EXPECT_EQ(rows[0]->f_instanceAtIndex(5)->p_code(), nullptr) << "a clip that is not there reads nothing";
    organiser_->c_needs_saving = 0;
    WINDOW__Close_Dispose_Window(window_);
    EXPECT_EQ(rows[0]->p_rowType(), 0) << "a closed organiser's rows read nothing";
    EXPECT_TRUE(organiser->p_allRows().empty());
}

// An over-long code is cut to what the clip holds, on whole characters, rather than lost.
TEST_F(OrganiserResults, AnOverLongCodeIsCutNotLost)
{
    MovieOrganiserInstance_XB* clip = MovieOrganiser_XB::f_movieOrganiserWithWindowRef(window_)->f_rowAtIndex(0)->f_instanceAtIndex(0);
    struct Case {
        const char* name;
        std::string code;
        CFIndex kept;
    };
    const std::string emoji = "\xF0\x9F\x8F\x83";   // one character of two UTF-16 units
    for (const Case& c : {Case{"fits", std::string(255, 'x'), 255}, Case{"too long", std::string(300, 'x'), 255},
                          Case{"pair across the limit", std::string(254, 'x') + emoji, 254}}) {
        clip->setP_code(cfText(c.code).get());
        EXPECT_EQ(CFStringGetLength(clip->p_code()), c.kept) << c.name;
    }
}
