#include "codewindow/code_window_controller.h"

#include "core/cocoa_support.h"
#include "core/translation.h"

#include <array>

namespace {

struct ModeInfo {
    const char* name;
    const char* iconName;
    SInt32 legacyMode;
};

constexpr std::array<ModeInfo, 5> kModes{{
    {"Capture mode", "notification-mode-capture", 4},
    {"Code mode", "notification-mode-code", 1},
    {"Label mode", "notification-mode-label", 2},
    {"Edit mode", "notification-mode-edit", 3},
    {"Report mode", "notification-mode-report", 5},
}};

const ModeInfo* infoForMode(CodeWindowMode_XB mode)
{
    if (mode < 0 || mode >= static_cast<CodeWindowMode_XB>(kModes.size()))
        return nullptr;
    return &kModes[static_cast<std::size_t>(mode)];
}

}  // namespace

CFStringRef XBLocalizedNameForCodeWindowMode(CodeWindowMode_XB mode)
{
    const ModeInfo* info = infoForMode(mode);
    if (!info) {
        core::cocoa::assertionFailed("mode is a CodeWindowMode_XB");
        return CFSTR("???");
    }
    CFRef<CFStringRef> english = CFRef<CFStringRef>::adopt(CFStringCreateWithCString(nullptr, info->name, kCFStringEncodingUTF8));
    return core::cocoa::autoreleased(TRANSLATE_v2__MESSAGE(english.get()));
}

CFStringRef XBIconNameForCodeWindowMode(CodeWindowMode_XB mode)
{
    const ModeInfo* info = infoForMode(mode);
    if (!info) {
        core::cocoa::assertionFailed("mode is a CodeWindowMode_XB");
        return nullptr;
    }
    return core::cocoa::autoreleased(CFStringCreateWithCString(nullptr, info->iconName, kCFStringEncodingUTF8));
}

SInt32 XBLegacyCodingModeForCodeWindowMode(CodeWindowMode_XB mode)
{
    const ModeInfo* info = infoForMode(mode);
    return info ? info->legacyMode : 0;
}
