// A timeline window follows the changes its timeline announces: after the main queue has turned,
// what it shows is what a whole redraw shows, and rows that came or went are kept in reach.
#include "tests/timeline/shown_timeline_fixture.h"

#include "core/window_calls.h"
#include "tests/timeline/window_pixels.h"
#include "timeline/window/play_head.h"
#include "timeline/window/rows_on_screen.h"
#include "timeline/window/timeline_view.h"
#include "timeline/window/timeline_window_state.h"
#include "timeline/window/window_change_observer.h"
#include "ui/windows/play_head_line_window.h"

#include <cstdint>
#include <functional>
#include <tuple>
#include <string>
#include <utility>
#include <vector>

namespace {

class WindowFollowsChanges : public ShownTimelineTest {
protected:
    WindowFollowsChanges()
    {
        TIMELINE_WINDOW__observe_timeline_changes();
        timeline_->set_view_start(0);
        timeline_->set_view_end(633);
    }

    // Shows the window whole, paints the area over and makes the change: once the main queue has
    // turned the view passes the check, and the area holds what a whole redraw draws, and none of
    // the paint.
    void expectFollowed(const std::string& name, const std::function<void()>& change, const std::function<Rect()>& area,
                        const std::function<void()>& check = [] {})
    {
        Update_window(*timeline_);
        windowpixels::settle();
        windowpixels::paint(window_, area(), windowpixels::kMagenta);
        change();
        windowpixels::settle();
        check();
        EXPECT_EQ(windowpixels::count(windowpixels::pixels(window_, area()), windowpixels::kMagenta), 0) << name;
        EXPECT_TRUE(windowpixels::showsAsWhole(*timeline_, area())) << name << ": other pixels than a whole redraw";
    }

    Rect rowStrip(SInt32 row) const
    {
        Rect r{};
        Get_Line_Rect_Instances(*timeline_, row, r);
        return r;
    }

    void addRows(SInt32 total)
    {
        while (timeline_->Number_Code_Rows() < total)
            timeline_->Add_Row();
        for (SInt32 row = 1; row <= total; ++row)
            timeline_->Set_Row_Colour_v2(row, 0.2 + 0.07 * row, 0.5, 0.9 - 0.07 * row);
    }

    void removeRows()
    {
        for (SInt32 row = timeline_->Number_Code_Rows(); row >= 1; --row)
            timeline_->Move_Row_To_Undo_Area(row);
        timeline_->Dispose_UNDO_Rows();
        timeline_->window_state().c_vert_scroll_offset = 0;
    }

    SInt32 selectedInstance(SInt32 row, double start, double end)
    {
        const SInt32 instance = timeline_->Add_Instance(row, start, end, 0, 0);
        timeline_->Get_instance_struct_Handle(row, instance)->selected = 1;
        return instance;
    }

    // The rows are scrolled so far down that the last one ends above the bottom of their area.
    bool lastRowPastReach()
    {
        return timeline_->Number_Code_Rows() > 0 && Get_Gap_Between_Bottom_Row_and_Bottom_of_Content(*timeline_) > 0 &&
               timeline_->window_state().c_vert_scroll_offset < 0;
    }
};

}  // namespace

TEST_F(WindowFollowsChanges, AnEditOfInstancesRedrawsTheRowsItChanged)
{
    struct Case {
        const char* name;
        std::function<void(Time_Line__&)> prepare;
        std::function<void(Time_Line__&)> change;
        SInt32 row;
    };
    const std::vector<Case> cases = {
        {"deleted", [this](Time_Line__&) { selectedInstance(2, 100, 400); },
         [](Time_Line__& t) { t.Handle_Delete_Selected_Instances_with_control_key_Option(0); }, 2},
        {"shifted", [](Time_Line__& t) { t.Add_Instance(2, 100, 300, 0, 0); },
         [](Time_Line__& t) { t.Shuffle_all_codes_left_right(150); }, 2},
        {"shifted as imported",
         [](Time_Line__& t) {
             const SInt32 instance = t.Add_Instance(1, 50, 200, 0, 0);
             t.Get_instance_struct_Handle(1, instance)->xml_auto_import = 1;
         },
         [](Time_Line__& t) { t.XML_IMPORT__Shuffle_all_codes_from_XML_IMPORTleft_right(200); }, 1},
        {"trimmed",
         [this](Time_Line__& t) {
             selectedInstance(3, 100, 400);
             t.Add_Instance(3, 300, 500, 0, 0);
         },
         [](Time_Line__& t) { std::ignore = t.Trim_single_selected_instance(); }, 3},
        {"split", [](Time_Line__& t) { t.Add_Instance(1, 100, 400, 0, 0); },
         [](Time_Line__& t) { t.splitInstanceAtMovieTime(1, 1, 250); }, 1},
        {"rows combined",
         [](Time_Line__& t) {
             t.Add_Instance(1, 100, 200, 0, 0);
             t.Add_Instance(2, 300, 400, 0, 0);
         },
         [](Time_Line__& t) { t.Do_Combine_Row_Operation(1, 2, 3, kRowOperationAOrB); }, 3},
    };
    removeRows();
    for (const Case& c : cases) {
        addRows(3);
        c.prepare(*timeline_);
        expectFollowed(c.name, [&] { c.change(*timeline_); }, [&] { return rowStrip(c.row); });
        removeRows();
    }
}

