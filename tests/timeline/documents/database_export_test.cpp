// Appending a timeline's selected instances, with their footage, to a database package.
#include "timeline/documents/database_export.h"
#include "timeline/documents/database_from_list.h"

#include "analysis/search_window.h"
#include "spreadsheet/sheet_fill.h"
#include "spreadsheet/spread_sheet.h"
#include "core/files/file_paths.h"
#include "core/window_services.h"
#include "moviemaking/making/database_list.h"
#include "moviemaking/making/database_parts.h"
#include "movie/prep_items.h"
#include "movie/qtmovie_files.h"
#include "moviewindow/source/source_movie_window.h"
#include "platform/media/movie.h"
#include "platform/media/export/test_pattern_writer.h"
#include "support/environment.h"
#include "timeline/documents/complete_opening.h"
#include "timeline/documents/new_database.h"
#include "timeline/documents/saving.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "timeline/documents/window_closing.h"
#include "timeline/package_panel_fixture.h"
#include "timeline/visible_times.h"
#include "timeline/window/timeline_view.h"
#include "timeline/window/timeline_window.h"
#include "ui/windows/window_registry.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr double kFrameTolerance = 0.08;
const std::string kUpdated = "The database has been updated.";

void expectTimes(const InstanceTimes& times, const InstanceTimes& expected)
{
    ASSERT_EQ(times.size(), expected.size());
    for (std::size_t i = 0; i < times.size(); ++i) {
        EXPECT_NEAR(times[i].first, expected[i].first, 1e-6) << i;
        EXPECT_NEAR(times[i].second, expected[i].second, 1e-6) << i;
    }
}

double movieSeconds(const fs::path& path)
{
    Movie movie = nullptr;
    if (NewMovieFromPath(path.string(), &movie) != noErr || !movie)
        return -1;
    const double seconds = static_cast<double>(GetMovieDuration(movie)) / GetMovieTimeScale(movie);
    DisposeMovie(movie);
    return seconds;
}

FSRef fileRefOf(const fs::path& path)
{
    FSRef ref{};
    FILE__Copy_NSString_to_FSRef(files_test::cf(path.string()).get(), &ref);
    return ref;
}

class DatabaseExport : public PackagePanelTest {
public:
    DatabaseExport()
    {
        g_PREFERENCE_remember__Clipwright_Type = kDatabaseExportStandalone;
        platform::media::TestPattern pattern;
        pattern.frameCount = 25 * 20;   // 20 s
        EXPECT_TRUE(platform::media::WriteTestPatternMovie((folder_.path() / "match.mov").string(), pattern));
        NSWindow* host = nullptr;
        window_ = Create_new_TIMELINE_Window(0, host);
        timeline_ = Class_TiLi(window_);
        std::ignore = SetWindowTitleWithCFString(window_, CFSTR("Match"));
        NSWindow* movieHost = nullptr;
        WindowRef movieWindow = nullptr;
        Create_new_Source_Movie_Class_Window(movieWindow, movieHost);
        timeline_->set_source_movie_window(movieWindow);
        const FSRef movie = fileRefOf(folder_.path() / "match.mov");
        timeline_->Get_Source_Movie_Class()->qt_movie = CFRef<QTMovie*>::retain(QTMOVIE__Open_Movie_from_Disk(&movie, 1));
        Initialise_Code_Instance_Attached_Movie_Times(*timeline_);
        for (int i = 0; i < 2; ++i)
            timeline_->Add_Row();
        timeline_->Set_Row_Name_cf(1, CFSTR("Pass"), 1);
        timeline_->Set_Row_Name_cf(2, CFSTR("Shot"), 1);
        select(1, timeline_->Add_Instance(1, 2, 5, 0, 0));
        select(2, timeline_->Add_Instance(2, 10, 12, 0, 0));
        timeline_->Add_Instance(1, 15, 16, 0, 0);
    }
    ~DatabaseExport() override
    {
        for (Time_Line__* timeline : Open_Timelines())
            if (timeline->source_movie_window() && IsValidWindowPtr(timeline->source_movie_window()))
                WINDOW__Close_Dispose_Window(timeline->source_movie_window());
    }

    void select(SInt32 row, SInt32 instance) { timeline_->Get_instance_struct_Handle(row, instance)->selected = 1; }

