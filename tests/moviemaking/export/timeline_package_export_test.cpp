// Converting a timeline package into a new package: a package of generated movie parts exported
// through the built export program and read back, the completion check of the exported parts,
// the resumption of listed conversions, and the refusals that keep the source package whole.
#include "moviemaking/export/export_queue.h"

#include "core/files_test_folder.h"
#include "core/window_types.h"
#include "moviemaking/export/export_information.h"
#include "moviemaking/export/export_list.h"
#include "moviemaking/export/export_options.h"
#include "moviemaking/export/save_views.h"
#include "movie/movie_resize.h"
#include "movie/qtmovie_tracks.h"
#include "movie/user_data_text.h"
#include "platform/appkit/services/local_navigation.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/cf/number.h"
#include "platform/media/qtmovie.h"
#include "platform/media/reference_movie.h"
#include "platform/media/export/test_pattern_writer.h"
#include "support/environment.h"
#include "ui/windows/front_windows.h"

#include <gtest/gtest.h>

extern "C" {
#include <libavformat/avformat.h>
}

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

const std::string kParts = "MOVIE DATA folder";

std::string contents(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

double secondsOf(const fs::path& movie)
{
    OSErr error = noErr;
    const auto opened = CFRef<QTMovie*>::adopt(newWithFile_loadAll(movie.string(), &error));
    double seconds = -1;
    if (opened)
        QTGetTimeInterval(opened->duration(), &seconds);
    return seconds;
}

// The file's major brand and the codec of its first video stream, as libavformat reads them;
// "" when it reads none.
std::string formatOf(const fs::path& movie)
{
    AVFormatContext* context = nullptr;
    if (avformat_open_input(&context, movie.c_str(), nullptr, nullptr) != 0)
        return "";
    std::string codec;
    if (avformat_find_stream_info(context, nullptr) >= 0)
        for (unsigned i = 0; i < context->nb_streams && codec.empty(); ++i)
            if (context->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO)
                codec = avcodec_get_name(context->streams[i]->codecpar->codec_id);
    const AVDictionaryEntry* brand = av_dict_get(context->metadata, "major_brand", nullptr, 0);
    const std::string format = std::string(brand ? brand->value : "") + " " + codec;
    avformat_close_input(&context);
    return codec.empty() ? "" : format;
}

class TimelinePackageExportTest : public testing::Test {
protected:
    TimelinePackageExportTest()
    {
        NSUserDefaults::standardUserDefaults()->removeObjectForKey(KQLocalNavigationLocation1Key);
        NSUserDefaults::standardUserDefaults()->setBool_forKey(false, kCaptureFlatten);
        ExportQueueEnvironment environment = ExportQueueEnvironment::standard();
        environment.idleOfOneCore = [] { return 100.0; };
        environment.capturing = [] { return false; };
        environment.helperPath = [](const std::string& name) { return name == "Clipwright" ? CLIPWRIGHT_PROGRAM : ""; };
        // Helpers start for real only where a test asks; otherwise a job starts a task that never ends.
        environment.launch = [this](const std::string& program, const std::vector<std::string>& arguments, SInt32 priority) {
            if (realHelpers)
                return KQTask::launchedTaskWithLaunchPath_arguments_priority(program, arguments, priority);
            auto task = KQTask::task();
            task->setLaunchPath(program);
            task->setLaunched(true);
            return task;
        };
        queue_ = std::make_unique<clipwright_controller_WX>(std::move(environment), &list);
    }

    // A capture package "Game 1" with parts of the frame counts (at 25 per second), its movie over
    // them less the cut times, and its timeline files.
    fs::path makePackage(const std::vector<SInt32>& frames, const std::string& cutTimes = "")
    {
        const fs::path package = folder_ / "Game 1.WQpkg";
        fs::create_directories(package / kParts);
        auto movie = CFRef<QTMovie*>::adopt(new QTMovie(NewMovie(0), ""));
        movie->setEditable(true);
        for (std::size_t index = 0; index < frames.size(); ++index) {
            const fs::path part = package / kParts / partName(index + 1);
            EXPECT_TRUE(platform::media::WriteTestPatternMovie(part.string(), {96, 64, 25, frames[index]}));
            OSErr error = noErr;
            const auto opened = CFRef<QTMovie*>::adopt(newWithFile_loadAll(part.string(), &error));
            movie->insertSegmentOfMovie_timeRange_atTime(opened.get(), QTMakeTimeRange(QTZeroTime, opened->duration()),
                                                         movie->duration());
        }
        const auto path = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8((package / "Game 1.mov").string()));
        EXPECT_TRUE(movie->writeToFile_withAttributes(path.get(), nullptr));
        std::ofstream(package / "Game 1.TLcodes") << "timeline";
        std::ofstream(package / "Game 1.TLcodes.plist") << "timeline copy";
        std::ofstream(package / "movie_information.plist") << "information";
        if (!cutTimes.empty())
            std::ofstream(package / "cut_times.txt") << cutTimes;
        return package;
    }

    static std::string partName(std::size_t number)
    {
        char name[64];
        std::snprintf(name, sizeof name, "captured movie part %06zu.mov", number);
        return name;
    }

    // A target package listed in the source's export information, with its options file.
    fs::path listTarget(const fs::path& package, const std::string& name, UInt32 id, bool withOptions = true)
    {
        const fs::path target = folder_ / name;
        fs::create_directories(target / kParts);
        if (withOptions) {
            ExportOptions options;
            options.movie_type = 0x4D345650;   // 'M4VP'
            options.movie_extension = "mov";
            EXPECT_TRUE(writeExportOptionsFile(options, (target / "compression_options").string()));
        }
        auto records = readExportInformation(package.string());
        if (!records)
            records = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
        CFArrayAppendValue(records.get(), exportInformationRecord(id, target.string()).get());
        EXPECT_TRUE(writeExportInformation(package.string(), records.get()));
        return target;
    }

    std::vector<std::string> listedTargets(const fs::path& package)
    {
        std::vector<std::string> targets;
        if (const auto records = readExportInformation(package.string()))
            for (CFIndex i = 0; i < CFArrayGetCount(records.get()); ++i)
                targets.push_back(exportTimelineOfRecord(static_cast<CFDictionaryRef>(CFArrayGetValueAtIndex(records.get(), i)))
                                      .value_or("?"));
        return targets;
    }

    // The index of the timeline view's format whose description names the text.
    static int formatNamed(const std::string& text)
    {
        Save_View_Export_Timeline_WX view;
        CFArrayRef formats = view.availableComponents();
        for (CFIndex i = 0; i < CFArrayGetCount(formats); ++i) {
            const auto entry = static_cast<CFDictionaryRef>(CFArrayGetValueAtIndex(formats, i));
            const auto description = static_cast<CFStringRef>(CFDictionaryGetValue(entry, CFSTR("description")));
            if (description && CFStringToUTF8(description).find(text) != std::string::npos)
                return static_cast<int>(i);
        }
        return -1;
    }

    void answerSavePanel(const fs::path& target, int format)
    {
        platform::SavePanelAnswer answer;
        answer.confirmed = true;
        answer.path = target.string();
        platform::AccessoryControl formats;
        formats.choice = format;
        answer.accessory = {formats};
        testsupport::scriptedPrompts().queueSavePanelAnswer(answer);
    }

    clipwright_controller_WX& queue() { return *queue_; }

    bool realHelpers = false;
    files_test::TemporaryFolder temporary_;
    const fs::path folder_ = temporary_.path();
    NSWindowController_mutliple_progress_WX list;
    std::unique_ptr<clipwright_controller_WX> queue_;
};

