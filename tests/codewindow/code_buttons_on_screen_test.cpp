#include "codewindow/code_buttons_on_screen.h"

#include "codewindow/code_area_control.h"
#include "codewindow/shown_code_window.h"
#include "core/window_types.h"
#include "objects/live_transcription_window.h"
#include "platform/appkit/services/screen_service.h"
#include "platform/appkit/views/window.h"
#include "platform/toolbox/windows/window.h"
#include "support/environment.h"
#include "ui/services.h"
#include "ui/windows/window_placement.h"
#include "ui/windows/window_registry.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

// A code window with two buttons at the bottom left of a 1440 x 900 screen, and the windows the
// test makes while it is up; the program's answer to what opening windows keep clear of.
class CodeButtonsOnScreen : public ShownCodeWindow {
protected:
    CodeButtonsOnScreen()
    {
        platform::setScreenService(&screens_);
        uiServices().codingAreas = Coding_Areas_On_Screen;
        window_->setFrame_display(window_->frameRectForContentRect(NSMakeRect(20, 20, 600, 400)), false);
        addButton(CFSTR("Attack"), CWButtonType_Code, CGRectMake(20, 20, 100, 40));
        addButton(CFSTR("Defence"), CWButtonType_Code, CGRectMake(300, 200, 100, 40));
        area_->display();
    }
    ~CodeButtonsOnScreen() override
    {
        for (NSWindow* window : made_)
            if (NSWindow::isLive(window))
                DisposeWindow(window->windowRef_());
        uiServices().codingAreas = former_;
        platform::setScreenService(nullptr);
    }

    // A titled window of the type over the content rectangle, shown when asked.
    NSWindow* make(long type, NSRect content, bool shown = false)
    {
        auto* window = new NSWindow(content, NSWindowStyleMaskTitled | NSWindowStyleMaskClosable | NSWindowStyleMaskResizable);
        WINDOW_LIST_PRV__Add_Window(window, type, nullptr, type);
        made_.push_back(window);
        if (shown)
            window->orderFront();
        return window;
    }
    Rect buttons() const
    {
        const std::optional<Rect> rect = Code_Buttons_Screen_Rect(*area_);
        EXPECT_TRUE(rect.has_value());
        return rect.value_or(Rect{});
    }
    static Rect onScreen(NSWindow* window) { return WINDOW__Get_Screen_Rect(window->windowRef_()); }
    static NSRect content(NSWindow* window) { return window->contentRectForFrameRect(window->frame()); }

    decltype(UiServices::codingAreas) former_ = uiServices().codingAreas;
    platform::FixedScreens screens_{{{NSMakeRect(0, 0, 1440, 900), NSMakeRect(0, 0, 1440, 878)}}};
    std::vector<NSWindow*> made_;
};

TEST_F(CodeButtonsOnScreen, TheButtonsRectangleHoldsTheButtonsInsideTheCodeWindow)
{
    const Rect rect = buttons();
    const Rect code = onScreen(window_);
    EXPECT_EQ(rect.right - rect.left, 384) << "from the first button's left to the second's right, outlines included";
    EXPECT_EQ(rect.bottom - rect.top, 224);
    EXPECT_TRUE(rect.left >= code.left && rect.right <= code.right && rect.top >= code.top && rect.bottom <= code.bottom)
        << "buttons at " << rect.left << "," << rect.top << " in a code window at " << code.left << "," << code.top;
    EXPECT_EQ(Coding_Areas_On_Screen(nullptr, true).size(), 1u) << "no picture shown";
}

