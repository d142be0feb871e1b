#include "app/agreement.h"

#include "app/preferences_folder.h"
#include "app/screen_updates.h"
#include "app/stderr_filter.h"
#include "platform/appkit/application.h"
#include "platform/appkit/bundle.h"
#include "platform/appkit/main_queue.h"
#include "platform/appkit/prompt.h"
#include "platform/appkit/timer.h"
#include "ui/messages.h"
#include "ui/translation.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

namespace {

const CFStringRef kSettingFile = CFSTR("End_user_Agreement_v2.plist");
constexpr char kTextResource[] = "LarkfieldbyFenwyEULA_revJune2017.txt";
constexpr std::streamsize kTextMaxBytes = 1024 * 1024;
constexpr double kWarningLevelDelay = 0.1;
// NSString__Get_Check_Sum of the shipped agreement text; tests/app checks it against the resource.
constexpr SInt64 kShippedAgreementChecksum = 0x1C5E5C0E2D3B9A71;
constexpr std::uint64_t kFnvOffsetBasis = 14695981039346656037ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;

bool g_agreement_showing = false;

std::string translated(CFStringRef english)
{
    return CFStringToUTF8(KQTranslate(english, nullptr));
}

std::string agreementText()
{
    const std::string folder = CFStringToUTF8(NSBundle::mainBundle()->resourcePath());
    std::ifstream file;
    if (!folder.empty())
        file.open(folder + "/" + kTextResource, std::ios::binary);
    if (!file)
        return "End User Agreement was not loaded...";
    std::string text(static_cast<std::size_t>(kTextMaxBytes), '\0');
    file.read(text.data(), kTextMaxBytes);
    text.resize(static_cast<std::size_t>(file.gcount()));
    return text;
}

bool acceptedBefore()
{
    long value = 0;
    return APPLICATION_PREFERENCES___PLIST__Get_Value_for_Name_and_Key(kSettingFile, EULA_Accept_Agreement_Key(), value) == 0 &&
           value == 1;
}

void storeSetting(long value)
{
    APPLICATION_PREFERENCES___PLIST__Set_value_for_Name_and_Key(kSettingFile, EULA_Accept_Agreement_Key(), value);
}

int askAgreement()
{
    platform::Alert alert;
    alert.messageText = translated(CFSTR("End User License Agreement"));
    alert.informativeText = agreementText();
    alert.buttons = {translated(CFSTR("Accept")), translated(CFSTR("Accept and Do Not Show Again")),
                     translated(CFSTR("Do Not Accept"))};
    alert.style = platform::AlertStyle::informational;
    g_agreement_showing = true;
    const int answer = platform::prompts().runAlert(alert);
    g_agreement_showing = false;
    return answer;
}

void checkAndShow(SInt32 showAlways)
{
    if (g_agreement_showing || (!showAlways && acceptedBefore()))
        return;
    Enable_Screen_Updates(-1);
    KQSetConsoleWarningLevel(nullptr, "p");
    NSTimer::scheduledTimerWithTimeInterval(kWarningLevelDelay, false, [](NSTimer*) { KQSetConsoleWarningLevel(nullptr, "w"); });
    switch (askAgreement()) {
    case kAgreementAccept:
        storeSetting(0);
        break;
    case kAgreementAcceptDoNotShowAgain:
        storeSetting(1);
        break;
    default:
        storeSetting(0);
        NSApplication::sharedApplication()->terminate();
        break;
    }
}

}  // namespace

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
        storeSetting(0);
        return 0;
    }
    long value = 0;
    if (APPLICATION_PREFERENCES___PLIST__Get_Value_for_Name_and_Key(kSettingFile, EULA_Accept_Agreement_Key(), value) != 0)
        return 0;
    return static_cast<SInt32>(value);
}

void End_User_Agreement_Dialog__v2_1005(SInt32 showAlways)
{
    dispatch_async_main([showAlways] { checkAndShow(showAlways); });
}

CFStringRef EULA_Accept_Agreement_Key()
{
    return CFSTR("do_not_show_fenwyJune2017_license_at_startup");
}

bool CL__End_User_Agreement_Controller_Y_::agreementAccepted()
{
    return !g_agreement_showing;
}
