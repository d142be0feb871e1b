#include "analysis/matrix/matrix_settings.h"

#include "analysis/matrix/plist_values.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/number.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <type_traits>
#include <variant>
#include <vector>

bool g_MATRIX_Draw_Vertical_Lines, g_MATRIX_Draw_Horizontal_Lines, g_MATRIX_limit_matrix_size, g_MATRIX_auto_cell_width,
    g_MATRIX_show_zero, g_MATRIX_show_row_color;
float g_MATRIX_header_background_red, g_MATRIX_header_background_green, g_MATRIX_header_background_blue;
float g_MATRIX_highlight_red, g_MATRIX_highlight_green, g_MATRIX_highlight_blue;
float g_MATRIX_unfocused_red, g_MATRIX_unfocused_green, g_MATRIX_unfocused_blue;
float g_MATRIX_border_red, g_MATRIX_border_green, g_MATRIX_border_blue;
float g_MATRIX_info_red, g_MATRIX_info_green, g_MATRIX_info_blue;
float g_MATRIX_timeline_left, g_MATRIX_timeline_right, g_MATRIX_timeline_top;
float g_MATRIX_organiser_label_outline_red, g_MATRIX_organiser_label_outline_green, g_MATRIX_organiser_label_outline_blue;
float g_MATRIX_group_header_background_red, g_MATRIX_group_header_background_green,
    g_MATRIX_group_header_background_blue;
UInt16 g_MATRIX_label_text_color_red, g_MATRIX_label_text_color_green, g_MATRIX_label_text_color_blue;
UInt16 g_MATRIX_group_text_color_red, g_MATRIX_group_text_color_green, g_MATRIX_group_text_color_blue;
UInt16 g_MATRIX_labels_text_color_red, g_MATRIX_labels_text_color_green, g_MATRIX_labels_text_color_blue;
UInt16 g_MATRIX_function_text_color_red, g_MATRIX_function_text_color_green, g_MATRIX_function_text_color_blue;
float g_MATRIX_column_background_red, g_MATRIX_column_background_green, g_MATRIX_column_background_blue;
SInt32 g_MATRIX_font_size;
RGBColor g_MATRIX_background_color;
bool g_MATRIX_show_groups, g_MATRIX_print_totals_on_every_page;
SInt32 g_MATRIX_default_label_size, g_MATRIX_Minimum_column_and_row_size, g_MATRIX_Minimum_info_size;
SInt16 g_MATRIX_Menu_font_size;
float g_MATRIX_shade_selection, g_MATRIX_line_alpha;
SInt32 g_MATRIX_pixels_to_edge_before_scroll;
float g_MATRIX_timeline_background_red, g_MATRIX_timeline_background_green, g_MATRIX_timeline_background_blue;
float g_MATRIX_organiser_background_red, g_MATRIX_organiser_background_green, g_MATRIX_organiser_background_blue;
static float g_MATRIX_timeline_slider_background[3], g_MATRIX_timeline_slider_outline[3];
float g_MATRIX_timeline_slider_selected_red, g_MATRIX_timeline_slider_selected_green,
    g_MATRIX_timeline_slider_selected_blue;
float g_MATRIX_timeline_slider_selected_outline_red, g_MATRIX_timeline_slider_selected_outline_green,
    g_MATRIX_timeline_slider_selected_outline_blue;
static float g_MATRIX_timeline_slider_icon[3], g_MATRIX_timeline_slider_icon_outline[3];
UInt16 g_MATRIX_timeline_text_red, g_MATRIX_timeline_text_green, g_MATRIX_timeline_text_blue;

