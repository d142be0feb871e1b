#include "flag_keys.h"

#include "core/input_state.h"
#include "core/text/translation.h"
#include "core/window_types.h"
#include "movie/playing.h"
#include "moviemaking/organiser/organiser_model.h"
#include "movie/user_data_text.h"
#include "movie_display.h"
#include "moviewindow/services.h"
#include "window_unique_ids.h"
#include "platform/appkit/color.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/number.h"
#include "platform/toolbox/events.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "ui/dialogs/messages.h"
#include "ui/preferences/preference_store.h"
#include "ui/windows/window_registry.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace {

constexpr OSType kInstanceListKey = 0x555F494E;   // 'U_IN'
constexpr UInt32 kCapsLockAlone = 1024;
constexpr double kLastStretchSlack = 0.001;
constexpr std::size_t kShortestWindowId = 5;

CFTypeRef valueOf(CFDictionaryRef dictionary, CFStringRef key)
{
    return dictionary ? CFDictionaryGetValue(dictionary, key) : nullptr;
}

CFDictionaryRef dictionaryOf(CFDictionaryRef dictionary, CFStringRef key)
{
    CFTypeRef value = valueOf(dictionary, key);
    return value && CFGetTypeID(value) == CFDictionaryGetTypeID() ? static_cast<CFDictionaryRef>(value) : nullptr;
}

std::optional<double> numberOf(CFDictionaryRef dictionary, CFStringRef key)
{
    CFTypeRef value = valueOf(dictionary, key);
    double number = 0;
    if (!value || CFGetTypeID(value) != CFNumberGetTypeID() ||
        !CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberDoubleType, &number))
        return std::nullopt;
    return number;
}

bool boolOf(CFDictionaryRef dictionary, CFStringRef key)
{
    CFTypeRef value = valueOf(dictionary, key);
    if (value && CFGetTypeID(value) == CFBooleanGetTypeID())
        return CFBooleanGetValue(static_cast<CFBooleanRef>(value));
    return numberOf(dictionary, key).value_or(0) != 0;
}

bool keyMatches(CFDictionaryRef key, UInt32 keyCode, UInt32 modifiers)
{
    const auto code = numberOf(key, CFSTR("key_keycode"));
    const auto mask = numberOf(key, CFSTR("key_modifiers"));
    if (!code || !mask || *code != double(keyCode))
        return false;
    return *mask == double(modifiers) || (*mask == double(kCapsLockAlone) && modifiers == 0);
}

// The text of the first element of the name at or after from, and where its closing tag ends.
std::optional<std::string_view> element(std::string_view text, std::string_view name, std::size_t& from)
{
    const std::string open = "<" + std::string(name) + ">";
    const std::string close = "</" + std::string(name) + ">";
    const std::size_t start = text.find(open, from);
    if (start == std::string_view::npos)
        return std::nullopt;
    const std::size_t begin = start + open.size();
    const std::size_t end = text.find(close, begin);
    if (end == std::string_view::npos)
        return std::nullopt;
    from = end + close.size();
    return text.substr(begin, end - begin);
}

double secondsIn(std::string_view record, std::string_view name)
{
    std::size_t from = 0;
    const auto value = element(record, name, from);
    return value ? std::strtod(std::string(*value).c_str(), nullptr) : 0;
}

void toPascal(const std::string& text, Str255 out)
{
    const std::size_t length = std::min<std::size_t>(text.size(), 255);
    out[0] = static_cast<UInt8>(length);
    std::memcpy(out + 1, text.data(), length);
}

CFRef<KQFlaggable*> flaggableIn(WindowRef source, const std::string& instanceId)
{
    Str255 id{};
    toPascal(instanceId, id);
    switch (windowType_F(source)) {
    case TIMELINE_WINDOW:
        return CFRef<KQFlaggable*>::adopt(KQFlaggableTimelineInstance::initWithTimelineWindow_instanceId(source, id));
    case MOVIE_ORGANISER_WINDOW:
        return CFRef<KQFlaggable*>::adopt(
            KQFlaggableMovieOrganiserInstance::initWithMovieOrganiserWindow_instanceId(source, id));
    case SPREAD_SHEET_WINDOW:
        return CFRef<KQFlaggable*>::adopt(KQFlaggableSpreadsheetInstance::initWithSpreadsheetWindow_instanceId(source, id));
    default:
        return {};
    }
}

}  // namespace

