// The label edit window over a timeline window, driven by injected clicks and keys, and the edit
// label dialog, driven by a scripted event pump that acts on the running dialog.
#include "app/event_sending.h"
#include "core/window_services.h"
#include "core/window_types.h"
#include "platform/appkit/application.h"
#include "platform/appkit/controls/context_menu.h"
#include "platform/appkit/event_pump.h"
#include "platform/appkit/input_injection.h"
#include "platform/appkit/controls/menu.h"
#include "platform/appkit/services/screen_service.h"
#include "platform/toolbox/events.h"
#include "support/environment.h"
#include "tests/timeline/scripted_drag.h"
#include "model/timeline/labels.h"
#include "model/timeline/time_line.h"
#include "model/timeline/timeline_change.h"
#include "ui/windows/window_timeline.h"
#include "timeline/window/edit_label_dialog.h"
#include "timeline/window/label_edit_undo.h"
#include "timeline/window/label_edit_window.h"
#include "timeline/window/timeline_window.h"
#include "ui/windows/front_windows.h"
#include "ui/controls/ribbon_buttons.h"
#include "ui/undo_dispatcher.h"
#include "ui/windows/window_registry.h"
#include "support/cf_text.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

using testsupport::cfText;

namespace {

using Strings = std::vector<std::string>;
using DialogStep = std::function<void(Edit_Label_Dialog&)>;

// Drags walk a scripted mouse path; the dialog takes one scripted step per wait for an event
// (and is cancelled when the script has run out).
class ScriptedInput : public ScriptedDrag {
public:
    void dispatchNextEvent(double) override
    {
        Edit_Label_Dialog* dialog = Edit_Label_Dialog::current();
        if (!dialog)
            return;
        ++dialogSteps;
        if (steps.empty()) {
            dialog->cancel_button->performClick();
            return;
        }
        DialogStep step = std::move(steps.front());
        steps.pop_front();
        step(*dialog);
    }

    std::deque<DialogStep> steps;
    int dialogSteps = 0;
};

// Dialog steps.
DialogStep type(const std::string& name)
{
    return [name](Edit_Label_Dialog& d) { d.name_field->setStringValue(cfText(name).get()); };
}
DialogStep press(NSButton* Edit_Label_Dialog::*button)
{
    return [button](Edit_Label_Dialog& d) { (d.*button)->performClick(); };
}
const DialogStep ok = press(&Edit_Label_Dialog::ok_button);
const DialogStep cancel = press(&Edit_Label_Dialog::cancel_button);
const DialogStep next = press(&Edit_Label_Dialog::next_button);

class LabelEditWindowTest : public testing::Test {
protected:
    LabelEditWindowTest()
    {
        platform::setScreenService(&screens_);
        NSApplication__::install();
        OpaqueEventRef released;   // no modifier key held from earlier tests
        released.eventClass = kEventClassMouse;
        released.eventKind = kEventMouseMoved;
        platform::recordInputEvent(released);
        NSWindow* host = nullptr;
        window_ = Create_new_TIMELINE_Window(0, host);
        host_ = host;
        MoveWindow(window_, 20, 420, true);   // the toolkit's offscreen screen is 800 x 600
        SizeWindow(window_, 700, 150, false);
        ShowWindow(window_);
        timeline_ = Class_TiLi(window_);
        timeline_->Add_Row();
        timeline_->Add_Instance(1, 10, 20, 0, 0);
        timeline_->Add_Instance(1, 30, 40, 0, 0);
        Zero_flag_for_Undo();
    }
    ~LabelEditWindowTest() override
    {
        while (WindowRef w = Front_Window_Of_Type(BW_XLABELS_EDIT_WINDOW))
            WINDOW__Close_Dispose_Window(w);
        delete timeline_;
        NSApplication::sharedApplication()->setSendEventHook({});
        platform::setScreenService(nullptr);
    }

