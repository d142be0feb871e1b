// The rows of a new timeline window as drawn into its port: each row's name cell (thumb, name) and
// its line in the row's colour.
#include "analysis/matrix/live_code_matrix.h"
#include "analysis/matrix/live_code_signals.h"
#include "core/row_colours.h"
#include "core/pen_utilities.h"
#include "platform/toolbox/quickdraw.h"
#include "tests/timeline/shown_timeline_fixture.h"
#include "timeline/window/adding_rows.h"
#include "timeline/window/row_name_column.h"
#include "timeline/window/rows_on_screen.h"
#include "timeline/window/timeline_view.h"
#include "timeline/window/timeline_window.h"
#include "timeline/window/timeline_window_state.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

bool near(const RGBColor& a, const RGBColor& b)
{
    const auto close = [](int x, int y) { return std::abs(x / 257 - y / 257) <= 1; };
    return close(a.red, b.red) && close(a.green, b.green) && close(a.blue, b.blue);
}

}  // namespace

class RowNameColumnTest : public ShownTimelineTest {
protected:
    RGBColor pixel(SInt32 h, SInt32 v)
    {
        SetPortWindowPort(window_);
        RGBColor colour{};
        GetCPixel(static_cast<SInt16>(h), static_cast<SInt16>(v), &colour);
        return colour;
    }
    // How many pixels of the rectangle differ from the colour.
    int pixelsUnlike(const RGBColor& colour, SInt32 top, SInt32 left, SInt32 bottom, SInt32 right)
    {
        int count = 0;
        for (SInt32 v = top; v < bottom; ++v)
            for (SInt32 h = left; h < right; ++h)
                count += near(pixel(h, v), colour) ? 0 : 1;
        return count;
    }
};

TEST_F(RowNameColumnTest, RowsShowTheirNumberNameAndColour)
{
    selectRows({2});
    Update_window(*timeline_);

    for (SInt32 row = 1; row <= 3; ++row) {
        SCOPED_TRACE(row);
        Rect cell;
        Get_Line_Rect_for_Category(*timeline_, row, cell);
        Rect line;
        Get_Line_Rect_Instances(*timeline_, row, line);
        ASSERT_LT(cell.top, cell.bottom);
        const SInt32 middle = (cell.top + cell.bottom) / 2;
        RGBColor cellColour = rowColour(row);
        if (row == 2)
            Get_RGB_Darker_Colour_by_fraction(0.75, rowColour(row), cellColour);

        EXPECT_TRUE(near(pixel(line.left + 40, middle), rowColour(row)));
        EXPECT_TRUE(near(pixel(line.right - 40, middle), rowColour(row)));
        EXPECT_TRUE(near(pixel(cell.right - 6, middle), cellColour));
        // The name's letters on the cell, the number's on the thumb.
        const SInt32 indent = timeline_->window_state().c_row_name_indent;
        EXPECT_GT(pixelsUnlike(cellColour, cell.top + 2, indent + 5, cell.bottom - 2, cell.right - 10), 10);
        const RGBColor thumb = pixel(1, middle);
        EXPECT_FALSE(near(thumb, RGBColor{65535, 65535, 65535}));
        EXPECT_GT(pixelsUnlike(thumb, cell.top + 2, 2, cell.bottom - 3, indent - 2), 3);
    }
}

TEST_F(RowNameColumnTest, RowsScrolledAboveTheListDrawNothingOverTheBandsAbove)
{
    Update_window(*timeline_);
    Rect column;
    Get_Category_List_Rect(*timeline_, column);
    const auto above = [&] {
        std::vector<RGBColor> pixels;
        for (SInt32 v = column.top - timeline_->window_state().row_height + 1; v < column.top; ++v)
            for (SInt32 h = timeline_->window_state().c_row_name_indent + 2; h < column.right - 2; ++h)
                pixels.push_back(pixel(h, v));
        return pixels;
    };
    const std::vector<RGBColor> before = above();

    timeline_->window_state().c_vert_scroll_offset = -2 * timeline_->window_state().row_height;
    Update_window(*timeline_);
    for (SInt32 row = 1; row <= 3; ++row)
        Draw_Category(*timeline_, row);

    const std::vector<RGBColor> after = above();
    int changed = 0;
    for (std::size_t i = 0; i < before.size(); ++i)
        changed += near(before[i], after[i]) ? 0 : 1;
    EXPECT_EQ(changed, 0);
}

