#include "tests/timeline/allocation_failure.h"
#include "timeline/window/time_line_window.h"
#include "tests/timeline/timeline_fixture.h"

#include <cstring>

namespace {

std::string cfName(Time_Line__& timeline, SInt32 row)
{
    const auto name = CFRef<CFStringRef>::adopt(timeline.Get_Row_Name_cfStr(row));
    return CFStringToUTF8(name.get());
}

std::string pName(Time_Line__& timeline, SInt32 row)
{
    Str255 name;
    timeline.Get_Row_Name_pStr_DEP(row, name);
    return std::string(reinterpret_cast<const char*>(name + 1), name[0]);
}

std::string cName(Time_Line__& timeline, SInt32 row)
{
    char name[256] = "untouched";
    timeline.Get_Row_Name_cStr_DEP(row, name);
    return name;
}

std::string handleName(Time_Line__& timeline, SInt32 row)
{
    return *timeline.Get_Category_Name_Handle(row);
}

TEST_F(TimelineTest, NewTimelineHasNoRows)
{
    EXPECT_EQ(timeline.Number_Code_Rows(), 0);
    EXPECT_EQ(timeline.Get_Handle_to_row_struct(1), nullptr);
    EXPECT_EQ(timeline.Get_Row_Name_cfStr(1), nullptr);
    EXPECT_EQ(timeline.Get_Number_Of_Instances_In_row_Abs(1), 0);
    EXPECT_EQ(cName(timeline, 1), "untouched");
}

TEST_F(TimelineTest, NewRowsAreNumberedCodeNames)
{
    rows(1000);
    EXPECT_EQ(cfName(timeline, 1), "code 001");
    EXPECT_EQ(cfName(timeline, 10), "code 010");
    EXPECT_EQ(cfName(timeline, 100), "code 100");
    EXPECT_EQ(cfName(timeline, 1000), "code 1000");
    EXPECT_EQ(handleName(timeline, 42), "code 042");
    char older[256];
    timeline.Get_New_Row_Name_String_DEP(older, 42);
    EXPECT_STREQ(older, "code 42");
}

// A name set through either form reads back the same through every form.
TEST_F(TimelineTest, RowNameReadsTheSameThroughBothForms)
{
    rows(1);
    for (const char* name : {"Kick", "Tor \xC3\xA9quipe", ""}) {
        const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(name));
        ASSERT_EQ(timeline.Set_Row_Name_cf(1, text.get(), 1), 0);
        const std::string bytes = pName(timeline, 1);
        EXPECT_EQ(cName(timeline, 1), bytes) << name;
        EXPECT_EQ(handleName(timeline, 1), bytes) << name;

        const std::string fromCF = cfName(timeline, 1);
        timeline.Set_Row_Name__DEP(1, "something else");
        timeline.Set_Row_Name__DEP(1, bytes.c_str());
        EXPECT_EQ(cfName(timeline, 1), fromCF) << name;
        EXPECT_EQ(pName(timeline, 1), bytes) << name;
        EXPECT_EQ(cName(timeline, 1), bytes) << name;
    }
}

TEST_F(TimelineTest, AddRowWithByteNameNamesBothForms)
{
    EXPECT_EQ(timeline.Add_Row(PSTR("Pass")), 0);
    EXPECT_EQ(cfName(timeline, 1), "Pass");
    EXPECT_EQ(cName(timeline, 1), "Pass");
}

TEST_F(TimelineTest, RowNameLosesControlCharactersUpTo13)
{
    rows(1);
    const UniChar text[] = {'A', '\t', 'B', '\n', 'C', '\r', 'D', 14, 31, 'E'};
    const auto name = CFRef<CFStringRef>::adopt(CFStringCreateWithCharacters(nullptr, text, std::size(text)));
    timeline.Set_Row_Name_cf(1, name.get(), 1);
    EXPECT_EQ(cfName(timeline, 1), "ABCD\x0E\x1F" "E");
    EXPECT_EQ(timeline.Set_Row_Name_cf(1, nullptr, 1), -1);
    EXPECT_EQ(timeline.Set_Row_Name_cf(2, name.get(), 1), -1);
}

