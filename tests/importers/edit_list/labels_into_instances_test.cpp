// Label lines from a tab-separated file: how the text is cut into lines and fields, and how the
// lines label the selected instances in row order.
#include "importers/import_timelines_fixture.h"

#include "importers/edit_list/labels_into_instances.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::vector<std::string>>;

Lines labelLines(std::string_view bytes)
{
    Lines lines;
    const std::size_t count = IMPORT__Read_Label_Lines(bytes, [&](const LabelLine& line) {
        lines.emplace_back(line.begin(), line.end());
        return true;
    });
    EXPECT_EQ(count, lines.size());
    return lines;
}

std::string labelFile(const Lines& lines)
{
    std::string bytes;
    for (const auto& line : lines) {
        for (std::size_t i = 0; i < line.size(); ++i)
            bytes += (i ? "\t" : "") + line[i];
        bytes += '\r';
    }
    return bytes;
}

}  // namespace

TEST(LabelLines, LinesEndAtCarriageReturnsOrLoneLineFeeds)
{
    struct Case {
        const char* name;
        std::string bytes;
        Lines lines;
    };
    const Case cases[] = {
        {"carriage returns", "a\tb\rc\r", {{"a", "b"}, {"c"}}},
        {"no last line end", "a\rb\tc", {{"a"}, {"b", "c"}}},
        {"CR LF: the LF is an empty field of the next line", "a\r\nb\r\n", {{"a"}, {"", "b"}, {""}}},
        {"LF only", "a\tb\nc\n", {{"a", "b"}, {"c"}}},
        {"NUL and ETX end fields", std::string("a\0b\3c\r", 6), {{"a", "b", "c"}}},
        {"a field over 255 characters ends the reading", "a\r" + std::string(256, 'x') + "\rb\r", {{"a"}}},
        {"255 characters are a field", std::string(255, 'x') + "\r", {{std::string(255, 'x')}}},
        {"empty", "", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(labelLines(c.bytes), c.lines) << c.name;
}

class LabelsIntoInstances : public ImportTimelinesTest {};

TEST_F(LabelsIntoInstances, EachLineLabelsTheNextSelectedInstanceInRowOrder)
{
    Time_Line__& timeline = *makeTimeline();
    const auto name = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8("Shots"));
    const SInt32 shots = timeline.Get_or_Add_row_with_Name_cf(name.get());
    const auto other = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8("Passes"));
    const SInt32 passes = timeline.Get_or_Add_row_with_Name_cf(other.get());
    for (double start : {1.0, 5.0, 9.0})
        timeline.Add_Instance(shots, start, start + 1, 0, 0);
    timeline.Add_Instance(passes, 2, 3, 0, 0);
    for (auto [row, slot] : {std::pair{shots, 1}, std::pair{shots, 3}, std::pair{passes, 1}})
        timeline.Get_instance_struct_Handle(row, slot)->selected = 1;
    timeline.XLABEL__Add_CF_Array(shots, 3, CFSTR("Wide"), 1, 1, 0, nullptr);

    const SInt32 added = IMPORT__Add_Label_Lines_to_selected_instances(
        timeline, labelFile({{"Home", "Left"}, {"Wide", "Far", "Far"}, {"Away"}, {"ignored"}}));
    EXPECT_EQ(added, 4) << "a text on the instance already, or twice in a line, is added once";
    EXPECT_EQ(labels(timeline, "Shots", 1), (std::vector<std::string>{"Home", "Left"}));
    EXPECT_TRUE(labels(timeline, "Shots", 2).empty()) << "not selected";
    EXPECT_EQ(labels(timeline, "Shots", 3), (std::vector<std::string>{"Wide", "Far"}));
    EXPECT_EQ(labels(timeline, "Passes", 1), (std::vector<std::string>{"Away"}));

    EXPECT_EQ(IMPORT__Add_Label_Lines_to_selected_instances(timeline, labelFile({{"New"}})), 1);
    EXPECT_EQ(labels(timeline, "Passes", 1), (std::vector<std::string>{"Away"})) << "later instances keep theirs";
}
