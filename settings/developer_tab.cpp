#include "settings/developer_tab.h"

#include "settings/preferences_controls.h"

#include <string>

long g_PREFERENCE_DEVELOPER__Checkbox[20] = {};
long g_PREFERENCE_DEVELOPER__Radio[10] = {};
RGBColor g_PREFERENCE_DEVELOPER__Color[20] = {};
CFMutableArrayRef g_PREFERENCE_DEVELOPER__Text_Array = nullptr;
CFMutableArrayRef g_PREFERENCE_DEVELOPER__Directory_Array = nullptr;

extern NSWindow* gPalisade_assign_button_window;

namespace {

constexpr SInt32 kChecks = 20;
constexpr SInt32 kChoices = 10;
constexpr SInt32 kTexts = 10;
constexpr SInt32 kFolders = 3;
constexpr SInt32 kColours = 20;

CFMutableArrayRef& existing(CFMutableArrayRef& list)
{
    if (!list)
        list = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
    return list;
}

void key(const std::string& name, SInt32 n, const std::string& value)
{
    Preferences_Write_Mirror_Text(Preferences_String(name + std::to_string(n)).get(), Preferences_String(value).get());
}

// The list's entry n shown when the list holds all its entries.
void fillTexts(NSWindow* window, const char (&signature)[5], CFMutableArrayRef& list, SInt32 count)
{
    if (CFArrayGetCount(existing(list)) != count)
        return;
    for (SInt32 n = 0; n < count; ++n)
        Preferences_Set_Control_Text(Preferences_Find_Control(window, {fourCC(signature), n}),
                                     static_cast<CFStringRef>(CFArrayGetValueAtIndex(list, n)));
}

// Entry n takes the field's text (appended while the list is short) and goes to its key.
void readTexts(NSWindow* window, const char (&signature)[5], CFMutableArrayRef& list, SInt32 count, const char* name)
{
    for (SInt32 n = 0; n < count; ++n) {
        NSControl* field = Preferences_Find_Control(window, {fourCC(signature), n});
        if (!field)
            continue;
        const CFRef<CFStringRef> text = CFRef<CFStringRef>::retain(Preferences_Control_Text(field));
        if (n < CFArrayGetCount(existing(list)))
            CFArraySetValueAtIndex(list, n, text.get());
        else
            CFArrayAppendValue(list, text.get());
        Preferences_Write_Mirror_Text(Preferences_String(name + std::to_string(n)).get(), text.get());
    }
}

}  // namespace

void Preferences_Developer_Fill_Controls(NSWindow* window)
{
    for (SInt32 n = 0; n < kChecks; ++n)
        if (NSControl* box = Preferences_Find_Control(window, {fourCC("DEVC"), n}))
            Preferences_Set_Control_Value(box, static_cast<SInt32>(g_PREFERENCE_DEVELOPER__Checkbox[n]));
    for (SInt32 n = 0; n < kChoices; ++n)
        if (NSControl* group = Preferences_Find_Control(window, {fourCC("DEVR"), n}))
            Preferences_Set_Control_Value(group, static_cast<SInt32>(g_PREFERENCE_DEVELOPER__Radio[n]));
    fillTexts(window, "DEVT", g_PREFERENCE_DEVELOPER__Text_Array, kTexts);
    fillTexts(window, "DEVD", g_PREFERENCE_DEVELOPER__Directory_Array, kFolders);
}

void Preferences_Developer_Changed(NSWindow* window, OSType signature, SInt32 number)
{
    NSControl* control = Preferences_Find_Control(window, {signature, number});
    if (!control)
        return;
    const long value = Preferences_Control_Value(control);
    if (signature == fourCC("DEVC") && number >= 0 && number < kChecks) {
        g_PREFERENCE_DEVELOPER__Checkbox[number] = value;
        key("g_PREFERENCE_DEVELOPER__Checkbox", number, std::to_string(value));
    } else if (signature == fourCC("DEVR") && number >= 0 && number < kChoices) {
        g_PREFERENCE_DEVELOPER__Radio[number] = value;
        key("g_PREFERENCE_DEVELOPER__Radiobuttons", number, std::to_string(value));
    }
}

void Preferences_Developer_Read_On_OK(NSWindow* window)
{
    readTexts(window, "DEVT", g_PREFERENCE_DEVELOPER__Text_Array, kTexts, "g_PREFERENCE_DEVELOPER__Text_Array");
    readTexts(window, "DEVD", g_PREFERENCE_DEVELOPER__Directory_Array, kFolders, "g_PREFERENCE_DEVELOPER__Directory_Array");
}

SInt32 preferences_Window__set_default_value__developer()
{
    NSWindow* window = gPalisade_assign_button_window;
    if (!window)
        return 0;
    for (SInt32 n = 0; n < kChecks; ++n) {
        g_PREFERENCE_DEVELOPER__Checkbox[n] = 1;
        key("g_PREFERENCE_DEVELOPER__Checkbox", n, "1");
    }
    for (SInt32 n = 0; n < kChoices; ++n) {
        g_PREFERENCE_DEVELOPER__Radio[n] = 1;
        key("g_PREFERENCE_DEVELOPER__Radio", n, "1");
    }
    for (CFMutableArrayRef* list : {&g_PREFERENCE_DEVELOPER__Text_Array, &g_PREFERENCE_DEVELOPER__Directory_Array})
        CFArrayRemoveAllValues(existing(*list));
    for (SInt32 n = 0; n < kTexts; ++n) {
        CFArrayAppendValue(g_PREFERENCE_DEVELOPER__Text_Array, CFSTR(""));
        key("g_PREFERENCE_DEVELOPER__Text_Array", n, "");
    }
    for (SInt32 n = 0; n < kColours; ++n) {
        g_PREFERENCE_DEVELOPER__Color[n] = {0, 0, 0};
        for (const char* component : {"g_PREFERENCE_DEVELOPER__Color_Red", "g_PREFERENCE_DEVELOPER__Color_Green",
                                      "g_PREFERENCE_DEVELOPER__Color_Blue"})
            key(component, n, "0");
    }
    for (SInt32 n = 0; n < kFolders; ++n) {
        CFArrayAppendValue(g_PREFERENCE_DEVELOPER__Directory_Array, CFSTR(""));
        key("g_PREFERENCE_DEVELOPER__Directory_Array", n, "");
    }
    Preferences_Developer_Fill_Controls(window);
    return 0;
}
