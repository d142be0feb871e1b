// The timeline dictionary: keys and value types that stored files rely on, exact times, ids,
// what is left out, the single-row form and reading a file back.
#include "model/timeline/timeline_dictionary.h"

#include "core/window_types.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/number.h"
#include "platform/cf/plist.h"
#include "timeline/documents/opening.h"
#include "timeline/timeline_fixture.h"
#include "core/application_version.h"
#include "ui/windows/window_registry.h"
#include "ui/windows/window_timeline_edits.h"

#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

enum class Kind { real, integer, boolean, string, array, dictionary };

Kind kindOf(CFTypeRef value)
{
    if (CFGetTypeID(value) == CFStringGetTypeID())
        return Kind::string;
    if (CFGetTypeID(value) == CFArrayGetTypeID())
        return Kind::array;
    if (CFGetTypeID(value) == CFDictionaryGetTypeID())
        return Kind::dictionary;
    if (value == kCFBooleanTrue || value == kCFBooleanFalse)
        return Kind::boolean;
    return CFNumberIsFloatType(static_cast<CFNumberRef>(value)) ? Kind::real : Kind::integer;
}

CFTypeRef at(CFDictionaryRef d, const char* key)
{
    const auto k = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(key));
    return CFDictionaryGetValue(d, k.get());
}

double real(CFDictionaryRef d, const char* key)
{
    double value = 0;
    CFNumberGetValue(static_cast<CFNumberRef>(at(d, key)), kCFNumberDoubleType, &value);
    return value;
}

// Through the XML form and back, as a file would carry it.
CFRef<CFDictionaryRef> roundTrip(CFDictionaryRef dictionary)
{
    const auto data = CFRef<CFDataRef>::adopt(
        CFPropertyListCreateData(nullptr, dictionary, kCFPropertyListXMLFormat_v1_0, 0, nullptr));
    return CFRef<CFDictionaryRef>::adopt(static_cast<CFDictionaryRef>(
        CFPropertyListCreateWithData(nullptr, data.get(), kCFPropertyListImmutable, nullptr, nullptr)));
}

class TimelineDictionaryTest : public TimelineTest {
protected:
    CFRef<CFDictionaryRef> whole()
    {
        const auto built =
            CFRef<CFMutableDictionaryRef>::adopt(TIMELINE_DICTIONARY__Get_Dictionary_for_WHOLE_timeline(&timeline));
        return roundTrip(built.get());
    }

    CFDictionaryRef row(CFDictionaryRef d, CFIndex n)
    {
        return static_cast<CFDictionaryRef>(CFArrayGetValueAtIndex(static_cast<CFArrayRef>(at(d, "rows")), n));
    }

    CFArrayRef instances(CFDictionaryRef d, CFIndex r) { return static_cast<CFArrayRef>(at(row(d, r), "instances")); }
};

TEST_F(TimelineDictionaryTest, KeysHaveTheirStoredTypes)
{
    rows(1);
    add(1, 1, 2);
    label(1, 1, {"Goal", "Attack"});
    const auto d = whole();
    CFDictionaryRef controls = static_cast<CFDictionaryRef>(at(d.get(), "controls"));
    CFDictionaryRef firstRow = row(d.get(), 0);
    CFDictionaryRef instance = static_cast<CFDictionaryRef>(CFArrayGetValueAtIndex(instances(d.get(), 0), 0));

    const struct {
        CFDictionaryRef in;
        const char* key;
        Kind kind;
    } cases[] = {
        {d.get(), "rows", Kind::array},
        {d.get(), "movie_duration_seconds", Kind::real},
        {d.get(), "unique_ID_timeline", Kind::string},
        {d.get(), "application version", Kind::integer},
        {d.get(), "window_rectangle_timeline", Kind::dictionary},
        {d.get(), "controls", Kind::dictionary},
        {controls, "control__append_slow", Kind::boolean},
        {controls, "control__instance_notes", Kind::boolean},
        {controls, "menu__instance_notes_lines", Kind::integer},
        {controls, "strip_marker_red_1", Kind::real},
        {controls, "strip_marker_black_2", Kind::real},
        {controls, "movie_time_seconds_offset", Kind::real},
        {controls, "timecode__use_frames_for_display", Kind::boolean},
        {controls, "control__merge_sequential_or_selection", Kind::integer},
        {firstRow, "row_name", Kind::string},
        {firstRow, "unique_ID", Kind::string},
        {firstRow, "color", Kind::dictionary},
        {static_cast<CFDictionaryRef>(at(firstRow, "color")), "red", Kind::integer},
        {instance, "start_time", Kind::real},
        {instance, "end_time", Kind::real},
        {instance, "unique_ID", Kind::string},
        {instance, "labels", Kind::array},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        ASSERT_NE(at(c.in, c.key), nullptr);
        EXPECT_EQ(kindOf(at(c.in, c.key)), c.kind);
    }
    SInt64 version = 0;
    CFNumberGetValue(static_cast<CFNumberRef>(at(d.get(), "application version")), kCFNumberSInt64Type, &version);
    EXPECT_EQ(version, NSApp__Get_Application_version());
    // Written only when there is something to write.
    EXPECT_EQ(at(d.get(), "window_title"), nullptr);
    EXPECT_EQ(at(d.get(), "path__timeline_path"), nullptr);
    EXPECT_EQ(at(instance, "instance_note"), nullptr);
}

