// Keys and clicks injected through the platform layer pass the program's event sending once and
// reach the key-down dispatch and the mouse-down handling with the injected key, modifiers and
// point; at a spreadsheet, Tab and the arrows move the focus between cells and letters are typed
// into the focused cell rather than going to a movie.
#include "spreadsheet/spread_sheet.h"
#include "app/agreement.h"
#include "app/agreement_window.h"
#include "app/event_sending.h"
#include "app/key_down_dispatch.h"
#include "app/start_window.h"
#include "core/flags.h"
#include "core/window_types.h"
#include "moviewindow/fullscreen/full_screen.h"
#include "moviewindow/movie_display.h"
#include "platform/appkit/application.h"
#include "platform/appkit/first_responder.h"
#include "platform/appkit/input_injection.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/appkit/services/screen_service.h"
#include "platform/appkit/views/window.h"
#include "platform/media/movie.h"
#include "platform/media/export/test_pattern_writer.h"
#include "platform/toolbox/events.h"
#include "support/environment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

constexpr UInt16 kTabKeyCode = 48;
constexpr UInt16 kAKeyCode = 0;
constexpr UInt16 kSpaceKeyCode = 49;
constexpr UInt16 kReturnKeyCode = 36;
constexpr UInt16 kDownArrowKeyCode = 125;

class InjectedInput : public testing::Test {
protected:
    void SetUp() override
    {
        KQIntroWindow::setShowsAutomatically(false);
        NSApplication__::install();
        window_ = new NSWindow(NSMakeRect(100, 100, 300, 200), NSWindowStyleMaskTitled);
        window_->makeKeyAndOrderFront();
        token_ = NSNotificationCenter::defaultCenter()->addObserver(
            CFSTR("NOTIFICATION__After_Event_Sent"), nullptr, [this](const NSNotification&) {
                if (EventRef record = GetCurrentEvent())
                    seen_.push_back(*record);
            });
    }
    void TearDown() override
    {
        NSNotificationCenter::defaultCenter()->removeObserver(token_);
        window_->close();
        NSApplication::sharedApplication()->setSendEventHook({});
    }

    testsupport::ScopedFakeClock clock_{500.0};
    NSWindow* window_ = nullptr;
    NSNotificationCenter::Token token_ = 0;
    std::vector<OpaqueEventRef> seen_;
};

TEST_F(InjectedInput, KeysReachTheKeyDownDispatchOnce)
{
    struct Case {
        UInt16 keyCode;
        UInt32 modifiers;
        SInt32 fullScreenPause;   // set by the dispatch for Tab only
    };
    for (Case c : {Case{kTabKeyCode, 0, 6}, {kAKeyCode, cmdKey | shiftKey, 0}, {kAKeyCode, optionKey, 0}}) {
        seen_.clear();
        g_temp_disable_full_screen_movie_synching = 0;
        const SInt32 counted = EVENT__g_last_event_count;
        ASSERT_TRUE(platform::injectKeyStroke(c.keyCode, c.modifiers)) << c.keyCode;
        EXPECT_EQ(EVENT__g_last_event_count, counted + 2);
        ASSERT_EQ(seen_.size(), 2u);
        EXPECT_EQ(seen_[0].eventKind, kEventRawKeyDown);
        EXPECT_EQ(seen_[1].eventKind, kEventRawKeyUp);
        EXPECT_EQ(seen_[0].keyCode, c.keyCode);
        EXPECT_EQ(seen_[0].carbonModifiers & (cmdKey | shiftKey | optionKey | controlKey), c.modifiers);
        EXPECT_EQ(g_temp_disable_full_screen_movie_synching, c.fullScreenPause) << c.keyCode;
    }
}

