// The self-disposing notice (fading, replacing, going) under a fake clock, and the mode flash:
// which window it shows over, only while an HD capture records, and label-mode stop times.
#include "objects/mode_flash.h"
#include "objects/self_disposing_notice.h"
#include "objects/timeline_fixture.h"
#include "core/flags.h"
#include "core/window_types.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/views/window_state_notices.h"
#include "support/environment.h"
#include "timeline/window/timeline_window_state.h"
#include "ui/windows/window_registry.h"

#include <gtest/gtest.h>

namespace {

using Notice = INSTANCE_FLAGGING__Display_and_self_dispose_class__;

class SelfDisposingNotice : public testing::Test {
protected:
    ~SelfDisposingNotice() override
    {
        while (Notice* left = Notice::lastNotice())
            left->disposeAsSoonAsPossible(), left->Timer_INSTANCE_FLAGGING__();
    }
    static Notice* make(CFStringRef text, double life = 3)
    {
        return INSTANCE_FLAGGING__Create_self_Disposing_message(kNoticeModeCode, text, NSMakeRect(100, 100, 300, 300), 1, 1, 0,
                                                                life, 2, nullptr);
    }
    NSAutoreleasePool pool_;
    testsupport::ScopedFakeClock clock_;
};

TEST_F(SelfDisposingNotice, FadesFromTwoThirdsAndGoesAtTheEndOfItsLife)
{
    Notice* notice = make(CFSTR("Code mode"));
    NSWindow* window = notice->getFlaggingWindow();
    window->retain();
    clock_.advance(Notice::kTickSeconds);
    notice->Timer_INSTANCE_FLAGGING__();
    EXPECT_NEAR(notice->lastPanelOpacity(), (2.95 / 3) / 1.5, 1e-9);
    EXPECT_LT(notice->lastPanelOpacity(), 2 / 3.0);
    EXPECT_TRUE(window->isVisible());
    clock_.advance(1.45);
    notice->Timer_INSTANCE_FLAGGING__();
    EXPECT_NEAR(notice->lastPanelOpacity(), 1 / 3.0, 1e-9);
    clock_.advance(1.5);
    notice->Timer_INSTANCE_FLAGGING__();
    EXPECT_EQ(Notice::lastNotice(), nullptr);
    EXPECT_FALSE(window->isVisible());
    window->release();
}

TEST_F(SelfDisposingNotice, ANewerNoticeReplacesTheOlderAtItsNextTick)
{
    Notice* first = make(CFSTR("Edit mode"));
    NSWindow* firstWindow = first->getFlaggingWindow();
    firstWindow->retain();
    Notice* second = make(CFSTR("Code mode"));
    EXPECT_EQ(Notice::lastNotice(), second);
    clock_.advance(Notice::kTickSeconds);
    int shownOrHidden = 0;   // the older one, not yet shown, goes without showing itself
    const auto token = NSNotificationCenter::defaultCenter()->addObserver(
        NSWindowDidChangeOcclusionStateNotification, firstWindow, [&](const NSNotification&) { ++shownOrHidden; });
    first->Timer_INSTANCE_FLAGGING__();
    NSNotificationCenter::defaultCenter()->removeObserver(token);
    EXPECT_FALSE(firstWindow->isVisible());
    EXPECT_EQ(shownOrHidden, 0);
    EXPECT_EQ(Notice::lastNotice(), second) << "the newer one lives on";
    firstWindow->release();
}

TEST_F(SelfDisposingNotice, TextTooWideAt34PointsTakesTheLargestSizeThatFits)
{
    const CGFloat fits = Notice::kPanelWidth * 0.9;
    EXPECT_EQ(Notice::fontSizeForText(CFSTR("Code")), 34);
    const CFStringRef wide = CFSTR("A notice text far wider than the panel");
    const CGFloat size = Notice::fontSizeForText(wide);
    EXPECT_LT(size, 34);
    EXPECT_LE(CGTextMeasure(wide, CGTextStyle{size}).width, fits);
    EXPECT_GT(CGTextMeasure(wide, CGTextStyle{size + 1}).width, fits);
}

class ModeFlash : public WrappedTimeline {
protected:
    ModeFlash()
    {
        NSWindow* host = nullptr;
        other_ = Create_new_TIMELINE_Window(0, host);
        for (Time_Line__* t : {timeline_, Class_TiLi(other_)})
            t->window_state().c_instance_play_stop_secs = 12;
    }
    ~ModeFlash() override
    {
        g_CAPTURING_HD = 0;
        g_CAPTURING_HD__is_finishing_up_now = 0;
        while (Notice* left = Notice::lastNotice())
            left->disposeAsSoonAsPossible(), left->Timer_INSTANCE_FLAGGING__();
        for (NSWindow* w : made_)
            w->close();
        delete Class_TiLi(other_);
    }
    NSWindow* shown(SInt32 type, NSRect frame)
    {
        auto* window = new NSWindow(frame, NSWindowStyleMaskTitled);
        WINDOW_LIST_PRV__Add_Window(window, BASE_CLASS_WINDOW, nullptr, type);
        window->makeKeyAndOrderFront();
        made_.push_back(window);
        return window;
    }
    std::vector<double> stopTimes() const
    {
        return {timeline_->window_state().c_instance_play_stop_secs, Class_TiLi(other_)->window_state().c_instance_play_stop_secs};
    }

