// Combining timelines: rows joined by name, instances shifted by the combined duration so far,
// colours and labels carried over; entries without a timeline passed over.
#include "timeline/documents/combining.h"

#include "scripting/script_manager.h"
#include "core/files_test_folder.h"
#include "movie/spliced_tracks.h"
#include "movie/user_data_text.h"
#include "platform/appkit/services/screen_service.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/cf/plist.h"
#include "support/environment.h"
#include "support/scoped_preference.h"
#include "timeline/blank_movie.h"
#include "timeline/documents/complete_opening.h"
#include "timeline/documents/empty_package.h"
#include "timeline/documents/timeline_file.h"
#include "model/timeline/timeline_appender.h"
#include "model/timeline/timeline_dictionary.h"
#include "ui/windows/window_timeline.h"
#include "timeline/open_timelines.h"
#include "timeline/timeline_fixture.h"
#include "timeline/window/timeline_toolbar.h"
#include "ui/preferences/preference_store.h"

#include <stdlib.h>

#include <array>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace {

namespace fs = std::filesystem;

CFRef<CFStringRef> named(const char* text)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
}

std::vector<std::pair<double, double>> rowTimes(const Time_Line__& timeline, const char* name)
{
    std::vector<std::pair<double, double>> times;
    const SInt32 row = timeline.Get_Row_with_category_Name_cf(named(name).get());
    for (SInt32 n = 1; row && n <= timeline.Get_Number_Of_Instances_In_row_Abs(row); ++n) {
        const instance_STRUCT* r = timeline.Get_instance_struct_Handle(row, n);
        if (r->is_visible())
            times.emplace_back(r->start_time, r->end_time);
    }
    return times;
}

// A timeline file holding the named rows with their instances.
void writeTimeline(const fs::path& path, std::initializer_list<std::pair<const char*, std::pair<double, double>>> rows)
{
    Time_Line__ made;
    for (const auto& [name, times] : rows) {
        const SInt32 row = made.Get_or_Add_row_with_Name_cf(named(name).get());
        made.Add_Instance(row, times.first, times.second, 0, 0);
    }
    const auto dictionary = CFRef<CFMutableDictionaryRef>::adopt(TIMELINE_DICTIONARY__Get_Dictionary_for_WHOLE_timeline(&made));
    const auto data = CFRef<CFDataRef>::adopt(
        CFPropertyListCreateData(nullptr, dictionary.get(), kCFPropertyListXMLFormat_v1_0, 0, nullptr));
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(CFDataGetBytePtr(data.get())),
                                                CFDataGetLength(data.get()));
}

