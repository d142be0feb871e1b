#include "movie/window/flag_keys.h"

#include "platform/cf/dictionary.h"
#include "platform/cf/number.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr UInt32 kCapsLock = 1024;
constexpr UInt32 kShift = 512;

CFRef<CFNumberRef> number(double value)
{
    return CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberDoubleType, &value));
}

// A flag entry of the preferences with its hot key.
CFRef<CFDictionaryRef> entry(CFStringRef name, double keyCode, double modifiers)
{
    const CFRef<CFNumberRef> code = number(keyCode), mask = number(modifiers);
    const void* keyKeys[] = {CFSTR("key_keycode"), CFSTR("key_modifiers")};
    const void* keyValues[] = {code.get(), mask.get()};
    const CFRef<CFDictionaryRef> key = CFRef<CFDictionaryRef>::adopt(CFDictionaryCreate(
        nullptr, keyKeys, keyValues, 2, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    const void* keys[] = {CFSTR("flag"), CFSTR("key"), CFSTR("notes")};
    const void* values[] = {name, key.get(), kCFBooleanTrue};
    return CFRef<CFDictionaryRef>::adopt(
        CFDictionaryCreate(nullptr, keys, values, 3, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
}

TEST(FlagKeys, TheLastEntryWithTheKeyAndModifiersWins)
{
    const CFRef<CFDictionaryRef> entries[] = {
        entry(CFSTR("First"), 5, 0), entry(CFSTR("Second"), 5, 0), entry(CFSTR("Locked"), 6, kCapsLock),
        entry(CFSTR("Shifted"), 7, kShift), entry(CFSTR(""), 8, 0),
    };
    std::vector<const void*> values;
    for (const auto& each : entries)
        values.push_back(each.get());
    const CFRef<CFArrayRef> list =
        CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, values.data(), CFIndex(values.size()), &kCFTypeArrayCallBacks));

    const struct {
        UInt32 keyCode;
        UInt32 modifiers;
        const char* flag;   // empty: none
    } cases[] = {
        {5, 0, "Second"},       {5, kCapsLock, ""},    {6, 0, "Locked"}, {6, kCapsLock, "Locked"},
        {7, kShift, "Shifted"}, {7, 0, ""},            {8, 0, ""},       {9, 0, ""},
    };
    for (const auto& c : cases) {
        const CFRef<KQFlag*> flag = KQFlagForKey(list.get(), c.keyCode, c.modifiers);
        EXPECT_EQ(flag ? CFStringToUTF8(flag.get()->name()) : "", c.flag) << c.keyCode << " " << c.modifiers;
    }
    EXPECT_TRUE(KQFlagForKey(list.get(), 5, 0).get()->triggersLiveTranscription);
}

TEST(FlagKeys, TheFirstStretchHoldingTheTimeNamesTheInstance)
{
    const std::string list =
        "<SOURCE_INSTANCE_ID_and_insert_times> <WINDOW_TYPE>6</WINDOW_TYPE><WINDOW_UNIQUE_ID>T12345</WINDOW_UNIQUE_ID>"
        "<INS><ID>one</ID><st>0.0000000000</st><end>2.0000000000</end><broken>false</broken></INS>"
        "<INS><ID>two</ID><st>2.0000000000</st><end>5.0000000000</end><broken>false</broken></INS>"
        "</SOURCE_INSTANCE_ID_and_insert_times>";
    const struct {
        double seconds;
        const char* instance;
    } cases[] = {{1, "one"}, {2, "one"}, {2.5, "two"}, {5.0005, "two"}, {5.002, ""}, {-1, ""}};
    for (const auto& c : cases) {
        const KQFlaggedStretch found = KQFlaggedStretchAtTime(list, c.seconds);
        EXPECT_EQ(found.windowId, "T12345");
        EXPECT_EQ(found.instanceId, c.instance) << c.seconds;
    }
    EXPECT_EQ(KQFlaggedStretchAtTime("<INS><ID>x</ID><st>0</st>", 0).instanceId, "");
}

}  // namespace
