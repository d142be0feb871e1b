// One instance of a timeline row drawn as a box: framed, filled with a shade of its row's colour,
// hatched when it has no movie to play, and labelled with its number, selection order, labels and
// free text.
#include "timeline/window/instance_drawing.h"

#include "model/timeline/time_line.h"

#include "core/drawing_host.h"
#include "core/error_log.h"
#include "core/pen_utilities.h"
#include "core/row_colours.h"
#include "platform/cf/string.h"
#include "timeline/window/labels_in_instances.h"
#include "timeline/window/rows_on_screen.h"
#include "timeline/window/timeline_view.h"
#include "timeline/window/timeline_window.h"
#include "timeline/window/timeline_window_state.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <tuple>

namespace {

// The line height of the last text size seen: the height of "Ag" at that size.
double sg_remembered_font_size = -1;
double sg_line_height = 0;

CGFloat lineHeightFor(double size)
{
    if (size != sg_remembered_font_size) {
        sg_remembered_font_size = size;
        sg_line_height = CGTextMeasure(CFSTR("Ag"), CGTextStyle{size, false}).height;
    }
    return sg_line_height;
}

// Prints the text with its baseline at (x, baseline) in port coordinates; answers the pen's new x.
double printText(CGContextRef context, CGFloat H, const std::string& text, double size, double x, double baseline)
{
    const auto string = CFRef<CFStringRef>::adopt(CFStringCreateWithCString(nullptr, text.c_str(), kCFStringEncodingUTF8));
    return x + CGContextShowTextAtPoint(context, string.get(), CGTextStyle{size, false}, CGPointMake(x, H - baseline));
}

// The part of a that lies in b (empty when they do not meet).
Rect_double intersection(const Rect_double& a, const Rect_double& b)
{
    Rect_double r{std::max(a.top, b.top), std::max(a.left, b.left), std::min(a.bottom, b.bottom),
                  std::min(a.right, b.right)};
    r.bottom = std::max(r.bottom, r.top);
    r.right = std::max(r.right, r.left);
    return r;
}

// Diagonal strokes every 8 pixels over the box, in a shade of the fill that stands out from it.
void hatch(const Rect_double& box, const RGBColor& fill, CGContextRef context, CGFloat H)
{
    RGBColor colour;
    if (SInt32{fill.red} + fill.green + fill.blue >= 98303)
        Get_RGB_Darker_Colour_by_fraction(0.4, fill, colour);
    else
        Get_RGB_Lighter_Colour_by_fraction(0.4, fill, colour);
    // Drawn opaque in the colour that 40 % of it over the fill gives: the same pixels as blending
    // over the box, but a solid fill, which the raster engine does without handing spans to threads.
    const auto over = [](unsigned short line, unsigned short under) {
        return static_cast<unsigned short>(std::lround(0.4 * line + 0.6 * under));
    };
    QDX_RGBForeColor(RGBColor{over(colour.red, fill.red), over(colour.green, fill.green), over(colour.blue, fill.blue)},
                     context);
    // Each stroke, one pixel wide at 45 degrees, is filled as the band it covers, sqrt(2) wide
    // across: no outline to work out.
    const double h = (box.bottom - box.top) * 0.5;
    const double w = std::sqrt(2.0) / 2;
    CGContextBeginPath(context);
    for (double x = box.left; x <= box.right + h * 0.5; x += 8) {
        CGContextMoveToPoint(context, x + h - w, H - box.top);
        CGContextAddLineToPoint(context, x + h + w, H - box.top);
        CGContextAddLineToPoint(context, x - h + w, H - box.bottom);
        CGContextAddLineToPoint(context, x - h - w, H - box.bottom);
        CGContextClosePath(context);
    }
    CGContextFillPath(context);
}

// The hatching of boxes of one size and fill at one device scale, drawn once and stamped on each
// such box: boxes lie on whole pixels, so a stamp gives the pixels that hatching there would.
class HatchLayers {
public:
    CGLayerRef layerFor(CGContextRef context, SInt32 width, SInt32 height, const RGBColor& fill)
    {
        constexpr std::size_t kKept = 512;
        const Key key{width, height, fill.red, fill.green, fill.blue, CGContextGetDeviceScale(context)};
        if (const auto found = layers_.find(key); found != layers_.end())
            return found->second.get();
        if (layers_.size() >= kKept)
            layers_.clear();
        std::unique_ptr<CGLayer, Release> layer(CGLayerCreateWithContext(context, CGSizeMake(width, height)));
        if (!layer)
            return nullptr;
        hatch(Rect_double{0, 0, static_cast<double>(height), static_cast<double>(width)}, fill,
              CGLayerGetContext(layer.get()), height);
        return layers_.emplace(key, std::move(layer)).first->second.get();
    }

private:
    using Key = std::tuple<SInt32, SInt32, unsigned short, unsigned short, unsigned short, CGFloat>;
    struct Release {
        void operator()(CGLayerRef layer) const { CGLayerRelease(layer); }
    };
    std::map<Key, std::unique_ptr<CGLayer, Release>> layers_;
};

// The box hatched, as hatch() would draw it there. Nothing for a box narrower than 8 pixels.
void drawAnInstanceInactive(const Rect_double& box, const RGBColor& fill, CGContextRef context, CGFloat H)
{
    if (box.right - box.left < 8)
        return;
    static auto* layers = new HatchLayers;
    const auto width = static_cast<SInt32>(box.right - box.left);
    const auto height = static_cast<SInt32>(box.bottom - box.top);
    const auto whole = [](double v) { return std::floor(v) == v; };
    const bool onPixels = whole(box.left) && whole(box.right) && whole(box.top) && whole(box.bottom) && whole(H);
    CGLayerRef layer = onPixels && height > 0 ? layers->layerFor(context, width, height, fill) : nullptr;
    if (layer)
        CGContextDrawLayerAtPoint(context, CGPointMake(box.left, H - box.bottom), layer);
    else
        hatch(box, fill, context, H);
}

// The drawing mark: two short strokes in the box's top-left corner, white on a selected instance.
void draw_drawing_indicator(const instance_STRUCT& instance, const Rect_double& box, CGFloat H, bool selected,
                            CGContextRef context)
{
    if (!instance.hasDrawing() || box.right - box.left <= 0)
        return;
    const CGFloat shade = selected ? 1 : 0;
    CGContextSetRGBStrokeColor(context, shade, shade, shade, 1);
    CGContextSetLineWidth(context, 1);
    CGContextBeginPath(context);
    CGContextMoveToPoint(context, box.left, H - (box.top + 1));
    CGContextAddLineToPoint(context, box.left + 1, H - box.top);
    CGContextMoveToPoint(context, box.left, H - (box.top + 2));
    CGContextAddLineToPoint(context, box.left + 2, H - box.top);
    CGContextStrokePath(context);
}

}  // namespace

