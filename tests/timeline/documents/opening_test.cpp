// Opening timeline files: a dictionary written by the model opens to the same timeline, a legacy
// text opens, damaged files are refused with a message and leave no timeline, and a timeline that
// opened only in part is not saved over its file without asking.
#include "timeline/documents/opening.h"
#include "timeline/documents/timeline_file.h"

#include "core/files/file_paths.h"
#include "core/window_types.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/number.h"
#include "platform/cf/plist.h"
#include "timeline/documents/legacy_timeline_text.h"
#include "timeline/documents/saving.h"
#include "model/timeline/labels.h"
#include "model/timeline/time_transform.h"
#include "model/timeline/timeline_dictionary.h"
#include "tests/timeline/timeline_fixture.h"
#include "ui/windows/window_registry.h"
#include "support/cf_text.h"

#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

using testsupport::cfText;

namespace fs = std::filesystem;

namespace {

std::string contents(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::string fixture(const char* name)
{
    return contents(fs::path(QUILL_FIXTURES_DIR) / "legacy_timelines" / name);
}

std::string xmlOf(CFDictionaryRef dictionary)
{
    const auto data = CFRef<CFDataRef>::adopt(
        CFPropertyListCreateData(nullptr, dictionary, kCFPropertyListXMLFormat_v1_0, 0, nullptr));
    return {reinterpret_cast<const char*>(CFDataGetBytePtr(data.get())), static_cast<std::size_t>(CFDataGetLength(data.get()))};
}

std::string pascal(ConstStr255Param s)
{
    return std::string(reinterpret_cast<const char*>(s + 1), s[0]);
}

// The label paths of an instance's visible labels.
std::vector<std::vector<std::string>> labelPaths(const instance_STRUCT& record)
{
    std::vector<std::vector<std::string>> paths;
    for (const auto& label : record.labels) {
        if (!label->visible)
            continue;
        std::vector<std::string> path;
        for (CFIndex n = 0; n < CFArrayGetCount(label->c_LABELS_mut_array.get()); ++n)
            path.push_back(CFStringToUTF8(static_cast<CFStringRef>(CFArrayGetValueAtIndex(label->c_LABELS_mut_array.get(), n))));
        paths.push_back(path);
    }
    return paths;
}

class OpeningTest : public TimelineTest {
protected:
    OpeningTest()
    {
        folder = fs::temp_directory_path() / ("qm_opening_" + std::to_string(getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }

    ~OpeningTest() override
    {
        for (const auto& opened : windowTimelines) {
            NSWindow* window = opened->ns_window();
            WINDOW_LIST_PRV__Remove_Window(window);
            opened->set_ns_window(nullptr);
            opened->set_window_ref(nullptr);
            window->close();
        }
        fs::remove_all(folder);
    }

    fs::path write(const std::string& name, const std::string& bytes)
    {
        const fs::path path = folder / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    static FSRef refOf(const fs::path& path)
    {
        FSRef ref{};
        EXPECT_EQ(FILE__Copy_NSString_to_FSRef(cfText(path.string()).get(), &ref), 0) << path;
        return ref;
    }

    // A new empty timeline in a new timeline window, both kept until the test ends.
    Time_Line__& windowTimeline()
    {
        auto& opened = *windowTimelines.emplace_back(std::make_unique<Time_Line__>());
        NSWindow* window = new NSWindow(NSMakeRect(0, 0, 300, 200), NSWindowStyleMaskTitled);
        opened.set_ns_window(window);
        opened.set_window_ref(window->windowRef_());
        WINDOW_LIST_PRV__Add_Window(window, TIMELINE_WINDOW, &opened, TIMELINE_WINDOW);
        return opened;
    }

    SInt32 openInWindow(Time_Line__& target, const fs::path& path)
    {
        const FSRef ref = refOf(path);
        return Open_Timeline_file___link_to_TL_window___Open_linked_source_movie(target.ns_window(), nullptr, &ref, 0,
                                                                                 0, 1);
    }

    std::vector<std::string> messages() const
    {
        std::vector<std::string> texts;
        for (const auto& shown : testsupport::scriptedPrompts().shown())
            texts.push_back(shown.alert.messageText);
        return texts;
    }

    fs::path folder;
    std::vector<std::unique_ptr<Time_Line__>> windowTimelines;
};

TEST_F(OpeningTest, ADictionaryWrittenByTheModelOpensToTheSameTimeline)
{
    rows(3);
    timeline.Set_Row_Name_cf(1, cfText("Forehand").get(), 1);
    timeline.Set_Row_Name_cf(2, cfText("Service – 2nd").get(), 1);
    timeline.Set_Row_Colour_v2(2, RGBColor{65535, 1234, 0});
    add(1, 0.1, 0.30000000000000004);
    add(1, 1.0 / 3.0, 7.25);
    add(2, 1e-3, 5400.123456789012);
    add(3, 2, 3);
    timeline.Remove_Instance(3, 1);   // not live: not written
    label(1, 1, {"Won", "Outcome"});
    label(1, 1, {"Net"});
    label(2, 1, {"Ace", "Serve", "Player 7"});
    record(1, 2).free_text = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, CFSTR("long rally")));
    timeline.set_strip_marker_red_1(12.5);
    timeline.set_strip_marker_black_2(99.75);
    timeline.set_append_slow_motion(1);
    timeline.set_movie_making_mode(3);
    timeline.set_instance_note_lines(5);
    timeline.set_movie_time_seconds_offset(-3.5);
    const auto dictionary =
        CFRef<CFMutableDictionaryRef>::adopt(TIMELINE_DICTIONARY__Get_Dictionary_for_WHOLE_timeline(&timeline));
    const fs::path file = write("Match.TLcodes", xmlOf(dictionary.get()));

    Time_Line__& opened = windowTimeline();
    ASSERT_EQ(openInWindow(opened, file), 0);
    EXPECT_TRUE(messages().empty());
    ASSERT_EQ(opened.Number_Code_Rows(), 3);
    for (SInt32 row = 1; row <= 3; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(CFStringToUTF8(opened.Get_Row_Name_cfStr_Ptr(row)), CFStringToUTF8(timeline.Get_Row_Name_cfStr_Ptr(row)));
        EXPECT_EQ(pascal(opened.Get_Handle_to_row_struct(row)->unique_ID),
                  pascal(timeline.Get_Handle_to_row_struct(row)->unique_ID));
        RGBColor a{}, b{};
        timeline.Get_Row_Colour_v2(row, a);
        opened.Get_Row_Colour_v2(row, b);
        EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
        std::vector<const instance_STRUCT*> live;
        for (SInt32 n = 1; n <= timeline.Get_Number_Of_Instances_In_row_Abs(row); ++n)
            if (record(row, n).is_visible())
                live.push_back(&record(row, n));
        ASSERT_EQ(opened.Get_Number_Of_Instances_In_row_Abs(row), static_cast<SInt32>(live.size()));
        for (std::size_t n = 0; n < live.size(); ++n) {
            const instance_STRUCT& got = *opened.Get_instance_struct_Handle(row, static_cast<SInt32>(n + 1));
            EXPECT_EQ(std::memcmp(&got.start_time, &live[n]->start_time, sizeof(double)), 0);
            EXPECT_EQ(std::memcmp(&got.end_time, &live[n]->end_time, sizeof(double)), 0);
            EXPECT_EQ(pascal(got.unique_ID()), pascal(live[n]->unique_ID()));
            EXPECT_FALSE(pascal(got.unique_ID()).empty());
            EXPECT_EQ(labelPaths(got), labelPaths(*live[n]));
            EXPECT_EQ(CFStringToUTF8(got.free_text.get()), CFStringToUTF8(live[n]->free_text.get()));
        }
    }
    EXPECT_EQ(pascal(opened.unique_ID()), pascal(timeline.unique_ID()));
    EXPECT_EQ(opened.strip_marker_red_1(), 12.5);
    EXPECT_EQ(opened.strip_marker_black_2(), 99.75);
    EXPECT_EQ(opened.append_slow_motion(), 1);
    EXPECT_EQ(opened.movie_making_mode(), 3);
    EXPECT_EQ(opened.instance_note_lines(), 5);
    EXPECT_EQ(opened.movie_time_seconds_offset(), -3.5);
    EXPECT_EQ(opened.changed_since_save(), 0);
    EXPECT_EQ(opened.suppress_change_notices(), 0);
    EXPECT_EQ(opened.opened_in_part(), 0);
    EXPECT_EQ(opened.c_FAKE_Source_Movie_DURATION_secs(), 5400.123456789012);
    EXPECT_EQ(CFStringToUTF8(opened.ns_window()->title()), "Match");
    EXPECT_EQ(CFStringToUTF8(opened.timeline_file().url_path_cf), CFStringToUTF8(CFURLGetString(
        CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(nullptr, cfText(file.string()).get(), kCFURLPOSIXPathStyle, false)).get())));

    // Written again, the dictionary is the same one.
    const auto again = CFRef<CFMutableDictionaryRef>::adopt(TIMELINE_DICTIONARY__Get_Dictionary_for_WHOLE_timeline(&opened));
    EXPECT_TRUE(CFEqual(CFDictionaryGetValue(again.get(), CFSTR("rows")), CFDictionaryGetValue(dictionary.get(), CFSTR("rows"))));
    EXPECT_TRUE(CFEqual(CFDictionaryGetValue(again.get(), CFSTR("controls")), CFDictionaryGetValue(dictionary.get(), CFSTR("controls"))));
}

// Values read from hand-made dictionaries.
TEST_F(OpeningTest, DictionaryValues)
{
    const auto number = [](double value) { return CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberDoubleType, &value)); };
    const auto open = [&](std::initializer_list<std::pair<CFStringRef, CFTypeRef>> values) {
        auto d = CFRef<CFMutableDictionaryRef>::adopt(
            CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
        for (auto [key, value] : values)
            CFDictionarySetValue(d.get(), key, value);
        auto t = std::make_unique<Time_Line__>();
        EXPECT_EQ(timeline::Apply_Timeline_Dictionary(*t, d.get()), 1);
        return t;
    };
    struct Width { CFTypeRef stored; SInt32 expected; };
    const auto narrow = number(100), wide = number(5000), usual = number(300);
    for (const Width& c : {Width{nullptr, 125}, Width{narrow.get(), 125}, Width{wide.get(), 1200},
                           Width{usual.get(), 300}, Width{CFSTR("300"), 125}}) {
        auto d = CFRef<CFMutableDictionaryRef>::adopt(
            CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
        if (c.stored)
            CFDictionarySetValue(d.get(), CFSTR("category_width"), c.stored);
        EXPECT_EQ(KQGetCategoryWidth(d.get()), c.expected);
    }

    // Instances: start equal to end, and end 0 even after a negative start, are skipped, and so is a
    // label of empty strings.
    const auto rowsOf = [](const std::string& instances) {
        const std::string xml = "<array><dict><key>row_name</key><string>R</string><key>instances</key><array>" +
                                instances + "</array></dict></array>";
        return CFRef<CFPropertyListRef>::adopt(CFPropertyListCreateWithData(
            nullptr, CFRef<CFDataRef>::adopt(CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(xml.data()), xml.size())).get(),
            kCFPropertyListImmutable, nullptr, nullptr));
    };
    const auto skipped = rowsOf(R"(
        <dict><key>start_time</key><real>10</real><key>end_time</key><real>10</real></dict>
        <dict><key>start_time</key><real>-4</real><key>end_time</key><real>0</real></dict>
        <dict><key>start_time</key><real>1</real><key>end_time</key><real>2</real><key>labels</key>
              <array><array><string></string></array><array><string></string><string>Kept</string></array></array></dict>)");
    auto t = open({{CFSTR("rows"), skipped.get()}});
    ASSERT_EQ(t->Number_Code_Rows(), 1);
    ASSERT_EQ(t->Get_Number_Of_Instances_In_row_Abs(1), 1);
    EXPECT_EQ(labelPaths(*t->Get_instance_struct_Handle(1, 1)), (std::vector<std::vector<std::string>>{{"Kept"}}));
    RGBColor colour{1, 1, 1};
    t->Get_Row_Colour_v2(1, colour);
    EXPECT_EQ(colour.red + colour.green + colour.blue, 0);   // no colour: black
    EXPECT_EQ(t->c_FAKE_Source_Movie_DURATION_secs(), 2);

    // "wob" 5: times read through the transform; the selector is not kept.
    const auto transformed = rowsOf("<dict><key>start_time</key><real>" + std::to_string(KQWobSave(20, 5)) +
                                    "</real><key>end_time</key><real>" + std::to_string(KQWobSave(30, 5)) + "</real></dict>");
    const auto five = number(5);
    t = open({{CFSTR("rows"), transformed.get()}, {CFSTR("wob"), five.get()}});
    ASSERT_EQ(t->Get_Number_Of_Instances_In_row_Abs(1), 1);
    EXPECT_NEAR(t->Get_instance_struct_Handle(1, 1)->start_time, 20, 1e-3);
    EXPECT_NEAR(t->Get_instance_struct_Handle(1, 1)->end_time, 30, 1e-3);
    EXPECT_EQ(t->time_transform_selector(), 0);

    // The linked movie path is kept as it stands, a local file URL or not.
    for (CFStringRef path : {CFSTR("http://example.invalid/m.mov"), CFSTR("file:///data/m.mov"), CFSTR("/data/m.mov")}) {
        auto linked = open({{CFSTR("path__linked_movie_path"), path}});
        EXPECT_EQ(CFStringToUTF8(linked->linked_movie_path().get()), CFStringToUTF8(path));
    }
}

TEST_F(OpeningTest, ALegacyTextOpens)
{
    Time_Line__& full = windowTimeline();
    ASSERT_EQ(openInWindow(full, write("final.TLcodes", fixture("version_10_full.txt"))), 0);
    EXPECT_GT(full.Number_Code_Rows(), 0);
    EXPECT_EQ(full.file_version(), 10);
    EXPECT_EQ(full.opened_in_part(), 0);
    EXPECT_EQ(full.changed_since_save(), 0);
    EXPECT_GE(full.row_name_column_width_setting(), 134);
    EXPECT_EQ(full.view_end(), full.c_FAKE_Source_Movie_DURATION_secs());

    // Version 5: older labels become label objects, the user hears of the new format, and the
    // timeline stays out of auto-save.
    SInt32 result = 1;
    const FSRef old = refOf(write("old.TLcodes", fixture("version_5_older_labels.txt")));
    auto older = timeline::Open_Timeline_File(&old, &result);
    ASSERT_TRUE(older);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(older->quick_open(), 1);
    const auto shown = messages();
    ASSERT_FALSE(shown.empty());
    EXPECT_NE(shown.back().find("new Timeline file format for labels"), std::string::npos);
    bool anyLabel = false;
    for (SInt32 row = 1; row <= older->Number_Code_Rows(); ++row)
        for (SInt32 n = 1; n <= older->Get_Number_Of_Instances_In_row_Abs(row); ++n)
            anyLabel = anyLabel || !older->Get_instance_struct_Handle(row, n)->labels.empty();
    EXPECT_TRUE(anyLabel);
}

TEST_F(OpeningTest, DamagedFilesAreRefusedWithAMessageAndLeaveNoTimeline)
{
    rows(2);
    add(1, 1, 2);
    add(2, 3, 4);
    const std::string model = xmlOf(CFRef<CFMutableDictionaryRef>::adopt(TIMELINE_DICTIONARY__Get_Dictionary_for_WHOLE_timeline(&timeline)).get());
    std::string manyRows = "<plist version=\"1.0\"><dict><key>rows</key><array>";
    for (CFIndex n = 0; n <= kMaximumDictionaryTimelineRows; ++n)
        manyRows += "<dict/>";
    manyRows += "</array></dict></plist>";
    const auto oneInstance = [](const char* start, const char* end) {
        return std::string("<plist version=\"1.0\"><dict><key>rows</key><array><dict><key>instances</key><array><dict>") +
               "<key>start_time</key><real>" + start + "</real><key>end_time</key><real>" + end +
               "</real></dict></array></dict></array></dict></plist>";
    };
    const auto legacyWith = [](std::string text, const std::string& from, const std::string& to) {
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    const std::string legacy = fixture("version_10_full.txt");
    const char* const late = "This timeline file is damaged: it holds instances at 10,000 hours or later.";
    struct Case {
        const char* name;
        std::string bytes;
        SInt32 result;
        const char* message;
        std::uintmax_t size = 0;   // made that long (with zeros) when given
    };
    const Case cases[] = {
        {"empty file", "", -99, "This is not a valid file."},
        {"truncated dictionary", model.substr(0, model.size() / 2), -99, "This is not a valid file."},
        {"truncated dictionary longer than a text timeline may be", model.substr(0, model.size() / 2), -99,
         "This is not a valid file.", kMaximumLegacyTimelineBytes + (4 << 20)},
        {"legacy text longer than its bound", legacy, -99, "This timeline file is too large to open.",
         kMaximumLegacyTimelineBytes + 1},
        {"binary noise", std::string("\x00\x01\xff\xfe\x03garbage\r\t", 15), -99, "This is not a valid file."},
        {"property list that is no dictionary", "<plist version=\"1.0\"><array><string>rows</string></array></plist>", -99,
         "This is not a valid file."},
        {"transform selector 6",
         "<plist version=\"1.0\"><dict><key>wob</key><integer>6</integer><key>rows</key><array/></dict></plist>", -1,
         "This timeline file cannot be opened by this version.  Please upgrade to the latest version."},
        {"rows beyond the bound", manyRows, -1, "This timeline file is too large to open."},
        {"rows that are no array", "<plist version=\"1.0\"><dict><key>rows</key><string>rows</string></dict></plist>", -1,
         "This timeline file is damaged: its rows cannot be read."},
        {"legacy text with another header", fixture("not_a_timeline.txt"), -99, "This is not a valid file."},
        {"legacy text asking for too many rows", fixture("oversized_row_count.txt"), -99,
         "This timeline file is too large to open."},
        {"instance at the deleted-instance time", oneInstance("36000000", "36000010"), -1, late},
        {"instance ending at the deleted-instance time", oneInstance("35999999", "36000000"), -1, late},
        {"legacy instance at the deleted-instance time",
         legacyWith(legacy, "Defence\t5\t1\t2.0000000000\t3.0000000000", "Defence\t5\t1\t2.0000000000\t36000000.0000000000"),
         -99, late},
        {"legacy text with a negative instance count", legacyWith(legacy, "Defence\t5\t1\t", "Defence\t5\t-1\t"), -99,
         "This timeline file is damaged: it lists more than it holds."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::scriptedPrompts().reset();
        SInt32 result = 0;
        const fs::path file = write("damaged.TLcodes", c.bytes);
        if (c.size)
            fs::resize_file(file, c.size);
        const FSRef ref = refOf(file);
        const std::string message = std::string("The document \"damaged.TLcodes\" could not be opened. ") + c.message;
        EXPECT_EQ(timeline::Open_Timeline_File(&ref, &result), nullptr);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(messages(), std::vector<std::string>{message});

        // Into a window: the same result, and its timeline stays empty.
        testsupport::scriptedPrompts().reset();
        Time_Line__& target = windowTimeline();
        EXPECT_EQ(openInWindow(target, folder / "damaged.TLcodes"), c.result);
        EXPECT_EQ(target.Number_Code_Rows(), 0);
        EXPECT_EQ(target.timeline_file().url_path_cf, nullptr);
        EXPECT_EQ(messages(), std::vector<std::string>{message});
    }

    testsupport::scriptedPrompts().reset();
    const FSRef missing = refOf(write("gone.TLcodes", "x"));
    fs::remove(folder / "gone.TLcodes");
    SInt32 result = 0;
    EXPECT_EQ(timeline::Open_Timeline_File(&missing, &result), nullptr);
    EXPECT_EQ(result, -1);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].rfind("Cannot open file '", 0), 0u);
    EXPECT_TRUE(messages()[0].ends_with("Error: the file or its folder does not exist.")) << "the reason in words";
}

// Ids that are not ASCII come back as they were read.
TEST_F(OpeningTest, IdsRoundTripExactly)
{
    const std::string xml =
        "<plist version=\"1.0\"><dict><key>unique_ID_timeline</key><string>TL-\u20ac-0001</string><key>rows</key><array>"
        "<dict><key>row_name</key><string>R</string><key>unique_ID</key><string>row-\u00fc-\u20ac</string>"
        "<key>instances</key><array><dict><key>start_time</key><real>1</real><key>end_time</key><real>2</real>"
        "<key>unique_ID</key><string>\u20ac\u20ac-instance-\U0001F3BE</string></dict></array></dict></array></dict></plist>";
    const auto read = CFRef<CFDictionaryRef>::adopt(static_cast<CFDictionaryRef>(CFPropertyListCreateWithData(
        nullptr, CFRef<CFDataRef>::adopt(CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(xml.data()), xml.size())).get(),
        kCFPropertyListImmutable, nullptr, nullptr)));
    ASSERT_TRUE(read);
    ASSERT_EQ(timeline::Apply_Timeline_Dictionary(timeline, read.get()), 1);
    const auto written =
        CFRef<CFMutableDictionaryRef>::adopt(TIMELINE_DICTIONARY__Get_Dictionary_for_WHOLE_timeline(&timeline));
    const auto rowOf = [](CFDictionaryRef d) {
        return static_cast<CFDictionaryRef>(CFArrayGetValueAtIndex(static_cast<CFArrayRef>(CFDictionaryGetValue(d, CFSTR("rows"))), 0));
    };
    const auto instanceOf = [&](CFDictionaryRef d) {
        return static_cast<CFDictionaryRef>(
            CFArrayGetValueAtIndex(static_cast<CFArrayRef>(CFDictionaryGetValue(rowOf(d), CFSTR("instances"))), 0));
    };
    const auto text = [](CFDictionaryRef d, CFStringRef key) { return CFStringToUTF8(static_cast<CFStringRef>(CFDictionaryGetValue(d, key))); };
    EXPECT_EQ(text(written.get(), CFSTR("unique_ID_timeline")), "TL-\u20ac-0001");
    EXPECT_EQ(text(rowOf(written.get()), CFSTR("unique_ID")), "row-\u00fc-\u20ac");
    EXPECT_EQ(text(instanceOf(written.get()), CFSTR("unique_ID")), "\u20ac\u20ac-instance-\U0001F3BE");
}