TEST_F(InjectedInput, ClickReachesTheMouseDownHandling)
{
    g_last_mouseDown_or_keyDown_event_time_Ticks = 0;
    SInt32 downState = -1;
    const auto token = NSNotificationCenter::defaultCenter()->addObserver(
        CFSTR("NOTIFICATION__Before_Event_Sent"), nullptr, [&](const NSNotification&) {
            if (downState < 0 && GetCurrentEvent() && GetCurrentEvent()->eventKind == kEventMouseUp)
                downState = gEventRef_last_MOUSE_DOWN_STATE;
        });
    const Point where{static_cast<SInt16>(platform::mainScreenHeight() - 200), 250};   // the window's middle

    ASSERT_TRUE(platform::injectMouseClick(where, 0));
    NSNotificationCenter::defaultCenter()->removeObserver(token);

    ASSERT_EQ(seen_.size(), 2u);
    EXPECT_EQ(seen_[0].eventKind, kEventMouseDown);
    EXPECT_EQ(seen_[0].where.h, where.h);
    EXPECT_EQ(seen_[0].where.v, where.v);
    EXPECT_EQ(downState, 1);
    EXPECT_EQ(gEventRef_last_MOUSE_DOWN_STATE, 0);
    EXPECT_EQ(g_last_mouseDown_or_keyDown_event_time_Ticks, 500u * 60u);
    EXPECT_DOUBLE_EQ(EVENT__g_last_time_ANY_mouse_DOWN, 500.0);
}

TEST_F(InjectedInput, WhileTheAgreementIsOpenOnlyItsWindowTakesEvents)
{
    End_User_Agreement_Dialog__v2_1005(1);
    ASSERT_TRUE(testsupport::runUntil([] { return CL__End_User_Agreement_Controller_Y_::currentManager() != nullptr; }));
    NSWindow* agreement = CL__End_User_Agreement_Controller_Y_::currentManager()->window();
    const NSRect a = agreement->frame();
    const auto globalPoint = [](double x, double y) {
        return Point{static_cast<SInt16>(platform::mainScreenHeight() - y), static_cast<SInt16>(x)};
    };

    seen_.clear();
    const Point inOther = globalPoint(110, 110);   // the document window's corner, outside the agreement
    ASSERT_FALSE(a.origin.x <= 110 && a.origin.y <= 110);
    platform::injectMouseClick(inOther, 0);
    EXPECT_TRUE(seen_.empty()) << "events of other windows are dropped";

    platform::injectMouseClick(globalPoint(a.origin.x + 30, a.origin.y + 30), 0);
    EXPECT_EQ(seen_.size(), 2u) << "the agreement window takes its events";

    CL__End_User_Agreement_Controller_Y_::currentManager()->acceptButton()->performClick();
    seen_.clear();
    platform::injectMouseClick(inOther, 0);
    EXPECT_EQ(seen_.size(), 2u);
}

// Return presses the agreement's default button, Accept, also while its text has the focus.
TEST_F(InjectedInput, ReturnAcceptsTheAgreement)
{
    End_User_Agreement_Dialog__v2_1005(1);
    ASSERT_TRUE(testsupport::runUntil([] { return CL__End_User_Agreement_Controller_Y_::currentManager() != nullptr; }));
    CL__End_User_Agreement_Controller_Y_* agreement = CL__End_User_Agreement_Controller_Y_::currentManager();
    NSWindow_makeFirstResponder(agreement->window(), agreement->textView());
    ASSERT_TRUE(platform::injectKeyStroke(kReturnKeyCode, 0));
    EXPECT_TRUE(CL__End_User_Agreement_Controller_Y_::agreementAccepted());
    if (CL__End_User_Agreement_Controller_Y_* open = CL__End_User_Agreement_Controller_Y_::currentManager())
        open->acceptButton()->performClick();
}

