// The row name and colour panel, built in code: a name field, the row's counts and a colour well.
#include "timeline/window/row_name_panel.h"

#include "core/cocoa_extensions.h"
#include "core/drawing_host.h"
#include "core/error_log.h"
#include "core/time.h"
#include "core/text/translated_message.h"
#include "core/text/translation.h"
#include "core/window_types.h"
#include "moviemaking/organiser/organiser_model.h"
#include "platform/appkit/services/bindings.h"
#include "platform/appkit/services/key_value_observing.h"
#include "platform/appkit/views/panel.h"
#include "platform/appkit/services/screen_service.h"
#include "platform/appkit/views/view.h"
#include "platform/toolbox/events.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "timeline/window/content_mouse.h"
#include "timeline/window/rows_on_screen.h"
#include "timeline/window/time_line_window.h"
#include "timeline/window/timeline_window_state.h"
#include "ui/windows/best_screen.h"
#include "ui/windows/front_windows.h"
#include "ui/windows/screen_updates.h"
#include "ui/windows/window_registry.h"

#include <algorithm>
#include <string>

namespace {

constexpr CGFloat kPanelWidth = 260;
constexpr CGFloat kPanelHeight = 74;
constexpr CGFloat kMargin = 8;
constexpr CGFloat kWellWidth = 44;
constexpr CGFloat kFieldHeight = 22;

// Puts the panel's top left at the global point, moved as little as needed to lie wholly inside the
// usable area of the source window's screen.
void placeTopLeftOnSourceScreen(NSWindow& panel, NSWindow* source, Point topLeft)
{
    const NSSize size = panel.frame().size;
    const NSRect wanted{NSMakePoint(topLeft.h, platform::mainScreenHeight() - topLeft.v - size.height), size};
    const SInt32 screen = SCREEN___Get_Best_Screen_to_fit_NSWindow_on__1109(source);
    panel.setFrameOrigin(screen < 0 ? wanted.origin
                                    : platform::originInside(wanted, q_SCREEN__Get_Available_Screen_NSRect(screen)));
}

// The movie organiser of the linked window; null for another window.
Movie_Organiser_Class__* organiserOf(WindowRef window)
{
    return window && windowType_F(window) == MOVIE_ORGANISER_WINDOW ? Movie_Organiser_of_Window(window) : nullptr;
}

}  // namespace

// ---- The name field ----

void NSTextField_Edit_Row_Name_Y::textDidChange()
{
    if (cl_edit_row_name_controller)
        cl_edit_row_name_controller->Update_source_text();
}

bool NSTextField_Edit_Row_Name_Y::textView_doCommandBySelector(CFStringRef selector)
{
    if (!cl_edit_row_name_controller || CFStringToUTF8(selector) != "cancelOperation:")
        return false;
    cl_edit_row_name_controller->nsWindow_nib->close();
    return true;
}

// ---- The controller ----

NSPanel__Edit_Row_Name_Y::NSPanel__Edit_Row_Name_Y()
{
    window();
}

void NSPanel__Edit_Row_Name_Y::loadWindow()
{
    auto* panel = new NSPanel(NSMakeRect(0, 0, kPanelWidth, kPanelHeight),
                              NSWindowStyleMaskTitled | NSWindowStyleMaskClosable | NSWindowStyleMaskUtilityWindow);
    panel->setReleasedWhenClosed(false);
    auto* content = new NSView(NSMakeRect(0, 0, kPanelWidth, kPanelHeight));
    NSWindow_setContentView(panel, content);
    content->release();

    nstextField_input = new NSTextField_Edit_Row_Name_Y(
        NSMakeRect(kMargin, kPanelHeight - kMargin - kFieldHeight, kPanelWidth - 3 * kMargin - kWellWidth, kFieldHeight));
    nstextField_input->cl_edit_row_name_controller = this;
    nstextField_input->setTarget(this);
    nstextField_input->setAction(CFSTR("text_Field_nib:"));
    content->addSubview(nstextField_input);
    nstextField_input->release();

    colour_picker_XB = new ColourPicker_XB(
        NSMakeRect(kPanelWidth - kMargin - kWellWidth, kPanelHeight - kMargin - kFieldHeight, kWellWidth, kFieldHeight));
    content->addSubview(colour_picker_XB);
    colour_picker_XB->release();

    nstextField_display_instance_and_labels_count = new NSTextField(NSMakeRect(kMargin, kMargin, kPanelWidth - 2 * kMargin, 18));
    nstextField_display_instance_and_labels_count->setEditable(false);
    nstextField_display_instance_and_labels_count->setBezeled(false);
    nstextField_display_instance_and_labels_count->setDrawsBackground(false);
    content->addSubview(nstextField_display_instance_and_labels_count);
    nstextField_display_instance_and_labels_count->release();

    nsWindow_nib = panel;
    setWindow(panel);
    panel->release();   // the controller holds it
    panel->setInitialFirstResponder(nstextField_input);
    awakeFromNib();
}

