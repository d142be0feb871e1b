#include "capture/ip/ip_feeds.h"

#include "platform/appkit/services/user_defaults.h"
#include "platform/cf/developer_log.h"
#include "platform/security/keychain.h"

#include <cstdio>
#include <random>

const char* const kIPFeedKeychainService = "Quillmatch IP camera feed";

namespace {

constexpr CFTypeID kFeedTypeID = 0x49504644;       // 'IPFD'
constexpr CFTypeID kFeedListTypeID = 0x49504649;   // 'IPFL'
const CFStringRef kFeedListKey = CFSTR("KQIPRecorderFeedList");
const CFStringRef kNameKey = CFSTR("KQIPFeedDataModelFeedNameKey");
const CFStringRef kPathKey = CFSTR("KQIPFeedDataModelFeedPathKey");
const CFStringRef kUsernameKey = CFSTR("KQIPFeedDataModelFeedUsernameKey");
const CFStringRef kPasswordKey = CFSTR("KQIPFeedDataModelFeedPasswordKey");
const CFStringRef kAccountKey = CFSTR("KQIPFeedDataModelKeychainAccountKey");
const CFStringRef kFeedsKey = CFSTR("KQIPFeedList.feeds");

std::string newAccount()
{
    std::random_device device;
    char text[33];
    for (int i = 0; i < 4; ++i)
        std::snprintf(text + 8 * i, 9, "%08x", device());
    return text;
}

const NSObject* asObject(CFTypeRef value)
{
    return static_cast<const NSObject*>(value);
}

void encodeText(NSCoder* coder, const std::string& text, CFStringRef key)
{
    coder->encodeObject_forKey(asObject(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text)).get()), key);
}

std::string decodeText(NSCoder* decoder, CFStringRef key)
{
    NSObject* value = decoder->decodeObjectOfClass_forKey(kNSStringArchiveClass, key);
    return value ? CFStringToUTF8(static_cast<CFStringRef>(static_cast<const void*>(value))) : std::string();
}

// The archive's root: the feeds in order.
class FeedListArchive final : public NSObject, public NSCoding {
public:
    explicit FeedListArchive(KQIPFeedList feeds) : feeds_(std::move(feeds)) {}
    static const NSKeyedArchiveClass& archiveClass()
    {
        static const NSKeyedArchiveClass listClass{"KQIPFeedList", &FeedListArchive::decode};
        return listClass;
    }
    const KQIPFeedList& feeds() const { return feeds_; }
    CFTypeID typeID() const override { return kFeedListTypeID; }
    const char* classNameForKeyedArchiver() const override { return "KQIPFeedList"; }
    void encodeWithCoder(NSCoder* coder) const override
    {
        std::vector<const void*> values;
        for (const auto& feed : feeds_)
            values.push_back(feed.get());
        const auto array = CFRef<CFArrayRef>::adopt(
            CFArrayCreate(nullptr, values.data(), static_cast<CFIndex>(values.size()), &kCFTypeArrayCallBacks));
        coder->encodeObject_forKey(asObject(array.get()), kFeedsKey);
    }

private:
    static NSObject* decode(NSCoder* decoder)
    {
        NSObject* array = decoder->decodeObjectOfClasses_forKey({&kNSArrayArchiveClass, &KQIPFeedDataModel::archiveClass()}, kFeedsKey);
        if (!array || CFGetTypeID(array) != CFArrayGetTypeID())
            return nullptr;
        const auto* values = static_cast<CFArrayRef>(static_cast<const void*>(array));
        KQIPFeedList feeds;
        for (CFIndex i = 0; i < CFArrayGetCount(values); ++i)
            if (auto* feed = dynamic_cast<KQIPFeedDataModel*>(static_cast<NSObject*>(const_cast<void*>(CFArrayGetValueAtIndex(values, i)))))
                feeds.push_back(CFRef<KQIPFeedDataModel*>::retain(feed));
        return new FeedListArchive(std::move(feeds));
    }

    KQIPFeedList feeds_;
};

void storeList(const KQIPFeedList& feeds)
{
    const auto root = CFRef<FeedListArchive*>::adopt(new FeedListArchive(feeds));
    const auto data = CFRef<CFDataRef>::adopt(NSKeyedArchiver::archivedDataWithRootObject(root.get(), nullptr));
    if (data)
        NSUserDefaults::standardUserDefaults()->setObject_forKey(data.get(), kFeedListKey);
}