    void addLabels(const Strings& names, SInt32 instance = 1)
    {
        for (const std::string& name : names) {
            const void* element = cfText(name).release();
            const auto path = CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, &element, 1, &kCFTypeArrayCallBacks));
            CFRelease(element);
            timeline_->XLABEL__Add_CF_Array(1, instance, nullptr, 1, 14, 0, path.get());
        }
    }

    // Opens the window on instance 1 (selected unless told otherwise).
    XLabels_Edit_List_DClass__& open(bool select = true)
    {
        if (select)
            timeline_->Set_Instance_Selection(1, 1, 1);
        EXPECT_EQ(DoMenu_Handle_Edit_XLabels_Instance_Window(), 0);
        MoveWindow(editor()->window_ref, 300, 60, true);
        return *editor();
    }
    XLabels_Edit_List_DClass__* editor()
    {
        XLabels_Edit_List_DClass__* e = nullptr;
        if (WindowRef w = Front_Window_Of_Type(BW_XLABELS_EDIT_WINDOW))
            Get_Window_Object_Ptr(w, &e);
        return e;
    }

    // Names of the instance's visible labels in order, and whether each is selected.
    Strings visible(SInt32 instance = 1)
    {
        Strings names;
        for (const auto& label : timeline_->Get_instance_struct_Handle(1, instance)->labels) {
            if (label->visible)
                names.push_back(CFStringToUTF8(timeline::labelName(*label)));
        }
        return names;
    }
    Strings selected()
    {
        Strings names;
        for (const auto& label : timeline_->Get_instance_struct_Handle(1, 1)->labels) {
            if (label->visible && label->edit_selected)
                names.push_back(CFStringToUTF8(timeline::labelName(*label)));
        }
        return names;
    }

    Point global(const XLabels_Edit_List_DClass__& e, SInt16 v, SInt16 h) const
    {
        Rect content{};
        EXPECT_EQ(GetWindowBounds(e.window_ref, kWindowContentRgn, &content), noErr);
        return Point{static_cast<SInt16>(content.top + v), static_cast<SInt16>(content.left + h)};
    }
    SInt16 rowMiddle(const XLabels_Edit_List_DClass__& e, SInt32 rank) const
    {
        const Rect r = e.Get_XLabels_Visible_Row_Rect(rank);
        return static_cast<SInt16>((r.top + r.bottom) / 2);
    }
    void clickRow(XLabels_Edit_List_DClass__& e, SInt32 rank, UInt32 modifiers = 0)
    {
        platform::injectMouseClick(global(e, rowMiddle(e, rank), 200), modifiers);
    }
    void clickButton(XLabels_Edit_List_DClass__& e, SInt32 number)
    {
        const Rect r = Get_Button_Rect(e.window_ref, number);
        platform::injectMouseClick(global(e, static_cast<SInt16>((r.top + r.bottom) / 2),
                                          static_cast<SInt16>((r.left + r.right) / 2)),
                                   0);
    }

    testsupport::ScopedFakeClock clock_;
    ScriptedInput input_;
    platform::FixedScreens screens_{{{NSMakeRect(0, 0, 1440, 900), NSMakeRect(0, 0, 1440, 878)}}};
    WindowRef window_ = nullptr;
    NSWindow* host_ = nullptr;
    Time_Line__* timeline_ = nullptr;
};

TEST_F(LabelEditWindowTest, OpensOnTheSelectedInstanceOnceWithoutOption)
{
    XLabels_Edit_List_DClass__& e = open();
    EXPECT_EQ(e.linked_window, host_);
    EXPECT_EQ(e.linked_row, 1);
    EXPECT_EQ(e.linked_instance, 1);
    EXPECT_EQ(DoMenu_Handle_Edit_XLabels_Instance_Window(), 0);
    SInt32 windows = 0;
    for (WindowRef w = GetWindowList(); w; w = GetNextWindow(w))
        windows += windowType_F(w) == BW_XLABELS_EDIT_WINDOW;
    EXPECT_EQ(windows, 1);
    EXPECT_EQ(XLABELS__Switch_Front_Edit_Window_To(host_, 1, 2), 0);
    EXPECT_EQ(e.linked_instance, 2);

    OpaqueEventRef option;   // with Option held a further window opens, and it is the front one
    option.eventClass = kEventClassMouse;
    option.eventKind = kEventMouseMoved;
    option.physicalModifiers = kPhysicalAltKey;
    platform::recordInputEvent(option);
    EXPECT_EQ(DoMenu_Handle_Edit_XLabels_Instance_Window(), 0);
    option.physicalModifiers = 0;
    platform::recordInputEvent(option);
    ASSERT_NE(editor(), &e);
    EXPECT_EQ(editor()->linked_instance, 1);
    EXPECT_EQ(XLABELS__Switch_Front_Edit_Window_To(host_, 1, 2), 0);
    EXPECT_EQ(editor()->linked_instance, 2);
}

