#include "core/files/file_paths.h"

#include "tests/core/files_test_folder.h"

#include <cstring>

namespace {

using namespace files_test;

std::string nameOf(const FSSpec& fss) { return std::string(reinterpret_cast<const char*>(fss.name + 1), fss.name[0]); }

bool sameRef(const FSRef& a, const FSRef& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

struct ComponentsCase {
    const char* path;
    SInt32 count;
    const char* expected;
};

TEST(FilePathsLastComponents, KeepsTheLastCountSegments)
{
    const ComponentsCase cases[] = {
        {"/Users/coach/Movies/Game.mov", 0, "Game.mov"},
        {"/Users/coach/Movies/Game.mov", 1, "Game.mov"},
        {"/Users/coach/Movies/Game.mov", 2, "Movies/Game.mov"},
        {"/Users/coach/Movies/Game.mov", 9, "/Users/coach/Movies/Game.mov"},
        {"file:///Users/coach/Week.GZpkg/", 1, "Week.GZpkg/"},
        {"Game.mov", -2147483647 - 1, "Game.mov"},
    };
    for (const ComponentsCase& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + std::to_string(c.count));
        CFMutableStringRef out = CFStringCreateMutable(nullptr, 0);   // released and replaced
        ASSERT_EQ(FILE__Get_last_X_PATH_components(c.count, &out, cf(c.path)), 0);
        EXPECT_EQ(utf8(out), c.expected);
        CFRelease(out);
    }
    CFMutableStringRef out = nullptr;
    EXPECT_EQ(FILE__Get_last_X_PATH_components(1, &out, CFSTR("")), -1);
    EXPECT_EQ(out, nullptr);
}

class FilePathsForms : public testing::Test {
protected:
    NSAutoreleasePool pool;
    TemporaryFolder temp;
};

TEST_F(FilePathsForms, ConversionsBetweenTheFiveFormsComeBackToTheItem)
{
    fs::path file = temp.file("Movies/My Game \xC3\xA9 #1.mov");
    CFRef<CFStringRef> path = cf(file.string());

    FSRef fromPath;
    ASSERT_EQ(FILE__Copy_NSString_to_FSRef(path, &fromPath), 0);
    CFRef<CFStringRef> urlString = CFRef<CFStringRef>::adopt(FILE__CFURLCreateString_from_fsRef(&fromPath, 0));
    EXPECT_EQ(utf8(urlString), "file://" + temp.path().string() + "/Movies/My%20Game%20%C3%A9%20%231.mov");
    CFRef<CFStringRef> decoded = CFRef<CFStringRef>::adopt(FILE__CFURLCreateString_from_fsRef(&fromPath, 1));
    EXPECT_EQ(utf8(decoded), "file://" + file.string());

    FSRef fromURLString;
    ASSERT_EQ(FILE__Get_FSRef_from_CFURLString(urlString, &fromURLString), 0);
    FSSpec fss;
    ASSERT_EQ(FSRef_to_FFSpec(&fromURLString, &fss), noErr);
    EXPECT_EQ(nameOf(fss), "My Game \x8E #1.mov");
    FSRef fromSpec;
    ASSERT_EQ(FSSpec_to_FSRef(&fss, &fromSpec), noErr);
    NSURL* url = FILE__Copy_FSRef_to_NSURL(&fromSpec);
    FSRef fromURL;
    ASSERT_EQ(FILE__Copy_NSURL_to_FSRef(url, &fromURL), 0);
    EXPECT_EQ(utf8(FILE__Copy_FSRef_to_NSString(&fromURL)), file.string());
    EXPECT_EQ(utf8(FILE__copy_CFURLString_to_NSString(urlString)), file.string());
    EXPECT_TRUE(sameRef(fromPath, fromURL));

    CFRef<CFURLRef> copy = CFRef<CFURLRef>::adopt(FILE__Copy_NSURL(fileURL(temp.path() / "Movies")));
    EXPECT_EQ(utf8(CFURLGetString(copy)), "file://" + temp.path().string() + "/Movies/");
}

TEST_F(FilePathsForms, FailedConversionsLeaveNothingBehind)
{
    FSRef ref;
    std::memset(&ref, 0xFF, sizeof ref);
    EXPECT_EQ(FILE__Copy_NSString_to_FSRef(cf((temp.path() / "missing").string()), &ref), -1);
    EXPECT_TRUE(isZero(ref));
    EXPECT_EQ(FILE__Get_FSRef_from_CFURLString(CFSTR("not a url"), &ref), -1);
    EXPECT_EQ(FILE__Get_FSRef_from_CFURLString(nullptr, &ref), -1);
    EXPECT_EQ(FILE__Copy_NSString_to_FSRef(nullptr, &ref), -1);
    EXPECT_EQ(FILE__Copy_FSRef_to_NSString(&ref), nullptr);
    EXPECT_EQ(FILE__CFURLCreateString_mutable_from_fsRef(&ref), nullptr);
    EXPECT_EQ(FILE__copy_CFURLString_to_NSString(CFSTR("a b")), nullptr);
    EXPECT_EQ(FILE__Copy_NSURL(nullptr), nullptr);
}

TEST_F(FilePathsForms, ParentsAndInsidesOfFolders)
{
    temp.file("Movies/Game.mov");
    FSRef file = refOf(temp.path() / "Movies/Game.mov");
    FSRef parent;
    ASSERT_EQ(FSGetParentRef(&file, &parent), 0);
    EXPECT_TRUE(sameRef(parent, refOf(temp.path() / "Movies")));

    FSRef root = refOf("/");
    EXPECT_EQ(FSGetParentRef(&root, &parent), -1);
    EXPECT_TRUE(isZero(parent));

    FSSpec fileSpec;
    FSSpec folderSpec;
    FSSpec inside;
    FSRef_to_FFSpec(&file, &fileSpec);
    ASSERT_EQ(Get_Parent_FSSpec(&fileSpec, &folderSpec), noErr);
    EXPECT_EQ(nameOf(folderSpec), "Movies");
    ASSERT_EQ(Get_FSSpec_inside_Parent_FSSpec(&folderSpec, &inside), 0);
    EXPECT_EQ(inside.vRefNum, fileSpec.vRefNum);
    EXPECT_EQ(inside.parID, fileSpec.parID);
    EXPECT_EQ(inside.name[0], 0);

    FSSpec empty{};
    EXPECT_NE(Get_FSSpec_inside_Parent_FSSpec(&empty, &inside), 0);
    EXPECT_EQ(inside.vRefNum, 0);

    FSRef movies = refOf(temp.path() / "Movies");
    FSRef found;
    EXPECT_EQ(FILE__Get_FSRef_using_Parent_and_file_Name(&movies, CFSTR("Game.mov"), &found), 0);
    EXPECT_TRUE(sameRef(found, file));
    EXPECT_EQ(FILE__Get_FSRef_using_Parent_and_file_Name(&movies, CFSTR("Other.mov"), &found), fnfErr);
    EXPECT_EQ(FILE__Get_FSRef_using_Parent_and_file_Name(&movies, nullptr, &found), -1);
}

std::string fullPath(const FSSpec& fss, SInt32* result)
{
    SInt16 length = -1;
    Handle handle = nullptr;
    *result = FSpGetFullPath(&fss, &length, &handle);
    std::string path = handle ? std::string(*handle, static_cast<size_t>(length)) : "";
    DisposeHandle(handle);
    return path;
}

TEST_F(FilePathsForms, ClassicFullPathsAndBack)
{
    temp.file("Movies/Game.mov");
    FSSpec file;
    FSSpec folder;
    FSRef fileRef = refOf(temp.path() / "Movies/Game.mov");
    FSRef folderRef = refOf(temp.path() / "Movies");
    FSRef_to_FFSpec(&fileRef, &file);
    FSRef_to_FFSpec(&folderRef, &folder);

    SInt32 result;
    std::string tail = ":" + temp.path().filename().string() + ":Movies:";
    std::string path = fullPath(file, &result);
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(path.ends_with(tail + "Game.mov")) << path;
    EXPECT_TRUE(fullPath(folder, &result).ends_with(tail)) << path;

    FSSpec back;
    ASSERT_EQ(FSpLocationFromFullPath(static_cast<SInt16>(path.size()), path.data(), &back), noErr);
    EXPECT_EQ(back.vRefNum, file.vRefNum);
    EXPECT_EQ(back.parID, file.parID);
    EXPECT_EQ(nameOf(back), "Game.mov");

    FSSpec missing = file;
    missing.name[0] = 4;
    std::memcpy(missing.name + 1, "Gone", 4);
    EXPECT_TRUE(fullPath(missing, &result).ends_with(tail + "Gone"));
    EXPECT_EQ(result, fnfErr);

    const char unmounted[] = "No Such Volume 7f3a:Movies:Game.mov";
    EXPECT_EQ(FSpLocationFromFullPath(sizeof unmounted - 1, unmounted, &back), nsvErr);
    EXPECT_EQ(back.vRefNum, 0);
    EXPECT_EQ(back.parID, 0);
    EXPECT_EQ(back.name[0], 0);
}

}  // namespace

