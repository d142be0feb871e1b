// Saved IP camera feeds: a name, an address, a user name and a password each. The list lives in
// the user defaults under "KQIPRecorderFeedList" as a keyed archive of the feeds without their
// passwords; each password is kept in the keychain under the feed's own account (made when the
// feed is), never in the user defaults. A list stored by an older version with passwords in it is
// read, its passwords moved to the keychain and the list stored again without them. Without a
// keychain a password lives only for the run. Main thread.
#pragma once

#include "platform/cf/keyed_archive.h"

#include <string>
#include <vector>

class KQIPFeedDataModel final : public NSObject, public NSCoding {
public:
    // A feed with empty values and an account of its own; the caller releases it.
    static KQIPFeedDataModel* create();
    static const NSKeyedArchiveClass& archiveClass();

    const std::string& feedName() const { return feedName_; }
    const std::string& feedPath() const { return feedPath_; }
    const std::string& feedUsername() const { return feedUsername_; }
    const std::string& feedPassword() const { return feedPassword_; }
    void setFeedName(std::string value) { feedName_ = std::move(value); }
    void setFeedPath(std::string value) { feedPath_ = std::move(value); }
    void setFeedUsername(std::string value) { feedUsername_ = std::move(value); }
    void setFeedPassword(std::string value) { feedPassword_ = std::move(value); }
    // The feed's keychain account.
    const std::string& keychainAccount() const { return account_; }
    // The feed's name.
    std::string description() const { return feedName_; }

    CFTypeID typeID() const override;
    const char* classNameForKeyedArchiver() const override { return "KQIPFeedDataModel"; }
    void encodeWithCoder(NSCoder* coder) const override;

private:
    KQIPFeedDataModel() = default;
    static NSObject* decode(NSCoder* decoder);

    std::string feedName_, feedPath_, feedUsername_, feedPassword_, account_;
    bool passwordInArchive_ = false;   // read from a list that held it in clear
    friend std::vector<CFRef<KQIPFeedDataModel*>> loadFeedListFromUserDefaults();
};

using KQIPFeedList = std::vector<CFRef<KQIPFeedDataModel*>>;

// The stored list, passwords from the keychain; an empty list is stored when there is none.
KQIPFeedList loadFeedListFromUserDefaults();
// Stores the list and the passwords of its feeds (an empty password removes the feed's item).
void saveFeedListToUserDefaults(const KQIPFeedList& feeds);
// Forgets the password of a feed taken out of the list.
void forgetFeedPassword(const KQIPFeedDataModel& feed);

// The keychain's service of the feed passwords.
extern const char* const kIPFeedKeychainService;
