// The organised code matrix table of the output window: its counts and cells, and clicks on its
// cells that select the instances in the timeline that made it.
#include "analysis/matrix/matrix_organiser_window.h"
#include "analysis/matrix/organised_matrix_table.h"
#include "core/window_services.h"
#include "core/window_types.h"
#include "tests/analysis/matrix_fixture.h"
#include "platform/appkit/controls/prompt.h"
#include "support/environment.h"
#include "ui/windows/front_windows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace matrixtest;

namespace {

std::vector<std::string> tableMessages()
{
    std::vector<std::string> texts;
    for (const auto& shown : testsupport::scriptedPrompts().shown())
        texts.push_back(shown.alert.messageText);
    return texts;
}

const std::string kGone =
    "The Timeline window used to create this table is no longer available.  Please create this table again.";
const std::string kTimelineChanged =
    "Please recaluate the code matrix table using the code matrix button in the organiser.  The Timeline window has been modified.";
const std::string kLabelsChanged =
    "Please recaluate the code matrix table using the code matrix button in the organiser.  The labels window has been modified.";
const std::string kRecreate =
    "Please recreate the code matrix output by choosing 'Create code matrix' from the code matrix organizer.";

TEST(OutputTableCells, APointIsLookedUpAsTheCellOfItsTableSection)
{
    std::vector<OutputSection> sections(2);
    sections[0].extent = {0, 0, 100, 300};
    OutputSection& table = sections[1];
    table.type = kOutputSectionOrganisedCodeMatrixTable;
    table.top = 100;
    table.extent = {0, 0, 200, 400};
    table.table_rect = {40, 100, 100, 280};   // 3 columns of 60, 3 rows of 20
    table.columns = 3;
    table.rows = 3;
    struct Case {
        const char* what;
        Point where;
        OutputTableCell expected;
    };
    const std::vector<Case> cases{
        {"the first cell", {140, 100}, {6, 2, 1, 1, {140, 100, 161, 161}}},
        {"the last cell, reaching one pixel into the next column and row", {199, 279}, {6, 2, 3, 3, {180, 220, 201, 281}}},
        {"the header of the table section", {130, 150}, {6, 2, 0, 0, {}}},
        {"right of the cells", {150, 290}, {6, 2, 0, 0, {}}},
        {"a picture section", {50, 150}, {1, 1, 0, 0, {}}},
        {"below every section", {400, 150}, {}},
    };
    for (const Case& c : cases) {
        const OutputTableCell cell = Output_Table_Cell_At(sections, c.where);
        EXPECT_EQ((std::vector<SInt32>{cell.type, cell.section, cell.column, cell.row, cell.cell.top, cell.cell.left,
                                       cell.cell.bottom, cell.cell.right}),
                  (std::vector<SInt32>{c.expected.type, c.expected.section, c.expected.column, c.expected.row,
                                       c.expected.cell.top, c.expected.cell.left, c.expected.cell.bottom, c.expected.cell.right}))
            << c.what;
    }
}

class OrganisedTableTest : public MatrixTest {
protected:
    OrganisedTableTest()
    {
        buildFixture();
        giveLabelsByteTexts();
        Code_Matrix_Organiser_V3_register_window_kind();
        testsupport::scriptedPrompts().reset();
    }
    ~OrganisedTableTest() override
    {
        while (WindowRef window = Front_Window_Of_Type(MATRIX_ORGANISER_V3_WINDOW))
            WINDOW__Close_Dispose_Window(window);
        while (WindowRef window = Front_Window_Of_Type(OUTPUT_WINDOW))
            WINDOW__Close_Dispose_Window(window);
        testsupport::scriptedPrompts().reset();
    }

    // The table of a new organiser (rows Goal, Miss, Shot, all on) in a new output window.
    OUTPUT_Class__* makeTable()
    {
        organiser_ = Code_Matrix_Organiser_V3_Window::of(Create_new_Code_Matrix_Organiser_V3());
        OUTPUT_Class__* output = organiser_ ? Initialise_Output_Window() : nullptr;
        if (output)
            EXPECT_EQ(Do_ORGANISED_Code_Matrix_Plot(*output, organiser_->window_ref), 0);
        return output;
    }