// The timelines of a package are its own files: a link that leads out of it is not listed (and so
// never read), one to a file of the package is.
TEST(PackageTimelines, ALinkLeadingOutOfThePackageIsLeftOut)
{
    std::string pattern = (fs::temp_directory_path() / "quillmatch-package-links-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(pattern.data()));
    const fs::path base = pattern, package = base / "Match.GZpkg";
    fs::create_directories(package);
    std::ofstream(base / "outside.TLcodes") << "outside";
    std::ofstream(package / "a.TLcodes") << "inside";
    fs::create_symlink("../outside.TLcodes", package / "b.TLcodes");
    fs::create_symlink("a.TLcodes", package / "c.TLcodes");
    fs::create_symlink("/etc/passwd", package / "d.TLcodes");
    EXPECT_EQ(PACKAGE__Get_Timelines_in_folder__or__file_if_it_is_a_timeline__1101(package.string()),
              (std::vector<std::string>{(package / "a.TLcodes").string(), (package / "c.TLcodes").string()}));
    fs::remove_all(base);
}

class CombiningTest : public TimelineTest {
protected:
    files_test::TemporaryFolder folder;
};

TEST_F(CombiningTest, CopyJoinsRowsByNameShiftsAndTakesTheSourceColour)
{
    Time_Line__ source;
    source.AddNRows(3);
    source.Set_Row_Name_cf(1, named("Shot").get(), 1);
    source.Set_Row_Name_cf(2, named("Pass").get(), 1);
    source.Set_Row_Name_cf(3, named("").get(), 1);
    source.Set_Row_Colour_v2(1, RGBColor{100, 200, 300});
    const SInt32 shot = source.Add_Instance(1, 2, 8, 0, 0);
    source.XLABEL__Add_CF_Array(1, shot, named("Goal").get(), 1, 14, 0, nullptr, false);
    source.Add_Instance(2, 20, 30, 0, 0);
    source.Add_Instance(3, 1, 4, 0, 0);
    timeline.Get_or_Add_row_with_Name_cf(named("Shot").get());
    add(1, 40, 41);

    EXPECT_EQ(TIMELINE__Copy_Timeline_to_Timeline__ALL_contents(source, timeline, -5, false), 0);
    ASSERT_EQ(timeline.Get_Number_of_rows(), 2);   // the row without a name is not copied
    EXPECT_EQ(rowTimes(timeline, "Shot"), (std::vector<std::pair<double, double>>{{40, 41}, {0, 3}}));
    EXPECT_EQ(rowTimes(timeline, "Pass"), (std::vector<std::pair<double, double>>{{15, 25}}));
    EXPECT_EQ(labels(1, 2), std::vector<std::string>{"Goal"});
    RGBColor colour{};
    timeline.Get_Row_Colour_v2(1, colour);
    EXPECT_EQ(colour.blue, 300);
}

// A label's name, byte text and path, as one line.
std::string labelState(const Time_Line__& timeline, SInt32 row, SInt32 instance)
{
    const xLabels_class__& label = *timeline.Get_instance_struct_Handle(row, instance)->labels.at(0);
    std::string state = CFStringToUTF8(label.c_label_cfMut.get()) + "|" + std::string(timeline::labelByteText(label)) + "|";
    for (CFIndex i = 0; i < CFArrayGetCount(label.c_LABELS_mut_array.get()); ++i)
        state += CFStringToUTF8(static_cast<CFStringRef>(CFArrayGetValueAtIndex(label.c_LABELS_mut_array.get(), i))) + "/";
    return state;
}

// Copied labels share their texts with the source's labels until one of them is edited; every
// edit of a label's text, on either side, leaves the other timeline's label as it was.
TEST_F(CombiningTest, EditingACopiedLabelLeavesTheOtherTimelinesLabelAsItWas)
{
    struct Edit {
        const char* name;
        std::function<void(Time_Line__&)> apply;
        const char* edited;
    };
    const std::vector<Edit> edits = {
        {"set name", [](Time_Line__& t) { t.XLABEL__Set_Name_AbsPos__CF(1, 1, 1, named("Miss").get()); }, "Miss|Miss|Miss/Attack/"},
        {"set byte name", [](Time_Line__& t) { t.Set_XLabel_Name_AbsPos(1, 1, 1, PSTR("Post")); }, "Post|Post|Post/Attack/"},
        {"replace in group", [](Time_Line__& t) { t.Replace_Text_in_Labels_and_Row_Names(named("Attack").get(), named("Defence").get(), true, true); },
         "Goal|Goal|Goal/Defence/"},
        {"replace in name", [](Time_Line__& t) { t.Replace_Text_in_Labels_and_Row_Names(named("oa").get(), named("OA").get(), true, false); },
         "GOAl|GOAl|GOAl/Attack/"},
    };
    const std::array<const char*, 2> sides = {"combined", "source"};
    for (const Edit& edit : edits) {
        for (const char* side : sides) {
            SCOPED_TRACE(std::string(edit.name) + " in the " + side);
            Time_Line__ source;
            const SInt32 row = source.Get_or_Add_row_with_Name_cf(named("Shot").get());
            const SInt32 shot = source.Add_Instance(row, 2, 8, 0, 0);
            const std::array<CFStringRef, 2> path = {CFSTR("Goal"), CFSTR("Attack")};
            const auto pathArray = CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, reinterpret_cast<const void**>(const_cast<CFStringRef*>(path.data())), 2, &kCFTypeArrayCallBacks));
            source.XLABEL__Add_CF_Array(row, shot, nullptr, 1, 14, 0, pathArray.get(), false);
            Time_Line__ combined;
            TIMELINE__Copy_Timeline_to_Timeline__ALL_contents(source, combined, 0, false);
            ASSERT_EQ(labelState(combined, 1, 1), "Goal|Goal|Goal/Attack/");

            const bool inCombined = side == sides[0];
            edit.apply(inCombined ? combined : source);
            EXPECT_EQ(labelState(inCombined ? combined : source, 1, 1), edit.edited);
            EXPECT_EQ(labelState(inCombined ? source : combined, 1, 1), "Goal|Goal|Goal/Attack/");
        }
    }
}

