#include "ui/window_sizes.h"

#include "platform/appkit/user_defaults.h"
#include "platform/appkit/window.h"
#include "platform/cf/number.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

namespace {

constexpr std::array<const char*, 4> kFields = {"Width", "Height", "Left", "Top"};

CFRef<CFStringRef> keyOf(const char* name, const char* field)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(std::string(name) + "_Window_Size_" + field));
}

std::optional<SInt32> storedValue(const char* name, const char* field)
{
    const auto key = keyOf(name, field);
    const CFTypeRef value = NSUserDefaults::standardUserDefaults()->objectForKey(key.get());
    SInt32 number = 0;
    if (!value || CFGetTypeID(value) != CFNumberGetTypeID() ||
        !CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberSInt32Type, &number))
        return std::nullopt;
    return number;
}

}  // namespace

void GUI__saveWindowSize(const char* name, WindowRef window)
{
    if (!IsValidWindowPtr(window) || !IsWindowVisible(window))
        return;
    Rect content{};
    GetWindowBounds(window, kWindowContentRgn, &content);
    const std::array<SInt32, 4> values = {content.right - content.left, content.bottom - content.top, content.left, content.top};
    for (std::size_t k = 0; k < kFields.size(); ++k) {
        const auto number = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberSInt32Type, &values[k]));
        NSUserDefaults::standardUserDefaults()->setObject_forKey(number.get(), keyOf(name, kFields[k]).get());
    }
}

void GUI__setWindowSize(const char* name, WindowRef window)
{
    NSWindow* host = NSWindow::fromWindowRef(window);
    const auto width = storedValue(name, kFields[0]);
    const auto height = storedValue(name, kFields[1]);
    const auto left = storedValue(name, kFields[2]);
    const auto top = storedValue(name, kFields[3]);
    if (!host || !width || !height || !left || !top)
        return;
    const NSSize least = host->contentMinSize();
    MoveWindow(window, static_cast<SInt16>(*left), static_cast<SInt16>(*top), false);
    SizeWindow(window, static_cast<SInt16>(std::max<double>(*width, least.width)),
               static_cast<SInt16>(std::max<double>(*height, least.height)), true);
}
