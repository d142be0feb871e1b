// The timeline settings sheet, built in code.
#include "timeline/window/timeline_settings_sheet.h"

#include "core/window_types.h"
#include "platform/appkit/views/view.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "timeline/window/timeline_window_state.h"
#include "ui/cocoa_translation.h"
#include "ui/controls/default_button.h"
#include "ui/dialogs/messages.h"
#include "ui/named_actions.h"
#include "ui/windows/play_head_line_window.h"
#include "ui/windows/window_registry.h"

#include <algorithm>
#include <string>

namespace {

constexpr CGFloat kWidth = 340;
constexpr CGFloat kHeight = 264;
constexpr CGFloat kLeft = 20;
constexpr CGFloat kLine = 26;
constexpr SInt32 kLinesItems = 21;   // "0" to "20"

enum : SInt32 {
    kMergeRows = 1,
    kSequentialRows = 2,
    kSelectionOrder = 3,
};

NSInteger stateOf(bool on)
{
    return on ? NSControlStateValueOn : NSControlStateValueOff;
}

bool isOn(const NSButton* button)
{
    return button->state() == NSControlStateValueOn;
}

NSButton* addButton(NSView* parent, Timeline__Settings__* target, NSButtonType type, CFStringRef title,
                    CFStringRef action, CGFloat x, CGFloat y)
{
    auto* button = new NSButton(NSMakeRect(x, y, kWidth - x - kLeft, 22));
    button->setButtonType(type);
    button->setTitle(title);
    button->setTarget(target);
    button->setAction(action);
    parent->addSubview(button);
    button->release();
    return button;
}

}  // namespace

Timeline__Settings__::Timeline__Settings__()
{
    window();
}

Timeline__Settings__::~Timeline__Settings__()
{
    if (c_settings_nsWindow_nib && c_settings_nsWindow_nib->delegate() == this)
        c_settings_nsWindow_nib->setDelegate(nullptr);
}

void Timeline__Settings__::loadWindow()
{
    auto* sheet = new KQReturnPressesDefaultButton<NSWindow>(NSMakeRect(0, 0, kWidth, kHeight),
                                                             NSWindowStyleMaskTitled);
    sheet->setReleasedWhenClosed(false);
    sheet->setTitle(CFSTR("Timeline settings"));
    auto* content = new NSView(NSMakeRect(0, 0, kWidth, kHeight));
    NSWindow_setContentView(sheet, content);
    content->release();

    CGFloat y = kHeight - 20 - kLine;
    c_button_outlet_MERGE_ROWS =
        addButton(content, this, NSButtonTypeRadio, CFSTR("Merge rows"), CFSTR("button_action_MERGE_ROWS:"), kLeft, y);
    c_button_outlet_SEQUENTIAL_ROWS = addButton(content, this, NSButtonTypeRadio, CFSTR("Sequential rows"),
                                                CFSTR("button_action_SEQUENTIAL_ROWS:"), kLeft, y -= kLine);
    c_button_outlet_SELECTION_ORDER = addButton(content, this, NSButtonTypeRadio, CFSTR("Selection order"),
                                                CFSTR("button_action_SELECTION_ORDER:"), kLeft, y -= kLine);
    c_button_outlet_OVERLAY_TEXT = addButton(content, this, NSButtonTypeSwitch, CFSTR("Overlay text"),
                                             CFSTR("button_action_OVERLAY_TEXT:"), kLeft, y -= kLine + 8);
    c_button_outlet_APPEND_SLOW = addButton(content, this, NSButtonTypeSwitch, CFSTR("Append slow motion"),
                                            CFSTR("button_action_APPEND_SLOW:"), kLeft, y -= kLine);
    c_button_outlet_STATIC_TEXT = addButton(content, this, NSButtonTypeSwitch, CFSTR("Static text"),
                                            CFSTR("button_action_STATIC_TEXT:"), kLeft, y);
    c_button_outlet_INSTANCE_NOTES = addButton(content, this, NSButtonTypeSwitch, CFSTR("Instance notes"),
                                               CFSTR("button_action_INSTANCE_NOTES:"), kLeft, y -= kLine);

    y -= kLine;
    c_button_outlet_NOTES_LINES_TITLE = NSTextField::labelWithString(CFSTR("Lines of instance notes:"));
    c_button_outlet_NOTES_LINES_TITLE->setFrameOrigin(NSMakePoint(kLeft + 20, y + 3));
    content->addSubview(c_button_outlet_NOTES_LINES_TITLE);
    c_popup_button_outlet_instance_NOTES_LINES = new NSPopUpButton(NSMakeRect(220, y, 70, 24), false);
    c_popup_button_outlet_instance_NOTES_LINES->setTarget(this);
    c_popup_button_outlet_instance_NOTES_LINES->setAction(CFSTR("popup_button_action_instance_NOTES_LINES:"));
    content->addSubview(c_popup_button_outlet_instance_NOTES_LINES);
    c_popup_button_outlet_instance_NOTES_LINES->release();

    auto* ok = new NSButton(NSMakeRect(kWidth - kLeft - 80, 12, 80, 28));
    ok->setTitle(CFSTR("OK"));
    ok->setKeyEquivalent(CFSTR("\r"));
    ok->setTarget(this);
    ok->setAction(CFSTR("button_OK:"));
    content->addSubview(ok);
    ok->release();

    c_settings_nsWindow_nib = sheet;
    setWindow(sheet);
    sheet->release();   // the controller holds it
    awakeFromNib();
}

