// The Synergy importer: the timeline XML of a folder of clips and plays, and the joined movie
// written again.
#include "importers/import_library/synergy_importer.h"

#include "platform/media/movie.h"
#include "support/environment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

std::string labelsText(const ZBLabels& labels)
{
    std::string text;
    for (const auto& label : labels)
        text += label->group.value_or("") + "=" + label->text + ";";
    return text;
}

class SynergyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = fs::path(testing::TempDir()) / ("synergy-" + std::to_string(::getpid()) + "-" +
                                                  testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "video");
    }
    void TearDown() override { fs::remove_all(folder_); }

    // A clip of the seconds at the rate, with sound unless silent.
    void clip(const std::string& name, double seconds, int rate = 25, bool sound = true)
    {
        const std::string command = "ffmpeg -nostdin -loglevel quiet -y -f lavfi -i testsrc2=size=160x120:rate=" + std::to_string(rate)
                                    + (sound ? " -f lavfi -i sine=sample_rate=48000 -c:a aac" : "") + " -t " + std::to_string(seconds)
                                    + " -c:v libx264 -g 5 '" + (folder_ / "video" / name).string() + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    void csv(const std::string& text) { std::ofstream(folder_ / "plays.csv") << text; }

    std::shared_ptr<ZBSynergyImporter> importer()
    {
        return ZBSynergyImporter::importerWithSynergyFolderURL_error(folder_.string(), nullptr);
    }

    fs::path folder_;
};

constexpr const char* header = "Game,Team,Date,QTR,Clock,Player,Result,Synergy String\n";

TEST_F(SynergyTest, ClipsAreJoinedAndEachPlayBecomesAnInstanceAtItsPlace)
{
    clip("clip1.mov", 1);
    clip("clip2.mov", 1);
    clip("clip10.mov", 1, 25, false);
    csv(std::string(header) + "G1,Home,1/2/2020,1,Q1 00:10:34,5 Ann Lee,Make 3 Pts,23 John Smith > Spot-Up > Long/3pt > Make 3 Pts\n"
        + "G1,Home,1/2/2020,2,12:00,Bo Day,Lineup Clip,Transition > Ball Handler\n"
        + "G1,Away,1/2/2020,2,1:00,Cy Ode,Miss,ISO > Right > Going Left > Defense Commits\n");
    auto synergy = importer();
    ASSERT_TRUE(synergy);
    CFRef<CFErrorRef> error;
    ASSERT_TRUE(synergy->isValidReturningError(&error)) << ZBErrorDescription(error.get());
    const auto& places = synergy->videoTimeRangeValues();
    ASSERT_EQ(places.size(), 3u);
    const double expected[][2] = {{0, 1}, {1.002, 2}, {2.002, 3}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(places[i].start, expected[i][0], 0.02) << i;
        EXPECT_NEAR(places[i].end(), expected[i][1], 0.02) << i;
    }

    std::optional<std::string> xml = synergy->larkfieldXMLStringForTimelineType_error(2, &error);
    ASSERT_TRUE(xml);
    EXPECT_NE(xml->find("<code>John Smith</code>"), std::string::npos);
    EXPECT_NE(xml->find("<group>SPOT-UP PLAYER</group>\n<text>John Smith</text>"), std::string::npos);
    EXPECT_NE(xml->find("<group>SHOOTER</group>\n<text>John Smith</text>"), std::string::npos);
    EXPECT_NE(xml->find("<group>JUMP SHOT DISTANCE</group>\n<text>Long/3pt</text>"), std::string::npos);
    EXPECT_NE(xml->find("<group>CLOCK</group>\n<text>10:34</text>"), std::string::npos);
    EXPECT_NE(xml->find("<group>CLOCK</group>\n<text>12:00</text>"), std::string::npos);
    EXPECT_NE(xml->find("<code>Bo Day</code>"), std::string::npos) << "no player in the breakdown: the Player cell";
    EXPECT_EQ(xml->find("Lineup Clip"), std::string::npos);
    EXPECT_NE(xml->find("<group>ISO MOVE</group>\n<text>Drive and Pass</text>"), std::string::npos);
    EXPECT_NE(xml->find("<group>ISO DIRECTION</group>\n<text>Left</text>"), std::string::npos);

    std::optional<std::string> oneRow = synergy->larkfieldXMLStringForTimelineType_error(3, &error);
    ASSERT_TRUE(oneRow);
    EXPECT_EQ(oneRow->find("<code>John Smith</code>"), std::string::npos);
    EXPECT_NE(oneRow->find("<row>\n<code>All Clips</code>"), std::string::npos);
}

