// The new movie package window: the list of movies (chosen once, removed, reordered by dragging),
// the remembered transcoding choices, and packages made from several movies in list order.
#include "documents/new_movie_package.h"

#include "core/files_test_folder.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/cf/number.h"
#include "movie/qtmovie_files.h"
#include "platform/media/movie.h"
#include "platform/media/export/test_pattern_writer.h"
#include "support/environment.h"
#include "support/timeline_documents.h"
#include "model/timeline/time_line.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

const CFStringRef kRememberedKeys[] = {CFSTR("KQAutoTranscodePreset"), CFSTR("KQAutoTranscodeDisabled"),
                                       CFSTR("KQAutoTranscodeUseCustom"), CFSTR("KQAutoTranscodeCustomBitRate")};

NSUserDefaults* packageDefaults() { return NSUserDefaults::standardUserDefaults(); }

class NewMoviePackageWindowTest : public testing::Test {
protected:
    NewMoviePackageWindowTest()
    {
        for (CFStringRef key : kRememberedKeys)
            packageDefaults()->removeObjectForKey(key);
    }
    ~NewMoviePackageWindowTest() override
    {
        for (CFStringRef key : kRememberedKeys)
            packageDefaults()->removeObjectForKey(key);
        if (controller)
            controller->window()->close();
    }
    // Opens the window; its chooser takes the paths.
    KQNewMoviePackageController* open(std::vector<std::string> chosen)
    {
        platform::OpenPanelAnswer answer{true, chosen.empty() ? std::string() : chosen.front()};
        answer.paths = std::move(chosen);
        prompts.queueOpenPanelAnswer(answer);
        controller = KQNewMoviePackageController::createNewMoviePackage();
        return controller;
    }
    std::vector<std::string> names() const
    {
        std::vector<std::string> shown;
        for (NSInteger row = 0; row < controller->numberOfRowsInTableView(nullptr); ++row)
            shown.push_back(CFStringToUTF8(static_cast<CFStringRef>(controller->tableView_objectValueForTableColumn_row(
                nullptr, controller->movieTableView()->tableColumns()[1].get(), row))));
        return shown;
    }
    fs::path movie(const std::string& name, SInt32 frames = 25)
    {
        const fs::path path = folder.path() / name;
        platform::media::TestPattern pattern;
        pattern.frameCount = frames;
        EXPECT_TRUE(platform::media::WriteTestPatternMovie(path.string(), pattern));
        return path;
    }

    platform::ScriptedPrompts& prompts = testsupport::scriptedPrompts();
    files_test::TemporaryFolder folder;
    KQNewMoviePackageController* controller = nullptr;
};

TEST_F(NewMoviePackageWindowTest, ChosenMoviesAreListedOnceAndRemovedBySelection)
{
    open({"/m/A.mov", "/m/B.mov", "/m/A.mov"});
    EXPECT_EQ(names(), (std::vector<std::string>{"A.mov", "B.mov"}));
    EXPECT_TRUE(prompts.shownOpenPanels().front().request.allowsMultipleSelection);
    EXPECT_TRUE(controller->createButton()->isEnabled());
    EXPECT_FALSE(controller->removeURLButton()->isEnabled());

    prompts.queueOpenPanelAnswer({true, "/m/B.mov"});
    controller->showOpenPanel();
    prompts.queueOpenPanelAnswer({true, "/m/C.mov"});
    controller->showOpenPanel();
    EXPECT_EQ(names(), (std::vector<std::string>{"A.mov", "B.mov", "C.mov"}));

    controller->movieTableView()->selectRow(1);
    EXPECT_TRUE(controller->removeURLButton()->isEnabled());
    controller->removeMovie();
    EXPECT_EQ(names(), (std::vector<std::string>{"A.mov", "C.mov"}));
    EXPECT_EQ(controller->movieTableView()->selectedRow(), -1);
    EXPECT_FALSE(controller->removeURLButton()->isEnabled());
    EXPECT_EQ(CFStringToUTF8(static_cast<CFStringRef>(controller->tableView_objectValueForTableColumn_row(
                  nullptr, controller->movieTableView()->tableColumns()[0].get(), 1))),
              "2");
}

TEST_F(NewMoviePackageWindowTest, CancelledChooserLeavesTheCreateButtonOff)
{
    prompts.queueOpenPanelAnswer({false, ""});
    controller = KQNewMoviePackageController::createNewMoviePackage();
    EXPECT_EQ(controller->numberOfRowsInTableView(nullptr), 0);
    EXPECT_FALSE(controller->createButton()->isEnabled());
    EXPECT_EQ(CFStringToUTF8(controller->window()->title()), "New movie package");
}

