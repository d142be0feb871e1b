#include "drawing/palette_look.h"
#include "drawing/sketchwork/bezier_path.h"
#include "platform/appkit/controls/controls.h"
#include "platform/appkit/event.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/number.h"

#include <gtest/gtest.h>

namespace {

struct FadedPalette : KQFadable {
    explicit FadedPalette(bool declines) : declines(declines) {}
    NSWindow* windowForWindowFader(KQWindowFader*) override { return window.get(); }
    bool windowFader_shouldFadeOutWithMouseOverWindow(KQWindowFader*, NSWindow*) override { return !declines; }

    bool declines;
    CFRef<NSWindow*> window =
        CFRef<NSWindow*>::adopt(new NSWindow(NSMakeRect(100, 100, 120, 300), NSWindowStyleMaskTitled));
};

// Posts the application's after-event notice for the event.
void postAfterEvent(NSEvent* event)
{
    const auto address = static_cast<long long>(reinterpret_cast<uintptr_t>(event));
    const auto number = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberSInt64Type, &address));
    const void* keys[] = {CFSTR("after_Event_sent")};
    const void* values[] = {number.get()};
    const auto info = CFRef<CFDictionaryRef>::adopt(
        CFDictionaryCreate(nullptr, keys, values, 1, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    NSNotificationCenter::defaultCenter()->postNotificationName(CFSTR("NOTIFICATION__After_Event_Sent"), nullptr, info.get());
}

NSEvent* faderMouseEvent(NSEventType type)
{
    return NSEvent::mouseEventWithType_location_modifierFlags_timestamp_windowNumber_context_eventNumber_clickCount_pressure(
        type, NSMakePoint(5, 5), 0, 0, 0, nullptr, 0, 1, 1);
}

TEST(WindowFader, OnlyMouseMovementLightsWindowsAndARestFadesThoseThatAgree)
{
    const auto fader = CFRef<KQWindowFader*>::adopt(new KQWindowFader());
    FadedPalette fading(false), declining(true);
    fader->addFadable(&fading);
    fader->addFadable(&declining);
    fader->fadeOutAll();
    EXPECT_EQ(fading.window->alphaValue(), 0.0);
    EXPECT_EQ(declining.window->alphaValue(), 1.0);

    postAfterEvent(faderMouseEvent(NSEventTypeLeftMouseDown));
    postAfterEvent(NSEvent::keyEventWithType(NSEventTypeKeyDown, 0, CFSTR("a"), CFSTR("a"), false, 0));
    EXPECT_EQ(fading.window->alphaValue(), 0.0);

    postAfterEvent(faderMouseEvent(NSEventTypeMouseMoved));
    EXPECT_EQ(fading.window->alphaValue(), 1.0);
}

TEST(WindowFader, AddingTwiceKeepsTwoEntriesThatOneRemovalTakesOut)
{
    const auto fader = CFRef<KQWindowFader*>::adopt(new KQWindowFader());
    FadedPalette palette(false);
    fader->addFadable(&palette);
    fader->addFadable(&palette);
    fader->addFadable(nullptr);
    EXPECT_EQ(fader->fadableCount(), 2u);
    fader->removeFadable(&palette);
    EXPECT_EQ(fader->fadableCount(), 0u);
}

TEST(ToolButtonCell, TheOutlineLiesOnEvenCoordinatesWithRoundedEndsOnRequest)
{
    const auto cell = CFRef<ZBDrawingToolButtonCell*>::adopt(new ZBDrawingToolButtonCell());
    const NSRect inset = NSInsetRect(NSMakeRect(0.3, 0.3, 31.4, 23.4), 0.5, 0.5);
    auto plain = CFRef<ZBBezierPath*>::adopt(cell->newInteriorBezierPathWithRect(inset));
    EXPECT_EQ(plain->boundsCG(), CGRectMake(0, 0, 32, 24));
    EXPECT_TRUE(plain->containsCGPoint(CGPointMake(0.5, 0.5)));

    cell->setTopRounded(true);
    auto rounded = CFRef<ZBBezierPath*>::adopt(cell->newInteriorBezierPathWithRect(inset));
    EXPECT_EQ(rounded->boundsCG(), CGRectMake(0, 0, 32, 24));
    EXPECT_FALSE(rounded->containsCGPoint(CGPointMake(0.5, 0.5)));     // the top corner is cut
    EXPECT_TRUE(rounded->containsCGPoint(CGPointMake(0.5, 23.5)));     // the bottom one is not
}

TEST(ToolButtonCell, OnlyAnOnStateOrAPressWithoutStateIsSelected)
{
    const auto cell = CFRef<ZBDrawingToolButtonCell*>::adopt(new ZBDrawingToolButtonCell());
    struct Case {
        bool showsState;
        NSInteger state;
        bool highlighted;
        bool selected;
    } cases[] = {
        {true, NSControlStateValueOn, false, true},     {true, NSControlStateValueMixed, false, false},
        {true, NSControlStateValueOff, true, false},    {false, NSControlStateValueOff, true, true},
        {false, NSControlStateValueOn, false, false},
    };
    for (const Case& c : cases) {
        cell->setShowsState(c.showsState);
        cell->setState(c.state);
        cell->setHighlighted(c.highlighted);
        EXPECT_EQ(cell->isSelected(), c.selected) << c.showsState << " " << c.state << " " << c.highlighted;
    }
    cell->setState(NSControlStateValueOn);
    EXPECT_EQ(cell->interiorBackgroundStyle(), KQBackgroundStyle::dark);
}

}  // namespace
