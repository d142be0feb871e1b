#include "app/startup.h"
#include "settings/remotes/program_events.h"
#include "ui/dialogs/dialog_helpers.h"
#include "app/windows_at_quit.h"

#include "app/about_window.h"
#include "app/drag_manager.h"
#include "app/agreement.h"
#include "app/application_delegate.h"
#include "app/menus/command_dispatcher.h"
#include "app/delayed_events.h"
#include "app/delegate_actions.h"
#include "movie/distributed_movie_link.h"
#include "app/event_pumping.h"
#include "app/event_sending.h"
#include "app/remote_communication.h"
#include "app/hooks.h"
#include "app/menus/main_menu.h"
#include "diagnostics/activity_log.h"
#include "moviemaking/making/conversion_progress.h"
#include "timeline/window/time_bar_drawing.h"
#include "ui/cursors.h"
#include "ui/preferences/preference_store.h"
#include "ui/processes.h"
#include "ui/controls/floating_toolbar.h"
#include "ui/windows/window_below_toolbar.h"
#include "app/quitting.h"
#include "app/preferences/standard_preferences_file.h"
#include "app/start_window.h"
#include "app/window_positions.h"
#include "core/application_font.h"
#include "core/text/bytestrings.h"
#include "core/console.h"
#include "core/drawing_host.h"
#include "core/error_log.h"
#include "core/flags.h"
#include "core/files/file_notification.h"
#include "core/numeric.h"
#include "core/text/numbers_text.h"
#include "core/system_versions.h"
#include "core/time.h"
#include "ui/dialogs/alerts.h"
#include "ui/application_notifications.h"
#include "ui/dialogs/messages.h"
#include "ui/controls/tooltips.h"
#include "ui/translation.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/appkit/services/package_folders.h"
#include "platform/appkit/services/process.h"
#include "platform/appkit/services/system_profile.h"
#include "platform/appkit/services/timer.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/number.h"
#include "platform/cf/url.h"
#include "platform/media/movie.h"
#include "settings/remotes/usb_watcher.h"
#include "timeline/documents/movie_packages.h"
#include "ui/windows/screen_updates.h"
#include "ui/image_set.h"
#include "ui/translation.h"
#include "ui/windows/window_layouts.h"
#include "ui/dialogs/messages.h"

#include <cstdio>
#include <filesystem>
#include <iterator>
#include <optional>

UInt8 g_application_is_still_launching = 1;
SInt32 g_MSG_use_NSAlert = 0;
SInt32 g_postpone_event_processing = 0;
SInt32 g_OPEN_FILES_Array_in_use_now = 0;

namespace {

constexpr double kOverlayAlpha = 0.01;
constexpr SInt32 kFirstSupportedSystem = 100000;
constexpr SInt32 kLastUnsupportedMediaLayer = 49999;
constexpr SInt32 kAllLevels = 100;
constexpr UInt16 kAllEvents = 0xFFFF;
constexpr double kReopenDelay = 0.1;
constexpr double kKitVersionWithNewCapture = 1504;

std::optional<std::vector<CFRef<CFStringRef>>> g_files_to_load_at_startup__ns_mut_array;
std::optional<std::vector<CFRef<CFStringRef>>> g_array_of_files_to_open;

// A file URL string or a POSIX path, opened through the delegate's document actions, with the menu
// bar built first.
void openDocumentAtURL(CFStringRef urlOrPath)
{
    if (!urlOrPath)
        return;
    Initialise_Menu_Bar();
    const CFRef<CFURLRef> url = CFRef<CFURLRef>::adopt(
        CFStringHasPrefix(urlOrPath, CFSTR("file:"))
            ? CFURLCreateWithString(nullptr, urlOrPath, nullptr)
            : CFURLCreateWithFileSystemPath(nullptr, urlOrPath, kCFURLPOSIXPathStyle, false));
    KQApplicationDelegateActions::shared()->openDocumentAtURL(url.get());
}

void showOverlayWindow()
{
    static bool created = false;
    if (created)
        return;
    created = true;
    auto* overlay = new NSWindow(NSMakeRect(0, 0, 1, 1), NSWindowStyleMaskBorderless);   // kept for the run
    overlay->setAlphaValue(kOverlayAlpha);
    overlay->orderFront();
}

void reopenRememberedWindows()
{
    Initialise_Menu_Bar();
    Saved_Window_Position___Open_Window_List_at_start();
    USER_DEFAULTS__Open_remembered_windows_on_START();
    Memorize_all_window_layouts();
}

// The analyst hears of a movie file cut short, with the length of movie that it holds.
void tellShortMovieFile(const std::string& path, double seconds)
{
    Str255 length{};
    Get_Time_pString_from_seconds(seconds, length, 0, 0);
    const auto name = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(std::filesystem::path(path).filename().string()));
    const auto lasts = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(std::string(reinterpret_cast<const char*>(length + 1), length[0])));
    Set_Message_Insert(g_Msg_REPLACE_1_cfMut, name.get());
    Set_Message_Insert(g_Msg_REPLACE_2_cfMut, lasts.get());
    const CFRef<CFMutableStringRef> text = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(
        nullptr, 0,
        KQTranslate(CFSTR("The movie file “**1**” ends early: it holds only **2** of movie, which is all that can be played."),
                    CFSTR("message"))));
    Msg(text.get());
}

}  // namespace

