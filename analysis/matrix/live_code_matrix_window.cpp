#include "analysis/matrix/live_code_matrix.h"

#include "analysis/matrix/flipped_canvas.h"
#include "analysis/matrix/plist_values.h"
#include "core/text/bytestrings.h"
#include "core/main_thread.h"
#include "core/text/string_conversions.h"
#include "core/text/translated_message.h"
#include "core/window_calls.h"
#include "core/window_services.h"
#include "core/window_types.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "moviemaking/making/capture_instance_movie.h"
#include "moviemaking/organiser/organiser_popup.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/controls/controls.h"
#include "platform/appkit/printing.h"
#include "platform/appkit/views/view.h"
#include "platform/toolbox/events.h"
#include "spreadsheet/printing.h"
#include "ui/dialogs/messages.h"
#include "ui/pasteboard_types.h"
#include "ui/port_accessors.h"
#include "ui/port_drawing.h"
#include "ui/controls/ribbon_buttons.h"
#include "ui/windows/window_class_base.h"
#include "ui/windows/forwarding_window_kind.h"
#include "ui/windows/window_registry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <string>

namespace {

const RGBColor kLcmBlack{0, 0, 0};
const RGBColor kLcmWhite{65535, 65535, 65535};
constexpr SInt32 kLcmDragThreshold = 8;

SInt16 lcmS16(double v) { return static_cast<SInt16>(std::clamp(v, -32768.0, 32767.0)); }

RGBColor lcmGrey(UInt16 level) { return {level, level, level}; }

RGBColor lcmDarkened(const RGBColor& c, double f)
{
    return {static_cast<UInt16>(c.red * f), static_cast<UInt16>(c.green * f), static_cast<UInt16>(c.blue * f)};
}

RGBColor lcmLightened(const RGBColor& c, double f)
{
    auto up = [f](UInt16 v) { return static_cast<UInt16>(v + (65535 - v) * f); };
    return {up(c.red), up(c.green), up(c.blue)};
}

bool lcmContains(const Rect& r, Point p) { return p.v >= r.top && p.v < r.bottom && p.h >= r.left && p.h < r.right; }

CFRef<CFStringRef> lcmText(const std::string& utf8) { return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(utf8)); }

CFRef<CFStringRef> lcmFromBytes(const std::string& bytes)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithBytes(nullptr, reinterpret_cast<const UInt8*>(bytes.data()),
                                                             CFIndex(bytes.size()), TRANSLATE_v2__Get_ENCODING(), false));
}

CFRef<CFStringRef> lcmNumber(SInt32 n) { return lcmText(std::to_string(n)); }

// "hh:mm:ss:hh".
std::string lcmClockText(double seconds)
{
    const long hundredths = std::lround(std::max(0.0, seconds) * 100);
    char text[32];
    std::snprintf(text, sizeof text, "%02ld:%02ld:%02ld:%02ld", hundredths / 360000, hundredths / 6000 % 60,
                  hundredths / 100 % 60, hundredths % 100);
    return text;
}

std::string lcmNowText()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[64];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

// Drawing in local coordinates (y down) on a context whose user space is y up, height high.
}  // namespace

namespace {

CGTextMetrics lcmMetrics(CFStringRef text, SInt32 size) { return CGTextMeasure(text, CGTextStyle{CGFloat(size)}); }

Point lcmLocalMouse(WindowRef window)
{
    Point mouse{};
    GetGlobalMouse(&mouse);
    Rect bounds{};
    std::ignore = GetWindowBounds(window, kWindowContentRgn, &bounds);
    return {static_cast<SInt16>(mouse.v - bounds.top), static_cast<SInt16>(mouse.h - bounds.left)};
}

}  // namespace

// ---- The title field ----

// The editable title in the ribbon's title box; each edit becomes the matrix's title.
class LcmTitleField final : public NSTextField {
public:
    LcmTitleField(NSRect frame, Live_Code_Matrix_class__* matrix) : NSTextField(frame), matrix_(matrix) {}
    void textDidChange() override
    {
        if (matrix_)
            matrix_->Title_Edited(stringValue());
    }
    void detach() { matrix_ = nullptr; }

private:
    Live_Code_Matrix_class__* matrix_;
};

void Live_Code_Matrix_class__::Title_Edited(CFStringRef title)
{
    title_text = CFRef<CFStringRef>::retain(title ? title : CFSTR(""));
    Draw_Content_();
}

void Live_Code_Matrix_class__::placeTitleField()
{
    NSWindow* host = NSWindow::fromWindowRef(window_ref);
    if (!host)
        return;
    NSView* content = NSWindow_contentView(host);
    if (!content) {
        const NSRect frame = host->contentRectForFrameRect(host->frame());
        const auto view = CFRef<NSView*>::adopt(new NSView(NSMakeRect(0, 0, frame.size.width, frame.size.height)));
        NSWindow_setContentView(host, view.get());
        content = view.get();
    }
    const Rect box = titleBox();
    const double height = content->frame().size.height;
    const NSRect frame = NSMakeRect(box.left + 2 * title_box_inset, height - (box.bottom - title_box_inset),
                                    (box.right - box.left) - 4 * title_box_inset, (box.bottom - box.top) - 2 * title_box_inset);
    if (!title_field_) {
        auto* field = new LcmTitleField(frame, this);
        field->setBezeled(false);
        field->setEditable(true);
        field->setDrawsBackground(false);
        field->setFontSize(12);
        field->setStringValue(title_text ? title_text.get() : CFSTR(""));
        field->setHidden(true);   // shown while the title is being edited
        title_field_ = CFRef<NSTextField*>::adopt(field);
        content->addSubview(field);
    }
    title_field_->setFrame(frame);
}

