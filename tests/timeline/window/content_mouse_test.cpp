// Presses in a timeline window's content, injected through the application's event routing: the
// drag loops read a scripted mouse path, one point per poll of the button, then the release.
#include "app/event_sending.h"
#include "core/window_types.h"
#include "moviewindow/source/source_movie_window.h"
#include "platform/appkit/application.h"
#include "platform/appkit/controls/context_menu.h"
#include "platform/appkit/event_pump.h"
#include "platform/appkit/input_injection.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/services/screen_service.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/number.h"
#include "platform/toolbox/events.h"
#include "tests/timeline/blank_movie.h"
#include "tests/timeline/scripted_drag.h"
#include "tests/timeline/shown_timeline_fixture.h"
#include "model/timeline/time_line.h"
#include "model/timeline/timeline_undo.h"
#include "timeline/window/content_mouse.h"
#include "timeline/window/time_line_window.h"
#include "timeline/window/timeline_view.h"
#include "timeline/window/timeline_window.h"
#include "ui/undo_dispatcher.h"
#include "ui/windows/window_registry.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class ContentMouse : public ShownTimelineTest {
protected:
    ContentMouse()
    {
        // One second per pixel: time t lies at x 143.5 + t.
        timeline_->Add_Instance(1, 100, 150, 0, 0);
        timeline_->Add_Instance(1, 200, 250, 0, 0);
        timeline_->Add_Instance(2, 300, 350, 0, 0);
    }

    // The global point of a local point of the window.
    Point global(SInt16 v, SInt16 h) const
    {
        Rect content{};
        EXPECT_EQ(GetWindowBounds(window_, kWindowContentRgn, &content), noErr);
        return Point{static_cast<SInt16>(content.top + v), static_cast<SInt16>(content.left + h)};
    }
    // The middle of row r, and x of time t.
    static SInt16 rowY(SInt32 r) { return static_cast<SInt16>(52 + 18 * (r - 1) + 9); }
    static SInt16 timeX(double t) { return static_cast<SInt16>(143.5 + t); }

    void click(SInt16 v, SInt16 h, UInt32 modifiers = 0) { drag(v, h, {}, modifiers); }
    void drag(SInt16 v, SInt16 h, std::deque<Point> localPath, UInt32 modifiers)
    {
        for (Point& p : localPath)
            p = global(p.v, p.h);
        ScriptedDrag script(std::move(localPath));
        platform::injectMouseClick(global(v, h), modifiers);
    }

    SInt32 selected(SInt32 row, SInt32 instance) const { return timeline_->Get_Instance_Selection(row, instance); }
    std::pair<double, double> times(SInt32 row, SInt32 instance) const
    {
        double start = 0;
        double end = 0;
        SInt32 selection = 0;
        timeline_->Get_Instance_Info(0, row, instance, start, end, selection);
        return {start, end};
    }
    void undo() const { timeline_->UNDO_or_REDO__from_dictionary_Item(0); }
    void redo() const { timeline_->UNDO_or_REDO__from_dictionary_Item(1); }
    // Whether any edit was remembered for undo.
    bool remembered() const { return timeline_->undo_manager()->Get_Dictionary_at_Array_Item(0) != nullptr; }
};

TEST_F(ContentMouse, AClickSelectsOnlyTheInstanceAndCommandClicksExtendOrToggle)
{
    click(rowY(1), timeX(125));
    EXPECT_EQ(selected(1, 1), 1);
    EXPECT_EQ(timeline_->c_clicked_row(), 1);
    EXPECT_EQ(timeline_->c_clicked_instance(), 1);

    click(rowY(1), timeX(225));
    EXPECT_EQ(selected(1, 1), 0);
    EXPECT_EQ(selected(1, 2), 1);

    click(rowY(2), timeX(325), cmdKey);
    EXPECT_EQ(selected(1, 2), 1);
    EXPECT_EQ(selected(2, 1), 1);

    click(rowY(1), timeX(225), cmdKey);
    EXPECT_EQ(selected(1, 2), 0);
    EXPECT_EQ(selected(2, 1), 1);

    // A plain press on a selected instance keeps it and drops the others.
    click(rowY(1), timeX(125), cmdKey);
    click(rowY(1), timeX(125));
    EXPECT_EQ(selected(1, 1), 1);
    EXPECT_EQ(selected(2, 1), 0);

    click(rowY(3), timeX(400));
    EXPECT_EQ(timeline_->Get_Number_Of_Selected_Instances(), 0);
    EXPECT_EQ(timeline_->c_clicked_instance(), 0);
}

