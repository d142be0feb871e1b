// Bringing the application to the front, with its block and its preference, the process name and
// the throttled theme colour.
#include "ui/processes.h"

#include "core/text/styled_text_objects.h"

#include "platform/appkit/application.h"
#include "platform/cf/clock.h"
#include "ui/preferences/preference_store.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

const CFStringRef kBringForward = CFSTR("Bring_all_windows_forward_when_a_single_window_is_clicked");

TEST(Processes, TheApplicationComesToTheFrontUnlessBlockedOrNotAsked)
{
    ASSERT_NE(NSApp, nullptr);
    const Boolean preference = Quillmatch_Preferences::bool_forPane_withKey(CFSTR("Windows"), kBringForward);
    struct Case {
        const char* name;
        SInt32 block;
        bool preference;
        SInt32 forced;
        bool front;
    };
    const Case cases[] = {
        {"forced", 0, false, 1, true},
        {"not forced, preference off", 0, false, 0, false},
        {"not forced, preference on", 0, true, 0, true},
        {"forced but blocked", 1, true, 1, false},
    };
    for (const Case& c : cases) {
        NSApp->deactivate();
        g_FRONT_PROCESS_set_to_front_block = c.block;
        Quillmatch_Preferences::setBool_forPane_withKey_withBool(CFSTR("Windows"), kBringForward, c.preference);
        Force_PROCESS_to_FRONT(c.forced);
        EXPECT_EQ(Is_Current_Process_Front_Process(), c.front ? 1 : 0) << c.name;
        EXPECT_EQ(Not_Front_Process(), c.front ? 0 : 1) << c.name;
    }
    NSApp->deactivate();
    EXPECT_EQ(Set_CURRENT_process_to_FRONT_process(2), 0);
    EXPECT_EQ(Is_Current_Process_Front_Process(), 0) << "still blocked";
    g_FRONT_PROCESS_set_to_front_block = 0;
    EXPECT_EQ(Set_CURRENT_process_to_FRONT_process(), 0);
    EXPECT_EQ(Is_Current_Process_Front_Process(), 1);
    Quillmatch_Preferences::setBool_forPane_withKey_withBool(CFSTR("Windows"), kBringForward, preference);
}

TEST(Processes, NameMemoryAndThemeColour)
{
    Str255 name{};
    EXPECT_EQ(Get_Name_Current_Process(name), 0);
    EXPECT_GT(name[0], 0);
    EXPECT_GT(Get_Memory_Patition_for_current_Process(), 0);

    platform::FakeClock clock(1000);
    platform::setClock(&clock);
    g_Theme_Color_Normal = RGBColor{0, 0, 0};
    Get_Theme_Colours(0);
    EXPECT_EQ(g_Theme_Color_Normal.red, 60000);
    g_Theme_Color_Normal = RGBColor{0, 0, 0};
    Get_Theme_Colours(clock.ticks() + 30);
    EXPECT_EQ(g_Theme_Color_Normal.red, 0) << "refreshed less than a second ago";
    Get_Theme_Colours(clock.ticks() + 60);
    EXPECT_EQ(g_Theme_Color_Normal.green, 10000);
    platform::setClock(nullptr);
}

}  // namespace

// The process list: numbered lines from 1, this program among them, shown as invisible unless its
// environment names a display.
TEST(Processes, TheProcessListNumbersEveryProcessOfTheUser)
{
    TXNObject object = nullptr;
    ASSERT_EQ(TXNCreateObject_(0, &object), noErr);
    ASSERT_EQ(TXN_List_all_Processes(object), 0);
    const std::string text = CFStringToUTF8(CFRef<CFStringRef>::adopt(Get_CFString_from_TXNObject(object)).get());
    TXNDeleteObject_(object);
    Str255 name{};
    ASSERT_EQ(Get_Name_Current_Process(name), 0);
    const bool shown = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
    const std::string own = std::string(reinterpret_cast<const char*>(name + 1), name[0]) + ",   '????',   '????'" +
                            (shown ? "" : " invisible");
    int lines = 0;
    bool ownFound = false;
    for (std::size_t start = text.find('\r'); start != std::string::npos;) {
        const std::size_t end = text.find('\r', start + 1);
        const std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const std::string head = "\r\t  " + std::to_string(++lines) + ".  ";
        ASSERT_EQ(line.rfind(head, 0), 0u) << line;
        ownFound = ownFound || line.substr(head.size()) == own;
        start = end;
    }
    EXPECT_GT(lines, 0);
    EXPECT_TRUE(ownFound) << text;
}