TEST_F(NewMoviePackageWindowTest, DraggedRowsMoveToTheGapTheyAreDroppedIn)
{
    struct Case {
        NSInteger source;
        NSInteger drop;
        std::vector<std::string> order;
    };
    const Case cases[] = {
        {0, 2, {"B.mov", "A.mov", "C.mov"}},   // A between B and C
        {2, 0, {"C.mov", "A.mov", "B.mov"}},   // C before A
        {1, 1, {"A.mov", "B.mov", "C.mov"}},   // on its own place
        {1, 2, {"A.mov", "B.mov", "C.mov"}},
        {0, 3, {"B.mov", "C.mov", "A.mov"}},   // below the last row
    };
    for (const Case& c : cases) {
        if (controller)
            controller->window()->close();
        open({"/m/A.mov", "/m/B.mov", "/m/C.mov"});
        ASSERT_TRUE(controller->tableView_writeRowsWithIndexes(controller->movieTableView(), {c.source}));
        EXPECT_TRUE(controller->tableView_acceptDropAboveRow(controller->movieTableView(), c.drop));
        EXPECT_EQ(names(), c.order) << c.source << " to " << c.drop;
    }
}

TEST_F(NewMoviePackageWindowTest, RememberedChoicesComeBackAndFallBackToTheFirstPreset)
{
    open({"/m/A.mov"});
    EXPECT_EQ(controller->selectedPreset(), "HD 720p25");
    EXPECT_EQ(controller->autoTranscodeRadio()->state(), NSControlStateValueOn);
    EXPECT_EQ(controller->nonTranscodeRadio()->state(), NSControlStateValueOff);
    EXPECT_FALSE(controller->useCustomBitRate());
    EXPECT_EQ(controller->selectedPresetBitRate(), 6000);
    EXPECT_EQ(controller->selectedPresetBitRateMin(), 1000);
    EXPECT_EQ(controller->selectedPresetBitRateMax(), 20000);

    controller->customBitRateBox()->setState(NSControlStateValueOn);
    controller->useCustomDataRateButtonClicked();
    controller->dataRateTextField()->setStringValue(CFSTR("9600"));
    controller->radioButtonClicked(controller->nonTranscodeRadio());
    prompts.queueSavePanelAnswer({false, ""});
    controller->createButtonClicked();
    controller->rememberUserSelection();
    double stored = 0;
    CFNumberGetValue(static_cast<CFNumberRef>(packageDefaults()->objectForKey(CFSTR("KQAutoTranscodeCustomBitRate"))),
                     kCFNumberDoubleType, &stored);
    EXPECT_EQ(stored, 9600000);
    EXPECT_TRUE(packageDefaults()->boolForKey(CFSTR("KQAutoTranscodeDisabled")));
    controller->window()->close();

    open({"/m/A.mov"});
    EXPECT_TRUE(controller->useCustomBitRate());
    EXPECT_EQ(controller->selectedPresetBitRate(), 9600);
    EXPECT_EQ(controller->nonTranscodeRadio()->state(), NSControlStateValueOn);
    controller->customBitRateBox()->setState(NSControlStateValueOff);
    controller->useCustomDataRateButtonClicked();
    EXPECT_EQ(controller->selectedPresetBitRate(), 6000);
    controller->window()->close();

    packageDefaults()->setObject_forKey(CFSTR("No such preset"), CFSTR("KQAutoTranscodePreset"));
    open({"/m/A.mov"});
    EXPECT_EQ(controller->selectedPreset(), controller->availablePresets().front());
}

TEST_F(NewMoviePackageWindowTest, APresetSetsTheRateAndItsLimitsAndTypedRatesStayWithinThem)
{
    open({"/m/A.mov"});
    controller->customBitRateBox()->setState(NSControlStateValueOn);
    controller->useCustomDataRateButtonClicked();
    controller->presetPopUp()->selectItemWithTitle(CFSTR("HD 1080p25"));
    controller->presetChanged();
    EXPECT_EQ(controller->selectedPreset(), "HD 1080p25");
    EXPECT_GT(controller->selectedPresetBitRateMax(), 20000);
    const SInt32 presetRate = controller->selectedPresetBitRate();
    EXPECT_GT(presetRate, 6000);

    controller->dataRateTextField()->setStringValue(CFSTR(""));
    prompts.queueSavePanelAnswer({false, ""});
    controller->createButtonClicked();
    EXPECT_EQ(controller->selectedPresetBitRate(), presetRate);
    controller->dataRateTextField()->setStringValue(CFSTR("99999999"));
    prompts.queueSavePanelAnswer({false, ""});
    controller->createButtonClicked();
    EXPECT_EQ(controller->selectedPresetBitRate(), controller->selectedPresetBitRateMax());
}

