// Drawing of an organiser window: the ribbon, the rows (surround, number, tick box, icon, title)
// and their content by kind, and the clip cells with their numbers, labels and free texts.
#include "core/error_log.h"
#include "core/main_thread.h"
#include "core/pictures.h"
#include "core/row_colours.h"
#include "core/text/translation.h"
#include "organiser_layout.h"
#include "organiser_window.h"
#include "platform/appkit/image.h"
#include "model/timeline/label_paths.h"
#include "ui/drawing_helpers.h"
#include "ui/port_drawing.h"
#include "ui/processes.h"
#include "ui/controls/ribbon_buttons.h"
#include "ui/windows/window_class_base.h"

#include <algorithm>
#include <string>

namespace {

constexpr CGFloat kTextSize = 10;
const RGBColor kBlack{0, 0, 0};
const RGBColor kWhite{65535, 65535, 65535};
const RGBColor kGreen{0, 40000, 0};
const RGBColor kBlue{0, 0, 65535};
const RGBColor kRowNumberGrey{49367, 49367, 49367};

CGTextMetrics metrics(CFStringRef text)
{
    return CGTextMeasure(text, CGTextStyle{kTextSize});
}

CFRef<CFStringRef> utf8(const std::string& text)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
}

// The free text on one line: CR and LF become spaces.
CFRef<CFStringRef> oneLine(CFStringRef text, CFIndex characters)
{
    std::string line = CFStringToUTF8(text);
    std::replace(line.begin(), line.end(), '\r', ' ');
    std::replace(line.begin(), line.end(), '\n', ' ');
    CFRef<CFStringRef> whole = utf8(line);
    const CFIndex length = CFStringGetLength(whole.get());
    if (characters >= length)
        return whole;
    return CFRef<CFStringRef>::adopt(CFStringCreateWithSubstring(nullptr, whole.get(), CFRangeMake(0, characters)));
}

// Draws the PNG bytes scaled into the rectangle; nothing when they are no PNG image.
void drawPicture(CGContextRef context, const std::vector<UInt8>& png, CGRect rect)
{
    PicHandle picture = NewPictureFromBytes(std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
    CG__Draw_Picture_as_CGImage__v2__707(picture, context, rect);
    KillPicture(picture);
}

}  // namespace

// ---- Whole window ----

void Movie_Organiser_Window__::Update_Window()
{
    Draw_Ribbon();
    Draw_Content_();
}

void Movie_Organiser_Window__::Draw_Ribbon()
{
    if (!core::isMainThread() || !IsValidWindowPtr(c_window))
        return;
    {
        PortDrawing drawing(c_window);
        if (!drawing.context())
            return;
        const Rect ribbon = Get_Rect_Ribbon();
        drawing.paint(ribbon, ribbon_colour);
        drawing.paint({static_cast<SInt16>(ribbon.bottom - 1), ribbon.left, ribbon.bottom, ribbon.right}, kBlack);
        for (const Organiser_Check_Box* box :
             {&c_check_box_titles, &c_check_box_instance_notes, &c_check_box_static_text, &c_check_box_overlay_text}) {
            if (!box->visible)
                continue;
            drawing.paint(box->rect, kWhite);
            drawing.frame(box->rect, kBlack);
            if (box->value) {
                const Rect& b = box->rect;
                drawing.line(static_cast<SInt16>(b.left + 2), static_cast<SInt16>((b.top + b.bottom) / 2),
                             static_cast<SInt16>((b.left + b.right) / 2 - 1), static_cast<SInt16>(b.bottom - 3), kBlack, 2);
                drawing.line(static_cast<SInt16>((b.left + b.right) / 2 - 1), static_cast<SInt16>(b.bottom - 3),
                             static_cast<SInt16>(b.right - 2), static_cast<SInt16>(b.top + 2), kBlack, 2);
            }
            const CFRef<CFStringRef> title = CFRef<CFStringRef>::adopt(TRANSLATE_v2__MESSAGE(box->title));
            drawing.text(title.get(), box->rect.right + 5, box->rect.bottom - 2, kBlack, kTextSize, false);
        }
    }
    for (SInt32 n = MOVIE_ORGANISER_BUTTON_MAKE_MOVIE; n <= MOVIE_ORGANISER_BUTTON_FENWY; ++n)
        Draw_Button_v4(c_window, n);
}

