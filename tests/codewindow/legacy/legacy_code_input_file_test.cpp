// The "CODE INPUT FILE" text: what the writer puts where, round trips, the reading rules for older
// and damaged files, and opening and saving through the window.
#include "codewindow/legacy/code_input.h"
#include "codewindow/legacy/code_input_file.h"
#include "codewindow/legacy/code_input_links.h"
#include "codewindow/legacy/code_input_window.h"
#include "platform/appkit/services/document_controller.h"
#include "platform/appkit/services/screen_service.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/cf.h"
#include "platform/cf/url.h"
#include "support/environment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include <unistd.h>

namespace {

CFRef<CFStringRef> fileText(const char* utf8)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(utf8));
}

// A file with two buttons as an older version wrote it by hand: no tag sections after the
// display outputs' sizes.
std::string olderFile(const char* header = "CODE INPUT FILE", const char* interLinks = "1\t1\t2\t0\r2\t0\t0\r")
{
    std::string f;
    f += std::string(header) + "\r";
    f += "Version: \t1.000\r";
    f += "Window rectangle: \t100\t80\t500\t480\r";
    f += "Number of objects: \t2\r";
    f += "Object #: \t1\t   Size: \t3\t   Rect ltrb: \t10\t10\t110\t40\rPIC";
    f += "end\r";
    f += "Object #: \t2\t   Size: \t0\t   Rect ltrb: \t10\t50\t110\t80\r";
    f += "end\r";
    f += "// name visibility, name X&Y offset, font size \r";
    f += "1\t0\t0\t12\t1\t0\t2.0000\t0.0000\r";
    f += "1\t0\t0\t10\t0\t0\t2.0000\t0.0000\r";
    f += "// number of alternate names \t21\r";
    f += "5\tShot";
    for (int i = 1; i < 20; ++i)
        f += "\t";
    f += "\t_\t*\t*\t*\r";
    f += "1\tLeft";
    for (int i = 1; i < 21; ++i)
        f += "\t";
    f += "\t*\t*\t*\r";
    f += "// INTRA LINKS \r2\r99999\r99999\r";
    f += "// horizontal and vertical offsets ** \r0\r0\r";
    f += "// INTER LINKS \r" + std::string(interLinks);
    f += "// OLD BUTTON flags \r2\r1\r1\r";
    f += "// KEY STROKES \r2\r0\t0\t0\t0\t115\t1\t0\t0\t0\t0\r0\t0\t0\t0\t0\t-1\t0\t0\t0\t0\r";
    f += "// OVERLAY COLOR \r2\r65535\t0\t0\r0\t0\t65535\r";
    f += "// FRAMED \r2\r0\r1\r";
    f += "// DEFAULT LEAD TIME \r1.5000000000\r";
    f += "// LOCK, HIDE KEYS, HIDE IDENTIFIER \r2\r0\r0\r1\r1\r0\r0\r1\r1\r";
    f += "// ACTIVELINKs LINKS \r1\t0\t0\r2\t0\t0\r";
    f += "// HIDE LINKS \r0\r// MATRIX MENU CHOICE \r1\r";
    f += "// c_BLOCK_LABELS_UNLESS_LAST_DOWN__is_ON \r2\r0\r0\r0\r0\r";
    f += "<AUTO POPULATE active>\r2\r0\r0\r";
    f += "<window alpha>\r0.0500000000\r";
    f += "<BUTTON NAME COLOR>\r2\r0\t0\t100\r0\t0\t100\r</BUTTON NAME COLOR>\r";
    f += "<SHORT CUT KEYS COLOR>\r2\r40000\t0\t0\r40000\t0\t0\r</SHORT CUT KEYS COLOR>\r";
    return f;
}

SInt32 readBytes(Code_Input_class__& window, const std::string& bytes, CodeInputReadEnd* end = nullptr)
{
    FSIORefNum file = 0;
    EXPECT_EQ(noErr, FS_Open_Memory_File(bytes, file));
    const SInt32 result = Read_Code_Input_File_Data(window, file, end);
    std::ignore = FS_Close_File(file);
    return result;
}

class CodeInputFile : public testing::Test {
protected:
    NSAutoreleasePool pool_;
};