TEST_F(TimelineTest, ByteNameKeepsAtMost249Bytes)
{
    rows(1);
    const std::string longName(300, 'x');
    timeline.Set_Row_Name__DEP(1, longName.c_str());
    EXPECT_EQ(handleName(timeline, 1), std::string(249, 'x'));
    EXPECT_EQ(cfName(timeline, 1), std::string(249, 'x'));
}

TEST_F(TimelineTest, UniqueRowNames)
{
    rows(2);
    timeline.Set_Row_Name_cf(1, CFSTR("Kick"), 1);
    timeline.Set_Row_Name_cf(2, CFSTR("Kick[1]"), 1);
    const std::vector<std::pair<const char*, const char*>> cases{
        {"Kick", "Kick[2]"}, {"Pass[7]", "Pass[7]"}, {"Kick[1]", "Kick[2]"}, {"kick", "kick"}};
    for (const auto& [given, expected] : cases) {
        const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(given));
        CFMutableStringRef name = CFStringCreateMutableCopy(nullptr, 0, text.get());
        timeline.Get_Unique_Row_Name(name);
        EXPECT_EQ(CFStringToUTF8(name), expected) << given;
        CFRelease(name);
    }
}

TEST_F(TimelineTest, RowLookupByNameIsExact)
{
    rows(2);
    timeline.Set_Row_Name_cf(2, CFSTR("Kick"), 1);
    EXPECT_EQ(timeline.Get_Row_with_category_Name_cf(CFSTR("Kick")), 2);
    EXPECT_EQ(timeline.Get_Row_with_category_Name_cf(CFSTR("kick")), 0);
    EXPECT_EQ(timeline.Get_Row_with_category_Name_cf(nullptr), 0);
    EXPECT_EQ(timeline.Get_Row_with_category_Name_DEP("Kick"), 2);
    EXPECT_EQ(timeline.Get_Row_with_category_Name_DEP("kick"), 0);
}

TEST_F(TimelineTest, RowColours)
{
    rows(2);
    RGBColor colour{};
    ASSERT_EQ(timeline.Get_Row_Colour_v2(1, colour), 0);
    EXPECT_EQ(colour.red + colour.green + colour.blue, 3 * 57000);
    EXPECT_EQ(timeline.Is_Row_Colour_Dark(1), 0);
    EXPECT_EQ(timeline.Get_Row_Colour_Number(1), 1);

    timeline.Set_Row_Colour_v2(1, 0.0, 0.0, 0.0);
    EXPECT_EQ(timeline.Is_Row_Colour_Dark(1), 1);
    EXPECT_EQ(timeline.Get_Row_Colour_Number(1), 19);

    timeline.Set_Row_Colour_v2(1, 2.0, -1.0, 0.5);
    timeline.Get_Row_Colour_v2(1, colour);
    EXPECT_EQ(colour.red, 65535);
    EXPECT_EQ(colour.green, 0);
    EXPECT_EQ(colour.blue, 32767);

    // Without an own colour the row takes the palette colour of its number.
    timeline.Get_Handle_to_row_struct(2)->c_RGB_row_Color = kRowNoOwnColour;
    timeline.Set_Row_Colour_Number(2, 2);
    timeline.Get_Row_Colour_v2(2, colour);
    EXPECT_EQ(colour.red, 35000);
    EXPECT_EQ(colour.green, 55000);

    // A row out of range answers 0 and leaves the colour as it was.
    for (SInt32 row : {0, 3, -1}) {
        RGBColor untouched{1, 2, 3};
        EXPECT_EQ(timeline.Get_Row_Colour_v2(row, untouched), 0);
        EXPECT_EQ(untouched.red + untouched.green + untouched.blue, 6);
        EXPECT_EQ(timeline.Is_Row_Colour_Dark(row), 0);
    }
}