TEST_F(TimelineDictionaryTest, TimesAndMarkersRoundTripBitForBit)
{
    const double start = 0.1 + 0.2;
    const double end = 1.0 / 3.0 + 12345.0;
    rows(1);
    add(1, start, end);
    timeline.set_strip_marker_red_1(2.0 / 7.0);
    timeline.set_strip_marker_black_2(1e-9);
    timeline.set_c_FAKE_Source_Movie_DURATION_secs(5400.123456789);

    const auto d = whole();
    CFDictionaryRef instance = static_cast<CFDictionaryRef>(CFArrayGetValueAtIndex(instances(d.get(), 0), 0));
    CFDictionaryRef controls = static_cast<CFDictionaryRef>(at(d.get(), "controls"));
    const std::pair<double, double> pairs[] = {
        {real(instance, "start_time"), start},
        {real(instance, "end_time"), end},
        {real(controls, "strip_marker_red_1"), 2.0 / 7.0},
        {real(controls, "strip_marker_black_2"), 1e-9},
        {real(d.get(), "movie_duration_seconds"), 5400.123456789},
    };
    for (const auto& [read, written] : pairs)
        EXPECT_EQ(std::memcmp(&read, &written, sizeof read), 0) << read << " != " << written;
}

TEST_F(TimelineDictionaryTest, OnlyLiveInstancesAndVisibleLabelsAreWritten)
{
    rows(2);
    add(1, 1, 2);
    add(1, 3, 4);
    add(1, 5, 6);
    record(1, 2).start_time = kInstanceDeletedTime;
    record(1, 3).start_time = 35'999'999;
    record(1, 3).end_time = kInstanceDeletedTime;
    label(1, 1, {"Pass"});
    label(1, 1, {"Shot", "Attack"});
    record(1, 1).labels[0]->visible = 0;
    CFMutableStringRef note = CFStringCreateMutable(nullptr, 0);
    CFStringAppend(note, CFSTR("wide"));
    record(1, 1).free_text = CFRef<CFMutableStringRef>::adopt(note);

    const auto d = whole();
    ASSERT_EQ(CFArrayGetCount(instances(d.get(), 0)), 1);
    EXPECT_EQ(CFArrayGetCount(instances(d.get(), 1)), 0);
    CFDictionaryRef instance = static_cast<CFDictionaryRef>(CFArrayGetValueAtIndex(instances(d.get(), 0), 0));
    const auto labels = static_cast<CFArrayRef>(at(instance, "labels"));
    ASSERT_EQ(CFArrayGetCount(labels), 1);
    const auto path = static_cast<CFArrayRef>(CFArrayGetValueAtIndex(labels, 0));
    ASSERT_EQ(CFArrayGetCount(path), 2);
    EXPECT_EQ(CFStringToUTF8(static_cast<CFStringRef>(CFArrayGetValueAtIndex(path, 1))), "Attack");
    EXPECT_EQ(CFStringToUTF8(static_cast<CFStringRef>(at(instance, "instance_note"))), "wide");
    // Ids are stamped and kept: the dictionary and the record agree.
    const std::string id = CFStringToUTF8(static_cast<CFStringRef>(at(instance, "unique_ID")));
    EXPECT_FALSE(id.empty());
    EXPECT_EQ(id, std::string(reinterpret_cast<const char*>(record(1, 1).unique_ID() + 1), record(1, 1).unique_ID()[0]));
}