TEST_F(CodeInputFile, OlderHandWrittenFileReadsWithItsRules)
{
    for (const char* header : {"CODE INPUT FILE", "code input file"}) {
        Code_Input_class__ window;
        CodeInputReadEnd end = CodeInputReadEnd::cutShort;
        ASSERT_EQ(0, readBytes(window, olderFile(header), &end)) << header;
        EXPECT_EQ(CodeInputReadEnd::whole, end);
        ASSERT_EQ(2, window.Nu_Objects());
        const Click_Object_class__* shot = window.button(1);
        const Click_Object_class__* left = window.button(2);
        EXPECT_EQ("Shot", CFStringToUTF8(shot->primaryName()));
        EXPECT_EQ(kCodeButtonType, shot->c_object_type);   // 1 reads as a code button
        EXPECT_EQ(kLabelButtonType, left->c_object_type);  // 0 as a label button
        EXPECT_EQ(2, shot->c_nu_names_in_use);              // more than 2 names in use reads as 2
        EXPECT_TRUE(shot->c_alternate_names[20].name.empty());
        EXPECT_EQ("PIC", shot->c_pic_H);
        EXPECT_EQ(110, shot->c_rect.right);
        EXPECT_EQ(40, shot->c_rect.bottom);
        EXPECT_EQ(1u, shot->c_EXCLUSIVE_LINK__Buttons_List.size());
        EXPECT_EQ(115, shot->c_key_char);
        EXPECT_EQ(65535, shot->c_overlay_colour.red);
        EXPECT_EQ(1, left->c_framed);
        EXPECT_EQ(1.5, window.Get_Default_lead_Time());
        EXPECT_EQ(0.2, window.c_alpha);
        EXPECT_EQ(1, shot->c_reactive_lag_time_flag);   // no tag section: every flag on
        EXPECT_EQ(0, window.c_window_modified);
    }
}

TEST_F(CodeInputFile, DamagedFilesKeepWhatWasReadOrStopWithTheirResult)
{
    {
        Code_Input_class__ window;
        CodeInputReadEnd end = CodeInputReadEnd::whole;
        EXPECT_EQ(0, readBytes(window, "SOMETHING ELSE\r", &end));
        EXPECT_EQ(CodeInputReadEnd::notCodeInputFile, end);
    }
    {
        Code_Input_class__ window;
        const std::string whole = olderFile();
        CodeInputReadEnd end = CodeInputReadEnd::whole;
        EXPECT_EQ(0, readBytes(window, whole.substr(0, whole.find("// name visibility")), &end));
        EXPECT_EQ(CodeInputReadEnd::cutShort, end);
        EXPECT_EQ(2, window.Nu_Objects());
    }
    {
        Code_Input_class__ window;   // a link list longer than the buttons there are
        EXPECT_EQ(-99, readBytes(window, olderFile("CODE INPUT FILE", "1\t7\t2\t0\r2\t0\t0\r")));
        EXPECT_EQ(2, window.Nu_Objects());
    }
    {
        Code_Input_class__ window;   // a picture larger than the file
        std::string huge = olderFile();
        huge.replace(huge.find("Size: \t3"), 8, "Size: \t2000000000");
        EXPECT_EQ(0, readBytes(window, huge));
        EXPECT_EQ(0, window.Nu_Objects());
    }
    {
        Code_Input_class__ window;   // a negative button count
        EXPECT_EQ(-97, readBytes(window, "CODE INPUT FILE\rVersion: \t1\rWindow rectangle: \t0\t0\t1\t1\r"
                                         "Number of objects: \t-5\r"));
    }
}

// A damaged file that reads is written back as bytes that read the same: what was read survives
// a save unchanged.
TEST_F(CodeInputFile, ADamagedFileReadsTheSameOnceWritten)
{
    const std::string huge(98, '9');
    const std::pair<const char*, const char*> damages[] = {
        {"\t2.0000\t0.0000\r1\t0\t0\t10", "\t2.0000\t@\r1\t0\t0\t10"},   // a lag time of 98 digits
        {"\r1.5000000000\r", "\r@\r"},                                        // a default lead time of 98 digits
    };
    for (const auto& [sound, damaged] : damages) {
        std::string bytes = olderFile();
        std::string replacement = damaged;
        replacement.replace(replacement.find('@'), 1, huge);
        bytes.replace(bytes.find(sound), std::string(sound).size(), replacement);
        Code_Input_class__ first;
        readBytes(first, bytes);
        const std::string written = Code_Input_File_Bytes(first);
        Code_Input_class__ again;
        readBytes(again, written);
        EXPECT_EQ(Code_Input_File_Bytes(again), written) << damaged;
    }
}

