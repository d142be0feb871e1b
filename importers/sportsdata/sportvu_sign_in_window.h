// What both tracking-data servers' import windows share: one window of three tabs (the sign-in
// form with "Stay signed in", a waiting tab while the server checks the credentials, and the
// window's own browser), signing in with typed or remembered credentials (kept or forgotten as the
// box says), signing out, and the errors shown. Main thread.
#pragma once

#include "importers/sportsdata/sportvu_server.h"
#include "platform/appkit/views/container_views.h"
#include "platform/appkit/controls/controls.h"
#include "ui/windows/window_bases.h"

#include <memory>
#include <string>
#include <vector>

class KQSportVUSignInWindowController : public KQWindowController {
public:
    ~KQSportVUSignInWindowController() override { *alive_ = false; }

    // The root URL of the server under the key is set for the window titled so: without one, or
    // when asked again, the analyst enters it; an address that is not http or https with a host is
    // refused with a message and asked for again. False when there is none after that.
    static bool serverAddressReady(const char* key, CFStringRef title, bool askAgain);

    void loadWindow() override;
    // Centres a window not on screen (after showingAnew), signs in with remembered credentials,
    // shows the window.
    void showWindow();
    void signIn();
    // Forgets the remembered user and the client's credentials; back to the sign-in form.
    virtual void signOut();

    // "credentials", "signingIn" or "matches".
    const std::string& selectedTab() const { return selectedTab_; }
    bool isSignedIn() const { return selectedTab_ == "matches"; }
    const std::shared_ptr<KQSportVUXMLServer>& server() const { return server_; }
    bool staySignedIn() const;
    // The controls; valid once the window is loaded. Not owned by the caller.
    NSTextField* usernameField() const { return usernameField_; }
    NSTextField* passwordField() const { return passwordField_; }
    NSButton* staySignedInBox() const { return staySignedInBox_; }

protected:
    KQSportVUSignInWindowController(std::shared_ptr<KQSportVUXMLServer> server, CFStringRef title, NSSize size);
    // The browser tab, filling the frame.
    virtual NSView* makeMatchesView(NSRect frame) = 0;
    // The server accepted the credentials; the browser tab is shown.
    virtual void didSignIn() = 0;
    virtual void tabSelected() {}
    // Before a window that is not on screen is shown again.
    virtual void showingAnew() {}
    virtual void showError(const KQError& error);
    void selectTab(const std::string& identifier);

    template <typename View>
    static View* added(NSView* parent, View* view)
    {
        parent->addSubview(view);
        view->release();
        return view;
    }

    const NSSize size_;
    // Lets an answer know whether the controller still exists.
    const std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

private:
    NSView* makeCredentialsView(NSRect frame);
    NSView* makeSigningInView(NSRect frame);
    void attemptSignIn(bool stored);

    std::shared_ptr<KQSportVUXMLServer> server_;
    CFRef<CFStringRef> title_;
    std::string selectedTab_ = "credentials";
    std::vector<NSView*> tabs_;   // credentials, signingIn, matches
    NSTextField* usernameField_ = nullptr;
    NSTextField* passwordField_ = nullptr;
    NSButton* staySignedInBox_ = nullptr;
};
