// The legacy timeline text writer: what it writes reads back whole, in both layouts, and the
// edge cases of the layout (no rows, rows without live instances, deleted instances, ETX in free
// texts, empty path strings).
#include "timeline/documents/legacy_timeline_writer.h"

#include "app/delegate_actions.h"
#include "app/preferences/general_preferences_dialog.h"
#include "core/files/file_paths.h"
#include "platform/appkit/services/screen_service.h"
#include "support/environment.h"
#include "support/scoped_preference.h"
#include "support/timeline_documents.h"
#include "timeline/documents/complete_opening.h"
#include "timeline/documents/timeline_file.h"
#include "model/timeline/instance.h"
#include "model/timeline/labels.h"
#include "model/timeline/rows.h"
#include "model/timeline/time_line.h"
#include "ui/windows/front_window_closing.h"
#include "support/cf_text.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

using testsupport::cfText;

namespace {

std::string utf8Of(CFStringRef string)
{
    return string ? CFStringToUTF8(string) : std::string("(null)");
}

std::string writtenText(const Legacy_Timeline_Text& source, bool olderLayout)
{
    FSIORefNum file = 0;
    EXPECT_EQ(FS_Open_Memory_File("", file), noErr);
    EXPECT_EQ(Write_Legacy_Timeline_Text(file, source, olderLayout), noErr);
    std::string bytes = FS_Memory_File_Contents(file);
    std::ignore = FS_Close_File(file);
    return bytes;
}

Legacy_Timeline_Text readTextBack(const std::string& bytes)
{
    FSIORefNum file = 0;
    EXPECT_EQ(FS_Open_Memory_File(bytes, file), noErr);
    Legacy_Timeline_Text read;
    EXPECT_EQ(Read_Legacy_Timeline_Text(file, read), 0) << read.message;
    std::ignore = FS_Close_File(file);
    return read;
}

// A timeline of three rows: two instances with labels, a path and free texts; a row whose only
// instance is deleted; an empty row.
Legacy_Timeline_Text sampleText()
{
    Time_Line__ timeline;
    timeline.AddNRows(3);
    timeline.Add_Instance(1, 1.25, 2.5, 0, 0);
    timeline.Add_Instance(1, 10.0000000001, 12, 0, 0);
    timeline.Add_Instance(2, 3, 4, 0, 0);
    timeline.XLABEL__Add_CF_Array(1, 1, cfText("Shot").get(), 1, 0, 0, nullptr);
    const CFStringRef parts[] = {CFSTR("Goal"), CFSTR(""), CFSTR("Attack")};
    const auto path = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    for (CFStringRef part : parts)
        CFArrayAppendValue(path.get(), part);
    timeline.XLABEL__Add_CF_Array(1, 2, nullptr, 1, 14, 0, path.get());
    timeline.Get_instance_struct_Handle(1, 1)->free_text =
        CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, cfText("half\x03time é").get()));
    timeline.Set_Row_Name_cf(1, cfText("Équipe A").get(), 1);
    timeline.Set_Row_Colour_v2(2, RGBColor{1000, 2000, 3000});
    timeline.Get_instance_struct_Handle(2, 1)->start_time = kInstanceDeletedTime + 3;
    timeline.Get_instance_struct_Handle(2, 1)->end_time = kInstanceDeletedTime + 4;
    timeline.set_strip_marker_red_1(5.5);
    timeline.set_strip_marker_black_2(7.25);
    timeline.set_movie_making_mode(3);
    timeline.set_movie_time_seconds_offset(3600);
    timeline.set_timecode_use_frames_for_display(1);
    timeline.set_instance_note_lines(5);
    timeline.set_c_note_text(cfText("Match note"));
    timeline.set_menu_list_text("Shot\rPass\r");
    return Legacy_Timeline_Text_of_Time_Line(timeline);
}

TEST(LegacyTimelineWriter, WhatIsWrittenReadsBackInBothLayouts)
{
    const Legacy_Timeline_Text source = sampleText();
    for (bool older : {false, true}) {
        SCOPED_TRACE(older ? "older layout" : "newest layout");
        const Legacy_Timeline_Text read = readTextBack(writtenText(source, older));
        EXPECT_TRUE(read.complete);
        EXPECT_FALSE(read.corrected);
        EXPECT_EQ(read.version, older ? 8 : 10);
        EXPECT_EQ(read.unique_ID, source.unique_ID);
        EXPECT_FALSE(read.unique_ID.empty());
        ASSERT_EQ(read.rows.size(), 3u);
        const Legacy_Timeline_Row& first = read.rows[0];
        ASSERT_EQ(first.instances.size(), 2u);
        EXPECT_DOUBLE_EQ(first.instances[0].start, 1.25);
        EXPECT_DOUBLE_EQ(first.instances[1].start, 10.0000000001);
        EXPECT_EQ(first.instances[0].labels, std::vector<std::string>{"Shot"});
        EXPECT_EQ(first.instances[0].unique_ID, source.rows[0].instances[0].unique_ID);
        EXPECT_EQ(utf8Of(first.instances[0].free_text.get()), "half\x03time é");
        EXPECT_EQ(utf8Of(first.unicode_name.get()), "Équipe A");
        EXPECT_TRUE(read.rows[1].instances.empty());
        EXPECT_EQ(read.rows[1].colour.green, 2000);
        EXPECT_EQ(read.rows[2].unique_ID, source.rows[2].unique_ID);
        // The path written without its empty string; the text label as a one-string path.
        ASSERT_EQ(read.label_paths.size(), 2u);
        EXPECT_EQ(read.label_paths[1].path.size(), 2u);
        EXPECT_EQ(utf8Of(read.label_paths[1].path[1].get()), "Attack");
        EXPECT_EQ(read.note_text, "Match note");
        EXPECT_EQ(read.menu_list, "Shot\rPass\r");
        EXPECT_DOUBLE_EQ(read.strip_markers[0], 5.5);
        EXPECT_DOUBLE_EQ(read.strip_markers[3], 7.25);
        EXPECT_EQ(read.movie_making_mode, 3);
        EXPECT_DOUBLE_EQ(read.movie_time_offset, 3600);
        EXPECT_EQ(read.use_frames, 1);
        EXPECT_EQ(read.note_lines, 5);
    }
}