// A folder named by an FSSpec is made in its parent (its Mac Roman name as UTF-8 on disk) with the
// permissions the umask allows; an existing name or a missing parent makes nothing.
TEST_F(FilePathsForms, CreatingTheFolderAnFSSpecNames)
{
    ScopedUmask mask(022);
    temp.file("Movies/Game.mov");
    FSRef movies = refOf(temp.path() / "Movies");
    FSSpec moviesSpec;
    ASSERT_EQ(FSRef_to_FFSpec(&movies, &moviesSpec), noErr);
    FSSpec clips;
    ASSERT_EQ(Get_FSSpec_inside_Parent_FSSpec(&moviesSpec, &clips), 0);
    const char name[] = "Clips \x8E";
    clips.name[0] = static_cast<unsigned char>(std::strlen(name));
    std::memcpy(clips.name + 1, name, clips.name[0]);

    EXPECT_EQ(Create_Folder_(&clips), noErr);
    const fs::path made = temp.path() / "Movies" / "Clips \xC3\xA9";
    EXPECT_TRUE(fs::is_directory(made));
    EXPECT_EQ(permissionsOf(made), 0755u);
    EXPECT_EQ(Create_Folder_(&clips), dupFNErr);

    FSSpec copy;
    Copy_FSSpec(&copy, &clips);
    EXPECT_EQ(nameOf(copy), name);
    fs::remove_all(temp.path() / "Movies");
    EXPECT_NE(Create_Folder_(&copy), noErr);
    EXPECT_FALSE(fs::exists(made));
    Zero_FSSpec(&copy);
    EXPECT_EQ(copy.vRefNum, 0);
    EXPECT_EQ(copy.parID, 0);
    EXPECT_EQ(copy.name[0], 0);
    EXPECT_EQ(Create_Folder_(nullptr), -1);
}