TEST_F(SynergyTest, BreakdownRulesGiveTheirLabels)
{
    ZBSynergyCSVToXMLHelper helper;
    EXPECT_EQ(labelsText(helper.LabelsForSpotUpMove_fromBreakdownTexts("Spot-Up", {"Spot-Up", "Going Left", "Pass"})),
              "SPOT-UP MOVE=Pass;SPOT-UP DIRECTION=Left;");
    EXPECT_EQ(labelsText(helper.LabelsForSpotUpMove_fromBreakdownTexts("Spot-Up", {"Spot-Up", "Defense Commits"})),
              "SPOT-UP MOVE=Pass;");
    EXPECT_EQ(labelsText(helper.LabelsForSpotUpMove_fromBreakdownTexts("Spot-Up", {"Spot-Up"})), "");
    EXPECT_EQ(labelsText(helper.LabelsForISOMove_fromBreakdownTexts("ISO", {"ISO", "Top", "Left"})), "ISO MOVE=Left;")
        << "a direction without the text after it";
    EXPECT_EQ(labelsText(helper.LabelsForISOMove_fromBreakdownTexts("ISO", {"ISO", "Top"})), "") << "nothing read past the end";
    EXPECT_EQ(labelsText(helper.LabelsForISOMove_fromBreakdownTexts("ISO", {"ISO", "Top", "Defense Commits"})), "ISO MOVE=Pass;");
    EXPECT_EQ(labelsText(helper.LabelsForISOMove_fromBreakdownTexts("ISO", {"Post-Up"})), "");
    EXPECT_EQ(labelsText(helper.labelsForPickAndRollMove_fromBreakdownTexts(
                  "P&R Ball Handler", {"P&R Ball Handler", "Split", "Cut", "Dribble Off Pick"})),
              "P&R BALL HANDLER PRIMARY MOVE=Split;P&R BALL HANDLER SECONDARY MOVE=Pass to Cutter;");
    EXPECT_EQ(labelsText(helper.LabelsForPostUpMove_fromBreakdownTexts("Post-Up", {"Post-Up", "Left Block", "Defense Commits"})),
              "POST MOVE=Pass;");
    for (const auto& [text, player] : std::vector<std::pair<std::string, bool>>{
             {"23 John Smith", true}, {"3 Pts", false}, {"", false}, {"Spot-Up", false}, {"0", true}})
        EXPECT_EQ(ZBSynergyImporter::isPlayer(text), player) << text;
    EXPECT_EQ(ZBSynergyImporter::stripJerseyNumber("23 John Smith"), "John Smith");
    EXPECT_EQ(ZBSynergyImporter::stripJerseyNumber("23"), "23");
}

TEST_F(SynergyTest, FoldersThatCannotBeImportedFailWithTheirCodes)
{
    auto codeOf = [](const CFRef<CFErrorRef>& error) { return error ? CFErrorGetCode(error.get()) : 0; };
    fs::remove_all(folder_ / "video");
    CFRef<CFErrorRef> error;
    EXPECT_FALSE(importer()->isValidReturningError(&error));
    EXPECT_EQ(codeOf(error), ZBImportErrorInvalidContent);

    fs::create_directories(folder_ / "video");
    clip("a1.mov", 0.5);
    auto noCSV = importer();
    ASSERT_TRUE(noCSV->isValidReturningError(nullptr)) << "a folder without CSV is valid";
    std::optional<std::string> xml = noCSV->larkfieldXMLStringForTimelineType_error(2, nullptr);
    ASSERT_TRUE(xml);
    EXPECT_NE(xml->find("<code>All Clips</code>"), std::string::npos);
    EXPECT_EQ(xml->find("<row>"), std::string::npos);
    error = {};
    EXPECT_FALSE(noCSV->larkfieldXMLStringForTimelineType_error(1, &error));
    EXPECT_EQ(codeOf(error), ZBImportErrorUnsupportedTimelineType);

    csv(std::string(header) + "G,T,D,1,1:00,P,R,X\nG,T,D,1,1:00,P,R,Y\n");
    error = {};
    EXPECT_FALSE(importer()->isValidReturningError(&error));
    EXPECT_EQ(codeOf(error), ZBImportErrorClipCountMismatch);

    ASSERT_EQ(::mkfifo((folder_ / "video" / "a0.mov").c_str(), 0600), 0);
    error = {};
    EXPECT_FALSE(importer()->isValidReturningError(&error)) << "a FIFO among the clips is refused, not opened";
    fs::remove(folder_ / "video" / "a0.mov");

    std::ofstream(folder_ / "video" / "a2.mov") << "not a movie";
    error = {};
    EXPECT_FALSE(importer()->isValidReturningError(&error));
    EXPECT_EQ(codeOf(error), ZBImportErrorClipNotComposable);
}

