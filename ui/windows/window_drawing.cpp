// The ribbon background, active-window highlighting, message windows and redisplay of all windows.
#include "ui/windows/window_drawing.h"
#include "ui/services.h"
#include "platform/toolbox/windows/controls.h"

#include "core/resource_pictures.h"
#include "core/text/string_conversions.h"
#include "core/window_calls.h"
#include "core/window_services.h"
#include "platform/appkit/application.h"
#include "platform/appkit/services/beep.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/views/view.h"
#include "platform/cf/string.h"
#include "platform/toolbox/windows/window_hilite.h"
#include "ui/command_targets.h"
#include "ui/dialogs/custom_dialog_window.h"
#include "ui/port_accessors.h"
#include "ui/port_drawing.h"
#include "ui/windows/screen_updates.h"
#include "ui/windows/window_class_base.h"
#include "ui/windows/window_kind.h"
#include "ui/windows/window_registry.h"
#include "ui/windows/window_zoom.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr RGBColor kLightGrey{60000, 60000, 60000};
constexpr RGBColor kWhite{65535, 65535, 65535};
constexpr RGBColor kBlack{0, 0, 0};
constexpr CGFloat kMessageFontSize = 12;
constexpr SInt16 kMessageHeight = 40;

// The message window's content: left and top centred in the main screen's available area, or
// within the given window's content when it still exists.
Rect messageBounds(SInt16 width, WindowRef over)
{
    Rect area = Get_Available_Window_Position_Rect_Main_Screen();
    area.top = 0;
    area.left = 0;
    if (Window_Exists(over))
        area = Port_Rect_Global(over);
    const SInt16 left = static_cast<SInt16>(area.left + (area.right - area.left - width) / 2);
    const SInt16 top = static_cast<SInt16>(area.top + (area.bottom - area.top - kMessageHeight) / 2);
    return {top, left, static_cast<SInt16>(top + kMessageHeight), static_cast<SInt16>(left + width)};
}

// Windows hosted as their own Cocoa windows, which draw their content themselves.
constexpr SInt32 kSelfDrawingTypes[] = {MOVIE_DISPLAY_WINDOW,  TIMELINE_WINDOW,       SOURCE_MOVIE_WINDOW,
                                        INSTANCE_EDIT_POPUP_MOVIE_WINDOW, CODE_INPUT_WINDOW, RECORDER_WINDOW,
                                        NS_CONSOLE_WINDOW,     COCOA_CLOSED_WINDOW_156, CODE_WINDOW_2,
                                        MULTIPLE_PROGRESS_WINDOW, POPUP_MENU_WINDOW,  ROW_NAME_PANEL_WINDOW,
                                        STACK_ARRANGEMENT_WINDOW, RECORDER_WINDOW_CONTROLLER_WINDOW};

bool drawsItself(NSWindow* host)
{
    const SInt32 type = windowType_FB(host);
    if (std::find(std::begin(kSelfDrawingTypes), std::end(kSelfDrawingTypes), type) != std::end(kSelfDrawingTypes))
        return true;
    return NSWindow__description_contains(host, CFSTR("KQDrawingOverlayWindow")) ||
           NSWindow__description_contains(host, CFSTR("KQMovieOverlayWindow"));
}

}  // namespace

SInt32 EVENT_HANDLER__doing_update_window_event_handler = 0;

SInt32 WINDOW__Draw_Content(WindowRef window)
{
    NSWindow* host = NSWindow::fromWindowRef(window);
    if (!host || drawsItself(host))
        return 0;
    switch (const SInt32 base = windowType_BASE(window)) {
    case BASE_CLASS_WINDOW:
        WINDOW__Kind(windowType_F(window)).updateWindow(window);
        break;
    case CUSTOM_DIALOG_WINDOW:
        if (auto* dialog = static_cast<DIALOG_CUSTOM_Class*>(Object_Ptr(window, CUSTOM_DIALOG_WINDOW)))
            dialog->Update_window();
        break;
    case MODAL_DIALOG_WINDOW:
    case EDIT_LABEL_DIALOG_WINDOW:
    case FLOATING_DIALOG_WINDOW:
    case CAPTURE_WINDOW:
    case SEARCH_WINDOW:
    case OUTPUT_WINDOW:
    case BASE_TEXT_WINDOW:
    case COUNT_DOWN_TIMER_WINDOW:
    case OUTPUT_LINKED_WINDOW:
        WINDOW__Kind(base).updateWindow(window);
        break;
    default: break;
    }
    return 0;
}

