// Reference, temporary, flattened and package movies written from movies.
#include "core/files/file_paths.h"
#include "movie/movie_reference_file.h"
#include "movie/movie_saving.h"
#include "movie/qtmovie_files.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/number.h"
#include "platform/media/media_test_folder.h"
#include "platform/media/movie_model.h"
#include "platform/media/reference_movie.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using String = CFRef<CFStringRef>;

String cf(const std::string& text)
{
    return String::adopt(CFStringCreateWithUTF8(text));
}

CFRef<CFURLRef> fileURL(const fs::path& path)
{
    return CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(nullptr, cf(path.string()), kCFURLPOSIXPathStyle, false));
}

FSRef refOf(const fs::path& path)
{
    FSRef ref{};
    EXPECT_EQ(FILE__Copy_NSString_to_FSRef(cf(path.string()), &ref), 0) << path;
    return ref;
}

fs::path pathOf(const FSRef& ref)
{
    NSString* path = FILE__Copy_FSRef_to_NSString(&ref);
    return path ? fs::path(CFStringToUTF8(static_cast<CFStringRef>(path))) : fs::path();
}

std::string contentsOf(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The user default that selects the reference method, set for one test.
class ReferenceMethodDefault {
public:
    explicit ReferenceMethodDefault(std::optional<long> method)
    {
        CFRef<CFNumberRef> number =
            method ? CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberLongType, &*method)) : CFRef<CFNumberRef>();
        NSUserDefaults::standardUserDefaults()->setObject_forKey(number.get(), CFSTR("testMovieReferencesMethod"));
    }
    ~ReferenceMethodDefault()
    {
        NSUserDefaults::standardUserDefaults()->removeObjectForKey(CFSTR("testMovieReferencesMethod"));
    }
};

class MovieSavingTest : public media_test::MediaFolderTest {
protected:
    // A QTMovie of a two-second pattern (autoreleased).
    QTMovie* clip(const std::string& name = "clip.mov", int frames = 20)
    {
        fs::path path = pattern(name, frames);
        return QTMovie::movieWithURL(fileURL(path));
    }

    static TimeValue durationOf(const fs::path& path)
    {
        Movie movie = nullptr;
        if (NewMovieFromPath(path.string(), &movie) != noErr)
            return -1;
        TimeValue duration = GetMovieDuration(movie);
        DisposeMovie(movie);
        return duration;
    }

    // Files whose name marks an unfinished write.
    int partFiles() const
    {
        int count = 0;
        for (const auto& entry : fs::recursive_directory_iterator(folder_))
            count += entry.path().extension() == ".part";
        return count;
    }
};

TEST_F(MovieSavingTest, TheUserDefaultChoosesTheReferenceMethod)
{
    // Method 100 inserts the movie into a new one, which starts with default play settings; the
    // others write the movie itself or a copy, with its preferred rate.
    struct Case {
        std::optional<long> setting;
        bool keepsPreferredRate;
    };
    const Case cases[] = {{std::nullopt, true}, {1, true}, {2, true}, {3, false}, {7, true}};
    QTMovie* movie = clip();
    ASSERT_TRUE(movie);
    SetMoviePreferredRate(movie->quickTimeMovie(), X2Fix(2));
    FSRef folder = refOf(folder_);
    for (const Case& c : cases) {
        ReferenceMethodDefault method(c.setting);
        FSRef written{};
        EXPECT_EQ(QTMOVIE__Save_as_Reference_Movie(movie, &folder, CFSTR("ref.mov"), &written), 0);
        ASSERT_EQ(pathOf(written), folder_ / "ref.mov") << c.setting.value_or(0);
        Movie read = nullptr;
        ASSERT_EQ(NewMovieFromPath((folder_ / "ref.mov").string(), &read), noErr);
        EXPECT_EQ(GetMovieDuration(read), 1200);
        EXPECT_EQ(GetMoviePreferredRate(read) == X2Fix(2), c.keepsPreferredRate) << c.setting.value_or(0);
        DisposeMovie(read);
    }
}

TEST_F(MovieSavingTest, AnUnknownMethodWritesNothing)
{
    QTMovie* movie = clip();
    FSRef folder = refOf(folder_);
    FSRef written{};
    EXPECT_EQ(QTMOVIE__Save_as_Reference_Movie(movie, &folder, CFSTR("ref.mov"), &written, 105), fnfErr);
    EXPECT_FALSE(fs::exists(folder_ / "ref.mov"));
    EXPECT_TRUE(pathOf(written).empty());
    EXPECT_EQ(QTMOVIE__Save_as_Reference_Movie(movie, &folder, CFSTR(""), &written, 0), -1);
    EXPECT_EQ(QTMOVIE__Save_as_Reference_Movie(nullptr, &folder, CFSTR("ref.mov"), &written, 0), -1);
}

