#include "platform/toolbox/files.h"
#include "platform/toolbox/user_folders.h"

#include "core/files_test_folder.h"

#include <sys/xattr.h>

#include <cstring>

namespace {

using namespace files_test;

std::string nameOf(const FSSpec& fss) { return std::string(reinterpret_cast<const char*>(fss.name + 1), fss.name[0]); }

bool xattrsSupported(const fs::path& path)
{
    if (setxattr(path.c_str(), "user.quillmatch.probe", "1", 1, 0) != 0)
        return false;
    removexattr(path.c_str(), "user.quillmatch.probe");
    return true;
}

class FileManager : public testing::Test {
protected:
    TemporaryFolder temp;
    FSRef folder = refOf(temp.path());

    OSErr lookUp(const std::u16string& name, FSRef* out)
    {
        return FSMakeFSRefUnicode(&folder, name.size(), name.data(), kTextEncodingUnicodeDefault, out);
    }
    OSErr create(const std::u16string& name, FSRef* out, FSSpec* fss = nullptr)
    {
        return FSCreateFileUnicode(&folder, name.size(), name.data(), kFSCatInfoNone, nullptr, out, fss);
    }
};

TEST_F(FileManager, ZeroReferenceNamesNothing)
{
    FSRef zero{};
    EXPECT_EQ(FSGetCatalogInfo(&zero, kFSCatInfoNone, nullptr, nullptr, nullptr, nullptr), nsvErr);
    EXPECT_EQ(CFURLCreateFromFSRef(nullptr, &zero), nullptr);
}

TEST_F(FileManager, ReferencesOfOneItemAreEqualAndGiveItsURL)
{
    fs::path file = temp.file("My Game \xC3\xA9.mov");
    FSRef a = refOf(file);
    FSRef b;
    ASSERT_EQ(lookUp(u"My Game \u00e9.mov", &b), noErr);
    EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
    CFRef<CFURLRef> url = CFRef<CFURLRef>::adopt(CFURLCreateFromFSRef(nullptr, &a));
    EXPECT_EQ(utf8(CFURLGetString(url)), "file://" + temp.path().string() + "/My%20Game%20%C3%A9.mov");
    CFRef<CFURLRef> folderURL = CFRef<CFURLRef>::adopt(CFURLCreateFromFSRef(nullptr, &folder));
    EXPECT_TRUE(utf8(CFURLGetString(folderURL)).ends_with("/"));
}

TEST_F(FileManager, AnItemWhoseNameIsNotUTF8HasAReferenceAndGivesItsPathBack)
{
    const fs::path file = temp.file("Caf\xE9 \xFF.TLcodes");
    FSRef ref{};
    ASSERT_TRUE(CFURLGetFSRef(fileURL(file), &ref));
    CFRef<CFURLRef> url = CFRef<CFURLRef>::adopt(CFURLCreateFromFSRef(nullptr, &ref));
    EXPECT_EQ(utf8(CFURLGetString(url)), "file://" + temp.path().string() + "/Caf%E9%20%FF.TLcodes");
    CFRef<CFStringRef> path = CFRef<CFStringRef>::adopt(CFURLCopyFileSystemPath(url, kCFURLPOSIXPathStyle));
    EXPECT_EQ(utf8(path), file.string());

    // Its name keeps the bytes as U+DC80..U+DCFF and finds the item again.
    const std::u16string name = u"Caf\xDCE9 \xDCFF.TLcodes";
    HFSUniStr255 hfs{};
    ASSERT_EQ(FSGetCatalogInfo(&ref, kFSCatInfoNone, nullptr, &hfs, nullptr, nullptr), noErr);
    EXPECT_EQ(std::u16string(hfs.unicode, hfs.unicode + hfs.length), name);
    FSRef again{};
    ASSERT_EQ(lookUp(name, &again), noErr);
    EXPECT_EQ(std::memcmp(&ref, &again, sizeof ref), 0);
}

TEST_F(FileManager, URLsThatNameNothingGiveAZeroReference)
{
    FSRef ref;
    std::memset(&ref, 0xAB, sizeof ref);
    EXPECT_FALSE(CFURLGetFSRef(fileURL(temp.path() / "missing"), &ref));
    EXPECT_TRUE(isZero(ref));
    CFRef<CFURLRef> web = CFRef<CFURLRef>::adopt(CFURLCreateWithString(nullptr, CFSTR("http://example.org/"), nullptr));
    EXPECT_FALSE(CFURLGetFSRef(web, &ref));
}

TEST_F(FileManager, ReferenceDoesNotOutliveItsItem)
{
    fs::path file = temp.file("a.txt", "old");
    FSRef ref = refOf(file);
    temp.file("b.txt", "new");
    fs::rename(temp.path() / "b.txt", file);   // another item now has the path
    EXPECT_EQ(FSGetCatalogInfo(&ref, kFSCatInfoNone, nullptr, nullptr, nullptr, nullptr), fnfErr);
    FSRef fresh = refOf(file);
    fs::remove(file);
    EXPECT_EQ(FSGetCatalogInfo(&fresh, kFSCatInfoNone, nullptr, nullptr, nullptr, nullptr), fnfErr);
}

TEST_F(FileManager, NamesThatLeaveTheFolderAreRefused)
{
    temp.folder("sub");
    const std::u16string names[] = {u"", u".", u"..", u"sub/..", u"../x", std::u16string(u"a\0b", 3)};
    for (const std::u16string& name : names) {
        FSRef out;
        EXPECT_EQ(lookUp(name, &out), bdNamErr);
        EXPECT_EQ(create(name, &out), bdNamErr);
        EXPECT_TRUE(isZero(out));
    }
    FSRef out;
    EXPECT_EQ(lookUp(u"missing", &out), fnfErr);
}

TEST_F(FileManager, CreationHonoursTheUmaskAndRefusesDuplicates)
{
    ScopedUmask mask(027);
    FSRef file;
    FSRef folderRef;
    ASSERT_EQ(create(u"new.txt", &file), noErr);
    std::u16string name = u"new folder";
    UInt32 dirID = 0;
    ASSERT_EQ(FSCreateDirectoryUnicode(&folder, name.size(), name.data(), kFSCatInfoNone, nullptr, &folderRef, nullptr,
                                       &dirID),
              noErr);
    EXPECT_EQ(permissionsOf(temp.path() / "new.txt"), 0640u);
    EXPECT_EQ(permissionsOf(temp.path() / "new folder"), 0750u);
    EXPECT_NE(dirID, 0u);
    EXPECT_EQ(create(u"new.txt", &file), dupFNErr);
    EXPECT_TRUE(isZero(file));
}

TEST_F(FileManager, FSSpecNamesHoldAtMost63MacRomanBytes)
{
    struct Case {
        std::string diskName;
        OSErr result;
        std::string specName;
    };
    const Case cases[] = {
        {std::string(63, 'a'), noErr, std::string(63, 'a')},
        {std::string(64, 'a'), bdNamErr, ""},
        {"caf\xC3\xA9", noErr, "caf\x8E"},          // Mac Roman e acute
        {"\xE6\x97\xA5\xE6\x9C\xAC", bdNamErr, ""},  // no Mac Roman form
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.diskName);
        FSRef ref = refOf(temp.file(c.diskName));
        FSSpec fss;
        EXPECT_EQ(FSGetCatalogInfo(&ref, kFSCatInfoNone, nullptr, nullptr, &fss, nullptr), c.result);
        EXPECT_EQ(nameOf(fss), c.specName);
        if (c.result == noErr) {
            FSRef back;
            ASSERT_EQ(FSpMakeFSRef(&fss, &back), noErr);
            EXPECT_EQ(std::memcmp(&back, &ref, sizeof ref), 0);
        }
    }
}

