// The movie organiser document: what is written comes back, damaged files are refused, and a save
// only counts when the file was replaced.
#include "moviemaking/organiser/organiser_file.h"
#include "moviemaking/organiser/organiser_window.h"

#include "core/text/bytestrings.h"
#include "core/time.h"
#include "core/window_types.h"
#include "core/files/file_paths.h"
#include "core/window_services.h"
#include "documents/documents_from_disk.h"
#include "platform/appkit/controls/prompt.h"
#include "support/environment.h"
#include "support/timed_drawing.h"
#include "ui/windows/window_registry.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using String = CFRef<CFStringRef>;

String cf(const std::string& text) { return String::adopt(CFStringCreateWithUTF8(text)); }

CFRef<CFMutableStringRef> mutableText(const std::string& text)
{
    return CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, cf(text).get()));
}

std::string text(ConstStr255Param s) { return std::string(reinterpret_cast<const char*>(s + 1), s[0]); }

std::string utf8(CFStringRef s) { return s ? CFStringToUTF8(s) : std::string("<null>"); }

CFRef<CFMutableArrayRef> path(const std::vector<std::string>& strings)
{
    auto array = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    for (const auto& s : strings)
        CFArrayAppendValue(array.get(), cf(s).get());
    return array;
}

std::string written(Movie_Organiser_Class__& organiser)
{
    std::string bytes;
    EXPECT_EQ(Save_Movie_Organiser_Data_In_File(organiser, Rect{10, 20, 410, 820}, bytes), 0);
    return bytes;
}

bool contains(const std::string& bytes, const std::string& part) { return bytes.find(part) != std::string::npos; }

// Two clip rows, a picture row and a drawing row, with every field that the file keeps.
void fill(Movie_Organiser_Class__& organiser)
{
    Initialise_Unique_ID_Time();   // full-length ids, which reading keeps
    organiser.Add_Row_Item(MOVIE_ORGANISER_ROW_TYPE__INSTANCES);
    organiser.Add_Row_Item(MOVIE_ORGANISER_ROW_TYPE__INSTANCES);
    organiser.Add_Row_Item(MOVIE_ORGANISER_ROW_TYPE__PICTURE);
    organiser.Add_Row_Item(MOVIE_ORGANISER_ROW_TYPE__DRAWING);
    // Cyrillic ends in byte 4 and "č" holds byte 13 in UTF-16: both meet the terminator escapes.
    organiser.Set_Row_Name_cf(1, cf("Атака č").get());
    organiser.Set_Row_Colour_Index(2, 5);
    organiser.Get_Row(2)->c_RGB_row_colour = RGBColor{1000, 2000, 3000};
    organiser.Get_Row(2)->height = 44;
    organiser.Get_Row(2)->c_ticked = 0;
    organiser.Get_Row(2)->c_audio_FSSpec = FSSpec{-3, 77, {}};
    Copy_(organiser.Get_Row(2)->c_audio_FSSpec.name, PSTR("crowd.aif"));
    organiser.Get_Row(3)->c_pic_duration = 2.5;
    organiser.Get_Row(3)->c_row_PicHandle = {0x89, 'P', 'N', 'G', 13, 10, 3, 4, 0};
    organiser.c_title_list_width = 180;
    organiser.c_vertical_scroll_offset = -40;
    organiser.c_popup_menu_list_STORAGE_Hnd = "Goal\rMiss\r";

    ROW_movie_organiser& row = *organiser.Get_Row(1);
    for (int i = 0; i < 3; ++i)
        row.Set_Instance_Times(row.Add_Instance(), 1.25 + i, 3.5 + i);
    INSTANCE_class_Movie_Organiser& clip = *row.Get_Instance(1);
    clip.XLABEL__Add_CF_Array(path({"Goal", "Outcome"}).get(), 1);
    clip.XLABEL__Add_CF_Array(path({"Hidden"}).get(), 1);
    clip.XLABEL__Add_CF_Array(path({"Fast"}).get(), 1);
    clip.Xlabels_index_MvOg[1]->visible = 0;
    clip.c_intance_free_text_cfStr = mutableText("line one\rline two\x03");
    clip.c_instance_movie__URL_path_cf = mutableText("file:///films/match.mov");
    clip.c_playback_rate = 0.5;
    clip.c_TL_instance_number = 12;
    clip.c_movie_FSSpec = FSSpec{-2, 55, {}};
    Copy_(clip.c_movie_FSSpec.name, PSTR("match.mov"));
    const auto drawing = CFRef<KQDrawing*>::adopt(KQDrawing::make());
    timeddrawing::addTimed(drawing.get(), timeddrawing::filledShape(CGRectMake(4, 8, 30, 20), 1, 0, 0).get());
    clip.setDrawing(drawing.get());
    row.Get_Instance(2)->c_active = 0;
    row.Get_Instance(2)->c_intance_free_text_cfStr = mutableText("not saved: inactive");
    row.Get_Instance(3)->setDrawing(CFRef<KQDrawing*>::adopt(KQDrawing::make()).get());
    organiser.Get_Row(4)->setDrawing(CFRef<KQDrawing*>::adopt(KQDrawing::make()).get());
    organiser.c_last_file_directory_cf = mutableText("file:///films/");
}