void Timeline__Settings__::awakeFromNib()
{
    c_settings_nsWindow_nib->setDelegate(this);
}

Timeline__Settings__* Timeline__Settings__::Open_on_Window(NSWindow* timelineWindow)
{
    auto* settings = new Timeline__Settings__;
    if (!settings->c_settings_nsWindow_nib || !NSWindow::isLive(timelineWindow)) {
        settings->release();
        return nullptr;
    }
    settings->c_timeline_ns_Window_copy = timelineWindow;
    settings->set_up_sheet_values();
    Translate_XB(settings->c_settings_nsWindow_nib);
    timelineWindow->beginSheet(settings->c_settings_nsWindow_nib);
    settings->c_settings_nsWindow_nib->setLevel(NSFloatingWindowLevel);
    return settings;
}

Time_Line__* Timeline__Settings__::timeline() const
{
    return timelineOfWindow(c_timeline_ns_Window_copy);
}

void Timeline__Settings__::fadePlayHeadLine(CGFloat alpha)
{
    if (Time_Line__* edited = timeline(); edited && edited->window_state().c_LINE_CURSOR__ns_Window)
        edited->window_state().c_LINE_CURSOR__ns_Window->setAlphaValue(alpha);
}

void Timeline__Settings__::set_up_sheet_values()
{
    Time_Line__* edited = timeline();
    if (!edited) {
        Msg(PSTR("Not a timeline!"));
        return;
    }
    c_button_outlet_OVERLAY_TEXT->setState(stateOf(edited->Settings__GET_state_OVERLAY_TEXT()));
    c_button_outlet_APPEND_SLOW->setState(stateOf(edited->Settings__GET_state_APPEND_SLOW()));
    c_button_outlet_STATIC_TEXT->setState(stateOf(edited->Settings__GET_state_STATIC_TEXT()));
    c_button_outlet_INSTANCE_NOTES->setState(stateOf(edited->Settings__GET_state_INSTANCE_NOTES_or_TEXT_TRACKS()));
    fadePlayHeadLine(0.5);
    c_button_outlet_STATIC_TEXT->setHidden(true);
    set_up_lines_popup_menu();
    set_Merge_Sequential_or_Selection_order_button_states();
}

void Timeline__Settings__::set_up_lines_popup_menu()
{
    Time_Line__* edited = timeline();
    c_popup_button_outlet_instance_NOTES_LINES->removeAllItems();
    for (SInt32 item = 0; item < kLinesItems; ++item) {
        const CFRef<CFStringRef> title = CFRef<CFStringRef>::adopt(
            CFStringCreateWithCString(nullptr, std::to_string(item).c_str(), kCFStringEncodingUTF8));
        c_popup_button_outlet_instance_NOTES_LINES->addItemWithTitle(title.get());
    }
    if (!edited)
        return;
    const SInt32 lines = std::clamp(edited->Settings__GET_NU_LINES_for_instance_notes(), 1, kLinesItems);
    c_popup_button_outlet_instance_NOTES_LINES->selectItemAtIndex(lines - 1);
}

void Timeline__Settings__::set_Merge_Sequential_or_Selection_order_button_states()
{
    const Time_Line__* edited = timeline();
    const SInt32 order = edited ? edited->movie_making_mode() : kMergeRows;
    c_button_outlet_MERGE_ROWS->setState(stateOf(order != kSequentialRows && order != kSelectionOrder));
    c_button_outlet_SEQUENTIAL_ROWS->setState(stateOf(order == kSequentialRows));
    c_button_outlet_SELECTION_ORDER->setState(stateOf(order == kSelectionOrder));
}