void Live_Code_Matrix_class__::Focus_Title()
{
    NSWindow* host = NSWindow::fromWindowRef(window_ref);
    if (!host || !title_field_)
        return;
    title_field_->setHidden(false);
    title_field_->selectText(nullptr);
}

void Live_Code_Matrix_class__::Release_Title_Focus()
{
    NSWindow* host = NSWindow::fromWindowRef(window_ref);
    if (!host || !title_field_ || title_field_->isHidden())
        return;
    if (host->firstResponder() == title_field_.get())
        host->makeFirstResponder(nullptr);
    title_field_->setHidden(true);
    Draw_Ribbon();
}

// ---- The window object ----

Live_Code_Matrix_class__::Live_Code_Matrix_class__(bool sliding_bar)
    : sliding_bar_shown(sliding_bar), sliding_bar_height(sliding_bar ? kSlidingBarHeight : 0)
{
    ++g_a_LIVE_CODE_MATRIX_WINDOW_window_exists;
}

Live_Code_Matrix_class__::~Live_Code_Matrix_class__()
{
    if (title_field_) {
        static_cast<LcmTitleField*>(title_field_.get())->detach();
        title_field_->removeFromSuperview();
    }
    Delete_All_BUTTONv4s(buttons);
    if (window_ref)
        WINDOW_LIST_PRV__Dispose_Owned_Window(window_ref);
    if (Time_Line__* linked = timeline())
        linked->Ask_Window(kTimelineChangeRedraw);
}

void Live_Code_Matrix_class__::attachWindow(NSWindow* host)
{
    host->setDelegate(this);
    host->setContentMinSize(NSMakeSize(200, 150 + sliding_bar_height));
    WINDOW_LIST_PRV__Add_Window(window_ref, BASE_CLASS_WINDOW, this, LIVE_CODE_MATRIX_WINDOW);
}

void Live_Code_Matrix_class__::windowWillClose(NSWindow* window)
{
    WINDOW_LIST_PRV__Forget_Closing_Window(window, window_ref);
    delete this;
}

Live_Code_Matrix_class__* Live_Code_Matrix_class__::of(WindowRef window)
{
    Live_Code_Matrix_class__* matrix = nullptr;
    if (windowType_F(window) == LIVE_CODE_MATRIX_WINDOW)
        Get_Window_Object_Ptr(window, &matrix);
    return matrix;
}

std::vector<Live_Code_Matrix_class__*> Live_Code_Matrix_class__::all()
{
    std::vector<Live_Code_Matrix_class__*> found;
    for (NSWindow* window : NSWindow::windows())
        if (Live_Code_Matrix_class__* matrix = of(window->windowRef_()))
            found.push_back(matrix);
    return found;
}

void Live_Code_Matrix_class__::Initialise_Buttons()
{
    Str255 name{};
    Copy_CFString_to_pStr(translatedMessage(CFSTR("Print")).get(), name);
    Rect r{0, 10, 38, 48};
    Define_BUTTONv4_PNG(kPrintButton, name, window_ref, 4, CFSTR("GZ_BUTTON_Printer.png"), r, 20, PSTR("feedback"));
    if (BUTTONv4_Class* button = Get_Buttonv4_Ptr(window_ref, kPrintButton))
        button->show_name = 1;
    const SInt16 background[3] = {SInt16(window_colour.red), SInt16(window_colour.green), SInt16(window_colour.blue)};
    Set_ALL_Button_Text_Background_colour(window_ref, background);
    const std::string source = source_title;
    title_text = lcmText(source + (source.empty() ? "" : ", ") + lcmNowText());
    if (window_ref)
        placeTitleField();
}

// ---- Geometry ----

Rect Live_Code_Matrix_class__::Get_Content_Rect() const
{
    const Rect port = window_ref ? Port_Rect(window_ref) : Rect{0, 0, 700, 650};
    const SInt32 ribbon = kRibbonHeight + sliding_bar_height;
    return BASE_CLASS__Display_Rect(port, ribbon, scrollBarRect(true), scrollBarRect(false));
}

Rect Live_Code_Matrix_class__::scrollBarRect(bool vertical) const
{
    const Rect port = window_ref ? Port_Rect(window_ref) : Rect{0, 0, 700, 650};
    return vertical ? BASE_CLASS__Vertical_Scroll_Bar_Rect(port, kRibbonHeight + sliding_bar_height)
                    : BASE_CLASS__Horizontal_Scroll_Bar_Rect(port);
}

SInt32 Live_Code_Matrix_class__::scrollExtent(bool vertical, SInt32& total) const
{
    const Rect content = Get_Content_Rect();
    total = vertical ? overall_height + top_offset : overall_width;
    return vertical ? content.bottom - content.top : content.right - content.left;
}

void Live_Code_Matrix_class__::Draw_Scroll_Bars()
{
    for (const bool vertical : {true, false}) {
        SInt32 total = 0;
        const SInt32 shown = scrollExtent(vertical, total);
        BASE_CLASS__Draw_Scroll_Bar(window_ref, scrollBarRect(vertical), vertical, shown, total, vertical ? v_scroll : h_scroll);
    }
}

void Live_Code_Matrix_class__::Set_Scroll_Offset(bool vertical, SInt32 offset)
{
    SInt32 total = 0;
    const SInt32 shown = scrollExtent(vertical, total);
    (vertical ? v_scroll : h_scroll) = std::clamp(offset, std::min(0, shown - total), 0);
    Draw_Content_();
    Draw_Scroll_Bars();
}

