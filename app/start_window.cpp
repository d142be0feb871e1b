#include "app/start_window.h"

#include "platform/appkit/user_defaults.h"
#include "platform/appkit/window.h"

#include <optional>

namespace {

constexpr double kWidth = 720;
constexpr double kHeight = 440;
const CFStringRef kShowsAutomaticallyKey = CFSTR("KQIntroWindowShowsAutomatically");

std::optional<bool> g_showsAutomatically;
NSInteger g_startWindowNumber = 0;

bool showsAutomatically()
{
    if (!g_showsAutomatically) {
        NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
        if (!defaults->objectForKey(kShowsAutomaticallyKey))
            defaults->setBool_forKey(true, kShowsAutomaticallyKey);
        g_showsAutomatically = defaults->boolForKey(kShowsAutomaticallyKey);
    }
    return *g_showsAutomatically;
}

}  // namespace

NSWindow* KQIntroWindow::window()
{
    return g_startWindowNumber ? NSWindow::windowWithWindowNumber(g_startWindowNumber) : nullptr;
}

void KQIntroWindow::showAutomaticallyIfNecessary()
{
    if (showsAutomatically() && !window())
        show_intro_window(false);
}

void KQIntroWindow::show_intro_window(bool)
{
    if (NSWindow* open = window()) {
        open->makeKeyAndOrderFront();
        return;
    }
    // The layer keeps the window until it closes.
    auto* created = new NSWindow(kWidth, kHeight);
    created->setTitle(CFSTR("Quillmatch"));
    g_startWindowNumber = created->windowNumber();
    created->makeKeyAndOrderFront();
}

void KQIntroWindow::setShowsAutomatically(bool shows)
{
    g_showsAutomatically = shows;
}