TEST_F(LabelEditWindowTest, WithoutASelectedInstanceTheWindowIsUnlinkedAndAddsNothing)
{
    XLabels_Edit_List_DClass__& e = open(false);
    EXPECT_FALSE(e.isLinked());
    clickButton(e, 1);
    EXPECT_EQ(timeline_->Get_Total_Number_of_Xlabels_In_Instance(1, 1), 0);
    EXPECT_EQ(input_.dialogSteps, 0);
    { Time_Line__ windowless; }   // closes only the label windows linked to its own window
    EXPECT_EQ(editor(), &e);
}

TEST_F(LabelEditWindowTest, WithoutATimelineTheUserIsTold)
{
    delete timeline_;
    timeline_ = nullptr;
    testsupport::scriptedPrompts().queueAnswer(0);
    EXPECT_EQ(DoMenu_Handle_Edit_XLabels_Instance_Window(), -1);
    ASSERT_EQ(testsupport::scriptedPrompts().shown().size(), 1u);
    EXPECT_EQ(testsupport::scriptedPrompts().shown()[0].alert.messageText, "Please open a Timeline window first.");
    timeline_ = new Time_Line__;   // for the fixture's delete
}

TEST_F(LabelEditWindowTest, ClicksSelectShiftAddsAndBelowTheRowsDeselects)
{
    addLabels({"a", "b", "c"});
    XLabels_Edit_List_DClass__& e = open();
    clickRow(e, 2);
    EXPECT_EQ(selected(), (Strings{"b"}));
    clock_.advance(1);
    clickRow(e, 3, shiftKey);
    EXPECT_EQ(selected(), (Strings{"b", "c"}));
    clock_.advance(1);
    clickRow(e, 5);
    EXPECT_EQ(selected(), Strings{});
}

TEST_F(LabelEditWindowTest, ControlClickInTheRowsTogglesALabelFromTheLabelsTreeMenu)
{
    addLabels({"a", "b"});
    XLabels_Edit_List_DClass__& e = open();
    std::vector<std::string> offered;
    std::string choice = "a";
    platform::setContextMenuPresenter([&](NSMenu* menu) {
        offered.clear();
        for (NSInteger i = 0; i < menu->numberOfItems(); ++i) {
            NSMenuItem* item = menu->itemAtIndex(i);
            offered.push_back(CFStringToUTF8(item->title()));
            if (offered.back() == choice)
                item->performAction();
        }
    });
    clickRow(e, 1, controlKey);
    EXPECT_EQ(offered, (Strings{"a", "b"}));
    EXPECT_EQ(visible(), (Strings{"b"})) << "the instance had a: hidden";
    clock_.advance(1);
    clickRow(e, 1, controlKey);
    EXPECT_EQ(visible(), (Strings{"b", "a"})) << "added again";
    platform::setContextMenuPresenter({});
    if (timeline_->labels_tree_window())
        DisposeWindow(timeline_->labels_tree_window());
}

TEST_F(LabelEditWindowTest, BackspaceHidesTheSelectedLabelsAndTheUndoButtonShowsThemAgain)
{
    addLabels({"a", "b", "c"});
    XLabels_Edit_List_DClass__& e = open();
    clickRow(e, 1);
    clock_.advance(1);
    clickRow(e, 3, shiftKey);
    ASSERT_TRUE(platform::injectKeyStroke(51, 0));   // Delete: character 8
    EXPECT_EQ(visible(), (Strings{"b"}));
    EXPECT_EQ(e.Get_Number_of_Visible_XLabels(0), 1);
    for (const auto& label : timeline_->Get_instance_struct_Handle(1, 1)->labels)
        EXPECT_EQ(label->undo_state, label->visible ? 0 : 1);
    clickButton(e, 3);
    EXPECT_EQ(visible(), (Strings{"a", "b", "c"}));
}

TEST_F(LabelEditWindowTest, DraggingTheFirstRowBelowTheThirdMovesItThereAndUndoPutsItBack)
{
    addLabels({"a", "b", "c", "d"});
    XLabels_Edit_List_DClass__& e = open();
    const SInt16 height = static_cast<SInt16>(e.Get_Row_Height());
    const SInt16 from = rowMiddle(e, 1);
    input_.path = {global(e, static_cast<SInt16>(from + height), 200), global(e, static_cast<SInt16>(from + 2 * height + 2), 200)};
    clickRow(e, 1);
    EXPECT_EQ(visible(), (Strings{"b", "c", "a", "d"}));
    EXPECT_EQ(e.drag_offset, 0);
    clickButton(e, 3);
    EXPECT_EQ(visible(), (Strings{"a", "b", "c", "d"}));
}

