// The column and row headers of a matrix window: row boxes, label boxes stacked by label level
// (adjacent columns sharing a group get one wide group box), function boxes, selection frames,
// drop and hover marks. The row header is the column header turned by a quarter: the Axis below
// maps positions along the header and depths into it onto the view for either.
#include "analysis/matrix/matrix_draw_text.h"
#include "analysis/matrix/matrix_settings.h"
#include "analysis/matrix/matrix_view.h"
#include "analysis/matrix/plist_values.h"

#include <algorithm>

using namespace matrix;

namespace {

constexpr SInt32 kFunctionStrip = 12;
constexpr SInt32 kMaxPasses = 4;

RGBColor colour16(UInt16 r, UInt16 g, UInt16 b) { return {r, g, b}; }
RGBColor label_text() { return colour16(g_MATRIX_label_text_color_red, g_MATRIX_label_text_color_green, g_MATRIX_label_text_color_blue); }
RGBColor labels_text() { return colour16(g_MATRIX_labels_text_color_red, g_MATRIX_labels_text_color_green, g_MATRIX_labels_text_color_blue); }
RGBColor group_text() { return colour16(g_MATRIX_group_text_color_red, g_MATRIX_group_text_color_green, g_MATRIX_group_text_color_blue); }
RGBColor function_text()
{
    return colour16(g_MATRIX_function_text_color_red, g_MATRIX_function_text_color_green, g_MATRIX_function_text_color_blue);
}

void fill_header(CGContextRef context, CGRect box)
{
    fill_rect(context, box, g_MATRIX_header_background_red, g_MATRIX_header_background_green,
              g_MATRIX_header_background_blue);
}
void fill_column_background(CGContextRef context, CGRect box)
{
    fill_rect(context, box, g_MATRIX_column_background_red, g_MATRIX_column_background_green,
              g_MATRIX_column_background_blue);
}
void outline(CGContextRef context, CGRect box) { stroke_rect(context, box, 0, 0, 0, g_MATRIX_line_alpha, 1); }

SInt32 text_inset(SInt32 cell) { return std::max<SInt32>(0, (cell - matrix_font_points()) / 2); }

RGBColor to16(float r, float g, float b)
{
    const auto c = [](float v) { return static_cast<UInt16>(std::clamp(v, 0.0f, 1.0f) * 65535.0f); };
    return {c(r), c(g), c(b)};
}

// Lighter or darker by 0.1 so that a highlighted row box stands out from its colour.
RGBColor highlight_shift(const RGBColor& colour)
{
    float r = colour.red / 65535.0f, g = colour.green / 65535.0f, b = colour.blue / 65535.0f;
    const float step = 0.3f * r + 0.59f * g + 0.11f * b > 0.5f ? -0.1f : 0.1f;
    return to16(r + step, g + step, b + step);
}

// A header's geometry: cells lie along the header (x for columns, y for rows); label levels are
// stacked from the far edge inwards (bottom for columns, right for rows).
struct Axis {
    bool columns;
    CGSize bounds;
    SInt32 cell;   // column_width or row_height

