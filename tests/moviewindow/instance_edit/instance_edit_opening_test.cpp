// The instance edit movie opened from the movie reference cells of a sheet, from organiser clips
// and from event strings: the stretch and the cell it shows, the reuse of a row already shown, the
// step back to the previous row at the stretch's start, and what "Instance edit" says when nothing
// suitable is selected in the front window.
#include "tests/timeline/movie_timeline_fixture.h"

#include "spreadsheet/spread_sheet.h"
#include "movie/services.h"
#include "movie/movie_handles.h"
#include "moviemaking/organiser/organiser_model.h"
#include "moviewindow/instance_edit/instance_edit_movie.h"
#include "support/environment.h"
#include "ui/preferences/preference_store.h"

#include <string>

namespace {

CFRef<CFStringRef> cf(const std::string& text)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text.c_str()));
}

void settle(double seconds)
{
    testsupport::runUntil([] { return false; }, seconds);
}

}  // namespace

class InstanceEditOpening : public MovieTimelineTest {
protected:
    InstanceEditOpening() : MovieTimelineTest("instance_edit_opening")
    {
        testsupport::scriptedPrompts().reset();
        registerInstanceEditOpeners();
        WindowRef window = Create_New_MULTICELL_Window(2, 5, Rect{0, 0, 0, 0}, 1, 0, KQSpreadsheetType_Statistical, 0);
        sheet_ = SPREAD_SHEET_class__::of(window);
        // Rows 1 to 5 name 10 … 15 s, 20 … 25 s and so on of the movie, in column 2.
        for (SInt32 row = 1; row <= 5; ++row) {
            SPREADSHEET_CELL_class__& cell = *sheet_->Get_CELL_Ptr(2, row);
            cell.c_Movie_Reference = 1;
            cell.editDetails().c_Movie_Path = (folder_ / "movie.mov").string();
            cell.editDetails().c_Movie_Start = 10.0 * row;
            cell.editDetails().c_Movie_End = 10.0 * row + 5;
        }
        autoPlay_ = Quillmatch_Preferences::bool_forPane_withKey(CFSTR("Movies"), CFSTR("auto_play_movies_created"));
        // A movie left playing would move off its opening time before a loaded machine reads it.
        Quillmatch_Preferences::setBool_forPane_withKey_withBool(CFSTR("Movies"), CFSTR("auto_play_movies_created"), false);
    }
    ~InstanceEditOpening() override
    {
        for (NSWindow* window : NSWindow::windows()) {
            if (Quick_Popup_Object(window->windowRef_()))
                window->close();
        }
        delete sheet_;
        Quillmatch_Preferences::setBool_forPane_withKey_withBool(CFSTR("Movies"), CFSTR("auto_play_movies_created"),
                                                                 autoPlay_);
    }
    Quick_Popup_Movie_class__* openRow(SInt32 row, SInt32 reuse = 0)
    {
        EXPECT_EQ(Open_Sheet_Instance_Edit_movie(sheet_->window_ref, 2, row, reuse), 0);
        Quick_Popup_Movie_class__* popup = Front_Quick_Popup_Object();
        if (popup)
            popup->Stop_Movie_this();
        return popup;
    }
    static double now(const Quick_Popup_Movie_class__& popup) { return KQQTMovieGetCurrentSeconds(popup.qt_Movie_QP.get()); }
    std::string lastMessage() const
    {
        const auto& shown = testsupport::scriptedPrompts().shown();
        return shown.empty() ? "" : shown.back().alert.messageText;
    }

    SPREAD_SHEET_class__* sheet_ = nullptr;
    Boolean autoPlay_ = false;
};