TEST_F(LabelEditWindowTest, DropRanksStayWithinTheRows)
{
    addLabels({"a", "b", "c", "d"});
    XLabels_Edit_List_DClass__& e = open();
    const SInt16 height = static_cast<SInt16>(e.Get_Row_Height());
    struct Case {
        SInt32 rank;
        int rows;   // the drag, in rows (fractions straddle two)
        Strings order;
    };
    for (const Case& c : {Case{4, -1, {"a", "b", "d", "c"}}, Case{1, 20, {"b", "c", "d", "a"}},
                          Case{3, -20, {"c", "a", "b", "d"}}}) {
        for (const auto& label : timeline_->Get_instance_struct_Handle(1, 1)->labels)
            label->edit_selected = 0;
        timeline_->Delete_All_XLabels(1, 1);
        addLabels({"a", "b", "c", "d"});
        const SInt16 from = rowMiddle(e, c.rank);
        input_.path = {global(e, static_cast<SInt16>(from + c.rows * height), 200)};
        clock_.advance(1);
        clickRow(e, c.rank);
        EXPECT_EQ(visible(), c.order) << c.rank << " by " << c.rows;
    }
}

TEST_F(LabelEditWindowTest, SortIsUndoneByTheUndoButton)
{
    addLabels({"pear", "Apple", "fig"});
    XLabels_Edit_List_DClass__& e = open();
    clickButton(e, 4);
    EXPECT_EQ(visible(), (Strings{"Apple", "fig", "pear"}));
    clickButton(e, 3);
    EXPECT_EQ(visible(), (Strings{"pear", "Apple", "fig"}));
}

TEST_F(LabelEditWindowTest, AddingAnUntitledLabelRenamesItAndUndoRemovesIt)
{
    addLabels({"a", "b"});
    XLabels_Edit_List_DClass__& e = open();
    std::string offered;
    input_.steps = {[&](Edit_Label_Dialog& d) { offered = CFStringToUTF8(d.name_field->stringValue()); }, type("Shot"), ok};
    clickButton(e, 1);
    EXPECT_EQ(offered, "Untitled label (3)");
    EXPECT_EQ(visible(), (Strings{"a", "b", "Shot"}));
    EXPECT_EQ(selected(), (Strings{"Shot"}));
    EXPECT_EQ(g_last_undo_action, timeline::kUndoUntitledLabel);
    clickButton(e, 3);
    EXPECT_EQ(visible(), (Strings{"a", "b"}));
}

TEST_F(LabelEditWindowTest, CancellingTheDialogRemovesTheNewLabel)
{
    addLabels({"a", "b"});
    XLabels_Edit_List_DClass__& e = open();
    input_.steps = {cancel};
    clickButton(e, 1);
    EXPECT_EQ(visible(), (Strings{"a", "b"}));
    EXPECT_EQ(timeline_->Get_Total_Number_of_Xlabels_In_Instance(1, 1), 2);
}

TEST_F(LabelEditWindowTest, DoubleClickRenamesTheRowsLabel)
{
    addLabels({"a", "b"});
    XLabels_Edit_List_DClass__& e = open();
    std::string offered;
    input_.steps = {[&](Edit_Label_Dialog& d) { offered = CFStringToUTF8(d.name_field->stringValue()); }, type("B"), ok};
    clickRow(e, 2);
    clickRow(e, 2);
    EXPECT_EQ(offered, "b");
    EXPECT_EQ(visible(), (Strings{"a", "B"}));
}

TEST_F(LabelEditWindowTest, LabelsAddedFromACodeWindowMakeItFollowTheSelection)
{
    addLabels({"a"});
    XLabels_Edit_List_DClass__& e = open();
    timeline_->Set_Instance_Selection(1, 1, 0);
    timeline_->Set_Instance_Selection(1, 2, 1);
    postInstanceLabelsChanged();
    EXPECT_EQ(e.linked_instance, 2);
}

// Undo replaces the rows with remembered ones, which carry no selection: the window lets go of
// the instance instead of showing the replaced one.
TEST_F(LabelEditWindowTest, UndoingRowsMakesItFollowTheSelection)
{
    addLabels({"a"});
    XLabels_Edit_List_DClass__& e = open();
    ASSERT_EQ(e.linked_instance, 1);
    timeline_->UNDO__Remember_Whole_Timeline(1);
    timeline_->Shuffle_all_codes_left_right(1);
    timeline_->UNDO_or_REDO__from_dictionary_Item(0);
    EXPECT_FALSE(e.isLinked());
}

