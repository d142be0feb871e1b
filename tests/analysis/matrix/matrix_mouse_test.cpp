// Presses, drags, drops and context menus in the views of a matrix window, sent as the toolkit
// sends them: what ends up selected, moved, copied or inserted, and what the menus offer.
#include "analysis/matrix/matrix_events.h"
#include "analysis/matrix/matrix_settings.h"
#include "analysis/matrix/matrix_views.h"
#include "analysis/matrix/matrix_window.h"
#include "tests/analysis/matrix_fixture.h"
#include "platform/appkit/controls/context_menu.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/input_injection.h"
#include "platform/appkit/controls/menu.h"
#include "platform/appkit/services/pasteboard.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace matrixtest;
using Names = std::vector<std::string>;
using Indices = std::vector<SInt32>;

constexpr NSEventModifierFlags kShift = NSEventModifierFlagShift;
constexpr NSEventModifierFlags kCommand = NSEventModifierFlagCommand;

class MatrixMouseTest : public MatrixTest {
protected:
    MatrixMouseTest() { MATRIX__register_window_kind(); }
    ~MatrixMouseTest() override
    {
        platform::setDragRunner({});
        platform::setContextMenuPresenter({});
        for (WindowRef w : MATRIX__windows()) {
            if (MATRIX__View* m = MATRIX__matrix_of(w))
                m->change_count = 0;
            MATRIX__quit(w);
        }
    }

    MATRIX__View& open(const std::string& columns, std::initializer_list<const char*> rows, bool swapped = false)
    {
        auto matrix = std::make_unique<MATRIX__View>();
        for (char c : columns) {
            const std::string name(1, c);
            matrix->add_column_with_label(path({name.c_str()}).get());
        }
        for (const char* name : rows)
            matrix->add_row(text(name).get(), nullptr);
        matrix->swap = matrix->select.swapped = swapped;
        MATRIX__View& m = *matrix;
        MATRIX__window(std::move(matrix), CFSTR("Mouse"), nullptr, -1, -1, false);
        return m;
    }

    static NSEvent* event(NSView* view, NSPoint p, NSEventType type, NSEventModifierFlags flags)
    {
        return NSEvent::mouseEventWithType_location_modifierFlags_timestamp_windowNumber_context_eventNumber_clickCount_pressure(
            type, view->convertPoint_toView(p, nullptr), flags, 0, view->window()->windowNumber(), nullptr, 0, 1, 1);
    }
    static void press(NSView* v, NSPoint p, NSEventModifierFlags flags = 0)
    {
        v->mouseDown(event(v, p, NSEventTypeLeftMouseDown, flags));
    }
    static void move(NSView* v, NSPoint p, NSEventModifierFlags flags = 0)
    {
        v->mouseDragged(event(v, p, NSEventTypeLeftMouseDragged, flags));
    }
    static void release(NSView* v, NSPoint p) { v->mouseUp(event(v, p, NSEventTypeLeftMouseUp, 0)); }
    static void click(NSView* v, NSPoint p, NSEventModifierFlags flags = 0)
    {
        press(v, p, flags);
        release(v, p);
    }
    static void rightClick(NSView* v, NSPoint p) { v->rightMouseDown(event(v, p, NSEventTypeRightMouseDown, 0)); }

    // The middle of a column in the column header's own band, and of a cell.
    static NSPoint columnPoint(const MATRIX__View& m, SInt32 c)
    {
        return {2 + (c - m.first_visible_column) * m.column_width + m.column_width / 2.0,
                m.column_view->bounds().size.height - 2};
    }
    static NSPoint rowPoint(const MATRIX__View& m, SInt32 r)
    {
        return {m.row_view->bounds().size.width - 2, (r - m.first_visible_row) * m.row_height + m.row_height / 2.0};
    }
    static NSPoint cellPoint(const MATRIX__View& m, SInt32 c, SInt32 r) { return {columnPoint(m, c).x, rowPoint(m, r).y}; }
    // The border before a shown column, where a drop inserts.
    static NSPoint borderPoint(const MATRIX__View& m, SInt32 c)
    {
        return {static_cast<CGFloat>((c - m.first_visible_column) * m.column_width + 1), columnPoint(m, 0).y};
    }