void Movie_Organiser_Window__::Draw_Content_()
{
    if (!core::isMainThread() || c_drawing_suspended || !IsValidWindowPtr(c_window))
        return;
    Recalculate_row___Tops_Numbers();
    const Rect content = Get_Content_Display_Rect();
    PortDrawing drawing(c_window);
    if (!drawing.context())
        return;
    CGContextSaveGState(drawing.context());
    drawing.clip(content);
    drawing.paint(content, list_background);
    Draw_All__Rows_In_View(drawing);
    if (c_Draw_drag_hilite) {
        CGContextSetRGBStrokeColor(drawing.context(), g_Theme_Color_Normal.red / 65535.0,
                                   g_Theme_Color_Normal.green / 65535.0, g_Theme_Color_Normal.blue / 65535.0, 0.35);
        CGContextSetLineWidth(drawing.context(), 3);
        CGContextStrokeRect(drawing.context(), drawing.cgRect(Organiser_Inset(content, 1)));
    }
    Draw_Content_Window_Selected(drawing);
    CGContextRestoreGState(drawing.context());
}

void Movie_Organiser_Window__::Draw_Content_Window_Selected(const PortDrawing& drawing) const
{
    if (c_selected)
        Draw_Selected_Window_Frame(drawing, Get_Content_Display_Rect());
}

void Movie_Organiser_Window__::Draw_Row__(SInt32 row)
{
    const Rect r = Get_Row_Rect(row);
    if (r.bottom <= r.top)
        return;
    PortDrawing drawing(c_window);
    if (!drawing.context())
        return;
    CGContextSaveGState(drawing.context());
    drawing.clip(Get_Content_Display_Rect());
    Draw_Common_Row_surrounds_and_content(drawing, row);
    Draw_Custom_Row_Content(drawing, row);
    CGContextRestoreGState(drawing.context());
}

// ---- Rows ----

SInt32 Movie_Organiser_Window__::Draw_Common_Row_surrounds_and_content(const PortDrawing& drawing, SInt32 row)
{
    const ROW_movie_organiser* r = Get_Row(row);
    if (!r) {
        Bug(CFSTR("row - Draw_Common_Row_surrounds_and_content"));
        return -1;
    }
    if (!r->visible)
        return 0;
    const Rect rect = Get_Row_Rect(row);
    const bool selected = r->selected != 0;
    const RGBColor colour = Row_Colour(row);
    const Rect fill{rect.top, rect.left, static_cast<SInt16>(rect.bottom + 1), rect.right};
    drawing.paint(fill, Organiser_Darker(selected ? 0.8 : 0.95, colour));
    if (selected)
        drawing.frame(fill, Organiser_Darker(0.6, colour));
    const RGBColor lines = selected ? Organiser_Darker(0.8, c_RGB_row_lines) : c_RGB_row_lines;
    drawing.line(rect.left, rect.top, static_cast<SInt16>(rect.right - 1), rect.top, lines);
    drawing.line(rect.left, rect.bottom, static_cast<SInt16>(rect.right - 1), rect.bottom, lines);
    const auto separator = static_cast<SInt16>(Separator_X());
    drawing.line(separator, static_cast<SInt16>(rect.top + 1), separator, static_cast<SInt16>(rect.bottom - 1), lines);

    const Rect number = Get_Row_NUMBER_Rect(row);
    const RGBColor grey = selected ? Organiser_Darker(0.7, kRowNumberGrey) : kRowNumberGrey;
    drawing.paint({static_cast<SInt16>(number.top + 1), number.left, number.bottom, number.right}, grey);
    const RGBColor edge = Organiser_Darker(0.7, grey);
    drawing.line(static_cast<SInt16>(number.right - 1), static_cast<SInt16>(rect.top + 1),
                 static_cast<SInt16>(number.right - 1), static_cast<SInt16>(rect.bottom - 1), edge);
    drawing.line(0, rect.top, static_cast<SInt16>(number.right - 1), rect.top, edge);
    drawing.line(0, rect.bottom, static_cast<SInt16>(number.right - 1), rect.bottom, edge);
    drawing.line(0, static_cast<SInt16>(rect.top + 1), static_cast<SInt16>(number.right - 2),
                 static_cast<SInt16>(rect.top + 1), selected ? Organiser_Darker(0.5, grey) : Organiser_Lighter(0.2, grey));

    const CFRef<CFStringRef> text = utf8(std::to_string(row));
    const CGTextMetrics m = metrics(text.get());
    const double baseline = rect.top + (rect.bottom - rect.top - m.height) / 2 + m.height - 2;
    drawing.text(text.get(), number.left + (number.right - number.left - m.width) / 2, baseline,
                 selected ? kWhite : kBlack, kTextSize, false);
    return 0;
}