SInt32 EVENT_HANDLER__Update_Window(WindowRef window)
{
    EVENT_HANDLER__doing_update_window_event_handler = 1;
    WINDOW__Draw_Content(window);
    EVENT_HANDLER__doing_update_window_event_handler = 0;
    return 0;
}

void EVENT_HANDLER_INSTALL__Update_Window(WindowRef)
{
    static const bool installed = [] {
        NSNotificationCenter::defaultCenter()->addObserver(
            NSWindowContentUpdateNotification, nullptr, [](const NSNotification& notice) {
                auto* window = const_cast<NSWindow*>(static_cast<const NSWindow*>(notice.object()));
                if (!window || windowType_FB(window) == 0)
                    return;
                const auto captureUpdate = uiServices().updateWindowDuringCapture;
                if (!captureUpdate || !captureUpdate(window->windowRef_()))
                    Handle_Grow_Window(window->windowRef_());
            });
        return true;
    }();
    (void)installed;
}

SInt32 RIBBON__Draw_Ribbon_Background(NSWindow* nswindow, WindowRef window, const Rect& r, SInt32)
{
    if (!window && nswindow)
        window = nswindow->windowRef_();
    if (!Window_Exists(window) || !GetWindowPort(window))
        return 0;
    const PortDrawing drawing(window);
    if (!drawing.context())
        return 0;
    drawing.clip(r);
    drawing.paint(r, kLightGrey);
    return 0;
}

SInt32 Set_Window_Hilites_for_WPt_to_on_others_off(WindowRef window)
{
    for (WindowRef w = GetWindowList(); w; w = GetNextWindow(w)) {
        if (IsWindowVisible(w) && windowType_F(w) != 0)
            HiliteWindow(w, w == window);
    }
    HiliteWindow(window, true);
    return 0;
}

void Set_Window_Hilites_for_Class() {}

namespace {

constexpr SInt32 kBarReference = 100000;

// Which windows' scroll bars and grow controls are active.
enum class BarLighting { frontOfClass, frontOnly, none };

BarLighting barLighting(SInt32 flag)
{
    if (!NSApp || !NSApp->isActive())
        return BarLighting::none;
    if (windowType_F(FrontWindow_NF()) == INSTANCE_SEQUENCER_WINDOW)
        return BarLighting::frontOnly;
    return flag ? BarLighting::none : BarLighting::frontOfClass;
}

void setBarsActive(WindowRef window, bool active)
{
    if (HIViewRef root = HIViewExistingRoot(window)) {
        for (const auto& control : root->subviews())
            if (control->reference() >= kBarReference)
                control->setEnabled(active);
    }
    // The window-class object is the delegate of its host; other objects of base type 102 are not
    // window-class objects.
    NSWindow* host = NSWindow::fromWindowRef(window);
    auto* object = host ? dynamic_cast<BASE_Class_*>(host->delegate()) : nullptr;
    if (!object || object->c_window != window || object->c_bars_active == active)
        return;
    object->c_bars_active = active;
    object->Draw_Scroll_Bars();
    Flush_Window_Port(window);
}

}  // namespace

void Dim_Hilite_scroll_bars_grow_icons_as_required(SInt32 flag)
{
    const BarLighting lighting = barLighting(flag);
    WindowRef front = FrontWindow_NF();
    for (WindowRef window = GetWindowList(); window; window = GetNextWindow(window)) {
        if (windowType_F(window) == 0)
            continue;
        switch (lighting) {
        case BarLighting::none: setBarsActive(window, false); break;
        case BarLighting::frontOnly: setBarsActive(window, window == front); break;
        case BarLighting::frontOfClass: setBarsActive(window, WINDOW__Front_Visible_of_its_Class(window) != 0); break;
        }
    }
}