// The error of reading a document that must be refused, leaving the organiser without rows.
std::string refusal(const std::string& bytes)
{
    Movie_Organiser_Class__ read;
    Rect frame{};
    std::string error;
    EXPECT_EQ(Read_Movie_Organiser_Data(read, reinterpret_cast<const UInt8*>(bytes.data()), bytes.size(), &frame, &error), -1);
    EXPECT_EQ(read.Nu_Rows(), 0);
    return error;
}

TEST(OrganiserFile, WhatIsWrittenComesBack)
{
    Movie_Organiser_Class__ original;
    fill(original);
    const std::string bytes = written(original);
    EXPECT_TRUE(contains(bytes, "\t\tLabels:\t2\tGoal\tFast\t\r"));
    EXPECT_TRUE(contains(bytes, "<instance_playback_rates>\r1\t1\t0.50\r</instance_playback_rates>"));
    EXPECT_TRUE(contains(bytes, "<row pic times>\r1\r3\t2.5000000000\r"));

    Movie_Organiser_Class__ read;
    Rect frame{};
    std::string error;
    ASSERT_EQ(Read_Movie_Organiser_Data(read, reinterpret_cast<const UInt8*>(bytes.data()), bytes.size(), &frame, &error),
              0)
        << error;
    EXPECT_EQ(frame.left, 20);
    EXPECT_EQ(frame.bottom, 410);
    ASSERT_EQ(read.Nu_Rows(), 4);
    const auto name = CFRef<CFMutableStringRef>::adopt(read.Get_Row_Name_cfStr(1));
    EXPECT_EQ(utf8(name.get()), "Атака č");
    EXPECT_EQ(read.c_title_list_width, 180);
    EXPECT_EQ(read.c_vertical_scroll_offset, -40);
    EXPECT_EQ(read.c_popup_menu_list_STORAGE_Hnd, "Goal\rMiss\r");
    EXPECT_EQ(utf8(read.c_last_file_directory_cf.get()), "file:///films/");

    const ROW_movie_organiser& row2 = *read.Get_Row(2);
    EXPECT_EQ(row2.c_row_colour_index, 5);
    EXPECT_EQ(row2.c_RGB_row_colour.green, 2000);
    EXPECT_EQ(row2.height, 44);
    EXPECT_EQ(row2.c_ticked, 0);
    EXPECT_EQ(row2.c_audio_FSSpec.parID, 77);
    EXPECT_EQ(text(row2.c_audio_FSSpec.name), "crowd.aif");
    EXPECT_EQ(read.Get_Row(3)->c_row_type, MOVIE_ORGANISER_ROW_TYPE__PICTURE);
    EXPECT_EQ(read.Get_Row(3)->c_pic_duration, 2.5);
    EXPECT_EQ(read.Get_Row(3)->c_row_PicHandle, original.Get_Row(3)->c_row_PicHandle);
    ASSERT_NE(read.Get_Row(4)->drawing(), nullptr);
    EXPECT_TRUE(read.Get_Row(4)->drawing()->isEmpty());

    const ROW_movie_organiser& row1 = *read.Get_Row(1);
    ASSERT_EQ(row1.Nu_Instances(), 3);
    const INSTANCE_class_Movie_Organiser& clip = *row1.Get_Instance(1);
    const INSTANCE_class_Movie_Organiser& source = *original.Get_Instance(1, 1);
    EXPECT_EQ(clip.c_start_time, 1.25);
    EXPECT_EQ(clip.c_end_time, 3.5);
    EXPECT_EQ(text(clip.c_movie_FSSpec.name), "match.mov");
    EXPECT_EQ(clip.c_movie_FSSpec.vRefNum, -2);
    EXPECT_EQ(clip.c_TL_instance_number, 12);
    EXPECT_EQ(clip.c_playback_rate, 0.5);
    EXPECT_EQ(utf8(clip.c_intance_free_text_cfStr.get()), "line one\rline two\x03");
    EXPECT_EQ(utf8(clip.c_instance_movie__URL_path_cf.get()), "file:///films/match.mov");
    EXPECT_EQ(text(clip.c_unique_ID), text(source.c_unique_ID));
    ASSERT_EQ(clip.Xlabels_index_MvOg.size(), 2u);
    EXPECT_TRUE(CFEqual(clip.Xlabels_index_MvOg[0]->c_LABELS_mut_array.get(), path({"Goal", "Outcome"}).get()));
    EXPECT_EQ(utf8(clip.Xlabels_index_MvOg[1]->c_label_cfMut.get()), "Fast");
    EXPECT_EQ(read.c_labels_loaded_from_mutable_arrays, 1);
    ASSERT_NE(clip.drawing(), nullptr);
    EXPECT_EQ(timeddrawing::summary(clip.drawing()), timeddrawing::summary(source.drawing()));
    EXPECT_EQ(row1.Get_Instance(2)->c_intance_free_text_cfStr.get(), nullptr);
    EXPECT_EQ(row1.Get_Instance(3)->drawing(), nullptr);
    EXPECT_EQ(read.c_needs_saving, 0);
}

