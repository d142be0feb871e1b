#include "app/preferences/remote_panes.h"

#include "app/preferences/hotkey_recording.h"
#include "core/text/translation.h"
#include "platform/appkit/controls/controls.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/cf/number.h"
#include "settings/preference_panes.h"
#include "settings/remotes/button_chooser.h"
#include "settings/remotes/key_code_remote.h"
#include "ui/preferences/preference_store.h"

#include <algorithm>
#include <string>

namespace {

constexpr CGFloat kChooserWidth = 136;
constexpr CGFloat kChooserHeight = 50;
constexpr CGFloat kTitleHeight = 18;
constexpr CGFloat kGap = 8;
constexpr SInt32 kColumns = 3;

CFRef<CFStringRef> paneText(const std::string& value)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithCString(nullptr, value.c_str(), kCFStringEncodingUTF8));
}

void endHotkeyRecording()
{
    Quillmatch_Hotkeys::shared()->armButton(nullptr, -1);
}

void addLabel(NSView* view, CFStringRef title, NSRect frame)
{
    NSTextField* label = NSTextField::labelWithString(title);
    label->setFrame(frame);
    view->addSubview(label);
}

}  // namespace

// A chooser's hot-key button as the store's recording knows it.
struct RemoteButtonsPane::Recorder final : KQListedHotkeyButton {
    explicit Recorder(remote_Button_Selection_Controller_PV* chooser) : chooser(chooser) {}
    void setHotkeyTitle(CFStringRef title) override { chooser->set_Hotkey_Title(title); }
    void switchOff() override { chooser->button_hotkey_button()->setState(NSControlStateValueOff); }

    // Only one hot-key button of all panes records at a time.
    void record(bool on)
    {
        Quillmatch_Hotkeys* hotkeys = Quillmatch_Hotkeys::shared();
        for (KQHotkeyButton* button : hotkeys->hotkey_Recording_Buttons())
            button->switchOff();
        hotkeys->armButton(on ? this : nullptr, chooser->hotkey_Index());
    }

    remote_Button_Selection_Controller_PV* chooser;
};

RemoteButtonsPane::RemoteButtonsPane(const Layout& layout) : layout_(layout) {}

RemoteButtonsPane::~RemoteButtonsPane() = default;

void RemoteButtonsPane::loadView()
{
    const SInt32 rows = (layout_.count + kColumns - 1) / kColumns;
    const CGFloat cellHeight = kTitleHeight + kChooserHeight + kGap;
    auto* view = new NSView(NSMakeRect(0, 0, kColumns * (kChooserWidth + kGap) + kGap, rows * cellHeight + kGap));
    for (SInt32 n = 1; n <= layout_.count; ++n) {
        const CGFloat x = kGap + ((n - 1) % kColumns) * (kChooserWidth + kGap);
        const CGFloat y = view->frame().size.height - ((n - 1) / kColumns + 1) * cellHeight;
        const CFRef<CFStringRef> label =
            paneText(CFStringToUTF8(KQTranslate(CFSTR("Button"), nullptr)) + " " + std::to_string(n));
        addLabel(view, label.get(), NSMakeRect(x, y + kChooserHeight, kChooserWidth, kTitleHeight));
        auto* chooser = new remote_Button_Selection_Controller_PV(NSMakeRect(x, y, kChooserWidth, kChooserHeight));
        view->addSubview(chooser);
        chooser->release();
        buttons_.push_back(chooser);
        recorders_.push_back(std::make_unique<Recorder>(chooser));
        chooser->setHotkeyRecording([recorder = recorders_.back().get()](remote_Button_Selection_Controller_PV*, bool on) {
            recorder->record(on);
        });
    }
    setView(view);
    view->release();
    awakeFromNib();
}

void RemoteButtonsPane::awakeFromNib()
{
    const std::string prefix = layout_.prefix;
    for (SInt32 n = 1; n <= layout_.count; ++n) {
        remote_Button_Selection_Controller_PV* chooser = button(n);
        chooser->setup_Bindings_For_Pane_with_Name(layout_.pane, paneText(prefix + std::to_string(n)).get());
        const CFRef<CFStringRef> texts = paneText(prefix + "button_text");
        chooser->set_Hotkey_Title(Quillmatch_Preferences::string_forPane_withKey_atArrayPosition(
            layout_.pane, texts.get(), layout_.firstTitle + n - 1));
        chooser->set_Hotkey_Index(layout_.firstIndex + n - 1);
    }
}

void RemoteButtonsPane::ok_button()
{
    endHotkeyRecording();
}

void RemoteButtonsPane::cancel_button()
{
    endHotkeyRecording();
}

bool RemoteButtonsPane::view_will_change()
{
    endHotkeyRecording();
    return true;
}

void RemoteButtonsPane::default_button()
{
    endHotkeyRecording();
    for (remote_Button_Selection_Controller_PV* chooser : buttons_)
        chooser->set_Type_Value_To_with_Name(layout_.pane, chooser->button_name());
}

remote_Button_Selection_Controller_PV* RemoteButtonsPane::button(SInt32 n) const
{
    return n >= 1 && n <= static_cast<SInt32>(buttons_.size()) ? buttons_[n - 1] : nullptr;
}

pref_Apple_Remote_controller::pref_Apple_Remote_controller()
    : RemoteButtonsPane({CFSTR("Apple_remote"), "apple_remote_", 7, 0, 100})
{
}

