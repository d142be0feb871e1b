#include "ui/window_titles.h"

#include "fake_windows.h"

namespace {

std::string utf8(CFStringRef s)
{
    return CFStringToUTF8(s);
}

}  // namespace

TEST_F(FakeWindows, TitlesAreMadeUniqueWithTheFirstFreeNumber)
{
    NSWindow* court = shown(0);
    SetWindowTitleWithCFString(court->windowRef_(), CFSTR("Court"));
    WindowRef second = carbon(0);
    SetWindowTitleWithCFString(second, CFSTR("Court [2]"));

    EXPECT_EQ(Does_a_Window_Have_this_Name(CFSTR("Court")), 1);
    EXPECT_EQ(Does_a_Window_Have_this_Name(CFSTR("court")), 0);   // case counts
    EXPECT_EQ(Does_a_Window_Have_this_Name(nullptr), 0);

    CFStringRef title = CFStringCreateCopy(nullptr, CFSTR("Court"));
    Create_Unique_Window_Name(title);
    EXPECT_EQ(utf8(title), "Court [3]");   // the hidden window's title is taken too
    CFRelease(title);

    title = CFStringCreateCopy(nullptr, CFSTR("Pitch"));
    Create_Unique_Window_Name(title);
    EXPECT_EQ(utf8(title), "Pitch");
    CFRelease(title);
}

TEST_F(FakeWindows, NoTitleIsTakenWhileNoWindowIsVisible)
{
    WindowRef hidden = carbon(0);
    SetWindowTitleWithCFString(hidden, CFSTR("Court"));
    EXPECT_EQ(Does_a_Window_Have_this_Name(CFSTR("Court")), 0);
}
