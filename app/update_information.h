// Update information: the record of this program's version that an update request would carry,
// and the manager that would ask the update-information service for the feed address of the
// software updater. This build has no update-information service configured, so no request is
// ever sent: the feed address stays unknown, the delegate is never called and no update check
// runs. Main thread only.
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

    // Would send the update-information request; without a configured service nothing is sent
    // and false is answered.
    bool loadAsyncFeedInfoAndUpdate(bool update);
    // Every system this program runs on is supported.
    bool isSupportingCurrentMacOS() const { return true; }

    const KQUpdateInfo& updateInfo() const { return updateInfo_; }
    KQUpdateManagerDelegate* updateDelegate() const { return updateDelegate_; }
    void setUpdateDelegate(KQUpdateManagerDelegate* delegate) { updateDelegate_ = delegate; }
    // Null: no service is configured.
    CFURLRef jsonURL() const { return nullptr; }
    // Null until an answer arrives, which never happens in this build.
    CFURLRef feedURL() const { return feedURL_.get(); }

    KQUpdateManager(const KQUpdateManager&) = delete;
    KQUpdateManager& operator=(const KQUpdateManager&) = delete;

private:
    KQUpdateManager();

    KQUpdateInfo updateInfo_;
    KQUpdateManagerDelegate* updateDelegate_ = nullptr;
    CFRef<CFURLRef> feedURL_;
};