// The free texts of the row's visible instances, in slot order ("-" for none).
std::vector<std::string> freeTexts(const Time_Line__& timeline, SInt32 row)
{
    std::vector<std::string> texts;
    for (SInt32 n = 1; n <= timeline.Get_Number_Of_Instances_In_row_Abs(row); ++n) {
        const instance_STRUCT& record = *timeline.Get_instance_struct_Handle(row, n);
        if (record.is_visible())
            texts.push_back(record.free_text ? CFStringToUTF8(record.free_text.get()) : "-");
    }
    return texts;
}

// Copies share their free texts with the source; merging overlapping instances on either side
// joins the texts into the survivor and leaves the other timeline's texts as they were.
TEST_F(CombiningTest, MergingCopiedInstancesLeavesTheOtherTimelinesFreeTextsAsTheyWere)
{
    for (const bool inCombined : {true, false}) {
        SCOPED_TRACE(inCombined ? "merged in the combined timeline" : "merged in the source");
        Time_Line__ source;
        const SInt32 row = source.Get_or_Add_row_with_Name_cf(named("Shot").get());
        for (const auto& [start, end, note] : {std::tuple{2.0, 8.0, "first"}, std::tuple{4.0, 10.0, "second"}}) {
            const SInt32 n = source.Add_Instance(row, start, end, 0, 0);
            source.Get_instance_struct_Handle(row, n)->free_text =
                CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, named(note).get()));
        }
        Time_Line__ combined;
        TIMELINE__Copy_Timeline_to_Timeline__ALL_contents(source, combined, 0, false);

        Time_Line__& merged = inCombined ? combined : source;
        merged.Get_instance_struct_Handle(1, 2)->creation_time = merged.Get_instance_struct_Handle(1, 1)->creation_time + 1;
        merged.Rationalise_Redundant_Overlapping_Instances(1, 0);
        EXPECT_EQ(freeTexts(merged, 1), std::vector<std::string>{"second \rfirst"});
        EXPECT_EQ(freeTexts(inCombined ? source : combined, 1), (std::vector<std::string>{"first", "second"}));
    }
}

TEST_F(CombiningTest, EachTimelineFollowsTheLatestEndSoFar)
{
    const fs::path first = folder.path() / "First.TLcodes";
    writeTimeline(first, {{"Shot", {10, 20}}, {"Pass", {2900, 3000}}});
    writeTimeline(folder.path() / "Second.GZpkg" / "Second.TLcodes", {{"Shot", {20, 25}}});
    writeTimeline(folder.path() / "Second.GZpkg" / "Third.TLcodes", {{"Shot", {1, 2}}});
    folder.folder("Empty.GZpkg");

    const std::vector<std::string> entries = {first.string(), (folder.path() / "Empty.GZpkg").string(),
                                              (folder.path() / "Second.GZpkg").string()};
    EXPECT_EQ(Combine_Timeline_Files(entries, timeline), 2);
    EXPECT_EQ(rowTimes(timeline, "Shot"), (std::vector<std::pair<double, double>>{{10, 20}, {3020, 3025}}));
    EXPECT_EQ(rowTimes(timeline, "Pass"), (std::vector<std::pair<double, double>>{{2900, 3000}}));
    EXPECT_DOUBLE_EQ(timeline.Get_Source_Movie_or_Fake_Duration_secs(), 3025);
}

// Every field a label carries into a copy, as one line.
std::string labelFields(const xLabels_class__& label)
{
    std::string fields = std::to_string(label.label_type) + " " + std::to_string(label.label_code) + " " +
                         std::to_string(label.visible) + " " + std::to_string(label.undo_state) + " " +
                         std::to_string(label.special_marker) + " " + CFStringToUTF8(label.c_label_cfMut.get()) + "|" +
                         std::string(timeline::labelByteText(label)) + "|";
    for (CFIndex i = 0; i < CFArrayGetCount(label.c_LABELS_mut_array.get()); ++i)
        fields += CFStringToUTF8(static_cast<CFStringRef>(CFArrayGetValueAtIndex(label.c_LABELS_mut_array.get(), i))) + "/";
    return fields;
}

struct Copied {
    double start, end;
    std::vector<std::string> labels;
    std::string freeText;
    double moviePartTime = 0;