// A dictionary handed over with its only reference is let go of row by row; one the caller keeps
// stays whole.
TEST_F(OpeningTest, AHandedOverDictionaryIsFreedAsItsRowsAreBuilt)
{
    rows(2);
    add(1, 1, 2);
    add(2, 3, 4);
    const std::string xml = xmlOf(CFRef<CFMutableDictionaryRef>::adopt(TIMELINE_DICTIONARY__Get_Dictionary_for_WHOLE_timeline(&timeline)).get());
    const auto read = [&] {
        return CFRef<CFDictionaryRef>::adopt(static_cast<CFDictionaryRef>(CFPropertyListCreateWithData(
            nullptr, CFRef<CFDataRef>::adopt(CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(xml.data()), xml.size())).get(),
            kCFPropertyListImmutable, nullptr, nullptr)));
    };
    const auto firstRow = [](CFDictionaryRef d) {
        return CFRef<CFDictionaryRef>::retain(static_cast<CFDictionaryRef>(
            CFArrayGetValueAtIndex(static_cast<CFArrayRef>(CFDictionaryGetValue(d, CFSTR("rows"))), 0)));
    };

    auto handed = read();
    const auto watchedHanded = firstRow(handed.get());
    Time_Line__ opened;
    ASSERT_EQ(timeline::Apply_Timeline_Dictionary(opened, std::move(handed)), 1);
    EXPECT_EQ(CFGetRetainCount(watchedHanded.get()), 1);   // only the test holds it now
    EXPECT_EQ(opened.Number_Code_Rows(), 2);

    const auto kept = read();
    const auto watchedKept = firstRow(kept.get());
    Time_Line__ again;
    ASSERT_EQ(timeline::Apply_Timeline_Dictionary(again, kept.get()), 1);
    EXPECT_EQ(CFGetRetainCount(watchedKept.get()), 2);
    EXPECT_EQ(CFArrayGetCount(static_cast<CFArrayRef>(CFDictionaryGetValue(kept.get(), CFSTR("rows")))), 2);
    EXPECT_EQ(again.Number_Code_Rows(), 2);
}