// The row-number column fits the digits of the row count plus four widths of "0", kept up to date
// as rows come and go.
TEST_F(RowNameColumnTest, TheRowNumberColumnFollowsTheDigitsOfTheRowCount)
{
    const CGFloat zero = CGTextMeasure(CFSTR("0"), CGTextStyle{10}).width;
    const struct {
        SInt32 rows;
        SInt32 widths;
    } cases[] = {{9, 5}, {10, 6}, {100, 7}, {99, 6}, {0, 5}};
    for (const auto& c : cases) {
        while (timeline_->Number_Code_Rows() < c.rows)
            Add_Empty_Row_below_Selection(*timeline_);
        while (timeline_->Number_Code_Rows() > c.rows) {
            timeline_->Set_Row_Selection_State(timeline_->Number_Code_Rows(), 1);
            timeline_->Delete_Selected_Rows();
        }
        EXPECT_EQ(timeline_->window_state().c_row_name_indent, std::lround(zero * c.widths)) << c.rows;
    }
}

// A live code matrix that counts part of the timeline darkens each row line outside its markers;
// markers over the whole time axis, or no matrix, leave the lines even.
TEST_F(RowNameColumnTest, LinesAreDarkerOutsideTheRangeOfALinkedLiveCodeMatrix)
{
    timeline_->set_c_FAKE_Source_Movie_DURATION_secs(600);
    double start = 0, end = 0;
    long whole = 0;
    EXPECT_EQ(timeline_->Get_front_Dynamic_Code_Matrix_WPtr_and_Restricted_Times(start, end, whole), nullptr);

    WindowRef matrixWindow = Create_Live_Code_Matrix(window_, 3);
    Live_Code_Matrix_class__* matrix = Live_Code_Matrix_class__::of(matrixWindow);
    ASSERT_NE(matrix, nullptr);
    matrix->marker_start = 0.5;
    matrix->marker_end = 0.25;
    EXPECT_EQ(timeline_->Get_front_Dynamic_Code_Matrix_WPtr_and_Restricted_Times(start, end, whole), matrixWindow);
    EXPECT_EQ(start, 150);
    EXPECT_EQ(end, 300);
    EXPECT_EQ(whole, 0);

    const auto lineAt = [&](double time) {
        Update_window(*timeline_);
        Rect line;
        Get_Line_Rect_Instances(*timeline_, 2, line);
        double fraction = 0;
        const auto x = static_cast<SInt32>(Get_Timeline_Cursor_X_Position_given_Time(*timeline_, time, fraction));
        return pixel(x, (line.top + line.bottom) / 2);
    };
    RGBColor darker;
    Get_RGB_Darker_Colour_by_fraction(0.87, rowColour(2), darker);
    EXPECT_TRUE(near(lineAt(100), darker));
    EXPECT_TRUE(near(lineAt(200), rowColour(2)));
    EXPECT_TRUE(near(lineAt(400), darker));

    matrix->marker_start = 0;
    matrix->marker_end = 1;
    EXPECT_EQ(timeline_->Get_front_Dynamic_Code_Matrix_WPtr_and_Restricted_Times(start, end, whole), matrixWindow);
    EXPECT_EQ(whole, 1);
    EXPECT_TRUE(near(lineAt(100), rowColour(2)));

    matrix->marker_start = 0.5;
    NSWindow::fromWindowRef(matrixWindow)->close();
    EXPECT_EQ(timeline_->Get_front_Dynamic_Code_Matrix_WPtr_and_Restricted_Times(start, end, whole), nullptr);
    EXPECT_TRUE(near(lineAt(100), rowColour(2)));
}