    CGFloat depth() const { return columns ? bounds.height : bounds.width; }
    // The box at pos along the header, span long, from offset to offset + size from the far edge.
    CGRect box(CGFloat pos, CGFloat offset, CGFloat span, CGFloat size) const
    {
        return columns ? CGRectMake(pos, depth() - offset - size, span, size)
                       : CGRectMake(depth() - offset - size, pos, size, span);
    }
    // Text in a box: vertical from its bottom for columns, horizontal from its left for rows.
    CGFloat text(CGContextRef context, CFStringRef s, CGFloat pos, CGFloat offset, CGFloat size, const RGBColor& colour,
                 CGFloat max) const
    {
        if (columns)
            return draw_text(context, s, CGPointMake(pos + text_inset(cell), depth() - offset - 2), max, colour, true, true);
        CGFloat x = depth() - offset - size + 2;
        if (x < 2) {
            max -= 2 - x;
            x = 2;
        }
        return draw_text(context, s, CGPointMake(x, pos + text_inset(cell)), max, colour, false, true);
    }
};

bool is_function_column(CFArrayRef column)
{
    const SInt32 op = MATRIX__View::get_operation(column, 0);
    const bool plain_not = (op & (kMatrixOpMask | kMatrixGroup | kMatrixLabelGroup)) == kMatrixOpNot;
    return MATRIX__View::num_labels(column) >= 2 || plain_not;
}

const std::vector<SInt32>* group_entry(const MATRIX__View& m, SInt32 i)
{
    return i >= 0 && i < static_cast<SInt32>(m.group_indexes.size()) ? &m.group_indexes[i] : nullptr;
}

// The span of a group box at label level (from 1): a run start covers its run (no further than
// the columns that remain), a column without groups itself, a run's follower nothing.
CGFloat group_span(const MATRIX__View& m, SInt32 i, SInt32 level, SInt32 count, SInt32 cell)
{
    const std::vector<SInt32>* entry = group_entry(m, i);
    const SInt32 k = level - 1;
    if (!entry || k < 0 || k >= static_cast<SInt32>(entry->size()))
        return cell;
    const SInt32 n = (*entry)[k];
    if (n >= 1)
        return std::min(n, count - i) * static_cast<CGFloat>(cell);
    return n == 0 ? cell : 0;
}

// Whether a selection entry highlights a header cell: it names the cell's line, or no line of
// that axis (a whole line of the other axis).
bool header_highlighted(const MATRIX__View& m, SInt32 shown, bool columns)
{
    const bool raw_columns = columns != m.swap;
    for (const MATRIX__Select_Entry& e : m.select.entries()) {
        if (e.is_organiser())
            continue;
        const SInt32 named = raw_columns ? e.raw_column : e.raw_row;
        if (named == shown || named == -1)
            return true;
    }
    return false;
}

void frame_fill(CGContextRef context, const MATRIX__View& m)
{
    if (m.window_active && m.focus_area == 1)
        CGContextSetRGBFillColor(context, g_MATRIX_highlight_red, g_MATRIX_highlight_green, g_MATRIX_highlight_blue, 1);
    else
        CGContextSetRGBFillColor(context, g_MATRIX_unfocused_red, g_MATRIX_unfocused_green, g_MATRIX_unfocused_blue, 1);
}

// A caution sign: a yellow triangle with an exclamation mark, side long, top left at (x, y).
void caution_icon(CGContextRef context, CGFloat x, CGFloat y, CGFloat side)
{
    CGContextBeginPath(context);
    CGContextMoveToPoint(context, x + side / 2, y);
    CGContextAddLineToPoint(context, x + side, y + side);
    CGContextAddLineToPoint(context, x, y + side);
    CGContextClosePath(context);
    CGContextSetRGBFillColor(context, 1.0, 0.8, 0.0, 1);
    CGContextFillPath(context);
    fill_rect(context, CGRectMake(x + side / 2 - 1, y + side * 0.3, 2, side * 0.4), 0, 0, 0);
    fill_rect(context, CGRectMake(x + side / 2 - 1, y + side * 0.8, 2, side * 0.12), 0, 0, 0);
}

void ignore_box(CGContextRef context, CGRect box, bool vertical, bool printing = false)
{
    if (!printing)
        fill_column_background(context, box);
    outline(context, box);
    const CGFloat cell = vertical ? box.size.width : box.size.height;
    const CGFloat side = std::max<CGFloat>(0, std::min<CGFloat>(20, cell - 2));
    auto word = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8("Ignored"));
    if (vertical) {
        const CGFloat x = box.origin.x + (box.size.width - side) / 2, bottom = box.origin.y + box.size.height;
        caution_icon(context, x, bottom - side - 2, side);
        draw_text(context, word.get(), CGPointMake(box.origin.x + text_inset(static_cast<SInt32>(cell)), bottom - side - 4),
                  std::max<CGFloat>(0, box.size.height - side - 6), label_text(), true, true);
    } else {
        const CGFloat y = box.origin.y + (box.size.height - side) / 2;
        caution_icon(context, box.origin.x + 2, y, side);
        draw_text(context, word.get(),
                  CGPointMake(box.origin.x + side + 4, box.origin.y + text_inset(static_cast<SInt32>(cell))),
                  std::max<CGFloat>(0, box.size.width - side - 6), label_text(), false, true);
    }
}

}  // namespace

