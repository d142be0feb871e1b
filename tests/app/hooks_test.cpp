// Every hook that lower folders declare is set by registerHooks, which the program and the test
// main both call; the defaults are safe without it.
#include "app/hooks.h"
#include "core/hooks.h"
#include "ui/hooks.h"

#include <gtest/gtest.h>

TEST(Hooks, RegisterHooksSetsEveryHook)
{
    const CoreHooks defaults;
    const CoreHooks& core = coreHooks();
    EXPECT_NE(core.windowType_F, defaults.windowType_F);
    EXPECT_NE(core.windowType_F_of_NSWindow, defaults.windowType_F_of_NSWindow);
    EXPECT_NE(core.WINDOW_LIST_PRV__Remove_Window, defaults.WINDOW_LIST_PRV__Remove_Window);
    EXPECT_NE(core.WINDOW_LIST_PRV__Remove_NSWindow, defaults.WINDOW_LIST_PRV__Remove_NSWindow);
    EXPECT_NE(core.Msg, defaults.Msg);
    EXPECT_NE(core.redrawTimelineWindow, defaults.redrawTimelineWindow);
    EXPECT_NE(core.Uncollapse_Capture_Window, defaults.Uncollapse_Capture_Window);
    EXPECT_NE(core.Create_QmEV_Event, defaults.Create_QmEV_Event);
    EXPECT_NE(core.Handle_Pending_Events, defaults.Handle_Pending_Events);
    EXPECT_NE(core.Handle_Event__Get_and_Send_EVENT, defaults.Handle_Event__Get_and_Send_EVENT);

    const UiHooks uiDefaults;
    const UiHooks& ui = uiHooks();
    EXPECT_NE(ui.searchWindowButtons, uiDefaults.searchWindowButtons);
    EXPECT_NE(ui.outputWindowButtons, uiDefaults.outputWindowButtons);
    EXPECT_NE(ui.isDrawingToolbarWindow, uiDefaults.isDrawingToolbarWindow);
    EXPECT_NE(ui.undoOrRedoTimelineWindow, uiDefaults.undoOrRedoTimelineWindow);
}

TEST(Hooks, DefaultsAnswerSafely)
{
    const CoreHooks core;
    EXPECT_EQ(core.windowType_F(nullptr), 0);
    EXPECT_EQ(core.windowType_F_of_NSWindow(nullptr), 0);
    EXPECT_EQ(core.Create_QmEV_Event(24, CFSTR("<WindowRef>1</WindowRef>")), -1);
    EXPECT_EQ(core.Handle_Event__Get_and_Send_EVENT(0.001), 0);
    const UiHooks ui;
    EXPECT_EQ(ui.searchWindowButtons(nullptr), nullptr);
    EXPECT_FALSE(ui.isDrawingToolbarWindow(nullptr));
    EXPECT_FALSE(ui.undoOrRedoTimelineWindow(nullptr, 0));
}
