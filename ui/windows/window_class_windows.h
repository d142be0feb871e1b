// Making window-class windows: every creator of a BASE_Class_ window takes the same steps (the
// window below the floating toolbar, a unique title, registered under base type 102 with its
// object and full type, both scroll bars, buttons defined, drawn and shown in front). The window
// type 102 takes clicks in its content through its object. Main thread only.
#pragma once

#include "platform/cf/string.h"
#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"
#include "ui/windows/window_class_base.h"

#include <memory>

// Makes the window of the object with the title made unique, registered with the full type. The
// window owns the object from then on (closing it deletes the object). Null, and the object
// deleted, when no window could be made.
WindowRef BASE_CLASS__Create_Window(std::unique_ptr<BASE_Class_> object, CFStringRef title, SInt32 fullType);

// Windows of the full type take their clicks, ribbon buttons, ribbon colour and redraws through
// their BASE_Class_ object, as the plain window-class windows do.
void BASE_CLASS__Register_Plain_Kind(SInt32 fullType);

// The plain demonstration window, "BASE CLASS " made unique; null when it could not be made.
WindowRef Create_new_BASE_Class_Window();
