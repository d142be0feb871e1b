// The Add Row dialog on a shown timeline, driven by a scripted event pump that acts on the running
// dialog one step per wait for an event (and cancels it when the script has run out).
#include "platform/appkit/event_pump.h"
#include "support/environment.h"
#include "tests/timeline/shown_timeline_fixture.h"
#include "tests/timeline/visible_times.h"
#include "timeline/window/add_row_dialog.h"
#include "timeline/window/row_name_menus.h"
#include "ui/undo_dispatcher.h"

#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using Step = std::function<void(Add_Row_Dialog&)>;
using Times = InstanceTimes;

class ScriptedDialog : public platform::EventPump {
public:
    ScriptedDialog() { platform::setEventPump(this); }
    ~ScriptedDialog() override { platform::setEventPump(nullptr); }
    void processPendingEvents() override {}
    void dispatchNextEvent(double) override
    {
        Add_Row_Dialog* dialog = Add_Row_Dialog::current();
        if (!dialog)
            return;
        if (steps.empty()) {
            dialog->cancel_button->performClick();
            return;
        }
        Step step = std::move(steps.front());
        steps.pop_front();
        step(*dialog);
    }
    bool takeInputEvent(double) override { return false; }
    void runUntilEvent(double) override {}
    UInt32 mouseButtons() override { return 0; }
    void sleep(double) override {}

    std::deque<Step> steps;
};

Step choose(NSPopUpButton* Add_Row_Dialog::*popup, NSInteger index)
{
    return [popup, index](Add_Row_Dialog& d) {
        (d.*popup)->selectItemAtIndex(index);
        (d.*popup)->performClick();
    };
}
Step press(NSButton* Add_Row_Dialog::*button)
{
    return [button](Add_Row_Dialog& d) { (d.*button)->performClick(); };
}
Step name(const char* text)
{
    return [text](Add_Row_Dialog& d) {
        d.name_field->setStringValue(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text)).get());
    };
}
const Step add = press(&Add_Row_Dialog::add_button);

}  // namespace

class AddRowDialog : public ShownTimelineTest {
protected:
    AddRowDialog()
    {
        const char* names[] = {"A", "B", "C"};
        for (SInt32 row = 1; row <= 3; ++row)
            timeline_->Set_Row_Name_cf(row, CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(names[row - 1])).get(), 1);
        timeline_->Add_Instance(2, 10, 20, 0, 0);
        timeline_->Add_Instance(3, 15, 30, 0, 0);
    }
    std::vector<std::string> names() const
    {
        std::vector<std::string> result;
        for (SInt32 row = 1; row <= timeline_->Number_Code_Rows(); ++row)
            result.push_back(rowName(row));
        return result;
    }
    Times visibleTimes(SInt32 row) const { return visibleInstanceTimes(*timeline_, row); }

    ScriptedDialog pump_;
    testsupport::ScopedFakeClock clock_;
};

