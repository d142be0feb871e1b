// Editing a legacy code window: the mouse gestures of edit mode, layers, deleting and its undo,
// copies between windows, the button menu, pictures through the clipboard, find and replace,
// duplicate names, and the layout of the press history.
#include "codewindow/legacy/code_input.h"
#include "codewindow/legacy/code_input_button_drawing.h"
#include "codewindow/legacy/code_input_button_menu.h"
#include "codewindow/legacy/code_input_content_drawing.h"
#include "codewindow/legacy/code_input_editing.h"
#include "codewindow/legacy/code_input_gestures.h"
#include "codewindow/legacy/code_input_links.h"
#include "codewindow/legacy/code_input_ribbon.h"
#include "codewindow/legacy/code_input_scrolling.h"
#include "codewindow/legacy/code_input_tree_rename.h"
#include "spreadsheet/labels_tree.h"
#include "platform/appkit/controls/context_menu.h"
#include "platform/appkit/services/screen_service.h"
#include "codewindow/legacy/code_input_window.h"
#include "platform/appkit/services/pasteboard.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/cf.h"
#include "platform/toolbox/events.h"
#include "support/environment.h"
#include "support/two_colour_png.h"
#include "ui/pasteboard_types.h"
#include "ui/undo_dispatcher.h"
#include "support/cf_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using testsupport::cfText;

namespace {

std::string nameOf(const Click_Object_class__& b) { return CFStringToUTF8(b.primaryName()); }

class LegacyEditing : public ::testing::Test {
protected:
    LegacyEditing()
    {
        window = Create_New_Code_Input_Window(true);
        window->c_coding_mode = kCodingModeEdit;
        NSWindow::fromWindowRef(window->c_window)->makeKeyAndOrderFront();
    }
    ~LegacyEditing() override
    {
        for (Code_Input_class__* w : {window, other})
            if (w)
                if (NSWindow* ns = NSWindow::fromWindowRef(w->c_window)) {
                    w->c_window_modified = 0;
                    ns->close();
                }
        Zero_flag_for_Undo();
    }

    SInt32 add(const char* name, Rect rect, SInt32 type = kCodeButtonType)
    {
        const SInt32 number = window->Add_New_Code_Object();
        Click_Object_class__* b = window->button(number);
        b->setPrimaryName(cfText(name).get());
        b->c_object_type = type;
        b->c_rect = rect;
        b->c_old_button_flags = 1;
        return number;
    }
    std::vector<std::string> order() const
    {
        std::vector<std::string> names;
        for (SInt32 i = 1; i <= window->Nu_Objects(); ++i)
            names.push_back(nameOf(*window->button(i)));
        return names;
    }
    // A content point as a window point.
    Point at(SInt16 h, SInt16 v) const { return {SInt16(v + window->c_ribbon_height), h}; }
    CodeInputClick click(Point point) const
    {
        CodeInputClick c;
        c.point = point;
        return c;
    }
    void drag(CodeInputGesture& gesture, CodeInputClick from, Point to)
    {
        gesture.mouseDown(from);
        gesture.mouseDragged({SInt16((from.point.v + to.v) / 2), SInt16((from.point.h + to.h) / 2)});
        gesture.mouseDragged(to);
        gesture.mouseUp(to);
    }