void NSPanel__Edit_Row_Name_Y::awakeFromNib()
{
    WINDOW_LIST_PRV__Add_Window(nsWindow_nib, ROW_NAME_PANEL_WINDOW, this, ROW_NAME_PANEL_WINDOW);
    nsWindow_nib->setDelegate(this);
    nsWindow_nib->setLevel(NSFloatingWindowLevel);
    is_awake = 1;
    bind_toObject_withKeyPath_options(colour_picker_XB, NSValueBinding, this, CFSTR("picker_NSColor"), nullptr);
}

void NSPanel__Edit_Row_Name_Y::windowWillClose(NSWindow* window)
{
    WINDOW_LIST_PRV__Remove_Window(window);
    unbind(colour_picker_XB, NSValueBinding);
    colour_picker_XB->deactivate();
    window->setDelegate(nullptr);
    CFRetain(window);   // lives until the close that is under way has finished
    CFAutorelease(window);
    setWindow(nullptr);
    nsWindow_nib = nullptr;
    CFAutorelease(this);
}

SInt32 NSPanel__Edit_Row_Name_Y::linkedWindowType() const
{
    return c_linked_Wptr___ ? windowType_F(c_linked_Wptr___) : 0;
}

void NSPanel__Edit_Row_Name_Y::setPicker_NSColor(NSColor* color)
{
    const NSKeyValueChangeScope change(this, CFSTR("picker_NSColor"));
    picker_NSColor_ = CFRef<NSColor*>::retain(color);
    if (Movie_Organiser_Class__* organiser = organiserOf(c_linked_Wptr___)) {
        ROW_movie_organiser* row = color ? organiser->Get_Row(c_linked_row) : nullptr;
        const RGBColor colour = row ? kq_RGBColor(color) : RGBColor{};
        const RGBColor shown = row ? organiser->Get_Row_RGB_Colour(c_linked_row) : RGBColor{};
        if (row && (colour.red != shown.red || colour.green != shown.green || colour.blue != shown.blue)) {
            row->c_RGB_row_colour = colour;
            organiser->c_needs_saving = 1;
            organiser->Draw_Content_();
        }
        return;
    }
    Time_Line__* timeline = timelineOfWindow(c_linked_Wptr___);
    if (!color || c_linked_row < 1 || !timeline)
        return;
    if (!timeline->window_state().adding_row_plus)
        KQSetAllSelectedTimelineRowsToColor(c_linked_nsWind___, color, c_linked_row);
}

const NSKeyValueKeys& NSPanel__Edit_Row_Name_Y::keyValueKeys() const
{
    static const NSKeyValueKeys keys = [] {
        NSKeyValueKeys table;
        table.add(
            "picker_NSColor",
            [](const NSObject& object) {
                return CFRef<CFTypeRef>::retain(dynamic_cast<const NSPanel__Edit_Row_Name_Y&>(object).picker_NSColor());
            },
            [](NSObject& object, CFTypeRef value) {
                NSColor* color = nullptr;
                if (!platform::kvc::unbox(value, color))
                    return false;
                dynamic_cast<NSPanel__Edit_Row_Name_Y&>(object).setPicker_NSColor(color);
                return true;
            });
        return table;
    }();
    return keys;
}

SInt32 NSPanel__Edit_Row_Name_Y::insert_row_name_and_set_colour()
{
    if (c_linked_row < 1)
        return 0;
    if (Movie_Organiser_Class__* organiser = organiserOf(c_linked_Wptr___)) {
        const ROW_movie_organiser* row = organiser->Get_Row(c_linked_row);
        if (!row)
            return -1;
        const CFRef<CFStringRef> name = CFRef<CFStringRef>::adopt(organiser->Get_Row_Name_cfStr(c_linked_row));
        setPicker_NSColor(kq_colorFromRGBColor(organiser->Get_Row_RGB_Colour(c_linked_row)));
        nstextField_input->setStringValue(name ? name.get() : CFSTR(""));
        const CFRef<CFStringRef> counts = CFRef<CFStringRef>::adopt(nsString_of_instances_and_labels());
        nstextField_display_instance_and_labels_count->setStringValue(counts.get());
        return 0;
    }
    Time_Line__* timeline = timelineOfWindow(c_linked_Wptr___);
    if (!timeline) {
        if (linkedWindowType() == 0)
            return -1;
        Bug(CFSTR("Row name panel: the window is not a timeline"), linkedWindowType());
        return 0;
    }
    timeline->UNDO__Remember_Single_Row(c_linked_row, 1);
    const CFRef<CFStringRef> name = CFRef<CFStringRef>::adopt(timeline->Get_Row_Name_cfStr(c_linked_row));
    RGBColor colour{};
    timeline->Get_Row_Colour_v2(c_linked_row, colour);
    setPicker_NSColor(kq_colorFromRGBColor(colour));
    nstextField_input->setStringValue(name.get());
    const CFRef<CFStringRef> counts = CFRef<CFStringRef>::adopt(nsString_of_instances_and_labels());
    nstextField_display_instance_and_labels_count->setStringValue(counts.get());
    return 0;
}

