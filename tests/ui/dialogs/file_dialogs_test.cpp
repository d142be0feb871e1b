// The file-choosing dialogs: the user's action and the chosen item, the save location with its
// proposed name, and the one-file panel that starts where the last one ended.
#include "ui/dialogs/file_dialogs.h"

#include "core/files/file_paths.h"
#include "support/environment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string pathOf(const FSRef& ref)
{
    NSString* path = FILE__Copy_FSRef_to_NSString(&ref);
    return path ? CFStringToUTF8(path) : std::string();
}

class FileDialogs : public testing::Test {
protected:
    FileDialogs() { testsupport::scriptedPrompts().reset(); }
    ~FileDialogs() override
    {
        testsupport::scriptedPrompts().reset();
        fs::remove_all(folder_);
    }

    NSAutoreleasePool pool_;
    fs::path folder_ = fs::canonical(fs::temp_directory_path()) / "file_dialogs_test";
    bool made_ = fs::create_directories(folder_ / "clips");
};

TEST_F(FileDialogs, ChoosingAFolderGivesTheActionAndTheFolder)
{
    auto& prompts = testsupport::scriptedPrompts();
    prompts.queueOpenPanelAnswer({true, (folder_ / "clips").string()});
    FSRef folder{};
    UInt32 action = 0;
    EXPECT_EQ(FILE__Navigation_Services_Choose_FOLDER_FSRef_utility__y704(CFSTR("Choose folder"), &folder, &action), 0);
    EXPECT_EQ(action, kNavUserActionChoose);
    EXPECT_EQ(pathOf(folder), (folder_ / "clips").string());
    ASSERT_EQ(prompts.shownOpenPanels().size(), 1u);
    EXPECT_TRUE(prompts.shownOpenPanels()[0].request.chooseFolder);
    EXPECT_EQ(prompts.shownOpenPanels()[0].request.title, "Choose folder");

    prompts.queueOpenPanelAnswer({false});
    EXPECT_EQ(FILE__Navigation_Services_Choose_FOLDER_FSRef_utility__y704(nullptr, &folder, &action), 0);
    EXPECT_EQ(action, kNavUserActionCancel);
    EXPECT_TRUE(pathOf(folder).empty()) << "cancelled: the reference is cleared";
}

TEST_F(FileDialogs, TheSaveLocationKeepsTheProposedExtensionAndGivesTheName)
{
    auto& prompts = testsupport::scriptedPrompts();
    prompts.queueSavePanelAnswer({true, (folder_ / "clips" / "Second half.mov").string()});
    CFStringRef name = CFStringCreateWithUTF8("Game.mov");
    FSRef folder{};
    UInt32 action = 0;
    SInt32 hidden = 1, replacing = 1;
    FILE__Navigation_Services_Save_as_FSRef_utility__808(CFSTR("Save movie"), &name, &folder, &action, &hidden, &replacing);
    EXPECT_EQ(action, kNavUserActionSaveAs);
    EXPECT_EQ(CFStringToUTF8(name), "Second half.mov");
    EXPECT_EQ(pathOf(folder), (folder_ / "clips").string());
    EXPECT_EQ(hidden, 0);
    EXPECT_EQ(replacing, 0);
    ASSERT_EQ(prompts.shownPanels().size(), 1u);
    EXPECT_EQ(prompts.shownPanels()[0].request.proposedName, "Game.mov");
    EXPECT_EQ(prompts.shownPanels()[0].request.requiredExtension, "mov");

    prompts.queueSavePanelAnswer({.confirmed = true, .path = (folder_ / "clips" / "Third.mov").string(), .extensionHidden = true});
    FILE__Navigation_Services_Save_as_FSRef_utility__808(CFSTR("Save movie"), &name, &folder, &action, &hidden, &replacing);
    EXPECT_EQ(hidden, 1) << "the name was typed without the extension the panel added";
    CFRelease(name);

    CFStringRef none = nullptr;
    prompts.queueSavePanelAnswer({false});
    FILE__Navigation_Services_Save_as_FSRef_utility__808(nullptr, &none, &folder, &action, &hidden, &replacing);
    EXPECT_EQ(action, kNavUserActionCancel);
    EXPECT_EQ(prompts.shownPanels()[2].request.proposedName, "  ") << "no name proposes two spaces";
    EXPECT_EQ(none, nullptr);
}

TEST_F(FileDialogs, TheOneFilePanelStartsWhereTheLastOneEnded)
{
    auto& prompts = testsupport::scriptedPrompts();
    const fs::path movie = folder_ / "clips" / "Game.mov";
    std::FILE* file = std::fopen(movie.c_str(), "w");
    std::fclose(file);
    platform::OpenPanelAnswer chosen{true, movie.string()};
    chosen.directory = (folder_ / "clips").string();
    prompts.queueOpenPanelAnswer(chosen);
    CFURLRef url = FILE__OPEN_PANEL_single_file__1103(CFSTR("Relink"), nullptr, nullptr, false);
    ASSERT_NE(url, nullptr);
    EXPECT_EQ(CFStringToUTF8(CFRef<CFStringRef>::adopt(CFURLCopyFileSystemPath(url, kCFURLPOSIXPathStyle)).get()), movie.string());
    prompts.queueOpenPanelAnswer({false});
    EXPECT_EQ(FILE__OPEN_PANEL_single_file__1103(nullptr, nullptr, nullptr, true), nullptr);
    ASSERT_EQ(prompts.shownOpenPanels().size(), 2u);
    EXPECT_EQ(prompts.shownOpenPanels()[1].request.directory, (folder_ / "clips").string());
    EXPECT_TRUE(prompts.shownOpenPanels()[1].request.packagesAsFolders);
    EXPECT_FALSE(prompts.shownOpenPanels()[1].request.chooseFolder);
}

}  // namespace