    NSAutoreleasePool pool_;
    Code_Input_class__* window = nullptr;
    Code_Input_class__* other = nullptr;
};

// ---- Layers ----

TEST_F(LegacyEditing, LayerMovesOfOneButtonStopAtTheEndsAndLinksFollow)
{
    struct Case {
        SInt32 number, code;
        std::vector<std::string> order;
    };
    const Case cases[] = {
        {2, kLayerToFront, {"A", "C", "D", "B"}}, {2, kLayerToBack, {"B", "A", "C", "D"}},
        {2, kLayerForward, {"A", "C", "B", "D"}}, {2, kLayerBackward, {"B", "A", "C", "D"}},
        {4, kLayerForward, {"A", "B", "C", "D"}}, {1, kLayerBackward, {"A", "B", "C", "D"}},
    };
    for (const Case& c : cases) {
        while (window->Nu_Objects())
            window->button(1)->c_visible = 0, window->Delete_Hidden_Objects();
        for (const char* n : {"A", "B", "C", "D"})
            add(n, {0, 0, 10, 10});
        Add_CONNECTED_button_class_to_ACTIVATE_BUTTON_LIST(window->button(2), 4);   // B activates D
        EXPECT_EQ(Move_Object_to_LAYER(*window, c.number, c.code), 0);
        EXPECT_EQ(order(), c.order) << c.number << " code " << c.code;
        const std::vector<std::string> now = order();
        const SInt32 b = static_cast<SInt32>(std::ranges::find(now, "B") - now.begin()) + 1;
        const SInt32 d = static_cast<SInt32>(std::ranges::find(now, "D") - now.begin()) + 1;
        ASSERT_EQ(window->button(b)->c_ACTIVATE__Buttons_List.size(), 1u);
        EXPECT_EQ(window->button(b)->c_ACTIVATE__Buttons_List[0].c_button_number, d);
    }
    EXPECT_EQ(Move_Object_to_LAYER(*window, 9, kLayerToFront), -1);
}

TEST_F(LegacyEditing, SelectedButtonsChangeLayerTogetherKeepingTheirOrder)
{
    struct Case {
        SInt32 code;
        std::vector<std::string> order;
    };
    const Case cases[] = {
        {kLayerToFront, {"B", "D", "E", "A", "C"}},
        {kLayerToBack, {"A", "C", "B", "D", "E"}},
        {kLayerForward, {"B", "A", "D", "C", "E"}},
        {kLayerBackward, {"A", "C", "B", "D", "E"}},
    };
    for (const Case& c : cases) {
        while (window->Nu_Objects())
            window->button(1)->c_visible = 0, window->Delete_Hidden_Objects();
        for (const char* n : {"A", "B", "C", "D", "E"})
            add(n, {0, 0, 10, 10});
        window->button(1)->c_selection_State = 1;   // A
        window->button(3)->c_selection_State = 1;   // C
        Move_Selected_Objects_LAYER(*window, c.code);
        EXPECT_EQ(order(), c.order) << "code " << c.code;
    }
}

TEST_F(LegacyEditing, ControlArrowsChangeTheLayerOfTheSelection)
{
    add("A", {0, 0, 10, 10});
    add("B", {0, 0, 10, 10});
    window->button(1)->c_selection_State = 1;
    window->Do_Key_Down(29, 124, controlKey);   // right: to the front
    EXPECT_EQ(order(), (std::vector<std::string>{"B", "A"}));
    window->Do_Key_Down(28, 123, controlKey);   // left: to the back
    EXPECT_EQ(order(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(window->button(1)->c_rect.left, 0) << "Control arrows do not move the button";
    EXPECT_EQ(Get_Seen_Object_Layer(window->c_window, window->button(2)), 1);
    EXPECT_EQ(Get_Seen_Object_Layer(window->c_window, window->button(1)), 2);
}

// ---- Gestures ----

TEST_F(LegacyEditing, ClicksSelectAndCommandClicksToggle)
{
    const SInt32 a = add("A", {10, 10, 40, 60}), b = add("B", {10, 100, 40, 150});
    CodeInputGesture gesture(*window, {});
    gesture.mouseDown(click(at(20, 20)));
    gesture.mouseUp(at(20, 20));
    EXPECT_EQ(window->button(a)->c_selection_State, 1);
    CodeInputClick command = click(at(120, 20));
    command.command = true;
    gesture.mouseDown(command);
    gesture.mouseUp(command.point);
    EXPECT_EQ(window->button(a)->c_selection_State, 1) << "Command keeps the earlier selection";
    EXPECT_EQ(window->button(b)->c_selection_State, 1);
    gesture.mouseDown(command);
    gesture.mouseUp(command.point);
    EXPECT_EQ(window->button(b)->c_selection_State, 0) << "a Command-click on a selected button deselects it";
    gesture.mouseDown(click(at(120, 20)));
    gesture.mouseUp(at(120, 20));
    EXPECT_EQ(window->button(a)->c_selection_State, 0) << "a plain click selects only its button";
}

TEST_F(LegacyEditing, DraggingMovesTheSelectionBackFromTheOriginAndUndoRestoresAll)
{
    const SInt32 a = add("A", {10, 10, 40, 60}), b = add("B", {10, 100, 40, 150}), c = add("C", {200, 200, 220, 220});
    window->button(b)->c_selection_State = 1;
    CodeInputGesture gesture(*window, {});
    CodeInputClick command = click(at(20, 20));
    command.command = true;
    drag(gesture, command, at(20 - 30, 20 - 20));   // both selected buttons go up and left
    EXPECT_EQ(window->button(a)->c_rect.top, 0) << "the moved buttons stop at the top";
    EXPECT_EQ(window->button(a)->c_rect.left, 0);
    EXPECT_EQ(window->button(b)->c_rect.left, 90) << "moved with A, shifted back by as much";
    EXPECT_EQ(window->button(c)->c_rect.left, 200) << "unselected buttons stay";
    EXPECT_EQ(window->c_window_modified, 1);
    EXPECT_EQ(g_last_undo_action, kUndoLegacyMove);
    Undo_last_Thing();
    EXPECT_EQ(window->button(a)->c_rect.left, 10);
    EXPECT_EQ(window->button(a)->c_rect.top, 10);
    EXPECT_EQ(window->button(b)->c_rect.left, 100);
}

TEST_F(LegacyEditing, ALockedButtonDoesNotMoveAndShowsItsLockWhileHeldFarEnough)
{
    const SInt32 a = add("A", {10, 10, 40, 60});
    window->button(a)->c_locked = 1;
    CodeInputGesture gesture(*window, {});
    gesture.mouseDown(click(at(20, 20)));
    gesture.mouseDragged(at(24, 24));
    EXPECT_EQ(window->button(a)->c_show_lock_pict, 0) << "8 pixels is not yet far enough";
    gesture.mouseDragged(at(25, 25));
    EXPECT_EQ(window->button(a)->c_show_lock_pict, 1);
    gesture.mouseUp(at(25, 25));
    EXPECT_EQ(window->button(a)->c_show_lock_pict, 0);
    EXPECT_EQ(window->button(a)->c_rect.left, 10);
}

TEST_F(LegacyEditing, RubberBandSelectsWhatItMeetsAndShiftKeepsTheEarlierSelection)
{
    const SInt32 a = add("A", {10, 10, 40, 60}), b = add("B", {10, 100, 40, 150}), c = add("C", {200, 200, 220, 220});
    window->button(c)->c_selection_State = 1;
    CodeInputGesture gesture(*window, {});
    gesture.mouseDown(click(at(5, 5)));
    gesture.mouseDragged(at(50, 50));
    EXPECT_EQ(window->c_drag_select_Rect.bottom, at(50, 50).v);
    EXPECT_EQ(window->button(a)->c_selection_State, 1);
    EXPECT_EQ(window->button(b)->c_selection_State, 0);
    EXPECT_EQ(window->button(c)->c_selection_State, 0) << "without Shift the band starts afresh";
    gesture.mouseUp(at(50, 50));
    EXPECT_EQ(window->c_drag_select_Rect.right, window->c_drag_select_Rect.left) << "the band is gone after release";
    window->button(c)->c_selection_State = 1;
    CodeInputClick shifted = click(at(300, 5));
    shifted.shift = true;
    drag(gesture, shifted, at(110, 30));
    EXPECT_EQ(window->button(b)->c_selection_State, 1);
    EXPECT_EQ(window->button(c)->c_selection_State, 1);
}

TEST_F(LegacyEditing, PlainButtonsResizeByTheirEdgesDownToTwoPixels)
{
    const SInt32 a = add("A", {10, 10, 40, 60});
    CodeInputGesture gesture(*window, {});
    drag(gesture, click(at(60, 25)), at(0, 25));   // the right edge dragged past the left one
    EXPECT_EQ(window->button(a)->c_rect.right - window->button(a)->c_rect.left, 2);
    EXPECT_EQ(window->button(a)->c_rect.left, 10);
    EXPECT_EQ(g_last_undo_action, kUndoLegacyResize);
    Undo_last_Thing();
    EXPECT_EQ(window->button(a)->c_rect.right, 60);

    drag(gesture, click(at(10, 10)), at(0, 5));   // the top-left corner
    EXPECT_EQ(window->button(a)->c_rect.left, 0);
    EXPECT_EQ(window->button(a)->c_rect.top, 5);

    window->button(a)->c_old_button_flags = 0;   // a pasted picture is moved instead
    const Rect before = window->button(a)->c_rect;
    drag(gesture, click(at(before.right - 1, 20)), at(before.right + 19, 20));
    EXPECT_EQ(window->button(a)->c_rect.right - window->button(a)->c_rect.left, before.right - before.left);
    EXPECT_EQ(window->button(a)->c_rect.left, before.left + 20);
}

TEST_F(LegacyEditing, OptionDragCopiesWithoutHotkeyIntoItsOwnWindowAndWithItIntoAnother)
{
    const SInt32 a = add("A", {10, 10, 40, 60});
    window->Assign_Key_Strokes_to_Click_Object(a, false, true, false, false, 'a', 0);
    Add_CONNECTED_button_class_to_ACTIVATE_BUTTON_LIST(window->button(a), a);
    Code_Input_class__* target = window;
    Point targetPoint{};
    CodeInputGesture::WindowActions actions;
    actions.dropTarget = [&](Point point, Point* into) {
        *into = target == window ? point : targetPoint;
        return target;
    };
    CodeInputGesture gesture(*window, actions);
    CodeInputClick option = click(at(20, 20));
    option.option = true;
    drag(gesture, option, at(120, 70));
    ASSERT_EQ(window->Nu_Objects(), 2);
    const Click_Object_class__& copy = *window->button(2);
    EXPECT_EQ(nameOf(copy), "A");
    EXPECT_EQ(copy.c_rect.left, 110);
    EXPECT_EQ(copy.c_rect.top, 60);
    EXPECT_EQ(copy.c_key_code, -1) << "a copy in its own window has no hotkey";
    EXPECT_TRUE(copy.c_ACTIVATE__Buttons_List.empty()) << "links are not copied";

    other = Create_New_Code_Input_Window(true);
    target = other;
    targetPoint = {SInt16(other->c_ribbon_height + 5), 5};
    window->Set_Object_Selection_for_ALL_Objects(0);
    drag(gesture, option, at(30, 30));
    ASSERT_EQ(other->Nu_Objects(), 1);
    EXPECT_EQ(other->button(1)->c_key_code, 0) << "a copy into another window keeps its hotkey";
    EXPECT_EQ(other->button(1)->c_rect.left, 0);
    EXPECT_EQ(other->button(1)->c_rect.top, 0);
}

TEST_F(LegacyEditing, NewButtonsAreDraggedOutOfTheRibbonButNotDroppedOnIt)
{
    const SInt32 label = add("L", {10, 10, 40, 60}, kLabelButtonType);
    const Rect r = CODE_INPUT__Ribbon_Button(*window, kRibbonButton)->rect;
    const Point start{SInt16((r.top + r.bottom) / 2), SInt16((r.left + r.right) / 2)};
    CodeInputGesture gesture(*window, {});
    gesture.mouseDown(click(start));
    EXPECT_TRUE(CODE_INPUT__Button_Is_Faded(*window->button(label)));
    gesture.mouseDragged({SInt16(start.v + 5), SInt16(start.h + 5)});
    EXPECT_EQ(gesture.ghost().right, gesture.ghost().left) << "nothing shows before 11 pixels";
    gesture.mouseDragged({SInt16(start.v + 20), SInt16(start.h + 5)});
    gesture.mouseUp({SInt16(start.v + 20), SInt16(start.h + 5)});
    EXPECT_EQ(window->Nu_Objects(), 1) << "dropped on the ribbon";
    EXPECT_FALSE(CODE_INPUT__Button_Is_Faded(*window->button(label)));

    drag(gesture, click(start), at(200, 100));
    ASSERT_EQ(window->Nu_Objects(), 2);
    const Click_Object_class__& made = *window->button(2);
    EXPECT_EQ(made.c_object_type, kCodeButtonType);
    EXPECT_EQ(made.c_old_button_flags, 1);
    EXPECT_EQ(made.c_framed, 1);
    EXPECT_EQ(made.c_rect.right - made.c_rect.left, kNewButtonWidth);
    EXPECT_EQ((made.c_rect.left + made.c_rect.right) / 2, 200);
    EXPECT_EQ((made.c_rect.top + made.c_rect.bottom) / 2, 100);
}

TEST_F(LegacyEditing, HeldKeysAndLinksButtonsShowWhileHeld)
{
    const SInt32 a = add("A", {10, 10, 40, 60}), b = add("B", {10, 100, 40, 150});
    window->Assign_Key_Strokes_to_Click_Object(a, false, false, false, false, 'a', 0);
    window->c_hide_links = 1;
    CodeInputGesture gesture(*window, {});
    const auto centre = [&](SInt32 number) {
        const Rect r = CODE_INPUT__Ribbon_Button(*window, number)->rect;
        return Point{SInt16((r.top + r.bottom) / 2), SInt16((r.left + r.right) / 2)};
    };
    gesture.mouseDown(click(centre(kRibbonKeys)));
    EXPECT_FALSE(CODE_INPUT__Button_Is_Faded(*window->button(a)));
    EXPECT_TRUE(CODE_INPUT__Button_Is_Faded(*window->button(b)));
    gesture.mouseUp(centre(kRibbonKeys));
    EXPECT_FALSE(CODE_INPUT__Button_Is_Faded(*window->button(b)));

    gesture.mouseDown(click(centre(kRibbonLinks)));
    EXPECT_EQ(window->c_hide_links, 0);
    EXPECT_EQ(window->c_link_display_ON, 1);
    gesture.mouseUp(centre(kRibbonLinks));
    EXPECT_EQ(window->c_hide_links, 1);
    EXPECT_EQ(window->c_link_display_ON, 0);

    bool menu = false;
    CodeInputGesture::WindowActions actions;
    actions.linksMenu = [&] { menu = true; };
    CodeInputGesture withMenu(*window, actions);
    CodeInputClick control = click(centre(kRibbonLinks));
    control.control = true;
    withMenu.mouseDown(control);
    EXPECT_TRUE(menu);
    CODE_INPUT__Choose_Links_Menu_Item(*window, 1);
    EXPECT_EQ(window->c_hide_links, 0);
}

// ---- Deleting, the button menu, pictures ----

TEST_F(LegacyEditing, DeleteHidesUnlockedButtonsAndUndoShowsEveryHiddenOne)
{
    const SInt32 a = add("A", {0, 0, 10, 10}), b = add("B", {0, 0, 10, 10}), c = add("C", {0, 0, 10, 10});
    window->button(a)->c_visible = 0;   // hidden earlier, not yet purged
    window->button(b)->c_selection_State = 1;
    window->button(c)->c_selection_State = 1;
    window->button(c)->c_locked = 1;
    EXPECT_EQ(Do_Key_Down_DELETE(*window), 1);
    EXPECT_EQ(window->button(b)->c_visible, 0);
    EXPECT_EQ(window->button(c)->c_visible, 1) << "locked buttons survive";
    EXPECT_EQ(window->button(c)->c_show_lock_pict, 1);
    Undo_last_Thing();
    for (SInt32 i : {a, b, c})
        EXPECT_EQ(window->button(i)->c_visible, 1) << i;
    window->c_coding_mode = kCodingModeCode;
    EXPECT_EQ(Do_Key_Down_DELETE(*window), 0) << "nothing is deleted while coding";
}

TEST_F(LegacyEditing, ARefusedDeleteShowsTheLockForASecond)
{
    const SInt32 locked = add("L", {0, 0, 10, 10});
    window->button(locked)->c_selection_State = 1;
    window->button(locked)->c_locked = 1;
    EXPECT_EQ(Do_Key_Down_DELETE(*window), 0);
    EXPECT_EQ(window->button(locked)->c_show_lock_pict, 1);
    EXPECT_TRUE(testsupport::runUntil([&] { return window->button(locked)->c_show_lock_pict == 0; }, 5.0));
}

TEST_F(LegacyEditing, OptionControlClickRenamesAButtonFromTheLabelsTree)
{
    const SInt32 shot = add("Shot", {150, 20, 170, 80});
    const Rect shown = CODE_INPUT__Window_Rect(*window, *window->button(shot));
    const Point onShot{SInt16((shown.top + shown.bottom) / 2), SInt16((shown.left + shown.right) / 2)};
    const Point offButtons{SInt16(shown.bottom + 100), SInt16(shown.right + 100)};
    std::string offered = "Corner";
    platform::setContextMenuPresenter([&](NSMenu* menu) {
        for (NSInteger i = 0; i < menu->numberOfItems(); ++i)
            if (CFStringToUTF8(menu->itemAtIndex(i)->title()) == offered)
                menu->itemAtIndex(i)->performAction();
    });
    const auto secondName = [&] { return CFStringToUTF8(window->button(shot)->c_alternate_names[1].c_BuGr_Name_cf.get()); };
    EXPECT_EQ(Handle_Click_in_button_to_rename_using_visible_LABELS_TREE(*window, onShot), 0) << "no labels tree";

    const WindowRef tree = LABELS_TREE__New_Labels_Tree_Window();
    ASSERT_NE(tree, nullptr);
    const void* label[] = {CFSTR("Corner")};
    const auto path = CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, label, 1, &kCFTypeArrayCallBacks));
    XLABEL_GROUPS__Add_LABELS_ARRAY_to_SpreadSheet(tree, path.get(), 0);
    EXPECT_EQ(Handle_Click_in_button_to_rename_using_visible_LABELS_TREE(*window, onShot), 0)
        << "a hidden tree, as code mode keeps for a timeline, is no open labels tree";
    EXPECT_EQ(secondName(), "");
    ShowWindow(tree);
    EXPECT_EQ(Handle_Click_in_button_to_rename_using_visible_LABELS_TREE(*window, offButtons), 0);
    offered = "nothing chosen";
    EXPECT_EQ(Handle_Click_in_button_to_rename_using_visible_LABELS_TREE(*window, onShot), 0);
    offered = "Corner";
    window->c_window_modified = 0;
    EXPECT_EQ(Handle_Click_in_button_to_rename_using_visible_LABELS_TREE(*window, onShot), 1);
    EXPECT_EQ(secondName(), "Corner");
    EXPECT_EQ(CFStringToUTF8(window->button(shot)->primaryName()), "Shot");
    EXPECT_EQ(window->c_window_modified, 1);

    platform::setContextMenuPresenter({});
    DisposeWindow(tree);
}

TEST_F(LegacyEditing, ZoomFitsTheButtonsThenGoesBackUnlessResizedInBetween)
{
    platform::FixedScreens screens{{{NSMakeRect(0, 0, 1440, 900), NSMakeRect(0, 0, 1440, 878)}}};
    platform::setScreenService(&screens);
    add("A", {150, 20, 200, 300});   // overall 310 wide, 210 high
    NSWindow* host = NSWindow::fromWindowRef(window->c_window);
    host->setFrame_display(host->frameRectForContentRect(NSMakeRect(100, 100, 600, 500)), true);
    const NSRect before = host->frame();
    window->c_vertical_offset = -20;
    const auto zoom = [&] { return host->delegate()->windowShouldZoom_toFrame(host, NSMakeRect(0, 0, 1440, 878)); };
    const auto content = [&] { return host->contentRectForFrameRect(host->frame()); };
    const CGFloat top = 878 - NSWindow::titleBarHeight(host->styleMask());

    EXPECT_FALSE(zoom()) << "the window arranges its own frame";
    EXPECT_EQ(content().size.width, 310 + 30);
    EXPECT_EQ(content().size.height, 210 + window->c_ribbon_height + 30);
    EXPECT_EQ(content().origin.y + content().size.height, top);
    EXPECT_EQ(window->c_vertical_offset, 0);
    zoom();
    EXPECT_EQ(host->frame().size.width, before.size.width);
    EXPECT_EQ(host->frame().origin.y, before.origin.y);

    zoom();
    host->setFrame_display(host->frameRectForContentRect(NSMakeRect(50, 50, 700, 400)), true);
    zoom();
    EXPECT_EQ(content().size.width, 310 + 30) << "a resize by hand: the zoom fits again";
    platform::setScreenService(nullptr);
}

TEST_F(LegacyEditing, ButtonMenuActsAndRemembersItsChoice)
{
    const SInt32 a = add("A", {0, 0, 10, 10});
    add("B", {0, 0, 10, 10});
    const auto menu = CODE_INPUT__Button_Menu(*window, CFSTR("x:"));
    ASSERT_TRUE(menu);
    EXPECT_EQ(CFStringToUTF8(menu->itemAtIndex(kButtonMenuToFront - 1)->title()), "Move to front");
    Show_Popup_Info_for_Object_Choice(*window, a, kButtonMenuToFront, nullptr);
    EXPECT_EQ(order(), (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(window->c_popup_menu_choice, kButtonMenuToFront);
    EXPECT_EQ(CODE_INPUT__Button_Menu(*window, CFSTR("x:"))->itemAtIndex(kButtonMenuToFront - 1)->state(), NSOnState);
    Show_Popup_Info_for_Object_Choice(*window, 2, kButtonMenuDelete, nullptr);
    EXPECT_EQ(window->button(2)->c_visible, 0);
    Undo_last_Thing();
    EXPECT_EQ(window->button(2)->c_visible, 1) << "a deleted button comes back until the next save";
    SInt32 opened = 0;
    static SInt32* seen = nullptr;
    seen = &opened;
    Show_Popup_Info_for_Object_Choice(*window, 2, kButtonMenuEditButton,
                                      [](Code_Input_class__&, SInt32 number) { *seen = number; });
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(Show_Popup_Info_for_Object_Choice(*window, 7, kButtonMenuDelete, nullptr), -1);
}

TEST_F(LegacyEditing, PicturesTravelThroughTheClipboardAndTextOrAClearPictureIsRefused)
{
    const SInt32 a = add("A", {0, 0, 30, 40}), b = add("B", {100, 100, 110, 120});
    window->button(a)->c_pic_H = testsupport::halfRedHalfWhitePNG(40, 30);
    EXPECT_EQ(Do_Copy_Image(*window, b), -1) << "no picture to copy";
    ASSERT_EQ(Do_Copy_Image(*window, a), 0);
    EXPECT_EQ(Can_Paste(kScrapFlavorTypePicture), 1);
    EXPECT_EQ(Do_Paste(*window, b), b);
    const Click_Object_class__& pasted = *window->button(b);
    const std::unique_ptr<Picture, void (*)(PicHandle)> picture(NewPictureFromBytes(pasted.c_pic_H), KillPicture);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->picFrame.right, 40);
    EXPECT_EQ(pasted.c_old_button_flags, 0) << "a pasted picture makes a picture button";
    EXPECT_EQ(pasted.c_rect.right - pasted.c_rect.left, 40);
    EXPECT_EQ(pasted.c_rect.bottom - pasted.c_rect.top, 30);
    EXPECT_EQ((pasted.c_rect.left + pasted.c_rect.right) / 2, 110) << "centred where the old picture was";

    Put_Scrap_Text(CFSTR("words"));
    EXPECT_EQ(Do_Paste(*window, 0, at(5, 5)), 0);
    EXPECT_EQ(window->Nu_Objects(), 2);

    window->button(a)->c_pic_H = "PICT\1\2";
    EXPECT_EQ(Do_Copy_Image(*window, a), -1) << "bytes that are no picture are not copied";
    EXPECT_EQ(Can_Paste(kScrapFlavorTypePicture), 0);

    testsupport::scriptedPrompts().reset();
    const std::string clear = testsupport::clearPNG(10, 10);
    Clear_Scrap_Carbon();
    std::ignore = Put_Scrap_Carbon(static_cast<Size>(clear.size()), kScrapFlavorTypePicture, clear.data());
    EXPECT_EQ(Do_Paste(*window, b), 0);
    EXPECT_EQ(window->button(b)->c_rect.right - window->button(b)->c_rect.left, 40) << "unchanged";
    ASSERT_EQ(testsupport::scriptedPrompts().shown().size(), 1u);
    EXPECT_EQ(testsupport::scriptedPrompts().shown()[0].alert.messageText, "There is nothing to paste.");
    testsupport::scriptedPrompts().reset();
}

// ---- Names ----

TEST_F(LegacyEditing, FindAndReplaceInNames)
{
    struct Case {
        const char* name;
        const char* find;
        const char* replacement;
        bool caseSensitive, wholeWords;
        const char* result;
        SInt32 count;
    };
    const Case cases[] = {
        {"pass pass", "pass", "shot", false, false, "shot pass", 1},
        {"Pass", "pass", "shot", true, false, "Pass", 0},
        {"Pass", "pass", "shot", false, false, "shot", 1},
        {"pass long", "pass", "shot", false, true, "pass long", 0},
        {"Pässe", "passe", "shot", false, true, "shot", 1},
        {"Pässe", "passe", "shot", true, true, "Pässe", 0},
    };
    for (const Case& c : cases) {
        while (window->Nu_Objects())
            window->button(1)->c_visible = 0, window->Delete_Hidden_Objects();
        add(c.name, {0, 0, 10, 10});
        EXPECT_EQ(Do_Find_and_Replace_for_Code_Input(window->c_window, cfText(c.find).get(), cfText(c.replacement).get(),
                                                     c.caseSensitive, c.wholeWords, true),
                  c.count)
            << c.name;
        EXPECT_EQ(nameOf(*window->button(1)), c.result);
    }
    EXPECT_EQ(Do_Find_and_Replace_for_Code_Input(nullptr, CFSTR("a"), CFSTR("b"), false, false, true), -1);
}

TEST_F(LegacyEditing, DuplicatesAreExactNamesOfOneTypeAmongVisibleButtons)
{
    add("Pass", {0, 0, 10, 10});
    add("pass", {0, 0, 10, 10});
    add("Pass", {0, 0, 10, 10});
    add("Pass", {0, 0, 10, 10}, kLabelButtonType);
    const SInt32 hidden = add("Pass", {0, 0, 10, 10});
    window->button(hidden)->c_visible = 0;
    Flag_Duplicates_in_order(*window, kCodeButtonType);
    EXPECT_EQ(window->button(2)->c_duplicate, 0) << "case makes another name";
    EXPECT_EQ(window->button(3)->c_duplicate, 1);
    EXPECT_EQ(window->button(hidden)->c_duplicate, 0);
    EXPECT_EQ(Count_Visible_Non_DUPLICATES_Object_Types(*window, kCodeButtonType), 2);
    EXPECT_EQ(Count_Number_of_Visible_objects_of_Type(*window, kCodeButtonType), 3);
    Flag_Duplicates_in_order(*window, kCodeButtonType);
    EXPECT_EQ(Does_a_Non_DUPLICATE_button_TYPE_have_this_name_and_FAKE_flag_as_duplicated(*window, CFSTR("Pass"),
                                                                                        kCodeButtonType),
              1);
    EXPECT_EQ(Does_a_Non_DUPLICATE_button_TYPE_have_this_name_and_FAKE_flag_as_duplicated(*window, CFSTR("Pass"),
                                                                                        kCodeButtonType),
              0) << "each distinct name is walked once";
    window->button(4)->c_nu_names_in_use = 3;
    window->button(4)->c_alternate_names[2].setName(CFSTR("Attack"));
    auto array = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, nullptr));
    XLABEL_GROUPS__Get_Label_and_Groups_Array_from_CIW_Button(*window, 4, array.get());
    ASSERT_EQ(CFArrayGetCount(array.get()), 2) << "empty names are left out";
    EXPECT_EQ(CFStringToUTF8(static_cast<CFStringRef>(CFArrayGetValueAtIndex(array.get(), 1))), "Attack");
}

