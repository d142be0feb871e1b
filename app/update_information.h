// Update information: the record of this program's version that an update request carries, and
// the manager that asks the update-information service for the feed address of the software
// updater. The service's address is a setting of the installation (user defaults
// "KQUpdateInformationAddress", and "KQUpdateInformationStagingAddress" while "KQTestingVersion" is
// set; https only, none by default): without one no request is sent and the menu command says so.
// Requests never block the main thread; their answers arrive on the main queue. The software
// updater is outside this program: asked to check, the command tells the user the feed address.
// Main thread only.
#pragma once

#include "platform/cf/base.h"
#include "platform/cf/string.h"
#include "platform/cf/url.h"

#include <string>

class KQUpdateInfo {
public:
    KQUpdateInfo();
    // versionNumber from the short version ("4.2.1" -> "4"); buildNumber and releaseType from the
    // bundle version: "512" -> "512", "Release"; "512-Beta" -> "512", "Beta"; more parts -> "", "".
    void setFromVersions(const std::string& shortVersion, const std::string& bundleVersion);

    std::string versionNumber;
    std::string buildNumber;
    std::string releaseType;
    std::string applicationType;
    std::string isSubscribeUser;
};

class KQUpdateManagerDelegate {
public:
    virtual ~KQUpdateManagerDelegate() = default;
    virtual void updateUpdaterFeedURL(CFURLRef feedURL) = 0;
};

class KQUpdateManager {
public:
    static KQUpdateManager* sharedManager();

    // The system version text: its major, minor and update numbers joined by "_" ("12_0_0").
    static std::string systemVersion();

    // Sends the update-information request, answered later on the main queue: a JSON object with
    // a "url" string sets the feed address and tells the delegate; with update, the check
    // follows. False (nothing sent) without a service address.
    bool loadAsyncFeedInfoAndUpdate(bool update);
    // "Check for updates...": checks at once when the feed address is known, else asks for it.
    void checkForUpdates();
    // Every system this program runs on is supported.
    bool isSupportingCurrentMacOS() const { return true; }

    const KQUpdateInfo& updateInfo() const { return updateInfo_; }
    KQUpdateManagerDelegate* updateDelegate() const { return updateDelegate_; }
    void setUpdateDelegate(KQUpdateManagerDelegate* delegate) { updateDelegate_ = delegate; }
    // The request address; empty without a service address.
    std::string jsonURL() const;
    // Null until an answer arrives.
    CFURLRef feedURL() const { return feedURL_.get(); }
    // Takes an answer of the service (as the request's completion does).
    void takeAnswer(const std::string& body, bool update);

    KQUpdateManager(const KQUpdateManager&) = delete;
    KQUpdateManager& operator=(const KQUpdateManager&) = delete;

private:
    KQUpdateManager();
    void checkNow();

    KQUpdateInfo updateInfo_;
    KQUpdateManagerDelegate* updateDelegate_ = nullptr;
    CFRef<CFURLRef> feedURL_;
};
