#include "button_configuration.h"

#include "core/text/translation.h"
#include "platform/cf/array.h"
#include "platform/cf/number.h"
#include "ui/preferences/preference_store.h"

#include <array>
#include <string>

namespace {

struct CommandName {
    SInt32 command;
    const char* name;
};
constexpr std::array<CommandName, 30> kCommandNames{{
    {0, "Code"},       {1, "Code"},        {101, "play"},      {102, "Pause"},    {103, "RPLAY"},
    {104, "FSLOW"},    {105, "RSLOW"},     {106, "3x FF"},     {107, "5x REW"},   {108, "5x FF"},
    {109, "10x REW"},  {110, "10x FF"},    {111, "100x REW"},  {112, "100x FF"},  {113, "FULL"},
    {114, "HOME"},     {115, "END"},       {116, "END"},       {117, "HOME"},     {118, "Paste"},
    {119, "UP SORT"},  {120, "DOWN SORT"}, {201, "Clear"},     {202, "HIDE"},     {203, "MARK"},
    {204, "TEXT TOOL"}, {205, "LINE TOOL"}, {206, "ANGLE TOOL"}, {207, "SQ TOOL"}, {208, "ELIPSE TOOL"},
}};

// Where button n keeps its values: the pane, the name in its keys, and its key entries' position.
struct ButtonPlace {
    CFStringRef pane;
    std::string name;
    const char* arrayPrefix;
    CFIndex entry;
};

ButtonPlace placeOf(SInt32 button)
{
    if (button < kFirstAppleRemoteButton)
        return {CFSTR("Palisade"), "palisade_" + std::to_string(button), "palisade", button};
    const SInt32 remote = button - (kFirstAppleRemoteButton - 1);
    return {CFSTR("Apple_remote"), "apple_remote_" + std::to_string(remote), "apple_remote", remote - 1};
}

CFRef<CFStringRef> keyText(const std::string& key)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithCString(nullptr, key.c_str(), kCFStringEncodingUTF8));
}

SInt32 storedInt(const ButtonPlace& place, const char* prefix)
{
    return Quillmatch_Preferences::int_forPane_withKey(place.pane, keyText(prefix + place.name).get());
}

// An entry of one of the button arrays, read as a decimal number whether it is text or a number.
std::optional<SInt32> storedEntry(const ButtonPlace& place, const char* suffix)
{
    const CFRef<CFStringRef> key = keyText(std::string(place.arrayPrefix) + suffix);
    const CFTypeRef value = Quillmatch_Preferences::sharedQuillmatch_Preferences()->objectForPane_withKey(place.pane, key.get());
    if (!value || CFGetTypeID(value) != CFArrayGetTypeID())
        return std::nullopt;
    const auto array = static_cast<CFArrayRef>(value);
    if (place.entry < 0 || place.entry >= CFArrayGetCount(array))
        return std::nullopt;
    const CFTypeRef entry = CFArrayGetValueAtIndex(array, place.entry);
    if (entry && CFGetTypeID(entry) == CFStringGetTypeID())
        return CFStringGetIntValue(static_cast<CFStringRef>(entry));
    SInt32 number = 0;
    if (entry && CFGetTypeID(entry) == CFNumberGetTypeID() &&
        CFNumberGetValue(static_cast<CFNumberRef>(entry), kCFNumberSInt32Type, &number))
        return number;
    return std::nullopt;
}

}  // namespace

CFStringRef Get_Palisade_command(SInt32 command)
{
    for (const CommandName& entry : kCommandNames)
        if (entry.command == command)
            return KQTranslate(keyText(entry.name).get(), CFSTR("remote button"));
    return KQTranslate(CFSTR("NONE"), CFSTR("remote button"));
}

SInt32 Remote_button_command(SInt32 button)
{
    const ButtonPlace place = placeOf(button);
    switch (const SInt32 type = storedInt(place, "Type_")) {
    case kRemoteButtonCode:
        return 0;
    case kRemoteButtonMovie:
        return kMovieCommandBase + storedInt(place, "Movie_");
    case kRemoteButtonDrawing:
        return kDrawingCommandBase + 1 + storedInt(place, "Drawing_");
    default:
        return type;
    }
}

std::optional<RemoteButtonKey> Remote_button_key(SInt32 button)
{
    const ButtonPlace place = placeOf(button);
    const std::optional<SInt32> character = storedEntry(place, "_keys");
    const std::optional<SInt32> modifiers = storedEntry(place, "_modifiers");
    if (!character || !modifiers)
        return std::nullopt;
    return RemoteButtonKey{*character, storedEntry(place, "_keycodes").value_or(0), *modifiers};
}
