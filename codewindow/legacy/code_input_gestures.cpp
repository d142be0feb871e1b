#include "codewindow/legacy/code_input_gestures.h"
#include "codewindow/legacy/code_input_tree_rename.h"

#include "model/capture/legacy_capture_state.h"
#include "codewindow/legacy/code_input_coding.h"
#include "codewindow/legacy/code_input_editing.h"
#include "codewindow/legacy/code_input_ribbon.h"
#include "core/time.h"
#include "ui/undo_dispatcher.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr SInt32 kLockDistance = 9;
constexpr SInt32 kNewButtonDistance = 11;
constexpr SInt32 kRibbonDropMargin = 10;
constexpr RGBColor kNewButtonColour{55000, 55000, 55000};

SInt32 distance(Point a, Point b) { return std::abs(a.h - b.h) + std::abs(a.v - b.v); }

Rect normalised(Point a, Point b)
{
    return {std::min(a.v, b.v), std::min(a.h, b.h), std::max(a.v, b.v), std::max(a.h, b.h)};
}

Rect shifted(Rect r, SInt32 dh, SInt32 dv)
{
    return {SInt16(r.top + dv), SInt16(r.left + dh), SInt16(r.bottom + dv), SInt16(r.right + dh)};
}

bool coding(SInt32 mode) { return mode == kCodingModeCode || mode == kCodingModeLabel || mode == kCodingModeCapture; }

void setRibbonPressed(Code_Input_class__& window, SInt32 number, bool pressed)
{
    if (CodeInputRibbonButton* button = CODE_INPUT__Ribbon_Button(window, number))
        button->pressed = pressed;
}

}  // namespace

CodeInputGesture::CodeInputGesture(Code_Input_class__& window, WindowActions actions)
    : window_(window), actions_(std::move(actions))
{
}

void CodeInputGesture::mouseDown(const CodeInputClick& click)
{
    kind_ = Kind::none;
    press_ = click;
    last_ = click.point;
    moved_ = false;
    ghost_ = {};
    if (click.point.v < window_.c_ribbon_height) {
        ribbonPress(click);
        return;
    }
    window_.c_lead_box_focused = 0;
    if (click.option && click.control) {
        Handle_Click_in_button_to_rename_using_visible_LABELS_TREE(window_, click.point);
        return;
    }
    if (click.control || click.secondary) {
        if (actions_.contextMenu)
            actions_.contextMenu(window_.Get_Code_Object_POINT_is_over(click.point));
        return;
    }
    if (coding(window_.c_coding_mode)) {
        Handle_Click_in_Display_Area_While_CODING_or_CAPTURING(window_, click.point);
        return;
    }
    editPress(click);
}

void CodeInputGesture::editPress(const CodeInputClick& click)
{
    button_ = window_.Get_Code_Object_POINT_is_over(click.point);
    if (button_ && click.option) {
        if (!click.command)
            window_.Set_Object_Selection_for_ALL_Objects(0);
        window_.button(button_)->c_selection_State = 1;
        kind_ = Kind::copy;
        window_.announceChange();
        return;
    }
    SInt32 edged = 0;
    if ((edge_ = CODE_INPUT__Edge_Under_Point(window_, click.point, button_, &edged)) != 0) {
        button_ = edged;
        startRect_ = CODE_INPUT__Window_Rect(window_, *window_.button(button_));
        kind_ = Kind::resize;
        return;
    }
    if (!button_) {
        window_.c_drag_select_Rect = {};
        if (!click.shift)
            window_.Set_Object_Selection_for_ALL_Objects(0);
        kind_ = Kind::band;
        window_.announceChange();
        return;
    }
    Click_Object_class__& b = *window_.button(button_);
    if (!click.command) {
        window_.Set_Object_Selection_for_ALL_Objects(0);
        b.c_selection_State = 1;
    }
    stateBefore_ = click.command ? b.c_selection_State : 1;
    if (click.command)
        b.c_selection_State = 1;
    kind_ = b.c_locked ? Kind::locked : Kind::move;
    window_.announceChange();
}

void CodeInputGesture::ribbonPress(const CodeInputClick& click)
{
    const CodeInputRibbonButton* ribbon = CODE_INPUT__Ribbon_Button_At(window_, click.point);
    if (!ribbon || ribbon->kind != 4 || ribbon->dimmed)
        return;
    const SInt32 number = ribbon->number;
    button_ = number;
    if (number == kRibbonLinks && (click.control || click.secondary)) {
        if (actions_.linksMenu)
            actions_.linksMenu();
        return;
    }
    setRibbonPressed(window_, number, true);
    if (number == kRibbonButton) {
        kind_ = Kind::newButton;
        window_.Set_Temp_display_Hilight_state_012_for_object_type(kCodeButtonType, 2);
        for (const SInt32 type : {kLabelButtonType, kGroupLabelButtonType, kInactiveButtonType})
            window_.Set_Temp_display_Hilight_state_012_for_object_type(type, 1);
    } else if (number == kRibbonKeys) {
        kind_ = Kind::keys;
        window_.Set_Show_Key_State_for_All_Objects(1);
    } else if (number == kRibbonLinks) {
        kind_ = Kind::links;
        savedHideLinks_ = window_.c_hide_links != 0;
        window_.c_hide_links = 0;
        window_.c_link_display_ON = 1;
    }
    window_.announceChange();
}

