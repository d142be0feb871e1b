// The live code matrix over the hand-counted timeline of matrix_fixture.h: counting with chains
// and time ranges, totals, copying as text and as a picture, making a row from a selected column, the
// recount that follows timeline edits, the window's pixels, title field, scroll bars and markers,
// and printing to PDF through the print command.
#include "analysis/matrix/live_code_matrix.h"
#include "analysis/matrix/live_code_signals.h"
#include "core/window_services.h"
#include "core/window_types.h"
#include "tests/analysis/matrix_fixture.h"
#include "model/capture/legacy_capture_state.h"
#include "model/services.h"
#include "platform/appkit/controls/controls.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/image.h"
#include "platform/appkit/services/pasteboard.h"
#include "platform/appkit/views/view.h"
#include "platform/appkit/printing.h"
#include "platform/toolbox/quickdraw.h"
#include "support/environment.h"
#include "spreadsheet/printing.h"
#include "support/pdf_text.h"
#include "ui/windows/front_windows.h"
#include "ui/windows/window_registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <unistd.h>

using namespace matrixtest;

namespace {

class LiveCodeMatrixTest : public MatrixTest {
protected:
    LiveCodeMatrixTest()
    {
        buildFixture();
        giveLabelsByteTexts();
        Live_Code_Matrix_register_window_kind();
        LIVE_CODE_MATRIX__observe_timeline_changes();
    }
    ~LiveCodeMatrixTest() override
    {
        while (WindowRef window = Front_Window_Of_Type(LIVE_CODE_MATRIX_WINDOW))
            WINDOW__Close_Dispose_Window(window);
    }

    // A matrix of the timeline's labels, counted, without window.
    std::unique_ptr<Live_Code_Matrix_class__> counted(bool sliding_bar = false)
    {
        auto matrix = std::make_unique<Live_Code_Matrix_class__>(sliding_bar);
        matrix->linked_timeline = timeline.window_ref();
        matrix->source_kind = kLCMSourceTimeline;
        EXPECT_EQ(matrix->Allocate_Memory_using_TIMELINE_window(), 0);
        EXPECT_EQ(matrix->Update_statistics_ALL(), 0);
        return matrix;
    }

    static std::vector<SInt32> rowCounts(const Live_Code_Matrix_class__& matrix, SInt32 row)
    {
        std::vector<SInt32> counts;
        for (const CELL_cl__& cell : matrix.rows[static_cast<std::size_t>(row)]->cells)
            counts.push_back(cell.count);
        counts.push_back(matrix.rows[static_cast<std::size_t>(row)]->row_total);
        return counts;
    }

    // An instance with one label, as coding adds it: the matrices hear of it.
    void addCoded(SInt32 row, double start, double end, const char* label)
    {
        const SInt32 n = add(row, start, end, {{label}});
        timeline.Get_instance_struct_Handle(row, n)->labels[0]->c_label_Str = label;
    }

