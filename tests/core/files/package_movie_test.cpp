// The movie inside a movie package.
#include "tests/core/capture_package_fixture.h"

#include "core/files/file_extensions.h"
#include "core/files/package_movie.h"
#include "movie/package_movie_reference.h"
#include "platform/media/movie.h"
#include "support/environment.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using capture_test::CapturePackage;
using files_test::cf;
using files_test::refOf;
using files_test::TemporaryFolder;
using files_test::utf8;

constexpr OSType kMooV = 0x4D6F6F56;
constexpr OSType kMooP = 0x4D6F6F50;

std::string nameOf(const FSRef& ref)
{
    HFSUniStr255 name{};
    if (FSGetCatalogInfo(&ref, kFSCatInfoNone, nullptr, &name, nullptr, nullptr) != noErr)
        return "";
    CFRef<CFStringRef> text = CFRef<CFStringRef>::adopt(CFStringCreateWithCharacters(nullptr, name.unicode, name.length));
    return utf8(text);
}

std::string userDataText(Movie movie, const char (&key)[5])
{
    OSType type = (OSType(UInt8(key[0])) << 24) | (OSType(UInt8(key[1])) << 16) | (OSType(UInt8(key[2])) << 8) | OSType(UInt8(key[3]));
    Handle data = NewHandle(0);
    std::string text;
    if (GetUserDataText(GetMovieUserData(movie), data, type, 1, 0) == noErr)
        text.assign(*data, static_cast<std::size_t>(GetHandleSize(data)));
    DisposeHandle(data);
    return text;
}

std::vector<std::string> namesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

struct Item {
    const char* name;
    OSType type;
};

struct SearchCase {
    std::vector<Item> items;
    const char* found;   // "" for none
};

TEST(PackageMovieSearch, TakesThePassesInOrder)
{
    const SearchCase cases[] = {
        {{{"Match backup movie reference.mov", 0}, {"Match.mov", kMooV}}, "Match.mov"},
        {{{"Match backup movie reference.mov", 0}, {"Match.mov", 0}}, "Match backup movie reference.mov"},
        {{{"Match.M4V", 0}, {"notes.txt", 0}}, "Match.M4V"},
        {{{"a backup movie reference", kMooP}, {"b movie", kMooV}}, "b movie"},
        {{{"a backup movie reference", kMooP}}, "a backup movie reference"},
        {{{"Match.TLcodes", 0}, {"MOVIE DATA folder/x.mov", 0}}, ""},
    };
    for (const SearchCase& c : cases) {
        TemporaryFolder folder;
        fs::path package = folder.folder("Match.WQpkg");
        for (const Item& item : c.items) {
            fs::path path = folder.file("Match.WQpkg/" + std::string(item.name));
            FSRef ref = refOf(path);
            if (item.type) {
                ASSERT_EQ(FILE__Set_Type(&ref, item.type), 0);
            }
        }
        FSRef packageRef = refOf(package);
        FSRef movie;
        std::memset(&movie, 0xAB, sizeof movie);
        EXPECT_EQ(PACKAGE__Get_Movie_Reference_Inside_Package__806(&packageRef, &movie), 0);
        EXPECT_EQ(nameOf(movie), c.found) << c.items.front().name;
        EXPECT_EQ(files_test::isZero(movie), std::string(c.found).empty());
    }
}

TEST(PackageMovieSearch, OlderFormTakesTheLastMatchOfAPass)
{
    TemporaryFolder folder;
    fs::path package = folder.folder("Match.WQpkg");
    FSSpec packageSpec{};
    FSRef packageRef = refOf(package);
    ASSERT_EQ(FSGetCatalogInfo(&packageRef, kFSCatInfoNone, nullptr, nullptr, &packageSpec, nullptr), noErr);
    FSSpec movie{};
    EXPECT_EQ(PACKAGE__Get_Movie_Reference_Inside_Package__DEP(&packageSpec, &movie), errFSNoMoreItems);
    EXPECT_EQ(movie.name[0], 0);

    folder.file("Match.WQpkg/A.mov");
    folder.file("Match.WQpkg/B.mov");
    EXPECT_EQ(PACKAGE__Get_Movie_Reference_Inside_Package__DEP(&packageSpec, &movie), 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(movie.name + 1), movie.name[0]), "B.mov");
}