void LoadApplication()
{
    registerHooks();
    NSApplication__::install();
}

void KQCreate_NSApp_Delegate_CUSTOM()
{
    KQApplicationDelegate::create();
    KQInstall_Termination_Handler();
}

SInt32 startup_application()
{
    KQAboutWindowController::prepareStartupWindow();
    Set_CURRENT_process_to_FRONT_process();
    KQTurnOffFileFlushing();
    NSAutoreleasePool pool;
    KQLogActivity::create_logger();
    KQLogActivity::Log_app_name_version_and_build(
        CFRef<CFMutableStringRef>::adopt(KQ_Get_Application_Name_and_version_string_and_build()).get());
    dispatch_after_first_paint([] { std::ignore = Install_High_Level_Events(); });
    Initialise_common_early();
    APPLICATION__Create_Notification_Receiver_and_Flags();
    KQSetApplicationIsStillLaunching(0);
    g_CURSOR__STOP_changes = 1;
    g_postpone_event_processing = 0;
    Disable_Screen_Updates(1);
    FlushEvents_(kAllEvents, 0);
    LANGUAGE__setup_gLANGUAGE_for_country_code();
    Initialise_common_Late();
    Initialise__Event_handlers__Palisade_();
    g_postpone_event_processing = 0;
    Reset_ALL_PREFERENCES_to_defaults();
    Read_Standard_Preferences_File();
    dispatch_after_first_paint([] { Delete_All__files_in_iTunes_temporary_Folder(); });
    Set_System_Font_for_Language();
    Check_Current_System_Version();
    Do_application_start_Up_checks();
    Check_Minotors_is_MILLIONSs_of_Colours_or_more();
    // The windows that start-up shows carry no menu bar (the about and start windows): the menu bar
    // is built once a window has painted, or before a document or a remembered window opens.
    dispatch_after_first_paint([] { Initialise_Menu_Bar(); });
    Initialise_Menu_Bar_Extras_2();
    Create_new_TOOLBAR_DClass_Window();
    MENUS__Set_Up_Handlers();
    KQOpenFilesRememberedFromApplicationCarbonEvent();
    End_User_Agreement_Dialog__v2_1005(0);
    Set_LANGUAGE_and_FONT_from_BUNDLE();
    std::ignore = Initialise_DragManager();
    Do_application_start_Up_Procedures();
    KQOpenFilesRememberedAtStartup();
    Handle_Pending_Events();
    Enable_Screen_Updates(1);
    Handle_Pending_Events();
    Move_ALL_Windows_below_toolbar_If_Necessary();
    Enable_Screen_Updates(kAllLevels);
    Set_System_Fonts();
    Move_ALL_Windows_below_toolbar_If_Necessary();
    Do_LATE_STARTUP_procedures();
    COMM__startCommunication();
    g_CURSOR__STOP_changes = 0;
    g_current_cursor_shape = -1;
    g_MSG_use_NSAlert = 0;
    dispatch_after_first_paint(showOverlayWindow);
    NSTimer::scheduledTimerWithTimeInterval(kReopenDelay, false, [](NSTimer*) { reopenRememberedWindows(); });
    if (NSAppKitVersionNumber > kKitVersionWithNewCapture)
        Quillmatch_Preferences::setLong_forPane_withKey_withLong(CFSTR("Capture"), CFSTR("Capture_type"), 2);
    return 0;
}

