// Package folders: emptying only folders with a package name, links removed but never followed;
// opening contents to everyone without following links; support and package folders.
#include "timeline/documents/package_folders.h"

#include "core/files/file_paths.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/appkit/controls/prompt.h"
#include "support/environment.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

class PackageFolders : public testing::Test {
protected:
    PackageFolders()
    {
        fs::remove_all(root_);
        fs::create_directories(root_);
        testsupport::scriptedPrompts().reset();
    }
    ~PackageFolders() override { fs::remove_all(root_); }

    static FSRef refOf(const fs::path& item)
    {
        FSRef ref{};
        const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(item.string()));
        EXPECT_EQ(FILE__Copy_NSString_to_FSRef(text.get(), &ref), 0) << item;
        return ref;
    }
    static SInt32 emptied(const fs::path& folder)
    {
        const FSRef ref = refOf(folder);
        return Delete_FOLDER_contents(&ref);
    }
    // The location of name (which need not exist) in an existing folder.
    static FSSpec specIn(const fs::path& folder, const std::string& name)
    {
        const FSRef ref = refOf(folder);
        FSSpec folderSpec{}, spec{};
        EXPECT_EQ(FSRef_to_FFSpec(&ref, &folderSpec), 0);
        EXPECT_EQ(Get_FSSpec_inside_Parent_FSSpec(&folderSpec, &spec), 0);
        spec.name[0] = static_cast<unsigned char>(name.size());
        std::copy(name.begin(), name.end(), spec.name + 1);
        return spec;
    }
    static unsigned modeOf(const fs::path& item)
    {
        struct stat st{};
        EXPECT_EQ(::lstat(item.c_str(), &st), 0) << item;
        return st.st_mode & 07777;
    }

    const fs::path root_ = fs::temp_directory_path() / ("qm_package_folders_" + std::to_string(getpid()));
};

TEST_F(PackageFolders, APackageIsEmptiedWithoutFollowingItsLinks)
{
    const fs::path outside = root_ / "keep";
    fs::create_directories(outside);
    std::ofstream(outside / "footage.mov") << "film";
    const fs::path package = root_ / "Match.GZpkg";
    fs::create_directories(package / "MOVIE DATA folder" / "parts");
    std::ofstream(package / "Match.TLcodes") << "t";
    std::ofstream(package / "MOVIE DATA folder" / "parts" / "part 1.mov") << "p";
    fs::create_directory_symlink(outside, package / "MOVIE DATA folder" / "linked folder");
    fs::create_symlink(outside / "footage.mov", package / "linked.mov");

    EXPECT_EQ(emptied(package), 0);
    EXPECT_TRUE(fs::is_directory(package));
    EXPECT_TRUE(fs::is_empty(package));
    EXPECT_TRUE(fs::exists(outside / "footage.mov"));
    EXPECT_TRUE(testsupport::scriptedPrompts().shown().empty());
}

TEST_F(PackageFolders, AFolderWithoutAPackageNameIsLeftWholeAfterAWarning)
{
    const fs::path clips = root_ / "Clips";
    fs::create_directories(clips);
    std::ofstream(clips / "clip.mov") << "c";

    EXPECT_EQ(emptied(clips), -1);
    EXPECT_TRUE(fs::exists(clips / "clip.mov"));
    ASSERT_EQ(testsupport::scriptedPrompts().shown().size(), 1u);
    EXPECT_NE(testsupport::scriptedPrompts().shown()[0].alert.messageText.find("Clips"), std::string::npos);
    EXPECT_EQ(Delete_FOLDER_contents(nullptr), -1);
}

