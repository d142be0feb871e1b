#include "settings/overlay_settings.h"

#include "platform/appkit/services/beep.h"
#include "settings/preferences_controls.h"
#include "ui/preferences/preference_store.h"

#include <algorithm>
#include <climits>
#include <string>

long g_PREFERENCE_overlay_enabled = 0;
CFStringRef g_PREFERENCE_overlay_font = nullptr;
long g_PREFERENCE_DRAWING__opacity = 0;
long g_PREFERENCE_DRAWING__shadows_opacity = 0;
long g_PREFERENCE_DRAWING__shadows_individual = 0;
long g_PREFERENCE_DRAWING__shadows_group = 0;
long g_PREFERENCE_DRAWING__shadow_offset = 0;
RGBColor g_PREFERENCE_overlay_instance_note_color{};

extern NSWindow* gPalisade_assign_button_window;

namespace {

const CFStringRef kOverlay = CFSTR("Overlay text");
constexpr long kLargestFont = 20;
constexpr long kFullOpacity = 100;
constexpr long kLargestPen = 1000;
constexpr long kLongestChapterText = 1000;
constexpr long kFastestSoundPercent = 10000;
constexpr long kSlowestSoundPercent = 200;

PreferencesControlID ovec(SInt32 number)
{
    return {fourCC("ovec"), number};
}

CFRef<CFStringRef> overlayKey(const char* name)
{
    return CFRef<CFStringRef>::adopt(
        CFStringCreateWithFormat(nullptr, nullptr, CFSTR("com.ostrell.preferences.overlay.%s"), name));
}

void writeOverlay(const char* name, long value)
{
    Preferences_Write_Mirror(overlayKey(name).get(), value);
}

long stored(CFStringRef pane, CFStringRef key)
{
    return Quillmatch_Preferences::long_forPane_withKey(pane, key);
}

void store(CFStringRef pane, CFStringRef key, long value)
{
    Quillmatch_Preferences::setLong_forPane_withKey_withLong(pane, key, value);
}

// A switch control into a global; true when it changed.
bool readSwitch(NSWindow* window, SInt32 number, long& global, const char* key)
{
    NSControl* control = Preferences_Find_Control(window, ovec(number));
    if (!control || Preferences_Control_Value(control) == global)
        return false;
    global = Preferences_Control_Value(control);
    writeOverlay(key, global);
    return true;
}

// A number field held to [lowest, highest]: out of range beeps and shows the value again; true
// when the value changed. outOfRange tells whether the field was refused.
bool readRangedField(NSControl* field, long& value, long lowest, long highest, bool* outOfRange = nullptr)
{
    const long typed = Preferences_Control_Value(field);
    if (typed < lowest || typed > highest) {
        NSBeep();
        Preferences_Set_Control_Number(field, value);
        if (outOfRange)
            *outOfRange = true;
        return false;
    }
    if (typed == value)
        return false;
    value = typed;
    return true;
}

bool readStoredRangedField(NSWindow* window, PreferencesControlID id, CFStringRef pane, CFStringRef key, long lowest,
                           long highest, CFStringRef mirror, bool* outOfRange = nullptr)
{
    NSControl* field = Preferences_Find_Control(window, id);
    if (!field)
        return false;
    long value = stored(pane, key);
    if (!readRangedField(field, value, lowest, highest, outOfRange))
        return false;
    store(pane, key, value);
    Preferences_Write_Mirror(mirror, value);
    return true;
}

void setSlider(NSWindow* window, SInt32 number, long value)
{
    if (NSControl* slider = Preferences_Find_Control(window, ovec(number)))
        slider->setIntValue(static_cast<int>(value));
}

// Controls set in order, stopping at the first that is missing; -1 then.
struct ControlSetting {
    SInt32 number;
    SInt32 value;
    const char* text;   // null: the value
};

SInt32 applySettings(NSWindow* window, std::initializer_list<ControlSetting> settings)
{
    for (const ControlSetting& setting : settings) {
        NSControl* control = Preferences_Find_Control(window, ovec(setting.number));
        if (!control)
            return -1;
        if (setting.text)
            Preferences_Set_Control_Text(control, CFRef<CFStringRef>::adopt(CFStringCreateWithCString(
                                                      nullptr, setting.text, kCFStringEncodingUTF8)).get());
        else
            Preferences_Set_Control_Value(control, setting.value);
    }
    return 0;
}

void setFont(CFStringRef font)
{
    if (g_PREFERENCE_overlay_font)
        CFRelease(g_PREFERENCE_overlay_font);
    g_PREFERENCE_overlay_font = font ? CFStringCreateCopy(nullptr, font) : nullptr;
}

}  // namespace

