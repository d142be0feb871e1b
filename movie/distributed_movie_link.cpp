#include "movie/distributed_movie_link.h"

#include "core/files/file_existence.h"
#include "platform/cf/clock.h"
#include "platform/appkit/services/timer.h"
#include "platform/cf/developer_log.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/number.h"
#include "platform/cf/string.h"

#include <optional>
#include <string>

const CFStringRef kDistributedMoviesNotificationName = CFSTR("distributed_movies_notification_name");

namespace {

constexpr const char* kModule = "movie/distributed_movie_link";
constexpr double kFirstPostDelay = 1.0;
const CFStringRef kNumberKey = CFSTR("message number");
const CFStringRef kTimeKey = CFSTR("time");
const CFStringRef kKindKey = CFSTR("message kind");
const CFStringRef kPathKey = CFSTR("movie path");

KQDistributedMovieBase* g_sharedLink = nullptr;
long g_messageNumber = 0;

template <typename Value>
std::optional<Value> numberIn(CFDictionaryRef info, CFStringRef key, CFNumberType type)
{
    CFTypeRef value = CFDictionaryGetValue(info, key);
    Value number{};
    if (!value || CFGetTypeID(value) != CFNumberGetTypeID() ||
        !CFNumberGetValue(static_cast<CFNumberRef>(value), type, &number))
        return std::nullopt;
    return number;
}

std::optional<std::string> stringIn(CFDictionaryRef info, CFStringRef key)
{
    CFTypeRef value = CFDictionaryGetValue(info, key);
    if (!value || CFGetTypeID(value) != CFStringGetTypeID())
        return std::nullopt;
    return CFStringToUTF8(static_cast<CFStringRef>(value));
}

}  // namespace

KQDistributedMovieBase* KQDistributedMovieBase::get_or_create_KQDistributedMovieBase()
{
    if (!g_sharedLink) {
        g_sharedLink = new KQDistributedMovieBase;
        g_sharedLink->set_up();
    }
    return g_sharedLink;
}

void KQDistributedMovieBase::send_message_to_create_a_full_screen_movie()
{
    platform::developerLog(platform::LogLevel::Note, kModule, "sending a request to play a full screen movie");
    get_or_create_KQDistributedMovieBase()->post_message();
}

void KQDistributedMovieBase::set_up()
{
    platform::developerLog(platform::LogLevel::Note, kModule, "setting up the distributed movie link");
    set_up_notifications();
}

void KQDistributedMovieBase::set_up_notifications()
{
    NSDistributedNotificationCenter* center = NSDistributedNotificationCenter::defaultCenter();
    center->acceptFromAnyProcess(kDistributedMoviesNotificationName);
    token_ = center->addObserver(kDistributedMoviesNotificationName,
                                 [this](const NSNotification& notice) { DM_Notification_Center(notice); });
    firstPost_ = CFRef<NSTimer*>::retain(
        NSTimer::scheduledTimerWithTimeInterval(kFirstPostDelay, false, [this](NSTimer*) { post_message(); }));
}

void KQDistributedMovieBase::post_message()
{
    ++g_messageNumber;
    const double time = platform::clock().uptimeSeconds();
    auto number = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberLongType, &g_messageNumber));
    auto sent = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberDoubleType, &time));
    auto info = CFRef<CFMutableDictionaryRef>::adopt(
        CFDictionaryCreateMutable(nullptr, 4, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    CFDictionarySetValue(info.get(), kNumberKey, number.get());
    CFDictionarySetValue(info.get(), kTimeKey, sent.get());
    CFDictionarySetValue(info.get(), kKindKey, CFSTR("play full screen movie"));
    CFDictionarySetValue(info.get(), kPathKey, CFSTR("-- play movie at this path --"));
    NSDistributedNotificationCenter::defaultCenter()->postNotificationName(kDistributedMoviesNotificationName, info.get(),
                                                                          true);
}

void KQDistributedMovieBase::DM_Notification_Center(const NSNotification& notice)
{
    CFDictionaryRef info = notice.userInfo();
    if (!info)
        return;
    const auto number = numberIn<long>(info, kNumberKey, kCFNumberLongType);
    const auto sent = numberIn<double>(info, kTimeKey, kCFNumberDoubleType);
    const auto kind = stringIn(info, kKindKey);
    const auto path = stringIn(info, kPathKey);
    if (!number || !sent || !kind || !path) {
        platform::developerLog(platform::LogLevel::Warning, kModule, "a distributed movie message without its fields ignored");
        return;
    }
    const double received = platform::clock().uptimeSeconds();
    platform::developerLog(platform::LogLevel::Note, kModule,
                           "message number %ld, kind \"%s\", movie path \"%s\", sent at %.6f, received at %.6f, delay %.6f s",
                           *number, kind->c_str(), path->c_str(), *sent, received, received - *sent);
}

void KQDistributedMovieBase::finish()
{
    NSDistributedNotificationCenter::defaultCenter()->removeObserver(token_);
    if (firstPost_)
        firstPost_->invalidate();
    if (g_sharedLink == this)
        g_sharedLink = nullptr;
    delete this;
}

bool KQDistributedMoviesFlagIsSet()
{
    return FILE__Does_Desktop_File_Exist(CFSTR("FLAGS/<NEW MOVIES>")) != 0;
}