// ---- The press history and the information strip ----

TEST_F(LegacyEditing, HistoryBoxesRunFromTheRightAndStopAtThePanelsLeftEdge)
{
    const SInt32 code = add("Code", {0, 0, 10, 10}), label = add("Label", {0, 0, 10, 10}, kLabelButtonType);
    for (int i = 0; i < 30; ++i)
        window->Update_Button_History_Data(i % 2 ? label : code);
    const Rect panel = Get_Button_History_Rect(*window, 600, 166);
    EXPECT_EQ(panel.left, 181);
    EXPECT_EQ(panel.bottom, kCodeInputRibbonHeight - 24);
    EXPECT_EQ(panel.bottom - panel.top, 20);
    const auto boxes = CODE_INPUT__History_Layout(*window, panel, [](CFStringRef) { return SInt16(30); });
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.front().box.right, panel.right) << "the newest entry is at the right";
    EXPECT_EQ(boxes.front().button, label);
    EXPECT_FALSE(boxes.front().triangle);
    EXPECT_EQ(boxes.front().box.right - boxes.front().box.left, 60) << "name and gap";
    EXPECT_TRUE(boxes[1].triangle);
    EXPECT_EQ(boxes[1].box.right - boxes[1].box.left, 80) << "code buttons 20 wider for their triangle";
    EXPECT_LT(boxes.size(), 30u);
    EXPECT_GE(boxes.back().box.right, panel.left) << "no box starts past the left edge";
    EXPECT_TRUE(CODE_INPUT__Text_Is_White_On({59999, 0, 0}));
    EXPECT_FALSE(CODE_INPUT__Text_Is_White_On({60000, 0, 0}));
}