SInt32 SetOverlayGlobalsFromCFPreferences()
{
    return 0;
}

SInt32 ResetAllOverlayGlobalsFromPreferencesWindow(NSWindow* window)
{
    if (!window)
        return 0;
    bool changed = readSwitch(window, 1, g_PREFERENCE_overlay_enabled, "show_overlay");
    if (NSControl* shadows = Preferences_Find_Control(window, ovec(2));
        shadows && Preferences_Control_Value(shadows) != stored(kOverlay, CFSTR("Use_shadows"))) {
        Quillmatch_Preferences::setBool_forPane_withKey_withBool(kOverlay, CFSTR("Use_shadows"), Preferences_Control_Value(shadows));
        writeOverlay("use_shadows", Preferences_Control_Value(shadows));
        changed = true;
    }
    changed |= readSwitch(window, 13, g_PREFERENCE_DRAWING__shadows_individual, "individual_shadows");
    changed |= readSwitch(window, 14, g_PREFERENCE_DRAWING__shadows_group, "group_shadows");
    changed |= readStoredRangedField(window, ovec(3), kOverlay, CFSTR("Font_size"), 0, kLargestFont,
                                     overlayKey("font_size").get());
    bool refused = false;
    if (NSControl* field = Preferences_Find_Control(window, ovec(15));
        field && readRangedField(field, g_PREFERENCE_DRAWING__opacity, 0, kFullOpacity, &refused)) {
        writeOverlay("drawing_opacity", g_PREFERENCE_DRAWING__opacity);
        setSlider(window, 17, g_PREFERENCE_DRAWING__opacity);
        changed = true;
    }
    if (!refused) {
        if (NSControl* field = Preferences_Find_Control(window, ovec(16));
            field && readRangedField(field, g_PREFERENCE_DRAWING__shadows_opacity, 0, kFullOpacity, &refused)) {
            writeOverlay("shadows_opacity", g_PREFERENCE_DRAWING__shadows_opacity);
            setSlider(window, 18, g_PREFERENCE_DRAWING__shadows_opacity);
            changed = true;
        }
    }
    if (!refused && readStoredRangedField(window, ovec(8), kOverlay, CFSTR("Background_opacity"), 0, kFullOpacity,
                                          overlayKey("background_opacity").get())) {
        setSlider(window, 19, stored(kOverlay, CFSTR("Background_opacity")));
        changed = true;
    }
    if (readStoredRangedField(window, ovec(9), kOverlay, CFSTR("Text_overlay_opacity"), 0, kFullOpacity,
                              overlayKey("text_overlay_opacity").get())) {
        setSlider(window, 20, stored(kOverlay, CFSTR("Text_overlay_opacity")));
        changed = true;
    }
    if (NSControl* fade = Preferences_Find_Control(window, ovec(10))) {
        const long seconds = std::max(0L, static_cast<long>(Preferences_Control_Value(fade)));
        if (seconds != stored(kOverlay, CFSTR("Fade_text_after_x_seconds"))) {
            store(kOverlay, CFSTR("Fade_text_after_x_seconds"), seconds);
            writeOverlay("fade_text_after", seconds);
            changed = true;
        }
    }
    if (NSControl* offset = Preferences_Find_Control(window, ovec(21))) {
        const long points = std::max(0L, static_cast<long>(Preferences_Control_Value(offset)));
        if (points != g_PREFERENCE_DRAWING__shadow_offset) {
            g_PREFERENCE_DRAWING__shadow_offset = points;
            writeOverlay("shadows_offset", points);
            changed = true;
        }
    }
    if (NSControl* pen = Preferences_Find_Control(window, ovec(23))) {
        const long size = std::clamp(static_cast<long>(Preferences_Control_Value(pen)), 1L, kLargestPen);
        if (size != stored(CFSTR("Drawing"), CFSTR("Pen_size"))) {
            store(CFSTR("Drawing"), CFSTR("Pen_size"), size);
            Preferences_Write_Mirror(CFSTR("g_PREFERENCE_DRAWING__pen_size"), size);
            changed = true;
        }
    }
    if (NSControl* position = Preferences_Find_Control(window, ovec(11));
        position && Preferences_Control_Value(position) != stored(kOverlay, CFSTR("Text_position")) + 1) {
        store(kOverlay, CFSTR("Text_position"), Preferences_Control_Value(position) - 1);
        writeOverlay("text_position", Preferences_Control_Value(position));
        changed = true;
    }
    changed |= readStoredRangedField(window, {fourCC("gmov"), 3}, CFSTR("Movies"), CFSTR("Limit_chapter_track_text_to_amount"),
                                     0, kLongestChapterText,
                                     CFSTR("g_PREFERENCE_MOVIES__limit_chapter_track_text_to_x_characters"));
    if (NSControl* percent = Preferences_Find_Control(window, {fourCC("GMOV"), 13})) {
        const CFStringRef key = CFSTR("Dont_play_sound_if_movie_playback_speed_is_greater_than_percent");
        const long typed = Preferences_Control_Value(percent);
        if (typed != stored(CFSTR("Movies"), key)) {
            store(CFSTR("Movies"), key, std::clamp(typed, kSlowestSoundPercent, kFastestSoundPercent));
            changed = true;
        }
        Preferences_Write_Mirror(CFSTR("g_PREFERENCE_MOVIES__dont_play_sound_if_movie_rate_is_greater_than__PERCENT"),
                                 stored(CFSTR("Movies"), key));
    }
    if (changed)
        Preferences_Synchronise_Mirrors();
    return 0;
}