void storePassword(const KQIPFeedDataModel& feed)
{
    platform::KeychainService& keychain = platform::keychain();
    const std::string& account = feed.keychainAccount();
    platform::KeychainResult result = platform::KeychainResult::success;
    if (feed.feedPassword().empty()) {
        keychain.remove(kIPFeedKeychainService, account);
        return;
    }
    std::string stored;
    const platform::KeychainResult found = keychain.find(kIPFeedKeychainService, account, &stored);
    if (found == platform::KeychainResult::success)
        result = stored == feed.feedPassword() ? found : keychain.update(kIPFeedKeychainService, account, feed.feedPassword());
    else if (found == platform::KeychainResult::notFound)
        result = keychain.add(kIPFeedKeychainService, account, feed.feedPassword());
    else
        result = found;
    if (result != platform::KeychainResult::success)
        platform::developerLog(platform::LogLevel::Warning, "capture/ip_feeds",
                               "The password of feed \"%s\" is kept for this run only: the keychain refused it",
                               feed.feedName().c_str());
}

}  // namespace

KQIPFeedDataModel* KQIPFeedDataModel::create()
{
    auto* feed = new KQIPFeedDataModel;
    feed->account_ = newAccount();
    return feed;
}

const NSKeyedArchiveClass& KQIPFeedDataModel::archiveClass()
{
    static const NSKeyedArchiveClass feedClass{"KQIPFeedDataModel", &KQIPFeedDataModel::decode};
    return feedClass;
}

CFTypeID KQIPFeedDataModel::typeID() const
{
    return kFeedTypeID;
}

void KQIPFeedDataModel::encodeWithCoder(NSCoder* coder) const
{
    encodeText(coder, feedName_, kNameKey);
    encodeText(coder, feedPath_, kPathKey);
    encodeText(coder, feedUsername_, kUsernameKey);
    encodeText(coder, std::string(), kPasswordKey);   // the password is the keychain's
    encodeText(coder, account_, kAccountKey);
}

NSObject* KQIPFeedDataModel::decode(NSCoder* decoder)
{
    auto* feed = new KQIPFeedDataModel;
    feed->feedName_ = decodeText(decoder, kNameKey);
    feed->feedPath_ = decodeText(decoder, kPathKey);
    feed->feedUsername_ = decodeText(decoder, kUsernameKey);
    feed->feedPassword_ = decodeText(decoder, kPasswordKey);
    feed->passwordInArchive_ = !feed->feedPassword_.empty();
    feed->account_ = decodeText(decoder, kAccountKey);
    if (feed->account_.empty())
        feed->account_ = newAccount();
    return feed;
}

KQIPFeedList loadFeedListFromUserDefaults()
{
    const CFTypeRef stored = NSUserDefaults::standardUserDefaults()->objectForKey(kFeedListKey);
    if (!stored || CFGetTypeID(stored) != CFDataGetTypeID()) {
        storeList({});
        return {};
    }
    auto* root = dynamic_cast<FeedListArchive*>(
        NSKeyedUnarchiver::unarchivedObjectOfClasses({&FeedListArchive::archiveClass()}, static_cast<CFDataRef>(stored), nullptr));
    if (!root)
        return {};
    KQIPFeedList feeds = root->feeds();
    bool passwordsInClear = false;
    for (const auto& feed : feeds) {
        if (feed->passwordInArchive_) {
            passwordsInClear = true;
            feed->passwordInArchive_ = false;
            continue;
        }
        std::string password;
        if (platform::keychain().find(kIPFeedKeychainService, feed->keychainAccount(), &password) == platform::KeychainResult::success)
            feed->feedPassword_ = password;
    }
    if (passwordsInClear)
        saveFeedListToUserDefaults(feeds);
    return feeds;
}

void saveFeedListToUserDefaults(const KQIPFeedList& feeds)
{
    for (const auto& feed : feeds)
        storePassword(*feed);
    storeList(feeds);
}

void forgetFeedPassword(const KQIPFeedDataModel& feed)
{
    platform::keychain().remove(kIPFeedKeychainService, feed.keychainAccount());
}
