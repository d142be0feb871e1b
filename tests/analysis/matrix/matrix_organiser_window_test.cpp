// The organiser window over a timeline window: its rows drawn with their on/off boxes and label
// boxes, clicks that switch rows and select labels, the Delete key, and the ribbon's Save.
#include "analysis/matrix/matrix_organiser_window.h"
#include "core/window_services.h"
#include "documents/document_saving.h"
#include "core/window_types.h"
#include "tests/analysis/matrix_fixture.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/controls/prompt.h"
#include "support/dialog_procedure_prompts.h"
#include "support/environment.h"
#include "ui/controls/ribbon_buttons.h"
#include "ui/dialogs/file_dialog_events.h"
#include "analysis/matrix/live_code_signals.h"
#include "model/timeline/timeline_change.h"
#include "ui/windows/front_windows.h"
#include "ui/windows/window_registry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

using namespace matrixtest;

namespace {

bool near(const RGBColor& a, const RGBColor& b)
{
    return std::abs(a.red - b.red) < 1500 && std::abs(a.green - b.green) < 1500 && std::abs(a.blue - b.blue) < 1500;
}

Point centre(const Rect& r) { return {static_cast<SInt16>((r.top + r.bottom) / 2), static_cast<SInt16>(r.left + 3)}; }

class OrganiserWindowTest : public MatrixTest {
protected:
    OrganiserWindowTest()
    {
        buildFixture();
        giveLabelsByteTexts();
        Code_Matrix_Organiser_V3_register_window_kind();
    }
    ~OrganiserWindowTest() override
    {
        while (WindowRef window = Front_Window_Of_Type(MATRIX_ORGANISER_V3_WINDOW))
            WINDOW__Close_Dispose_Window(window);
    }

    Code_Matrix_Organiser_V3_Window* open()
    {
        return Code_Matrix_Organiser_V3_Window::of(Create_new_Code_Matrix_Organiser_V3());
    }

    static RGBColor pixel(const Code_Matrix_Organiser_V3_Window& w, Point p)
    {
        SetPortWindowPort(w.window_ref);
        RGBColor colour{};
        GetCPixel(p.h, p.v, &colour);
        return colour;
    }
};

TEST_F(OrganiserWindowTest, OpensFilledAndDrawsItsRows)
{
    Code_Matrix_Organiser_V3_Window* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->organiser.row_count(), 3);
    EXPECT_EQ(w->organiser.linked_timeline, &timeline);
    ASSERT_NE(timeline.linked_organiser_rows(), nullptr);
    EXPECT_EQ(timeline.linked_organiser_rows()->size(), 3U);

    const Rect on_off = w->Get_On_Off_Rect(1);
    EXPECT_TRUE(near(pixel(*w, centre(on_off)), {28000, 43000, 25000}));
    const Rect head = w->Get_Qualifier_Rect(1, 1);
    EXPECT_GT(head.left, on_off.right);
    EXPECT_TRUE(near(pixel(*w, {static_cast<SInt16>(head.top + 2), static_cast<SInt16>(head.left + 3)}), {65535, 65535, 65535}));
    // Below the last row the content is grey.
    const Rect content = w->Get_Rect_Content();
    EXPECT_TRUE(near(pixel(*w, {static_cast<SInt16>(content.bottom - 3), 40}), {50000, 50000, 50000}));
}

TEST_F(OrganiserWindowTest, ClicksSwitchRowsAndSelectLabels)
{
    Code_Matrix_Organiser_V3_Window* w = open();
    ASSERT_NE(w, nullptr);
    const auto click = [&](Point local, UInt16 modifiers = 0) { w->Handle_Click_In_Content(local, modifiers); };

    click(centre(w->Get_On_Off_Rect(2)));
    EXPECT_EQ(w->organiser.rows[1]->on, 0);
    EXPECT_TRUE(near(pixel(*w, centre(w->Get_On_Off_Rect(2))), {50000, 50000, 50000}));
    SInt32 count = -1;
    timeline.Select_and_Get_Number_Of_Instances_for_TiLi_ROW_and_Organized_Data_ROW_V3(1, 1, count);
    EXPECT_EQ(count, 2) << "the timeline keeps selecting by the rows";

    // The grey part of a row selects it; the Delete key then switches it off (its label is used).
    const Rect row3 = w->Get_ROW_Rect(3);
    click({static_cast<SInt16>((row3.top + row3.bottom) / 2), static_cast<SInt16>(row3.right - 5)});
    EXPECT_EQ(w->organiser.rows[2]->selected, 1);
    EXPECT_TRUE(near(pixel(*w, {static_cast<SInt16>(row3.top + 2), static_cast<SInt16>(row3.right - 5)}), {23000, 23000, 23000}));
    w->Do_Key_Down(8);
    EXPECT_EQ(w->organiser.rows[2]->on, 0);
    EXPECT_EQ(w->organiser.row_count(), 3);

    // A label click selects it and paints it yellow; a click below the rows clears it.
    const Rect head = w->Get_Qualifier_Rect(1, 1);
    click(centre(head));
    EXPECT_EQ(w->organiser.rows[0]->qualifiers[0]->selected, 1);
    EXPECT_TRUE(near(pixel(*w, {static_cast<SInt16>(head.top + 2), static_cast<SInt16>(head.left + 3)}), {65000, 65000, 0}));
    const Rect content = w->Get_Rect_Content();
    click({static_cast<SInt16>(content.bottom - 3), 40});
    EXPECT_EQ(w->organiser.rows[0]->qualifiers[0]->selected, 0);
}