void MATRIX__View::add_ignore_box_column(CGContextRef context, CGRect box) { ignore_box(context, box, true); }
void MATRIX__View::add_ignore_box_row(CGContextRef context, CGRect box) { ignore_box(context, box, false); }

SInt32 MATRIX__View::get_label_size(SInt32 level)
{
    if (!label_sizes) {
        matrixLog("label_sizes is invalid");
        return g_MATRIX_default_label_size;
    }
    while (CFArrayGetCount(label_sizes.get()) <= level)
        CFArrayAppendValue(label_sizes.get(), int32Number(g_MATRIX_default_label_size).get());
    SInt32 size = g_MATRIX_default_label_size;
    CFTypeRef value = CFArrayGetValueAtIndex(label_sizes.get(), level);
    if (isNumber(value))
        CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberSInt32Type, &size);
    return size;
}

void MATRIX__View::set_row_colour(CFArrayRef row, const RGBColor& colour)
{
    if (!row) {
        matrixLog("set_row_colour: Row is NULL");
        return;
    }
    CFMutableArrayRef prefs = get_Prefs(row);
    if (!prefs) {
        matrixLog("pref array is not there in set_row_colour");
        return;
    }
    if (CFArrayGetCount(prefs) < 1) {
        matrixLog("prefs does not have enough elements in set_row_colour");
        return;
    }
    auto stored = newArray();
    for (UInt16 component : {colour.red, colour.green, colour.blue})
        CFArrayAppendValue(stored.get(), int32Number(component).get());
    if (CFArrayGetCount(prefs) == 1)
        CFArrayAppendValue(prefs, stored.get());
    else
        CFArraySetValueAtIndex(prefs, 1, stored.get());
}

bool MATRIX__View::get_row_colour(CFArrayRef row, float& red, float& green, float& blue) const
{
    RGBColor colour;
    if (!row_colour(row, colour))
        return false;
    red = colour.red / 65535.0f;
    green = colour.green / 65535.0f;
    blue = colour.blue / 65535.0f;
    return true;
}

// ---- One header cell ----

namespace {

// How a printed page draws a header cell: its ordinal among the printed lines and its band.
struct PrintedLine {
    SInt32 ordinal = 0;
    SInt32 band_start = 0;
    SInt32 band_end = 0;
};

struct CellContext {
    MATRIX__View& m;
    CGContextRef context;
    Axis axis;
    SInt32 index;       // shown column (or row)
    SInt32 count;       // shown columns (or rows)
    CGFloat pos;        // along the header
    SInt32& name_size;  // column_header_height or row_header_width
    const PrintedLine* printed = nullptr;   // boxes outlined only, sizes kept