TEST(PackageMovieName, IsTheLastComponentWithoutItsExtension)
{
    struct Case {
        const char* url;
        CFStringRef extension;
        const char* name;   // null for none
    };
    const Case cases[] = {
        {"file:///Volumes/Disk/My%20Game.GZpkg/", CFSTR(".mov"), "My Game.mov"},
        {"file:///Volumes/Disk/My%20Game.GZpkg/", nullptr, "My Game"},
        {"file:///Volumes/Disk/Match.WQpkg", CFSTR(".mov"), "Match.mov"},
        {"", CFSTR(".mov"), nullptr},
    };
    for (const Case& c : cases) {
        CFRef<CFStringRef> name =
            CFRef<CFStringRef>::adopt(FILE__Create__last_component__File_Name_with_extension__902(cf(c.url), c.extension));
        if (c.name) {
            EXPECT_EQ(utf8(name), c.name) << c.url;
        } else {
            EXPECT_FALSE(name) << c.url;
        }
    }
    EXPECT_EQ(FILE__Create__last_component__File_Name_with_extension__902(nullptr, CFSTR(".mov")), nullptr);
}

TEST(ReferenceDatabase, IsToldByTheExtensionOfTheItemOrAFolderAboveIt)
{
    TemporaryFolder folder;
    const std::pair<fs::path, bool> cases[] = {
        {folder.file("Base.GZrf/game.TLcodes"), true},
        {folder.file("Other.gzRF/game.TLcodes"), true},
        {folder.file("Base.gzrf"), false},
        {folder.file("Plain.WQrf"), true},
        {folder.file("Game.WQpkg/game.TLcodes"), false},
    };
    for (const auto& [path, expected] : cases) {
        FSRef ref = refOf(path);
        EXPECT_EQ(KQsInAReferenceDatabase(&ref), expected) << path;
    }
    FSRef missing{};
    EXPECT_FALSE(KQsInAReferenceDatabase(&missing));
}

TEST(PackageMovieReplace, PutsAReferenceNamedAfterThePackageInPlaceOfTheOld)
{
    TemporaryFolder folder;
    CapturePackage capture(folder, 2);
    FSRef package = refOf(capture.package());
    QTMovie* part = QTMovie::movieWithURL(files_test::fileURL(capture.parts()[0]));
    ASSERT_NE(part, nullptr);
    fs::path old = folder.file("Game.WQpkg/movie reference.mov", "{ an old description }");

    EXPECT_EQ(KQPackageReplaceMovieRefenceInsidePackage(&package, part), 0);
    EXPECT_EQ(namesIn(capture.package()), (std::vector<std::string>{"Game.mov", "MOVIE DATA folder"}));
    EXPECT_TRUE(testsupport::scriptedPrompts().shown().empty());

    FSRef missing{};
    EXPECT_EQ(KQPackageReplaceMovieRefenceInsidePackage(&missing, part), -1);
}

TEST(PackageMovieReplace, KeepsAMovieThatTheNewOnePlays)
{
    TemporaryFolder folder;
    fs::path package = folder.folder("Game.WQpkg");
    ASSERT_TRUE(capture_test::writePart(package / "Game.mov"));
    std::uintmax_t size = fs::file_size(package / "Game.mov");
    FSRef packageRef = refOf(package);
    QTMovie* movie = QTMovie::movieWithURL(files_test::fileURL(package / "Game.mov"));
    ASSERT_NE(movie, nullptr);

    EXPECT_EQ(KQPackageReplaceMovieRefenceInsidePackage(&packageRef, movie), 0);
    EXPECT_EQ(fs::file_size(package / "Game.mov"), size);
    EXPECT_EQ(namesIn(package), (std::vector<std::string>{"Game.mov"}));
    ASSERT_EQ(testsupport::scriptedPrompts().shown().size(), 1u);
    EXPECT_EQ(testsupport::scriptedPrompts().shown()[0].alert.messageText, "Error creating movie reference.");
}

