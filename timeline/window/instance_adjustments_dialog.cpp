#include "timeline/window/instance_adjustments_dialog.h"

#include "core/text/numbers_text.h"
#include "core/text/translated_message.h"
#include "core/text/translation.h"
#include "core/window_services.h"
#include "core/window_types.h"
#include "platform/appkit/views/panel.h"
#include "platform/appkit/views/view.h"
#include "platform/appkit/views/window_frame_autosave.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "timeline/window/rows_on_screen.h"
#include "ui/controls/default_button.h"
#include "ui/windows/front_windows.h"
#include "ui/dialogs/messages.h"
#include "ui/windows/window_registry.h"

#include <charconv>
#include <string>

double g_PREFERENCE_Adjust_Instances__MARK_IN_secs = 0.0;
double g_PREFERENCE_Adjust_Instances__MARK_OUT_secs = 0.0;
double g_PREFERENCE_Adjust_Instances__SLIDE_INSTANCES_secs = 0.0;
SInt32 g_PREFERENCE_Adjust_Instances__MARK_IN_menu_Item = 2;
SInt32 g_PREFERENCE_Adjust_Instances__MARK_OUT_menu_Item = 1;
SInt32 g_PREFERENCE_Adjust_Instances__MARK_IN_checkbox = 1;
SInt32 g_PREFERENCE_Adjust_Instances__MARK_OUT_checkbox = 1;
SInt32 g_PREFERENCE_Adjust_Instances__SLIDE_INSTANCES_checkbox = 1;
UInt8 gPreferenceAdjustInstancesMergeOverlappingInstances = 1;

namespace {

constexpr CGFloat kWidth = 500;
constexpr CGFloat kHeight = 210;
constexpr CGFloat kLeft = 20;
constexpr CGFloat kPopupLeft = kLeft + 35;
constexpr CGFloat kPopupWidth = 190;
constexpr CGFloat kFieldLeft = kPopupLeft + kPopupWidth + 20;
constexpr CGFloat kFieldWidth = 100;
constexpr SInt32 kSubtract = 2;
constexpr SInt32 kDecimals = 5;
constexpr CGFloat kTextDrop = 3;   // texts sit this much lower than the controls of their row

// The row's top edge for a row that lies `top` pixels below the content's top.
CGFloat rowBottom(CGFloat top, CGFloat height)
{
    return kHeight - top - height;
}

template <typename Control>
Control* added(NSView* parent, Control* control)
{
    parent->addSubview(control);
    control->release();
    return control;
}

NSButton* addCheckbox(NSView* parent, CGFloat top, NSResponder* target, SInt32 on)
{
    auto* box = added(parent, new NSButton(NSMakeRect(kLeft, rowBottom(top, 20), 20, 20)));
    box->setButtonType(NSButtonTypeSwitch);
    box->setTitle(CFSTR(""));
    box->setState(on ? NSControlStateValueOn : NSControlStateValueOff);
    box->setTarget(target);
    box->setAction(CFSTR("checkChanged:"));
    return box;
}

NSTextField* addText(NSView* parent, CFStringRef text, NSRect frame)
{
    auto* label = added(parent, new NSTextField(frame));
    label->setStringValue(translatedMessage(text).get());
    label->setEditable(false);
    label->setSelectable(false);
    label->setBezeled(false);
    label->setDrawsBackground(false);
    return label;
}

// A seconds field at the row, showing the value, with "seconds" after it.
NSTextField* addSeconds(NSView* parent, CGFloat top, double value)
{
    auto* field = added(parent, new NSTextField(NSMakeRect(kFieldLeft, rowBottom(top, 22), kFieldWidth, 22)));
    field->setStringValue(CFRef<CFStringRef>::adopt(Double_to_cfStr_strip_training_zeros(value, kDecimals)).get());
    addText(parent, CFSTR("seconds"), NSMakeRect(kFieldLeft + kFieldWidth + 8, rowBottom(top + kTextDrop, 20), 80, 20));
    return field;
}

NSPopUpButton* addSignMenu(NSView* parent, CFStringRef title, CGFloat top, SInt32 item)
{
    addText(parent, title, NSMakeRect(kPopupLeft, rowBottom(top + kTextDrop, 20), 80, 20));
    auto* popup = added(parent, new NSPopUpButton(NSMakeRect(kPopupLeft + 80, rowBottom(top, 24), kPopupWidth - 80, 24), false));
    popup->addItemWithTitle(translatedMessage(CFSTR("add")).get());
    popup->addItemWithTitle(translatedMessage(CFSTR("subtract")).get());
    popup->selectItemAtIndex(item == kSubtract ? 1 : 0);
    return popup;
}

// The number at the start of the field's text (a decimal point, never a comma); 0 when none.
double secondsIn(NSTextField* field)
{
    const std::string text = CFStringToUTF8(field->stringValue());
    const char* first = text.c_str();
    while (*first == ' ')
        ++first;
    if (*first == '+')
        ++first;
    double value = 0;
    const auto [end, error] = std::from_chars(first, text.c_str() + text.size(), value);
    return error == std::errc() ? value : 0;
}

bool isOn(const NSButton* box)
{
    return box->state() == NSControlStateValueOn;
}

SInt32 signItem(const NSPopUpButton* menu)
{
    return static_cast<SInt32>(menu->indexOfSelectedItem() + 1);
}

}  // namespace