    CGFloat span(SInt32 level) const
    {
        if (printed)
            return m.get_group_width(level, printed->ordinal, axis.cell, printed->band_end, printed->band_start);
        return level == 0 ? axis.cell : group_span(m, index, level, count, axis.cell);
    }
    void fill(CGRect box, float red, float green, float blue) const
    {
        if (!printed)
            fill_rect(context, box, red, green, blue);
    }
    // The "Ignored" box, which a printed page leaves out while groups are ignored for new matrices.
    void ignored(CGRect box) const
    {
        if (!printed || !matrixPreference("Ignore_groups_for_new_matrix"))
            ignore_box(context, box, axis.columns, printed != nullptr);
    }
};

// A timeline row's box in its colour, with its name in the contrast colour.
bool draw_row_box(CellContext& c, bool highlighted, CFStringRef name)
{
    RGBColor colour = kWhite;
    CFArrayRef row = c.m.get_raw_Row(c.index);
    if (!row)
        matrixLog("Invalid row in get_row_colour");
    else if (!c.m.get_row_colour(row, colour))
        colour = kWhite;
    if (highlighted)
        colour = highlight_shift(colour);
    const CGRect box = c.axis.box(c.pos, 0, c.axis.cell, c.name_size);
    fill_rect(c.context, box, colour);
    outline(c.context, box);
    const RGBColor ink = is_light(colour) ? label_text() : kWhite;
    CGFloat length;
    if (c.axis.columns) {
        length = draw_text(c.context, name, CGPointMake(c.pos + text_inset(c.axis.cell), c.axis.depth() - 2),
                           c.axis.depth() - 4, ink, true, true);
    } else {
        const CGFloat W = c.axis.depth(), natural = text_width(name);
        length = draw_text(c.context, name, CGPointMake(std::max<CGFloat>(2, W - natural - 4), c.pos + text_inset(c.axis.cell)),
                           W - 4, ink, false, true);
    }
    if (length + 6 > c.name_size) {
        c.name_size = static_cast<SInt32>(length) + 7;
        return true;
    }
    return false;
}

// "ƒ" and the column name over a strip of the column colour.
bool draw_function_box(CellContext& c, CFArrayRef column)
{
    const CGRect box = c.axis.box(c.pos, 0, c.axis.cell, c.name_size);
    const CGRect strip = c.axis.box(c.pos, 0, c.axis.cell, kFunctionStrip);
    if (c.printed) {
        outline(c.context, strip);
    } else {
        fill_header(c.context, box);
        fill_column_background(c.context, strip);
    }
    outline(c.context, box);
    CFStringRef name = MATRIX__View::get_Column_name(column);
    auto mark = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8("\xC6\x92"));
    const CGFloat max = c.name_size - 4;
    const CGFloat inset = text_inset(c.axis.cell);
    CGFloat length = 0;
    if (c.axis.columns) {
        const CGFloat H = c.axis.depth();
        draw_text(c.context, mark.get(), CGPointMake(c.pos + inset, H - 2), max, kBlack, true, true);
        if (name)
            length = draw_text(c.context, name, CGPointMake(c.pos + inset, H - 14), max, function_text(), true, true);
    } else {
        const CGFloat W = c.axis.depth();
        draw_text(c.context, mark.get(), CGPointMake(W - 10, c.pos + inset), max, kBlack, false, true);
        if (name)
            length = draw_text(c.context, name, CGPointMake(W - text_width(name) - 16, c.pos + inset), max,
                               function_text(), false, true);
    }
    if (!name)
        matrixLog("No name in column: draw_one_column");
    const CGFloat m = length + 12;
    if (!c.printed && m + 4 > c.name_size) {
        c.name_size = static_cast<SInt32>(m) + 5;
        return true;
    }
    return false;
}

