// The legacy code window: its buttons and hit test, the link walks, presses while coding and the
// instances they make on a visible timeline, under a fake clock.
#include "spreadsheet/labels_tree.h"
#include "spreadsheet/spread_sheet.h"
#include "model/capture/legacy_capture_state.h"
#include "model/capture/recorder_state.h"
#include "model/services.h"
#include "core/flags.h"
#include "codewindow/code_window_keys.h"
#include "codewindow/legacy/code_input.h"
#include "codewindow/legacy/code_input_button_drawing.h"
#include "codewindow/legacy/code_input_button_menu.h"
#include "codewindow/legacy/code_input_coding.h"
#include "codewindow/legacy/code_input_editing.h"
#include "codewindow/legacy/code_input_keys.h"
#include "codewindow/legacy/code_input_label_mode.h"
#include "codewindow/legacy/code_input_links.h"
#include "codewindow/legacy/code_input_modes.h"
#include "codewindow/legacy/code_input_ribbon.h"
#include "codewindow/legacy/code_input_timeline_links.h"
#include "codewindow/legacy/code_input_window.h"
#include "codewindow/legacy/free_text_entry_window.h"
#include "objects/instance_label.h"
#include "objects/timeline_fixture.h"
#include "platform/appkit/event_pump.h"
#include "platform/appkit/image.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/services/pasteboard.h"
#include "platform/appkit/views/window.h"
#include "platform/appkit/views/window_state_notices.h"
#include "platform/cf/cf.h"
#include "platform/toolbox/events.h"
#include "moviewindow/source/source_movie_window.h"
#include "support/environment.h"
#include "support/two_colour_png.h"
#include "timeline/blank_movie.h"
#include "timeline/window/timeline_window.h"
#include "ui/windows/window_timeline.h"
#include "platform/toolbox/windows/window.h"
#include "model/timeline/label_undo_kinds.h"
#include "model/timeline/timeline_change.h"
#include "ui/undo_dispatcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <string>
#include <utility>
#include <vector>

namespace {

using Times = std::pair<double, double>;

CFRef<CFStringRef> legacyText(const char* utf8)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(utf8));
}

class LegacyWindow : public WrappedTimeline {
protected:
    LegacyWindow()
    {
        NSWindow::fromWindowRef(window_)->orderFront();
        window = Create_New_Code_Input_Window(true);
        window->c_coding_mode = kCodingModeCode;
        REAL_Time_for_CODING__Reset();
        platform::recordInputEvent({});   // no command-click or key event left from before
    }
    ~LegacyWindow() override
    {
        if (NSWindow* w = NSWindow::fromWindowRef(window->c_window))
            w->close();
    }

    SInt32 add(const char* name, SInt32 type = kCodeButtonType, Rect rect = {0, 0, 20, 50})
    {
        const SInt32 number = window->Add_New_Code_Object();
        Click_Object_class__* b = window->button(number);
        b->setPrimaryName(legacyText(name).get());
        b->c_object_type = type;
        b->c_rect = rect;
        return number;
    }
    // The paused play-head at that time; the clock moves on so that the coding clock reads again.
    void at(double seconds)
    {
        clock_.advance(1);
        timeline_->set_view_start(seconds);
    }
    void press(SInt32 number) { Handle_Click_or_Key_for_OBJECT_during_CODING_or_CAPTURING(*window, number, 0, 0); }

    std::vector<Times> instances(const char* rowName) const
    {
        std::vector<Times> found;
        if (KQTimelineRowWrapper* row = wrapper_->rowWithName(legacyText(rowName).get()))
            row->eachInstance([&](KQTimelineInstanceWrapper* instance, bool&) {
                if (!instance->instance()->is_deleted())
                    found.emplace_back(instance->startTime(), instance->endTime());
            });
        std::ranges::sort(found);
        return found;
    }
    std::vector<std::string> labelsOfFirst(const char* rowName) const
    {
        std::vector<std::string> names;
        KQTimelineRowWrapper* row = wrapper_->rowWithName(legacyText(rowName).get());
        KQTimelineInstanceWrapper* instance = row && row->instanceCount() ? row->instanceAtIndex(0) : nullptr;
        NSArray* labels = instance ? instance->labels() : nullptr;
        for (CFIndex i = 0; labels && i < CFArrayGetCount(labels); ++i)
            names.push_back(CFStringToUTF8(static_cast<const KQInstanceLabel*>(CFArrayGetValueAtIndex(labels, i))->name()));
        return names;
    }

    NSAutoreleasePool pool_;
    testsupport::ScopedFakeClock clock_;
    Code_Input_class__* window = nullptr;
};

// ---- The window and its buttons ----

TEST_F(LegacyWindow, NewWindowAndButtonsHaveTheirDefaults)
{
    EXPECT_EQ(window, Code_Input_Object(window->c_window));
    EXPECT_EQ(0, window->Nu_Objects());
    EXPECT_EQ(0.0, window->Get_Default_lead_Time());
    const SInt32 first = window->Add_New_Code_Object();
    EXPECT_EQ("Button 001", CFStringToUTF8(window->button(first)->primaryName()));
    EXPECT_EQ(2.0, window->button(first)->c_lead_time_secs);
    EXPECT_EQ(1, window->button(first)->c_reactive_lag_time_flag);
    EXPECT_EQ(nullptr, Get_Ptr_to_Code_Input_object(window->c_window, 2));
    EXPECT_EQ(window->button(1), Get_Ptr_to_Code_Input_object(window->c_window, 1));

    std::string id;
    ASSERT_EQ(0, window->Get_unique_ID_for_button(1, id));
    EXPECT_EQ(1, window->Get_button_with_unique_ID(id));
    window->button(1)->c_unique_ID = "123456789";
    EXPECT_EQ(0, window->Get_button_with_unique_ID("123456789"));

    window->c_closing = 1;
    EXPECT_EQ(0, window->Nu_Objects());
    window->c_closing = 0;
}

TEST_F(LegacyWindow, HitTestTakesTheTopmostVisibleButtonBelowTheRibbon)
{
    add("Under", kCodeButtonType, {0, 0, 40, 100});
    add("Over", kCodeButtonType, {10, 10, 30, 60});
    const auto at = [&](SInt16 h, SInt16 v) { return window->Get_Code_Object_POINT_is_over({v, h}); };
    EXPECT_EQ(2, at(20, kCodeInputRibbonHeight + 15));
    EXPECT_EQ(1, at(80, kCodeInputRibbonHeight + 5));
    EXPECT_EQ(0, at(20, 15));   // in the ribbon
    window->button(2)->c_visible = 0;
    EXPECT_EQ(1, at(20, kCodeInputRibbonHeight + 15));
    window->c_vertical_offset = -20;
    EXPECT_EQ(1, at(80, kCodeInputRibbonHeight + 0));
    EXPECT_EQ(0, at(80, kCodeInputRibbonHeight + 25));
}

// ---- Label mode ----

class LegacyLabelMode : public LegacyWindow {
protected:
    LegacyLabelMode()
        : label_notices_(NSNotificationCenter::defaultCenter()->addObserver(
              instanceLabelsChangedNoticeName(), nullptr, [this](const NSNotification&) { ++labels_changed; }))
    {
        window->c_coding_mode = kCodingModeLabel;
    }
    ~LegacyLabelMode() override { NSNotificationCenter::defaultCenter()->removeObserver(label_notices_); }

    SInt32 labels_changed = 0;   // "instance_labels_changed" notices seen

    // An instance of the row, selected or not; deleted ones are selected.
    KQTimelineInstanceWrapper* instanceOn(SInt32 rowNumber, double start, bool selected, bool deleted = false)
    {
        KQTimelineInstanceWrapper* instance = row(rowNumber)->addInstanceWithStartTime_endTime_makeRoom(start, start + 1, false);
        if (deleted)
            instance->makeDeleted();
        timeline_->Set_Instance_Selection(instance->rowNum(), instance->instanceNum(), selected || deleted ? 1 : 0);
        return instance;
    }
    static std::vector<std::string> labelsOf(const KQTimelineInstanceWrapper* instance)
    {
        std::vector<std::string> names;
        NSArray* labels = instance->labels();
        for (CFIndex i = 0; labels && i < CFArrayGetCount(labels); ++i)
            names.push_back(CFStringToUTF8(static_cast<const KQInstanceLabel*>(CFArrayGetValueAtIndex(labels, i))->name()));
        return names;
    }

private:
    NSNotificationCenter::Token label_notices_;
};

TEST_F(LegacyLabelMode, ALabelPressPutsTheActivatedLabelsGroupFirstOnTheSelectedInstances)
{
    const SInt32 left = add("Left", kLabelButtonType), half = add("First half", kLabelButtonType),
                 zone = add("Zone", kGroupLabelButtonType);
    Add_CONNECTED_button_class_to_ACTIVATE_BUTTON_LIST(window->button(left), zone);
    Add_CONNECTED_button_class_to_ACTIVATE_BUTTON_LIST(window->button(left), half);
    KQTimelineInstanceWrapper* first = instanceOn(1, 1.0, true);
    KQTimelineInstanceWrapper* unselected = instanceOn(1, 3.0, false);
    KQTimelineInstanceWrapper* other = instanceOn(2, 1.0, true);
    KQTimelineInstanceWrapper* deleted = instanceOn(2, 5.0, true, true);

    press(left);
    EXPECT_EQ(1, labels_changed);
    const std::vector<std::string> expected{"Zone", "Left", "First half"};
    EXPECT_EQ(expected, labelsOf(first));
    EXPECT_EQ(expected, labelsOf(other));
    EXPECT_TRUE(labelsOf(unselected).empty());
    EXPECT_TRUE(labelsOf(deleted).empty());
    EXPECT_TRUE(window->button(left)->c_labels_index.empty());
    for (SInt32 label : {left, half, zone})
        EXPECT_EQ(1, window->button(label)->c_selection_State);   // shown down until they pop up
    EXPECT_TRUE(Set_All_Labels_To_Up(*window));
    EXPECT_EQ(timeline::kUndoLabelAdded, g_last_undo_action);
    EXPECT_EQ(window_, g_last_undo_Window);

    // A label pressed alone adds itself once more.
    press(half);
    EXPECT_EQ((std::vector<std::string>{"Zone", "Left", "First half", "First half"}), labelsOf(first));
    EXPECT_EQ(timeline_->menu_list_text(), "Left\rFirst half\r") << "each pressed button is offered once in the instance pop-up";
}

