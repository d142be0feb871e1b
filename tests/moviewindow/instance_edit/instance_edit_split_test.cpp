// Splitting and trimming from the instance edit movie in spreadsheets and movie organisers: the
// split row or clip, the window moved on to the second part, the undo found by unique IDs; the
// form with a drawing row (rows inserted, later clips moved, the drawing window linked and its
// placeholder replaced by the next picture row); both commands without an instance edit movie;
// the trims written back to the row or clip, wherever it has moved, and undone; Control-Z typed
// in the sheet undoing its split.
#include "tests/timeline/movie_timeline_fixture.h"

#include "spreadsheet/spread_sheet.h"
#include "app/menus/command_dispatcher.h"
#include "core/text/bytestrings.h"
#include "drawing/drawing_document.h"
#include "drawing/drawing_window.h"
#include "moviemaking/organiser/organiser_window.h"
#include "moviewindow/instance_edit/instance_edit_movie.h"
#include "platform/appkit/services/document_controller.h"
#include "platform/appkit/input_injection.h"
#include "platform/media/export/test_pattern_writer.h"
#include "platform/toolbox/events.h"
#include "support/environment.h"
#include "ui/undo_dispatcher.h"
#include "core/window_services.h"
#include "ui/windows/window_order.h"

#include <string>
#include <utility>
#include <vector>

namespace split_test {

using Times = std::vector<std::pair<double, double>>;

void edit(CFStringRef item)
{
    MENU_MAIN__Process_Command__811(CFSTR("Edit"), item, 1, 1);
}

std::string text(const SPREAD_SHEET_class__& sheet, SInt32 column, SInt32 row)
{
    const auto value = CFRef<CFStringRef>::adopt(sheet.Get_Cell_as_cfString(column, row));
    return value ? CFStringToUTF8(value.get()) : "";
}

void at(Quick_Popup_Movie_class__& popup, double seconds)
{
    popup.Stop_Movie_this();
    popup.end_Seconds = 69;   // lets the movie reach a time outside the stretch
    popup.Reset_Movie_Active_Segment();
    popup.qt_Movie_QP->setCurrentTime(QTMakeTime(static_cast<long long>(seconds * 600), 600));
}

// The movie time inside the stretch shown.
void seek(Quick_Popup_Movie_class__& popup, double seconds)
{
    popup.Stop_Movie_this();
    popup.qt_Movie_QP->setCurrentTime(QTMakeTime(static_cast<long long>(seconds * 600), 600));
}

void closeDrawingDocuments()
{
    NSDocumentController* controller = NSDocumentController::sharedDocumentController();
    for (NSDocument* document : std::vector<NSDocument*>(controller->documents())) {
        if (dynamic_cast<KQDrawingDocument*>(document))
            document->close();
    }
}

}  // namespace split_test

using split_test::Times;

class InstanceEditSplit : public MovieTimelineTest {
protected:
    InstanceEditSplit() : MovieTimelineTest("instance_edit_split")
    {
        testsupport::scriptedPrompts().reset();
        registerInstanceEditOpeners();
        registerOrganiserWindows();
        Initialise_Menu_Bar();
        EXPECT_TRUE(platform::media::WriteTestPatternMovie((folder_ / "pattern.mov").string(), {160, 120, 10, 700}));
    }
    ~InstanceEditSplit() override
    {
        split_test::closeDrawingDocuments();
        for (NSWindow* window : NSWindow::windows()) {
            if (Quick_Popup_Object(window->windowRef_()))
                window->close();
        }
        if (organiserWindow_)
            WINDOW__Close_Dispose_Window(organiserWindow_);
        delete sheet_;
        // The commands of later tests are chosen without an event: no typed key may stay current.
        platform::recordInputEvent({});
    }