// What a timeline holds, as text: per row its name and id, per instance its times (bit for bit),
// id, note, drawing and label paths.
std::string contentsOf(const Time_Line__& t)
{
    std::string text;
    for (SInt32 row = 1; row <= t.Number_Code_Rows(); ++row) {
        const row_struct& r = *t.Get_Handle_to_row_struct(row);
        text += "row " + CFStringToUTF8(r.name_cf.get()) + " " + pascal(r.unique_ID) + "\n";
        for (SInt32 n = 1; n <= r.c_nu_instances(); ++n) {
            const instance_STRUCT& i = *r.instance(n);
            char times[64];
            std::snprintf(times, sizeof times, "%a %a", i.start_time, i.end_time);
            text += std::string(" ") + times + " [" + pascal(i.unique_ID()) + "] " + CFStringToUTF8(i.free_text.get()) +
                    (i.hasDrawing() ? " drawing" : "");
            for (const auto& path : labelPaths(i)) {
                text += " (";
                for (const auto& element : path)
                    text += element + "/";
                text += ")";
            }
            text += "\n";
        }
    }
    return text;
}

// Opening reads each row's instances as the file streams in; what it opens is what the whole
// dictionary opens to, in both forms, for entries of every odd kind: elements that are no
// dictionaries, values of the wrong type, keys in another order, entries with only some of their
// values, "instances" that is no array or stands at another level, and (in the binary form) entries
// shared between rows. Bounds and their messages hold for the streamed entries.
TEST_F(OpeningTest, StreamedRowsOpenAsTheWholeDictionaryOpens)
{
    const std::string entry =
        "<dict><key>start_time</key><real>1.5</real><key>end_time</key><real>4.25</real><key>unique_ID</key>"
        "<string>i-\u20ac</string><key>instance_note</key><string>note &amp; more</string><key>labels</key><array>"
        "<array><string>Won</string><string>Outcome</string></array><array><string></string><string>Net</string></array>"
        "<string>no path</string></array></dict>";
    const std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
        "<key>instances</key><array><dict><key>start_time</key><real>1</real><key>end_time</key><real>2</real></dict></array>"
        "<key>rows</key><array>"
        "<dict><key>row_name</key><string>A</string><key>unique_ID</key><string>row-a</string><key>instances</key><array>" +
        entry +
        "<string>not an instance</string>"
        "<dict><key>start_time</key><string>3</string><key>end_time</key><real>9</real></dict>"
        "<dict><key>start_time</key><integer>5</integer><key>end_time</key><integer>7</integer><key>unique_ID</key>"
        "<integer>12</integer><key>labels</key><string>Won</string><key>instance_note</key><real>1</real></dict>"
        "<dict><key>end_time</key><real>8</real><key>start_time</key><real>6</real><key>unique_ID</key><string>i-5</string>"
        "<key>instances</key><array><string>inner</string></array></dict>"
        "<dict/><dict><key>start_time</key><real>7</real><key>end_time</key><real>3</real></dict>"
        "<dict><key>start_time</key><real>2</real><key>end_time</key><real>3</real><key>drawing data</key><data>AAEC</data></dict>"
        "<dict><key>start_time</key><real>4</real><key>end_time</key><real>5</real><key>instance_note</key><string>only</string>"
        "</dict>"
        "</array></dict>"
        "<dict><key>row_name</key><string>B</string><key>instances</key><string>none</string></dict>"
        "<dict><key>instances</key><array/></dict>"
        "<string>not a row</string>"
        "<dict><key>row_name</key><string>C</string><key>instances</key><array>" + entry + entry + "</array></dict>"
        "</array></dict></plist>";
    const auto tree = CFRef<CFDictionaryRef>::adopt(static_cast<CFDictionaryRef>(CFPropertyListCreateWithData(
        nullptr, CFRef<CFDataRef>::adopt(CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(xml.data()), xml.size())).get(),
        kCFPropertyListImmutable, nullptr, nullptr)));
    ASSERT_TRUE(tree);
    const auto binary = CFRef<CFDataRef>::adopt(CFPropertyListCreateData(nullptr, tree.get(), kCFPropertyListBinaryFormat_v1_0, 0, nullptr));
    const std::string binaryBytes(reinterpret_cast<const char*>(CFDataGetBytePtr(binary.get())), CFDataGetLength(binary.get()));
    Time_Line__ expected;
    ASSERT_EQ(timeline::Apply_Timeline_Dictionary(expected, tree.get()), 1);
    const std::string wanted = contentsOf(expected);
    ASSERT_NE(wanted.find("i-5"), std::string::npos);
    ASSERT_NE(wanted.find("drawing"), std::string::npos);
    for (const auto& [name, bytes] : {std::pair{"streamed.TLcodes", xml}, std::pair{"streamed-binary.TLcodes", binaryBytes}}) {
        SCOPED_TRACE(name);
        const FSRef ref = refOf(write(name, bytes));
        const auto opened = timeline::Open_Timeline_File(&ref);
        ASSERT_TRUE(opened);
        EXPECT_EQ(contentsOf(*opened), wanted);
        Time_Line__& inWindow = windowTimeline();
        ASSERT_EQ(openInWindow(inWindow, folder / name), 0);
        EXPECT_EQ(contentsOf(inWindow), wanted);
    }
    EXPECT_TRUE(messages().empty());

    // Elements that are no dictionaries count toward the bound of instances; a late instance is
    // refused; both as the whole dictionary refuses them.
    std::string many = "<plist version=\"1.0\"><dict><key>rows</key><array><dict><key>instances</key><array>";
    for (CFIndex n = 0; n <= kMaximumDictionaryTimelineInstances; ++n)
        many += "<true/>";
    many += "</array></dict></array></dict></plist>";
    const std::string late = "<plist version=\"1.0\"><dict><key>rows</key><array><dict><key>instances</key><array><dict>"
                             "<key>start_time</key><real>36000000</real><key>end_time</key><real>36000010</real></dict>"
                             "</array></dict></array></dict></plist>";
    for (const auto& [bytes, message] :
         {std::pair{many, "This timeline file is too large to open."},
          std::pair{late, "This timeline file is damaged: it holds instances at 10,000 hours or later."}}) {
        testsupport::scriptedPrompts().reset();
        SInt32 result = 0;
        const FSRef ref = refOf(write("bounded.TLcodes", bytes));
        EXPECT_EQ(timeline::Open_Timeline_File(&ref, &result), nullptr);
        EXPECT_EQ(result, -1);
        EXPECT_EQ(messages(), std::vector<std::string>{std::string("The document \"bounded.TLcodes\" could not be opened. ") + message});
    }
}

