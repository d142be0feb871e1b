// Document windows remembered at quit and opened again at start.
#include "app/windows_at_quit.h"

#include "spreadsheet/spread_sheet.h"
#include "app/delegate_actions.h"
#include "app/event_pumping.h"
#include "app/quitting.h"
#include "codewindow/legacy/code_input.h"
#include "core/flags.h"
#include "core/input_state.h"
#include "core/window_types.h"
#include "moviemaking/organiser/organiser_model.h"
#include "platform/appkit/services/document.h"
#include "platform/appkit/services/document_controller.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/cf/array.h"
#include "platform/cf/developer_log.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/number.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "ui/windows/screen_updates.h"
#include "ui/windows/window_registry.h"

#include <array>
#include <filesystem>

namespace {

constexpr std::array kRememberedTypes = {TIMELINE_WINDOW, MOVIE_ORGANISER_WINDOW, CODE_INPUT_WINDOW,
                                         SPREAD_SHEET_WINDOW, CODE_WINDOW_2};
constexpr SInt32 kAllUpdateLevels = 100;
constexpr double kOpenPause = 0.1;
constexpr double kFinalPause = 0.2;

CFStringRef windowsKey() { return CFSTR("windows open at quit"); }

CFURLRef urlOfPath(const std::string& path)
{
    if (path.empty())
        return nullptr;
    const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(path));
    return CFURLCreateWithFileSystemPath(nullptr, text.get(), kCFURLPOSIXPathStyle, false);
}

CFURLRef urlOfURLString(CFStringRef urlString)
{
    return urlString && CFStringGetLength(urlString) > 0 ? CFURLCreateWithString(nullptr, urlString, nullptr) : nullptr;
}

void setReal(CFMutableDictionaryRef entry, CFStringRef key, double value)
{
    const auto number = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberDoubleType, &value));
    CFDictionarySetValue(entry, key, number.get());
}

CFRef<CFMutableDictionaryRef> entryFor(NSWindow* window, SInt32 type)
{
    auto entry = CFRef<CFMutableDictionaryRef>::adopt(
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    CFDictionarySetValue(entry.get(), CFSTR("name"), window->title() ? window->title() : CFSTR(""));
    if (const auto url = CFRef<CFURLRef>::adopt(FILE__get_NSURL_for_WINDOW(window))) {
        const auto path = CFRef<CFStringRef>::adopt(CFURLCopyFileSystemPath(url.get(), kCFURLPOSIXPathStyle));
        if (path)
            CFDictionarySetValue(entry.get(), CFSTR("URL"), path.get());
    }
    const NSRect frame = window->frame();
    setReal(entry.get(), CFSTR("frame x"), frame.origin.x);
    setReal(entry.get(), CFSTR("frame y"), frame.origin.y);
    setReal(entry.get(), CFSTR("frame width"), frame.size.width);
    setReal(entry.get(), CFSTR("frame height"), frame.size.height);
    CFDictionarySetValue(entry.get(), CFSTR("visible on quit"), kCFBooleanTrue);
    const auto number = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberSInt32Type, &type));
    CFDictionarySetValue(entry.get(), CFSTR("type"), number.get());
    return entry;
}

}  // namespace