    bool operator==(const Copied&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Copied& copied)
{
    out << copied.start << "-" << copied.end << " [";
    for (const std::string& label : copied.labels)
        out << label << ";";
    return out << "] '" << copied.freeText << "' " << copied.moviePartTime;
}

// Every instance of the named row with what it carries; instance by instance the fields a copy
// must have as a new instance of its own are checked.
std::vector<Copied> rowContent(const Time_Line__& timeline, const char* name)
{
    std::vector<Copied> content;
    const SInt32 row = timeline.Get_Row_with_category_Name_cf(named(name).get());
    for (SInt32 n = 1; row && n <= timeline.Get_Number_Of_Instances_In_row_Abs(row); ++n) {
        const instance_STRUCT& r = *timeline.Get_instance_struct_Handle(row, n);
        Copied& copied = content.emplace_back(Copied{r.start_time, r.end_time, {}, {}, r.movie_part_time});
        for (const auto& label : r.labels)
            copied.labels.push_back(labelFields(*label));
        if (r.free_text)
            copied.freeText = CFStringToUTF8(r.free_text.get());
        EXPECT_EQ(std::pair(r.requested_start_time, r.requested_end_time), std::pair(r.start_time, r.end_time));
        EXPECT_EQ(std::pair(r.undo_start_time, r.undo_end_time), std::pair(r.start_time, r.end_time));
        EXPECT_EQ(r.unique_ID()[0], 0);
        EXPECT_EQ(r.selected, 0);
        for (const Handle text : {r.note_text, r.note_text_undo})
            EXPECT_TRUE(!text || GetHandleSize(text) == 0) << "no instance text";
    }
    return content;
}

// Adds an instance with a label of the path (code 14) to the named row.
SInt32 addLabelled(Time_Line__& timeline, const char* row, double start, double end, std::vector<CFStringRef> path)
{
    const SInt32 r = timeline.Get_or_Add_row_with_Name_cf(named(row).get());
    const SInt32 n = timeline.Add_Instance(r, start, end, 0, 0);
    const auto array = CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, reinterpret_cast<const void**>(path.data()),
                                                              static_cast<CFIndex>(path.size()), &kCFTypeArrayCallBacks));
    timeline.XLABEL__Add_CF_Array(r, n, nullptr, 1, 14, 0, array.get(), false);
    return n;
}

// Two timelines appended in turn: what each copy carries (labels with every field, hidden labels
// left behind, free texts, movie-part times), rows joined by name in order of first appearance,
// deleted instances and unnamed rows passed over, the second shifted by the first's latest end.
TEST_F(CombiningTest, AppendedTimelinesKeepEveryInstanceWithItsContent)
{
    Time_Line__ first;
    const SInt32 goal = addLabelled(first, "Shot", 2, 8, {CFSTR("Goal"), CFSTR("Attack")});
    first.Set_XLabel_Special_marker_AbsPos(1, goal, 1, 3);
    first.XLABEL__Add_CF_Array(1, goal, named("Old").get(), 1, 0, 0, nullptr, false);
    instance_STRUCT& shot = *first.Get_instance_struct_Handle(1, goal);
    shot.labels.at(1)->visible = 0;
    shot.free_text = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, CFSTR("fast break")));
    shot.movie_part_time = 12.5;
    first.Remove_Instance(1, first.Add_Instance(1, 9, 10, 0, 0));
    first.Add_Instance(first.Get_or_Add_row_with_Name_cf(named("Pass").get()), 20, 30, 0, 0);
    const SInt32 unnamed = first.Add_Row();
    first.Set_Row_Name_cf(unnamed, named("").get(), 1);
    first.Add_Instance(unnamed, 1, 40, 0, 0);   // a row without a name is not copied
    Time_Line__ second;
    addLabelled(second, "Pass", 1, 4, {CFSTR("Long")});
    const SInt32 shotRow = second.Get_or_Add_row_with_Name_cf(named("Shot").get());
    const SInt32 late = second.Add_Instance(shotRow, 0, 5, 0, 0);
    second.Get_instance_struct_Handle(shotRow, late)->free_text =
        CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, CFSTR("b")));
    const SInt32 save = second.Add_Instance(second.Get_or_Add_row_with_Name_cf(named("Save").get()), 3, 3.5, 0, 0);
    second.Get_instance_struct_Handle(3, save)->selected = 1;
    second.Set_Row_Colour_v2(shotRow, RGBColor{7, 8, 9});

    Timeline_Appender appender(timeline);
    appender.append(first);
    EXPECT_DOUBLE_EQ(timeline.Get_Source_Movie_or_Fake_Duration_secs(), 30);
    appender.append(second);

    ASSERT_EQ(timeline.Get_Number_of_rows(), 3);
    EXPECT_EQ(CFStringToUTF8(timeline.Get_Row_Name_cfStr_Ptr(3)), "Save");
    EXPECT_EQ(rowContent(timeline, "Shot"),
              (std::vector<Copied>{{2, 8, {"1 14 1 1 3 Goal|Goal|Goal/Attack/"}, "fast break", 12.5}, {30, 35, {}, "b", 0}}));
    EXPECT_EQ(rowContent(timeline, "Pass"), (std::vector<Copied>{{20, 30, {}, "", 0}, {31, 34, {"1 14 1 1 0 Long|Long|Long/"}, "", 0}}));
    EXPECT_EQ(rowContent(timeline, "Save"), (std::vector<Copied>{{33, 33.5, {}, "", 0}}));
    EXPECT_DOUBLE_EQ(timeline.Get_Source_Movie_or_Fake_Duration_secs(), 35);
    RGBColor colour{};
    timeline.Get_Row_Colour_v2(1, colour);
    EXPECT_EQ(colour.blue, 9);
}

