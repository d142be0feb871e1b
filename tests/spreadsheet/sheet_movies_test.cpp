// Movies made from a sorter's rows and the sorter's export to the owner's online service.
#include "tests/analysis/spreadsheet_fixture.h"

#include "core/window_services.h"
#include "core/window_types.h"
#include "movie/movie_display_state.h"
#include "movie/prep_items.h"
#include "moviemaking/export/export_list_window.h"
#include "objects/timeline_wrappers.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/number.h"
#include "platform/media/export/test_pattern_writer.h"
#include "platform/toolbox/events.h"
#include "timeline/blank_movie.h"
#include "model/timeline/time_line.h"
#include "ui/windows/front_windows.h"
#include "ui/windows/window_registry.h"

#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class SheetMovies : public SheetTest {
protected:
    // Columns: code, time reference, group "Players", flag, note. Rows Pass (0.2 to 0.6 s, players
    // A and B, flag Red, a note), pass (0.6 to 1.0 s) and Shot (1.0 to 1.4 s) of a 2 s movie.
    SheetMovies()
    {
        EXPECT_TRUE(platform::media::WriteTestPatternMovie((folder_ / "match.mov").string(), {32, 32, 25, 50}));
        sheet_ = &make(KQSpreadsheetType_Sorter, 0, 0, 1);
        code_ = sheet_->Add_Column_of_Type(kColumnCode);
        time_ = sheet_->Add_Column_of_Type(kColumnTimeReference);
        const SInt32 group = sheet_->Add_Column_of_Type(kColumnGroup);
        const SInt32 flag = sheet_->Add_Column_of_Type(kColumnInstanceFlag);
        const SInt32 note = sheet_->Add_Column_of_Type(kColumnTranscription);
        sheet_->Set_Column_Title(group, CFSTR("Players"));
        const struct {
            const char* code;
            double start, end;
        } rows[] = {{"Pass", 0.2, 0.6}, {"pass", 0.6, 1.0}, {"Shot", 1.0, 1.4}};
        for (const auto& r : rows) {
            sheet_->Add_Row_to_ALL_columns(1);
            const SInt32 row = sheet_->c_nu_Rows;
            sheet_->Set_Cell_To_CFString(code_, row, text(r.code).get());
            reference(row, (folder_ / "match.mov").string(), r.start, r.end);
        }
        sheet_->Set_Cell_To_CFString(group, 1, CFSTR("A\rB"));
        sheet_->Set_Cell_To_CFString(flag, 1, CFSTR("Red"));
        sheet_->Set_Cell_To_CFString(note, 1, CFSTR("long ball"));
    }
    ~SheetMovies() override
    {
        while (WindowRef window = Front_Window_Of_Type(MOVIE_DISPLAY_WINDOW))
            WINDOW__Close_Dispose_Window(window);
    }

    void reference(SInt32 row, const std::string& path, double start, double end)
    {
        SPREADSHEET_CELL_class__& cell = *sheet_->Get_CELL_Ptr(time_, row);
        cell.c_Movie_Reference = 1;
        cell.editDetails().c_Movie_Path = path;
        cell.editDetails().c_Movie_Start = start;
        cell.editDetails().c_Movie_End = end;
    }
    // The strings of the array; a nested array as its strings joined by "/".
    static std::vector<std::string> strings(CFArrayRef array)
    {
        std::vector<std::string> out;
        for (CFIndex i = 0; i < CFArrayGetCount(array); ++i) {
            const CFTypeRef value = CFArrayGetValueAtIndex(array, i);
            if (CFGetTypeID(value) != CFArrayGetTypeID()) {
                out.push_back(CFStringToUTF8(static_cast<CFStringRef>(value)));
                continue;
            }
            std::string joined;
            for (const std::string& part : strings(static_cast<CFArrayRef>(value)))
                joined += (joined.empty() ? "" : "/") + part;
            out.push_back(joined);
        }
        return out;
    }

    // A clip's list: its strings, and each list of strings joined by "/".
    static std::vector<std::string> strings(const ARRAY_Generic& list)
    {
        std::vector<std::string> out;
        for (SInt32 n = 1; n <= list.GArray_Nu_Items(); ++n) {
            if (CFStringRef string = list.GArray_Get_Item_cfStr_Ptr(n)) {
                out.push_back(CFStringToUTF8(string));
                continue;
            }
            std::string joined;
            for (const std::string& part : strings(list.GArray_Get_Item_CFMutableArrayRef_Ptr(n)))
                joined += (joined.empty() ? "" : "/") + part;
            out.push_back(joined);
        }
        return out;
    }

    SPREAD_SHEET_class__* sheet_ = nullptr;
    SInt32 code_ = 0;
    SInt32 time_ = 0;
};

