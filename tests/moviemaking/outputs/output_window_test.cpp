// The output window: its sections cut into printed pages, and the frequency statistics report of a
// coded timeline as a section, as a file, and printed.
#include "core/resource_pictures.h"
#include "core/window_types.h"
#include "model/timeline/instance.h"
#include "model/timeline/rows.h"
#include "model/timeline/time_line.h"
#include "moviemaking/export/services.h"
#include "moviemaking/outputs/frequency_report.h"
#include "moviemaking/outputs/output_producers.h"
#include "moviemaking/outputs/output_window.h"
#include "platform/appkit/image.h"
#include "platform/appkit/services/pasteboard.h"
#include "ui/pasteboard_types.h"
#include "platform/appkit/views/container_views.h"
#include "platform/appkit/printing.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/appkit/views/view.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/cf.h"
#include "spreadsheet/printing.h"
#include "support/environment.h"
#include "support/scoped_preference.h"
#include "ui/windows/front_windows.h"
#include "ui/windows/window_registry.h"
#include "support/cf_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <variant>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

using testsupport::cfText;

namespace {

std::vector<OutputSection> sectionsOf(std::initializer_list<std::pair<SInt16, SInt16>> sizes)
{
    std::vector<OutputSection> sections;
    for (const auto& [height, width] : sizes) {
        OutputSection section;
        section.extent = {0, 0, height, width};
        sections.push_back(std::move(section));
    }
    return sections;
}

TEST(OutputPages, SectionsAreCutIntoBandsAndPagesRowByRowLeftToRight)
{
    struct Case {
        const char* what;
        std::vector<OutputSection> sections;
        SInt32 page;
        OutputPage expected;
    };
    const std::vector<Case> cases{
        {"two small sections share a page", sectionsOf({{100, 200}, {150, 200}}), 1, {1, {0, 0, 500, 400}, 1, 2}},
        {"a section that does not fit starts the next band", sectionsOf({{300, 200}, {300, 200}}), 2, {2, {0, 0, 500, 400}, 2, 2}},
        {"a tall section is a band of its own, two pages high", sectionsOf({{50, 100}, {900, 100}}), 3,
         {3, {500, 0, 1000, 400}, 2, 2}},
        {"a wide band is two pages across, left then right", sectionsOf({{100, 700}}), 2, {2, {0, 400, 500, 800}, 1, 1}},
        {"page 0 gives only the total", sectionsOf({{100, 200}}), 0, {1, {}, 0, 0}},
        {"a page past the last gives only the total", sectionsOf({{100, 200}}), 2, {1, {}, 0, 0}},
        {"no sections, no pages", {}, 1, {0, {}, 0, 0}},
    };
    for (const Case& c : cases) {
        const OutputPage page = Output_Page_Query(c.sections, c.page, 400, 500);
        EXPECT_EQ(page.total, c.expected.total) << c.what;
        EXPECT_EQ(page.first, c.expected.first) << c.what;
        EXPECT_EQ(page.last, c.expected.last) << c.what;
        EXPECT_EQ((std::vector<SInt16>{page.rect.top, page.rect.left, page.rect.bottom, page.rect.right}),
                  (std::vector<SInt16>{c.expected.rect.top, c.expected.rect.left, c.expected.rect.bottom, c.expected.rect.right}))
            << c.what;
    }
}

std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class FrequencyReport : public testing::Test {
protected:
    FrequencyReport()
    {
        const Rect bounds{50, 50, 450, 850};
        WindowRef createdWindow = nullptr;
        EXPECT_EQ(CreateNewWindow(kDocumentWindowClass, kWindowNoAttributes, &bounds, &createdWindow), noErr);
        timeline.set_window_ref(createdWindow);
        WINDOW_LIST_PRV__Add_Window(timeline.window_ref(), TIMELINE_WINDOW, &timeline, TIMELINE_WINDOW);
        std::ignore = SetWindowTitleWithCFString(timeline.window_ref(), CFSTR("Final"));
        ShowWindow(timeline.window_ref());
        while (timeline.Number_Code_Rows() < 3)
            timeline.Add_Row();
        timeline.Set_Row_Name_cf(1, cfText("Attack").get(), 1);
        timeline.Set_Row_Name_cf(2, cfText("Defence").get(), 1);
        timeline.Set_Row_Name_cf(3, cfText("Corner").get(), 1);
        timeline.Add_Instance(1, 10, 14, 0, 0);
        timeline.Add_Instance(1, 20, 22, 0, 0);
        timeline.Add_Instance(2, 30, 31.5, 0, 0);
        std::filesystem::create_directories(folder);
        testsupport::scriptedPrompts().reset();
    }
    ~FrequencyReport() override
    {
        while (WindowRef output = Front_Window_Of_Type(OUTPUT_WINDOW))
            NSWindow::fromWindowRef(output)->close();
        WINDOW_LIST_PRV__Remove_Window(timeline.window_ref());
        std::filesystem::remove_all(folder);
        testsupport::scriptedPrompts().reset();
    }

    NSAutoreleasePool pool;
    Time_Line__ timeline;
    std::filesystem::path folder = std::filesystem::temp_directory_path() / ("frequency-" + std::to_string(::getpid()));
};

TEST_F(FrequencyReport, RowsCountVisibleInstancesWithTotalMeanAndNoShareWithoutDuration)
{
    const std::vector<FrequencyRow> rows = Frequency_Rows(timeline, true);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].count, 2);
    EXPECT_DOUBLE_EQ(rows[0].total, 6);
    EXPECT_DOUBLE_EQ(rows[0].mean, 3);
    EXPECT_EQ(rows[2].count, 0);
    EXPECT_DOUBLE_EQ(rows[2].mean, 0);
    for (const FrequencyRow& row : rows)
        EXPECT_DOUBLE_EQ(row.share, 0) << "a timeline of duration 0";

    timeline.Get_Handle_to_row_struct(2)->selected = 1;
    const std::vector<FrequencyRow> selected = Frequency_Rows(timeline, false);
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(CFStringToUTF8(selected[0].name.get()), "Defence");
}

