#include "ui/windows/example_window_classes.h"

#include "core/window_types.h"
#include "ui/port_accessors.h"
#include "ui/port_drawing.h"
#include "ui/controls/ribbon_buttons.h"
#include "ui/windows/window_class_windows.h"

#include <memory>

namespace {

constexpr SInt32 kExampleButtonPicture = 9090;
constexpr SInt16 kMarkHalf = 4;

}  // namespace

void Derived_BLANK_Class::Initialise_Buttons()
{
    Clear_Buttons_X();
    Define_Button_X(1, kButton_X_Push, kExampleButtonPicture, 0, 0, 10, 3, PSTR(""));
    Rect first{};
    Rect same{};
    Get_Button_Rect(1, first, same);
    Define_Button_X(2, kButton_X_Push, kExampleButtonPicture, 0, 0, first.right + 3, 3, PSTR(""));
    Rect r{20, 120, 0, 0};
    Define_BUTTONv4(1, PSTR("name1"), c_window, 1, 12321, 0, r, 20, PSTR("feedback"));
}

void Biomechanical_Class::Handle_Click_in_Display_Area(Point where)
{
    if (!IsValidWindowPtr(c_window))
        return;
    Rect area;
    Get_Content_Display_Rect(area);
    {
        PortDrawing drawing(c_window);
        if (!drawing.context())
            return;
        drawing.clip(area);
        drawing.frame({static_cast<SInt16>(where.v - kMarkHalf), static_cast<SInt16>(where.h - kMarkHalf),
                       static_cast<SInt16>(where.v + kMarkHalf), static_cast<SInt16>(where.h + kMarkHalf)},
                      {0, 0, 0});
    }
    Flush_Window_Port(c_window);
}

WindowRef Create_new_Derived_BLANK_Class_Window()
{
    return BASE_CLASS__Create_Window(std::make_unique<Derived_BLANK_Class>(), CFSTR("Derived blank "), BASE_CLASS_WINDOW);
}