// The stack of label boxes of a single-term column: the label, then its groups outwards.
bool draw_label_boxes(CellContext& c, bool highlighted, CFArrayRef column)
{
    if (CFArrayGetCount(column) < 2) {
        matrixLog("Invalid input in get_label. index=%d", 0);
        matrixLog("No label in column: draw_one_column");
        return false;
    }
    CFArrayRef path = arrayAt(column, 1);
    if (!path) {
        matrixLog("label is not an array in get_label");
        matrixLog("No label in column: draw_one_column");
        return false;
    }
    const SInt32 op = MATRIX__View::get_operation(column, 0);
    const bool group = op >= 0 && (op & kMatrixGroup);
    const bool label_group = op >= 0 && !group && (op & kMatrixLabelGroup);
    const SInt32 level_offset = group ? 1 : 0;
    bool grew = false;
    CGFloat offset = group ? c.m.get_label_size(0) : 0;
    for (CFIndex i = 0; i < CFArrayGetCount(path); ++i) {
        const SInt32 level = static_cast<SInt32>(i) + level_offset;
        const SInt32 size = c.m.get_label_size(level);
        const CGFloat span = c.span(level);
        if (group && i == 0)
            c.ignored(c.axis.box(c.pos, 0, span, c.m.get_label_size(0)));
        if (span > 0) {
            const bool first = i == 0;
            const CGRect box = c.axis.box(c.pos, offset, span, size);
            if (highlighted)
                c.fill(box, g_MATRIX_header_background_red - (first ? 0.05f : 0),
                       g_MATRIX_header_background_green - (first ? 0.05f : 0),
                       g_MATRIX_header_background_blue + (first ? 0.05f : 0));
            else if (level > 0 || group)
                c.fill(box, g_MATRIX_group_header_background_red, g_MATRIX_group_header_background_green,
                       g_MATRIX_group_header_background_blue);
            else
                c.fill(box, g_MATRIX_header_background_red, g_MATRIX_header_background_green,
                       g_MATRIX_header_background_blue);
            outline(c.context, box);
            const RGBColor ink = level > 0 ? group_text() : (op >= 0 && !group && !label_group) ? label_text() : labels_text();
            const CGFloat centring = (span - c.axis.cell) / 2;
            const CGFloat max = std::min<CGFloat>(c.axis.depth() - offset, size) - 4;
            const CGFloat length = stringAt(path, i)
                                       ? c.axis.text(c.context, stringAt(path, i), c.pos + centring, offset, size, ink, max)
                                       : 0;
            if (!c.printed && length + 4 > size) {
                CFArraySetValueAtIndex(c.m.label_sizes.get(), level, int32Number(static_cast<SInt32>(length) + 5).get());
                grew = true;
            }
        }
        if (label_group && i == 0) {
            const CGFloat above = c.axis.depth() - size;
            if (above > 0)
                c.ignored(c.axis.columns ? CGRectMake(c.pos, 0, span, above) : CGRectMake(0, c.pos, above, span));
        }
        offset += size;
        if (!c.printed && offset > c.name_size)
            c.name_size = static_cast<SInt32>(offset);
    }
    return grew;
}

bool draw_one(MATRIX__View& m, CGContextRef context, bool columns, SInt32 index, bool highlighted, CGSize bounds,
              CFArrayRef column, CFStringRef name)
{
    if (!context || (!column && !name)) {
        matrixLog(columns ? "invalid parameters in draw_one_column" : "invalid parameters in draw_one_row");
        return false;
    }
    const SInt32 cell = columns ? m.column_width : m.row_height;
    const SInt32 first = columns ? m.first_visible_column : m.first_visible_row;
    CellContext c{m,
                  context,
                  Axis{columns, bounds, cell},
                  index,
                  columns ? m.num_columns() : m.num_rows(),
                  static_cast<CGFloat>((index - first) * cell),
                  columns ? m.column_header_height : m.row_header_width};
    if (!column)
        return draw_row_box(c, highlighted, name);
    if (is_function_column(column))
        return draw_function_box(c, column);
    return draw_label_boxes(c, highlighted, column);
}

}  // namespace

bool MATRIX__View::draw_one_column(CGContextRef context, SInt32 c, bool highlighted, CGSize bounds, CFArrayRef column,
                                   CFStringRef name)
{
    return draw_one(*this, context, true, c, highlighted, bounds, column, name);
}

bool MATRIX__View::draw_one_row(CGContextRef context, SInt32 r, bool highlighted, CGSize bounds, CFArrayRef column,
                                CFStringRef name)
{
    return draw_one(*this, context, false, r, highlighted, bounds, column, name);
}

// ---- Whole headers ----

