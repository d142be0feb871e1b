#include "core/input_loops.h"

#include "core/input_state.h"
#include "platform/appkit/application.h"
#include "platform/appkit/event_pump.h"
#include "platform/toolbox/events.h"

bool EVENT__Program_Is_Ending()
{
    return NSApp && NSApp->isEnding();
}

bool EVENT__Loop_Pass_Ends(double seconds, SInt32 key, bool mouse)
{
    platform::EventPump& pump = platform::eventPump();
    if (pump.takeInputEvent(seconds)) {
        // The taken event stays the current one, also when its release came in the same pass.
        const EventRef taken = GetCurrentEvent();
        if (taken && mouse && taken->eventClass == kEventClassMouse && taken->eventKind == kEventMouseDown)
            return true;
        if (taken && key >= 0 && taken->eventClass == kEventClassKeyboard && taken->keyCode == key)
            return true;
    }
    return EVENT__Program_Is_Ending() || (key >= 0 && Key_Is_Down(static_cast<UInt16>(key))) ||
           (mouse && pump.mouseButtons() != 0);
}