TEST_F(MovieSavingTest, AFailedSaveLeavesTheOldFileWhole)
{
    QTMovie* movie = clip();
    FSRef folder = refOf(folder_);
    std::string media = contentsOf(folder_ / "clip.mov");
    // Written over the media file it plays, the movie would lose its own media.
    for (SInt32 method : {MOVIE_REFERENCE_METHOD_INSERT_AND_WRITE, MOVIE_REFERENCE_METHOD_WRITE, MOVIE_REFERENCE_METHOD_WRITE_V2}) {
        FSRef written{};
        EXPECT_EQ(QTMOVIE__Save_as_Reference_Movie(movie, &folder, CFSTR("clip.mov"), &written, method), -1) << method;
        EXPECT_TRUE(contentsOf(folder_ / "clip.mov") == media) << method;
    }
    SInt32 cancelled = 1;
    FSRef written{};
    EXPECT_EQ(QTMOVIE__Save_flattened_movie_with_progress_bar(movie, &folder, CFSTR("clip.mov"), &written, &cancelled), -1);
    EXPECT_EQ(cancelled, 0);
    EXPECT_TRUE(contentsOf(folder_ / "clip.mov") == media);
    EXPECT_EQ(partFiles(), 0);
}

TEST_F(MovieSavingTest, SavingOverAReferenceMovieReplacesItWhole)
{
    QTMovie* movie = clip();
    FSRef folder = refOf(folder_);
    std::ofstream(folder_ / "ref.mov") << "older";
    chmod((folder_ / "ref.mov").c_str(), 0640);
    FSRef written{};
    EXPECT_EQ(QTMOVIE__Save_as_Reference_Movie(movie, &folder, CFSTR("ref.mov"), &written, MOVIE_REFERENCE_METHOD_WRITE), 0);
    EXPECT_EQ(durationOf(folder_ / "ref.mov"), 1200);
    EXPECT_EQ(partFiles(), 0);
    // The media file that was opened is never written.
    struct stat before{}, after{};
    ASSERT_EQ(stat((folder_ / "clip.mov").c_str(), &before), 0);
    QTMOVIE__Save_as_Reference_Movie(movie, &folder, CFSTR("again.mov"), &written, MOVIE_REFERENCE_METHOD_WRITE_V2);
    ASSERT_EQ(stat((folder_ / "clip.mov").c_str(), &after), 0);
    EXPECT_EQ(before.st_mtim.tv_nsec, after.st_mtim.tv_nsec);
    EXPECT_EQ(before.st_ino, after.st_ino);
}

TEST_F(MovieSavingTest, TheNSURLFormSavesIntoTheURLsFolder)
{
    QTMovie* movie = clip();
    fs::create_directories(folder_ / "out folder");
    EXPECT_EQ(QTMOVIE__Save_as_Reference_Movie__NSURL(movie, fileURL(folder_ / "out folder" / "a b.mov")), 0);
    EXPECT_EQ(durationOf(folder_ / "out folder" / "a b.mov"), 1200);
    FSRef folder = refOf(folder_);
    FSRef written{};
    EXPECT_EQ(KQQTMovieSaveAsMovieDatabaseReference(movie, &folder, CFSTR("db.mov"), &written), 0);
    EXPECT_EQ(durationOf(pathOf(written)), 1200);
}

TEST_F(MovieSavingTest, TemporaryMoviesGoToTheTemporaryFolder)
{
    QTMovie* movie = clip();
    const fs::path temporary = fs::path(std::getenv("HOME")) / "Documents" / "RavelStone User Data" / "temporary files";
    FSRef first{}, second{}, third{};
    EXPECT_EQ(MOVIE__Create_FILE_in_TEMPORARY_directory_on_disk(movie, nullptr, &first), 0);
    EXPECT_EQ(MOVIE__Create_FILE_in_TEMPORARY_directory_on_disk(movie, nullptr, &second, 1, CFSTR("Game")), 0);
    EXPECT_EQ(MOVIE__Create_FILE_in_TEMPORARY_directory_on_disk(nullptr, movie->quickTimeMovie(), &third, 1, nullptr), 0);
    for (const FSRef* ref : {&first, &second, &third}) {
        fs::path path = pathOf(*ref);
        EXPECT_EQ(fs::canonical(path.parent_path()), fs::canonical(temporary)) << path;
        EXPECT_EQ(path.extension(), ".mov");
        EXPECT_TRUE(platform::media::IsReferenceMovieFile(path.string()));
        EXPECT_EQ(durationOf(path), 1200);
    }
    EXPECT_EQ(pathOf(second).filename().string().rfind("Game ", 0), 0u);
    EXPECT_NE(pathOf(first), pathOf(third));
    FSRef none{};
    EXPECT_EQ(MOVIE__Create_FILE_in_TEMPORARY_directory_on_disk(nullptr, nullptr, &none), 0);
    EXPECT_TRUE(pathOf(none).empty());

    QTMovie* opened = QTMOVIE__Create_QTMovie_from_QuickTime_Movie_using_temp_file_on_disk(nullptr, movie->quickTimeMovie());
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->duration().timeValue, 1200);
    EXPECT_EQ(QTMOVIE__Create_QTMovie_from_QuickTime_Movie_using_temp_file_on_disk(nullptr, nullptr), nullptr);

    // The program removes the folder when it quits.
    EXPECT_EQ(Delete_All__files_in_TEMPORARY_application_Folder(), 0);
    EXPECT_FALSE(fs::exists(temporary));
    EXPECT_TRUE(fs::exists(temporary.parent_path()));
}