    // A new database package "DB.WQpkg" in the test folder, made as the New > Database command does.
    fs::path makeDatabase(const std::string& name = "DB.WQpkg")
    {
        answerPanel(name);
        DATABASE__Create_New_Empty_Data_Base(0);
        return folder_.path() / name;
    }

    // The database chooser's answer: the package (cancelled when empty), keeping the export kind.
    void choose(const fs::path& package)
    {
        platform::OpenPanelAnswer answer;
        answer.confirmed = !package.empty();
        answer.path = package.string();
        platform::AccessoryControl kinds;
        kinds.kind = platform::AccessoryControl::Kind::radioGroup;
        kinds.choice = DATABASE__Export_Movie_Kind() - kDatabaseExportStandalone;
        answer.accessory = {kinds};
        prompts().queueOpenPanelAnswer(answer);
    }

    // Runs the export with Yes to its question and waits for the closing message; the database's
    // timeline, reopened in front.
    Time_Line__* exportAndWait(const fs::path& package)
    {
        choose(package);
        prompts().queueAnswer(0);   // Yes
        prompts().queueAnswer(0);   // the closing message
        const std::size_t before = prompts().shown().size();
        EXPECT_EQ(timeline_->DATABASE_Export_To(), 0);
        EXPECT_TRUE(testsupport::runUntil([&] { return prompts().shown().size() == before + 2 && lastAlert() == kUpdated; },
                                          20 * testsupport::kSlowdown));
        for (Time_Line__* timeline : Open_Timelines())
            if (timeline != timeline_)
                return timeline;
        return nullptr;
    }

    std::string lastAlert() const
    {
        return prompts().shown().empty() ? std::string() : prompts().shown().back().alert.messageText;
    }

    WindowRef window_ = nullptr;
    Time_Line__* timeline_ = nullptr;
};

TEST_F(DatabaseExport, SelectedInstancesAndTheirFootageAreAppendedAndASecondExportAppendsAfterThem)
{
    const fs::path package = makeDatabase();
    Time_Line__* database = exportAndWait(package);
    ASSERT_NE(database, nullptr);
    const fs::path parts = package / "MOVIE DATA folder";
    ASSERT_TRUE(fs::exists(parts / "captured movie part 000001.mov"));
    // 2-5 and 10-12 with 0.1 s kept around each run: 0.1 + 3 + 0.2 + 2 + 0.1.
    EXPECT_NEAR(movieSeconds(parts / "captured movie part 000001.mov"), 5.4, kFrameTolerance);
    EXPECT_NEAR(movieSeconds(package / "DB.mov"), 5.4, kFrameTolerance);
    expectTimes(visibleInstanceTimes(*database, 1), {{0.1, 3.1}});
    expectTimes(visibleInstanceTimes(*database, 2), {{3.3, 5.3}});
    EXPECT_EQ(database->changed_since_save(), 0);
    EXPECT_EQ(timeline_->databasing(), 0);
    EXPECT_EQ(visibleInstanceTimes(*timeline_, 1), (InstanceTimes{{2, 5}, {15, 16}})) << "the source stays";

    // The open, saved database is closed for the second export and opened again after it.
    const double first = movieSeconds(package / "DB.mov");
    database = exportAndWait(package);
    ASSERT_NE(database, nullptr);
    ASSERT_TRUE(fs::exists(parts / "captured movie part 000002.mov"));
    EXPECT_NEAR(movieSeconds(package / "DB.mov"), first + 5.4, 2 * kFrameTolerance);
    expectTimes(visibleInstanceTimes(*database, 1), {{0.1, 3.1}, {first + 0.1, first + 3.1}});
    expectTimes(visibleInstanceTimes(*database, 2), {{3.3, 5.3}, {first + 3.3, first + 5.3}});
    double start = 0, play = 0, end = 0;
    database->Get_Movie_Times(start, play, end);
    EXPECT_NEAR(play, first + 0.1, 1e-6) << "the play head lies just inside the first appended instance";
    EXPECT_EQ(Open_Timelines().size(), 2u) << "the hidden copy is gone";
}

