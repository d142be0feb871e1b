#include "timeline_fixture.h"

#include "model/timeline/instance_copying.h"

#include <algorithm>
#include <array>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

struct Given {
    double start, end;
    double created;   // creation time
};

struct Kept {
    std::size_t made;   // which given instance holds the slot
    double start, end;
};

struct MergeCase {
    const char* name;
    std::vector<Given> given;   // in slot order
    std::vector<Kept> kept;     // the visible instances afterwards, in slot order
};

class MergeAndSeparation : public TimelineTest, public testing::WithParamInterface<MergeCase> {};

TEST_P(MergeAndSeparation, Rationalise)
{
    const MergeCase& c = GetParam();
    rows(1);
    std::vector<instance_STRUCT*> made;
    for (const Given& g : c.given) {
        ASSERT_GT(add(1, g.start, g.end), 0);
        made.push_back(&record(1, timeline.Get_Number_Of_Instances_In_row_Abs(1)));
        made.back()->creation_time = g.created;
    }
    timeline.Rationalise_Redundant_Overlapping_Instances(1, 0);

    ASSERT_EQ(timeline.Get_Number_of_VISIBLE_Instances_In_row(1), static_cast<SInt32>(c.kept.size()));
    for (std::size_t i = 0; i < c.kept.size(); ++i) {
        const instance_STRUCT& slot = record(1, static_cast<SInt32>(i + 1));
        EXPECT_EQ(&slot, made[c.kept[i].made]) << "slot " << i + 1;
        EXPECT_NEAR(slot.start_time, c.kept[i].start, 1e-12) << "slot " << i + 1;
        EXPECT_NEAR(slot.end_time, c.kept[i].end, 1e-12) << "slot " << i + 1;
    }
    // Merged-away instances are deleted and come last.
    for (SInt32 n = static_cast<SInt32>(c.kept.size()) + 1; n <= timeline.Get_Number_Of_Instances_In_row_Abs(1); ++n)
        EXPECT_EQ(times(1, n), std::make_pair(36'000'000.0, 36'000'001.0));
}

INSTANTIATE_TEST_SUITE_P(
    Table, MergeAndSeparation,
    testing::Values(
        MergeCase{"OverlapMergesIntoTheNewer", {{10, 20, 1}, {15, 25, 2}}, {{1, 10, 25}}},
        MergeCase{"OverlapKeepsTheOlderWhenFirstIsNewer", {{10, 20, 2}, {15, 25, 1}}, {{0, 10, 25}}},
        MergeCase{"ContainedMergesIntoTheNewer", {{10, 30, 1}, {12, 18, 2}}, {{1, 10, 30}}},
        MergeCase{"ContainingNewerSurvives", {{10, 30, 2}, {12, 18, 1}}, {{0, 10, 30}}},
        MergeCase{"ChainOfThree", {{0, 10, 1}, {5, 15, 2}, {12, 20, 3}}, {{2, 0, 20}}},
        MergeCase{"ChainSurvivorInTheMiddle", {{0, 10, 1}, {5, 15, 3}, {12, 20, 2}}, {{1, 0, 20}}},
        MergeCase{"EqualCreationKeepsTheFirst", {{0, 10, 5}, {5, 15, 5}}, {{0, 0, 15}}},
        MergeCase{"UnsortedRowIsSortedFirst", {{15, 25, 2}, {10, 20, 1}}, {{0, 10, 25}}},
        MergeCase{"LongOldInstanceOverManyShort",
                  {{0, 100, 1}, {1, 2, 2}, {3, 4, 5}, {5, 6, 3}, {7, 8, 4}},
                  {{2, 0, 100}}},
        MergeCase{"TouchingArePushedApart", {{10, 20, 1}, {20, 30, 2}}, {{0, 10, 19.9999998}, {1, 20.0000002, 30}}},
        MergeCase{"NearlyTouchingArePushedApart", {{0, 5, 1}, {5.0000003, 9, 2}},
                  {{0, 0, 5.00000015 - 0.0000002}, {1, 5.00000015 + 0.0000002, 9}}},
        MergeCase{"GapBeyondTheMinimumStays", {{0, 5, 1}, {5.000001, 9, 2}}, {{0, 0, 5}, {1, 5.000001, 9}}},
        MergeCase{"SeparateInstancesStay", {{0, 5, 2}, {5.1, 9, 1}}, {{0, 0, 5}, {1, 5.1, 9}}}),
    [](const testing::TestParamInfo<MergeCase>& info) { return std::string(info.param.name); });

