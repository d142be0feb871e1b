// The application's own events travel through the main queue.
#include "app/application_events.h"

#include "app/application_event_handlers.h"
#include "codewindow/legacy/code_button_editor_window.h"
#include "codewindow/legacy/code_input.h"
#include "core/error_log.h"
#include "core/window_calls.h"
#include "moviewindow/instance_edit/instance_edit_movie.h"
#include "movie/distributed_movie_link.h"
#include "moviemaking/making/movies_from_rows.h"
#include "platform/appkit/services/main_queue.h"
#include "timeline/documents/edit_list_requests.h"
#include "ui/windows/window_existence.h"

#include <cstdint>
#include <string>

const CFStringRef KQQuickStartMessage = CFSTR("Present front movie - quick start");

namespace {

// The presentation's own quick-start option.
constexpr SInt32 kPresentationQuickStart = 435236;

void presentFrontMovie(CFStringRef text)
{
    const bool quickStart = CFStringCompare(text, KQQuickStartMessage, 0) == kCFCompareEqualTo;
    Present_Front_Movie(1, quickStart ? kPresentationQuickStart : 0);
}

}  // namespace

SInt32 Create_QmEV_Event(SInt32 kind, CFStringRef text)
{
    if (!text)
        return 0;
    const auto copy = CFRef<CFStringRef>::adopt(CFStringCreateCopy(nullptr, text));
    if (copy)
        dispatch_async_main([kind, copy] { Handle_QmEV_Event(kind, copy.get()); });
    return 0;
}

SInt32 Handle_QmEV_Event(SInt32 kind, CFStringRef text)
{
    if (!text)
        return -1;
    switch (kind) {
    case kQmEV_Test: Bug(text, kind); break;
    case kQmEV_Instance_Edit_Movie: QUICK_MOVIE__Create_from_cfString_Data(text); break;
    case kQmEV_Export_Edit_List: XML__Export__XML_or_EXCEL__Edit_list__for_Timeline_to_PACKAGE_during_capture__907(text); break;
    case kQmEV_Available_Window_Bounds_Changed: EVENT_HANDLER__Handle_Available_Window_Bounds_Changed(); break;
    case kQmEV_Close_Window: WINDOW__Close_Window_using_CFString(text); break;
    case kQmEV_Redraw_Window: WINDOW__Redraw_NSWindow_using_CFString(text); break;
    case kQmEV_Code_Button_Editor:
        CODE_BUTTON__EDITOR_____Create_or_Switch_to_____New_Floating_Code_Object_EDITOR_Window__FROM__EVENT(text);
        break;
    case kQmEV_Present_Front_Movie: presentFrontMovie(text); break;
    default: break;
    }
    return 0;
}

void Send_test_events()
{
    Create_QmEV_Event(kQmEV_Test, CFSTR("test EVENT 3"));
    Create_QmEV_Event(kQmEV_Test, CFSTR("test EVENT 4"));
}

SInt32 EVENT_SEND__Send_Event_to_switch_CODE_Button_Editor_to_new_button_for_focus(const Click_Object_class__* button)
{
    if (!button || !Exists(button->c_code_window))
        return -1;
    const Code_Input_class__* codeWindow = Code_Input_Object(button->c_code_window);
    if (!codeWindow)
        return -1;
    const std::string text = "CODE BUTTON EDITOR - REDRAW SELF - <WindowRef>" +
                             std::to_string(reinterpret_cast<std::uintptr_t>(button->c_code_window)) +
                             "</WindowRef><NSWindow>0</NSWindow><button>" +
                             std::to_string(codeWindow->Get_Button_number_from_Click_Object(button)) + "</button>";
    Create_QmEV_Event(kQmEV_Code_Button_Editor, CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text)).get());
    return 0;
}

void EVENT_SEND__Present_Front_Movie(SInt32 code)
{
    if (KQDistributedMoviesFlagIsSet()) {
        KQDistributedMovieBase::send_message_to_create_a_full_screen_movie();
        return;
    }
    Create_QmEV_Event(kQmEV_Present_Front_Movie,
                      code == kPresentQuickStartCode ? KQQuickStartMessage : CFSTR("Present front movie"));
}