void Timeline__Settings__::setMovieOrder(SInt32 order)
{
    Time_Line__* edited = timeline();
    if (!edited)
        return;
    edited->set_movie_making_mode(order);
    edited->set_changed_since_save(1);
    set_Merge_Sequential_or_Selection_order_button_states();
}

void Timeline__Settings__::button_action_MERGE_ROWS(NSObject*)
{
    setMovieOrder(kMergeRows);
}

void Timeline__Settings__::button_action_SEQUENTIAL_ROWS(NSObject*)
{
    setMovieOrder(kSequentialRows);
}

void Timeline__Settings__::button_action_SELECTION_ORDER(NSObject*)
{
    setMovieOrder(kSelectionOrder);
}

void Timeline__Settings__::button_action_OVERLAY_TEXT(NSObject*)
{
    if (Time_Line__* edited = timeline()) {
        edited->Settings__set_state_OVERLAY_TEXT(isOn(c_button_outlet_OVERLAY_TEXT));
        edited->set_changed_since_save(1);
    }
}

void Timeline__Settings__::button_action_APPEND_SLOW(NSObject*)
{
    Time_Line__* edited = timeline();
    if (!edited)
        return;
    const bool on = isOn(c_button_outlet_APPEND_SLOW);
    edited->Settings__set_state_APPEND_SLOW(on);
    if (on) {
        c_button_outlet_INSTANCE_NOTES->setState(NSControlStateValueOff);
        edited->Settings__set_state_INSTANCE_NOTES_or_TEXT_TRACKS(0);
    }
    edited->set_changed_since_save(1);
}

void Timeline__Settings__::button_action_STATIC_TEXT(NSObject*)
{
    if (Time_Line__* edited = timeline()) {
        edited->Settings__set_state_STATIC_TEXT(isOn(c_button_outlet_STATIC_TEXT));
        edited->set_changed_since_save(1);
    }
}

void Timeline__Settings__::button_action_INSTANCE_NOTES(NSObject*)
{
    Time_Line__* edited = timeline();
    if (!edited)
        return;
    const bool on = isOn(c_button_outlet_INSTANCE_NOTES);
    edited->Settings__set_state_INSTANCE_NOTES_or_TEXT_TRACKS(on);
    if (on) {
        c_button_outlet_APPEND_SLOW->setState(NSControlStateValueOff);
        edited->Settings__set_state_APPEND_SLOW(0);
    }
}

void Timeline__Settings__::popup_button_action_instance_NOTES_LINES(NSObject*)
{
    if (Time_Line__* edited = timeline())
        edited->Settings__set_NU_LINES_for_instance_notes(
            static_cast<SInt32>(c_popup_button_outlet_instance_NOTES_LINES->indexOfSelectedItem()) + 1);
}

void Timeline__Settings__::button_OK(NSObject*)
{
    if (NSWindow::isLive(c_timeline_ns_Window_copy))
        c_timeline_ns_Window_copy->endSheet(c_settings_nsWindow_nib);
    c_settings_nsWindow_nib->orderOut();
    fadePlayHeadLine(1.0);
    CFAutorelease(this);
}

bool Timeline__Settings__::tryToPerform_with(CFStringRef action, NSObject* sender)
{
    static const NamedAction<Timeline__Settings__> kActions[] = {
        {"button_action_MERGE_ROWS:", &Timeline__Settings__::button_action_MERGE_ROWS},
        {"button_action_SEQUENTIAL_ROWS:", &Timeline__Settings__::button_action_SEQUENTIAL_ROWS},
        {"button_action_SELECTION_ORDER:", &Timeline__Settings__::button_action_SELECTION_ORDER},
        {"button_action_OVERLAY_TEXT:", &Timeline__Settings__::button_action_OVERLAY_TEXT},
        {"button_action_APPEND_SLOW:", &Timeline__Settings__::button_action_APPEND_SLOW},
        {"button_action_STATIC_TEXT:", &Timeline__Settings__::button_action_STATIC_TEXT},
        {"button_action_INSTANCE_NOTES:", &Timeline__Settings__::button_action_INSTANCE_NOTES},
        {"popup_button_action_instance_NOTES_LINES:", &Timeline__Settings__::popup_button_action_instance_NOTES_LINES},
        {"button_OK:", &Timeline__Settings__::button_OK},
    };
    return performNamedAction<Timeline__Settings__>(this, kActions, action, sender) ||
           NSWindowController::tryToPerform_with(action, sender);
}