// Label entries met again by address (shared paths, as readers share them) or not (one path per
// label, more than the reader keeps in view at once), with strings to clean, strings that are not
// texts, entries that make no label and entries that are not paths, open to the labels the adder
// makes: in order, of type 1, second value 14, undo value 1, with their byte texts, and labels of
// one name share one path and one text, across rows too.
TEST_F(OpeningTest, LabelEntriesOpenToTheLabelsTheAdderMakes)
{
    const auto array = [](std::initializer_list<CFTypeRef> values) {
        auto made = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
        for (CFTypeRef value : values)
            CFArrayAppendValue(made.get(), value);
        return made;
    };
    const auto text = [](const std::string& value) { return cfText(value); };
    const double seven = 7;
    const auto number = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberDoubleType, &seven));
    const auto won = text("Won"), outcome = text("Outcome"), broken = text("A\nB"), newline = text("\n"),
               empty = text(""), x = text("X"), kept = text("Kept");
    const auto shared = array({won.get(), outcome.get()}), cleaned = array({broken.get()}),
               nothing = array({newline.get()}), numbered = array({number.get(), x.get()}),
               emptyFirst = array({empty.get(), kept.get()}), sameAsShared = array({won.get(), outcome.get()});
    const auto instance = [](double start, CFArrayRef labels) {
        auto entry = CFRef<CFMutableDictionaryRef>::adopt(
            CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
        const double end = start + 0.5;
        CFDictionarySetValue(entry.get(), CFSTR("start_time"), CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberDoubleType, &start)).get());
        CFDictionarySetValue(entry.get(), CFSTR("end_time"), CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberDoubleType, &end)).get());
        CFDictionarySetValue(entry.get(), CFSTR("labels"), labels);
        return entry;
    };
    using Paths = std::vector<std::vector<std::string>>;
    constexpr int kOwnPaths = 600;
    auto first = array({}), second = array({});
    std::vector<Paths> expected;
    for (int n = 0; n < kOwnPaths; ++n) {
        const auto own = text("Player " + std::to_string(n));
        const auto labels = array({shared.get(), array({own.get()}).get(), cleaned.get(), nothing.get(), numbered.get(),
                                   shared.get(), emptyFirst.get(), won.get()});
        CFArrayAppendValue(first.get(), instance(n, labels.get()).get());
        expected.push_back({{"Won", "Outcome"}, {"Player " + std::to_string(n)}, {"AB"}, {"X"}, {"Won", "Outcome"}, {"Kept"}});
    }
    CFArrayAppendValue(second.get(), instance(1, array({sameAsShared.get(), shared.get()}).get()).get());
    const auto row = [&](CFArrayRef instances) {
        auto entry = CFRef<CFMutableDictionaryRef>::adopt(
            CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
        CFDictionarySetValue(entry.get(), CFSTR("instances"), instances);
        return entry;
    };
    auto dictionary = CFRef<CFMutableDictionaryRef>::adopt(
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    CFDictionarySetValue(dictionary.get(), CFSTR("rows"), array({row(first.get()).get(), row(second.get()).get()}).get());

    Time_Line__ opened;
    ASSERT_EQ(timeline::Apply_Timeline_Dictionary(opened, dictionary.get()), 1);
    ASSERT_EQ(opened.Get_Number_Of_Instances_In_row_Abs(1), kOwnPaths);
    const xLabels_class__& reference = *opened.Get_instance_struct_Handle(1, 1)->labels[0];
    for (SInt32 n = 1; n <= kOwnPaths; ++n) {
        const instance_STRUCT& record = *opened.Get_instance_struct_Handle(1, n);
        ASSERT_EQ(labelPaths(record), expected[n - 1]) << n;
        for (const auto& label : record.labels) {
            EXPECT_EQ(label->label_type, 1);
            EXPECT_EQ(label->label_code, 14);
            EXPECT_EQ(label->undo_state, 1);
            EXPECT_EQ(label->c_label_Str, CFStringToUTF8(timeline::labelName(*label)));
            EXPECT_EQ(CFStringToUTF8(label->c_label_cfMut.get()), CFStringToUTF8(timeline::labelName(*label)));
        }
        EXPECT_EQ(record.labels[0]->c_LABELS_mut_array.get(), reference.c_LABELS_mut_array.get());
        EXPECT_EQ(record.labels[4]->c_label_cfMut.get(), reference.c_label_cfMut.get());
    }
    const instance_STRUCT& other = *opened.Get_instance_struct_Handle(2, 1);
    ASSERT_EQ(labelPaths(other), (Paths{{"Won", "Outcome"}, {"Won", "Outcome"}}));
    for (const auto& label : other.labels)
        EXPECT_EQ(label->c_LABELS_mut_array.get(), reference.c_LABELS_mut_array.get());
}

TEST_F(OpeningTest, ATimelineOpenedInPartIsNotSavedOverItsFileUnasked)
{
    const std::string truncated = fixture("truncated_after_rows.txt");
    struct Case {
        const char* name;
        int button;            // answering the question: 0 Yes, 1 No
        bool fileReplaced;
    };
    for (const Case& c : {Case{"Yes replaces the file", 0, true}, Case{"No saves under a new name", 1, false}}) {
        SCOPED_TRACE(c.name);
        const fs::path file = write("part.TLcodes", truncated);
        Time_Line__& window = windowTimeline();
        Time_Line__* target = &window;
        testsupport::scriptedPrompts().reset();
        ASSERT_EQ(openInWindow(window, file), 0);
        ASSERT_EQ(target->opened_in_part(), 1);
        EXPECT_EQ(messages(), std::vector<std::string>{"The document \"part.TLcodes\" could be opened only in part. The "
                                                       "file ends before all of the timeline could be read."});
        testsupport::scriptedPrompts().reset();
        testsupport::scriptedPrompts().queueAnswer(c.button);
        const fs::path other = folder / "elsewhere.TLcodes";
        if (!c.fileReplaced)
            testsupport::scriptedPrompts().queueSavePanelAnswer({true, other.string(), false});
        EXPECT_EQ(TIMELINE__SAVE__or__SAVE_AS_dialog_v2_1107(target->ns_window(), nullptr, 0), 0);

        ASSERT_EQ(messages().size(), 1u);
        EXPECT_NE(messages()[0].find("could be opened only in part"), std::string::npos);
        EXPECT_NE(messages()[0].find("part.TLcodes"), std::string::npos);
        EXPECT_EQ(testsupport::scriptedPrompts().shownPanels().size(), c.fileReplaced ? 0u : 1u);
        EXPECT_EQ(contents(file) == truncated, !c.fileReplaced);
        EXPECT_EQ(fs::exists(other), !c.fileReplaced);
        EXPECT_EQ(target->opened_in_part(), 0);
        EXPECT_EQ(testsupport::scriptedPrompts().unexpectedCount(), 0);

        // Saved once, it saves without asking.
        EXPECT_EQ(TIMELINE__SAVE__or__SAVE_AS_dialog_v2_1107(target->ns_window(), nullptr, 0), 0);
        EXPECT_EQ(messages().size(), 1u);
        fs::remove(other);
    }
}

}  // namespace