TEST_F(FrequencyReport, TheExportFileIsTabSeparatedAndReplacesAnOlderLongerFile)
{
    const auto path = folder / "Frequencies";
    std::ofstream(path) << std::string(5000, 'x');
    const char* header = "Statistics for \tFinal.\rNumber of rows: \t3\r\rName\tcount\ttotal time\t%\tmean time\r";
    struct Case {
        bool spaced;   // the edit list preference that keeps a space before and after each time
        std::string rows;
    } cases[] = {
        {false, "Attack\t2\t00:00:06.00\t0.00\t00:00:03.00\r"
                "Defence\t1\t00:00:01.50\t0.00\t00:00:01.50\r"
                "Corner\t0\t00:00:00.00\t0.00\t00:00:00.00\r"},
        {true, "Attack\t2\t 00:00:06.00 \t0.00\t 00:00:03.00 \r"
               "Defence\t1\t 00:00:01.50 \t0.00\t 00:00:01.50 \r"
               "Corner\t0\t 00:00:00.00 \t0.00\t 00:00:00.00 \r"},
    };
    for (const Case& c : cases) {
        const ScopedPreference spaces(CFSTR("Edit_list"), CFSTR("Add_a_space_at_the_start_and_end_of_timecodes"), c.spaced);
        ASSERT_EQ(Do_Statistics_Frequency_to_Excel_Aux(path.string(), timeline.window_ref(), true), 0);
        EXPECT_EQ(readFile(path), header + c.rows) << "spaced " << c.spaced;
    }
}

