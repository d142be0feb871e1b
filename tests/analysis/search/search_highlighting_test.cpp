// Finding instances by the rows of the search window: how rows combine, row names against labels,
// case and marks, the three modes and the refusals.
#include "analysis/search/search_highlighting.h"
#include "support/environment.h"
#include "tests/timeline/shown_timeline_fixture.h"
#include "model/timeline/instance.h"
#include "timeline/window/content_mouse.h"
#include "support/cf_text.h"
#include "tests/timeline/window_pixels.h"
#include "timeline/window/window_change_observer.h"

#include <string>
#include <utility>
#include <vector>

using testsupport::cfText;

namespace searchhighlight {

using Places = std::vector<std::pair<SInt32, SInt32>>;   // (row, instance)

// Rows of texts; the operators of the rows below the first by their English names.
LegacySearchRequest request(std::vector<const char*> rows, std::vector<LegacySearchOperator> below = {},
                            SInt32 mode = kLegacySearchAll, bool ignore_case = true)
{
    LegacySearchRequest r;
    r.operators.push_back(LegacySearchOperator::start);
    for (const char* row : rows)
        r.rows.push_back(cfText(row));
    for (LegacySearchOperator op : below)
        r.operators.push_back(op);
    r.mode = mode;
    r.ignore_case = ignore_case;
    return r;
}

std::vector<std::string> shownMessages()
{
    std::vector<std::string> texts;
    for (const auto& shown : testsupport::scriptedPrompts().shown())
        texts.push_back(shown.alert.messageText);
    return texts;
}

constexpr auto OR = LegacySearchOperator::orRows;
constexpr auto AND = LegacySearchOperator::andRows;
constexpr auto NOT = LegacySearchOperator::notRows;

// Row 1 "Attack": 1 goal + shot, 2 Penalty, 3 Göal. Row 2 "Defence": 1 goal + tackle, 2 shot.
// Row 3 "Set pieces": 1 corner.
class SearchHighlighting : public ShownTimelineTest {
protected:
    SearchHighlighting()
    {
        testsupport::scriptedPrompts().reset();
        std::ignore = SetWindowTitleWithCFString(window_, CFSTR("Match"));
        const char* names[] = {"Attack", "Defence", "Set pieces"};
        for (SInt32 row = 1; row <= 3; ++row)
            timeline_->Set_Row_Name_cf(row, cfText(names[row - 1]).get(), 1);
        add(1, 0, {"goal", "shot"});
        add(1, 20, {"Penalty"});
        add(1, 40, {"G\u00f6al"});
        add(2, 0, {"goal", "tackle"});
        add(2, 20, {"shot"});
        add(3, 0, {"corner"});
    }
    ~SearchHighlighting() override { testsupport::scriptedPrompts().reset(); }

