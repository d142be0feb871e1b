// Edit lists: the XML list written, read back whole or not at all, imported again into a timeline;
// the tab-separated list; the menu commands through scripted panels.
#include "core/files_test_folder.h"
#include "core/window_types.h"
#include "movie/user_data_text.h"
#include "moviewindow/source/source_movie_window.h"
#include "platform/appkit/views/window.h"
#include "timeline/blank_movie.h"
#include "timeline/documents/edit_list_commands.h"
#include "timeline/documents/edit_list_requests.h"
#include "timeline/documents/edit_list_tsv.h"
#include "timeline/documents/edit_list_xml.h"
#include "ui/windows/window_timeline.h"
#include "timeline/timeline_fixture.h"
#include "support/scoped_preference.h"
#include "ui/windows/front_windows.h"
#include "ui/windows/window_registry.h"
#include "support/cf_text.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

using testsupport::cfText;

namespace {

namespace fs = std::filesystem;

std::string utf8(CFStringRef text)
{
    return CFStringToUTF8(text);
}

std::string exact(double value)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// Every visible instance of a timeline as text, in start order: row, times, labels, free text.
std::vector<std::string> describe(Time_Line__& timeline)
{
    std::vector<std::string> lines;
    for (const auto& [row, slot] : Instances_in_Start_Order(timeline)) {
        const instance_STRUCT& r = *timeline.Get_instance_struct_Handle(row, slot);
        std::string line = utf8(timeline.Get_Row_Name_cfStr_Ptr(row)) + " " + exact(r.start_time) + "-" + exact(r.end_time);
        for (const auto& label : r.labels) {
            if (!label->visible)
                continue;
            line += " [";
            for (CFIndex i = 0; i < CFArrayGetCount(label->c_LABELS_mut_array.get()); ++i)
                line += utf8(static_cast<CFStringRef>(CFArrayGetValueAtIndex(label->c_LABELS_mut_array.get(), i))) + "/";
            line += "]";
        }
        if (r.free_text)
            line += " {" + utf8(r.free_text.get()) + "}";
        lines.push_back(line);
    }
    return lines;
}

class EditListTest : public TimelineTest {
protected:
    // Two rows with names XML must escape, labels with groups, a hidden label, a deleted instance,
    // free text with a carriage return, and equal starts in both rows.
    void fill()
    {
        rows(2);
        timeline.Set_Row_Name_cf(1, cfText("Attack & <Defence>").get(), 1);
        timeline.Set_Row_Name_cf(2, cfText("Shots </code>").get(), 1);
        timeline.Set_Row_Colour_v2(2, RGBColor{65535, 1000, 0});
        const SInt32 a = add(2, 10.5, 12.25);
        label(2, a, {"Goal", "Outcome", "Match"});
        label(2, a, {"Hidden"});
        record(2, a).labels.back()->visible = 0;
        add(1, -2.5, 3.0000000001);
        const SInt32 b = add(1, 10.5, 11);
        label(1, b, {"Press & win"});
        record(1, b).free_text =
            CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, cfText("line one\rline two").get()));
        timeline.Remove_Instance(1, add(1, 40, 50));
    }

    std::string listText()
    {
        const auto text = CFRef<CFMutableStringRef>::adopt(KQTimelineToXML(&timeline));
        return utf8(text.get());
    }

    files_test::TemporaryFolder folder;
};

TEST_F(EditListTest, WritesCarriageReturnLinesInStartOrderLowerRowFirst)
{
    fill();
    const std::string text = listText();
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_EQ(text.rfind("<file>\r<ALL_INSTANCES>\r<instance>\r<ID>1</ID>\r<start>-2.5000000000</start>\r", 0), 0u);
    EXPECT_NE(text.find("<ID>2</ID>\r<start>10.5000000000</start>\r<end>11.0000000000</end>\r"
                        "<code>Attack &amp; &lt;Defence&gt;</code>"),
              std::string::npos);
    EXPECT_NE(text.find("<code>Shots &lt;/code&gt;</code>\r<label>\r<group>Match</group>\r<group>Outcome</group>\r"
                        "<text>Goal</text>\r</label>\r</instance>"),
              std::string::npos);
    EXPECT_NE(text.find("<free_text>line one&#13;line two</free_text>"), std::string::npos);
    EXPECT_EQ(text.find("Hidden"), std::string::npos);
    EXPECT_EQ(text.find("<ID>4</ID>"), std::string::npos);   // the deleted instance
    EXPECT_NE(text.find("</ALL_INSTANCES>\r\r<ROWS>\r"), std::string::npos);
    EXPECT_NE(text.find("<R>65535</R>\r<G>1000</G>\r<B>0</B>\r</row>\r</ROWS>\r</file>\r"), std::string::npos);
}

