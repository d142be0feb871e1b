#include "ui/controls/floating_toolbar.h"

#include "core/flags.h"
#include "core/window_calls.h"
#include "core/window_types.h"
#include "tests/ui/fake_windows.h"
#include "support/scoped_preference.h"

namespace {

class FloatingToolbar : public FakeWindows {
protected:
    ~FloatingToolbar() override { g_FULL_SCREEN__MOVIES_ON = 0; }
};

}  // namespace

TEST_F(FloatingToolbar, LeavingFullScreenPutsMovieWindowsBackUnlessAMovieIsStillPresented)
{
    for (const bool presenting : {false, true}) {
        SCOPED_TRACE(presenting ? "a full-screen movie still presented" : "nothing full screen");
        NSWindow* movie = cocoa(MOVIE_DISPLAY_WINDOW);
        NSWindow* timeline = cocoa(TIMELINE_WINDOW);
        movie->setLevel(NSFloatingWindowLevel);
        timeline->setLevel(NSFloatingWindowLevel);
        g_FULL_SCREEN__MOVIES_ON = presenting ? 1 : 0;
        TOOLBAR__code_window_did_exit_full_screen();
        EXPECT_EQ(movie->level(), presenting ? NSFloatingWindowLevel : NSNormalWindowLevel);
        EXPECT_EQ(timeline->level(), NSFloatingWindowLevel);
        DisposeWindow(movie->windowRef_());
        DisposeWindow(timeline->windowRef_());
    }
}

TEST_F(FloatingToolbar, TheFullScreenScreenIndexFollowsThePreferenceWithinTheScreensPresent)
{
    platform::FixedScreens two{{{NSMakeRect(0, 0, 1440, 900), NSMakeRect(0, 0, 1440, 878)},
                                {NSMakeRect(1440, 0, 800, 600), NSMakeRect(1440, 0, 800, 600)}}};
    ScopedPreference output(CFSTR("General"), CFSTR("full_screen_output_index"));
    output.setInteger(2);
    platform::setScreenService(&two);
    EXPECT_EQ(KQGetScreenIndexForFullScreenMovie(), 1);
    platform::setScreenService(&screens_);
    EXPECT_EQ(KQGetScreenIndexForFullScreenMovie(), 0) << "the second screen was unplugged";
    platform::FixedScreens none{{}};
    platform::setScreenService(&none);
    EXPECT_EQ(KQGetScreenIndexForFullScreenMovie(), 0);
    platform::setScreenService(&screens_);
}