    static LCM_column_header_cl__ chain(std::initializer_list<const char*> words)
    {
        LCM_column_header_cl__ column;
        bool label = true;
        for (const char* word : words) {
            const std::string text = word;
            const SInt32 op = text == "AND" ? kLiveMatrixAnd : text == "OR" ? kLiveMatrixOr : text == "NOT" ? kLiveMatrixNot : 0;
            column.qualifiers.push_back({label ? QUALIFIER_cl__::kLabel : QUALIFIER_cl__::kOperator, op, text});
            label = !label;
        }
        return column;
    }
};

TEST_F(LiveCodeMatrixTest, CountsEachRowByLabelWithTotals)
{
    const auto matrix = counted();
    ASSERT_EQ(matrix->column_count(), 3);
    EXPECT_EQ(matrix->columns[0].qualifiers[0].text, "Goal");
    EXPECT_EQ(matrix->columns[1].qualifiers[0].text, "Miss");
    EXPECT_EQ(matrix->columns[2].qualifiers[0].text, "Shot");
    ASSERT_EQ(matrix->row_count(), 3);
    // Goal, Miss, Shot, row total (deleted instances never count); the second "Attack" row maps
    // to the first row of that name.
    EXPECT_EQ(rowCounts(*matrix, 0), (std::vector<SInt32>{2, 1, 3, 5}));
    EXPECT_EQ(rowCounts(*matrix, 1), (std::vector<SInt32>{1, 0, 1, 2}));
    EXPECT_EQ(rowCounts(*matrix, 2), (std::vector<SInt32>{2, 1, 3, 5}));
    EXPECT_EQ(matrix->columns[0].column_total, 5);
    EXPECT_EQ(matrix->columns[2].column_total, 7);
    EXPECT_EQ(matrix->rows[0]->cells_sum, 6);
}

TEST_F(LiveCodeMatrixTest, ChainsEvaluateLeftToRight)
{
    const auto matrix = counted();
    // A hidden label never counts: a5's Miss is hidden below.
    timeline.Get_instance_struct_Handle(1, 5)->labels[0]->visible = 0;
    const struct {
        std::initializer_list<const char*> words;
        SInt32 attack;
    } cases[] = {
        {{"Goal", "AND", "Shot"}, 1},          // a1
        {{"Goal", "OR", "Miss"}, 2},           // a1, a4 (a5's Miss is hidden)
        {{"Shot", "NOT", "Goal"}, 2},          // a2, a5
        {{"Goal", "AND", "Shot", "NOT", "Miss"}, 1},
        {{"goal"}, 0},                         // case counts
        {{}, 0},                               // no qualifiers
    };
    for (const auto& c : cases) {
        matrix->columns = {chain(c.words)};
        for (auto& row : matrix->rows)
            row->cells.assign(1, {});
        EXPECT_EQ(matrix->Update_statistics_for_CELL(0, 0), 0);
        EXPECT_EQ(matrix->rows[0]->cells[0].count, c.attack) << *c.words.begin();
    }
}

TEST_F(LiveCodeMatrixTest, MarkersRestrictTheTimeRange)
{
    // No movie: the duration is the latest instance end, 60 s. Goal in Attack: a1 0-10, a4 30-40.
    const struct {
        double start, end;
        SInt32 goals;
    } cases[] = {
        {0, 1, 2},
        {0, 0.5, 1},        // a4 starts exactly at the range end: out
        {0.5, 1, 1},        // a1 ends before 30
        {1, 0.5, 1},        // markers in either order
        {10.0 / 60, 0.2, 1},  // a1 merely touches the range start: in
    };
    // One matrix throughout: each recount must follow the markers.
    const auto matrix = counted(true);
    for (const auto& c : cases) {
        matrix->marker_start = c.start;
        matrix->marker_end = c.end;
        matrix->Update_statistics_ALL();
        EXPECT_EQ(matrix->rows[0]->cells[0].count, c.goals) << c.start << "-" << c.end;
    }
}

TEST_F(LiveCodeMatrixTest, CopiesTheTableAsText)
{
    const auto matrix = counted();
    EXPECT_EQ(matrix->Matrix_Text(),
              "\tGoal\tMiss\tShot\t\rAttack\t2\t1\t3\t5\rDefence\t1\t0\t1\t2\rAttack\t2\t1\t3\t5\r\t5\t2\t7\t\r");
    matrix->columns.clear();
    for (auto& row : matrix->rows)
        row->cells.clear();
    EXPECT_EQ(matrix->Matrix_Text(), "\t\rAttack\t5\rDefence\t2\rAttack\t5\r\t\r");
}

TEST_F(LiveCodeMatrixTest, MakesATimelineRowFromASelectedColumn)
{
    const auto matrix = counted();
    EXPECT_EQ(matrix->Make_Timeline_row_from_selected_cells(), -1);   // nothing selected
    matrix->Set_Cell_Selection_for_Whole_COLUMN(0, 1);
    ASSERT_EQ(matrix->Make_Timeline_row_from_selected_cells(), 0);
    ASSERT_EQ(timeline.Number_Code_Rows(), 4);
    EXPECT_EQ(utf8(timeline.Get_Row_Name_cfStr_Ptr(4)), "Goal");
    // a1, a4 and d2: the goals of every row, once each.
    EXPECT_EQ(timeline.Get_Number_of_VISIBLE_Instances_In_row(4), 3);
}

TEST_F(LiveCodeMatrixTest, FollowsTimelineEditsOneWindowPerIdleStep)
{
    WindowRef first = Create_Live_Code_Matrix(timeline.window_ref(), 3);
    WindowRef second = Create_Live_Code_Matrix(timeline.window_ref(), 3);
    ASSERT_TRUE(first && second);
    Live_Code_Matrix_class__* front = Live_Code_Matrix_class__::of(second);
    Live_Code_Matrix_class__* back = Live_Code_Matrix_class__::of(first);
    front->sliding_bar_shown = back->sliding_bar_shown = false;

    addCoded(2, 70, 80, "Shot");
    EXPECT_TRUE(front->needs_update && back->needs_update);
    Update_First___Live_Code_Matrix___or___Matrix_Organiser___that_needs_it();
    EXPECT_EQ(rowCounts(*front, 1), (std::vector<SInt32>{1, 0, 2, 3}));
    EXPECT_EQ(rowCounts(*back, 1), (std::vector<SInt32>{1, 0, 1, 2}));
    Update_First___Live_Code_Matrix___or___Matrix_Organiser___that_needs_it();
    EXPECT_EQ(rowCounts(*back, 1), (std::vector<SInt32>{1, 0, 2, 3}));
    EXPECT_EQ(Does_Any_Live_Code_Matrix_need_updating(), 0);

    // A new label adds a column.
    addCoded(1, 80, 90, "Pass");
    Update_First___Live_Code_Matrix___or___Matrix_Organiser___that_needs_it();
    EXPECT_EQ(front->column_count(), 4);
}

TEST_F(LiveCodeMatrixTest, DrawsCountedCellsInTheRowColour)
{
    WindowRef window = Create_Live_Code_Matrix(timeline.window_ref(), 3);
    Live_Code_Matrix_class__* matrix = Live_Code_Matrix_class__::of(window);
    ASSERT_NE(matrix, nullptr);
    SInt32 column = -1, row = -1;
    const Rect content = matrix->Get_Content_Rect();
    const SInt32 rows_top = content.top + matrix->header_height;
    // The Miss cell of Defence is empty (white), that of Attack filled with the row's colour.
    const SInt16 x = static_cast<SInt16>(matrix->row_name_width + matrix->columns[0].width + 3);
    auto pixel = [&](SInt32 r) {
        SetPortWindowPort(window);
        RGBColor colour{};
        GetCPixel(x, static_cast<SInt16>(rows_top + r * matrix->row_height + 2), &colour);
        return colour;
    };
    matrix->Get_Matrix_Cell_Point_is_in({static_cast<SInt16>(rows_top + 2), x}, column, row);
    EXPECT_EQ(column, 1);
    EXPECT_EQ(row, 0);
    const RGBColor filled = pixel(0);
    EXPECT_LT(std::abs(filled.red - matrix->rows[0]->colour.red), 1500);
    const RGBColor empty = pixel(1);
    EXPECT_GT(empty.red, 64000);

    // A code that fills that cell redraws its row alone: the layout stays as drawn.
    const Live_Code_Matrix_class__::DrawnLayout drawn = matrix->lastDrawnLayout();
    addCoded(2, 70, 80, "Miss");
    Update_First___Live_Code_Matrix___or___Matrix_Organiser___that_needs_it();
    EXPECT_EQ(matrix->rows[1]->cells[1].count, 1);
    EXPECT_TRUE(matrix->lastDrawnLayout() == drawn);
    EXPECT_LT(std::abs(pixel(1).red - matrix->rows[1]->colour.red), 1500);
    EXPECT_LT(std::abs(pixel(0).red - matrix->rows[0]->colour.red), 1500) << "the other rows stay drawn";
}

TEST_F(LiveCodeMatrixTest, PrintsThroughTheProgramsPrintCommand)
{
    WindowRef window = Create_Live_Code_Matrix(timeline.window_ref(), 3);
    ASSERT_NE(Live_Code_Matrix_class__::of(window), nullptr);
    const std::filesystem::path pdf = std::filesystem::temp_directory_path() / ("live_matrix_" + std::to_string(::getpid()) + ".pdf");
    platform::setPrintDialog([&](platform::PrintDialogChoice& choice) {
        choice.pdfFile = pdf.string();
        return true;
    });
    DoMenu_Do_Print();
    platform::setPrintDialog([](platform::PrintDialogChoice&) { return false; });
    const std::string text = testsupport::pdfText(pdf);
    EXPECT_NE(text.find("Defence"), std::string::npos) << text;
    EXPECT_NE(text.find("Goal"), std::string::npos) << text;
    std::filesystem::remove(pdf);
}

TEST_F(LiveCodeMatrixTest, TheTitleIsEditedInItsRibbonBox)
{
    WindowRef window = Create_Live_Code_Matrix(timeline.window_ref(), 3);
    Live_Code_Matrix_class__* matrix = Live_Code_Matrix_class__::of(window);
    ASSERT_NE(matrix, nullptr);
    NSTextField* field = matrix->titleField();
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->isHidden()) << "shown once the title box is clicked";
    const Rect box = {10, 100, 30, 120};   // inside the title box, right of the Print button
    matrix->Handle_Click_In_Ribbon({static_cast<SInt16>((box.top + box.bottom) / 2), static_cast<SInt16>(box.left)}, 0);
    EXPECT_FALSE(field->isHidden());
    EXPECT_TRUE(field->isEditable());
    EXPECT_EQ(utf8(field->stringValue()), utf8(matrix->title_text.get()));
    // The field lies inside the title box of the ribbon (y up in the content view).
    const NSRect frame = field->frame();
    const double content_height = NSWindow_contentView(NSWindow::fromWindowRef(window))->frame().size.height;
    EXPECT_GT(frame.origin.y, content_height - Live_Code_Matrix_class__::kRibbonHeight - matrix->sliding_bar_height);
    field->setStringValue(text("Second half").get());
    field->textDidChange();
    EXPECT_EQ(utf8(matrix->title_text.get()), "Second half");
    // A click in the table ends the editing.
    matrix->Handle_Click_in_Display_Area({static_cast<SInt16>(matrix->Get_Content_Rect().top + 5), 5}, 0, 1);
    EXPECT_TRUE(field->isHidden());
}

