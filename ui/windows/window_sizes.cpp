#include "ui/windows/window_sizes.h"

#include "platform/appkit/services/user_defaults.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/number.h"

#include <algorithm>
#include <cstdio>
#include <array>
#include <optional>
#include <string>

namespace {

constexpr std::array<const char*, 4> kFields = {"Width", "Height", "Left", "Top"};

CFRef<CFStringRef> keyOf(const char* name, const char* field)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(std::string(name) + "_Window_Size_" + field));
}

// The number under the key; nothing when the key is missing or (reported) holds no number.
std::optional<SInt32> storedValue(const char* name, const char* field)
{
    const auto key = keyOf(name, field);
    const CFTypeRef value = NSUserDefaults::standardUserDefaults()->objectForKey(key.get());
    if (!value)
        return std::nullopt;
    SInt32 number = 0;
    if (CFGetTypeID(value) != CFNumberGetTypeID() ||
        !CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberSInt32Type, &number)) {
        std::fprintf(stderr, "Window Size number preference error\n");
        return std::nullopt;
    }
    return number;
}

bool reportedMissing(const char* name, WindowRef window, const char* operation)
{
    if (name && window)
        return false;
    std::fprintf(stderr, "%s: %s\n", operation, name ? "no window" : "no window name");
    return true;
}

SInt16 s16(double value)
{
    return static_cast<SInt16>(std::clamp(value, -32768.0, 32767.0));
}

}  // namespace

void GUI__saveWindowSize(const char* name, WindowRef window)
{
    if (reportedMissing(name, window, "GUI__saveWindowSize") || !IsValidWindowPtr(window) || !IsWindowVisible(window))
        return;
    Rect content{};
    std::ignore = GetWindowBounds(window, kWindowContentRgn, &content);
    const std::array<SInt32, 4> values = {content.right - content.left, content.bottom - content.top, content.left, content.top};
    for (std::size_t k = 0; k < kFields.size(); ++k) {
        const auto number = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberSInt32Type, &values[k]));
        NSUserDefaults::standardUserDefaults()->setObject_forKey(number.get(), keyOf(name, kFields[k]).get());
    }
    NSUserDefaults::standardUserDefaults()->synchronize();
}

void GUI__setWindowSize(const char* name, WindowRef window)
{
    if (reportedMissing(name, window, "GUI__setWindowSize"))
        return;
    NSWindow* host = NSWindow::fromWindowRef(window);
    if (!host) {
        std::fprintf(stderr, "Problem setting saved window bounds\n");
        return;
    }
    std::array<SInt32, 4> stored{};
    for (std::size_t k = 0; k < kFields.size(); ++k) {
        const auto value = storedValue(name, kFields[k]);
        if (!value)
            return;
        stored[k] = *value;
    }
    const auto [width, height, left, top] = stored;
    Rect content{};
    std::ignore = GetWindowBounds(window, kWindowContentRgn, &content);
    const NSSize least = host->contentMinSize();
    const NSSize most = host->contentMaxSize();
    const double newWidth = std::clamp<double>(width, least.width, std::max(least.width, most.width));
    const double newHeight = std::clamp<double>(height, least.height, std::max(least.height, most.height));
    const SInt16 newLeft = left > 0 ? s16(left) : content.left;
    const SInt16 newTop = top > 0 ? s16(top) : content.top;
    MoveWindow(window, newLeft, newTop, false);
    SizeWindow(window, newWidth > 0 ? s16(newWidth) : s16(content.right - content.left),
               newHeight > 0 ? s16(newHeight) : s16(content.bottom - content.top), true);
}
