// The saved timeline file, byte for byte: a rich timeline saves to the stored fixture, and the
// fixture opened (streamed, as a window opens it, or read whole) saves to the same bytes again; with
// a source movie window, the movie's place and view are saved as stored too.
#include "model/services.h"
#include "model/timeline/timeline_reading.h"
#include "timeline/documents/opening.h"

#include "core/application_version.h"
#include "model/timeline/timeline_dictionary.h"
#include "platform/cf/data.h"
#include "platform/cf/plist.h"
#include "timeline/timeline_fixture.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const fs::path kFixtures = fs::path(QUILL_FIXTURES_DIR) / "timelines";

CFRef<CFStringRef> text(const char* utf8)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(utf8));
}

CFRef<CFArrayRef> strings(std::initializer_list<const char*> items)
{
    auto array = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    for (const char* item : items)
        CFArrayAppendValue(array.get(), text(item).get());
    return CFRef<CFArrayRef>::retain(array.get());
}

std::string fileText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The fixture as this build writes it: its "application version" is the running program's.
std::string expectedText(const char* fixture = "rich.TLcodes")
{
    std::string expected = fileText(kFixtures / fixture);
    const std::string key = "<key>application version</key>\n\t<integer>";
    const std::size_t at = expected.find(key);
    if (at == std::string::npos)
        return expected;
    const std::size_t from = at + key.size();
    expected.replace(from, expected.find('<', from) - from, std::to_string(NSApp__Get_Application_version()));
    return expected;
}

// The timeline's file as a save writes it.
std::string savedText(Time_Line__& timeline)
{
    const auto dictionary = CFRef<CFMutableDictionaryRef>::adopt(TIMELINE_DICTIONARY__Get_Dictionary_for_Saving(&timeline));
    std::string saved;
    EXPECT_TRUE(platform::writePropertyListXML(dictionary.get(), [&](std::string_view block) {
        saved.append(block);
        return true;
    }, nullptr));
    return saved;
}

class TimelineFileFormatTest : public TimelineTest {
protected:
    static void copyID(const char* text, Str255 id)
    {
        id[0] = static_cast<unsigned char>(std::strlen(text));
        std::memcpy(id + 1, text, id[0]);
    }

    // Ids of their own, so that the file does not depend on the ids made before in this run.
    void identify(SInt32 row, const char* rowID, std::initializer_list<const char*> instanceIDs)
    {
        copyID(rowID, timeline.Get_Handle_to_row_struct(row)->unique_ID);
        SInt32 slot = 0;
        for (const char* text : instanceIDs) {
            Str255 id{};
            copyID(text, id);
            Time_Line__::storeInstanceIDUnindexed(record(row, ++slot), id);
            timeline.indexStoredInstanceIDs({&record(row, slot)});
        }
    }

