// The generic file chooser: the panel it shows for each options value, and the chosen item in both
// forms, or neither when cancelled.
#include "movie/player/file_chooser.h"

#include "core/files/file_paths.h"
#include "core/services.h"
#include "support/environment.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

int pendingEventRuns = 0;

// Counts the chooser's handling of pending events while it lives.
class PendingEventCount {
public:
    PendingEventCount() : saved_(coreServices().Handle_Pending_Events)
    {
        pendingEventRuns = 0;
        coreServices().Handle_Pending_Events = []() -> SInt32 { return ++pendingEventRuns, 0; };
    }
    ~PendingEventCount() { coreServices().Handle_Pending_Events = saved_; }

private:
    SInt32 (*saved_)();
};

TEST(FileChooser, GivesTheChosenItemInBothFormsOrNeither)
{
    const fs::path folder = fs::temp_directory_path() / ("qm_chooser_" + std::to_string(getpid()));
    fs::create_directories(folder);
    const fs::path shortName = folder / "Game.mov";
    const fs::path longName = folder / (std::string(70, 'g') + ".mov");
    std::ofstream(shortName) << "x";
    std::ofstream(longName) << "x";
    struct Case {
        const char* what;
        long options;
        bool confirmed;
        fs::path path;
        bool hasRef;
        bool hasSpec;
        bool widened;
    };
    const PendingEventCount pending;
    for (const Case& c : {Case{"chosen", 0, true, shortName, true, true, false},
                          Case{"to link", kChooseMovieToLinkOptions, true, shortName, true, true, true},
                          Case{"name too long for an FSSpec", 0, true, longName, true, false, false},
                          Case{"cancelled", 0, false, shortName, false, false, false},
                          Case{"gone meanwhile", 0, true, folder / "Missing.mov", false, false, false}}) {
        SCOPED_TRACE(c.what);
        auto& prompts = testsupport::scriptedPrompts();
        prompts.reset();
        platform::OpenPanelAnswer answer;
        answer.confirmed = c.confirmed;
        answer.path = c.path.string();
        prompts.queueOpenPanelAnswer(answer);
        g_format_menuName_Nav_Serv = "Import: Transcription";
        FSSpec spec;
        FSRef ref;
        std::memset(&spec, 0xFF, sizeof spec);
        std::memset(&ref, 0xFF, sizeof ref);

        EXPECT_EQ(NAVIGATION_SERVICES__Get_FSSpec_and_FSRef_utility(&spec, &ref, PSTR("Link movie"), 0, c.options), 0);
        ASSERT_EQ(prompts.shownOpenPanels().size(), 1u);
        const platform::OpenPanelRequest& shown = prompts.shownOpenPanels().front().request;
        EXPECT_EQ(shown.title, "Link movie");
        EXPECT_EQ(shown.showsHiddenFiles, c.widened);
        EXPECT_EQ(shown.packagesAsFolders, c.widened);
        EXPECT_TRUE(g_format_menuName_Nav_Serv.empty());
        FSRef expected{};
        if (c.hasRef)
            ASSERT_EQ(FILE__Copy_NSString_to_FSRef(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(c.path.string())).get(), &expected), 0);
        EXPECT_EQ(std::memcmp(&ref, &expected, sizeof ref), 0);
        EXPECT_EQ(spec.name[0] != 0, c.hasSpec);
        EXPECT_EQ(spec.parID != 0, c.hasSpec);
        EXPECT_EQ(pendingEventRuns, 1);

        // The path form is the same chooser: the same panel, the chosen path or nothing.
        prompts.queueOpenPanelAnswer(answer);
        EXPECT_EQ(NAVIGATION_SERVICES__Choose_File_Path("Link movie", c.options), c.hasRef ? c.path.string() : "");
        ASSERT_EQ(prompts.shownOpenPanels().size(), 2u);
        EXPECT_EQ(prompts.shownOpenPanels().back().request.showsHiddenFiles, c.widened);
        EXPECT_EQ(pendingEventRuns, 2);
        pendingEventRuns = 0;
    }
    fs::remove_all(folder);
}

}  // namespace
