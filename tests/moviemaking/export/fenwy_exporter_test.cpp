// The export for the online service: names made safe, the information alert, and the archive of
// the export folder.
#include "moviemaking/export/fenwy_exporter.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/media/movie.h"
#include "platform/media/qtmovie.h"
#include "platform/media/export/test_pattern_writer.h"
#include "platform/cf/cf.h"
#include "tests/support/environment.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

TEST(FenwyExporterNames, ReplaceCharactersPerCodePoint)
{
    const struct {
        std::string text, special, alphanumeric;
    } cases[] = {
        {"a<b>c:d\"e/f\\g|h?i*j`k", "a-b-c-d-e-f-g-h-i-j-k", "a-b-c-d-e-f-g-h-i-j-k"},
        {"\u2018Q\u2019 \u201CR\u201D", "-Q- -R-", "-Q- -R-"},
        {"Match_1 - A.b", "Match_1 - A.b", "Match_1 - A-b"},
        {"caf\u00e9 \u00fc\u200B\u200C", "caf\u00e9 \u00fc\u200B\u200C", "caf- -\u200B\u200C"},
        {"\U0001F600x", "\U0001F600x", "-x"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FenwyExporter::replaceSpecialCharactersInString(c.text), c.special) << c.text;
        EXPECT_EQ(FenwyExporter::replaceNonAlphanumericCharactersInString(c.text), c.alphanumeric) << c.text;
    }
}

class FenwyExport : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = fs::temp_directory_path() / ("fenwy_export_" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override
    {
        NSUserDefaults::standardUserDefaults()->setBool_forKey(false, CFSTR("dontShowFenwyExportAlert"));
        fs::remove_all(root);
    }
    fs::path root;
};

TEST_F(FenwyExport, TheInformationAlertGoesOnOnlyWithExportAndCanBeSuppressed)
{
    auto& prompts = testsupport::scriptedPrompts();
    prompts.queueAnswer(1);
    EXPECT_FALSE(FenwyExporter::showFenwyCausewayInformationAlertForSource(CFSTR("timeline")));
    prompts.queueAnswer(2);
    prompts.queueAccessoryValues({platform::AccessoryControl{.choice = 1}});
    EXPECT_FALSE(FenwyExporter::showFenwyCausewayInformationAlertForSource(CFSTR("timeline")));
    EXPECT_TRUE(FenwyExporter::showFenwyCausewayInformationAlertForSource(CFSTR("timeline")));
    // Learn More opens the service's page, whose address this installation does not set: told.
    ASSERT_EQ(prompts.shown().size(), 3u);
    EXPECT_EQ(prompts.shown()[0].alert.buttons, (std::vector<std::string>{"Export", "Cancel", "Learn More"}));
    EXPECT_EQ(prompts.shown()[2].alert.messageText, "No address is set for this service.");
}

// The archive's members and the metadata's keys, as python's zipfile and json read them.
std::string archiveSummary(const fs::path& archive)
{
    const std::string script =
        "import sys, zipfile, json\n"
        "z = zipfile.ZipFile(sys.argv[1])\n"
        "print(z.testzip(), [i.compress_type for i in z.infolist()] == [0] * len(z.infolist()))\n"
        "print(sorted(z.namelist()))\n"
        "m = json.loads(z.read('FenwyExport-A-B/metadata.json'))[0]\n"
        "print(m['quillmatchExportSource'], m['data'], m['videos'], m['exportSessionId'])\n"
        "print(z.read('FenwyExport-A-B/files/FenwyExport-A-B.xml').decode())\n";
    const std::string command = "python3 -c \"" + script + "\" '" + archive.string() + "' 2>&1";
    return testsupport::commandOutput(command);
}