TEST_F(InstanceEditOpening, SheetRowOpensAtItsCellTimesAndRemembersTheCell)
{
    Quick_Popup_Movie_class__* popup = openRow(3);
    ASSERT_NE(popup, nullptr);
    EXPECT_DOUBLE_EQ(popup->start_Seconds, 30);
    EXPECT_DOUBLE_EQ(popup->end_Seconds, 35);
    EXPECT_NEAR(now(*popup), 30, 0.5);
    EXPECT_EQ(popup->row_Number, 3);
    EXPECT_EQ(popup->column_Number, 2);
    EXPECT_EQ(popup->linked_Sheet_Window_Ref, sheet_->window_ref);
    EXPECT_EQ(popup->source_Window_Ref, sheet_->window_ref);
    EXPECT_EQ(popup->movie_Cell_ID, sheet_->Get_CELL_Ptr(2, 3)->c_Unique_ID);
    EXPECT_EQ(popup->first_Cell_ID, sheet_->Get_CELL_Ptr(1, 3)->c_Unique_ID);
    EXPECT_FALSE(popup->movie_Cell_ID.empty());
    EXPECT_NE(popup->movie_Cell_ID, popup->first_Cell_ID);
    EXPECT_EQ(CFStringToUTF8(popup->analytics_Source_Type.get()), "sorter");
}

// A trim finds its cell again by the cell's unique id wherever the row went; with the cell gone it
// writes nowhere.
TEST_F(InstanceEditOpening, ATrimReachesItsCellWhereverItsRowMoved)
{
    Quick_Popup_Movie_class__* popup = openRow(3);
    ASSERT_NE(popup, nullptr);
    sheet_->Move_Row_to(3, 1);
    sheet_->c_Dirty = 0;
    testsupport::ScopedFakeClock clock;
    popup->Adjust_Start_End_Active_Movie_Segment(4);
    ASSERT_GT(popup->end_Seconds, 35);
    const SPREADSHEET_CELL_class__& moved = *sheet_->Get_CELL_Ptr(2, 1);
    EXPECT_EQ(moved.c_Unique_ID, popup->movie_Cell_ID);
    EXPECT_DOUBLE_EQ(moved.details().c_Movie_Start, 30);
    EXPECT_DOUBLE_EQ(moved.details().c_Movie_End, popup->end_Seconds);
    EXPECT_EQ(popup->row_Number, 1);
    EXPECT_EQ(sheet_->c_Dirty, 1);

    ASSERT_EQ(sheet_->Delete_Row_PERMANENTLY(1), 0);
    sheet_->c_Dirty = 0;
    clock.advance(1);
    popup->Adjust_Start_End_Active_Movie_Segment(4);
    EXPECT_EQ(popup->row_Number, 1) << "no cell found, no row taken";
    for (SInt32 row = 1; row <= 4; ++row) {
        SCOPED_TRACE(row);
        const SPREADSHEET_CELL_class__& cell = *sheet_->Get_CELL_Ptr(2, row);
        EXPECT_DOUBLE_EQ(cell.details().c_Movie_End - cell.details().c_Movie_Start, 5);
    }
    EXPECT_EQ(sheet_->c_Dirty, 0);
}

TEST_F(InstanceEditOpening, SheetCellsThatCannotOpenAnswerMinusOne)
{
    sheet_->Get_CELL_Ptr(2, 4)->editDetails().c_Movie_Path.clear();
    sheet_->Get_CELL_Ptr(2, 5)->editDetails().c_Movie_Path = (folder_ / "gone.mov").string();
    const struct {
        const char* name;
        SInt32 column, row;
    } cases[] = {
        {"no such cell", 2, 9}, {"not a movie reference", 1, 1}, {"no movie path", 2, 4}, {"missing movie file", 2, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Open_Sheet_Instance_Edit_movie(sheet_->window_ref, c.column, c.row, 0), -1);
        EXPECT_EQ(Front_Quick_Popup_Object(), nullptr);
    }
}

TEST_F(InstanceEditOpening, ReuseCheckKeepsTheRowShownInFront)
{
    Quick_Popup_Movie_class__* first = openRow(2);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(openRow(2, 1), first) << "the row shown is not opened again";
    Quick_Popup_Movie_class__* other = openRow(3, 1);
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, first);
    EXPECT_EQ(other->row_Number, 3);
    EXPECT_NE(openRow(3, 0), other) << "without the check the row opens anew";
}