void Dim_Hilite_ALL_Window_Buttons()
{
    Dim_Hilite_XLabels_Edit_Window_Class_Buttons();
    Dim_Hilite_Base_EDIT_TL_NOTE_Buttons();
}

void Dim_Hilite_EVERYTHING()
{
    Set_Window_Hilites_for_Class();
    Dim_Hilite_scroll_bars_grow_icons_as_required(0);
    Dim_Hilite_ALL_Window_Buttons();
}

SInt32 Invalidate_the_content_of_all_XLABELS_EDIT_WINDOWS()
{
    for (WindowRef window = GetWindowList(); window; window = GetNextWindow(window))
        if (Object_Ptr(window, BW_XLABELS_EDIT_WINDOW))
            WINDOW__Draw_Content(window);
    return 0;
}

void Dim_Hilite_Controls_for_Window(WindowRef window, long dim)
{
    constexpr SInt32 kDimmedReference = 100000;
    if (!IsValidWindowPtr(window))
        return;
    for (WindowRef each = GetWindowList(); each; each = GetNextWindow(each)) {
        HIViewRef root = HIViewExistingRoot(each);
        if (!root)
            continue;
        for (const auto& control : root->subviews()) {
            if (control->reference() < kDimmedReference)
                continue;
            if (dim)
                control->setVisible(true);
            control->setEnabled(dim == 0);
        }
    }
}

bool Use_window_highlighting(WindowRef window)
{
    return window && window == FrontWindow_NF() && NSApp && NSApp->isActive();
}

WindowRef Auto_dispose_message(ConstStr255Param text, WindowRef over)
{
    Disable_Screen_Updates(5);
    const CFRef<CFStringRef> message = pStr_to_cfString(text);
    const SInt16 width = static_cast<SInt16>(CGTextMeasure(message.get(), {kMessageFontSize, false, false}).width + 50);
    const Rect bounds = messageBounds(width, over);
    WindowRef window = nullptr;
    const OSStatus made = WINDOW__Create_New_CARBON_Window(kOverlayWindowClass, kWindowNoAttributes, bounds, window);
    if (made != noErr || !window) {
        Enable_Screen_Updates(5);
        return nullptr;
    }
    std::ignore = SetWindowAlpha(window, 0.95f);
    ShowWindow(window);
    BringToFront(window);
    std::ignore = SetWindowContentColor(window, &kLightGrey);
    {
        const PortDrawing drawing(window);
        if (drawing.context()) {
            const Rect content = Port_Rect(window);
            drawing.paint(content, kLightGrey);
            drawing.frame(content, kBlack);
            drawing.text(message.get(), 25, 24, kBlack, kMessageFontSize, true);
        }
    }
    Flush_Window_Port(window);
    Enable_Screen_Updates(5);
    return window;
}

void Draw_on_Message_window(WindowRef window, ConstStr255Param text)
{
    if (!Window_Exists(window))
        return;
    const PortDrawing drawing(window);
    if (!drawing.context())
        return;
    const Rect content = Port_Rect(window);
    drawing.paint(content, kWhite);
    drawing.frame(content, kBlack);
    drawing.text(pStr_to_cfString(text).get(), 10, 25, kBlack, kMessageFontSize, false);
}

SInt32 Draw_Picture_OffScreen(SInt16 h, SInt16 v, SInt16 pictureId, Rect& covered)
{
    if (Draw_Picture(h, v, pictureId, covered) == 1)
        return 0;
    NSBeep();
    return -1;
}

void WINDOW_LIST__Invalidate_all_windows()
{
    Disable_Screen_Updates(10);
    for (NSWindow* window : NSWindow::windows()) {
        if (NSView* content = NSWindow_contentView(window))
            content->display();
    }
    Enable_Screen_Updates(10);
}
