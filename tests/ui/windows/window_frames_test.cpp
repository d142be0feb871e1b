#include "ui/windows/window_frames.h"

#include "tests/ui/fake_windows.h"
#include "platform/appkit/controls/controls.h"
#include "platform/appkit/views/view.h"
#include "tests/ui/translation_support.h"

#include <gtest/gtest.h>

namespace {

// A screen of 1000 by 800 whose visible area leaves 20 points at the top and 50 at the bottom.
const platform::ScreenFrames kScreen{NSMakeRect(0, 0, 1000, 800), NSMakeRect(0, 50, 1000, 730)};

TEST(ConstrainFrameRectToScreen, KeepsTheTopInsideAndTheRestOnlyWhenAsked)
{
    struct Case {
        NSRect frame;
        bool all;
        NSRect expected;
    };
    const Case cases[] = {
        {NSMakeRect(100, 100, 200, 200), false, NSMakeRect(100, 100, 200, 200)},   // inside
        {NSMakeRect(100, 700, 200, 200), false, NSMakeRect(100, 580, 200, 200)},   // top moved down
        {NSMakeRect(-50, 0, 200, 200), false, NSMakeRect(-50, 0, 200, 200)},       // bottom and side left alone
        {NSMakeRect(-50, 0, 200, 200), true, NSMakeRect(0, 50, 200, 200)},
        {NSMakeRect(950, 100, 200, 200), true, NSMakeRect(800, 100, 200, 200)},
        {NSMakeRect(0, 10, 200, 900), true, NSMakeRect(0, 50, 200, 730)},          // taller than the area
        {NSMakeRect(-10, 100, 1200, 100), true, NSMakeRect(-200, 100, 1200, 100)}, // wider: right edge inside
    };
    for (const Case& c : cases) {
        const NSRect result = ConstrainFrameRectToScreen_XB(c.frame, &kScreen, c.all);
        EXPECT_EQ(result, c.expected) << c.frame.origin.x << "," << c.frame.origin.y << " all " << c.all;
    }
}

}  // namespace

using CocoaWindowFrames = FakeWindows;

TEST_F(CocoaWindowFrames, AWindowShownWithItsTopAboveTheScreenComesDownAndOneInsideStays)
{
    struct Case {
        const char* what;
        NSRect frame;
        CGFloat top;
    };
    const Case cases[] = {
        {"top above the visible area", NSMakeRect(100, 800, 300, 200), 878},
        {"inside", NSMakeRect(100, 300, 300, 200), 500},
    };
    for (const Case& c : cases) {
        auto* window = new NSWindow_XB(NSMakeRect(0, 0, 300, 180), NSWindowStyleMaskTitled);
        window->setFrame_display(c.frame, false);
        window->makeKeyAndOrderFront();
        EXPECT_EQ(window->frame().origin.y + window->frame().size.height, c.top) << c.what;
        EXPECT_EQ(window->frame().origin.x, 100) << c.what;
        window->close();
    }
}


namespace {

class SettingsDelegate : public NSWindowDelegate, public NSWindow_XB_DelegateSettings {
public:
    explicit SettingsDelegate(bool translate) : translate_(translate) {}
    bool f_shouldAutoTranslate() override { return translate_; }

private:
    bool translate_;
};

}  // namespace

TEST(NSWindowXB, ItTranslatesItselfOnceBuiltUnlessItsDelegateSaysNo)
{
    translation_test::ResourceFolder resources;
    resources.writeTable("TRANS_MAIN_Aus_English.plist", {{"Cancel", "Cancel, mate"}, {"Match", "Game"}});
    translation_test::BundleScope bundle(resources.path());
    translation_test::LanguageScope language(kLanguageAustralian);
    SettingsDelegate refusing(false);
    NSWindowDelegate plain;
    for (NSWindowDelegate* delegate : {static_cast<NSWindowDelegate*>(&refusing), &plain, static_cast<NSWindowDelegate*>(nullptr)}) {
        auto* window = new NSWindow_XB(NSMakeRect(0, 0, 300, 180), NSWindowStyleMaskTitled);
        window->setTitle(CFSTR("Match"));
        auto* content = new NSView(NSMakeRect(0, 0, 300, 180));
        NSWindow_setContentView(window, content);
        content->release();
        auto* button = new NSButton(NSMakeRect(10, 10, 100, 24));
        button->setTitle(CFSTR("Cancel"));
        content->addSubview(button);
        button->release();
        window->setDelegate(delegate);
        window->awakeFromNib();
        const bool translated = delegate != &refusing;
        EXPECT_EQ(translation_test::utf8(button->title()), translated ? "Cancel, mate" : "Cancel");
        EXPECT_EQ(translation_test::utf8(window->title()), translated ? "Game" : "Match");
        window->setDelegate(nullptr);
        window->close();
    }
}
