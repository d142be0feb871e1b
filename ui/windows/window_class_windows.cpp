#include "ui/windows/window_class_windows.h"

#include "core/window_calls.h"
#include "core/window_types.h"
#include "ui/controls/floating_toolbar.h"
#include "ui/windows/forwarding_window_kind.h"
#include "ui/windows/window_placement.h"
#include "ui/windows/window_registry.h"
#include "ui/windows/window_titles.h"

namespace {

constexpr SInt16 kGapBelowToolbar = 23;
constexpr Rect kDefaultBounds{0, 50, 450, 450};

// Plain window-class windows take their clicks and show their ribbon buttons through the object.
class WindowClassKind : public ForwardingWindowKind<BASE_Class_> {
public:
    void keyDown(WindowRef window, UInt8 character, UInt16, UInt32 modifiers) override
    {
        if (BASE_Class_* found = object(window))
            found->Do_Key_Down(character, static_cast<long>(modifiers));
    }
    INDEX_class* ribbonButtons(WindowRef window) override
    {
        BASE_Class_* found = object(window);
        return found ? &found->c_buttons_v4 : nullptr;
    }
    bool ribbonColour(WindowRef window, RGBColor& colour) override
    {
        BASE_Class_* found = object(window);
        if (found)
            colour = found->c_ribbon_colour;
        return found != nullptr;
    }
};

void registerKindOnce()
{
    static const bool registered = [] {
        BASE_CLASS__Register_Plain_Kind(BASE_CLASS_WINDOW);
        return true;
    }();
    (void)registered;
}

}  // namespace

void BASE_CLASS__Register_Plain_Kind(SInt32 fullType)
{
    WINDOW__Register_Kind(fullType, std::make_unique<WindowClassKind>());
}

WindowRef BASE_CLASS__Create_Window(std::unique_ptr<BASE_Class_> object, CFStringRef title, SInt32 fullType)
{
    registerKindOnce();
    Rect bounds = kDefaultBounds;
    bounds.top = static_cast<SInt16>(Get_ToolBar_bottom_Global() + kGapBelowToolbar);
    CFStringRef unique = CFStringCreateCopy(nullptr, title);
    Create_Unique_Window_Name(unique);
    const auto uniqueTitle = CFRef<CFStringRef>::adopt(unique);

    WindowRef window = nullptr;
    std::ignore = CreateNewWindow(kDocumentWindowClass, kWindowCloseBoxAttribute | kWindowFullZoomAttribute | kWindowResizableAttribute,
                    &bounds, &window);
    NSWindow* host = NSWindow::fromWindowRef(window);
    if (!host)
        return nullptr;
    BASE_Class_* owned = object.release();
    owned->c_window = window;
    host->setDelegate(owned);
    std::ignore = SetWindowTitleWithCFString(window, uniqueTitle.get());
    WINDOW_LIST_PRV__Add_Window(window, BASE_CLASS_WINDOW, owned, fullType);
    owned->c_has_vertical_bar = true;
    owned->c_has_horizontal_bar = true;
    owned->c_resize_observer = NSNotificationCenter::defaultCenter()->addObserver(
        CFSTR("NSWindowDidResizeNotification"), host, [owned](const NSNotification&) {
            owned->Update_Vertical_ScrollBar();
            owned->Update_Horizontal_ScrollBar();
        });

    Move_Window_On_Screen_If_Necessary(window);
    host->orderFront();
    SelectWindow_(window);
    owned->Initialise_Buttons();
    owned->Update_Vertical_ScrollBar();
    owned->Update_Horizontal_ScrollBar();
    owned->SetControlViewSize_Vertical();
    owned->SetControlViewSize_Horizontal();
    owned->Update_window();
    return window;
}

WindowRef Create_new_BASE_Class_Window()
{
    return BASE_CLASS__Create_Window(std::make_unique<BASE_Class_>(), CFSTR("BASE CLASS "), BASE_CLASS_WINDOW);
}
