// Return or Enter in a plain window or sheet: a key that no view takes presses the window's
// default button, the enabled button whose key equivalent is Return. Modal panels read Return
// themselves (MODAL_PANEL__Entered_by_Return) and do not use this. Main thread only.
#pragma once

#include "platform/appkit/event.h"
#include "platform/appkit/views/window.h"

// Presses the window's default button when the event is Return or Enter and the window has one;
// true when it pressed it.
bool WINDOW__Press_Default_Button_For_Key(NSWindow* window, const NSEvent* event);

// A window class whose unhandled Return or Enter presses its default button.
template <class Window>
class KQReturnPressesDefaultButton : public Window {
public:
    using Window::Window;
    void keyDown(const NSEvent* event) override
    {
        if (!WINDOW__Press_Default_Button_For_Key(this, event))
            Window::keyDown(event);
    }
};