CFURLRef FILE__get_NSURL_for_WINDOW(NSWindow* window)
{
    if (!window)
        return nullptr;
    if (NSDocument* document = NSDocumentController::sharedDocumentController()->documentForWindow(window))
        return document->fileURL() ? static_cast<CFURLRef>(CFRetain(document->fileURL())) : nullptr;
    const WindowRef ref = window->windowRef_();
    switch (windowType_F(ref)) {
    case TIMELINE_WINDOW: {
        const Time_Line__* timeline = timelineOfWindow(window);
        return timeline ? urlOfURLString(timeline->timeline_file().url_path_cf) : nullptr;
    }
    case MOVIE_ORGANISER_WINDOW: {
        const auto* organiser = static_cast<const Movie_Organiser_Class__*>(Object_Ptr(ref, MOVIE_ORGANISER_WINDOW));
        return organiser && organiser->c_File_Reference ? urlOfURLString(organiser->c_File_Reference->url_path_cf)
                                                        : nullptr;
    }
    case SPREAD_SHEET_WINDOW: {
        const SPREAD_SHEET_class__* sheet = SPREAD_SHEET_class__::of(ref);
        return sheet ? urlOfPath(sheet->c_File_Path) : nullptr;
    }
    case CODE_INPUT_WINDOW: {
        const Code_Input_class__* codes = Code_Input_Object(ref);
        return codes ? urlOfPath(codes->c_file_path) : nullptr;
    }
    default:
        platform::developerLog(platform::LogLevel::Note, "app/windows_at_quit",
                               "unknown window type for -FILE__get_NSURL_for_WINDOW -");
        return nullptr;
    }
}

SInt32 USER_DEFAULTS__Save_Open_Windows_details_on_QUIT()
{
    const SInt32 done = g_Done_so_QUIT;
    g_Done_so_QUIT = 0;
    auto windows = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    if (!KQCloseWindowsWhenQuittingApplication()) {
        for (NSWindow* window : NSWindow::windows()) {
            const SInt32 type = windowType_F(window->windowRef_());
            if (window->isVisible() && std::find(kRememberedTypes.begin(), kRememberedTypes.end(), type) != kRememberedTypes.end())
                CFArrayAppendValue(windows.get(), entryFor(window, type).get());
        }
    }
    auto record = CFRef<CFMutableDictionaryRef>::adopt(
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    CFDictionarySetValue(record.get(), CFSTR("windows"), windows.get());
    NSUserDefaults::standardUserDefaults()->setObject_forKey(record.get(), windowsKey());
    g_Done_so_QUIT = done;
    return 0;
}

SInt32 USER_DEFAULTS__Open_remembered_windows_on_START()
{
    if (Escape_Key())
        return 0;
    CFTypeRef record = NSUserDefaults::standardUserDefaults()->objectForKey(windowsKey());
    if (!record || CFGetTypeID(record) != CFDictionaryGetTypeID())
        return 0;
    CFTypeRef windows = CFDictionaryGetValue(static_cast<CFDictionaryRef>(record), CFSTR("windows"));
    if (!windows || CFGetTypeID(windows) != CFArrayGetTypeID())
        return 0;
    const auto list = CFRef<CFArrayRef>::retain(static_cast<CFArrayRef>(windows));
    for (CFIndex n = CFArrayGetCount(list.get()) - 1; n >= 0; --n) {
        CFTypeRef entry = CFArrayGetValueAtIndex(list.get(), n);
        CFTypeRef path = entry && CFGetTypeID(entry) == CFDictionaryGetTypeID()
                             ? CFDictionaryGetValue(static_cast<CFDictionaryRef>(entry), CFSTR("URL"))
                             : nullptr;
        if (!path || CFGetTypeID(path) != CFStringGetTypeID())
            continue;
        std::error_code missing;
        if (!std::filesystem::exists(CFStringToUTF8(static_cast<CFStringRef>(path)), missing))
            continue;
        Disable_Screen_Updates(kAllUpdateLevels);
        const auto url = CFRef<CFURLRef>::adopt(
            CFURLCreateWithFileSystemPath(nullptr, static_cast<CFStringRef>(path), kCFURLPOSIXPathStyle, false));
        KQApplicationDelegateActions::shared()->openDocumentAtURL(url.get());
        Handle_Event__Get_and_Send_EVENT(kOpenPause);
        Enable_Screen_Updates(kAllUpdateLevels);
    }
    Handle_Event__Get_and_Send_EVENT(kFinalPause);
    Enable_Screen_Updates(kAllUpdateLevels);
    return 0;
}
