#include "timeline/window/add_row_dialog.h"

#include "core/text/bytestrings.h"
#include "core/text/translated_message.h"
#include "core/text/translation.h"
#include "core/window_types.h"
#include "movie/movie_control.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/views/view.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "timeline/window/play_head.h"
#include "timeline/window/row_name_menus.h"
#include "timeline/window/rows_on_screen.h"
#include "timeline/window/timeline_window.h"
#include "ui/windows/front_windows.h"
#include "ui/dialogs/messages.h"
#include "ui/dialogs/modal_panel.h"
#include "ui/undo_dispatcher.h"
#include "ui/windows/window_registry.h"

#include <algorithm>
#include <vector>

namespace {

constexpr CGFloat kWidth = 460;
constexpr CGFloat kHeight = 300;
constexpr CGFloat kInset = 20;
constexpr CGFloat kCaptionWidth = 90;
constexpr CGFloat kPopupWidth = 170;
constexpr CGFloat kRowHeight = 26;
// The panel of an empty row: a grey frame 10 points inside the picture, filled lighter 2 points
// inside it.
constexpr CGFloat kEmptyFrameInset = 10;
constexpr CGFloat kEmptyFillInset = 2;
constexpr CGFloat kEmptyFrameGrey = 55000.0 / 65535.0;
constexpr CGFloat kEmptyFillGrey = 60000.0 / 65535.0;

Add_Row_Dialog* gCurrent = nullptr;
Modal_Panel_Place gPlace;

// The translated text followed by ":".
CFRef<CFStringRef> caption(CFStringRef english)
{
    return CFRef<CFStringRef>::adopt(
        CFStringCreateWithFormat(kCFAllocatorDefault, nullptr, CFSTR("%@:"), translatedMessage(english).get()));
}

template <typename Control>
Control* added(NSView* parent, Control* control)
{
    parent->addSubview(control);
    control->release();
    return control;
}

NSButton* addButton(NSView* parent, CFStringRef title, CFStringRef action, NSResponder* target, NSRect frame,
                    NSButtonType type = NSButtonTypeMomentaryPushIn)
{
    auto* button = added(parent, new NSButton(frame));
    button->setButtonType(type);
    button->setTitle(translatedMessage(title).get());
    button->setTarget(target);
    button->setAction(action);
    return button;
}

// The caption of the line whose control stands at y.
void addCaption(NSView* parent, CFStringRef title, CGFloat y)
{
    NSTextField* label = added(parent, new NSTextField(NSMakeRect(kInset, y + 3, kCaptionWidth, 20)));
    label->setStringValue(caption(title).get());
    label->setEditable(false);
    label->setSelectable(false);
    label->setBezeled(false);
    label->setDrawsBackground(false);
}

// A caption at the left of a line and its popup beside it.
NSPopUpButton* addPopup(NSView* parent, CFStringRef title, CGFloat y, NSResponder* target, CFStringRef action)
{
    addCaption(parent, title, y);
    auto* popup = added(parent, new NSPopUpButton(NSMakeRect(kInset + kCaptionWidth, y, kPopupWidth, kRowHeight), false));
    popup->setTarget(target);
    popup->setAction(action);
    return popup;
}

// The bars of A, B and the result of each operation, as fractions of the picture's width.
struct Bar {
    double start;
    double end;
};
constexpr Bar kA{0.10, 0.55};
constexpr Bar kB{0.35, 0.85};
std::vector<Bar> resultOf(SInt32 operation)
{
    switch (operation) {
    case kRowOperationAAndB: return {{kB.start, kA.end}};
    case kRowOperationAOrB: return {{kA.start, kB.end}};
    case kRowOperationNotA: return {{0, kA.start}, {kA.end, 1}};
    default: return {};
    }
}

}  // namespace