TEST_F(SheetMovies, EveryReferenceRowIsAClipWithItsNameCountLabelsAndNote)
{
    PREP_ITEM__Super_Class__ list;
    ASSERT_EQ(sheet_->PREP_ITEM__Copy_Instance_Data_into_Preparation_Items(list, 0), 0);
    ASSERT_EQ(list.Nu_Items(), 3);
    const struct {
        double start, end;
        const char* name;
        SInt32 number;
        std::vector<std::string> labels, paths, notes;
    } expected[] = {
        {0.2, 0.6, "Pass", 1, {"A", "B", "Red"}, {"A/Players", "B/Players", "<flag>Red"}, {"long ball"}},
        {0.6, 1.0, "pass", 2, {}, {}, {""}},
        {1.0, 1.4, "Shot", 1, {}, {}, {""}},
    };
    for (SInt32 n = 1; n <= 3; ++n) {
        const PREP_Item___ITEM_class& item = *list.Item(n);
        const auto& e = expected[n - 1];
        EXPECT_DOUBLE_EQ(item.c_start_secs, e.start) << n;
        EXPECT_DOUBLE_EQ(item.c_end_secs, e.end) << n;
        EXPECT_EQ(CFStringToUTF8(item.c_row_Name_cf.get()), e.name) << n;
        EXPECT_EQ(item.c_instance_number, e.number) << n;
        EXPECT_EQ(strings(item.c_labels), e.labels) << n;
        EXPECT_EQ(strings(item.c_label_groups), e.paths) << n;
        EXPECT_EQ(strings(item.c_free_texts), e.notes) << n;
    }

    sheet_->Get_CELL_Ptr(code_, 3)->c_Selected = 1;
    PREP_ITEM__Super_Class__ selected;
    sheet_->PREP_ITEM__Copy_Instance_Data_into_Preparation_Items(selected, 1);
    ASSERT_EQ(selected.Nu_Items(), 1);
    EXPECT_DOUBLE_EQ(selected.Item(1)->c_start_secs, 1.0);
}

TEST_F(SheetMovies, ASelectedCellListingMovieTimesGivesAClipPerCompleteTime)
{
    const auto times = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    const auto moviePath = text((folder_ / "match.mov").string().c_str());
    const struct {
        double start, end;
        bool withEnd;
    } entries[] = {{0.1, 0.3, true}, {0.4, 0, false}, {0.5, 0.7, true}};
    for (const auto& e : entries) {
        const auto entry = CFRef<CFMutableDictionaryRef>::adopt(
            CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
        const auto start = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberDoubleType, &e.start));
        const auto end = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberDoubleType, &e.end));
        CFDictionarySetValue(entry.get(), CFSTR("start_time"), start.get());
        if (e.withEnd)
            CFDictionarySetValue(entry.get(), CFSTR("end_time"), end.get());
        CFDictionarySetValue(entry.get(), CFSTR("movie_path"), moviePath.get());
        CFArrayAppendValue(times.get(), entry.get());
    }
    SPREADSHEET_CELL_class__& cell = *sheet_->Get_CELL_Ptr(code_, 2);
    cell.editDetails().c_Movie_Times = times;
    cell.editDetails().c_Movie_Path = "/elsewhere/old.mov";
    cell.c_Selected = 1;

    PREP_ITEM__Super_Class__ list;
    sheet_->PREP_ITEM__Copy_Instance_Data_into_Preparation_Items(list, 1);
    ASSERT_EQ(list.Nu_Items(), 2);
    EXPECT_DOUBLE_EQ(list.Item(1)->c_start_secs, 0.1);
    EXPECT_DOUBLE_EQ(list.Item(2)->c_end_secs, 0.7);
    EXPECT_EQ(cell.details().c_Movie_Path, (folder_ / "match.mov").string());
}

