#include "ui/windows/window_sizes.h"

#include "platform/appkit/services/user_defaults.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/number.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

constexpr const char* kName = "SizeTest";

CFRef<CFStringRef> key(const char* field)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(std::string(kName) + "_Window_Size_" + field));
}

void store(const char* field, SInt32 value)
{
    const auto number = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberSInt32Type, &value));
    NSUserDefaults::standardUserDefaults()->setObject_forKey(number.get(), key(field).get());
}

std::optional<SInt32> stored(const char* field)
{
    const CFTypeRef value = NSUserDefaults::standardUserDefaults()->objectForKey(key(field).get());
    SInt32 number = 0;
    if (!value || !CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberSInt32Type, &number))
        return std::nullopt;
    return number;
}

Rect contentOf(WindowRef window)
{
    Rect content{};
    EXPECT_EQ(GetWindowBounds(window, kWindowContentRgn, &content), noErr);
    return content;
}

class WindowSizes : public ::testing::Test {
protected:
    void SetUp() override
    {
        window_->setReleasedWhenClosed(false);
        MoveWindow(ref(), 100, 120, false);
        SizeWindow(ref(), 300, 200, true);
        forget();
    }
    void TearDown() override
    {
        forget();
        window_->close();
        window_->release();
    }
    static void forget()
    {
        for (const char* field : {"Width", "Height", "Left", "Top"})
            NSUserDefaults::standardUserDefaults()->removeObjectForKey(key(field).get());
    }
    WindowRef ref() { return window_->windowRef_(); }

    NSWindow* window_ = new NSWindow(300, 200);
};

}  // namespace

TEST_F(WindowSizes, AVisibleWindowIsStoredAndAHiddenOneIsNot)
{
    GUI__saveWindowSize(kName, ref());
    EXPECT_FALSE(stored("Width"));
    ShowWindow(ref());
    GUI__saveWindowSize(kName, ref());
    const Rect content = contentOf(ref());
    EXPECT_EQ(stored("Width"), content.right - content.left);
    EXPECT_EQ(stored("Height"), content.bottom - content.top);
    EXPECT_EQ(stored("Left"), content.left);
    EXPECT_EQ(stored("Top"), content.top);
    GUI__saveWindowSize(nullptr, ref());   // reported, nothing else
    GUI__saveWindowSize(kName, nullptr);
}

TEST_F(WindowSizes, RestoringKeepsTheSizeWithinTheLimitsAndLeavesUnsetCoordinates)
{
    window_->setContentMaxSize(NSMakeSize(1200, 900));
    window_->setContentMinSize(NSMakeSize(50, 40));
    const Rect before = contentOf(ref());
    store("Width", 5000);
    store("Height", 10);
    store("Left", 0);
    store("Top", -20);
    GUI__setWindowSize(kName, ref());
    const Rect after = contentOf(ref());
    EXPECT_EQ(after.right - after.left, 1200);
    EXPECT_EQ(after.bottom - after.top, 40);
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);

    store("Left", 40);
    store("Top", 60);
    store("Width", 400);
    GUI__setWindowSize(kName, ref());
    const Rect moved = contentOf(ref());
    EXPECT_EQ((std::vector<SInt16>{moved.top, moved.left, moved.bottom, moved.right}),
              (std::vector<SInt16>{60, 40, 100, 440}));
}

TEST_F(WindowSizes, ThreeKeysOrAKeyThatIsNoNumberChangeNothing)
{
    const Rect before = contentOf(ref());
    store("Width", 500);
    store("Height", 400);
    store("Left", 30);
    GUI__setWindowSize(kName, ref());
    EXPECT_EQ(contentOf(ref()).right, before.right);

    NSUserDefaults::standardUserDefaults()->setObject_forKey(CFSTR("wide"), key("Top").get());
    GUI__setWindowSize(kName, ref());
    EXPECT_EQ(contentOf(ref()).right, before.right);
    EXPECT_EQ(contentOf(ref()).left, before.left);
}
