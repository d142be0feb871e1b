#include "app/application_events.h"
#include "app/early_event_filters.h"
#include "app/event_sending.h"
#include "app/start_window.h"
#include "platform/appkit/event.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/cf/number.h"
#include "platform/toolbox/events.h"
#include "settings/remotes/key_code_remote.h"
#include "support/environment.h"

#include <gtest/gtest.h>

namespace {

NSEvent* recorded(UInt32 eventClass, UInt32 kind, unsigned long cocoaType, double time)
{
    OpaqueEventRef record;
    record.eventClass = eventClass;
    record.eventKind = kind;
    record.cocoaType = cocoaType;
    record.time = time;
    record.mouseButton = eventClass == kEventClassMouse ? kPrimaryButtonNumber : 0;
    record.character = eventClass == kEventClassKeyboard ? 'a' : 0;
    platform::recordInputEvent(record);
    return NSEvent::eventWithEventRef(GetCurrentEvent());
}

// The repeat filter remembers the last event it saw for the whole run; each test starts with it
// remembering no event, and with a fake clock and no start window. The keys and buttons the tests
// press are released afterwards, so that later tests do not see them held.
class EventSending : public testing::Test {
protected:
    EventSending()
    {
        KQIntroWindow::setShowsAutomatically(false);
        OpaqueEventRef none;
        EVENT_Is_this_a_repeat_event(&none);
    }
    ~EventSending() override { platform::releaseAllInput(); }
    testsupport::ScopedFakeClock clock_;
};

}  // namespace

TEST_F(EventSending, NotifiesAroundEachEventAndRunsTheCarbonPass)
{
    int before = 0;
    int after = 0;
    int toPlatform = 0;
    NSNotificationCenter* center = NSNotificationCenter::defaultCenter();
    const auto beforeToken = center->addObserver(CFSTR("NOTIFICATION__Before_Event_Sent"), nullptr,
                                                 [&](const NSNotification&) { ++before; });
    const auto afterToken = center->addObserver(CFSTR("NOTIFICATION__After_Event_Sent"), nullptr,
                                                [&](const NSNotification&) { ++after; });
    const SInt32 counted = EVENT__g_last_event_count;
    NSAutoreleasePool pool;

    NSApplication__::sendEvent(recorded(kEventClassKeyboard, kEventRawKeyDown, NSEventTypeKeyDown, 10.0),
                               [&] { ++toPlatform; });
    EXPECT_GT(EVENT__g_last_time_key_down_or_up, 0);
    NSApplication__::sendEvent(recorded(kEventClassMouse, kEventMouseDown, NSEventTypeLeftMouseDown, 11.0),
                               [&] { ++toPlatform; });
    EXPECT_EQ(gEventRef_last_MOUSE_DOWN_STATE, 1);
    NSApplication__::sendEvent(nullptr);

    EXPECT_EQ(EVENT__g_last_event_count, counted + 3);
    EXPECT_EQ(toPlatform, 2);
    EXPECT_EQ(before, 2);
    EXPECT_EQ(after, 2);
    EXPECT_EQ(g_EventRef, nullptr);
    EXPECT_EQ(g_TheEvent.what, 0);
    center->removeObserver(beforeToken);
    center->removeObserver(afterToken);
}

TEST_F(EventSending, RepeatedEventNeverReachesThePlatform)
{
    NSAutoreleasePool pool;
    int toPlatform = 0;
    NSApplication__::sendEvent(recorded(kEventClassMouse, kEventMouseMoved, NSEventTypeMouseMoved, 20.0),
                               [&] { ++toPlatform; });
    NSApplication__::sendEvent(recorded(kEventClassMouse, kEventMouseMoved, NSEventTypeMouseMoved, 20.0),
                               [&] { ++toPlatform; });
    EXPECT_EQ(toPlatform, 1);
}

// Control-Shift-2 with the physical keys: the key-code remote's "previous" key.
TEST_F(EventSending, AnEnabledKeyCodeRemoteTakesItsKeysBeforeAnythingElse)
{
    NSAutoreleasePool pool;
    NSNotificationCenter* center = NSNotificationCenter::defaultCenter();
    int after = 0;
    const auto afterToken = center->addObserver(CFSTR("NOTIFICATION__After_Event_Sent"), nullptr,
                                                [&](const NSNotification&) { ++after; });
    NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
    for (const int enabled : {1, 0}) {
        const CFRef<CFNumberRef> number = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberIntType, &enabled));
        defaults->setObject_forKey(number.get(), KQFenwyRemotePreferenceEnabledKey);
        OpaqueEventRef record;
        record.eventClass = kEventClassKeyboard;
        record.eventKind = kEventRawKeyDown;
        record.cocoaType = NSEventTypeKeyDown;
        record.time = 30.0 + enabled;
        record.keyCode = 19;
        record.modifierFlags = NSEventModifierFlagCommand | NSEventModifierFlagShift;
        record.physicalModifiers = kPhysicalControlKey | kPhysicalShiftKey;
        platform::recordInputEvent(record);
        int toPlatform = 0;
        after = 0;
        NSApplication__::sendEvent(NSEvent::eventWithEventRef(GetCurrentEvent()), [&] { ++toPlatform; });
        EXPECT_EQ(toPlatform, 1 - enabled) << "remote " << enabled;
        EXPECT_EQ(after, 1 - enabled) << "remote " << enabled;
    }
    defaults->removeObjectForKey(KQFenwyRemotePreferenceEnabledKey);
    center->removeObserver(afterToken);
}