void Add_Row_Picture::drawRect(NSRect)
{
    NSGraphicsContext* graphics = NSGraphicsContext::currentContext();
    CGContextRef context = graphics ? graphics->CGContext() : nullptr;
    if (!context)
        return;
    const NSRect box = bounds();
    if (operation == 0) {
        const NSRect frame = NSInsetRect(box, kEmptyFrameInset, kEmptyFrameInset);
        CGContextSetRGBFillColor(context, kEmptyFillGrey, kEmptyFillGrey, kEmptyFillGrey, 1);
        CGContextFillRect(context, NSInsetRect(frame, kEmptyFillInset, kEmptyFillInset));
        CGContextSetRGBStrokeColor(context, kEmptyFrameGrey, kEmptyFrameGrey, kEmptyFrameGrey, 1);
        CGContextStrokeRect(context, NSInsetRect(frame, 0.5, 0.5));
        return;
    }
    CGContextSetRGBFillColor(context, 1, 1, 1, 1);
    CGContextFillRect(context, box);
    const CGFloat left = 22;
    const CGFloat width = box.size.width - left - 6;
    const CGFloat line = box.size.height / 3;
    const auto drawLine = [&](int n, CFStringRef name, const std::vector<Bar>& bars, CGFloat red, CGFloat green,
                              CGFloat blue) {
        const CGFloat y = box.size.height - line * (n + 1);
        CGContextSetRGBFillColor(context, 0, 0, 0, 1);
        CGContextShowTextAtPoint(context, name, CGTextStyle{11, false, true}, CGPointMake(6, y + line / 2 - 4));
        CGContextSetRGBFillColor(context, red, green, blue, 1);
        for (const Bar& bar : bars)
            CGContextFillRect(context, CGRectMake(left + bar.start * width, y + line * 0.25,
                                                   (bar.end - bar.start) * width, line * 0.5));
    };
    drawLine(0, CFSTR("A"), {kA}, 0.25, 0.45, 0.85);
    if (operation != kRowOperationNotA)
        drawLine(1, CFSTR("B"), {kB}, 0.85, 0.45, 0.25);
    drawLine(2, CFSTR("="), resultOf(operation), 0.2, 0.65, 0.3);
    CGContextSetRGBStrokeColor(context, 0.5, 0.5, 0.5, 1);
    CGContextStrokeRect(context, box);
}

Add_Row_Dialog* Add_Row_Dialog::current()
{
    return gCurrent;
}

Add_Row_Dialog::Add_Row_Dialog(Time_Line__& timeline) : timeline_(timeline), timeline_window_(timeline.window_ref())
{
    build();
    fill();
}

Add_Row_Dialog::~Add_Row_Dialog()
{
    MODAL_PANEL__Close(window, gPlace);
}

void Add_Row_Dialog::build()
{
    window = new NSWindow(NSMakeRect(0, 0, kWidth, kHeight), NSWindowStyleMaskTitled | NSWindowStyleMaskUtilityWindow);
    window->setReleasedWhenClosed(false);
    window->setTitle(translatedMessage(CFSTR("Add row")).get());
    window->setLevel(NSModalPanelWindowLevel);
    auto* content = new NSView(NSMakeRect(0, 0, kWidth, kHeight));
    NSWindow_setContentView(window, content);
    content->release();

    empty_radio = addButton(content, CFSTR("Add an empty row"), CFSTR("emptyRow:"), this,
                            NSMakeRect(kInset, 262, kWidth - 2 * kInset, 22), NSButtonTypeRadio);
    operation_radio = addButton(content, CFSTR("Add a row made by a row operation"), CFSTR("rowOperation:"), this,
                                NSMakeRect(kInset, 238, kWidth - 2 * kInset, 22), NSButtonTypeRadio);
    row_a_popup = addPopup(content, CFSTR("row A"), 200, this, nullptr);
    operation_popup = addPopup(content, CFSTR("operation"), 170, this, CFSTR("operationChosen:"));
    row_b_popup = addPopup(content, CFSTR("row B"), 140, this, nullptr);
    insert_popup = addPopup(content, CFSTR("insert row"), 100, this, nullptr);
    const CGFloat pictureLeft = kInset + kCaptionWidth + kPopupWidth + 14;
    picture = added(content, new Add_Row_Picture(NSMakeRect(pictureLeft, 140, kWidth - kInset - pictureLeft, 86)));

    addCaption(content, CFSTR("name"), 64);
    name_field = added(content, new NSTextField(NSMakeRect(kInset + kCaptionWidth, 64, kWidth - 2 * kInset - kCaptionWidth, 24)));

    cancel_button = addButton(content, CFSTR("Cancel"), CFSTR("cancel:"), this, NSMakeRect(kWidth - kInset - 186, 16, 90, 32));
    add_button = addButton(content, CFSTR("Add"), CFSTR("add:"), this, NSMakeRect(kWidth - kInset - 90, 16, 90, 32));
    add_button->setKeyEquivalent(CFSTR("\r"));
    cancel_button->setKeyEquivalent(CFSTR("\x1b"));
}

