// The display settings shared by every matrix window: colours, fonts, lines, zero display and
// header sizes. They live in process-wide variables named like their keys and are moved to and
// from one dictionary under "Matrix" in the application's user defaults. Main thread only.
#pragma once

#include "platform/toolbox/quickdraw.h"
#include "platform/cf/types.h"

#include <cstdint>

extern bool g_MATRIX_Draw_Vertical_Lines;
extern bool g_MATRIX_Draw_Horizontal_Lines;
extern bool g_MATRIX_limit_matrix_size;
extern bool g_MATRIX_auto_cell_width;
extern bool g_MATRIX_show_zero;
extern bool g_MATRIX_show_row_color;
extern float g_MATRIX_header_background_red, g_MATRIX_header_background_green, g_MATRIX_header_background_blue;
extern float g_MATRIX_highlight_red, g_MATRIX_highlight_green, g_MATRIX_highlight_blue;
extern float g_MATRIX_unfocused_red, g_MATRIX_unfocused_green, g_MATRIX_unfocused_blue;
extern float g_MATRIX_border_red, g_MATRIX_border_green, g_MATRIX_border_blue;
extern float g_MATRIX_info_red, g_MATRIX_info_green, g_MATRIX_info_blue;
extern float g_MATRIX_timeline_left, g_MATRIX_timeline_right, g_MATRIX_timeline_top;
extern float g_MATRIX_organiser_label_outline_red, g_MATRIX_organiser_label_outline_green,
    g_MATRIX_organiser_label_outline_blue;
extern float g_MATRIX_group_header_background_red, g_MATRIX_group_header_background_green,
    g_MATRIX_group_header_background_blue;
extern UInt16 g_MATRIX_label_text_color_red, g_MATRIX_label_text_color_green, g_MATRIX_label_text_color_blue;
extern UInt16 g_MATRIX_group_text_color_red, g_MATRIX_group_text_color_green, g_MATRIX_group_text_color_blue;
extern UInt16 g_MATRIX_labels_text_color_red, g_MATRIX_labels_text_color_green, g_MATRIX_labels_text_color_blue;
extern UInt16 g_MATRIX_function_text_color_red, g_MATRIX_function_text_color_green,
    g_MATRIX_function_text_color_blue;
extern float g_MATRIX_column_background_red, g_MATRIX_column_background_green, g_MATRIX_column_background_blue;
extern SInt32 g_MATRIX_font_size;   // 16.16 fixed point
extern RGBColor g_MATRIX_background_color;
extern bool g_MATRIX_show_groups;
extern bool g_MATRIX_print_totals_on_every_page;
extern SInt32 g_MATRIX_default_label_size;
extern SInt32 g_MATRIX_Minimum_column_and_row_size;
extern SInt32 g_MATRIX_Minimum_info_size;
extern SInt16 g_MATRIX_Menu_font_size;
extern float g_MATRIX_shade_selection;
extern float g_MATRIX_line_alpha;

// Written by save_all_globals, never loaded: the matrix always uses these values.
extern SInt32 g_MATRIX_pixels_to_edge_before_scroll;
extern float g_MATRIX_timeline_background_red, g_MATRIX_timeline_background_green, g_MATRIX_timeline_background_blue;
extern float g_MATRIX_organiser_background_red, g_MATRIX_organiser_background_green,
    g_MATRIX_organiser_background_blue;
extern float g_MATRIX_timeline_slider_selected_red, g_MATRIX_timeline_slider_selected_green,
    g_MATRIX_timeline_slider_selected_blue;
extern float g_MATRIX_timeline_slider_selected_outline_red, g_MATRIX_timeline_slider_selected_outline_green,
    g_MATRIX_timeline_slider_selected_outline_blue;
extern UInt16 g_MATRIX_timeline_text_red, g_MATRIX_timeline_text_green, g_MATRIX_timeline_text_blue;

// Copies the stored "Matrix" dictionary into the settings: each loadable key present replaces
// its setting (other numeric types converted, sizes clamped to sane ranges); absent keys and a
// missing dictionary change nothing.
void load_all_globals();
// Stores every setting, loadable or not, as a new "Matrix" dictionary and writes it to disk.
void save_all_globals();
// Every setting back to its default (tests).
void reset_all_globals_to_defaults();

// The matrix font size in whole points (rounded), and as a real number of points.
SInt32 matrix_font_points();
double matrix_font_size_real();