TEST_F(LegacyLabelMode, CodeButtonsAndPressesWithoutSelectionLabelNothing)
{
    const SInt32 code = add("Goal"), label = add("Left", kLabelButtonType);
    KQTimelineInstanceWrapper* instance = instanceOn(1, 1.0, true);
    press(code);
    EXPECT_EQ(0, window->button(code)->c_selection_State);
    EXPECT_TRUE(labelsOf(instance).empty());

    Zero_flag_for_Undo();
    timeline_->Set_Instance_Selection(instance->rowNum(), instance->instanceNum(), 0);
    press(label);
    EXPECT_TRUE(labelsOf(instance).empty());
    EXPECT_EQ(timeline::kUndoLabelAdded, g_last_undo_action);   // recorded all the same
    EXPECT_EQ(0, labels_changed);
    EXPECT_EQ(timeline_->menu_list_text(), "") << "nothing labelled, nothing offered";
    EXPECT_EQ((std::vector<Times>{{1.0, 2.0}}), instances("Goal"));
}

// Shift with Option (no Left, Up or Right arrow) or Esc held while pressing takes the label off the
// selected instances instead, undoably.
TEST_F(LegacyLabelMode, HeldKeysTakeTheLabelOffInstead)
{
    constexpr UInt16 kShift = 56, kOption = 58, kEscape = 53, kLeft = 123, kUp = 126;
    const struct {
        const char* keys;
        std::vector<UInt16> held;
        std::vector<std::string> after;
    } cases[] = {
        {"none", {}, {"Left", "Left"}},
        {"Shift", {kShift}, {"Left", "Left"}},
        {"Shift Option", {kShift, kOption}, {}},
        {"Shift Option Left arrow", {kShift, kOption, kLeft}, {"Left", "Left"}},
        {"Shift Option Up arrow", {kShift, kOption, kUp}, {"Left", "Left"}},
        {"Esc", {kEscape}, {}},
    };
    const SInt32 left = add("Left", kLabelButtonType);
    for (const auto& c : cases) {
        KQTimelineInstanceWrapper* instance = instanceOn(1, 1.0 + 5 * (&c - cases), true);
        const auto path = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
        CFArrayAppendValue(path.get(), CFSTR("Left"));
        instance->appendLabel(KQInstanceLabel::labelFromArray(path.get()));
        UInt32 modifiers = 0, physical = 0;
        platform::recordInputEvent({});
        for (UInt16 key : c.held) {
            modifiers |= key == kShift ? shiftKey : key == kOption ? optionKey : 0;
            physical |= key == kShift ? kPhysicalShiftKey : key == kOption ? kPhysicalAltKey : 0;
            OpaqueEventRef down;
            down.eventClass = kEventClassKeyboard;
            down.eventKind = kEventRawKeyDown;
            down.keyCode = key;
            down.carbonModifiers = modifiers;
            down.physicalModifiers = physical;
            down.time = 100.0 + 5 * (&c - cases) + key / 1000.0;
            platform::recordInputEvent(down);
        }
        press(left);
        platform::releaseAllInput();
        EXPECT_EQ(c.after, labelsOf(instance)) << c.keys;
        timeline_->Set_Instance_Selection(instance->rowNum(), instance->instanceNum(), 0);
    }
}

// A label press redraws only the buttons it put down, not the whole window.
TEST_F(LegacyLabelMode, ALabelPressRedrawsOnlyTheButtonsItPutDown)
{
    const SInt32 left = add("Left", kLabelButtonType, {10, 10, 40, 90});
    const SInt32 zone = add("Zone", kLabelButtonType, {10, 100, 40, 180});
    add("Far", kLabelButtonType, {300, 400, 330, 480});
    Add_CONNECTED_button_class_to_ACTIVATE_BUTTON_LIST(window->button(left), zone);
    instanceOn(1, 1.0, true);
    const CGSize view = CGSizeMake(600, 500);
    int full = 0;
    std::vector<CGRect> partial;
    NSNotificationCenter* centre = NSNotificationCenter::defaultCenter();
    const auto changed = centre->addObserver(kCodeInputChangedNotification, window, [&](const NSNotification&) { ++full; });
    const auto flagged = centre->addObserver(kCodeInputButtonsFlaggedNotification, window, [&](const NSNotification&) {
        partial.push_back(CODE_INPUT__Flagged_Buttons_Rect(*window, view));
    });

    press(left);
    ASSERT_EQ(partial.size(), 1u);
    EXPECT_EQ(full, 0);
    const CGRect pressed = CODE_INPUT__Button_View_Rect(*window, window->button(left)->c_rect, view.height);
    const CGRect activated = CODE_INPUT__Button_View_Rect(*window, window->button(zone)->c_rect, view.height);
    const CGRect far = CODE_INPUT__Button_View_Rect(*window, window->button(3)->c_rect, view.height);
    EXPECT_TRUE(CGRectEqualToRect(CGRectUnion(partial[0], pressed), partial[0])) << "the pressed button";
    EXPECT_TRUE(CGRectEqualToRect(CGRectUnion(partial[0], activated), partial[0])) << "the button it activated";
    EXPECT_FALSE(CGRectIntersectsRect(partial[0], far)) << "not the others";
    for (SInt32 i = 1; i <= window->Nu_Objects(); ++i)
        EXPECT_EQ(window->button(i)->c_needs_drawing, 0) << "flags cleared once heard, button " << i;

    window->Draw_All_Code_Objects_Flagged_for_Drawing();
    EXPECT_EQ(partial.size(), 1u) << "nothing flagged, nothing announced";
    EXPECT_TRUE(testsupport::runUntil([&] { return partial.size() == 2; })) << "the labels pop up again";
    EXPECT_EQ(full, 0);
    centre->removeObserver(changed);
    centre->removeObserver(flagged);
}

// A code press and the lag scan redraw only the buttons they change: the pressed one, the one
// that loses its after-the-fact outline, the lag button whose marker moves.
TEST_F(LegacyWindow, CodePressesAndLagMarkersRedrawOnlyTheButtonsTheyChange)
{
    const SInt32 old = add("Old", kCodeButtonType, {10, 10, 40, 90});
    const SInt32 pass = add("Pass", kCodeButtonType, {10, 100, 40, 180});
    const SInt32 far = add("Far", kCodeButtonType, {300, 400, 330, 480});
    const SInt32 lag = add("Lag", kCodeButtonType, {200, 10, 230, 90});
    window->button(lag)->c_lag_time_ON = 1;
    window->button(lag)->c_lag_time_secs = 5;
    const CGSize view = CGSizeMake(600, 500);
    int full = 0;
    std::vector<CGRect> partial;
    NSNotificationCenter* centre = NSNotificationCenter::defaultCenter();
    const auto changed = centre->addObserver(kCodeInputChangedNotification, window, [&](const NSNotification&) { ++full; });
    const auto flagged = centre->addObserver(kCodeInputButtonsFlaggedNotification, window, [&](const NSNotification&) {
        partial.push_back(CODE_INPUT__Flagged_Buttons_Rect(*window, view));
    });
    const auto covers = [&](const CGRect& dirty, SInt32 number) {
        const CGRect r = CODE_INPUT__Button_View_Rect(*window, window->button(number)->c_rect, view.height);
        return CGRectEqualToRect(CGRectUnion(dirty, r), dirty);
    };
    const auto meets = [&](const CGRect& dirty, SInt32 number) {
        return CGRectIntersectsRect(dirty, CODE_INPUT__Button_View_Rect(*window, window->button(number)->c_rect, view.height));
    };

    at(1.0);
    press(old);
    at(2.0);
    press(old);   // up: it is now the after-the-fact button
    ASSERT_EQ(1, window->button(old)->c_after_the_fact);
    partial.clear();
    at(3.0);
    press(pass);
    ASSERT_EQ(partial.size(), 1u);
    EXPECT_TRUE(covers(partial[0], pass));
    EXPECT_TRUE(covers(partial[0], old)) << "its after-the-fact outline went";
    EXPECT_FALSE(meets(partial[0], far));
    EXPECT_FALSE(meets(partial[0], lag));

    at(4.0);
    press(lag);
    partial.clear();
    clock_.advance(1);   // a later tick: the marker moves
    timeline_->set_view_start(4.0);
    Scan_for_down_LAG_Code_Buttons_and_set_to_Up_if_after_Lag_Time(*window);
    ASSERT_EQ(partial.size(), 1u);
    EXPECT_TRUE(covers(partial[0], lag));
    EXPECT_FALSE(meets(partial[0], far));

    // A hotkey in edit mode selects its button and redraws that one alone.
    window->c_coding_mode = kCodingModeEdit;
    window->Assign_Key_Strokes_to_Click_Object(far, false, false, false, false, 'f', 3);
    partial.clear();
    EXPECT_EQ(far, CODE_INPUT__Handle_Hotkey(*window, 3, 0));
    ASSERT_EQ(partial.size(), 1u);
    EXPECT_TRUE(covers(partial[0], far));
    EXPECT_FALSE(meets(partial[0], pass));
    EXPECT_EQ(full, 0);
    centre->removeObserver(changed);
    centre->removeObserver(flagged);
}

