// The 2006 instance text: instances, labels, abandoned instances, repeats, the field limit, and the
// XML edit list command falling back to it.
#include "importers/edit_list/instance_xml_2006.h"
#include "importers/import_timelines_fixture.h"

#include "platform/appkit/controls/prompt.h"
#include "support/environment.h"
#include "timeline/documents/edit_list_commands.h"

#include <fstream>
#include <sstream>

namespace {

class Instances2006 : public ImportTimelinesTest {
protected:
    using Times = std::vector<std::pair<double, double>>;
    static std::string fixture() { return std::string(QUILL_FIXTURES_DIR) + "/imports/instances_2006.xml"; }
    static std::string bytesOf(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
};

TEST_F(Instances2006, InstancesWithTheirLabelsAreAddedOnce)
{
    Time_Line__& timeline = *makeTimeline();
    EXPECT_EQ(XML_IMPORT__Read_2006_Instances(timeline, bytesOf(fixture()), 0), 2);
    EXPECT_EQ(times(timeline, "Attack"), (Times{{10.5, 14}, {30, 35}})) << "the repeat at 10.5-14 is skipped";
    EXPECT_EQ(labels(timeline, "Attack"), (std::vector<std::string>{"Left", "Goal"}));
    EXPECT_EQ(row(timeline, "Lost"), 0) << "an end closed by another tag abandons the instance";
}

TEST_F(Instances2006, CarriageReturnLineFeedEndsReadAsOneLineEnd)
{
    std::string text;
    for (const char c : bytesOf(fixture())) {
        if (c == '\r' || c == '\n')
            text += "\r\n";
        else
            text += c;
    }
    Time_Line__& timeline = *makeTimeline();
    EXPECT_EQ(XML_IMPORT__Read_2006_Instances(timeline, text, 0), 2);
    EXPECT_EQ(times(timeline, "Attack"), (Times{{10.5, 14}, {30, 35}}));
}

TEST_F(Instances2006, OnlyInstancesOpenedAmongTheFirst300TopLevelFieldsCount)
{
    std::string text;
    for (int i = 0; i < 500; ++i)
        text += "<instance>\r<ID>" + std::to_string(i) + "</ID>\r<start>" + std::to_string(i) + "</start>\r<end>" +
                std::to_string(i) + ".5</end>\r<code>Row</code>\r</instance>\r";
    Time_Line__& timeline = *makeTimeline();
    EXPECT_EQ(XML_IMPORT__Read_2006_Instances(timeline, text, 0), 300);
    EXPECT_TRUE(XML_IMPORT__Is_2006_Instance_Text(text));
    EXPECT_FALSE(XML_IMPORT__Is_2006_Instance_Text(std::string(300, '\r') + "<instance>\r"));
}

TEST_F(Instances2006, TheXMLEditListCommandReadsTheOlderTextIntoANewTimeline)
{
    testsupport::scriptedPrompts().reset();
    platform::OpenPanelAnswer answer;
    answer.confirmed = true;
    answer.path = fixture();
    testsupport::scriptedPrompts().queueOpenPanelAnswer(answer);
    XML__DoMenu_Import_file_to_TL();
    EXPECT_TRUE(testsupport::scriptedPrompts().shown().empty()) << testsupport::scriptedPrompts().shown().front().alert.messageText;
    WindowRef window = Get_Nth_Window_of_Type(1, TIMELINE_WINDOW);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(times(*Class_TiLi(window), "Attack"), (Times{{10.5, 14}, {30, 35}}));
}

}  // namespace