void Live_Code_Matrix_class__::Handle_Click_In_Scroll_Bar(bool vertical, Point where)
{
    SInt32 total = 0;
    const SInt32 shown = scrollExtent(vertical, total);
    if (total <= shown || shown <= 0)
        return;
    const Rect bar = scrollBarRect(vertical);
    const SInt32 track = vertical ? bar.bottom - bar.top : bar.right - bar.left;
    const SInt32 knob = std::min(track, std::max<SInt32>(12, static_cast<SInt32>(double(track) * shown / total)));
    const SInt32 offset = vertical ? v_scroll : h_scroll;
    const SInt32 knob_start = (vertical ? bar.top : bar.left) +
                              static_cast<SInt32>(double(track - knob) * std::clamp(-offset, 0, total - shown) / (total - shown));
    const SInt32 along = vertical ? where.v : where.h;
    if (along < knob_start || along >= knob_start + knob) {
        Set_Scroll_Offset(vertical, offset + (along < knob_start ? shown : -shown));
        return;
    }
    const WindowRef own = window_ref;
    const double pixels_per_step = track > knob ? double(total - shown) / (track - knob) : 0;
    while (Button_OSX() && of(own) == this) {
        const Point now = lcmLocalMouse(own);
        const SInt32 moved = (vertical ? now.v : now.h) - along;
        const SInt32 wanted = offset - static_cast<SInt32>(moved * pixels_per_step);
        if (wanted != (vertical ? v_scroll : h_scroll))
            Set_Scroll_Offset(vertical, wanted);
    }
}

Rect Live_Code_Matrix_class__::DYNAMIC_LIVE_code_matrix___Get_sliding_bar_Rect() const
{
    if (!sliding_bar_shown)
        return {};
    const Rect port = window_ref ? Port_Rect(window_ref) : Rect{0, 0, 700, 650};
    const SInt32 bottom = kRibbonHeight + sliding_bar_height;
    return {lcmS16(bottom - sliding_bar_height + 3), lcmS16(port.left + 10), lcmS16(bottom - 3), lcmS16(port.right - 10)};
}

double Live_Code_Matrix_class__::DYNAMIC_LIVE_code_matrix___Get_marker_proportion_position_from_Point(Point where) const
{
    const Rect bar = DYNAMIC_LIVE_code_matrix___Get_sliding_bar_Rect();
    const double span = (bar.right - 10) - (bar.left + 10);
    if (!sliding_bar_shown || span <= 0)
        return 0;
    return (where.h - (bar.left + 10)) / span;
}

SInt32 Live_Code_Matrix_class__::DYNAMIC_LIVE_code_matrix___Get_marker_drawing_X_position_from_proportion(double p) const
{
    if (!sliding_bar_shown)
        return 0;
    const Rect bar = DYNAMIC_LIVE_code_matrix___Get_sliding_bar_Rect();
    const SInt32 left = bar.left + marker_inset;
    const SInt32 width = (bar.right - marker_inset) - left;
    return static_cast<SInt32>(left + p * width - 1);
}

SInt32 Live_Code_Matrix_class__::DYNAMIC_LIVE_code_matrix___Get_closest_marker(double proportion) const
{
    if (!sliding_bar_shown)
        return 0;
    const double low = std::min(marker_start, marker_end);
    const double high = std::max(marker_start, marker_end);
    return std::abs(proportion - low) < std::abs(proportion - high) ? 1 : 2;
}

SInt32 Live_Code_Matrix_class__::textWidth(CFStringRef text) const
{
    return static_cast<SInt32>(lcmMetrics(text, font_size).width);
}

SInt32 Live_Code_Matrix_class__::textWidth(const std::string& bytes) const { return textWidth(lcmFromBytes(bytes).get()); }

CFRef<CFStringRef> Live_Code_Matrix_class__::rowName(const LCM_ROW_header_cl__& row) const
{
    return row.name_cf ? CFRef<CFStringRef>::retain(row.name_cf.get()) : lcmFromBytes(row.name);
}

CFRef<CFStringRef> Live_Code_Matrix_class__::columnTitle(SInt32 column) const
{
    std::string title;
    for (const QUALIFIER_cl__& q : columns[static_cast<std::size_t>(column)].qualifiers)
        title += q.text + " ";
    return lcmFromBytes(title);
}

SInt32 Live_Code_Matrix_class__::tableLeft() const { return h_scroll + row_name_width; }

SInt32 Live_Code_Matrix_class__::tableRowsTop(const Rect& content) const
{
    return content.top + top_offset + v_scroll + header_height;
}

// ---- Layout ----

void Live_Code_Matrix_class__::Prepare_matrix_for_drawing()
{
    const CGTextMetrics font = lcmMetrics(CFSTR("0"), font_size);
    const SInt32 line = static_cast<SInt32>(font.ascent - font.descender);
    for (SInt32 c = 0; c < column_count(); ++c) {
        SInt32 width = 0;
        for (const QUALIFIER_cl__& q : columns[static_cast<std::size_t>(c)].qualifiers)
            width += textWidth(CFSTR(" ")) + textWidth(q.text);
        title_width_max = std::max(title_width_max, width);
    }
    if (header_height == 0 || title_width_max == 0)
        header_height = title_width_max + textWidth(CFSTR("00000")) + (sliding_bar_shown ? 3 * line : 0) +
                        (title_shown ? 2 * line : 0);
    if (row_name_width == 0) {
        for (const auto& row : rows)
            row_name_width = std::max(row_name_width, textWidth(rowName(*row).get()));
        row_name_width += textWidth(CFSTR("000"));
    }
    if (row_total_max == 0)
        for (const auto& row : rows)
            row_total_max = std::max(row_total_max, row->row_total);
    columns_width = 0;
    for (LCM_column_header_cl__& column : columns) {
        if (column.width == 0)
            column.width = std::max(static_cast<SInt32>(1.4 * line),
                                    textWidth(lcmNumber(column.column_total).get()) + textWidth(CFSTR("  ")));
        columns_width += column.width;
    }
    row_height = static_cast<SInt32>(1.2 * line);
    rows_height = row_height * row_count();
    const SInt32 height = row_height * (row_count() + 2) + header_height;
    const SInt32 width = columns_width + row_name_width + textWidth(lcmNumber(row_total_max).get()) + textWidth(CFSTR("00"));
    width_changed = width != overall_width;
    height_changed = height != overall_height;
    overall_width = width;
    overall_height = height;
}