// Permissions open to what the umask allows: files read and write, folders also searchable; links
// inside are passed over, so what they point at keeps its own permissions.
TEST_F(PackageFolders, ContentsOpenToEveryoneWithoutFollowingLinks)
{
    const mode_t before = ::umask(022);
    const fs::path outside = root_ / "outside.mov";
    std::ofstream(outside) << "o";
    fs::permissions(outside, fs::perms::owner_read | fs::perms::owner_write);
    const auto build = [&](const fs::path& folder) {
        fs::create_directories(folder / "MOVIE DATA folder");
        std::ofstream(folder / "Match.mov") << "m";
        std::ofstream(folder / "MOVIE DATA folder" / "part 1.mov") << "p";
        fs::create_symlink(outside, folder / "linked.mov");
        for (const fs::path& item : {folder / "MOVIE DATA folder" / "part 1.mov", folder / "Match.mov"})
            fs::permissions(item, fs::perms::owner_read | fs::perms::owner_write);
        for (const fs::path& item : {folder / "MOVIE DATA folder", folder})
            fs::permissions(item, fs::perms::owner_all);
    };
    const fs::path package = root_ / "Match.GZpkg", folder = root_ / "Clips";
    build(package);
    build(folder);

    const FSRef packageRef = refOf(package), folderRef = refOf(folder);
    EXPECT_EQ(Set_All_CONTENTS_File_Permissions_using_PREFERENCES_except_top_level_movie_Reference(&folderRef), -1);
    EXPECT_EQ(modeOf(folder / "Match.mov"), 0600u);
    EXPECT_EQ(Set_All_CONTENTS_File_Permissions_using_PREFERENCES_except_top_level_movie_Reference(&packageRef), 0);
    EXPECT_EQ(MakeWritableByAll_Including_Contents(&folderRef), 0);
    for (const fs::path& top : {package, folder}) {
        EXPECT_EQ(modeOf(top), 0755u) << top;
        EXPECT_EQ(modeOf(top / "MOVIE DATA folder"), 0755u) << top;
        EXPECT_EQ(modeOf(top / "Match.mov"), 0644u) << top;
        EXPECT_EQ(modeOf(top / "MOVIE DATA folder" / "part 1.mov"), 0644u) << top;
    }
    EXPECT_EQ(modeOf(outside), 0600u);
    const FSRef fileRef = refOf(outside);
    EXPECT_EQ(MakeWritableByAll_Including_Contents(&fileRef), fnfErr);
    ::umask(before);
}

TEST_F(PackageFolders, MarkerNamesCarryTheLocalDateAndTimeWithoutLeadingZeros)
{
    std::tm when{};
    when.tm_year = 2009 - 1900;
    when.tm_mon = 2;
    when.tm_mday = 5;
    when.tm_hour = 9;
    when.tm_min = 7;
    when.tm_sec = 3;
    EXPECT_EQ(Support_Folder_Marker_Names(when),
              (std::vector<std::string>{"_____GZ_folder__", "_____Date_2009_3_5", "_____Time_9_7_3"}));
}

// A support folder holds its markers and the location then points inside it; a second one of the
// same name is refused without a message.
TEST_F(PackageFolders, SupportFolderHoldsItsMarkersAndTheLocationPointsInside)
{
    const FSSpec named = specIn(root_, "Instance F");
    FSSpec location = named;
    ASSERT_EQ(Create_Folder_with_hidden_files(&location), 0);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(root_ / "Instance F"))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[0].rfind("_____Date_", 0), 0u);
    EXPECT_EQ(names[1], "_____GZ_folder__");
    EXPECT_EQ(names[2].rfind("_____Time_", 0), 0u);
    EXPECT_EQ(location.name[0], 0);
    EXPECT_NE(location.parID, named.parID);

    EXPECT_EQ(Create_Folder_with_hidden_files_CONST(&named), 1);
    EXPECT_TRUE(testsupport::scriptedPrompts().shown().empty());
}