TEST_F(LegacyWindow, DisplayFlagsReachTheirButtonsOnly)
{
    const SInt32 code = add("Code"), label = add("Label", kLabelButtonType);
    window->Set_Temp_display_Hilight_state_012_for_object_type(kLabelButtonType, 1);
    EXPECT_EQ(0, window->button(code)->c_temp_hilite);
    EXPECT_EQ(1, window->button(label)->c_temp_hilite);
    EXPECT_TRUE(CODE_INPUT__Button_Is_Faded(*window->button(label)));

    window->Set_Show_Key_State_for_All_Objects(1);
    window->button(code)->c_focus_hilite = 1;
    window->button(code)->c_lag_remaining_fraction = 0.5;
    window->Clear_all_FOCUS_hilight_flags_from_objects();
    window->Clear_All_proportion_remaining_LAG_MARKERS();
    EXPECT_EQ(1, window->button(label)->c_show_key_state);
    EXPECT_EQ(0, window->button(code)->c_focus_hilite);
    EXPECT_EQ(0.0, window->button(code)->c_lag_remaining_fraction);

    EXPECT_EQ(-1, window->Set_Object_display_LOCK_pict(0, 1));
    EXPECT_EQ(-2, window->Set_Object_display_LOCK_pict(3, 1));
    EXPECT_EQ(0, window->Set_Object_display_LOCK_pict(label, 1));
    EXPECT_EQ(1, window->button(label)->c_show_lock_pict);
    EXPECT_EQ(0, window->button(code)->c_show_lock_pict);

    EXPECT_EQ(-1, window->Draw_SINGLE_Code_Object_(3));
    EXPECT_EQ(0, window->Draw_SINGLE_Code_Object_(label));
    EXPECT_EQ(0, window->button(label)->c_needs_drawing) << "drawn, so no longer flagged";
}

// A faded button is painted white over its colour, with a grey frame; its pixels are read back
// from a bitmap (y up, as the view draws).
TEST_F(LegacyWindow, AFadedButtonIsWhiteWithAGreyFrame)
{
    constexpr int kSize = 60;
    const SInt32 b = add("", kCodeButtonType);
    Click_Object_class__& button = *window->button(b);
    button.c_overlay_colour = {65535, 0, 0};
    button.c_framed = 1;
    button.c_show_type_identifier = 0;
    const auto draw = [&] {
        CGContextRef bitmap = CGBitmapContextCreate(kSize, kSize);
        Draw_Code_Object(bitmap, button, CGRectMake(10, 10, 40, 40));
        CGImageRef image = CGBitmapContextCreateImage(bitmap);
        const CFRef<CFDataRef> pixels = CFRef<CFDataRef>::adopt(platform::newPremultipliedRGBAOfImage(image));
        CGImageRelease(image);
        CGContextRelease(bitmap);
        const auto at = [&](int x, int y) {
            const UInt8* p = CFDataGetBytePtr(pixels.get()) + (y * kSize + x) * 4;
            return std::vector<int>{p[0], p[1], p[2]};
        };
        return std::pair{at(30, 30), at(10, 30)};
    };
    EXPECT_EQ((std::pair{std::vector<int>{255, 0, 0}, std::vector<int>{0, 0, 0}}), draw());
    button.c_temp_hilite = 1;
    const auto [centre, frame] = draw();
    EXPECT_EQ((std::vector<int>{255, 255, 255}), centre);
    EXPECT_NEAR(155, frame[0], 2);
    EXPECT_EQ(frame[0], frame[2]);
}

// An image copied by another program and pasted onto a button becomes its picture, at its own
// size; the button draws it at its top-left corner with the white made clear, so that the button's
// colour shows there. Bytes that hold no image the platform reads draw nothing.
TEST_F(LegacyWindow, APastedImageIsDrawnWithItsWhiteClear)
{
    constexpr int kSize = 60;
    const std::string png = testsupport::halfRedHalfWhitePNG(20, 20);
    NSPasteboard* board = NSPasteboard::generalPasteboard();
    const auto types = CFRef<CFArrayRef>::adopt(
        CFArrayCreate(nullptr, const_cast<const void**>(reinterpret_cast<const void* const*>(&NSPasteboardTypePNG)), 1, nullptr));
    board->declareTypes_owner(types.get(), nullptr);
    const auto data = CFRef<CFDataRef>::adopt(CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(png.data()), CFIndex(png.size())));
    ASSERT_TRUE(board->setData_forType(data.get(), NSPasteboardTypePNG));
    const SInt32 b = add("", kCodeButtonType, {0, 0, 40, 40});
    ASSERT_EQ(b, Do_Paste(*window, b));
    Click_Object_class__& button = *window->button(b);
    EXPECT_EQ(button.c_pic_H, png);
    EXPECT_EQ(button.c_rect.right - button.c_rect.left, 20);
    EXPECT_EQ(button.c_rect.bottom - button.c_rect.top, 20);
    EXPECT_EQ(button.c_old_button_flags, 0);

    button.c_overlay_colour = {0, 0, 65535};
    button.c_show_type_identifier = 0;
    const auto draw = [&] {
        CGContextRef bitmap = CGBitmapContextCreate(kSize, kSize);
        Draw_Code_Object(bitmap, button, CGRectMake(10, 10, 40, 40));
        CGImageRef image = CGBitmapContextCreateImage(bitmap);
        const CFRef<CFDataRef> pixels = CFRef<CFDataRef>::adopt(platform::newPremultipliedRGBAOfImage(image));
        CGImageRelease(image);
        CGContextRelease(bitmap);
        // Rows from the top: the picture covers x 10..30, rows 10..30.
        const auto at = [&](int x, int y) {
            const UInt8* p = CFDataGetBytePtr(pixels.get()) + (y * kSize + x) * 4;
            return std::vector<int>{p[0], p[1], p[2]};
        };
        return std::vector<std::vector<int>>{at(15, 20), at(25, 20), at(40, 40)};
    };
    const std::vector<int> red{255, 0, 0}, blue{0, 0, 255};
    EXPECT_EQ(draw(), (std::vector<std::vector<int>>{red, blue, blue}));
    button.c_pic_H = std::string("PICT\0bytes", 10);
    button.c_pic_CGImage = {};
    EXPECT_EQ(draw(), (std::vector<std::vector<int>>{blue, blue, blue}));
}

// A resize by the user marks the window changed (the file keeps its frame) and makes the next
// zoom fit the buttons again.
TEST_F(LegacyWindow, AResizeByTheUserMarksTheWindowChanged)
{
    NSWindow* host = NSWindow::fromWindowRef(window->c_window);
    window->c_window_modified = 0;
    window->c_unzoomed_rect = NSMakeRect(10, 10, 300, 300);
    NSNotificationCenter::defaultCenter()->postNotificationName(NSWindowDidEndLiveResizeNotification, host);
    EXPECT_EQ(1, window->c_window_modified);
    EXPECT_EQ(0, window->c_unzoomed_rect.size.width);
}

TEST_F(LegacyWindow, TheFlaggedRectangleCoversTextBeyondTheButtonAndStaysBelowTheRibbon)
{
    const CGSize view = CGSizeMake(600, 500);
    const SInt32 narrow = add("A rather long name for a narrow button", kCodeButtonType, {50, 100, 70, 120});
    const SInt32 high = add("High", kCodeButtonType, {0, 300, 40, 360});
    EXPECT_TRUE(CGRectIsEmpty(CODE_INPUT__Flagged_Buttons_Rect(*window, view))) << "nothing flagged";

    window->button(narrow)->c_needs_drawing = 1;
    const CGRect text = CODE_INPUT__Flagged_Buttons_Rect(*window, view);
    const CGRect button = CODE_INPUT__Button_View_Rect(*window, window->button(narrow)->c_rect, view.height);
    EXPECT_GT(text.size.width, button.size.width + 20) << "the name is wider than the button";
    EXPECT_LE(text.origin.y, button.origin.y);
    EXPECT_GE(text.origin.y + text.size.height, button.origin.y + button.size.height);

    window->button(narrow)->c_needs_drawing = 0;
    window->button(high)->c_needs_drawing = 1;
    window->c_vertical_offset = -30;   // scrolled: the top of the button lies under the ribbon
    const CGRect clipped = CODE_INPUT__Flagged_Buttons_Rect(*window, view);
    EXPECT_FALSE(CGRectIsEmpty(clipped));
    EXPECT_LE(clipped.origin.y + clipped.size.height, view.height - window->c_ribbon_height);
    window->button(high)->c_visible = 0;
    EXPECT_TRUE(CGRectIsEmpty(CODE_INPUT__Flagged_Buttons_Rect(*window, view))) << "a hidden button is not drawn";
}

// The front timeline with a blank 700 s source movie, for label mode's Tab.
class LegacyLabelTab : public LegacyLabelMode {
protected:
    LegacyLabelTab()
    {
        std::filesystem::create_directories(folder_);
        movie_ = Make_Blank_Movie(folder_ / "movie.mov", 600 * 700);
        NSWindow* host = nullptr;
        WindowRef movieWindow = nullptr;
        Create_new_Source_Movie_Class_Window(movieWindow, host);
        timeline_->set_source_movie_window(movieWindow);
        timeline_->Get_Source_Movie_Class()->qt_movie = CFRef<QTMovie*>::retain(movie_);
    }
    ~LegacyLabelTab() override
    {
        StopMovie(movie_->quickTimeMovie());
        DisposeWindow(timeline_->source_movie_window());
        timeline_->set_source_movie_window(nullptr);
        CFRelease(movie_);
        std::filesystem::remove_all(folder_);
    }
    void tab(UInt32 modifiers = 0)
    {
        OpaqueEventRef key;
        key.eventClass = kEventClassKeyboard;
        key.eventKind = kEventRawKeyDown;
        platform::recordInputEvent(key);
        CODE_INPUT__Do_TAB_All_Objects_Up(modifiers);
    }
    std::vector<std::pair<SInt32, SInt32>> selection() const
    {
        std::vector<std::pair<SInt32, SInt32>> selected;
        for (SInt32 r = 1; r <= timeline_->Get_Number_of_rows(); ++r)
            for (SInt32 i = 1; i <= timeline_->Get_Number_Of_Instances_In_row_Abs(r); ++i)
                if (timeline_->Get_Instance_Selection(r, i) == 1)
                    selected.emplace_back(r, i);
        return selected;
    }
    void playAt(double seconds)
    {
        double start = 0, play = seconds, end = 633;
        timeline_->Set_Movie_Times(start, play, end, 1);
    }
    double playHead() const
    {
        double start = 0, play = 0, end = 0;
        timeline_->Get_Movie_Times(start, play, end);
        return play;
    }

