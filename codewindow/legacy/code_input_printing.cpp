#include "codewindow/legacy/code_input_printing.h"

#include "codewindow/legacy/code_input_button_drawing.h"
#include "codewindow/legacy/code_input_content_drawing.h"
#include "codewindow/legacy/code_input_scrolling.h"
#include "core/window_types.h"
#include "platform/appkit/printing.h"
#include "platform/appkit/image.h"

#include <algorithm>

namespace {

constexpr SInt32 kMargin = 5;

}  // namespace

CGImageRef Get_Picture_of_Content(Code_Input_class__& window)
{
    const SInt32 width = Get_Overall_Width_of_Output_Display(window) + kMargin;
    const SInt32 height = Get_Overall_Height_of_Output_Display(window) + kMargin;
    if (width <= kMargin || height <= kMargin)
        return nullptr;
    const SInt16 horizontal = window.c_horizontal_offset, vertical = window.c_vertical_offset, ribbon = window.c_ribbon_height;
    window.c_horizontal_offset = window.c_vertical_offset = window.c_ribbon_height = 0;
    CGContextRef context = CGBitmapContextCreate(static_cast<std::size_t>(width), static_cast<std::size_t>(height));
    CGContextSetRGBFillColor(context, 1, 1, 1, 1);
    CGContextFillRect(context, CGRectMake(0, 0, width, height));
    Draw_All_EXCLUSIVE_LINK_Lines(context, window, height);
    Draw_All_ACTIVATE_LINK_Lines(context, window, height);
    for (SInt32 i = 1; i <= window.Nu_Objects(); ++i)
        Draw_Code_Object(context, *window.button(i), CODE_INPUT__View_Rect(window.button(i)->c_rect, height));
    CGImageRef picture = CGBitmapContextCreateImage(context);
    CGContextRelease(context);
    window.c_horizontal_offset = horizontal;
    window.c_vertical_offset = vertical;
    window.c_ribbon_height = ribbon;
    return picture;
}

CGImageRef Get_Picture_for_PRINTER_Page(Code_Input_class__& window)
{
    window.Set_Object_Selection_for_ALL_Objects(0);
    window.announceChange();
    return Get_Picture_of_Content(window);
}

void CODE_INPUT__Print_Page(WindowRef windowRef, CGContext* context, const PMRect& printRect, const PMRect& paper)
{
    Code_Input_class__* window = Code_Input_Object(windowRef);
    CGImageRef picture = window ? Get_Picture_for_PRINTER_Page(*window) : nullptr;
    if (!picture)
        return;
    const double width = static_cast<double>(CGImageGetWidth(picture));
    const double height = static_cast<double>(CGImageGetHeight(picture));
    const double scale = std::min({1.0, (printRect.right - printRect.left) / width, (printRect.bottom - printRect.top) / height});
    const double top = paper.bottom - printRect.top;   // the print rectangle's top, counted up from the paper's foot
    CGContextDrawImage(context, CGRectMake(printRect.left - paper.left, top - height * scale, width * scale, height * scale), picture);
    CGImageRelease(picture);
}