// The duration a pass leaves, from which the next one is shifted: the latest end of a visible
// instance, whether the combined timeline held it before the first pass, gained it between passes
// or a pass copied it.
TEST_F(CombiningTest, EachPassLeavesTheLatestVisibleEndAsTheDuration)
{
    using Times = std::vector<std::pair<double, double>>;
    struct Case {
        const char* name;
        Times before;                 // instances of the combined timeline's "Shot"
        std::vector<Times> passes;    // each source's "Shot"
        Times between;                // added to the combined "Shot" after the first pass
        std::vector<double> durations;   // after each pass
    };
    const std::vector<Case> cases = {
        {"empty combined timeline", {}, {{{10, 20}}, {{0, 5}, {1, 2}}, {{3, 4}}}, {}, {20, 25, 29}},
        {"an instance later than the duration before", {{100, 110}}, {{{10, 20}}, {{0, 5}}}, {}, {110, 115}},
        {"an instance added between passes", {}, {{{10, 20}}, {{0, 5}}}, {{50, 60}}, {20, 60}},
        {"a copy pushed to the deleted time is left out", {}, {{{10, 20}}, {{35'999'990, 35'999'995}, {1, 2}}}, {}, {20, 22}},
        {"a source without instances", {}, {{{10, 20}}, {}, {{0, 1}}}, {}, {20, 20, 21}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Time_Line__ combined;
        const SInt32 row = combined.Get_or_Add_row_with_Name_cf(named("Shot").get());
        for (const auto& [start, end] : c.before)
            combined.Add_Instance(row, start, end, 0, 0);
        Timeline_Appender appender(combined);
        std::vector<double> durations;
        for (const auto& instances : c.passes) {
            if (durations.size() == 1) {
                for (const auto& [start, end] : c.between)
                    combined.Add_Instance(row, start, end, 0, 0);
            }
            Time_Line__ source;
            const SInt32 from = source.Get_or_Add_row_with_Name_cf(named("Shot").get());
            for (const auto& [start, end] : instances)
                source.Add_Instance(from, start, end, 0, 0);
            appender.append(source);
            durations.push_back(combined.Get_Source_Movie_or_Fake_Duration_secs());
        }
        EXPECT_EQ(durations, c.durations);
    }
}

TEST_F(CombiningTest, ACancelStopsBeforeTheNextTimelineAndKeepsWhatWasCombined)
{
    writeTimeline(folder.path() / "First.TLcodes", {{"Shot", {10, 20}}});
    folder.folder("Empty.GZpkg");
    writeTimeline(folder.path() / "Second.TLcodes", {{"Shot", {1, 2}}});
    const std::vector<std::string> entries = {(folder.path() / "First.TLcodes").string(),
                                              (folder.path() / "Empty.GZpkg").string(),
                                              (folder.path() / "Second.TLcodes").string()};
    std::vector<std::size_t> told;
    const auto cancelAtSecond = [&told](std::size_t index, std::size_t count, const std::string&) {
        told.push_back(index);
        EXPECT_EQ(count, 3u);
        return told.size() == 2;
    };
    EXPECT_EQ(Combine_Timeline_Files(entries, timeline, cancelAtSecond), 1);
    EXPECT_EQ(told, (std::vector<std::size_t>{0, 2}));   // the entry without a timeline is passed over
    EXPECT_EQ(rowTimes(timeline, "Shot"), (std::vector<std::pair<double, double>>{{10, 20}}));
}

// The menu command: the panel's timelines combined into a new package's timeline, saved there.
class CombineCommandTest : public CombiningTest {
protected:
    CombineCommandTest()
    {
        platform::setScreenService(&screens_);
        prompts().reset();
        NSUserDefaults::standardUserDefaults()->setObject_forKey(
            CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(folder.path().string())).get(), CFSTR("NSNavLastRootDirectory"));
    }
    ~CombineCommandTest() override
    {
        EXPECT_EQ(prompts().unexpectedCount(), 0);
        for (Time_Line__* open : Open_Timelines())
            delete open;
        platform::setScreenService(nullptr);
        prompts().reset();
        NSOPENPANEL__g_remember_CHECK_BOX_state__dont_do_movies_for_COMBINE_Timelines_ = rememberedWithoutMovies_;
    }
    static platform::ScriptedPrompts& prompts() { return testsupport::scriptedPrompts(); }
    // A combination without movies is remembered for the program's run: each test leaves the
    // choice as it found it.
    const SInt32 rememberedWithoutMovies_ = NSOPENPANEL__g_remember_CHECK_BOX_state__dont_do_movies_for_COMBINE_Timelines_;

    void chooseAndCombine(const std::vector<fs::path>& files)
    {
        for (std::size_t n = 0; n < files.size(); ++n) {
            prompts().queueOpenPanelAnswer({true, files[n].string(), {}, {}});
            prompts().queueAnswer(n + 1 == files.size() ? 1 : 0);
            prompts().queueAccessoryValues(platform::AccessoryView(2));
        }
    }

    platform::FixedScreens screens_{{{NSMakeRect(0, 0, 1280, 800), NSMakeRect(0, 0, 1280, 778)}}};
};

