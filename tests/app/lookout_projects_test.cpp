// Analysis > Lookout: the front timeline's folder or a chosen project handed to the analysis
// application by a link of its scheme, with a new live import folder that the live XML import then
// watches; the alerts without a timeline, and the question when no live folder can be made.
#include "app/lookout_projects.h"

#include "core/files/file_paths.h"
#include "documents/live_xml_import.h"
#include "model/timeline/time_line.h"
#include "platform/appkit/controls/menu.h"
#include "support/environment.h"
#include "support/private_xdg_folders.h"
#include "support/timeline_documents.h"
#include "timeline/documents/complete_opening.h"
#include "ui/preferences/preference_store.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

TEST(LookoutLink, ValuesAreEscapedWhole)
{
    struct Case {
        KQLookoutLink kind;
        const char* path;
        const char* live;
        const char* link;
    } cases[] = {
        {KQLookoutLink::newProject, "/m/Cup Final.GZpkg", "/s/fenwy-lookout/autoImport/A-1",
         "fenwylookout:///import?quillmatchPackagePath=/m/Cup%20Final.GZpkg&autoXMLImportPath=/s/fenwy-lookout/autoImport/A-1"},
        {KQLookoutLink::openProject, "/p/Us & Them=1?#.fenwyproj", "",
         "fenwylookout:///open?projectPath=/p/Us%20%26%20Them%3D1%3F%23.fenwyproj"},
        {KQLookoutLink::openProject, "/p/Fußball+50%", "/l",
         "fenwylookout:///open?projectPath=/p/Fu%C3%9Fball%2B50%25&autoXMLImportPath=/l"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KQLookoutProjectLink(c.kind, c.path, c.live), c.link) << c.path;
}

// A handler of the link's scheme that writes the link it was given into a file, in XDG folders
// of the test's own.
class LookoutProjects : public testing::Test {
protected:
    void SetUp() override
    {
        fs::remove_all(root_);
        fs::create_directories(data() / "applications");
        const fs::path script = root_ / "lookout";
        std::ofstream(script) << "#!/bin/sh\nprintf '%s' \"$1\" > '" << record().string() << ".part'\nmv '"
                              << record().string() << ".part' '" << record().string() << "'\n";
        fs::permissions(script, fs::perms::owner_all);
        std::ofstream(data() / "applications" / "lookout.desktop")
            << "[Desktop Entry]\nType=Application\nName=Lookout\nExec=" << script.string()
            << " %u\nMimeType=x-scheme-handler/fenwylookout;\n";
        XML_IMPORT__Set_Watched_Folder("/earlier");
        testsupport::scriptedPrompts().reset();
    }
    void TearDown() override
    {
        testsupport::closeTimelines();
        XML_IMPORT__Set_Watched_Folder("");
        fs::remove_all(root_);
    }

    fs::path data() const { return root_ / "data"; }
    fs::path record() const { return root_ / "link"; }

    // The link the handler was given; "" when it was not started within the bound. The handler is
    // started before the action returns and writes at once, so that a second is ample for one that
    // should not have been started.
    std::string handedLink(double bound = 10) const
    {
        if (!testsupport::runUntil([&] { return fs::exists(record()); }, bound * testsupport::kSlowdown))
            return {};
        std::ifstream in(record());
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // A timeline file in a folder whose name needs escaping, opened in front.
    fs::path openTimelineInFront()
    {
        const fs::path folder = root_ / "Cup & Final.GZpkg";
        const fs::path file = folder / "Cup Final.TLcodes";
        testsupport::writeOneInstanceTimeline(file);
        FSRef ref{};
        const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(file.string()));
        EXPECT_EQ(FILE__Copy_NSString_to_FSRef(text.get(), &ref), 0);
        NSWindow* window = nullptr;
        Open_A_Complete_TIMELINE_and_MOVIE_from_FILE(&ref, 0, &window);
        EXPECT_NE(window, nullptr);
        if (window)
            window->makeKeyAndOrderFront();
        return fs::canonical(folder);
    }

    std::vector<std::string> alertTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& shown : testsupport::scriptedPrompts().shown())
            texts.push_back(shown.alert.messageText);
        return texts;
    }

    const fs::path root_ = fs::temp_directory_path() / ("lookout-" + std::to_string(::getpid()));
    // The preference store is made, when it is not yet, before the folders move: made inside them,
    // it would go on saving into this test's folders after they are gone.
    Quillmatch_Preferences* const preferences_ = Quillmatch_Preferences::sharedQuillmatch_Preferences();
    const testsupport::PrivateXdgFolders xdg_{root_};
};

