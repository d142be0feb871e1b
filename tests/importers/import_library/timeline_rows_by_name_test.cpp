// The rows an import finds by name: a timeline's own first row of a name, else a new row, found
// again however many rows the table has grown to hold.
#include "../import_timelines_fixture.h"

#include "importers/import_library/timeline_rows_by_name.h"
#include "model/timeline/time_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class TimelineRowsByNameTest : public ImportTimelinesTest {};

std::u16string characters(const std::string& ascii) { return {ascii.begin(), ascii.end()}; }

std::string nameOf(const Time_Line__& timeline, SInt32 row)
{
    return CFStringToUTF8(CFRef<CFStringRef>::adopt(timeline.Get_Row_Name_cfStr(row)).get());
}

}  // namespace

TEST_F(TimelineRowsByNameTest, NamesFindTheFirstRowOfTheirNameOrANewOne)
{
    Time_Line__* timeline = makeTimeline();
    const SInt32 before = timeline->Number_Code_Rows();
    const SInt32 pass = timeline->Add_Row();
    timeline->Set_Row_Name_cf(pass, CFSTR("Pass"), 1);
    timeline->Set_Row_Name_cf(timeline->Add_Row(), CFSTR("Pass"), 1);

    TimelineRowsByName rows(*timeline);
    EXPECT_EQ(rows.row(u"Pass"), pass);
    // Enough new names for the table to grow several times; each is found again as it was made.
    std::vector<SInt32> made;
    for (int i = 0; i < 500; ++i)
        made.push_back(rows.row(characters("Row " + std::to_string(i))));
    for (int i = 0; i < 500; ++i) {
        SCOPED_TRACE(i);
        const std::string name = "Row " + std::to_string(i);
        EXPECT_EQ(rows.row(characters(name)), made[static_cast<std::size_t>(i)]);
        EXPECT_EQ(nameOf(*timeline, made[static_cast<std::size_t>(i)]), name);
    }
    EXPECT_EQ(rows.row(u"Pass"), pass);
    EXPECT_EQ(timeline->Number_Code_Rows(), before + 2 + 500);
}
