// Instance ids: the timeline's index of them and ids of every length on the records.
#include "tests/timeline/timeline_fixture.h"

#include "model/timeline/instance_id_index.h"

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

std::vector<unsigned char> pascalID(const std::string& text)
{
    std::vector<unsigned char> id{static_cast<unsigned char>(text.size())};
    id.insert(id.end(), text.begin(), text.end());
    return id;
}

std::string textOf(ConstStr255Param id)
{
    return {reinterpret_cast<const char*>(id + 1), id[0]};
}

// Records come and go under few ids, many sharing one, in a table that keeps filling and emptying,
// so that entries wrap around its end and every removal moves others back: after each step every
// id must still lead to exactly the records that hold it.
TEST(InstanceIdIndex, EveryIdLeadsToExactlyItsRecordsThroughAddsAndRemovals)
{
    std::vector<std::string> texts;
    for (int i = 0; i < 12; ++i)
        texts.push_back(std::to_string(i * 7919) + (i % 3 == 0 ? std::string(40, 'x') : ""));
    std::vector<std::unique_ptr<instance_STRUCT>> records;
    for (int i = 0; i < 80; ++i) {
        records.emplace_back(new (std::nothrow) instance_STRUCT);
        ASSERT_TRUE(records.back());
    }
    std::mt19937 random(95);
    std::uniform_int_distribution<std::size_t> pickRecord(0, records.size() - 1);
    std::uniform_int_distribution<std::size_t> pickText(0, texts.size() - 1);
    timeline::InstanceIdIndex index;
    std::map<const instance_STRUCT*, std::string> held;   // the records in the index and their ids
    for (int step = 0; step < 3000; ++step) {
        instance_STRUCT& record = *records[pickRecord(random)];
        if (held.contains(&record)) {
            index.erase(record);
            held.erase(&record);
        } else {
            const std::string& text = texts[pickText(random)];
            Time_Line__::storeInstanceIDUnindexed(record, pascalID(text).data());
            index.insert(record);
            held[&record] = text;
        }
        ASSERT_EQ(index.size(), held.size()) << "step " << step;
        for (const std::string& text : texts) {
            std::set<const instance_STRUCT*> found;
            index.forEach(text, [&found](const instance_STRUCT& r) { EXPECT_TRUE(found.insert(&r).second); });
            std::set<const instance_STRUCT*> expected;
            for (const auto& [r, id] : held) {
                if (id == text)
                    expected.insert(r);
            }
            ASSERT_EQ(found, expected) << "step " << step << " id " << text;
        }
    }
    // A record not in the index is removed as nothing.
    instance_STRUCT& outside = *records.front();
    if (held.contains(&outside)) {
        index.erase(outside);
        held.erase(&outside);
    }
    index.erase(outside);
    EXPECT_EQ(index.size(), held.size());
    index.clear();
    EXPECT_EQ(index.size(), 0u);
    index.forEach(texts.front(), [](const instance_STRUCT&) { ADD_FAILURE() << "found after clear"; });
}

// Ids of each length read back byte for byte and are found; an id replaced by one of another
// length is found no more.
TEST_F(TimelineTest, IdsOfEveryLengthReadBackAndAreFound)
{
    rows(2);
    add(2, 1, 2);
    add(2, 3, 4);
    std::string previous;
    for (const std::size_t length : {1u, 15u, 16u, 22u, 23u, 24u, 25u, 100u, 255u, 20u, 254u, 1u}) {
        SCOPED_TRACE(length);
        std::string text;
        for (std::size_t i = 0; i < length; ++i)
            text += static_cast<char>('0' + (i * 7 + length) % 75);
        ASSERT_EQ(timeline.Set_Instance_Unique_ID(2, 2, pascalID(text).data()), 0);
        Str255 out;
        timeline.Get_Instance_Unique_ID(2, 2, out);
        EXPECT_EQ(textOf(out), text);
        SInt32 row = 0;
        SInt32 instance = 0;
        timeline.Find_Instance_with_Unique_ID(pascalID(text).data(), row, instance);
        EXPECT_EQ(std::make_pair(row, instance), std::make_pair(2, 2));
        if (!previous.empty() && previous != text) {
            timeline.Find_Instance_with_Unique_ID(pascalID(previous).data(), row, instance);
            EXPECT_EQ(row, 0);
        }
        previous = text;
    }
}

