#include "ui/notification_capturer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace {

CFRef<CFDictionaryRef> pathInfo(CFStringRef path)
{
    const void* keys[] = {CFSTR("path")};
    const void* values[] = {path};
    return CFRef<CFDictionaryRef>::adopt(
        CFDictionaryCreate(nullptr, keys, values, 1, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
}

std::string pathOf(const XBCapturedNotification& captured)
{
    const auto path = captured.userInfo ? static_cast<CFStringRef>(CFDictionaryGetValue(captured.userInfo.get(), CFSTR("path"))) : nullptr;
    return path ? CFStringToUTF8(path) : std::string();
}

}  // namespace

TEST(NotificationCapturer, AWorkerWaitsForTheFirstNotificationItsPredicateAccepts)
{
    XBNotificationCapturer capturer(CFSTR("export_over"), nullptr, [](const NSNotification& notification) {
        CFDictionaryRef info = notification.userInfo();
        return info && CFEqual(CFDictionaryGetValue(info, CFSTR("path")), CFSTR("/movies/b.mov"));
    });
    std::atomic<bool> ended = false;
    std::string waited;
    std::thread worker([&] {
        waited = pathOf(capturer.wait());
        ended = true;
    });
    NSNotificationCenter* centre = NSNotificationCenter::defaultCenter();
    centre->postNotificationName(CFSTR("export_over"), nullptr, pathInfo(CFSTR("/movies/a.mov")).get());
    centre->postNotificationName(CFSTR("other"), nullptr, pathInfo(CFSTR("/movies/b.mov")).get());
    EXPECT_FALSE(capturer.hasCaptured()) << "another path, another name";
    centre->postNotificationName(CFSTR("export_over"), nullptr, pathInfo(CFSTR("/movies/b.mov")).get());
    worker.join();
    EXPECT_TRUE(ended);
    EXPECT_EQ(waited, "/movies/b.mov");
    centre->postNotificationName(CFSTR("export_over"), nullptr, pathInfo(CFSTR("/movies/c.mov")).get());
    EXPECT_EQ(pathOf(capturer.wait()), "/movies/b.mov") << "the first stays, and a second wait answers at once";
}

TEST(NotificationCapturer, WithoutNameOrPredicateTheFirstPostedBeforeTheWaitIsKept)
{
    XBNotificationCapturer capturer(nullptr, nullptr, nullptr);
    NSNotificationCenter::defaultCenter()->postNotificationName(CFSTR("anything"), nullptr, nullptr);
    EXPECT_EQ(CFStringToUTF8(capturer.wait().name.get()), "anything");
}

TEST(NotificationCapturer, ACapturerDestroyedDuringADeliveryOnAnotherThreadLeavesItWhole)
{
    std::atomic<bool> delivering = false, destroyed = false;
    auto capturer = std::make_unique<XBNotificationCapturer>(CFSTR("export_over"), nullptr, [&](const NSNotification&) {
        delivering = true;
        while (!destroyed)
            std::this_thread::yield();
        return true;
    });
    std::thread poster([] { NSNotificationCenter::defaultCenter()->postNotificationName(CFSTR("export_over"), nullptr, nullptr); });
    while (!delivering)
        std::this_thread::yield();
    capturer.reset();
    destroyed = true;
    poster.join();
    NSNotificationCenter::defaultCenter()->postNotificationName(CFSTR("export_over"), nullptr, nullptr);
}
