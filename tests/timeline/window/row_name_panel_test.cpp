// The row name and colour panel on a shown timeline window: typing renames, the well recolours,
// Return walks the rows, and the panel survives its source window.
#include "platform/appkit/controls/color_well.h"
#include "platform/appkit/event_pump.h"
#include "platform/appkit/first_responder.h"
#include "platform/appkit/input_injection.h"
#include "platform/appkit/views/view.h"
#include "platform/toolbox/events.h"
#include "tests/timeline/scripted_drag.h"
#include "tests/timeline/shown_timeline_fixture.h"
#include "timeline/window/rows_on_screen.h"
#include "timeline/window/time_line_window.h"
#include "timeline/window/timeline_commands.h"

namespace {

constexpr UInt16 kKeyA = 0;
constexpr UInt16 kKeyB = 11;
constexpr UInt16 kKeyReturn = 36;
constexpr UInt16 kKeyEscape = 53;

const RGBColor kRed{65535, 0, 0};

}  // namespace

TEST_F(ShownTimelineTest, ThePanelShowsTheRowAndTypingRenamesItAtEveryKeystroke)
{
    timeline_->Add_Instance(2, 10, 20, 0, 0);
    timeline_->Add_Instance(2, 30, 40, 0, 0);
    timeline_->Add_Instance(2, 50, 60, 0, 0);
    timeline_->Remove_Instance(2, 3);
    for (const char* label : {"Kick", "Pass", "Goal"})
        timeline_->XLABEL__Add_CF_Array(2, 1, CFRef<CFStringRef>::adopt(CFStringCreateWithCString(nullptr, label, kCFStringEncodingUTF8)).get(),
                                        1, 14, 0, nullptr);
    NSPanel__Edit_Row_Name_Y* panel = openPanel(2);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->nsWindow_nib->isVisible());
    EXPECT_EQ(panel->nsWindow_nib->level(), NSFloatingWindowLevel);
    EXPECT_EQ(CFStringToUTF8(panel->nstextField_input->stringValue()), rowName(2));
    EXPECT_EQ(CFStringToUTF8(panel->nstextField_display_instance_and_labels_count->stringValue()),
              "instances: 2      labels: 3");
    EXPECT_TRUE(sameColour(kq_RGBColor(panel->colour_picker_XB->color()), rowColour(2)));

    // Beside the row's name: the left edge at the end of the name column, the top 5 above the row.
    Rect cell;
    Get_Line_Rect_for_Category(*timeline_, 2, cell);
    Rect content{};
    EXPECT_EQ(GetWindowBounds(window_, kWindowContentRgn, &content), noErr);
    const NSRect frame = panel->nsWindow_nib->frame();
    EXPECT_EQ(frame.origin.x, content.left + row_name_column_width(*timeline_));
    EXPECT_EQ(platform::mainScreenHeight() - (frame.origin.y + frame.size.height), content.top + cell.top - 5);

    // The name is selected: typing replaces it.
    platform::eventPump().processPendingEvents();
    ASSERT_TRUE(platform::injectKeyStroke(kKeyA, 0));
    EXPECT_EQ(rowName(2), "a");
    ASSERT_TRUE(platform::injectKeyStroke(kKeyB, 0));
    EXPECT_EQ(rowName(2), "ab");
    EXPECT_EQ(timeline_->changed_since_save(), 1);
}

TEST_F(ShownTimelineTest, ReturnMovesToTheNextRowAndShiftReturnToThePreviousWithinTheRows)
{
    struct Case {
        SInt32 from;
        UInt32 modifiers;
        SInt32 to;
    };
    for (const Case c : {Case{1, 0, 2}, Case{3, 0, 3}, Case{2, shiftKey, 1}, Case{1, shiftKey, 1}}) {
        NSPanel__Edit_Row_Name_Y* panel = openPanel(c.from);
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(NSWindow_makeFirstResponder(panel->nsWindow_nib, panel->nstextField_input));
        platform::eventPump().processPendingEvents();
        ASSERT_TRUE(platform::injectKeyStroke(kKeyReturn, c.modifiers));
        EXPECT_EQ(panel->c_linked_row, c.to) << "from row " << c.from;
        EXPECT_EQ(CFStringToUTF8(panel->nstextField_input->stringValue()), rowName(c.to));
        for (SInt32 row = 1; row <= 3; ++row)
            EXPECT_EQ(timeline_->Get_Handle_to_row_struct(row)->selected, row == c.to ? 1 : 0);
    }
}