TEST_F(CodeInputFile, EveryFieldSurvivesARoundTrip)
{
    Code_Input_class__ window;
    for (SInt16 i = 0; i < 3; ++i)
        window.button(window.Add_New_Code_Object())->c_rect = {SInt16(40 * i), 0, SInt16(40 * i + 30), 80};
    Click_Object_class__* b = window.button(1);
    b->setPrimaryName(fileText("Tir\u00e9 \x03 \u2603").get());   // byte 3 in its UTF-16 form
    b->c_alternate_names[1].setName(fileText("Group").get());
    b->c_nu_names_in_use = 2;
    b->c_pic_H = std::string("\0\r\t\x03", 4);
    b->c_rect = {5, 6, 25, 66};
    b->c_lag_time_ON = 1;
    b->c_lag_time_secs = 3.25;
    b->c_reactive_lag_time_flag = 0;
    b->c_live_transcription_ON = 1;
    b->c_wrap_text = 1;
    b->c_display_output_cfMut = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, fileText("Out\u0004").get()));
    window.button(2)->c_object_type = kGroupLabelButtonType;
    window.button(2)->setPrimaryName(fileText("").get());
    Add_CONNECTED_button_class_to_ACTIVATE_BUTTON_LIST(window.button(3), 1);
    Add_CONNECTED_button_class_to_LINKED_BUTTON_LIST(window.button(1), 3);
    window.c_default_lead_time_text = "0.75";
    window.c_alpha = 0.5;
    window.dont_ask_to_convert_flag = 1;

    const std::string bytes = Code_Input_File_Bytes(window);
    EXPECT_EQ(std::string::npos, bytes.find('\n'));
    EXPECT_EQ(0u, bytes.find("CODE INPUT FILE\rVersion: \t1.000\r"));
    EXPECT_NE(std::string::npos, bytes.find("// INTRA LINKS \r3\r99999\r99999\r99999\r"));

    Code_Input_class__ read;
    ASSERT_EQ(0, readBytes(read, bytes));
    ASSERT_EQ(3, read.Nu_Objects());
    const Click_Object_class__* r = read.button(1);
    EXPECT_EQ("Tir\u00e9 \x03 \u2603", CFStringToUTF8(r->primaryName()));
    EXPECT_EQ("Group", CFStringToUTF8(r->c_alternate_names[1].c_BuGr_Name_cf.get()));
    EXPECT_EQ(2, r->c_nu_names_in_use);
    EXPECT_EQ(b->c_pic_H, r->c_pic_H);
    EXPECT_EQ(66, r->c_rect.right);
    EXPECT_EQ(3.25, r->c_lag_time_secs);
    EXPECT_EQ(0, r->c_reactive_lag_time_flag);
    EXPECT_EQ(1, read.button(2)->c_reactive_lag_time_flag);
    EXPECT_EQ(1, r->c_live_transcription_ON);
    EXPECT_EQ(1, r->c_wrap_text);
    EXPECT_EQ("Out\u0004", CFStringToUTF8(r->c_display_output_cfMut.get()));
    EXPECT_EQ(kGroupLabelButtonType, read.button(2)->c_object_type);
    EXPECT_EQ(1, read.button(3)->c_ACTIVATE__Buttons_List.at(0).c_button_number);
    EXPECT_EQ(3, r->c_EXCLUSIVE_LINK__Buttons_List.at(0).c_button_number);
    EXPECT_EQ(0.75, read.Get_Default_lead_Time());
    EXPECT_EQ(0.5, read.c_alpha);
    EXPECT_EQ(1, read.dont_ask_to_convert_flag);
    EXPECT_EQ(bytes, Code_Input_File_Bytes(read));
}

// Names come twice: as short names and, later in the file, as wide names; a wide name holds
// wherever the file gives one, else the short name's wide form. Every name has a wide form.
TEST_F(CodeInputFile, WideNamesWinOverShortNamesAndEveryNameEndsWide)
{
    Code_Input_class__ window;
    Click_Object_class__* b = window.button(window.Add_New_Code_Object());
    b->c_rect = {0, 0, 30, 30};
    struct Case {
        const char* shortName;
        const char* wideName;
        const char* read;
    };
    const Case cases[] = {{"Short", "Wide \u00e9", "Wide \u00e9"}, {"Short only", "", "Short only"}, {"", "", ""}};
    for (size_t k = 0; k < std::size(cases); ++k) {
        b->c_alternate_names[k].name = cases[k].shortName;
        b->c_alternate_names[k].c_BuGr_Name_cf =
            CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, fileText(cases[k].wideName).get()));
    }
    const std::string bytes = Code_Input_File_Bytes(window);
    // Cut before the wide names, only the short names are there.
    const std::string shortOnly = bytes.substr(0, bytes.find("<cf_button_names>"));
    for (const bool whole : {true, false}) {
        Code_Input_class__ read;
        readBytes(read, whole ? bytes : shortOnly);
        ASSERT_EQ(1, read.Nu_Objects());
        for (size_t k = 0; k < std::size(cases); ++k) {
            const Alternate_Object_name_class& name = read.button(1)->c_alternate_names[k];
            ASSERT_TRUE(name.c_BuGr_Name_cf) << k;
            EXPECT_EQ(whole ? cases[k].read : cases[k].shortName, CFStringToUTF8(name.c_BuGr_Name_cf.get()))
                << k << (whole ? "" : ", short names only");
        }
        for (size_t k = std::size(cases); k < kAlternateNamesCount; ++k)
            ASSERT_TRUE(read.button(1)->c_alternate_names[k].c_BuGr_Name_cf) << k;
    }
}