TEST_F(CodeButtonsOnScreen, AWindowOpeningOverTheButtonsGoesToTheNearestClearPlaceAtItsSize)
{
    struct Case {
        const char* what;
        long type;
        NSRect content;
        bool moves;
    };
    const Case cases[] = {
        {"a new timeline over both buttons", TIMELINE_WINDOW, NSMakeRect(0, 150, 900, 300), true},
        {"an inspector over one button", INSPECTOR_WINDOW, NSMakeRect(350, 180, 250, 300), true},
        {"a small window between the buttons, whose area is kept whole", LIST_ORGANISER_WINDOW,
         NSMakeRect(200, 130, 60, 40), true},
        {"a window beside the code window", MOVIE_ORGANISER_WINDOW, NSMakeRect(800, 100, 400, 300), false},
    };
    for (const Case& c : cases) {
        NSWindow* window = make(c.type, c.content);
        WINDOW__Place_Clear_Of_Code_Buttons(window, false);
        EXPECT_FALSE(Do_Rects_Overlap(onScreen(window), buttons())) << c.what;
        EXPECT_EQ(content(window).size, c.content.size) << c.what << ": room at its size";
        EXPECT_EQ(content(window).origin != c.content.origin, c.moves) << c.what;
    }
}

TEST_F(CodeButtonsOnScreen, TheDrawingWindowsKeepClearOfThePictureBeingCodedToo)
{
    NSWindow* movie = make(SOURCE_MOVIE_WINDOW, NSMakeRect(700, 300, 480, 270), true);
    ASSERT_EQ(Coding_Areas_On_Screen(nullptr, true).size(), 2u);
    EXPECT_EQ(Coding_Areas_On_Screen(movie, true).size(), 1u) << "a window does not keep clear of itself";

    const NSRect overPicture = NSMakeRect(800, 350, 200, 150);
    NSWindow* organiser = make(MOVIE_ORGANISER_WINDOW, overPicture);
    WINDOW__Place_Clear_Of_Code_Buttons(organiser, false);
    EXPECT_EQ(content(organiser), overPicture) << "only the buttons kept clear of";
    WINDOW__Place_Clear_Of_Code_Buttons(organiser, true);
    EXPECT_FALSE(Do_Rects_Overlap(onScreen(organiser), onScreen(movie)));
    EXPECT_FALSE(Do_Rects_Overlap(onScreen(organiser), buttons()));

    // Without buttons in view the picture is nothing to keep clear of.
    window_->orderOut();
    EXPECT_TRUE(Coding_Areas_On_Screen(nullptr, true).empty());
}

TEST_F(CodeButtonsOnScreen, AWindowStaysWhereItIsWhenNoPlaceIsClearOrNoCodeWindowIsShown)
{
    NSWindow* large = make(SPREAD_SHEET_WINDOW, NSMakeRect(0, 0, 1400, 820));
    WINDOW__Place_Clear_Of_Code_Buttons(large, false);
    EXPECT_EQ(content(large), NSMakeRect(0, 0, 1400, 820));

    window_->orderOut();
    NSWindow* timeline = make(TIMELINE_WINDOW, NSMakeRect(0, 150, 900, 300));
    WINDOW__Place_Clear_Of_Code_Buttons(timeline, false);
    EXPECT_EQ(content(timeline), NSMakeRect(0, 150, 900, 300));
}

TEST_F(CodeButtonsOnScreen, ANoteWindowShownTheFirstTimeIsPlacedClearAndARememberedOneStays)
{
    // Where the window opens; then the analyst may move it.
    const auto showOnce = [this](CFStringRef location, std::optional<NSRect> moveTo) {
        KQLiveTranscriptionWindow note(location, CFSTR("Notes"), 0, [](KQLiveTranscriptionWindow*) {});
        note.showSoon();
        EXPECT_TRUE(testsupport::runUntil([&note] { return note.window()->isVisible(); }));
        const Rect placed = onScreen(note.window());
        if (moveTo)
            note.window()->setFrame_display(*moveTo, false);
        note.close();
        return placed;
    };
    // The window's own default place (200, 200) lies on the first button's row.
    const Rect first = showOnce(CFSTR("test.notes.first"), std::nullopt);
    EXPECT_FALSE(Do_Rects_Overlap(first, buttons()));

    // Moved over the buttons by the analyst, it opens there again.
    const NSRect chosen = NSMakeRect(60, 60, 340, 150);
    showOnce(CFSTR("test.notes.chosen"), chosen);
    const Rect again = showOnce(CFSTR("test.notes.chosen"), std::nullopt);
    EXPECT_TRUE(Do_Rects_Overlap(again, buttons()));
}

}  // namespace
