#include "app/agreement.h"

#include "app/agreement_window.h"
#include "ui/preferences/preferences_folder.h"
#include "app/stderr_filter.h"
#include "platform/appkit/bundle.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/appkit/services/timer.h"
#include "platform/appkit/views/window.h"
#include "ui/dialogs/messages.h"
#include "ui/windows/screen_updates.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace {

const CFStringRef kSettingFile = CFSTR("End_user_Agreement_v2.plist");
constexpr char kTextResource[] = "LarkfieldbyFenwyEULA_revJune2017.txt";
constexpr std::streamsize kTextMaxBytes = 1024 * 1024;
constexpr double kWarningLevelDelay = 0.1;
constexpr NSInteger kPopUpMenuWindowLevel = 101;
// NSString__Get_Check_Sum of the shipped agreement text; tests/app checks it against the resource.
constexpr SInt64 kShippedAgreementChecksum = -1688989374677378210;
constexpr std::uint64_t kFnvOffsetBasis = 14695981039346656037ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;

void checkAndShow(SInt32 showAlways)
{
    if (!showAlways && EULA_Stored_Setting() == 1)
        return;
    CL__End_User_Agreement_Controller_Y_* controller = CL__End_User_Agreement_Controller_Y_::defaultManager();
    if (!controller)
        return;
    if (NSWindow* window = controller->window())
        window->setLevel(kPopUpMenuWindowLevel);
    Enable_Screen_Updates(-1);
    KQSetConsoleWarningLevel(nullptr, "p");
    NSTimer::scheduledTimerWithTimeInterval(kWarningLevelDelay, false, [](NSTimer*) { KQSetConsoleWarningLevel(nullptr, "w"); });
}

// True when a window larger than a pixel is on screen, such as the About window at start-up.
bool aWindowIsOnScreen()
{
    const std::vector<NSWindow*> windows = NSWindow::orderedWindows();
    return std::any_of(windows.begin(), windows.end(), [](const NSWindow* window) {
        return window->frame().size.width > 1 && window->frame().size.height > 1;
    });
}

}  // namespace

// A window already shown paints first: the agreement's text is laid out and painted after it.
void End_User_Agreement_Dialog__v2_1005(SInt32 showAlways)
{
    auto show = [showAlways] { checkAndShow(showAlways); };
    if (aWindowIsOnScreen())
        dispatch_after_first_paint(std::move(show));
    else
        dispatch_async_main(std::move(show));
}

CFStringRef EULA_Accept_Agreement_Key()
{
    return CFSTR("do_not_show_fenwyJune2017_license_at_startup");
}

long EULA_Stored_Setting()
{
    long value = 0;
    if (APPLICATION_PREFERENCES___PLIST__Get_Value_for_Name_and_Key(kSettingFile, EULA_Accept_Agreement_Key(), value) != 0)
        return -1;
    return value;
}

void EULA_Store_Setting(long value)
{
    APPLICATION_PREFERENCES___PLIST__Set_value_for_Name_and_Key(kSettingFile, EULA_Accept_Agreement_Key(), value);
}

CFStringRef EULA_Copy_Agreement_Text()
{
    const std::string folder = CFStringToUTF8(NSBundle::mainBundle()->resourcePath());
    std::ifstream file;
    if (!folder.empty())
        file.open(folder + "/" + kTextResource, std::ios::binary);
    if (!file)
        return CFStringCreateWithUTF8("End User Agreement was not loaded...");
    // Read as it comes, up to the bound: a short text fills no buffer of the largest size.
    std::string text;
    char chunk[16384];
    while (static_cast<std::streamsize>(text.size()) < kTextMaxBytes && file.read(chunk, sizeof chunk).gcount() > 0)
        text.append(chunk, static_cast<std::size_t>(file.gcount()));
    text.resize(std::min(text.size(), static_cast<std::size_t>(kTextMaxBytes)));
    return CFStringCreateWithUTF8(text);
}

SInt64 NSString__Get_Check_Sum(CFStringRef text)
{
    if (!text)
        return 0;
    std::uint64_t hash = kFnvOffsetBasis;
    for (CFIndex i = 0; i < CFStringGetLength(text); ++i) {
        const UniChar unit = CFStringGetCharacterAtIndex(text, i);
        hash = (hash ^ (unit & 0xFFu)) * kFnvPrime;
        hash = (hash ^ (unit >> 8)) * kFnvPrime;
    }
    return static_cast<SInt64>(hash);
}

SInt64 EULA_Shipped_Text_Check_Sum()
{
    return kShippedAgreementChecksum;
}

SInt32 EULA_Setting_for_Agreement_Text(CFStringRef text)
{
    if (NSString__Get_Check_Sum(text) != EULA_Shipped_Text_Check_Sum()) {
        Msg(CFSTR("The end user agreement file has been modified!"));
        EULA_Store_Setting(0);
        return 0;
    }
    return static_cast<SInt32>(std::max(EULA_Stored_Setting(), 0L));
}