TEST_F(CombineCommandTest, TwoTimelinesBecomeTheSavedTimelineOfANewPackage)
{
    writeTimeline(folder.path() / "First.TLcodes", {{"Shot", {10, 20}}, {"Pass", {2900, 3000}}});
    writeTimeline(folder.path() / "Second.TLcodes", {{"Shot", {20, 25}}});
    chooseAndCombine({folder.path() / "First.TLcodes", folder.path() / "Second.TLcodes"});
    platform::SavePanelAnswer place;
    place.confirmed = true;
    place.path = (folder.path() / "combined timeline.WQpkg").string();
    place.checkboxState = true;
    prompts().queueSavePanelAnswer(place);

    EXPECT_EQ(COMBINE_TIMELINES__Dialog__v3__1009(), 0);
    EXPECT_EQ(prompts().shownPanels().at(0).request.proposedName, "combined timeline.WQpkg");
    const fs::path saved = folder.path() / "combined timeline.WQpkg" / "combined timeline.TLcodes";
    FSRef file{};
    const auto url = files_test::fileURL(saved);
    ASSERT_TRUE(CFURLGetFSRef(url.get(), &file));
    const std::unique_ptr<Time_Line__> reread = timeline::Open_Timeline_File(&file);
    ASSERT_TRUE(reread);
    EXPECT_EQ(rowTimes(*reread, "Shot"), (std::vector<std::pair<double, double>>{{10, 20}, {3020, 3025}}));
    EXPECT_EQ(rowTimes(*reread, "Pass"), (std::vector<std::pair<double, double>>{{2900, 3000}}));
}