TEST_F(TimelineDictionaryTest, DrawingsGoOutAndComeBackWithTheirInstances)
{
    rows(1);
    add(1, 1, 2);
    add(1, 3, 4);
    add(1, 5, 6);
    const UInt8 bytes[] = {1, 2, 3};
    const auto drawing = CFRef<CFDataRef>::adopt(CFDataCreate(nullptr, bytes, sizeof bytes));
    const auto empty = CFRef<CFDataRef>::adopt(CFDataCreate(nullptr, bytes, 0));
    record(1, 1).setDrawing(drawing.get());
    record(1, 2).setDrawing(empty.get());
    const auto d = whole();
    const CFArrayRef written = instances(d.get(), 0);
    ASSERT_EQ(CFArrayGetCount(written), 3);
    const auto entry = [&](CFIndex n) { return static_cast<CFDictionaryRef>(CFArrayGetValueAtIndex(written, n)); };
    ASSERT_NE(at(entry(0), "drawing data"), nullptr);
    EXPECT_TRUE(CFEqual(at(entry(0), "drawing data"), drawing.get()));
    EXPECT_EQ(at(entry(1), "drawing data"), nullptr);   // an empty drawing is not written
    EXPECT_EQ(at(entry(2), "drawing data"), nullptr);

    // Read into a second timeline, and kept through an undo copy of the row.
    Time_Line__ other;
    ASSERT_EQ(other.Timeline_Dictionary__Add_a_timeline_row_from_a_dictionary(row(d.get(), 0)), 0);
    ASSERT_EQ(other.Get_Number_Of_Instances_In_row_Abs(1), 3);
    ASSERT_NE(other.Get_instance_struct_Handle(1, 1)->drawing(), nullptr);
    EXPECT_TRUE(CFEqual(other.Get_instance_struct_Handle(1, 1)->drawing(), drawing.get()));
    EXPECT_FALSE(other.Get_instance_struct_Handle(1, 2)->hasDrawing());

    TimelineDictionaryRowCache cache;
    const auto undo = CFRef<CFMutableDictionaryRef>::adopt(TIMELINE_DICTIONARY__Get_Dictionary_for_WHOLE_timeline(&timeline, cache));
    Time_Line__ restored;
    ASSERT_EQ(restored.Timeline_Dictionary__Add_a_timeline_row_from_a_dictionary(row(undo.get(), 0)), 0);
    ASSERT_NE(restored.Get_instance_struct_Handle(1, 1)->drawing(), nullptr);
    EXPECT_TRUE(CFEqual(restored.Get_instance_struct_Handle(1, 1)->drawing(), drawing.get()));
}

TEST_F(TimelineDictionaryTest, NoPathsFlagWritesEmptyPathsAndNegativeLinesBecomeZero)
{
    timeline.timeline_file().url_parent_PATH_cf = CFStringCreateMutableCopy(nullptr, 0, CFSTR("file:///tmp/"));
    timeline.timeline_file().url_path_cf = CFStringCreateMutableCopy(nullptr, 0, CFSTR("file:///tmp/a.TLcodes"));
    timeline.set_write_without_paths(1);
    timeline.set_instance_note_lines(-4);
    const auto d = whole();
    EXPECT_EQ(CFStringToUTF8(static_cast<CFStringRef>(at(d.get(), "path__timeline_parent_path"))), "");
    EXPECT_EQ(CFStringToUTF8(static_cast<CFStringRef>(at(d.get(), "path__timeline_path"))), "");
    EXPECT_EQ(at(d.get(), "path__linked_movie_path"), nullptr);
    SInt32 lines = -1;
    CFNumberGetValue(static_cast<CFNumberRef>(at(static_cast<CFDictionaryRef>(at(d.get(), "controls")),
                                                 "menu__instance_notes_lines")),
                     kCFNumberSInt32Type, &lines);
    EXPECT_EQ(lines, 0);
}

TEST_F(TimelineDictionaryTest, MovieNotFoundKeepsItsLinkThroughASave)
{
    timeline.set_linked_movie_path(CFRef<CFStringRef>::adopt(CFStringCreateCopy(nullptr, CFSTR("file:///media/match.mov"))));
    EXPECT_EQ(CFStringToUTF8(static_cast<CFStringRef>(at(whole().get(), "path__linked_movie_path"))),
              "file:///media/match.mov");
    timeline.c_file_ref__linked_Movie().url_path_cf = CFStringCreateMutableCopy(nullptr, 0, CFSTR("file:///found/match.mov"));
    EXPECT_EQ(CFStringToUTF8(static_cast<CFStringRef>(at(whole().get(), "path__linked_movie_path"))),
              "file:///found/match.mov");
}