TEST_F(TimelinePackageExportTest, APackageIsExportedPartByPartIntoANewPackageThatReadsBack)
{
    const fs::path package = makePackage({25, 25}, "captured movie part 000002.mov\n5/25\n:\n");
    std::ofstream(folder_ / "Game 1-extra.WQpkg") << "taken";
    const int mpeg4 = formatNamed("MPEG-4");
    ASSERT_GE(mpeg4, 0);
    const fs::path target = folder_ / "Converted.WQpkg";
    fs::create_directories(target / "left over");
    answerSavePanel(target, mpeg4);
    realHelpers = true;

    ASSERT_TRUE(queue().export_timeline(package.string()));
    ASSERT_EQ(testsupport::scriptedPrompts().shownPanels().size(), 1u);
    EXPECT_EQ(testsupport::scriptedPrompts().shownPanels()[0].request.proposedName, "Game 1-extra (2).WQpkg");
    EXPECT_FALSE(fs::exists(target / "left over"));   // the chosen package is replaced
    EXPECT_EQ(listedTargets(package), std::vector<std::string>{target.string()});
    ASSERT_TRUE(testsupport::runUntil([&] { return queue().export_list().empty() && !queue().export_task(); }, 120 * testsupport::kSlowdown));

    for (std::size_t part = 1; part <= 2; ++part) {
        SCOPED_TRACE(part);
        EXPECT_EQ(formatOf(target / kParts / partName(part)), "isom mpeg4");
        EXPECT_NEAR(secondsOf(target / kParts / partName(part)), 1.0, 0.05);
    }
    EXPECT_NEAR(secondsOf(target / "Converted.mov"), 1.8, 0.05);   // the second part less its cut time
    EXPECT_EQ(contents(target / "Converted.TLcodes"), "timeline");
    EXPECT_EQ(contents(target / "Game 1.TLcodes.plist"), "timeline copy");
    EXPECT_EQ(contents(target / "movie_information.plist"), "information");
    EXPECT_FALSE(fs::exists(target / "Game 1.mov"));
    EXPECT_EQ(fs::read_symlink(target / "QuickLook" / "Preview.mov"), "../Converted.mov");
    EXPECT_FALSE(fs::exists(exportInformationFile(package.string())));   // its only conversion is done
    EXPECT_NEAR(secondsOf(package / "Game 1.mov"), 2.0, 0.05);               // the source stays as it was
    EXPECT_EQ(formatOf(package / kParts / partName(1)), "qt   mpeg4");
}