TEST_F(EditListTest, FileIsWellFormedUtf16AndImportsIntoANewTimelineUnchanged)
{
    fill();
    const fs::path path = folder.path() / "list.xml";
    ASSERT_TRUE(Write_XML_Edit_List_File(timeline, path.string()));
    const std::string bytes = files_test::contentsOf(path);
    ASSERT_GE(bytes.size(), 4u);
    EXPECT_EQ(bytes.substr(0, 4), std::string("\xFF\xFE<\0", 4));
    if (std::system("command -v xmllint >/dev/null 2>&1") == 0)
        EXPECT_EQ(std::system(("xmllint --noout '" + path.string() + "'").c_str()), 0);

    Time_Line__ imported;
    SInt32 instances = 0, rows = 0;
    ASSERT_EQ(XML_Import__Populate_Timeline_with_XML_file__810(imported, path.string(), instances, rows, 1, 1), 0);
    EXPECT_EQ(instances, 1);
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(describe(imported), describe(timeline));
    RGBColor colour{};
    imported.Get_Row_Colour_v2(2, colour);
    EXPECT_EQ(colour.red, 65535);
    EXPECT_EQ(colour.green, 1000);
    EXPECT_EQ(utf8(imported.Get_instance_struct_Handle(2, 1)->xml_source_path.get()).rfind("file://", 0), 0u);
}

TEST_F(EditListTest, ImportingAgainReplacesItsOwnInstancesAndOnlyLabelsOthers)
{
    fill();
    const fs::path path = folder.path() / "list.xml";
    ASSERT_TRUE(Write_XML_Edit_List_File(timeline, path.string()));
    Time_Line__ target;
    target.Add_Row();
    target.Set_Row_Name_cf(1, cfText("Attack & <Defence>").get(), 1);
    target.Add_Instance(1, 10.5, 10.9, 0, 0);   // coded by hand at a listed start
    SInt32 instances = 0, rows = 0;
    for (int pass = 0; pass < 2; ++pass)
        ASSERT_EQ(XML_Import__Populate_Timeline_with_XML_file__810(target, path.string(), instances, rows, 1, 1), 0);
    EXPECT_EQ(target.Get_Number_Of_Visible_Instances_in_all_rows(), 3);
    const instance_STRUCT& byHand = *target.Get_instance_struct_Handle(1, 1);
    EXPECT_DOUBLE_EQ(byHand.end_time, 10.9);
    ASSERT_EQ(byHand.labels.size(), 1u);   // the listed label, added once
    EXPECT_FALSE(byHand.xml_source_path);
}

struct Refusal {
    const char* name;
    std::string text;
    std::int64_t line;
    const char* reason;   // part of the reason given
};

class EditListRefusalTest : public EditListTest, public testing::WithParamInterface<Refusal> {};

TEST_P(EditListRefusalTest, NamesTheLineAndChangesNothing)
{
    const Refusal& refusal = GetParam();
    const fs::path path = folder.file("bad.xml", refusal.text);
    rows(1);
    add(1, 1, 2);
    testsupport::scriptedPrompts().reset();
    SInt32 instances = 0, rows = 0;
    EXPECT_EQ(XML_Import__Populate_Timeline_with_XML_file__810(timeline, path.string(), instances, rows, 1, 1), -1);
    EXPECT_EQ(timeline.Get_Number_of_rows(), 1);
    EXPECT_EQ(timeline.Get_Number_Of_Visible_Instances_in_all_rows(), 1);
    const auto& shown = testsupport::scriptedPrompts().shown();
    ASSERT_EQ(shown.size(), 1u);
    const std::string message = shown[0].alert.messageText;
    EXPECT_NE(message.find("\"bad.xml\""), std::string::npos) << message;
    EXPECT_NE(message.find("line " + std::to_string(refusal.line) + ":"), std::string::npos) << message;
    EXPECT_NE(message.find(refusal.reason), std::string::npos) << message;
}