// The database export's package folder gains the extension; the location keeps its name and points
// inside the new folder. A folder that cannot be made is told.
TEST_F(PackageFolders, MoviePackageFolderTakesTheExtensionOrTellsItsFailure)
{
    FSSpec location = specIn(root_, "Season");
    ASSERT_EQ(Create_Movie_Package_Folder(&location, 1), 0);
    EXPECT_TRUE(fs::is_directory(root_ / "Season.GZpkg"));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(location.name + 1), location.name[0]), "Season");
    FSSpec inside = specIn(root_ / "Season.GZpkg", "Season");
    EXPECT_EQ(location.parID, inside.parID);

    FSSpec plain = specIn(root_, "Plain");
    EXPECT_EQ(Create_Movie_Package_Folder(&plain, 0), 0);
    EXPECT_TRUE(fs::is_directory(root_ / "Plain"));
    EXPECT_TRUE(testsupport::scriptedPrompts().shown().empty());

    FSSpec taken = specIn(root_, "Season");
    EXPECT_EQ(Create_Movie_Package_Folder(&taken, 1), 1);
    ASSERT_EQ(testsupport::scriptedPrompts().shown().size(), 1u);
    EXPECT_EQ(testsupport::scriptedPrompts().shown()[0].alert.messageText, "Could not create movie folder.");
}

// A plain folder: the location points inside it; a second of the same name is refused silently.
TEST_F(PackageFolders, FolderLocationPointsInsideAndATakenNameIsRefused)
{
    const FSSpec named = specIn(root_, "Clips");
    FSSpec location = named;
    ASSERT_EQ(Create_Folder(&location), 0);
    EXPECT_TRUE(fs::is_empty(root_ / "Clips"));
    EXPECT_EQ(location.parID, specIn(root_ / "Clips", "x").parID);
    FSSpec again = named;
    EXPECT_EQ(Create_Folder(&again), 1);
    EXPECT_TRUE(testsupport::scriptedPrompts().shown().empty());
}

TEST_F(PackageFolders, FileCodesHoldAfterTheirResetAndAMissingFileHasNone)
{
    std::ofstream(root_ / "Match") << "t";
    const FSSpec file = specIn(root_, "Match");
    EXPECT_EQ(Get_File_Type_from_FSSpec(&file), 0u);
    EXPECT_EQ(Reset_File_Creator_and_Type_REPEATEDLY(&file, 0x41424344, 0x54494D31), noErr);
    EXPECT_EQ(Get_File_Type_from_FSSpec(&file), 0x54494D31u);
    const FSRef ref = refOf(root_ / "Match");
    FSCatalogInfo info{};
    ASSERT_EQ(FSGetCatalogInfo(&ref, kFSCatInfoFinderInfo, &info, nullptr, nullptr, nullptr), noErr);
    EXPECT_EQ(info.finderInfo.fileCreator, 0x41424344u);

    const FSSpec missing = specIn(root_, "Missing");
    EXPECT_EQ(Reset_File_Creator_and_Type_REPEATEDLY(&missing, 0x41424344, 0x54494D31), 0);
    EXPECT_EQ(Get_File_Type_from_FSSpec(&missing), 0u);
    EXPECT_FALSE(fs::exists(root_ / "Missing"));
}

// Each question looks in its own folder only.
TEST_F(PackageFolders, MarkerFilesAreFoundOnlyInTheirOwnFolder)
{
    const fs::path home = std::getenv("HOME");
    const fs::path preferences = platform::preferencesFolder();
    ASSERT_FALSE(preferences.empty());
    struct Case {
        fs::path folder;
        const char* name;
        std::array<SInt32, 3> found;   // Documents, Desktop, Preferences
    };
    const std::vector<Case> cases = {
        {home / "Documents", "qm marker documents", {1, 0, 0}},
        {home / "Desktop", "qm marker desktop", {0, 1, 0}},
        {preferences, "qm marker preferences", {0, 0, 1}},
        {home, "qm marker home", {0, 0, 0}},
    };
    for (const Case& c : cases) {
        fs::create_directories(c.folder);
        std::ofstream(c.folder / c.name);
        Str255 name{};
        name[0] = static_cast<UInt8>(std::strlen(c.name));
        std::copy_n(c.name, name[0], name + 1);
        const std::array<SInt32, 3> found = {Does_DOCUMENTS_File_Exist(name) != 0, Does_Desktop_File_Exist(name) != 0,
                                             Does_Preferences_File_Exist(name) != 0};
        EXPECT_EQ(found, c.found) << c.name;
        fs::remove(c.folder / c.name);
    }
    const Str255 empty{};
    EXPECT_EQ(Does_DOCUMENTS_File_Exist(empty) + Does_Desktop_File_Exist(empty) + Does_Preferences_File_Exist(empty), 0);
}

