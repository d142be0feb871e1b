// A running presentation: its mark keys, and the windows put back where they stood when it ends.
#include "moviewindow/fullscreen/full_screen.h"
#include "movie_windows_fixture.h"
#include "platform/toolbox/events.h"

namespace {

constexpr UInt16 kIKey = 0x22;
constexpr UInt16 kOKey = 0x1F;
constexpr UInt16 kEscape = 0x35;

TEST_F(MovieWindowsTest, PresentationTakesMarkKeysAndPutsWindowsBack)
{
    const auto movie = openMovie();
    Movie_Display_Class__* display = showInDisplayWindow(movie.get());
    Rect before{};
    EXPECT_EQ(GetWindowBounds(display->window_Ref_MD, kWindowContentRgn, &before), noErr);
    const WindowRef presented = FULL_SCREEN__Present_Movie(movie.get(), movie.get()->quickTimeMovie(), 0);
    ASSERT_NE(presented, nullptr);
    MoveWindow(display->window_Ref_MD, before.left + 40, before.top + 30, false);

    // Control-I and Control-O, with or without Shift, are mark keys; plain I goes on.
    const struct {
        UInt16 key;
        UInt32 modifiers;
        bool taken;
    } keys[] = {{kIKey, controlKey, true}, {kIKey, controlKey | shiftKey, true}, {kOKey, controlKey, true},
                {kOKey, controlKey | shiftKey, true}, {kIKey, 0, false}, {kOKey, cmdKey, false}};
    for (const auto& k : keys)
        EXPECT_EQ(FULL_SCREEN__Handle_Key(presented, k.key, k.modifiers), k.taken) << k.key << " " << k.modifiers;
    EXPECT_TRUE(NSWindow::isLive(NSWindow::fromWindowRef(presented)));

    EXPECT_TRUE(FULL_SCREEN__Handle_Key(presented, kEscape));
    closePresentations();
    Rect after{};
    EXPECT_EQ(GetWindowBounds(display->window_Ref_MD, kWindowContentRgn, &after), noErr);
    EXPECT_EQ(std::make_pair(after.left, after.top), std::make_pair(before.left, before.top));
}

}  // namespace