// Every edit that moves records to other slots or rows, takes them away or brings them back, or
// makes them deleted or visible again (a sort, an instance sorted in, a batch merged in, a merge,
// a row move, parking in the undo area, a deletion, a purge, undo of each): after each step every
// id leads to the slot that holds it now, through the whole timeline and through its row.
TEST_F(TimelineTest, IdsLeadToTheirInstancesAfterEditsThatMoveThem)
{
    rows(3);
    add(1, 10, 20);
    add(1, 30, 40);
    add(2, 5, 8);
    const std::array<std::vector<unsigned char>, 4> ids{pascalID("A"), pascalID("B"), pascalID("C"), pascalID("D")};
    timeline.Set_Instance_Unique_ID(1, 1, ids[0].data());
    timeline.Set_Instance_Unique_ID(1, 2, ids[1].data());
    timeline.Set_Instance_Unique_ID(2, 1, ids[2].data());
    const auto undo = [this] { timeline.UNDO_or_REDO__from_dictionary_Item(0); };
    const auto labels = timeline.Label_Batch(1, 14);
    using Place = std::pair<SInt32, SInt32>;
    constexpr Place kNone{0, 0};
    struct Step {
        const char* name;
        std::function<void()> edit;
        std::array<Place, 4> places;   // of A, B, C and D; (0, 0): not found
    };
    const Step steps[] = {
        {"as added", [] {}, {Place{1, 1}, Place{1, 2}, Place{2, 1}, kNone}},
        {"A given later times and sorted behind B",
         [this] {
             timeline.Set_Instance_Times(1, 1, 50, 60, 0);
             timeline.Sort_Row_Instances_by_start_time(1);
         },
         {Place{1, 2}, Place{1, 1}, Place{2, 1}, kNone}},
        {"row 1 moved to the end",
         [this] {
             timeline.UNDO__Remember_Whole_Timeline(1);
             timeline.Move_Row_To(1, 3);
         },
         {Place{3, 2}, Place{3, 1}, Place{1, 1}, kNone}},
        {"the row move undone", undo, {Place{1, 2}, Place{1, 1}, Place{2, 1}, kNone}},
        {"A deleted",
         [this] {
             timeline.UNDO__Remember_Single_Row(1, 1);
             timeline.Delete_Instance(1, 2, 0);
         },
         {kNone, Place{1, 1}, Place{2, 1}, kNone}},
        {"the deletion undone", undo, {Place{1, 2}, Place{1, 1}, Place{2, 1}, kNone}},
        {"C's row moved above row 1 and A deleted again",
         [this] {
             timeline.Move_Row_To(2, 1);
             timeline.Delete_Instance(2, 2, 0);
         },
         {kNone, Place{2, 1}, Place{1, 1}, kNone}},
        {"C deleted", [this] { timeline.Delete_Instance(1, 1, 0); }, {kNone, Place{2, 1}, kNone, kNone}},
        {"C's row set back to its undo times", [this] { timeline.UNDO__Set_all_instance_times_to_undo_times(1); },
         {kNone, Place{2, 1}, Place{1, 1}, kNone}},
        // D is newer and starts first: it survives and B, merged away, keeps its slot.
        {"a newer D overlapping B merges it away",
         [this, &ids] {
             timeline.Set_Instance_Unique_ID(2, add(2, 25, 35), ids[3].data());
             timeline.Completely_Sort_out_All_instances_with_Rationalisation(0);
         },
         {kNone, kNone, Place{1, 1}, Place{2, 1}}},
        {"the deleted instances purged",
         [this] { timeline.DeleteFromMemoryOutOfRangeInstancesFromTheEndOfEachRow(0); },
         {kNone, kNone, Place{1, 1}, Place{2, 1}}},
        {"an instance sorted in before D",
         [this] {
             add(2, 1, 2);
             timeline.Sort_out_Row_with_Rationalisation(2, 0);
         },
         {kNone, kNone, Place{1, 1}, Place{2, 2}}},
        {"a batch merged in before them",
         [this, &labels] {
             std::vector<Bulk_Instance> batch{Bulk_Instance{0.2, 0.5, {}, false}};
             timeline.Add_Instances(2, batch, true, labels);
         },
         {kNone, kNone, Place{1, 1}, Place{2, 3}}},
        {"D's row parked in the undo area",
         [this] {
             timeline.Remember_Row_Positions();
             timeline.Move_Row_To_Undo_Area(2);
         },
         {kNone, kNone, Place{1, 1}, kNone}},
        {"the parked row put back", [this] { timeline.Restore_Undone_Rows(); }, {kNone, kNone, Place{1, 1}, Place{2, 3}}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.edit();
        for (std::size_t i = 0; i < ids.size(); ++i) {
            SCOPED_TRACE(textOf(ids[i].data()));
            Place found{-1, -1};
            timeline.Find_Instance_with_Unique_ID(ids[i].data(), found.first, found.second);
            EXPECT_EQ(found, step.places[i]);
            for (SInt32 row = 1; row <= timeline.Number_Code_Rows(); ++row) {
                SInt32 instance = -1;
                timeline.Find_Instance_with_Unique_ID_in_row(ids[i].data(), row, instance);
                EXPECT_EQ(instance, row == step.places[i].first ? step.places[i].second : 0) << "row " << row;
            }
        }
    }
}

// An id held both by an instance on show and by one of a row parked in the undo area leads to
// the one on show, whichever took the id first; once the parked row is back, to the first in row
// order.
TEST_F(TimelineTest, AnIdAlsoHeldInAParkedRowLeadsToTheInstanceOnShow)
{
    for (const bool parkedFirst : {true, false}) {
        SCOPED_TRACE(parkedFirst);
        Time_Line__& model = timeline;
        while (model.Number_Code_Rows() > 0)
            model.Dispose_Row(1);
        rows(2);
        add(1, 1, 2);
        add(2, 3, 4);
        const auto id = pascalID("shared");
        model.Set_Instance_Unique_ID(parkedFirst ? 1 : 2, 1, id.data());
        model.Set_Instance_Unique_ID(parkedFirst ? 2 : 1, 1, id.data());
        model.Remember_Row_Positions();
        model.Move_Row_To_Undo_Area(1);
        std::pair<SInt32, SInt32> found{-1, -1};
        model.Find_Instance_with_Unique_ID(id.data(), found.first, found.second);
        EXPECT_EQ(found, std::make_pair(1, 1));
        model.Restore_Undone_Rows();
        model.Find_Instance_with_Unique_ID(id.data(), found.first, found.second);
        EXPECT_EQ(found, std::make_pair(1, 1));
        SInt32 instance = -1;
        model.Find_Instance_with_Unique_ID_in_row(id.data(), 2, instance);
        EXPECT_EQ(instance, 1);
    }
}

}  // namespace