TEST_F(FenwyExport, TheFolderIsPackedBesideItselfAndRemoved)
{
    auto& prompts = testsupport::scriptedPrompts();
    const std::string xml = "<xml>instances</xml>";
    const auto data = CFRef<CFDataRef>::adopt(
        CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(xml.data()), static_cast<CFIndex>(xml.size())));
    for (int pass = 0; pass < 2; ++pass) {
        prompts.queueSavePanelAnswer({true, (root / "FenwyExport-A-B").string()});
        FenwyExporter::createQuillmatchZipFileForWindow("A/B", data.get(), nullptr, CFSTR("timeline"), "session-1");
        ASSERT_EQ(prompts.openNoticeCount(), 0u) << "the notice is shown on the run loop, while zip runs";
        EXPECT_TRUE(testsupport::runUntil([&] { return prompts.notices().size() == pass + 1u && prompts.openNoticeCount() == 0; }));
    }
    EXPECT_EQ(prompts.notices().front().messageText, "Creating export Zip file");

    ASSERT_EQ(prompts.shownPanels().size(), 2u);
    EXPECT_EQ(prompts.shownPanels()[0].request.proposedName, "FenwyExport-A-B");
    EXPECT_FALSE(fs::exists(root / "FenwyExport-A-B"));
    EXPECT_TRUE(fs::exists(root / "FenwyExport-A-B1.gzzip"));   // the second archive takes the next free name
    EXPECT_EQ(archiveSummary(root / "FenwyExport-A-B.gzzip"),
              "None True\n"
              "['FenwyExport-A-B/', 'FenwyExport-A-B/files/', 'FenwyExport-A-B/files/FenwyExport-A-B.xml', "
              "'FenwyExport-A-B/metadata.json']\n"
              "timeline FenwyExport-A-B.xml [] session-1\n"
              "<xml>instances</xml>\n");
}

TEST_F(FenwyExport, NamesThatLookLikeOptionsAreArchivedAsNames)
{
    const auto data = CFRef<CFDataRef>::adopt(CFDataCreate(nullptr, reinterpret_cast<const UInt8*>("<xml/>"), 6));
    testsupport::scriptedPrompts().queueSavePanelAnswer({true, (root / "-T").string()});
    FenwyExporter::createQuillmatchZipFileForWindow("-T", data.get(), nullptr, CFSTR("timeline"), "s");
    ASSERT_TRUE(testsupport::runUntil([&] { return !fs::exists(root / "-T"); }));
    ASSERT_TRUE(fs::exists(root / "-T.gzzip"));
    EXPECT_FALSE(fs::exists(root / "-T"));
    const std::string names = testsupport::commandOutput(
        "python3 -c 'import sys, zipfile; print(sorted(zipfile.ZipFile(sys.argv[1]).namelist()))' '" + (root / "-T.gzzip").string() + "'");
    EXPECT_EQ(names, "['-T/', '-T/files/', '-T/files/-T.xml', '-T/metadata.json']\n");
}

TEST_F(FenwyExport, AFailedOrImpossibleZipKeepsTheFolderAndTellsTheUser)
{
    auto& prompts = testsupport::scriptedPrompts();
    const auto data = CFRef<CFDataRef>::adopt(CFDataCreate(nullptr, reinterpret_cast<const UInt8*>("<xml/>"), 6));
    // A zip program that writes part of an archive and fails.
    const fs::path bin = root / "bin";
    fs::create_directories(bin);
    {
        std::ofstream fake(bin / "zip");
        fake << "#!/bin/sh\necho partial > \"$4\"\necho 'zip I/O error' >&2\nexit 15\n";
    }
    fs::permissions(bin / "zip", fs::perms::owner_all);
    const std::string path = std::getenv("PATH");
    setenv("PATH", (bin.string() + ":" + path).c_str(), 1);
    prompts.queueSavePanelAnswer({true, (root / "out" / "Kept").string()});
    fs::create_directories(root / "out");
    FenwyExporter::createQuillmatchZipFileForWindow("Kept", data.get(), nullptr, CFSTR("timeline"), "s");
    EXPECT_TRUE(testsupport::runUntil([&] { return !prompts.shown().empty(); }));
    setenv("PATH", path.c_str(), 1);
    EXPECT_TRUE(fs::exists(root / "out" / "Kept" / "files" / "Kept.xml"));
    EXPECT_FALSE(fs::exists(root / "out" / "Kept.gzzip"));
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_NE(prompts.shown()[0].alert.informativeText.find("zip I/O error"), std::string::npos);
    EXPECT_EQ(prompts.openNoticeCount(), 0u);

    // The folder removed before zipping starts.
    prompts.reset();
    prompts.queueSavePanelAnswer({true, (root / "out" / "Gone").string()});
    FenwyExporter::createQuillmatchZipFileForWindow("Gone", data.get(), nullptr, CFSTR("timeline"), "s");
    fs::remove_all(root / "out" / "Gone");
    EXPECT_TRUE(testsupport::runUntil([&] { return !prompts.shown().empty(); }));
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_NE(prompts.shown()[0].alert.informativeText.find("Export folder not found"), std::string::npos);
    EXPECT_FALSE(fs::exists(root / "out" / "Gone.gzzip"));
    EXPECT_EQ(prompts.openNoticeCount(), 0u);
}