    std::filesystem::path folder_ = std::filesystem::temp_directory_path() / ("qm_label_tab_" + std::to_string(getpid()));
    QTMovie* movie_ = nullptr;
};

TEST_F(LegacyLabelTab, TabSelectsTheNextInstanceAndReleasesNoButton)
{
    const SInt32 code = add("Goal");
    window->c_coding_mode = kCodingModeCode;
    at(1.0);
    press(code);
    window->c_coding_mode = kCodingModeLabel;
    instanceOn(2, 10.0, false);
    KQTimelineInstanceWrapper* later = instanceOn(2, 20.0, false);
    timeline_->Set_Row_Selection_State(2, 1);
    timeline_->Set_Instance_Selection(2, 1, 1);
    playAt(10.0);   // the play-head on the selected instance
    tab();
    EXPECT_EQ(0, timeline_->Get_Instance_Selection(2, 1));
    EXPECT_EQ(1, timeline_->Get_Instance_Selection(later->rowNum(), later->instanceNum()));
    EXPECT_EQ(1, window->button(code)->c_selection_State);
    EXPECT_TRUE(instances("Goal").empty());
}

// Label mode's Tab stays in the selected rows: instances of other rows are passed over.
TEST_F(LegacyLabelTab, TabStaysInTheSelectedRowAndShiftGoesBack)
{
    instanceOn(2, 10.0, true);
    instanceOn(1, 15.0, false);
    instanceOn(2, 30.0, false);
    instanceOn(3, 20.0, false);
    timeline_->Set_Row_Selection_State(2, 1);
    playAt(10.0);
    const struct {
        const char* name;
        UInt32 modifiers;
        std::vector<std::pair<SInt32, SInt32>> selected;
        double play;
    } steps[] = {
        {"forward past the other rows", 0, {{2, 2}}, 30.0},
        {"Shift: back", shiftKey, {{2, 1}}, 10.0},
        {"Shift with Option: forward", shiftKey | optionKey, {{2, 2}}, 30.0},
    };
    for (const auto& step : steps) {
        tab(step.modifiers);
        EXPECT_EQ(selection(), step.selected) << step.name;
        EXPECT_DOUBLE_EQ(playHead(), step.play) << step.name;
    }

    timeline_->Set_Row_Selection_State(2, 0);
    tab();
    EXPECT_EQ(selection(), (std::vector<std::pair<SInt32, SInt32>>{{2, 2}})) << "without a selected row nothing changes";
}

// Unforced (the newer code window's Tab), label mode's Tab acts only while the Tab key is down.
TEST_F(LegacyLabelTab, AnUnforcedTabActsOnlyWhileTheTabKeyIsDown)
{
    instanceOn(2, 10.0, true);
    instanceOn(2, 30.0, false);
    timeline_->Set_Row_Selection_State(2, 1);
    playAt(10.0);
    const auto tabKey = [](bool down) {
        OpaqueEventRef key;
        key.eventClass = kEventClassKeyboard;
        key.eventKind = down ? kEventRawKeyDown : kEventRawKeyUp;
        key.keyCode = 48;
        platform::recordInputEvent(key);
    };
    tabKey(false);
    EXPECT_EQ(TAB__in_front_Timeline__to_next_instance_in_selected_row_and_start_Attached_Movie(0, false), 0);
    EXPECT_EQ(selection(), (std::vector<std::pair<SInt32, SInt32>>{{2, 1}}));
    tabKey(true);
    EXPECT_EQ(TAB__in_front_Timeline__to_next_instance_in_selected_row_and_start_Attached_Movie(0, false), 1);
    EXPECT_EQ(selection(), (std::vector<std::pair<SInt32, SInt32>>{{2, 2}}));
    tabKey(false);
}

TEST(LegacyStoredLabels, GroupTypeFirstThenByTimeAndLinkedWhenPressedTogether)
{
    Click_Object_class__ button;
    const auto stored = [](SInt32 type, double time) {
        Object_Label_Group_class_CIW label;
        label.c_label_type = type;
        label.c_label_time = time;
        return label;
    };
    for (const auto& [type, time] : std::vector<std::pair<SInt32, double>>{
             {kLabelButtonType, 2.0}, {kGroupLabelButtonType, 3.0}, {kLabelButtonType, 1.0}, {kGroupLabelButtonType, 1.0}})
        button.c_labels_index.push_back(stored(type, time));
    button.Bubble_Sort_Label_CIW_Type_to_top(kGroupLabelButtonType);
    button.Set_flags___Link_with_next_label();
    std::vector<std::pair<double, SInt32>> order;
    for (const auto& label : button.c_labels_index)
        order.emplace_back(label.c_label_time, label.c_linked_to_next);
    EXPECT_EQ((std::vector<std::pair<double, SInt32>>{{1.0, 1}, {1.0, 0}, {2.0, 0}, {3.0, 0}}), order);
    EXPECT_EQ(kGroupLabelButtonType, button.c_labels_index[0].c_label_type);
}

// ---- Links ----

TEST_F(LegacyWindow, LinkWalksListEachButtonOnceDepthFirstFromTheLastEntry)
{
    for (const char* name : {"A", "B", "C", "D"})
        add(name);
    Add_CONNECTED_button_class_to_ACTIVATE_BUTTON_LIST(window->button(1), 2);
    Add_CONNECTED_button_class_to_ACTIVATE_BUTTON_LIST(window->button(1), 3);
    Add_CONNECTED_button_class_to_ACTIVATE_BUTTON_LIST(window->button(3), 4);
    Add_CONNECTED_button_class_to_ACTIVATE_BUTTON_LIST(window->button(2), 1);   // a cycle
    Add_CONNECTED_button_class_to_ACTIVATE_BUTTON_LIST(window->button(2), 99);  // out of range
    std::vector<SInt32> list, depths;
    Get_List_of_direct_and_Indirect_ACTIVATE_LINKED_Button_Objects(*window, 1, list, &depths);
    EXPECT_EQ((std::vector<SInt32>{1, 3, 4, 2}), list);
    EXPECT_EQ((std::vector<SInt32>{0, 1, 2, 1}), depths);
    EXPECT_EQ(0, Get_Number_of_DIRECT_and_INDIRECT_ACTIVATE_LINKS_for_Object(*window, 4));
    EXPECT_EQ(4, Get_Number_of_DIRECT_and_INDIRECT_ACTIVATE_LINKS_for_Object(*window, 3) + 2);
    EXPECT_EQ(1, Is_a_another_Button_Actively_linked_to_this_button(*window, 3));
}

TEST_F(LegacyWindow, ExclusiveChoiceTogglesBothDirectionsAndDeletingRenumbers)
{
    for (const char* name : {"A", "B", "C"})
        add(name);
    Store_Link_Choice_in_Button(*window, LinkKind::exclusive, 1, {false, false, false}, 3);
    EXPECT_EQ(1, Are_Buttons_LINKED_somehow(*window, 1, 3));
    EXPECT_EQ(1, Are_Buttons_LINKED_somehow(*window, 3, 1));
    EXPECT_EQ(0, Are_Buttons_LINKED_somehow(*window, 1, 1));
    Store_Link_Choice_in_Button(*window, LinkKind::exclusive, 1, {false, false, true}, 3);
    EXPECT_EQ(0, Are_Buttons_LINKED_somehow(*window, 1, 3));
    EXPECT_EQ(0, Are_Buttons_LINKED_somehow(*window, 3, 1));
    Store_Link_Choice_in_Button(*window, LinkKind::activation, 1, {false, false, false}, 3);
    EXPECT_TRUE(window->button(3)->c_ACTIVATE__Buttons_List.empty());

    window->button(2)->c_visible = 0;
    window->Delete_Hidden_Objects();
    ASSERT_EQ(2, window->Nu_Objects());
    ASSERT_EQ(1u, window->button(1)->c_ACTIVATE__Buttons_List.size());
    EXPECT_EQ(2, window->button(1)->c_ACTIVATE__Buttons_List[0].c_button_number);   // C is number 2 now
    EXPECT_EQ("C", CFStringToUTF8(window->button(2)->primaryName()));
}

// ---- Presses and instances ----

TEST_F(LegacyWindow, ReleasedCodeButtonMakesItsInstanceWithTheLeadTime)
{
    const SInt32 pass = add("Pass");
    window->button(pass)->c_overlay_colour = {65535, 0, 0};
    window->c_default_lead_time_text = "2";
    at(10.0);
    press(pass);
    EXPECT_EQ(1, window->button(pass)->c_selection_State);
    at(12.5);
    press(pass);
    EXPECT_EQ((std::vector<Times>{{8.0, 12.5}}), instances("Pass"));
    EXPECT_EQ(1, window->button(pass)->c_after_the_fact);

    window->c_default_lead_time_text = "11";
    at(30.0);
    press(pass);
    at(32.5);
    press(pass);
    ASSERT_EQ(2u, instances("Pass").size());
    EXPECT_EQ((Times{19.0, 32.5}), instances("Pass")[1]);

    window->button(pass)->c_own_lead_time_ON = 1;   // its own 2.0 s, whatever the box says
    at(40.0);
    press(pass);
    at(41.0);
    press(pass);
    EXPECT_EQ((Times{38.0, 41.0}), instances("Pass").back());
}

TEST_F(LegacyWindow, PressesAtOnePausedTimeAreSpacedApart)
{
    at(5.0);
    const double first = REAL_Time_for_CODING();
    const double second = REAL_Time_for_CODING();
    EXPECT_NEAR(1.1e-8, second - first, 1e-12);
}