TEST_F(InstanceEditOpening, SteppingBackTwiceAtTheStartOpensThePreviousRowAtItsEnd)
{
    Quillmatch_Preferences::setBool_forPane_withKey_withBool(CFSTR("Movies"), CFSTR("auto_play_movies_created"), true);
    const struct {
        SInt32 row;
        SInt32 rowAfter;
    } cases[] = {{1, 1}, {5, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        Quick_Popup_Movie_class__* popup = openRow(c.row);
        ASSERT_NE(popup, nullptr);
        popup->KEY_DOWN_MOVIE_CONTROL__Edit_Instance_Movie___Step_Back_SpreadSheet_Row_if_necessary(0);
        settle(0.1);
        EXPECT_EQ(Front_Quick_Popup_Object(), popup) << "one step back at the start opens nothing";
        popup->KEY_DOWN_MOVIE_CONTROL__Edit_Instance_Movie___Step_Back_SpreadSheet_Row_if_necessary(0);
        settle(0.2);
        Quick_Popup_Movie_class__* after = Front_Quick_Popup_Object();
        ASSERT_NE(after, nullptr);
        EXPECT_EQ(after->row_Number, c.rowAfter);
        if (c.row == 1) {
            EXPECT_EQ(after, popup);
            continue;
        }
        EXPECT_NEAR(now(*after), 10.0 * c.rowAfter + 5, 0.05) << "at the end of the row's stretch";
        EXPECT_EQ(after->MOVIE__Is_Movie_Playing(), 0) << "not playing, whatever auto-play says";
        EXPECT_TRUE(sheet_->Is_Row_Selected(c.rowAfter));
        EXPECT_TRUE(Quillmatch_Preferences::bool_forPane_withKey(CFSTR("Movies"), CFSTR("auto_play_movies_created")));
    }
}

TEST_F(InstanceEditOpening, ForwardStepsAndMovingStepsDoNotStepBack)
{
    Quick_Popup_Movie_class__* popup = openRow(3);
    ASSERT_NE(popup, nullptr);
    popup->KEY_DOWN_MOVIE_CONTROL__Edit_Instance_Movie___Step_Back_SpreadSheet_Row_if_necessary(1);
    popup->KEY_DOWN_MOVIE_CONTROL__Edit_Instance_Movie___Step_Back_SpreadSheet_Row_if_necessary(1);
    popup->KEY_DOWN_MOVIE_CONTROL__Edit_Instance_Movie___Step_Back_SpreadSheet_Row_if_necessary(0);
    popup->qt_Movie_QP->setCurrentTime(QTMakeTime(32 * 600, 600));
    popup->KEY_DOWN_MOVIE_CONTROL__Edit_Instance_Movie___Step_Back_SpreadSheet_Row_if_necessary(0);
    settle(0.2);
    EXPECT_EQ(Front_Quick_Popup_Object(), popup);
    EXPECT_EQ(popup->last_Key, 0);
    EXPECT_NEAR(popup->last_Key_Movie_Time, 32, 1e-9);
}

TEST_F(InstanceEditOpening, EventStrings)
{
    const std::string sheet = std::to_string(reinterpret_cast<uintptr_t>(sheet_->window_ref));
    const struct {
        const char* name;
        CFRef<CFStringRef> text;
        SInt32 result;
        SInt32 row;   // shown afterwards; 0 none
    } cases[] = {
        {"null", {}, -1, 0},
        {"empty", cf(""), -1, 0},
        {"without EVENT", cf("<SPREADSHEET_WPTR>" + sheet + "</SPREADSHEET_WPTR><COLUMN>2</COLUMN><ROW>2</ROW>"), 0, 0},
        {"an unknown window", cf("<EVENT><SPREADSHEET_WPTR>12345</SPREADSHEET_WPTR><COLUMN>2</COLUMN><ROW>2</ROW></EVENT>"), 0,
         0},
        {"row 2", cf("<EVENT><SPREADSHEET_WPTR>" + sheet + "</SPREADSHEET_WPTR><PLAY>0</PLAY><COLUMN>2</COLUMN><ROW>2</ROW></EVENT>"),
         0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QUICK_MOVIE__Create_from_cfString_Data(c.text.get()), c.result);
        const Quick_Popup_Movie_class__* popup = Front_Quick_Popup_Object();
        EXPECT_EQ(popup ? popup->row_Number : 0, c.row);
    }
}

TEST_F(InstanceEditOpening, InstanceEditTakesTheFrontWindowsSelection)
{
    timeline.Add_Instance(1, 1, 3, 0, 0);
    timeline.Set_Instance_Selection(1, 1, 1);
    ShowWindow(timeline.window_ref());
    ShowWindow(sheet_->window_ref);
    NSWindow::fromWindowRef(sheet_->window_ref)->makeKeyAndOrderFront();

    QUICK_MOVIE__Create_Instance_Edit_movie();
    EXPECT_EQ(lastMessage(), "Please select a movie reference.") << "the timeline behind is not asked";
    EXPECT_EQ(Front_Quick_Popup_Object(), nullptr);

    sheet_->Select_Row(4, false);
    sheet_->Do_Ribbon_Button(3, 0);   // the sheet's Edit button
    const Quick_Popup_Movie_class__* popup = Front_Quick_Popup_Object();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->row_Number, 4);
    EXPECT_EQ(popup->column_Number, 2);

    HideWindow(sheet_->window_ref);
    timeline.Deselect_all_instances(0);
    testsupport::scriptedPrompts().reset();
    QUICK_MOVIE__Create_Instance_Edit_movie();
    EXPECT_EQ(lastMessage(), "Please select an instance first.");
}