    // A sheet whose rows 1 to 3 hold a note, a movie reference of 10 r … 10 r + 5 s and a picture
    // cell.
    SPREAD_SHEET_class__& sheet()
    {
        WindowRef window = Create_New_MULTICELL_Window(2, 3, Rect{0, 0, 0, 0}, 1, 0, KQSpreadsheetType_Statistical, 0);
        sheet_ = SPREAD_SHEET_class__::of(window);
        picture_ = sheet_->Add_Column_of_Type(kColumnPicture);
        for (SInt32 row = 1; row <= 3; ++row) {
            const auto note = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(("note " + std::to_string(row)).c_str()));
            sheet_->Set_Cell_To_CFString(1, row, note.get());
            sheet_->Set_Cell_To_CFString(picture_, row, CFSTR("picture"));
            SPREADSHEET_CELL_class__& cell = *sheet_->Get_CELL_Ptr(2, row);
            cell.c_Movie_Reference = 1;
            cell.editDetails().c_Movie_Path = (folder_ / "movie.mov").string();
            cell.editDetails().c_Movie_Start = 10.0 * row;
            cell.editDetails().c_Movie_End = 10.0 * row + 5;
        }
        return *sheet_;
    }
    Times sheetTimes() const
    {
        Times times;
        for (SInt32 row = 1; row <= sheet_->c_nu_Rows; ++row) {
            const SPREADSHEET_CELL_class__* cell = sheet_->Get_CELL_Ptr(2, row);
            times.emplace_back(cell->details().c_Movie_Start, cell->details().c_Movie_End);
        }
        return times;
    }

    // An organiser window whose row 1 holds the clips 10 … 20, 30 … 40 and 50 … 60 s of the pattern
    // movie.
    Movie_Organiser_Class__& organiser()
    {
        organiserWindow_ = Create_Movie_Organiser_Window({100, 100, 400, 700}, 1);
        Movie_Organiser_Class__* made = Movie_Organiser_of_Window(organiserWindow_);
        const SInt32 row = made->Add_Row_Item();
        const auto path = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8((folder_ / "pattern.mov").string().c_str()));
        for (double start : {10.0, 30.0, 50.0}) {
            ROW_movie_organiser* line = made->Get_Row(row);
            const SInt32 clip = line->Add_Instance();
            line->Set_Instance_Times(clip, start, start + 10);
            line->Get_Instance(clip)->c_instance_movie__URL_path_cf =
                CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, path.get()));
        }
        return *made;
    }
    static Times clipTimes(const Movie_Organiser_Class__& organiser, SInt32 row)
    {
        Times times;
        const ROW_movie_organiser* line = organiser.Get_Row(row);
        for (SInt32 clip = 1; clip <= line->Nu_Instances(); ++clip) {
            double start = 0, end = 0;
            line->Get_Instance_Times(clip, &start, &end);
            times.emplace_back(start, end);
        }
        return times;
    }
    static Quick_Popup_Movie_class__& front()
    {
        Quick_Popup_Movie_class__* popup = Front_Quick_Popup_Object();
        EXPECT_NE(popup, nullptr);
        return *popup;
    }
    std::string lastMessage() const
    {
        const auto& shown = testsupport::scriptedPrompts().shown();
        return shown.empty() ? "" : shown.back().alert.messageText;
    }

    SPREAD_SHEET_class__* sheet_ = nullptr;
    SInt32 picture_ = 0;
    WindowRef organiserWindow_ = nullptr;
};

TEST_F(InstanceEditSplit, WithoutAnInstanceEditMovieBothCommandsOnlyTellTheUser)
{
    for (CFStringRef item : {CFSTR("Split instance edit"), CFSTR("Split instance edit + new drawing row")}) {
        testsupport::scriptedPrompts().reset();
        testsupport::scriptedPrompts().queueAnswer(1);
        split_test::edit(item);
        EXPECT_EQ(lastMessage(), "Please open an instance edit movie to split an instance.");
        EXPECT_EQ(getFrontDrawingWindow(), nullptr);
    }
}