TEST_F(LegacyWindow, LabelsReachTheDownCodesUnlessBlocked)
{
    const SInt32 early = add("Early"), late = add("Late"), label = add("Left", kLabelButtonType);
    at(1.0);
    press(early);
    at(2.0);
    press(late);
    window->button(early)->c_BLOCK_LABELS_UNLESS_LAST_DOWN__is_ON = 1;
    at(3.0);
    press(label);
    EXPECT_EQ(1, window->button(label)->c_selection_State);
    EXPECT_TRUE(Set_All_Labels_To_Up(*window));
    at(4.0);
    press(early);
    press(late);
    EXPECT_TRUE(labelsOfFirst("Early").empty());
    EXPECT_EQ((std::vector<std::string>{"Left"}), labelsOfFirst("Late"));

    // No code down: the label goes onto the instance of the after-the-fact button.
    at(5.0);
    press(label);
    EXPECT_EQ((std::vector<std::string>{"Left", "Left"}), labelsOfFirst("Late"));
}

TEST_F(LegacyWindow, ExclusiveLinksEndTheRunningCode)
{
    const SInt32 attack = add("Attack"), defence = add("Defence");
    Store_Link_Choice_in_Button(*window, LinkKind::exclusive, attack, {false, false}, defence);
    at(1.0);
    press(attack);
    at(4.0);
    press(defence);
    EXPECT_EQ((std::vector<Times>{{1.0, 4.0}}), instances("Attack"));
    EXPECT_EQ(0, window->button(attack)->c_selection_State);
    EXPECT_EQ(1, window->button(defence)->c_selection_State);
}

TEST_F(LegacyWindow, ActivationLinksPressLinkedButtons)
{
    const SInt32 shot = add("Shot on goal"), half = add("First half"), tag = add("Set play", kLabelButtonType);
    Add_CONNECTED_button_class_to_ACTIVATE_BUTTON_LIST(window->button(shot), half);
    Add_CONNECTED_button_class_to_ACTIVATE_BUTTON_LIST(window->button(shot), tag);
    at(1.0);
    press(shot);
    EXPECT_EQ(1, window->button(half)->c_selection_State);
    at(3.0);
    press(shot);
    EXPECT_EQ((std::vector<std::string>{"Set play"}), labelsOfFirst("Shot on goal"));
    EXPECT_EQ(1, window->button(half)->c_selection_State);
}

TEST_F(LegacyWindow, EscDiscardsAndReleaseAllCodesAsOneUndoStep)
{
    const SInt32 a = add("A"), b = add("B");
    at(1.0);
    press(a);
    press(b);
    CLEAR_All_Objects__to_Up_with_ESC_KEY(*window);
    EXPECT_TRUE(instances("A").empty());
    EXPECT_EQ(0, window->Get_First_Down_Button());

    at(2.0);
    press(a);
    press(b);
    at(6.0);
    EXPECT_EQ(0, Set_All_objects_to_UP_while_CODING_or_CAPTURING(*window));
    EXPECT_EQ(1u, instances("A").size());
    EXPECT_EQ(1u, instances("B").size());
    EXPECT_EQ(0, Handle_UNDO_last_code_button_Clicked(window->c_window));
    EXPECT_TRUE(instances("A").empty());
    EXPECT_TRUE(instances("B").empty());
    EXPECT_EQ(1, window->button(a)->c_selection_State);
    EXPECT_EQ(1, window->button(b)->c_selection_State);
}

double g_fakeCaptureTime = 0;

// Coding on the recording's clock goes into the recording's timeline from the recording's start,
// while that waits hidden behind the front timeline, and its undo takes the code back there; coding
// on the timeline's own clock stays in the front timeline.
TEST_F(LegacyWindow, CaptureCodingGoesIntoTheRecordingsTimelineBehindTheFrontOne)
{
    NSWindow* host = nullptr;
    const WindowRef recording = Create_new_TIMELINE_Window(0, host);
    Time_Line__* recorded = Class_TiLi(recording);
    ASSERT_NE(recorded, nullptr);
    HideWindow(recording);
    CAPTURE_HD__Set_Capture_Target_Window(recording);
    CAPTURE__Set_Grabber_Timeline_Window(recording);
    struct Case {
        const char* what;
        SInt32 hd;
        SInt32 grabber;
        SInt32 mode;
        Time_Line__* coded;
    };
    const Case cases[] = {
        {"HD recording, capture coding", 1, 0, kCodingModeCapture, recorded},
        {"HD recording, code mode", 1, 0, kCodingModeCode, timeline_},
        {"grabber recording", 0, 1, kCodingModeCode, recorded},
        {"no recording", 0, 0, kCodingModeCapture, timeline_},
    };
    for (const Case& c : cases) {
        g_CAPTURING_HD = c.hd;
        g_CAPTURING = c.grabber;
        KQTimelineWrapper* target = CODE_INPUT__Get_TimeLine_NS__to_Add_Code_to(c.mode);
        ASSERT_NE(target, nullptr) << c.what;
        EXPECT_EQ(target->timeline(), c.coded) << c.what;
    }

    modelServices().captureTime = [] { return g_fakeCaptureTime; };
    g_CAPTURING = 0;
    g_CAPTURING_HD = 1;
    window->c_coding_mode = kCodingModeCapture;
    const SInt32 shot = add("Shot");
    g_fakeCaptureTime = 4.0;
    press(shot);
    clock_.advance(1);
    g_fakeCaptureTime = 6.0;
    press(shot);
    const SInt32 row = recorded->Get_Row_with_category_Name_cf(CFSTR("Shot"));
    ASSERT_GT(row, 0) << "the press pair coded the recording";
    EXPECT_EQ(recorded->Get_Number_of_VISIBLE_Instances_In_row(row), 1);
    EXPECT_TRUE(instances("Shot").empty()) << "nothing in the front timeline";
    EXPECT_EQ(0, Handle_UNDO_last_code_button_Clicked(window->c_window));
    EXPECT_EQ(recorded->Get_Number_of_VISIBLE_Instances_In_row(row), 0) << "undone where it was coded";

    modelServices().captureTime = nullptr;
    g_CAPTURING_HD = 0;
    window->c_coding_mode = kCodingModeCode;
    CAPTURE_HD__Set_Capture_Target_Window(nullptr);
    CAPTURE__Set_Grabber_Timeline_Window(nullptr);
    recorded->set_changed_since_save(0);
    delete recorded;
}

TEST_F(LegacyWindow, UndoOfAPressThatCodedNothingLeavesTheTimeline)
{
    const SInt32 a = add("A");
    at(1.0);
    press(a);
    at(2.0);
    press(a);
    at(3.0);
    press(a);   // down again: nothing coded
    EXPECT_EQ(0, Handle_UNDO_last_code_button_Clicked(window->c_window));
    EXPECT_EQ(1u, instances("A").size());
    EXPECT_EQ(0, window->button(a)->c_selection_State);
}

TEST_F(LegacyWindow, EditUndoInTheFocusedWindowTakesBackTheLastCode)
{
    const SInt32 a = add("A");
    NSWindow::fromWindowRef(window->c_window)->makeKeyAndOrderFront();
    at(1.0);
    press(a);
    at(2.0);
    press(a);
    ASSERT_EQ(1u, instances("A").size());
    EXPECT_EQ(0, Undo_last_Thing());
    EXPECT_TRUE(instances("A").empty());
    EXPECT_EQ(1, window->button(a)->c_selection_State);
}

TEST_F(LegacyWindow, CommandClickPutsUpWithoutCodingAndOneKeyEventPressesOnce)
{
    const SInt32 a = add("A");
    at(1.0);
    press(a);
    OpaqueEventRef click;
    click.eventClass = kEventClassMouse;
    click.eventKind = kEventMouseDown;
    click.carbonModifiers = cmdKey;
    platform::recordInputEvent(click);
    at(2.0);
    press(a);
    EXPECT_EQ(0, window->button(a)->c_selection_State);
    EXPECT_TRUE(instances("A").empty());

    OpaqueEventRef key;
    key.eventClass = kEventClassKeyboard;
    key.eventKind = kEventRawKeyDown;
    key.time = 7;
    platform::recordInputEvent(key);
    press(a);
    press(a);
    EXPECT_EQ(1, window->button(a)->c_selection_State);
}

TEST_F(LegacyWindow, PausedLagButtonIsReleasedAtTheNextScanWithItsLag)
{
    const SInt32 lag = add("Lag");
    Click_Object_class__* b = window->button(lag);
    b->c_lag_time_ON = 1;
    b->c_lag_time_secs = 5;
    at(10.0);
    press(lag);
    EXPECT_EQ(1, b->c_selection_State);
    at(10.0);
    Process_Any_LAG_Code_Input_Buttons();
    EXPECT_EQ(0, b->c_selection_State);
    EXPECT_EQ((std::vector<Times>{{10.0, 15.0}}), instances("Lag"));
}

TEST_F(LegacyWindow, NoTimelineMakesNoInstance)
{
    const SInt32 a = add("A");
    NSWindow::fromWindowRef(window_)->orderOut();
    // A window hidden before it was mapped is hidden at the run loop's next turn: this test's,
    // not the next test's.
    platform::eventPump().processPendingEvents();
    at(1.0);
    press(a);
    at(2.0);
    press(a);
    EXPECT_EQ(0, window->button(a)->c_selection_State);
    EXPECT_EQ(-1, ADD_CODE_OBJECT_DATA_to_Front_Timeline_window(*window, a));
}

}  // namespace

// ---- Keys ----