// The scripts run once after combining, unless they are set to run only by hand.
TEST_F(CombineCommandTest, ScriptsRunAfterCombiningUnlessRunByHand)
{
    script_controller_WX& scripts = script_controller_WX::sharedManager();
    const auto record = CFRef<script_data_threads_WX*>::adopt(script_data_threads_WX::init());
    int runs = 0;
    scripts.setRunPreparation([&runs] { ++runs; });
    // Runs after coding would follow the combined timeline's changes: only the combining's own run is counted.
    const ScopedPreference noRunsAfterCoding{CFSTR("Scripts"), CFSTR("auto_execute_scripts"), false};
    const auto settled = [&scripts] {
        return !scripts.is_executing() && !scripts.hasPendingRequest() && !scripts.execute_when_script_finished();
    };
    writeTimeline(folder.path() / "First.TLcodes", {{"Shot", {10, 20}}});
    for (const bool byHand : {false, true}) {
        SCOPED_TRACE(byHand);
        ASSERT_TRUE(testsupport::runUntil(settled));
        runs = 0;
        Quillmatch_Preferences::setBool_forPane_withKey_withBool(CFSTR("Scripts"), CFSTR("manuallyExecute"), byHand);
        chooseAndCombine({folder.path() / "First.TLcodes"});
        platform::SavePanelAnswer place;
        place.confirmed = true;
        place.path = (folder.path() / (byHand ? "by hand.WQpkg" : "at once.WQpkg")).string();
        place.checkboxState = true;
        prompts().queueSavePanelAnswer(place);
        EXPECT_EQ(COMBINE_TIMELINES__Dialog__v3__1009(), 0);
        EXPECT_TRUE(testsupport::runUntil(settled));
        EXPECT_EQ(runs, byHand ? 0 : 1);
    }
    Quillmatch_Preferences::setBool_forPane_withKey_withBool(CFSTR("Scripts"), CFSTR("manuallyExecute"), false);
    scripts.setRunPreparation({});
}

TEST_F(CombineCommandTest, CancellingThePackagePanelMakesNothing)
{
    writeTimeline(folder.path() / "First.TLcodes", {{"Shot", {10, 20}}});
    chooseAndCombine({folder.path() / "First.TLcodes"});
    prompts().queueSavePanelAnswer({});
    EXPECT_EQ(COMBINE_TIMELINES__Dialog__v3__1009(), 0);
    EXPECT_TRUE(Open_Timelines().empty());
    EXPECT_FALSE(fs::exists(folder.path() / "combined timeline.WQpkg"));
}

// A package holding a timeline and its movie of the given seconds (none: no movie).
void writePackage(const fs::path& package, double movieSeconds,
                  std::initializer_list<std::pair<const char*, std::pair<double, double>>> rows)
{
    const std::string name = package.stem().string();
    writeTimeline(package / (name + ".TLcodes"), rows);
    if (movieSeconds > 0)
        CFRef<QTMovie*>::adopt(Make_Blank_Movie(package / (name + ".mov"), static_cast<long long>(movieSeconds * 600)));
}

