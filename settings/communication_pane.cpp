#include "settings/communication_pane.h"

#include "core/text/string_cipher.h"
#include "core/text/translation.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/views/view.h"
#include "platform/appkit/views/window.h"
#include "remote/messages.h"
#include "settings/communication_window.h"
#include "ui/dialogs/alerts.h"
#include "ui/preferences/preference_store.h"
#include "ui/windows/window_registry.h"

#include <charconv>
#include <cstdio>
#include <functional>
#include <utility>

namespace {

constexpr long kPasswordSheetWindowType = 150;
constexpr int kPaneDefaultPort = 9093;
constexpr CFIndex kLongestName = 34;
constexpr std::size_t kShortestPassword = 5;
constexpr const char* kPortChoices[] = {"9093", "9094", "9095"};
const CFStringRef kCommPane = CFSTR("Communication");

// The switches, from the top; the name, port and password rows follow.
constexpr PaneControl kSwitches[] = {
    {"kill_all", "Turn off all communication", PaneControlKind::toggle},
    {"disable_inbound", "Disable inbound communication", PaneControlKind::toggle},
    {"disable_outbound", "Disable outbound communication", PaneControlKind::toggle},
    {"disable_bonjour", "Disable automatic discovery", PaneControlKind::toggle},
    {"same_password", "Discovered computers use the server password", PaneControlKind::toggle},
    {"allow_startStop", "Allow remote start and stop of capture", PaneControlKind::toggle},
    {"allow_pause", "Allow remote pause and resume of capture", PaneControlKind::toggle},
    {"allow_update", "Allow remote capture updates", PaneControlKind::toggle},
    {"do_not_show_errors", "Do not show communication errors", PaneControlKind::toggle},
    {"use_amx", "Control-system mode", PaneControlKind::toggle},
    {"camera", "Control-system camera", PaneControlKind::integer},
    {"compatible_messages", "Older message format (unsigned)", PaneControlKind::toggle},
};

constexpr const char* kObservedKeys[] = {"server_password", "kill_all", "server_port", "same_password",
                                         "disable_outbound", "disable_bonjour", "use_amx"};

CFRef<CFStringRef> paneCf(const std::string& text)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
}

std::string paneTr(const char* english, CFStringRef comment)
{
    return CFStringToUTF8(KQTranslate(paneCf(english).get(), comment));
}

void showPaneError(const std::string& text)
{
    Msg_cf(paneCf(text).get());
}

bool serverPasswordStored()
{
    CFStringRef stored = Quillmatch_Preferences::string_forPane_withKey(kCommPane, CFSTR("server_password"));
    return stored && CFStringGetLength(stored) > 4;
}

// A text field that tells its owner of every edit.
class EditedField : public NSSecureTextField {
public:
    EditedField(NSRect frame, std::function<void()> edited) : NSSecureTextField(frame), edited_(std::move(edited)) {}
    void textDidChange() override { edited_(); }

private:
    std::function<void()> edited_;
};

// The server name: a 35th character is cut off and told.
class ServerNameField : public NSTextField {
public:
    using NSTextField::NSTextField;
    void textDidChange() override
    {
        bool cut = false;
        const CFRef<CFStringRef> kept = COMM__limited_server_name(stringValue(), &cut);
        if (!cut)
            return;
        setStringValue(kept.get());
        char text[128];
        std::snprintf(text, sizeof text, paneTr("Name must be %d chars or less", CFSTR("")).c_str(), static_cast<int>(kLongestName));
        showPaneError(text);
    }
};

// The server port, offering the usual ports as completions.
class ServerPortField : public NSTextField {
public:
    using NSTextField::NSTextField;
    std::vector<std::u16string> completionsForPartialWordRange_indexOfSelectedItem(CFRange, NSInteger* index) override
    {
        *index = -1;
        std::vector<std::u16string> choices;
        for (const char* port : kPortChoices)
            choices.emplace_back(port, port + std::char_traits<char>::length(port));
        return choices;
    }
};

}  // namespace

std::optional<int> COMM__server_port_from_text(std::string_view text)
{
    long port = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || port < 1024 || port > 65535)
        return std::nullopt;
    return static_cast<int>(port);
}

CFRef<CFStringRef> COMM__limited_server_name(CFStringRef name, bool* cut)
{
    const CFIndex length = name ? CFStringGetLength(name) : 0;
    *cut = length > kLongestName;
    if (!*cut)
        return CFRef<CFStringRef>::retain(name ? name : CFSTR(""));
    return CFRef<CFStringRef>::adopt(CFStringCreateWithSubstring(nullptr, name, CFRangeMake(0, kLongestName)));
}