TEST_F(LegacyWindow, HotkeysMatchTheirExactModifiersOnTheFirstVisibleButton)
{
    const SInt32 hidden = add("Hidden"), first = add("First"), second = add("Second");
    for (SInt32 n : {hidden, first, second})
        window->Assign_Key_Strokes_to_Click_Object(n, false, true, false, false, 'A', 0);
    window->button(hidden)->c_visible = 0;
    struct Case {
        const char* what;
        UInt32 modifiers;
        SInt32 button;
    };
    const Case cases[] = {
        {"Shift", shiftKey, first},
        {"Shift with Caps Lock", shiftKey | alphaLock, first},
        {"no Shift", 0, 0},
        {"Shift and Command", shiftKey | cmdKey, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CODE_INPUT__Button_for_Key(*window, 0, c.modifiers), c.button) << c.what;
    EXPECT_EQ(window->Clear_Key_Strokes_for_Click_Object(first), 0);
    EXPECT_EQ(CODE_INPUT__Button_for_Key(*window, 0, shiftKey), second);
    EXPECT_EQ(window->Assign_Key_Strokes_to_Click_Object(99, true, false, false, false, 'x', 7), -1);
}

TEST_F(LegacyWindow, AHotkeySelectsInEditModeAndPressesWhileCoding)
{
    const SInt32 a = add("A");
    window->Assign_Key_Strokes_to_Click_Object(a, false, false, false, false, 'a', 0);
    window->c_coding_mode = kCodingModeEdit;
    EXPECT_EQ(CODE_INPUT__Handle_Hotkey(*window, 0, 0), a);
    EXPECT_EQ(window->button(a)->c_selection_State, 1);
    EXPECT_EQ(CODE_INPUT__Handle_Hotkey(*window, 0, 0), a);
    EXPECT_EQ(window->button(a)->c_selection_State, 0);
    EXPECT_TRUE(instances("A").empty());

    window->c_coding_mode = kCodingModeCode;
    at(1.0);
    EXPECT_EQ(CODE_INPUT__Handle_Hotkey(*window, 0, 0), a);
    at(3.0);
    EXPECT_EQ(CODE_INPUT__Handle_Hotkey(*window, 0, 0), a);
    EXPECT_EQ(instances("A").size(), 1u);
    EXPECT_EQ(CODE_INPUT__Handle_Hotkey(*window, 1, 0), 0) << "no button has the key";
}

TEST_F(LegacyWindow, TabReleasesMakingInstancesEscClearsWithout)
{
    const SInt32 a = add("A");
    NSWindow::fromWindowRef(window->c_window)->orderFront();
    at(1.0);
    press(a);
    EXPECT_EQ(CLEAR_All_Objects__to_Up_for_Front_CODE_INPUT_Window_with_ESC_KEY(), 1);
    EXPECT_EQ(window->button(a)->c_selection_State, 0);
    EXPECT_TRUE(instances("A").empty());

    press(a);
    at(2.0);
    CODE_INPUT__Do_TAB_All_Objects_Up(controlKey);
    EXPECT_EQ(window->button(a)->c_selection_State, 1) << "Control-Tab leaves the buttons";
    CODE_INPUT__Do_TAB_All_Objects_Up(0);
    EXPECT_EQ(window->button(a)->c_selection_State, 0);
    EXPECT_EQ(instances("A").size(), 1u);
}

TEST_F(LegacyWindow, DefaultLeadBoxTakesDigitsAndOnePointUpTo300)
{
    struct Case {
        const char* typed;
        const char* text;
    };
    const Case cases[] = {
        {"12.555", "12.55"},   // a sixth character is dropped
        {"1..2", "1.2"},       // a second point is dropped
        {"301", "300"},
        {"4a-x5", "45"},
        {"12\b\b7", "7"},    // \b: Backspace
    };
    for (const Case& c : cases) {
        window->c_default_lead_time_text.clear();
        for (const char* k = c.typed; *k; ++k)
            CODE_INPUT__Type_in_Default_Lead(*window, *k == '\\' ? (++k, UInt8(8)) : UInt8(*k), 0);
        EXPECT_EQ(window->c_default_lead_time_text, c.text) << c.typed;
    }
    window->c_window_modified = 0;
    EXPECT_FALSE(CODE_INPUT__Type_in_Default_Lead(*window, 'v', cmdKey));
    EXPECT_FALSE(CODE_INPUT__Type_in_Default_Lead(*window, 13, 0));
    EXPECT_EQ(window->c_window_modified, 0);
}

TEST_F(LegacyWindow, EditModeKeysMoveAndDeleteTheSelectedButtons)
{
    const SInt32 a = add("A", kCodeButtonType, {10, 10, 30, 60}), b = add("B", kCodeButtonType, {10, 100, 30, 150});
    window->c_coding_mode = kCodingModeEdit;
    window->button(a)->c_selection_State = 1;
    window->Do_Key_Down(29, 124, 0);           // right
    window->Do_Key_Down(31, 125, optionKey);   // down by 5
    EXPECT_EQ(window->button(a)->c_rect.left, 11);
    EXPECT_EQ(window->button(a)->c_rect.top, 15);
    EXPECT_EQ(window->button(b)->c_rect.left, 100);
    window->Do_Key_Down(28, 123, optionKey);   // left by 5
    window->Do_Key_Down(28, 123, optionKey);
    window->Do_Key_Down(28, 123, optionKey);
    EXPECT_EQ(window->button(a)->c_rect.left, 0) << "buttons come back from the origin";
    EXPECT_EQ(window->button(b)->c_rect.left, 104);
    window->Do_Key_Down(8, 51, 0);
    EXPECT_EQ(window->button(a)->c_visible, 0) << "deleted buttons are hidden until purged, so undo can bring them back";
    window->Do_Key_Down(8, 51, 0);
    ASSERT_EQ(window->Nu_Objects(), 1) << "the next delete purges the hidden ones";
    EXPECT_EQ(window->Get_Button_number_from_Click_Object(window->button(1)), 1);
    window->c_coding_mode = kCodingModeCode;
    window->button(1)->c_selection_State = 1;
    window->Do_Key_Down(8, 51, 0);
    EXPECT_EQ(window->button(1)->c_visible, 1) << "edit keys act in edit mode only";
}

// ---- Modes ----

TEST_F(LegacyWindow, ModeStartsFillTheLabelsMasterListAndAddAutoPopulatedRows)
{
    add("Left", kLabelButtonType);
    const SInt32 grouped = add("Right", kLabelButtonType);
    window->button(grouped)->c_nu_names_in_use = 2;
    window->button(grouped)->c_alternate_names[1].setName(CFSTR("Side"));
    add("Group", kGroupLabelButtonType);
    add("", kLabelButtonType);
    const SInt32 shot = add("Auto row");
    window->button(shot)->c_auto_populate_ON = 1;
    window->button(shot)->c_overlay_colour = {65535, 0, 0};
    window->c_coding_mode = kCodingModeEdit;
    const SInt32 rowsBefore = timeline_->Get_Number_of_rows();
    CODING_MODE__Start_CODE_Mode_ALL(0);
    const WindowRef list = timeline_->labels_tree_window();
    ASSERT_NE(list, nullptr);
    const auto path = [](std::initializer_list<CFStringRef> texts) {
        auto array = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
        for (CFStringRef t : texts)
            CFArrayAppendValue(array.get(), t);
        return array;
    };
    EXPECT_GT(XLABEL_GROUPS__Get_Row_in_SPREADSHEET_that_Matches_LABELS_Array(list, path({CFSTR("Left")}).get(), 1), 0);
    EXPECT_GT(XLABEL_GROUPS__Get_Row_in_SPREADSHEET_that_Matches_LABELS_Array(
                  list, path({CFSTR("Right"), CFSTR("Side")}).get(), 1),
              0);
    EXPECT_EQ(XLABEL_GROUPS__Get_Row_in_SPREADSHEET_that_Matches_LABELS_Array(list, path({CFSTR("Group")}).get(), 1), 0)
        << "group label buttons add nothing";
    const SInt32 rows = SPREAD_SHEET_class__::of(list)->c_nu_Rows;
    CODING_MODE__Start_LABEL_Mode_All();
    EXPECT_EQ(SPREAD_SHEET_class__::of(list)->c_nu_Rows, rows) << "a label already listed is not added twice";
    const SInt32 row = timeline_->Get_or_Add_row_with_Name_cf(CFSTR("Auto row"));
    EXPECT_EQ(timeline_->Get_Number_of_rows(), rowsBefore + 1) << "the auto-populating button has its row";
    RGBColor colour{};
    timeline_->Get_Row_Colour_v2(row, colour);
    EXPECT_EQ(colour.red, 65535);
    EXPECT_EQ(Add_Codes_Objects_as_rows_to_Timeline_if_necessary(*window), 0);
    EXPECT_EQ(timeline_->Get_Number_of_rows(), rowsBefore + 1);
}

TEST_F(LegacyWindow, ModeStartsReleaseOrDropTheDownButtons)
{
    const SInt32 a = add("A"), gone = add("Gone");
    window->button(gone)->c_visible = 0;
    at(1.0);
    press(a);
    CODING_MODE__Start_LABEL_Mode_All();
    EXPECT_EQ(window->c_coding_mode, kCodingModeLabel);
    EXPECT_EQ(window->Nu_Objects(), 1) << "a hidden button goes for good";
    EXPECT_EQ(window->button(a)->c_selection_State, 0);
    EXPECT_TRUE(instances("A").empty()) << "label mode drops the down code";

    CODING_MODE__Start_CODE_Mode_ALL(1);
    EXPECT_EQ(window->c_coding_mode, kCodingModeLabel) << "kept";
    CODING_MODE__Start_CODE_Mode_ALL(0);
    EXPECT_EQ(window->c_coding_mode, kCodingModeCode);
    at(2.0);
    press(a);
    at(4.0);
    CODING_MODE__Start_EDIT_Mode_ALL();
    EXPECT_EQ(window->c_coding_mode, kCodingModeEdit);
    EXPECT_EQ(instances("A"), (std::vector<Times>{{2.0, 4.0}})) << "edit mode releases the down code";
    CODING_MODE__Start_CODE_Mode_ALL(1);
    EXPECT_EQ(window->c_coding_mode, kCodingModeCode) << "edit mode always becomes code";
}

TEST_F(LegacyWindow, OptionArrowsStepTheModeRound)
{
    NSWindow::fromWindowRef(window->c_window)->orderFront();
    struct Case {
        SInt32 from, step, to;
    };
    const Case cases[] = {
        {kCodingModeCode, 1, kCodingModeLabel},  {kCodingModeLabel, 1, kCodingModeEdit},
        {kCodingModeEdit, 1, kCodingModeCode},   {kCodingModeCode, -1, kCodingModeEdit},
        {kCodingModeCapture, -1, kCodingModeCode},
    };
    for (const Case& c : cases) {
        window->c_coding_mode = c.from;
        EXPECT_TRUE(CODE_INPUT__Step_Coding_Mode(c.step));
        EXPECT_EQ(window->c_coding_mode, c.to) << c.from << " " << c.step;
        EXPECT_EQ(Front_CODE_INPUT_window_is_in_MODE(c.to), 1);
    }
}

TEST_F(LegacyWindow, ClosingAsksToSaveOnlyUnsavedChanges)
{
    auto& prompts = testsupport::scriptedPrompts();
    const std::size_t asked = prompts.shown().size();
    EXPECT_TRUE(Dispose_Window_with_Save_Dialog_Check(*window));
    EXPECT_EQ(prompts.shown().size(), asked) << "nothing unsaved: no question";
    window->c_window_modified = 1;
    prompts.queueAnswer(2);   // Cancel
    EXPECT_FALSE(Dispose_Window_with_Save_Dialog_Check(*window));
    prompts.queueAnswer(1);   // No
    EXPECT_TRUE(Dispose_Window_with_Save_Dialog_Check(*window));
    EXPECT_EQ(prompts.shown().size(), asked + 2);
}

// ---- Drawing ----

TEST_F(LegacyWindow, TypeMarksSitInTheCornerOfPlainButtonsAndInTheMiddleOfPictures)
{
    const CGRect r = CGRectMake(0, 0, 100, 40);   // y up: the top edge is at 40
    struct Case {
        const char* what;
        SInt32 type, plain;
        CGPoint centre;
        CGFloat half;
    };
    const Case cases[] = {
        {"plain code", kCodeButtonType, 1, {8, 32}, 8},
        {"plain label", kLabelButtonType, 1, {93, 33}, 7},
        {"plain inactive", kInactiveButtonType, 1, {92, 32}, 8},
        {"pasted label", kLabelButtonType, 0, {50, 20}, 7},
    };
    const SInt32 n = add("B");
    for (const Case& c : cases) {
        Click_Object_class__& b = *window->button(n);
        b.c_object_type = c.type;
        b.c_old_button_flags = c.plain;
        const CodeButtonTypeMark mark = CODE_INPUT__Type_Mark_Place(b, r);
        EXPECT_EQ(mark.centre.x, c.centre.x) << c.what;
        EXPECT_EQ(mark.centre.y, c.centre.y) << c.what;
        EXPECT_EQ(mark.halfWidth, c.half) << c.what;
    }
    window->button(n)->c_old_button_flags = 0;
    EXPECT_EQ(CODE_INPUT__Type_Mark_Place(*window->button(n), CGRectMake(0, 0, 6, 40)).halfWidth, 3) << "narrow";
}

TEST_F(LegacyWindow, TextLinesAreNameHotkeyAndOutput)
{
    const SInt32 n = add("Pass");
    Click_Object_class__& b = *window->button(n);
    const auto texts = [&] {
        std::vector<std::string> found;
        for (const CodeButtonTextLine& line : CODE_INPUT__Button_Text_Lines(b))
            found.push_back(CFStringToUTF8(line.text.get()));
        return found;
    };
    EXPECT_EQ(texts(), std::vector<std::string>{"Pass"}) << "no hotkey";
    window->Assign_Key_Strokes_to_Click_Object(n, false, true, false, false, 'P', 35);
    b.c_display_output_ON = 1;
    const auto lines = texts();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], CFStringToUTF8(Get_Key_Strokes_STRING_for_Click_Object(b).get()));
    EXPECT_NE(lines[1].find('P'), std::string::npos) << lines[1];
    EXPECT_EQ(lines[2], "?") << "an empty output shows a question mark";
    b.c_object_type = kInactiveButtonType;
    b.c_name_visible = 0;
    EXPECT_EQ(texts(), std::vector<std::string>{"?"}) << "inactive buttons show no hotkey";
}