void Movie_Organiser_Window__::Draw_Custom_Row_Content(const PortDrawing& drawing, SInt32 row)
{
    const ROW_movie_organiser* r = Get_Row(row);
    if (!r || !r->visible)
        return;
    CGContextRef context = drawing.context();
    const Rect rect = Get_Row_Rect(row);
    const bool selected = r->selected != 0;
    const SInt32 separator = Separator_X();
    const auto rhs = static_cast<SInt16>(separator + c_title_list_width);
    drawing.line(rhs, static_cast<SInt16>(rect.top + 1), rhs, static_cast<SInt16>(rect.bottom - 1),
                 selected ? kWhite : c_RGB_row_lines);

    CGContextSaveGState(context);
    drawing.clip(Get_Row_TITLE_Rect(row));
    const CFRef<CFMutableStringRef> name = CFRef<CFMutableStringRef>::adopt(Get_Row_Name_cfStr(row));
    const CGTextMetrics m = metrics(CFSTR("0"));
    const double baseline = (rect.top + rect.bottom) / 2.0 - m.descender + 2;
    const RGBColor titleColour = selected ? kWhite : (Is_Row_Colour_Dark(row) ? RGBColor{45000, 45000, 45000} : kBlack);
    drawing.text(name ? name.get() : CFSTR(""), separator + m.width, baseline, titleColour, kTextSize, false);
    CGContextRestoreGState(context);

    CGContextSaveGState(context);
    drawing.clip({rect.top, rhs, rect.bottom, rect.right});
    switch (r->c_row_type) {
    case MOVIE_ORGANISER_ROW_TYPE__PICTURE:
    case MOVIE_ORGANISER_ROW_TYPE__DRAWING: {
        const Rect pict = Get_Main_Pict_Rect_for_Pict_Row(row);
        if (r->c_pict_selected) {
            CGContextSetRGBStrokeColor(context, 0, 0, 1, 1);
            CGContextSetLineWidth(context, 2);
            CGContextStrokeRect(context, drawing.cgRect(Organiser_Inset(pict, -3)));
        } else {
            drawing.frame(Organiser_Inset(pict, -1), kBlack);
        }
        drawing.paint(pict, kWhite);
        if (!r->c_row_PicHandle.empty())
            drawPicture(context, r->c_row_PicHandle, drawing.cgRect(pict));
        break;
    }
    case MOVIE_ORGANISER_ROW_TYPE__AUDIO: {
        Draw_Sound_Row_Button(drawing, row, 660, false);
        Draw_Sound_Row_Button(drawing, row, 1632, false);
        const CFRef<CFStringRef> file = CFRef<CFStringRef>::adopt(
            CFStringCreateWithPascalString(nullptr, r->c_audio_FSSpec.name, kCFStringEncodingMacRoman));
        drawing.text(file.get(), rhs + 90, baseline, kBlack, kTextSize, false);
        break;
    }
    default: {
        std::vector<Rect> rects;
        Get_Instance_Rects_for_row(row, rects);
        for (size_t i = 1; i < rects.size(); ++i)
            Draw_Instance_contents(drawing, row, static_cast<SInt32>(i), rects[i]);
        break;
    }
    }
    CGContextRestoreGState(context);

    CGContextSaveGState(context);
    drawing.clip(rect);
    Draw_Row_Tick_Box(drawing, row);
    Draw_Row_Icon(drawing, row);
    CGContextRestoreGState(context);
}