void Add_Row_Dialog::fill()
{
    const SInt32 count = timeline_.Number_Code_Rows();
    for (CFStringRef operation : {CFSTR("A and B"), CFSTR("A or B"), CFSTR("Not A")})
        operation_popup->addItemWithTitle(translatedMessage(operation).get());
    insert_popup->addItemWithTitle(translatedMessage(CFSTR("at the start")).get());
    const SInt32 firstSelected = timeline_.First_Selected_Row();
    const SInt32 secondSelected = timeline_.Nth_Selected_Row(2);
    Append_All_row_names_To_Menu(row_a_popup, nullptr);
    Append_All_row_names_To_Menu(row_b_popup, nullptr);
    Append_All_row_names_To_Menu(insert_popup, CFRef<CFStringRef>::adopt(CFStringCreateWithFormat(
        kCFAllocatorDefault, nullptr, CFSTR("%@ "), translatedMessage(CFSTR("after")).get())).get());
    insert_popup->addItemWithTitle(translatedMessage(CFSTR("at the end")).get());
    row_a_popup->selectItemAtIndex(std::max<SInt32>(firstSelected, 1) - 1);
    row_b_popup->selectItemAtIndex(std::max<SInt32>(secondSelected, 1) - 1);
    insert_popup->selectItemAtIndex(count + 1);

    char name[256];
    timeline_.Get_New_Row_Name_String_DEP(name, count + 1);
    name_field->setStringValue(
        CFRef<CFStringRef>::adopt(CFStringCreateWithCString(kCFAllocatorDefault, name, TRANSLATE_v2__Get_ENCODING())).get());
    operation_radio->setEnabled(count > 0);
    showKind(count > 0);
}

void Add_Row_Dialog::showKind(bool operation)
{
    empty_radio->setState(operation ? NSControlStateValueOff : NSControlStateValueOn);
    operation_radio->setState(operation ? NSControlStateValueOn : NSControlStateValueOff);
    row_a_popup->setEnabled(operation);
    operation_popup->setEnabled(operation);
    showOperation();
}

void Add_Row_Dialog::showOperation()
{
    const bool operation = operation_radio->state() == NSControlStateValueOn;
    const auto chosen = static_cast<SInt32>(operation_popup->indexOfSelectedItem() + 1);
    row_b_popup->setEnabled(operation && chosen != kRowOperationNotA);
    const SInt32 shown = operation ? chosen : 0;
    if (picture->operation == shown)
        return;
    picture->operation = shown;
    picture->setNeedsDisplay(true);
}

void Add_Row_Dialog::add()
{
    const SInt32 count = timeline_.Number_Code_Rows();
    const auto insertAt = static_cast<SInt32>(insert_popup->indexOfSelectedItem() + 1);
    Prepare_Undo(kUndoTimelineEdit, timeline_window_);
    timeline_.UNDO__Remember_Whole_Timeline(1);
    const SInt32 added = timeline_.Add_Row();
    if (!added)
        return;
    if (CFStringGetLength(name_field->stringValue()) > 0)
        timeline_.Set_Row_Name_cf(added, name_field->stringValue(), 0);
    const SInt32 position = timeline_.Move_last_Row_To(std::min(count + 1, insertAt));
    timeline_.Scroll_Row_into_View_as_required(position);
    Reposition_Scroll_Bars(timeline_);
    Draw_TimeLine_CodeWindow_Area(timeline_, 0);
    const auto shifted = [position](NSInteger index) {
        const auto row = static_cast<SInt32>(index + 1);
        return row >= position ? row + 1 : row;
    };
    const bool operation = operation_radio->state() == NSControlStateValueOn;
    timeline_.Do_Combine_Row_Operation(shifted(row_a_popup->indexOfSelectedItem()),
                                       shifted(row_b_popup->indexOfSelectedItem()), position,
                                       operation ? static_cast<SInt32>(operation_popup->indexOfSelectedItem() + 1) : 0);
    PLAY_HEAD__Resize_Timeline_CURSOR_Window(timeline_);
    timeline_.Note_Change(kTimelineChangeRows | kTimelineChangeInstances);
}

bool Add_Row_Dialog::tryToPerform_with(CFStringRef action, NSObject*)
{
    if (!IsValidWindowPtr(timeline_window_)) {
        result_ = kAddRowCancelled;
        return true;
    }
    if (CFEqual(action, CFSTR("add:"))) {
        add();
        result_ = kAddRowAdded;
    } else if (CFEqual(action, CFSTR("cancel:"))) {
        result_ = kAddRowCancelled;
    } else if (CFEqual(action, CFSTR("emptyRow:"))) {
        showKind(false);
    } else if (CFEqual(action, CFSTR("rowOperation:"))) {
        showKind(timeline_.Number_Code_Rows() > 0);
    } else if (CFEqual(action, CFSTR("operationChosen:"))) {
        showOperation();
    } else {
        return false;
    }
    return true;
}

SInt32 Add_Row_Dialog::run()
{
    Add_Row_Dialog* outer = gCurrent;
    gCurrent = this;
    MODAL_PANEL__Run(window, name_field, gPlace, timeline_window_, result_, kAddRowCancelled);
    gCurrent = outer;
    return result_;
}

void Do_Add_Row_Dialog()
{
    MOVIE__Stop_All_Movies();
    WindowRef window = Front_Window_Of_Type(TIMELINE_WINDOW);
    Time_Line__* timeline = window ? Class_TiLi(window) : nullptr;
    if (!timeline) {
        Msg(PSTR("There is no Timeline window available."));
        return;
    }
    Add_Row_Dialog dialog(*timeline);
    dialog.run();
}
