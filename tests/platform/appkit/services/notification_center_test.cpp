#include "platform/appkit/services/notification_center.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const int objectA = 0;
const int objectB = 0;

}  // namespace

TEST(NSNotificationCenter, FiltersByNameAndObject)
{
    NSNotificationCenter center;
    std::string calls;
    center.addObserver(nullptr, nullptr, [&](const NSNotification&) { calls += "*"; });
    center.addObserver(CFSTR("Moved"), nullptr, [&](const NSNotification&) { calls += "n"; });
    center.addObserver(nullptr, &objectA, [&](const NSNotification&) { calls += "o"; });
    center.addObserver(CFSTR("Moved"), &objectA, [&](const NSNotification&) { calls += "b"; });

    struct Case {
        const char* name;
        const void* object;
        const char* expected;
    };
    const Case cases[] = {
        {"Moved", &objectA, "*nob"},
        {"Moved", &objectB, "*n"},
        {"Moved", nullptr, "*n"},
        {"Resized", &objectA, "*o"},
        {"Resized", nullptr, "*"},
    };
    for (const Case& c : cases) {
        calls.clear();
        // A name made at run time matches an observer's constant name by value.
        const auto name = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(c.name));
        center.postNotificationName(name, c.object);
        EXPECT_EQ(calls, c.expected) << c.name;
    }
}

TEST(NSNotificationCenter, PassesNameObjectAndUserInfo)
{
    NSNotificationCenter center;
    const auto info = CFRef<CFDictionaryRef>::adopt(
        CFDictionaryCreate(nullptr, nullptr, nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    int calls = 0;
    center.addObserver(CFSTR("Saved"), nullptr, [&](const NSNotification& n) {
        ++calls;
        EXPECT_TRUE(CFEqual(n.name(), CFSTR("Saved")));
        EXPECT_EQ(n.object(), &objectA);
        EXPECT_EQ(n.userInfo(), info.get());
    });
    center.postNotificationName(CFSTR("Saved"), &objectA, info);
    center.postNotificationName(nullptr, &objectA, info);
    EXPECT_EQ(calls, 1);
}

TEST(NSNotificationCenter, ObserversMayRemoveAndAddObserversDuringAPost)
{
    NSNotificationCenter center;
    std::string calls;
    NSNotificationCenter::Token self = 0;
    NSNotificationCenter::Token later = 0;
    self = center.addObserver(nullptr, nullptr, [&](const NSNotification&) {
        calls += "s";
        center.removeObserver(self);
        center.removeObserver(later);
        center.addObserver(nullptr, nullptr, [&](const NSNotification&) { calls += "a"; });
    });
    center.addObserver(nullptr, nullptr, [&](const NSNotification&) { calls += "k"; });
    later = center.addObserver(nullptr, nullptr, [&](const NSNotification&) { calls += "l"; });

    center.postNotificationName(CFSTR("First"), nullptr);
    EXPECT_EQ(calls, "sk");
    calls.clear();
    center.postNotificationName(CFSTR("Second"), nullptr);
    EXPECT_EQ(calls, "ka");
}

TEST(NSNotificationCenter, RemovedObserversAreNotCalled)
{
    NSNotificationCenter center;
    int calls = 0;
    const auto token = center.addObserver(nullptr, nullptr, [&](const NSNotification&) { ++calls; });
    center.removeObserver(token);
    center.removeObserver(token);
    center.removeObserver(0);
    center.postNotificationName(CFSTR("Anything"), nullptr);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(center.addObserver(nullptr, nullptr, nullptr), 0u);
}

// Observers of different names and objects, added in turns, are called in the order they were
// added; one removed during a post is not called by it afterwards, whichever name and object it
// observes, and one added during a post waits for the next.
TEST(NSNotificationCenter, OrderAndRemovalHoldAcrossNamesAndObjects)
{
    NSNotificationCenter center;
    std::string calls;
    const auto record = [&](const char* mark) { return [&calls, mark](const NSNotification&) { calls += mark; }; };
    NSNotificationCenter::Token named = 0;
    NSNotificationCenter::Token any = 0;
    center.addObserver(CFSTR("Moved"), &objectA, record("b"));
    center.addObserver(nullptr, nullptr, [&](const NSNotification& notification) {
        calls += "*";
        if (CFEqual(notification.name(), CFSTR("Moved")) && notification.object() == &objectA) {
            center.removeObserver(named);
            center.removeObserver(any);
            center.addObserver(CFSTR("Moved"), &objectA, record("+"));
        }
    });
    center.addObserver(nullptr, &objectA, record("o"));
    named = center.addObserver(CFSTR("Moved"), nullptr, record("n"));
    center.addObserver(CFSTR("Moved"), &objectA, record("B"));
    any = center.addObserver(nullptr, nullptr, record("a"));
    center.addObserver(CFSTR("Moved"), nullptr, record("N"));

    center.postNotificationName(CFSTR("Resized"), &objectB);
    EXPECT_EQ(calls, "*a");
    calls.clear();
    center.postNotificationName(CFSTR("Moved"), &objectA);
    EXPECT_EQ(calls, "b*oBN");
    calls.clear();
    center.postNotificationName(CFSTR("Moved"), &objectB);
    EXPECT_EQ(calls, "*N");
    calls.clear();
    center.postNotificationName(CFSTR("Moved"), &objectA);
    EXPECT_EQ(calls, "b*oBN+");
}