TEST_F(LookoutProjects, NewProjectWithoutATimelineInFrontOnlyAsksForAPackage)
{
    KQNewFenwyLookoutProject(nullptr);
    EXPECT_EQ(alertTexts(), std::vector<std::string>{"Please open Lookout from a single movie package."});
    EXPECT_EQ(handedLink(1), "");
    EXPECT_EQ(XML_IMPORT__Watched_Folder(), "/earlier");
}

TEST_F(LookoutProjects, NewProjectHandsThePackageFolderWithANewLiveImportFolder)
{
    const fs::path package = openTimelineInFront();
    KQNewFenwyLookoutProject(nullptr);
    EXPECT_TRUE(alertTexts().empty());
    const std::string link = handedLink();
    const std::string live = XML_IMPORT__Watched_Folder();
    const std::string autoImport = (fs::canonical(data()) / "fenwy-lookout" / "autoImport").string();
    ASSERT_EQ(live.rfind(autoImport + "/", 0), 0u) << live;
    EXPECT_TRUE(std::regex_match(fs::path(live).filename().string(), std::regex("[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}")));
    EXPECT_TRUE(fs::is_directory(live));
    EXPECT_EQ(link, KQLookoutProjectLink(KQLookoutLink::newProject, package.string(), live));
    EXPECT_NE(link.find("Cup%20%26%20Final.GZpkg&autoXMLImportPath="), std::string::npos) << link;
}

TEST_F(LookoutProjects, WithoutALiveFolderTheAnalystChoosesToGoOnOrNot)
{
    const fs::path package = openTimelineInFront();
    std::ofstream(data() / "fenwy-lookout") << "a file where the folder would go";
    testsupport::scriptedPrompts().queueAnswer(1);   // Cancel
    KQNewFenwyLookoutProject(nullptr);
    ASSERT_EQ(testsupport::scriptedPrompts().shown().size(), 1u);
    const platform::Alert& question = testsupport::scriptedPrompts().shown().front().alert;
    EXPECT_EQ(question.messageText, "Unable to start Live XML import for Lookout.");
    EXPECT_EQ(question.informativeText, "Would you like to continue without Live XML importing?");
    EXPECT_EQ(question.buttons, (std::vector<std::string>{"OK", "Cancel"}));
    EXPECT_EQ(handedLink(1), "");
    EXPECT_EQ(XML_IMPORT__Watched_Folder(), "/earlier");

    testsupport::scriptedPrompts().queueAnswer(0);   // OK
    KQNewFenwyLookoutProject(nullptr);
    EXPECT_EQ(handedLink(), KQLookoutProjectLink(KQLookoutLink::newProject, package.string(), ""));
    EXPECT_EQ(XML_IMPORT__Watched_Folder(), "");
}

TEST_F(LookoutProjects, OpenProjectHandsTheChosenProject)
{
    const std::string project = (root_ / "Derby.fenwyproj").string();
    testsupport::scriptedPrompts().queueOpenPanelAnswer({.confirmed = true, .path = project});
    KQOpenFenwyLookoutProject(nullptr);
    ASSERT_EQ(testsupport::scriptedPrompts().shownOpenPanels().size(), 1u);
    const platform::OpenPanelRequest& panel = testsupport::scriptedPrompts().shownOpenPanels().front().request;
    EXPECT_EQ(panel.allowedExtensions, std::vector<std::string>{"fenwyproj"});
    EXPECT_TRUE(panel.allowedExtensionFolders);
    const std::string live = XML_IMPORT__Watched_Folder();
    EXPECT_TRUE(fs::is_directory(live));
    EXPECT_EQ(handedLink(), KQLookoutProjectLink(KQLookoutLink::openProject, project, live));

    fs::remove(record());
    testsupport::scriptedPrompts().queueOpenPanelAnswer({});   // cancelled
    KQOpenFenwyLookoutProject(nullptr);
    EXPECT_EQ(handedLink(1), "");
    EXPECT_EQ(XML_IMPORT__Watched_Folder(), live);
}

TEST_F(LookoutProjects, WithoutAnApplicationForTheLinkTheWebPageIsAsked)
{
    fs::remove(data() / "applications" / "lookout.desktop");
    openTimelineInFront();
    KQNewFenwyLookoutProject(nullptr);
    EXPECT_EQ(alertTexts(), std::vector<std::string>{"No address is set for this service."});
    EXPECT_EQ(handedLink(1), "");
}

}  // namespace