// The check before completing: every exported part must open and last within half a second of
// its source; a failed check leaves the conversion listed for the next attempt.
TEST_F(TimelinePackageExportTest, CompletionNeedsEveryExportedPartOfAboutItsLength)
{
    struct Case {
        const char* what;
        std::vector<platform::media::TestPattern> exported;   // at 10 pictures a second; the sources last 1 s each
        bool completes;
    } cases[] = {
        {"all parts as long", {{96, 64, 10, 10}, {96, 64, 10, 10}}, true},
        {"a part 0.4 s shorter", {{96, 64, 10, 10}, {96, 64, 10, 6}}, true},
        {"a part 0.5 s shorter", {{96, 64, 10, 10}, {96, 64, 10, 5}}, false},
        {"the last part missing", {{96, 64, 10, 10}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        const fs::path package = makePackage({25, 25});
        const fs::path target = listTarget(package, "New.WQpkg", 3);
        for (std::size_t i = 0; i < c.exported.size(); ++i)
            ASSERT_TRUE(platform::media::WriteTestPatternMovie((target / kParts / partName(i + 1)).string(), c.exported[i]));

        EXPECT_EQ(queue().create_timeline_movie_from_timeline_export_id(target.string(), package.string(), 3), c.completes);
        EXPECT_EQ(fs::exists(target / "New.mov"), c.completes);
        EXPECT_EQ(fs::exists(target / "New.TLcodes"), c.completes);
        EXPECT_EQ(listedTargets(package).empty(), c.completes);
    }
}

TEST_F(TimelinePackageExportTest, APackageWithoutPartsIsConvertedAsOneMovie)
{
    const fs::path package = makePackage({});
    fs::remove_all(package / "Game 1.mov");
    ASSERT_TRUE(platform::media::WriteTestPatternMovie((package / "Game 1.mov").string(), {96, 64, 25, 50}));
    const fs::path target = listTarget(package, "Single.WQpkg", 4);
    fs::copy_file(package / "Game 1.mov", target / "Single.mov");

    bool single = false;
    const QTTime length = clipwright_controller_WX::get_movie_length_check_clipwrights_are_all_ok(
        package.string(), (target / kParts).string(), nullptr, single);
    EXPECT_TRUE(single);
    double seconds = 0;
    QTGetTimeInterval(length, &seconds);
    EXPECT_NEAR(seconds, 2.0, 0.01);
    EXPECT_TRUE(queue().create_timeline_movie_from_timeline_export_id(target.string(), package.string(), 4));
    EXPECT_EQ(formatOf(target / "Single.mov"), "qt   mpeg4");   // left as exported, no reference written
}

// Opening a package resumes its listed conversions: only the parts not yet exported are queued,
// then the end job; a listed target that is no movie package of its own holding its options is
// dropped from the list and nothing is written there.
TEST_F(TimelinePackageExportTest, ResumingQueuesWhatIsMissingAndDropsTargetsItMayNotWrite)
{
    const fs::path package = makePackage({25, 25, 25});
    const fs::path target = listTarget(package, "Resumed.WQpkg", 1);
    ASSERT_TRUE(platform::media::WriteTestPatternMovie((target / kParts / partName(1)).string(), {96, 64, 25, 25}));
    std::ofstream(target / kParts / partName(2)).flush();   // left empty by a crash
    listTarget(package, "No options.WQpkg", 2, false);
    listTarget(package, "Plain folder", 3);
    listTarget(package, "Game 1.WQpkg/Inside.WQpkg", 4);
    const auto plainOptions = contents(folder_ / "Plain folder" / "compression_options");

    EXPECT_TRUE(queue().restart_export_is_capturing_export_id(package.string(), false, 0));

    std::vector<std::string> jobs;
    for (const ExportJob& job : queue().export_list())
        jobs.push_back(job.export_path ? fs::path(*job.export_path).filename().string()
                                       : "end " + fs::path(job.export_timeline_path.value_or("?")).filename().string());
    EXPECT_EQ(jobs, (std::vector<std::string>{partName(2), partName(3), "end Resumed.WQpkg"}));
    EXPECT_EQ(listedTargets(package), std::vector<std::string>{target.string()});
    EXPECT_TRUE(queue().alreadyExportingToTimelinePackage(target.string()));
    EXPECT_EQ(contents(folder_ / "Plain folder" / "compression_options"), plainOptions);

    queue().removeAllExportsWithID(queue().export_list().back().export_id);
    EXPECT_FALSE(queue().restart_export_is_capturing_export_id(package.string(), false, 99));   // no such conversion
}

TEST_F(TimelinePackageExportTest, RefusedConversionsLeaveTheSourceWhole)
{
    const fs::path package = makePackage({25});
    const std::string before = contents(package / "Game 1.mov");
    std::ofstream(folder_ / "blocker") << "a file where a folder would be";
    struct Case {
        const char* what;
        fs::path target;
        const char* told;
    } cases[] = {
        {"the source itself", package, "Unable to add new timeline with export information"},
        {"inside the source", package / "Inner.WQpkg", "Unable to add new timeline with export information"},
        {"a folder that cannot be made", folder_ / "blocker" / "New.WQpkg", "Unable to add new timeline with export information"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::scriptedPrompts().reset();
        answerSavePanel(c.target, 0);
        EXPECT_FALSE(queue().export_timeline(package.string()));
        ASSERT_FALSE(testsupport::scriptedPrompts().shown().empty());
        EXPECT_EQ(testsupport::scriptedPrompts().shown().back().alert.messageText, c.told);
        EXPECT_EQ(contents(package / "Game 1.mov"), before);
        EXPECT_TRUE(fs::exists(package / kParts / partName(1)));
        EXPECT_FALSE(fs::exists(exportInformationFile(package.string())));
        EXPECT_TRUE(queue().export_list().empty());
    }
    testsupport::scriptedPrompts().reset();
    EXPECT_FALSE(queue().export_timeline(package.string()));   // the panel cancelled
    clipwright_controller_WX::export_timeline();               // no timeline window
    ASSERT_EQ(testsupport::scriptedPrompts().shown().size(), 1u);
    EXPECT_EQ(testsupport::scriptedPrompts().shown()[0].alert.messageText, "No timeline found");
}

// A completion that fails restarts the package's conversions once without asking; failing again
// before any part was exported in between asks the analyst.
TEST_F(TimelinePackageExportTest, AFailedCompletionRestartsOnceThenAsks)
{
    const fs::path package = makePackage({25});
    const fs::path target = listTarget(package, "Broken.WQpkg", 5);

    queue().convert_timeline_to_new_export_timeline_export_id(package.string(), target.string(), 5);
    EXPECT_TRUE(testsupport::scriptedPrompts().shown().empty());
    EXPECT_FALSE(queue().export_list().empty());   // the part and the end job again
    queue().removeAllExportsWithID(queue().export_list().back().export_id);

    testsupport::scriptedPrompts().queueAnswer(1);   // Cancel
    queue().convert_timeline_to_new_export_timeline_export_id(package.string(), target.string(), 5);
    ASSERT_EQ(testsupport::scriptedPrompts().shown().size(), 1u);
    EXPECT_EQ(testsupport::scriptedPrompts().shown()[0].alert.messageText, "Error creating new exported timeline");
    EXPECT_EQ(testsupport::scriptedPrompts().shown()[0].alert.informativeText, "Do you wish fix the exported timeline Broken.WQpkg");
    EXPECT_EQ(listedTargets(package), std::vector<std::string>{target.string()});
}

// The older form keeps the exported parts in the package's own export folder: resuming queues the
// parts not there yet and its end job; completing swaps the folders and rebuilds the package's
// movie over the exported parts, whose quick-look links then point at it.
TEST_F(TimelinePackageExportTest, AnExportFolderInThePackageReplacesItsPartsWhenComplete)
{
    const fs::path package = makePackage({25, 25});
    const fs::path exported = package / "EXPORT DATA folder";
    fs::create_directories(exported);
    std::ofstream(exported / "compression_options") << "options";
    ASSERT_TRUE(platform::media::WriteTestPatternMovie((exported / partName(1)).string(), {96, 64, 10, 10}));

    EXPECT_TRUE(queue().restart_export_is_capturing_export_id(package.string(), false, 0));
    ASSERT_EQ(queue().export_list().size(), 2u);
    EXPECT_EQ(queue().export_list()[0].export_path, (exported / partName(2)).string());
    EXPECT_EQ(queue().export_list()[1].kind(), ExportJob::Kind::codecConversion);

    ASSERT_TRUE(platform::media::WriteTestPatternMovie((exported / partName(2)).string(), {96, 64, 10, 10}));
    EXPECT_FALSE(queue().restart_export_is_capturing_export_id(package.string(), false, 0));   // nothing left to export
    NSWindow* frontController = Front_NSWindow_Of_Type(COCOA_CONTROLLER_WINDOW);   // another test's, if any
    ASSERT_TRUE(clipwright_controller_WX::replace_movie_with_export(package.string()));
    EXPECT_EQ(Front_NSWindow_Of_Type(COCOA_CONTROLLER_WINDOW), frontController);   // its progress window is gone
    EXPECT_FALSE(fs::exists(exported));
    EXPECT_FALSE(fs::exists(package / (kParts + "2")));
    EXPECT_FALSE(fs::exists(package / kParts / "compression_options"));
    for (std::size_t part = 1; part <= 2; ++part)
        EXPECT_NEAR(secondsOf(package / kParts / partName(part)), 1.0, 0.05) << part;
    EXPECT_NEAR(secondsOf(package / "Game 1.mov"), 2.0, 0.05);

    clipwright_controller_WX::update_quick_look(package.string());
    EXPECT_EQ(fs::read_symlink(package / "QuickLook" / "Thumbnail.mov"), "../Game 1.mov");
    const fs::path bare = folder_ / "Bare.WQpkg";
    fs::create_directories(bare);
    clipwright_controller_WX::update_quick_look(bare.string());
    EXPECT_EQ(fs::read_symlink(bare / "QuickLook" / "Preview.mov"), "../movie reference.mov");
}

// The new package's movie takes the proportions of the source's movie and is laid out by them.
TEST_F(TimelinePackageExportTest, CopiedMovieSettingsLayTheTargetOutByTheSourcesProportions)
{
    const fs::path pattern = folder_ / "pattern.mov";
    ASSERT_TRUE(platform::media::WriteTestPatternMovie(pattern.string(), {96, 64, 25, 25}));
    const fs::path source = folder_ / "source.mov";
    const fs::path target = folder_ / "target.mov";
    for (const fs::path& movie : {source, target}) {
        OSErr error = noErr;
        const auto opened = CFRef<QTMovie*>::adopt(newWithFile_loadAll(pattern.string(), &error));
        ASSERT_TRUE(opened);
        if (movie == source)
            USER_DATA_TEXT__Set_MOVIE_and_TRACK_Text_info_for_movie_PROPORTIONS(opened.get(), opened->quickTimeMovie(), 16, 9);
        ASSERT_EQ(platform::media::WriteReferenceMovie(opened->quickTimeMovie(), movie.string()), noErr);
    }
    std::string reason;
    ASSERT_TRUE(clipwright_controller_WX::copySettingsToMovie_fromMovie_error(target.string(), source.string(), reason)) << reason;
    OSErr error = noErr;
    const auto copied = CFRef<QTMovie*>::adopt(newWithFile_loadAll(target.string(), &error));
    ASSERT_TRUE(copied);
    SInt32 width = 0, height = 0;
    USER_DATA_TEXT__Get_STANDARD_Rescaled_PIXEL_Size_for_Single_Track(copied->quickTimeMovie(), &width, &height);
    EXPECT_NEAR(width, 64 * 16 / 9, 1);   // the picture's height at 16:9
    EXPECT_EQ(height, 64);

    EXPECT_FALSE(clipwright_controller_WX::copySettingsToMovie_fromMovie_error((folder_ / "missing.mov").string(), source.string(),
                                                                               reason));
    EXPECT_NE(reason.find("missing.mov"), std::string::npos) << reason;
}

TEST_F(TimelinePackageExportTest, AFailedFolderSwapPutsThePartsBack)
{
    const fs::path package = makePackage({25});
    EXPECT_FALSE(clipwright_controller_WX::move_export_folder_to_movie_folder((package / "missing").string(),
                                                                              (package / kParts).string()));
    EXPECT_TRUE(fs::exists(package / kParts / partName(1)));
    EXPECT_FALSE(fs::exists(package / (kParts + "2")));
}

}  // namespace