// Instances are stamped with the clock: those made within one tick are equally new and merge into
// the earlier in the row; one made after the clock moved is the newer.
TEST_F(TimelineTest, InstancesMadeWithinOneTickMergeIntoTheEarlierInTheRow)
{
    testsupport::ScopedFakeClock clock(1000.0);
    rows(1);
    add(1, 10, 20);
    add(1, 15, 25);
    const instance_STRUCT* first = &record(1, 1);
    EXPECT_EQ(first->creation_time, 1000.0);
    EXPECT_EQ(record(1, 2).creation_time, 1000.0);
    timeline.Rationalise_Redundant_Overlapping_Instances(1, 0);
    ASSERT_EQ(timeline.Get_Number_of_VISIBLE_Instances_In_row(1), 1);
    EXPECT_EQ(&record(1, 1), first);
    EXPECT_EQ(times(1, 1), std::make_pair(10.0, 25.0));

    clock.advance(1.0 / 60);
    add(1, 5, 12);
    const instance_STRUCT* later = &record(1, timeline.Get_Number_Of_Instances_In_row_Abs(1));
    EXPECT_EQ(later->creation_time, 1000.0 + 1.0 / 60);
    timeline.Rationalise_Redundant_Overlapping_Instances(1, 0);
    ASSERT_EQ(timeline.Get_Number_of_VISIBLE_Instances_In_row(1), 1);
    EXPECT_EQ(&record(1, 1), later);
    EXPECT_EQ(times(1, 1), std::make_pair(5.0, 25.0));
}

TEST_F(TimelineTest, DeletedInstancesAreNeverMerged)
{
    rows(1);
    add(1, 0, 10);
    add(1, 5, 15);
    timeline.Delete_Instance(1, 2, 1);
    add(1, 20, 30);
    timeline.Set_Instance_Times(1, 3, 36'000'000.5, 36'000'002, 1);
    timeline.Rationalise_Redundant_Overlapping_Instances(1, 0);
    EXPECT_EQ(visibleTimes(1), (std::vector<std::pair<double, double>>{{0, 10}}));
    EXPECT_EQ(times(1, 2), std::make_pair(36'000'000.0, 36'000'001.0));
    EXPECT_EQ(times(1, 3), std::make_pair(36'000'000.5, 36'000'002.0));
    EXPECT_EQ(record(1, 1).merged, 0);
}

TEST_F(TimelineTest, SurvivorCarriesLabelsAndFreeTexts)
{
    rows(2);
    for (SInt32 row : {1, 2}) {
        add(row, 10, 30);
        add(row, 12, 18);
        label(row, 1, {"Won", "Outcome"});
        label(row, 1, {"Kick"});
        label(row, 2, {"Won", "Outcome"});
        label(row, 2, {"won", "Outcome"});
        record(row, 1).free_text = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, CFSTR("long")));
        record(row, 2).free_text = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, CFSTR("short")));
    }
    timeline.Rationalise_Redundant_Overlapping_Instances(1, 0);
    timeline.Rationalise_Redundant_Overlapping_Instances(2, 1);

    EXPECT_EQ(labels(1, 1), (std::vector<std::string>{"Won", "won", "Won", "Kick"}));
    EXPECT_EQ(labels(2, 1), (std::vector<std::string>{"Won", "won", "Kick"}));
    EXPECT_EQ(record(1, 1).merged, 1);
    EXPECT_EQ(record(1, 1).labels.back()->undo_state, 1);
    EXPECT_EQ(CFStringToUTF8(record(1, 1).free_text.get()), "short \rlong");
    // The deleted instance keeps what it had.
    EXPECT_EQ(labels(1, 2), (std::vector<std::string>{"Won", "Kick"}));
    EXPECT_EQ(CFStringToUTF8(record(1, 2).free_text.get()), "long");
    EXPECT_EQ(timeline.XLABELS__Count_number_of_visible_labels_in_Row(1), 4);
}

