// Movie references of many clips at once and pictures pasted into the picture rows of an organiser.
#include "core/files/file_paths.h"
#include "moviemaking/organiser/organiser_model.h"
#include "platform/appkit/image.h"
#include "ui/drawing_helpers.h"
#include "platform/appkit/services/pasteboard.h"
#include "platform/cf/array.h"
#include "platform/cf/data.h"
#include "support/environment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

CFRef<CFMutableStringRef> mutableText(const std::string& text)
{
    const CFRef<CFStringRef> made = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
    return CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, made.get()));
}

class OrganiserReferencesTest : public testing::Test {
protected:
    OrganiserReferencesTest()
    {
        folder_ = std::filesystem::temp_directory_path() / ("quillmatch-references-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder_);
        std::ofstream(folder_ / "found.mov") << "movie";
        organiser_.Add_Row_Item();
        organiser_.Add_Row_Item(MOVIE_ORGANISER_ROW_TYPE__PICTURE);
        for (const char* url : {"file:///old/a%20b.mov", "file:///old/other.mov", "file:///old/a%20b.mov"}) {
            const SInt32 clip = organiser_.Get_Row(1)->Add_Instance();
            organiser_.Get_Instance(1, clip)->c_instance_movie__URL_path_cf = mutableText(url);
        }
    }
    ~OrganiserReferencesTest() override { std::filesystem::remove_all(folder_); }

    std::string urlOf(SInt32 clip) { return CFStringToUTF8(organiser_.Get_Instance(1, clip)->c_instance_movie__URL_path_cf.get()); }

    std::filesystem::path folder_;
    Movie_Organiser_Class__ organiser_;
};

TEST_F(OrganiserReferencesTest, RelinkingByUrlMovesEveryClipWithThatUrlToTheFileFound)
{
    FSRef found{};
    const CFRef<CFStringRef> path = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8((folder_ / "found.mov").string()));
    ASSERT_EQ(FILE__Copy_NSString_to_FSRef(path.get(), &found), 0);
    FSRef missing{};   // no file
    const CFRef<CFMutableStringRef> old = mutableText("file:///old/a%20b.mov");
    EXPECT_EQ(organiser_.FILE__RELINK__all_instances_with_URL_to_FSRef_found__711(nullptr, &found), -1);
    EXPECT_EQ(organiser_.FILE__RELINK__all_instances_with_URL_to_FSRef_found__711(CFSTR(""), &found), -2);
    EXPECT_EQ(organiser_.FILE__RELINK__all_instances_with_URL_to_FSRef_found__711(old.get(), &missing), -3);
    EXPECT_EQ(urlOf(1), "file:///old/a%20b.mov");   // nothing changed so far

    EXPECT_EQ(organiser_.FILE__RELINK__all_instances_with_URL_to_FSRef_found__711(old.get(), &found), 0);
    EXPECT_NE(urlOf(1).find("found.mov"), std::string::npos) << urlOf(1);
    EXPECT_EQ(urlOf(3), urlOf(1));
    EXPECT_EQ(urlOf(2), "file:///old/other.mov");
}

TEST_F(OrganiserReferencesTest, APasteNeedsASelectedPictureAndAPictureOnThePasteboard)
{
    NSPasteboard* pasteboard = NSPasteboard::generalPasteboard();
    pasteboard->declareTypes_owner(CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, nullptr, 0, nullptr)).get(), nullptr);
    pasteboard->setString_forType(CFSTR("words"), CFSTR("public.utf8-plain-text"));
    ROW_movie_organiser* row = organiser_.Get_Row(2);
    row->c_row_PicHandle = {1, 2, 3};

    EXPECT_EQ(organiser_.Do_Paste(), 0);   // no picture selected: a beep only
    EXPECT_TRUE(testsupport::scriptedPrompts().shown().empty());
    row->c_pict_selected = 1;
    EXPECT_EQ(organiser_.Get_First_Row_with_selected_Pic_Rect(), 2);
    organiser_.Do_Paste();
    ASSERT_EQ(testsupport::scriptedPrompts().shown().size(), 1U);
    EXPECT_EQ(testsupport::scriptedPrompts().shown()[0].alert.messageText, "There is nothing to paste.");
    EXPECT_EQ(row->c_row_PicHandle, (std::vector<UInt8>{1, 2, 3}));

    // A PNG picture on the pasteboard replaces the row's picture and its thumbnail.
    CGImageRef image = CG__Get_CGImageRef_from_RESOURCE(CFSTR("noteBubble9px.png"));
    ASSERT_NE(image, nullptr);
    const CFRef<CFDataRef> png = CFRef<CFDataRef>::adopt(CGImageCreatePNGData(image));
    CGImageRelease(image);
    const void* types[] = {NSPasteboardTypePNG};
    pasteboard->declareTypes_owner(CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, types, 1, &kCFTypeArrayCallBacks)).get(),
                                   nullptr);
    pasteboard->setData_forType(png.get(), NSPasteboardTypePNG);
    row->c_thumb_PicHandle = {9};
    organiser_.Do_Paste();
    EXPECT_GT(row->c_row_PicHandle.size(), 8U);
    EXPECT_EQ(row->c_row_PicHandle[1], 'P');
    EXPECT_TRUE(row->c_thumb_PicHandle.empty());
    EXPECT_EQ(organiser_.c_needs_saving, 1);
}

}  // namespace
