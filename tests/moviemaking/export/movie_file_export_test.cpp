// Exporting the front movie to a file: the save panel starts in the remembered export folder and
// remembers the folder it closed in; a movie in memory is written on a worker thread or into a
// temporary file that goes when its export is over.
#include "moviemaking/export/movie_file_export.h"

#include "moviemaking/export/export_list.h"
#include "moviemaking/export/export_options.h"
#include "moviemaking/export/export_queue.h"
#include "moviemaking/export/movie_export_view.h"
#include "moviemaking/export/overlay_flattening.h"
#include "moviemaking/export/qtmovie_export.h"
#include "moviewindow/movie_display.h"
#include "platform/media/export/export_settings.h"
#include "platform/media/reference_movie.h"

#include "tests/movie/chapter_drawing_fixtures.h"
#include "tests/movie/movie_windows_fixture.h"
#include "platform/appkit/services/local_navigation.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/cf/number.h"

#include <algorithm>
#include <optional>
#include <thread>

namespace {

namespace fs = std::filesystem;
using chapterdrawings::Seen;
using chapterdrawings::leftHalfDrawing;
using chapterdrawings::seen;

class MovieFileExportTest : public MovieWindowsTest {};

constexpr SInt32 kQuickTimeMovieType = 0x4D6F6F56;   // 'MooV'

// The temporary folders of movie exports now in the temporary folder.
std::size_t temporaryExportFolders()
{
    std::size_t count = 0;
    for (const auto& entry : fs::directory_iterator(fs::temp_directory_path()))
        count += entry.path().filename().string().starts_with("quillmatch-movie-");
    return count;
}

CFRef<CFDictionaryRef> writingAttributes(CFStringRef key)
{
    const void* keys[] = {key};
    const void* values[] = {kCFBooleanTrue};
    return CFRef<CFDictionaryRef>::adopt(CFDictionaryCreate(nullptr, keys, values, key ? 1 : 0,
                                                            &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
}

TEST_F(MovieFileExportTest, SavePanelStartsInTheRememberedFolderAndRemembersItsOwn)
{
    auto movie = openMovie();
    showInDisplayWindow(movie.get());
    const std::string remembered = path("remembered");
    const std::string browsed = path("browsed");
    fs::create_directories(remembered);
    fs::create_directories(browsed);
    struct Case {
        std::string remembered;
        std::string shownFirst;   // the movie's own folder unless a remembered one exists
    } cases[] = {{remembered, remembered}, {path("gone"), folder_.string()}};
    auto* defaults = NSUserDefaults::standardUserDefaults();
    auto& prompts = testsupport::scriptedPrompts();
    for (const Case& c : cases) {
        defaults->setObject_forKey(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(c.remembered)).get(),
                                   KQLocalNavigationLocation1Key);
        prompts.reset();
        prompts.queueSavePanelAnswer({false, "", false, {}, browsed});
        EXPECT_EQ(EXPORT__Export_Front_Movie_through_Queue(), 1) << "cancelled";
        ASSERT_EQ(prompts.shownPanels().size(), 1u);
        EXPECT_EQ(prompts.shownPanels()[0].request.directory, c.shownFirst);
        const auto stored = static_cast<CFStringRef>(defaults->objectForKey(KQLocalNavigationLocation1Key));
        EXPECT_EQ(CFStringToUTF8(stored), browsed) << "remembered whatever the button";
    }
    prompts.reset();
    defaults->removeObjectForKey(KQLocalNavigationLocation1Key);
}

// A made movie lies in a hidden folder of the program's own: the panel does not start there.
TEST_F(MovieFileExportTest, TheSavePanelOfAMovieInAHiddenFolderStartsElsewhere)
{
    fs::create_directories(folder_ / ".local" / "Movie track references");
    const std::string made = ".local/Movie track references/made.mov";
    ASSERT_TRUE(platform::media::WriteTestPatternMovie(path(made.c_str()), {32, 32, 10, 10}));
    auto movie = openMovie(made.c_str());
    showInDisplayWindow(movie.get());
    NSUserDefaults::standardUserDefaults()->removeObjectForKey(KQLocalNavigationLocation1Key);
    auto& prompts = testsupport::scriptedPrompts();
    prompts.reset();
    prompts.queueSavePanelAnswer({false, "", false, {}, ""});
    EXPECT_EQ(EXPORT__Export_Front_Movie_through_Queue(), 1) << "cancelled";
    ASSERT_EQ(prompts.shownPanels().size(), 1u);
    EXPECT_EQ(prompts.shownPanels()[0].request.directory, "") << "the last folder shown, else Documents";
    prompts.reset();
}

TEST_F(MovieFileExportTest, TheExportsPrivateOptionsFolderGoesWhenTheExportIsOver)
{
    auto movie = openMovie();
    showInDisplayWindow(movie.get());
    auto& prompts = testsupport::scriptedPrompts();
    prompts.queueSavePanelAnswer({true, path("options folder export.mov"), false, {}, folder_.string()});
    prompts.queueAnswer(1);   // the message telling how the export ended
    ASSERT_EQ(EXPORT__Export_Front_Movie_through_Queue(), 0);
    auto* list = NSWindowController_mutliple_progress_WX::sharedManager();
    ASSERT_FALSE(list->rows().empty());
    const ExportListRow row = list->rows().back();
    const fs::path options = row.optionsPath;
    // The export may already be over (no export program beside the tests): the folder must go either way.
    EXPECT_EQ(options.parent_path().parent_path(), fs::temp_directory_path());

    list->cancel_progress(row.exportId);
    EXPECT_TRUE(testsupport::runUntil([&] { return list->row(row.exportId)->complete; }, 60));
    EXPECT_FALSE(fs::exists(options.parent_path()));
    testsupport::runUntil([&] { return prompts.shown().size() == 1; }, 5);
    prompts.reset();
}

// HD 720 writes the front movie as 1280 x 720 H.264 through an export session, in its own row of
// the export list, and tells the user how it ended; a cancelled panel writes nothing.
TEST_F(MovieFileExportTest, HD720WritesTheFrontMovieThroughAnExportSession)
{
    if (!platform::media::TestPatternH264Available())
        GTEST_SKIP() << "no H.264 encoder";
    auto movie = openMovie();
    showInDisplayWindow(movie.get());
    auto& prompts = testsupport::scriptedPrompts();
    prompts.queueSavePanelAnswer({false, "", false, {}, folder_.string()});
    EXPECT_EQ(EXPORT__Export_Front_Movie_as_HD_720(), 1);
    prompts.queueSavePanelAnswer({true, path("front hd.mov"), false, {}, folder_.string()});
    prompts.queueAnswer(1);   // the message telling how the export ended
    ASSERT_EQ(EXPORT__Export_Front_Movie_as_HD_720(), 0);
    auto* list = NSWindowController_mutliple_progress_WX::sharedManager();
    const UInt32 id = list->rows().back().exportId;
    EXPECT_EQ(list->rows().back().name, "front hd");
    ASSERT_TRUE(testsupport::runUntil([&] { return list->row(id)->complete; }, 120 * testsupport::kSlowdown));
    EXPECT_EQ(list->row(id)->text, "Export completed");
    Movie written = nullptr;
    ASSERT_EQ(NewMovieFromPath(path("front hd.mov"), &written), noErr);
    EXPECT_NEAR(static_cast<double>(GetMovieDuration(written)) / GetMovieTimeScale(written), 4.0, 0.1);
    SInt32 width = 0;
    SInt32 height = 0;
    GetTrackSourceDimensions(GetMovieIndTrack(written, 1), &width, &height);
    EXPECT_EQ(width, 1280);
    EXPECT_EQ(height, 720);
    DisposeMovie(written);
    ASSERT_TRUE(testsupport::runUntil([&] { return prompts.shown().size() == 1; }, 5));
    EXPECT_NE(prompts.shown()[0].alert.messageText.find("Export completed"), std::string::npos);
    prompts.reset();
}

// The worker writes a copy of the movie, flattened or as a reference movie, while the main thread
// handles events; the movie idles again afterwards, and a path that cannot be written fails.
TEST_F(MovieFileExportTest, TheWorkerWritesACopyOfTheMovieWhileEventsAreHandled)
{
    auto movie = openMovie();
    const TimeValue duration = GetMovieDuration(movie->quickTimeMovie());
    struct Case {
        const char* name;
        bool flatten;
        bool written;
    };
    for (const Case& c : {Case{"worker flat.mov", true, true}, Case{"worker reference.mov", false, true},
                          Case{"no such folder/worker.mov", true, false}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QTMovie_WX::writeToFileOnWorkerThread(movie.get(), path(c.name), c.flatten), c.written);
        EXPECT_TRUE(movie->idling());
        if (!c.written)
            continue;
        EXPECT_EQ(platform::media::IsReferenceMovieFile(path(c.name)), !c.flatten);
        Movie written = nullptr;
        ASSERT_EQ(NewMovieFromPath(path(c.name), &written), noErr);
        EXPECT_NEAR(static_cast<double>(GetMovieDuration(written)) / GetMovieTimeScale(written),
                    static_cast<double>(duration) / GetMovieTimeScale(movie->quickTimeMovie()), 0.1);
        DisposeMovie(written);
    }
}

// A reference export writes the movie to the export path at once, under an id that is ended
// before the call returns, and runs the block; no helper job is queued.
TEST_F(MovieFileExportTest, AReferenceExportWritesTheExportPathAndEndsItsOwnId)
{
    auto movie = openMovie();
    auto* list = NSWindowController_mutliple_progress_WX::sharedManager();
    const std::size_t rowsBefore = list->rows().size();
    bool finished = false;
    ASSERT_TRUE(QTMovie_WX::q_writeToFile_with_ExportType_with_ExportSettings_export_id_finishBlock(
        movie.get(), path("reference export.mov"), KQWriteExportAsReferenceMovie, {}, 0, [&finished] { finished = true; }));
    EXPECT_TRUE(finished);
    EXPECT_TRUE(platform::media::IsReferenceMovieFile(path("reference export.mov")));
    ASSERT_EQ(list->rows().size(), rowsBefore + 1);
    EXPECT_EQ(list->rows().back().sourcePath, "");
    EXPECT_FALSE(QTMovie_WX::q_writeToFile_with_ExportType_with_ExportSettings_export_id_finishBlock(
        nullptr, path("none.mov"), KQWriteExportAsReferenceMovie, {}, 0));
}

// A movie edited since it was opened is exported as it is in memory, not from its file: the queued
// source is a temporary movie of ours, gone with the options once the export is over.
TEST_F(MovieFileExportTest, AnEditedMovieIsExportedFromMemoryAndItsTemporaryFilesGo)
{
    auto movie = openMovie();
    Movie_Display_Class__* display = showInDisplayWindow(movie.get());
    ASSERT_NE(display, nullptr);
    display->needs_Save = true;
    auto& prompts = testsupport::scriptedPrompts();
    prompts.reset();
    prompts.queueSavePanelAnswer({true, path("edited export.mov"), false, {}, folder_.string()});
    prompts.queueAnswer(1);   // the message telling how the export ended
    auto* list = NSWindowController_mutliple_progress_WX::sharedManager();
    ASSERT_EQ(EXPORT__Export_Front_Movie_through_Queue(), 0);
    ASSERT_FALSE(list->rows().empty());
    const ExportListRow row = list->rows().back();
    EXPECT_EQ(row.path, path("edited export.mov"));
    EXPECT_EQ(row.sourcePath, "") << "not the movie's own file";
    const fs::path options = row.optionsPath;
    EXPECT_EQ(options.parent_path().parent_path(), fs::temp_directory_path());

    list->cancel_progress(row.exportId);
    EXPECT_TRUE(testsupport::runUntil([&] { return list->row(row.exportId)->complete; }, 60));
    EXPECT_FALSE(fs::exists(options.parent_path()));
    for (const auto& entry : fs::directory_iterator(fs::temp_directory_path()))
        if (entry.path().filename().string().starts_with("quillmatch-movie-"))
            EXPECT_FALSE(fs::exists(entry.path() / "movie.mov")) << entry.path();
    EXPECT_TRUE(fs::exists(path("clip.mov")));
    testsupport::runUntil([&] { return prompts.shown().size() == 1; }, 5);
    display->needs_Save = false;
    prompts.reset();
}

// Under an id the caller registered, a movie's own file is queued as it is; a movie made in memory
// is first written into a temporary reference movie, which goes with the options when the export
// is over. An empty export path queues nothing.
TEST_F(MovieFileExportTest, UnderAnExistingIdTheOwnFileOrATemporaryCopyIsQueued)
{
    auto* list = NSWindowController_mutliple_progress_WX::sharedManager();
    auto own = openMovie();
    const CFRef<QTMovie*> inMemory = CFRef<QTMovie*>::adopt(own->copy());
    struct Case {
        const char* name;
        QTMovie* movie;
        bool ownFile;
        bool withBlock;
    } cases[] = {{"own file", own.get(), true, false}, {"in memory", inMemory.get(), false, true}};
    const std::string target = path("under id.mov");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t folders = temporaryExportFolders();
        const UInt32 id = QTMovie_WX::q_export_id_with_ExportType_with_ExportSettings_export_path_source_path_delete_path_show_window(
            kQuickTimeMovieType, {}, target, "", false, false);
        ASSERT_NE(id, 0u);
        ASSERT_TRUE(QTMovie_WX::q_writeToFile_with_id_finishBlock(c.movie, target, id,
                                                                 c.withBlock ? std::function<void()>([] {}) : nullptr));
        EXPECT_EQ(list->row(id)->totalMovies, 1);
        EXPECT_EQ(temporaryExportFolders(), folders + (c.ownFile ? 1 : 2)) << "the options, and the copy when in memory";
        QTMovie_WX::q_export_finished_with_export_id(id);
        list->cancel_progress(id);
        EXPECT_TRUE(testsupport::runUntil([&] { return list->row(id)->complete; }, 60));
        EXPECT_EQ(temporaryExportFolders(), folders);
        EXPECT_TRUE(fs::exists(path("clip.mov")));
    }
    const UInt32 id = QTMovie_WX::q_export_id_with_ExportType_with_ExportSettings_export_path_source_path_delete_path_show_window(
        kQuickTimeMovieType, {}, target, "", false, false);
    EXPECT_FALSE(QTMovie_WX::q_writeToFile_with_id_finishBlock(own.get(), "", id));
    EXPECT_EQ(list->row(id)->totalMovies, 0);
    list->cancel_progress(id);
}

// A write with a callback runs on a worker; the callback comes on the main thread with the movie's
// own file, also when the path cannot be written. Without attributes nothing is written or called.
TEST_F(MovieFileExportTest, AWriteOnAWorkerCallsBackOnTheMainThreadWithTheMoviesOwnFile)
{
    auto movie = openMovie();
    const auto flatten = writingAttributes(QTMovieFlatten);
    const auto reference = writingAttributes(nullptr);
    struct Case {
        const char* name;
        CFDictionaryRef attributes;
        bool written;
    } cases[] = {{"callback flat.mov", flatten.get(), true},
                 {"callback reference.mov", reference.get(), true},
                 {"no such folder/callback.mov", flatten.get(), false},
                 {"callback none.mov", nullptr, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<std::string> told;
        std::thread::id calledOn;
        QTMovie_WX::q_writeToFile_withAttributes_finish(movie.get(), path(c.name), c.attributes, [&](const std::string& file) {
            told = file;
            calledOn = std::this_thread::get_id();
        });
        if (!c.attributes) {
            testsupport::runUntil([] { return false; }, 0.5);
            EXPECT_FALSE(told);
            EXPECT_FALSE(fs::exists(path(c.name)));
            continue;
        }
        ASSERT_TRUE(testsupport::runUntil([&] { return told.has_value(); }, 60));
        EXPECT_EQ(*told, path("clip.mov"));
        EXPECT_EQ(calledOn, std::this_thread::get_id());
        ASSERT_EQ(fs::exists(path(c.name)), c.written);
        if (c.written)
            EXPECT_EQ(platform::media::IsReferenceMovieFile(path(c.name)), c.attributes == reference.get());
    }
}

// The size an export makes is found by exporting one frame; type 0 writes nothing, and the
// temporary files go in every case.
TEST_F(MovieFileExportTest, TheSizeOfAnExportIsThatOfOneExportedFrame)
{
    auto movie = openMovie();   // 32 x 32
    platform::media::MovieExportSettings half;
    half.width = 16;
    half.height = 16;
    struct Case {
        const char* name;
        SInt32 type;
        KQExportSettings settings;
        NSSize size;
    } cases[] = {{"no export", 0, {}, {0, 0}},
                 {"defaults", kQuickTimeMovieType, {}, {32, 32}},
                 {"smaller", kQuickTimeMovieType, platform::media::MovieExportSettingsToAtoms(half), {16, 16}},
                 {"unknown type", 0x7A7A7A7A, {}, {0, 0}}};
    const std::size_t folders = temporaryExportFolders();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const NSSize size = sizeWithExportType(movie.get(), c.type, c.settings);
        EXPECT_EQ(size.width, c.size.width);
        EXPECT_EQ(size.height, c.size.height);
        EXPECT_EQ(temporaryExportFolders(), folders);
    }
}

TEST_F(MovieFileExportTest, TheCodecTypeIsTheFourCharactersOfTheVideoCodec)
{
    ASSERT_TRUE(platform::media::TestPatternH264Available());
    ASSERT_TRUE(platform::media::WriteTestPatternMovie(path("h264.mov"), {32, 32, 10, 10, platform::media::TestVideoCodec::H264}));
    auto mpeg4 = openMovie();
    auto h264 = openMovie("h264.mov");
    Movie empty = NewMovie(0);
    struct Case {
        const char* name;
        Movie movie;
        std::optional<std::string> codec;
    } cases[] = {{"MPEG-4", mpeg4->quickTimeMovie(), "mp4v"},
                 {"H.264", h264->quickTimeMovie(), "avc1"},
                 {"no video", empty, std::nullopt},
                 {"no movie", nullptr, std::nullopt}};
    for (const Case& c : cases)
        EXPECT_EQ(codecTypeString(c.movie), c.codec) << c.name;
    DisposeMovie(empty);
}

// HD 720 burns the chapters' drawings into the written movie, each in its own chapter.
TEST_F(MovieFileExportTest, HD720BurnsTheChapterDrawingsIn)
{
    if (!platform::media::TestPatternH264Available())
        GTEST_SKIP() << "no H.264 encoder";
    const auto drawing = leftHalfDrawing(false);
    const auto movie = chapterdrawings::greyMovie(path("hd drawing source.mov"), drawing.get());
    showInDisplayWindow(movie.get());
    auto& prompts = testsupport::scriptedPrompts();
    prompts.queueSavePanelAnswer({true, path("hd drawing.mov"), false, {}, folder_.string()});
    prompts.queueAnswer(1);   // the message telling how the export ended
    ASSERT_EQ(EXPORT__Export_Front_Movie_as_HD_720(), 0);
    auto* list = NSWindowController_mutliple_progress_WX::sharedManager();
    const UInt32 id = list->rows().back().exportId;
    ASSERT_TRUE(testsupport::runUntil([&] { return list->row(id)->complete; }, 120 * testsupport::kSlowdown));
    Movie written = nullptr;
    ASSERT_EQ(NewMovieFromPath(path("hd drawing.mov"), &written), noErr);
    const auto at = [&](double seconds) {
        return platform::media::MoviePictureAtTime(written, static_cast<TimeValue>(seconds * GetMovieTimeScale(written)), 64, 48);
    };
    EXPECT_EQ(seen(at(1.0).pixel(16, 24)), Seen::grey) << "the first chapter has no drawing";
    EXPECT_EQ(seen(at(3.0).pixel(16, 24)), Seen::red);
    EXPECT_EQ(seen(at(3.0).pixel(48, 24)), Seen::grey);
    DisposeMovie(written);
    testsupport::runUntil([&] { return prompts.shown().size() == 1; }, 5);
    prompts.reset();
}

// The panel offers to include drawings only when a chapter of the movie has a drawing that is not
// empty, ticked at first; ticked, the choice is remembered and the movie is exported from memory
// with the drawings burnt in rather than from its own file.
TEST_F(MovieFileExportTest, ThePanelOffersToIncludeTheChapterDrawingsWhereThereAreSome)
{
    auto* defaults = NSUserDefaults::standardUserDefaults();
    defaults->removeObjectForKey(CFSTR("convertMovie.includeDrawings"));
    auto* exports = NSWindowController_mutliple_progress_WX::sharedManager();
    auto& prompts = testsupport::scriptedPrompts();
    struct Case {
        const char* name;
        bool drawing;
        bool empty;
        bool offered;
    } cases[] = {{"no drawing", false, false, false}, {"empty drawing", true, true, false}, {"drawn", true, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto drawing = leftHalfDrawing(c.empty);
        const auto movie = chapterdrawings::greyMovie(path((std::string(c.name) + " source.mov").c_str()),
                                              c.drawing ? drawing.get() : nullptr);
        showInDisplayWindow(movie.get());
        prompts.reset();
        platform::SavePanelAnswer reply{true, path((std::string(c.name) + ".mov").c_str()), false, {}, folder_.string()};
        platform::AccessoryControl ticked;
        ticked.choice = 1;
        reply.accessory = {platform::AccessoryControl{}, ticked};
        prompts.queueSavePanelAnswer(reply);
        prompts.queueAnswer(1);   // the message telling how the export ended
        ASSERT_EQ(EXPORT__Export_Front_Movie_through_Queue(), 0);
        const platform::AccessoryView& shown = prompts.shownPanels().back().request.accessory;
        const bool offered = std::any_of(shown.begin(), shown.end(), [](const platform::AccessoryControl& control) {
            return control.kind == platform::AccessoryControl::Kind::checkBox && control.label == "Include drawings";
        });
        EXPECT_EQ(offered, c.offered);
        for (const platform::AccessoryControl& control : shown)
            if (control.label == "Include drawings")
                EXPECT_EQ(control.choice, 1) << "ticked until the analyst unticks it";
        const ExportListRow row = exports->rows().back();
        EXPECT_EQ(row.sourcePath.empty(), c.offered) << "from memory only with the drawings";
        EXPECT_EQ(defaults->boolForKey(CFSTR("convertMovie.includeDrawings")), c.offered);
        exports->cancel_progress(row.exportId);
        EXPECT_TRUE(testsupport::runUntil([&] { return exports->row(row.exportId)->complete; }, 60));
        testsupport::runUntil([&] { return prompts.shown().size() == 1; }, 5);
    }
    prompts.reset();
    defaults->removeObjectForKey(CFSTR("convertMovie.includeDrawings"));
}

// Flattening with the drawings burns each chapter's drawing into the frames of that chapter only.
TEST_F(MovieFileExportTest, FlatteningBurnsTheChapterDrawingsIntoTheirChapter)
{
    const auto drawing = leftHalfDrawing(false);
    const auto movie = chapterdrawings::greyMovie(path("flattened drawing source.mov"), drawing.get());
    std::string file;
    KQFlatteningFormat format;
    format.overlayText = false;
    EXPECT_EQ(flattenOverlaysUsingCodec(movie.get(), 0, &file, format), nullptr) << "nothing to burn in";
    format.includeDrawings = true;
    const CFRef<QTMovie*> flattened = CFRef<QTMovie*>::adopt(flattenOverlaysUsingCodec(movie.get(), 0, &file, format));
    ASSERT_NE(flattened, nullptr);
    Movie made = flattened->quickTimeMovie();
    const auto at = [&](double seconds) {
        return platform::media::MoviePictureAtTime(made, static_cast<TimeValue>(seconds * GetMovieTimeScale(made)), 64, 48);
    };
    EXPECT_EQ(seen(at(1.0).pixel(16, 24)), Seen::grey);
    EXPECT_EQ(seen(at(3.0).pixel(16, 24)), Seen::red);
    EXPECT_EQ(seen(at(3.0).pixel(48, 24)), Seen::grey);
    KQRemoveTemporaryExportPath(file);
}

}  // namespace

// The format chosen in the panel is the export's type; the panel offers no preset and no web set,
// and the name's extension follows each format.
TEST_F(MovieFileExportTest, TheFormatChosenInThePanelIsTheExportsType)
{
    auto movie = openMovie();
    showInDisplayWindow(movie.get());
    auto* defaults = NSUserDefaults::standardUserDefaults();
    defaults->removeObjectForKey(kSaveViewMovieExportName);
    KQExportMovieViewController expected;
    expected.hideAVFExport();
    CFArrayRef list = expected.availableComponents();
    int mpeg4 = -1;
    for (CFIndex i = 0; i < CFArrayGetCount(list); ++i) {
        auto entry = static_cast<CFDictionaryRef>(CFArrayGetValueAtIndex(list, i));
        if (CFEqual(CFDictionaryGetValue(entry, CFSTR("name")), CFSTR("MPEG-4")))
            mpeg4 = int(i);
    }
    ASSERT_GE(mpeg4, 0);
    auto& prompts = testsupport::scriptedPrompts();
    platform::SavePanelAnswer reply{true, path("chosen format.mp4"), false, {}, folder_.string()};
    platform::AccessoryControl format;
    format.choice = mpeg4;
    reply.accessory = {format};
    prompts.queueSavePanelAnswer(reply);
    prompts.queueAnswer(1);   // the message telling how the export ended
    // The options file goes when the export is over, which may be at once: read it as its row comes.
    auto* exports = NSWindowController_mutliple_progress_WX::sharedManager();
    std::optional<ExportOptions> options;
    const SInt32 token = exports->addObserver([&] {
        if (!options && !exports->rows().empty())
            options = readExportOptionsFile(exports->rows().back().optionsPath);
    });
    ASSERT_EQ(EXPORT__Export_Front_Movie_through_Queue(), 0);
    exports->removeObserver(token);
    const platform::SavePanelRequest& request = prompts.shownPanels().back().request;
    ASSERT_FALSE(request.accessory.empty());
    for (const std::string& item : request.accessory.front().items) {
        EXPECT_EQ(item.rfind("Movie to ", 0), 0u) << item;
        EXPECT_EQ(item.find("HD 720"), std::string::npos);
        EXPECT_EQ(item.find("Web export"), std::string::npos);
    }
    EXPECT_EQ(request.accessory.front().extensions.at(std::size_t(mpeg4)), "mp4");
    const ExportListRow row = exports->rows().back();
    ASSERT_TRUE(options);
    EXPECT_EQ(options->movie_type, 0x4D345650u);   // 'M4VP'
    EXPECT_TRUE(CFEqual(defaults->objectForKey(kSaveViewMovieExportName), CFSTR("MPEG-4")));
    exports->cancel_progress(row.exportId);
    EXPECT_TRUE(testsupport::runUntil([&] { return exports->row(row.exportId)->complete; }, 60));
    testsupport::runUntil([&] { return prompts.shown().size() == 1; }, 5);
    prompts.reset();
    defaults->removeObjectForKey(kSaveViewMovieExportName);
}