void NSPanel__Edit_Row_Name_Y::Update_source_text()
{
    if (Movie_Organiser_Class__* organiser = organiserOf(c_linked_Wptr___)) {
        if (organiser->Set_Row_Name_cf(c_linked_row, nstextField_input->stringValue()) == 0) {
            organiser->c_needs_saving = 1;
            organiser->Draw_Content_();
        }
        return;
    }
    Time_Line__* timeline = timelineOfWindow(c_linked_Wptr___);
    if (c_linked_row < 1 || !timeline)
        return;
    timeline->Set_Row_Name_cf(c_linked_row, nstextField_input->stringValue(), 0);
    Draw_Row(*timeline, c_linked_row, 0);
}

CFStringRef NSPanel__Edit_Row_Name_Y::nsString_of_instances_and_labels() const
{
    if (const Movie_Organiser_Class__* organiser = organiserOf(c_linked_Wptr___)) {
        const ROW_movie_organiser* row = organiser->Get_Row(c_linked_row);
        if (!row)
            return nullptr;
        const std::string text = CFStringToUTF8(translatedMessage(CFSTR("instances")).get()) + ": " +
                                 std::to_string(row->Nu_Instances());
        return CFStringCreateWithCString(nullptr, text.c_str(), kCFStringEncodingUTF8);
    }
    const Time_Line__* timeline = timelineOfWindow(c_linked_Wptr___);
    if (c_linked_row < 1 || !timeline)
        return nullptr;
    const std::string text = CFStringToUTF8(translatedMessage(CFSTR("instances")).get()) + ": " +
                             std::to_string(timeline->Get_Number_of_VISIBLE_Instances_In_row(c_linked_row)) +
                             "      " + CFStringToUTF8(translatedMessage(CFSTR("labels")).get()) + ": " +
                             std::to_string(timeline->XLABELS__Count_number_of_visible_labels_in_Row(c_linked_row));
    return CFStringCreateWithCString(nullptr, text.c_str(), kCFStringEncodingUTF8);
}

void NSPanel__Edit_Row_Name_Y::position_edit_window_near_row()
{
    if (organiserOf(c_linked_Wptr___) && nsWindow_nib) {
        Rect content{};
        std::ignore = GetWindowBounds(c_linked_Wptr___, kWindowContentRgn, &content);
        placeTopLeftOnSourceScreen(*nsWindow_nib, c_linked_nsWind___, Point{content.top, content.left});
        return;
    }
    Time_Line__* timeline = timelineOfWindow(c_linked_Wptr___);
    if (c_linked_row < 1 || !timeline || !nsWindow_nib)
        return;
    timeline->Scroll_Row_into_View_as_required(c_linked_row);
    Rect cell;
    Get_Line_Rect_for_Category(*timeline, c_linked_row, cell);
    Point topLeft{static_cast<SInt16>(cell.top - 5), static_cast<SInt16>(cell.left + row_name_column_width(*timeline))};
    QDX_LocalToGlobal(topLeft, c_linked_nsWind___, c_linked_Wptr___);
    placeTopLeftOnSourceScreen(*nsWindow_nib, c_linked_nsWind___, topLeft);
}

void NSPanel__Edit_Row_Name_Y::redraw_selected_row_in_source_Window()
{
    if (c_linked_row >= 1 && timelineOfWindow(c_linked_Wptr___))
        KQSelectRow(c_linked_nsWind___, c_linked_row);
}

void NSPanel__Edit_Row_Name_Y::text_Field_nib(NSObject*)
{
    Time_Line__* timeline = timelineOfWindow(c_linked_Wptr___);
    const Movie_Organiser_Class__* organiser = organiserOf(c_linked_Wptr___);
    if (!timeline && !organiser)
        return;
    const SInt32 rows = timeline ? timeline->Number_Code_Rows() : organiser->Nu_Rows();
    const SInt32 step = (GetCurrentKeyModifiers() & shiftKey) ? -1 : 1;
    c_linked_row = std::clamp(c_linked_row + step, 1, std::max<SInt32>(1, rows));
    position_edit_window_near_row();
    redraw_selected_row_in_source_Window();
    insert_row_name_and_set_colour();
    nstextField_input->selectText(nullptr);
}