    // Every part of a timeline that its file keeps without a window: named and coloured rows,
    // instances with awkward times, notes, drawings and label paths (one shared, one needing
    // escapes), the controls and markers, the note and its window, the linked movie, the labels
    // tree kept from a file, the timeline's id.
    void makeRich()
    {
        rows(3);
        timeline.Set_Row_Name_cf(1, text("Attack").get(), 1);
        timeline.Set_Row_Name_cf(2, text("Défense & <transition>").get(), 1);
        timeline.Set_Row_Colour_v2(1, RGBColor{65535, 0, 4096});
        timeline.Set_Row_Colour_v2(2, RGBColor{1, 32768, 65534});
        const SInt32 first = add(1, 0.1, 1.0 / 3.0);
        const SInt32 second = add(1, 12.25, 19.000000001);
        const SInt32 third = add(2, 7.0, 8.5);
        add(3, 100.0, 100.04);
        label(1, first, {"Shot", "Outcome", "Goal"});
        label(1, first, {"Left foot"});
        label(1, second, {"Shot", "Outcome", "Goal"});
        label(2, third, {"<Pass & run>", "Group \"A\""});
        record(1, first).free_text = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, text("Top corner\nafter a cross").get()));
        const UInt8 drawing[] = {0x00, 0x01, 0xFE, 0xFF, 0x7F};
        record(2, third).setDrawing(CFRef<CFDataRef>::adopt(CFDataCreate(nullptr, drawing, sizeof drawing)).get());

        timeline.set_append_slow_motion(1);
        timeline.set_static_text(1);
        timeline.set_overlay_text(0);
        timeline.set_show_instance_notes(0);
        timeline.set_instance_note_lines(3);
        timeline.set_strip_marker_red_1(2.5);
        timeline.set_strip_marker_red_2(0.7);
        timeline.set_strip_marker_black_1(33.125);
        timeline.set_strip_marker_black_2(1e-9);
        timeline.set_movie_time_seconds_offset(-4.75);
        timeline.set_timecode_use_frames_for_display(1);
        timeline.set_timecode_draw_time_for_movie_time(0);
        timeline.set_movie_making_mode(3);
        timeline.set_c_note_text(text("Second half: pressing high"));
        timeline.set_c_note_window_rect(Rect{40, 60, 240, 420});
        timeline.set_linked_movie_path(text("/matches/final 2026/match.mov"));

        const CFRef<CFArrayRef> header = strings({"Group", "Label"});
        const CFRef<CFArrayRef> entry = strings({"Outcome", "Goal"});
        const void* tree[] = {header.get(), entry.get()};
        const auto treeRows = CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, tree, 2, &kCFTypeArrayCallBacks));
        auto labelsTree = CFRef<CFMutableDictionaryRef>::adopt(
            CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
        CFDictionarySetValue(labelsTree.get(), CFSTR("rows"), treeRows.get());
        timeline.set_kept_labels_tree(CFRef<CFDictionaryRef>::retain(labelsTree.get()));

        identify(1, "row-attack", {"i-1", "i-2"});
        identify(2, "row-defence", {"i-3"});
        identify(3, "row-3", {"i-4"});
        Str255 id{};
        copyID("TL-2026-0001", id);
        timeline.set_unique_ID(id);
        timeline.Set_Fake_Movie_Time_to_lastest_end_time_instance();
    }
};

TEST_F(TimelineFileFormatTest, RichTimelineSavesToTheStoredFile)
{
    makeRich();
    const std::string saved = savedText(timeline);
    EXPECT_EQ(saved, expectedText());
}

// The movie window's place, the view, the row name column's width, looping and the matrix last
// quick-opened, as the windows of the timeline give them.
TEST_F(TimelineFileFormatTest, MovieViewSavesToTheStoredFile)
{
    makeRich();
    timeline.set_row_name_column_width_setting(240);
    ModelServices& services = modelServices();
    const auto windowStateWas = services.windowStateOf;
    const auto movieTimesWas = services.timelineWindow.movie_times;
    services.windowStateOf = [](const Time_Line__&) {
        static const auto matrix = CFRef<CFURLRef>::adopt(
            CFURLCreateWithFileSystemPath(nullptr, CFSTR("/matches/final 2026/shots.matrix"), kCFURLPOSIXPathStyle, false));
        return TimelineWindowState{Rect{50, 70, 410, 710}, true, true, matrix.get()};
    };
    services.timelineWindow.movie_times = [](Time_Line__&, double& start, double& play, double& end) {
        start = 1.5;
        play = 12.125;
        end = 95.000001;
        return SInt32{0};
    };
    const std::string saved = savedText(timeline);
    services.windowStateOf = windowStateWas;
    services.timelineWindow.movie_times = movieTimesWas;
    EXPECT_EQ(saved, expectedText("rich_movie_view.TLcodes"));
}

// Opened as a window opens it (streamed) and as a whole dictionary, the file saves to itself.
TEST_F(TimelineFileFormatTest, StoredFileOpensAndSavesToTheSameBytes)
{
    const std::string expected = expectedText();
    ASSERT_FALSE(expected.empty());
    const fs::path copy = fs::temp_directory_path() / ("timeline_format_" + std::to_string(::getpid()) + ".TLcodes");
    std::ofstream(copy, std::ios::binary) << expected;
    using Reader = CFDictionaryRef (*)(const std::string&);
    for (Reader read : {Reader{timeline::Read_Timeline_File_for_Opening}, Reader{timeline::Read_Timeline_Dictionary_File}}) {
        Time_Line__ reopened;
        auto dictionary = CFRef<CFDictionaryRef>::adopt(read(copy.string()));
        ASSERT_TRUE(dictionary);
        ASSERT_EQ(timeline::Apply_Timeline_Dictionary(reopened, std::move(dictionary), copy.string()), 1);
        EXPECT_EQ(savedText(reopened), expected);
    }
    fs::remove(copy);
}

}  // namespace