TEST_F(DatabaseExport, TheSearchWindowExportsTheFrontTimelineAndTheExportingWindowStaysOpen)
{
    ShowWindow(window_);
    SelectWindow(window_);
    choose({});
    EXPECT_EQ(DATABASE__Export_All_Timelines(), 0);
    EXPECT_EQ(prompts().shownOpenPanels().size(), 1u) << "the chooser was asked";
    EXPECT_EQ(prompts().shownOpenPanels().at(0).request.message, "Select database (Timeline) to export to");

    timeline_->Deselect_all_instances(0);
    prompts().queueAnswer(0);
    EXPECT_EQ(DATABASE__Export_All_Timelines(), -1);
    EXPECT_EQ(lastAlert(), "No matches found.");

    timeline_->set_databasing(1);
    prompts().queueAnswer(0);
    EXPECT_EQ(Dispose_Time_Line_Window_With_Save_Dialog_Check(*timeline_), 0);
    EXPECT_EQ(lastAlert(), "Databasing from this timeline.");
    timeline_->set_databasing(0);
}

TEST_F(DatabaseExport, TheChooserMakesANewReferenceDatabaseAndSwitchesToReferences)
{
    platform::OpenPanelAnswer answer;
    platform::AccessoryControl kinds, creation;
    creation.choice = 2;   // "New reference database"
    answer.accessory = {kinds, creation};
    prompts().queueOpenPanelAnswer(answer);
    answerPanel("Ref.Refpg");
    FSRef chosen{};
    EXPECT_EQ(DATABASE__User_Get_Timeline_FSRef_to_export_to(&chosen), 0);
    EXPECT_EQ(CFStringToUTF8(FILE__Copy_FSRef_to_NSString(&chosen)), (folder_.path() / "Ref.Refpg" / "Ref.TLcodes").string());
    EXPECT_EQ(DATABASE__Export_Movie_Kind(), kDatabaseExportReference);
    EXPECT_EQ(DATABASE__Export_Kind_Refusal(&chosen, kDatabaseExportReference), nullptr);
    EXPECT_NE(DATABASE__Export_Kind_Refusal(&chosen, kDatabaseExportStandalone), nullptr);
    EXPECT_EQ(prompts().shownOpenPanels().at(0).request.accessory.at(1).items.at(2), "New reference database");

    prompts().queueOpenPanelAnswer({});
    EXPECT_EQ(DATABASE__User_Get_Timeline_FSRef_to_export_to(&chosen), -1) << "cancelled without a new database";
}

// A preparation list of three clips of the match movie, without a window (so without a question).
void fillList(PREP_ITEM__Super_Class__& list, const fs::path& movie)
{
    const std::pair<double, double> spans[] = {{2, 6}, {8, 14}, {15, 17}};
    const CFStringRef rows[] = {CFSTR("Pass"), CFSTR("Shot"), CFSTR("Pass")};
    for (int i = 0; i < 3; ++i) {
        PREP_Item___ITEM_class* clip = list.Item(list.PREP_ITEM__Add_Item());
        clip->c_start_secs = spans[i].first;
        clip->c_end_secs = spans[i].second;
        clip->c_movie_FSRef = fileRefOf(movie);
        clip->c_row_Name_cf = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, rows[i]));
        clip->c_free_texts.GArray_Append_Item(i == 1 ? CFSTR("long ball") : CFSTR(""));
    }
}

TEST_F(DatabaseExport, AListsClipsBecomeInstancesOverTheirFootageAppendedAtTheEndOfTheDatabase)
{
    const fs::path package = makeDatabase();
    double end = 0;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const FSRef target = fileRefOf(package / "DB.TLcodes");   // saving replaces the file
        for (Time_Line__* timeline : Open_Timelines())
            if (timeline != timeline_)
                EXPECT_EQ(PREP_ITEM__DB__Close_Data_Base_if_already_open_and_saved(&target), 0);
        PREP_ITEM__Super_Class__ list;
        fillList(list, folder_.path() / "match.mov");
        prompts().queueAnswer(0);   // the closing message
        const std::size_t before = prompts().shown().size();
        EXPECT_EQ(DATABASE__MASTER__SAVE_Timeline_and_Movie_Data_in_PREP_ITEMs_to_package__1003(list, &target), 0);
        EXPECT_EQ(prompts().shown().size(), before + 1);
        EXPECT_EQ(lastAlert(), kUpdated);
        // Widened by 0.1 s at each end: 4.2 + 6.2 + 2.2.
        EXPECT_NEAR(movieSeconds(package / "DB.mov"), end + 12.6, 2 * kFrameTolerance);
        Time_Line__* database = nullptr;
        for (Time_Line__* timeline : Open_Timelines())
            if (timeline != timeline_)
                database = timeline;
        ASSERT_NE(database, nullptr);
        InstanceTimes passes{{0.1, 4.1}, {10.5, 12.5}}, shots{{4.3, 10.3}};
        if (round == 1) {
            passes = {{0.1, 4.1}, {10.5, 12.5}, {end + 0.1, end + 4.1}, {end + 10.5, end + 12.5}};
            shots = {{4.3, 10.3}, {end + 4.3, end + 10.3}};
        }
        expectTimes(visibleInstanceTimes(*database, database->Get_or_Add_row_with_Name_cf(CFSTR("Pass"))), passes);
        expectTimes(visibleInstanceTimes(*database, database->Get_or_Add_row_with_Name_cf(CFSTR("Shot"))), shots);
        EXPECT_EQ(CFStringToUTF8(database->Get_instance_struct_Handle(database->Get_or_Add_row_with_Name_cf(CFSTR("Shot")), 1)
                                     ->free_text.get()),
                  "long ball");
        EXPECT_EQ(database->changed_since_save(), 0) << "saved";
        double start = 0, play = 0, viewEnd = 0;
        database->Get_Movie_Times(start, play, viewEnd);
        EXPECT_NEAR(play, end + 0.1, 1e-6);
        end = movieSeconds(package / "DB.mov");
    }
    EXPECT_TRUE(fs::exists(package / "MOVIE DATA folder" / "captured movie part 000002.mov"));
}