TEST_F(LegacyEditing, TheInformationStripFollowsTheButtonUnderTheMouse)
{
    const SInt32 a = add("A", {10, 10, 40, 60});
    Do_Info_Strip_for_Code_Input_Window(*window, at(20, 20));
    EXPECT_EQ(window->c_info_button, a);
    Do_Info_Strip_for_Code_Input_Window(*window, at(300, 300));
    EXPECT_EQ(window->c_info_button, 0);
    const Rect strip = Get_Current_Button_Info_Rect(*window, 600);
    EXPECT_EQ(strip.top, kCodeInputRibbonHeight - 20);
    EXPECT_EQ(strip.bottom, kCodeInputRibbonHeight - 3);
    EXPECT_EQ(strip.right, 577);
}

// ---- Scrolling ----

TEST_F(LegacyEditing, TheExtentOfTheButtonsSetsTheBarsAndTheScrollLimits)
{
    constexpr SInt16 kWidth = 300, kHeight = 400;   // content area 285 wide, 400 - 15 - 107 = 278 high
    const CodeInputScrollBar empty = Update_Vertical_ScrollBar(*window, kWidth, kHeight);
    EXPECT_EQ(empty.minimum, 1);
    EXPECT_EQ(empty.maximum, 1);
    EXPECT_EQ(empty.value, 1);
    const SInt32 a = add("A", {0, 0, 200, 50});
    EXPECT_EQ(Get_Overall_Height_of_Output_Display(*window), 210);
    EXPECT_EQ(Get_Overall_Width_of_Output_Display(*window), 60);
    window->button(a)->c_rect.bottom = 281;   // 291 overall: 13 pixels hidden below
    struct Step {
        bool down, page;
        SInt16 offset;
    };
    const Step steps[] = {{false, false, 0}, {true, false, -5}, {true, false, -10}, {true, false, -13},
                          {true, false, -13}, {false, false, -8}, {false, true, 0}, {true, true, -13}};
    for (const Step& s : steps) {
        Scroll_UP_DOWN(*window, kWidth, kHeight, s.down, s.page);
        EXPECT_EQ(window->c_vertical_offset, s.offset) << (s.down ? "down" : "up") << (s.page ? " page" : "");
    }
    EXPECT_EQ(Update_Vertical_ScrollBar(*window, kWidth, kHeight).value, Update_Vertical_ScrollBar(*window, kWidth, kHeight).maximum)
        << "scrolled to the end";
    CODE_INPUT__Set_Vertical_Bar_Value(*window, kWidth, kHeight, 1);
    EXPECT_EQ(window->c_vertical_offset, 0);
    Scroll_LEFT_RIGHT(*window, kWidth, kHeight, false, false);
    EXPECT_EQ(window->c_horizontal_offset, 0) << "nothing hidden to the right";
    window->button(a)->c_rect.right = 300;
    Scroll_LEFT_RIGHT(*window, kWidth, kHeight, false, false);
    EXPECT_EQ(window->c_horizontal_offset, -10);
    window->c_ribbon_height = 0;
    EXPECT_EQ(Get_Content_Display_Rect(*window, kWidth, kHeight).top, 1);
    EXPECT_EQ(Get_Rect_Vertical_scroll_bar(*window, kWidth, kHeight).top, 0);
    EXPECT_EQ(Get_the_Content_Area_Point_Is_In(*window, {390, 10}, kWidth, kHeight), 0) << "the horizontal bar";
}