TEST_F(CombineCommandTest, WithMoviesTheMoviesFollowOneAnotherInThePackage)
{
    NSOPENPANEL__g_remember_CHECK_BOX_state__dont_do_movies_for_COMBINE_Timelines_ = 0;
    writePackage(folder.path() / "First.WQpkg", 2700, {{"Shot", {10, 20}}});
    writePackage(folder.path() / "Second.WQpkg", 3000, {{"Shot", {10, 12}}, {"Pass", {5, 6}}});
    {
        // The second movie is shown 16 x 9: the combined movie takes the first proportions found.
        QTMovie* second = QTMovie::movieWithURL(files_test::fileURL(folder.path() / "Second.WQpkg" / "Second.mov").get());
        ASSERT_NE(second, nullptr);
        USER_DATA_TEXT__Set_MOVIE_and_TRACK_Text_info_for_movie_PROPORTIONS(second, second->quickTimeMovie(), 16, 9);
        ASSERT_TRUE(second->updateMovieFile());
    }
    chooseAndCombine({folder.path() / "First.WQpkg", folder.path() / "Second.WQpkg"});
    platform::SavePanelAnswer place;
    place.confirmed = true;
    place.path = (folder.path() / "combined timeline.WQpkg").string();
    prompts().queueSavePanelAnswer(place);

    EXPECT_EQ(COMBINE_TIMELINES__Dialog__v3__1009(), 0);
    const std::vector<Time_Line__*> open = Open_Timelines();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_DOUBLE_EQ(open[0]->movie_duration(), 5700);
    EXPECT_EQ(rowTimes(*open[0], "Shot"), (std::vector<std::pair<double, double>>{{10, 20}, {2710, 2712}}));
    EXPECT_EQ(rowTimes(*open[0], "Pass"), (std::vector<std::pair<double, double>>{{2705, 2706}}));
    EXPECT_EQ(open[0]->being_combined(), 0);
    double start = -1, play = -1, end = -1;
    open[0]->Get_Movie_Times(start, play, end);
    EXPECT_EQ(std::pair(start, end), std::pair(0.0, 5700.0)) << "the time bar spans the combined movie";
    NSToolbar* toolbar = open[0]->ns_window()->toolbar();
    ASSERT_NE(toolbar, nullptr);
    for (const char* identifier : {kTimelineItemDatabase, kTimelineItemMakeMovie}) {
        const NSToolbarItem* item =
            toolbar->itemWithIdentifier(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(identifier)).get());
        ASSERT_NE(item, nullptr) << identifier;
        EXPECT_TRUE(item->isEnabled()) << identifier << ": it has a movie and instances";
    }
    const Movie combinedMovie = open[0]->Get_Source_QuickTime_Movie();
    double width = 0, height = 0;
    ASSERT_EQ(USER_DATA_TEXT__Get_Movie_Proportions_Info(combinedMovie, &width, &height), 0);
    EXPECT_EQ(std::pair(width, height), std::pair(16.0, 9.0));
    EXPECT_EQ(GetMovieTimeScale(combinedMovie), 600);
    // Laid out at those proportions from the largest source height (160 x 120 sources).
    for (Track track : SPLICED_TRACKS__Video_Tracks(combinedMovie, true)) {
        Fixed trackWidth = 0, trackHeight = 0;
        GetTrackDimensions(track, &trackWidth, &trackHeight);
        EXPECT_EQ(std::pair(trackWidth >> 16, trackHeight >> 16), std::pair(213, 120));
    }
    delete open[0];

    FSRef file{};
    const auto url = files_test::fileURL(folder.path() / "combined timeline.WQpkg" / "combined timeline.TLcodes");
    ASSERT_TRUE(CFURLGetFSRef(url.get(), &file));
    NSWindow* reopened = nullptr;
    ASSERT_EQ(Open_A_Complete_TIMELINE_and_MOVIE_from_FILE(&file, 1, &reopened), 0);
    const Time_Line__* again = timelineOfWindow(reopened);
    ASSERT_TRUE(again);
    EXPECT_DOUBLE_EQ(again->movie_duration(), 5700);
    EXPECT_EQ(rowTimes(*again, "Shot"), (std::vector<std::pair<double, double>>{{10, 20}, {2710, 2712}}));
}

TEST_F(CombineCommandTest, AMissingMovieAsksWhetherToGoWithoutMovies)
{
    for (const int answer : {1, 0}) {
        NSOPENPANEL__g_remember_CHECK_BOX_state__dont_do_movies_for_COMBINE_Timelines_ = 0;
        writePackage(folder.path() / "First.WQpkg", 60, {{"Shot", {10, 20}}});
        writePackage(folder.path() / "Bare.WQpkg", 0, {{"Shot", {1, 2}}});
        chooseAndCombine({folder.path() / "First.WQpkg", folder.path() / "Bare.WQpkg"});
        platform::SavePanelAnswer place;
        place.confirmed = true;
        place.path = (folder.path() / "combined timeline.WQpkg").string();
        prompts().queueSavePanelAnswer(place);
        prompts().queueAnswer(answer);

        EXPECT_EQ(COMBINE_TIMELINES__Dialog__v3__1009(), 0);
        EXPECT_NE(prompts().shown().back().alert.messageText.find("'Bare'"), std::string::npos);
        const std::vector<Time_Line__*> open = Open_Timelines();
        if (answer == 1) {   // No: the new package is removed, and the next combination asks again
            EXPECT_TRUE(open.empty());
            EXPECT_FALSE(fs::exists(folder.path() / "combined timeline.WQpkg"));
            EXPECT_EQ(NSOPENPANEL__g_remember_CHECK_BOX_state__dont_do_movies_for_COMBINE_Timelines_, 0);
            continue;
        }
        ASSERT_EQ(open.size(), 1u);   // Yes: combined without movies, remembered for the run
        EXPECT_EQ(rowTimes(*open[0], "Shot"), (std::vector<std::pair<double, double>>{{10, 20}, {21, 22}}));
        EXPECT_EQ(NSOPENPANEL__g_remember_CHECK_BOX_state__dont_do_movies_for_COMBINE_Timelines_, 1);
    }
    NSOPENPANEL__g_remember_CHECK_BOX_state__dont_do_movies_for_COMBINE_Timelines_ = 0;
}

}  // namespace