void CodeInputGesture::mouseDragged(Point point)
{
    const SInt32 dh = point.h - last_.h, dv = point.v - last_.v;
    if (dh == 0 && dv == 0)
        return;
    switch (kind_) {
    case Kind::move:
        if (!moved_) {
            Prepare_Undo(kUndoLegacyMove, window_.c_window);
            Memorize_All_Button_Positions(window_);
            moved_ = true;
        }
        Move_Selected_Objects_POSITION(window_, dh, dv);
        window_.c_window_modified = 1;
        break;
    case Kind::locked:
        window_.Set_Object_display_LOCK_pict(button_, distance(point, press_.point) >= kLockDistance ? 1 : 0);
        break;
    case Kind::band:
        window_.c_drag_select_Rect = normalised(press_.point, point);
        Select_and_Deselect_Objects_Inside_Outside_Drag_Select_Rect(window_, press_.shift);
        break;
    case Kind::resize: {
        Click_Object_class__& b = *window_.button(button_);
        if (!moved_) {
            Prepare_Undo(kUndoLegacyResize, window_.c_window);
            window_.c_undo_button = button_;
            b.c_memo_rect = startRect_;
            window_.c_window_modified = 1;
            moved_ = true;
        }
        CODE_INPUT__Set_Window_Rect(window_, button_, CODE_INPUT__Resized_Rect(startRect_, edge_, point));
        break;
    }
    case Kind::copy: {
        Rect bounds{};
        bool any = false;
        for (SInt32 i = 1; i <= window_.Nu_Objects(); ++i) {
            const Click_Object_class__& b = *window_.button(i);
            if (!b.c_visible || b.c_selection_State != 1)
                continue;
            const Rect r = CODE_INPUT__Window_Rect(window_, b);
            bounds = any ? Rect{std::min(bounds.top, r.top), std::min(bounds.left, r.left), std::max(bounds.bottom, r.bottom),
                                std::max(bounds.right, r.right)}
                         : r;
            any = true;
        }
        ghost_ = shifted(bounds, point.h - press_.point.h, point.v - press_.point.v);
        break;
    }
    case Kind::newButton:
        if (!g_CAPTURING && (ghost_.right > ghost_.left || distance(point, press_.point) >= kNewButtonDistance))
            ghost_ = {SInt16(point.v - kNewButtonHeight / 2), SInt16(point.h - kNewButtonWidth / 2),
                      SInt16(point.v - kNewButtonHeight / 2 + kNewButtonHeight),
                      SInt16(point.h - kNewButtonWidth / 2 + kNewButtonWidth)};
        break;
    default: return;
    }
    last_ = point;
    window_.announceChange();
}

void CodeInputGesture::mouseUp(Point point)
{
    const Kind kind = kind_;
    kind_ = Kind::none;
    switch (kind) {
    case Kind::move:
    case Kind::locked: finishMove(); break;
    case Kind::band: window_.c_drag_select_Rect = {}; break;
    case Kind::copy: dropCopies(point); break;
    case Kind::newButton: dropNewButton(); break;
    case Kind::keys:
    case Kind::links: endHeld(); break;
    default: break;
    }
    ghost_ = {};
    window_.announceChange();
}

void CodeInputGesture::finishMove()
{
    Click_Object_class__* b = window_.button(button_);
    if (!b)
        return;
    b->c_show_lock_pict = 0;
    if (press_.command && !moved_)
        b->c_selection_State = stateBefore_ == 0 ? 1 : 0;
    if (moved_)
        Move_Objects_POSITION_back_from_origin(window_, true);
    const bool editor = actions_.editorOpen && actions_.editorOpen();
    if ((editor || press_.doubleClick) && !press_.shift && actions_.editButton)
        actions_.editButton(button_);
    if (b->c_selection_State == 1)
        b->c_last_press_secs = SecondsN();
}

void CodeInputGesture::dropCopies(Point point)
{
    Point targetPoint = point;
    Code_Input_class__* target = actions_.dropTarget ? actions_.dropTarget(point, &targetPoint) : nullptr;
    if (!target)
        return;
    const SInt32 dh = window_.c_horizontal_offset - target->c_horizontal_offset + (targetPoint.h - press_.point.h);
    const SInt32 dv = window_.c_vertical_offset + window_.c_ribbon_height - target->c_vertical_offset -
                      target->c_ribbon_height + (targetPoint.v - press_.point.v);
    Copy_All_Seclected_Code_Input_Objects_Between_Windows(window_.c_window, target->c_window, dh, dv);
}

void CodeInputGesture::dropNewButton()
{
    for (const SInt32 type : {kCodeButtonType, kLabelButtonType, kGroupLabelButtonType, kInactiveButtonType})
        window_.Set_Temp_display_Hilight_state_012_for_object_type(type, 0);
    setRibbonPressed(window_, kRibbonButton, false);
    if (ghost_.right > ghost_.left && ghost_.top > window_.c_ribbon_height - kRibbonDropMargin) {
        window_.Delete_Hidden_Objects();
        Add_Simple_Code_Input_Button(window_, CFSTR(""), ghost_, kNewButtonColour, kCodeButtonType, 1);
    }
}

void CodeInputGesture::endHeld()
{
    window_.Set_Show_Key_State_for_All_Objects(0);
    if (window_.c_link_display_ON) {
        window_.c_link_display_ON = 0;
        window_.c_hide_links = savedHideLinks_ ? 1 : 0;
    }
    setRibbonPressed(window_, button_, false);
}