// Merges and copies share labels' texts and paths and free texts between records and timelines:
// a timeline closing after its rows merged gives back its own holds only, and the timeline it was
// copied from reads every label and text as before.
TEST_F(TimelineTest, ClosingATimelineLeavesTheTextsItSharesAsTheyWere)
{
    rows(2);
    for (SInt32 row : {1, 2}) {
        for (int i = 0; i < 60; ++i) {
            const double start = i * 3.0;
            const SInt32 n = add(row, start, start + (i % 4 == 0 ? 8 : 2));
            label(row, n, {i % 2 ? "Won" : "Lost", "Outcome"});
            label(row, n, {"Kick"});
            if (i % 5 == 0)
                record(row, n).free_text =
                    CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, CFSTR("note")));
        }
    }
    timeline.Completely_Sort_out_All_instances_with_Rationalisation(1);
    const auto contents = [this] {
        std::vector<std::pair<std::vector<std::string>, std::string>> held;
        for (SInt32 row : {1, 2}) {
            for (SInt32 n = 1; n <= timeline.Get_Number_Of_Instances_In_row_Abs(row); ++n) {
                const instance_STRUCT& r = record(row, n);
                std::vector<std::string> texts = labels(row, n);
                for (const auto& l : r.labels)
                    texts.push_back(CFStringToUTF8(l->c_label_cfMut.get()));
                held.emplace_back(std::move(texts), r.free_text ? CFStringToUTF8(r.free_text.get()) : "");
            }
        }
        return held;
    };
    const auto before = contents();
    ASSERT_GT(std::ranges::count_if(before, [](const auto& held) { return held.first.size() > 4; }), 5);
    for (const bool mergeTheCopies : {false, true}) {
        auto copy = std::make_unique<Time_Line__>();
        copy->Add_Row();
        for (SInt32 row : {1, 2})
            timeline::copyRowInstances(timeline, row, *copy, 1, 0.5, 0);
        if (mergeTheCopies)
            copy->Completely_Sort_out_All_instances_with_Rationalisation(0);
        copy.reset();
        EXPECT_EQ(contents(), before) << (mergeTheCopies ? "copies merged" : "copies apart");
    }
}

// A pile of equal instances, each newer than the one before, merges into the last along one
// chain: the survivor gathers every label and text once, in merge order, and each merged-away
// instance keeps only its own, so the labels held grow with the instances, not with their square.
TEST_F(TimelineTest, APileOfEqualInstancesMergesIntoTheNewestCopyingEachLabelOnce)
{
    constexpr SInt32 kPile = 3'000;
    rows(2);
    for (SInt32 row : {1, 2}) {
        for (SInt32 n = 1; n <= kPile; ++n) {
            add(row, 10, 20);
            label(row, n, {std::to_string(n % 5).c_str(), "Pile"});
            const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(std::to_string(n)));
            record(row, n).free_text = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, text.get()));
        }
    }
    timeline.Rationalise_Redundant_Overlapping_Instances(1, 0);
    timeline.Rationalise_Redundant_Overlapping_Instances(2, 1);

    for (SInt32 row : {1, 2}) {
        ASSERT_EQ(timeline.Get_Number_of_VISIBLE_Instances_In_row(row), 1);
        const instance_STRUCT& survivor = record(row, 1);
        std::vector<std::string> expected;
        std::string text;
        for (SInt32 n = kPile; n >= 1; --n) {
            if (row == 1 || n > kPile - 5)
                expected.push_back(std::to_string(n % 5));
            text += (n == kPile ? "" : " \r") + std::to_string(n);
        }
        EXPECT_EQ(labels(row, 1), expected) << "row " << row;
        EXPECT_EQ(CFStringToUTF8(survivor.free_text.get()), text) << "row " << row;
        std::size_t held = 0;
        for (SInt32 n = 2; n <= kPile; ++n) {
            held += record(row, n).labels.size();
            EXPECT_EQ(CFStringToUTF8(record(row, n).free_text.get()), std::to_string(n - 1)) << "row " << row;
        }
        EXPECT_EQ(held, static_cast<std::size_t>(kPile - 1)) << "row " << row;
    }
}

TEST_F(TimelineTest, CompleteSortOutTidiesEveryRow)
{
    rows(3);
    add(1, 5, 15);
    add(1, 0, 10);
    add(3, 20, 30);
    add(3, 30, 40);
    timeline.Completely_Sort_out_All_instances_with_Rationalisation(1);
    EXPECT_EQ(visibleTimes(1), (std::vector<std::pair<double, double>>{{0, 15}}));
    EXPECT_EQ(timeline.Get_Number_of_VISIBLE_Instances_In_row(3), 2);
    EXPECT_EQ(timeline.Get_Number_of_VISIBLE_Instances_In_row(2), 0);
}

