// The object of a small floating dialog (window type 4), as far as the window framework reads it:
// the variation number that tells the dialogs apart, the ribbon buttons, the colour and the window.
// The dialogs themselves derive from it.
#pragma once

#include "core/index_list.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/toolbox/types.h"
#include "platform/toolbox/window.h"

// Variation numbers of the floating dialogs.
enum : SInt32 {
    FLOATING_DIALOG_CODE_BUTTON_EDITOR = 1,
    FLOATING_DIALOG_FIND_AND_REPLACE = 8,
    FLOATING_DIALOG_PREFERENCES = 11,
    FLOATING_DIALOG_INSTANCE_ADJUSTMENTS = 14,
};

class Floating_Dialog_Class {
public:
    virtual ~Floating_Dialog_Class() = default;

    SInt32 variation = 0;                    // set by the creator
    INDEX_class buttons;                     // ribbon buttons (BUTTONv4_Class pointers), from 1
    RGBColor colour{40000, 40000, 60000};    // content and background colour
    WindowRef window = nullptr;              // set by the creator
};
