#include "importers/sportsdata/sportvu_sign_in_window.h"

#include "importers/shared/import_failures.h"

#include "core/cocoa_support.h"
#include "core/text/translation.h"
#include "importers/shared/import_window_parts.h"
#include "importers/sportsdata/sportvu_credentials.h"
#include "platform/appkit/services/beep.h"
#include "platform/appkit/services/document.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/appkit/views/window_frame_autosave.h"

namespace {

const CFStringRef kSignInWindowAction = CFSTR("signIn:");

std::string signInText(CFStringRef english)
{
    const NSAutoreleasePool pool;
    return CFStringToUTF8(KQTranslate(english, CFSTR("SportVU importer error")));
}

std::string translatedText(CFStringRef english)
{
    const NSAutoreleasePool pool;
    return CFStringToUTF8(KQTranslate(english, CFSTR("SportVU server address")));
}

}  // namespace

bool KQSportVUSignInWindowController::serverAddressReady(const char* key, CFStringRef title, bool askAgain)
{
    std::string address = KQSportVUXMLServer::serverAddress(key);
    if (!address.empty() && !askAgain)
        return true;
    platform::Alert ask;
    ask.messageText = translatedText(CFSTR("The address of the tracking-data server"));
    ask.informativeText = translatedText(title) + ": " + translatedText(CFSTR("the root URL, starting with http:// or https://"));
    ask.buttons = {translatedText(CFSTR("OK")), translatedText(CFSTR("Cancel"))};
    ask.style = platform::AlertStyle::informational;
    platform::AccessoryControl field;
    field.kind = platform::AccessoryControl::Kind::textField;
    field.label = translatedText(CFSTR("Address"));
    field.text = address;
    ask.accessory = {field};
    for (;;) {
        const platform::AlertAnswer answer = platform::prompts().runAlertWithAccessory(ask);
        if (answer.button != 0 || answer.accessory.empty())
            return !address.empty();
        const std::string typed = answer.accessory.front().text;
        if (KQSportVUXMLServer::setServerAddress(key, typed))
            return true;
        platform::Alert refused;
        refused.messageText = translatedText(CFSTR("This is not the address of a server:")) + " " + typed;
        refused.informativeText = translatedText(CFSTR("the root URL, starting with http:// or https://"));
        platform::prompts().runAlert(refused);
        ask.accessory.front().text = typed;
    }
}

KQSportVUSignInWindowController::KQSportVUSignInWindowController(std::shared_ptr<KQSportVUXMLServer> server,
                                                                 CFStringRef title, NSSize size)
    : size_(size), server_(std::move(server)), title_(CFRef<CFStringRef>::retain(title))
{
}

void KQSportVUSignInWindowController::loadWindow()
{
    const NSRect frame = NSMakeRect(0, 0, size_.width, size_.height);
    auto* window = new KQWindow(frame, NSWindowStyleMaskTitled | NSWindowStyleMaskClosable);
    window->setTitle(KQTranslate(title_.get(), CFSTR("SportVU import window title")));
    window->setReleasedWhenClosed(false);
    setWindow(window);
    window->release();
    auto* root = new NSView(frame);
    tabs_ = {added(root, makeCredentialsView(frame)), added(root, makeSigningInView(frame)),
             added(root, makeMatchesView(frame))};
    NSWindow_setContentView(window, root);
    root->release();
    selectTab("credentials");
}

NSView* KQSportVUSignInWindowController::makeCredentialsView(NSRect frame)
{
    auto* view = new NSView(frame);
    const CGFloat left = size_.width / 2 - 70, top = size_.height;
    Import_Window_Label(view, KQTranslate(CFSTR("User name:"), CFSTR("SportVU sign-in")),
                        NSMakeRect(left - 110, top - 170, 100, 22));
    usernameField_ = added(view, new NSTextField(NSMakeRect(left, top - 170, 240, 22)));
    Import_Window_Label(view, KQTranslate(CFSTR("Password:"), CFSTR("SportVU sign-in")),
                        NSMakeRect(left - 110, top - 205, 100, 22));
    passwordField_ = added(view, new NSSecureTextField(NSMakeRect(left, top - 205, 240, 22)));
    staySignedInBox_ = Import_Window_Button(view, KQTranslate(CFSTR("Stay signed in"), CFSTR("SportVU sign-in")),
                                            nullptr, NSMakeRect(left, top - 240, 240, 22), this);
    staySignedInBox_->setButtonType(NSButtonTypeSwitch);
    staySignedInBox_->setState(1);
    Import_Window_Button(view, KQTranslate(CFSTR("Sign In"), CFSTR("SportVU sign-in")), kSignInWindowAction,
                         NSMakeRect(left + 140, top - 280, 100, 28), this);
    return view;
}

NSView* KQSportVUSignInWindowController::makeSigningInView(NSRect frame)
{
    auto* view = new NSView(frame);
    auto* spinner = added(view, new NSProgressIndicator(NSMakeRect(size_.width / 2 - 100, size_.height / 2, 200, 20)));
    spinner->setIndeterminate(true);
    spinner->startAnimation(nullptr);
    Import_Window_Label(view, KQTranslate(CFSTR("Signing in..."), CFSTR("SportVU sign-in")),
                        NSMakeRect(size_.width / 2 - 100, size_.height / 2 - 30, 200, 22));
    return view;
}

void KQSportVUSignInWindowController::selectTab(const std::string& identifier)
{
    static const char* const identifiers[] = {"credentials", "signingIn", "matches"};
    selectedTab_ = identifier;
    for (std::size_t i = 0; i < tabs_.size(); ++i)
        tabs_[i]->setHidden(identifier != identifiers[i]);
    tabSelected();
}

bool KQSportVUSignInWindowController::staySignedIn() const
{
    return staySignedInBox_ && staySignedInBox_->state() != 0;
}

void KQSportVUSignInWindowController::showWindow()
{
    NSWindow* shown = window();
    if (!shown->isVisible()) {
        NSWindow_center(shown);
        showingAnew();
    }
    if (KQSportVULoadCredentials(*server_))
        attemptSignIn(true);
    NSWindowController::showWindow();
}

void KQSportVUSignInWindowController::signIn()
{
    if (!window()->makeFirstResponder(window())) {
        NSBeep();
        return;
    }
    const auto typed = [](NSTextField* field) -> std::optional<std::string> {
        return field && field->stringValue() ? std::optional(CFStringToUTF8(field->stringValue())) : std::nullopt;
    };
    server_->setUsername(typed(usernameField_));
    server_->setPassword(typed(passwordField_));
    attemptSignIn(false);
}

void KQSportVUSignInWindowController::attemptSignIn(bool stored)
{
    selectTab("signingIn");
    server_->performAccessCheck([this, alive = alive_, stored](bool granted, KQError error) {
        if (!*alive)
            return;
        if (granted) {
            selectTab("matches");
            didSignIn();
            if (!stored && staySignedIn())
                KQSportVUStoreCredentials(*server_);
        } else {
            selectTab("credentials");
            showError(error ? error
                            : KQMakeError(0, signInText(CFSTR("Failed to sign in")),
                                          signInText(CFSTR("Please check that the username and password are correct"))));
        }
        if (!stored && !staySignedIn())
            KQSportVUForgetCredentials();
    });
}

void KQSportVUSignInWindowController::signOut()
{
    KQSportVUForgetCredentials();
    server_->setUsername(std::nullopt);
    server_->setPassword(std::nullopt);
    selectTab("credentials");
}

void KQSportVUSignInWindowController::showError(const KQError& error)
{
    IMPORT__Present_Error(error.get());
}
