// The organiser strip of a matrix window: the terms of the current column, each an operation box
// ("AND", "OR", "NOT") followed by a label box with the label's groups and name.
#include "analysis/matrix/matrix_draw_text.h"
#include "analysis/matrix/matrix_settings.h"
#include "analysis/matrix/matrix_view.h"
#include "analysis/matrix/plist_values.h"

#include <algorithm>
#include <string>

using namespace matrix;

namespace {

constexpr CGFloat kFirstTermX = 175;
constexpr CGFloat kTermGap = 6;
constexpr const char* kTriangle = "\xE2\x96\xB6";   // U+25B6

CFRef<CFStringRef> text(const std::string& s) { return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(s.c_str())); }

const char* operation_text(SInt32 operation)
{
    switch (operation & kMatrixOpMask) {
    case kMatrixOpNot: return "NOT";
    case kMatrixOpAnd: return "AND";
    case kMatrixOpOr: return "OR";
    default: return "---";
    }
}

// The group part and label part of a term (either may be empty).
struct TermTexts {
    std::string group;
    std::string label;
};

TermTexts term_texts(CFArrayRef path, SInt32 operation)
{
    TermTexts t;
    const CFIndex n = CFArrayGetCount(path);
    const auto element = [&](CFIndex i) {
        CFStringRef s = stringAt(path, i);
        return s ? CFStringToUTF8(s) : std::string();
    };
    if (operation & kMatrixGroup) {
        for (CFIndex i = n - 1; i >= 0; --i)
            t.group += element(i) + (i > 0 ? kTriangle : "");
    } else if (operation & kMatrixLabelGroup) {
        t.label = element(0);
    } else {
        for (CFIndex i = n - 1; i >= 1; --i)
            t.group += element(i) + kTriangle;
        t.label = element(0);
    }
    return t;
}

RGBColor colour16(UInt16 r, UInt16 g, UInt16 b) { return {r, g, b}; }

}  // namespace

void MATRIX__View::show_label(CFStringRef label, CFStringRef group, CGContextRef context, CGRect B, SInt32 operation,
                              CGRect O, bool selected, bool focused)
{
    fill_rect(context, B, g_MATRIX_header_background_red, g_MATRIX_header_background_green, g_MATRIX_header_background_blue);
    stroke_rect(context, B, g_MATRIX_organiser_label_outline_red, g_MATRIX_organiser_label_outline_green,
                g_MATRIX_organiser_label_outline_blue, 1, 1);
    const CGFloat t = std::max<CGFloat>(0, (B.size.height - matrix_font_points()) / 2);
    if (O.size.width > 0) {
        fill_rect(context, O, g_MATRIX_organiser_label_outline_red, g_MATRIX_organiser_label_outline_green,
                  g_MATRIX_organiser_label_outline_blue);
        draw_text(context, text(operation_text(operation)).get(), CGPointMake(O.origin.x + 2, O.origin.y + t),
                  O.size.width - 3, kWhite, false, false);
    }
    const CGPoint start = CGPointMake(B.origin.x + 2, B.origin.y + t);
    const CGFloat max = B.size.width - 3;
    if (group && CFStringGetLength(group) > 0) {
        const CGFloat drawn = draw_text(context, group, start, max,
                                        colour16(g_MATRIX_group_text_color_red, g_MATRIX_group_text_color_green,
                                                 g_MATRIX_group_text_color_blue),
                                        false, true);
        if (label)
            draw_text(context, label, CGPointMake(start.x + drawn, start.y), max,
                      colour16(g_MATRIX_label_text_color_red, g_MATRIX_label_text_color_green,
                               g_MATRIX_label_text_color_blue),
                      false, true);
    } else if (label) {
        draw_text(context, label, start, max,
                  colour16(g_MATRIX_labels_text_color_red, g_MATRIX_labels_text_color_green,
                           g_MATRIX_labels_text_color_blue),
                  false, true);
    }
    if (selected) {
        fill_rect(context, B, 0, 0, 0, g_MATRIX_shade_selection);
        if (focused)
            stroke_rect(context, B, g_MATRIX_highlight_red, g_MATRIX_highlight_green, g_MATRIX_highlight_blue, 1, 2);
        else
            stroke_rect(context, B, g_MATRIX_unfocused_red, g_MATRIX_unfocused_green, g_MATRIX_unfocused_blue, 1, 2);
    }
}

void MATRIX__View::draw_organiser(CGContextRef context, CGSize bounds)
{
    if (!context)
        return;
    CGContextSaveGState(context);
    if (!drawing_organiser_drag_image) {
        fill_rect(context, CGRectMake(0, 0, bounds.width, bounds.height), g_MATRIX_organiser_background_red,
                  g_MATRIX_organiser_background_green, g_MATRIX_organiser_background_blue);
        fill_rect(context, CGRectMake(0, bounds.height - 1, bounds.width, 1), 0.75, 0.75, 0.75);
        if (organiser_drag_active)
            stroke_rect(context, CGRectMake(1, 1, bounds.width - 2, bounds.height - 2), 0, 0, 0, 1, 2);
    }
    const CGFloat operation_width = text_width(CFSTR("AND")) + 6;
    organiser_positions = {};
    const CFArrayRef column = get_Organiser_column();
    const CGFloat f = matrix_font_size_real();
    const CGFloat y = (bounds.height - f - 4) / 2, height = f + 4;
    const bool focused = window_active && focus_area == 2;
    const bool image_of_drag = drawing_organiser_drag_image && organiser_drop_active;
    CGFloat x = kFirstTermX;
    for (SInt32 k = 0; column && 2 * k + 2 < CFArrayGetCount(column); ++k) {
        CFArrayRef path = arrayAt(column, 2 * k + 1);
        SInt32 operation = 0;
        CFTypeRef word = elementAt(column, 2 * k + 2);
        if (!isNumber(word) || !CFNumberGetValue(static_cast<CFNumberRef>(word), kCFNumberSInt32Type, &operation))
            continue;
        if (!path || CFArrayGetCount(path) == 0)
            break;
        const TermTexts texts = term_texts(path, operation);
        auto group = text(texts.group), label = text(texts.label);
        const CGRect O = CGRectMake(x, y, (operation & kMatrixOpMask) ? operation_width : 0, height);
        const CGRect B = CGRectMake(x + O.size.width, y, text_width(text(texts.group + texts.label).get()) + 6, height);
        organiser_positions.operations.push_back(O);
        organiser_positions.labels.push_back(B);
        x = B.origin.x + B.size.width + kTermGap;
        bool selected = select.is_organiser_selected(k);
        if (image_of_drag) {
            if (get_drag(0) == k)
                selected = true;
            else if (!selected)
                continue;
        }
        show_label(texts.label.empty() ? nullptr : label.get(), texts.group.empty() ? nullptr : group.get(), context, B,
                   operation, O, selected, focused);
    }
    organiser_positions.count = static_cast<SInt32>(organiser_positions.labels.size());
    CGContextRestoreGState(context);
}

SInt32 MATRIX__View::find_position_in_organiser(CGFloat x) const
{
    for (SInt32 k = 0; k < organiser_positions.count; ++k) {
        const CGRect& O = organiser_positions.operations[k];
        const CGRect& B = organiser_positions.labels[k];
        if (O.origin.x + (O.size.width + B.size.width) / 2 > x)
            return k;
    }
    return organiser_positions.count;
}
