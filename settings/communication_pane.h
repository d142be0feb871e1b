// "Communication": this copy's server name and port, the server password (set in a sheet and
// stored only as its enciphered digest), and the switches of inbound, outbound and discovered
// traffic and of the control-system mode. Every change is applied at once by the communication
// control, which observes the store; the pane resets an out-of-range port, asks for a password when
// communication is switched on without one, switches it off again at OK while there is none, and
// posts "communication_changed_notification". Main thread.
#pragma once

#include "platform/cf/string.h"
#include "settings/preference_pane.h"

#include <optional>
#include <string>
#include <string_view>

class NSWindow;

// The port of the port field's text: a whole number from 1024 to 65535, else none.
std::optional<int> COMM__server_port_from_text(std::string_view text);
// The server name as the name field keeps it: at most 34 characters; `cut` tells whether it was cut.
CFRef<CFStringRef> COMM__limited_server_name(CFStringRef name, bool* cut);
// What "server_password" stores for a typed password: the enciphered digest.
std::string COMM__stored_server_password(std::string_view typed);

class pref_communication_WX : public KQPreferencePane, public NSKeyValueObserver {
public:
    pref_communication_WX();
    ~pref_communication_WX() override;

    // Whether communication is on and a server password is stored.
    bool password_entered() const;
    bool can_verify() const;
    bool password_ok() const;
    void setComm_password(CFStringRef text);
    void setVerify_password(CFStringRef text);

    // The password sheet on the pane's window, and its two buttons.
    void change_password();
    void ok_change_password_sheet();
    void cancel_change_password_sheet();
    NSWindow* passwordSheet() const { return sheet_; }

    void ok_button() override;
    void window_will_show() override;
    void default_button() override { window_will_show(); }
    bool tryToPerform_with(CFStringRef action, NSObject* sender) override;
    void observeValueForKeyPath_ofObject_change_context(CFStringRef keyPath, NSObject* object, CFDictionaryRef change,
                                                       void* context) override;

protected:
    void viewDidLoad() override;

private:
    void makeSheet();
    void endSheet();
    void portTyped();
    void showStoredValues();
    void updateSheetButtons();

    NSTextField* nameField_ = nullptr;
    NSTextField* portField_ = nullptr;
    NSWindow* sheet_ = nullptr;
    NSSecureTextField* passwordField_ = nullptr;
    NSSecureTextField* verifyField_ = nullptr;
    NSButton* sheetOk_ = nullptr;
    std::string commPassword_;
    std::string verifyPassword_;
    bool observing_ = false;
};
