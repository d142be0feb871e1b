// Presses on a timeline's row names: dragging the selected rows, the row title menu and recording
// an instance while the movie plays.
#include "platform/appkit/controls/context_menu.h"
#include "platform/appkit/input_injection.h"
#include "support/environment.h"
#include "support/menu_items.h"
#include "tests/timeline/scripted_drag.h"
#include "tests/timeline/shown_timeline_fixture.h"
#include "model/timeline/timeline_undo.h"
#include "timeline/window/row_name_clicks.h"
#include "ui/undo_dispatcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

namespace {

class RowNameClicks : public ShownTimelineTest {
protected:
    ~RowNameClicks() override { platform::setContextMenuPresenter({}); }

    // The middle of row r's name cell, in the window's content.
    static SInt16 rowY(SInt32 r) { return static_cast<SInt16>(52 + 18 * (r - 1) + 9); }
    static constexpr SInt16 kNameX = 80;
    Point global(SInt16 v, SInt16 h) const
    {
        Rect content{};
        EXPECT_EQ(GetWindowBounds(window_, kWindowContentRgn, &content), noErr);
        return Point{static_cast<SInt16>(content.top + v), static_cast<SInt16>(content.left + h)};
    }
    void press(SInt16 v, std::deque<SInt16> path = {}, UInt32 modifiers = 0)
    {
        std::deque<Point> points;
        for (SInt16 y : path)
            points.push_back(global(y, kNameX));
        ScriptedDrag script(std::move(points));
        platform::injectMouseClick(global(v, kNameX), modifiers);
    }
    // The rows by the numbers their names were made with.
    std::vector<int> order() const
    {
        std::vector<int> result;
        for (SInt32 row = 1; row <= timeline_->Number_Code_Rows(); ++row)
            result.push_back(std::stoi(rowName(row).substr(rowName(row).find(' ') + 1)));
        return result;
    }
};

}  // namespace

TEST_F(RowNameClicks, DraggingARowNameMovesTheSelectedRowsBelowTheRowUnderTheBlock)
{
    const struct {
        const char* name;
        SInt16 from;
        std::deque<SInt16> path;
        std::vector<int> order;
    } cases[] = {
        {"a click", rowY(1), {static_cast<SInt16>(rowY(1) + 5)}, {1, 2, 3}},
        {"down past row 3", rowY(1), {rowY(2), rowY(3)}, {2, 3, 1}},
        {"up above the rows", rowY(3), {rowY(2), 40}, {3, 1, 2}},
        {"down past the last row", rowY(2), {rowY(3), 300}, {1, 3, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CFIndex entries = timeline_->undo_manager()->entryCount();
        press(c.from, c.path);
        EXPECT_EQ(order(), c.order);
        if (c.order == std::vector<int>{1, 2, 3})
            EXPECT_EQ(timeline_->undo_manager()->entryCount(), entries) << "a click leaves no undo step";
        for (int row = 1; row <= 3; ++row) {
            const std::vector<int> now = order();
            timeline_->Move_Row_To(static_cast<SInt32>(std::find(now.begin(), now.end(), row) - now.begin()) + 1, row);
        }
    }
    press(rowY(1), {rowY(3)});
    ASSERT_EQ(order(), (std::vector<int>{2, 3, 1}));
    Undo_last_Thing();
    EXPECT_EQ(order(), (std::vector<int>{1, 2, 3}));
}

TEST_F(RowNameClicks, TheRowTitleMenuRunsItsItemAndTicksTheOneChosenLast)
{
    std::vector<std::string> shown;
    bool ticked = false;
    platform::setContextMenuPresenter([&](NSMenu* menu) {
        shown.clear();
        for (NSInteger i = 0; i < menu->numberOfItems(); ++i)
            shown.push_back(CFStringToUTF8(menu->itemAtIndex(i)->title()));
        ticked = testsupport::itemTitled(menu, "Add row")->state() == NSOnState;
        testsupport::itemTitled(menu, "Add row")->performAction();
    });
    press(rowY(2), {}, controlKey);
    EXPECT_EQ(shown, (std::vector<std::string>{"Edit row", "Add row", "Play selected instances", "Delete selected rows",
                                               "Duplicate selected rows"}));
    EXPECT_FALSE(ticked);
    EXPECT_EQ(timeline_->Number_Code_Rows(), 4);
    EXPECT_EQ(order(), (std::vector<int>{1, 2, 4, 3})) << "the new row goes below the row clicked";
    Edit_Row_Name_Panel_Open()->nsWindow_nib->close();   // Add row opened it on the new row
    press(rowY(1), {}, controlKey);
    EXPECT_TRUE(ticked);
    EXPECT_EQ(timeline_->Number_Code_Rows(), 5);
}

TEST_F(RowNameClicks, ALiveInsertionFollowsThePlayHeadAsOneUndoStep)
{
    timeline_->Add_Instance(2, 30, 40, 0, 0);
    {
        LiveInsertion insertion(*timeline_, 2, 12.0);
        insertion.step(12.0 + kLiveInsertionLeastMove / 2);
        EXPECT_EQ(timeline_->Get_Number_Of_Instances_In_row_Abs(2), 1) << "not before the play-head moved";
        insertion.step(13);
        ASSERT_EQ(timeline_->Get_Number_Of_Instances_In_row_Abs(2), 2);
        Handle text = nullptr;
        timeline_->Get_Handle_To_Instance_Text(2, 2, text);
        EXPECT_EQ(GetHandleSize(text), 1) << "a single space while it grows";
        insertion.step(15);
        EXPECT_EQ(insertion.finish(), 2);
        EXPECT_EQ(GetHandleSize(text), 0);
    }
    const instance_STRUCT* first = timeline_->Get_instance_struct_Handle(2, 1);
    EXPECT_EQ(first->start_time, 12);
    EXPECT_EQ(first->end_time, 15);
    timeline_->UNDO_or_REDO__from_dictionary_Item(0);
    EXPECT_EQ(timeline_->Get_Number_of_VISIBLE_Instances_In_row(2), 1);
    EXPECT_EQ(timeline_->Get_instance_struct_Handle(2, 1)->start_time, 30);

    const CFIndex entries = timeline_->undo_manager()->entryCount();
    LiveInsertion unmoved(*timeline_, 1, 12.0);
    unmoved.step(12.0);
    EXPECT_EQ(unmoved.finish(), 0);
    EXPECT_EQ(timeline_->Get_Number_Of_Instances_In_row_Abs(1), 0);
    EXPECT_EQ(timeline_->undo_manager()->entryCount(), entries);
}