TEST_F(LabelEditWindowTest, FollowsTheSelectionAndClosesWithItsTimeline)
{
    addLabels({"a"});
    XLabels_Edit_List_DClass__& e = open();
    timeline_->Set_Instance_Selection(1, 1, 0);
    timeline_->Set_Instance_Selection(1, 2, 1);
    Redraw_XLABELS_and_FREE_TEXT_Instance_Windows_After_Instance_Change();
    EXPECT_EQ(e.linked_instance, 2);
    timeline_->Set_Instance_Selection(1, 2, 0);
    Redraw_XLABELS_and_FREE_TEXT_Instance_Windows_After_Instance_Change();
    EXPECT_FALSE(e.isLinked());
    timeline_->Set_Instance_Selection(1, 1, 1);
    XLABELS__Switch_Front_Edit_Window_To(host_, 1, 1);
    const WindowRef window = e.window_ref;
    delete timeline_;
    timeline_ = nullptr;
    EXPECT_FALSE(IsValidWindowPtr(window));
    EXPECT_EQ(editor(), nullptr);
    timeline_ = new Time_Line__;
}

TEST_F(LabelEditWindowTest, FollowsAClickOnAnInstanceOfItsTimeline)
{
    XLabels_Edit_List_DClass__& e = open();
    timeline_->set_view_start(0);
    timeline_->set_view_end(100);
    Rect r{};
    timeline_->Get_Instance_rect(1, 2, r);
    Rect content{};
    EXPECT_EQ(GetWindowBounds(window_, kWindowContentRgn, &content), noErr);
    platform::injectMouseClick(Point{static_cast<SInt16>(content.top + (r.top + r.bottom) / 2),
                                     static_cast<SInt16>(content.left + (r.left + r.right) / 2)},
                               0);
    EXPECT_EQ(e.linked_instance, 2);
}

TEST_F(LabelEditWindowTest, DrawsItsRowsAndTheSelectedOneDarker)
{
    addLabels({"a", "b"});
    XLabels_Edit_List_DClass__& e = open();
    clickRow(e, 2);
    SetPortWindowPort(e.window_ref);
    const auto greyAt = [&](SInt32 rank) {
        RGBColor c{};
        GetCPixel(230, static_cast<SInt16>(rowMiddle(e, rank)), &c);
        return c.red / 257;
    };
    EXPECT_NEAR(greyAt(1), 55000 / 257, 1);
    EXPECT_NEAR(greyAt(2), 40000 / 257, 1);
    EXPECT_NEAR(greyAt(4), 50000 / 257, 1) << "below the rows";
    SInt32 labelInk = 0;   // the label's text: black pixels right of x 40
    for (SInt16 h = 40; h < 60; ++h) {
        for (SInt16 v = e.Get_XLabels_Visible_Row_Rect(1).top; v < e.Get_XLabels_Visible_Row_Rect(1).bottom; ++v) {
            RGBColor c{};
            GetCPixel(h, v, &c);
            labelInk += c.red < 20000;
        }
    }
    EXPECT_GT(labelInk, 0);
}

// ---- The edit label dialog ----

class EditLabelDialogTest : public LabelEditWindowTest {
protected:
    SInt32 run(SInt32 position) { return Do_Edit_label_Dialog(window_, 1, 1, position, nullptr); }
};

TEST_F(EditLabelDialogTest, OnlyLabelDimsBothStepsInAModalDialog)
{
    addLabels({"a"});
    bool previousEnabled = true;
    bool nextEnabled = true;
    bool modal = false;
    input_.steps = {[&](Edit_Label_Dialog& d) {
                        previousEnabled = d.previous_button->isEnabled();
                        nextEnabled = d.next_button->isEnabled();
                        modal = NSApplication::isModalLoopRunning();
                    },
                    ok};
    EXPECT_EQ(run(1), kEditLabelOK);
    EXPECT_FALSE(previousEnabled);
    EXPECT_FALSE(nextEnabled);
    EXPECT_TRUE(modal);
    EXPECT_FALSE(NSApplication::isModalLoopRunning());
}

TEST_F(EditLabelDialogTest, NextStoresTheNameAndCancelKeepsWhatWasStored)
{
    addLabels({"a", "b", "c"});
    std::string shown;
    SInt32 at = 0;
    input_.steps = {type("A"), next,
                    [&](Edit_Label_Dialog& d) {
                        shown = CFStringToUTF8(d.name_field->stringValue());
                        at = d.position;
                    },
                    type("ignored"), cancel};
    EXPECT_EQ(run(1), kEditLabelCancelled);
    EXPECT_EQ(shown, "b");
    EXPECT_EQ(at, 2);
    EXPECT_EQ(visible(), (Strings{"A", "b", "c"}));
}