TEST(PackageMovieAppend, InsertsThePartAtTheEnd)
{
    TemporaryFolder folder;
    CapturePackage capture(folder, 2);
    FSRef package = refOf(capture.package());
    FSRef first = refOf(capture.parts()[0]);
    FSRef second = refOf(capture.parts()[1]);
    FSRef movie{};
    double insertionTime = -1;
    EXPECT_EQ(PACKAGE__Add_Movie_Part_to_Movie_Reference_inside_package__1003(&package, &first, &movie, &insertionTime), -3);
    EXPECT_EQ(insertionTime, 0);

    ASSERT_EQ(KQPackageReplaceMovieRefenceInsidePackage(&package, QTMovie::movieWithURL(files_test::fileURL(capture.parts()[0]))), 0);
    ASSERT_EQ(PACKAGE__Add_Movie_Part_to_Movie_Reference_inside_package__1003(&package, &second, &movie, &insertionTime), 0);
    EXPECT_DOUBLE_EQ(insertionTime, 1.0);
    EXPECT_TRUE(files_test::isZero(movie));

    Movie result = nullptr;
    ASSERT_EQ(NewMovieFromPath((capture.package() / "Game.mov").string(), &result), noErr);
    EXPECT_EQ(GetMovieDuration(result), 2 * 600);
    EXPECT_EQ(GetMovieTrackCount(result), 1);
    // No grid recorded in the part: one across and one down; the 96 x 64 part keeps its shape.
    EXPECT_EQ(userDataText(result, "SP_H"), "1.0");
    EXPECT_EQ(userDataText(result, "SP_V"), "1.00");
    EXPECT_EQ(userDataText(result, "SC_H"), "96");
    EXPECT_EQ(userDataText(result, "SC_V"), "64");
    DisposeMovie(result);
}

TEST(PackageMovieAppend, ReportsWhatIsMissingOrCannotBeWritten)
{
    TemporaryFolder folder;
    fs::path package = folder.folder("Game.WQpkg");
    ASSERT_TRUE(capture_test::writePart(package / "Game.mov"));
    ASSERT_TRUE(capture_test::writePart(folder.path() / "part.mov"));
    FSRef packageRef = refOf(package);
    FSRef part = refOf(folder.path() / "part.mov");
    FSRef missing{};
    FSRef movie{};
    double insertionTime = 0;
    EXPECT_EQ(PACKAGE__Add_Movie_Part_to_Movie_Reference_inside_package__1003(&missing, &part, &movie, &insertionTime), -1);
    EXPECT_EQ(PACKAGE__Add_Movie_Part_to_Movie_Reference_inside_package__1003(&packageRef, &missing, &movie, &insertionTime), -2);
    EXPECT_TRUE(testsupport::scriptedPrompts().shown().empty());

    // The package's movie is a media file, not a reference movie: it cannot take the part.
    EXPECT_EQ(PACKAGE__Add_Movie_Part_to_Movie_Reference_inside_package__1003(&packageRef, &part, &movie, &insertionTime), -5);
    EXPECT_DOUBLE_EQ(insertionTime, 1.0);
    ASSERT_EQ(testsupport::scriptedPrompts().shown().size(), 1u);
    EXPECT_EQ(testsupport::scriptedPrompts().shown()[0].alert.messageText, "Cannot update movie resource.");

    folder.file("Game.WQpkg/unreadable.mov", "{ not a movie }");
    fs::remove(package / "Game.mov");
    EXPECT_EQ(PACKAGE__Add_Movie_Part_to_Movie_Reference_inside_package__1003(&packageRef, &part, &movie, &insertionTime), -4);
}

}  // namespace