TEST_F(OrganiserWindowTest, FollowsTheEditsAndTheClosingOfItsTimeline)
{
    Code_Matrix_Organiser_V3_Window* w = open();
    ASSERT_NE(w, nullptr);
    const SInt32 n = add(2, 70, 80, {{"Corner"}});
    timeline.Get_instance_struct_Handle(2, n)->labels.back()->c_label_Str = "Corner";
    TimelineChange change;
    change.window = window_;
    postTimelineChange(change);
    EXPECT_EQ(w->organiser.row_count(), 3) << "the new label waits for the idle step";
    Update_First___Live_Code_Matrix___or___Matrix_Organiser___that_needs_it();
    ASSERT_EQ(w->organiser.row_count(), 4);
    EXPECT_EQ(w->organiser.rows[3]->Head_Label(), "Corner");
    EXPECT_EQ(w->organiser.rows[3]->on, 0);

    const WindowRef organiser_window = w->window_ref;
    NSNotificationCenter::defaultCenter()->postNotificationName(NSWindowWillCloseNotification, window_, nullptr);
    EXPECT_FALSE(IsValidWindowPtr(organiser_window));
    EXPECT_EQ(timeline.linked_organiser_rows(), nullptr);
}

TEST_F(OrganiserWindowTest, SaveAsksForAFileThenKeepsIt)
{
    Code_Matrix_Organiser_V3_Window* w = open();
    ASSERT_NE(w, nullptr);
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("organiser_window_" + std::to_string(::getpid()));
    EXPECT_EQ(w->Handle_Click_in_Ribbon_Button(Code_Matrix_Organiser_V3_Window::kButtonSave), -1) << "cancelled";
    platform::SavePanelAnswer answer;
    answer.confirmed = true;
    answer.path = path.string();
    testsupport::scriptedPrompts().queueSavePanelAnswer(answer);
    EXPECT_EQ(w->Handle_Click_in_Ribbon_Button(Code_Matrix_Organiser_V3_Window::kButtonSave), 0);
    std::ifstream in(path, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(text.rfind("Code Matrix Organiser\r1\r" + path.filename().string() + "\r3\r", 0), 0U);
    // A second Save writes to the same file without asking.
    EXPECT_EQ(w->Handle_Click_in_Ribbon_Button(Code_Matrix_Organiser_V3_Window::kButtonSave), 0);
    std::filesystem::remove(path);

    // The main menu's Save As asks again when the organiser is in front.
    const std::filesystem::path other = path.string() + "_copy";
    answer.path = other.string();
    testsupport::scriptedPrompts().queueSavePanelAnswer(answer);
    SelectWindow(w->window_ref);
    EXPECT_EQ(Do_Save_and_Save_As(1, false), 0);
    EXPECT_TRUE(std::filesystem::exists(other));
    EXPECT_EQ(w->organiser.file_path, other.string());
    std::filesystem::remove(other);
}

// The ribbon's Open asks for the file in the open dialog of kind 5, whose format menu names the
// organiser, and the kind is the ordinary one again afterwards.
TEST_F(OrganiserWindowTest, OpenAsksInTheOrganiserKindOfOpenDialog)
{
    Code_Matrix_Organiser_V3_Window* w = open();
    ASSERT_NE(w, nullptr);
    const Rect button = Get_BUTTONv4_Surrounding_Rect(w->window_ref, Code_Matrix_Organiser_V3_Window::kButtonOpen);
    ASSERT_LT(button.top, button.bottom);
    g_format_menuName_Nav_Serv.clear();
    DialogProcedurePrompts prompts;
    prompts.queueOpenPanelAnswer({});   // cancelled
    w->Handle_Click_In_Content({static_cast<SInt16>((button.top + button.bottom) / 2),
                                static_cast<SInt16>((button.left + button.right) / 2)}, 0);
    ASSERT_EQ(prompts.panels().size(), 1u);
    EXPECT_EQ(prompts.panels()[0].title, "Open Code matrix organized data");
    EXPECT_TRUE(prompts.panels()[0].hadProcedure);
    EXPECT_EQ(prompts.panels()[0].kind, kNavServCodeMatrixOpenDialog);
    EXPECT_EQ(prompts.panels()[0].formatName, "Code matrix organizer");
    EXPECT_EQ(g_special_Nav_Serv_dialog, kNavServOrdinaryDialog);
    g_format_menuName_Nav_Serv.clear();
}

}  // namespace