// The developer commands act on the folder the panels give, and on nothing when they are cancelled.
TEST_F(PackageFolders, DeveloperCommandsActOnThePanelsChoice)
{
    const mode_t before = ::umask(022);
    auto& prompts = testsupport::scriptedPrompts();
    const fs::path package = root_ / "Match.GZpkg";
    fs::create_directories(package);
    std::ofstream(package / "Match.TLcodes") << "t";
    fs::permissions(package / "Match.TLcodes", fs::perms::owner_read | fs::perms::owner_write);
    prompts.queueOpenPanelAnswer({true, package.string(), {}, root_.string()});
    Open_Chosen_Package_to_Everyone();
    EXPECT_EQ(modeOf(package / "Match.TLcodes"), 0644u);

    prompts.queueSavePanelAnswer({true, (root_ / "Markers").string(), false});
    Create_Named_Support_Folder();
    EXPECT_TRUE(fs::exists(root_ / "Markers" / "_____GZ_folder__"));
    prompts.queueSavePanelAnswer({true, (root_ / "Export").string(), false});
    Create_Named_Movie_Package_Folder();
    EXPECT_TRUE(fs::is_directory(root_ / "Export.GZpkg"));

    const auto entries = [&] { return std::distance(fs::directory_iterator(root_), fs::directory_iterator()); };
    const auto count = entries();
    prompts.queueSavePanelAnswer({false, (root_ / "Cancelled").string(), false});
    Create_Named_Support_Folder();
    prompts.queueOpenPanelAnswer({false, root_.string(), {}, root_.string()});
    Open_Chosen_Folder_to_Everyone();
    EXPECT_EQ(entries(), count);
    EXPECT_TRUE(prompts.shown().empty());
    ::umask(before);
}

// The file-codes command offers the file's own type, sets the one typed and tells the type read back;
// a type of more than four characters is refused.
TEST_F(PackageFolders, FileCodesCommandSetsTheTypedTypeAndTellsIt)
{
    auto& prompts = testsupport::scriptedPrompts();
    std::ofstream(root_ / "Match") << "t";
    const FSSpec file = specIn(root_, "Match");
    const auto typed = [&](const char* text) {
        prompts.queueOpenPanelAnswer({true, (root_ / "Match").string(), {}, root_.string()});
        prompts.queueAnswer(0);
        platform::AccessoryControl field;
        field.kind = platform::AccessoryControl::Kind::textField;
        field.text = text;
        prompts.queueAccessoryValues({field});
        prompts.queueAnswer(0);   // the answer
        Set_Chosen_File_Codes();
    };
    typed("TIM1");   // a file without codes offers an empty field
    ASSERT_EQ(prompts.shown().size(), 2u);
    EXPECT_EQ(prompts.shown()[0].alert.accessory.at(0).text, "");
    typed("TIR1");
    ASSERT_EQ(prompts.shown().size(), 4u);
    EXPECT_EQ(prompts.shown()[2].alert.accessory.at(0).text, "TIM1");
    EXPECT_EQ(prompts.shown().back().alert.messageText, "Type now 'TIR1'.");
    EXPECT_EQ(Get_File_Type_from_FSSpec(&file), 0x54495231u);
    typed("TOOLONG");
    EXPECT_EQ(prompts.shown().back().alert.messageText, "A type code has one to four characters.");
    EXPECT_EQ(Get_File_Type_from_FSSpec(&file), 0x54495231u);
    EXPECT_EQ(prompts.unexpectedCount(), 0);
}

}  // namespace