const std::string kGoodInstance = "<instance>\r<start>1</start>\r<end>2</end>\r<code>Kept out</code>\r</instance>\r";

INSTANTIATE_TEST_SUITE_P(
    Lists, EditListRefusalTest,
    testing::Values(
        Refusal{"EntityDeclarations",
                "<!DOCTYPE file [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]>\r<file></file>", 1,
                "document type"},
        Refusal{"OtherDocument", "<plist>\r</plist>", 1, "not an XML edit list"},
        Refusal{"CutShort", "<file>\r<ALL_INSTANCES>\r" + kGoodInstance + "<instance>\r<start>3", 9, ""},
        Refusal{"TimeNotANumber",
                "<file>\r<ALL_INSTANCES>\r" + kGoodInstance + "<instance>\r<start>3,5</start>", 9, "not a number"},
        Refusal{"TimeTooLate",
                "<file>\r<ALL_INSTANCES>\r" + kGoodInstance +
                    "<instance>\r<start>1</start>\r<end>36000000</end>\r<code>x</code>\r</instance>\r"
                    "</ALL_INSTANCES>\r</file>\r",
                8, "10,000 hours"}),
    [](const testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

TEST_F(EditListTest, UnknownTimeTransformRefusesTheListUntouched)
{
    EditList list;
    EditListFailure failure;
    ASSERT_TRUE(Read_XML_Edit_List("<file><wob>6</wob><ALL_INSTANCES>" + kGoodInstance + "</ALL_INSTANCES></file>",
                                   list, failure));
    SInt32 instances = 0, rows = 0;
    EXPECT_EQ(KQImportXML(list, timeline, nullptr, 1, 1, instances, rows), 0);
    EXPECT_EQ(timeline.Get_Number_of_rows(), 0);
    ASSERT_EQ(testsupport::scriptedPrompts().shown().size(), 1u);
}

TEST_F(EditListTest, Utf8ListWithRowsOnlyAndSortOrder)
{
    EditList list;
    EditListFailure failure;
    ASSERT_TRUE(Read_XML_Edit_List("<file><SORT_INFO><sort_type>SORT ORDER</sort_type></SORT_INFO><ROWS>"
                                   "<row><code>Ünter</code><sort_order>0</sort_order></row>"
                                   "<row><code>B</code><sort_order>2</sort_order></row>"
                                   "<row><code>A</code><sort_order>1</sort_order></row></ROWS></file>",
                                   list, failure))
        << failure.reason;
    SInt32 instances = 0, rows = 0;
    EXPECT_EQ(KQImportXML(list, timeline, nullptr, 1, 1, instances, rows), 1);
    ASSERT_EQ(timeline.Get_Number_of_rows(), 3);
    EXPECT_EQ(utf8(timeline.Get_Row_Name_cfStr_Ptr(1)), "A");
    EXPECT_EQ(utf8(timeline.Get_Row_Name_cfStr_Ptr(2)), "B");
    EXPECT_EQ(utf8(timeline.Get_Row_Name_cfStr_Ptr(3)), "Ünter");
    EXPECT_EQ(instances, 0);
}

TEST_F(EditListTest, CaptureDatesReadInBothFormsAndNoOther)
{
    for (const auto& [text, seconds] : std::vector<std::pair<const char*, double>>{
             {"2024-03-01 12:00:30.25 +0000", 1709294430.25},
             {"2024-03-01 13:00:30 +0100", 1709294430},
             {"2024-03-01 07:00:3025 -0500", 1709294430.25},
             {"2024-03-01 12:00:302 +0000", 0},
             {"2024-03-01 12:00:30.2 +0000", 0},
             {"2024-03-01 12:00:30.25", 0},
             {"yesterday", 0}})
        EXPECT_DOUBLE_EQ(Capture_Date_Seconds_since_1970(cfText(text).get()), seconds) << text;
}

// Times in every decimal form read exactly; anything else refuses the list.
TEST_F(EditListTest, TimesReadInTheirDecimalFormsOnly)
{
    const auto listWithStart = [](const std::string& start) {
        return "<file><ALL_INSTANCES><instance><start>" + start +
               "</start><end>40000</end><code>R</code></instance></ALL_INSTANCES></file>";
    };
    for (const auto& [text, seconds] : std::vector<std::pair<std::string, double>>{
             {"12.5000000000", 12.5}, {" +3 ", 3}, {"-0.1", -0.1}, {".5", 0.5}, {"7.", 7}, {"2.5e2", 250},
             {"1E-3", 0.001}, {"0.30000000000000004", 0.30000000000000004}, {"\r\t 8 \r", 8},
             {"00042", 42}}) {
        EditList list;
        EditListFailure failure;
        ASSERT_TRUE(Read_XML_Edit_List(listWithStart(text), list, failure)) << text << ": " << failure.reason;
        ASSERT_EQ(list.instances.size(), 1u);
        EXPECT_EQ(list.instances[0].start, seconds) << text;
    }
    for (const std::string text : {"", "+-3", "--3", "++3", "3-", "1e", "0x10", "1,5", "inf", "nan", "1e999", "\u00bd",
                                   "3 4", "+"}) {
        EditList list;
        EditListFailure failure;
        EXPECT_FALSE(Read_XML_Edit_List(listWithStart(text), list, failure)) << text;
        EXPECT_NE(failure.reason.find("not a number"), std::string::npos) << text << ": " << failure.reason;
    }
}

TEST_F(EditListTest, ASessionBeforeTheMovieCaptureMovesTimesEarlierWhenTheUserAgrees)
{
    const fs::path movieFile = folder.path() / "captured.mov";
    const CFRef<QTMovie*> movie = CFRef<QTMovie*>::adopt(Make_Blank_Movie(movieFile, 600 * 600));
    USER_DATA_TEXT__Set_Movie_Text(movie->quickTimeMovie(), 0x43415032, cfText("2024-03-01 12:00:30.00 +0000").get());
    NSWindow* host = nullptr;
    WindowRef movieWindow = nullptr;
    ASSERT_EQ(Create_new_Source_Movie_Class_Window(movieWindow, host), 0);
    timeline.set_source_movie_window(movieWindow);
    timeline.Get_Source_Movie_Class()->qt_movie = movie;
    EXPECT_NE(listText().find("<SESSION_INFO>\r<start_time>2024-03-01 12:00:30.00 +0000</start_time>\r</SESSION_INFO>"),
              std::string::npos);

    EditList list;
    EditListFailure failure;
    ASSERT_TRUE(Read_XML_Edit_List("<file><SESSION_INFO><start_time>2024-03-01 12:00:00.00 +0000</start_time>"
                                   "</SESSION_INFO><ALL_INSTANCES>" + kGoodInstance + "</ALL_INSTANCES></file>",
                                   list, failure));
    auto& prompts = testsupport::scriptedPrompts();
    for (const int answer : {1, 0}) {   // No, then Yes
        prompts.reset();
        prompts.queueAnswer(answer);
        Time_Line__ target;
        target.set_source_movie_window(timeline.source_movie_window());
        SInt32 instances = 0, rows = 0;
        ASSERT_EQ(KQImportXML(list, target, nullptr, 1, 1, instances, rows), 1);
        target.set_source_movie_window(nullptr);
        ASSERT_EQ(prompts.shown().size(), 1u);
        EXPECT_EQ(prompts.shown()[0].alert.messageText, "Offset import times by -30 seconds.");
        const instance_STRUCT& r = *target.Get_instance_struct_Handle(1, 1);
        EXPECT_DOUBLE_EQ(r.start_time, answer == 0 ? -29 : 1);
    }
    NSWindow::fromWindowRef(timeline.source_movie_window())->close();
}

// The timeline's import shift moves every new instance; with dropping below zero on, a new one
// ending below 0 s after the shift is left out and an existing one ending below 0 s gains no label.
TEST_F(EditListTest, ImportShiftMovesNewInstancesAndDroppingLeavesOutThoseBelowZero)
{
    const auto element = [](const char* start, const char* end) {
        return std::string("<instance><start>") + start + "</start><end>" + end +
               "</end><code>Row</code><label><text>New</text></label></instance>";
    };
    EditList list;
    EditListFailure failure;
    ASSERT_TRUE(Read_XML_Edit_List("<file><ALL_INSTANCES>" + element("6", "15") + element("5", "25") +
                                       element("-8", "-6") + "</ALL_INSTANCES></file>",
                                   list, failure));
    struct Case {
        bool drop;
        std::vector<std::string> expected;
    };
    // The row is not sorted after the import: instances in the order they were added.
    for (const Case& c : {Case{true, {"Row -8--6.5", "Row -15-5 [New/]"}},
                          Case{false, {"Row -8--6.5 [New/]", "Row -14--5 [New/]", "Row -15-5 [New/]"}}}) {
        SCOPED_TRACE(c.drop);
        Time_Line__ target;
        target.Add_Row();
        target.Set_Row_Name_cf(1, cfText("Row").get(), 1);
        target.Add_Instance(1, -8, -6.5, 0, 0);   // already there at a listed start, below zero
        target.set_xml_import_time_shift(-20);
        target.set_drop_instances_below_zero(c.drop);
        SInt32 instances = 0, rows = 0;
        ASSERT_EQ(KQImportXML(list, target, nullptr, 1, 1, instances, rows), 1);
        EXPECT_EQ(describe(target), c.expected);
    }
}

TEST_F(EditListTest, TabSeparatedListBreaksEveryHundredLabels)
{
    rows(2);
    timeline.Set_Row_Name_cf(1, cfText("Kicks").get(), 1);
    const SInt32 many = add(2, 3725.5, 3726);
    for (int i = 0; i < 250; ++i)
        timeline.XLABEL__Add_CF_Array(2, many, cfText("L").get(), 1, 14, 0, nullptr, false);
    add(1, -2.5, 1);
    const std::string text = EDIT_LIST__Edit_List_Bytes(timeline);
    const std::string header = "start time\tend time\tcategory\tNth instance\t# descriptors\tdescriptors...\t\r";
    ASSERT_EQ(text.rfind(header, 0), 0u);
    std::string labels100;
    for (int i = 0; i < 100; ++i)
        labels100 += "L\t";
    const std::string expected = header + "00:00:00:00\t00:00:01:00\tKicks\t1\t0\t\r" +
                                 "01:02:05:50\t01:02:06:00\tcode 002\t1\t250\t" + labels100 + "\r\t\t\t\t\t" +
                                 labels100 + "\r\t\t\t\t\t" + labels100.substr(0, 100) + "\r";
    EXPECT_EQ(text, expected);
}

// The menu commands through scripted panels, on a registered timeline window.
class EditListCommandTest : public EditListTest {
protected:
    EditListCommandTest()
    {
        window = new NSWindow(NSMakeRect(0, 0, 300, 200), NSWindowStyleMaskTitled);
        timeline.set_ns_window(window);
        timeline.set_window_ref(window->windowRef_());
        WINDOW_LIST_PRV__Add_Window(window, TIMELINE_WINDOW, &timeline, TIMELINE_WINDOW);
        testsupport::scriptedPrompts().reset();
    }
    ~EditListCommandTest() override
    {
        WINDOW_LIST_PRV__Remove_Window(window);
        timeline.set_ns_window(nullptr);
        timeline.set_window_ref(nullptr);
        window->close();
    }
    fs::path captureTimeline(const std::string& id);
    NSWindow* window = nullptr;
};

TEST_F(EditListCommandTest, ExportsBothListsAndImportsIntoTheFrontTimeline)
{
    fill();
    auto& prompts = testsupport::scriptedPrompts();
    const fs::path xml = folder.path() / "Match.xml", tsv = folder.path() / "Match.xls";
    prompts.queueSavePanelAnswer({true, xml.string(), false});
    prompts.queueSavePanelAnswer({true, tsv.string(), false});
    XML__DoMenu_Export_List_to_file();
    DoMenu_Export_Edit_or_Data_List();
    ASSERT_EQ(prompts.shownPanels().size(), 2u);
    EXPECT_EQ(prompts.shownPanels()[0].request.requiredExtension, "xml");
    EXPECT_EQ(files_test::contentsOf(tsv), EDIT_LIST__Edit_List_Bytes(timeline));

    const std::vector<std::string> before = describe(timeline);
    timeline.Dispose_Rows();
    prompts.queueOpenPanelAnswer({true, xml.string()});
    XML__DoMenu_Import_file_to_TL();
    EXPECT_EQ(describe(timeline), before);
    EXPECT_EQ(timeline.changed_since_save(), 1);
    Rect content{};
    EXPECT_EQ(GetWindowBounds(timeline.window_ref(), kWindowContentRgn, &content), noErr);
    EXPECT_EQ(content.bottom - content.top, 300);
    EXPECT_EQ(prompts.unexpectedCount(), 0);
}

TEST_F(EditListTest, AListOpenedFromDiskFillsANewTimelineWindow)
{
    fill();
    const fs::path path = folder.path() / "Opened.XML";
    ASSERT_TRUE(Write_XML_Edit_List_File(timeline, path.string()));
    auto& prompts = testsupport::scriptedPrompts();
    prompts.reset();
    prompts.queueOpenPanelAnswer({});   // no movie linked
    EXPECT_EQ(KQOpenXML(path.string()), 0);
    const WindowRef window = Front_Window_Of_Type(TIMELINE_WINDOW);
    Time_Line__* opened = window ? Class_TiLi(window) : nullptr;
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(describe(*opened), describe(timeline));
    EXPECT_EQ(prompts.shown().size(), 0u);
    delete opened;   // its owner's disposal closes the window
}

// The filled timeline saved in a capture package "Match.WQpkg" with the unique id, in a window titled
// "Match": the package.
fs::path EditListCommandTest::captureTimeline(const std::string& id)
{
    fill();
    const fs::path package = folder.path() / "Match.WQpkg";
    fs::create_directories(package);
    const auto parent = CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(nullptr, cfText(package.string()).get(), kCFURLPOSIXPathStyle, true));
    timeline.timeline_file().url_parent_PATH_cf = CFStringCreateMutableCopy(nullptr, 0, CFURLGetString(parent.get()));
    Str255 bytes{};
    bytes[0] = static_cast<UInt8>(id.size());
    std::copy(id.begin(), id.end(), bytes + 1);
    timeline.set_unique_ID(bytes);
    window->setTitle(cfText("Match").get());
    return package;
}

// Edit lists asked for by capture: written into the timeline's folder, or the folder the
// preferences name, or beside the package; named by the preferences; unforced requests at most
// every 5 seconds.
TEST_F(EditListCommandTest, RequestsWriteTheEnabledListsWhereThePreferencesSay)
{
    const std::string id = "1234567890123";
    const fs::path package = captureTimeline(id);
    ScopedPreference xml{CFSTR("Edit_list"), CFSTR("Enable_timeline_share_xml_edit_list"), true};
    ScopedPreference tab{CFSTR("Edit_list"), CFSTR("Enable_timeline_share_excel_edit_list"), false};
    ScopedPreference beside{CFSTR("Edit_list"), CFSTR("Save_beside_package_after_capture_xml"), false};
    ScopedPreference titled{CFSTR("Edit_list"), CFSTR("Use_package_name_xml"), false};
    ScopedPreference name{CFSTR("Edit_list"), CFSTR("XML_file_name")};
    ScopedPreference directory{CFSTR("Edit_list"), CFSTR("Directory_for_timeline_share_xml_edit_list")};
    const std::string request = "Write XML edit list <Timeline_ID>" + id + "</Timeline_ID>";
    const std::string forced = request + " <FORCE>1</FORCE>";
    const std::string besideForced = forced + " <SAVE_BESIDE_PACKAGE_IF_REQUIRED>1</SAVE_BESIDE_PACKAGE_IF_REQUIRED>";
    struct Case {
        const char* what;
        std::function<void()> set;
        std::string message;
        fs::path written;   // empty: nothing
    };
    const Case cases[] = {
        {"the default folder \"Capture Package\"", [&] { directory.setString(CFSTR("Capture Package")); }, forced,
         package / "XML edit list.xml"},
        {"unforced within 5 s", [] {}, request, {}},
        {"unforced after 5 s", [&] { clock.advance(5.0); }, request, package / "XML edit list.xml"},
        {"a folder that does not exist", [&] { directory.setString(cfText((folder.path() / "gone").string()).get()); }, forced,
         package / "XML edit list.xml"},
        {"an existing folder", [&] { directory.setString(cfText(folder.path().string()).get()); }, forced,
         folder.path() / "XML edit list.xml"},
        {"beside the package without the preference", [&] { directory.setString(CFSTR("Capture Package")); }, besideForced,
         package / "XML edit list.xml"},
        {"beside the package", [&] { beside.setBool(true); }, besideForced, folder.path() / "XML edit list.xml"},
        {"a name of two characters", [&] { beside.setBool(false); name.setString(CFSTR("ab")); }, forced,
         package / "XML edit list.xml"},
        {"a name of its own", [&] { name.setString(CFSTR("List.xml")); }, forced, package / "List.xml"},
        {"the window's title", [&] { titled.setBool(true); }, forced, package / "Match.xml"},
        {"the tab-separated list too", [&] { xml.setBool(false); tab.setBool(true); }, forced, package / "Capture Edit List.xls"},
        {"another timeline", [] {}, "Write XML edit list <Timeline_ID>9999999999999</Timeline_ID> <FORCE>1</FORCE>", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const fs::path& place : {package, folder.path()})
            for (const char* file : {"XML edit list.xml", "List.xml", "Match.xml", "Capture Edit List.xls"})
                fs::remove(place / file);
        c.set();
        EXPECT_EQ(XML__Export__XML_or_EXCEL__Edit_list__for_Timeline_to_PACKAGE_during_capture__907(cfText(c.message).get()), 0);
        std::vector<fs::path> found;
        for (const fs::path& place : {package, folder.path()})
            for (const auto& entry : fs::directory_iterator(place))
                if (entry.is_regular_file())
                    found.push_back(entry.path());
        EXPECT_EQ(found, c.written.empty() ? std::vector<fs::path>{} : std::vector<fs::path>{c.written});
    }
    EXPECT_EQ(XML__Export__XML_or_EXCEL__Edit_list__for_Timeline_to_PACKAGE_during_capture__907(nullptr), -1);
}

// A list that capture cannot write is told in a notice that does not wait: once while it keeps
// failing, closed once the list is written again, told again at a later failure.
TEST_F(EditListCommandTest, AListThatCannotBeWrittenDuringCaptureIsNoticedUntilItIsWrittenAgain)
{
    const std::string id = "1234567890123";
    const fs::path package = captureTimeline(id);
    ScopedPreference xml{CFSTR("Edit_list"), CFSTR("Enable_timeline_share_xml_edit_list"), true};
    ScopedPreference tab{CFSTR("Edit_list"), CFSTR("Enable_timeline_share_excel_edit_list"), false};
    ScopedPreference name{CFSTR("Edit_list"), CFSTR("XML_file_name")};
    ScopedPreference directory{CFSTR("Edit_list"), CFSTR("Directory_for_timeline_share_xml_edit_list")};
    directory.setString(CFSTR("Capture Package"));
    const auto request = cfText("Write XML edit list <Timeline_ID>" + id + "</Timeline_ID> <FORCE>1</FORCE>");
    const fs::path list = package / "XML edit list.xml";
    auto& prompts = testsupport::scriptedPrompts();
    const auto write = [&] { XML__Export__XML_or_EXCEL__Edit_list__for_Timeline_to_PACKAGE_during_capture__907(request.get()); };

    fs::create_directory(list);   // a folder where the list goes
    write();
    write();
    ASSERT_EQ(prompts.notices().size(), 1u);
    EXPECT_EQ(prompts.notices()[0].messageText,
              "The file 'XML edit list.xml' could not be saved: it is a folder. Its previous version is unchanged.");
    EXPECT_EQ(prompts.openNoticeCount(), 1u);

    fs::remove(list);
    write();
    EXPECT_TRUE(fs::is_regular_file(list));
    EXPECT_EQ(prompts.openNoticeCount(), 0u);

    fs::remove(list);
    fs::create_directory(list);
    write();
    EXPECT_EQ(prompts.notices().size(), 2u);
    EXPECT_EQ(prompts.openNoticeCount(), 1u);
    fs::remove(list);
    write();
    EXPECT_EQ(prompts.shown().size(), 0u);   // nothing that waits for an answer
}

}  // namespace
