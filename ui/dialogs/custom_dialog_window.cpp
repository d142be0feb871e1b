#include "ui/dialogs/custom_dialog_window.h"

#include "core/window_types.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/appkit/responder.h"
#include "platform/appkit/views/view.h"
#include "platform/appkit/views/window_frame_autosave.h"
#include "ui/controls/control_factories.h"
#include "ui/dialogs/dialog_items.h"
#include "ui/windows/window_registry.h"

namespace {

constexpr CGFloat kCustomTestWidth = 360;
constexpr CGFloat kCustomTestHeight = 220;
constexpr SInt16 kCustomTestSize = 12;

// Closes the window of the control that sends "closeWindow:".
class Close_Window_Target final : public NSResponder {
public:
    CFTypeID typeID() const override { return 0x434C5754; }   // 'CLWT'
    bool tryToPerform_with(CFStringRef action, NSObject* sender) override
    {
        if (!CFEqual(action, CFSTR("closeWindow:")))
            return false;
        if (const auto* control = dynamic_cast<const NSView*>(sender))
            if (NSWindow* window = control->window())
                window->performClose();
        return true;
    }
};

Close_Window_Target& customDialogCloseTarget()
{
    static auto* target = new Close_Window_Target;
    return *target;
}

}  // namespace

DIALOG_CUSTOM_Class::DIALOG_CUSTOM_Class(NSRect contentRect, CFStringRef title)
{
    window = new NSWindow(contentRect, NSWindowStyleMaskTitled | NSWindowStyleMaskClosable | NSWindowStyleMaskUtilityWindow);
    window->setReleasedWhenClosed(false);
    window->setTitle(title);
    auto* content = new Dialog_Content_View(NSMakeRect(0, 0, contentRect.size.width, contentRect.size.height));
    NSWindow_setContentView(window, content);
    content->release();
    window->setDelegate(this);
    registered = WINDOW_LIST_PRV__Add_Window(window, CUSTOM_DIALOG_WINDOW, this, CUSTOM_DIALOG_WINDOW) == 1 ? 1 : 0;
}

DIALOG_CUSTOM_Class::~DIALOG_CUSTOM_Class()
{
    window->setDelegate(nullptr);
    if (registered)
        WINDOW_LIST_PRV__Remove_Window(window);
    if (NSWindow::isLive(window))
        window->close();
    window->release();
}

void DIALOG_CUSTOM_Class::Handle_Click_In_Content(Point global, bool inGlobal)
{
    SetPortWindowPort(window);
    if (inGlobal)
        GlobalToLocal(&global);
}

void DIALOG_CUSTOM_Class::Update_window()
{
    if (NSView* content = NSWindow_contentView(window))
        content->setNeedsDisplay(true);
}

void DIALOG_CUSTOM_Class::windowWillClose(NSWindow*)
{
    window->setDelegate(nullptr);
    dispatch_async_main([this] { delete this; });
}

Derived_TEST_CUSTOM_DIALOG_Class::Derived_TEST_CUSTOM_DIALOG_Class()
    : DIALOG_CUSTOM_Class(NSMakeRect(200, 200, kCustomTestWidth, kCustomTestHeight), CFSTR("Test custom dialog"))
{
    Rect radioRect{20, 20, 40, 40};
    radio = CONTROL__Create_RADIOBUTTON_Control(window, radioRect, CFSTR("Radio"), kCustomTestSize);
    Rect checkRect{50, 20, 70, 40};
    check_box = CONTROL__Create_CHECKBOX_Control(window, checkRect, CFSTR("Check box"), 1, true, 0, kCustomTestSize);
    Rect popupRect{80, 20, 102, 120};
    NSMenu* menu = nullptr;
    popup = CONTROL__Create_POPUPMENU_Control_v2(window, popupRect, CFSTR("Test menu"), false, 0, kCustomTestSize, &menu);
    for (CFStringRef item : {CFSTR("First"), CFSTR("Second"), CFSTR("Third")})
        popup->addItemWithTitle(item);
    text_field = CONTROL__Create_TEXTEDIT_Control(window, Rect{115, 20, 137, 200}, CFSTR("7"), kCustomTestSize);
    CONTROL__TEXTEDIT__Padd_with_zeros_at_START_to_at_least_nu_Places(text_field, 3);
    Rect variationRect{170, 20, 196, 100};
    variation_button = CONTROL__Create_PUSHBUTTON_Control_Variation(window, variationRect, CFSTR("Variation"), false,
                                                                    kCustomTestSize, 0);
    Rect okRect{170, 260, 196, 340};
    ok_button = CONTROL__Create_PUSHBUTTON_Control(window, okRect, CFSTR("OK"), true, kCustomTestSize);
    ok_button->setTarget(&customDialogCloseTarget());
    ok_button->setAction(CFSTR("closeWindow:"));
}

Derived_TEST_CUSTOM_DIALOG_Class* Create_Test_Custom_Dialog()
{
    auto* dialog = new Derived_TEST_CUSTOM_DIALOG_Class;
    NSWindow_center(dialog->window);
    dialog->window->makeKeyAndOrderFront();
    return dialog;
}