TEST_F(FrequencyReport, TheMenuCommandDrawsASectionWithItsTableTextAndPrintsIt)
{
    SInt32 allRows = 1, toExcel = 0;
    testsupport::scriptedPrompts().queueAnswer(0);
    ASSERT_EQ(DoMenu_Statistics_Frequency(allRows, toExcel), 0);
    OUTPUT_Class__* output = OUTPUT_Class__::of(Front_Window_Of_Type(OUTPUT_WINDOW));
    ASSERT_NE(output, nullptr);
    ASSERT_EQ(output->Section_Count(), 1);
    const OutputSection& section = *output->Section(1);
    EXPECT_EQ(section.type, kOutputSectionFrequencyStatistics);
    EXPECT_EQ(section.text,
              "Statistics for\tFinal.\rNumber of rows\t3\r\rName\tcount\ttotal time\t%\tmean time"
              "\rAttack\t2\t00:00:06.00\t0.00\t00:00:03.00"
              "\rDefence\t1\t00:00:01.50\t0.00\t00:00:01.50"
              "\rCorner\t0\t00:00:00.00\t0.00\t00:00:00.00");
    EXPECT_GT(section.height(), 5 * 12);
    ASSERT_NE(output->Table_Text_At(10, section.height() / 2), nullptr);
    EXPECT_EQ(*output->Table_Text_At(10, section.height() / 2), section.text) << "the text that Copy table as text copies";
    EXPECT_EQ(output->Table_Text_At(10, section.height() + 5), nullptr);
    ASSERT_NE(output->Table_Text_At(0, 0), nullptr);
    Clear_Scrap_Carbon();
    auto* scroll = static_cast<NSScrollView*>(NSWindow_contentView(NSWindow::fromWindowRef(output->window())));
    ASSERT_NE(scroll, nullptr);
    scroll->documentView()->tryToPerform_with(CFSTR("copyTableAsText:"), nullptr);
    const CFRef<CFStringRef> copied = Copy_Scrap_Text();
    ASSERT_TRUE(copied) << "Copy table as text puts the table on an empty clipboard";
    EXPECT_EQ(CFStringToUTF8(copied.get()), section.text);

    const auto pdf = folder / "report.pdf";
    platform::setPrintDialog([pdf](platform::PrintDialogChoice& choice) {
        choice.pdfFile = pdf.string();
        return true;
    });
    DoMenu_Do_Print();
    platform::setPrintDialog([](platform::PrintDialogChoice&) { return false; });
    const std::string command = "pdftotext -layout '" + pdf.string() + "' -";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string text;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        text.append(buffer, n);
    ::pclose(pipe);
    for (const char* expected : {"Statistics for", "Final", "Attack", "Defence", "00:00:06.00", "mean time"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " in\n" << text;
}

TEST_F(FrequencyReport, CopyPutsTheSelectedAreaOnTheClipboardAndAskForOneWithoutIt)
{
    SInt32 allRows = 1, toExcel = 0;
    testsupport::scriptedPrompts().queueAnswer(0);
    ASSERT_EQ(DoMenu_Statistics_Frequency(allRows, toExcel), 0);
    OUTPUT_Class__& output = *OUTPUT_Class__::of(Front_Window_Of_Type(OUTPUT_WINDOW));
    for (const Rect unselected : {Rect{-1000, -1000, -1000, -1000}, Rect{-10, -10, -10, -10}}) {
        output.c_selection = unselected;
        testsupport::scriptedPrompts().queueAnswer(0);
        EXPECT_EQ(output.Do_Output_Copy(), 1);
        ASSERT_FALSE(testsupport::scriptedPrompts().shown().empty());
        EXPECT_NE(testsupport::scriptedPrompts().shown().back().alert.messageText.find("Select an area to copy"), std::string::npos);
    }
    output.c_selection = {0, 0, 40, 120};
    ASSERT_EQ(output.Do_Output_Copy(), 0);
    CGImageRef picture = platform::newImageFromPasteboard(NSPasteboard::generalPasteboard());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(CGImageGetWidth(picture), 120u);
    EXPECT_EQ(CGImageGetHeight(picture), 40u);
    CGImageRelease(picture);
}

TEST_F(FrequencyReport, ChoosingTheFileWritesTheSelectedRowsAndKeepsTheChoice)
{
    timeline.Get_Handle_to_row_struct(2)->selected = 1;
    const auto path = folder / "Chosen";
    SInt32 allRows = 1, toExcel = 0;
    platform::AccessoryControl selectedRows, file;
    selectedRows.choice = 1;
    file.choice = 1;
    testsupport::scriptedPrompts().queueAnswer(0);
    testsupport::scriptedPrompts().queueAccessoryValues({selectedRows, file});
    testsupport::scriptedPrompts().queueSavePanelAnswer({true, path.string()});
    ASSERT_EQ(DoMenu_Statistics_Frequency(allRows, toExcel), 0);
    EXPECT_EQ(allRows, 0);
    EXPECT_EQ(toExcel, 1);
    // The times keep their spaces by default.
    EXPECT_EQ(readFile(path), "Statistics for \tFinal.\rNumber of rows: \t3\r\rName\tcount\ttotal time\t%\tmean time\r"
                              "Defence\t1\t 00:00:01.50 \t0.00\t 00:00:01.50 \r");
    EXPECT_EQ(Front_Window_Of_Type(OUTPUT_WINDOW), nullptr);
}

TEST_F(FrequencyReport, ACancelledDialogOrNoTimelineWritesNothing)
{
    SInt32 allRows = 1, toExcel = 0;
    testsupport::scriptedPrompts().queueAnswer(1);
    EXPECT_EQ(DoMenu_Statistics_Frequency(allRows, toExcel), 2);
    EXPECT_EQ(Front_Window_Of_Type(OUTPUT_WINDOW), nullptr);

    WINDOW_LIST_PRV__Remove_Window(timeline.window_ref());
    testsupport::scriptedPrompts().queueAnswer(0);
    EXPECT_EQ(DoMenu_Statistics_Frequency(allRows, toExcel), 2);
    EXPECT_EQ(Front_Window_Of_Type(OUTPUT_WINDOW), nullptr);
}

}  // namespace

namespace {

// The blank plot: three framed squares and two crossed lines of a 20-pixel pen, 300 x 300, given a
// timeline window; the quick tips: the title and the eight headings, the window titled "Tips".
TEST_F(FrequencyReport, TheBlankPlotAndTheQuickTipsRecordTheirSections)
{
    ASSERT_EQ(DoMenu_Output_Blank_Plot(), 0);
    OUTPUT_Class__* output = OUTPUT_Class__::of(Front_Window_Of_Type(OUTPUT_WINDOW));
    ASSERT_TRUE(output);
    ASSERT_EQ(output->Section_Count(), 1);
    const OutputSection& plot = *output->Section(1);
    int frames = 0, wideLines = 0;
    for (const auto& item : plot.picture.items) {
        frames += std::holds_alternative<OutputPicture::Frame>(item);
        if (const auto* line = std::get_if<OutputPicture::Line>(&item))
            wideLines += line->penSize == 20;
    }
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(wideLines, 2);
    EXPECT_GE(plot.width(), 300);
    EXPECT_GE(plot.height(), 300);

    ASSERT_EQ(DoMenu_Output_Tips(), 0);
    ASSERT_EQ(output->Section_Count(), 2);
    std::vector<std::string> texts;
    for (const auto& item : output->Section(2)->picture.items)
        if (const auto* shown = std::get_if<OutputPicture::Text>(&item))
            texts.push_back(CFStringToUTF8(shown->text.get()));
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.front(), "              QUICK TIPS:");
    EXPECT_EQ(std::count_if(texts.begin(), texts.end(), [](const std::string& t) { return !t.empty() && t.back() == ':'; }), 9);
    // The speed control's picture below its line, 9 pixels in; the next heading below the picture.
    const auto& items = output->Section(2)->picture.items;
    const auto picture = std::find_if(items.begin(), items.end(), [](const auto& item) {
        return std::holds_alternative<OutputPicture::Picture>(item);
    });
    ASSERT_NE(picture, items.end());
    const auto& speed = std::get<OutputPicture::Picture>(*picture);
    EXPECT_EQ(speed.id, 7010);
    EXPECT_EQ(speed.top_left.h, 9);
    const auto& before = std::get<OutputPicture::Text>(*(picture - 1));
    EXPECT_EQ(CFStringToUTF8(before.text.get()), "   Double click on the speed control to reset it to zero.");
    EXPECT_GT(speed.top_left.v, before.baseline.v);
    const auto& after = std::get<OutputPicture::Text>(*(picture + 1));
    EXPECT_GT(after.baseline.v, speed.top_left.v + Get_Picture_Rect(7010).bottom);
    CFStringRef title = nullptr;
    EXPECT_EQ(CopyWindowTitleAsCFString(output->window(), &title), noErr);
    EXPECT_EQ(CFStringToUTF8(CFRef<CFStringRef>::adopt(title).get()), "Tips");

    WINDOW_LIST_PRV__Remove_Window(timeline.window_ref());
    testsupport::scriptedPrompts().reset();
    EXPECT_EQ(Do_Blank_Plot(*output), -1);
    EXPECT_EQ(output->Section_Count(), 2) << "no timeline window: nothing drawn";
    ASSERT_EQ(testsupport::scriptedPrompts().shown().size(), 1u);
    EXPECT_EQ(testsupport::scriptedPrompts().shown()[0].alert.messageText, "Could not find a Timeline window.");
    WINDOW_LIST_PRV__Add_Window(timeline.window_ref(), TIMELINE_WINDOW, &timeline, TIMELINE_WINDOW);
}

// The video capture device information: the device's name, and with a video channel its three
// rectangles, each as sides then size, a failed reading marked before its rectangle.
TEST_F(FrequencyReport, TheVideoCaptureDeviceInformationShowsTheNameAndTheChannelRectangles)
{
    const auto textsOfLastSection = [](OUTPUT_Class__& output) {
        std::vector<std::string> texts;
        for (const auto& item : output.Section(output.Section_Count())->picture.items)
            if (const auto* shown = std::get_if<OutputPicture::Text>(&item))
                texts.push_back(CFStringToUTF8(shown->text.get()));
        return texts;
    };
    auto& reader = movieMakingServices().videoCaptureDevice;
    const auto kept = reader;
    reader = nullptr;
    ASSERT_EQ(DoMenu_Output_Video_Card_Information(), 0);
    OUTPUT_Class__* output = OUTPUT_Class__::of(Front_Window_Of_Type(OUTPUT_WINDOW));
    ASSERT_TRUE(output);
    EXPECT_EQ(textsOfLastSection(*output), (std::vector<std::string>{"Video capture device:  ", " (video device not found)"}));

    reader = [] {
        VideoCaptureDeviceFacts device;
        device.name = "Card A";
        device.hasChannel = true;
        device.sourceBoundsError = -1;
        device.sourceBounds = Rect{0, 0, 480, 720};
        device.videoRect = Rect{10, 20, 250, 380};
        device.channelBounds = Rect{0, 0, 240, 320};
        return device;
    };
    ASSERT_EQ(DoMenu_Output_Video_Card_Information(), 0);
    reader = kept;
    EXPECT_EQ(textsOfLastSection(*output),
              (std::vector<std::string>{"Video capture device:  ", "Card A", "Video source bounds: ", "Error getting source bounds.",
                                        "Left: 0   Right: 720   Top: 0   Bottom: 480", "Width: 720   Height: 480", "Video rect: ",
                                        "Left: 20   Right: 380   Top: 10   Bottom: 250", "Width: 360   Height: 240",
                                        "Video channel bounds: ", "Left: 0   Right: 320   Top: 0   Bottom: 240",
                                        "Width: 320   Height: 240"}));
}

}  // namespace