// ---- The ribbon ----

namespace {

Point ribbonCentre(Code_Input_class__& window, SInt32 number)
{
    const Rect r = CODE_INPUT__Ribbon_Button(window, number)->rect;
    return {static_cast<SInt16>((r.top + r.bottom) / 2), static_cast<SInt16>((r.left + r.right) / 2)};
}

}  // namespace

TEST(LegacyRibbon, TransparencyStepsStopAtTheirEnds)
{
    struct Case {
        SInt32 number;
        double from;
        bool secondary;
        double to;
    };
    const Case cases[] = {
        {kRibbonAlphaDown, 0.5, false, 0.45}, {kRibbonAlphaDown, 0.22, false, 0.2}, {kRibbonAlphaDown, 0.2, false, 0.2},
        {kRibbonAlphaDown, 0.9, true, 0.2},   {kRibbonAlphaUp, 0.5, false, 0.55},   {kRibbonAlphaUp, 0.97, false, 1.0},
        {kRibbonAlphaUp, 1.0, false, 1.0},    {kRibbonAlphaUp, 0.3, true, 1.0},     {kRibbonCode, 0.6, false, 0.6},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(CODE_INPUT__Stepped_Alpha(c.number, c.from, c.secondary), c.to, 1e-9)
            << c.number << " from " << c.from << (c.secondary ? " secondary" : "");
}

TEST(LegacyRibbon, ModeButtonsShowTheMode)
{
    struct Case {
        SInt32 mode;
        bool capture, code, edit;
    };
    const Case cases[] = {
        {kCodingModeCapture, true, false, false},
        {kCodingModeCode, false, true, false},
        {kCodingModeEdit, false, false, true},
        {kCodingModeLabel, false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CODE_INPUT__Ribbon_Button_Is_On(kRibbonCapture, c.mode), c.capture) << c.mode;
        EXPECT_EQ(CODE_INPUT__Ribbon_Button_Is_On(kRibbonCode, c.mode), c.code) << c.mode;
        EXPECT_EQ(CODE_INPUT__Ribbon_Button_Is_On(kRibbonEdit, c.mode), c.edit) << c.mode;
    }
    EXPECT_FALSE(CODE_INPUT__Ribbon_Button_Is_On(kRibbonEnter, kCodingModeCode));
}

TEST_F(LegacyWindow, RibbonButtonsLieInTheRibbonWithoutOverlapping)
{
    const std::vector<CodeInputRibbonButton>& buttons = window->c_ribbon_buttons;
    ASSERT_EQ(buttons.size(), 11u);
    for (const CodeInputRibbonButton& b : buttons) {
        EXPECT_GE(b.rect.top, 0);
        EXPECT_LE(b.rect.bottom, kCodeInputRibbonHeight - 30) << b.number << " leaves room for its title";
        EXPECT_EQ(CODE_INPUT__Ribbon_Button_At(*window, ribbonCentre(*window, b.number))->number, b.number);
    }
    // Left to right, neither pictures nor titles touch.
    double lastRight = 0;
    for (const CodeInputRibbonButton& b : buttons) {
        if (!b.title)
            continue;
        const double centre = (b.rect.left + b.rect.right) / 2.0;
        const double half = std::max<double>(b.rect.right - b.rect.left, CODE_INPUT__Ribbon_Title_Width(b.title)) / 2;
        EXPECT_GT(centre - half, lastRight) << b.number;
        lastRight = centre + half;
    }
    EXPECT_EQ(CODE_INPUT__Ribbon_Button_At(*window, {kCodeInputRibbonHeight + 5, 40}), nullptr)
        << "below the ribbon is the button area";
}

// Each click on a ribbon button, with what it leaves: the mode, the down button, its instances,
// its output text and the window's transparency.
TEST_F(LegacyWindow, RibbonClicksActByButton)
{
    struct Case {
        const char* what;
        SInt32 startMode;
        SInt32 number;
        UInt32 modifiers;
        SInt32 mode;
        SInt32 stillDown;
        size_t coded;
        bool outputKept;
        double alpha;
        bool grabberRecords;
    };
    const Case cases[] = {
        {"Edit", kCodingModeCode, kRibbonEdit, 0, kCodingModeEdit, 0, 1, true, 1.0, false},
        {"Code from label mode", kCodingModeLabel, kRibbonCode, 0, kCodingModeCode, 0, 0, true, 1.0, false},
        {"Enter (TAB)", kCodingModeCode, kRibbonEnter, 0, kCodingModeCode, 0, 1, true, 1.0, false},
        {"Clear (ESC)", kCodingModeCode, kRibbonClear, 0, kCodingModeCode, 0, 0, true, 1.0, false},
        {"Option Clear (ESC)", kCodingModeCode, kRibbonClear, optionKey, kCodingModeCode, 1, 0, false, 1.0, false},
        {"Capture while a grabber records does nothing", kCodingModeCode, kRibbonCapture, 0, kCodingModeCode, 1, 0, true, 1.0, true},
        {"Keys acts only while held", kCodingModeCode, kRibbonKeys, 0, kCodingModeCode, 1, 0, true, 1.0, false},
        {"transparency down", kCodingModeCode, kRibbonAlphaDown, 0, kCodingModeCode, 1, 0, true, 0.95, false},
        {"transparency to its least", kCodingModeCode, kRibbonAlphaDown, controlKey, kCodingModeCode, 1, 0, true, 0.2, false},
    };
    NSWindow::fromWindowRef(window->c_window)->orderFront();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        while (window->Nu_Objects() > 0) {
            window->button(1)->c_visible = 0;
            window->Delete_Hidden_Objects();
        }
        window->c_alpha = 1.0;
        const SInt32 a = add(c.what);   // each case codes its own row
        window->c_window_modified = 0;
        window->button(a)->c_display_output_cfMut =
            CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, CFSTR("out")));
        window->c_coding_mode = kCodingModeCode;
        at(1.0);
        press(a);
        window->c_coding_mode = c.startMode;
        at(3.0);
        g_CAPTURING = c.grabberRecords ? 1 : 0;
        EXPECT_EQ(window->Handle_Click_In_Ribbon(ribbonCentre(*window, c.number), c.modifiers), 0);
        g_CAPTURING = 0;
        EXPECT_EQ(window->c_coding_mode, c.mode);
        EXPECT_EQ(window->button(a)->c_selection_State, c.stillDown);
        EXPECT_EQ(instances(c.what).size(), c.coded);
        EXPECT_EQ(window->button(a)->c_display_output_cfMut.get() != nullptr, c.outputKept);
        EXPECT_NEAR(window->c_alpha, c.alpha, 1e-9);
        EXPECT_EQ(window->c_window_modified, c.alpha != 1.0 ? 1 : 0);
    }
}