// The sort by start leaves equal starts in their order, as a stable comparison sort does, for
// starts of every kind: ties, both zeros, negative, deleted and infinite starts, many sharing most
// of their bytes, and a NaN (whose place the comparison sort decides).
TEST_F(TimelineTest, SortByStartOrdersAsAStableComparisonSort)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Starts {
        const char* name;
        std::function<double(std::mt19937&, int)> start;
    };
    const std::vector<Starts> kinds = {
        {"spread", [](std::mt19937& r, int) { return std::uniform_real_distribution<double>(0, 20000)(r); }},
        {"few values", [](std::mt19937& r, int) { return static_cast<double>(std::uniform_int_distribution<int>(0, 5)(r)); }},
        {"both zeros and negatives",
         [](std::mt19937& r, int) { return std::array{0.0, -0.0, -1.5, -1e300, 1e-310, -1e-310}[r() % 6]; }},
        {"deleted among live",
         [](std::mt19937& r, int i) { return i % 7 == 0 ? kInstanceDeletedTime + (r() % 3) : std::uniform_real_distribution<double>(0, 90)(r); }},
        {"infinities", [inf](std::mt19937& r, int) { return std::array{inf, -inf, 1.0, 0.0}[r() % 4]; }},
        {"close together", [](std::mt19937& r, int) { return 1000.0 + (r() % 64) * std::numeric_limits<double>::epsilon() * 1000; }},
        {"a NaN", [nan](std::mt19937& r, int i) { return i == 17 ? nan : static_cast<double>(r() % 50); }},
    };
    std::mt19937 random(20270101);
    for (const Starts& kind : kinds) {
        for (const int n : {2, 3, 40, 700}) {
            rows(1);
            std::vector<const instance_STRUCT*> expected;
            for (int i = 0; i < n; ++i) {
                ASSERT_GT(add(1, 1, 2), 0);
                record(1, i + 1).start_time = kind.start(random, i);
                expected.push_back(&record(1, i + 1));
            }
            std::ranges::stable_sort(expected, {}, &instance_STRUCT::start_time);
            timeline.Sort_Row_Instances_by_start_time(1);
            for (int i = 0; i < n; ++i)
                ASSERT_EQ(&record(1, i + 1), expected[i]) << kind.name << ", " << n << " instances, slot " << i + 1;
            timeline.Dispose_Row(1);
        }
    }
}

// A merge can leave its survivor touching a neighbour it was not next to (the merged-away instance
// lay between them): the second round separates them. A row that merged without that ends sorted out.
TEST_F(TimelineTest, CompleteSortOutSeparatesWhatAMergeLeftTouching)
{
    rows(2);
    const double gap = 0.0000002;
    const double next = 20.0000001;   // within the minimum gap of 20, not overlapping it
    add(1, 0, 20);                    // newer than the one it contains: it survives
    add(1, next, 30);
    add(1, 5, 10);
    record(1, 3).creation_time = record(1, 1).creation_time - 1;
    add(2, 0, 10);
    add(2, 5, 12);
    add(2, 40, 50);
    timeline.Completely_Sort_out_All_instances_with_Rationalisation(0);
    const double middle = (20 + next) / 2;
    EXPECT_EQ(visibleTimes(1), (std::vector<std::pair<double, double>>{{0, middle - gap}, {middle + gap, 30}}));
    EXPECT_EQ(visibleTimes(2), (std::vector<std::pair<double, double>>{{0, 12}, {40, 50}}));
    EXPECT_TRUE(timeline.Is_Row_Sorted_Out(2));
}

// The merge rule taken word for word: whole passes over the slots, sorting again after each pass
// that merged. The model must reach the same instances, times and label order.
struct Plain {
    double start, end, created;
    std::vector<int> labels;
    bool deleted() const { return start >= 36'000'000.0; }
};

void plainSort(std::vector<Plain>& slots)
{
    std::ranges::stable_sort(slots, {}, &Plain::start);
}