TEST_F(LiveCodeMatrixTest, ScrollBarsPageAndKeepTheTableInView)
{
    WindowRef window = Create_Live_Code_Matrix(timeline.window_ref(), 3);
    Live_Code_Matrix_class__* matrix = Live_Code_Matrix_class__::of(window);
    ASSERT_NE(matrix, nullptr);
    SizeWindow(window, 300, 200, true);
    matrix->Update_window();
    const Rect content = matrix->Get_Content_Rect();
    const Rect bar = matrix->scrollBarRect(true);
    EXPECT_LE(content.right, bar.left + 1);
    const SInt32 shown = content.bottom - content.top;
    const SInt32 total = matrix->overall_height + matrix->top_offset;
    ASSERT_GT(total, shown);
    // Below the thumb: one page down; past the end the offset stops at the table's foot.
    matrix->Handle_Click_In_Scroll_Bar(true, {static_cast<SInt16>(bar.bottom - 20), static_cast<SInt16>(bar.left + 5)});
    EXPECT_EQ(matrix->v_scroll, std::max(-shown, shown - total));
    matrix->Set_Scroll_Offset(true, -100000);
    EXPECT_EQ(matrix->v_scroll, shown - total);
    matrix->Set_Scroll_Offset(true, 50);
    EXPECT_EQ(matrix->v_scroll, 0);
}