TEST(OrganiserFile, AnEmptyOrganiserWritesEverySectionEmpty)
{
    Movie_Organiser_Class__ organiser;
    const std::string bytes = written(organiser);
    EXPECT_EQ(bytes.rfind("GZ - Movie Organizer file\t1.0000\tversion\rRect ltrb\t20\t10\t820\t410\r# rows\t0\r", 0), 0u);
    EXPECT_TRUE(contains(bytes, "<row pic times>\r0\r</row pic times>"));
    EXPECT_TRUE(contains(bytes, "\r<END MOVIE ORGANIZER DATA>\r"));
    Movie_Organiser_Class__ read;
    Rect frame{};
    std::string error;
    EXPECT_EQ(Read_Movie_Organiser_Data(read, reinterpret_cast<const UInt8*>(bytes.data()), bytes.size(), &frame, &error), 0);
    EXPECT_EQ(read.Nu_Rows(), 0);
}

TEST(OrganiserFile, DamagedFilesAreRefusedAndLeaveNothing)
{
    Movie_Organiser_Class__ source;
    fill(source);
    const std::string good = written(source);
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string bytes = good;
        bytes.replace(bytes.find(from), from.size(), to);
        return bytes;
    };
    const struct {
        const char* name;
        std::string bytes;
        const char* error;
    } cases[] = {
        {"other file", "GZ - Timeline\r", "This file is not a movie organizer file."},
        {"empty", "", "This file is not a movie organizer file."},
        {"huge row count", replaced("# rows\t4", "# rows\t99999999999"), "This file is not a movie organizer file."},
        {"negative row count", replaced("# rows\t4", "# rows\t-4"), "This file is not a movie organizer file."},
        {"huge clip count", replaced("#instances\t3", "#instances\t2000000000"), "The movie organizer file is damaged."},
        {"huge list length", replaced("\r\r10\rGoal", "\r\r999999999\rGoal"), "The movie organizer file is damaged."},
        {"huge picture size", replaced("<pic hand size>\r9\r", "<pic hand size>\r99999999\r"),
         "The movie organizer file is damaged."},
        {"cut short", good.substr(0, good.find("<row types>")), "The movie organizer file is damaged."},
        {"bad time", replaced("1.2500000000", "1.2x"), "The movie organizer file is damaged."},
        {"bad row kind", replaced("<row types>\r10001", "<row types>\r7"), "The movie organizer file is damaged."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(refusal(c.bytes), c.error) << c.name;
}

TEST(OrganiserFile, AnOlderFileWithoutTaggedSectionsStillOpens)
{
    Movie_Organiser_Class__ source;
    fill(source);
    std::string bytes = written(source);
    bytes.resize(bytes.find("\r<mutable array labels>") + 1);
    Movie_Organiser_Class__ read;
    Rect frame{};
    std::string error;
    ASSERT_EQ(Read_Movie_Organiser_Data(read, reinterpret_cast<const UInt8*>(bytes.data()), bytes.size(), &frame, &error), 0);
    ASSERT_EQ(read.Nu_Rows(), 4);
    const INSTANCE_class_Movie_Organiser& clip = *read.Get_Instance(1, 1);
    ASSERT_EQ(clip.Xlabels_index_MvOg.size(), 2u);
    EXPECT_TRUE(CFEqual(clip.Xlabels_index_MvOg[0]->c_LABELS_mut_array.get(), path({"Goal"}).get()));
    EXPECT_EQ(read.c_labels_loaded_from_mutable_arrays, 0);
    EXPECT_EQ(clip.c_TL_instance_number, 12);
}

// A section that is there but cannot be read whole, or is missing while the file goes on past it,
// refuses the whole file: a later save would otherwise drop what it held.
TEST(OrganiserFile, DamagedSectionsRefuseTheFile)
{
    Movie_Organiser_Class__ source;
    fill(source);
    const std::string good = written(source);
    auto inserted = [&](const std::string& after, const std::string& text) {
        std::string bytes = good;
        return bytes.insert(bytes.find(after) + after.size(), text);
    };
    auto flipped = [&](const std::string& at, std::size_t offset) {
        std::string bytes = good;
        bytes[bytes.find(at) + offset] ^= 0x04;
        return bytes;
    };
    auto cut = [&](const std::string& before) { return good.substr(0, good.find(before)); };
    std::string notBase64 = good;
    const std::size_t cocoa = notBase64.find("<cocoa_data>\r") + 13;
    notBase64.replace(cocoa, notBase64.find("</cocoa_data>") - cocoa, "\xFF\xFE!\x00\x03\r");
    const struct {
        const char* name;
        std::string bytes;
        const char* section;
    } cases[] = {
        {"label of a missing clip", inserted("<mutable array labels>\r", "9\t9\t1\tX\x03\r"), "labels"},
        {"cut in the last label", good.substr(0, good.find("</mutable array labels>") - 4), "labels"},
        {"odd UTF-16 free text", inserted("<count>\t1\r", "1\t1\t\xFF\xFE\x41\x03</>\r"), "free texts"},
        {"free text count too high", inserted("<count>\t", "2"), "free texts"},
        {"free text closing tag flipped", flipped("</free text Multibyte", 3), "free texts"},
        {"movie location opening tag flipped", flipped("<instance_URL>", 2), "movie locations"},
        {"movie location of a missing clip", inserted("<instance_URL>\r<count>\t1\t</count>\r", "7"), "movie locations"},
        {"clip id of a missing clip", inserted("<instance_unique_IDs>\r", "9\t9\tX\r"), "clip ids"},
        {"cut in the last folder", cut("</last_file_directory>"), "last folder"},
        {"rate of a missing clip", inserted("<instance_playback_rates>\r", "9\t9\t2.00\r"), "playback rates"},
        {"rate not a number", inserted("<instance_playback_rates>\r1\t1\t0.50", "x"), "playback rates"},
        {"row names opening tag flipped", flipped("<row_names_cf>", 3), "row names"},
        {"drawings not Base64", notBase64, "drawings"},
        {"drawings opening tag flipped", flipped("<cocoa_data>", 3), "drawings"},
        {"cut in the drawings", cut("</cocoa_data>"), "drawings"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(refusal(c.bytes), std::string("The movie organizer file is damaged: its ") + c.section + " cannot be read.")
            << c.name;
    Movie_Organiser_Class__ read;
    Rect frame{};
    std::string error;
    const std::string whole = cut("\r<END MOVIE ORGANIZER DATA>");
    EXPECT_EQ(Read_Movie_Organiser_Data(read, reinterpret_cast<const UInt8*>(whole.data()), whole.size(), &frame, &error), 0)
        << "every section read whole: " << error;
}

TEST(OrganiserFile, DrawingsBlockReadsIntoTheRowsThatExist)
{
    Movie_Organiser_Class__ source;
    source.Add_Row_Item(MOVIE_ORGANISER_ROW_TYPE__INSTANCES);
    source.Add_Row_Item(MOVIE_ORGANISER_ROW_TYPE__INSTANCES);
    const auto shared = CFRef<KQDrawing*>::adopt(KQDrawing::make());
    timeddrawing::addTimed(shared.get(), timeddrawing::filledShape(CGRectMake(12, 6, 40, 40), 0, 0, 1).get(), 2, 5);
    for (SInt32 r = 1; r <= 2; ++r) {
        ROW_movie_organiser& row = *source.Get_Row(r);
        row.Get_Instance(row.Add_Instance())->setDrawing(shared.get());
    }
    const auto block = CFRef<CFStringRef>::adopt(source.serialize());

    Movie_Organiser_Class__ smaller;
    smaller.Add_Row_Item(MOVIE_ORGANISER_ROW_TYPE__INSTANCES);
    smaller.Get_Row(1)->Add_Instance();
    smaller.deserialize(block.get());
    ASSERT_NE(smaller.Get_Instance(1, 1)->drawing(), nullptr);
    EXPECT_EQ(timeddrawing::summary(smaller.Get_Instance(1, 1)->drawing()), timeddrawing::summary(shared.get()));

    Movie_Organiser_Class__ both;
    both.Add_Row_Item(MOVIE_ORGANISER_ROW_TYPE__INSTANCES);
    both.Add_Row_Item(MOVIE_ORGANISER_ROW_TYPE__INSTANCES);
    both.Get_Row(1)->Add_Instance();
    both.Get_Row(2)->Add_Instance();
    both.deserialize(block.get());
    EXPECT_NE(both.Get_Instance(1, 1)->drawing(), both.Get_Instance(2, 1)->drawing());
    both.deserialize(cf("not base64 !").get());
    EXPECT_NE(both.Get_Instance(1, 1)->drawing(), nullptr);
}

// An organiser window in the registry, with a scripted prompt service and a folder of its own.
class OrganiserSaveTest : public testing::Test {
protected:
    OrganiserSaveTest()
    {
        platform::setPrompts(&prompts);
        folder = fs::temp_directory_path() / ("qm_organiser_" + std::to_string(getpid()));
        fs::create_directories(folder);
        const Rect bounds{100, 100, 500, 700};
        EXPECT_EQ(CreateNewWindow(kDocumentWindowClass, kWindowNoAttributes, &bounds, &window), noErr);
        organiser.c_window = window;
        WINDOW_LIST_PRV__Add_Window(window, 102, &organiser, MOVIE_ORGANISER_WINDOW);
        organiser.Add_Row_Item();
    }
    ~OrganiserSaveTest() override
    {
        WINDOW_LIST_PRV__Remove_Window(window);
        DisposeWindow(window);
        platform::setPrompts(&testsupport::scriptedPrompts());
        fs::remove_all(folder);
    }

    std::string contents(const fs::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }

    platform::ScriptedPrompts prompts;
    fs::path folder;
    WindowRef window = nullptr;
    Movie_Organiser_Class__ organiser;
};

TEST_F(OrganiserSaveTest, CancelFailureAndSuccessAreTold)
{
    EXPECT_EQ(Save_As_Movie_Organiser_v2_1109(nullptr, window, 0), kOrganiserSaveCancelled);
    EXPECT_EQ(organiser.c_needs_saving, 1);

    prompts.queueSavePanelAnswer({true, (folder / "missing" / "a.GZmOrg").string(), false});
    prompts.queueAnswer(0);
    EXPECT_EQ(Save_As_Movie_Organiser_v2_1109(nullptr, window, 0), kOrganiserSaveFailed);
    EXPECT_EQ(organiser.c_needs_saving, 1);
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.shown()[0].alert.messageText,
              "The file 'a.GZmOrg' could not be saved: the file or its folder does not exist. Its previous version is "
              "unchanged.");

    const fs::path file = folder / "a.GZmOrg";
    prompts.queueSavePanelAnswer({true, file.string(), false});
    EXPECT_EQ(Save_As_Movie_Organiser_v2_1109(nullptr, window, 0), kOrganiserSaved);
    EXPECT_EQ(organiser.c_needs_saving, 0);
    EXPECT_EQ(contents(file).rfind("GZ - Movie Organizer file", 0), 0u);

    // Saving again goes to the same file without a panel.
    organiser.Add_Row_Item();
    EXPECT_EQ(Save_As_Movie_Organiser_v2_1109(nullptr, window, 0), kOrganiserSaved);
    EXPECT_EQ(prompts.shownPanels().size(), 3u);
    Movie_Organiser_Class__ read;
    Rect frame{};
    std::string error;
    EXPECT_EQ(Read_Movie_Organiser_File(read, file.string(), &frame, &error), 0);
    EXPECT_EQ(read.Nu_Rows(), 2);
    EXPECT_EQ(Read_Movie_Organiser_File(read, (folder / "none.GZmOrg").string(), &frame, &error), -1);
    EXPECT_EQ(error, "The document \"none.GZmOrg\" could not be opened: the file is missing.");
    std::ofstream(folder / "other.GZmOrg") << "GZ - Timeline\r";
    EXPECT_EQ(Read_Movie_Organiser_File(read, (folder / "other.GZmOrg").string(), &frame, &error), -1);
    EXPECT_EQ(error, "The document \"other.GZmOrg\" could not be opened. This file is not a movie organizer file.");
}

// A folder, a named pipe and a file far beyond the bound, each with the organiser's extension, are
// refused at once through the window's own path, with the file and the reason named.
TEST_F(OrganiserSaveTest, OpeningWhatCannotBeAnOrganiserIsRefusedWithTheReason)
{
    fs::create_directory(folder / "Folder.GZmOrg");
    ASSERT_EQ(mkfifo((folder / "Pipe.GZmOrg").c_str(), 0600), 0);
    std::ofstream(folder / "Large.GZmOrg", std::ios::binary) << "GZ - Movie Organizer file";
    fs::resize_file(folder / "Large.GZmOrg", 2ull << 30);
    const struct {
        const char* name;
        const char* reason;
    } cases[] = {
        {"Folder.GZmOrg", "it is a folder, not a file"},
        {"Pipe.GZmOrg", "it is a named pipe, socket or device, not a file"},
        {"Large.GZmOrg", "the file is too large"},
    };
    for (const auto& c : cases) {
        FSRef file{};
        const auto url = CFRef<CFURLRef>::adopt(
            CFURLCreateWithFileSystemPath(nullptr, cf((folder / c.name).string()).get(), kCFURLPOSIXPathStyle, false));
        ASSERT_TRUE(CFURLGetFSRef(url.get(), &file)) << c.name;
        prompts.reset();
        EXPECT_EQ(Open_Movie_Organiser_File(&file), nullptr) << c.name;
        ASSERT_EQ(prompts.shown().size(), 1u) << c.name;
        EXPECT_EQ(prompts.shown()[0].alert.messageText,
                  std::string("The document \"") + c.name + "\" could not be opened: " + c.reason + ".");
    }
}

TEST_F(OrganiserSaveTest, ClosingWaitsForASuccessfulSave)
{
    prompts.queueAnswer(0);
    EXPECT_EQ(Handle_Close_Dispose_SAVE_AS_Check(organiser), kOrganiserCloseStopped);   // Yes, then panel cancelled
    prompts.queueAnswer(2);
    EXPECT_EQ(Handle_Close_Dispose_SAVE_AS_Check(organiser), kOrganiserCloseStopped);   // Cancel
    prompts.queueAnswer(1);
    EXPECT_EQ(Handle_Close_Dispose_SAVE_AS_Check(organiser), kOrganiserMayClose);       // No
    organiser.c_needs_saving = 0;
    EXPECT_EQ(Handle_Close_Dispose_SAVE_AS_Check(organiser), kOrganiserMayClose);
}

// The file records where it was saved, also the first time: an organiser saved once and then moved
// together with its movie's folder finds the movie in the new place by the relative move.
TEST_F(OrganiserSaveTest, AnOrganiserSavedOnceAndMovedWithItsMoviesFolderFindsTheMovie)
{
    fs::create_directories(folder / "Old" / "Organisers");
    fs::create_directories(folder / "Old" / "Video");
    std::ofstream(folder / "Old" / "Video" / "Match.mov") << "movie";
    const auto movieURL = CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(
        nullptr, cf((folder / "Old" / "Video" / "Match.mov").string()).get(), kCFURLPOSIXPathStyle, false));
    organiser.Get_Row(1)->Add_Instance();
    organiser.Get_Instance(1, 1)->c_instance_movie__URL_path_cf = mutableText(CFStringToUTF8(CFURLGetString(movieURL.get())));
    prompts.queueSavePanelAnswer({true, (folder / "Old" / "Organisers" / "Clips.GZmOrg").string(), false});
    ASSERT_EQ(Save_As_Movie_Organiser_v2_1109(nullptr, window, 0), kOrganiserSaved);
    fs::rename(folder / "Old", folder / "New");

    FSRef file{};
    ASSERT_EQ(FILE__Copy_NSString_to_FSRef(cf((folder / "New" / "Organisers" / "Clips.GZmOrg").string()).get(), &file), 0);
    WindowRef opened = Open_Movie_Organiser_File(&file);
    ASSERT_NE(opened, nullptr);
    Movie_Organiser_Class__* moved = Movie_Organiser_of_Window(opened);
    ASSERT_NE(moved, nullptr);
    FSRef found{};
    EXPECT_EQ(moved->FILE__Get_Movie_FSRef_for_playback_object_710(1, 1, &found, 1, 1), 0);
    EXPECT_EQ(CFStringToUTF8(FILE__Copy_FSRef_to_NSString(&found)), (folder / "New" / "Video" / "Match.mov").string());
    moved->c_needs_saving = 0;
    WINDOW__Close_Dispose_Window(opened);
}

TEST(OrganiserFileNames, UnwantedCharacters)
{
    platform::ScriptedPrompts prompts;
    platform::setPrompts(&prompts);
    EXPECT_EQ(KQDoesFileNameContainUnwantedCharacters(cf("a;b:c/d").get()), ';');
    EXPECT_EQ(KQDoesFileNameContainUnwantedCharacters(nullptr), ' ');
    EXPECT_EQ(KQDoUnwantedCharatersInFileNameMessageIfNecessary(cf("fine").get()), 1);
    EXPECT_EQ(KQDoUnwantedCharatersInFileNameMessageIfNecessary(cf("x:y/z").get()), 0);
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.shown()[0].alert.messageText, "Please do not use ':' in file names.");
    platform::setPrompts(&testsupport::scriptedPrompts());
}

}  // namespace

TEST_F(OrganiserSaveTest, OpeningADocumentAnOrganiserShowsBringsThatWindowForward)
{
    const fs::path file = folder / "Shown.GZmOrg";
    prompts.queueSavePanelAnswer({true, file.string(), false});
    ASSERT_EQ(Save_As_Movie_Organiser_v2_1109(nullptr, window, 0), kOrganiserSaved);
    ShowWindow(window);
    auto* other = new NSWindow(200, 100);
    other->orderFront();
    const auto windowsBefore = NSWindow::windows().size();

    FSRef ref{};
    ASSERT_EQ(FILE__Copy_NSString_to_FSRef(cf(file.string()).get(), &ref), 0);
    SInt32 alreadyOpen = 0;
    EXPECT_EQ(Open_File_From_Disk(&ref, alreadyOpen), 0);
    EXPECT_EQ(alreadyOpen, 1);
    EXPECT_EQ(NSWindow::windows().size(), windowsBefore);   // not opened a second time
    EXPECT_EQ(NSWindow::orderedWindows().front(), NSWindow::fromWindowRef(window));   // brought forward
    other->close();
}