// A sorter filled from the timeline's selected instances (Pass 2-5, Shot 10-12), without a
// selected cell.
class SorterDatabaseExport : public DatabaseExport {
public:
    SorterDatabaseExport()
    {
        // As an opened timeline whose movie was found: its stored path and its source-movie reference.
        FSRef movie = fileRefOf(folder_.path() / "match.mov");
        timeline_->set_linked_movie_path(CFRef<CFStringRef>::adopt(FILE__CFURLCreateString_from_fsRef(&movie, 0)));
        timeline_->c_file_ref__linked_Movie().Fill_in_File_Reference_class_using__fsRef(&movie);
        EXPECT_EQ(SORTER_or_TRANSCRIPTION___Copy_all_selected_instances_from_Timelines_to_Spreadsheet_Window(window_, 0, false),
                  0);
        const WindowRef window = SPREADSHEET__Get_front_Window_of_Variation(KQSpreadsheetType_Sorter);
        sheet_ = window ? SPREAD_SHEET_class__::of(window) : nullptr;
        EXPECT_NE(sheet_, nullptr);
        if (sheet_)
            sheet_->Deselect_All_Cells();
    }
    ~SorterDatabaseExport() override { delete sheet_; }

    fs::path missingMovie() const { return folder_.path() / "gone.mov"; }

    // The sorter's row whose cells include the text.
    SInt32 rowWith(const char* text) const
    {
        for (SInt32 row = 1; row <= sheet_->c_nu_Rows; ++row)
            for (SInt32 column = 1; column <= sheet_->c_nu_Columns; ++column)
                if (const auto value = CFRef<CFStringRef>::adopt(sheet_->Get_Cell_as_cfString(column, row));
                    value && CFStringToUTF8(value.get()) == text)
                    return row;
        return 0;
    }

    SPREAD_SHEET_class__* sheet_ = nullptr;
};

TEST_F(SorterDatabaseExport, TheDatabaseButtonAppendsTheSelectedRowsAndTheirFootage)
{
    ASSERT_NE(sheet_, nullptr);
    ASSERT_EQ(sheet_->c_nu_Rows, 2);
    const fs::path package = makeDatabase();
    sheet_->Select_Row(rowWith("Shot"), false);
    choose(package);
    prompts().queueAnswer(0);   // Yes to the question
    prompts().queueAnswer(0);   // the closing message
    const std::size_t before = prompts().shown().size();
    sheet_->Do_Ribbon_Button(12, 0);
    ASSERT_EQ(prompts().shown().size(), before + 2) << lastAlert();
    EXPECT_EQ(prompts().shown().at(before).alert.messageText.rfind("Do you wish to append the selected instances from ", 0), 0u)
        << prompts().shown().at(before).alert.messageText;
    EXPECT_EQ(lastAlert(), kUpdated);
    // 10-12 with 0.1 s kept at each end.
    EXPECT_NEAR(movieSeconds(package / "DB.mov"), 2.2, kFrameTolerance);
    Time_Line__* database = nullptr;
    for (Time_Line__* timeline : Open_Timelines())
        if (timeline != timeline_)
            database = timeline;
    ASSERT_NE(database, nullptr);
    EXPECT_EQ(database->changed_since_save(), 0);
    expectTimes(visibleInstanceTimes(*database, database->Get_or_Add_row_with_Name_cf(CFSTR("Shot"))), {{0.1, 2.1}});
    EXPECT_TRUE(visibleInstanceTimes(*database, database->Get_or_Add_row_with_Name_cf(CFSTR("Pass"))).empty())
        << "the row not selected stays out";
}

