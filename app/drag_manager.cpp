#include "app/drag_manager.h"

#include "core/console.h"
#include "spreadsheet/spread_sheet.h"
#include "ui/dialogs/messages.h"

OSErr Initialise_DragManager()
{
    if (InstallTrackingHandler(MyDragTrackingHandler, nullptr, nullptr) != noErr)
        Msg(PSTR("Could not intall Drag Manager."));
    const OSErr receive = InstallReceiveHandler(MyDragReceiveHandler, nullptr, nullptr);
    if (receive != noErr)
        Show_cStr("Could not install the Drag Manager.", 1);
    return receive;
}

OSErr MyDragTrackingHandler(DragTrackingMessage message, NSWindow* window, void*, DragRef)
{
    if (SPREAD_SHEET_class__* sheet = window ? SPREAD_SHEET_class__::of(window->windowRef_()) : nullptr)
        sheet->Handle_Drag(message);
    return 0;
}

OSErr MyDragReceiveHandler(NSWindow*, void*, DragRef)
{
    return 1;
}

SInt32 MyDoPictureDrag()
{
    return 0;
}

SInt32 DRAG__Cover_All_Windows_if_movie_is_being_dragged()
{
    return 0;
}
