// The inspector's Alternate Names tab: names loaded from and saved to labels-tree CSV files, what
// may be saved or loaded, and the file the names load from automatically.
#include "codewindow/code_button_info_mode.h"
#include "ui/controls/file_path_popup.h"

#include "codewindow/labels_tree.h"
#include "codewindow/shown_code_window.h"
#include "platform/appkit/controls/controls.h"
#include "platform/appkit/controls/prompt.h"
#include "support/environment.h"
#include "support/kill_at_steps.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

class InspectorRenames : public ShownCodeWindow {
protected:
    InspectorRenames()
    {
        pass = addButton(CFSTR("Pass"), CWButtonType_Code, CGRectMake(10, 10, 80, 30));
        shot = addButton(CFSTR("Shot"), CWButtonType_Code, CGRectMake(100, 10, 80, 30));
        mode = area_->inspectorMode();
        mode->view();
        folder = fs::temp_directory_path() / ("inspector-renames-" + std::to_string(::getpid()));
        fs::create_directories(folder);
    }
    ~InspectorRenames() override { fs::remove_all(folder); }

    void answerOpen(const fs::path& path)
    {
        platform::OpenPanelAnswer answer;
        answer.confirmed = true;
        answer.path = path.string();
        prompts.queueOpenPanelAnswer(answer);
    }
    static std::string names(const CWButton* button)
    {
        return button->p_renames() ? CFStringToUTF8(CWLabelsTreeNode::saveToCSVLabelsTreeContents(button->p_renames())) : "";
    }

    platform::ScriptedPrompts& prompts = testsupport::scriptedPrompts();
    CWButton* pass = nullptr;
    CWButton* shot = nullptr;
    CodeButtonInspectorMode_XB* mode = nullptr;
    fs::path folder;
};

TEST_F(InspectorRenames, LoadingGivesEverySelectedButtonTheTreeAndSavingWritesItBack)
{
    std::ofstream(folder / "names.csv") << "Left,Wide\n,Near\nRight";
    select({pass, shot});
    EXPECT_FALSE(mode->canSaveRenamesToCSV()) << "no names yet";
    ASSERT_TRUE(mode->canLoadRenamesFromCSV());
    answerOpen(folder / "names.csv");
    mode->f_loadRenamesFromFile(nullptr);
    EXPECT_EQ(names(pass), "\"Left\",\"Wide\"\n\"\",\"Near\"\n\"Right\"");
    EXPECT_EQ(names(shot), names(pass));
    EXPECT_EQ(CFStringToUTF8(mode->renamesField()->stringValue()), "Left\n    Wide\n    Near\nRight\n");
    EXPECT_TRUE(mode->saveRenamesButton()->isEnabled());

    platform::SavePanelAnswer saved;
    saved.confirmed = true;
    saved.path = (folder / "saved.csv").string();
    prompts.queueSavePanelAnswer(saved);
    mode->f_saveRenamesToFile(nullptr);
    std::stringstream written;
    written << std::ifstream(folder / "saved.csv").rdbuf();
    EXPECT_EQ(written.str(), names(pass));
}

TEST_F(InspectorRenames, SavedNamesAreTheOldFileOrTheNewOneWholeAfterAKillAtEveryStep)
{
    select({pass});
    const fs::path saved = folder / "saved" / "names.csv";
    fs::create_directories(saved.parent_path());
    const auto save = [&](int version) {
        std::string tree;
        for (int n = 1; n <= 300 * version; ++n)
            tree += "Name " + std::to_string(n) + "\n";
        std::ofstream(folder / "load.csv") << tree;
        answerOpen(folder / "load.csv");
        mode->f_loadRenamesFromFile(nullptr);
        platform::SavePanelAnswer answer;
        answer.confirmed = true;
        answer.path = saved.string();
        prompts.queueSavePanelAnswer(answer);
        const std::size_t alerts = prompts.shown().size();
        mode->f_saveRenamesToFile(nullptr);
        return prompts.shown().size() == alerts;
    };
    EXPECT_GE(testsupport::expectWholeAfterEveryKill({"alternate names", saved, save}), 3u);
}

TEST_F(InspectorRenames, AFileThatIsNotALabelsTreeChangesNothingAndSaysSo)
{
    std::ofstream(folder / "names.csv") << "Kept";
    std::ofstream(folder / "bad.csv") << ",Orphan";
    select({pass});
    answerOpen(folder / "names.csv");
    mode->f_loadRenamesFromFile(nullptr);
    prompts.queueAnswer(1);
    answerOpen(folder / "bad.csv");
    mode->f_loadRenamesFromFile(nullptr);
    EXPECT_EQ(names(pass), "\"Kept\"");
    ASSERT_FALSE(prompts.shown().empty());
    EXPECT_EQ(prompts.shown().back().alert.messageText, "Unrecognised file format");
}

TEST_F(InspectorRenames, AutoloadingOrDifferingSettingsForbidSavingAndLoading)
{
    std::ofstream(folder / "auto.csv") << "Auto";
    select({pass});
    answerOpen(folder / "auto.csv");
    mode->renamesAutoloadFilePopUp()->f_choosePath(nullptr);
    pass->setP_autoloadRenames(true);
    EXPECT_EQ(names(pass), "\"Auto\"") << "loaded from the chosen file at once";
    EXPECT_FALSE(mode->canSaveRenamesToCSV());
    EXPECT_FALSE(mode->canLoadRenamesFromCSV());

    select({pass, shot});
    EXPECT_FALSE(mode->canLoadRenamesFromCSV()) << "the two buttons' settings differ";
    EXPECT_FALSE(mode->loadRenamesButton()->isEnabled());
    select({shot});
    EXPECT_TRUE(mode->canLoadRenamesFromCSV());
}

}  // namespace
