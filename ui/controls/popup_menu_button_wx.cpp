#include "ui/controls/popup_menu_button_wx.h"

#include "platform/appkit/services/bindings.h"
#include "platform/appkit/controls/button_tracking.h"
#include "platform/appkit/services/key_value_coding.h"
#include "platform/appkit/services/timer.h"
#include "platform/cf/number.h"
#include "ui/cocoa_translation.h"

namespace {

constexpr double kLoadedDelaySeconds = 0.5;

}  // namespace

void PullDownMenuButton_WX::setUses_menu(bool uses)
{
    if (!uses) {
        my_popUpCell_ = {};
        return;
    }
    if (my_popUpCell_)
        return;
    my_popUpCell_ = CFRef<NSPopUpButtonCell*>::adopt(new NSPopUpButtonCell(CFSTR(""), true));
    my_popUpCell_->setPreferredEdge(NSMaxYEdge);
}

void PullDownMenuButton_WX::awakeMenuFromNib()
{
    if (!menu())
        return;
    setUses_menu(true);
    Translate_XB(menu());
}

void PullDownMenuButton_WX::widgetMade_()
{
    NSButton::widgetMade_();
    platform::sendButtonMouseToButton(this);
}

void PullDownMenuButton_WX::run_PopUp()
{
    const CFRef<NSMenu*> shown = CFRef<NSMenu*>::retain(menu());
    const CFRef<NSPopUpButtonCell*> cell = my_popUpCell_;
    if (!shown || !cell)
        return;
    const NSMenuItem* first = shown->itemAtIndex(0);
    if (!first || CFStringGetLength(first->title()) > 0) {
        const auto title = CFRef<NSMenuItem*>::adopt(new NSMenuItem(CFSTR(""), nullptr, CFSTR("")));
        shown->insertItem_atIndex(title.get(), 0);
    }
    cell->setMenu(shown.get());
    menuWillShow(shown.get());
    cell->performClickWithFrame_inView(bounds(), this);
    setNeedsDisplay(true);
}

void Pop_Up_Menu_Button_WX::mouseDown(const NSEvent*)
{
    if (uses_menu() && isEnabled())
        run_PopUp();
    else
        platform::trackButtonPress(this);
}

void Pop_Up_Menu_Button_WX::mouseUp(const NSEvent*) { platform::trackButtonRelease(this); }

Pop_Up_Menu_Button_Delay_WX::~Pop_Up_Menu_Button_Delay_WX()
{
    if (NSMenu* attached = menu(); attached && attached->delegate() == this)
        attached->setDelegate(nullptr);
    cancelTimer();
}

void Pop_Up_Menu_Button_Delay_WX::awakeFromNib()
{
    awakeMenuFromNib();
    delay_time_ = kLoadedDelaySeconds;
}

bool Pop_Up_Menu_Button_Delay_WX::pressChangesContents() const
{
    return platform::buttonHighlightMask(buttonType()) & NSContentsCellMask;
}

void Pop_Up_Menu_Button_Delay_WX::cancelTimer()
{
    if (my_popupMenuTimer_)
        my_popupMenuTimer_->invalidate();
    my_popupMenuTimer_ = {};
}

void Pop_Up_Menu_Button_Delay_WX::mouseDown(const NSEvent*)
{
    if (!uses_menu() || !isEnabled() || state() != NSControlStateValueOff) {
        platform::trackButtonPress(this);
        return;
    }
    cancelTimer();
    my_popupMenuTimer_ = CFRef<NSTimer*>::retain(
        NSTimer::scheduledTimerWithTimeInterval(delay_time_, false, [this](NSTimer*) { showMenu(); }));
    if (pressChangesContents())
        setState(NSControlStateValueOn);
    else
        platform::setButtonPressedLook(this, true);
}

void Pop_Up_Menu_Button_Delay_WX::mouseUp(const NSEvent*)
{
    if (!my_popupMenuTimer_) {
        platform::trackButtonRelease(this);
        return;
    }
    cancelTimer();
    if (pressChangesContents()) {
        update_button_on_state();
        return;
    }
    platform::setButtonPressedLook(this, false);
    performClick();
}

void Pop_Up_Menu_Button_Delay_WX::showMenu()
{
    my_popupMenuTimer_ = {};
    run_PopUp();
}

void Pop_Up_Menu_Button_Delay_WX::menuDidClose(NSMenu*) { update_button_off_state(); }

void Pop_Up_Menu_Button_Delay_WX::update_button_on_state()
{
    const NSBindingInfo* bound = infoForBinding(this, CFSTR("value"));
    if (!bound || !bound->observedObject || !bound->keyPath)
        return;
    const SInt64 on = 1;
    const auto value = CFRef<CFNumberRef>::adopt(CFNumberCreate(kCFAllocatorDefault, kCFNumberSInt64Type, &on));
    setValue_forKeyPath(bound->observedObject, value.get(), bound->keyPath.get());
}

void Pop_Up_Menu_Button_Delay_WX::update_button_off_state()
{
    if (const NSBindingInfo* bound = infoForBinding(this, CFSTR("value")); bound && bound->observedObject && bound->keyPath) {
        const CFRef<CFTypeRef> value = valueForKeyPath(bound->observedObject, bound->keyPath.get());
        SInt64 number = 1;
        if (value && CFGetTypeID(value.get()) == CFNumberGetTypeID() &&
            CFNumberGetValue(static_cast<CFNumberRef>(value.get()), kCFNumberSInt64Type, &number) && number == 0)
            setState(NSControlStateValueOff);
    }
    if (!pressChangesContents())
        platform::setButtonPressedLook(this, false);
}
