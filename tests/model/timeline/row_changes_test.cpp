#include "tests/timeline/timeline_fixture.h"

#include "model/timeline/rows.h"

#include <functional>
#include <optional>
#include <vector>

namespace {

class RowChanges : public TimelineTest {
protected:
    RowChanges()
    {
        rows(2);
        for (int n = 0; n < 4; ++n)
            add(1, 10.0 * n, 10.0 * n + 5);
        add(2, 0, 5);
    }

    const row_struct& row(SInt32 n) { return *timeline.Get_Handle_to_row_struct(n); }

    // The slots the row tells changed since the revision; nullopt when it cannot tell.
    std::optional<std::vector<SInt32>> toldSince(std::uint64_t revision)
    {
        const auto told = row(1).recordChangesSince(revision);
        if (!told)
            return std::nullopt;
        std::vector<SInt32> slots;
        for (const row_struct::RecordChange& change : *told)
            slots.push_back(change.slot);
        return slots;
    }

    void move(SInt32 slot)
    {
        const instance_STRUCT& moved = record(1, slot);
        timeline.Set_Instance_Times(1, slot, moved.start_time + 1, moved.end_time + 1, 0);
    }
};

TEST_F(RowChanges, TheRowTellsWhichRecordsChangedSinceEachOfItsRevisions)
{
    const std::uint64_t start = row(1).revision();
    EXPECT_EQ(toldSince(start), std::vector<SInt32>{});
    move(3);
    const std::uint64_t afterFirst = row(1).revision();
    move(1);
    move(3);
    EXPECT_EQ(toldSince(start), (std::vector<SInt32>{3, 1, 3}));
    EXPECT_EQ(toldSince(afterFirst), (std::vector<SInt32>{1, 3}));
    EXPECT_EQ(toldSince(row(1).revision()), std::vector<SInt32>{});
    EXPECT_EQ(toldSince(row(2).revision()), std::nullopt) << "a revision of another row";
    EXPECT_EQ(toldSince(row(1).revision() + 1000), std::nullopt) << "a revision the row never had";
}

// After a change of the slots, or more changes than the row keeps, the row cannot tell about the
// revisions before; it tells about those after.
TEST_F(RowChanges, TheRowCannotTellAcrossAChangeOfItsSlotsOrTooManyChanges)
{
    struct Case {
        const char* edit;
        std::function<void()> apply;
    };
    const Case cases[] = {
        {"an instance added", [&] { add(1, 100, 101); }},
        {"the slots sorted", [&] {
             timeline.Set_Instance_Times(1, 1, 200, 201, 0);
             timeline.Sort_Row_Instances_by_start_time(1);
         }},
        {"a deleted instance freed", [&] {
             timeline.Delete_Instance(1, timeline.Get_Number_Of_Instances_In_row_Abs(1), 0);
             timeline.DeleteFromMemoryOutOfRangeInstancesFromTheEndOfEachRow(0);
         }},
        {"a thousand moves", [&] {
             for (int n = 0; n < 1000; ++n)
                 move(1 + n % 3);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edit);
        const std::uint64_t before = row(1).revision();
        c.apply();
        EXPECT_EQ(toldSince(before), std::nullopt);
        const std::uint64_t after = row(1).revision();
        move(2);
        EXPECT_EQ(toldSince(after), std::vector<SInt32>{2});
    }
}

}  // namespace