TEST_F(LiveCodeMatrixTest, CommandDraggingAMarkerMovesThePlayHead)
{
    WindowRef window = Create_Live_Code_Matrix(timeline.window_ref(), 3);
    Live_Code_Matrix_class__* matrix = Live_Code_Matrix_class__::of(window);
    ASSERT_NE(matrix, nullptr);
    ASSERT_TRUE(matrix->sliding_bar_shown);
    // The timeline's movie times, as its window keeps them.
    struct Times {
        double start = 0, play = 0, end = 20;
    } times;
    ModelServices::TimelineWindow& calls = modelServices().timelineWindow;
    const ModelServices::TimelineWindow kept = calls;
    calls.movie_times = [&times](Time_Line__&, double& start, double& play, double& end) {
        start = times.start, play = times.play, end = times.end;
        return 0;
    };
    calls.set_movie_times = [&times](Time_Line__&, double& start, double& play, double& end, SInt32) {
        times = {start, play, end};
        return 1;
    };
    // The duration is the latest instance end, 60 s; the end marker at 0.75 is 45 s.
    matrix->DYNAMIC_LIVE_code_matrix___Move_marker(2, 0.75, cmdKey);
    EXPECT_DOUBLE_EQ(times.play, 45);
    EXPECT_DOUBLE_EQ(times.start, 0);
    EXPECT_DOUBLE_EQ(times.end, 45) << "the view grows to hold the play head";
    // Without Command the play head stays.
    matrix->DYNAMIC_LIVE_code_matrix___Move_marker(2, 0.5, 0);
    EXPECT_DOUBLE_EQ(times.play, 45);
    EXPECT_DOUBLE_EQ(matrix->marker_end, 0.5);
    calls = kept;
}