// The survivor of a merge takes what the absorbed one holds; by default every label.
using PlainTake = std::function<void(Plain& survivor, const Plain& absorbed)>;

void takeAllLabels(Plain& survivor, const Plain& absorbed)
{
    survivor.labels.insert(survivor.labels.end(), absorbed.labels.begin(), absorbed.labels.end());
}

void plainRationalise(std::vector<Plain>& slots, const PlainTake& take = takeAllLabels)
{
    plainSort(slots);
    for (std::size_t k = 0; k + 1 < slots.size(); ++k) {
        Plain& a = slots[k];
        Plain& b = slots[k + 1];
        if (a.deleted() || b.deleted() || a.end >= 36'000'000.0 || b.end >= 36'000'000.0)
            continue;
        if (a.end > b.start || b.start - 0.0000002 > a.end + 0.0000002)
            continue;
        const double m = (a.end + b.start) / 2;
        a.end = m - 0.0000002;
        b.start = m + 0.0000002;
    }
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i + 1 < slots.size(); ++i) {
            Plain& a = slots[i];
            Plain& b = slots[i + 1];
            const bool contains = a.start <= b.start && b.end <= a.end;
            const bool continues = b.start <= a.end && b.end >= a.end;
            if (a.deleted() || b.deleted() || !(contains || continues))
                continue;
            Plain& survivor = b.created > a.created ? b : a;
            Plain& absorbed = b.created > a.created ? a : b;
            const double end = std::max(a.end, b.end);
            survivor.start = a.start;
            survivor.end = end;
            take(survivor, absorbed);
            absorbed.start = 36'000'000.0;
            absorbed.end = 36'000'001.0;
            merged = true;
        }
        if (merged)
            plainSort(slots);
    }
}

TEST_F(TimelineTest, MergeAgreesWithTheRuleTakenWordForWord)
{
    std::mt19937 random(20240611);
    std::uniform_real_distribution<double> place(0, 200);
    std::exponential_distribution<double> length(0.2);
    std::uniform_int_distribution<int> count(1, 60);
    std::uniform_int_distribution<int> tie(0, 9);
    for (int trial = 0; trial < 300; ++trial) {
        rows(1);
        std::vector<Plain> plain;
        const int n = count(random);
        for (int i = 0; i < n; ++i) {
            const double start = i > 0 && tie(random) == 0 ? plain.back().end : place(random);   // some touch
            const double end = start + 0.001 + length(random) * (trial % 3 == 0 ? 10 : 1);
            const double created = tie(random) < 2 ? 5.0 : place(random);                       // some ties
            ASSERT_GT(timeline.Add_Instance(1, start, end, 0, 0), 0);
            record(1, i + 1).creation_time = created;
            label(1, i + 1, {std::to_string(i).c_str()});
            plain.push_back({start, end, created, {i}});
        }
        // In odd trials some instances are deleted already, at starts of every kind, and some run
        // past the deleted time, so that the merged-away ones must find their place among them.
        if (trial % 2 == 1) {
            const std::pair<double, double> offTimes[] = {{kInstanceDeletedTime, kInstanceDeletedEndTime},
                                                          {kInstanceTooSmallStartTime, kInstanceTooSmallEndTime},
                                                          {kInstanceReimportedStartTime, kInstanceReimportedEndTime},
                                                          {kInstanceDeletedTime + 0.5, kInstanceDeletedEndTime}};
            std::uniform_int_distribution<int> offKind(0, 15);
            for (int i = 0; i < n; ++i) {
                const int kind = offKind(random);
                if (kind > 4)
                    continue;
                Plain& slot = plain[i];
                if (kind == 4)
                    slot.end = kInstanceDeletedTime + 1;
                else
                    std::tie(slot.start, slot.end) = offTimes[kind];
                record(1, i + 1).start_time = slot.start;
                record(1, i + 1).end_time = slot.end;
            }
        }
        timeline.Rationalise_Redundant_Overlapping_Instances(1, 0);
        plainRationalise(plain);

        for (int i = 0; i < n; ++i) {
            const instance_STRUCT& model = record(1, i + 1);
            ASSERT_EQ(model.start_time, plain[i].start) << "trial " << trial << " slot " << i + 1;
            ASSERT_EQ(model.end_time, plain[i].end) << "trial " << trial << " slot " << i + 1;
            if (model.is_deleted())
                continue;
            std::vector<std::string> expected;
            for (int l : plain[i].labels)
                expected.push_back(std::to_string(l));
            ASSERT_EQ(labels(1, i + 1), expected) << "trial " << trial << " slot " << i + 1;
        }
        timeline.Dispose_Row(1);
    }
}

