// The object of an output window (base window type 12), as far as the window framework reads it:
// its ribbon buttons. The output window fills in the rest.
#pragma once

#include "core/index_list.h"
#include "ui/ribbon_buttons.h"
#include "ui/window_object_type.h"

class OUTPUT_Class__ {
public:
    virtual ~OUTPUT_Class__() { Delete_All_BUTTONv4s(buttons); }

    INDEX_class buttons;   // ribbon buttons (BUTTONv4_Class pointers), from 1; owned
};

template <>
struct WindowObjectType<OUTPUT_Class__> : BaseWindowType<OUTPUT_WINDOW> {};