TEST_F(SheetMovies, TheMovieButtonShowsTheRowsOneAfterTheOtherAndKeepsTheirTimelineForTheExport)
{
    sheet_->Do_Ribbon_Button(2, 0);
    const WindowRef window = Front_Window_Of_Type(MOVIE_DISPLAY_WINDOW);
    const Movie_Display_State* display = Movie_Display_State_of_Window(window);
    ASSERT_NE(display, nullptr);
    EXPECT_NEAR(static_cast<double>(GetMovieDuration(display->q_Movie_MD)) / GetMovieTimeScale(display->q_Movie_MD),
                1.2, 0.05);
    EXPECT_EQ(display->fenwy_Export_Source_Window, sheet_->window_ref);
    ASSERT_NE(display->fenwy_Export_XML, nullptr);
    const std::string xml(reinterpret_cast<const char*>(CFDataGetBytePtr(display->fenwy_Export_XML.get())),
                          static_cast<std::size_t>(CFDataGetLength(display->fenwy_Export_XML.get())));
    EXPECT_NE(xml.find("Pass"), std::string::npos);
}

TEST_F(SheetMovies, ADoubleClickOnARowNumberPlaysTheSelectedRows)
{
    sheet_->Select_Row(1, true);
    const Rect third = sheet_->Get_Row_Number_Rect(3);
    const Point inThird{static_cast<SInt16>((third.top + third.bottom) / 2), static_cast<SInt16>((third.left + third.right) / 2)};
    sheet_->Handle_Click_in_Row_Number(3, inThird, shiftKey, 2);
    const WindowRef window = Front_Window_Of_Type(MOVIE_DISPLAY_WINDOW);
    const Movie_Display_State* display = Movie_Display_State_of_Window(window);
    ASSERT_NE(display, nullptr) << "the rows play in a movie display";
    EXPECT_NEAR(static_cast<double>(GetMovieDuration(display->q_Movie_MD)) / GetMovieTimeScale(display->q_Movie_MD),
                1.2, 0.05) << "rows 1 to 3, one after the other";
}

TEST_F(SheetMovies, RowsWithMissingMoviesAreToldOnceAndAnExportWithoutTheirMovieIsRefused)
{
    reference(1, (folder_ / "gone1.mov").string(), 0.2, 0.6);
    reference(2, (folder_ / "gone2.mov").string(), 0.6, 1.0);
    reference(3, (folder_ / "gone3.mov").string(), 1.0, 1.4);
    NSWindow* other = nullptr;
    WindowRef otherRef = nullptr;
    ASSERT_EQ(MOVIE__Create_new_Movie_Display_Class_Window(other, otherRef, 0), 0);
    QTMovie* unrelated = Make_Blank_Movie(folder_ / "other.mov", 600);
    Movie_Display_State_of_Window(otherRef)->QTMOVIE__Attach_Movie_to_Window(unrelated, nullptr, 0);
    CFRelease(unrelated);
    auto& prompts = testsupport::scriptedPrompts();
    prompts.queueAnswer(0);
    sheet_->Do_Ribbon_Button(kRibbonFenwyExport, 0);
    ASSERT_EQ(prompts.shown().size(), 3u);
    EXPECT_NE(prompts.shown()[1].alert.messageText.find("gone1.mov' for row 1."), std::string::npos);
    EXPECT_EQ(prompts.shown()[2].alert.messageText, "Error exporting to Fenwy");
    EXPECT_EQ(prompts.shown()[2].alert.informativeText, "Error creating movie from Sorter");
    EXPECT_TRUE(prompts.shownPanels().empty());
}