// Merges that leave out duplicate labels, or keep them, against the rule taken word for word:
// the survivor takes the absorbed one's visible labels (with no_duplicate_labels, only those whose
// path matches none of its own visible ones) and its free text after " \r". Label paths are the
// same objects or equal copies, and some instances carry more labels than a short list holds.
struct DuplicateCase {
    const char* name;
    SInt32 no_duplicate_labels;
    bool shared_paths;   // labels of one path share one path object
    int names;           // label names to draw from
    int most_labels;     // labels per instance, at most
};

class MergeTakesLabelsAndTexts : public TimelineTest, public testing::WithParamInterface<DuplicateCase> {};

TEST_P(MergeTakesLabelsAndTexts, AsTheRuleTakenWordForWord)
{
    const DuplicateCase& c = GetParam();
    std::mt19937 random(20261231);
    std::uniform_real_distribution<double> place(0, 100);
    std::exponential_distribution<double> length(0.2);
    std::uniform_int_distribution<int> count(1, 40);
    std::uniform_int_distribution<int> labelCount(0, c.most_labels);
    std::uniform_int_distribution<int> labelId(0, 4 * c.names - 1);
    // A label id gives the path {name, group}; one id in seven is a hidden label.
    const auto pathOf = [&](int id) { return std::pair(id % c.names, id / c.names % 2); };
    const auto hidden = [](int id) { return id % 7 == 6; };
    std::map<std::pair<int, int>, CFRef<CFMutableArrayRef>> sharedPaths;
    const auto pathObject = [&](int id) {
        auto& shared = sharedPaths[pathOf(id)];
        if (shared && c.shared_paths)
            return shared;
        auto path = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
        for (const std::string& text : {"N" + std::to_string(pathOf(id).first), "G" + std::to_string(pathOf(id).second)}) {
            const auto element = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
            CFArrayAppendValue(path.get(), element.get());
        }
        shared = path;
        return path;
    };
    const auto pathText = [&](int id) {
        return "N" + std::to_string(pathOf(id).first) + "/G" + std::to_string(pathOf(id).second);
    };
    for (int trial = 0; trial < 150; ++trial) {
        rows(1);
        std::vector<Plain> plain;
        const int n = count(random);
        std::vector<std::optional<std::string>> texts(n);   // by creation time
        for (int i = 0; i < n; ++i) {
            const double start = place(random);
            const double end = start + 0.001 + length(random) * (trial % 3 == 0 ? 10 : 1);
            ASSERT_GT(timeline.Add_Instance(1, start, end, 0, 0), 0);
            instance_STRUCT& made = record(1, i + 1);
            made.creation_time = (i * 7919) % n;   // unique, not in slot order
            plain.push_back({start, end, made.creation_time, {}});
            for (int l = labelCount(random); l > 0; --l) {
                const int id = labelId(random);
                auto added = std::make_unique<xLabels_class__>();
                added->label_type = 1;
                added->visible = !hidden(id);
                added->c_LABELS_mut_array = pathObject(id);
                made.labels.push_back(std::move(added));
                plain.back().labels.push_back(id);
            }
            if (i % 3 != 0) {
                const std::string text = "t" + std::to_string(i);
                texts[static_cast<std::size_t>(made.creation_time)] = text;
                const auto copy = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
                made.free_text = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, copy.get()));
            }
        }
        timeline.Rationalise_Redundant_Overlapping_Instances(1, c.no_duplicate_labels);
        plainRationalise(plain, [&](Plain& survivor, const Plain& absorbed) {
            for (const int id : absorbed.labels) {
                const bool shown = std::ranges::any_of(survivor.labels, [&](int other) {
                    return !hidden(other) && pathOf(other) == pathOf(id);
                });
                if (!hidden(id) && !(c.no_duplicate_labels && shown))
                    survivor.labels.push_back(id);
            }
            auto& text = texts[static_cast<std::size_t>(survivor.created)];
            if (const auto& more = texts[static_cast<std::size_t>(absorbed.created)])
                text = text ? *text + " \r" + *more : *more;
        });

        for (int i = 0; i < n; ++i) {
            const instance_STRUCT& model = record(1, i + 1);
            ASSERT_EQ(model.start_time, plain[i].start) << "trial " << trial << " slot " << i + 1;
            if (model.is_deleted())
                continue;
            std::vector<std::string> expected;
            for (const int id : plain[i].labels) {
                if (!hidden(id))
                    expected.push_back(pathText(id));
            }
            std::vector<std::string> found;
            for (const auto& l : model.labels) {
                if (l->visible)
                    found.push_back(CFStringToUTF8(static_cast<CFStringRef>(CFArrayGetValueAtIndex(l->c_LABELS_mut_array.get(), 0))) +
                                    "/" + CFStringToUTF8(static_cast<CFStringRef>(CFArrayGetValueAtIndex(l->c_LABELS_mut_array.get(), 1))));
            }
            ASSERT_EQ(found, expected) << "trial " << trial << " slot " << i + 1;
            const auto& text = texts[static_cast<std::size_t>(model.creation_time)];
            ASSERT_EQ(model.free_text ? std::optional(CFStringToUTF8(model.free_text.get())) : std::nullopt, text)
                << "trial " << trial << " slot " << i + 1;
        }
        timeline.Dispose_Row(1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Labels, MergeTakesLabelsAndTexts,
    testing::Values(DuplicateCase{"DuplicatesKept", 0, false, 4, 4}, DuplicateCase{"SharedPathsDeduplicated", 1, true, 4, 4},
                    DuplicateCase{"EqualCopiesDeduplicated", 1, false, 4, 4},
                    DuplicateCase{"ManyPathsDeduplicated", 1, false, 30, 12},
                    DuplicateCase{"ManySharedPathsDeduplicated", 1, true, 30, 12}),
    [](const testing::TestParamInfo<DuplicateCase>& info) { return std::string(info.param.name); });