// A dragged marker changes the restricted times above the table as a full redraw draws them, also
// when the timeline's length stays and only the recounted rows are drawn again.
TEST_F(LiveCodeMatrixTest, TheRestrictedTimesFollowADraggedMarker)
{
    WindowRef window = Create_Live_Code_Matrix(timeline.window_ref(), 3);
    Live_Code_Matrix_class__* matrix = Live_Code_Matrix_class__::of(window);
    ASSERT_NE(matrix, nullptr);
    ASSERT_TRUE(matrix->sliding_bar_shown);
    const Rect content = matrix->Get_Content_Rect();
    const SInt32 baseline = content.top + matrix->top_offset + 30 + (matrix->title_shown ? 26 : 0);
    auto band = [&] {
        SetPortWindowPort(window);
        std::vector<UInt16> reds;
        for (SInt16 y = static_cast<SInt16>(baseline - 12); y < baseline + 4; ++y)
            for (SInt16 x = 20; x < 300; ++x) {
                RGBColor colour{};
                GetCPixel(x, y, &colour);
                reds.push_back(colour.red);
            }
        return reds;
    };
    const auto whole = band();
    ASSERT_TRUE(std::any_of(whole.begin(), whole.end(), [](UInt16 red) { return red < 20000; })) << "the times are drawn";
    const Live_Code_Matrix_class__::DrawnLayout drawn = matrix->lastDrawnLayout();
    matrix->DYNAMIC_LIVE_code_matrix___Move_marker(2, 0.999, 0);
    EXPECT_TRUE(matrix->lastDrawnLayout() == drawn) << "the counts keep the layout";
    const auto dragged = band();
    EXPECT_NE(dragged, whole);
    matrix->Draw_Content_();
    EXPECT_EQ(band(), dragged);
}

TEST_F(LiveCodeMatrixTest, CopiesTheDraggedAreaAsAPicture)
{
    WindowRef window = Create_Live_Code_Matrix(timeline.window_ref(), 3);
    Live_Code_Matrix_class__* matrix = Live_Code_Matrix_class__::of(window);
    ASSERT_NE(matrix, nullptr);
    const Rect whole = matrix->Picture_Area();
    EXPECT_GE(whole.right - whole.left, matrix->overall_width);
    matrix->drag_rect = {120, 10, 220, 160};
    ASSERT_EQ(matrix->Do_Copy(), 0);
    const CFRef<CFDataRef> png = CFRef<CFDataRef>::adopt(NSPasteboard::generalPasteboard()->copyDataForType(NSPasteboardTypePNG));
    ASSERT_TRUE(png);
    CGDataProviderRef provider = CGDataProviderCreateWithCFData(png.get());
    CGImageRef picture = CGImageCreateWithPNGDataProvider(provider, nullptr, false, kCGRenderingIntentDefault);
    CGDataProviderRelease(provider);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(CGImageGetWidth(picture), 150U);
    EXPECT_EQ(CGImageGetHeight(picture), 100U);
    CGImageRelease(picture);
}