void Movie_Organiser_Window__::Draw_Row_Tick_Box(const PortDrawing& drawing, SInt32 row)
{
    const ROW_movie_organiser* r = Get_Row(row);
    const Rect box = Get_Row_Tick_Box_Rect(row);
    if (!r || box.right <= box.left)
        return;
    RGBColor palette{};
    Get_RTC_Button_or_TiLi_row_Color_by_Number(r->c_row_colour_index, palette);
    const bool selected = r->selected != 0;
    drawing.frame(box, selected ? Organiser_Lighter(0.8, palette) : Organiser_Darker(0.8, palette));
    if (!r->c_ticked)
        return;
    const RGBColor mark = selected ? kWhite : kBlack;
    const auto middle = static_cast<SInt16>((box.top + box.bottom) / 2);
    const auto centre = static_cast<SInt16>((box.left + box.right) / 2);
    for (SInt16 dv = 0; dv <= 1; ++dv) {
        drawing.line(static_cast<SInt16>(box.left + 2), static_cast<SInt16>(middle + dv), static_cast<SInt16>(centre - 1),
                     static_cast<SInt16>(box.bottom - 3 + dv), mark);
        drawing.line(static_cast<SInt16>(centre - 1), static_cast<SInt16>(box.bottom - 3 + dv),
                     static_cast<SInt16>(box.right - 1), static_cast<SInt16>(box.top + 2 + dv), mark);
    }
}

void Movie_Organiser_Window__::Draw_Row_Icon(const PortDrawing& drawing, SInt32 row)
{
    const ROW_movie_organiser* r = Get_Row(row);
    const Rect icon = Get_Row_Sorter_button_Rect(row);
    if (!r || icon.right <= icon.left)
        return;
    switch (r->c_row_type) {
    case MOVIE_ORGANISER_ROW_TYPE__PICTURE:
    case MOVIE_ORGANISER_ROW_TYPE__DRAWING: c_row_icon_picture_number = 650; break;
    case MOVIE_ORGANISER_ROW_TYPE__AUDIO: c_row_icon_picture_number = 655; break;
    default:
        c_row_icon_picture_number = r->c_linked_ROW_SORTER_WPtr ? 642 : (r->Nu_Instances() > 0 ? 641 : 640);
        break;
    }
    const RGBColor ink{20000, 20000, 20000};
    switch (c_row_icon_picture_number) {
    case 640: drawing.frame(icon, ink); break;
    case 641:
    case 642:
        drawing.frame(icon, ink);
        for (SInt16 x = static_cast<SInt16>(icon.left + 2); x + 2 < icon.right; x = static_cast<SInt16>(x + 4))
            drawing.paint({static_cast<SInt16>(icon.top + 3), x, static_cast<SInt16>(icon.bottom - 3),
                           static_cast<SInt16>(x + 3)},
                          c_row_icon_picture_number == 642 ? kBlue : ink);
        break;
    case 650:
        drawing.frame(icon, ink);
        drawing.paint(Organiser_Inset(icon, 3), RGBColor{30000, 40000, 60000});
        break;
    default:
        drawing.paint({static_cast<SInt16>(icon.top + 4), static_cast<SInt16>(icon.left + 2),
                       static_cast<SInt16>(icon.bottom - 4), static_cast<SInt16>(icon.left + 5)},
                      ink);
        drawing.line(static_cast<SInt16>(icon.left + 5), static_cast<SInt16>(icon.top + 4),
                     static_cast<SInt16>(icon.right - 3), icon.top, ink);
        drawing.line(static_cast<SInt16>(icon.left + 5), static_cast<SInt16>(icon.bottom - 4),
                     static_cast<SInt16>(icon.right - 3), static_cast<SInt16>(icon.bottom - 1), ink);
        break;
    }
}