TEST_F(NewMoviePackageWindowTest, TwoMoviesWithoutTranscodingBecomePartsInListOrder)
{
    const fs::path first = movie("First.mov", 25), second = movie("Second.mp4", 50);
    const std::uintmax_t secondSize = fs::file_size(second);
    const fs::path package = folder.path() / "Second.WQpkg";
    open({second.string(), first.string()});
    controller->radioButtonClicked(controller->nonTranscodeRadio());
    prompts.queueSavePanelAnswer({true, package.string()});
    controller->createButtonClicked();
    controller = nullptr;   // closed with its package made
    EXPECT_EQ(prompts.shownPanels().front().request.proposedName, "Second.WQpkg");
    EXPECT_EQ(files_test::namesIn(package / "MOVIE DATA folder"),
              (std::vector<std::string>{"captured movie part 000001.mov", "captured movie part 000002.mov"}));
    EXPECT_EQ(fs::file_size(package / "MOVIE DATA folder" / "captured movie part 000001.mov"), secondSize);
    EXPECT_FALSE(fs::exists(first));
    EXPECT_FALSE(fs::exists(second));
    const std::vector<Time_Line__*> opened = testsupport::openTimelines();
    EXPECT_EQ(opened.size(), 1u);
    for (Time_Line__* timeline : opened)
        delete timeline;
}

TEST_F(NewMoviePackageWindowTest, AMovieThatDoesNotOpenIsRefusedAndNothingMoves)
{
    const fs::path good = movie("Good.mov");
    const fs::path bad = folder.file("Bad.mov", "not a movie");
    open({good.string(), bad.string()});
    controller->radioButtonClicked(controller->nonTranscodeRadio());
    prompts.queueSavePanelAnswer({true, (folder.path() / "Good.WQpkg").string()});
    controller->createButtonClicked();
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.shown()[0].alert.messageText, "Quillmatch is unable to open this file.");
    EXPECT_NE(prompts.shown()[0].alert.informativeText.find("\"Copy into package and transcode\""), std::string::npos);
    EXPECT_TRUE(fs::exists(good));
    EXPECT_FALSE(fs::exists(folder.path() / "Good.WQpkg"));
    EXPECT_TRUE(controller->window()->isVisible());
}

// The transcoded movie waits in the temporary folder for its package; a package that cannot be made
// is told and leaves no movie behind.
TEST_F(NewMoviePackageWindowTest, ATranscodedMovieWhosePackageFailsLeavesNothingBehind)
{
    const auto leftOver = [] {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(fs::temp_directory_path()))
            if (const std::string name = entry.path().filename().string(); name.starts_with("Blocked-"))
                found.push_back(name);
        return found;
    };
    const fs::path source = movie("Match.mov");
    const fs::path blocker = folder.file("Blocker", "a file where the package's folder should be");
    open({source.string()});
    prompts.queueSavePanelAnswer({true, (blocker / "Blocked.WQpkg").string()});
    controller->createButtonClicked();
    ASSERT_TRUE(testsupport::runUntil([&] { return !prompts.shown().empty(); }, 60 * testsupport::kSlowdown));
    EXPECT_EQ(prompts.shown()[0].alert.messageText, "The movie package could not be made.");
    EXPECT_EQ(leftOver(), std::vector<std::string>{});
    EXPECT_TRUE(fs::exists(source));
}

}  // namespace

TEST_F(NewMoviePackageWindowTest, EveryPartTakesTheLargestPictureSize)
{
    const auto sized = [&](const std::string& name, SInt32 width, SInt32 height) {
        const fs::path path = folder.path() / name;
        platform::media::TestPattern pattern;
        pattern.width = width;
        pattern.height = height;
        EXPECT_TRUE(platform::media::WriteTestPatternMovie(path.string(), pattern));
        return path.string();
    };
    const fs::path package = folder.path() / "Sizes.WQpkg";
    open({sized("Small.mov", 160, 120), sized("Large.mov", 320, 240)});
    controller->radioButtonClicked(controller->nonTranscodeRadio());
    prompts.queueSavePanelAnswer({true, package.string()});
    controller->createButtonClicked();
    controller = nullptr;
    for (Time_Line__* timeline : testsupport::openTimelines())
        delete timeline;

    const FSRef reference = files_test::refOf(package / "Sizes.mov");
    QTMovie* opened = QTMOVIE__Open_Movie_from_Disk(&reference, 1);
    ASSERT_TRUE(opened);
    std::vector<std::pair<double, double>> sizes;
    for (long index = 1; index <= GetMovieTrackCount(opened->quickTimeMovie()); ++index) {
        Fixed width = 0, height = 0;
        GetTrackDimensions(GetMovieIndTrack(opened->quickTimeMovie(), index), &width, &height);
        if (width > 0)
            sizes.emplace_back(Fix2X(width), Fix2X(height));
    }
    EXPECT_EQ(sizes, (std::vector<std::pair<double, double>>{{320, 240}, {320, 240}}));
}
