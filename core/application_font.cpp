#include "core/application_font.h"

#include "core/console.h"
#include "core/text/translation.h"
#include "platform/toolbox/fonts.h"
#include "platform/toolbox/quickdraw.h"

CFStringRef FONT__g_PREFERENCE_font_name_cf = nullptr;

namespace {

constexpr SInt16 kStandardSize = 12;

SInt16 familyOfName(ConstStr255Param name)
{
    SInt16 family = 0;
    GetFNum(name, &family);
    return family;
}

}  // namespace

SInt32 Does_font_exist(ConstStr255Param name)
{
    return familyOfName(name) != 0 ? 1 : 0;
}

SInt32 Set_System_Fonts()
{
    return 0;
}

SInt32 Set_System_Font(SInt16 font)
{
    if (!RealFont(font, kStandardSize))
        return -1;
    LMSetSysFontFam(font);
    return 0;
}

SInt32 Set_System_Font(ConstStr255Param name)
{
    const SInt16 family = familyOfName(name);
    if (family == 0) {
        Show_cStr("Could not find font:  ", 1);
        Show_(name, -1);
        return -1;
    }
    LMSetSysFontFam(family);
    return 0;
}

NSString* FONT__Get_font_name_for_Carbon_Font_number(long font)
{
    const CFArrayRef names = CopyAvailableFontFamilyNames();
    CFStringRef found = nullptr;
    for (CFIndex i = 0; i < CFArrayGetCount(names) && !found; ++i) {
        const auto name = static_cast<CFStringRef>(CFArrayGetValueAtIndex(names, i));
        if (FMGetFontFamilyFromName(name) == font)
            found = CFStringCreateCopy(nullptr, name);
    }
    CFRelease(names);
    return found ? const_cast<NSString*>(static_cast<CFStringRef>(CFAutorelease(found))) : nullptr;
}

SInt32 FONT__Set_application_font_using_font_name(CFStringRef name)
{
    if (FONT__g_PREFERENCE_font_name_cf)
        CFRelease(FONT__g_PREFERENCE_font_name_cf);
    FONT__g_PREFERENCE_font_name_cf = nullptr;
    if (!name)
        return 0;
    const SInt16 family = FMGetFontFamilyFromName(name);
    if (family != 0) {
        FONT__g_PREFERENCE_font_name_cf = CFStringCreateCopy(nullptr, name);
        FONT__g_PREFERENCE_Font_Type = family;
        return 0;
    }
    FONT__g_PREFERENCE_font_name_cf = CopyFontFamilyDisplayName(kFontIDSystem);
    FONT__g_PREFERENCE_Font_Type = FONT__g_PREFERENCE_font_name_cf ? FMGetFontFamilyFromName(FONT__g_PREFERENCE_font_name_cf) : 0;
    return 0;
}