SInt32 SetOverlayCFPreferencesFromGlobals()
{
    writeOverlay("show_overlay", g_PREFERENCE_overlay_enabled);
    Preferences_Write_Mirror(CFSTR("g_PREFERENCE_HIDE_DRAWING_WHEN_PLAYING_FULLSCREEN"),
                             Quillmatch_Preferences::bool_forPane_withKey(CFSTR("Drawing"),
                                                                          CFSTR("Hide_drawings_when_playing_movie_at_full_screen")));
    Preferences_Write_Mirror(CFSTR("g_PREFERENCE_DELETE_DRAWINGS_WHEN_FULLSCREEN_MOVIE_STARTS"),
                             Quillmatch_Preferences::bool_forPane_withKey(CFSTR("Drawing"),
                                                                          CFSTR("Delete_full_screen_drawings_when_movie_starts")));
    writeOverlay("individual_shadows", g_PREFERENCE_DRAWING__shadows_individual);
    writeOverlay("group_shadows", g_PREFERENCE_DRAWING__shadows_group);
    writeOverlay("use_shadows", Quillmatch_Preferences::bool_forPane_withKey(kOverlay, CFSTR("Use_shadows")));
    writeOverlay("font_size", stored(kOverlay, CFSTR("Font_size")));
    g_PREFERENCE_DRAWING__opacity = std::clamp(g_PREFERENCE_DRAWING__opacity, 0L, kFullOpacity);
    writeOverlay("drawing_opacity", g_PREFERENCE_DRAWING__opacity);
    g_PREFERENCE_DRAWING__shadows_opacity = std::clamp(g_PREFERENCE_DRAWING__shadows_opacity, 0L, kFullOpacity);
    writeOverlay("shadows_opacity", g_PREFERENCE_DRAWING__shadows_opacity);
    for (const auto& [key, name] : {std::pair{CFSTR("Background_opacity"), "background_opacity"},
                                    std::pair{CFSTR("Text_overlay_opacity"), "text_overlay_opacity"}}) {
        store(kOverlay, key, std::clamp(stored(kOverlay, key), 0L, kFullOpacity));
        writeOverlay(name, stored(kOverlay, key));
    }
    store(kOverlay, CFSTR("Fade_text_after_x_seconds"), std::max(0L, stored(kOverlay, CFSTR("Fade_text_after_x_seconds"))));
    writeOverlay("fade_text_after", stored(kOverlay, CFSTR("Fade_text_after_x_seconds")));
    g_PREFERENCE_DRAWING__shadow_offset = std::max(0L, g_PREFERENCE_DRAWING__shadow_offset);
    writeOverlay("shadows_offset", g_PREFERENCE_DRAWING__shadow_offset);
    store(CFSTR("Drawing"), CFSTR("Pen_size"), std::clamp(stored(CFSTR("Drawing"), CFSTR("Pen_size")), 1L, kLargestPen));
    Preferences_Write_Mirror(CFSTR("g_PREFERENCE_DRAWING__pen_size"), stored(CFSTR("Drawing"), CFSTR("Pen_size")));
    writeOverlay("text_position", stored(kOverlay, CFSTR("Text_position")) + 1);
    return 0;
}