    NSAutoreleasePool pool_;
    WindowRef other_ = nullptr;
    std::vector<NSWindow*> made_;
};

TEST_F(ModeFlash, LeavingLabelModeEndsTheStopTimesOfEveryTimelineEvenWithoutCapture)
{
    CODE_WINDOW__Flash_mode_change(nullptr, kNoticeModeLabel);
    EXPECT_EQ(stopTimes(), (std::vector<double>{12, 12}));
    CODE_WINDOW__Flash_mode_change(nullptr, kNoticeModeEdit);
    EXPECT_EQ(stopTimes(), (std::vector<double>{0, 0}));
    EXPECT_EQ(Notice::lastNotice(), nullptr) << "no capture, no notice";
}

TEST_F(ModeFlash, WhileCapturingTheModeShowsCentredOverTheWindowItConcerns)
{
    g_CAPTURING_HD = 1;
    NSWindow* code = shown(CODE_INPUT_WINDOW, NSMakeRect(100, 200, 400, 300));
    NSWindow* recorder = shown(RECORDER_WINDOW, NSMakeRect(600, 100, 500, 400));
    struct Case {
        SInt32 mode;
        const char* text;   // null: nothing shown
        long picture;
        NSWindow* over;
    };
    for (const Case& c : {Case{kNoticeModeEdit, "Edit mode", kNoticeModeEdit, code},
                          Case{kNoticeModeReport, "Report mode", kNoticeModeReport, code},
                          Case{174, "Capture mode", 174, recorder},
                          Case{kNoticeModeCapture, "Capture mode", kNoticeModeCapture, recorder},
                          Case{kNoticeModeCode, nullptr, 0, nullptr},   // the timeline and its movie are hidden
                          Case{9, nullptr, 0, nullptr}}) {
        while (Notice* left = Notice::lastNotice())
            left->disposeAsSoonAsPossible(), left->Timer_INSTANCE_FLAGGING__();
        CODE_WINDOW__Flash_mode_change(nullptr, c.mode);
        Notice* notice = Notice::lastNotice();
        if (!c.text) {
            EXPECT_EQ(notice, nullptr) << c.mode;
            continue;
        }
        ASSERT_NE(notice, nullptr) << c.mode;
        EXPECT_EQ(CFStringToUTF8(notice->text()), c.text);
        EXPECT_EQ(notice->mode(), c.picture);
        const NSRect frame = notice->getFlaggingWindow()->frame();
        const NSRect target = c.over->frame();
        EXPECT_EQ(frame.size.width, 300);
        EXPECT_EQ(frame.origin.x + 150, target.origin.x + target.size.width / 2) << c.mode;
        EXPECT_EQ(frame.origin.y + 150, target.origin.y + target.size.height / 2) << c.mode;
    }
}

// The timeline window is registered by its window reference; shown in front without its movie, the
// label mode shows over it.
TEST_F(ModeFlash, WhileCapturingTheLabelModeShowsOverTheShownTimeline)
{
    g_CAPTURING_HD = 1;
    ShowWindow(window_);
    SelectWindow(window_);
    CODE_WINDOW__Flash_mode_change(nullptr, kNoticeModeLabel);
    Notice* notice = Notice::lastNotice();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(CFStringToUTF8(notice->text()), "Label mode");
    const NSRect frame = notice->getFlaggingWindow()->frame();
    const NSRect target = NSWindow::fromWindowRef(window_)->frame();
    EXPECT_EQ(frame.origin.x + 150, target.origin.x + target.size.width / 2);
    EXPECT_EQ(frame.origin.y + 150, target.origin.y + target.size.height / 2);
}

TEST_F(ModeFlash, NothingShowsWhileTheCaptureCompletes)
{
    g_CAPTURING_HD = 1;
    g_CAPTURING_HD__is_finishing_up_now = 1;
    shown(CODE_INPUT_WINDOW, NSMakeRect(100, 200, 400, 300));
    CODE_WINDOW__Flash_mode_change(nullptr, kNoticeModeEdit);
    EXPECT_EQ(Notice::lastNotice(), nullptr);
}

}  // namespace