// A refused export from the sorter: how the sorter is set up, whether the chooser is asked (and
// then cancelled), the result and the message shown (none when empty).
struct SorterRefusal {
    const char* name;
    std::function<void(SorterDatabaseExport&)> arrange;
    bool chooserCancelled;
    SInt32 result;
    std::string message;
};

class SorterDatabaseExportRefusal : public SorterDatabaseExport, public testing::WithParamInterface<SorterRefusal> {};

TEST_P(SorterDatabaseExportRefusal, LeavesTheDatabaseUntouched)
{
    const SorterRefusal& c = GetParam();
    ASSERT_NE(sheet_, nullptr);
    const fs::path package = makeDatabase();
    c.arrange(*this);
    if (c.chooserCancelled)
        choose({});
    if (!c.message.empty())
        prompts().queueAnswer(1);   // No to a question
    const std::size_t before = prompts().shown().size();
    const std::size_t panels = prompts().shownOpenPanels().size();
    const std::size_t timelines = Open_Timelines().size();
    EXPECT_EQ(sheet_->DATABASE_Export_To(), c.result);
    EXPECT_EQ(prompts().shownOpenPanels().size(), panels + (c.chooserCancelled ? 1 : 0));
    if (c.message.empty()) {
        EXPECT_EQ(prompts().shown().size(), before);
    } else {
        ASSERT_EQ(prompts().shown().size(), before + 1);
        EXPECT_EQ(lastAlert(), c.message);
    }
    EXPECT_FALSE(fs::exists(package / "MOVIE DATA folder" / "captured movie part 000001.mov"));
    EXPECT_EQ(Open_Timelines().size(), timelines) << "no database was opened";
}

const SorterRefusal kSorterRefusals[] = {
    {"NothingSelected", [](SorterDatabaseExport&) {}, false, -1, "Please select rows for export."},
    {"ColumnsTurnedOffAndNo",
     [](SorterDatabaseExport& t) {
         t.sheet_->Select_Row(1, false);
         t.sheet_->Get_COLUMN_Ptr(1)->c_Add_Text_To_Movie = 0;
     },
     false, 0,
     "The are some columns turned off.  The data in these columns will not be databased.  Do you wish to continue with "
     "the databasing?"},
    {"MovieMissing",
     [](SorterDatabaseExport& t) {
         t.sheet_->Select_Row(2, false);
         for (SInt32 column = 1; column <= t.sheet_->c_nu_Columns; ++column)
             if (SPREADSHEET_CELL_class__* cell = t.sheet_->Get_CELL_Ptr(column, 2); cell->c_Movie_Reference)
                 cell->editDetails().c_Movie_Path = t.missingMovie().string();
     },
     false, -1, "Could not find movie data for row 2."},
    {"ChooserCancelled", [](SorterDatabaseExport& t) { t.sheet_->Select_Row(1, false); }, true, -2, ""},
};

INSTANTIATE_TEST_SUITE_P(Cases, SorterDatabaseExportRefusal, testing::ValuesIn(kSorterRefusals),
                         [](const testing::TestParamInfo<SorterRefusal>& info) { return std::string(info.param.name); });

// A refused export: how the timeline is set up first, what the chooser answers, the result and the
// start of the message shown (none when empty).
struct Refusal {
    const char* name;
    std::function<void(DatabaseExport&, const fs::path& package)> arrange;
    enum class Target { database, cancelled, plainFolder } target;
    SInt32 result;
    std::string message;
    int button = 0;   // the answer to the message
};

class DatabaseExportRefusal : public DatabaseExport, public testing::WithParamInterface<Refusal> {};

