// The preparation list: ordering, breaking overlaps, snapping to frame edges, widening, groups of
// overlapping clips and the title of the made movie's window.
#include "making_fixture.h"

#include "movie/prep_items.h"

#include <memory>
#include <utility>
#include <vector>

namespace {

using Span = std::pair<double, double>;

class MakingPrepListTest : public MakingTest {
protected:
    SInt32 add(double start, double end, const char* row = "Attack", SInt32 instance = 0)
    {
        const SInt32 n = list().PREP_ITEM__Add_Item();
        PREP_Item___ITEM_class& item = *list().Item(n);
        item.c_start_secs = start;
        item.c_end_secs = end;
        item.c_instance_number = instance;
        item.c_row_Name_cf = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(row)).get()));
        return n;
    }

    std::vector<Span> spans() const
    {
        std::vector<Span> result;
        for (SInt32 n = 1; n <= list().Nu_Items(); ++n)
            result.emplace_back(list().Item(n)->c_start_secs, list().Item(n)->c_end_secs);
        return result;
    }

    std::string title() const
    {
        CFStringRef name = nullptr;
        list().PREP_ITEM__Get_Window_Name_given_movie_preparation_info(&name);
        const auto owned = CFRef<CFStringRef>::adopt(name);
        return CFStringToUTF8(owned.get());
    }

    void fresh() { owned_ = std::make_unique<PREP_ITEM__Super_Class__>(); }
    PREP_ITEM__Super_Class__& list() const { return *owned_; }

    std::unique_ptr<PREP_ITEM__Super_Class__> owned_ = std::make_unique<PREP_ITEM__Super_Class__>();
};

TEST_F(MakingPrepListTest, OrderingSwapsTheSmallestKeyForwardSoEqualKeysMayChangePlaces)
{
    add(5, 6, "first");
    add(5, 7, "second");
    add(1, 2);
    list().PREP_ITEM__Sort_Items_by_Start_Time();
    EXPECT_EQ(spans(), (std::vector<Span>{{1, 2}, {5, 7}, {5, 6}}));

    for (SInt32 n = 1; n <= 3; ++n)
        list().Item(n)->c_selection_order = 4 - n;
    list().PREP_ITEM__REORGANISE_Movie_Preparation_Items_according_to_Options(kPrepSelectionOrder);
    EXPECT_EQ(spans(), (std::vector<Span>{{5, 6}, {5, 7}, {1, 2}}));
    list().PREP_ITEM__REORGANISE_Movie_Preparation_Items_according_to_Options(kPrepListOrder);
    EXPECT_EQ(spans(), (std::vector<Span>{{5, 6}, {5, 7}, {1, 2}}));
}

TEST_F(MakingPrepListTest, BreakingOverlapsLeavesRunsOfEqualPieces)
{
    struct Case {
        std::vector<Span> clips;
        std::vector<Span> broken;   // before ordering
        std::vector<Span> ordered;
    };
    const Case cases[] = {
        {{{0, 10}, {5, 15}}, {{0, 5}, {5, 10}, {10, 15}, {5, 10}}, {{0, 5}, {5, 10}, {5, 10}, {10, 15}}},
        {{{0, 4}, {6, 9}}, {{0, 4}, {6, 9}}, {{0, 4}, {6, 9}}},
        {{}, {}, {}},
    };
    for (const Case& c : cases) {
        fresh();
        for (const auto& [start, end] : c.clips)
            add(start, end);
        list().PREP_ITEM__Break_All_Instances_that_overlap();
        EXPECT_EQ(spans(), c.broken);
        list().PREP_ITEM__Sort_Items_by_Start_Time();
        EXPECT_EQ(spans(), c.ordered);
    }

    PREP_ITEM__Super_Class__ three;
    for (const Span& span : std::vector<Span>{{0, 10}, {5, 15}, {8, 12}}) {
        PREP_Item___ITEM_class& item = *three.Item(three.PREP_ITEM__Add_Item());
        item.c_start_secs = span.first;
        item.c_end_secs = span.second;
    }
    three.PREP_ITEM__REORGANISE_Movie_Preparation_Items_according_to_Options(kPrepBreakOverlaps);
    for (SInt32 a = 1; a <= three.Nu_Items(); ++a)
        for (SInt32 b = 1; b <= three.Nu_Items(); ++b)
            for (const double t : {three.Item(a)->c_start_secs, three.Item(a)->c_end_secs})
                EXPECT_FALSE(three.Item(b)->c_start_secs < t && t < three.Item(b)->c_end_secs) << a << " in " << b;
    EXPECT_EQ(three.PREP_ITEM__Next_prepartion_item_with_same_start_and_stop_times(2), 3);
    EXPECT_EQ(three.PREP_ITEM__previous_prepartion_item_with_same_start_and_stop_times(3), 2);
    EXPECT_EQ(three.PREP_ITEM__previous_prepartion_item_with_same_start_and_stop_times(99), 0);
}