SInt32 SetDefaultOverlaySettings(NSWindow* window)
{
    const SInt32 status = applySettings(window, {{1, 1, nullptr}, {2, 0, nullptr}, {12, 1, nullptr}, {13, 0, nullptr},
                                                 {14, 0, nullptr}, {3, 0, "14"}, {4, 0, "Geneva"}, {8, 0, "50"},
                                                 {9, 0, "100"}, {17, 100, nullptr}, {18, 100, nullptr}, {19, 50, nullptr},
                                                 {20, 100, nullptr}, {10, 0, "6"}, {11, 2, nullptr}});
    if (status != 0)
        return status;
    const auto value = [&](SInt32 number) { return static_cast<long>(Preferences_Control_Value(Preferences_Find_Control(window, ovec(number)))); };
    g_PREFERENCE_overlay_enabled = value(1);
    writeOverlay("show_overlay", g_PREFERENCE_overlay_enabled);
    Quillmatch_Preferences::setBool_forPane_withKey_withBool(kOverlay, CFSTR("Use_shadows"), value(2));
    writeOverlay("use_shadows", value(2));
    store(kOverlay, CFSTR("Font_size"), value(3));
    writeOverlay("font_size", stored(kOverlay, CFSTR("Font_size")));
    Preferences_Write_Mirror_Text(overlayKey("font_name").get(), Preferences_Control_Text(Preferences_Find_Control(window, ovec(4))));
    store(kOverlay, CFSTR("Background_opacity"), std::clamp(value(8), 0L, kFullOpacity));
    writeOverlay("background_opacity", stored(kOverlay, CFSTR("Background_opacity")));
    store(kOverlay, CFSTR("Text_overlay_opacity"), std::clamp(value(9), 0L, kFullOpacity));
    writeOverlay("text_overlay_opacity", stored(kOverlay, CFSTR("Text_overlay_opacity")));
    store(kOverlay, CFSTR("Fade_text_after_x_seconds"), std::max(0L, value(10)));
    writeOverlay("fade_text_after", stored(kOverlay, CFSTR("Fade_text_after_x_seconds")));
    store(kOverlay, CFSTR("Text_position"), value(11) - 1);
    writeOverlay("text_position", value(11));
    return 0;
}

SInt32 preferences_Window__set_default_value__drawing()
{
    NSWindow* window = gPalisade_assign_button_window;
    if (!window)
        return 0;
    SInt32 status = applySettings(window, {{12, 1, nullptr}, {13, 1, nullptr}, {14, 1, nullptr}, {17, 100, nullptr},
                                           {18, 100, nullptr}, {15, 0, "100"}, {21, 0, "3"}, {23, 0, "20"}, {16, 0, "100"}});
    for (const auto& [number, on] : {std::pair{1, 1}, std::pair{2, 0}}) {
        NSControl* box = status == 0 ? Preferences_Find_Control(window, {fourCC("WDRA"), number}) : nullptr;
        if (!box) {
            status = -1;
            break;
        }
        Preferences_Set_Control_Value(box, on);
    }
    ResetAllOverlayGlobalsFromPreferencesWindow(window);
    return status;
}

void Preferences_Overlay_Slider_Moved(NSWindow* window, SInt32 number)
{
    NSControl* slider = Preferences_Find_Control(window, ovec(number));
    if (!slider)
        return;
    const long value = slider->intValue();
    switch (number) {
    case 17:
        g_PREFERENCE_DRAWING__opacity = value;
        Preferences_Set_Control_Number(Preferences_Find_Control(window, ovec(15)), value);
        ResetAllOverlayGlobalsFromPreferencesWindow(window);
        break;
    case 18:
        g_PREFERENCE_DRAWING__shadows_opacity = value;
        Preferences_Set_Control_Number(Preferences_Find_Control(window, ovec(16)), value);
        break;
    case 19:
        store(kOverlay, CFSTR("Background_opacity"), value);
        Preferences_Set_Control_Number(Preferences_Find_Control(window, ovec(8)), value);
        break;
    case 20:
        store(kOverlay, CFSTR("Text_overlay_opacity"), value);
        Preferences_Set_Control_Number(Preferences_Find_Control(window, ovec(9)), value);
        break;
    default:
        return;
    }
    SetOverlayCFPreferencesFromGlobals();
}