TEST_F(FileManager, MakingFSSpecsOfMissingItems)
{
    FSCatalogInfo info{};
    ASSERT_EQ(FSGetCatalogInfo(&folder, kFSCatInfoVolume | kFSCatInfoNodeID, &info, nullptr, nullptr, nullptr), noErr);
    Str255 name = {4, 'G', 'o', 'n', 'e'};
    FSSpec fss;
    EXPECT_EQ(FSMakeFSSpec(info.volume, static_cast<SInt32>(info.nodeID), name, &fss), fnfErr);
    EXPECT_EQ(fss.vRefNum, info.volume);
    EXPECT_EQ(fss.parID, static_cast<SInt32>(info.nodeID));
    EXPECT_EQ(nameOf(fss), "Gone");
    FSRef ref;
    EXPECT_EQ(FSpMakeFSRef(&fss, &ref), fnfErr);

    Str255 slash = {3, 'a', '/', 'b'};
    EXPECT_EQ(FSMakeFSSpec(info.volume, static_cast<SInt32>(info.nodeID), slash, &fss), bdNamErr);
    EXPECT_EQ(FSMakeFSSpec(0, 2, name, &fss), nsvErr);
    EXPECT_EQ(fss.vRefNum, 0);
    EXPECT_EQ(FSMakeFSSpec(info.volume, 0x7FFFFFF0, name, &fss), dirNFErr);

    FSSpec self;
    ASSERT_EQ(FSMakeFSSpec(info.volume, static_cast<SInt32>(info.nodeID), nullptr, &self), noErr);
    EXPECT_EQ(nameOf(self), temp.path().filename().string());
}

