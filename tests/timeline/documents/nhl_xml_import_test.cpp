// The NHL XML import through scripted panels: the accessory's merge box and destination pop-up,
// the delayed import into the chosen window, and the temporary file removed afterwards.
#include "importers/import_timelines_fixture.h"
#include "importers/shared/xml_import_settings.h"
#include "support/environment.h"
#include "timeline/documents/nhl_xml_import.h"

#include <filesystem>

namespace {

const std::string kGame = std::string(QUILL_FIXTURES_DIR) + "/nhl/game.xml";

class NHLXMLImportRun : public ImportTimelinesTest {
protected:
    Time_Line__* titled(const char* title)
    {
        Time_Line__* timeline = makeTimeline();
        const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(title));
        std::ignore = SetWindowTitleWithCFString(timeline->window_ref(), text.get());
        return timeline;
    }

    // Runs the command with the panel answered: the file (none: cancelled), the merge box and the
    // pop-up entry; waits for the delayed import.
    static platform::AccessoryView run(const std::string& path, int merge, int destination)
    {
        platform::OpenPanelAnswer answer;
        answer.confirmed = !path.empty();
        answer.path = path;
        answer.accessory = NHLXMLImportAccessoryViewController().view();
        answer.accessory[0].choice = merge;
        answer.accessory[1].choice = destination;
        testsupport::scriptedPrompts().queueOpenPanelAnswer(answer);
        KQNHLXMLImport::start_KQNHLXMLImport();
        testsupport::runUntil([] { return false; }, 0.5 + 0.5 * testsupport::kSlowdown);
        const auto& shown = testsupport::scriptedPrompts().shownOpenPanels();
        return shown.empty() ? platform::AccessoryView{} : shown.back().request.accessory;
    }

    static std::size_t temporaryFiles()
    {
        std::size_t count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::temp_directory_path()))
            count += entry.path().filename().string().rfind("NHLXML_Import_", 0) == 0;
        return count;
    }
};

}  // namespace

TEST_F(NHLXMLImportRun, CancellingStoresTheMergeBoxAndImportsNothing)
{
    XML_NHL_IMPORT__merge_instances__Set_FLAG(1);
    const platform::AccessoryView shown = run("", 0, 0);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].choice, 1);
    EXPECT_EQ(shown[1].items, (std::vector<std::string>{"New"}));
    EXPECT_EQ(XML_NHL_IMPORT__merge_instances__Get_FLAG(), 0);
    EXPECT_EQ(Get_Nth_Window_of_Type(1, TIMELINE_WINDOW), nullptr);
}

TEST_F(NHLXMLImportRun, NewEntryMakesATimelineAndTheTemporaryFileGoes)
{
    run(kGame, 1, 0);
    Time_Line__* timeline = Front_Timeline();
    ASSERT_NE(timeline, nullptr);
    EXPECT_GT(timeline->Number_Code_Rows(), 0);
    EXPECT_GT(row(*timeline, "Match Info"), 0);
    EXPECT_EQ(temporaryFiles(), 0u);
}

TEST_F(NHLXMLImportRun, AListedTitleLeadsToItsWindowBehindTheFront)
{
    Time_Line__* first = titled("First");
    Time_Line__* second = titled("Second");
    Time_Line__* third = titled("Third");
    const platform::AccessoryView shown = run(kGame, 1, 3);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].items, (std::vector<std::string>{"New", "Front", "Third", "Second", "First"}));
    EXPECT_GT(row(*second, "Match Info"), 0);
    EXPECT_EQ(row(*third, "Match Info"), 0);
    EXPECT_EQ(row(*first, "Match Info"), 0);
}

TEST_F(NHLXMLImportRun, AFileThatIsNoGameFileIsToldAndTouchesNoTimeline)
{
    Time_Line__* front = titled("Front one");
    testsupport::scriptedPrompts().queueAnswer(0);
    run(std::string(QUILL_FIXTURES_DIR) + "/imports/tree_decisions.xml", 1, 1);
    ASSERT_EQ(testsupport::scriptedPrompts().shown().size(), 1u);
    EXPECT_EQ(testsupport::scriptedPrompts().shown()[0].alert.messageText, "Import could not be started.");
    EXPECT_EQ(front->Number_Code_Rows(), 0);
}