Floating_Dialog_INSTANCE_ADJUSTMENTS__* Floating_Dialog_INSTANCE_ADJUSTMENTS__::open()
{
    return dynamic_cast<Floating_Dialog_INSTANCE_ADJUSTMENTS__*>(Floating_Dialog_of_Variation(FLOATING_DIALOG_INSTANCE_ADJUSTMENTS));
}

Floating_Dialog_INSTANCE_ADJUSTMENTS__::Floating_Dialog_INSTANCE_ADJUSTMENTS__()
{
    colour = {50000, 50000, 50000};
    variation = FLOATING_DIALOG_INSTANCE_ADJUSTMENTS;
    NSWindowController::window();
}

void Floating_Dialog_INSTANCE_ADJUSTMENTS__::loadWindow()
{
    auto* panel = new KQReturnPressesDefaultButton<NSPanel>(
        NSMakeRect(0, 0, kWidth, kHeight),
        NSWindowStyleMaskTitled | NSWindowStyleMaskClosable | NSWindowStyleMaskUtilityWindow);
    panel->setReleasedWhenClosed(false);
    panel->setTitle(translatedMessage(CFSTR("Instance adjustments")).get());
    auto* content = new NSView(NSMakeRect(0, 0, kWidth, kHeight));
    NSWindow_setContentView(panel, content);
    content->release();

    start_checkbox = addCheckbox(content, 20, this, g_PREFERENCE_Adjust_Instances__MARK_IN_checkbox);
    start_sign_menu = addSignMenu(content, CFSTR("Start time"), 18, g_PREFERENCE_Adjust_Instances__MARK_IN_menu_Item);
    start_field = addSeconds(content, 18, g_PREFERENCE_Adjust_Instances__MARK_IN_secs);
    end_checkbox = addCheckbox(content, 50, this, g_PREFERENCE_Adjust_Instances__MARK_OUT_checkbox);
    end_sign_menu = addSignMenu(content, CFSTR("End time"), 48, g_PREFERENCE_Adjust_Instances__MARK_OUT_menu_Item);
    end_field = addSeconds(content, 48, g_PREFERENCE_Adjust_Instances__MARK_OUT_secs);
    nudge_checkbox = addCheckbox(content, 80, this, g_PREFERENCE_Adjust_Instances__SLIDE_INSTANCES_checkbox);
    addText(content, CFSTR("Nudge instances"), NSMakeRect(kPopupLeft, rowBottom(80 + kTextDrop, 20), kPopupWidth, 20));
    nudge_field = addSeconds(content, 78, g_PREFERENCE_Adjust_Instances__SLIDE_INSTANCES_secs);
    merge_checkbox = addCheckbox(content, 110, this, gPreferenceAdjustInstancesMergeOverlappingInstances);
    addText(content, CFSTR("Merge overlapping instances"), NSMakeRect(kPopupLeft, rowBottom(110 + kTextDrop, 20), 300, 20));

    adjust_button = added(content, new NSButton(NSMakeRect(kWidth - 20 - 100, 15, 100, 28)));
    adjust_button->setTitle(translatedMessage(CFSTR("Adjust")).get());
    adjust_button->setKeyEquivalent(CFSTR("\r"));
    adjust_button->setTarget(this);
    adjust_button->setAction(CFSTR("adjust:"));
    close_button = added(content, new NSButton(NSMakeRect(kWidth - 20 - 100 - 30 - 100, 15, 100, 28)));
    close_button->setTitle(translatedMessage(CFSTR("Close")).get());
    close_button->setTarget(this);
    close_button->setAction(CFSTR("close:"));

    Floating_Dialog_Take_Panel(this, this, this, panel);
    panel->setInitialFirstResponder(start_field);
    Activate_Deactivate_Controls_for_Context();
}