TEST_F(FileManager, RootFolderOfAVolumeHasNoParent)
{
    FSRef root = refOf("/");
    FSCatalogInfo info{};
    FSRef parent;
    FSSpec fss;
    ASSERT_EQ(FSGetCatalogInfo(&root, kFSCatInfoNodeID, &info, nullptr, &fss, &parent), noErr);
    EXPECT_EQ(info.nodeID, static_cast<UInt32>(fsRtDirID));
    EXPECT_TRUE(isZero(parent));
    EXPECT_EQ(fss.parID, fsRtParID);
    FSSpec volume;
    EXPECT_EQ(FSMakeFSSpec(fss.vRefNum, fsRtParID, fss.name, &volume), noErr);
    EXPECT_EQ(volume.parID, fsRtParID);
}

TEST_F(FileManager, CatalogInformationOfFilesAndFolders)
{
    fs::path file = temp.file("data.bin", std::string(3000, 'x'));
    FSRef ref = refOf(file);
    FSCatalogInfo info{};
    HFSUniStr255 name;
    ASSERT_EQ(FSGetCatalogInfo(&ref, kFSCatInfoNodeFlags | kFSCatInfoDataSizes | kFSCatInfoRsrcSizes |
                                         kFSCatInfoContentMod,
                               &info, &name, nullptr, nullptr),
              noErr);
    EXPECT_EQ(info.nodeFlags & kFSNodeIsDirectoryMask, 0);
    EXPECT_EQ(info.dataLogicalSize, 3000u);
    EXPECT_EQ(info.rsrcLogicalSize, 0u);
    EXPECT_EQ(textOf(name), u"data.bin");

    info.contentModDate = {0, 3'000'000'000u, 0};   // 1999-01-23 in seconds since 1904
    ASSERT_EQ(FSSetCatalogInfo(&ref, kFSCatInfoContentMod, &info), noErr);
    struct stat st;
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mtime, 3'000'000'000 - 2'082'844'800);

    ASSERT_EQ(FSGetCatalogInfo(&folder, kFSCatInfoNodeFlags | kFSCatInfoDataSizes, &info, nullptr, nullptr, nullptr),
              noErr);
    EXPECT_NE(info.nodeFlags & kFSNodeIsDirectoryMask, 0);
    EXPECT_EQ(info.dataLogicalSize, 0u);
}

TEST_F(FileManager, FinderInformationLivesInExtendedAttributes)
{
    fs::path file = temp.file("clip.mov");
    if (!xattrsSupported(file))
        GTEST_SKIP() << "no user extended attributes here";
    FSRef ref = refOf(file);
    FSCatalogInfo info{};
    ASSERT_EQ(FSGetCatalogInfo(&ref, kFSCatInfoFinderInfo, &info, nullptr, nullptr, nullptr), noErr);
    EXPECT_EQ(info.finderInfo.fileType, 0u);
    EXPECT_EQ(info.finderInfo.fileCreator, 0u);
    EXPECT_EQ(info.finderInfo.finderFlags, 0u);

    info.finderInfo = {0x4D6F6F56, 0x5144524E, kIsInvisible};   // 'MooV', 'QDRN'
    ASSERT_EQ(FSSetCatalogInfo(&ref, kFSCatInfoFinderInfo, &info), noErr);
    char code[4];
    ASSERT_EQ(getxattr(file.c_str(), "user.quillmatch.type", code, sizeof code), 4);
    EXPECT_EQ(std::string(code, 4), "MooV");
    FSCatalogInfo back{};
    EXPECT_EQ(FSGetCatalogInfo(&ref, kFSCatInfoFinderInfo, &back, nullptr, nullptr, nullptr), noErr);
    EXPECT_EQ(back.finderInfo.fileType, 0x4D6F6F56u);
    EXPECT_EQ(back.finderInfo.fileCreator, 0x5144524Eu);
    EXPECT_EQ(back.finderInfo.finderFlags, kIsInvisible);

    info.finderInfo = {};
    ASSERT_EQ(FSSetCatalogInfo(&ref, kFSCatInfoFinderInfo, &info), noErr);
    EXPECT_LT(getxattr(file.c_str(), "user.quillmatch.type", code, sizeof code), 0);

    ASSERT_EQ(LSSetExtensionHiddenForRef(&ref, true), noErr);
    EXPECT_EQ(getxattr(file.c_str(), "user.quillmatch.extension_hidden", code, sizeof code), 1);
}