void Preferences_Overlay_Fill_Controls(NSWindow* window)
{
    if (!Preferences_Mirror_Text(overlayKey("show_overlay").get()))
        SetDefaultOverlaySettings(window);
    const auto number = [&](SInt32 control, long value) {
        Preferences_Set_Control_Number(Preferences_Find_Control(window, ovec(control)), value);
    };
    Preferences_Set_Control_Value(Preferences_Find_Control(window, ovec(1)), static_cast<SInt32>(g_PREFERENCE_overlay_enabled));
    Preferences_Set_Control_Value(Preferences_Find_Control(window, ovec(2)),
                                  Quillmatch_Preferences::bool_forPane_withKey(kOverlay, CFSTR("Use_shadows")));
    number(3, stored(kOverlay, CFSTR("Font_size")));
    Preferences_Set_Control_Text(Preferences_Find_Control(window, ovec(4)),
                                 g_PREFERENCE_overlay_font ? g_PREFERENCE_overlay_font : CFSTR("Geneva"));
    number(8, stored(kOverlay, CFSTR("Background_opacity")));
    number(9, stored(kOverlay, CFSTR("Text_overlay_opacity")));
    number(10, stored(kOverlay, CFSTR("Fade_text_after_x_seconds")));
    Preferences_Set_Control_Value(Preferences_Find_Control(window, ovec(11)),
                                  static_cast<SInt32>(stored(kOverlay, CFSTR("Text_position")) + 1));
    Preferences_Set_Control_Value(Preferences_Find_Control(window, ovec(13)), static_cast<SInt32>(g_PREFERENCE_DRAWING__shadows_individual));
    Preferences_Set_Control_Value(Preferences_Find_Control(window, ovec(14)), static_cast<SInt32>(g_PREFERENCE_DRAWING__shadows_group));
    number(15, g_PREFERENCE_DRAWING__opacity);
    number(16, g_PREFERENCE_DRAWING__shadows_opacity);
    setSlider(window, 17, g_PREFERENCE_DRAWING__opacity);
    setSlider(window, 18, g_PREFERENCE_DRAWING__shadows_opacity);
    setSlider(window, 19, stored(kOverlay, CFSTR("Background_opacity")));
    setSlider(window, 20, stored(kOverlay, CFSTR("Text_overlay_opacity")));
    number(21, g_PREFERENCE_DRAWING__shadow_offset);
    number(23, stored(CFSTR("Drawing"), CFSTR("Pen_size")));
}

void Preferences_Overlay_Read_On_OK(NSWindow* window)
{
    const auto control = [&](SInt32 number) { return Preferences_Find_Control(window, ovec(number)); };
    const auto switchInto = [&](SInt32 number, long& global, const char* key) {
        if (NSControl* box = control(number)) {
            global = Preferences_Control_Value(box);
            writeOverlay(key, global);
        }
    };
    switchInto(1, g_PREFERENCE_overlay_enabled, "show_overlay");
    if (NSControl* box = control(2)) {
        Quillmatch_Preferences::setBool_forPane_withKey_withBool(kOverlay, CFSTR("Use_shadows"), Preferences_Control_Value(box));
        writeOverlay("use_shadows", Preferences_Control_Value(box));
    }
    switchInto(13, g_PREFERENCE_DRAWING__shadows_individual, "individual_shadows");
    switchInto(14, g_PREFERENCE_DRAWING__shadows_group, "group_shadows");
    const auto ranged = [&](SInt32 number, CFStringRef key, const char* name, long lowest, long highest) {
        if (NSControl* field = control(number)) {
            store(kOverlay, key, std::clamp(static_cast<long>(Preferences_Control_Value(field)), lowest, highest));
            writeOverlay(name, stored(kOverlay, key));
        }
    };
    ranged(3, CFSTR("Font_size"), "font_size", 0, kLargestFont);
    if (NSControl* font = control(4)) {
        setFont(Preferences_Control_Text(font));
        Preferences_Write_Mirror_Text(overlayKey("font_name").get(), g_PREFERENCE_overlay_font);
    }
    ranged(8, CFSTR("Background_opacity"), "background_opacity", 0, kFullOpacity);
    ranged(9, CFSTR("Text_overlay_opacity"), "text_overlay_opacity", 0, kFullOpacity);
    ranged(10, CFSTR("Fade_text_after_x_seconds"), "fade_text_after", 0, LONG_MAX);
    if (NSControl* position = control(11)) {
        store(kOverlay, CFSTR("Text_position"), Preferences_Control_Value(position) - 1);
        writeOverlay("text_position", Preferences_Control_Value(position));
    }
    if (NSControl* offset = control(21)) {
        g_PREFERENCE_DRAWING__shadow_offset = std::max(0L, static_cast<long>(Preferences_Control_Value(offset)));
        writeOverlay("shadows_offset", g_PREFERENCE_DRAWING__shadow_offset);
    }
    if (control(23)) {
        store(CFSTR("Drawing"), CFSTR("Pen_size"), std::max(1L, stored(CFSTR("Drawing"), CFSTR("Pen_size"))));
        Preferences_Write_Mirror(CFSTR("g_PREFERENCE_DRAWING__pen_size"), stored(CFSTR("Drawing"), CFSTR("Pen_size")));
    }
}