TEST_F(EditLabelDialogTest, PreviousOnTheFirstLabelStoresAndStays)
{
    addLabels({"a", "b"});
    SInt32 at = 0;
    bool dimmed = false;
    input_.steps = {type("first"),
                    [&](Edit_Label_Dialog& d) {
                        dimmed = !d.previous_button->isEnabled();
                        d.tryToPerform_with(CFSTR("previousLabel:"), nullptr);
                        at = d.position;
                    },
                    cancel};
    run(1);
    EXPECT_TRUE(dimmed);
    EXPECT_EQ(at, 1);
    EXPECT_EQ(visible(), (Strings{"first", "b"}));
}

TEST_F(EditLabelDialogTest, PendingHiddenLabelsGoFirst)
{
    addLabels({"a", "b", "c"});
    timeline_->Set_XLabel_row_selection_value_in_edit_window_AbsPos(1, 1, 1, 1);
    timeline_->Set_Invisible_and_Undoable_ALL_XLabels_selected_in_edit_window_AbsPos(1, 1);
    std::string shown;
    SInt32 count = 0;
    input_.steps = {[&](Edit_Label_Dialog& d) {
                        shown = CFStringToUTF8(d.name_field->stringValue());
                        count = d.count;
                    },
                    ok};
    run(1);
    EXPECT_EQ(shown, "b");
    EXPECT_EQ(count, 2);
    EXPECT_EQ(timeline_->Get_Total_Number_of_Xlabels_In_Instance(1, 1), 2);
}

TEST_F(EditLabelDialogTest, ReturnInTheNameFieldIsOKLeavingItIsNot)
{
    addLabels({"a", "b"});
    const auto leaveWith = [](UInt16 key) {
        return [key](Edit_Label_Dialog& d) {
            OpaqueEventRef event;
            event.eventClass = key ? kEventClassKeyboard : kEventClassMouse;
            event.eventKind = key ? kEventRawKeyDown : kEventMouseDown;
            event.keyCode = key;
            platform::recordInputEvent(event);
            d.name_field->performClick();
        };
    };
    input_.steps = {type("first"), leaveWith(0), next, type("second"), leaveWith(36)};
    EXPECT_EQ(run(1), kEditLabelOK);
    EXPECT_EQ(visible(), (Strings{"first", "second"}));
}

TEST_F(EditLabelDialogTest, RenamingKeepsTheGroups)
{
    const void* elements[] = {CFSTR("Won"), CFSTR("Outcome")};
    const auto path = CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, elements, 2, &kCFTypeArrayCallBacks));
    timeline_->XLABEL__Add_CF_Array(1, 1, nullptr, 1, 14, 0, path.get());
    input_.steps = {type("Lost"), ok};
    run(1);
    CFMutableArrayRef renamed = nullptr;
    timeline_->XLABEL__Copy_Mutable_Array_AbsPos__805(1, 1, 1, renamed);
    const auto owned = CFRef<CFMutableArrayRef>::adopt(renamed);
    ASSERT_EQ(CFArrayGetCount(renamed), 2);
    EXPECT_EQ(CFStringToUTF8(static_cast<CFStringRef>(CFArrayGetValueAtIndex(renamed, 0))), "Lost");
    EXPECT_EQ(CFStringToUTF8(static_cast<CFStringRef>(CFArrayGetValueAtIndex(renamed, 1))), "Outcome");
}

TEST_F(EditLabelDialogTest, RefusesWrongArgumentsWithoutOpening)
{
    addLabels({"a"});
    EXPECT_EQ(Do_Edit_label_Dialog(nullptr, 1, 1, 1, nullptr), 0);
    EXPECT_EQ(Do_Edit_label_Dialog(window_, 0, 1, 1, nullptr), 0);
    EXPECT_EQ(Do_Edit_label_Dialog(window_, 2, 1, 1, nullptr), 0);
    EXPECT_EQ(Do_Edit_label_Dialog(window_, 1, 1, 0, nullptr), 0);
    XLabels_Edit_List_DClass__& e = open();
    EXPECT_EQ(Do_Edit_label_Dialog(e.window_ref, 1, 1, 1, nullptr), -1);
    EXPECT_EQ(input_.dialogSteps, 0);
}

}  // namespace