// ---- Drawing ----

void Live_Code_Matrix_class__::Update_window()
{
    if (title_field_)
        placeTitleField();
    Draw_Ribbon();
    Draw_Content_();
    Draw_Scroll_Bars();
}

void Live_Code_Matrix_class__::Draw_Ribbon()
{
    if (!core::isMainThread() || !window_ref || !IsValidWindowPtr(window_ref))
        return;
    {
        PortDrawing drawing(window_ref);
        if (!drawing.context())
            return;
        const FlippedCanvas canvas{drawing.context(), drawing.height()};
        const Rect port = Port_Rect(window_ref);
        const SInt32 bottom = kRibbonHeight + sliding_bar_height;
        canvas.fill(0, 0, port.right, bottom, window_colour);
        canvas.line(0, bottom - 2, port.right, bottom - 2, lcmGrey(35000));
        canvas.line(0, bottom - 1, port.right, bottom - 1, kLcmBlack);
        const SInt32 divider = bottom - title_box_margin - sliding_bar_height;
        canvas.line(0, divider, port.right, divider, lcmDarkened(window_colour, 0.8));
        canvas.line(0, divider + 1, port.right, divider + 1, lcmLightened(window_colour, 0.9));
        const Rect box = titleBox();
        canvas.fill(box.left, box.top, box.right, box.bottom, kLcmWhite);
        canvas.stroke(box.left, box.top, box.right, box.bottom, lcmDarkened(window_colour, 0.7), 1, 1);
        if (title_text && (!title_field_ || title_field_->isHidden())) {
            CGContextSaveGState(drawing.context());
            drawing.clip({box.top, static_cast<SInt16>(box.left + title_box_inset), box.bottom,
                          static_cast<SInt16>(box.right - title_box_inset)});
            canvas.text(title_text.get(), box.left + 2 * title_box_inset, box.bottom - 6, kLcmBlack, 12);
            CGContextRestoreGState(drawing.context());
        }
        drawSourceLine(canvas);
        drawSlidingBar(canvas);
    }
    Draw_Button_v4(window_ref, kPrintButton);
}

Rect Live_Code_Matrix_class__::titleBox() const
{
    const Rect port = Port_Rect(window_ref);
    const Rect button = Get_BUTTONv4_Surrounding_Rect(window_ref, kPrintButton);
    const SInt32 top = 5, bottom = kRibbonHeight + sliding_bar_height - 5;
    const SInt32 centre = (top + bottom - sliding_bar_height - title_box_margin) / 2;
    return {lcmS16(centre - 10), lcmS16(button.right + 30), lcmS16(centre + 10), lcmS16(port.right - 30)};
}

void Live_Code_Matrix_class__::drawSourceLine(const FlippedCanvas& canvas)
{
    if (source_window && IsValidWindowPtr(source_window)) {
        CFStringRef title = nullptr;
        if (CopyWindowTitleAsCFString_(source_window, &title) == noErr && title) {
            source_title = CFStringToUTF8(title);
            CFRelease(title);
        }
    }
    const RGBColor ink = lcmDarkened(window_colour, 0.7);
    struct Piece {
        CFRef<CFStringRef> text;
        bool bold;
    };
    std::vector<Piece> pieces{{lcmText("From "), false}, {lcmText(source_title), true}, {lcmText(".   "), true}};
    if (WindowRef timeline_window = linked_timeline; timeline_window && IsValidWindowPtr(timeline_window)) {
        CFStringRef title = nullptr;
        std::ignore = CopyWindowTitleAsCFString_(timeline_window, &title);
        pieces.push_back({lcmText(CFStringToUTF8(translatedMessage(CFSTR("Linked to:")).get()) + " "), false});
        pieces.push_back({CFRef<CFStringRef>::adopt(title), true});
    }
    double width = 0;
    for (const Piece& piece : pieces)
        width += CGTextMeasure(piece.text.get(), CGTextStyle{9, false, piece.bold}).width;
    const Rect port = Port_Rect(window_ref);
    double x = std::max(10.0, (port.right - width) / 2);
    const double baseline = kRibbonHeight + sliding_bar_height - sliding_bar_height - 4 + (sliding_bar_shown ? 0 : -2);
    for (const Piece& piece : pieces)
        x += canvas.text(piece.text.get(), x, baseline, ink, 9, piece.bold);
}