TEST_F(InstanceEditOpening, OrganiserClipOpensAtItsTimes)
{
    Movie_Organiser_Class__ organiser;
    organiser.c_window = timeline.window_ref();
    const SInt32 row = organiser.Add_Row_Item();
    ROW_movie_organiser* line = organiser.Get_Row(row);
    const SInt32 clip = line->Add_Instance();
    line->Set_Instance_Times(clip, 40, 44);
    line->Get_Instance(clip)->c_instance_movie__URL_path_cf =
        CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, cf((folder_ / "movie.mov").string()).get()));
    const SInt32 bare = line->Add_Instance();

    EXPECT_EQ(Open_Organiser_Instance_Edit_movie(organiser, row, bare), -1) << "a clip without movie file";
    EXPECT_EQ(Open_Organiser_Instance_Edit_movie(organiser, row + 1, 1), -1) << "no such row";
    ASSERT_EQ(Open_Organiser_Instance_Edit_movie(organiser, row, clip), 0);
    Quick_Popup_Movie_class__* popup = Front_Quick_Popup_Object();
    ASSERT_NE(popup, nullptr);
    EXPECT_DOUBLE_EQ(popup->start_Seconds, 40);
    EXPECT_DOUBLE_EQ(popup->end_Seconds, 44);
    EXPECT_EQ(popup->row_Number, row);
    EXPECT_EQ(popup->instance_Number, clip);
    EXPECT_EQ(CFStringToUTF8(popup->analytics_Source_Type.get()), "movieOrganizer");
    EXPECT_GT(line->Get_Instance(clip)->c_movie_FSSpec.name[0], 0) << "the file is kept in the clip";
}

TEST_F(InstanceEditOpening, SheetKeysAndRowClicksFollowAnOpenWindow)
{
    ASSERT_NE(openRow(2), nullptr);
    // Tab moves the window on to the next row; Shift-Tab back; the arrows do nothing.
    const struct {
        UInt8 key;
        UInt32 modifiers;
        SInt32 row;
    } keys[] = {{9, 0, 3}, {9, 0, 4}, {9, shiftKey, 3}, {31, 0, 3}, {28, 0, 3}};
    for (const auto& k : keys) {
        SCOPED_TRACE(k.key);
        EXPECT_EQ(sheet_->KEY_DOWN__Handle_special_Keys(k.key, k.modifiers, 0), 1);
        const Quick_Popup_Movie_class__* popup = Front_Quick_Popup_Object();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->row_Number, k.row);
        EXPECT_TRUE(sheet_->Is_Row_Selected(k.row));
    }
    // A press on a row number opens that row's reference.
    const Rect number = sheet_->Get_Row_Number_Rect(5);
    sheet_->Handle_Click_In_Content(Point{static_cast<SInt16>(number.top + 2), static_cast<SInt16>(number.left + 2)}, 0, 1);
    const Quick_Popup_Movie_class__* popup = Front_Quick_Popup_Object();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->row_Number, 5);
}
