// The save panel of a package: the extension it asks for, the chosen item named in the file
// reference, and nothing on disk changed by the panel, whether the package exists or not.
#include "timeline/documents/save_panels.h"

#include "core/files/file_paths.h"
#include "core/files/file_reference.h"
#include "core/files_test_folder.h"
#include "support/environment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

TEST(PackageSavePanel, NamesTheChosenPackageWithoutTouchingIt)
{
    files_test::TemporaryFolder folder;
    const fs::path existing = folder.path() / "Old.MCtxt";
    fs::create_directory(existing);
    std::ofstream(existing / "index") << "kept";
    auto& prompts = testsupport::scriptedPrompts();

    const struct {
        fs::path chosen;
        SInt32 replacing;
    } cases[] = {{existing, 1}, {folder.path() / "New.MCtxt", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen.filename().string());
        prompts.reset();
        prompts.queueSavePanelAnswer({true, c.chosen.string()});
        File_Reference__ reference;
        FSRef package{};
        SInt32 flag = 0;
        EXPECT_EQ(Nav_Serv__Create_Folder_Package_V2(PSTR("Match"), PSTR("Save statistical window"), PSTR("Save "),
                                                     &package, &flag, PSTR(".MCtxt"), &reference),
                  0);
        ASSERT_EQ(prompts.shownPanels().size(), 1u);
        EXPECT_EQ(prompts.shownPanels()[0].request.requiredExtension, "MCtxt");
        EXPECT_EQ(prompts.shownPanels()[0].request.proposedName, "Match");
        EXPECT_EQ(flag, 1);
        EXPECT_EQ(reference.replacing, c.replacing);
        const auto url = CFRef<CFURLRef>::adopt(CFURLCreateWithString(nullptr, reference.url_path_cf, nullptr));
        ASSERT_NE(url, nullptr);
        EXPECT_EQ(CFStringToUTF8(CFRef<CFStringRef>::adopt(CFURLCopyFileSystemPath(url.get(), kCFURLPOSIXPathStyle)).get()),
                  c.chosen.string());
        EXPECT_EQ(files_test::isZero(package), c.replacing == 0);
    }
    EXPECT_EQ(files_test::contentsOf(existing / "index"), "kept");
    EXPECT_FALSE(fs::exists(folder.path() / "New.MCtxt"));

    prompts.reset();
    prompts.queueSavePanelAnswer({false, ""});
    File_Reference__ cancelled;
    EXPECT_EQ(Nav_Serv__Create_Folder_Package_V2(PSTR("Match"), nullptr, nullptr, nullptr, nullptr, PSTR("MCtxt"),
                                                 &cancelled),
              -1);
    EXPECT_EQ(cancelled.url_path_cf, nullptr);
}

}  // namespace
