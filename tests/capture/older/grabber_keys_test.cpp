// Keys during a grabber recording, through the program's key routing: a movie key reaches the movie
// keys, a hotkey the code window.
#include "app/event_sending.h"
#include "capture/older/grabber_window.h"
#include "model/capture/legacy_capture_state.h"
#include "codewindow/legacy/code_input.h"
#include "codewindow/legacy/code_input_window.h"
#include "movie/movie_windows_fixture.h"
#include "platform/appkit/application.h"
#include "platform/appkit/input_injection.h"

namespace {

constexpr UInt16 kSpaceKeyCode = 49;
constexpr UInt16 kAKeyCode = 0;

class GrabberRecordingKeys : public MovieWindowsTest {
protected:
    void SetUp() override
    {
        NSApplication__::install();
        g_CAPTURING = 1;
    }
    void TearDown() override
    {
        g_CAPTURING = 0;
        NSApplication::sharedApplication()->setSendEventHook({});
        MovieWindowsTest::TearDown();
    }
};

TEST_F(GrabberRecordingKeys, SpacePlaysTheFrontMovie)
{
    auto movie = openMovie();
    showInDisplayWindow(movie.get());
    ASSERT_TRUE(platform::injectKeyStroke(kSpaceKeyCode, 0));
    EXPECT_EQ(movie->rate(), 1.0f);
}

TEST_F(GrabberRecordingKeys, AHotkeyPressesItsCodeButton)
{
    Code_Input_class__* code = Create_New_Code_Input_Window(false);
    ASSERT_NE(code, nullptr);
    const SInt32 button = code->Add_New_Code_Object();
    code->Assign_Key_Strokes_to_Click_Object(button, false, false, false, false, 'a', kAKeyCode);
    code->c_coding_mode = kCodingModeCode;
    NSWindow* window = NSWindow::fromWindowRef(code->c_window);
    window->makeKeyAndOrderFront();
    ASSERT_TRUE(platform::injectKeyStroke(kAKeyCode, 0));
    EXPECT_EQ(code->button(button)->c_selection_State, 1);
    window->close();
}

}  // namespace