void Movie_Organiser_Window__::Draw_Sound_Row_Button(const PortDrawing& drawing, SInt32 row, SInt32 picture, bool dimmed)
{
    const Rect button = picture == 660 ? Get_Play_Button_Rect(row) : Get_LINK_Sound_File_Button_Rect(row);
    if (button.right <= button.left)
        return;
    const RGBColor ink = dimmed ? RGBColor{40000, 40000, 40000} : RGBColor{20000, 20000, 20000};
    drawing.paint(button, kWhite);
    drawing.frame(button, ink);
    CGContextRef context = drawing.context();
    const CGRect inner = drawing.cgRect(Organiser_Inset(button, 4));
    CGContextSetRGBFillColor(context, ink.red / 65535.0, ink.green / 65535.0, ink.blue / 65535.0, 1);
    CGContextSetRGBStrokeColor(context, ink.red / 65535.0, ink.green / 65535.0, ink.blue / 65535.0, 1);
    const CGFloat left = inner.origin.x, bottom = inner.origin.y;
    const CGFloat width = inner.size.width, height = inner.size.height;
    if (picture == 660) {   // play: a triangle pointing right
        CGContextBeginPath(context);
        CGContextMoveToPoint(context, left, bottom);
        CGContextAddLineToPoint(context, left + width, bottom + height / 2);
        CGContextAddLineToPoint(context, left, bottom + height);
        CGContextClosePath(context);
        CGContextFillPath(context);
    } else {   // link: two rings of a chain
        CGContextSetLineWidth(context, 1.5);
        CGContextBeginPath(context);
        CGContextAddEllipseInRect(context, CGRectMake(left, bottom, width * 0.6, height * 0.6));
        CGContextAddEllipseInRect(context, CGRectMake(left + width * 0.4, bottom + height * 0.4, width * 0.6, height * 0.6));
        CGContextStrokePath(context);
    }
}

// ---- Clips ----

void Movie_Organiser_Window__::Draw_All_Instances_In_Row(SInt32 row)
{
    std::vector<Rect> rects;
    if (Get_Instance_Rects_for_row(row, rects) != 0)
        return;
    PortDrawing drawing(c_window);
    if (!drawing.context())
        return;
    CGContextSaveGState(drawing.context());
    drawing.clip(Get_Content_Display_Rect());
    for (size_t i = 1; i < rects.size(); ++i)
        Draw_Instance_contents(drawing, row, static_cast<SInt32>(i), rects[i]);
    CGContextRestoreGState(drawing.context());
}

SInt32 Movie_Organiser_Window__::Draw_An_Instance(SInt32 row, SInt32 clip, SInt16 dh, SInt16 dv)
{
    std::vector<Rect> rects;
    if (Get_Instance_Rects_for_row(row, rects) != 0)
        return -1;
    if (clip < 1 || clip >= static_cast<SInt32>(rects.size()))
        return 0;
    Rect cell = rects[static_cast<size_t>(clip)];
    cell = {static_cast<SInt16>(cell.top + dv), static_cast<SInt16>(cell.left + dh), static_cast<SInt16>(cell.bottom + dv),
            static_cast<SInt16>(cell.right + dh)};
    PortDrawing drawing(c_window);
    if (drawing.context())
        Draw_Instance_contents(drawing, row, clip, cell);
    return 0;
}