TEST_F(LiveCodeMatrixTest, OrganisersAndMatricesAreServedFrontFirstOnePerStep)
{
    WindowRef matrix_window = Create_Live_Code_Matrix(timeline.window_ref(), 3);
    Live_Code_Matrix_class__* matrix = Live_Code_Matrix_class__::of(matrix_window);
    ASSERT_NE(matrix, nullptr);
    SIGNAL__Live_Code_Matricies_update__and__Spreadsheet_Execute(kLiveCodeMatrixRelink);
    EXPECT_TRUE(matrix->needs_update && matrix->rebuild_rows);
    EXPECT_EQ(g__a_Live_Code_Matrix_or_matrix_Organizer_Needs_Updating, 1);
    Update_First___Live_Code_Matrix___or___Matrix_Organiser___that_needs_it();
    EXPECT_FALSE(matrix->needs_update || matrix->rebuild_rows);
    EXPECT_EQ(g__a_Live_Code_Matrix_or_matrix_Organizer_Needs_Updating, 0);
}

TEST_F(LiveCodeMatrixTest, ARecordingRelinksEveryMatrixAndTheMarkersKeepTheirTimes)
{
    WindowRef first = Create_Live_Code_Matrix(timeline.window_ref(), 3);
    WindowRef second = Create_Live_Code_Matrix(timeline.window_ref(), 3);
    ASSERT_TRUE(first && second);
    Live_Code_Matrix_class__* a = Live_Code_Matrix_class__::of(first);
    Live_Code_Matrix_class__* b = Live_Code_Matrix_class__::of(second);
    a->linked_timeline = b->linked_timeline = nullptr;
    EXPECT_EQ(Relink_All_Live_Code_Input_Windows_To_this_Timeline(first), -1) << "not a timeline window";
    ASSERT_EQ(Relink_All_Live_Code_Input_Windows_To_this_Timeline(timeline.window_ref()), 0);
    EXPECT_TRUE(a->linked_timeline == timeline.window_ref() && b->linked_timeline == timeline.window_ref());
    EXPECT_TRUE(a->rebuild_rows && b->rebuild_rows);

    // While capturing, the timeline grows from 60 s to 120 s.
    const struct {
        double start, end, old_length, new_length, start_after, end_after;
    } cases[] = {
        {0.5, 1.0, 60, 120, 0.25, 1.0},   // the end marker follows the end; 0.5 keeps its 30 s
        {0.0, 0.5, 60, 120, 0.0, 0.25},   // the start at 0 stays
        {0.8, 0.2, 60, 120, 0.1, 0.4},    // sorted first
        {0.3, 0.6, 0, 120, 0.0, 1.0},     // a length of 0 resets both
    };
    const SInt32 capturing = g_CAPTURING;
    g_CAPTURING = 1;
    for (const auto& c : cases) {
        a->marker_start = c.start;
        a->marker_end = c.end;
        DYNAMIC_LIVE_code_matrix__Adjust__marker_proportions__for_ALL_Live_Code_Matrices_LINKED_to_Timeline(
            timeline.window_ref(), c.old_length, c.new_length);
        EXPECT_DOUBLE_EQ(a->marker_start, c.start_after) << c.start << "-" << c.end;
        EXPECT_DOUBLE_EQ(a->marker_end, c.end_after) << c.start << "-" << c.end;
    }
    g_CAPTURING = 0;
    a->marker_start = 0.5;
    DYNAMIC_LIVE_code_matrix__Adjust__marker_proportions__for_ALL_Live_Code_Matrices_LINKED_to_Timeline(timeline.window_ref(), 60,
                                                                                                       120);
    EXPECT_DOUBLE_EQ(a->marker_start, 0.5) << "only while capturing";
    g_CAPTURING = capturing;
}

}  // namespace