TEST_F(SheetMovies, TheFenwyButtonSendsTheRowsMovieWithTheTimelineOfItsClips)
{
    auto& prompts = testsupport::scriptedPrompts();
    prompts.queueAnswer(0);
    prompts.queueSavePanelAnswer({true, (folder_ / "Export").string()});
    sheet_->Do_Ribbon_Button(kRibbonFenwyExport, 0);
    // The export ends once the archive is packed and its folder removed; a test that ended sooner
    // would leave that removal to strike the folder of a later export of the same name.
    ASSERT_TRUE(testsupport::runUntil(
        [&] { return fs::exists(folder_ / "Export.gzzip") && !fs::exists(folder_ / "Export"); }, 60));
    // The list of exports shows itself a moment after the export was added to it.
    KQExportListWindowController* exports = KQExportListWindowController::existingSharedManager();
    ASSERT_NE(exports, nullptr);
    EXPECT_TRUE(testsupport::runUntil([&] { return exports->window()->isVisible(); }));

    const std::string script = "import sys, zipfile, json\n"
                               "z = zipfile.ZipFile(sys.argv[1])\n"
                               "print(sorted(n.split('/', 1)[1] for n in z.namelist()))\n"
                               "print(json.loads(z.read('Export/metadata.json'))[0]['quillmatchExportSource'])\n"
                               "x = z.read('Export/files/Export.xml').decode()\n"
                               "print(x.count('<instance>'), 'Pass' in x, 'Shot' in x, 'Players' in x)\n";
    EXPECT_EQ(testsupport::commandOutput("python3 -c \"" + script + "\" '" + (folder_ / "Export.gzzip").string()
                                         + "' 2>&1"),
              "['', 'files/', 'files/Export.mov', 'files/Export.xml', 'metadata.json']\n"
              "sorter\n"
              "3 True True True\n");
    const Movie_Display_State* display = Movie_Display_State_of_Window(Front_Window_Of_Type(MOVIE_DISPLAY_WINDOW));
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->fenwy_Export_Source_Window, sheet_->window_ref);
}

TEST_F(SheetMovies, TheExportIsNamedAfterTheSorterOrTheFrontTimelineWhileTheSorterKeepsItsDefaultTitle)
{
    KQTimelineWrapper* front = KQTimelineWrapper::createNewTimeline();
    Time_Line__* timeline = front->timeline();
    std::ignore = SetWindowTitleWithCFString(timeline->window_ref(), CFSTR("Match 7"));
    ShowWindow(timeline->window_ref());
    SelectWindow(timeline->window_ref());
    const struct {
        const char* sorterTitle;
        const char* proposed;
    } cases[] = {{"Sorter", "FenwyExport-Match 7"}, {"Attack", "FenwyExport-Attack"}};
    auto& prompts = testsupport::scriptedPrompts();
    for (const auto& c : cases) {
        std::ignore = SetWindowTitleWithCFString(sheet_->window_ref, text(c.sorterTitle).get());
        prompts.reset();
        prompts.queueAnswer(0);
        sheet_->Do_Ribbon_Button(kRibbonFenwyExport, 0);   // the save panel is cancelled
        ASSERT_EQ(prompts.shownPanels().size(), 1u) << c.sorterTitle;
        EXPECT_EQ(prompts.shownPanels()[0].request.proposedName, c.proposed);
    }
    timeline->set_changed_since_save(0);
    WINDOW__Close_Dispose_Window(timeline->window_ref());
}

TEST_F(SheetMovies, AMovieWithoutVideoFramesEndsTheExportWithAnError)
{
    NSWindow* window = nullptr;
    WindowRef ref = nullptr;
    ASSERT_EQ(MOVIE__Create_new_Movie_Display_Class_Window(window, ref, 0), 0);
    QTMovie* blank = Make_Blank_Movie(folder_ / "blank.mov", 600);
    Movie_Display_State* display = Movie_Display_State_of_Window(ref);
    display->QTMOVIE__Attach_Movie_to_Window(blank, nullptr, 0);
    CFRelease(blank);
    display->fenwy_Export_Source_Window = sheet_->window_ref;

    auto& prompts = testsupport::scriptedPrompts();
    prompts.queueAnswer(0);
    sheet_->Do_Ribbon_Button(kRibbonFenwyExport, 0);
    ASSERT_EQ(prompts.shown().size(), 2u);
    EXPECT_EQ(prompts.shown()[1].alert.messageText, "The Sorter does not have any attached video");
    EXPECT_EQ(prompts.shown()[1].alert.informativeText, "Please add rows with attached video and try to export again");
    EXPECT_TRUE(prompts.shownPanels().empty());
    EXPECT_EQ(Front_Window_Of_Type(MOVIE_DISPLAY_WINDOW), ref) << "no movie was made";
}

}  // namespace