namespace {

// Draws the header cells of one axis: label columns when the axis shows the raw columns.
void draw_header(MATRIX__View& m, CGContextRef context, CGSize bounds, bool columns, bool drag_image)
{
    const bool labels = columns != m.swap;
    const SInt32 cell = columns ? m.column_width : m.row_height;
    const SInt32 first = columns ? m.first_visible_column : m.first_visible_row;
    const SInt32 count = columns ? m.num_columns() : m.num_rows();
    const CGFloat extent = columns ? bounds.width : bounds.height;
    const SInt32 last = cell > 0 ? std::min<SInt32>(first + static_cast<SInt32>(extent / cell), count - 1) : first - 1;
    const auto draw_cell = [&](SInt32 i, bool highlighted) {
        CFArrayRef column = labels ? m.get_raw_Column(i) : nullptr;
        CFStringRef name = labels ? nullptr : MATRIX__View::get_Row_name(m.get_raw_Row(i));
        if (!labels && !name)
            name = CFSTR("");
        return columns ? m.draw_one_column(context, i, highlighted, bounds, column, name)
                       : m.draw_one_row(context, i, highlighted, bounds, column, name);
    };

    if (drag_image) {
        const bool own_drag = columns ? m.drawing_column_drag_image : m.drawing_row_drag_image;
        if (m.drag_exists() && own_drag) {
            if (labels)
                m.create_group_index(true, false);
            for (SInt32 k = 0; m.get_drag(k) >= 0; ++k)
                if (m.get_drag(k) < count)
                    draw_cell(m.get_drag(k), false);
        } else {
            for (SInt32 i = std::max<SInt32>(first, 0); i <= last; ++i)
                if (columns ? m.select.is_column_selected(i) : m.select.is_row_selected(i))
                    draw_cell(i, true);
        }
        return;
    }

    if (labels)
        m.create_group_index(false, false);
    const SInt32 start = labels ? 0 : first;
    for (SInt32 pass = 0; pass < kMaxPasses; ++pass) {
        bool grew = false;
        for (SInt32 i = start; i <= last; ++i)
            grew = draw_cell(i, header_highlighted(m, i, columns));
        if (!grew)
            break;
    }

    // Selection frames: one frame around each run of adjacent selected lines, open towards the cells.
    std::vector<SInt32> selected;
    for (SInt32 n = 0;; ++n) {
        const SInt32 i = columns ? m.select.get_sorted_selected_column(n) : m.select.get_sorted_selected_row(n);
        if (i < 0)
            break;
        selected.push_back(i);
    }
    const CGFloat across = columns ? bounds.height : bounds.width;
    for (std::size_t k = 0; k < selected.size(); ++k) {
        const SInt32 i = selected[k];
        const CGFloat p = (i - first) * static_cast<CGFloat>(cell);
        const auto rect = [&](CGFloat along, CGFloat depth, CGFloat length, CGFloat thick) {
            return columns ? CGRectMake(along, depth, length, thick) : CGRectMake(depth, along, thick, length);
        };
        fill_rect(context, rect(p, 0, cell, across), 0, 0, 0, g_MATRIX_shade_selection);
        frame_fill(context, m);
        if (k == 0 || selected[k - 1] != i - 1)
            CGContextFillRect(context, rect(p - 1, 0, 2, across));
        CGContextFillRect(context, rect(p - 1, 0, cell + 2, 2));
        if (k + 1 == selected.size() || selected[k + 1] != i + 1)
            CGContextFillRect(context, rect(p + cell - 1, 0, 2, across));
    }

    // Drop position, else hover.
    const SInt32 insert = columns ? m.column_insert_line : m.row_insert_line;
    const SInt32 hover = columns ? m.column_highlight : m.row_highlight;
    bool marked = false;
    if (insert >= first && insert >= 0) {
        const CGFloat p = (insert - first) * static_cast<CGFloat>(cell);
        fill_rect(context, columns ? CGRectMake(p, 0, 2, bounds.height) : CGRectMake(0, p, bounds.width, 2), 0, 0, 0);
        marked = true;
    } else if (hover >= first && hover >= 0) {
        const CGFloat p = (hover - first) * static_cast<CGFloat>(cell);
        stroke_rect(context,
                    columns ? CGRectMake(p, 1, cell, bounds.height - 2) : CGRectMake(1, p, bounds.width - 2, cell), 0, 0,
                    0, 1, 2);
        marked = true;
    }
    if (marked)
        stroke_rect(context, CGRectMake(0, 0, bounds.width, bounds.height), g_MATRIX_border_red, g_MATRIX_border_green,
                    g_MATRIX_border_blue, 1, 2);
    else
        outline_bounds(context, bounds);
}

}  // namespace