TEST_P(DatabaseExportRefusal, LeavesTheDatabaseUntouched)
{
    const Refusal& c = GetParam();
    const fs::path package = makeDatabase();
    fs::create_directories(folder_.path() / "plain");
    fs::copy_file(package / "DB.TLcodes", folder_.path() / "plain" / "DB.TLcodes");
    c.arrange(*this, package);
    switch (c.target) {
    case Refusal::Target::database:
        choose(package);
        break;
    case Refusal::Target::cancelled:
        choose({});
        break;
    case Refusal::Target::plainFolder:
        choose(folder_.path() / "plain" / "DB.TLcodes");
        break;
    }
    if (!c.message.empty())
        prompts().queueAnswer(c.button);
    const std::size_t before = prompts().shown().size();
    EXPECT_EQ(timeline_->DATABASE_Export_To(), c.result);
    const auto& shown = prompts().shown();
    if (c.message.empty()) {
        EXPECT_EQ(shown.size(), before);
    } else {
        ASSERT_GT(shown.size(), before);
        EXPECT_EQ(shown.back().alert.messageText.rfind(c.message, 0), 0u) << shown.back().alert.messageText;
    }
    EXPECT_FALSE(fs::exists(package / "MOVIE DATA folder" / "captured movie part 000001.mov"));
    EXPECT_NEAR(movieSeconds(package / "DB.mov"), 0, 1e-9);
    EXPECT_EQ(timeline_->databasing(), 0);
}

const Refusal kRefusals[] = {
    {"NothingSelected", [](DatabaseExport& t, const fs::path&) { t.timeline_->Deselect_all_instances(0); },
     Refusal::Target::database, -1, "No instances have been selected for export."},
    {"NoMovie", [](DatabaseExport& t, const fs::path&) { t.timeline_->Get_Source_Movie_Class()->qt_movie = {}; },
     Refusal::Target::database, -1, "The database export requires a movie attached."},
    {"ChooserCancelled", [](DatabaseExport&, const fs::path&) {}, Refusal::Target::cancelled, -2, ""},
    {"ReferencesIntoAStandaloneDatabase",
     [](DatabaseExport&, const fs::path&) { g_PREFERENCE_remember__Clipwright_Type = kDatabaseExportReference; },
     Refusal::Target::database, -1, "References movies can only be exported to a reference database."},
    {"NotInAPackage", [](DatabaseExport&, const fs::path&) {}, Refusal::Target::plainFolder, 0,
     "Please use a database package."},
    {"AppendSlowMotion", [](DatabaseExport& t, const fs::path&) { t.timeline_->set_append_slow_motion(1); },
     Refusal::Target::database, 0, "Please deselect the append slow motion option before exporting."},
    {"IntoItself",
     [](DatabaseExport& t, const fs::path& package) {
         TIMELINE__Set_File_Path(*t.timeline_, (package / "DB.TLcodes").string());
     },
     Refusal::Target::database, 0, "It is not possible to export a database to itself."},
    {"OpenWithUnsavedChanges",
     [](DatabaseExport&, const fs::path& package) {
         const FSRef file = fileRefOf(package / "DB.TLcodes");
         NSWindow* opened = nullptr;
         Open_A_Complete_TIMELINE_and_MOVIE_from_FILE(&file, 0, &opened);
         ASSERT_NE(opened, nullptr);
         Class_TiLi(opened->windowRef_())->set_changed_since_save(1);
     },
     Refusal::Target::database, 0,
     "'DB' is already open with unsaved changes.  Please save changes or close this file before continuing."},
    {"LegacyTargetWithoutItsMovie",
     [](DatabaseExport&, const fs::path& package) {
         std::string text = files_test::contentsOf(fs::path(QUILL_FIXTURES_DIR) / "legacy_timelines" / "version_10_full.txt");
         const std::string unlinked = "0\tno movie attached\t\r";
         const std::size_t at = text.find(unlinked);
         ASSERT_NE(at, std::string::npos);
         text.replace(at, unlinked.size(), "1\tDB.TLcodes\t10\t20\r170\t140\rgone.mov\t-1\t2\t0\t0\t0\t0\t\r");
         std::ofstream(package / "DB.TLcodes", std::ios::binary | std::ios::trunc) << text;
     },
     Refusal::Target::database, 0, "Cannot find the movie for the database."},
    {"Declined", [](DatabaseExport&, const fs::path&) {}, Refusal::Target::database, 0,
     "Do you wish to append the selected instances from 'Match' to 'DB'?  This requires about ", 1},
};

INSTANTIATE_TEST_SUITE_P(Cases, DatabaseExportRefusal, testing::ValuesIn(kRefusals),
                         [](const testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

}  // namespace