// Whatever allocation fails, the row count stays and every row stays whole.
TEST_F(TimelineTest, FailedRowInsertionLeavesTheTimelineAsItWas)
{
    rows(1);
    SInt32 failures = 0;
    for (int allowed = 0; allowed < 64; ++allowed) {
        const SInt32 before = timeline.Number_Code_Rows();
        SInt32 added = 0;
        bool failed = false;
        {
            testsupport::FailingAllocations failing(allowed);
            added = timeline.Add_Row();
            failed = failing.failed();
        }
        if (!failed) {
            EXPECT_EQ(added, before + 1);
            break;
        }
        ++failures;
        EXPECT_EQ(added, 0);
        EXPECT_EQ(timeline.Number_Code_Rows(), before);
        for (SInt32 row = 1; row <= timeline.Number_Code_Rows(); ++row)
            EXPECT_FALSE(cfName(timeline, row).empty());
    }
    EXPECT_GT(failures, 0);
}

TEST_F(TimelineTest, DisposeRowFreesItsInstances)
{
    rows(2);
    add(2, 1, 2);
    timeline.Set_Instance_Unique_ID(2, 1, PSTR("abcdefgh"));
    timeline.Dispose_Row(2);
    EXPECT_EQ(timeline.Number_Code_Rows(), 1);
    SInt32 row = -1;
    SInt32 instance = -1;
    timeline.Find_Instance_with_Unique_ID(PSTR("abcdefgh"), row, instance);
    EXPECT_EQ(row, 0);
}

TEST_F(TimelineTest, RowsMoveToTheUndoAreaAndTheLastRowMovesToAPosition)
{
    rows(4);
    add(2, 1, 2);
    timeline.Set_Instance_Unique_ID(2, 1, PSTR("parked"));
    const auto names = [this] {
        std::string all;
        for (SInt32 row = 1; row <= timeline.Number_Code_Rows(); ++row)
            all += cfName(timeline, row).back();
        return all;
    };
    EXPECT_EQ(timeline.Move_Row_To_Undo_Area(2), 0);
    EXPECT_EQ(names(), "134");
    SInt32 row = -1;
    SInt32 instance = -1;
    timeline.Find_Instance_with_Unique_ID(PSTR("parked"), row, instance);
    EXPECT_EQ(row, 0);   // parked instances are not found
    EXPECT_EQ(timeline.Move_Row_To_Undo_Area(4), -1);
    timeline.Dispose_UNDO_Rows();

    struct Case {
        SInt32 position;
        SInt32 used;
        const char* order;
    };
    for (const Case& c : {Case{1, 1, "413"}, Case{9, 3, "413"}, Case{0, 1, "341"}, Case{2, 2, "314"}}) {
        SCOPED_TRACE(c.position);
        EXPECT_EQ(timeline.Move_last_Row_To(c.position), c.used);
        EXPECT_EQ(names(), c.order);
    }
}

TEST_F(TimelineTest, TimelineObjectDefaults)
{
    Time_Line__ second;
    EXPECT_EQ(second.window_unique_number(), timeline.window_unique_number() + 1);
    EXPECT_EQ(second.window_sequence_number(), timeline.window_sequence_number() + 1);
    EXPECT_EQ(timeline.Get_Maximum_Possible_current_Time_value(), 0.0);
    timeline.set_c_FAKE_Source_Movie_DURATION_secs(80);
    EXPECT_EQ(timeline.Get_Source_Movie_or_Fake_Duration_secs(), 80.0);
    timeline.set_row_name_column_width_setting(40);
    EXPECT_EQ(row_name_column_width(timeline), 128);
    timeline.set_row_name_column_width_setting(200);
    EXPECT_EQ(row_name_column_width(timeline), 200);
}

}  // namespace
