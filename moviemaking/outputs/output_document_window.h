// The plain document window of the output windows: a close box and a grow box, registered under
// its types with its object as delegate, titled with the translated title made unique.
#pragma once

#include "platform/appkit/views/window.h"
#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

// The new hidden window of the global content rectangle; null when it could not be made.
WindowRef Create_Output_Document_Window(const Rect& bounds, NSWindowDelegate* object, long baseType, long fullType,
                                        CFStringRef title);