TEST_F(SynergyTest, SlowClipsLastOneFrameBeyondTheirLastFrame)
{
    clip("slow.mov", 1, 5, false);
    Movie movie = nullptr;
    ASSERT_EQ(NewMovieFromPath((folder_ / "video" / "slow.mov").string(), &movie), noErr);
    const ZBTimeRange range = ZBSynergyImporter::videoTimeRange(movie);
    DisposeMovie(movie);
    EXPECT_TRUE(range.valid);
    EXPECT_NEAR(range.duration, 1.0, 0.001) << "5 frames 0.2 s apart";
}

struct Outcome {
    int completions = 0;
    int progressCalls = 0;
    std::optional<std::string> xml;
    std::string movie;
    CFRef<CFErrorRef> error;
};

void runImport(ZBSynergyImporter& synergy, const std::string& output, Outcome& outcome)
{
    synergy.importToOutputURL_progressMinimalStep_progressBlock_completeBlock(
        output, 0.01, [&outcome](double, double) { ++outcome.progressCalls; },
        [&outcome](std::optional<std::string> xml, std::string movie, CFRef<CFErrorRef> error) {
            ++outcome.completions;
            outcome.xml = std::move(xml);
            outcome.movie = std::move(movie);
            outcome.error = error;
        });
}

TEST_F(SynergyTest, ImportWritesOneMovieOfAllClipsAndCompletesOnce)
{
    clip("c1.mov", 1);
    clip("c2.mov", 1, 25, false);
    csv(std::string(header) + "G,T,D,1,1:00,P1,R,X\nG,T,D,1,1:00,P2,R,Y\n");
    auto synergy = importer();
    const std::string output = (folder_ / "out.mov").string();
    Outcome outcome;
    runImport(*synergy, output, outcome);
    ASSERT_TRUE(testsupport::runUntil([&] { return outcome.completions > 0; }, 60));
    ASSERT_FALSE(outcome.error) << ZBErrorDescription(outcome.error.get());
    EXPECT_EQ(outcome.movie, output);
    ASSERT_TRUE(outcome.xml);
    EXPECT_NE(outcome.xml->find("<code>P2</code>"), std::string::npos);
    EXPECT_LE(outcome.progressCalls, 102);
    Movie written = nullptr;
    ASSERT_EQ(NewMovieFromPath(output, &written), noErr);
    EXPECT_NEAR(static_cast<double>(GetMovieDuration(written)) / GetMovieTimeScale(written), 2.0, 0.1);
    DisposeMovie(written);
    synergy->cancel();
    EXPECT_FALSE(testsupport::runUntil([&] { return outcome.completions > 1; }, 0.5)) << "a finished import is not completed again";
}

TEST_F(SynergyTest, CancellingRemovesTheMovieAndCompletesOnce)
{
    for (int i = 1; i <= 4; ++i)
        clip("c" + std::to_string(i) + ".mov", 2);
    auto synergy = importer();
    const std::string output = (folder_ / "out.mov").string();
    Outcome outcome;
    runImport(*synergy, output, outcome);
    synergy->cancel();
    synergy->cancel();
    ASSERT_TRUE(testsupport::runUntil([&] { return outcome.completions > 0; }, 30));
    EXPECT_FALSE(testsupport::runUntil([&] { return outcome.completions > 1; }, 0.5));
    EXPECT_FALSE(outcome.error);
    EXPECT_FALSE(fs::exists(output));
    EXPECT_FALSE(synergy->isCancelled());
}

}  // namespace