double View_Culling_Margin(const Time_Line__& timeline)
{
    Rect area;
    Get_Total_Rect_Area_where_Timeline_Rows_can_be_drawn(timeline, area);
    const double half = (timeline.view_end() - timeline.view_start()) * 0.5;
    const double w = area.right - area.left;
    return w > timeline.window_state().c_playhead_width ? half * w / (w - timeline.window_state().c_playhead_width) - half : 0;
}

bool Is_Instance_Outside_View(const Time_Line__& timeline, const instance_STRUCT& record, double margin)
{
    return record.start_time > timeline.view_end() + margin || record.end_time < timeline.view_start() - margin;
}

void Draw_An_Instance(Time_Line__& timeline, SInt32 row, SInt32 instance, SInt32 force)
{
    Draw_An_Instance_NS(timeline, row, instance, force);
}

void Draw_An_Instance_NS(Time_Line__& timeline, SInt32 row, SInt32 instance, SInt32 force)
{
    bool made_context = false;
    CGContextRef context = NSWINDOW__get_set_and_Lock_nsCurrentContext(timeline, made_context);
    if (!context) {
        Bug(CFSTR("Draw_An_Instance_NS: window is nil"), row);
        return;
    }
    Draw_An_Instance_NS___Level_2(timeline, row, instance, force, context);
    NSWINDOW__zero_and_unlock_nsCurrentContext(timeline, made_context);
}

