#include "platform/appkit/views/window_frame_autosave.h"

#include "platform/appkit/services/screen_service.h"
#include "platform/appkit/services/user_defaults.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

CFRef<CFStringRef> defaultsKey(CFStringRef name)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8("NSWindow Frame " + CFStringToUTF8(name)));
}

bool overlapsAScreen(NSRect frame)
{
    for (const platform::ScreenFrames& screen : platform::screens().screens()) {
        const NSRect s = screen.frame;
        if (frame.origin.x < s.origin.x + s.size.width && frame.origin.x + frame.size.width > s.origin.x &&
            frame.origin.y < s.origin.y + s.size.height && frame.origin.y + frame.size.height > s.origin.y)
            return true;
    }
    return false;
}

}  // namespace

void NSWindow_saveFrameUsingName(const NSWindow* window, CFStringRef name)
{
    if (!window || !name || CFStringGetLength(name) == 0)
        return;
    const NSRect f = window->frame();
    char text[128];
    std::snprintf(text, sizeof text, "%.17g %.17g %.17g %.17g", f.origin.x, f.origin.y, f.size.width, f.size.height);
    const CFRef<CFStringRef> value = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
    NSUserDefaults::standardUserDefaults()->setObject_forKey(value.get(), defaultsKey(name).get());
}

std::optional<NSRect> NSWindow_frameStoredUnderName(CFStringRef name)
{
    if (!name || CFStringGetLength(name) == 0)
        return std::nullopt;
    CFTypeRef stored = NSUserDefaults::standardUserDefaults()->objectForKey(defaultsKey(name).get());
    if (!stored || CFGetTypeID(stored) != CFStringGetTypeID())
        return std::nullopt;
    const std::string text = CFStringToUTF8(static_cast<CFStringRef>(stored));
    double x = 0, y = 0, w = 0, h = 0;
    char extra = 0;
    if (std::sscanf(text.c_str(), "%lf %lf %lf %lf %c", &x, &y, &w, &h, &extra) != 4)
        return std::nullopt;
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(w) || !std::isfinite(h) || w <= 0 || h <= 0)
        return std::nullopt;
    const NSRect frame = NSMakeRect(x, y, w, h);
    if (!overlapsAScreen(frame))
        return std::nullopt;
    return frame;
}

bool NSWindow_setFrameOriginUsingName(NSWindow* window, CFStringRef name)
{
    const std::optional<NSRect> stored = NSWindow_frameStoredUnderName(name);
    if (!window || !stored)
        return false;
    window->setFrameOrigin(stored->origin);
    return true;
}

void NSWindow_center(NSWindow* window)
{
    const std::vector<platform::ScreenFrames> all = platform::screens().screens();
    if (!window || all.empty())
        return;
    const NSRect screen = all.front().visibleFrame;
    const NSRect f = window->frame();
    window->setFrameOrigin(NSMakePoint(std::floor(screen.origin.x + (screen.size.width - f.size.width) / 2),
                                       std::floor(screen.origin.y + (screen.size.height - f.size.height) / 2)));
}
