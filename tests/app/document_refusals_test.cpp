// Opening what cannot be a document: a named pipe, a device or a folder with a document's
// extension is refused at once, whichever way it comes (File > Open, a recent item, a path given
// at start-up), with a message that names the file and the reason; nothing opens.
#include "app/delegate_actions.h"
#include "core/files_test_folder.h"
#include "platform/appkit/views/window.h"
#include "support/environment.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

class DocumentRefusals : public testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(folder_.empty()); }

    // The one message shown, or a note of how many there were.
    static std::string onlyMessage()
    {
        const auto& shown = testsupport::scriptedPrompts().shown();
        return shown.size() == 1 ? shown[0].alert.messageText : std::to_string(shown.size()) + " messages";
    }

    files_test::TemporaryFolder temp_;
    const fs::path& folder_ = temp_.path();
};

TEST_F(DocumentRefusals, NamedPipesOfEveryDocumentKindAreRefusedWithTheReason)
{
    const std::size_t windows = NSWindow::windows().size();
    for (const char* name : {"Match.TLcodes", "Match.cd", "Buttons.CWcode2GZ", "Buttons.CWcode2WQ", "Counts.GZmatx",
                             "Clips.GZmOrg", "Notes.GZtxt", "Match.mov", "Match.mp4"}) {
        const fs::path pipe = folder_ / name;
        ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0) << name;
        const std::string expected =
            std::string("The document \"") + name + "\" could not be opened: it is a named pipe, socket or device, not a file.";

        testsupport::scriptedPrompts().reset();
        testsupport::scriptedPrompts().queueOpenPanelAnswer({true, pipe.string(), {}, folder_.string()});
        KQApplicationDelegateActions::shared()->openDocument(nullptr);
        EXPECT_EQ(onlyMessage(), expected) << "File > Open";

        testsupport::scriptedPrompts().reset();
        KQApplicationDelegateActions::shared()->openDocumentAtURL(files_test::fileURL(pipe).get());
        EXPECT_EQ(onlyMessage(), expected) << "a recent item or a path at start-up";
        EXPECT_EQ(NSWindow::windows().size(), windows) << name;
    }
}

// A name that is not UTF-8 reaches the file (its reader refuses the pipe) instead of being said
// to be missing, given at start-up (bytes of the command line) or chosen in File > Open.
TEST_F(DocumentRefusals, NamesThatAreNotUTF8ReachTheirFiles)
{
    const fs::path pipe = folder_ / "Caf\xE9.TLcodes";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const std::string expected =
        "The document \"Caf\xE9.TLcodes\" could not be opened: it is a named pipe, socket or device, not a file.";
    testsupport::scriptedPrompts().reset();
    KQApplicationDelegateActions::shared()->openDocumentAtURL(files_test::fileURL(pipe).get());
    EXPECT_EQ(onlyMessage(), expected);

    testsupport::scriptedPrompts().reset();
    testsupport::scriptedPrompts().queueOpenPanelAnswer({true, pipe.string(), {}, folder_.string()});
    KQApplicationDelegateActions::shared()->openDocument(nullptr);
    EXPECT_EQ(onlyMessage(), expected);
}

TEST_F(DocumentRefusals, DevicesAndSystemFilesAreRefusedAndMissingFilesSaidToBeMissing)
{
    const struct {
        fs::path path;
        const char* message;
    } cases[] = {
        {"/dev/zero", "The document \"zero\" could not be opened: it is a named pipe, socket or device, not a file."},
        {"/proc/self/status", "The document \"status\" could not be opened: it is a system file, not a document."},
        {folder_ / "Gone.TLcodes", "The document \"Gone.TLcodes\" could not be opened: the file is missing."},
    };
    for (const auto& c : cases) {
        testsupport::scriptedPrompts().reset();
        KQApplicationDelegateActions::shared()->openDocumentAtURL(files_test::fileURL(c.path).get());
        EXPECT_EQ(onlyMessage(), c.message);
    }
}

TEST_F(DocumentRefusals, AFolderWithAnOrganisersExtensionIsRefusedByItsReader)
{
    fs::create_directory(folder_ / "Clips.GZmOrg");
    const std::size_t windows = NSWindow::windows().size();
    testsupport::scriptedPrompts().reset();
    KQApplicationDelegateActions::shared()->openDocumentAtURL(files_test::fileURL(folder_ / "Clips.GZmOrg").get());
    EXPECT_EQ(onlyMessage(), "The document \"Clips.GZmOrg\" could not be opened: it is a folder, not a file.");
    EXPECT_EQ(NSWindow::windows().size(), windows);
}

}  // namespace
