#include "button_chooser.h"

#include "button_configuration.h"
#include "core/text/translation.h"
#include "platform/appkit/services/bindings.h"
#include "platform/appkit/views/container_views.h"
#include "platform/appkit/controls/controls.h"
#include "ui/preferences/preference_store.h"

#include <array>
#include <string>

namespace {

constexpr std::array kTypeTitles{"Code", "Movie", "Drawing"};
constexpr std::array kMovieTitles{
    "Play/Pause", "Up arrow", "Down arrow", "Left arrow", "Right arrow", "Command + left arrow",
    "Command + right arrow", "Shift + left arrow", "Shift + right arrow", "Option + left arrow",
    "Option + right arrow", "Control + left arrow", "Control + right arrow", "Full screen toggle", "Home", "End", "Tab",
    "Shift + tab", "Paste instance in organiser", "Up one sorter row", "Down one sorter row", "Volume up",
    "Volume down",
};
constexpr std::array kDrawingTitles{
    "Clear all", "Hide drawing toggle", "Free hand tool toggle", "Text tool toggle", "Line tool toggle",
    "Angle tool toggle", "Square tool toggle", "Elipse tool toggle",
};
constexpr CGFloat kControlWidth = 124;
const CFStringRef kTypeChanged = CFSTR("change_Button_Type:");
const CFStringRef kHotkeyClicked = CFSTR("select_Hotkey_Button:");

CFRef<CFStringRef> chooserText(const std::string& value)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithCString(nullptr, value.c_str(), kCFStringEncodingUTF8));
}

template <std::size_t N>
NSPopUpButton* popUp(NSRect frame, const std::array<const char*, N>& titles)
{
    auto* button = new NSPopUpButton(frame, false);
    for (const char* title : titles)
        button->addItemWithTitle(KQTranslate(chooserText(title).get(), nullptr));
    return button;
}

// "self.group.<pane>.<prefix><name>"
CFRef<CFStringRef> boundKeyPath(CFStringRef pane, const char* prefix, CFStringRef name)
{
    return chooserText("self.group." + CFStringToUTF8(pane) + "." + prefix + CFStringToUTF8(name));
}

void showOnly(NSControl* control, bool shown)
{
    control->setHidden(!shown);
    control->setEnabled(shown);
}

}  // namespace

remote_Button_Selection_Controller_PV::remote_Button_Selection_Controller_PV(NSRect frame) : NSView(frame)
{
    box_ = new NSBox(NSMakeRect(0, 0, 136, 50));
    box_->setTitlePosition(NSNoTitle);
    addSubview(box_);
    box_->release();
    type_ = popUp(NSMakeRect(0, 18, kControlWidth, 22), kTypeTitles);
    movie_ = popUp(NSMakeRect(0, 0, kControlWidth, 20), kMovieTitles);
    drawing_ = popUp(NSMakeRect(0, 0, kControlWidth, 20), kDrawingTitles);
    hotkey_ = new NSButton(NSMakeRect(0, 0, kControlWidth, 20));
    hotkey_->setButtonType(NSButtonTypePushOnPushOff);
    hotkey_->setBezelStyle(NSBezelStyleSmallSquare);
    hotkey_->setState(NSControlStateValueOff);
    hotkey_->setTitle(CFSTR("NONE"));
    for (NSControl* control : {static_cast<NSControl*>(type_), static_cast<NSControl*>(movie_),
                               static_cast<NSControl*>(drawing_), static_cast<NSControl*>(hotkey_)}) {
        box_->addSubview(control);
        control->release();
    }
    type_->setTarget(this);
    type_->setAction(kTypeChanged);
    hotkey_->setTarget(this);
    hotkey_->setAction(kHotkeyClicked);
    showOnly(movie_, false);
    showOnly(drawing_, false);
}

void remote_Button_Selection_Controller_PV::setup_Bindings_For_Pane_with_Name(CFStringRef pane, CFStringRef name)
{
    preference_Pane_ = CFRef<CFStringRef>::retain(pane);
    button_name_ = CFRef<CFStringRef>::retain(name);
    NSObject* store = Quillmatch_Preferences::sharedQuillmatch_Preferences();
    bind_toObject_withKeyPath_options(type_, NSValueBinding, store, boundKeyPath(pane, "Type_", name).get(), nullptr);
    bind_toObject_withKeyPath_options(movie_, NSValueBinding, store, boundKeyPath(pane, "Movie_", name).get(), nullptr);
    bind_toObject_withKeyPath_options(drawing_, NSValueBinding, store, boundKeyPath(pane, "Drawing_", name).get(), nullptr);
    adjust_Menu_Buttons();
}

void remote_Button_Selection_Controller_PV::set_Type_Value_To_with_Name(CFStringRef pane, CFStringRef name)
{
    const auto stored = [pane, name](const char* prefix) {
        return Quillmatch_Preferences::int_forPane_withKey(pane, chooserText(prefix + CFStringToUTF8(name)).get());
    };
    type_->selectItemAtIndex(stored("Type_"));
    movie_->selectItemAtIndex(stored("Movie_"));
    drawing_->selectItemAtIndex(stored("Drawing_"));
    adjust_Menu_Buttons();
}

void remote_Button_Selection_Controller_PV::set_Hotkey_Title(CFStringRef title)
{
    hotkey_->setTitle(title ? title : CFSTR("NONE"));
}

void remote_Button_Selection_Controller_PV::adjust_Menu_Buttons()
{
    const NSInteger type = type_->indexOfSelectedItem();
    showOnly(hotkey_, type == kRemoteButtonCode);
    showOnly(movie_, type == kRemoteButtonMovie);
    showOnly(drawing_, type == kRemoteButtonDrawing);
}

bool remote_Button_Selection_Controller_PV::tryToPerform_with(CFStringRef action, NSObject*)
{
    if (CFEqual(action, kTypeChanged))
        adjust_Menu_Buttons();
    else if (CFEqual(action, kHotkeyClicked))
        select_Hotkey_Button();
    else
        return false;
    return true;
}

// The recording switches every other recording button off; this one stays on while it records.
void remote_Button_Selection_Controller_PV::select_Hotkey_Button()
{
    const bool on = hotkey_->state() == NSControlStateValueOn;
    if (recording_)
        recording_(this, on);
    hotkey_->setState(on ? NSControlStateValueOn : NSControlStateValueOff);
}
