// The older put-file dialog: the texts it shows and the chosen file in both forms.
#include "core/files_test_folder.h"
#include "support/environment.h"
#include "ui/dialogs/put_file_dialog.h"

#include <gtest/gtest.h>

namespace {

struct PutFileCase {
    const char* what;
    bool confirmed;
    std::string name;   // chosen in the temporary folder
    SInt32 result;
    std::string specName;   // the file location's name; empty when cleared
};

TEST(PutFileDialog, GivesTheChosenFileAsPathAndAsFileLocationWhereItsNameFits)
{
    const std::string longName(70, 'x');
    for (const PutFileCase& c : {PutFileCase{"short name", true, "Report.txt", 0, "Report.txt"},
                                 PutFileCase{"name too long for a location", true, longName, 0, ""},
                                 PutFileCase{"cancelled", false, "Report.txt", -1, ""}}) {
        SCOPED_TRACE(c.what);
        files_test::TemporaryFolder folder;
        auto& prompts = testsupport::scriptedPrompts();
        prompts.reset();
        const std::string chosenPath = (folder.path() / c.name).string();
        prompts.queueSavePanelAnswer({c.confirmed, chosenPath});
        FSSpec file{};
        file.name[0] = 9;
        SInt32 chosen = -5;
        std::string path = "stale";
        EXPECT_EQ(NAVIGATION_SERVICES__Generic_Save_As_File__DEP(PSTR("Code matrix"), PSTR("Export"), PSTR("Save as..."),
                                                                 &file, &chosen, &path),
                  c.result);
        EXPECT_EQ(chosen, c.result == 0 ? 1 : 0);
        EXPECT_EQ(path, c.result == 0 ? chosenPath : "");
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.name + 1), file.name[0]), c.specName);
        ASSERT_EQ(prompts.shownPanels().size(), 1u);
        const platform::SavePanelRequest& shown = prompts.shownPanels()[0].request;
        EXPECT_EQ(shown.proposedName, "Code matrix");
        EXPECT_EQ(shown.title, "Export");
        EXPECT_EQ(shown.message, "Save as...");
    }
}

}  // namespace