void MATRIX__View::draw_column(CGContextRef context, CGSize bounds, bool drag_image)
{
    if (!context)
        return;
    CGContextSaveGState(context);
    if (!drag_image)
        fill_column_background(context, CGRectMake(0, 0, bounds.width, bounds.height));
    draw_header(*this, context, bounds, true, drag_image);
    resize_header_dimensions();
    CGContextRestoreGState(context);
}

void MATRIX__View::draw_row(CGContextRef context, CGSize bounds, bool drag_image)
{
    if (!context)
        return;
    CGContextSaveGState(context);
    if (!drag_image)
        fill_column_background(context, CGRectMake(0, 0, bounds.width, bounds.height));
    draw_header(*this, context, bounds, false, drag_image);
    resize_header_dimensions();
    CGContextRestoreGState(context);
}

// ---- Printed headers ----

CGFloat MATRIX__View::get_group_width(SInt32 level, SInt32 ordinal, SInt32 cell, SInt32 band_end, SInt32 band_start) const
{
    if (level == 0)
        return cell;
    if (group_indexes.empty()) {
        matrixLog("Group indexes does not exist in get_group_width");
        return cell;
    }
    if (ordinal < 0 || ordinal >= static_cast<SInt32>(group_indexes.size())) {
        matrixLog("Group indexes too short in get_group_width column=%d group_indexes=%d", ordinal,
                  static_cast<int>(group_indexes.size()));
        return cell;
    }
    const std::vector<SInt32>& entry = group_indexes[static_cast<std::size_t>(ordinal)];
    const SInt32 k = level - 1;
    if (k >= static_cast<SInt32>(entry.size())) {
        matrixLog("Group index too short in get_group_width");
        return cell;
    }
    const SInt32 n = entry[static_cast<std::size_t>(k)];
    if (n >= 1)
        return static_cast<CGFloat>(cell) * std::min(n, band_end - ordinal);
    if (n == 0)
        return cell;
    if (ordinal != band_start)
        return 0;
    // The rest of a run that began on an earlier page: its start lies -n lines back.
    const std::size_t start = static_cast<std::size_t>(ordinal + n);
    const SInt32 run = k < static_cast<SInt32>(group_indexes[start].size()) ? group_indexes[start][static_cast<std::size_t>(k)] : 1;
    return static_cast<CGFloat>(cell) * std::min(run + n, band_end - ordinal);
}

void MATRIX__View::draw_print_label_header(CGContextRef context, bool columns, const std::vector<SInt32>& lines,
                                           SInt32 band_start, SInt32 band_end, CGSize bounds)
{
    if (!context)
        return;
    const SInt32 cell = columns ? column_width : row_height;
    SInt32 depth = static_cast<SInt32>(columns ? bounds.height : bounds.width);   // never grown
    for (std::size_t k = 0; k < lines.size(); ++k) {
        CFArrayRef column = get_raw_Column(lines[k]);
        if (!column)
            continue;
        const PrintedLine printed{band_start + static_cast<SInt32>(k), band_start, band_end};
        CellContext c{*this, context, Axis{columns, bounds, cell}, lines[k], columns ? num_columns() : num_rows(),
                      static_cast<CGFloat>(k) * cell, depth, &printed};
        if (is_function_column(column))
            draw_function_box(c, column);
        else
            draw_label_boxes(c, false, column);
    }
}
