#include "app/floating_text_entry.h"

#include "core/flags.h"
#include "core/input_state.h"
#include "platform/appkit/controls/controls.h"
#include "platform/appkit/views/view.h"
#include "ui/translation.h"

namespace {

constexpr CGFloat kWidth = 320;
constexpr CGFloat kHeight = 64;
constexpr CGFloat kInset = 12;
constexpr CGFloat kFieldHeight = 22;
constexpr CGFloat kButtonWidth = 64;
const CFStringRef kOKAction = CFSTR("button_action__OK:");

}  // namespace

Floating_Text_Entry_* Floating_Text_Entry_::init()
{
    auto* entry = new Floating_Text_Entry_;
    if (!entry->loadWindow()) {
        entry->release();
        return nullptr;
    }
    return entry;
}

bool Floating_Text_Entry_::loadWindow()
{
    c_nsWindow_nib = new NSWindow(NSMakeRect(200, 400, kWidth, kHeight), NSWindowStyleMaskTitled);
    c_nsWindow_nib->setLevel(NSFloatingWindowLevel);
    c_nsWindow_nib->setReleasedWhenClosed(false);
    auto* content = new NSView(NSMakeRect(0, 0, kWidth, kHeight));
    NSWindow_setContentView(c_nsWindow_nib, content);
    content->release();

    const CGFloat fieldY = (kHeight - kFieldHeight) / 2;
    c_textField_nib = new NSTextField(
        NSMakeRect(kInset, fieldY, kWidth - 3 * kInset - kButtonWidth, kFieldHeight));
    content->addSubview(c_textField_nib);
    c_textField_nib->release();

    auto* ok = new NSButton(NSMakeRect(kWidth - kInset - kButtonWidth, fieldY - 4, kButtonWidth, kFieldHeight + 8));
    ok->setTitle(KQTranslate(CFSTR("OK"), CFSTR("floating text entry")));
    ok->setTarget(this);
    ok->setAction(kOKAction);
    ok->setKeyEquivalent(CFSTR("\r"));
    content->addSubview(ok);
    ok->release();

    c_nsWindow_nib->setDelegate(this);   // awakeFromNib
    c_nsWindow_nib->makeKeyAndOrderFront();
    c_nsWindow_nib->makeFirstResponder(c_textField_nib);
    return true;
}

Floating_Text_Entry_::~Floating_Text_Entry_()
{
    if (c_nsWindow_nib) {
        c_nsWindow_nib->setDelegate(nullptr);
        c_nsWindow_nib->close();
        c_nsWindow_nib->release();
    }
}

bool Floating_Text_Entry_::keep_doing_()
{
    if (g_Done_so_QUIT)
        c_keep_going = 0;
    if (ESC_Key()) {
        c_keep_going = 0;
        return false;
    }
    return c_keep_going != 0;
}

void Floating_Text_Entry_::button_action__OK()
{
    c_keep_going = 0;
}

bool Floating_Text_Entry_::tryToPerform_with(CFStringRef action, NSObject* sender)
{
    if (CFStringCompare(action, kOKAction, 0) != kCFCompareEqualTo)
        return NSResponder::tryToPerform_with(action, sender);
    button_action__OK();
    return true;
}

void Floating_Text_Entry_::windowWillClose(NSWindow* window)
{
    window->setDelegate(nullptr);
    CFAutorelease(this);
}