TEST_F(MakingPrepListTest, PiecesKnowTheirOffsetIntoTheUnbrokenClip)
{
    add(4, 10);
    EXPECT_EQ(list().PREP_ITEM__Break_Instance_At(1, 7), 0);
    EXPECT_DOUBLE_EQ(list().Item(2)->c_offset_in_instance_secs, 3);
    EXPECT_EQ(list().PREP_ITEM__Break_Instance_At(2, 8), 0);
    EXPECT_DOUBLE_EQ(list().Item(3)->c_offset_in_instance_secs, 4);
    EXPECT_TRUE(list().Item(1)->c_broken && list().Item(3)->c_broken);
    EXPECT_EQ(list().PREP_ITEM__Break_Instance_At(9, 1), -1);
    EXPECT_EQ(list().PREP_ITEM__COPY_Movie_preparation_item_details(1, 9), -1);
}

TEST_F(MakingPrepListTest, TimesWithin19UnitsOfAFrameEdgeSnapOntoIt)
{
    OwnedMovie movie = open("small.mov");   // frame edges every 60 units
    struct Case {
        TimeValue value;
        TimeValue snapped;
    };
    for (const Case& c : {Case{60 + 19, 60}, Case{60 + 20, 60 + 20}, Case{120 - 19, 120}, Case{300, 300}}) {
        PREP_ITEM__Super_Class__ one;
        PREP_Item___ITEM_class& item = *one.Item(one.PREP_ITEM__Add_Item());
        item.c_start_secs = c.value / 600.0;
        item.c_end_secs = 1.0;
        EXPECT_EQ(one.PREP_ITEM__Adjust_movie_preparation_times_to_Closest_Interesting_TimeValue(movie.get()), 0);
        EXPECT_EQ(item.c_start_TV, c.snapped) << c.value;
        EXPECT_NEAR(item.c_start_secs, c.snapped / 600.0, 1e-9) << c.value;
    }
    EXPECT_EQ(list().PREP_ITEM__Adjust_movie_preparation_times_to_Closest_Interesting_TimeValue(nullptr), -1);
}

TEST_F(MakingPrepListTest, WideningStaysWithinTheMovieAndSkipsUnmeasuredClips)
{
    add(1, 9);
    add(1, 9);
    list().Item(1)->c_max_movie_duration_secs = 10;
    list().PREP_ITEM__Padd_Instance_Times_while_checking_max_Movie_Length(2);
    EXPECT_EQ(spans(), (std::vector<Span>{{0, 10}, {1, 9}}));

    PREP_ITEM__Super_Class__ measured;
    for (const char* name : {"small.mov", "small.mov", "large.mov"})
        measured.Item(measured.PREP_ITEM__Add_Item())->c_movie_FSRef = fileRef(name);
    measured.PREP_ITEM__Remember_Maximum_Movie_Duration_for_each_item();
    EXPECT_NEAR(measured.Item(2)->c_max_movie_duration_secs, 10, 1e-9);
    EXPECT_NEAR(measured.Item(3)->c_max_movie_duration_secs, 2, 1e-9);
}

TEST_F(MakingPrepListTest, OverlappingClipsOfOneFileFormNumberedSubgroups)
{
    for (const Span& span : std::vector<Span>{{0, 4}, {10, 12}, {3, 6}, {5, 8}, {11, 20}, {30, 31}})
        add(span.first, span.second);
    const FSRef file = fileRef("small.mov");
    for (SInt32 n = 1; n <= list().Nu_Items(); ++n)
        list().Item(n)->c_movie_FSRef = file;
    list().PREP_ITEM__Set_All_FSRefs_with_this_FSRef_to_same_Group_Number(file, 1);
    list().PREP_ITEM__Subgroup_all_OVERLAPPING_items_within_THIS_group(1);
    std::vector<SInt32> subgroups;
    for (SInt32 n = 1; n <= list().Nu_Items(); ++n)
        subgroups.push_back(list().Item(n)->c_FSRef_subgroup);
    EXPECT_EQ(subgroups, (std::vector<SInt32>{1, 2, 1, 1, 2, 3}));
    EXPECT_EQ(list().PREP_ITEM__Get_Largest_SUBGROUP_within_FSRef_Group(1), 3);
    double low = 0, high = 0;
    list().PREP_ITEM__Get_Min_and_MAX_seconds_for_SUBGROUP_within_FSRef_Group(1, 1, &low, &high);
    EXPECT_EQ(Span(low, high), Span(0, 8));
    list().PREP_ITEM__Get_Min_and_MAX_seconds_for_SUBGROUP_within_FSRef_Group(1, 7, &low, &high);
    EXPECT_EQ(Span(low, high), Span(-1, -1));
}

TEST_F(MakingPrepListTest, TheWindowIsNamedAfterTheRowsOfItsClips)
{
    struct Case {
        std::vector<const char*> rows;
        const char* title;
    };
    const Case cases[] = {
        {{"Attack"}, "Attack, #3"},
        {{"Attack", "Attack", "Attack", "Attack"}, "Attack, [4]"},
        {{"Attack", "Defence"}, "multiple rows"},
        {{}, "Movie"},
    };
    for (const Case& c : cases) {
        fresh();
        for (const char* row : c.rows)
            add(0, 1, row, 3);
        EXPECT_EQ(title(), c.title);
    }
    g_PREP_ITEM__override_movie_Title_cf = CFSTR("Row export");
    EXPECT_EQ(title(), "Row export");
    g_PREP_ITEM__override_movie_Title_cf = nullptr;
}

}  // namespace