TEST_F(ContentMouse, WhileMoviesFollowTheSelectionOrderClicksRankTheSelectedInstances)
{
    const auto ranks = [this] {
        return std::vector<SInt32>{timeline_->Get_instance_struct_Handle(1, 1)->selection_order,
                                   timeline_->Get_instance_struct_Handle(1, 2)->selection_order,
                                   timeline_->Get_instance_struct_Handle(2, 1)->selection_order};
    };
    timeline_->set_movie_making_mode(3);
    click(rowY(2), timeX(325));
    click(rowY(1), timeX(225), cmdKey);
    click(rowY(1), timeX(125), cmdKey);
    EXPECT_EQ(ranks(), (std::vector<SInt32>{3, 2, 1}));
    click(rowY(1), timeX(225), cmdKey);
    EXPECT_EQ(ranks()[0], 2) << "deselecting closes the gap";
    EXPECT_EQ(ranks()[2], 1);

    // A rubber band from below the rows adds to the selection at the end of the order.
    timeline_->Deselect_all_instances(0);
    click(rowY(2), timeX(325), cmdKey);
    click(rowY(1), timeX(225), cmdKey);
    drag(rowY(5), timeX(120), {Point{rowY(1), timeX(130)}}, 0);
    EXPECT_EQ(ranks(), (std::vector<SInt32>{3, 2, 1}));
}

// A click on a row name selects rows with all their instances as the modifier keys ask.
TEST_F(ContentMouse, ClicksOnRowNamesSelectRowsWithTheirInstances)
{
    constexpr SInt16 kRowNameX = 60;
    platform::setContextMenuPresenter([](NSMenu*) {});   // a Control-click's row menu is dismissed
    struct Case {
        SInt32 row;
        UInt32 modifiers;
        const char* selectedRows;
    };
    const Case cases[] = {
        {2, 0, "010"},          {1, cmdKey, "110"}, {2, cmdKey, "100"}, {3, shiftKey, "111"},
        {2, 0, "010"},          {1, controlKey, "110"}, {3, 0, "001"},  {1, shiftKey, "111"},
    };
    for (const Case& c : cases) {
        click(rowY(c.row), kRowNameX, c.modifiers);
        std::string rows;
        for (SInt32 row = 1; row <= 3; ++row) {
            const SInt32 state = timeline_->Get_Handle_to_row_struct(row)->selected;
            rows += state ? '1' : '0';
            for (SInt32 n = 1; n <= timeline_->Get_Number_Of_Instances_In_row_Abs(row); ++n)
                EXPECT_EQ(selected(row, n), state) << "row " << row << " instance " << n;
        }
        EXPECT_EQ(rows, c.selectedRows) << "click on row " << c.row << " with " << c.modifiers;
    }
    platform::setContextMenuPresenter({});
}

TEST_F(ContentMouse, ARubberBandSelectsTheInstancesItCoversBesidesThoseSelectedBefore)
{
    drag(rowY(1), timeX(180), {Point{rowY(2), timeX(400)}, Point{rowY(2), timeX(320)}}, 0);
    EXPECT_EQ(selected(1, 1), 0);
    EXPECT_EQ(selected(1, 2), 1);
    EXPECT_EQ(selected(2, 1), 1);

    // From below the last row, which keeps the selection it finds.
    click(rowY(1), timeX(125));
    drag(rowY(5), timeX(330), {Point{rowY(2), timeX(340)}}, 0);
    EXPECT_EQ(selected(1, 1), 1);
    EXPECT_EQ(selected(1, 2), 0);
    EXPECT_EQ(selected(2, 1), 1);
    EXPECT_FALSE(remembered());
}

