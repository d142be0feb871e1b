// Find and replace in a timeline window: the window check and what the analyst is told.
#include "support/environment.h"
#include "model/timeline/time_line.h"
#include "analysis/timeline_find_replace.h"
#include "ui/windows/window_timeline.h"
#include "timeline/window/timeline_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

CFRef<CFStringRef> replaceText(const char* text)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
}

std::vector<std::string> shownMessages()
{
    std::vector<std::string> texts;
    for (const auto& shown : testsupport::scriptedPrompts().shown())
        texts.push_back(shown.alert.messageText);
    return texts;
}

TEST(TimelineFindReplace, TellsTheCountOrNoMatchAndRefusesOtherWindows)
{
    testsupport::scriptedPrompts().reset();
    NSWindow* host = nullptr;
    const WindowRef window = Create_new_TIMELINE_Window(0, host);
    Time_Line__* timeline = Class_TiLi(window);
    ASSERT_NE(timeline, nullptr);
    timeline->Set_Row_Name_cf(timeline->Add_Row(), replaceText("Home").get(), 1);
    timeline->Add_Instance(1, 0, 10, 0, 0);
    timeline->XLABEL__Add_CF_Array(1, 1, replaceText("Home team").get(), 1, 0, 0, nullptr);

    struct Case {
        const char* find;
        const char* replace;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {"home", "Away", {"Number of replacements: 2"}},
        {"home", "Away", {"No matches found."}},
        {"", "Away", {"No matches found."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.find) + " -> " + c.replace);
        testsupport::scriptedPrompts().reset();
        EXPECT_EQ(Do_Find_and_Replace_for_Timeline__708(window, replaceText(c.find).get(), replaceText(c.replace).get(), 0, 0), 0);
        EXPECT_EQ(shownMessages(), c.messages);
    }

    testsupport::scriptedPrompts().reset();
    const Rect bounds{100, 100, 300, 400};
    WindowRef plain = nullptr;
    EXPECT_EQ(CreateNewWindow(kDocumentWindowClass, kWindowNoAttributes, &bounds, &plain), noErr);
    EXPECT_EQ(Do_Find_and_Replace_for_Timeline__708(plain, replaceText("a").get(), replaceText("b").get(), 0, 0), -1);
    EXPECT_EQ(Do_Find_and_Replace_for_Timeline__708(nullptr, replaceText("a").get(), replaceText("b").get(), 0, 0), -1);
    EXPECT_TRUE(shownMessages().empty());
    DisposeWindow(plain);
    delete timeline;
    testsupport::scriptedPrompts().reset();
}

}  // namespace