TEST_F(LegacyWindow, ResetUndoesTheLastCode)
{
    const SInt32 a = add("A");
    NSWindow::fromWindowRef(window->c_window)->makeKeyAndOrderFront();
    at(1.0);
    press(a);
    at(2.0);
    press(a);
    ASSERT_EQ(instances("A").size(), 1u);
    window->Handle_Click_In_Ribbon(ribbonCentre(*window, kRibbonReset), 0);
    EXPECT_TRUE(instances("A").empty());
    EXPECT_EQ(window->button(a)->c_selection_State, 1);
}

// ---- Free-text entry windows ----

namespace {

class LegacyFreeText : public LegacyWindow {
protected:
    ~LegacyFreeText() override
    {
        for (WindowRef w = GetWindowList(); w;) {
            WindowRef next = GetNextWindow(w);
            if (MLTE_Free_Text_entry_Window_class__::of(w))
                NSWindow::fromWindowRef(w)->close();
            w = next;
        }
    }
    static MLTE_Free_Text_entry_Window_class__* entry(WindowRef window) { return MLTE_Free_Text_entry_Window_class__::of(window); }
    static MLTE_Free_Text_entry_Window_class__* anyEntry()
    {
        for (WindowRef w = GetWindowList(); w; w = GetNextWindow(w))
            if (entry(w))
                return entry(w);
        return nullptr;
    }
    std::string transcriptionOfFirst(const char* rowName) const
    {
        KQTimelineRowWrapper* row = wrapper_->rowWithName(legacyText(rowName).get());
        KQTimelineInstanceWrapper* instance = row && row->instanceCount() ? row->instanceAtIndex(0) : nullptr;
        NSString* text = instance ? instance->transcription() : nullptr;
        return text ? CFStringToUTF8(text) : std::string();
    }
};

}  // namespace

TEST_F(LegacyFreeText, LiveNotesLinkToTheCodePressedLastAndItsInstanceTakesTheirText)
{
    const SInt32 pass = add("Pass"), shot = add("Shot");
    window->button(add("Wing", kLabelButtonType))->c_last_press_secs = 1e12;   // labels are never linked
    NSWindow::fromWindowRef(window->c_window)->setTitle(CFSTR("Match codes"));
    NSWindow::fromWindowRef(window->c_window)->makeKeyAndOrderFront();
    at(1.0);
    press(pass);
    at(2.0);
    press(shot);
    ASSERT_EQ(1, Create_Code_Note_Entry_Window());
    MLTE_Free_Text_entry_Window_class__* notes = anyEntry();
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(CFStringToUTF8(NSWindow::fromWindowRef(notes->window())->title()), "Match codes: Shot");
    EXPECT_EQ(notes->c_linked_window, window->c_window);
    EXPECT_EQ(notes->c_button_unique_id, window->button(shot)->c_unique_ID);

    notes->textView()->setString(CFSTR("far\tpost"));
    at(3.0);
    press(shot);
    EXPECT_EQ(transcriptionOfFirst("Shot"), "farpost");
    EXPECT_EQ(transcriptionOfFirst("Pass"), "");
    EXPECT_EQ(CFStringGetLength(notes->textView()->string()), 0) << "the text went to the instance";
}

TEST_F(LegacyFreeText, ClosingOrReturnHandsTheTextToTheButtonAfterWhatItHolds)
{
    const SInt32 pass = add("Pass");
    at(1.0);
    press(pass);
    WindowRef first = FREE_TEXT__Create_New_Edit_Window__801(false);
    ASSERT_TRUE(entry(first));
    EXPECT_EQ(FREE_TEXT__Create_New_Edit_Window__801(true), first) << "reused for the same button";
    entry(first)->textView()->setString(CFSTR("one"));
    NSWindow::fromWindowRef(first)->close();

    WindowRef second = FREE_TEXT__Create_New_Edit_Window__801(true);
    ASSERT_TRUE(entry(second));
    NSTextView* text = entry(second)->textView();
    for (const char* typed : {"two", "two\n"}) {   // then Return
        text->setString(legacyText(typed).get());
        text->setSelectedRange(CFRangeMake(CFStringGetLength(text->string()), 0));
        text->textDidChange()();
    }
    EXPECT_FALSE(entry(second)) << "Return closed the window";

    at(2.0);
    press(pass);
    EXPECT_EQ(transcriptionOfFirst("Pass"), "one  two");
}

TEST_F(LegacyFreeText, WithoutAPressedCodeTheWindowIsUnlinkedAndItsTextGoesNowhere)
{
    const SInt32 pass = add("Pass");
    WindowRef notes = FREE_TEXT__Create_New_Edit_Window__801(false);
    ASSERT_TRUE(entry(notes));
    EXPECT_EQ(entry(notes)->c_linked_window, nullptr);
    EXPECT_EQ(CFStringToUTF8(NSWindow::fromWindowRef(notes)->title()), "Unlinked live transcription");
    entry(notes)->textView()->setString(CFSTR("lost"));
    NSWindow::fromWindowRef(notes)->close();
    at(1.0);
    press(pass);
    at(2.0);
    press(pass);
    EXPECT_EQ(transcriptionOfFirst("Pass"), "");
}

TEST_F(LegacyWindow, DevelopmentCommandsRenameByTypeAndNumberAndGiveEveryButtonAnOutput)
{
    add("Pass");
    add("Wing", kLabelButtonType);
    add("Side", kGroupLabelButtonType);
    add("Heading", kInactiveButtonType);
    EXPECT_EQ(Code_Input__Rename_objects_according_to_layer(), 0);
    std::vector<std::string> names;
    for (SInt32 i = 1; i <= window->Nu_Objects(); ++i)
        names.push_back(CFStringToUTF8(window->button(i)->primaryName()));
    EXPECT_EQ(names, (std::vector<std::string>{"Code 1", "Label 2", "Group 3", "Heading"}));
    EXPECT_EQ(window->c_window_modified, 1);

    EXPECT_EQ(Add_dummy_outputs_to_code_buttons(), 0);
    for (SInt32 i = 1; i <= window->Nu_Objects(); ++i)
        EXPECT_EQ(CFStringToUTF8(window->button(i)->c_display_output_cfMut.get()), "testings a long one");
}

TEST_F(LegacyWindow, TheProfileCountsButtonsByTypeAndListsEachButtonsLinks)
{
    EXPECT_EQ(CODE_INPUT__Profile_Lines(*window),
              (std::vector<std::string>{"0 buttons; 0 hidden; 0 activation links, 0 exclusive links"}));
    add("Pass");
    add("Shot");
    add("Wing", kLabelButtonType);
    add("");
    Store_Link_Choice_in_Button(*window, LinkKind::exclusive, 1, {false, false, false, false}, 2);
    Store_Link_Choice_in_Button(*window, LinkKind::activation, 1, {false, false, false, false}, 3);
    window->button(4)->c_object_type = 99;
    window->button(4)->c_visible = 0;
    window->button(3)->c_rect = Rect{10, 20, 30, 40};

    const std::vector<std::string> lines = CODE_INPUT__Profile_Lines(*window);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "4 buttons, 2 code, 1 label, 1 type 99; 1 hidden; 1 activation links, 2 exclusive links");
    EXPECT_EQ(lines[1].rfind("1 code \"Pass\" (", 0), 0u) << lines[1];
    EXPECT_NE(lines[1].find("activates [3] excludes [2]"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("activates [] excludes [1]"), std::string::npos) << lines[2];
    EXPECT_EQ(lines[3], "3 label \"Wing\" (20,10,40,30) activates [] excludes []");
    EXPECT_EQ(lines[4].rfind("4 type 99 \"\" (", 0), 0u) << lines[4];
    EXPECT_NE(lines[4].find(" hidden activates"), std::string::npos) << lines[4];
}

namespace {

SInt32 downButtons(const Code_Input_class__& window)
{
    SInt32 down = 0;
    for (SInt32 i = 1; i <= window.Nu_Objects(); ++i)
        down += window.button(i)->c_selection_State == 1;
    return down;
}

}  // namespace

// The simulation aid presses nothing without its Desktop flag or outside capture coding, and at most
// nine random buttons per call with both.
TEST_F(LegacyWindow, RandomPressesNeedTheFlagFileAndCaptureCoding)
{
    for (int i = 0; i < 40; ++i)
        add("Code");
    window->c_coding_mode = kCodingModeCapture;
    CODE_INPUT__Randomly_Fire_buttons__Reset();
    CODE_INPUT__Randomly_Fire_buttons();
    EXPECT_EQ(0, downButtons(*window)) << "no flag file";

    const std::filesystem::path flags = std::filesystem::path(std::getenv("HOME")) / "Desktop" / "FLAGS";
    std::filesystem::create_directories(flags);
    std::ofstream(flags / "<SIMULATE_CODE_BUTTON_PRESSES>") << "";
    CODE_INPUT__Randomly_Fire_buttons();
    EXPECT_EQ(0, downButtons(*window)) << "the flag is looked for once";

    CODE_INPUT__Randomly_Fire_buttons__Reset();
    window->c_coding_mode = kCodingModeCode;
    CODE_INPUT__Randomly_Fire_buttons();
    EXPECT_EQ(0, downButtons(*window)) << "not capture coding";

    window->c_coding_mode = kCodingModeCapture;
    at(3.0);
    CODE_INPUT__Randomly_Fire_buttons();
    std::filesystem::remove_all(flags);
    CODE_INPUT__Randomly_Fire_buttons__Reset();
    EXPECT_GT(downButtons(*window), 0);
    EXPECT_LE(downButtons(*window), 9);
}