// Sorting out every row passes over rows that are already in order with nothing to separate or
// merge; rows of every kind must still end as the rule, run twice, leaves them.
TEST_F(TimelineTest, CompleteSortOutLeavesOnlyRowsItWouldNotChange)
{
    std::mt19937 random(20261214);
    std::uniform_real_distribution<double> gap(0.5, 5);
    std::uniform_int_distribution<int> count(2, 30);
    struct Near {
        double gap;
        bool settled;
    };
    // Touching, just apart, meeting, overlapping.
    const Near nearGaps[] = {{0.0000003, false}, {0.0000005, true}, {0, false}, {-0.1, false}};
    for (int trial = 0; trial < 200; ++trial) {
        rows(1);
        std::vector<Plain> plain;
        const int n = count(random);
        double at = 0;
        for (int i = 0; i < n; ++i) {
            const double start = at + gap(random);
            plain.push_back({start, start + gap(random), static_cast<double>(i), {}});
            at = plain.back().end;
        }
        // One row in four stays in order with gaps of at least half a second; the others get one change each.
        const int fault = trial % 4;
        const std::size_t k = std::uniform_int_distribution<std::size_t>(1, plain.size() - 1)(random);
        if (fault == 1)
            std::swap(plain[k - 1], plain[k]);
        if (fault == 2)
            plain[k].start = plain[k - 1].end + nearGaps[trial % std::size(nearGaps)].gap;
        if (fault == 3)
            plain[k].start = plain[k - 1].start;   // same start: merged
        for (std::size_t i = 0; i < plain.size(); ++i) {
            ASSERT_GT(timeline.Add_Instance(1, plain[i].start, plain[i].end, 0, 0), 0);
            record(1, static_cast<SInt32>(i + 1)).creation_time = plain[i].created;
        }
        const bool untouched = fault == 0 || (fault == 2 && nearGaps[trial % std::size(nearGaps)].settled);
        EXPECT_EQ(timeline.Is_Row_Sorted_Out(1), untouched) << "trial " << trial;

        timeline.Completely_Sort_out_All_instances_with_Rationalisation(0);
        plainRationalise(plain);
        plainRationalise(plain);
        for (std::size_t i = 0; i < plain.size(); ++i) {
            ASSERT_EQ(times(1, static_cast<SInt32>(i + 1)), std::make_pair(plain[i].start, plain[i].end))
                << "trial " << trial << " slot " << i + 1;
        }
        timeline.Dispose_Row(1);
    }
}