bool NSPanel__Edit_Row_Name_Y::tryToPerform_with(CFStringRef action, NSObject* sender)
{
    if (CFStringToUTF8(action) == "text_Field_nib:") {
        text_Field_nib(sender);
        return true;
    }
    return NSWindowController::tryToPerform_with(action, sender);
}

// ---- Opening ----

NSPanel__Edit_Row_Name_Y* Edit_Row_Name_Panel_Open()
{
    NSWindow* open = Front_NSWindow_Of_Type(ROW_NAME_PANEL_WINDOW);
    return open ? static_cast<NSPanel__Edit_Row_Name_Y*>(Object_Ptr(open, ROW_NAME_PANEL_WINDOW)) : nullptr;
}

SInt32 Floating_Dialog__Create_Window_to_Edit_Row__v2_1011(NSWindow* window, WindowRef windowRef, SInt32 row)
{
    if (!window)
        window = NSWindow::fromWindowRef(windowRef);
    NSPanel__Edit_Row_Name_Y* previous = Edit_Row_Name_Panel_Open();
    if (previous) {
        Disable_Screen_Updates(50);
        previous->nsWindow_nib->close();
    }
    auto* controller = new NSPanel__Edit_Row_Name_Y;
    if (!controller->nsWindow_nib) {
        controller->release();
        if (previous)
            Enable_Screen_Updates(50);
        return -1;
    }
    controller->c_linked_Wptr___ = windowRef;
    controller->c_linked_nsWind___ = window;
    controller->c_linked_row = row;
    controller->position_edit_window_near_row();
    controller->insert_row_name_and_set_colour();
    EVENT__Receive_next_Event_dont_pull(0.1);
    if (controller->nsWindow_nib) {
        controller->nsWindow_nib->makeKeyAndOrderFront();
        controller->nstextField_input->selectText(nullptr);
    }
    if (previous)
        Enable_Screen_Updates(50);
    return 0;
}

void KQSetAllSelectedTimelineRowsToColor(NSWindow* window, NSColor* color, SInt32 row)
{
    Time_Line__* timeline = color ? timelineOfWindow(window) : nullptr;
    if (!timeline)
        return;
    const RGBColor colour = kq_RGBColor(color);
    Disable_Screen_Updates(10);
    for (SInt32 r = 1; r <= timeline->Number_Code_Rows(); ++r) {
        if (r != row && !timeline->Get_Handle_to_row_struct(r)->selected)
            continue;
        timeline->Set_Row_Colour_v2(r, colour);
        Draw_Row(*timeline, r, 0);
        timeline->set_changed_since_save(1);
    }
    Enable_Screen_Updates(10);
}

// ---- Moving the panel from the source windows ----

void KQSelectRow(NSWindow* window, SInt32 row)
{
    Time_Line__* timeline = timelineOfWindow(window);
    if (!timeline)
        return;
    Disable_Screen_Updates(10);
    Select_CodeW_Row(*timeline, 0, 0, 1);
    timeline->Deselect_all_instances(0);
    Select_CodeW_Row(*timeline, row, 0, 1);
    for (SInt32 i = 1; i <= timeline->Get_Number_Of_Instances_In_row_Abs(row); ++i)
        if (timeline->Get_instance_struct_Handle(row, i)->is_visible())
            timeline->Set_Instance_Selection(row, i, 1);
    Draw_Visible_Code_Rows_and_Categories(*timeline);
    Enable_Screen_Updates(10);
}

SInt32 Floating_Dialog_Class___Edit_Row_Name__Switch_Contents_to_new_linked_Window_and_ROW(NSWindow* window,
                                                                                        WindowRef windowRef, SInt32 row)
{
    if (!window && !windowRef)
        return 0;
    if (!window)
        window = NSWindow::fromWindowRef(windowRef);
    if (!Edit_Row_Name_Panel_Open())
        return 0;
    KQSelectRow(window, row);
    return Floating_Dialog__Create_Window_to_Edit_Row__v2_1011(window, windowRef, row);
}

void Do_Change_Category_Name_Dialog_TimeLine(SInt32 row)
{
    if (NSWindow* timeline = Front_NSWindow_Of_Type(TIMELINE_WINDOW))
        Floating_Dialog__Create_Window_to_Edit_Row__v2_1011(timeline, timeline->windowRef_(), row);
}