    // Drags started from now on drop on the view at the point.
    static void dropOn(NSView* target, NSPoint p)
    {
        platform::setDragRunner([target, p](const NSDragRequest& request) {
            const bool taken = platform::offerDrop(target, request.pasteboard, target->convertPoint_toView(p, nullptr),
                                                   NSDragOperationCopy | NSDragOperationMove, request.view);
            return taken ? NSDragOperationMove : NSDragOperationNone;
        });
    }
    static void dragFrom(NSView* source, NSPoint from, NSPoint towards)
    {
        press(source, from);
        move(source, towards);
        release(source, towards);
    }

    // The menu a right-click shows, its items as "title" or "(title)" when dimmed; chosen is chosen.
    static Names menuOf(NSView* v, NSPoint p, const char* chosen = nullptr)
    {
        Names items;
        platform::setContextMenuPresenter([&](NSMenu* menu) {
            NSMenuItem* pick = nullptr;
            for (NSInteger i = 0; i < menu->numberOfItems(); ++i) {
                NSMenuItem* item = menu->itemAtIndex(i);
                if (item->isSeparatorItem())
                    continue;
                const std::string title = utf8(item->title());
                items.push_back(item->isEnabled() ? title : "(" + title + ")");
                if (chosen && title == chosen)
                    pick = item;
            }
            if (pick)
                pick->performAction();
        });
        rightClick(v, p);
        return items;
    }

    static std::string order(const MATRIX__View& m)
    {
        std::string letters;
        for (SInt32 c = 0; c < m.num_columns(); ++c)
            letters += utf8(m.get_Column_name(c));
        return letters;
    }
    static Indices selectedColumns(const MATRIX__View& m)
    {
        Indices columns;
        for (SInt32 c = 0; c < m.num_columns(); ++c)
            if (m.select.is_column_selected(c))
                columns.push_back(c);
        return columns;
    }
    static Indices selectedCells(const MATRIX__View& m)
    {
        Indices cells;   // column * 10 + row
        for (SInt32 c = 0; c < m.num_columns(); ++c)
            for (SInt32 r = 0; r < m.num_rows(); ++r)
                if (m.select.is_cell_selected(c, r))
                    cells.push_back(c * 10 + r);
        return cells;
    }
    static void draw(MATRIX__View& m, NSView* view, const std::function<void(CGContextRef, CGSize)>& drawing)
    {
        const CGSize size = view->bounds().size;
        CGContextRef context = CGBitmapContextCreate(std::size_t(size.width), std::size_t(size.height));
        drawing(context, size);
        CGContextRelease(context);
    }
};