// A row found sorted out is not looked at again until its content changes; every edit of its
// times or slots makes it looked at again.
TEST_F(TimelineTest, ARowFoundSortedOutIsLookedAtAgainAfterEachEdit)
{
    rows(1);
    for (int i = 0; i < 4; ++i)
        timeline.Add_Instance(1, 10.0 * i, 10.0 * i + 5, 0, 0);
    struct Edit {
        const char* name;
        std::function<void()> apply;
    };
    const std::vector<Edit> edits = {
        {"times", [&] { timeline.Set_Instance_Times(1, 4, 1, 2, 0); }},
        {"added", [&] { timeline.Add_Instance(1, 0, 3, 0, 0); }},
        {"removed", [&] { timeline.Remove_Instance(1, 1); }},
        {"end moved", [&] { timeline.Set_Instance_Times(1, 1, 10, 25, 0); }},
    };
    for (const Edit& edit : edits) {
        timeline.Sort_out_Row_with_Rationalisation(1, 0);
        ASSERT_TRUE(timeline.Is_Row_Sorted_Out(1)) << edit.name;
        ASSERT_TRUE(timeline.Is_Row_Sorted_Out(1)) << edit.name;
        edit.apply();
        EXPECT_FALSE(timeline.Is_Row_Sorted_Out(1)) << edit.name;
    }
}

// An instance added to a sorted-out row is sorted in on its own when it touches and merges with
// nothing; either way the row ends as a full sort and rationalisation, run twice, leaves it.
TEST_F(TimelineTest, AnInstanceAddedToASortedOutRowEndsAsAFullSortOutLeavesIt)
{
    std::mt19937 random(20261215);
    std::uniform_real_distribution<double> gap(0.5, 5);
    std::uniform_int_distribution<int> count(1, 20);
    for (int trial = 0; trial < 200; ++trial) {
        rows(2);
        const int n = count(random);
        std::vector<std::pair<double, double>> given;
        double at = 0;
        for (int i = 0; i < n; ++i) {
            const double start = at + gap(random);
            given.emplace_back(start, start + gap(random));
            at = given.back().second;
        }
        // Between, on, touching, inside, overlapping or after the others, or deleted.
        const auto& [s, e] = given[std::uniform_int_distribution<std::size_t>(0, given.size() - 1)(random)];
        const std::pair<double, double> added[] = {{s - 0.4, s - 0.2}, {s, e + 0.1}, {e, e + 0.2},
                                                   {s + 0.01, e - 0.01}, {s - 0.1, s + 0.1}, {at + 1, at + 2},
                                                   {kInstanceDeletedTime, kInstanceDeletedEndTime}, {e + 0.1, e + 0.3}};
        given.push_back(added[trial % std::size(added)]);
        for (SInt32 r = 1; r <= 2; ++r) {
            for (std::size_t i = 0; i < given.size(); ++i) {
                ASSERT_GT(timeline.Add_Instance(r, given[i].first, given[i].second, 0, 0), 0);
                record(r, static_cast<SInt32>(i + 1)).creation_time = static_cast<double>(i);
                label(r, static_cast<SInt32>(i + 1), {std::to_string(i).c_str()});
                if (i + 2 == given.size())
                    ASSERT_TRUE(timeline.Is_Row_Sorted_Out(r)) << "trial " << trial;
            }
        }
        timeline.Sort_out_Row_with_Rationalisation(1, 0);
        for (int round = 0; round < 2; ++round) {
            timeline.Sort_Row_Instances_by_start_time(2);
            timeline.Rationalise_Redundant_Overlapping_Instances(2, 0);
        }
        ASSERT_EQ(timeline.Get_Number_Of_Instances_In_row_Abs(1), timeline.Get_Number_Of_Instances_In_row_Abs(2));
        for (SInt32 slot = 1; slot <= timeline.Get_Number_Of_Instances_In_row_Abs(1); ++slot) {
            ASSERT_EQ(times(1, slot), times(2, slot)) << "trial " << trial << " slot " << slot;
            ASSERT_EQ(labels(1, slot), labels(2, slot)) << "trial " << trial << " slot " << slot;
        }
        timeline.Dispose_Row(2);
        timeline.Dispose_Row(1);
    }
}

}  // namespace