std::string COMM__stored_server_password(std::string_view typed)
{
    return STR__CFencrypt(COMM__MD5(typed));
}

pref_communication_WX::pref_communication_WX() : KQPreferencePane("Communication", "pref_communication_WX", kSwitches) {}

pref_communication_WX::~pref_communication_WX()
{
    if (observing_)
        for (const char* key : kObservedKeys)
            removeObserver_forKeyPath(Quillmatch_Preferences::sharedQuillmatch_Preferences(), this,
                                      preferenceKeyPath(kCommPane, paneCf(key).get()).get());
    if (sheet_) {
        endSheet();
        sheet_->release();
    }
}

void pref_communication_WX::viewDidLoad()
{
    nameField_ = new ServerNameField(NSMakeRect(0, 0, 220, 22));
    addRow("Server name:", nameField_);
    nameField_->setTarget(this);
    nameField_->setAction(CFSTR("nameTyped:"));
    portField_ = new ServerPortField(NSMakeRect(0, 0, 220, 22));
    addRow("Server port:", portField_);
    portField_->setTarget(this);
    portField_->setAction(CFSTR("portTyped:"));
    auto* change = new NSButton(NSMakeRect(0, 0, 220, 24));
    change->setButtonType(NSButtonTypeMomentaryPushIn);
    change->setTitle(CFSTR("Change password…"));
    addRow("Server password:", change);
    change->setTarget(this);
    change->setAction(CFSTR("change_password:"));
    showStoredValues();
    Quillmatch_Preferences* store = Quillmatch_Preferences::sharedQuillmatch_Preferences();
    for (const char* key : kObservedKeys)
        addObserver_forKeyPath_options_context(store, this, preferenceKeyPath(kCommPane, paneCf(key).get()).get(), 0, nullptr);
    observing_ = true;
}

void pref_communication_WX::showStoredValues()
{
    if (!nameField_)
        return;
    nameField_->setStringValue(Quillmatch_Preferences::string_forPane_withKey(kCommPane, CFSTR("server_name")));
    portField_->setStringValue(paneCf(std::to_string(Quillmatch_Preferences::int_forPane_withKey(kCommPane, CFSTR("server_port")))).get());
}

void pref_communication_WX::window_will_show()
{
    showStoredValues();
}

bool pref_communication_WX::password_entered() const
{
    return !Quillmatch_Preferences::bool_forPane_withKey(kCommPane, CFSTR("kill_all")) && serverPasswordStored();
}

bool pref_communication_WX::can_verify() const
{
    return commPassword_.size() >= kShortestPassword;
}

bool pref_communication_WX::password_ok() const
{
    return can_verify() && commPassword_ == verifyPassword_;
}

void pref_communication_WX::setComm_password(CFStringRef text)
{
    commPassword_ = text ? CFStringToUTF8(text) : std::string();
    updateSheetButtons();
}

void pref_communication_WX::setVerify_password(CFStringRef text)
{
    verifyPassword_ = text ? CFStringToUTF8(text) : std::string();
    updateSheetButtons();
}

void pref_communication_WX::updateSheetButtons()
{
    if (!sheet_)
        return;
    verifyField_->setEnabled(can_verify());
    sheetOk_->setEnabled(password_ok());
}

void pref_communication_WX::makeSheet()
{
    sheet_ = new NSWindow(NSMakeRect(0, 0, 360, 140), NSWindowStyleMaskTitled);
    sheet_->setReleasedWhenClosed(false);
    sheet_->setTitle(paneCf(paneTr("Server password", CFSTR("communication window"))).get());
    auto* content = new NSView(NSMakeRect(0, 0, 360, 140));
    NSWindow_setContentView(sheet_, content);
    content->release();
    const auto label = [content](const char* text, CGFloat y) {
        NSTextField* caption = NSTextField::labelWithString(paneCf(paneTr(text, CFSTR("communication window"))).get());
        caption->setFrame(NSMakeRect(10, y, 120, 20));
        content->addSubview(caption);
    };
    label("Password:", 100);
    label("Verify:", 68);
    passwordField_ = new EditedField(NSMakeRect(140, 98, 200, 22), [this] { setComm_password(passwordField_->stringValue()); });
    verifyField_ = new EditedField(NSMakeRect(140, 66, 200, 22), [this] { setVerify_password(verifyField_->stringValue()); });
    content->addSubview(passwordField_);
    content->addSubview(verifyField_);
    passwordField_->release();
    verifyField_->release();
    const auto button = [this, content](const char* title, const char* action, CGFloat x) {
        auto* made = new NSButton(NSMakeRect(x, 12, 96, 24));
        made->setButtonType(NSButtonTypeMomentaryPushIn);
        made->setTitle(paneCf(paneTr(title, CFSTR("communication window"))).get());
        made->setAction(paneCf(action).get());
        made->setTarget(this);
        content->addSubview(made);
        made->release();
        return made;
    };
    button("Cancel", "cancel_change_password_sheet:", 140);
    sheetOk_ = button("OK", "ok_change_password_sheet:", 244);
}