void Initialise_common_early()
{
    NSUserDefaults::standardUserDefaults()->setBool_forKey(true, CFSTR("ApplePersistenceIgnoreState"));
    platform::setPackageFolderExtensions(PACKAGE__Folder_Extensions());
    SetShortMovieFileHandler(tellShortMovieFile);
}

void Initialise_common_Late()
{
    Quillmatch_Preferences::sharedQuillmatch_Preferences();
    dispatch_after_first_paint([] { USB_controller_WX::sharedManager(); });
    ToolTipController_XB::sharedToolTipController()->startup();
    Prepare_Timeline_Bar_Background_Pic();
    if (KQAboutWindowController::showOnStartupPreference())
        KQAboutWindowController::showAboutWindow();
    KQIntroWindow::showAutomaticallyIfNecessary();
}

SInt32 Initialise__Event_handlers__Palisade_()
{
    g_LONG_FILE_NAMES___allow = 1;
    Initialise_Procedures_1();
    Initialise_Unique_ID_Time();
    Initialise_random_X_seed();
    Random_01();
    Saved_Window_Position___Initialise();
    return 0;
}

SInt32 Initialise_Procedures_1()
{
    GUI__read_resource_images();
    installAppQmChHandler();
    return 0;
}

OSStatus mg_App_EventHandler(EventHandlerCallRef, EventRef event, void*)
{
    return Handle_QmCh_Event2(event) ? OSStatus{noErr} : OSStatus{eventNotHandledErr};
}

void installAppQmChHandler()
{
    static bool installed = false;
    if (installed)
        return;
    constexpr UInt32 kinds[] = {22, 23, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21};
    EventTypeSpec types[std::size(kinds)];
    for (std::size_t i = 0; i < std::size(kinds); ++i)
        types[i] = {kEventClassQmCh, kinds[i]};
    installed = InstallApplicationEventHandler(mg_App_EventHandler, std::size(types), types, nullptr, nullptr) == noErr;
    if (!installed)
        std::fputs("Unable to install app qmch handler\n", stderr);
}

void Check_Current_System_Version()
{
    SInt32 major = 0, minor = 0, update = 0;
    Get_System_Version(major, minor, update);
    const SInt32 number = major * 10000 + minor * 100 + update;
    if (number == 0 || number >= kFirstSupportedSystem)
        return;
    Copy(g_Msg_REPLACE_1, PSTR("10.0"));
    MSG_trans(PSTR("System **1** or later is required for this software.  Please contact your Apple distributor or the distributor of this software about system software upgrades."));
}

void Do_application_start_Up_checks()
{
    SInt32 major = 0, minor = 0, update = 0;
    Get_QT_Version(major, minor, update);
    if (major * 10000 + minor * 100 + update > kLastUnsupportedMediaLayer) {
        std::ignore = SetAntiAliasedTextEnabled(true, 12);
        return;
    }
    Copy(g_Msg_REPLACE_1, PSTR("5.0.0"));
    const auto text = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(
        nullptr, 0, KQTranslate(CFSTR("QuickTime **1** or later is recommended for this software.  The currently installed version of QuickTime is"), nullptr)));
    const std::string version = " " + std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(update) + ".";
    CFStringAppendCString(text.get(), version.c_str(), kCFStringEncodingUTF8);
    Msg_cf(text.get());
    NSApp_EXITTOSHELL_NOW();
}

void Initialise_Menu_Bar_Extras_2() {}

void Check_Minotors_is_MILLIONSs_of_Colours_or_more() {}

void Check_Pixel_Depth_to_Play_Movie__unused() {}

