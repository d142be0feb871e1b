// The object of a search window (base window type 10), as far as the window framework reads it:
// its ribbon buttons. The search window fills in the rest.
#pragma once

#include "core/index_list.h"
#include "ui/ribbon_buttons.h"
#include "ui/window_object_type.h"

class SEARCH_Class__ {
public:
    virtual ~SEARCH_Class__() { Delete_All_BUTTONv4s(buttons); }

    INDEX_class buttons;   // ribbon buttons (BUTTONv4_Class pointers), from 1; owned
};

template <>
struct WindowObjectType<SEARCH_Class__> : BaseWindowType<SEARCH_WINDOW> {};