pref_Palisade_controller::pref_Palisade_controller() : RemoteButtonsPane({CFSTR("Palisade"), "palisade_", 9, 1, 1})
{
}

void KQFenwyRemotePreferenceViewController::loadView()
{
    const CFStringRef kComment = CFSTR("Fenwy Remote preference panel");
    constexpr const char* kLabels[] = {"Laser Pointer", "Full Screen", "Previous Instance", "Next Instance",
                                       "Slow Rewind",   "Slow Forward", "Fast Rewind",      "Fast Forward",
                                       "Custom",        "Play/Pause"};
    constexpr CGFloat kWidth = 420;
    constexpr CGFloat kLine = 20;
    const CGFloat height = (std::size(kLabels) + 4) * kLine;
    auto* view = new NSView(NSMakeRect(0, 0, kWidth, height));
    enabledButton_ = new NSButton(NSMakeRect(kGap, height - kLine - kGap, kWidth - 2 * kGap, kLine));
    enabledButton_->setButtonType(NSButtonTypeSwitch);
    enabledButton_->setTitle(KQTranslate(CFSTR("Enable"), kComment));
    view->addSubview(enabledButton_);
    enabledButton_->release();
    addLabel(view,
             KQTranslate(CFSTR("With the remote enabled, its TAG button can flag, code or switch angles: assign the "
                               "Control-Shift-8 key combination to it as a hotkey."),
                         kComment),
             NSMakeRect(kGap, height - 3 * kLine - kGap, kWidth - 2 * kGap, 2 * kLine));
    CGFloat y = height - 4 * kLine - kGap;
    for (const char* label : kLabels) {
        addLabel(view, KQTranslate(paneText(label).get(), kComment), NSMakeRect(kGap, y, kWidth - 2 * kGap, kLine));
        y -= kLine;
    }
    setView(view);
    view->release();
    updateUI();
}

void KQFenwyRemotePreferenceViewController::updateUI()
{
    view();
    enabledButton_->setState(KQFenwyRemoteController::remoteEnabled() ? NSControlStateValueOn : NSControlStateValueOff);
}

void KQFenwyRemotePreferenceViewController::ok_button()
{
    view();
    const int state = enabledButton_->state() == NSControlStateValueOn ? 1 : 0;
    const CFRef<CFNumberRef> number = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberIntType, &state));
    NSUserDefaults::standardUserDefaults()->setObject_forKey(number.get(), KQFenwyRemotePreferenceEnabledKey);
}

void KQFenwyRemotePreferenceViewController::default_button()
{
    view();
    SInt32 state = 0;
    CFNumberGetValue(static_cast<CFNumberRef>(CFDictionaryGetValue(default_values(), KQFenwyRemotePreferenceEnabledKey)),
                     kCFNumberSInt32Type, &state);
    enabledButton_->setState(state == 1 ? NSControlStateValueOn : NSControlStateValueOff);
}

CFDictionaryRef KQFenwyRemotePreferenceViewController::default_values()
{
    const int off = 0;
    const CFRef<CFNumberRef> number = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberIntType, &off));
    const void* keys[] = {KQFenwyRemotePreferenceEnabledKey};
    const void* values[] = {number.get()};
    return static_cast<CFDictionaryRef>(CFAutorelease(
        CFDictionaryCreate(nullptr, keys, values, 1, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks)));
}

NSViewController* KQRemotePreferencePaneController(CFStringRef paneName)
{
    if (CFEqual(paneName, CFSTR("Apple_remote")))
        return new pref_Apple_Remote_controller;
    if (CFEqual(paneName, CFSTR("Palisade")))
        return new pref_Palisade_controller;
    if (CFEqual(paneName, CFSTR("Fenwy_remote")))
        return new KQFenwyRemotePreferenceViewController;
    return nullptr;
}

namespace {

// A remote pane in its slot of the preferences window, passed the window's messages.
template <class Pane>
class HostedRemotePane : public KQPaneSlot {
public:
    HostedRemotePane(const char* slot, CFStringRef paneName)
        : KQPaneSlot(slot), pane_(CFRef<Pane*>::adopt(static_cast<Pane*>(KQRemotePreferencePaneController(paneName))))
    {
    }
    void loadView() override { setView(pane_->view()); }
    void window_will_show() override { pane_->window_will_show(); }
    bool view_will_change() override { return pane_->view_will_change(); }
    void ok_button() override { pane_->ok_button(); }
    void cancel_button() override { pane_->cancel_button(); }
    void default_button() override { pane_->default_button(); }

private:
    CFRef<Pane*> pane_;
};

template <class Pane>
PreferencePaneMakers::value_type hosted(const char* slot, CFStringRef paneName)
{
    return {slot, [slot, paneName]() -> KQPreferencePane* { return new HostedRemotePane<Pane>(slot, paneName); }};
}

}  // namespace

PreferencePaneMakers remotePreferencePanes()
{
    return {hosted<pref_Apple_Remote_controller>("pref_Apple_Remote", CFSTR("Apple_remote")),
            hosted<pref_Palisade_controller>("pref_Palisade", CFSTR("Palisade")),
            hosted<KQFenwyRemotePreferenceViewController>("KQFenwyRemotePreferenceViewController", CFSTR("Fenwy_remote"))};
}