TEST_F(WindowFollowsChanges, RowsThatComeOrGoAreRedrawnAndKeptInReach)
{
    struct Case {
        const char* name;
        std::function<void(Time_Line__&)> change;
    };
    const auto selectLastRows = [](Time_Line__& t, SInt32 n) {
        for (SInt32 row = t.Number_Code_Rows() - n + 1; row <= t.Number_Code_Rows(); ++row)
            t.Get_Handle_to_row_struct(row)->selected = 1;
    };
    const std::vector<Case> cases = {
        {"deleted",
         [&](Time_Line__& t) {
             selectLastRows(t, 12);
             t.Delete_Selected_Rows();
         }},
        {"deleted and restored",
         [&](Time_Line__& t) {
             t.set_suppress_change_notices(1);
             selectLastRows(t, 12);
             t.Delete_Selected_Rows();
             t.set_suppress_change_notices(0);
             t.Restore_Undone_Rows();
         }},
        {"duplicated",
         [&](Time_Line__& t) {
             selectLastRows(t, 1);
             t.Duplicate_Selected_Time_Line_Window_Rows_Now({});
         }},
        {"sorted by name", [](Time_Line__& t) { t.Sort_TiLi_Rows_by_Name(); }},
        {"selected instances copied into a new row",
         [](Time_Line__& t) {
             t.Get_instance_struct_Handle(20, 1)->selected = 1;
             t.Copy_All_Selected_instances_to_new_Row();
         }},
    };
    for (const Case& c : cases) {
        addRows(20);
        for (SInt32 row = 1; row <= 20; ++row)
            timeline_->Add_Instance(row, 20.0 * row, 20.0 * row + 100, 0, 0);
        Scroll_Row_into_View_as_required(*timeline_, timeline_->Number_Code_Rows());
        expectFollowed(
            c.name, [&] { c.change(*timeline_); }, [&] { return windowpixels::rowsArea(*timeline_); },
            [&] { EXPECT_FALSE(lastRowPastReach()) << c.name; });
        removeRows();
    }
}

TEST_F(WindowFollowsChanges, ASelectionIsRedrawnWithoutMarkingTheTimelineChanged)
{
    struct Case {
        const char* name;
        std::function<void(Time_Line__&)> change;
        SInt32 row;
    };
    const std::vector<Case> cases = {
        {"all selected", [](Time_Line__& t) { t.Select_all_rows_and_instances(1); }, 2},
        {"all deselected", [](Time_Line__& t) { t.Deselect_all_rows_and_instances(1); }, 1},
        {"all but one row deselected", [](Time_Line__& t) { t.Deselect_all_instances_except_row(3, 1); }, 1},
        {"one row deselected", [](Time_Line__& t) { t.Deselect_all_instances_in_Row(1, 1); }, 1},
        {"one row selected", [](Time_Line__& t) { t.Set_Instance_Selection_for_all_Instances_In_Row(2, 1, 1); }, 2},
    };
    for (const Case& c : cases) {
        addRows(3);
        selectedInstance(1, 100, 300);
        timeline_->Add_Instance(2, 150, 350, 0, 0);
        selectedInstance(3, 200, 400);
        windowpixels::settle();
        timeline_->set_changed_since_save(0);
        expectFollowed(c.name, [&] { c.change(*timeline_); }, [&] { return rowStrip(c.row); });
        EXPECT_EQ(timeline_->changed_since_save(), 0) << c.name;
        removeRows();
    }
}

