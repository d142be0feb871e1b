#include "ui/application_notifications.h"

#include "core/console.h"
#include "core/files/file_existence.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/number.h"
#include "platform/cf/string.h"

#include <string>
#include <vector>

NOTIFICATION_RECEIVER__generic_application* g_notification_receiver_for_application = nullptr;
KQApplicationFlagsY* applicationFlagsYL = nullptr;

namespace {

const CFStringRef kGenericMessage = CFSTR("NOTIFICATION_DISTRIBUTED__Generic_message_YL");
SInt32 sg_generic_message_number = 0;

// The values of the keys that the notice carries, one console line each.
void showKeys(const NSNotification& notice, const std::vector<CFStringRef>& keys)
{
    Show(notice.name(), 1);
    CFDictionaryRef info = notice.userInfo();
    for (CFStringRef key : keys)
        if (const void* value = info ? CFDictionaryGetValue(info, key) : nullptr) {
            Show(key, 1);
            if (CFGetTypeID(value) == CFStringGetTypeID())
                Show(static_cast<CFStringRef>(value), 1);
            else if (CFGetTypeID(value) == CFNumberGetTypeID()) {
                double number = 0;
                CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberDoubleType, &number);
                Show_cStr(std::to_string(number).c_str(), 1);
            }
        }
}

void showMovingWindow(const NSNotification& notice)
{
    const auto* window = static_cast<const NSWindow*>(notice.object());
    Show(notice.name(), 1);
    if (window && window->title())
        Show(window->title(), 1);
}

}  // namespace

NOTIFICATION_RECEIVER__generic_application::NOTIFICATION_RECEIVER__generic_application()
{
    NSNotificationCenter* centre = NSNotificationCenter::defaultCenter();
    auto observe = [&](CFStringRef name, std::initializer_list<CFStringRef> keys) {
        tokens_.push_back(centre->addObserver(
            name, nullptr, [kept = std::vector<CFStringRef>(keys)](const NSNotification& notice) { showKeys(notice, kept); }));
    };
    observe(CFSTR("NOTIFICATION__Movie_Play_State"), {CFSTR("play_rate")});
    observe(CFSTR("NOTIFICATION__Mouse_Down"), {CFSTR("X_cord_global"), CFSTR("Y_cord_global"), CFSTR("X_cord_local"),
                                                CFSTR("Y_cord_local"), CFSTR("window_ptr_ns")});
    observe(CFSTR("NOTIFICATION__Generic_message_YL"), {CFSTR("message_key"), CFSTR("message_number")});
    tokens_.push_back(centre->addObserver(NSWindowDidMoveNotification, nullptr, showMovingWindow));
    tokens_.push_back(centre->addObserver(NSWindowWillMoveNotification, nullptr, showMovingWindow));
    NSDistributedNotificationCenter::defaultCenter()->acceptFromAnyProcess(kGenericMessage);
    distributedToken_ = NSDistributedNotificationCenter::defaultCenter()->addObserver(
        kGenericMessage,
        [](const NSNotification& notice) { showKeys(notice, {CFSTR("message_key"), CFSTR("message_number")}); });
}

NOTIFICATION_RECEIVER__generic_application::~NOTIFICATION_RECEIVER__generic_application()
{
    for (NSNotificationCenter::Token token : tokens_)
        NSNotificationCenter::defaultCenter()->removeObserver(token);
    NSDistributedNotificationCenter::defaultCenter()->removeObserver(distributedToken_);
}

SInt32 NOTIFICATION_DISTRIBUTED_Send_Generic_message_YL(CFStringRef text)
{
    const long number = ++sg_generic_message_number;
    auto info = CFRef<CFMutableDictionaryRef>::adopt(
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    auto numberValue = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberLongType, &number));
    if (text)
        CFDictionarySetValue(info.get(), CFSTR("message_key"), text);
    CFDictionarySetValue(info.get(), CFSTR("message_number"), numberValue.get());
    NSDistributedNotificationCenter::defaultCenter()->postNotificationName(kGenericMessage, info.get());
    return 0;
}

SInt32 APPLICATION__Create_Notification_Receiver_and_Flags()
{
    if (!g_notification_receiver_for_application)
        g_notification_receiver_for_application = new NOTIFICATION_RECEIVER__generic_application;
    if (!applicationFlagsYL) {
        applicationFlagsYL = new KQApplicationFlagsY;
        applicationFlagsYL->setTest_flag(1);
    }
    return 0;
}

SInt32 FLAGS__does_flag_exist__DONT_ADD_NUMBER_ONLY_LABELS_TO_LABELS_TREE()
{
    static const SInt32 present =
        FILE__Does_Desktop_File_Exist(CFSTR("FLAGS/<DONT_ADD_NUMBER_ONLY_LABELS_TO_LABELS_TREE>")) != 0 ? 1 : 0;
    return present;
}

void Hilite_Dim_Menus() {}

void debug_2() {}

void DEBUGGER_START() {}