namespace {

// A setting: its key, its variable, its default, whether it is loaded, and for numbers the range
// a loaded value is clamped to (stored settings may be edited by hand).
struct Setting {
    std::string key;
    std::variant<bool*, float*, UInt16*, SInt32*, SInt16*> variable;
    double byDefault;
    bool loaded = true;
    double least = 0;
    double most = 1;
};

constexpr double kPoints = 100000;   // the most points a size or inset may be
constexpr double kFontMost = 200.0 * 65536;

std::vector<Setting>& settings()
{
    static std::vector<Setting> table = [] {
        std::vector<Setting> t;
        const auto flag = [&](const char* key, bool* v, bool d, bool loaded = true) { t.push_back({key, v, d ? 1.0 : 0.0, loaded}); };
        const auto component = [&](const char* key, float* v, double d, bool loaded = true) { t.push_back({key, v, d, loaded}); };
        const auto colour = [&](const char* stem, float* r, float* g, float* b, double dr, double dg, double db, bool loaded = true) {
            for (const auto& [suffix, v, d] : {std::tuple{"_red", r, dr}, std::tuple{"_green", g, dg}, std::tuple{"_blue", b, db}})
                t.push_back({std::string(stem) + suffix, v, d, loaded});
        };
        const auto colour16 = [&](const char* stem, UInt16* r, UInt16* g, UInt16* b, double dr, double dg, double db, bool loaded = true) {
            for (const auto& [suffix, v, d] : {std::tuple{"_red", r, dr}, std::tuple{"_green", g, dg}, std::tuple{"_blue", b, db}})
                t.push_back({std::string(stem) + suffix, v, d, loaded, 0, 65535});
        };
        flag("g_MATRIX_Draw_Vertical_Lines", &g_MATRIX_Draw_Vertical_Lines, true);
        flag("g_MATRIX_Draw_Horizontal_Lines", &g_MATRIX_Draw_Horizontal_Lines, true);
        flag("g_MATRIX_limit_matrix_size", &g_MATRIX_limit_matrix_size, false);
        flag("g_MATRIX_auto_cell_width", &g_MATRIX_auto_cell_width, true);
        flag("g_MATRIX_show_zero", &g_MATRIX_show_zero, false);
        flag("g_MATRIX_show_row_color", &g_MATRIX_show_row_color, true);
        colour("g_MATRIX_header_background", &g_MATRIX_header_background_red, &g_MATRIX_header_background_green,
               &g_MATRIX_header_background_blue, 0.851, 0.878, 0.91);
        colour("g_MATRIX_highlight", &g_MATRIX_highlight_red, &g_MATRIX_highlight_green, &g_MATRIX_highlight_blue, 0.188,
               0.467, 0.839);
        colour("g_MATRIX_unfocused", &g_MATRIX_unfocused_red, &g_MATRIX_unfocused_green, &g_MATRIX_unfocused_blue, 0.6,
               0.7, 0.9);
        colour("g_MATRIX_border", &g_MATRIX_border_red, &g_MATRIX_border_green, &g_MATRIX_border_blue, 0.2, 0.2, 0.2);
        colour("g_MATRIX_info", &g_MATRIX_info_red, &g_MATRIX_info_green, &g_MATRIX_info_blue, 1, 1, 1);
        t.push_back({"g_MATRIX_timeline_left", &g_MATRIX_timeline_left, 66, true, 0, kPoints});
        t.push_back({"g_MATRIX_timeline_right", &g_MATRIX_timeline_right, 66, true, 0, kPoints});
        t.push_back({"g_MATRIX_timeline_top", &g_MATRIX_timeline_top, 15.5, true, 0, kPoints});
        colour("g_MATRIX_organiser_label_outline", &g_MATRIX_organiser_label_outline_red,
               &g_MATRIX_organiser_label_outline_green, &g_MATRIX_organiser_label_outline_blue, 0.08, 0.13, 0.17);
        colour("g_MATRIX_group_header_background", &g_MATRIX_group_header_background_red,
               &g_MATRIX_group_header_background_green, &g_MATRIX_group_header_background_blue, 0.851, 0.878, 0.91);
        colour16("g_MATRIX_label_text_color", &g_MATRIX_label_text_color_red, &g_MATRIX_label_text_color_green,
                 &g_MATRIX_label_text_color_blue, 0, 0, 0);
        colour16("g_MATRIX_group_text_color", &g_MATRIX_group_text_color_red, &g_MATRIX_group_text_color_green,
                 &g_MATRIX_group_text_color_blue, 26112, 4352, 4352);
        colour16("g_MATRIX_labels_text_color", &g_MATRIX_labels_text_color_red, &g_MATRIX_labels_text_color_green,
                 &g_MATRIX_labels_text_color_blue, 0, 0, 0);
        colour16("g_MATRIX_function_text_color", &g_MATRIX_function_text_color_red,
                 &g_MATRIX_function_text_color_green, &g_MATRIX_function_text_color_blue, 0, 0, 0);
        colour("g_MATRIX_column_background", &g_MATRIX_column_background_red, &g_MATRIX_column_background_green,
               &g_MATRIX_column_background_blue, 0.6, 0.6, 0.6);
        t.push_back({"g_MATRIX_font_size", &g_MATRIX_font_size, 10.0 * 65536, true, 65536, kFontMost});
        t.push_back({"g_MATRIX_background_color.red", &g_MATRIX_background_color.red, 34816, true, 0, 65535});
        t.push_back({"g_MATRIX_background_color.green", &g_MATRIX_background_color.green, 34816, true, 0, 65535});
        t.push_back({"g_MATRIX_background_color.blue", &g_MATRIX_background_color.blue, 34816, true, 0, 65535});
        flag("g_MATRIX_show_groups", &g_MATRIX_show_groups, true);
        flag("g_MATRIX_print_totals_on_every_page", &g_MATRIX_print_totals_on_every_page, false);
        t.push_back({"g_MATRIX_default_label_size", &g_MATRIX_default_label_size, 60, true, 1, 2000});
        t.push_back({"g_MATRIX_Minimum_column_and_row_size", &g_MATRIX_Minimum_column_and_row_size, 50, true, 1, 2000});
        t.push_back({"g_MATRIX_Minimum_info_size", &g_MATRIX_Minimum_info_size, 80, true, 1, 2000});
        t.push_back({"g_MATRIX_Menu_font_size", &g_MATRIX_Menu_font_size, 10, true, 1, 200});
        component("g_MATRIX_shade_selection", &g_MATRIX_shade_selection, 0.1);
        component("g_MATRIX_line_alpha", &g_MATRIX_line_alpha, 0.12);

        t.push_back({"g_MATRIX_pixels_to_edge_before_scroll", &g_MATRIX_pixels_to_edge_before_scroll, 12, false});
        colour("g_MATRIX_timeline_background", &g_MATRIX_timeline_background_red, &g_MATRIX_timeline_background_green,
               &g_MATRIX_timeline_background_blue, 0.384, 0.384, 0.384, false);
        colour("g_MATRIX_organiser_background", &g_MATRIX_organiser_background_red,
               &g_MATRIX_organiser_background_green, &g_MATRIX_organiser_background_blue, 0.384, 0.384, 0.384, false);
        float* sb = g_MATRIX_timeline_slider_background;
        colour("g_MATRIX_timeline_slider_background", sb, sb + 1, sb + 2, 0.384, 0.384, 0.384, false);
        float* so = g_MATRIX_timeline_slider_outline;
        colour("g_MATRIX_timeline_slider_outline", so, so + 1, so + 2, 0.188, 0.467, 0.839, false);
        colour("g_MATRIX_timeline_slider_selected", &g_MATRIX_timeline_slider_selected_red,
               &g_MATRIX_timeline_slider_selected_green, &g_MATRIX_timeline_slider_selected_blue, 0.18, 0.592, 0.843,
               false);
        colour("g_MATRIX_timeline_slider_selected_outline", &g_MATRIX_timeline_slider_selected_outline_red,
               &g_MATRIX_timeline_slider_selected_outline_green, &g_MATRIX_timeline_slider_selected_outline_blue, 0, 0,
               0, false);
        float* si = g_MATRIX_timeline_slider_icon;
        colour("g_MATRIX_timeline_slider_icon", si, si + 1, si + 2, 0.859, 0.875, 0.78, false);
        float* sio = g_MATRIX_timeline_slider_icon_outline;
        colour("g_MATRIX_timeline_slider_icon_outline", sio, sio + 1, sio + 2, 0.427, 0.439, 0.365, false);
        colour16("g_MATRIX_timeline_text", &g_MATRIX_timeline_text_red, &g_MATRIX_timeline_text_green,
                 &g_MATRIX_timeline_text_blue, 65535, 65535, 65535, false);
        return t;
    }();
    return table;
}

const bool kDefaultsSet = (reset_all_globals_to_defaults(), true);

CFStringRef keyOf(const Setting& s) { return __CFStringMakeConstantString(s.key.c_str()); }

// Reads a stored value into the setting; a value of the wrong kind, or not a number, is passed over.
void load(const Setting& s, CFTypeRef value)
{
    if (!value)
        return;
    if (bool* const* flag = std::get_if<bool*>(&s.variable)) {
        if (CFGetTypeID(value) == CFBooleanGetTypeID() || matrix::isNumber(value)) {
            double v = 0;
            CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberDoubleType, &v);
            **flag = v != 0;
        }
        return;
    }
    if (!matrix::isNumber(value))
        return;
    double v = 0;
    CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberDoubleType, &v);
    if (std::holds_alternative<UInt16*>(s.variable) && v < 0 && v >= -32768)
        v += 65536;   // stored as a signed 16-bit number
    if (!std::isfinite(v))
        return;
    v = std::clamp(v, s.least, s.most);
    std::visit([&](auto* variable) { *variable = static_cast<std::remove_pointer_t<decltype(variable)>>(v); }, s.variable);
}

