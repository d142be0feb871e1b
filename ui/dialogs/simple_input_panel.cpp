#include "ui/dialogs/simple_input_panel.h"

#include "core/text/string_conversions.h"
#include "platform/appkit/event_pump.h"
#include "platform/appkit/views/view.h"
#include "platform/appkit/views/window_frame_autosave.h"
#include "ui/dialogs/modal_panel.h"

#include <algorithm>

namespace {

constexpr CGFloat kPanelWidth = 360;
constexpr CGFloat kPanelHeight = 96;
constexpr CGFloat kPanelInset = 20;
constexpr CGFloat kPanelButtonWidth = 90;
constexpr double kPanelEventWait = 0.1;

Simple_Dialog_Input_Y_1010* gCurrentInputPanel = nullptr;

NSRect buttonFrame(CGFloat x)
{
    return NSMakeRect(x, 14, kPanelButtonWidth, 30);
}

// The text as a byte string of at most 255 bytes: the longest start of it that fits.
void copyCutToBytes(CFStringRef text, Str255 out)
{
    for (CFIndex length = std::min<CFIndex>(CFStringGetLength(text), 255); length > 0; --length) {
        const CFRef<CFStringRef> start =
            CFRef<CFStringRef>::adopt(CFStringCreateWithSubstring(nullptr, text, CFRangeMake(0, length)));
        Copy_CFString_to_pStr(start.get(), out);
        if (out[0] > 0)
            return;
    }
    out[0] = 0;
}

}  // namespace

Simple_Dialog_Input_Y_1010* Simple_Dialog_Input_Y_1010::current()
{
    return gCurrentInputPanel;
}

Simple_Dialog_Input_Y_1010::Simple_Dialog_Input_Y_1010()
{
    nsWindow_nib = new NSWindow(NSMakeRect(0, 0, kPanelWidth, kPanelHeight),
                               NSWindowStyleMaskTitled | NSWindowStyleMaskClosable | NSWindowStyleMaskUtilityWindow);
    nsWindow_nib->setReleasedWhenClosed(false);
    nsWindow_nib->setDelegate(this);
    auto* content = new NSView(NSMakeRect(0, 0, kPanelWidth, kPanelHeight));
    NSWindow_setContentView(nsWindow_nib, content);
    content->release();
    nstextField_input = new NSTextField(NSMakeRect(kPanelInset, 54, kPanelWidth - 2 * kPanelInset, 24));
    nstextField_input->setTarget(this);
    nstextField_input->setAction(CFSTR("inputEntered:"));
    content->addSubview(nstextField_input);
    nstextField_input->release();
    cancel_button = MODAL_PANEL__Add_Button(content, CFSTR("Cancel"), CFSTR("button_CANCEL_nib:"), this,
                                            buttonFrame(kPanelWidth - kPanelInset - 2 * kPanelButtonWidth - 8));
    ok_button = MODAL_PANEL__Add_Button(content, CFSTR("OK"), CFSTR("button_OK_nib:"), this,
                                        buttonFrame(kPanelWidth - kPanelInset - kPanelButtonWidth));
    ok_button->setKeyEquivalent(CFSTR("\r"));
    cancel_button->setKeyEquivalent(CFSTR("\x1b"));
    NSWindow_center(nsWindow_nib);
    nsWindow_nib->makeKeyAndOrderFront();
}

Simple_Dialog_Input_Y_1010::~Simple_Dialog_Input_Y_1010()
{
    if (NSWindow::isLive(nsWindow_nib)) {
        nsWindow_nib->setDelegate(nullptr);
        nsWindow_nib->close();
    }
    nsWindow_nib->release();
}

bool Simple_Dialog_Input_Y_1010::tryToPerform_with(CFStringRef action, NSObject*)
{
    if (CFEqual(action, CFSTR("button_OK_nib:")))
        c_button_clicked = kSimpleInputOK;
    else if (CFEqual(action, CFSTR("button_CANCEL_nib:")))
        c_button_clicked = kSimpleInputCancel;
    else if (CFEqual(action, CFSTR("inputEntered:")))
        return MODAL_PANEL__Entered_by_Return() ? tryToPerform_with(CFSTR("button_OK_nib:"), nullptr) : true;
    else
        return false;
    c_keep_cycling = false;
    return true;
}

bool Simple_Dialog_Input_Y_1010::windowShouldClose(NSWindow*)
{
    if (!c_keep_cycling)
        return true;
    c_keep_cycling = false;
    return false;
}

void Simple_Dialog_Input_Y_1010::run()
{
    Simple_Dialog_Input_Y_1010* outer = gCurrentInputPanel;
    gCurrentInputPanel = this;
    nsWindow_nib->setLevel(NSFloatingWindowLevel);
    nsWindow_nib->makeFirstResponder(nstextField_input);
    while (c_keep_cycling && NSWindow::isLive(nsWindow_nib)) {
        platform::eventPump().dispatchNextEvent(kPanelEventWait);
        if (c_keep_cycling && NSWindow::isLive(nsWindow_nib) && !nsWindow_nib->isKeyWindow())
            nsWindow_nib->makeKeyAndOrderFront();
    }
    gCurrentInputPanel = outer;
}

SInt32 Get_Simple_Dialog_Input_CC__v2_1010(ConstStr255Param prompt, SInt32, Str255 value)
{
    const CFRef<CFStringRef> initial = pStr_to_cfString(value);
    const CFRef<CFStringRef> title = pStr_to_cfString(prompt);
    Simple_Dialog_Input_Y_1010 panel;
    if (!NSWindow::isLive(panel.nsWindow_nib))
        return kSimpleInputClosed;
    panel.nstextField_input->setStringValue(initial ? initial.get() : CFSTR(""));
    panel.nsWindow_nib->setTitle(title ? title.get() : CFSTR(""));
    panel.run();
    copyCutToBytes(panel.nstextField_input->stringValue(), value);
    return panel.c_button_clicked;
}

SInt32 Get_Simple_Dialog_Input(ConstStr255Param prompt, SInt32 width, Str255 value, ConstStr255Param, SInt32, Point)
{
    return Get_Simple_Dialog_Input_CC__v2_1010(prompt, width, value);
}