TEST_F(MovieSavingTest, SelectionSpansFollowTheCutMarkers)
{
    struct Case {
        double marker1, marker2;
        TimeValue start, length;
    };
    const Case cases[] = {
        {0.25, 0.75, 15000, 30000},
        {0.75, 0.25, 15000, 30000},
        {0.5, 0.5005, 30000, 30},
        {0.5, 0.5, 0, 60000},
        {-1, 2, 0, 60000},
    };
    for (const Case& c : cases) {
        TimeValue start = -1, length = -1;
        MOVIE__Selection_span_of_cut_markers(c.marker1, c.marker2, 100, 600, &start, &length);
        EXPECT_EQ(start, c.start) << c.marker1 << " " << c.marker2;
        EXPECT_EQ(length, c.length) << c.marker1 << " " << c.marker2;
    }
    QTMovie* movie = clip();
    FSRef written{};
    EXPECT_EQ(MOVIE__Create_FILE_in_TEMPORARY_directory_from_span(movie, 300, 600, &written, nullptr), 0);
    EXPECT_EQ(durationOf(pathOf(written)), 600);
}

TEST_F(MovieSavingTest, FlatteningWritesASelfContainedMovie)
{
    QTMovie* movie = clip();
    FSRef folder = refOf(folder_);
    FSRef written{};
    SInt32 cancelled = 1;
    EXPECT_EQ(QTMOVIE__Save_flattened_movie_with_progress_bar(movie, &folder, CFSTR("flat.mov"), &written, &cancelled), 0);
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(pathOf(written), folder_ / "flat.mov");
    EXPECT_FALSE(platform::media::IsReferenceMovieFile((folder_ / "flat.mov").string()));
    EXPECT_EQ(durationOf(folder_ / "flat.mov"), 1200);
    EXPECT_EQ(movie->delegate(), nullptr);

    EXPECT_EQ(QTMOVIE__Save_flattened_movie_with_progress_bar_NSURL(movie, fileURL(folder_ / "url.mov"), nullptr), 0);
    EXPECT_EQ(durationOf(folder_ / "url.mov"), 1200);
    std::size_t windows = NSWindow::windows().size();
    EXPECT_EQ(QTMOVIE__Save_flattened_movie_with_progress_bar_NSURL(movie, fileURL(folder_ / "missing" / "url.mov"), nullptr), -1);
    EXPECT_EQ(NSWindow::windows().size(), windows);   // the progress window is closed
    EXPECT_EQ(QTMOVIE__Save_flattened_movie_with_progress_bar(nullptr, &folder, CFSTR("flat.mov"), &written, &cancelled), -1);
}