void Live_Code_Matrix_class__::drawSlidingBar(const FlippedCanvas& canvas) const
{
    if (!sliding_bar_shown)
        return;
    const Rect bar = DYNAMIC_LIVE_code_matrix___Get_sliding_bar_Rect();
    const Rect port = Port_Rect(window_ref);
    const SInt32 x0 = DYNAMIC_LIVE_code_matrix___Get_marker_drawing_X_position_from_proportion(std::min(marker_start, marker_end));
    const SInt32 x1 = DYNAMIC_LIVE_code_matrix___Get_marker_drawing_X_position_from_proportion(std::max(marker_start, marker_end));
    canvas.line(0, bar.top, port.right, bar.top, lcmGrey(50000));
    canvas.fill(bar.left + 1, bar.top + 1, bar.right - 1, bar.bottom - 1, lcmLightened(window_colour, 0.4));
    canvas.line(bar.left + 9, bar.bottom - 4, bar.right - 11, bar.bottom - 4, lcmGrey(40000));
    canvas.fill(bar.left + 9, bar.top + 4, bar.right - 10, bar.bottom - 4, lcmGrey(50000));
    canvas.fill(x0 + 1, bar.top + 4, x1, bar.bottom - 4, lcmLightened(window_colour, 0.4));
    const double tip = bar.bottom - 4;
    const double height = bar.bottom - bar.top - 8;
    for (const SInt32 x : {x0, x1}) {
        CGContextSetRGBFillColor(canvas.context, 0, 0, 0, 1);
        CGContextMoveToPoint(canvas.context, x + 0.5, canvas.height - tip);
        CGContextAddLineToPoint(canvas.context, x + 0.5 - height / 2, canvas.height - (tip - height));
        CGContextAddLineToPoint(canvas.context, x + 0.5 + height / 2, canvas.height - (tip - height));
        CGContextClosePath(canvas.context);
        CGContextFillPath(canvas.context);
    }
}

void Live_Code_Matrix_class__::Draw_Content_()
{
    if (!core::isMainThread() || !window_ref || !IsValidWindowPtr(window_ref))
        return;
    if (v_scroll > 0 || h_scroll > 0) {
        matrix::matrixLog(v_scroll > 0 ? "vertical scroll was out of range." : "horizontal scroll was out of range.");
        v_scroll = std::min(v_scroll, 0);
        h_scroll = std::min(h_scroll, 0);
    }
    {
        PortDrawing drawing(window_ref);
        if (!drawing.context())
            return;
        const Rect content = Get_Content_Rect();
        CGContextSaveGState(drawing.context());
        drawing.clip(content);
        const FlippedCanvas canvas{drawing.context(), drawing.height()};
        canvas.fill(content.left, content.top, content.right, content.bottom, kLcmWhite);
        drawTable(canvas, content.top + top_offset + v_scroll, h_scroll);
        drawn_layout_ = drawnLayout();
        drawn_times_ = restrictedTimes();
        if (drag_rect.right > drag_rect.left) {
            const double l = drag_rect.left + h_scroll, t = drag_rect.top + v_scroll;
            const double r = drag_rect.right + h_scroll, b = drag_rect.bottom + v_scroll;
            canvas.fill(l, t, r, b, kLcmBlack, 0.1);
            canvas.stroke(l, t, r, b, kLcmWhite, 0.5, 1);
        }
        CGContextRestoreGState(drawing.context());
    }
    if (width_changed || height_changed) {
        width_changed = height_changed = false;
        Draw_Scroll_Bars();
    }
}

void Live_Code_Matrix_class__::Draw_Content_Rows(const std::vector<char>& recounted)
{
    if (!core::isMainThread() || !window_ref || !IsValidWindowPtr(window_ref))
        return;
    PortDrawing drawing(window_ref);
    if (!drawing.context())
        return;
    const Rect content = Get_Content_Rect();
    const FlippedCanvas canvas{drawing.context(), drawing.height()};
    const SInt32 top = content.top + top_offset + v_scroll;
    const SInt32 rows_top = top + header_height;
    const auto redraw = [&](SInt32 from, SInt32 to, SInt32 only_row) {
        const Rect band{lcmS16(std::max<SInt32>(content.top, from)), content.left,
                        lcmS16(std::min<SInt32>(content.bottom, to)), content.right};
        if (band.bottom <= band.top)
            return;
        CGContextSaveGState(drawing.context());
        drawing.clip(band);
        canvas.fill(band.left, band.top, band.right, band.bottom, kLcmWhite);
        drawTable(canvas, top, h_scroll, only_row);
        CGContextRestoreGState(drawing.context());
    };
    // The restricted times follow the markers and the timeline's length; they stand above the
    // column titles.
    if (restrictedTimes() != drawn_times_) {
        const CGTextMetrics font = lcmMetrics(CFSTR("0"), font_size);
        const double line = font.ascent - font.descender;
        redraw(top, top + 30 + static_cast<SInt32>((title_shown ? 2 : 0) * line - font.descender) + 1, kTimesBand);
        drawn_times_ = restrictedTimes();
    }
    // Each recounted row, then the column totals below the last row.
    for (SInt32 r = 0; r <= row_count(); ++r)
        if (r == row_count() || recounted[static_cast<std::size_t>(r)])
            redraw(rows_top + r * row_height, rows_top + (r + 1) * row_height, r);
}

void Live_Code_Matrix_class__::DYNAMIC_LIVE_code_matrix___Draw_full_sliding_bar()
{
    if (!sliding_bar_shown || !core::isMainThread() || !window_ref || !IsValidWindowPtr(window_ref))
        return;
    PortDrawing drawing(window_ref);
    if (drawing.context())
        drawSlidingBar(FlippedCanvas{drawing.context(), drawing.height()});
}

std::pair<double, double> Live_Code_Matrix_class__::restrictedTimes() const
{
    return {std::min(marker_start, marker_end) * last_duration, std::max(marker_start, marker_end) * last_duration};
}