TEST_F(ShownTimelineTest, APickedColourGoesToTheLinkedRowAndEverySelectedRow)
{
    timeline_->Add_Row();
    NSPanel__Edit_Row_Name_Y* panel = openPanel(1);
    ASSERT_NE(panel, nullptr);
    selectRows({2, 3});
    timeline_->set_changed_since_save(0);
    const RGBColor untouched = rowColour(4);
    panel->colour_picker_XB->activate(true);
    panel->colour_picker_XB->takeColorFromPanel(kq_colorFromRGBColor(kRed));
    for (SInt32 row : {1, 2, 3})
        EXPECT_TRUE(sameColour(rowColour(row), kRed)) << "row " << row;
    EXPECT_TRUE(sameColour(rowColour(4), untouched));
    EXPECT_TRUE(sameColour(kq_RGBColor(panel->picker_NSColor()), kRed));
    EXPECT_EQ(timeline_->changed_since_save(), 1);
}

TEST_F(ShownTimelineTest, OpeningGivesTheSelectedRowsTheLinkedRowsColour)
{
    timeline_->Set_Row_Colour_v2(1, kRed);
    selectRows({3});
    openPanel(1);
    EXPECT_TRUE(sameColour(rowColour(3), kRed));
    EXPECT_FALSE(sameColour(rowColour(2), kRed));
}

// The last row of a timeline at the bottom or right edge of a screen keeps the panel wholly on that
// screen, moved only as far as needed.
TEST_F(ShownTimelineTest, ThePanelOpensWhollyOnTheScreenOfItsTimeline)
{
    const NSRect visible[] = {NSMakeRect(0, 0, 1440, 878), NSMakeRect(1440, 0, 1440, 900)};
    platform::FixedScreens two{{{NSMakeRect(0, 0, 1440, 900), visible[0]}, {NSMakeRect(1440, 0, 1440, 900), visible[1]}}};
    platform::setScreenService(&two);
    while (timeline_->Number_Code_Rows() < 30)
        timeline_->Add_Row();
    struct Case {
        const char* where;
        SInt16 left, width;   // of the timeline window, put at the bottom of the screen
        int screen;
        bool keepsLeft;       // only moved up
    };
    const Case cases[] = {
        {"bottom of the first screen", 100, 800, 0, true},
        {"bottom of the second screen", 1500, 800, 1, true},
        {"bottom right of the second screen", 2580, 300, 1, false},
    };
    for (const Case& c : cases) {
        SizeWindow(window_, c.width, 400, false);
        MoveWindow(window_, c.left, 900 - 400, false);
        NSPanel__Edit_Row_Name_Y* panel = openPanel(timeline_->Number_Code_Rows());
        ASSERT_NE(panel, nullptr) << c.where;
        const NSRect frame = panel->nsWindow_nib->frame();
        const NSRect area = visible[c.screen];
        EXPECT_GE(frame.origin.x, area.origin.x) << c.where;
        EXPECT_LE(frame.origin.x + frame.size.width, area.origin.x + area.size.width) << c.where;
        EXPECT_GE(frame.origin.y, area.origin.y) << c.where;
        EXPECT_LE(frame.origin.y + frame.size.height, area.origin.y + area.size.height) << c.where;
        Rect content{};
        EXPECT_EQ(GetWindowBounds(window_, kWindowContentRgn, &content), noErr);
        if (c.keepsLeft)
            EXPECT_EQ(frame.origin.x, content.left + row_name_column_width(*timeline_)) << c.where;
    }
    platform::setScreenService(&screens_);
}

TEST_F(ShownTimelineTest, OpeningASecondPanelClosesTheFirst)
{
    NSPanel__Edit_Row_Name_Y* first = openPanel(1);
    NSWindow* firstWindow = first->nsWindow_nib;
    NSPanel__Edit_Row_Name_Y* second = openPanel(2);
    EXPECT_NE(second, first);
    EXPECT_FALSE(NSWindow::isLive(firstWindow));
    EXPECT_EQ(second->c_linked_row, 2);
}

TEST_F(ShownTimelineTest, TheFrontTimelinesRowOpensFromItsRowMenu)
{
    Do_Change_Category_Name_Dialog_TimeLine(2);
    NSPanel__Edit_Row_Name_Y* panel = Edit_Row_Name_Panel_Open();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->c_linked_row, 2);
    EXPECT_EQ(panel->c_linked_nsWind___, NSWindow::fromWindowRef(window_));
}