void Draw_An_Instance_NS___Level_2(Time_Line__& timeline, SInt32 row, SInt32 instance, SInt32 force,
                                   CGContextRef context)
{
    auto& state = timeline.window_state();
    const CGFloat lineHeight = lineHeightFor(state.c_font_size);
    if (row < 1 || row > timeline.Number_Code_Rows() || !context || !timeline.window_ref())
        return;
    const instance_STRUCT* record = timeline.Get_instance_struct_Handle(row, instance);
    if (!record) {
        Bug(CFSTR("Draw_An_Instance: no instance"), instance);
        return;
    }
    const CGFloat H = state.c_pass_flip_height;
    const bool fixedTop = state.c_use_special_offset_for_row_rect >= 0;
    Rect area;
    Get_Total_Rect_Area_where_Timeline_Rows_can_be_drawn(timeline, area);

    if (!force && !fixedTop && Is_Instance_Outside_View(timeline, *record, View_Culling_Margin(timeline)))
        return;

    Rect box16;
    Rect_double box;
    Get_Instance_Rect_from_Times(timeline, row, record->start_time, record->end_time, box16, box);
    // Drawn on whole pixels, as the box is hit.
    box = {static_cast<double>(box16.top), static_cast<double>(box16.left), static_cast<double>(box16.bottom),
           static_cast<double>(box16.right)};
    if (fixedTop) {
        const double height = std::trunc(box.bottom - box.top);
        box.top = state.c_use_special_offset_for_row_rect + 1;
        box.bottom = box.top + height;
    }
    Rect strip;
    Get_Line_Rect_Instances(timeline, row, strip);
    const Rect_double clip{static_cast<double>(area.top), strip.left + 1.0, static_cast<double>(area.bottom),
                           strip.right - 1.0};
    box.top += state.c_move_draw_offset;
    box.bottom += state.c_move_draw_offset;

    const bool selected = record->selected == 1;
    RGBColor rowColour{};
    timeline.Get_Row_Colour_v2(row, rowColour);
    RGBColor fill;
    if (selected)
        Get_RGB_Darker_Colour_by_fraction(0.4, rowColour, fill);
    else
        Get_RGB_Lighter_Colour_by_fraction(0.4, rowColour, fill);
    const RGBColor frame = timeline.Is_Row_Colour_Dark(row) ? RGBColor{65535, 65535, 65535} : RGBColor{0, 0, 0};

    // Unless forced or at a fixed top, the box is drawn only inside the clip rectangle.
    const bool clipped = !force && !fixedTop;
    const auto cgRect = [H](const Rect_double& r) {
        return CGRectMake(r.left, H - r.bottom, r.right - r.left, r.bottom - r.top);
    };
    QDX_RGBForeColor(frame, context);
    CGContextFillRect(context, cgRect(clipped ? intersection(box, clip) : box));
    Rect_double inner = box;
    InsetRect_(inner, 1, 1);
    QDX_RGBForeColor(fill, context);
    CGContextFillRect(context, cgRect(clipped ? intersection(inner, clip) : inner));
    draw_drawing_indicator(*record, inner, H, selected, context);

    // The text inside the box.
    const double height = inner.bottom - inner.top;
    const double width = inner.right - inner.left;
    const bool inactive = !timeline.Get_Source_Movie_Class() && timeline.c_FAKE_Source_Movie_DURATION_secs() != 0 && !timeline.is_capturing();
    if (height > 5 && width > 7) {
        Rect_double text = inner;
        if (!force) {
            text.top = std::max(text.top, clip.top);
            text.left = std::max(text.left, clip.left);
            text.bottom = std::min(text.bottom, clip.bottom);
            text.right = std::min(text.right, clip.right);
        }
        text.right -= 1;
        if (text.bottom - text.top > 5 && text.right - text.left > 5) {
            const double offset = (static_cast<SInt32>(lineHeight) / 2 + height) * 0.5;
            double pen = inner.left + 3;
            const double baseline = inner.top + offset - 1;
            const bool withOrder = selected && (timeline.movie_making_mode() == 3 || timeline.movie_making_mode() == 4);
            CGContextSaveGState(context);
            CGContextClipToRect(context, cgRect(text));
            if (!force || width > 0) {
                QDX_RGBForeColor(selected ? RGBColor{65535, 65535, 65535} : RGBColor{0, 0, 0}, context);
                if (withOrder) {
                    pen = printText(context, H, "[" + std::to_string(record->selection_order) + "]", state.c_font_size,
                                    pen, baseline);
                    pen = printText(context, H, "  ", state.c_font_size, pen, baseline);
                }
                pen = printText(context, H, std::to_string(instance), state.c_font_size, pen, baseline);
                // Labels and free text start right of the pen: past the clip none of them would show.
                if (pen < text.right)
                    Draw_Visible_labels_and_FREE_text_in_instance(timeline, pen, baseline, row, instance, inner.top,
                                                                  inner.bottom, width, selected, false, context);
                if (inactive)
                    drawAnInstanceInactive(inner, fill, context, H);
            }
            CGContextRestoreGState(context);
        }
    }
}