TEST_F(FileManager, IterationGivesTheItemsInNameOrder)
{
    temp.file("b.txt");
    temp.folder("a folder");
    temp.file("C.txt");
    FSIterator iterator;
    ASSERT_EQ(FSOpenIterator(&folder, kFSIterateFlat, &iterator), noErr);
    FSCatalogInfo infos[2];
    HFSUniStr255 names[2];
    FSRef refs[2];
    UInt32 count;
    std::vector<std::u16string> seen;
    OSErr err;
    while ((err = FSGetCatalogInfoBulk(iterator, 2, &count, nullptr, kFSCatInfoNodeFlags, infos, refs, nullptr, names)) ==
           noErr) {
        for (UInt32 i = 0; i < count; ++i)
            seen.push_back(textOf(names[i]));
    }
    EXPECT_EQ(err, errFSNoMoreItems);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(seen, (std::vector<std::u16string>{u"C.txt", u"a folder", u"b.txt"}));
    EXPECT_EQ(FSCloseIterator(iterator), noErr);

    FSRef file = refOf(temp.path() / "b.txt");
    EXPECT_EQ(FSOpenIterator(&file, kFSIterateFlat, &iterator), errFSNotAFolder);
}

TEST_F(FileManager, UserFoldersAreFoundAndMadeOnRequest)
{
    fs::path desktop = fs::path(std::getenv("HOME")) / "Desktop";
    fs::remove_all(desktop);
    FSRef ref;
    EXPECT_EQ(FSFindFolder(kOnAppropriateDisk, kDesktopFolderType, kDontCreateFolder, &ref), fnfErr);
    EXPECT_TRUE(isZero(ref));
    ASSERT_EQ(FSFindFolder(kOnAppropriateDisk, kDesktopFolderType, kCreateFolder, &ref), noErr);
    EXPECT_TRUE(fs::is_directory(desktop));
    FSRef expected = refOf(desktop);
    EXPECT_EQ(std::memcmp(&ref, &expected, sizeof ref), 0);
    // The folder of the programs' data is $XDG_DATA_HOME.
    ASSERT_EQ(FSFindFolder(kOnAppropriateDisk, kApplicationSupportFolderType, kCreateFolder, &ref), noErr);
    expected = refOf(fs::canonical(std::getenv("XDG_DATA_HOME")));
    EXPECT_EQ(std::memcmp(&ref, &expected, sizeof ref), 0);

    FSVolumeRefNum volume;
    SInt32 home;
    ASSERT_EQ(FindFolder(kOnAppropriateDisk, kCurrentUserFolderType, kDontCreateFolder, &volume, &home), noErr);
    FSSpec fss;
    Str255 name = {7, 'D', 'e', 's', 'k', 't', 'o', 'p'};
    EXPECT_EQ(FSMakeFSSpec(volume, home, name, &fss), noErr);
}

TEST_F(FileManager, AliasesOfClassicPathsOnUnknownVolumes)
{
    const char path[] = "No Such Volume 7f3a:Folder:file";
    AliasHandle alias;
    ASSERT_EQ(NewAliasMinimalFromFullPath(sizeof path - 1, path, nullptr, nullptr, &alias), noErr);
    FSSpec fss;
    Boolean changed;
    EXPECT_EQ(ResolveAlias(nullptr, alias, &fss, &changed), nsvErr);
    EXPECT_EQ(fss.vRefNum, 0);
    DisposeHandle(alias);
}

}  // namespace
