// Two small window classes that show how a window class is made on BASE_Class_: the derived blank
// window, with two old-style buttons and one ribbon button, and the biomechanical window, empty,
// which marks where it is clicked. Both keep the window type 102. Main thread only.
#pragma once

#include "platform/toolbox/windows/window.h"
#include "ui/windows/window_class_base.h"

class Derived_BLANK_Class : public BASE_Class_ {
public:
    Derived_BLANK_Class() { c_ribbon_height = 50; }
    // Old-style buttons 1 and 2 (push buttons of picture 9090, side by side at the ribbon's top)
    // and the ribbon button "name1".
    void Initialise_Buttons() override;
};

class Biomechanical_Class : public BASE_Class_ {
public:
    Biomechanical_Class() { c_ribbon_height = 90; }
    void Initialise_Buttons() override {}
    // The content is whatever was marked: nothing is drawn over it.
    void Draw_Content_(long) override {}
    // Frames the 8 by 8 square around the local point, clipped to the display area.
    void Handle_Click_in_Display_Area(Point where) override;
    SInt32 Get_Overall_Height_of_Output_Display() const override { return 0; }
    SInt32 Get_Overall_Width_of_Output_Display() const override { return 0; }
};

// The derived blank window, "Derived blank " made unique, shown in front; null when it could not
// be made.
WindowRef Create_new_Derived_BLANK_Class_Window();