// A timeline's movie of one edit is copied as it is; an organiser's movie is re-encoded at the
// service's 720p. The metadata says which.
TEST_F(FenwyExport, TimelineMoviesAreCopiedAndOtherMoviesReEncoded)
{
    auto& prompts = testsupport::scriptedPrompts();
    const fs::path source = root / "pattern.mov";
    ASSERT_TRUE(platform::media::WriteTestPatternMovie(source.string(), {64, 48, 10, 10}));
    const auto data = CFRef<CFDataRef>::adopt(CFDataCreate(nullptr, reinterpret_cast<const UInt8*>("<xml/>"), 6));
    const struct {
        CFStringRef source;
        const char* name;
        std::string encoding;
        SInt32 width, height;
    } cases[] = {{CFSTR("timeline"), "Copied", "false", 64, 48}, {CFSTR("organizer"), "Encoded", "true", 1280, 720}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Movie model = nullptr;
        ASSERT_EQ(NewMovieFromPath(source.string(), &model), noErr);
        const auto movie = CFRef<QTMovie*>::adopt(new QTMovie(model, source.string()));
        prompts.queueSavePanelAnswer({true, (root / c.name).string()});
        FenwyExporter::createQuillmatchZipFileForWindow(c.name, data.get(), movie.get(), c.source, "s");
        const fs::path archive = root / (std::string(c.name) + ".gzzip");
        ASSERT_TRUE(testsupport::runUntil([&] { return fs::exists(archive) && !fs::exists(root / c.name); },
                                          60 * testsupport::kSlowdown));
        const std::string script = std::string("import sys, zipfile, json\n"
                                               "z = zipfile.ZipFile(sys.argv[1])\n"
                                               "m = json.loads(z.read('") + c.name + "/metadata.json'))[0]\n"
                                   "print(m['hasFenwyEncoding'], m['videos'])\n"
                                   "open(sys.argv[2], 'wb').write(z.read('" + c.name + "/files/" + c.name + ".mov'))\n";
        const fs::path written = root / (std::string(c.name) + "-written.mov");
        EXPECT_EQ(testsupport::commandOutput("python3 -c \"" + script + "\" '" + archive.string() + "' '" +
                                             written.string() + "' 2>&1"),
                  c.encoding + " ['" + c.name + ".mov']\n");
        Movie out = nullptr;
        ASSERT_EQ(NewMovieFromPath(written.string(), &out), noErr);
        SInt32 width = 0, height = 0;
        GetTrackSourceDimensions(GetMovieIndTrack(out, 1), &width, &height);
        EXPECT_EQ((std::vector<SInt32>{width, height}), (std::vector<SInt32>{c.width, c.height}));
        DisposeMovie(out);
    }
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(FenwyExport, ACancelledPanelWritesNothing)
{
    testsupport::scriptedPrompts().queueSavePanelAnswer({false, (root / "x").string()});
    FenwyExporter::createQuillmatchZipFileForWindow("x", nullptr, nullptr, CFSTR("timeline"), {});
    EXPECT_TRUE(fs::is_empty(root));
}

}  // namespace