Live_Code_Matrix_class__::DrawnLayout Live_Code_Matrix_class__::drawnLayout() const
{
    DrawnLayout layout{overall_width,
                       overall_height,
                       header_height,
                       row_name_width,
                       textWidth(lcmNumber(row_total_max).get()),
                       v_scroll,
                       h_scroll,
                       {}};
    for (const LCM_column_header_cl__& column : columns)
        layout.column_widths.push_back(column.width);
    return layout;
}

void Live_Code_Matrix_class__::drawTable(const FlippedCanvas& canvas, SInt32 top, SInt32 left_offset, SInt32 only_row)
{
    const CGTextMetrics font = lcmMetrics(CFSTR("0"), font_size);
    const double line = font.ascent - font.descender;
    const double size = font_size;
    const bool whole = only_row == kAllRows;
    const bool times = whole || only_row == kTimesBand;
    // Title and restricted times.
    double baseline = top + 30;
    if (times && title_shown && title_text) {
        canvas.text(title_text.get(), 20, baseline, kLcmBlack, size);
        baseline += 2 * line;
    }
    if (times && sliding_bar_shown) {
        if (Time_Line__* linked = timeline())
            last_duration = Timeline_Duration(*linked);
        const auto [start, end] = restrictedTimes();
        const double x = 20 + canvas.text(lcmText(lcmClockText(start) + " - " + lcmClockText(end) + "     ").get(), 20, baseline, kLcmBlack, size);
        canvas.text(lcmText(lcmClockText(end - start)).get(), x, baseline, kLcmBlack, size, true);
    }
    if (only_row == kTimesBand)
        return;
    const double left = left_offset + row_name_width;
    const double rows_top = top + header_height;
    const double zero = textWidth(CFSTR("0"));
    const double half_space = textWidth(CFSTR(" ")) / 2.0;
    // Column headers.
    double x = left;
    for (SInt32 c = 0; c < column_count(); ++c) {
        if (whole)
            canvas.upward(columnTitle(c).get(), x + 2 + font.ascent, rows_top - zero, kLcmBlack, size);
        x += columns[static_cast<std::size_t>(c)].width;
    }
    const double right = x;
    const double bottom = rows_top + row_height * row_count();
    // Grid.
    canvas.line(left, rows_top, left, bottom, kLcmBlack, 0.3);
    x = left;
    for (const LCM_column_header_cl__& column : columns) {
        x += column.width;
        canvas.line(x, rows_top, x, bottom, kLcmBlack, 0.3);
    }
    for (SInt32 r = 0; r <= row_count(); ++r)
        canvas.line(left, rows_top + r * row_height, right, rows_top + r * row_height, kLcmBlack, 0.3);
    // Cells, totals and names.
    const double totals_right = right + textWidth(lcmNumber(row_total_max).get()) + zero - half_space;
    const double text_drop = (row_height + font.ascent + font.descender) / 2.0;
    for (SInt32 r = 0; r < row_count(); ++r) {
        if (!whole && r != only_row)
            continue;
        const LCM_ROW_header_cl__& row = *rows[static_cast<std::size_t>(r)];
        const double y = rows_top + r * row_height;
        const bool dark = SInt32(row.colour.red) + row.colour.green + row.colour.blue <= 89'999;
        x = left;
        for (SInt32 c = 0; c < column_count(); ++c) {
            const CELL_cl__& cell = row.cells[static_cast<std::size_t>(c)];
            const double w = columns[static_cast<std::size_t>(c)].width;
            if (cell.count > 0) {
                canvas.fill(x + 1, y + 1, x + w - 1, y + row_height - 1, row.colour);
                const CFRef<CFStringRef> count = lcmNumber(cell.count);
                canvas.text(count.get(), x + w - half_space - textWidth(count.get()), y + text_drop, dark ? kLcmWhite : kLcmBlack, size);
            }
            if (cell.selected)
                canvas.stroke(x, y, x + w + 1, y + row_height + 1, {30000, 0, 0}, 0.5, 2);
            x += w;
        }
        const CFRef<CFStringRef> total = lcmNumber(row.row_total);
        canvas.text(total.get(), totals_right - textWidth(total.get()), y + text_drop, kLcmBlack, size);
        const CFRef<CFStringRef> name = rowName(row);
        canvas.text(name.get(), left - zero - textWidth(name.get()), y + text_drop, kLcmBlack, size);
    }
    if (!whole && only_row != row_count())
        return;
    x = left;
    for (const LCM_column_header_cl__& column : columns) {
        const CFRef<CFStringRef> total = lcmNumber(column.column_total);
        canvas.text(total.get(), x + column.width - half_space - textWidth(total.get()), bottom + text_drop, kLcmBlack, size);
        x += column.width;
    }
}

// ---- Mouse ----

void Live_Code_Matrix_class__::Get_Matrix_Cell_Point_is_in(Point where, SInt32& column, SInt32& row) const
{
    const Rect content = Get_Content_Rect();
    const SInt32 left = tableLeft();
    column = -99;
    row = -10;
    if (where.h < left) {
        column = -1;
    } else {
        SInt32 x = left;
        for (SInt32 c = 0; c < column_count(); ++c) {
            const SInt32 right = x + columns[static_cast<std::size_t>(c)].width;
            if (x <= where.h && where.h <= right) {
                column = c;
                break;
            }
            x = right;
        }
        if (column == -99 && where.h <= h_scroll + overall_width)
            column = column_count();
    }
    if (row_height > 0)
        row = static_cast<SInt32>(std::floor(double(where.v - tableRowsTop(content)) / row_height));
}