void Floating_Dialog_INSTANCE_ADJUSTMENTS__::windowWillClose(NSWindow* closing)
{
    Floating_Dialog_Window_Will_Close(this, this, closing);
}

bool Floating_Dialog_INSTANCE_ADJUSTMENTS__::tryToPerform_with(CFStringRef action, NSObject*)
{
    if (CFEqual(action, CFSTR("adjust:"))) {
        Activate_Deactivate_Controls_for_Context();
        Handle_button_click__ADJUST();
    } else if (CFEqual(action, CFSTR("close:"))) {
        close();
    } else if (CFEqual(action, CFSTR("checkChanged:"))) {
        Activate_Deactivate_Controls_for_Context();
    } else {
        return false;
    }
    return true;
}

void Floating_Dialog_INSTANCE_ADJUSTMENTS__::Activate_Deactivate_Controls_for_Context()
{
    if (!start_checkbox)
        return;
    start_sign_menu->setEnabled(isOn(start_checkbox));
    start_field->setEnabled(isOn(start_checkbox));
    end_sign_menu->setEnabled(isOn(end_checkbox));
    end_field->setEnabled(isOn(end_checkbox));
    nudge_field->setEnabled(isOn(nudge_checkbox));
    adjust_button->setEnabled(isOn(start_checkbox) || isOn(end_checkbox) || isOn(nudge_checkbox));
}

void Floating_Dialog_INSTANCE_ADJUSTMENTS__::Handle_button_click__ADJUST()
{
    if (!start_checkbox)
        return;
    // The change of one edge: the seconds of its field (remembered), negative for "subtract".
    const auto change = [](NSButton* box, NSTextField* field, NSPopUpButton* sign, double& remembered) {
        if (!isOn(box))
            return 0.0;
        remembered = secondsIn(field);
        return signItem(sign) == kSubtract ? -remembered : remembered;
    };
    double start = change(start_checkbox, start_field, start_sign_menu, g_PREFERENCE_Adjust_Instances__MARK_IN_secs);
    double end = change(end_checkbox, end_field, end_sign_menu, g_PREFERENCE_Adjust_Instances__MARK_OUT_secs);
    if (isOn(nudge_checkbox)) {
        g_PREFERENCE_Adjust_Instances__SLIDE_INSTANCES_secs = secondsIn(nudge_field);
        start += g_PREFERENCE_Adjust_Instances__SLIDE_INSTANCES_secs;
        end += g_PREFERENCE_Adjust_Instances__SLIDE_INSTANCES_secs;
    }
    WindowRef front = Front_Window_Of_Type(TIMELINE_WINDOW);
    Time_Line__* timeline = front ? Class_TiLi(front) : nullptr;
    if (!timeline) {
        Msg(PSTR("Could not find a Timeline window."));
        return;
    }
    gPreferenceAdjustInstancesMergeOverlappingInstances = isOn(merge_checkbox) ? 1 : 0;
    const SInt32 moved = timeline->Adjust_selected_Instance_times(start, end, gPreferenceAdjustInstancesMergeOverlappingInstances);
    if (moved > 0 && (start != 0 || end != 0))
        timeline->set_changed_since_save(1);
    if (moved == 0)
        Msg(PSTR("Please select some instances to adjust."));
    Draw_Visible_Code_Rows_and_Categories(*timeline);
    g_PREFERENCE_Adjust_Instances__MARK_IN_menu_Item = signItem(start_sign_menu);
    g_PREFERENCE_Adjust_Instances__MARK_OUT_menu_Item = signItem(end_sign_menu);
    g_PREFERENCE_Adjust_Instances__MARK_IN_checkbox = isOn(start_checkbox) ? 1 : 0;
    g_PREFERENCE_Adjust_Instances__MARK_OUT_checkbox = isOn(end_checkbox) ? 1 : 0;
    g_PREFERENCE_Adjust_Instances__SLIDE_INSTANCES_checkbox = isOn(nudge_checkbox) ? 1 : 0;
}

SInt32 Create_Instance_adjustments_Dialog()
{
    auto* dialog = Floating_Dialog_Bring_Forward_or_Create<Floating_Dialog_INSTANCE_ADJUSTMENTS__>(FLOATING_DIALOG_INSTANCE_ADJUSTMENTS);
    if (!dialog)
        return 0;
    NSWindow* window = dialog->NSWindowController::window();
    NSWindow_center(window);
    window->makeKeyAndOrderFront();
    dialog->start_field->selectText(nullptr);
    return 0;
}
