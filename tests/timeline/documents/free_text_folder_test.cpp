// The free-text folder beside a timeline file and the file of an instance in it.
#include "timeline/documents/free_text_folder.h"

#include "tests/timeline/shown_timeline_fixture.h"

#include "core/files/file_paths.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

class FreeTextFolder : public ShownTimelineTest {
protected:
    FreeTextFolder() : folder_(fs::temp_directory_path() / ("qm_free_text_" + std::to_string(getpid())))
    {
        fs::create_directories(folder_);
        std::ofstream(folder_ / "match.tl") << "timeline";
        FSRef file{};
        const CFRef<CFStringRef> path = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8((folder_ / "match.tl").string()));
        EXPECT_EQ(FILE__Copy_NSString_to_FSRef(path.get(), &file), 0);
        EXPECT_EQ(FSRef_to_FFSpec(&file, &saved_), 0);
        timeline_->Add_Instance(1, 10, 20, 0, 0);
    }
    ~FreeTextFolder() override { fs::remove_all(folder_); }

    static std::string pathOf(const FSSpec& spec)
    {
        FSRef ref{};
        return FSSpec_to_FSRef(&spec, &ref) == 0 ? CFStringToUTF8(FILE__Copy_FSRef_to_NSString(&ref)) : std::string();
    }

    fs::path folder_;
    FSSpec saved_{};
};

TEST_F(FreeTextFolder, TheFolderIsMadeBesideTheTimelineFileAndNamesTheInstancesFile)
{
    FSSpec folder{};
    FSSpec file{};
    EXPECT_EQ(FREE_TEXT__Get_or_Create_Free_Text_Folder(window_, &folder), -3) << "never saved";
    Get_Free_Text_File_FFSpec_for_Instance(*timeline_, 1, 1, file);
    EXPECT_EQ(file.name[0], 0);

    timeline_->file_spec() = saved_;
    const fs::path made = folder_ / "FREE TEXT files  \xC6\x92   ";
    for (int call = 0; call < 2; ++call) {
        EXPECT_EQ(FREE_TEXT__Get_or_Create_Free_Text_Folder(window_, &folder), 0);
        EXPECT_EQ(pathOf(folder), made.string());
        EXPECT_EQ(std::distance(fs::directory_iterator(made), fs::directory_iterator()), 3) << "its marker files";
    }

    Str255 id{};
    timeline_->Set_Instance_Unique_ID(1, 1, id);   // no ID yet

    EXPECT_EQ(Get_Free_Text_File_FFSpec_for_Instance(*timeline_, 1, 1, file), 0);
    timeline_->Get_Instance_Unique_ID(1, 1, id);
    ASSERT_GT(id[0], 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.name + 1), file.name[0]),
              "FrTx" + std::string(reinterpret_cast<const char*>(id + 1), id[0]));
    FSSpec parent{};
    ASSERT_EQ(FSMakeFSSpec(file.vRefNum, file.parID, PSTR(""), &parent), noErr);
    EXPECT_EQ(pathOf(parent), made.string());
    EXPECT_EQ(pathOf(file), "") << "the file need not exist";

    WindowRef plain = nullptr;
    const Rect bounds{100, 100, 200, 300};
    EXPECT_EQ(CreateNewWindow(kDocumentWindowClass, kWindowNoAttributes, &bounds, &plain), noErr);
    EXPECT_EQ(FREE_TEXT__Get_or_Create_Free_Text_Folder(plain, &folder), -2);
    DisposeWindow(plain);
    EXPECT_EQ(FREE_TEXT__Get_or_Create_Free_Text_Folder(nullptr, &folder), -1);
    EXPECT_EQ(folder.name[0], 0);
}

}  // namespace