TEST_F(ContentMouse, EdgeDragsTrimWithinTheNeighboursAsOneUndoStep)
{
    struct Case {
        const char* name;
        double pressTime;     // on the edge
        double dragTo;
        std::pair<double, double> expected;
    };
    const Case cases[] = {
        {"end later", 149.5, 180, {100, 179.5}},
        {"end past the next instance stops at its start", 149.5, 260, {100, 200}},
        {"start earlier", 100.5, 60, {59.5, 150}},
        {"start past the end keeps the instance", 100.5, 170, {150 - kMinimumInstanceLength, 150}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        drag(rowY(1), timeX(c.pressTime), {Point{rowY(1), timeX((c.pressTime + c.dragTo) / 2)}, Point{rowY(1), timeX(c.dragTo)}},
             cmdKey | optionKey);
        EXPECT_NEAR(times(1, 1).first, c.expected.first, 1e-6);
        EXPECT_NEAR(times(1, 1).second, c.expected.second, 1e-6);
        EXPECT_EQ(times(1, 2), (std::pair<double, double>{200, 250}));
        ASSERT_TRUE(remembered());
        undo();
        EXPECT_EQ(times(1, 1), (std::pair<double, double>{100, 150}));
        redo();
        EXPECT_NEAR(times(1, 1).second, c.expected.second, 1e-6);
        undo();
        undo();   // past the oldest step: that state again
        EXPECT_EQ(times(1, 1), (std::pair<double, double>{100, 150}));
    }
}

// The dragged row keeps its instances; the row dropped on gets copies of the selected ones.
TEST_F(ContentMouse, OptionDragCopiesTheSelectedInstancesToAnotherRowWithUndoAndRedo)
{
    click(rowY(1), timeX(225), cmdKey);
    drag(rowY(1), timeX(125), {Point{rowY(2), timeX(125)}, Point{rowY(3), timeX(130)}}, optionKey);

    ASSERT_EQ(timeline_->Get_Number_Of_Instances_In_row_Abs(1), 2);
    EXPECT_EQ(times(1, 1), (std::pair<double, double>{100, 150}));
    EXPECT_EQ(times(1, 2), (std::pair<double, double>{200, 250}));
    ASSERT_EQ(timeline_->Get_Number_Of_Instances_In_row_Abs(3), 2);
    EXPECT_EQ(times(3, 1), (std::pair<double, double>{100, 150}));
    EXPECT_EQ(times(3, 2), (std::pair<double, double>{200, 250}));
    EXPECT_EQ(times(2, 1), (std::pair<double, double>{300, 350}));
    EXPECT_TRUE(timeline_->c_timeline_modified());
    EXPECT_EQ(g_last_undo_action, kUndoTimelineEdit);

    // Through the Edit menu's dispatcher, with the timeline window key; the record stays.
    ASSERT_EQ(NSWindow::keyWindow(), host_);
    Undo_last_Thing();
    EXPECT_EQ(g_last_undo_action, kUndoTimelineEdit);
    EXPECT_EQ(timeline_->Get_Number_Of_Instances_In_row_Abs(3), 0);
    ASSERT_EQ(timeline_->Get_Number_Of_Instances_In_row_Abs(1), 2);
    EXPECT_EQ(times(1, 1), (std::pair<double, double>{100, 150}));
    EXPECT_EQ(times(1, 2), (std::pair<double, double>{200, 250}));
    EXPECT_EQ(times(2, 1), (std::pair<double, double>{300, 350}));

    Redo_last_Thing();
    EXPECT_EQ(timeline_->Get_Number_Of_Instances_In_row_Abs(1), 2);
    EXPECT_EQ(timeline_->Get_Number_Of_Instances_In_row_Abs(3), 2);
    Zero_flag_for_Undo();
}

// Copies that meet the drop row's instances merge with them.
TEST_F(ContentMouse, OptionDragCopiesAreMergedIntoTheDropRow)
{
    timeline_->Add_Instance(3, 120, 130, 0, 0);
    timeline_->Add_Instance(3, 240, 260, 0, 0);
    click(rowY(1), timeX(225), cmdKey);
    drag(rowY(1), timeX(125), {Point{rowY(3), timeX(125)}}, optionKey);
    ASSERT_EQ(timeline_->Get_Number_of_VISIBLE_Instances_In_row(3), 2);
    const auto [start, end] = times(3, 1);
    EXPECT_EQ(start, 100);
    EXPECT_EQ(end, 150);
    EXPECT_NEAR(times(3, 2).first, 200, 1e-9);
    EXPECT_NEAR(times(3, 2).second, 260, 1e-9);
}

// Where the window manager takes Alt+drag, Alt+Shift+drag is the same gesture: Shift means nothing
// next to Option on an instance, and the edit chord trims with or without it.
TEST_F(ContentMouse, AltShiftDragIsTheOptionDragAndLeavesTheEditChordAsItIs)
{
    struct Case {
        const char* name;
        UInt32 modifiers;
        SInt32 copiedToRow3;
    };
    const Case cases[] = {
        {"Alt", optionKey, 2},
        {"Alt and Shift", optionKey | shiftKey, 2},
        {"Alt, Shift and Super", optionKey | shiftKey | controlKey, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        click(rowY(1), timeX(225), cmdKey);
        drag(rowY(1), timeX(125), {Point{rowY(2), timeX(125)}, Point{rowY(3), timeX(130)}}, c.modifiers);
        EXPECT_EQ(timeline_->Get_Number_Of_Instances_In_row_Abs(1), 2);
        EXPECT_EQ(timeline_->Get_Number_Of_Instances_In_row_Abs(3), c.copiedToRow3);
        EXPECT_EQ(timeline_->Get_Number_Of_Instances_In_row_Abs(2), 1);
        if (c.copiedToRow3)
            undo();
        ASSERT_EQ(timeline_->Get_Number_Of_Instances_In_row_Abs(3), 0);
    }

    drag(rowY(1), timeX(149.5), {Point{rowY(1), timeX(165)}, Point{rowY(1), timeX(180)}}, cmdKey | optionKey | shiftKey);
    EXPECT_NEAR(times(1, 1).second, 179.5, 1e-6);
    EXPECT_EQ(timeline_->Get_Number_Of_Instances_In_row_Abs(3), 0);
}

TEST_F(ContentMouse, AnOptionDragReleasedInItsOwnRowOrBelowTheRowsMovesNothing)
{
    drag(rowY(1), timeX(125), {Point{rowY(9), timeX(125)}}, optionKey);
    drag(rowY(1), timeX(125), {Point{rowY(1), timeX(300)}}, optionKey);
    EXPECT_EQ(timeline_->Get_Number_Of_Instances_In_row_Abs(1), 2);
    EXPECT_FALSE(remembered());
}

TEST_F(ContentMouse, TheRowNameColumnWidthFollowsTheDividerWithinItsLimits)
{
    struct Case {
        SInt16 to;
        UInt32 modifiers;
        SInt32 expected;
    };
    const Case cases[] = {{200, 0, 200}, {60, 0, 134}, {700, 0, 560}, {60, optionKey, 60}, {60, optionKey | shiftKey, 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        const SInt16 from = static_cast<SInt16>(row_name_column_width(*timeline_));
        drag(20, from, {Point{20, static_cast<SInt16>((from + c.to) / 2)}, Point{20, c.to}}, c.modifiers);
        EXPECT_EQ(timeline_->row_name_column_width_setting(), c.expected);
    }
}

// The same window with a source movie of 633 s, so that the whole movie in view keeps one
// second per pixel.
class ContentMouseWithMovie : public ContentMouse {
protected:
    ContentMouseWithMovie()
    {
        fs::create_directories(folder_);
        movie_ = Make_Blank_Movie(folder_ / "movie.mov", 379800);
        NSWindow* host = nullptr;
        WindowRef movieWindow = nullptr;
        Create_new_Source_Movie_Class_Window(movieWindow, host);
        timeline_->set_source_movie_window(movieWindow);
        if (Source_Movie_Class__* source = timeline_->Get_Source_Movie_Class())
            source->qt_movie = CFRef<QTMovie*>::retain(movie_);
        Initialise_Code_Instance_Attached_Movie_Times(*timeline_);
    }
    ~ContentMouseWithMovie() override
    {
        DisposeWindow(timeline_->source_movie_window());
        CFRelease(movie_);
        fs::remove_all(folder_);
    }

    double playHead() const
    {
        double start = 0;
        double play = 0;
        double end = 0;
        timeline_->Get_Movie_Times(start, play, end);
        return play;
    }
    SInt32 visibleIn(SInt32 row) const { return timeline_->Get_Number_of_VISIBLE_Instances_In_row(row); }

    static constexpr SInt16 kTimeBarY = 25;
    fs::path folder_ = fs::temp_directory_path() / ("qm_content_mouse_" + std::to_string(getpid()));
    QTMovie* movie_ = nullptr;
};

TEST_F(ContentMouseWithMovie, APressInTheTimeBarScrubsTheMovieWithoutInserting)
{
    drag(kTimeBarY, timeX(100), {Point{kTimeBarY, timeX(200)}, Point{kTimeBarY, timeX(300)}}, 0);
    EXPECT_NEAR(playHead(), 300, 1);
    EXPECT_EQ(timeline_->count_number_of_instances_in_timeline(), 3);
    EXPECT_FALSE(remembered());
}

TEST_F(ContentMouseWithMovie, APressInTheTimeBarPostsTheMovieDurationForThatWindow)
{
    std::vector<std::pair<double, SInt64>> posted;
    const auto token = NSNotificationCenter::defaultCenter()->addObserver(
        CFSTR("NOTIFICATION__Post_Click_or_Drag_in_TimeLine_Time_Bar"), nullptr, [&posted](const NSNotification& notice) {
            double seconds = 0;
            SInt64 window = 0;
            CFNumberGetValue(static_cast<CFNumberRef>(CFDictionaryGetValue(notice.userInfo(), CFSTR("current_movie_time_secs"))),
                             kCFNumberDoubleType, &seconds);
            CFNumberGetValue(static_cast<CFNumberRef>(CFDictionaryGetValue(notice.userInfo(), CFSTR("WindowRef"))),
                             kCFNumberSInt64Type, &window);
            posted.emplace_back(seconds, window);
        });
    drag(kTimeBarY, timeX(100), {Point{kTimeBarY, timeX(200)}}, 0);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_NEAR(posted[0].first, 379800 / 600.0, 0.5);
    EXPECT_EQ(posted[0].second, static_cast<SInt64>(reinterpret_cast<intptr_t>(window_)));

    Source_Movie_Class__* source = timeline_->Get_Source_Movie_Class();
    ASSERT_NE(source, nullptr);
    source->qt_movie = CFRef<QTMovie*>();   // a timeline without a movie posts nothing
    EXPECT_EQ(NOTIFICATION__Post_Click_or_Drag_in_TimeLine_Time_Bar(window_), -1);
    EXPECT_EQ(posted.size(), 1u);
    NSNotificationCenter::defaultCenter()->removeObserver(token);
}

TEST_F(ContentMouseWithMovie, ADoubleClickInTheTimeBarPlaysTheMovieFromThere)
{
    click(rowY(1), timeX(170));   // a click elsewhere first: no double click with an earlier test's
    click(kTimeBarY, timeX(170));
    EXPECT_EQ(GetMovieRate(movie_->quickTimeMovie()), 0) << "a single click only moves the play-head";
    click(kTimeBarY, timeX(170));
    EXPECT_NE(GetMovieRate(movie_->quickTimeMovie()), 0);
    EXPECT_NEAR(playHead(), 170, 1);
    StopMovie(movie_->quickTimeMovie());
}

TEST_F(ContentMouseWithMovie, AnInsertChordDrawsOutANewInstanceInTheRowAsOneUndoStep)
{
    struct Case {
        const char* name;
        SInt16 pressY;
        UInt32 modifiers;
        SInt32 selectedRow;   // before the press; 0 none
        SInt32 row;           // where the instance goes
    };
    const Case cases[] = {
        {"in an empty stretch of a row", rowY(3), cmdKey | optionKey | controlKey, 0, 3},
        {"in the time bar, into the selected row", kTimeBarY, cmdKey | optionKey, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Select_CodeW_Row(*timeline_, c.selectedRow, 0, 1);
        const SInt32 before = visibleIn(c.row);
        drag(c.pressY, timeX(400), {Point{c.pressY, timeX(420)}, Point{c.pressY, timeX(450)}}, c.modifiers);
        ASSERT_EQ(visibleIn(c.row), before + 1);
        const std::pair<double, double> added = times(c.row, before + 1);
        EXPECT_NEAR(added.first, 400, 1);
        EXPECT_NEAR(added.second, 450, 1);

        undo();
        EXPECT_EQ(visibleIn(c.row), before);
        redo();
        EXPECT_EQ(visibleIn(c.row), before + 1);
        EXPECT_NEAR(times(c.row, before + 1).second, 450, 1);
        undo();
        EXPECT_EQ(visibleIn(c.row), before);
    }
}

TEST_F(ContentMouseWithMovie, WithoutASelectedRowTheInsertChordInTheTimeBarInsertsNothing)
{
    Select_CodeW_Row(*timeline_, 0, 0, 1);
    drag(kTimeBarY, timeX(400), {Point{kTimeBarY, timeX(450)}}, cmdKey | optionKey);
    EXPECT_EQ(timeline_->count_number_of_instances_in_timeline(), 3);
}

TEST_F(ContentMouse, WithoutASourceMovieTheInsertChordInsertsNothing)
{
    drag(rowY(3), timeX(400), {Point{rowY(3), timeX(450)}}, cmdKey | optionKey | controlKey);
    EXPECT_EQ(timeline_->count_number_of_instances_in_timeline(), 3);
}

}  // namespace
