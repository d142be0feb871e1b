#include "app/agreement_window.h"

#include "app/agreement.h"
#include "app/delegate_actions.h"
#include "platform/appkit/application.h"
#include "platform/appkit/views/window_frame_autosave.h"
#include "ui/dialogs/messages.h"
#include "ui/translation.h"

#include <string>

namespace {

constexpr CGFloat kContentWidth = 640;
constexpr CGFloat kContentHeight = 480;
constexpr CGFloat kControlsHeight = 100;
constexpr CGFloat kTextInset = 20;
constexpr CGFloat kButtonGap = 12;

CL__End_User_Agreement_Controller_Y_* g_sharedController = nullptr;

NSButton* addButton(NSView* parent, CFStringRef title, NSButtonType type, NSResponder* target, CFStringRef action)
{
    auto* button = new NSButton(NSMakeRect(0, 0, 120, 32));
    button->setButtonType(type);
    button->setTitle(KQTranslate(title, CFSTR("end user agreement window")));
    button->setTarget(target);
    button->setAction(action);
    parent->addSubview(button);
    button->release();
    button->sizeToFit();
    return button;
}

void placeAt(NSView* view, CGFloat x, CGFloat y)
{
    NSRect f = view->frame();
    f.origin = NSMakePoint(x, y);
    view->setFrame(f);
}

}  // namespace

CL__End_User_Agreement_Controller_Y_* CL__End_User_Agreement_Controller_Y_::defaultManager()
{
    if (!g_sharedController) {
        auto* controller = new CL__End_User_Agreement_Controller_Y_;
        if (!controller->window()) {
            controller->release();
            return nullptr;
        }
        g_sharedController = controller;
    }
    if (NSWindow* window = g_sharedController->window())
        window->makeKeyAndOrderFront();
    return g_sharedController;
}

CL__End_User_Agreement_Controller_Y_* CL__End_User_Agreement_Controller_Y_::currentManager()
{
    return g_sharedController;
}

bool CL__End_User_Agreement_Controller_Y_::agreementAccepted()
{
    return g_sharedController == nullptr;
}

bool CL__End_User_Agreement_Controller_Y_::isAgreementWindow(const NSWindow* window)
{
    return window && g_sharedController && g_sharedController->isWindowLoaded() && g_sharedController->window() == window;
}

void CL__End_User_Agreement_Controller_Y_::loadWindow()
{
    auto* window = new KQEulaWindow(NSMakeRect(0, 0, kContentWidth, kContentHeight), NSWindowStyleMaskTitled);
    window->setTitle(KQTranslate(CFSTR("End User License Agreement"), CFSTR("end user agreement window")));
    window->setReleasedWhenClosed(false);
    window->setShowsMainMenu(false);   // answered by its buttons before any command
    auto* content = new NSView(NSMakeRect(0, 0, kContentWidth, kContentHeight));
    NSWindow_setContentView(window, content);
    content->release();
    c_ns_button__dont_show_again_nib = addButton(content, CFSTR("Do not show this at start-up"), NSButtonTypeSwitch, this,
                                                 CFSTR("do_not_show_this_at_startup_checkbox:"));
    placeAt(c_ns_button__dont_show_again_nib, kTextInset, kControlsHeight - 40);
    acceptButton_ = addButton(content, CFSTR("Accept"), NSButtonTypeMomentaryPushIn, this, CFSTR("button_Accept_nib:"));
    acceptButton_->setKeyEquivalent(CFSTR("\r"));
    doNotAcceptButton_ =
        addButton(content, CFSTR("Do Not Accept"), NSButtonTypeMomentaryPushIn, this, CFSTR("button_Do_Not_Accept_nib:"));
    const CGFloat acceptX = kContentWidth - kTextInset - acceptButton_->frame().size.width;
    placeAt(acceptButton_, acceptX, kTextInset);
    placeAt(doNotAcceptButton_, acceptX - kButtonGap - doNotAcceptButton_->frame().size.width, kTextInset);
    setWindow(window);
    window->release();   // the controller holds it
    awakeFromNib();
}

void CL__End_User_Agreement_Controller_Y_::awakeFromNib()
{
    NSWindow* window = this->window();
    if (!window) {
        Msg(CFSTR("Window not ready"));
        return;
    }
    NSView* content = NSWindow_contentView(window);
    NSRect area = content->frame();
    area.origin.y += kControlsHeight;
    area.size.height -= kControlsHeight;
    area = NSMakeRect(area.origin.x + kTextInset, area.origin.y + kTextInset, area.size.width - 2 * kTextInset,
                      area.size.height - 2 * kTextInset);
    c_textView_ns = new NSTextView(area);
    const CFRef<CFStringRef> text = CFRef<CFStringRef>::adopt(EULA_Copy_Agreement_Text());
    c_textView_ns->setString(text.get());
    c_textView_ns->setEditable(false);
    content->addSubview(c_textView_ns);
    c_textView_ns->release();
    c_ns_button__dont_show_again_nib->setState(EULA_Setting_for_Agreement_Text(text.get()) == 1 ? NSControlStateValueOn : NSControlStateValueOff);
    NSWindow_center(window);
}

bool CL__End_User_Agreement_Controller_Y_::tryToPerform_with(CFStringRef action, NSObject* sender)
{
    const std::string name = CFStringToUTF8(action);
    if (name == "button_Accept_nib:")
        button_Accept_nib(sender);
    else if (name == "button_Do_Not_Accept_nib:")
        button_Do_Not_Accept_nib(sender);
    else if (name == "do_not_show_this_at_startup_checkbox:")
        do_not_show_this_at_startup_checkbox(sender);
    else
        return false;
    return true;
}

void CL__End_User_Agreement_Controller_Y_::button_Accept_nib(NSObject*)
{
    EULA_Store_Setting(c_ns_button__dont_show_again_nib->state() == NSControlStateValueOn ? 1 : 0);
    c_Accept_was_clicked = 1;
    finish_Up();
}

void CL__End_User_Agreement_Controller_Y_::button_Do_Not_Accept_nib(NSObject*)
{
    EULA_Store_Setting(0);
    c_Do_Not_accept_was_clicked = 1;
    finish_Up();
    // The delegate's quit may be refused (a modal window, a capture); the program ends anyway.
    KQApplicationDelegateActions::shared()->tryToPerform_with(CFSTR("terminate:"), nullptr);
    NSApplication::sharedApplication()->terminate();
}

void CL__End_User_Agreement_Controller_Y_::do_not_show_this_at_startup_checkbox(NSObject*)
{
    EULA_Store_Setting(c_ns_button__dont_show_again_nib->state() == NSControlStateValueOn ? 1 : 0);
}

void CL__End_User_Agreement_Controller_Y_::finish_Up()
{
    close();
    if (g_sharedController == this)
        g_sharedController = nullptr;
    CFAutorelease(this);
}