TEST_F(TimelineDictionaryTest, SingleRowFormAndWindowLookup)
{
    NSWindow* window = new NSWindow(NSMakeRect(0, 0, 200, 100), NSWindowStyleMaskTitled);
    timeline.set_ns_window(window);
    WINDOW_LIST_PRV__Add_Window(window, TIMELINE_WINDOW, &timeline, TIMELINE_WINDOW);
    rows(2);
    add(2, 1, 2);

    EXPECT_EQ(TIMELINE_DICTIONARY__Get_Dictionary_for_SINGLE_ROW_in_timeline(window, 0), nullptr);
    EXPECT_EQ(TIMELINE_DICTIONARY__Get_Dictionary_for_SINGLE_ROW_in_timeline(window, 3), nullptr);
    const auto single =
        CFRef<CFMutableDictionaryRef>::adopt(TIMELINE_DICTIONARY__Get_Dictionary_for_SINGLE_ROW_in_timeline(window, 2));
    ASSERT_TRUE(single);
    EXPECT_EQ(CFArrayGetCount(static_cast<CFArrayRef>(at(single.get(), "rows"))), 1);
    EXPECT_EQ(CFArrayGetCount(instances(single.get(), 0)), 1);
    SInt32 undoRow = 0;
    CFNumberGetValue(static_cast<CFNumberRef>(at(single.get(), "undo_row")), kCFNumberSInt32Type, &undoRow);
    EXPECT_EQ(undoRow, 2);

    const auto d = CFRef<CFMutableDictionaryRef>::adopt(TIMELINE_DICTIONARY__Get_Dictionary_for_WHOLE_timeline(window, nullptr));
    ASSERT_TRUE(d);
    EXPECT_NE(at(d.get(), "window_title"), nullptr);
    WINDOW_LIST_PRV__Remove_Window(window);
    timeline.set_ns_window(nullptr);
    window->close();
}

TEST_F(TimelineDictionaryTest, FileOrFirstTimelineOfAFolderIsReadBack)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "qm_dictionary_read.GZpkg";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    rows(1);
    add(1, 1, 2);
    const auto built = CFRef<CFMutableDictionaryRef>::adopt(TIMELINE_DICTIONARY__Get_Dictionary_for_WHOLE_timeline(&timeline));
    const auto data = CFRef<CFDataRef>::adopt(CFPropertyListCreateData(nullptr, built.get(), kCFPropertyListXMLFormat_v1_0, 0, nullptr));
    std::ofstream(folder / "b.TLcodes") << std::string(reinterpret_cast<const char*>(CFDataGetBytePtr(data.get())), CFDataGetLength(data.get()));
    std::ofstream(folder / "c.TLcodes") << "QuillMatch\t10\r";

    const auto path = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(folder.string()));
    const auto url = CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(nullptr, path.get(), kCFURLPOSIXPathStyle, true));
    Boolean direct = false, converted = true;
    const auto read = CFRef<CFDictionaryRef>::adopt(TIMELINE__Get_Full_Timeline_Dictionary_from_NSURL(url.get(), &direct, &converted));
    ASSERT_TRUE(read);
    EXPECT_TRUE(direct);
    EXPECT_FALSE(converted);
    EXPECT_TRUE(CFEqual(read.get(), built.get()));

    const auto textPath = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8((folder / "c.TLcodes").string()));
    const auto textURL = CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(nullptr, textPath.get(), kCFURLPOSIXPathStyle, false));
    EXPECT_EQ(TIMELINE__Get_Full_Timeline_Dictionary_from_NSURL(textURL.get(), &direct, &converted), nullptr);
    EXPECT_FALSE(direct);
    std::filesystem::remove_all(folder);
}

}  // namespace

namespace {

// Without a labels tree spreadsheet, the file's labels tree goes back out unchanged with a save.
TEST_F(TimelineDictionaryTest, LabelsTreeOfTheFileIsKeptThroughASave)
{
    const void* header[] = {CFSTR("Group"), CFSTR("Label")};
    const void* entry[] = {CFSTR("Outcome"), CFSTR("Won")};
    const auto headerRow = CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, header, 2, &kCFTypeArrayCallBacks));
    const auto entryRow = CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, entry, 2, &kCFTypeArrayCallBacks));
    const void* treeRows[] = {headerRow.get(), entryRow.get()};
    const auto rowsArray = CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, treeRows, 2, &kCFTypeArrayCallBacks));
    const auto tree = CFRef<CFMutableDictionaryRef>::adopt(
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    CFDictionarySetValue(tree.get(), CFSTR("rows"), rowsArray.get());

    rows(1);
    add(1, 1, 2);
    const auto file = CFRef<CFMutableDictionaryRef>::adopt(TIMELINE_DICTIONARY__Get_Dictionary_for_WHOLE_timeline(&timeline));
    EXPECT_EQ(at(file.get(), "labels_tree"), nullptr);
    CFDictionarySetValue(file.get(), CFSTR("labels_tree"), tree.get());

    Time_Line__ reopened;
    ASSERT_EQ(timeline::Apply_Timeline_Dictionary(reopened, roundTrip(file.get())), 1);
    const auto saved = CFRef<CFMutableDictionaryRef>::adopt(TIMELINE_DICTIONARY__Get_Dictionary_for_WHOLE_timeline(&reopened));
    const CFTypeRef kept = at(saved.get(), "labels_tree");
    ASSERT_NE(kept, nullptr);
    EXPECT_TRUE(CFEqual(kept, tree.get()));
}

}  // namespace