void Movie_Organiser_Window__::Draw_Instance_contents(const PortDrawing& drawing, SInt32 row, SInt32 clip,
                                                      const Rect& cell)
{
    const ROW_movie_organiser* r = Get_Row(row);
    const INSTANCE_class_Movie_Organiser* c = r ? r->Get_Instance(clip) : nullptr;
    if (!c || cell.right <= cell.left)
        return;
    CGContextRef context = drawing.context();
    const RGBColor colour = Row_Colour(row);
    const bool selected = c->c_selected != 0;
    const bool dark = Organiser_Colour_Is_Dark(colour);
    drawing.paint(cell, selected ? Organiser_Darker(0.4, colour) : Organiser_Lighter(0.6, colour));
    drawing.frame(cell, dark ? kWhite : kBlack);
    if (cell.right - cell.left < 7)
        return;

    CGContextSaveGState(context);
    const Rect inner = Organiser_Inset(cell, 1);
    drawing.clip(inner);
    const CGTextMetrics dot = metrics(CFSTR("."));
    const CGTextMetrics zero = metrics(CFSTR("0"));
    double x = inner.left + dot.width;
    const double baseline = (cell.top + cell.bottom) / 2.0 + (zero.ascent + zero.descender) / 2;
    const RGBColor text = selected ? Organiser_Lighter(0.5, colour) : Organiser_Darker(0.5, colour);
    if (c->c_TL_instance_number != 0) {
        const CFRef<CFStringRef> number = utf8(std::to_string(c->c_TL_instance_number));
        x += drawing.text(number.get(), x, baseline, text, kTextSize, false);
    }
    x += zero.width / 2;
    drawing.line(static_cast<SInt16>(x), static_cast<SInt16>(cell.top + 1), static_cast<SInt16>(x),
                 static_cast<SInt16>(cell.bottom - 2), selected ? colour : Organiser_Darker(0.9, colour));
    x += zero.width / 2;

    double room = inner.right - x;
    for (const auto& label : c->Xlabels_index_MvOg) {
        if (!label->visible || room <= 0)
            continue;
        const CFArrayRef path = label->c_LABELS_mut_array.get();
        if (path && CFArrayGetCount(path) > 0) {
            if (room <= 20)
                continue;
            double width = 0;
            double at = x;
            XLABEL_GROUPS__Print_NS(at, baseline, drawing.height(), path, cell.top, cell.bottom,
                                    room, selected, false, width, context);
            x = at;
            room -= width;
        } else if (label->c_label_cfMut) {
            x += drawing.text(label->c_label_cfMut.get(), x, baseline, kGreen, kTextSize, false);
            x += drawing.text(CFSTR(" | "), x, baseline, kBlack, kTextSize, false);
            room = inner.right - x;
        }
    }

    if (c->c_intance_free_text_cfStr && CFStringGetLength(c->c_intance_free_text_cfStr.get()) > 0) {
        x += drawing.text(CFSTR("  "), x, baseline, text, kTextSize, false);
        const double width = inner.right - x;
        if (width > 0 && dot.width > 0) {
            const auto characters = static_cast<CFIndex>(width / dot.width);
            const double symbolX = x;
            x += 17;
            if (cell.bottom - cell.top >= 18) {
                if (CGImageRef symbol = CG__Get_CGImageRef_from_RESOURCE(CFSTR("noteBubble9px.png"))) {
                    const CGFloat w = CGImageGetWidth(symbol);
                    const CGFloat h = CGImageGetHeight(symbol);
                    const double middle = (cell.top + cell.bottom) / 2.0;
                    CGContextDrawImage(context, CGRectMake(symbolX + 6 - w / 2, drawing.height() - middle - h / 2, w, h),
                                       symbol);
                    CGImageRelease(symbol);
                }
            }
            const CFRef<CFStringRef> line = oneLine(c->c_intance_free_text_cfStr.get(), characters);
            drawing.text(line.get(), x, baseline, selected ? RGBColor{50000, 50000, 65535} : kBlue, kTextSize, false);
        }
    }
    CGContextRestoreGState(context);
}