    // The point in the middle of a cell of the last section.
    static Point cellPoint(const OUTPUT_Class__& output, SInt32 column, SInt32 row)
    {
        const OutputSection& section = *output.Section(output.Section_Count());
        const Rect& r = section.table_rect;
        const SInt32 width = (r.right - r.left) / section.columns;
        const SInt32 height = (r.bottom - r.top) / section.rows;
        return {static_cast<SInt16>(section.top + r.top + (row - 1) * height + height / 2),
                static_cast<SInt16>(r.left + (column - 1) * width + width / 2)};
    }

    std::vector<SInt32> selectedIn(SInt32 row) const
    {
        std::vector<SInt32> selected;
        for (SInt32 i = 1; i <= timeline.Get_Handle_to_row_struct(row)->c_nu_instances(); ++i)
            if (timeline.Get_Instance_Selection(row, i))
                selected.push_back(i);
        return selected;
    }

public:
    Code_Matrix_Organiser_V3_Window* organiser_ = nullptr;
};

TEST_F(OrganisedTableTest, TheTableCountsEachRowByEachActiveOrganiserRowWithoutSelecting)
{
    organiser_ = Code_Matrix_Organiser_V3_Window::of(Create_new_Code_Matrix_Organiser_V3());
    ASSERT_NE(organiser_, nullptr);
    organiser_->organiser.Get_POINTER_to_Organized_DATA_Class_ROW(2)->on = 0;   // Miss
    OUTPUT_Class__* output = Initialise_Output_Window();
    ASSERT_NE(output, nullptr);
    ASSERT_EQ(Do_ORGANISED_Code_Matrix_Plot(*output, organiser_->window_ref), 0);

    const OutputSection& section = *output->Section(output->Section_Count());
    EXPECT_EQ(section.type, kOutputSectionOrganisedCodeMatrixTable);
    EXPECT_EQ(section.text, "\tGoal\tShot\rAttack\t2\t3\rDefence\t1\t1\rAttack\t1\t0\r");
    EXPECT_EQ(section.columns, 2);
    EXPECT_EQ(section.rows, 3);
    EXPECT_EQ(section.creating_window, timeline.window_unique_number());
    EXPECT_EQ(section.timeline_stamp, timeline.Get_Time_Line_Window_last_Modificiation_Time());
    EXPECT_EQ(section.labels_stamp, organiser_->organiser.Get_Data_Group_last_modification_Time());
    EXPECT_GE(section.height(), section.table_rect.bottom) << "the section holds its table";
    EXPECT_EQ(timeline.Get_Number_Of_Selected_Instances(), 0) << "counting leaves the selection alone";
}

TEST_F(OrganisedTableTest, TheMenuCommandDrawsTheFrontOrganisersTableInTheOutputWindow)
{
    EXPECT_EQ(DoMenu_Create_Code_Matrix_Table(), -1);
    EXPECT_EQ(tableMessages(), std::vector<std::string>{"Please open a code matrix organizer first."});
    ASSERT_NE(Create_new_Code_Matrix_Organiser_V3(), nullptr);
    ASSERT_EQ(DoMenu_Create_Code_Matrix_Table(), 0);
    const OUTPUT_Class__* output = OUTPUT_Class__::of(Front_Window_Of_Type(OUTPUT_WINDOW));
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(output->Section(output->Section_Count())->type, kOutputSectionOrganisedCodeMatrixTable);
}

TEST_F(OrganisedTableTest, AClickOnACellSelectsTheInstancesTheOrganiserRowDescribes)
{
    OUTPUT_Class__* output = makeTable();
    ASSERT_NE(output, nullptr);
    timeline.Set_Instance_Selection(2, 1, 1);
    timeline.Set_Row_Selection_State(2, 1);
    output->Handle_Single_Click_In_Organized_Matrix_Display(cellPoint(*output, 1, 1), 0);   // Goal, Attack
    EXPECT_EQ(selectedIn(1), (std::vector<SInt32>{1, 4}));
    EXPECT_TRUE(selectedIn(2).empty()) << "other instances are deselected first";
    EXPECT_EQ(timeline.First_Selected_Row(), 1);
    EXPECT_EQ(timeline.Count_Selected_Rows(), 1) << "the row is selected alone";
    const Rect& last = output->c_last_matrix_cell;
    const Point at = cellPoint(*output, 1, 1);
    EXPECT_TRUE(last.left < at.h && at.h < last.right && last.top < at.v && at.v < last.bottom) << "the cell is framed";

    output->Handle_Single_Click_In_Organized_Matrix_Display(cellPoint(*output, 3, 2), NSEventModifierFlagShift);   // Shot, Defence
    EXPECT_EQ(selectedIn(2), (std::vector<SInt32>{1}));
    EXPECT_EQ(timeline.Count_Selected_Rows(), 2) << "Shift extends the row selection";
    EXPECT_TRUE(tableMessages().empty());
}

TEST_F(OrganisedTableTest, StaleTablesAndOutOfRangeCellsAreRefusedWithTheirMessage)
{
    struct Case {
        const char* what;
        void (*change)(OrganisedTableTest&, OutputSection&);
        SInt32 column;
        std::string message;
    };
    const std::vector<Case> cases{
        {"the timeline changed", [](OrganisedTableTest&, OutputSection& s) { s.timeline_stamp -= 1; }, 1, kTimelineChanged},
        {"the labels changed", [](OrganisedTableTest&, OutputSection& s) { s.labels_stamp += 1; }, 1, kLabelsChanged},
        {"an organiser row was switched off",
         [](OrganisedTableTest& t, OutputSection&) { t.organiser_->organiser.Get_POINTER_to_Organized_DATA_Class_ROW(3)->on = 0; },
         3, kRecreate},
        {"the timeline window is gone", [](OrganisedTableTest&, OutputSection& s) { s.creating_window = 99999; }, 1, kGone},
    };
    for (const Case& c : cases) {
        OUTPUT_Class__* output = makeTable();
        ASSERT_NE(output, nullptr);
        OutputSection& section = const_cast<OutputSection&>(*output->Section(output->Section_Count()));
        c.change(*this, section);
        testsupport::scriptedPrompts().reset();
        output->Handle_Single_Click_In_Organized_Matrix_Display(cellPoint(*output, c.column, 1), 0);
        EXPECT_EQ(tableMessages(), std::vector<std::string>{c.message}) << c.what;
        EXPECT_EQ(timeline.Get_Number_Of_Selected_Instances(), 0) << c.what;
        WINDOW__Close_Dispose_Window(organiser_->window_ref);
    }
}

TEST_F(OrganisedTableTest, AClickBesideTheCellsDeselectsTheFrontTimelineUnlessShiftIsHeld)
{
    OUTPUT_Class__* output = makeTable();
    ASSERT_NE(output, nullptr);
    const OutputSection& section = *output->Section(output->Section_Count());
    const Point beside{static_cast<SInt16>(section.top + section.table_rect.top + 3), 2};
    timeline.Set_Instance_Selection(1, 2, 1);
    output->Handle_Single_Click_In_Organized_Matrix_Display(beside, NSEventModifierFlagShift);
    EXPECT_EQ(timeline.Get_Number_Of_Selected_Instances(), 1);
    output->Handle_Single_Click_In_Organized_Matrix_Display(beside, 0);
    EXPECT_EQ(timeline.Get_Number_Of_Selected_Instances(), 0);
}

TEST_F(OrganisedTableTest, ADoubleClickSelectsWithoutTheStaleCheckAndKeepsTheTimelineUnchanged)
{
    OUTPUT_Class__* output = makeTable();
    ASSERT_NE(output, nullptr);
    const_cast<OutputSection&>(*output->Section(output->Section_Count())).timeline_stamp -= 1;
    timeline.set_changed_since_save(0);
    output->Handle_DOUBLE_Click_in_Display_Area(cellPoint(*output, 3, 1), 0);   // Shot, Attack
    EXPECT_EQ(selectedIn(1), (std::vector<SInt32>{1, 2, 5}));
    EXPECT_EQ(timeline.changed_since_save(), 0);
    // Without a source movie, making the movie says so.
    EXPECT_EQ(tableMessages(), std::vector<std::string>{"A source movie is not linked to this Timeline window."});
}

}  // namespace