TEST_F(InstanceEditSplit, SheetRowSplitsAtTheMovieTimeAndUndoJoinsItAgain)
{
    SPREAD_SHEET_class__& grid = sheet();
    const struct {
        const char* name;
        double time;
        Times after;
    } cases[] = {
        {"inside", 32, {{10, 15}, {20, 25}, {30, 32}, {32, 35}}},
        {"at its exact start", 30, {{10, 15}, {20, 25}, {30, 30}, {30, 35}}},
        {"outside", 37, {{10, 15}, {20, 25}, {30, 35}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Open_Sheet_Instance_Edit_movie(grid.window_ref, 2, 3, 0), 0);
        split_test::at(front(), c.time);
        split_test::edit(CFSTR("Split instance edit"));
        EXPECT_EQ(sheetTimes(), c.after);
        if (c.after.size() == 3) {
            EXPECT_NE(grid.Do_UNDO(), 0) << "nothing to undo";
            continue;
        }
        EXPECT_EQ(split_test::text(grid, 1, 4), "note 3") << "the copy keeps the row's texts";
        EXPECT_EQ(split_test::text(grid, picture_, 4), "") << "but not its picture cell's";
        EXPECT_NE(grid.Get_CELL_Ptr(2, 4)->Unique_ID(), grid.Get_CELL_Ptr(2, 3)->Unique_ID());
        EXPECT_EQ(std::pair(grid.c_Focused_Column, grid.c_Focused_Row), std::pair(picture_, SInt32{4}));
        EXPECT_EQ(front().row_Number, 4);
        EXPECT_DOUBLE_EQ(front().start_Seconds, c.time);
        EXPECT_DOUBLE_EQ(front().end_Seconds, 35);
        EXPECT_FALSE(front().MOVIE__Is_Movie_Playing()) << "opened without playing";
        grid.Move_Row_to(4, 1);   // the undo finds the rows by their cells, wherever they stand
        ASSERT_EQ(grid.Do_UNDO(), 0);
        EXPECT_EQ(sheetTimes(), (Times{{10, 15}, {20, 25}, {30, 35}}));
    }
}

// The split leaves the instance edit movie key, and the undo, recorded for the sheet, waits until the
// sheet is key again; then the key, taking the whole way of keys from the window system, undoes it.
TEST_F(InstanceEditSplit, ControlZTypedInTheSheetUndoesItsSplit)
{
    constexpr UInt16 kZKeyCode = 6;
    SPREAD_SHEET_class__& grid = sheet();
    ASSERT_EQ(Open_Sheet_Instance_Edit_movie(grid.window_ref, 2, 3, 0), 0);
    split_test::at(front(), 32);
    split_test::edit(CFSTR("Split instance edit"));
    ASSERT_EQ(grid.c_nu_Rows, 4);
    ASSERT_TRUE(platform::injectKeyStrokeThroughShortcuts(kZKeyCode, cmdKey));
    EXPECT_EQ(grid.c_nu_Rows, 4) << "typed in the instance edit movie";

    NSWindow::fromWindowRef(grid.window_ref)->makeKeyAndOrderFront();
    testsupport::runUntil([] { return false; }, 0.2);
    ASSERT_TRUE(platform::injectKeyStrokeThroughShortcuts(kZKeyCode, cmdKey));
    EXPECT_EQ(sheetTimes(), (Times{{10, 15}, {20, 25}, {30, 35}}));
}

TEST_F(InstanceEditSplit, OrganiserClipSplitsAtTheMovieTimeAndUndoJoinsItAgain)
{
    Movie_Organiser_Class__& list = organiser();
    const struct {
        const char* name;
        double time;
        Times after;
    } cases[] = {
        {"inside", 14, {{10, 14}, {14, 20}, {30, 40}, {50, 60}}},
        {"outside", 25, {{10, 20}, {30, 40}, {50, 60}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Open_Organiser_Instance_Edit_movie(list, 1, 1), 0);
        split_test::at(front(), c.time);
        split_test::edit(CFSTR("Split instance edit"));
        EXPECT_EQ(clipTimes(list, 1), c.after);
        if (c.after.size() == 3)
            continue;
        const ROW_movie_organiser* row = list.Get_Row(1);
        EXPECT_FALSE(EqualString_(row->Get_Instance(1)->c_unique_ID, row->Get_Instance(2)->c_unique_ID, true));
        EXPECT_EQ(row->Get_Instance(1)->c_selected, 0);
        EXPECT_EQ(row->Get_Instance(2)->c_selected, 1);
        EXPECT_EQ(front().instance_Number, 2);
        EXPECT_DOUBLE_EQ(front().start_Seconds, 14);
        EXPECT_EQ(list.c_needs_saving, 1);
        SelectWindow(organiserWindow_);
        ASSERT_EQ(Undo_last_Thing(), 0);
        EXPECT_EQ(clipTimes(list, 1), (Times{{10, 20}, {30, 40}, {50, 60}}));
    }
}

TEST_F(InstanceEditSplit, DrawingRowStandsBetweenThePartsUntilAPictureRowTakesItsPlace)
{
    Movie_Organiser_Class__& list = organiser();
    ASSERT_EQ(Open_Organiser_Instance_Edit_movie(list, 1, 1), 0);
    split_test::at(front(), 14);
    split_test::edit(CFSTR("Split instance edit + new drawing row"));
    testsupport::runUntil([] { return false; }, 0.1);   // the rows it added replace no placeholder

    ASSERT_EQ(list.Nu_Rows(), 3);
    EXPECT_EQ(clipTimes(list, 1), (Times{{10, 14}}));
    EXPECT_EQ(list.Get_Row_Type(2), MOVIE_ORGANISER_ROW_TYPE__PICTURE);
    EXPECT_EQ(list.Get_Row_Height(2), 50);
    EXPECT_EQ(clipTimes(list, 3), (Times{{14, 20}, {30, 40}, {50, 60}}));
    Str255 first{}, placeholder{}, later{};
    list.Get_Row_Name(1, first);
    list.Get_Row_Name(2, placeholder);
    list.Get_Row_Name(3, later);
    EXPECT_TRUE(EqualString_(first, placeholder, true) && EqualString_(first, later, true));
    EXPECT_EQ(list.Get_Row(3)->Get_Instance(1)->c_selected, 1);
    EXPECT_EQ(front().row_Number, 3);
    EXPECT_EQ(front().instance_Number, 1);

    NSWindow* drawing = getFrontDrawingWindow();
    ASSERT_NE(drawing, nullptr);
    EXPECT_EQ(list.Get_Row(2)->c_linked_drawing_window, drawing->windowNumber());
    EXPECT_EQ(list.getFirstRowLinkedToFrontDrawingWindow(), 2);
    SelectWindow(organiserWindow_);
    Undo_last_Thing();
    EXPECT_EQ(clipTimes(list, 3), (Times{{14, 20}, {30, 40}, {50, 60}})) << "the rows cannot be undone, nor the split";

    const SInt32 added = list.Add_Row_Item(MOVIE_ORGANISER_ROW_TYPE__PICTURE);
    ASSERT_EQ(added, 4);
    ROW_movie_organiser* picture = list.Get_Row(added);
    ASSERT_TRUE(testsupport::runUntil([&list] { return list.Nu_Rows() == 3; }, 2));
    EXPECT_EQ(list.Get_Row(2), picture) << "the new picture row takes the placeholder's place";
    EXPECT_EQ(clipTimes(list, 3), (Times{{14, 20}, {30, 40}, {50, 60}}));
    EXPECT_EQ(list.getFirstRowLinkedToFrontDrawingWindow(), 0);

    list.Add_Row_Item(MOVIE_ORGANISER_ROW_TYPE__PICTURE);
    testsupport::runUntil([] { return false; }, 0.1);
    EXPECT_EQ(list.Nu_Rows(), 4) << "with no row linked a picture row stays last";
}

TEST_F(InstanceEditSplit, TrimsReachTheSheetRowOrOrganiserClipAndUndoFindsItByItsID)
{
    SPREAD_SHEET_class__& grid = sheet();
    Movie_Organiser_Class__& list = organiser();
    const struct {
        const char* item;
        double sheetTime;
        std::pair<double, double> sheetRow;   // was 30 … 35
        double organiserTime;
        std::pair<double, double> organiserClip;   // was 10 … 20
    } cases[] = {
        {"Mark start time", 32, {32, 35}, 12, {12, 20}},
        {"Mark end time", 33, {30, 33}, 17, {10, 17}},
        {"Extend start time", 32, {29.5, 35}, 12, {9.5, 20}},
        {"Extend end time", 32, {30, 35.5}, 12, {10, 20.5}},
        {"Instance trim", 34, {30, 34}, 11, {11, 20}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        const auto item = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(c.item));

        ASSERT_EQ(Open_Sheet_Instance_Edit_movie(grid.window_ref, 2, 3, 0), 0);
        split_test::seek(front(), c.sheetTime);
        split_test::edit(item.get());
        EXPECT_EQ(sheetTimes(), (Times{{10, 15}, {20, 25}, c.sheetRow}));
        EXPECT_EQ(grid.c_Dirty, 1);
        grid.Move_Row_to(3, 1);   // the undo finds the row by its cell, wherever it stands
        SelectWindow(front().window_Ref_QP);
        split_test::edit(CFSTR("Undo"));
        EXPECT_EQ(sheetTimes(), (Times{{30, 35}, {10, 15}, {20, 25}}));
        grid.Move_Row_to(1, 3);

        ASSERT_EQ(Open_Organiser_Instance_Edit_movie(list, 1, 1), 0);
        split_test::seek(front(), c.organiserTime);
        split_test::edit(item.get());
        EXPECT_EQ(clipTimes(list, 1), (Times{c.organiserClip, {30, 40}, {50, 60}}));
        EXPECT_EQ(list.c_needs_saving, 1);
        SelectWindow(front().window_Ref_QP);
        split_test::edit(CFSTR("Undo"));
        EXPECT_EQ(clipTimes(list, 1), (Times{{10, 20}, {30, 40}, {50, 60}}));
    }
}