CFRef<CFTypeRef> stored(const Setting& s)
{
    return std::visit(
        [](auto* variable) -> CFRef<CFTypeRef> {
            using T = std::remove_pointer_t<decltype(variable)>;
            if constexpr (std::is_same_v<T, bool>) {
                return CFRef<CFTypeRef>::retain(*variable ? kCFBooleanTrue : kCFBooleanFalse);
            } else if constexpr (std::is_same_v<T, float>) {
                return CFRef<CFTypeRef>::adopt(CFNumberCreate(nullptr, kCFNumberFloat32Type, variable));
            } else if constexpr (std::is_same_v<T, UInt16>) {
                const SInt16 bits = static_cast<SInt16>(*variable);
                return CFRef<CFTypeRef>::adopt(CFNumberCreate(nullptr, kCFNumberSInt16Type, &bits));
            } else if constexpr (std::is_same_v<T, SInt16>) {
                return CFRef<CFTypeRef>::adopt(CFNumberCreate(nullptr, kCFNumberSInt16Type, variable));
            } else {
                return CFRef<CFTypeRef>::adopt(CFNumberCreate(nullptr, kCFNumberSInt32Type, variable));
            }
        },
        s.variable);
}

}  // namespace

void reset_all_globals_to_defaults()
{
    for (const Setting& s : settings())
        std::visit([&](auto* variable) { *variable = static_cast<std::remove_pointer_t<decltype(variable)>>(s.byDefault); },
                   s.variable);
}

void load_all_globals()
{
    CFTypeRef stored = NSUserDefaults::standardUserDefaults()->objectForKey(CFSTR("Matrix"));
    if (!matrix::isDictionary(stored))
        return;
    for (const Setting& s : settings())
        if (s.loaded)
            load(s, CFDictionaryGetValue(static_cast<CFDictionaryRef>(stored), keyOf(s)));
}

void save_all_globals()
{
    auto dictionary = CFRef<CFMutableDictionaryRef>::adopt(
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    for (const Setting& s : settings())
        CFDictionarySetValue(dictionary.get(), keyOf(s), stored(s).get());
    NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
    defaults->setObject_forKey(dictionary.get(), CFSTR("Matrix"));
    defaults->synchronize();
}

SInt32 matrix_font_points() { return (g_MATRIX_font_size + 32768) >> 16; }
double matrix_font_size_real() { return g_MATRIX_font_size / 65536.0; }
