#include "ui/drag_image.h"

#include "core/window_calls.h"
#include "platform/appkit/event_pump.h"

#include <cmath>

namespace {

constexpr SInt16 kOffScreen = -30000;
constexpr WindowAttributes kDragImageAttributes = 0x40000;
constexpr double kTick = 1.0 / 60;
// The last step: nearly transparent, not transparent.
constexpr float kNearlyGone = 0.001f;

}  // namespace

WindowRef Drag_Image_Window_Create(const Rect& bounds, WindowRef dragging, float alpha)
{
    WindowRef image = nullptr;
    if (WINDOW__Create_New_CARBON_Window(kOverlayWindowClass, kDragImageAttributes, bounds, image) != noErr || !image)
        return nullptr;
    if (dragging)
        SendBehind(image, dragging);
    std::ignore = SetWindowAlpha_(image, alpha);
    MoveWindow(image, kOffScreen, bounds.top, false);
    ShowWindow(image);
    BringToFront(image);
    return image;
}

void Drag_Image_Window_Fade_and_Dispose(WindowRef image, float alpha)
{
    if (!image)
        return;
    for (int step = static_cast<int>(std::lround(alpha * 10)) - 1; step >= 0; --step) {
        std::ignore = SetWindowAlpha_(image, step ? step / 10.0f : kNearlyGone);
        platform::eventPump().dispatchNextEvent(kTick);
    }
    DisposeWindow(image);
}