TEST_F(LegacyEditing, TheRibbonToggleHidesAFullRibbonAndBringsBackAnyOtherAtFullHeight)
{
    constexpr SInt16 kWidth = 300, kHeight = 400;
    const CodeInputRibbonButton* code = CODE_INPUT__Ribbon_Button(*window, kRibbonCode);
    ASSERT_NE(code, nullptr);
    const Point onCode{SInt16(code->rect.top + 1), SInt16(code->rect.left + 1)};
    struct Case {
        SInt16 before, after;
    };
    for (const Case c : {Case{kCodeInputRibbonHeight, 0}, Case{0, kCodeInputRibbonHeight}, Case{40, kCodeInputRibbonHeight}}) {
        window->c_ribbon_height = c.before;
        window->c_lead_box_focused = 1;
        EXPECT_EQ(Toggle_front_code_input_ribbon(), 0);
        EXPECT_EQ(window->c_ribbon_height, c.after) << c.before;
        const bool shown = c.after > 0;
        EXPECT_EQ(window->c_lead_box_focused, shown ? 1 : 0) << "a hidden box keeps no focus";
        EXPECT_EQ(CODE_INPUT__Ribbon_Button_At(*window, onCode) != nullptr, shown);
        EXPECT_EQ(Get_the_Content_Area_Point_Is_In(*window, onCode, kWidth, kHeight), shown ? 1 : 2);
    }
}

}  // namespace