    void add(SInt32 row, double start, std::vector<const char*> labels)
    {
        const SInt32 instance = timeline_->Add_Instance(row, start, start + 10, 0, 0);
        for (const char* label : labels)
            timeline_->XLABEL__Add_CF_Array(row, instance, cfText(label).get(), 1, 0, 0, nullptr);
    }
    Places selected() const
    {
        Places places;
        for (SInt32 row = 1; row <= timeline_->Number_Code_Rows(); ++row)
            for (SInt32 i = 1; i <= timeline_->Get_Number_Of_Instances_In_row_Abs(row); ++i)
                if (timeline_->Get_instance_struct_Handle(row, i)->selected)
                    places.emplace_back(row, i);
        return places;
    }
    void select(const Places& places)
    {
        timeline_->Deselect_all_instances(0);
        for (const auto& [row, i] : places)
            timeline_->Set_Instance_Selection(row, i, 1);
    }
    double sequence(SInt32 row, SInt32 i) const { return timeline_->Get_instance_struct_Handle(row, i)->selection_sequence; }
};

TEST_F(SearchHighlighting, RowsCombineFromTopToBottomOverRowNamesAndLabels)
{
    const struct {
        const char* title;
        LegacySearchRequest request;
        Places expected;
    } cases[] = {
        {"a substring of labels", request({"al"}), {{1, 1}, {1, 2}, {1, 3}, {2, 1}}},
        {"(goal and shot) or corner", request({"goal", "shot", "corner"}, {AND, OR}), {{1, 1}, {3, 1}}},
        {"a row name flags its whole row", request({"defence"}), {{2, 1}, {2, 2}}},
        {"AND by a row name keeps the row's flagged instances", request({"goal", "Defence"}, {AND}), {{2, 1}}},
        {"NOT by a row name clears the row", request({"goal", "attack"}, {NOT}), {{2, 1}}},
        {"NOT by a label", request({"goal", "tackle"}, {NOT}), {{1, 1}, {1, 3}}},
        {"ignoring case ignores marks", request({"GOAL"}), {{1, 1}, {1, 3}, {2, 1}}},
        {"with case, neither", request({"GOAL"}, {}, kLegacySearchAll, false), {}},
        {"trailing empty rows are allowed", request({"corner", "", ""}, {OR, OR}), {{3, 1}}},
        {"an operator that is none of the three does nothing",
         request({"corner", "shot"}, {LegacySearchOperator::none}), {{3, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(SEARCH__Highlight_Instances(window_, c.request), 0);
        EXPECT_EQ(selected(), c.expected);
    }
    EXPECT_TRUE(shownMessages().empty());
}

TEST_F(SearchHighlighting, FirstNextAndAllSelectTheMatchesInRowOrder)
{
    const auto shots = [](SInt32 mode) { return request({"shot"}, {}, mode); };
    const struct {
        const char* title;
        Places before;
        SInt32 mode;
        Places expected;
    } cases[] = {
        {"first", {{3, 1}}, kLegacySearchFirst, {{1, 1}}},
        {"next with nothing selected", {}, kLegacySearchNext, {{1, 1}}},
        {"next after the first", {{1, 1}}, kLegacySearchNext, {{2, 2}}},
        {"next wraps from the last", {{2, 2}}, kLegacySearchNext, {{1, 1}}},
        {"next after a selection that does not match", {{1, 2}}, kLegacySearchNext, {{2, 2}}},
        {"all, deselecting first", {{3, 1}}, kLegacySearchAll, {{1, 1}, {2, 2}}},
        {"nothing", {{3, 1}}, kLegacySearchSelectNothing, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        select(c.before);
        EXPECT_EQ(SEARCH__Highlight_Instances(window_, shots(c.mode)), 0);
        EXPECT_EQ(selected(), c.expected);
    }

    LegacySearchRequest keep = shots(kLegacySearchAll);
    keep.deselect_first = false;
    select({{3, 1}});
    SEARCH__Highlight_Instances(window_, keep);
    EXPECT_EQ(selected(), (Places{{1, 1}, {2, 2}, {3, 1}})) << "the earlier selection stays";
}

TEST_F(SearchHighlighting, NumbersMatchesInTheOrderTheyFirstMatchedAcrossRuns)
{
    timeline_->set_movie_making_mode(4);
    ASSERT_EQ(SEARCH__Highlight_Instances(window_, request({"shot", "corner"}, {OR})), 0);
    EXPECT_LT(sequence(1, 1), sequence(2, 2));
    EXPECT_LT(sequence(2, 2), sequence(3, 1));
    EXPECT_EQ(timeline_->Get_instance_struct_Handle(3, 1)->selection_order, 3);
    const double last = sequence(3, 1);

    ASSERT_EQ(SEARCH__Highlight_Instances(window_, request({"corner", "shot"}, {OR})), 0);
    EXPECT_GT(sequence(3, 1), last) << "a second run goes on from the counter";
    EXPECT_EQ(timeline_->Get_instance_struct_Handle(3, 1)->selection_order, 1);
    EXPECT_EQ(timeline_->Get_instance_struct_Handle(1, 1)->selection_order, 2);
    EXPECT_EQ(sequence(1, 2), 0) << "instances that did not match have no number";
}

TEST_F(SearchHighlighting, RefusesWithAMessageAndChangesNothing)
{
    LegacySearchRequest only_selected = request({"goal"});
    only_selected.only_selected_rows = true;
    const struct {
        const char* title;
        LegacySearchRequest request;
        std::string message;
    } cases[] = {
        {"first row empty", request({"", "goal"}, {OR}), "There is no text in the first row of the Find window."},
        {"a gap between rows", request({"goal", "", "shot"}, {OR, OR}), "There is no text in row 2 of the Find window."},
        {"no selected row", only_selected, "The option to search in selected rows was chosen, but no rows were selected."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        testsupport::scriptedPrompts().reset();
        select({{3, 1}});
        EXPECT_EQ(SEARCH__Highlight_Instances(window_, c.request), -1);
        EXPECT_EQ(shownMessages(), std::vector<std::string>{c.message});
        EXPECT_EQ(selected(), (Places{{3, 1}}));
    }

    only_selected.operators = {LegacySearchOperator::start};
    Select_CodeW_Row(*timeline_, 2, 0, 1);
    EXPECT_EQ(SEARCH__Highlight_Instances(window_, only_selected), 0);
    EXPECT_EQ(selected(), (Places{{2, 1}})) << "only the selected row is searched";
}

// Searching every timeline reaches the open timeline windows, which are registered by their window
// reference; without a movie to make of the matches it says none was found.
TEST_F(SearchHighlighting, SearchingAllTimelinesSelectsTheMatchesOfEachOpenTimeline)
{
    select({{1, 2}});
    EXPECT_EQ(SEARCH__Highlight_and_Make_Movies_for_ALL_Timelines(request({"shot"})), 0);
    EXPECT_EQ(selected(), (Places{{1, 1}, {2, 2}}));
    EXPECT_EQ(shownMessages(), std::vector<std::string>{"No matches found."});
}

TEST(SearchHighlightingAlone, NeedsATimelineWithInstancesInFront)
{
    testsupport::scriptedPrompts().reset();
    EXPECT_EQ(SEARCH__Highlight_Instances(nullptr, request({"goal"})), -1);
    EXPECT_EQ(shownMessages(), std::vector<std::string>{"A Timeline window is not available."});

    testsupport::scriptedPrompts().reset();
    NSWindow* host = nullptr;
    const WindowRef window = Create_new_TIMELINE_Window(0, host);
    ShowWindow(window);
    SelectWindow(window);
    std::ignore = SetWindowTitleWithCFString(window, CFSTR("Empty"));
    EXPECT_EQ(SEARCH__Highlight_Instances(nullptr, request({"goal"})), -1);
    EXPECT_EQ(shownMessages(), std::vector<std::string>{"There are no instances in 'Empty'."});
    delete Class_TiLi(window);
    testsupport::scriptedPrompts().reset();
}

TEST(SearchHighlightingLabels, OperatorLabelsAreComparedExactly)
{
    const struct {
        const char* label;
        LegacySearchOperator op;
    } cases[] = {
        {"AND", AND}, {"OR", OR}, {"NOT", NOT}, {"and", LegacySearchOperator::none}, {"", LegacySearchOperator::none},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SEARCH__Operator_of_Label(cfText(c.label).get()), c.op) << c.label;
    EXPECT_EQ(CFStringToUTF8(SEARCH__Strip_Unnecessary_Chars(cfText("a\rb\x03" "c").get()).get()), "abc");
}

TEST_F(SearchHighlighting, TheWindowShowsTheInstancesFoundSelected)
{
    TIMELINE_WINDOW__observe_timeline_changes();
    timeline_->set_changed_since_save(0);
    Update_window(*timeline_);
    windowpixels::settle();
    const Rect area = windowpixels::rowsArea(*timeline_);
    windowpixels::paint(window_, area, windowpixels::kMagenta);
    ASSERT_EQ(SEARCH__Highlight_Instances(window_, request({"goal"})), 0);
    windowpixels::settle();
    EXPECT_EQ(windowpixels::count(windowpixels::pixels(window_, area), windowpixels::kMagenta), 0);
    EXPECT_TRUE(windowpixels::showsAsWhole(*timeline_, area));
    EXPECT_EQ(timeline_->changed_since_save(), 0);   // finding selects; it changes nothing saved
}

}  // namespace searchhighlight