TEST_F(MatrixMouseTest, HeaderPressesSelectByTheirModifiers)
{
    struct Case {
        const char* name;
        Indices before;   // added in this order
        SInt32 pressed;
        NSEventModifierFlags flags;
        Indices after;
    };
    const Case cases[] = {
        {"plain press and release", {1}, 3, 0, {3}},
        {"shift from the last added", {0, 6}, 2, kShift, {0, 2, 3, 4, 5, 6}},
        {"shift without a column: the pressed one", {}, 4, kShift, {4}},
        {"command removes a selected column", {2, 7}, 7, kCommand, {2}},
        {"command adds", {2}, 5, kCommand, {2, 5}},
        {"beyond the last column clears", {2}, 20, 0, {}},
        {"beyond with shift keeps", {2}, 20, kShift, {2}},
        {"beyond with command keeps", {2}, 20, kCommand, {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MATRIX__View& m = open("ABCDEFGH", {"r"});
        for (SInt32 i : c.before)
            m.select.add_column(i);
        click(m.column_view, columnPoint(m, c.pressed), c.flags);
        EXPECT_EQ(selectedColumns(m), c.after);
        EXPECT_EQ(m.focus_area, 1);
        EXPECT_FALSE(m.drag_exists());
        MATRIX__quit(m.window);
    }
    MATRIX__View& m = open("AB", {"r1", "r2", "r3"});
    click(m.row_view, rowPoint(m, 1));
    EXPECT_TRUE(m.select.is_row_selected(1));
    EXPECT_FALSE(m.select.is_row_selected(0));
}

TEST_F(MatrixMouseTest, APressOnAGroupBandTakesTheWholeGroup)
{
    auto matrix = std::make_unique<MATRIX__View>();
    for (const Path& label : {Path{"Goal", "Outcome"}, Path{"Miss", "Outcome"}, Path{"Post", "Outcome"}, Path{"Shot"}})
        matrix->add_column_with_label(path(label).get());
    matrix->add_row(text("r").get(), nullptr);
    MATRIX__View& m = *matrix;
    MATRIX__window(std::move(matrix), CFSTR("Groups"), nullptr, -1, -1, false);
    draw(m, m.column_view, [&](CGContextRef c, CGSize s) { m.draw_column(c, s, false); });
    const auto firstLabels = [&] {
        std::string names;
        for (SInt32 c = 0; c < m.num_columns(); ++c)
            names += utf8(MATRIX__View::get_Label_name_at_depth(MATRIX__View::get_label(m.get_raw_Column(c), 0), 0)) + " ";
        return names;
    };
    const CGFloat groupBand = m.column_view->bounds().size.height - m.get_label_size(0) - 2;
    ASSERT_EQ(m.header_group_level_at(true, {columnPoint(m, 1).x, groupBand}, m.column_view->bounds().size.height), 0);

    click(m.column_view, {columnPoint(m, 1).x, groupBand});
    EXPECT_EQ(selectedColumns(m), (Indices{0, 1, 2}));

    m.select.clear();
    dropOn(m.column_view, borderPoint(m, 4));
    dragFrom(m.column_view, {columnPoint(m, 2).x, groupBand}, {columnPoint(m, 3).x, groupBand});
    EXPECT_EQ(firstLabels(), "Shot Goal Miss Post ");
    EXPECT_EQ(selectedColumns(m), (Indices{1, 2, 3}));
}

TEST_F(MatrixMouseTest, AColumnDraggedInItsHeaderMovesAsOneUndoStep)
{
    MATRIX__View& m = open("ABCDEF", {"r"});
    dropOn(m.column_view, borderPoint(m, 4));
    // B was never selected: the plain press makes it the dragged column.
    dragFrom(m.column_view, columnPoint(m, 1), columnPoint(m, 3));
    EXPECT_EQ(order(m), "ACDBEF");
    EXPECT_EQ(selectedColumns(m), Indices{3});
    EXPECT_FALSE(m.column_drag_active);
    EXPECT_EQ(m.column_insert_line, -1);
    MATRIX__Undo(m.window);
    EXPECT_EQ(order(m), "ABCDEF");

    // Dropped where it stands, the line is refused and nothing moves.
    dropOn(m.column_view, borderPoint(m, 2));
    dragFrom(m.column_view, columnPoint(m, 1), columnPoint(m, 3));
    EXPECT_EQ(order(m), "ABCDEF");

    // Only the option key held at the drop copies; with another modifier as well it moves.
    constexpr UInt16 kOptionKeyCode = 58, kShiftKeyCode = 56;
    ASSERT_TRUE(platform::injectKey(kOptionKeyCode, optionKey, true));
    dropOn(m.column_view, borderPoint(m, 6));
    dragFrom(m.column_view, columnPoint(m, 0), columnPoint(m, 2));
    EXPECT_EQ(order(m), "ABCDEFA");
    ASSERT_TRUE(platform::injectKey(kShiftKeyCode, optionKey | shiftKey, true));
    dropOn(m.column_view, borderPoint(m, 0));
    dragFrom(m.column_view, columnPoint(m, 6), columnPoint(m, 5));
    platform::injectKey(kShiftKeyCode, optionKey, false);
    platform::injectKey(kOptionKeyCode, 0, false);
    EXPECT_EQ(order(m), "AABCDEF");

    // Rows move the same way in the row header, and undo as well.
    MATRIX__View& rows = open("A", {"r1", "r2", "r3"});
    dropOn(rows.row_view, {rowPoint(rows, 0).x, static_cast<CGFloat>(2 * rows.row_height + 1)});
    dragFrom(rows.row_view, rowPoint(rows, 0), rowPoint(rows, 1));
    EXPECT_EQ(utf8(rows.get_Row_name(0)) + utf8(rows.get_Row_name(1)), "r2r1");
    EXPECT_TRUE(rows.select.is_row_selected(1));
    MATRIX__Undo(rows.window);
    EXPECT_EQ(utf8(rows.get_Row_name(0)) + utf8(rows.get_Row_name(1)), "r1r2");
}

TEST_F(MatrixMouseTest, LabelColumnsFromAnotherWindowAreInsertedAtTheNearestBorder)
{
    MATRIX__View& target = open("ABC", {"r"});
    MATRIX__View& source = open("XY", {"s"});
    dropOn(target.column_view, borderPoint(target, 1));
    dragFrom(source.column_view, columnPoint(source, 0), columnPoint(source, 1));
    EXPECT_EQ(order(target), "AXBC");
    EXPECT_EQ(selectedColumns(target), Indices{1});
    EXPECT_EQ(order(source), "XY");

    // A swapped matrix's column header shows rows: label columns are refused there.
    MATRIX__View& swapped = open("PQ", {"u", "v"}, true);
    dropOn(swapped.column_view, borderPoint(swapped, 1));
    dragFrom(source.column_view, columnPoint(source, 1), columnPoint(source, 0));
    EXPECT_EQ(order(swapped), "uv");
    EXPECT_EQ(swapped.change_count, 0);

    // A drag that passed over a header and ended elsewhere leaves no insert line behind.
    platform::setDragRunner([&](const NSDragRequest&) {
        target.column_insert_line = 2;
        target.row_highlight = 0;
        return NSDragOperationNone;
    });
    dragFrom(source.column_view, columnPoint(source, 0), columnPoint(source, 1));
    EXPECT_EQ(target.column_insert_line, -1);
    EXPECT_EQ(target.row_highlight, -1);
    EXPECT_EQ(order(target), "AXBC");
}

TEST_F(MatrixMouseTest, DragsNearAHeadersEndsScroll)
{
    MATRIX__View& m = open(std::string(600, 'A'), {"r"});
    ASSERT_GT(m.column_scroll_bar->maximum(), 400);
    const CGFloat L = m.column_view->bounds().size.width;
    const SInt32 E = g_MATRIX_pixels_to_edge_before_scroll;
    struct Case {
        CGFloat x;
        SInt32 moved;   // from 100
    };
    const Case cases[] = {
        {L - 1, 300}, {L - 2, 300}, {L - E / 2 + 1, 10}, {L - E + 1, 1}, {L - E, 0},
        {1, -100}, {2, -10}, {E / 2.0 + 1, -1}, {static_cast<CGFloat>(E), 0},
    };
    for (const Case& c : cases) {
        m.column_scroll_bar->setValue(100);
        m.first_visible_column = 100;
        m.scroll_near_edge(true, c.x, L);
        EXPECT_EQ(m.column_scroll_bar->value(), 100 + c.moved) << c.x;
        EXPECT_EQ(m.first_visible_column, m.column_scroll_bar->value()) << c.x;
    }
}

TEST_F(MatrixMouseTest, TheHeaderMenuSelectsWhatWasClickedAndEditsIt)
{
    MATRIX__View& m = open("ABCD", {"r"});
    EXPECT_EQ(menuOf(m.column_view, columnPoint(m, 2), "Duplicate"),
              (Names{"Remove", "Add", "Info", "Duplicate", "Cut", "Copy", "Paste",
                     "Make timeline row from selected cells"}));
    EXPECT_EQ(order(m), "ABCCD");
    EXPECT_EQ(m.change_count, 1);

    menuOf(m.column_view, columnPoint(m, 0), "Cut");
    EXPECT_EQ(order(m), "BCCD");
    menuOf(m.column_view, columnPoint(m, 1), "Paste");
    EXPECT_EQ(order(m), "BCACD");

    EXPECT_EQ(menuOf(m.column_view, columnPoint(m, 30)),
              (Names{"(Remove)", "Add", "Info", "(Duplicate)", "(Cut)", "(Copy)", "Paste",
                     "(Make timeline row from selected cells)"}));
    EXPECT_FALSE(m.select.is_anything_selected());
    // The row header of an unswapped matrix has no timeline row item.
    EXPECT_EQ(menuOf(m.row_view, rowPoint(m, 0)).size(), 7u);
}

TEST_F(MatrixMouseTest, CellDragsSelectTheRectangleFromThePressedCell)
{
    MATRIX__View& m = open("ABCDEF", {"r0", "r1", "r2", "r3"});
    press(m.info_view, cellPoint(m, 2, 3));
    move(m.info_view, cellPoint(m, 5, 1));
    Indices rectangle;
    for (SInt32 c = 2; c <= 5; ++c)
        for (SInt32 r = 1; r <= 3; ++r)
            rectangle.push_back(c * 10 + r);
    EXPECT_EQ(selectedCells(m), rectangle);
    move(m.info_view, cellPoint(m, 2, 3));
    release(m.info_view, cellPoint(m, 2, 3));
    EXPECT_EQ(selectedCells(m), Indices{23});

    // With shift at the press, what was selected stays; a plain press on a selected cell leaves it alone.
    press(m.info_view, cellPoint(m, 0, 0), kShift);
    move(m.info_view, cellPoint(m, 1, 0));
    release(m.info_view, cellPoint(m, 1, 0));
    EXPECT_EQ(selectedCells(m), (Indices{0, 10, 23}));
    click(m.info_view, cellPoint(m, 0, 0));
    EXPECT_EQ(selectedCells(m), Indices{0});
    click(m.info_view, cellPoint(m, 9, 0));
    EXPECT_FALSE(m.select.is_anything_selected());
}

TEST_F(MatrixMouseTest, TheTimeRangeHandlesSetTheRangeAndMarkTheTimeline)
{
    buildFixture();
    timeline.set_c_FAKE_Source_Movie_DURATION_secs(100);
    MATRIX__View& m = open("A", {});
    link(m, {"Attack"});
    draw(m, m.time_range_view, [&](CGContextRef c, CGSize s) { m.draw_timeline(c, s); });
    const auto& state = m.time_drag_state;
    const CGFloat y = state.track.origin.y + 2;
    const CGFloat right = state.track.origin.x + state.track.size.width;

    // Nearer the end handle than the start: the end is dragged, beyond the movie's end.
    press(m.time_range_view, {right - 5, y});
    EXPECT_TRUE(m.dragging_time_range);
    EXPECT_EQ(m.focus_area, 3);
    move(m.time_range_view, {right + 50, y});
    EXPECT_EQ(timeline.c_instance_marker_b_secs(), 1000000.0);
    EXPECT_EQ(timeline.c_loop_marker_b_secs(), 1000000.0);
    release(m.time_range_view, {right + 50, y});
    EXPECT_FALSE(m.dragging_time_range);
    EXPECT_EQ(m.get_end_selected_time(), m.end_movie_time);

    // The start handle dragged left of the track stores 0.
    draw(m, m.time_range_view, [&](CGContextRef c, CGSize s) { m.draw_timeline(c, s); });
    press(m.time_range_view, {state.track.origin.x + 1, y});
    move(m.time_range_view, {state.track.origin.x - 40, y});
    EXPECT_EQ(timeline.c_instance_marker_a_secs(), -100000.0);
    release(m.time_range_view, {state.track.origin.x - 40, y});
    EXPECT_EQ(m.start_selected_time, 0);

    // With option held, the instances overlapping the range become selected as the start moves.
    draw(m, m.time_range_view, [&](CGContextRef c, CGSize s) { m.draw_timeline(c, s); });
    m.selection_changed = false;
    press(m.time_range_view, {state.track.origin.x + 1, y});
    move(m.time_range_view, {state.track.origin.x + state.track.size.width * 0.25, y}, NSEventModifierFlagOption);
    EXPECT_FALSE(m.selection_changed);
    EXPECT_EQ(timeline.Get_instance_struct_Handle(1, 1)->selected, 0);   // 0-10
    EXPECT_NE(timeline.Get_instance_struct_Handle(1, 4)->selected, 0);   // 30-40
    release(m.time_range_view, {state.track.origin.x + state.track.size.width * 0.25, y});

    // Exactly between the handles the start is dragged; it jumps to the pointer.
    m.start_selected_time = 20;
    m.end_selected_time = 60;
    draw(m, m.time_range_view, [&](CGContextRef c, CGSize s) { m.draw_timeline(c, s); });
    const CGFloat middle = state.track.origin.x + (state.start_pixel + state.end_pixel) / 2.0;
    press(m.time_range_view, {middle, y});
    EXPECT_EQ(state.chosen, 1);
    release(m.time_range_view, {middle, y});
    EXPECT_NEAR(m.start_selected_time, 40, 1);
    EXPECT_EQ(m.end_selected_time, 60);

    // A press away from the handles and the track does nothing.
    m.focus_area = 1;
    press(m.time_range_view, {state.track.origin.x, y + 40});
    EXPECT_EQ(m.focus_area, 1);
}

TEST_F(MatrixMouseTest, OrganiserTermsAreSelectedAndTakeDroppedColumns)
{
    MATRIX__View& m = open("ABC", {"r"});
    m.select.column(0);
    for (const char* label : {"P", "Q"})
        m.add_label_to_organiser(path({label}).get(), kMatrixOpAnd, -1);
    draw(m, m.organiser_view, [&](CGContextRef c, CGSize s) { m.draw_organiser(c, s); });
    ASSERT_EQ(m.organiser_positions.count, 3);
    const auto middle = [&](SInt32 k) {
        const CGRect& b = m.organiser_positions.labels[k];
        return NSPoint{b.origin.x + b.size.width / 2, b.origin.y + b.size.height / 2};
    };

    click(m.organiser_view, middle(1), kCommand);
    EXPECT_TRUE(m.select.is_organiser_selected(1));
    EXPECT_EQ(m.focus_area, 2);
    click(m.organiser_view, middle(1), kCommand);
    EXPECT_FALSE(m.select.is_organiser_selected(1));

    // Term 0 cannot be removed or cut from its menu.
    EXPECT_EQ(menuOf(m.organiser_view, middle(0)),
              (Names{"NOT", "(Remove)", "Add", "Info", "(Cut)", "Copy", "Paste"}));

    // Label column C dropped left of the middle of term 2 goes before term 2.
    const CGRect& operation2 = m.organiser_positions.operations[2];
    dropOn(m.organiser_view, {operation2.origin.x + 1, middle(2).y});
    dragFrom(m.column_view, columnPoint(m, 2), columnPoint(m, 1));
    CFArrayRef column = m.get_raw_Column(0);
    ASSERT_EQ(MATRIX__View::num_labels(column), 4);
    EXPECT_EQ(utf8(MATRIX__View::get_Label_name_at_depth(MATRIX__View::get_label(column, 2), 0)), "C");
}

}  // namespace