TEST_F(MovieSavingTest, ADelegateThatSaysStopCancelsTheFlattening)
{
    struct Stopper : NSObject, QTMovieDelegate {
        CFTypeID typeID() const override { return 0; }
        bool movie_shouldContinueOperation_atPercent(QTMovie*, double) override { return false; }
    } stopper;
    QTMovie* movie = clip("clip.mov", 40);
    movie->setDelegate(&stopper);
    const void* keys[] = {QTMovieFlatten};
    const void* values[] = {kCFBooleanTrue};
    CFRef<CFDictionaryRef> flatten = CFRef<CFDictionaryRef>::adopt(
        CFDictionaryCreate(nullptr, keys, values, 1, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    EXPECT_FALSE(movie->writeToFile_withAttributes(cf((folder_ / "flat.mov").string()), flatten));
    EXPECT_FALSE(fs::exists(folder_ / "flat.mov"));
    EXPECT_EQ(partFiles(), 0);
    movie->setDelegate(nullptr);
}

TEST_F(MovieSavingTest, OpeningAndPlayingAReferenceMovieNeverWritesIt)
{
    QTMovie* movie = clip();
    FSRef folder = refOf(folder_);
    FSRef written{};
    ASSERT_EQ(QTMOVIE__Save_as_Reference_Movie(movie, &folder, CFSTR("ref.mov"), &written, MOVIE_REFERENCE_METHOD_WRITE), 0);
    std::string before = contentsOf(folder_ / "ref.mov");
    struct stat statBefore{};
    ASSERT_EQ(stat((folder_ / "ref.mov").c_str(), &statBefore), 0);
    {
        CFRef<QTMovie*> opened = CFRef<QTMovie*>::retain(QTMovie::movieWithURL(fileURL(folder_ / "ref.mov")));
        ASSERT_TRUE(opened);
        opened->setEditable(true);
        opened->setCurrentTime(QTMakeTime(600, 600));
        opened->setLoops(true);
        opened->setVolume(0.5);
    }
    struct stat statAfter{};
    ASSERT_EQ(stat((folder_ / "ref.mov").c_str(), &statAfter), 0);
    EXPECT_TRUE(contentsOf(folder_ / "ref.mov") == before);
    EXPECT_EQ(statBefore.st_ino, statAfter.st_ino);
}

TEST_F(MovieSavingTest, PackageReferencesTakeTheNextFreeIndex)
{
    QTMovie* movie = clip();
    fs::create_directories(folder_ / "Game.GZpkg" / "refs");
    std::ofstream(folder_ / "Game.GZpkg" / "refs" / "movie_reference_10000.mov") << "taken";
    std::ofstream(folder_ / "Game.GZpkg" / "refs" / "movie_reference_10001.mov") << "taken";
    FSRef package = refOf(folder_ / "Game.GZpkg");
    FSRef written{};
    CFRef<QTMovie*> saved = CFRef<QTMovie*>::adopt(
        QTMOVIE__Create_movie_reference_ON_DISK_with_indexed_name_in_PACKAGE_v3__1102(movie, &written, &package, CFSTR("refs"), nullptr));
    ASSERT_TRUE(saved);
    EXPECT_EQ(pathOf(written).filename(), "movie_reference_10002.mov");
    EXPECT_EQ(saved->duration().timeValue, 1200);

    CFRef<QTMovie*> empty = CFRef<QTMovie*>::adopt(
        QTMOVIE__Create_movie_reference_ON_DISK_with_indexed_name_in_PACKAGE_v3__1102(nullptr, &written, &package, CFSTR("new"), CFSTR("named.mov")));
    ASSERT_TRUE(empty);
    EXPECT_EQ(pathOf(written), fs::canonical(folder_ / "Game.GZpkg") / "new" / "named.mov");
    EXPECT_EQ(empty->duration().timeValue, 0);

    EXPECT_EQ(QTMOVIE__Create_movie_reference_ON_DISK_with_indexed_name_in_PACKAGE_v3__1102(movie, &written, &package, CFSTR(""), nullptr),
              nullptr);
    FSRef missing{};
    EXPECT_EQ(QTMOVIE__Create_movie_reference_ON_DISK_with_indexed_name_in_PACKAGE_v3__1102(movie, &written, &missing, CFSTR("refs"), nullptr),
              nullptr);
}

TEST_F(MovieSavingTest, MoviesFromURLsFollowOneAnotherAndSkipWhatDoesNotOpen)
{
    pattern("first.mov", 20);
    pattern("second.mov", 10);
    CFRef<CFURLRef> urls[] = {fileURL(folder_ / "missing.mov"), fileURL(folder_ / "first.mov"), fileURL(folder_ / "second.mov")};
    const void* values[] = {urls[0].get(), urls[1].get(), urls[2].get()};
    CFRef<CFArrayRef> array = CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, values, 3, &kCFTypeArrayCallBacks));
    NSSize size{-1, -1};
    CFRef<QTMovie*> movie = CFRef<QTMovie*>::adopt(QTMOVIE_Create_from_Array_of_URLs(array, &size));
    ASSERT_TRUE(movie);
    EXPECT_EQ(movie->duration().timeValue, 1800);
    EXPECT_EQ(size.width, 96);
    EXPECT_EQ(size.height, 64);
    CFRef<CFArrayRef> none = CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, nullptr, 0, &kCFTypeArrayCallBacks));
    EXPECT_EQ(QTMOVIE_Create_from_Array_of_URLs(none, &size), nullptr);
}

TEST_F(MovieSavingTest, QuickTimeMoviesAreSavedAsReferenceFiles)
{
    QTMovie* movie = clip();
    FSRef folder = refOf(folder_);
    FSRef written{};
    EXPECT_EQ(Save_Movie_as_References__v5_y709(movie->quickTimeMovie(), &folder, CFSTR("qt.mov"), 0, &written), 0);
    EXPECT_EQ(pathOf(written), folder_ / "qt.mov");
    EXPECT_EQ(durationOf(folder_ / "qt.mov"), 1200);
    EXPECT_EQ(Save_Movie_as_References__v5_y709(movie->quickTimeMovie(), &folder, nullptr, 0, &written), 0);
    EXPECT_TRUE(pathOf(written).empty());
}

}  // namespace