TEST_F(AddRowDialog, AddsTheRowWhereChosenAndCombinesTheRowsByTheirNewNumbers)
{
    const struct {
        const char* title;
        std::vector<Step> steps;
        std::vector<std::string> names;
        SInt32 newRow;
        Times times;
    } cases[] = {
        {"A or B of rows 2 and 3 after row 1",
         {choose(&Add_Row_Dialog::row_a_popup, 1), choose(&Add_Row_Dialog::operation_popup, 1),
          choose(&Add_Row_Dialog::row_b_popup, 2), choose(&Add_Row_Dialog::insert_popup, 1), name("B or C"), add},
         {"A", "B or C", "B", "C"}, 2, {{10, 30}}},
        {"A and B at the start",
         {choose(&Add_Row_Dialog::row_a_popup, 1), choose(&Add_Row_Dialog::row_b_popup, 2),
          choose(&Add_Row_Dialog::insert_popup, 0), name("both"), add},
         {"both", "A", "B", "C"}, 1, {{15, 20}}},
        {"not A at the end", {choose(&Add_Row_Dialog::row_a_popup, 1), choose(&Add_Row_Dialog::operation_popup, 2), add},
         {"A", "B", "C", "code 4"}, 4, {{0, 10}}},
        {"an empty row after row 2", {press(&Add_Row_Dialog::empty_radio), choose(&Add_Row_Dialog::insert_popup, 2), name("Fresh"), add},
         {"A", "B", "Fresh", "C"}, 3, {}},
        {"cancelled", {choose(&Add_Row_Dialog::insert_popup, 1), name("never")}, {"A", "B", "C"}, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        pump_.steps.assign(c.steps.begin(), c.steps.end());
        clock_.advance(1);
        Do_Add_Row_Dialog();
        EXPECT_TRUE(pump_.steps.empty());
        EXPECT_EQ(names(), c.names);
        if (c.newRow)
            EXPECT_EQ(visibleTimes(c.newRow), c.times);
        EXPECT_EQ(visibleTimes(timeline_->Get_Row_with_category_Name_cf(CFSTR("B"))), (Times{{10, 20}}))
            << "row B keeps its instance";
        if (c.newRow)
            Undo_last_Thing();
        EXPECT_EQ(names(), (std::vector<std::string>{"A", "B", "C"}));
    }
}

TEST_F(AddRowDialog, NotAStopsRowBAndATimelineWithoutRowsOffersOnlyAnEmptyRow)
{
    bool checked = false;
    pump_.steps = {
        [&](Add_Row_Dialog& d) {
            EXPECT_EQ(d.operation_radio->state(), NSControlStateValueOn);
            EXPECT_EQ(d.insert_popup->numberOfItems(), 5);
            EXPECT_EQ(d.insert_popup->indexOfSelectedItem(), 4) << "at the end";
            EXPECT_TRUE(d.row_b_popup->isEnabled());
        },
        choose(&Add_Row_Dialog::operation_popup, 2),
        [&](Add_Row_Dialog& d) {
            EXPECT_FALSE(d.row_b_popup->isEnabled());
            d.picture->setNeedsDisplay(false);
        },
        choose(&Add_Row_Dialog::operation_popup, 2),
        [&](Add_Row_Dialog& d) { EXPECT_FALSE(d.picture->needsDisplay()) << "the same operation is not drawn again"; },
        choose(&Add_Row_Dialog::operation_popup, 0),
        [&](Add_Row_Dialog& d) {
            EXPECT_TRUE(d.row_b_popup->isEnabled());
            EXPECT_TRUE(d.picture->needsDisplay());
            checked = true;
        },
    };
    Do_Add_Row_Dialog();
    EXPECT_TRUE(checked);
    EXPECT_EQ(timeline_->Number_Code_Rows(), 3) << "cancelled";

    for (SInt32 row = timeline_->Number_Code_Rows(); row >= 1; --row)
        timeline_->Move_Row_To_Undo_Area(row);
    pump_.steps = {
        [](Add_Row_Dialog& d) {
            EXPECT_EQ(d.empty_radio->state(), NSControlStateValueOn);
            EXPECT_FALSE(d.operation_radio->isEnabled());
            EXPECT_FALSE(d.row_a_popup->isEnabled());
        },
        add,
    };
    Do_Add_Row_Dialog();
    EXPECT_EQ(names(), (std::vector<std::string>{"code 1"}));
}

TEST_F(AddRowDialog, TheRowMenusListTheFrontTimelinesRowsAfterThePrefix)
{
    const std::string longName(300, 'x');
    timeline_->Set_Row_Name_cf(3, CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(longName.c_str())).get(), 1);
    const auto titles = [](NSPopUpButton& menu) {
        std::vector<std::string> result;
        for (NSInteger item = 0; item < menu.numberOfItems(); ++item) {
            menu.selectItemAtIndex(item);
            result.push_back(CFStringToUTF8(menu.titleOfSelectedItem()));
        }
        return result;
    };
    const auto owned = CFRef<NSPopUpButton*>::adopt(new NSPopUpButton(NSMakeRect(0, 0, 100, 20), false));
    NSPopUpButton& menu = *owned.get();
    menu.addItemWithTitle(CFSTR("first"));
    EXPECT_EQ(Append_All_row_names_To_Menu(&menu, CFSTR("after ")), 1);
    EXPECT_EQ(titles(menu), (std::vector<std::string>{"first", "after A", "after B", "after " + std::string(249, 'x')}))
        << "each item cut to 255 characters";

    menu.removeAllItems();
    EXPECT_EQ(Append_All_row_names_To_Menu(&menu, nullptr), 1);
    EXPECT_EQ(titles(menu), (std::vector<std::string>{"A", "B", std::string(255, 'x')}));
    EXPECT_EQ(Append_All_row_names_To_Menu(nullptr, nullptr), 0);
}

TEST(RowNameMenus, WithoutATimelineWindowNothingIsAppended)
{
    const auto menu = CFRef<NSPopUpButton*>::adopt(new NSPopUpButton(NSMakeRect(0, 0, 100, 20), false));
    EXPECT_EQ(Append_All_row_names_To_Menu(menu.get(), CFSTR("after ")), 0);
    EXPECT_EQ(menu->numberOfItems(), 0);
}