TEST_F(CodeInputFile, EmptyWindowWritesZeroCountsAndReadsBackEmpty)
{
    Code_Input_class__ window;
    const std::string bytes = Code_Input_File_Bytes(window);
    EXPECT_NE(std::string::npos, bytes.find("Number of objects: \t0\r"));
    Code_Input_class__ read;
    EXPECT_EQ(0, readBytes(read, bytes));
    EXPECT_EQ(0, read.Nu_Objects());
}

class CodeInputDocument : public CodeInputFile {
protected:
    CodeInputDocument()
    {
        platform::setScreenService(&screens_);
        std::filesystem::create_directories(folder_);
    }
    ~CodeInputDocument() override
    {
        for (Code_Input_class__* window : CODE_INPUT__All_Windows())
            NSWindow::fromWindowRef(window->c_window)->close();
        platform::setScreenService(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    const std::string folder_ = (std::filesystem::temp_directory_path() /
                                 ("legacy_code_input_" + std::to_string(::getpid()))).string();
    platform::FixedScreens screens_{{{NSMakeRect(0, 0, 1440, 900), NSMakeRect(0, 0, 1440, 878)}}};
};

TEST_F(CodeInputDocument, OpenShowsTheButtonsInCodeModeAndSaveRemovesHiddenButtons)
{
    const std::string path = folder_ + "/Match buttons.CWcode";
    std::ofstream(path, std::ios::binary) << olderFile();
    ASSERT_TRUE(CODE_INPUT__Is_Code_Input_File_Name(path));
    ASSERT_EQ(0, Open_Code_Input_file(path));
    ASSERT_EQ(1u, CODE_INPUT__All_Windows().size());
    Code_Input_class__* window = CODE_INPUT__All_Windows().front();
    EXPECT_EQ(kCodingModeCode, window->c_coding_mode);
    EXPECT_EQ("Match buttons.CWcode", CFStringToUTF8(NSWindow::fromWindowRef(window->c_window)->title()));
    const auto recent = CFRef<CFArrayRef>::adopt(NSDocumentController::sharedDocumentController()->recentDocumentURLs());
    ASSERT_GT(CFArrayGetCount(recent.get()), 0);
    const auto first = CFRef<CFStringRef>::adopt(CFURLCopyFileSystemPath(
        static_cast<CFURLRef>(CFArrayGetValueAtIndex(recent.get(), 0)), kCFURLPOSIXPathStyle));
    EXPECT_EQ(path, CFStringToUTF8(first.get()));
    EXPECT_EQ(0, Open_Code_Input_file(path));   // the same file: the same window
    EXPECT_EQ(1u, CODE_INPUT__All_Windows().size());

    window->button(2)->c_visible = 0;
    EXPECT_EQ(1, Save_As_Code_Input(0, window->c_window));
    EXPECT_EQ(1, window->Nu_Objects());
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    Code_Input_class__ read;
    FSIORefNum file = 0;
    ASSERT_EQ(noErr, FS_Open_File(path.c_str(), false, file));
    EXPECT_EQ(0, Read_Code_Input_File_Data(read, file));
    std::ignore = FS_Close_File(file);
    EXPECT_EQ(1, read.Nu_Objects());
    EXPECT_TRUE(read.button(1)->c_EXCLUSIVE_LINK__Buttons_List.empty());   // its link to the hidden button went too
}

TEST_F(CodeInputDocument, RefusedFilesOpenNoWindow)
{
    const std::string notOurs = folder_ + "/notes.CWcodeGZ";
    std::ofstream(notOurs, std::ios::binary) << "hello\r";
    EXPECT_EQ(1, Open_Code_Input_file(notOurs));
    EXPECT_EQ(1, Open_Code_Input_file(folder_ + "/missing.CWcode"));
    EXPECT_EQ(1, Open_Code_Input_file(folder_));
    EXPECT_TRUE(CODE_INPUT__All_Windows().empty());
    EXPECT_EQ(-2, Save_As_Code_Input(0, nullptr));
    testsupport::scriptedPrompts().reset();
}

}  // namespace