void pref_communication_WX::change_password()
{
    NSWindow* parent = isViewLoaded() ? view()->window() : nullptr;
    if (!parent || (sheet_ && sheet_->isVisible()))
        return;
    if (!sheet_)
        makeSheet();
    passwordField_->setStringValue(CFSTR(""));
    verifyField_->setStringValue(CFSTR(""));
    commPassword_.clear();
    verifyPassword_.clear();
    updateSheetButtons();
    parent->beginSheet(sheet_);
    WINDOW_LIST_PRV__Add_Window(sheet_, kPasswordSheetWindowType, this, kPasswordSheetWindowType);
    sheet_->makeFirstResponder(passwordField_);
}

void pref_communication_WX::endSheet()
{
    if (!sheet_ || !sheet_->isVisible())
        return;
    if (NSWindow* parent = isViewLoaded() ? view()->window() : nullptr)
        parent->endSheet(sheet_);
    sheet_->orderOut();
    WINDOW_LIST_PRV__Remove_Window(sheet_);
}

void pref_communication_WX::ok_change_password_sheet()
{
    if (!password_ok())
        return;
    endSheet();
    const std::string stored = COMM__stored_server_password(commPassword_);
    commPassword_.clear();
    verifyPassword_.clear();
    Quillmatch_Preferences::setString_forPane_withKey_withString(kCommPane, CFSTR("server_password"), paneCf(stored).get());
}

void pref_communication_WX::cancel_change_password_sheet()
{
    endSheet();
    commPassword_.clear();
    verifyPassword_.clear();
}

void pref_communication_WX::ok_button()
{
    if (!Quillmatch_Preferences::bool_forPane_withKey(kCommPane, CFSTR("kill_all")) && !serverPasswordStored())
        Quillmatch_Preferences::setBool_forPane_withKey_withBool(kCommPane, CFSTR("kill_all"), true);
}

void pref_communication_WX::portTyped()
{
    const std::string typed = CFStringToUTF8(portField_->stringValue());
    const std::optional<int> port = COMM__server_port_from_text(typed);
    if (!port) {
        showPaneError(paneTr("Invalid port. Port value must be between 1024 and 65535", CFSTR("Alert for invalid user input")));
        showStoredValues();
        return;
    }
    if (*port != Quillmatch_Preferences::int_forPane_withKey(kCommPane, CFSTR("server_port")))
        Quillmatch_Preferences::setInt_forPane_withKey_withInt(kCommPane, CFSTR("server_port"), *port);
}

bool pref_communication_WX::tryToPerform_with(CFStringRef action, NSObject* sender)
{
    const std::string name = CFStringToUTF8(action);
    if (name == "change_password:")
        change_password();
    else if (name == "ok_change_password_sheet:")
        ok_change_password_sheet();
    else if (name == "cancel_change_password_sheet:")
        cancel_change_password_sheet();
    else if (name == "portTyped:")
        portTyped();
    else if (name == "nameTyped:")
        Quillmatch_Preferences::setString_forPane_withKey_withString(kCommPane, CFSTR("server_name"), nameField_->stringValue());
    else
        return KQPreferencePane::tryToPerform_with(action, sender);
    return true;
}

void pref_communication_WX::observeValueForKeyPath_ofObject_change_context(CFStringRef keyPath, NSObject*, CFDictionaryRef,
                                                                         void*)
{
    const std::string path = CFStringToUTF8(keyPath);
    const std::string key = path.substr(path.rfind('.') + 1);
    if (key == "server_port") {
        const int port = Quillmatch_Preferences::int_forPane_withKey(kCommPane, CFSTR("server_port"));
        if (port < 1024 || port > 65535) {
            std::fprintf(stderr, "Illegal port value %d\n", port);
            Quillmatch_Preferences::setInt_forPane_withKey_withInt(kCommPane, CFSTR("server_port"), kPaneDefaultPort);
            return;   // the reset is observed in turn
        }
        showStoredValues();
    } else if (key == "kill_all" && !serverPasswordStored()) {
        if (!Quillmatch_Preferences::bool_forPane_withKey(kCommPane, CFSTR("kill_all")))
            change_password();
    } else if (key != "same_password") {
        COMM__refresh_window();
    }
    NSNotificationCenter::defaultCenter()->postNotificationName(CFSTR("communication_changed_notification"), nullptr);
}