TEST_F(ShownTimelineTest, AClickOnARowNameMovesAnOpenPanelOnly)
{
    Rect content{};
    EXPECT_EQ(GetWindowBounds(window_, kWindowContentRgn, &content), noErr);
    const auto clickRowName = [&](SInt32 row) {
        Rect cell;
        Get_Line_Rect_for_Category(*timeline_, row, cell);
        ScriptedDrag released;   // the button is up at the first poll: a click, not a row drag
        platform::injectMouseClick(Point{static_cast<SInt16>(content.top + cell.top + 5),
                                         static_cast<SInt16>(content.left + 60)}, 0);
    };
    clickRowName(2);
    EXPECT_EQ(Edit_Row_Name_Panel_Open(), nullptr);
    openPanel(1);
    SelectWindow(window_);
    clickRowName(3);
    NSPanel__Edit_Row_Name_Y* panel = Edit_Row_Name_Panel_Open();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->c_linked_row, 3);
    EXPECT_EQ(timeline_->Get_Handle_to_row_struct(3)->selected, 1);
}

TEST_F(ShownTimelineTest, APanelWhoseTimelineClosedChangesNothing)
{
    NSPanel__Edit_Row_Name_Y* panel = openPanel(1);
    ASSERT_NE(panel, nullptr);
    delete timeline_;
    timeline_ = nullptr;
    EXPECT_EQ(panel->insert_row_name_and_set_colour(), -1);
    EXPECT_EQ(panel->nsString_of_instances_and_labels(), nullptr);
    panel->Update_source_text();
    panel->colour_picker_XB->activate(true);
    panel->colour_picker_XB->takeColorFromPanel(kq_colorFromRGBColor(kRed));
}

TEST_F(ShownTimelineTest, TheRowAsLoadedIntoThePanelComesBackWithUndo)
{
    const std::string name = rowName(1);
    const RGBColor colour = rowColour(1);
    NSPanel__Edit_Row_Name_Y* panel = openPanel(1);
    ASSERT_NE(panel, nullptr);
    panel->nstextField_input->setStringValue(CFSTR("Scrum"));
    panel->Update_source_text();
    panel->colour_picker_XB->activate(true);
    panel->colour_picker_XB->takeColorFromPanel(kq_colorFromRGBColor(kRed));
    ASSERT_EQ(rowName(1), "Scrum");

    EXPECT_EQ(timeline_->UNDO_or_REDO__from_dictionary_Item(0), 0);
    EXPECT_EQ(rowName(1), name);
    EXPECT_TRUE(sameColour(rowColour(1), colour));
    EXPECT_EQ(timeline_->UNDO_or_REDO__from_dictionary_Item(1), 0);
    EXPECT_EQ(rowName(1), "Scrum");
    EXPECT_TRUE(sameColour(rowColour(1), kRed));
}

namespace {

// Deleting the rows closes the panel of a row among them; a panel of a row that stays stays open.
TEST_F(ShownTimelineTest, DeletingThePanelsRowClosesThePanel)
{
    for (const bool panelRowDeleted : {false, true}) {
        SCOPED_TRACE(panelRowDeleted);
        NSPanel__Edit_Row_Name_Y* panel = openPanel(1);
        ASSERT_NE(panel, nullptr);
        timeline_->Deselect_all_rows();
        timeline_->Set_Row_Selection_State(panelRowDeleted ? 1 : 2, 1);
        Delete_Selected_Time_Line_Window_Rows(window_);
        EXPECT_EQ(Edit_Row_Name_Panel_Open() != nullptr, !panelRowDeleted);
    }
}

// Escape in the name field closes the panel.
TEST_F(ShownTimelineTest, EscapeClosesThePanel)
{
    NSPanel__Edit_Row_Name_Y* panel = openPanel(2);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(NSWindow_makeFirstResponder(panel->nsWindow_nib, panel->nstextField_input));
    platform::eventPump().processPendingEvents();
    ASSERT_TRUE(platform::injectKeyStroke(kKeyEscape, 0));
    platform::eventPump().processPendingEvents();
    EXPECT_EQ(Edit_Row_Name_Panel_Open(), nullptr);
}

}  // namespace