bool Live_Code_Matrix_class__::Do_Drag_Select(Point start)
{
    drag_rect = {};
    Draw_Content_();
    bool dragging = false;
    const WindowRef own = window_ref;
    while (Button_OSX() && of(own) == this) {
        const Point now = lcmLocalMouse(own);
        if (!dragging && std::abs(now.h - start.h) + std::abs(now.v - start.v) < kLcmDragThreshold)
            continue;
        dragging = true;
        drag_rect = {lcmS16(std::min(start.v, now.v) - v_scroll), lcmS16(std::min(start.h, now.h) - h_scroll),
                     lcmS16(std::max(start.v, now.v) - v_scroll), lcmS16(std::max(start.h, now.h) - h_scroll)};
        Draw_Content_();
    }
    if (of(own) == this)
        Draw_Content_();
    return dragging;
}

void Live_Code_Matrix_class__::Handle_Click_in_Display_Area(Point where, UInt32 modifiers, SInt32 clicks)
{
    Release_Title_Focus();
    if (modifiers & optionKey) {
        Select_All_Instances_in_TL_between_time_restriction_Markers(1);
        return;
    }
    if (modifiers & controlKey) {
        Do_Popup_Menu();
        return;
    }
    const bool extend = modifiers & shiftKey;
    if (!extend)
        Clear_All_Cell_Selections();
    if (window_ref && Button_OSX() && Do_Drag_Select(where))
        return;
    SInt32 column = 0, row = 0;
    Get_Matrix_Cell_Point_is_in(where, column, row);
    if (!extend)
        Clear_All_Cell_Selections();
    SInt32 whole_row = -1;
    if (column >= 0 && column < column_count()) {
        const SInt32 header_reach = title_width_max + textWidth(CFSTR("00"));
        if (row >= 0 && row < row_count())
            CELL_SELECTION__Set(column, row, 1);
        else if (row == row_count() || (row < 0 && where.v >= tableRowsTop(Get_Content_Rect()) - header_reach))
            Set_Cell_Selection_for_Whole_COLUMN(column, 1);
    } else if ((column == -1 || column == column_count()) && row >= 0 && row < row_count()) {
        Set_Cell_Selection_for_Whole_ROW(row, 1);
        whole_row = row;
    }
    Draw_Content_();
    Select_Instances_in_Timeline_to_match_SELECTED_CELLS(whole_row);
    if (clicks < 2)
        return;
    Time_Line__* linked = timeline();
    if (linked && linked->is_capturing())
        Create_Movie_From__All_Selected_Instances_During_capture(*linked);
    else if (linked && linked->Get_Number_Of_Selected_Instances() > 0)
        linked->Handle_Click_in_MAKE_MOVIE_button(CFSTR("matrix"));
}

void Live_Code_Matrix_class__::DYNAMIC_LIVE_code_matrix___Move_marker(SInt32 marker, double proportion, UInt32 modifiers)
{
    proportion = std::clamp(proportion, 0.0, 1.0);
    (marker == 1 ? marker_start : marker_end) = proportion;
    Clear_Column_Widths_After_Values_Added();
    Reallocate_ROW_MEMORY_if_Required();
    Update_statistics_ALL();
    Draw_Ribbon();
    Time_Line__* linked = timeline();
    if (!linked)
        return;
    if (modifiers & cmdKey)
        DYNAMIC_LIVE_code_matrix___Set_position_of_Linked_Timeline_CURSOR_to_proportion(proportion);
    if (modifiers & optionKey)
        Select_All_Instances_in_TL_between_time_restriction_Markers(0);
    const double duration = Timeline_Duration(*linked);
    linked->set_strip_marker_black_1(std::min(marker_start, marker_end) * duration);
    linked->set_strip_marker_red_1(linked->strip_marker_black_1());
    linked->set_strip_marker_black_2(std::max(marker_start, marker_end) * duration);
    linked->set_strip_marker_red_2(linked->strip_marker_black_2());
    linked->Ask_Window(kTimelineChangeRedraw);
}

void Live_Code_Matrix_class__::DYNAMIC_LIVE_code_matrix___Set_position_of_Linked_Timeline_CURSOR_to_proportion(double proportion)
{
    Time_Line__* linked = timeline();
    if (!sliding_bar_shown || !linked || linked->is_capturing())
        return;
    const double time = std::clamp(proportion, 0.0, 1.0) * Timeline_Duration(*linked);
    double start = 0, play = 0, end = 0;
    linked->Get_Movie_Times(start, play, end);
    const bool moved = time < start || time > end;
    if (time < start)
        start = time;
    else if (time > end)
        end = time;
    play = time;
    linked->Set_Movie_Times(start, play, end, 0);
    if (moved)
        linked->Ask_Window(kTimelineChangeRedraw);
    else
        linked->PLAY_HEAD__Draw_TIME_bar_with_Times();
}

void Live_Code_Matrix_class__::handleSlidingBarClick(Point where, UInt32 modifiers)
{
    if (marker_start > marker_end)
        std::swap(marker_start, marker_end);
    const SInt32 marker =
        DYNAMIC_LIVE_code_matrix___Get_closest_marker(DYNAMIC_LIVE_code_matrix___Get_marker_proportion_position_from_Point(where));
    Point last = where;
    DYNAMIC_LIVE_code_matrix___Move_marker(marker, DYNAMIC_LIVE_code_matrix___Get_marker_proportion_position_from_Point(where),
                                           modifiers);
    const WindowRef own = window_ref;
    while (Button_OSX() && of(own) == this) {
        const Point now = lcmLocalMouse(own);
        if (now.h == last.h)
            continue;
        last = now;
        DYNAMIC_LIVE_code_matrix___Move_marker(marker, DYNAMIC_LIVE_code_matrix___Get_marker_proportion_position_from_Point(now),
                                               modifiers);
    }
    if (of(own) == this)
        DYNAMIC_LIVE_code_matrix___Move_marker(marker, DYNAMIC_LIVE_code_matrix___Get_marker_proportion_position_from_Point(last),
                                               modifiers);
}