void Renice_Application_To_MAX()
{
    const std::string process = std::to_string(platform::processID());
    Show_cStr(("Current process ID: " + process).c_str(), 1);
    Show_cStr(("do shell script \"renice -19 " + process + "\"").c_str(), 1);
    Show_cStr("Script done!", 1);
}

void Do_application_start_Up_Procedures()
{
    DELAYED_EVENT__Initialise();
    KQDistributedMovieBase::get_or_create_KQDistributedMovieBase();
}

void Set_System_Font_for_Language()
{
    Set_LANGUAGE_and_FONT_from_BUNDLE();
}

SInt32 Do_LATE_STARTUP_procedures()
{
    Set_LANGUAGE_and_FONT_from_BUNDLE();
    return 0;
}

void KQSetApplicationIsStillLaunching(UInt8 flag)
{
    g_application_is_still_launching = flag;
}

void KQOpenFileWhenLaunched(CFStringRef path)
{
    if (!path)
        return;
    if (g_application_is_still_launching) {
        if (!g_files_to_load_at_startup__ns_mut_array)
            g_files_to_load_at_startup__ns_mut_array.emplace();
        g_files_to_load_at_startup__ns_mut_array->push_back(CFRef<CFStringRef>::retain(path));
        return;
    }
    openDocumentAtURL(path);
}

void KQRememberFilesFromApplicationEvent(const std::vector<CFStringRef>& urls)
{
    if (g_OPEN_FILES_Array_in_use_now)
        return;
    g_array_of_files_to_open.emplace();
    for (CFStringRef url : urls) {
        if (url)
            g_array_of_files_to_open->push_back(CFRef<CFStringRef>::adopt(CFStringCreateCopy(nullptr, url)));
    }
    if (!g_application_is_still_launching)
        KQOpenFilesRememberedFromApplicationCarbonEvent();
}

void KQOpenFilesRememberedFromApplicationCarbonEvent()
{
    if (g_OPEN_FILES_Array_in_use_now || !g_array_of_files_to_open)
        return;
    g_OPEN_FILES_Array_in_use_now = 1;
    for (std::size_t i = 0; i < g_array_of_files_to_open->size(); ++i)
        openDocumentAtURL((*g_array_of_files_to_open)[i].get());
    g_array_of_files_to_open.reset();
    g_OPEN_FILES_Array_in_use_now = 0;
}

void KQOpenFilesRememberedAtStartup()
{
    if (!g_files_to_load_at_startup__ns_mut_array)
        return;
    const std::vector<CFRef<CFStringRef>> paths = std::move(*g_files_to_load_at_startup__ns_mut_array);
    g_files_to_load_at_startup__ns_mut_array.reset();
    for (const CFRef<CFStringRef>& path : paths)
        openDocumentAtURL(path.get());
}

CFIndex KQFilesRememberedAtStartupCount()
{
    return g_files_to_load_at_startup__ns_mut_array ? static_cast<CFIndex>(g_files_to_load_at_startup__ns_mut_array->size()) : 0;
}

CFIndex KQFilesRememberedFromApplicationEventCount()
{
    return g_array_of_files_to_open ? static_cast<CFIndex>(g_array_of_files_to_open->size()) : 0;
}

bool KQLoadFilesWhenOpening()
{
    return Quillmatch_Preferences::bool_forPane_withKey(CFSTR("General"), CFSTR("auto_load_files"));
}

bool USER_DEFAULTS__DoesKeyExist(CFStringRef key)
{
    return key && NSUserDefaults::standardUserDefaults()->objectForKey(key);
}

long USER_DEFAULTS__Get_Integer_for_Key(CFStringRef key)
{
    if (!key)
        return 0;
    CFTypeRef value = NSUserDefaults::standardUserDefaults()->objectForKey(key);
    long number = 0;
    if (value && CFGetTypeID(value) == CFNumberGetTypeID())
        CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberLongType, &number);
    return number;
}

SInt32 USER_DEFAULTS__Set_Integer_for_Key(CFStringRef key, long value)
{
    if (!key)
        return -1;
    const CFRef<CFNumberRef> number = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberLongType, &value));
    NSUserDefaults::standardUserDefaults()->setObject_forKey(number.get(), key);
    return 0;
}