// What the groups between the model and the window ask of it comes by the same notice: drawn at
// the next turn, or before the notice returns when asked at once, and never marks the timeline
// changed; the redraw request of a window by its address draws a timeline window at once.
TEST_F(WindowFollowsChanges, TheRequestsOfTheGroupsAboveAreDrawnWithoutMarkingTheTimelineChanged)
{
    const auto byAddress = [this] {
        const std::string address = std::to_string(reinterpret_cast<std::uintptr_t>(NSWindow::fromWindowRef(window_)));
        const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8("<NSWindow>" + address + "</NSWindow>"));
        EXPECT_EQ(WINDOW__Redraw_NSWindow_using_CFString(text.get()), 0);
    };
    struct Case {
        const char* name;
        std::function<void()> ask;
        std::function<Rect()> area;
        bool atOnce;
    };
    const std::vector<Case> cases = {
        {"the whole window", [this] { timeline_->Ask_Window(kTimelineChangeRedraw); }, [this] { return windowpixels::rowsArea(*timeline_); }, false},
        {"one row", [this] { timeline_->Ask_Window(kTimelineChangeRedraw, 2); }, [this] { return rowStrip(2); }, false},
        {"one row at once", [this] { timeline_->Ask_Window(kTimelineChangeRedraw | kTimelineChangeAtOnce, 2); },
         [this] { return rowStrip(2); }, true},
        {"the window by its address", byAddress, [this] { return windowpixels::rowsArea(*timeline_); }, true},
    };
    timeline_->Add_Instance(2, 100, 300, 0, 0);
    for (const Case& c : cases) {
        Update_window(*timeline_);
        windowpixels::settle();
        timeline_->set_changed_since_save(0);
        windowpixels::paint(window_, c.area(), windowpixels::kMagenta);
        c.ask();
        EXPECT_EQ(windowpixels::count(windowpixels::pixels(window_, c.area()), windowpixels::kMagenta) == 0, c.atOnce) << c.name;
        EXPECT_TRUE(windowpixels::showsAsWhole(*timeline_, c.area())) << c.name;
        EXPECT_EQ(timeline_->changed_since_save(), 0) << c.name;
    }
}

// Requests gathered into one redraw lose none of theirs: each row scrolled to in turn, the
// play-head line sized, beside a redraw of one row that would do neither.
TEST_F(WindowFollowsChanges, GatheredRequestsKeepTheirScrollsAndThePlayHeadLine)
{
    const auto scrollTo = [this](SInt32 row) {
        TimelineChange request;
        request.kinds = kTimelineChangeScrollToRow;
        request.scroll_row = row;
        timeline_->Ask_Window(std::move(request));
    };
    const auto lastOnScreen = [this] {
        SInt32 first = 0, last = 0;
        Get_Visible_Code_Instances_Rows(*timeline_, first, last);
        return last;
    };
    addRows(20);
    windowpixels::settle();
    ASSERT_LT(lastOnScreen(), 20);
    scrollTo(20);
    timeline_->Ask_Window(kTimelineChangeRedraw, 1);
    windowpixels::settle();
    EXPECT_EQ(lastOnScreen(), 20);
    scrollTo(20);
    scrollTo(1);
    windowpixels::settle();
    EXPECT_EQ(timeline_->window_state().c_vert_scroll_offset, 0) << "the later scroll is the last";

    removeRows();
    windowpixels::settle();
    timeline_->set_suppress_change_notices(1);
    addRows(3);
    timeline_->set_suppress_change_notices(0);
    NSWindow* line = timeline_->window_state().c_LINE_CURSOR__ns_Window;
    ASSERT_NE(line, nullptr);
    const NSRect stale = line->frame();
    timeline_->Ask_Window(kTimelineChangeRedraw, 1);
    timeline_->Ask_Window(kTimelineChangePlayHeadLine);
    timeline_->Ask_Window(kTimelineChangeRedraw, 2);
    windowpixels::settle();
    const NSRect sized = line->frame();
    EXPECT_NE(sized.size.height, stale.size.height);
    PLAY_HEAD__Resize_Timeline_CURSOR_Window(*timeline_);
    EXPECT_EQ(line->frame(), sized) << "the line was sized to the rows";
}

// After an import the window is tidied and drawn at once, and made opaque when asked.
TEST_F(WindowFollowsChanges, AnImportedTimelineIsShownOpaqueAtOnce)
{
    NSWindow* window = NSWindow::fromWindowRef(window_);
    for (const bool opaque : {false, true}) {
        window->setAlphaValue(0.5);
        windowpixels::paint(window_, windowpixels::rowsArea(*timeline_), windowpixels::kMagenta);
        TimelineChange shown;
        shown.kinds = kTimelineChangeImported | kTimelineChangeAtOnce;
        shown.opaque = opaque;
        timeline_->Ask_Window(std::move(shown));
        EXPECT_EQ(windowpixels::count(windowpixels::pixels(window_, windowpixels::rowsArea(*timeline_)), windowpixels::kMagenta), 0);
        EXPECT_EQ(window->alphaValue(), opaque ? 1.0 : 0.5);
    }
    window->setAlphaValue(1);
}