SInt32 Live_Code_Matrix_class__::Handle_Click_In_Ribbon(Point where, UInt32 modifiers)
{
    if (lcmContains(titleBox(), where)) {
        Focus_Title();
        return 0;
    }
    Release_Title_Focus();
    if (sliding_bar_shown && lcmContains(DYNAMIC_LIVE_code_matrix___Get_sliding_bar_Rect(), where)) {
        handleSlidingBarClick(where, modifiers);
        return 0;
    }
    if (Does_Button_Exist(window_ref, kPrintButton) && lcmContains(Get_BUTTONv4_Surrounding_Rect(window_ref, kPrintButton), where))
    {
        if (Handle_Processes_while_Button_pressed_for_Buttonv4(window_ref, kPrintButton) == kPrintButton)
            DoMenu_Do_Print();
        return 0;
    }
    return 0;
}

void Live_Code_Matrix_class__::Do_Popup_Menu()
{
    const CFRef<CFStringRef> copy = translatedMessage(CFSTR("Copy table as text"));
    const CFRef<CFStringRef> make = translatedMessage(CFSTR("Make Timeline row from selected cells"));
    const SInt32 choice = Organiser_Popup_Choice({{copy.get(), true, false}, {make.get(), true, false}});
    if (choice == 1)
        Copy_Matrix_as_Text();
    else if (choice == 2)
        Make_Timeline_row_from_selected_cells();
}

// ---- Copy as a picture ----

Rect Live_Code_Matrix_class__::Picture_Area() const
{
    if (drag_rect.right > drag_rect.left && drag_rect.bottom > drag_rect.top)
        return drag_rect;
    const Rect content = Get_Content_Rect();
    return {content.top, 0, lcmS16(content.top + std::max<SInt32>(content.bottom - content.top, overall_height + top_offset)),
            lcmS16(std::max<SInt32>(content.right - content.left, overall_width))};
}

SInt32 Live_Code_Matrix_class__::Do_Copy()
{
    const Rect area = Picture_Area();
    const SInt32 width = area.right - area.left, height = area.bottom - area.top;
    CGContextRef context = width > 0 && height > 0 ? CGBitmapContextCreate(std::size_t(width), std::size_t(height)) : nullptr;
    if (!context)
        return -1;
    const FlippedCanvas canvas{context, CGFloat(height)};
    canvas.fill(0, 0, width, height, kLcmWhite);
    drawTable(canvas, Get_Content_Rect().top + top_offset - area.top, -area.left);
    if (!PASTE_BOARD___Put_Bitmap_as_PNG(context))
        return -1;
    Update_window();
    return 0;
}

// ---- Printing ----

void Live_Code_Matrix_class__::Print_Page(CGContext* context, double width, double height)
{
    Prepare_matrix_for_drawing();
    const double needed_width = overall_width + 40;
    const double needed_height = overall_height + 60;
    const double scale = std::min({1.0, width / needed_width, height / needed_height});
    CGContextSaveGState(context);
    CGContextScaleCTM(context, scale, scale);
    drawTable(FlippedCanvas{context, height / scale}, 10, 20);
    CGContextRestoreGState(context);
}

namespace {

// The table on one page of the print rectangle, scaled down to fit.
void printLiveMatrixPage(WindowRef window, UInt32, CGContext* context, const PMRect& print_rect, const PMRect& paper)
{
    Live_Code_Matrix_class__* matrix = Live_Code_Matrix_class__::of(window);
    if (!matrix)
        return;
    CGContextSaveGState(context);
    CGContextTranslateCTM(context, print_rect.left - paper.left, paper.bottom - print_rect.bottom);
    matrix->Print_Page(context, print_rect.right - print_rect.left, print_rect.bottom - print_rect.top);
    CGContextRestoreGState(context);
}

}  // namespace

// ---- Events ----

namespace {

class LiveCodeMatrixWindowKind : public ForwardingWindowKind<Live_Code_Matrix_class__> {
public:
    bool printsPages() override { return true; }
    void printPage(WindowRef window, UInt32 page, CGContext* context, const PMRect& printRect, const PMRect& paper) override
    {
        printLiveMatrixPage(window, page, context, printRect, paper);
    }
    bool contentClick(WindowRef window, Point where, UInt16 modifiers) override
    {
        Live_Code_Matrix_class__* matrix = object(window);
        if (!matrix)
            return true;
        const WindowKindClick click = WINDOW__Local_Click(window, where, modifiers);
        for (const bool vertical : {true, false})
            if (lcmContains(matrix->scrollBarRect(vertical), click.where)) {
                matrix->Handle_Click_In_Scroll_Bar(vertical, click.where);
                return true;
            }
        if (click.where.v < matrix->Get_Content_Rect().top)
            matrix->Handle_Click_In_Ribbon(click.where, click.modifiers);
        else
            matrix->Handle_Click_in_Display_Area(click.where, click.modifiers, static_cast<SInt32>(click.clicks));
        return true;
    }
};

}  // namespace

void Live_Code_Matrix_register_window_kind()
{
    WINDOW__Register_Kind(LIVE_CODE_MATRIX_WINDOW, std::make_unique<LiveCodeMatrixWindowKind>());
}