// With a movie window in front, a space typed into a toolkit alert's field is text, not a movie
// command.
TEST_F(InjectedInput, SpaceTypedIntoAModalAlertStaysInIt)
{
    NSWindow* movieWindow = nullptr;
    WindowRef movieRef = nullptr;
    ASSERT_EQ(MOVIE__Create_new_Movie_Display_Class_Window(movieWindow, movieRef, 0), 0);
    movieWindow->makeKeyAndOrderFront();
    platform::Alert alert{"Text", "", {"Create", "Cancel"}};
    alert.accessory.resize(1);
    alert.accessory[0].kind = platform::AccessoryControl::Kind::textField;
    // Typed once the alert has become the focus window.
    dispatch_async_main([] {
        dispatch_async_main([] {
            platform::injectKeyStroke(kAKeyCode, 0);
            platform::injectKeyStroke(kSpaceKeyCode, 0);
            platform::injectKeyStroke(kAKeyCode, 0);
            platform::injectKeyStroke(kReturnKeyCode, 0);
        });
    });
    const platform::AlertAnswer answer = platform::systemPrompts().runAlertWithAccessory(alert);
    EXPECT_EQ(answer.button, 0);
    ASSERT_EQ(answer.accessory.size(), 1u);
    EXPECT_EQ(answer.accessory[0].text, "a a");
    delete Movie_Display_Object(movieRef);
}

}  // namespace

// Escape and Command-W typed into a full-screen presentation end it.
TEST_F(InjectedInput, EscapeAndCommandWEndAFullScreenPresentation)
{
    constexpr UInt16 kEscapeKeyCode = 0x35;
    constexpr UInt16 kWKeyCode = 0x0D;
    // The presentation takes the movie (one with a duration) and disposes of it when it ends.
    const std::string path = (std::filesystem::temp_directory_path() / "quillmatch-escape-presentation.mov").string();
    ASSERT_TRUE(platform::media::WriteTestPatternMovie(path, {32, 32, 10, 5}));
    for (const UInt32 modifiers : {0u, static_cast<UInt32>(cmdKey)}) {
        SCOPED_TRACE(modifiers);
        Movie movie = nullptr;
        ASSERT_EQ(NewMovieFromPath(path, &movie), noErr);
        const WindowRef presented = FULL_SCREEN__Present_Movie(nullptr, movie, 0);
        ASSERT_NE(presented, nullptr);
        NSWindow* window = NSWindow::fromWindowRef(presented);
        ASSERT_TRUE(NSWindow::isLive(window));

        ASSERT_TRUE(platform::injectKeyStroke(modifiers ? kWKeyCode : kEscapeKeyCode, modifiers));
        EXPECT_FALSE(NSWindow::isLive(window));
        EXPECT_EQ(g_FULL_SCREEN__MOVIES_ON, 0);
    }
    std::filesystem::remove(path);
}

TEST_F(InjectedInput, SheetKeysMoveTheFocusAndTypeIntoTheCell)
{
    WindowRef window = Create_New_MULTICELL_Window(2, 2, Rect{150, 150, 450, 650}, 0, 1, KQSpreadsheetType_Statistical, 0);
    SPREAD_SHEET_class__* sheet = SPREAD_SHEET_class__::of(window);
    ASSERT_NE(sheet, nullptr);
    NSWindow::fromWindowRef(window)->makeKeyAndOrderFront();
    sheet->Set_Focus(1, 1);
    ASSERT_TRUE(platform::injectKeyStroke(kTabKeyCode, 0));
    EXPECT_EQ(sheet->c_Focused_Column, 2);
    ASSERT_TRUE(platform::injectKeyStroke(kAKeyCode, 0));
    const auto typed = CFRef<CFStringRef>::adopt(sheet->Get_Cell_as_cfString(2, 1));
    EXPECT_EQ(CFStringToUTF8(typed.get()), "a");
    ASSERT_TRUE(platform::injectKeyStroke(kDownArrowKeyCode, 0));
    EXPECT_EQ(sheet->c_Focused_Row, 2);
    EXPECT_EQ(sheet->c_Focused_Column, 2);
    delete sheet;
}