CFRef<KQFlag*> KQFlagForKey(CFArrayRef entries, UInt32 keyCode, UInt32 modifiers)
{
    CFDictionaryRef matched = nullptr;
    for (CFIndex i = 0; entries && i < CFArrayGetCount(entries); ++i) {
        CFTypeRef entry = CFArrayGetValueAtIndex(entries, i);
        if (!entry || CFGetTypeID(entry) != CFDictionaryGetTypeID())
            continue;
        const auto* dictionary = static_cast<CFDictionaryRef>(entry);
        if (CFDictionaryRef key = dictionaryOf(dictionary, CFSTR("key")); key && keyMatches(key, keyCode, modifiers))
            matched = dictionary;
    }
    CFTypeRef name = valueOf(matched, CFSTR("flag"));
    if (!name || CFGetTypeID(name) != CFStringGetTypeID() || CFStringGetLength(static_cast<CFStringRef>(name)) == 0)
        return {};
    CFRef<KQFlag*> flag = CFRef<KQFlag*>::adopt(KQFlag::initWithName(static_cast<CFStringRef>(name)));
    flag.get()->triggersLiveTranscription = boolOf(matched, CFSTR("notes"));
    flag.get()->sendToOrganiser = boolOf(matched, CFSTR("organiser"));
    flag.get()->sendToSorter = boolOf(matched, CFSTR("sorter"));
    CFDictionaryRef color = dictionaryOf(matched, CFSTR("color"));
    const auto component = [color](CFStringRef key) { return float(numberOf(color, key).value_or(0)); };
    flag.get()->setColor(NSColor::colorWithDeviceRed_green_blue_alpha(component(CFSTR("red")), component(CFSTR("green")),
                                                                      component(CFSTR("blue")), 1));
    return flag;
}

KQFlaggedStretch KQFlaggedStretchAtTime(const std::string& instanceList, double seconds)
{
    KQFlaggedStretch found;
    std::size_t from = 0;
    if (const auto id = element(instanceList, "WINDOW_UNIQUE_ID", from))
        found.windowId = std::string(*id);
    std::vector<std::string_view> records;
    from = 0;
    while (const auto record = element(instanceList, "INS", from))
        records.push_back(*record);
    for (std::size_t i = 0; i < records.size(); ++i) {
        const double start = secondsIn(records[i], "st");
        const double end = secondsIn(records[i], "end") + (i + 1 == records.size() ? kLastStretchSlack : 0);
        if (seconds >= start && seconds <= end) {
            std::size_t at = 0;
            if (const auto id = element(records[i], "ID", at))
                found.instanceId = std::string(*id);
            break;
        }
    }
    return found;
}

SInt32 INSTANCE_FLAGGING__Process_keys_if_necessary(WindowRef window, SInt32, SInt32)
{
    Quillmatch_Preferences* preferences = Quillmatch_Preferences::sharedQuillmatch_Preferences();
    if (!preferences->flagging_enabled() || g_EVENT_Block_all_keyboard_events_from_passing_Application)
        return 0;
    if (!g_EventRef)
        return -1;
    CFArrayRef entries = preferences->flagging_array();
    if (!entries)
        return -1;
    if (CFArrayGetCount(entries) == 0)
        return 0;
    const CFRef<KQFlag*> flag = KQFlagForKey(entries, g_EventRef->keyCode, g_EventRef->carbonModifiers);
    if (!flag || windowType_F(window) != MOVIE_DISPLAY_WINDOW)
        return 0;
    Movie_Display_Class__* display = Movie_Display_Object(window);
    if (!display)
        return 0;
    if (display->synchronized_Window && windowType_F(display->synchronized_Window) != MOVIE_DISPLAY_WINDOW)
        return 0;
    QTMovie* movie = display->qt_Movie_MD.get();
    if (!movie)
        return 0;
    NSWindow* noticeWindow = NSWindow::fromWindowRef(window);
    if (NSWindow* fullScreen = KQGetFrontFullScreenMovieWindow())
        noticeWindow = fullScreen;

    CFStringRef listText = nullptr;
    if (USER_DATA_TEXT__Get_Movie_Text_cf(movie->quickTimeMovie(), kInstanceListKey, &listText) != 0 || !listText)
        return 0;
    const std::string list = CFStringToUTF8(listText);
    CFRelease(listText);
    const QTTime now = movie->currentTime();
    const double seconds = now.timeScale > 0 ? double(now.timeValue) / now.timeScale : 0;
    const KQFlaggedStretch stretch = KQFlaggedStretchAtTime(list, seconds);
    if (stretch.windowId.size() < kShortestWindowId) {
        Msg(KQTranslate(CFSTR("Could not find the source ID."), nullptr));
        return 0;
    }
    Str255 windowId{};
    toPascal(stretch.windowId, windowId);
    const WindowRef source = UNIQUE_ID__Get_Window_from_ID(windowId);
    if (!source || stretch.instanceId.empty())
        return 0;
    const CFRef<KQFlaggable*> flaggable = flaggableIn(source, stretch.instanceId);
    if (!flaggable)
        return 0;
    KQApplyFlag(flag.get(), flaggable.get(), noticeWindow);
    movieWindowServices().flagApplied();
    return 0;
}