TEST(LegacyTimelineWriter, TheLayoutKeepsItsEdgeCases)
{
    const Legacy_Timeline_Text source = sampleText();
    const std::string bytes = writtenText(source, false);
    EXPECT_EQ(bytes.rfind("QuillMatch\t10\r<version5.4>\r", 0), 0u);
    EXPECT_NE(bytes.find("\r3\r"), std::string::npos);   // the row count
    // Rows header up to the largest live count; a row without live instances; its deleted
    // instance's identifier after the live ones.
    EXPECT_NE(bytes.find("# instances\tstart:1\tend:1\tstart:2\tend:2\t\r"), std::string::npos);
    EXPECT_NE(bytes.find("\t0\t\r"), std::string::npos);
    EXPECT_NE(bytes.find("\xCA\xCA" "0\t\r"), std::string::npos);
    EXPECT_FALSE(source.rows[1].deleted_unique_IDs.empty());
    EXPECT_NE(bytes.find(source.rows[1].deleted_unique_IDs[0] + "\t\r"), std::string::npos);
    // ETX in a free text: a space in the single-byte section.
    EXPECT_NE(bytes.find("half time"), std::string::npos);
    EXPECT_NE(bytes.find("<END TIMELINE>\r"), std::string::npos);
    EXPECT_EQ(writtenText(source, true).find("<version5.4>"), std::string::npos);

    // No rows at all: the header line ends after "# instances", and it reads back empty and whole
    // (the row names section lists no row).
    Time_Line__ empty;
    const std::string none = writtenText(Legacy_Timeline_Text_of_Time_Line(empty), false);
    EXPECT_NE(none.find("# instances\t\r"), std::string::npos);
    const Legacy_Timeline_Text read = readTextBack(none);
    EXPECT_TRUE(read.rows.empty());
    EXPECT_TRUE(read.complete);
}

// File > Save timeline as version 5.4: the front timeline over its file in the older layout, with
// its ".plist" copy inside a package; refused while auto-save is on.
TEST(LegacyTimelineWriter, SaveAsVersion54WritesTheFrontTimelineInTheOlderLayout)
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("qm_legacy_writer_" + std::to_string(getpid()));
    fs::remove_all(folder);
    platform::FixedScreens screens{{{NSMakeRect(0, 0, 1280, 800), NSMakeRect(0, 0, 1280, 778)}}};
    platform::setScreenService(&screens);
    const fs::path file = folder / "Match.GZpkg" / "Match.TLcodes";
    testsupport::writeOneInstanceTimeline(file);
    FSRef ref{};
    ASSERT_EQ(FILE__Copy_NSString_to_FSRef(cfText(file.string().c_str()).get(), &ref), 0);
    NSWindow* window = nullptr;
    ASSERT_EQ(Open_A_Complete_TIMELINE_and_MOVIE_from_FILE(&ref, 0, &window), 0);
    auto* timeline = static_cast<Time_Line__*>(Object_Ptr(window, TIMELINE_WINDOW));
    ASSERT_NE(timeline, nullptr);
    timeline->Add_Instance(1, 4, 5, 0, 0);
    const auto save = [] {
        KQApplicationDelegateActions::shared()->tryToPerform_with(CFSTR("saveTimelineAsVersion54:"), nullptr);
    };
    const auto contents = [](const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string before = contents(file);
    {
        const ScopedPreference autoSave{CFSTR("Timeline"), CFSTR("auto_save_timeline_data"), true};
        testsupport::scriptedPrompts().queueAnswer(0);
        save();
        EXPECT_EQ(contents(file), before) << "nothing written";
        EXPECT_FALSE(fs::exists(folder / "Match.GZpkg" / "Match.TLcodes.plist"));
        Floating_Dialog_Class_PREFERENCES_v2* preferences = Floating_Dialog_Class_PREFERENCES_v2::open();
        ASSERT_NE(preferences, nullptr) << "the preferences that switch auto save off are opened";
        Close_Front_Window_s();
        EXPECT_EQ(Floating_Dialog_Class_PREFERENCES_v2::open(), nullptr) << "Close window closes them";
    }
    const ScopedPreference autoSave{CFSTR("Timeline"), CFSTR("auto_save_timeline_data"), false};
    save();
    for (const fs::path& written : {file, fs::path(file.string() + ".plist")})
        EXPECT_EQ(contents(written).substr(0, 13), "QuillMatch\t8\r") << written;
    EXPECT_EQ(timeline->changed_since_save(), 0);
    delete timeline;
    FSRef saved{};
    ASSERT_EQ(FILE__Copy_NSString_to_FSRef(cfText(file.string().c_str()).get(), &saved), 0);
    const auto reopened = timeline::Open_Timeline_File(&saved);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->count_number_of_instances_in_timeline(), 2);
    EXPECT_EQ(testsupport::scriptedPrompts().unexpectedCount(), 0);
    platform::setScreenService(nullptr);
    fs::remove_all(folder);
}

}  // namespace
